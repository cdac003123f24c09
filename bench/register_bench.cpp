// register_bench.cpp: the time the check register and the uncleared-items list take to collect
// their items (register/register_items.h) among 1,000,000 history items of 20 accounts over ten
// years, against the walks of the history file by key 0 that find the same items.
//
// The history is grown in place in two bulk inserts, one transaction each: first the newest year
// with the 30 days the register shows (about 108,000 items, 300 of account 1 uncleared, every
// other item cleared), then the nine years before it (all cleared), which makes 1,000,000. After
// each step:
//   - the register of account 1 for the 30 days (checks, transfers and withdrawals): the walk from
//     SEARCHHST at the first day with NEXTHST to the last, and CollectRegisterItems, which is that
//     walk (key 0 begins with the date, so it reads the span's items of the 20 accounts only);
//   - the uncleared items of account 1: the walk of the whole file from STARTHST, and
//     CollectUnclearedItems.
// Goal: each collection under 50 ms at 1,000,000 items, and about the same after both steps (not
// growing with the history before the register's first day, nor with the cleared items). Each
// figure is the best of three. The collections must give the walks' items, in their order.
//
//   register_bench            1,000,000 items
//   register_bench --small    100,000 items (a smoke run)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bench_support.h"
#include "history_bench_support.h"
#include "register/history_key.h"
#include "register/register_items.h"
#include "voriobt.h"
#include "window_bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 3;
constexpr int kAccounts = benchsupport::kHistoryAccounts;
constexpr int16_t kAccount = 1;
constexpr int kUncleared = 300;
constexpr double kGoalMilliseconds = 50.0;
constexpr int kYearDays = benchsupport::kYearDays;
constexpr int kSpanDays = benchsupport::kRegisterSpanDays;
// Ten years, the last 30 days of which the register shows.
constexpr DayNumber kSpanStart =
    benchsupport::kHistoryFirstDay + benchsupport::kHistoryDays - kSpanDays;

using benchsupport::WriteHistory;

int64_t FirstItemOn(DayNumber day, int64_t total) {
  return benchsupport::FirstHistoryItemOn(day, total);
}

double Milliseconds(Clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// The best of kRepeats runs of collect, which fills *items.
double Best(const std::function<void(std::vector<HistoryRecord>*)>& collect,
            std::vector<HistoryRecord>* items) {
  double best = 0;
  for (int i = 0; i < kRepeats; ++i) {
    const Clock::time_point begin = Clock::now();
    collect(items);
    const double ms = Milliseconds(begin);
    if (i == 0 || ms < best) best = ms;
  }
  return best;
}

// The register's items by the walk of key 0 from the span's first day to its last.
void WalkRegister(const vor::reg::RegisterSpan& span, std::vector<HistoryRecord>* items) {
  items->clear();
  HistoryRecord item{};
  item.itemDate = span.startDate;
  item.bankId = span.bankId;
  int16_t status = SEARCHHST(&item, 0, 0);
  while ((status == 0 || status == 1) && item.itemDate <= span.endDate &&
         items->size() < static_cast<size_t>(vor::reg::kMaxRegisterRows)) {
    if (vor::reg::RegisterListsItem(span, item)) items->push_back(item);
    status = NEXTHST(&item, 0, 0);
  }
}

// The uncleared items by the walk of the whole file from its first item.
void WalkUncleared(std::vector<HistoryRecord>* items) {
  items->clear();
  HistoryRecord item{};
  for (int16_t status = STARTHST(&item, 0, 0);
       status == 0 && items->size() < static_cast<size_t>(vor::reg::kMaxRegisterRows);
       status = NEXTHST(&item, 0, 0)) {
    if (vor::reg::IsUnclearedItemOf(kAccount, item)) items->push_back(item);
  }
}

bool SameItems(const std::vector<HistoryRecord>& a, const std::vector<HistoryRecord>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(HistoryRecord)) == 0);
}

// Prints one step's figures; false when a collection disagreed with its walk or failed.
bool Measure(const char* history) {
  vor::reg::RegisterSpan span;
  span.bankId = kAccount;
  span.startDate = kSpanStart;
  span.endDate = kSpanStart + kSpanDays - 1;
  const size_t limit = vor::reg::kMaxRegisterRows;
  std::vector<HistoryRecord> walked, collected;
  vor::reg::CollectStatus status = 0;
  const double registerWalk = Best([&](auto* items) { WalkRegister(span, items); }, &walked);
  const double registerCollect =
      Best([&](auto* items) { status |= vor::reg::CollectRegisterItems(span, limit, items); },
           &collected);
  bool ok = status == 0 && SameItems(walked, collected);
  std::printf("%-34s %-10s %6zu %10.2f %12.2f  %s\n", history, "register", collected.size(),
              registerWalk, registerCollect, registerCollect < kGoalMilliseconds ? "PASS" : "FAIL");
  const double unclearedWalk = Best([&](auto* items) { WalkUncleared(items); }, &walked);
  const double unclearedCollect =
      Best([&](auto* items) { status |= vor::reg::CollectUnclearedItems(kAccount, limit, items); },
           &collected);
  const bool unclearedOk = status == 0 && SameItems(walked, collected) &&
                           collected.size() == static_cast<size_t>(kUncleared);
  std::printf("%-34s %-10s %6zu %10.2f %12.2f  %s\n", "", "uncleared", collected.size(),
              unclearedWalk, unclearedCollect,
              unclearedCollect < kGoalMilliseconds ? "PASS" : "FAIL");
  if (!ok || !unclearedOk) std::printf("FAILED: a collection differs from its walk\n");
  return ok && unclearedOk;
}

}  // namespace

int main(int argc, char** argv) {
  const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
  const int64_t total = small ? 100000 : 1000000;
  IOSETMESSAGEHOOK(benchsupport::PrintStoreBox);
  benchsupport::TemporaryDirectory directory("register_bench");
  if (directory.path().empty() || !benchsupport::WriteStoreSettings(directory.path()) ||
      IOINIT() != 0 || OPENHST() != 0) {
    std::printf("FAILED: no data directory\n");
    return 1;
  }
  // The newest year and the span first; among its items of the account, kUncleared at an even
  // step stay uncleared.
  const int64_t newest = FirstItemOn(kSpanStart - kYearDays, total);
  const int64_t newestCount = total - newest;
  const int64_t step = newestCount / kAccounts / kUncleared;
  auto uncleared = [&](int64_t i) {
    if (i < newest || i % kAccounts != kAccount - 1) return false;
    const int64_t j = (i - newest) / kAccounts;  // the account's how-many-th item of the year
    return j % step == 0 && j / step < kUncleared;
  };
  std::printf("%-34s %-10s %6s %10s %12s\n", "history", "list", "items", "walk ms", "collect ms");
  Clock::time_point begin = Clock::now();
  bool ok = WriteHistory(newest, total, total, uncleared);
  const double firstBuild = Milliseconds(begin) / 1000;
  char label[64];
  std::snprintf(label, sizeof label, "1 year before, %lld items",
                static_cast<long long>(newestCount));
  ok = ok && Measure(label);
  begin = Clock::now();
  ok = ok && WriteHistory(0, newest, total, uncleared);
  const double secondBuild = Milliseconds(begin) / 1000;
  std::snprintf(label, sizeof label, "10 years before, %lld items", static_cast<long long>(total));
  ok = ok && Measure(label);
  std::printf("built in %.1f s + %.1f s\n", firstBuild, secondBuild);
  (void)CLOSEHST();
  IODEINIT();
  if (benchsupport::g_boxes != 0) ok = false;
  return ok ? 0 : 1;
}
