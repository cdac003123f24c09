// The clearing of old history items: which items a clear deletes, and the deletion itself, all or
// nothing in one store transaction. No widgets: the Clear History File dialog shows what a failure
// names.
#ifndef ORVANA_MAINTENANCE_HISTORY_CLEARING_H
#define ORVANA_MAINTENANCE_HISTORY_CLEARING_H

#include <cstdint>

#include "store/voriobt.h"

namespace vor::clearing {

// What a clear takes.
struct HistoryClearCriteria {
  int16_t bankId = 0;                // the chosen bank account (1 to 99)
  DayNumber cutOffDate = 0;          // the last item date that is cleared
  bool deleteUncleared = false;      // also items that have not cleared the bank
  bool deleteCash = false;           // also cash payments (bank id 0), whichever account is chosen
  bool deleteTaxDeductible = false;  // also tax-deductible items
};

// Whether item goes in a clear of criteria: dated on or before the cut-off date; of the chosen
// account, or a cash payment (bank id 0) when deleteCash; cleared (cleared 1) or deleteUncleared;
// not tax deductible (0) or deleteTaxDeductible. A voided item is judged as any other.
bool ClearsItem(const HistoryClearCriteria& criteria, const HistoryRecord& item);

// The step of a clear that failed.
enum class ClearStep : uint8_t {
  kNone,        // nothing failed
  kBegin,       // the store transaction could not begin: another one is active (a table lock,
                // the Pay Bills window) or the record manager refused
  kStart,       // the walk could not start: the history file is empty (status 2) or unreadable
  kReposition,  // the walk could not go on after an item (a failed next or search)
  kDelete,      // an item could not be deleted (held by another workstation, a failed write)
  kCommit,      // the commit failed
};

// What a clear did. Whether ok() or not, the history file keeps no deletion unless every item the
// criteria take was deleted and the deletions committed: a failure leaves it as it was.
struct [[nodiscard]] HistoryClearResult {
  ClearStep failedStep = ClearStep::kNone;
  // The store's result or the record manager's status of the failed step (-1 after the store's
  // own box, 2 for an empty file at kStart); 0 on success.
  int16_t status = 0;
  // The item of kDelete (the one that could not be deleted), of kReposition (the last one the walk
  // stood on); zero otherwise.
  HistoryRecord item{};
  // Items deleted; 0 after a failure, since none of the deletions was kept.
  int deleted = 0;

  bool ok() const { return failedStep == ClearStep::kNone; }
};

// Deletes every history item that ClearsItem takes, walking the file in key 0 order (date first)
// from its first item and stopping at the first item dated after the cut-off date. The history
// file must be open and no store transaction active. The whole clear is one store transaction: the
// first failure abandons it, so the file is as it was before, and the result names the step. An
// empty file fails at kStart with status 2. The store's exports show their own box for a failed
// walk or delete; the begin and the commit show none. Sends no hint: that is the caller's part.
//
// After each deletion the walk searches key 0 again from the deleted item's key and goes on from
// the next greater key: one indexed seek per deletion, so a clear of n items costs O(n log n) and
// never walks again over the items it kept. (With "MultiUser" on, the store also holds a lock on
// every deleted item until the commit, so that no other workstation takes one meanwhile.)
HistoryClearResult ClearHistoryItems(const HistoryClearCriteria& criteria);

}  // namespace vor::clearing

#endif  // ORVANA_MAINTENANCE_HISTORY_CLEARING_H
