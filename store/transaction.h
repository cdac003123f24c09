// The one store transaction over every data file, for the program's own C++ callers (the postings):
// begin, commit and abort, without the store's boxes, so the caller names the failure itself.
#ifndef ORVANA_STORE_TRANSACTION_H
#define ORVANA_STORE_TRANSACTION_H

#include <cstdint>

#include "voriobt.h"

namespace vor::store {

// Inside the transaction, any failed step but a duplicate key abandons it at once: every file goes
// back to its state at the begin, every later read or write fails with that step's status, and the
// commit returns it. With "MultiUser" on, every record written, updated or deleted inside stays
// locked against other programs until the commit or the abort, even where its update released it.

// Begins the transaction that spans every open data file (the same one LOCKxxxTBL begins). 0 begun;
// 37 a transaction is active already (it stays as it was); 20 the store is not started; any other
// record manager status when it cannot begin. Shows no box.
[[nodiscard]] VOR_EXPORT int16_t BeginStoreTransaction();

// Commits the active transaction: every change made since the begin is in every file, or none is.
// 0 committed; 37 no transaction is active; any other status: the transaction was abandoned and
// every file is as it was at the begin. Shows no box.
[[nodiscard]] VOR_EXPORT int16_t CommitStoreTransaction();

// Abandons the active transaction: every file as it was at the begin. 0; 37 none is active.
VOR_EXPORT int16_t AbortStoreTransaction();

// True while a transaction begun here or by LOCKxxxTBL is active.
[[nodiscard]] VOR_EXPORT bool InStoreTransaction();

// A transaction for one scope: begun by Begin, abandoned when the scope ends without Commit.
class StoreTransaction {
 public:
  StoreTransaction() = default;
  ~StoreTransaction() {
    if (active_) (void)AbortStoreTransaction();
  }
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

  // As BeginStoreTransaction.
  [[nodiscard]] int16_t Begin() {
    const int16_t status = BeginStoreTransaction();
    active_ = status == 0;
    return status;
  }
  // As CommitStoreTransaction; the scope then abandons nothing.
  [[nodiscard]] int16_t Commit() {
    active_ = false;
    return CommitStoreTransaction();
  }
  // As AbortStoreTransaction.
  int16_t Abort() {
    if (!active_) return 37;
    active_ = false;
    return AbortStoreTransaction();
  }
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace vor::store

#endif  // ORVANA_STORE_TRANSACTION_H
