// The register's and the uncleared list's items, read from the history file in key order.
#include "register/register_items.h"

namespace vor::reg {

bool RegisterListsItem(const RegisterSpan& span, const HistoryRecord& item) {
  if (item.bankId != span.bankId) return false;
  if (item.itemDate < span.startDate || item.itemDate > span.endDate) return false;
  const int16_t type = item.itemType;
  const bool wanted = span.showDeposits
                          ? type == 9
                          : (type == 1 || type == 2 || type == 4 || type == 5);
  if (!wanted) return false;
  return item.voidedDate == 0 || span.showVoids;
}

bool IsUnclearedItemOf(int16_t bankId, const HistoryRecord& item) {
  return item.bankId == bankId && item.voidedDate == 0 && item.cleared == 0;
}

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

CollectStatus CollectUnclearedItems(int16_t bankId, size_t limit,
                                    std::vector<HistoryRecord>* items) {
  items->clear();
  HistoryRecord item{};
  int16_t status = STARTHST(&item, 0, 0);
  while (status == 0 && items->size() < limit) {
    if (IsUnclearedItemOf(bankId, item)) items->push_back(item);
    status = NEXTHST(&item, 0, 0);
  }
  return status == 0 || status == 2 ? 0 : status;
}

}  // namespace vor::reg
