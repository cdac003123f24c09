// Finding the items the register and the uncleared-items list show, without widgets: the items of
// one account over a span of days, and the items of one account that have neither cleared the bank
// nor been voided.
#ifndef ORVANA_REGISTER_REGISTER_ITEMS_H
#define ORVANA_REGISTER_REGISTER_ITEMS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "voriobt.h"

namespace vor::reg {

// What the register lists: the items of bankId dated startDate to endDate (both included); with
// showDeposits the deposits (type 9) only, else the checks, transfers and withdrawals (types 1,
// 2, 4, 5) only; voided items only with showVoids.
struct RegisterSpan {
  int16_t bankId = 0;
  DayNumber startDate = 0;
  DayNumber endDate = 0;
  bool showDeposits = false;
  bool showVoids = false;
};

// Whether the register of span lists item.
[[nodiscard]] bool RegisterListsItem(const RegisterSpan& span, const HistoryRecord& item);

// Whether the uncleared-items list of bankId shows item: its account, not voided, not cleared.
[[nodiscard]] bool IsUnclearedItemOf(int16_t bankId, const HistoryRecord& item);

// The result of a collection: 0 done (also when nothing matched); any other value is the store's
// status of the failed read (after the store's own box, for -1).
using CollectStatus = int16_t;

// Fills *items with the items span lists, in key-0 order, at most limit of them (the rest are left
// out without a word). Reads without locks.
[[nodiscard]] CollectStatus CollectRegisterItems(const RegisterSpan& span, size_t limit,
                                                 std::vector<HistoryRecord>* items);

// Fills *items with the uncleared items of bankId, in key-0 order, at most limit of them.
[[nodiscard]] CollectStatus CollectUnclearedItems(int16_t bankId, size_t limit,
                                                  std::vector<HistoryRecord>* items);

}  // namespace vor::reg

#endif  // ORVANA_REGISTER_REGISTER_ITEMS_H
