// transaction_bench.cpp: the cost of inserts, updates and deletes inside one store transaction,
// through the store's exports against the same statements on a raw SQLite connection.
//
// A check run writes, updates and deletes in one transaction over several files, and a bulk job
// updates a whole file in one table lock; each statement inside the transaction should cost about
// what SQLite itself needs for it, at any file size and in any mix. For each size the history file
// is built once (one bulk insert in one transaction) and copied for the raw connection, which gets
// the same schema (it is the same file) and the same pragmas. Every measurement runs in a
// transaction that is abandoned afterwards, so each starts from the same file. The last figure of
// each size is a bulk job: one walk of the whole file that updates every record. Each figure is the
// best of three runs.
//
//   transaction_bench                   10^4, 10^5 and 10^6 records, 10,000 operations each
//   transaction_bench --sizes=10000,100000 --ops=2000
//   transaction_bench --raw-cache=KIB   page cache of the raw connection in KiB (the store's own
//                                       setting by default)
//   --rounds=N (3), --walk-up-to=N      runs per figure; no whole-file walk above N records
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "transaction.h"
#include "voriobt.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The page cache the store gives each data file, in KiB (see the SQLite engine).
constexpr int kStoreCacheKib = 65536;
constexpr DayNumber kItemDay = 730000;
constexpr int64_t kPrime = 2147483647;  // 2^31 - 1
constexpr int64_t kScramble = 1000003;
constexpr int64_t kStride = 7919;  // prime: picks distinct records in scattered order

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

int16_t QuietHook(int16_t kind, const char* caption, const char* text) {
  if (kind == 0) std::fprintf(stderr, "store box: %s: %s\n", caption, text);
  return 1;
}

// Item i: a unique check number scattered over the key space, so writes hit the index at random.
HistoryRecord Item(int64_t i) {
  HistoryRecord record;
  std::memset(&record, 0, sizeof record);
  record.itemDate = kItemDay;
  record.bankId = 1;
  record.checkNumber = static_cast<int32_t>((i * kScramble) % kPrime);
  record.itemType = 1;
  record.sequence = 1;
  std::snprintf(record.checkKey, sizeof record.checkKey, "1-%d", static_cast<int>(i % 100000));
  std::snprintf(record.payeeName, sizeof record.payeeName, "Payee %d", static_cast<int>(i % 997));
  record.amount = static_cast<double>(i % 10000) + 0.25;
  record.enteredDate = kItemDay;
  record.changeCount = 1;
  return record;
}

// The store's byte-comparable key encoding: integers big-endian with the sign bit flipped, a text
// up to its terminator followed by a zero.
void AppendInteger(std::string* out, int64_t value, int bytes) {
  const unsigned bits = 8u * static_cast<unsigned>(bytes);
  const uint64_t biased = static_cast<uint64_t>(value) ^ (uint64_t{1} << (bits - 1));
  for (int shift = static_cast<int>(bits) - 8; shift >= 0; shift -= 8) {
    out->push_back(static_cast<char>((biased >> shift) & 0xff));
  }
}
std::string Key0(const HistoryRecord& r) {
  std::string out;
  AppendInteger(&out, r.itemDate, 4);
  AppendInteger(&out, r.bankId, 2);
  AppendInteger(&out, r.checkNumber, 4);
  AppendInteger(&out, r.itemType, 2);
  AppendInteger(&out, r.sequence, 2);
  return out;
}
std::string Key1(const HistoryRecord& r) {
  std::string out(r.checkKey, strnlen(r.checkKey, sizeof r.checkKey));
  out.push_back('\0');
  return out;
}

// The operations of a measurement: insert new items, update and delete existing ones (distinct,
// scattered), and the mixed sequence (write, update, delete) as one step.
enum class Kind { kInsert, kUpdate, kDelete, kMixed };
const char* NameOf(Kind kind) {
  switch (kind) {
    case Kind::kInsert:
      return "insert";
    case Kind::kUpdate:
      return "update";
    case Kind::kDelete:
      return "delete";
    case Kind::kMixed:
      return "write+update+delete";
  }
  return "";
}

int64_t Pick(int64_t j, int64_t size) { return (j * kStride + 13) % size; }

