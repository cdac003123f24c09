// The store transaction for C++ callers, on the same flag and record manager as the table locks.
#include "transaction.h"

#include "keyed_file.h"
#include "status.h"

namespace vor::store {

int16_t BeginStoreTransaction() {
  StoreState& state = State();
  if (!state.started) return kStatusManagerInactive;
  if (state.transactionActive) return kStatusTransactionActive;
  const Status status = state.manager.BeginTransaction();
  if (status != kStatusSuccess) return status;
  state.transactionActive = true;
  return kStatusSuccess;
}

int16_t CommitStoreTransaction() {
  StoreState& state = State();
  if (!state.transactionActive) return kStatusTransactionActive;
  state.transactionActive = false;
  return state.manager.EndTransaction();
}

int16_t AbortStoreTransaction() {
  StoreState& state = State();
  if (!state.transactionActive) return kStatusTransactionActive;
  state.transactionActive = false;
  return state.manager.AbortTransaction();
}

bool InStoreTransaction() { return State().transactionActive; }

}  // namespace vor::store
