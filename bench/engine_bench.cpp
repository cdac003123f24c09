// engine_bench.cpp: the history file on both engines side by side, the file engine and the
// PostgreSQL engine: single writes, a walk against the engine's own raw scan, and reads and
// updates inside one transaction as a check run makes them; and two and four processes posting
// deposits to one bank account at once with "MultiUser" on (throughput, and no update lost).
//
//   engine_bench                      a history file of 1,000,000 items
//   engine_bench --scale=D            D times smaller
//   engine_bench --postings-only      the concurrent postings only
//   engine_bench --postings=N         N postings by each process (10)
//   engine_bench --database=CONNINFO  the PostgreSQL engine on that server (its password from
//                                     ~/.pgpass or PGPASSWORD); without it the benchmark starts a
//                                     throwaway server of its own, as the store tests do
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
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
#include "postings/register_entries.h"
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

// ---- Processes posting at once ------------------------------------------------------------------

int64_t g_postingsPerProcess = 10;  // --postings=N
// A child still posting after this long is stuck: it dies of SIGALRM and the run says so.
constexpr unsigned kChildSeconds = 60;
constexpr int64_t kRetryLimit = 200000;  // refusals of one process before it gives up
constexpr int16_t kPostingBank = 1;
constexpr int kConcurrentProcessCounts[] = {2, 4};

// The children's boxes (a lock or busy refusal before a retry) are counted, not printed.
int16_t QuietAnswerOk(int16_t, const char*, const char*) { return 1; }

// What one child reports through its pipe.
struct ChildReport {
  int64_t committed = 0;
  int64_t retries = 0;
  int failed = 0;  // 1 when it gave up or the store did not start
};

struct ConcurrentFigures {
  double postingsPerSecond = 0;
  int64_t committed = 0;
  int64_t retries = 0;
  int64_t historyItems = 0;
  int64_t balanceCents = 0;
  bool failed = false;
};

bool OpenPostingFiles() {
  return OPENCAT() == 0 && OPENVEN() == 0 && OPENBNK() == 0 && OPENINV() == 0 && OPENHST() == 0;
}

void ClosePostingFiles() {
  CLOSEHST();
  CLOSEINV();
  CLOSEBNK();
  CLOSEVEN();
  CLOSECAT();
}

// One child: its own store session, posting deposits of 1.00 until it has committed its share,
// taking every refusal (a record or table another process holds) as a reason to try again.
ChildReport PostDeposits(DayNumber day) {
  ChildReport report;
  IOSETMESSAGEHOOK(&QuietAnswerOk);
  if (IOINIT() != 0 || !OpenPostingFiles()) {
    report.failed = 1;
    return report;
  }
  const vor::postings::PostingTexts texts;
  vor::postings::RegisterEntry entry;
  entry.kind = vor::postings::RegisterEntryKind::kDeposit;
  entry.bankId = kPostingBank;
  entry.date = day;
  entry.today = day;
  entry.amount = 1.00;
  std::snprintf(entry.splits[0].splitCategory, sizeof entry.splits[0].splitCategory, "%s",
                texts.noCategory.c_str());
  entry.splits[0].splitAmount = 1.00;
  while (report.committed < g_postingsPerProcess) {
    const vor::postings::PostingResult result = EnterRegisterItem(entry, texts, nullptr);
    if (result.ok()) {
      ++report.committed;
    } else if (++report.retries > kRetryLimit || result.refused()) {
      report.failed = 1;
      break;
    }
  }
  ClosePostingFiles();
  IODEINIT();
  return report;
}

