// data_reader.h: reads every record of one of the program's data files, read-only.
#ifndef ORVANA_REPORTENGINE_DATA_READER_H
#define ORVANA_REPORTENGINE_DATA_READER_H

#include <QByteArray>
#include <QString>
#include <vector>

#include "record_fields.h"

namespace vor::rpe {

struct DataRead {
  std::vector<QByteArray> records;  // in key order (key 0), each RecordLength(file) bytes
  QString error;                    // empty on success
};

// Opens the data file at path with its own read-only SQLite connection, reads every record in one
// read transaction and closes it again. Nothing is written, no journal is made and no lock of the
// record store is taken; a writer that holds the file is waited for a short while. An error
// (missing file, not a data file of this program, records of another length, a file still busy)
// names the path and gives no records.
[[nodiscard]] DataRead ReadDataFile(const QString& path, DataFile file);

}  // namespace vor::rpe

#endif  // ORVANA_REPORTENGINE_DATA_READER_H