// ---- Through the store's exports ----------------------------------------------------------------

bool StoreUpdate(int64_t item) {
  HistoryRecord record = Item(item);
  if (READHST(&record, 1) != 0) return false;
  record.amount += 1;
  ++record.changeCount;
  return UPDATEHST(&record, 1) == 0;
}
bool StoreDelete(int64_t item) {
  HistoryRecord record = Item(item);
  return READHST(&record, 1) == 0 && DELETEHST(&record) == 0;
}
bool StoreInsert(int64_t item) {
  HistoryRecord record = Item(item);
  return WRITEHST(&record) == 0;
}

double StoreRun(Kind kind, int64_t size, int64_t ops) {
  if (vor::store::BeginStoreTransaction() != 0) return -1;
  const Clock::time_point start = Clock::now();
  bool ok = true;
  for (int64_t j = 0; ok && j < ops; ++j) {
    switch (kind) {
      case Kind::kInsert:
        ok = StoreInsert(size + j);
        break;
      case Kind::kUpdate:
        ok = StoreUpdate(Pick(j, size));
        break;
      case Kind::kDelete:
        ok = StoreDelete(Pick(j, size));
        break;
      case Kind::kMixed:
        ok = StoreInsert(size + j) && StoreUpdate(Pick(2 * j, size)) &&
             StoreDelete(Pick(2 * j + 1, size));
        break;
    }
  }
  const double seconds = SecondsSince(start);
  (void)vor::store::AbortStoreTransaction();
  return ok ? seconds : -1;
}

// A bulk job: a walk of the whole file in key order that updates every record as it goes.
double StoreWalkUpdate() {
  if (vor::store::BeginStoreTransaction() != 0) return -1;
  const Clock::time_point start = Clock::now();
  HistoryRecord record;
  std::memset(&record, 0, sizeof record);
  bool ok = true;
  int16_t result = STARTHST(&record, 0, 0);
  while (ok && result == 0) {
    record.amount += 1;
    ++record.changeCount;
    ok = UPDATEHST(&record, 1) == 0;
    result = NEXTHST(&record, 0, 0);
  }
  const double seconds = SecondsSince(start);
  (void)vor::store::AbortStoreTransaction();
  return ok && result == 2 ? seconds : -1;
}

// ---- On a raw SQLite connection -----------------------------------------------------------------

struct Raw {
  sqlite3* db = nullptr;
  sqlite3_stmt* find = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* update = nullptr;
  sqlite3_stmt* remove = nullptr;

  bool Open(const std::string& path, int cacheKib) {
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    const std::string pragmas =
        "PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=FULL;"
        "PRAGMA cache_size=-" +
        std::to_string(cacheKib) + ";";
    return sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
           Prepare("SELECT id, data FROM records WHERE k0 = ?1", &find) &&
           Prepare("INSERT INTO records(k0, k1, data) VALUES (?1, ?2, ?3)", &insert) &&
           Prepare("UPDATE records SET data = ?3 WHERE id = ?1 AND k1 = ?2", &update) &&
           Prepare("DELETE FROM records WHERE id = ?1", &remove);
  }
  bool Prepare(const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  }
  ~Raw() {
    for (sqlite3_stmt* s : {find, insert, update, remove}) sqlite3_finalize(s);
    sqlite3_close(db);
  }

