// Record manager status numbers and operation codes, as the keyed-file layer relies on them.
#ifndef ORVANA_STORE_STATUS_H
#define ORVANA_STORE_STATUS_H

#include <cstdint>

namespace vor::store {

// A record manager status: 0 is success, every other value has its text in the store's table.
using Status = int16_t;

inline constexpr Status kStatusSuccess = 0;
inline constexpr Status kStatusInvalidOperation = 1;
inline constexpr Status kStatusIoError = 2;
inline constexpr Status kStatusFileNotOpen = 3;
inline constexpr Status kStatusKeyNotFound = 4;
inline constexpr Status kStatusDuplicateKey = 5;
inline constexpr Status kStatusInvalidKeyNumber = 6;
inline constexpr Status kStatusDifferentKeyNumber = 7;
inline constexpr Status kStatusInvalidPositioning = 8;
inline constexpr Status kStatusEndOfFile = 9;
inline constexpr Status kStatusModifiableKeyError = 10;
inline constexpr Status kStatusInvalidFileName = 11;
inline constexpr Status kStatusFileNotFound = 12;
inline constexpr Status kStatusDiskFull = 18;
inline constexpr Status kStatusManagerInactive = 20;
inline constexpr Status kStatusDataBufferTooShort = 22;
inline constexpr Status kStatusFileCreationIoError = 25;
inline constexpr Status kStatusInvalidNumberOfKeys = 26;
inline constexpr Status kStatusInvalidKeyPosition = 27;
inline constexpr Status kStatusInvalidRecordLength = 28;
inline constexpr Status kStatusInvalidKeyLength = 29;
inline constexpr Status kStatusNotAStoreFile = 30;
inline constexpr Status kStatusTransactionError = 36;
inline constexpr Status kStatusTransactionActive = 37;
inline constexpr Status kStatusEndAbortTransactionError = 39;
inline constexpr Status kStatusFileAccessDenied = 46;
inline constexpr Status kStatusKeyTypeError = 49;
inline constexpr Status kStatusOwnerAlreadySet = 50;
inline constexpr Status kStatusInvalidOwner = 51;
inline constexpr Status kStatusLockError = 81;
inline constexpr Status kStatusRecordLocked = 84;
inline constexpr Status kStatusFileLocked = 85;
inline constexpr Status kStatusMemoryAllocationError = 1002;
inline constexpr Status kStatusAlreadyInitialized = 1016;

// Operation codes of the record call.
inline constexpr int16_t kOpOpen = 0;
inline constexpr int16_t kOpClose = 1;
inline constexpr int16_t kOpInsert = 2;
inline constexpr int16_t kOpUpdate = 3;
inline constexpr int16_t kOpDelete = 4;
inline constexpr int16_t kOpGetEqual = 5;
inline constexpr int16_t kOpGetNext = 6;
inline constexpr int16_t kOpGetGreaterOrEqual = 9;
inline constexpr int16_t kOpGetFirst = 12;
inline constexpr int16_t kOpGetLast = 13;
inline constexpr int16_t kOpCreate = 14;
inline constexpr int16_t kOpBeginTransaction = 19;
inline constexpr int16_t kOpEndTransaction = 20;
inline constexpr int16_t kOpUnlock = 27;
inline constexpr int16_t kOpSetOwner = 29;

// Biases added to a get operation.
inline constexpr int16_t kBiasKeyOnly = 50;     // return the key only; the data buffer is not filled
inline constexpr int16_t kBiasLockNoWait = 200;  // take a single-record lock without waiting

// Open modes.
inline constexpr int8_t kOpenNormal = 1;
inline constexpr int8_t kOpenBulkLoad = -1;

}  // namespace vor::store

#endif  // ORVANA_STORE_STATUS_H
