// Reads the records of one data file through a read-only SQLite connection of its own.
#include "data_reader.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <optional>

namespace vor::rpe {
namespace {

// The store marks its files with this format name (table vor_file, row "format").
constexpr char kStoreFormat[] = "orvana-store 1";
// How long a run waits for a writer of the program to finish its commit.
constexpr int kBusyWaitMs = 3000;

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// A URI that opens the path as itself: the characters with a meaning in an SQLite URI escaped.
QByteArray ReadOnlyUri(const QString& path) {
  QByteArray uri = "file:";
  for (const char c : path.toUtf8()) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '%' || byte == '?' || byte == '#' || byte < 0x20 || byte >= 0x7f) {
      uri += '%';
      uri += QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
    } else {
      uri += c;
    }
  }
  return uri + "?mode=ro";
}

// The file description the store keeps in vor_file ("description"): a 16-byte header, then a
// 16-byte block per key segment (position from 1, length, flags, extended type at byte 10).
constexpr size_t kDescriptionHeader = 16;
constexpr size_t kDescriptionSegment = 16;
constexpr uint16_t kExtendedTypeFlag = 0x0100;
constexpr uint8_t kIntegerType = 1;

uint16_t Read16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The store orders key 0 by the bytes of its encoding: a whole number big-endian with its sign
// bit flipped. The encoding of lowest as the first segment of size bytes.
QByteArray KeyBytes(int64_t lowest, size_t size) {
  const unsigned bits = static_cast<unsigned>(8 * size);
  const int64_t smallest = -(int64_t{1} << (bits - 1));
  const int64_t largest = (int64_t{1} << (bits - 1)) - 1;
  const uint64_t biased =
      static_cast<uint64_t>(std::clamp(lowest, smallest, largest)) ^ (uint64_t{1} << (bits - 1));
  QByteArray bytes;
  for (int shift = static_cast<int>(bits) - 8; shift >= 0; shift -= 8)
    bytes.append(static_cast<char>((biased >> shift) & 0xff));
  return bytes;
}

Statement Prepare(sqlite3* db, const char* sql);

// The bound that starts key 0 of the file, when its description says key 0 begins with a whole
// number in one of the bounds' fields; nullopt reads the whole file.
std::optional<QByteArray> KeyStart(sqlite3* db, const std::vector<LowerBound>& bounds) {
  if (bounds.empty()) return std::nullopt;
  Statement description = Prepare(db, "SELECT value FROM vor_file WHERE name = 'description'");
  if (!description || sqlite3_step(description.get()) != SQLITE_ROW) return std::nullopt;
  const auto* block = static_cast<const unsigned char*>(sqlite3_column_blob(description.get(), 0));
  const auto length = static_cast<size_t>(sqlite3_column_bytes(description.get(), 0));
  if (block == nullptr || length < kDescriptionHeader + kDescriptionSegment) return std::nullopt;
  const unsigned char* segment = block + kDescriptionHeader;
  const uint16_t position = Read16(segment);
  const uint16_t size = Read16(segment + 2);
  const uint16_t flags = Read16(segment + 4);
  if (!(flags & kExtendedTypeFlag) || segment[10] != kIntegerType || position == 0)
    return std::nullopt;
  std::optional<QByteArray> start;
  int64_t highest = 0;
  for (const LowerBound& bound : bounds) {
    if (bound.offset + 1 != position || bound.size != size || size == 0 || size > 8) continue;
    // Several bounds on the field all hold: the highest is the range's start.
    if (!start || bound.lowest > highest) {
      highest = bound.lowest;
      start = KeyBytes(bound.lowest, size);
    }
  }
  return start;
}

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return nullptr;
  return Statement(raw);
}

}  // namespace

DataRead ReadDataFile(const QString& path, DataFile file, const ReadFilter& filter) {
  DataRead result;
  // The file's name first: the window shows the text in 99 characters.
  const QString shown = QFileInfo(path).fileName();
  if (!QFileInfo(path).isFile()) {
    result.error =
        QStringLiteral("Data file %1 not found in %2").arg(shown, QFileInfo(path).absolutePath());
    return result;
  }
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(ReadOnlyUri(path).constData(), &raw,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Database db(raw);
  if (opened != SQLITE_OK) {
    result.error = QStringLiteral("Data file %1 cannot be opened").arg(shown);
    return result;
  }
  sqlite3_busy_timeout(db.get(), kBusyWaitMs);
  const auto fail = [&](const char* what) {
    result.records.clear();
    result.error =
        QStringLiteral("Data file %1 %2 (%3)")
            .arg(shown, QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db.get())));
    sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
  };
  // One read transaction for the format check and the records: the rows belong to one state of
  // the file even while the program writes.
  if (sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail("cannot be read");
  Statement format = Prepare(db.get(), "SELECT value FROM vor_file WHERE name = 'format'");
  if (!format) return fail("is not a data file of this program");
  const int step = sqlite3_step(format.get());
  if (step == SQLITE_BUSY) return fail("is busy");
  if (step != SQLITE_ROW ||
      QByteArray(static_cast<const char*>(sqlite3_column_blob(format.get(), 0)),
                 sqlite3_column_bytes(format.get(), 0)) != kStoreFormat)
    return fail("is not a data file of this program");
  format.reset();
  const std::optional<QByteArray> start = KeyStart(db.get(), filter.bounds);
  Statement rows = Prepare(db.get(), start ? "SELECT data FROM records WHERE k0 >= ?1 ORDER BY k0"
                                           : "SELECT data FROM records ORDER BY k0");
  if (!rows) return fail("is not a data file of this program");
  if (start)
    sqlite3_bind_blob(rows.get(), 1, start->constData(), static_cast<int>(start->size()),
                      SQLITE_TRANSIENT);
  const int length = static_cast<int>(RecordLength(file));
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    if (sqlite3_column_bytes(rows.get(), 0) != length) return fail("holds records of another kind");
    const auto* record = static_cast<const char*>(sqlite3_column_blob(rows.get(), 0));
    if (filter.keeps && !filter.keeps(record)) continue;
    result.records.emplace_back(record, length);
  }
  if (rc != SQLITE_DONE) return fail("cannot be read");
  rows.reset();
  sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
  return result;
}

}  // namespace vor::rpe
