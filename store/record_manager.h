// The record manager: the keyed-file interface that the store's file families call, with the status
// numbers, operation codes and biases they rely on, over a replaceable storage engine.
#ifndef ORVANA_STORE_RECORD_MANAGER_H
#define ORVANA_STORE_RECORD_MANAGER_H

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine.h"
#include "record_locks.h"
#include "status.h"

namespace vor::store {

// One open instance of a data file (the position block): where a walk stands, and its read-ahead.
// Owned by the caller; opened and closed through the manager.
struct Position {
  EngineFile* file = nullptr;
  int key = -1;                 // key the position walks; -1 before the first get
  bool hasCurrent = false;      // a record was fetched and neither deleted nor lost since
  int64_t currentId = 0;        // engine id of that record (or of the deleted one, for walking on)
  std::string currentKey;       // its encoded key in `key`, where a get next continues
  std::string currentKey0;      // its encoded key 0, for the update and delete checks
  bool holdsLock = false;       // the single-record lock taken by the last locking get
  uint64_t lockSlot = 0;
  // Read-ahead of a walk: rows after the current one, valid while the file's generation holds.
  RowBatch ahead;
  size_t aheadNext = 0;
  uint64_t aheadGeneration = 0;
  int aheadKey = -1;
  size_t aheadSize = 0;         // grows with a long walk

  bool isOpen() const { return file != nullptr; }
};

class RecordManager {
 public:
  explicit RecordManager(std::unique_ptr<Engine> engine);
  ~RecordManager();

  // Initialisation with the options text; 1016 when already started.
  [[nodiscard]] Status Start(std::string_view optionsText, const EngineOptions& engineOptions);
  // Stops the manager, closing whatever is still open. Positions opened before must not be used.
  void Stop();
  bool started() const { return started_; }
  // Puts engine in the place of the manager's engine; only while the manager is stopped (false
  // otherwise, and the engine stays).
  bool UseEngine(std::unique_ptr<Engine> engine);

  // With record locks off (single user) a lock bias takes no lock and updates check none.
  void SetRecordLocking(bool on) { locking_ = on; }

  // Operation 0: opens path on position. mode 1 normal, -1 bulk load. owner empty or the owner
  // name. expected is the layout the caller's records have: a file whose own description differs is
  // refused with 30 (not a data file of this kind), so nothing of another layout reaches a buffer.
  [[nodiscard]] Status Open(Position& position, const std::string& path, std::string_view owner,
                            int8_t mode, const FileLayout& expected);
  // Operation 1.
  [[nodiscard]] Status Close(Position& position);
  // Operation 14: creates (replacing) path from a file description block.
  [[nodiscard]] Status Create(const std::string& path, std::span<const uint8_t> description);
  // Removes a data file that no position has open (with whatever the engine keeps beside it).
  void RemoveFile(const std::string& path);
  // Puts the data file from in the place of to; neither may be open (46 otherwise).
  [[nodiscard]] Status ReplaceFile(const std::string& from, const std::string& to);
  // Operation 29.
  [[nodiscard]] Status SetOwner(Position& position, std::string_view owner);

  // Get operations 5, 6, 9, 12, 13, each optionally + 50 (key only) and + 200 (lock, no wait).
  // keyRecord is a record image holding the key's fields (for get equal and greater-or-equal) and
  // receiving the fields of the key found. data receives the whole record unless key only; it is
  // left as it was on any status but 0. dataLength is the size of data and of keyRecord: a record
  // longer than that is refused with 22, a record stored with another length than the file's with
  // 30, before anything is copied. 4 no such key, 9 end of file, 84 record locked. A locking get
  // returns the record as it stands once the lock is held.
  [[nodiscard]] Status Get(Position& position, int16_t operation, int keyNumber, uint8_t* data,
                           size_t dataLength, uint8_t* keyRecord);
  // With record locks on, a record inserted, updated or deleted inside a transaction stays locked
  // against other programs until the transaction ends (84 when another program holds it), whatever
  // its position releases meanwhile.
  // Operation 2: the position then stands on the new record.
  [[nodiscard]] Status Insert(Position& position, const uint8_t* record);
  // Operation 3: rewrites the current record (key 0 may not change: 10) and releases its lock.
  [[nodiscard]] Status Update(Position& position, const uint8_t* record);
  // Operation 4: deletes the current record, which must have the key 0 of keyRecord (8 otherwise).
  [[nodiscard]] Status Delete(Position& position, const uint8_t* keyRecord);
  // Operation 27: releases the position's single-record lock.
  [[nodiscard]] Status Unlock(Position& position);
  // Takes the lock on the current record (no wait) and reads it again into data: the re-lock after an
  // update that keeps the record.
  [[nodiscard]] Status LockCurrent(Position& position, uint8_t* data);
  bool InTransaction() const { return engine_->inTransaction(); }
  // Operations 19 and 20; 37 when a transaction is (begin) or is not (end) active. The end and the
  // abort release the locks the transaction's changes hold; the end's other statuses are those of
  // Engine::Commit (the transaction is then abandoned in every file).
  [[nodiscard]] Status BeginTransaction();
  [[nodiscard]] Status EndTransaction();
  [[nodiscard]] Status AbortTransaction();

  const FileLayout* LayoutOf(const Position& position) const;
  // The engine's lookups by a text field of the records (Engine::IndexTextField, ScanTextEqual) on
  // the file of position: read-only, they move no position and take or check no lock. 3 when the
  // position is not open, 20 when the manager is not started.
  [[nodiscard]] Status IndexTextField(const Position& position, TextField field);
  [[nodiscard]] Status ScanTextEqual(const Position& position, TextField field,
                                     std::string_view text, const std::string& afterKey0,
                                     size_t limit, RowBatch* batch);
  // The engine's lookups by the bytes of a record field (Engine::IndexField, ScanFieldEqual),
  // alike.
  [[nodiscard]] Status IndexField(const Position& position, const FieldIndex& index);
  [[nodiscard]] Status ScanFieldEqual(const Position& position, const FieldIndex& index,
                                      std::string_view value, const std::string& afterKey0,
                                      size_t limit, RowBatch* batch);

 private:
  Status Fetch(Position& position, int16_t base, int key, uint8_t* keyRecord, Row* row,
               bool* fromReadAhead);
  void SetCurrent(Position& position, int key, int64_t id, const uint8_t* record);
  Status LockFetched(Position& position, int16_t base, int key, uint8_t* keyRecord, Row* row);
  void ReleaseLock(Position& position);
  // 0 when the position's current record may be changed now: no other program holds its lock (and
  // inside a transaction it is held until the end).
  Status CheckWritable(Position& position);
  // Holds the record of encodedKey0 until the transaction ends (nothing outside one); *taken tells
  // whether this call took the hold.
  Status HoldForTransaction(Position& position, const std::string& encodedKey0,
                            bool* taken = nullptr);
  void DropTransactionLock(Position& position, const std::string& encodedKey0);
  void ReleaseTransactionLocks();

  struct TransactionLock {
    std::string path;
    uint64_t slot;
    auto operator<=>(const TransactionLock&) const = default;
  };

  std::unique_ptr<Engine> engine_;
  RecordLocks locks_;
  std::map<std::string, int> openCounts_;
  // The open positions of each file, so an update can bring their read-aheads up to date.
  std::map<EngineFile*, std::vector<Position*>> positions_;
  // The records changed in the running transaction, each held once until it ends.
  std::set<TransactionLock> transactionLocks_;
  bool started_ = false;
  bool locking_ = false;
};

}  // namespace vor::store

#endif  // ORVANA_STORE_RECORD_MANAGER_H