  // The id and record of an item, as a locking read would fetch them.
  bool Find(int64_t item, int64_t* id, HistoryRecord* record) {
    const HistoryRecord key = Item(item);
    const std::string k0 = Key0(key);
    sqlite3_bind_blob(find, 1, k0.data(), static_cast<int>(k0.size()), SQLITE_STATIC);
    const bool found = sqlite3_step(find) == SQLITE_ROW;
    if (found) {
      *id = sqlite3_column_int64(find, 0);
      std::memcpy(record, sqlite3_column_blob(find, 1), sizeof *record);
    }
    sqlite3_reset(find);
    return found;
  }
  bool Insert(int64_t item) {
    const HistoryRecord record = Item(item);
    const std::string k0 = Key0(record);
    const std::string k1 = Key1(record);
    sqlite3_bind_blob(insert, 1, k0.data(), static_cast<int>(k0.size()), SQLITE_STATIC);
    sqlite3_bind_blob(insert, 2, k1.data(), static_cast<int>(k1.size()), SQLITE_STATIC);
    sqlite3_bind_blob(insert, 3, &record, sizeof record, SQLITE_STATIC);
    const bool ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
    return ok;
  }
  bool Update(int64_t item) {
    int64_t id = 0;
    HistoryRecord record;
    if (!Find(item, &id, &record)) return false;
    record.amount += 1;
    ++record.changeCount;
    const std::string k1 = Key1(record);
    sqlite3_bind_int64(update, 1, id);
    sqlite3_bind_blob(update, 2, k1.data(), static_cast<int>(k1.size()), SQLITE_STATIC);
    sqlite3_bind_blob(update, 3, &record, sizeof record, SQLITE_STATIC);
    const bool ok = sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(db) == 1;
    sqlite3_reset(update);
    return ok;
  }
  bool Delete(int64_t item) {
    int64_t id = 0;
    HistoryRecord record;
    if (!Find(item, &id, &record)) return false;
    sqlite3_bind_int64(remove, 1, id);
    const bool ok = sqlite3_step(remove) == SQLITE_DONE && sqlite3_changes(db) == 1;
    sqlite3_reset(remove);
    return ok;
  }

  double WalkUpdate() {
    sqlite3_stmt* walk = nullptr;
    if (!Prepare("SELECT id, data FROM records ORDER BY k0", &walk)) return -1;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return -1;
    const Clock::time_point start = Clock::now();
    bool ok = true;
    HistoryRecord record;
    while (ok && sqlite3_step(walk) == SQLITE_ROW) {
      const int64_t id = sqlite3_column_int64(walk, 0);
      std::memcpy(&record, sqlite3_column_blob(walk, 1), sizeof record);
      record.amount += 1;
      ++record.changeCount;
      const std::string k1 = Key1(record);
      sqlite3_bind_int64(update, 1, id);
      sqlite3_bind_blob(update, 2, k1.data(), static_cast<int>(k1.size()), SQLITE_STATIC);
      sqlite3_bind_blob(update, 3, &record, sizeof record, SQLITE_STATIC);
      ok = sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(db) == 1;
      sqlite3_reset(update);
    }
    const double seconds = SecondsSince(start);
    sqlite3_finalize(walk);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok ? seconds : -1;
  }

  double Run(Kind kind, int64_t size, int64_t ops) {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return -1;
    const Clock::time_point start = Clock::now();
    bool ok = true;
    for (int64_t j = 0; ok && j < ops; ++j) {
      switch (kind) {
        case Kind::kInsert:
          ok = Insert(size + j);
          break;
        case Kind::kUpdate:
          ok = Update(Pick(j, size));
          break;
        case Kind::kDelete:
          ok = Delete(Pick(j, size));
          break;
        case Kind::kMixed:
          ok = Insert(size + j) && Update(Pick(2 * j, size)) && Delete(Pick(2 * j + 1, size));
          break;
      }
    }
    const double seconds = SecondsSince(start);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok ? seconds : -1;
  }
};

// The best of g_rounds runs (a failed run counts as failed), so a busy moment of the machine does
// not decide a figure.
int g_rounds = 3;
template <typename Run>
double Best(Run run) {
  double best = -1;
  for (int round = 0; round < g_rounds; ++round) {
    const double seconds = run();
    if (seconds < 0) return -1;
    if (best < 0 || seconds < best) best = seconds;
  }
  return best;
}

