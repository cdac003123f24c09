// store_bench.cpp: times the history file through the store's exports against raw SQLite reads.
//
// Three figures matter to the program: keyed reads and writes fast enough for a check run, a walk
// of the whole history file (the register and the reports walk it) at no less than half the speed
// of SQLite stepping the same rows itself, and a start-up (IOINIT and the eight opens) that costs
// the same on a file of a million items as on an empty one. Every data set lives in a temporary
// directory with its own VOR0300.INI that leaves JournalMode and Synchronous at their defaults.
//
//   store_bench            100,000 keyed operations, a data set of 1,000,000 items
//   store_bench --small    both ten times smaller (a smoke run)
//   store_bench --scale=D  both D times smaller
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bench_support.h"
#include "voriobt.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double PerSecond(int64_t count, double seconds) {
  return seconds > 0 ? static_cast<double>(count) / seconds : 0.0;
}

// ---- Generated history items ----------------------------------------------------------------
// Item i of a data set gets the key at point (i * kScramble + kOffset) mod kKeySpace of a
// mixed-radix key space. kScramble shares no factor with kKeySpace, so distinct items get distinct
// keys, and consecutive items land far apart: writes and reads hit the index in random order.

constexpr DayNumber kFirstDay = 722815;  // 1 January 1980
constexpr int64_t kDays = 7305;          // through 31 December 1999
constexpr int64_t kBanks = 25;
constexpr int16_t kItemTypes[] = {1, 2, 3, 4, 5, 9};
constexpr int64_t kItemTypeCount = sizeof(kItemTypes) / sizeof(kItemTypes[0]);
constexpr int64_t kChecks = 40;
constexpr int32_t kFirstCheck = 1001;
constexpr int64_t kKeySpace = kItemTypeCount * kBanks * kDays * kChecks;  // 2^4 * 3^2 * 5^4 * 487
constexpr int64_t kScramble = 1000003;                                    // prime
constexpr int64_t kOffset = 12345;

struct HistoryKey {
  DayNumber itemDate;
  int16_t bankId;
  int32_t checkNumber;
  int16_t itemType;
};

HistoryKey KeyAtPoint(int64_t point) {
  HistoryKey key;
  key.itemType = kItemTypes[point % kItemTypeCount];
  point /= kItemTypeCount;
  key.bankId = static_cast<int16_t>(1 + point % kBanks);
  point /= kBanks;
  key.itemDate = static_cast<DayNumber>(kFirstDay + point % kDays);
  point /= kDays;
  key.checkNumber = static_cast<int32_t>(kFirstCheck + point % kChecks);
  return key;
}

HistoryKey KeyOfItem(int64_t item) { return KeyAtPoint((item * kScramble + kOffset) % kKeySpace); }

template <size_t kSize>
void SetText(char (&field)[kSize], std::string_view text) {
  const size_t length = std::min(text.size(), kSize - 1);
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, kSize - length);
}

void SetKey(HistoryRecord& record, const HistoryKey& key) {
  record.itemDate = key.itemDate;
  record.bankId = key.bankId;
  record.checkNumber = key.checkNumber;
  record.itemType = key.itemType;
  record.sequence = 1;
}

Amount AmountOfItem(int64_t item) { return static_cast<double>(item % 500000 + 1) / 100.0; }

HistoryRecord MakeHistory(int64_t item) {
  HistoryRecord record;
  std::memset(&record, 0, sizeof record);
  const HistoryKey key = KeyOfItem(item);
  SetKey(record, key);
  const std::string bank = std::to_string(key.bankId);
  switch (key.itemType) {
    case 1:
    case 2:
      SetText(record.checkKey, bank + "-" + std::to_string(key.checkNumber));
      break;
    case 3:
      SetText(record.checkKey, "Cash");
      break;
    default:
      SetText(record.checkKey, "Bank " + bank);
      break;
  }
  SetText(record.payeeName, "Company " + std::to_string(item % 5000));
  record.enteredDate = key.itemDate;
  record.amount = AmountOfItem(item);
  SetText(record.description, "Benchmark item " + std::to_string(item));
  SetText(record.splits[0].splitCategory, "Utilities");
  record.splits[0].splitAmount = record.amount;
  record.cleared = item % 3 == 0 ? 1 : 0;
  record.changeCount = 1;
  return record;
}

