// What the history benchmarks share: a history of 20 accounts over ten years and 30 days, its
// items spread evenly over the days, written through the store in bulk.
#ifndef ORVANA_BENCH_HISTORY_BENCH_SUPPORT_H
#define ORVANA_BENCH_HISTORY_BENCH_SUPPORT_H

#include <cstdint>
#include <cstdio>
#include <functional>

#include "voriobt.h"

namespace benchsupport {

inline constexpr int kHistoryAccounts = 20;
inline constexpr DayNumber kHistoryFirstDay = 730120;  // the first day of the history
inline constexpr int kYearDays = 365;
inline constexpr int kRegisterSpanDays = 30;
// Ten years and the 30 days after them.
inline constexpr int kHistoryDays = 10 * kYearDays + kRegisterSpanDays;
// The kinds of item in turn: regular and manual checks, transfers, withdrawals, deposits.
inline constexpr int kHistoryTypes[] = {1, 2, 4, 5, 9};

// The day of item i of total: in order over the history's days.
inline DayNumber HistoryDayOf(int64_t i, int64_t total) {
  return kHistoryFirstDay + static_cast<DayNumber>(i * kHistoryDays / total);
}

// The first item of total dated day or later.
inline int64_t FirstHistoryItemOn(DayNumber day, int64_t total) {
  int64_t i = (static_cast<int64_t>(day - kHistoryFirstDay) * total) / kHistoryDays;
  while (i > 0 && HistoryDayOf(i - 1, total) >= day) --i;
  while (i < total && HistoryDayOf(i, total) < day) ++i;
  return i;
}

// The item i of total: the accounts in turn, the five kinds of item in turn within each account;
// cleared unless uncleared.
inline HistoryRecord HistoryItem(int64_t i, int64_t total, bool uncleared) {
  HistoryRecord item{};
  item.itemDate = HistoryDayOf(i, total);
  item.bankId = static_cast<int16_t>(1 + i % kHistoryAccounts);
  item.itemType = static_cast<int16_t>(kHistoryTypes[(i / kHistoryAccounts) % 5]);
  item.checkNumber = item.itemType <= 2 ? static_cast<int32_t>(i + 1) : 0;
  item.sequence = static_cast<int16_t>(1 + (i / kHistoryAccounts / 5) % 99);
  std::snprintf(item.payeeName, sizeof item.payeeName, "Payee %03d", static_cast<int>(i % 997));
  item.amount = 10 + static_cast<double>(i % 100);
  item.enteredDate = item.itemDate;
  item.cleared = uncleared ? 0 : 1;
  item.changeCount = 1;
  return item;
}

// Writes items [from, to) of total in one transaction of the open history file.
inline bool WriteHistory(int64_t from, int64_t to, int64_t total,
                         const std::function<bool(int64_t)>& uncleared) {
  bool ok = LOCKHSTTBL() == 0;
  for (int64_t i = from; ok && i < to; ++i) {
    HistoryRecord item = HistoryItem(i, total, uncleared(i));
    ok = WRITEHST(&item) == 0;
  }
  return UNLOCKHSTTBL() == 0 && ok;
}

}  // namespace benchsupport

#endif  // ORVANA_BENCH_HISTORY_BENCH_SUPPORT_H
