// engine_bench.cpp: the history file on both engines side by side, the file engine and the
// PostgreSQL engine: single writes, a walk against the engine's own raw scan, and reads and
// updates inside one transaction as a check run makes them.
//
//   engine_bench                      a history file of 1,000,000 items
//   engine_bench --scale=D            D times smaller
//   engine_bench --database=CONNINFO  the PostgreSQL engine on that server (its password from
//                                     ~/.pgpass or PGPASSWORD); without it the benchmark starts a
//                                     throwaway server of its own, as the store tests do
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "voriobt.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int64_t kSingleWrites = 2000;
constexpr int64_t kCheckRunBills = 1000;
constexpr int64_t kLoadCommitEvery = 20000;
constexpr int kRawBatch = 1000;
constexpr DayNumber kFirstDay = 722815;  // 1 January 1980

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Item i: a unique key 0 (date, bank, check number, type), spread over the key space.
HistoryRecord MakeHistory(int64_t item) {
  HistoryRecord record;
  std::memset(&record, 0, sizeof record);
  const int64_t point = (item * 1000003 + 12345) % (7305LL * 25 * 40 * 6);
  record.itemType = static_cast<int16_t>(1 + point % 6);
  record.bankId = static_cast<int16_t>(1 + (point / 6) % 25);
  record.itemDate = static_cast<DayNumber>(kFirstDay + (point / 150) % 7305);
  record.checkNumber = static_cast<int32_t>(1001 + point / (150 * 7305));
  record.sequence = 1;
  std::snprintf(record.payeeName, sizeof record.payeeName, "Company %lld",
                static_cast<long long>(item % 5000));
  std::snprintf(record.description, sizeof record.description, "Item %lld",
                static_cast<long long>(item % 1000000000));
  record.amount = static_cast<double>(item % 500000 + 1) / 100.0;
  record.enteredDate = record.itemDate;
  record.changeCount = 1;
  return record;
}

int16_t PrintAndAnswerOk(int16_t kind, const char* caption, const char* text) {
  if (kind == 0) std::printf("box: %s: %s\n", caption, text);
  return 1;
}

struct Figures {
  double singleWritesPerSecond = 0;
  double walkPerSecond = 0;
  double rawPerSecond = 0;
  double checkRunMsPerBill = 0;
  int64_t walked = 0;
  int64_t rawRows = 0;
};

int64_t WalkStore() {
  HistoryRecord record;
  std::memset(&record, 0, sizeof record);
  int64_t count = 0;
  for (int16_t r = STARTHST(&record, 0, 0); r == 0; r = NEXTHST(&record, 0, 0)) ++count;
  return count;
}

