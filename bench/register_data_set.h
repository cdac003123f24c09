// The history the register benchmarks share: items of 20 accounts over ten years and 30 days, the
// last 30 days being the span the register shows, grown in place in two bulk inserts (the newest
// year first, then the nine years before it), with 300 items of account 1 in the newest year left
// uncleared and every other item cleared.
#ifndef ORVANA_BENCH_REGISTER_DATA_SET_H
#define ORVANA_BENCH_REGISTER_DATA_SET_H

#include <cstdint>
#include <cstdio>
#include <functional>

#include "voriobt.h"

namespace registerdata {

inline constexpr int kAccounts = 20;
inline constexpr int16_t kAccount = 1;  // the account the benchmarks show
inline constexpr int kUncleared = 300;
inline constexpr DayNumber kFirstDay = 730120;  // the first day of the history
inline constexpr int kYearDays = 365;
inline constexpr int kSpanDays = 30;
// Ten years, the last 30 days of which the register shows.
inline constexpr int kHistoryDays = 10 * kYearDays + kSpanDays;
inline constexpr DayNumber kSpanStart = kFirstDay + kHistoryDays - kSpanDays;
inline constexpr int kTypes[] = {1, 2, 4, 5, 9};

// The day of item i of total: in order over the history's days.
inline DayNumber DayOf(int64_t i, int64_t total) {
  return kFirstDay + static_cast<DayNumber>(i * kHistoryDays / total);
}

// The first item of total dated day or later.
inline int64_t FirstItemOn(DayNumber day, int64_t total) {
  int64_t i = (static_cast<int64_t>(day - kFirstDay) * total) / kHistoryDays;
  while (i > 0 && DayOf(i - 1, total) >= day) --i;
  while (i < total && DayOf(i, total) < day) ++i;
  return i;
}

// Item i of total: the accounts in turn, the five kinds of item in turn within each account.
inline HistoryRecord HistoryItem(int64_t i, int64_t total, bool uncleared) {
  HistoryRecord item{};
  item.itemDate = DayOf(i, total);
  item.bankId = static_cast<int16_t>(1 + i % kAccounts);
  item.itemType = static_cast<int16_t>(kTypes[(i / kAccounts) % 5]);
  item.checkNumber = item.itemType <= 2 ? static_cast<int32_t>(i + 1) : 0;
  item.sequence = static_cast<int16_t>(1 + (i / kAccounts / 5) % 99);
  std::snprintf(item.payeeName, sizeof item.payeeName, "Payee %03d", static_cast<int>(i % 997));
  item.amount = 10 + static_cast<double>(i % 100);
  item.enteredDate = item.itemDate;
  item.cleared = uncleared ? 0 : 1;
  item.changeCount = 1;
  return item;
}

// Items [from, to) of total in one transaction: the accounts in turn, the five kinds of item in
// turn within each account; cleared unless uncleared(i).
inline bool WriteHistory(int64_t from, int64_t to, int64_t total,
                         const std::function<bool(int64_t)>& uncleared) {
  bool ok = LOCKHSTTBL() == 0;
  for (int64_t i = from; ok && i < to; ++i) {
    HistoryRecord item = HistoryItem(i, total, uncleared(i));
    ok = WRITEHST(&item) == 0;
  }
  return UNLOCKHSTTBL() == 0 && ok;
}

// The history of total items in its two steps: newest() is the first item of the newest year
// before the span, and uncleared(i) whether item i is one of the kUncleared of kAccount, at an
// even step among its items of that year.
class History {
 public:
  explicit History(int64_t total)
      : total_(total),
        newest_(FirstItemOn(kSpanStart - kYearDays, total)),
        step_((total - newest_) / kAccounts / kUncleared) {}

  int64_t total() const { return total_; }
  int64_t newest() const { return newest_; }
  int64_t newestCount() const { return total_ - newest_; }

  bool uncleared(int64_t i) const {
    if (i < newest_ || i % kAccounts != kAccount - 1) return false;
    const int64_t j = (i - newest_) / kAccounts;  // the account's how-many-th item of the year
    return j % step_ == 0 && j / step_ < kUncleared;
  }

  // The newest year with the span: the first step.
  bool WriteNewestYear() const {
    return WriteHistory(newest_, total_, total_, [this](int64_t i) { return uncleared(i); });
  }
  // The nine years before it: the second step, which makes total.
  bool WriteOlderYears() const {
    return WriteHistory(0, newest_, total_, [this](int64_t i) { return uncleared(i); });
  }

 private:
  int64_t total_;
  int64_t newest_;
  int64_t step_;
};

}  // namespace registerdata

#endif  // ORVANA_BENCH_REGISTER_DATA_SET_H
