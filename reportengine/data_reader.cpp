// Reads the records of one data file through a read-only SQLite connection of its own.
#include "data_reader.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <memory>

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

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return nullptr;
  return Statement(raw);
}

}  // namespace

DataRead ReadDataFile(const QString& path, DataFile file) {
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
  Statement rows = Prepare(db.get(), "SELECT data FROM records ORDER BY k0");
  if (!rows) return fail("is not a data file of this program");
  const int length = static_cast<int>(RecordLength(file));
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    if (sqlite3_column_bytes(rows.get(), 0) != length) return fail("holds records of another kind");
    result.records.emplace_back(static_cast<const char*>(sqlite3_column_blob(rows.get(), 0)),
                                length);
  }
  if (rc != SQLITE_DONE) return fail("cannot be read");
  rows.reset();
  sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
  return result;
}

}  // namespace vor::rpe
