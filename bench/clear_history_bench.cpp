// clear_history_bench.cpp: times the clearing of the history file against a plain walk of the
// same file, at growing file sizes, to show that a clear costs a steady time per item.
//
// A clear walks the history file in key order and, after each item it deletes, searches again from
// the deleted key, all in one store transaction. Both the walk and the searches must stay cheap as
// the file grows: a clear that walked again over what it kept, or a search that cost a scan, would
// grow with the square of the file. The figure to watch is the time per deleted item at the
// largest file against the smallest (goal <= 2: a steady cost, a logarithm at most), and the clear
// against a walk of the same file in the same run.
// Each size runs twice: as one user, and with "MultiUser" on, where the store holds a record lock
// on every item the clear deletes until the commit (one byte of the lock file each), so the second
// row also shows what those held locks cost as their number grows.
// The data set, per size n: n items over n / 50 days, a quarter of them of another account and a
// quarter not cleared (both kept), the other half cleared items of account 3 that the clear takes.
//
//   clear_history_bench           n = 2,000, 8,000 and 32,000
//   clear_history_bench --small   n = 500 and 2,000 (a smoke run)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bench_support.h"
#include "maintenance/history_clearing.h"
#include "voriobt.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 3;  // each figure is the best of this many runs
constexpr int kItemsPerDay = 50;
constexpr int32_t kFirstDay = 727929;  // 1 January 1994
constexpr int16_t kAccount = 3;
constexpr int16_t kOtherAccount = 1;
constexpr int kMaxBoxesPrinted = 5;

int g_boxes = 0;

// The store's questions (creating the files of a new data set) are answered OK; its error boxes
// count as failures.
int16_t PrintStoreBox(int16_t kind, const char* caption, const char* text) {
  if (kind == 1) return 1;
  if (++g_boxes <= kMaxBoxesPrinted) {
    std::printf("STORE BOX: %s | %s\n", caption ? caption : "", text ? text : "");
  }
  return 1;
}

// Item i of the data set: every fourth of the other account, every fourth (the next one) not
// cleared, the rest cleared items of the account the clear takes.
HistoryRecord MakeItem(int i) {
  HistoryRecord item{};
  item.itemDate = kFirstDay + i / kItemsPerDay;
  item.bankId = i % 4 == 0 ? kOtherAccount : kAccount;
  item.checkNumber = 1000 + i;
  item.itemType = 1;
  item.sequence = 1;
  const std::string checkKey = std::to_string(item.bankId) + "-" + std::to_string(item.checkNumber);
  std::memcpy(item.checkKey, checkKey.c_str(), std::min(checkKey.size(), sizeof item.checkKey - 1));
  std::snprintf(item.payeeName, sizeof item.payeeName, "Company %05d", i % 997);
  item.enteredDate = item.itemDate - 2;
  item.amount = 10 + i % 300;
  std::snprintf(item.description, sizeof item.description, "Invoice %d", i);
  std::snprintf(item.splits[0].splitCategory, sizeof item.splits[0].splitCategory, "Groceries");
  item.splits[0].splitAmount = item.amount;
  item.cleared = i % 4 == 1 ? 0 : 1;
  item.changeCount = 1;
  return item;
}

bool IsCleared(int i) { return i % 4 != 0 && i % 4 != 1; }

// Writes the items of a data set of n that are missing (all of them at first, the cleared ones
// after a clear), in one transaction, as a restore would.
bool LoadItems(int n) {
  if (LOCKHSTTBL() != 0) return false;
  bool ok = true;
  for (int i = 0; ok && i < n; ++i) {
    HistoryRecord item = MakeItem(i);
    const int16_t written = WRITEHST(&item);
    ok = written == 0 || written == 1;  // 1: kept by the last clear
  }
  return UNLOCKHSTTBL() == 0 && ok;
}

bool StartStore(const fs::path& dir, bool multiUser) {
  if (!benchsupport::WriteStoreSettings(dir)) return false;
  if (multiUser) {
    // With other workstations every item the clear deletes stays locked until the commit.
    std::ofstream ini(dir / "VOR0300.INI", std::ios::app);
    ini << "MultiUser=1\n";
  }
  if (IOINIT() != 0 || OPENHST() != 0) {
    std::printf("FAILED: cannot start the store in %s\n", dir.c_str());
    return false;
  }
  return true;
}

void StopStore() {
  CLOSEHST();
  IODEINIT();
}

// Writes the missing items of the data set of n as one user does (a load with MultiUser on would
// hold a lock per item too, and time the same effect as the clear), then starts the store again
// as the clear is to run.
bool Reload(const fs::path& dir, int n, bool multiUser) {
  StopStore();
  if (!StartStore(dir, false)) return false;
  const bool loaded = LoadItems(n);
  StopStore();
  return StartStore(dir, multiUser) && loaded;
}