bool RunConcurrent(const char* engine, const std::string& database, int processes,
                   ConcurrentFigures* figures) {
  benchsupport::TemporaryDirectory dir("orvana-engine-bench-postings");
  if (dir.path().empty()) return false;
  {
    std::ofstream ini(dir.path() / "VOR0300.INI");
    ini << "[Orvana]\nMultiUser=1\nFileDir=" << dir.path().native()
        << "\nBackupDir=" << dir.path().native() << "\n";
    if (!database.empty()) ini << "Engine=postgresql\nDatabase=" << database << "\n";
  }
  DayNumber day = 0;
  (void)DATEENCODE(6, 15, 2026, &day);
  // The account, written before any child starts; the parent's session ends before the fork so
  // that no child inherits its connection or file handles.
  if (chdir(dir.path().c_str()) != 0 || IOINIT() != 0 || !OpenPostingFiles()) {
    std::printf("FAILED: the store did not start on the %s engine\n", engine);
    return false;
  }
  BankRecord bank;
  std::memset(&bank, 0, sizeof bank);
  bank.bankId = kPostingBank;
  std::snprintf(bank.description, sizeof bank.description, "Shared checking");
  bank.accountType = 1;
  const bool written = WRITEBNK(&bank) == 0;
  ClosePostingFiles();
  IODEINIT();
  if (!written) return false;

  std::vector<pid_t> children;
  std::vector<int> pipes;
  const Clock::time_point start = Clock::now();
  for (int n = 0; n < processes; ++n) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
      close(ends[0]);
      alarm(kChildSeconds);
      const ChildReport report = PostDeposits(day);
      const bool sent = write(ends[1], &report, sizeof report) == sizeof report;
      _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    if (child < 0) return false;
    children.push_back(child);
    pipes.push_back(ends[0]);
  }
  for (size_t n = 0; n < children.size(); ++n) {
    ChildReport report;
    if (read(pipes[n], &report, sizeof report) != sizeof report) report.failed = 1;
    close(pipes[n]);
    int status = 0;
    waitpid(children[n], &status, 0);
    figures->committed += report.committed;
    figures->retries += report.retries;
    figures->failed =
        figures->failed || report.failed != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  const double seconds = SecondsSince(start);
  figures->postingsPerSecond = figures->committed / seconds;

  // What the files hold afterwards: every committed deposit once, and nothing else.
  IOSETMESSAGEHOOK(&PrintAndAnswerOk);
  if (IOINIT() != 0 || !OpenPostingFiles()) return false;
  BankRecord after;
  std::memset(&after, 0, sizeof after);
  after.bankId = kPostingBank;
  if (READBNK(&after, 0) != 0) return false;
  figures->balanceCents = std::llround(after.balance * 100.0);
  figures->historyItems = WalkStore();
  ClosePostingFiles();
  IODEINIT();
  return true;
}

// Prints one line per engine and process count; false when an update was lost or a child failed.
bool PrintConcurrent(const char* engine, const std::string& database) {
  bool sound = true;
  for (const int processes : kConcurrentProcessCounts) {
    ConcurrentFigures f;
    if (!RunConcurrent(engine, database, processes, &f)) {
      std::printf("%-11s %d processes: FAILED to run\n", engine, processes);
      sound = false;
      continue;
    }
    const bool lostNone = !f.failed && f.balanceCents == f.committed * 100 &&
                          f.historyItems == f.committed &&
                          f.committed == processes * g_postingsPerProcess;
    sound = sound && lostNone;
    std::printf(
        "%-11s %d processes posting: %7.0f postings/s (%lld committed, %lld retries) | balance "
        "%lld.%02lld, %lld history items: %s\n",
        engine, processes, f.postingsPerSecond, static_cast<long long>(f.committed),
        static_cast<long long>(f.retries), static_cast<long long>(f.balanceCents / 100),
        static_cast<long long>(f.balanceCents % 100), static_cast<long long>(f.historyItems),
        lostNone ? "no update lost" : "FAIL: updates lost or a process failed");
  }
  return sound;
}

}  // namespace

int main(int argc, char** argv) {
  int64_t items = 1000000;
  std::string database;
  bool postingsOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--postings-only") {
      postingsOnly = true;
    } else if (argument.rfind("--postings=", 0) == 0) {
      g_postingsPerProcess = std::max<int64_t>(1, std::atoll(argv[i] + 11));
    } else if (argument.rfind("--scale=", 0) == 0) {
      items = std::max<int64_t>(items / std::atoll(argv[i] + 8), kSingleWrites * 2);
    } else if (argument.rfind("--database=", 0) == 0) {
      database = std::string(argument.substr(11));
    } else {
      std::printf(
          "usage: engine_bench [--scale=D] [--postings-only] [--postings=N] "
          "[--database=CONNINFO]\n");
      return 2;
    }
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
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
  if (!postingsOnly) {
    std::printf("history file of %lld items\n", static_cast<long long>(items));
    Figures file;
    if (Run("sqlite", "", items, &file)) Print("sqlite", file);
    (void)chdir(home.c_str());
    Figures server_figures;
    if (!database.empty() && Run("postgresql", database, items, &server_figures)) {
      Print("postgresql", server_figures);
    }
  }
  (void)chdir(home.c_str());
  bool sound = PrintConcurrent("sqlite", "");
  (void)chdir(home.c_str());
  if (!database.empty()) sound = PrintConcurrent("postgresql", database) && sound;
  (void)chdir(home.c_str());
  if (started) {
    const std::string command =
        std::string(ORVANA_TEST_SERVER_SCRIPT) + " stop " + state.native() + " >/dev/null";
    (void)std::system(command.c_str());
  }
  return sound ? 0 : 1;
}