// What a walk saw, so the store's walk and the raw scan can be checked against each other.
struct WalkTally {
  int64_t records = 0;
  int64_t keySum = 0;
  int64_t cents = 0;
  bool failed = false;

  void Add(const HistoryRecord& record) {
    ++records;
    keySum += record.itemDate + record.bankId + record.checkNumber + record.itemType;
    cents += std::llround(record.amount * 100.0);
  }
  bool SameAs(const WalkTally& other) const {
    return records == other.records && keySum == other.keySum && cents == other.cents;
  }
};

// ---- The store ------------------------------------------------------------------------------

int g_errorBoxes = 0;

// Prints every box on one line and answers OK, so a missing file is created without a question.
int16_t PrintAndAnswerOk(int16_t kind, const char* caption, const char* text) {
  std::string body = text != nullptr ? text : "";
  std::replace(body.begin(), body.end(), '\n', ' ');
  if (kind == 0) ++g_errorBoxes;
  std::printf("  store %s: %s: %s -> OK\n", kind == 0 ? "error box" : "question",
              caption != nullptr ? caption : "", body.c_str());
  return 1;
}

struct StoreFile {
  const char* code;
  int16_t (*open)();
  int16_t (*close)();
};

constexpr StoreFile kFiles[] = {
    {"CAT", OPENCAT, CLOSECAT}, {"VEN", OPENVEN, CLOSEVEN}, {"BNK", OPENBNK, CLOSEBNK},
    {"INV", OPENINV, CLOSEINV}, {"HST", OPENHST, CLOSEHST}, {"FRM", OPENFRM, CLOSEFRM},
    {"SEC", OPENSEC, CLOSESEC}, {"RPT", OPENRPT, CLOSERPT},
};

// IOINIT in dir (which holds the VOR0300.INI) and the eight opens, in the main program's order.
bool StartStore(const fs::path& dir) {
  if (chdir(dir.c_str()) != 0) {
    std::printf("FAILED: cannot enter %s\n", dir.c_str());
    return false;
  }
  if (IOINIT() != 0) {
    std::printf("FAILED: IOINIT in %s\n", dir.c_str());
    return false;
  }
  for (const StoreFile& file : kFiles) {
    if (file.open() != 0) {
      std::printf("FAILED: OPEN%s in %s\n", file.code, dir.c_str());
      IODEINIT();
      return false;
    }
  }
  return true;
}

bool StopStore() {
  bool closed = true;
  for (const StoreFile& file : kFiles) {
    if (file.close() != 0) {
      std::printf("FAILED: CLOSE%s\n", file.code);
      closed = false;
    }
  }
  IODEINIT();
  return closed;
}

// The store reads at most 80 characters of FileDir, so the data set's path must fit.
constexpr size_t kMaxFileDir = 79;

bool MakeDataSet(const fs::path& dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) {
    std::printf("FAILED: cannot create %s: %s\n", dir.c_str(), error.message().c_str());
    return false;
  }
  if (dir.native().size() > kMaxFileDir) {
    std::printf("FAILED: %s is longer than FileDir may be (%zu); set TMPDIR to a shorter path\n",
                dir.c_str(), kMaxFileDir);
    return false;
  }
  std::ofstream ini(dir / "VOR0300.INI");
  ini << "[Orvana]\nFileDir=" << dir.native() << "\nBackupDir=" << dir.native() << "\n";
  return static_cast<bool>(ini);
}

// ---- Walks ----------------------------------------------------------------------------------

WalkTally WalkStore() {
  WalkTally tally;
  HistoryRecord record;
  std::memset(&record, 0, sizeof record);
  int16_t result = STARTHST(&record, 0, 0);
  while (result == 0) {
    tally.Add(record);
    result = NEXTHST(&record, 0, 0);
  }
  if (result != 2) {
    std::printf("FAILED: the store's walk ended with %d after %lld records\n", result,
                static_cast<long long>(tally.records));
    tally.failed = true;
  }
  return tally;
}