int Walk(double* checksum) {
  HistoryRecord item{};
  int count = 0;
  for (int16_t result = STARTHST(&item, 0, 0); result == 0; result = NEXTHST(&item, 0, 0)) {
    ++count;
    *checksum += item.amount;  // the record is read, not only stepped over
  }
  return count;
}

struct Figures {
  int items = 0;
  int deleted = 0;
  double walk = 0;   // seconds for a walk of the whole file
  double clear = 0;  // seconds for the clear, best run
  bool ok = true;
};

// One size: the data set in a directory of its own, a walk, then the clear, each the best of
// kRepeats runs (the clear's items written again, untimed, before each run).
Figures Measure(int n, bool multiUser) {
  Figures figures;
  figures.items = n;
  benchsupport::TemporaryDirectory temporary("clear_history_bench");
  if (temporary.path().empty() || !StartStore(temporary.path(), false)) {
    figures.ok = false;
    return figures;
  }
  figures.ok = Reload(temporary.path(), n, multiUser);
  double checksum = 0;
  Walk(&checksum);  // warm the cache, so the first timed run is not the only cold one
  for (int run = 0; run < kRepeats; ++run) {
    const Clock::time_point start = Clock::now();
    if (Walk(&checksum) != n) figures.ok = false;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (run == 0 || seconds < figures.walk) figures.walk = seconds;
  }
  int expected = 0;
  for (int i = 0; i < n; ++i) expected += IsCleared(i) ? 1 : 0;
  vor::clearing::HistoryClearCriteria criteria;
  criteria.bankId = kAccount;
  criteria.cutOffDate = kFirstDay + n / kItemsPerDay;  // every item
  for (int run = 0; run < kRepeats; ++run) {
    if (run > 0 && !Reload(temporary.path(), n, multiUser)) figures.ok = false;
    const Clock::time_point start = Clock::now();
    const vor::clearing::HistoryClearResult result = vor::clearing::ClearHistoryItems(criteria);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!result.ok() || result.deleted != expected) {
      std::printf("FAILED: the clear of %d items (step %d, status %d, %d deleted of %d)\n", n,
                  static_cast<int>(result.failedStep), result.status, result.deleted, expected);
      figures.ok = false;
    }
    figures.deleted = result.deleted;
    if (run == 0 || seconds < figures.clear) figures.clear = seconds;
  }
  if (Walk(&checksum) != n - expected) figures.ok = false;
  StopStore();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {2000, 8000, 32000};
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--small") {
      sizes = {500, 2000};
    } else {
      std::fprintf(stderr, "usage: %s [--small]\n", argv[0]);
      return 2;
    }
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const fs::path home = fs::current_path();
  IOSETMESSAGEHOOK(PrintStoreBox);

  bool ok = true;
  for (const bool multiUser : {false, true}) {
    std::vector<Figures> all;
    std::printf(
        "clear_history_bench, %s: half of each file is cleared items of the account cleared\n",
        multiUser ? "MultiUser=1" : "one user");
    for (int n : sizes) {
      const Figures figures = Measure(n, multiUser);
      ok = ok && figures.ok;
      all.push_back(figures);
      const double perDeleted = figures.deleted > 0 ? figures.clear / figures.deleted * 1e6 : 0;
      std::printf(
          "%6d items: walk %8.4f s (%5.2f us/item)  clear %8.4f s, %6d deleted (%6.2f "
          "us/deleted)  clear/walk %5.1f\n",
          n, figures.walk, figures.walk / n * 1e6, figures.clear, figures.deleted, perDeleted,
          figures.walk > 0 ? figures.clear / figures.walk : 0);
    }
    if (all.size() >= 2 && all.front().deleted > 0 && all.back().deleted > 0) {
      const double first = all.front().clear / all.front().deleted;
      const double last = all.back().clear / all.back().deleted;
      const double growth = first > 0 ? last / first : 0;
      const double sizeRatio = static_cast<double>(all.back().items) / all.front().items;
      std::printf(
          "time per deleted item, %d items against %d (%.0f times the file): %.2f (goal <= 2; "
          "a quadratic clear would give %.0f): %s\n",
          all.back().items, all.front().items, sizeRatio, growth, sizeRatio,
          growth <= 2 ? "met" : "NOT MET");
    }
  }
  if (g_boxes != 0) std::printf("clear_history_bench: %d boxes were shown\n", g_boxes);
  const int status = ok && g_boxes == 0 ? 0 : 1;
  std::printf("clear_history_bench: %s\n", status == 0 ? "done" : "FAILED");
  std::error_code error;
  fs::current_path(home, error);
  IOSETMESSAGEHOOK(nullptr);
  return status;
}
