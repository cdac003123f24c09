// The clearing of old history items from "HST0300.DAT" in one store transaction.
#include "maintenance/history_clearing.h"

#include <cstring>

#include "store/transaction.h"

namespace vor::clearing {
namespace {

// The results of STARTHST, NEXTHST and SEARCHHST that the walk tells apart.
constexpr int16_t kFound = 0;
constexpr int16_t kGreaterKey = 1;  // SEARCHHST: the sought key is gone, the next one found
constexpr int16_t kEndOfFile = 2;

HistoryClearResult Failure(ClearStep step, int16_t status, const HistoryRecord* item = nullptr) {
  HistoryClearResult result;
  result.failedStep = step;
  result.status = status;
  if (item) result.item = *item;
  return result;
}

}  // namespace

bool ClearsItem(const HistoryClearCriteria& criteria, const HistoryRecord& item) {
  if (item.itemDate > criteria.cutOffDate) return false;
  const bool ofAccount =
      item.bankId == criteria.bankId || (item.bankId == 0 && criteria.deleteCash);
  if (!ofAccount) return false;
  if (item.cleared != 1 && !criteria.deleteUncleared) return false;
  return item.taxDeductible == 0 || criteria.deleteTaxDeductible;
}

HistoryClearResult ClearHistoryItems(const HistoryClearCriteria& criteria) {
  store::StoreTransaction transaction;
  if (const int16_t status = transaction.Begin(); status != 0) {
    return Failure(ClearStep::kBegin, status);
  }
  HistoryRecord item;
  std::memset(&item, 0, sizeof item);
  // An empty file is a failed start too: there is no first item to stand on.
  if (const int16_t status = STARTHST(&item, 0, 0); status != kFound) {
    return Failure(ClearStep::kStart, status);
  }
  int deleted = 0;
  // Key 0 begins with the item date: the first item after the cut-off date ends the walk.
  while (item.itemDate <= criteria.cutOffDate) {
    if (!ClearsItem(criteria, item)) {
      const HistoryRecord kept = item;
      const int16_t status = NEXTHST(&item, 0, 0);
      if (status == kEndOfFile) break;
      if (status != kFound) return Failure(ClearStep::kReposition, status, &kept);
      continue;
    }
    if (const int16_t status = DELETEHST(&item); status != 0) {
      return Failure(ClearStep::kDelete, status, &item);
    }
    ++deleted;
    // item still holds the deleted item's key fields: the search finds the next greater key.
    const HistoryRecord gone = item;
    const int16_t status = SEARCHHST(&item, 0, 0);
    if (status == kEndOfFile) break;
    if (status != kGreaterKey) return Failure(ClearStep::kReposition, status, &gone);
  }
  if (const int16_t status = transaction.Commit(); status != 0) {
    return Failure(ClearStep::kCommit, status);
  }
  HistoryClearResult result;
  result.deleted = deleted;
  return result;
}

}  // namespace vor::clearing