// The reference: SQLite stepping the same rows in key 0 order on its own connection.
WalkTally WalkRaw(sqlite3* db) {
  WalkTally tally;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT data FROM records ORDER BY k0", -1, &statement, nullptr) !=
      SQLITE_OK) {
    std::printf("FAILED: raw prepare: %s\n", sqlite3_errmsg(db));
    tally.failed = true;
    return tally;
  }
  HistoryRecord record;
  int result;
  while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
    const void* data = sqlite3_column_blob(statement, 0);
    if (data == nullptr || sqlite3_column_bytes(statement, 0) != sizeof record) {
      tally.failed = true;
      continue;
    }
    std::memcpy(&record, data, sizeof record);
    tally.Add(record);
  }
  if (result != SQLITE_DONE) {
    std::printf("FAILED: raw scan: %s\n", sqlite3_errmsg(db));
    tally.failed = true;
  }
  sqlite3_finalize(statement);
  return tally;
}

// ---- The three parts ------------------------------------------------------------------------

struct Sizes {
  int64_t operations = 100000;
  int64_t dataSet = 1000000;
  int64_t commitEvery = 100000;
};

// a) keyed writes, reads and searches on a file that grows to sizes.operations items.
bool KeyedOperations(const fs::path& dir, const Sizes& sizes) {
  if (!MakeDataSet(dir) || !StartStore(dir)) return false;
  const int64_t n = sizes.operations;
  bool ok = true;

  Clock::time_point start = Clock::now();
  for (int64_t item = 0; item < n && ok; ++item) {
    HistoryRecord record = MakeHistory(item);
    const int16_t result = WRITEHST(&record);
    if (result != 0) {
      std::printf("FAILED: WRITEHST of item %lld gave %d\n", static_cast<long long>(item), result);
      ok = false;
    }
  }
  double seconds = SecondsSince(start);
  if (ok) {
    std::printf("[a] WRITEHST   %8lld records  %8.2f s  %10.0f records/s\n",
                static_cast<long long>(n), seconds, PerSecond(n, seconds));
  }

  if (ok) {
    std::vector<HistoryKey> keys(n);
    for (int64_t item = 0; item < n; ++item) keys[item] = KeyOfItem(item);
    int64_t wrong = 0;
    start = Clock::now();
    for (int64_t item = 0; item < n; ++item) {
      HistoryRecord record;
      std::memset(&record, 0, sizeof record);
      SetKey(record, keys[item]);
      if (READHST(&record, 0) != 0 || record.amount != AmountOfItem(item)) ++wrong;
    }
    seconds = SecondsSince(start);
    std::printf("[a] READHST    %8lld records  %8.2f s  %10.0f records/s\n",
                static_cast<long long>(n), seconds, PerSecond(n, seconds));
    if (wrong != 0) {
      std::printf("FAILED: %lld reads did not return the record written\n",
                  static_cast<long long>(wrong));
      ok = false;
    }
  }

  if (ok) {
    // Half the searches ask for a written key, half for a random point of the key space (nearly
    // always absent, so the store answers with the next greater key or with none).
    std::mt19937_64 random(20240601);
    std::vector<HistoryKey> keys(n);
    for (int64_t i = 0; i < n; ++i) {
      keys[i] = i % 2 == 0 ? KeyOfItem(static_cast<int64_t>(random() % n))
                           : KeyAtPoint(static_cast<int64_t>(random() % kKeySpace));
    }
    int64_t answers[3] = {0, 0, 0};
    int64_t failures = 0;
    start = Clock::now();
    for (int64_t i = 0; i < n; ++i) {
      HistoryRecord record;
      std::memset(&record, 0, sizeof record);
      SetKey(record, keys[i]);
      const int16_t result = SEARCHHST(&record, 0, 0);
      if (result >= 0 && result <= 2) {
        ++answers[result];
      } else {
        ++failures;
      }
    }
    seconds = SecondsSince(start);
    std::printf(
        "[a] SEARCHHST  %8lld searches %8.2f s  %10.0f searches/s  (exact %lld, next greater "
        "%lld, none %lld)\n",
        static_cast<long long>(n), seconds, PerSecond(n, seconds),
        static_cast<long long>(answers[0]), static_cast<long long>(answers[1]),
        static_cast<long long>(answers[2]));
    if (failures != 0 || answers[0] < n / 2) {
      std::printf("FAILED: %lld searches failed, %lld of the %lld written keys were found\n",
                  static_cast<long long>(failures), static_cast<long long>(answers[0]),
                  static_cast<long long>(n / 2));
      ok = false;
    }
  }

  return StopStore() && ok;
}