std::vector<int64_t> ParseSizes(std::string_view text) {
  std::vector<int64_t> sizes;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    sizes.push_back(std::atoll(std::string(text.substr(0, comma)).c_str()));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int64_t> sizes = {10000, 100000, 1000000};
  int64_t ops = 10000;
  int rawCacheKib = kStoreCacheKib;
  int64_t walkUpTo = INT64_MAX;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--sizes="))
      sizes = ParseSizes(arg.substr(8));
    else if (arg.starts_with("--ops="))
      ops = std::atoll(argv[i] + 6);
    else if (arg.starts_with("--raw-cache="))
      rawCacheKib = std::atoi(argv[i] + 12);
    else if (arg.starts_with("--rounds="))
      g_rounds = std::max(1, std::atoi(argv[i] + 9));
    else if (arg.starts_with("--walk-up-to="))
      walkUpTo = std::atoll(argv[i] + 13);
    else {
      std::fprintf(stderr,
                   "usage: transaction_bench [--sizes=N,N...] [--ops=N] [--raw-cache=KIB] "
                   "[--rounds=N] [--walk-up-to=N]\n");
      return 2;
    }
  }
  IOSETMESSAGEHOOK(&QuietHook);
  char pattern[] = "/tmp/transaction_bench.XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path dir = pattern;
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  fs::create_directories(dir / "data");
  std::ofstream(dir / "VOR0300.INI") << "[Orvana]\nFileDir=data\n";
  std::printf(
      "transaction_bench: history file, %lld operations per figure, raw page cache %d KiB\n",
      static_cast<long long>(ops), rawCacheKib);
  std::printf("%-10s %-22s %14s %14s %8s\n", "records", "operation", "store us/op", "raw us/op",
              "ratio");
  int failures = 0;
  for (const int64_t size : sizes) {
    fs::remove(dir / "data" / "HST0300.DAT");
    if (IOINIT() != 0 || OPENHST() != 0) return 1;
    const Clock::time_point built = Clock::now();
    bool ok = LOCKHSTTBL() == 0;
    for (int64_t i = 0; ok && i < size; ++i) ok = StoreInsert(i);
    ok = UNLOCKHSTTBL() == 0 && ok;
    std::printf("%-10lld built in %.2f s\n", static_cast<long long>(size), SecondsSince(built));
    CLOSEHST();
    IODEINIT();
    if (!ok) return 1;
    fs::copy_file(dir / "data" / "HST0300.DAT", dir / "raw.db",
                  fs::copy_options::overwrite_existing);
    if (IOINIT() != 0 || OPENHST() != 0) return 1;
    Raw raw;
    if (!raw.Open((dir / "raw.db").string(), rawCacheKib)) return 1;
    for (const Kind kind : {Kind::kInsert, Kind::kUpdate, Kind::kDelete, Kind::kMixed}) {
      const int64_t count =
          kind == Kind::kDelete || kind == Kind::kMixed ? std::min<int64_t>(ops, size / 2) : ops;
      const double store = Best([&] { return StoreRun(kind, size, count); });
      const double rawSeconds = Best([&] { return raw.Run(kind, size, count); });
      if (store < 0 || rawSeconds < 0) {
        std::printf("%-10lld %-22s failed\n", static_cast<long long>(size), NameOf(kind));
        ++failures;
        continue;
      }
      const double storeUs = store * 1e6 / static_cast<double>(count);
      const double rawUs = rawSeconds * 1e6 / static_cast<double>(count);
      std::printf("%-10lld %-22s %14.2f %14.2f %8.2f\n", static_cast<long long>(size), NameOf(kind),
                  storeUs, rawUs, rawUs > 0 ? storeUs / rawUs : 0.0);
      std::fflush(stdout);
    }
    const double store = size <= walkUpTo ? Best([] { return StoreWalkUpdate(); }) : 0;
    const double rawSeconds = size <= walkUpTo ? Best([&] { return raw.WalkUpdate(); }) : 0;
    if (size > walkUpTo) {
      // left out on request
    } else if (store < 0 || rawSeconds < 0) {
      std::printf("%-10lld %-22s failed\n", static_cast<long long>(size), "walk+update all");
      ++failures;
    } else {
      const double storeUs = store * 1e6 / static_cast<double>(size);
      const double rawUs = rawSeconds * 1e6 / static_cast<double>(size);
      std::printf("%-10lld %-22s %14.2f %14.2f %8.2f  (whole file: %.2f s, raw %.2f s)\n",
                  static_cast<long long>(size), "walk+update all", storeUs, rawUs,
                  rawUs > 0 ? storeUs / rawUs : 0.0, store, rawSeconds);
    }
    CLOSEHST();
    IODEINIT();
  }
  fs::current_path(previous);
  fs::remove_all(dir);
  return failures == 0 ? 0 : 1;
}
