// The history items of one payee and the open items of one account, found through the engine's
// indexes rather than a walk of every item: for the program's own C++ callers, beside the exports
// of voriobt.h.
#ifndef ORVANA_STORE_HISTORY_LOOKUP_H
#define ORVANA_STORE_HISTORY_LOOKUP_H

#include <cstdint>
#include <functional>
#include <string_view>

#include "voriobt.h"

namespace vor::store {

// Called with each item found; returns true for the next one, false to stop.
using HistoryVisitor = std::function<bool(const HistoryRecord& item)>;

// Calls visit with every history item whose payeeName is payee (the text before its terminating
// zero, byte for byte; payee longer than 30 bytes matches nothing), in key-0 order from the first
// item, until visit returns false or no item is left: the items, and their order, that a walk with
// STARTHST / NEXTHST keeping those of that payee gives. Read-only: it moves no position of the
// exports, changes no saved image, takes and checks no lock, and inside a store transaction sees
// the transaction's changes. Shows no box.
// 0 done (also when nothing matched or visit stopped); 20 the store is not started; 3 the history
// file is not open; any other record manager status when the engine failed (inside a transaction
// that failure abandons the transaction, as any failed step does).
[[nodiscard]] VOR_EXPORT int16_t ForEachHistoryOfPayee(std::string_view payee,
                                                       const HistoryVisitor& visit);

// Calls visit with every history item of bankId that has neither cleared the bank (cleared 0) nor
// been voided (voidedDate 0), in key-0 order from the first item, until visit returns false or no
// item is left: the items, and their order, that a walk with STARTHST / NEXTHST keeping those
// gives. Through the engine's index of open items it costs what the account's open items cost,
// however many cleared or voided items the file holds (a file that could not take the index,
// read-only and made before it, gives the same items by a walk of the engine). Read-only and
// silent, with the statuses, as ForEachHistoryOfPayee.
[[nodiscard]] VOR_EXPORT int16_t ForEachUnclearedHistoryOfBank(int16_t bankId,
                                                               const HistoryVisitor& visit);

}  // namespace vor::store

#endif  // ORVANA_STORE_HISTORY_LOOKUP_H