// The file engine's reference: SQLite stepping the rows in key order on its own connection.
int64_t RawSqliteScan(const fs::path& file) {
  sqlite3* db = nullptr;
  int64_t count = 0;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, data FROM records ORDER BY k0", -1, &s, nullptr);
    HistoryRecord record;
    while (s && sqlite3_step(s) == SQLITE_ROW) {
      std::memcpy(&record, sqlite3_column_blob(s, 1), sizeof record);
      ++count;
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return count;
}

// The server engine's reference: a keyset scan of the records table with libpq alone.
int64_t RawServerScan(const std::string& database) {
  PGconn* conn = PQconnectdb(database.c_str());
  int64_t count = 0;
  if (PQstatus(conn) == CONNECTION_OK) {
    PGresult* names = PQexec(conn,
                             "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() "
                             "AND tablename LIKE 'vor\\_hst0300\\_dat\\_%\\_r' LIMIT 1");
    const std::string table = PQntuples(names) == 1 ? PQgetvalue(names, 0, 0) : "";
    PQclear(names);
    const std::string sql = "SELECT k0, data FROM " + table + " WHERE k0 > $1 ORDER BY k0 LIMIT " +
                            std::to_string(kRawBatch);
    std::string after;
    HistoryRecord record;
    for (bool more = !table.empty(); more;) {
      const char* values[] = {after.data()};
      const int lengths[] = {static_cast<int>(after.size())};
      const int formats[] = {1};
      PGresult* rows = PQexecParams(conn, sql.c_str(), 1, nullptr, values, lengths, formats, 1);
      const int n = PQresultStatus(rows) == PGRES_TUPLES_OK ? PQntuples(rows) : 0;
      for (int i = 0; i < n; ++i) {
        std::memcpy(&record, PQgetvalue(rows, i, 1), sizeof record);
        ++count;
      }
      if (n > 0) after.assign(PQgetvalue(rows, n - 1, 0), PQgetlength(rows, n - 1, 0));
      more = n == kRawBatch;
      PQclear(rows);
    }
  }
  PQfinish(conn);
  return count;
}

bool Run(const char* engine, const std::string& database, int64_t items, Figures* figures) {
  benchsupport::TemporaryDirectory dir("orvana-engine-bench");
  if (dir.path().empty()) return false;
  {
    std::ofstream ini(dir.path() / "VOR0300.INI");
    ini << "[Orvana]\nFileDir=" << dir.path().native() << "\nBackupDir=" << dir.path().native()
        << "\n";
    if (!database.empty()) ini << "Engine=postgresql\nDatabase=" << database << "\n";
  }
  if (chdir(dir.path().c_str()) != 0 || IOINIT() != 0 || OPENHST() != 0) {
    std::printf("FAILED: the store did not start on the %s engine\n", engine);
    return false;
  }
  Clock::time_point start = Clock::now();
  for (int64_t i = 0; i < kSingleWrites; ++i) {
    HistoryRecord record = MakeHistory(i);
    if (WRITEHST(&record) != 0) return false;
  }
  figures->singleWritesPerSecond = kSingleWrites / SecondsSince(start);
  for (int64_t i = kSingleWrites; i < items; i += kLoadCommitEvery) {
    if (LOCKHSTTBL() != 0) return false;
    for (int64_t j = i; j < std::min(items, i + kLoadCommitEvery); ++j) {
      HistoryRecord record = MakeHistory(j);
      if (WRITEHST(&record) != 0) return false;
    }
    if (UNLOCKHSTTBL() != 0) return false;
  }
  start = Clock::now();
  figures->walked = WalkStore();
  figures->walkPerSecond = figures->walked / SecondsSince(start);
  start = Clock::now();
  figures->rawRows =
      database.empty() ? RawSqliteScan(dir.path() / "HST0300.DAT") : RawServerScan(database);
  figures->rawPerSecond = figures->rawRows / SecondsSince(start);
  // A check run: for each bill, a locking read of its record and an update, all in one
  // transaction.
  start = Clock::now();
  if (LOCKHSTTBL() != 0) return false;
  for (int64_t i = 0; i < kCheckRunBills; ++i) {
    HistoryRecord record = MakeHistory(i * (items / kCheckRunBills));
    if (READHST(&record, 1) != 0) return false;
    record.changeCount = static_cast<int16_t>(record.changeCount + 1);
    if (UPDATEHST(&record, 1) != 0) return false;
  }
  if (UNLOCKHSTTBL() != 0) return false;
  figures->checkRunMsPerBill = SecondsSince(start) * 1000.0 / kCheckRunBills;
  CLOSEHST();
  IODEINIT();
  return true;
}

void Print(const char* engine, const Figures& f) {
  std::printf(
      "%-11s single writes %9.0f /s | walk %9.0f rec/s, raw scan %9.0f rec/s, ratio %.2f "
      "(%lld and %lld rows) | check run %.3f ms per bill\n",
      engine, f.singleWritesPerSecond, f.walkPerSecond, f.rawPerSecond,
      f.rawPerSecond > 0 ? f.walkPerSecond / f.rawPerSecond : 0.0, static_cast<long long>(f.walked),
      static_cast<long long>(f.rawRows), f.checkRunMsPerBill);
}

}  // namespace

int main(int argc, char** argv) {
  int64_t items = 1000000;
  std::string database;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.rfind("--scale=", 0) == 0) {
      items = std::max<int64_t>(items / std::atoll(argv[i] + 8), kSingleWrites * 2);
    } else if (argument.rfind("--database=", 0) == 0) {
      database = std::string(argument.substr(11));
    } else {
      std::printf("usage: engine_bench [--scale=D] [--database=CONNINFO]\n");
      return 2;
    }
  }
  IOSETMESSAGEHOOK(&PrintAndAnswerOk);
  const fs::path home = fs::current_path();
  benchsupport::TemporaryDirectory server("orvana-engine-bench-server");
  const fs::path state = server.path() / "state";
  bool started = false;
  if (database.empty()) {
    const std::string command =
        std::string(ORVANA_TEST_SERVER_SCRIPT) + " start " + state.native() + " >/dev/null";
    started = std::system(command.c_str()) == 0;
    std::ifstream in(state);
    std::string line;
    if (std::getline(in, line)) std::getline(in, database);
    if (database.empty()) std::printf("no PostgreSQL server could be started: file engine only\n");
  }
  std::printf("history file of %lld items\n", static_cast<long long>(items));
  Figures file;
  if (Run("sqlite", "", items, &file)) Print("sqlite", file);
  (void)chdir(home.c_str());
  Figures server_figures;
  if (!database.empty() && Run("postgresql", database, items, &server_figures)) {
    Print("postgresql", server_figures);
  }
  (void)chdir(home.c_str());
  if (started) {
    const std::string command =
        std::string(ORVANA_TEST_SERVER_SCRIPT) + " stop " + state.native() + " >/dev/null";
    (void)std::system(command.c_str());
  }
  return 0;
}