// b) builds the large data set in a few long transactions and walks it, store against raw SQLite.
// Leaves the store started with the large set open.
bool BuildAndWalk(const fs::path& dir, const Sizes& sizes) {
  if (!MakeDataSet(dir) || !StartStore(dir)) return false;
  const int64_t n = sizes.dataSet;

  Clock::time_point start = Clock::now();
  bool ok = LOCKHSTTBL() == 0;
  int64_t transactions = 1;
  for (int64_t item = 0; item < n && ok; ++item) {
    HistoryRecord record = MakeHistory(item);
    const int16_t result = WRITEHST(&record);
    if (result != 0) {
      std::printf("FAILED: WRITEHST of item %lld gave %d\n", static_cast<long long>(item), result);
      ok = false;
    } else if ((item + 1) % sizes.commitEvery == 0 && item + 1 < n) {
      ok = UNLOCKHSTTBL() == 0 && LOCKHSTTBL() == 0;
      ++transactions;
    }
  }
  if (UNLOCKHSTTBL() != 0) ok = false;
  double seconds = SecondsSince(start);
  if (!ok) {
    std::printf("FAILED: building the data set\n");
    return false;
  }
  std::printf("[b] build      %8lld records  %8.2f s  %10.0f records/s  (%lld transactions)\n",
              static_cast<long long>(n), seconds, PerSecond(n, seconds),
              static_cast<long long>(transactions));

  const fs::path file = dir / "HST0300.DAT";
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::printf("FAILED: raw open of %s: %s\n", file.c_str(),
                db ? sqlite3_errmsg(db) : "no memory");
    sqlite3_close(db);
    return false;
  }

  // Two rounds, alternating, so each side gets a warm cache; the better round of each counts.
  double bestStore = 0.0;
  double bestRaw = 0.0;
  WalkTally storeTally;
  WalkTally rawTally;
  for (int round = 1; round <= 2 && ok; ++round) {
    start = Clock::now();
    storeTally = WalkStore();
    seconds = SecondsSince(start);
    const double storeRate = PerSecond(storeTally.records, seconds);
    bestStore = std::max(bestStore, storeRate);
    std::printf("[b] walk store round %d  %8lld records  %6.2f s  %10.0f records/s\n", round,
                static_cast<long long>(storeTally.records), seconds, storeRate);

    start = Clock::now();
    rawTally = WalkRaw(db);
    seconds = SecondsSince(start);
    const double rawRate = PerSecond(rawTally.records, seconds);
    bestRaw = std::max(bestRaw, rawRate);
    std::printf("[b] walk raw   round %d  %8lld rows     %6.2f s  %10.0f rows/s\n", round,
                static_cast<long long>(rawTally.records), seconds, rawRate);
    ok = !storeTally.failed && !rawTally.failed;
  }
  sqlite3_close(db);
  if (!ok) return false;

  if (!storeTally.SameAs(rawTally) || storeTally.records != n) {
    std::printf("FAILED: the walks disagree: store %lld records, raw %lld rows, %lld written\n",
                static_cast<long long>(storeTally.records),
                static_cast<long long>(rawTally.records), static_cast<long long>(n));
    return false;
  }
  const double ratio = bestRaw > 0 ? bestStore / bestRaw : 0.0;
  std::printf(
      "[b] walk store/raw ratio %.2f (best store %.0f records/s, best raw %.0f rows/s; "
      "goal >= 0.50): %s\n",
      ratio, bestStore, bestRaw, ratio >= 0.5 ? "PASS" : "FAIL");
  return true;
}

struct StartUpTime {
  double firstMs = 0.0;
  double bestMs = 0.0;
};

