// The register's and the uncleared list's items, read from the history file in key order.
#include "register/register_items.h"

#include "store/history_lookup.h"

namespace vor::reg {

bool RegisterListsItem(const RegisterSpan& span, const HistoryRecord& item) {
  if (item.bankId != span.bankId) return false;
  if (item.itemDate < span.startDate || item.itemDate > span.endDate) return false;
  const int16_t type = item.itemType;
  const bool wanted =
      span.showDeposits ? type == 9 : (type == 1 || type == 2 || type == 4 || type == 5);
  if (!wanted) return false;
  return item.voidedDate == 0 || span.showVoids;
}

bool IsUnclearedItemOf(int16_t bankId, const HistoryRecord& item) {
  return item.bankId == bankId && item.voidedDate == 0 && item.cleared == 0;
}

// Key 0 begins with the date, so the walk from the span's first day reads the span's items of every
// account and nothing before or after them: a few thousand items for a month of twenty busy
// accounts, read ahead in batches.
CollectStatus CollectRegisterItems(const RegisterSpan& span, size_t limit,
                                   std::vector<HistoryRecord>* items) {
  items->clear();
  HistoryRecord item{};
  item.itemDate = span.startDate;
  item.bankId = span.bankId;
  int16_t status = SEARCHHST(&item, 0, 0);
  if (status == 2) return 0;
  if (status != 0 && status != 1) return status;
  while (items->size() < limit && item.itemDate <= span.endDate) {
    if (RegisterListsItem(span, item)) items->push_back(item);
    status = NEXTHST(&item, 0, 0);
    if (status == 2) return 0;
    if (status != 0) return status;
  }
  return 0;
}

// Through the store's index of open items: a reconciled account's few open items cost the same
// however long its cleared history is.
CollectStatus CollectUnclearedItems(int16_t bankId, size_t limit,
                                    std::vector<HistoryRecord>* items) {
  items->clear();
  if (limit == 0) return 0;
  return vor::store::ForEachUnclearedHistoryOfBank(bankId, [&](const HistoryRecord& item) {
    items->push_back(item);
    return items->size() < limit;
  });
}

}  // namespace vor::reg
