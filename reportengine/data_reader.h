// data_reader.h: reads the records of one of the program's data files a run needs, read-only.
#ifndef ORVANA_REPORTENGINE_DATA_READER_H
#define ORVANA_REPORTENGINE_DATA_READER_H

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "record_fields.h"

namespace vor::rpe {

struct DataRead {
  std::vector<QByteArray> records;  // in key order (key 0), each RecordLength(file) bytes
  QString error;                    // empty on success
};

// A whole number every record a run needs holds at least in the field at offset (size bytes).
struct LowerBound {
  size_t offset = 0;
  size_t size = 0;
  int64_t lowest = 0;
};

// Which records a run needs, so the others are neither kept nor, where the file's key allows,
// read at all. The default keeps every record.
struct ReadFilter {
  std::function<bool(const char* record)> keeps;  // empty: every record
  // Bounds that hold for every record keeps takes. When key 0 of the file (as the file's own
  // description gives it) begins with one of these fields, only the key range from the bound
  // on is read.
  std::vector<LowerBound> bounds;
};

// Opens the data file at path with its own read-only SQLite connection, reads every record in one
// read transaction and closes it again. Nothing is written, no journal is made and no lock of the
// record store is taken; a writer that holds the file is waited for a short while. An error
// (missing file, not a data file of this program, records of another length, a file still busy)
// names the path and gives no records. Only the records filter keeps are given, still in key order.
[[nodiscard]] DataRead ReadDataFile(const QString& path, DataFile file,
                                    const ReadFilter& filter = {});

}  // namespace vor::rpe

#endif  // ORVANA_REPORTENGINE_DATA_READER_H