// IOINIT and the eight opens on an existing data set, three times; the store is stopped between.
bool TimeStartUp(const fs::path& dir, StartUpTime& time) {
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    if (chdir(dir.c_str()) != 0) return false;
    const Clock::time_point start = Clock::now();
    bool ok = IOINIT() == 0;
    for (const StoreFile& file : kFiles) ok = ok && file.open() == 0;
    const double ms = SecondsSince(start) * 1000.0;
    if (!StopStore() || !ok) {
      std::printf("FAILED: start-up in %s\n", dir.c_str());
      return false;
    }
    if (round == 0) time.firstMs = ms;
    time.bestMs = round == 0 ? ms : std::min(time.bestMs, ms);
  }
  return true;
}

// c) start-up on the large set against start-up on an empty set (created beforehand, so that both
// measure opening existing files).
bool StartUp(const fs::path& largeDir, const fs::path& emptyDir, const Sizes& sizes) {
  if (!StopStore()) return false;
  if (!MakeDataSet(emptyDir) || !StartStore(emptyDir) || !StopStore()) return false;

  StartUpTime large;
  StartUpTime empty;
  if (!TimeStartUp(largeDir, large) || !TimeStartUp(emptyDir, empty)) return false;
  const std::string largeLabel = std::to_string(sizes.dataSet) + " history records:";
  std::printf("[c] IOINIT + 8 opens, %-24s %7.2f ms (first %.2f ms, best of 3)\n",
              largeLabel.c_str(), large.bestMs, large.firstMs);
  std::printf("[c] IOINIT + 8 opens, %-24s %7.2f ms (first %.2f ms, best of 3)\n",
              "empty data set:", empty.bestMs, empty.firstMs);
  // "Does not grow with file size", with room for timer noise on a start-up of a few milliseconds.
  const bool flat = large.bestMs <= 2.0 * empty.bestMs + 1.0;
  std::printf(
      "[c] start-up large/empty ratio %.2f (goal: no growth, large <= 2 x empty + 1 ms): %s\n",
      empty.bestMs > 0 ? large.bestMs / empty.bestMs : 0.0, flat ? "PASS" : "FAIL");
  return true;
}

// ---- Command line and temporary directory ---------------------------------------------------

bool ParseArguments(int argc, char** argv, Sizes& sizes) {
  int64_t divisor = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--small") {
      divisor = 10;
    } else if (argument.substr(0, 8) == "--scale=") {
      divisor = std::atoll(argv[i] + 8);
      if (divisor < 1) return false;
    } else {
      return false;
    }
  }
  sizes.operations = std::max<int64_t>(1, sizes.operations / divisor);
  sizes.dataSet = std::max<int64_t>(1, sizes.dataSet / divisor);
  sizes.commitEvery = std::max<int64_t>(1, sizes.commitEvery / divisor);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Sizes sizes;
  if (!ParseArguments(argc, argv, sizes)) {
    std::fprintf(stderr, "usage: %s [--small | --scale=D]\n", argv[0]);
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  const fs::path home = fs::current_path();
  int status = 1;
  {
    benchsupport::TemporaryDirectory temporary("store_bench");
    if (temporary.path().empty()) {
      std::printf("FAILED: cannot make a temporary directory\n");
      return 1;
    }
    std::printf("store_bench: SQLite %s, %lld keyed operations, data set of %lld history records\n",
                sqlite3_libversion(), static_cast<long long>(sizes.operations),
                static_cast<long long>(sizes.dataSet));
    std::printf("store_bench: data sets in %s (JournalMode and Synchronous at their defaults)\n",
                temporary.path().c_str());
    IOSETMESSAGEHOOK(PrintAndAnswerOk);

    const bool ok = KeyedOperations(temporary.path() / "keyed", sizes) &&
                    BuildAndWalk(temporary.path() / "large", sizes) &&
                    StartUp(temporary.path() / "large", temporary.path() / "empty", sizes);
    if (!ok) IODEINIT();
    if (g_errorBoxes != 0) {
      std::printf("store_bench: the store showed %d error boxes\n", g_errorBoxes);
    }
    status = ok && g_errorBoxes == 0 ? 0 : 1;
    std::printf("store_bench: %s\n", status == 0 ? "done" : "FAILED");

    std::error_code error;
    fs::current_path(home, error);
  }
  return status;
}
