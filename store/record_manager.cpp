// The record manager over its engine: operation decoding, positions, read-ahead and record locks.
#include "record_manager.h"

#include <algorithm>
#include <cstring>

namespace vor::store {
namespace {

constexpr size_t kFirstReadAhead = 16;
constexpr size_t kLargestReadAhead = 1024;
// How often a locking read looks again for a record that changed between its lookup and its lock.
constexpr int kLockAttempts = 8;

void ClearReadAhead(Position& position) {
  position.aheadKey = -1;
  position.aheadNext = 0;
  position.ahead.ids.clear();
  position.ahead.data.clear();
  position.aheadSize = 0;
}

}  // namespace

RecordManager::RecordManager(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}

RecordManager::~RecordManager() { Stop(); }

bool RecordManager::UseEngine(std::unique_ptr<Engine> engine) {
  if (started_ || !engine) return false;
  engine_ = std::move(engine);
  return true;
}

Status RecordManager::Start(std::string_view optionsText, const EngineOptions& engineOptions) {
  (void)optionsText;  // the options text tunes the manager's memory; ours sizes itself
  if (started_) return kStatusAlreadyInitialized;
  const Status status = engine_->Start(engineOptions);
  if (status != kStatusSuccess) return status;
  locks_.UseServer(engine_->recordLockServer());
  started_ = true;
  return kStatusSuccess;
}

void RecordManager::Stop() {
  if (!started_) return;
  engine_->Stop();
  positions_.clear();
  transactionLocks_.clear();
  locks_.ReleaseAll();
  locks_.UseServer(nullptr);
  openCounts_.clear();
  started_ = false;
}

Status RecordManager::Open(Position& position, const std::string& path, std::string_view owner,
                           int8_t mode, const FileLayout& expected) {
  (void)mode;  // a bulk load is a transaction of the caller's; every open is otherwise the same
  if (!started_) return kStatusManagerInactive;
  if (position.isOpen()) return kStatusInvalidOperation;
  if (path.empty()) return kStatusInvalidFileName;
  EngineFile* file = nullptr;
  const Status status = engine_->Open(path, owner, expected, &file);
  if (status != kStatusSuccess) return status;
  position = Position{};
  position.file = file;
  ++openCounts_[path];
  positions_[file].push_back(&position);
  return kStatusSuccess;
}

Status RecordManager::Close(Position& position) {
  if (!started_) return kStatusManagerInactive;
  if (!position.isOpen()) return kStatusFileNotOpen;
  const std::string path = position.file->path();
  ReleaseLock(position);
  EngineFile* file = position.file;
  const Status status = engine_->Close(file);
  if (status != kStatusSuccess) return status;
  auto& open = positions_[file];
  open.erase(std::remove(open.begin(), open.end(), &position), open.end());
  if (open.empty()) positions_.erase(file);
  position = Position{};
  if (--openCounts_[path] <= 0) {
    openCounts_.erase(path);
    locks_.ReleaseFile(path);
  }
  return kStatusSuccess;
}

Status RecordManager::Create(const std::string& path, std::span<const uint8_t> description) {
  if (!started_) return kStatusManagerInactive;
  if (path.empty()) return kStatusInvalidFileName;
  FileLayout layout;
  const Status status = ParseFileDescription(description, &layout);
  if (status != kStatusSuccess) return status;
  if (openCounts_.count(path)) return kStatusFileAccessDenied;  // never replace a file in use
  return engine_->Create(path, layout, description);
}

void RecordManager::RemoveFile(const std::string& path) {
  if (!started_ || openCounts_.count(path)) return;
  engine_->Remove(path);
}

Status RecordManager::ReplaceFile(const std::string& from, const std::string& to) {
  if (!started_) return kStatusManagerInactive;
  if (openCounts_.count(from) || openCounts_.count(to)) return kStatusFileAccessDenied;
  return engine_->Replace(from, to);
}

Status RecordManager::SetOwner(Position& position, std::string_view owner) {
  if (!started_) return kStatusManagerInactive;
  if (!position.isOpen()) return kStatusFileNotOpen;
  return engine_->SetOwner(position.file, owner);
}

const FileLayout* RecordManager::LayoutOf(const Position& position) const {
  return position.isOpen() ? &position.file->layout() : nullptr;
}

Status RecordManager::IndexTextField(const Position& position, TextField field) {
  if (!started_) return kStatusManagerInactive;
  if (!position.isOpen()) return kStatusFileNotOpen;
  return engine_->IndexTextField(position.file, field);
}

Status RecordManager::ScanTextEqual(const Position& position, TextField field,
                                    std::string_view text, const std::string& afterKey0,
                                    size_t limit, RowBatch* batch) {
  if (!started_) return kStatusManagerInactive;
  if (!position.isOpen()) return kStatusFileNotOpen;
  return engine_->ScanTextEqual(position.file, field, text, afterKey0, limit, batch);
}

Status RecordManager::IndexField(const Position& position, const FieldIndex& index) {
  if (!started_) return kStatusManagerInactive;
  if (!position.isOpen()) return kStatusFileNotOpen;
  return engine_->IndexField(position.file, index);
}

Status RecordManager::ScanFieldEqual(const Position& position, const FieldIndex& index,
                                     std::string_view value, const std::string& afterKey0,
                                     size_t limit, RowBatch* batch) {
  if (!started_) return kStatusManagerInactive;
  if (!position.isOpen()) return kStatusFileNotOpen;
  return engine_->ScanFieldEqual(position.file, index, value, afterKey0, limit, batch);
}

Status RecordManager::Fetch(Position& position, int16_t base, int key, uint8_t* keyRecord, Row* row,
                            bool* fromReadAhead) {
  EngineFile* file = position.file;
  const FileLayout& layout = file->layout();
  *fromReadAhead = false;
  switch (base) {
    case kOpGetEqual:
      ClearReadAhead(position);
      return engine_->FindEqual(file, key, EncodeKey(layout.keys[key], keyRecord), row);
    case kOpGetGreaterOrEqual:
      ClearReadAhead(position);
      return engine_->FindAtOrAfter(file, key, EncodeKey(layout.keys[key], keyRecord), row);
    case kOpGetFirst:
      ClearReadAhead(position);
      return engine_->FindFirst(file, key, row);
    case kOpGetLast:
      ClearReadAhead(position);
      return engine_->FindLast(file, key, row);
    case kOpGetNext:
      break;
    default:
      return kStatusInvalidOperation;
  }
  if (position.key < 0) return kStatusInvalidPositioning;
  if (position.key != key) return kStatusDifferentKeyNumber;
  const size_t length = layout.recordLength;
  // With other programs sharing the files their changes must show in a walk at once, which a
  // read-ahead of this process cannot know of: each get next then reads one fresh record.
  if (locking_) {
    const Status status = engine_->ScanAfter(file, key, position.currentKey, position.currentId, 1,
                                             &position.ahead);
    if (status != kStatusSuccess) return status;
    if (position.ahead.ids.empty()) return kStatusEndOfFile;
    row->id = position.ahead.ids[0];
    row->data.assign(position.ahead.data, 0, length);
    ClearReadAhead(position);
    return kStatusSuccess;
  }
  if (position.aheadKey == key && position.aheadGeneration == file->generation() &&
      position.aheadNext < position.ahead.ids.size()) {
    const size_t at = position.aheadNext++;
    row->id = position.ahead.ids[at];
    row->data.assign(position.ahead.data, at * length, length);
    *fromReadAhead = true;
    return kStatusSuccess;
  }
  // A walk reads ahead in growing batches and releases the engine between them, so a long walk
  // costs one query per batch and never holds other processes off.
  // The batch grows while the walk goes undisturbed; after a change it starts small again, so a
  // job that updates as it walks does not re-read large batches at every step.
  const bool undisturbed =
      position.aheadKey == key && position.aheadGeneration == file->generation();
  position.aheadSize = undisturbed ? std::min(kLargestReadAhead,
                                              std::max(kFirstReadAhead, position.aheadSize * 2))
                                   : kFirstReadAhead;
  const Status status = engine_->ScanAfter(file, key, position.currentKey, position.currentId,
                                           position.aheadSize, &position.ahead);
  if (status != kStatusSuccess) {
    ClearReadAhead(position);
    return status;
  }
  if (position.ahead.ids.empty()) {
    ClearReadAhead(position);
    return kStatusEndOfFile;
  }
  position.aheadKey = key;
  position.aheadGeneration = file->generation();
  position.aheadNext = 1;
  row->id = position.ahead.ids[0];
  row->data.assign(position.ahead.data, 0, length);
  *fromReadAhead = true;
  return kStatusSuccess;
}

Status RecordManager::Get(Position& position, int16_t operation, int keyNumber, uint8_t* data,
                          size_t dataLength, uint8_t* keyRecord) {
  if (!started_) return kStatusManagerInactive;
  if (!position.isOpen()) return kStatusFileNotOpen;
  int16_t base = operation;
  bool lock = false;
  bool keyOnly = false;
  if (base >= kBiasLockNoWait) {
    lock = true;
    base = static_cast<int16_t>(base - kBiasLockNoWait);
  }
  if (base >= kBiasKeyOnly) {
    keyOnly = true;
    base = static_cast<int16_t>(base - kBiasKeyOnly);
  }
  lock = lock && locking_;
  const FileLayout& layout = position.file->layout();
  if (keyNumber < 0 || static_cast<size_t>(keyNumber) >= layout.keys.size()) {
    return kStatusInvalidKeyNumber;
  }
  // The caller's buffers are sized for its own records; every key field lies inside the record.
  if (layout.recordLength > dataLength) return kStatusDataBufferTooShort;
  Row row;
  bool fromReadAhead = false;
  Status status = Fetch(position, base, keyNumber, keyRecord, &row, &fromReadAhead);
  if (status != kStatusSuccess) return status;
  if (lock) {
    status = LockFetched(position, base, keyNumber, keyRecord, &row);
    if (status != kStatusSuccess) return status;
    ClearReadAhead(position);
  }
  // A record is copied only when it has exactly the file's length: what a file holds is never
  // trusted for a size.
  if (row.data.size() != layout.recordLength) {
    ReleaseLock(position);
    return kStatusNotAStoreFile;
  }
  const auto* record = reinterpret_cast<const uint8_t*>(row.data.data());
  SetCurrent(position, keyNumber, row.id, record);
  CopyKeyFields(layout.keys[keyNumber], record, keyRecord);
  if (!keyOnly) std::memcpy(data, record, layout.recordLength);
  return kStatusSuccess;
}

// Another program may change or delete the record between the lookup and the lock, so the lookup
// runs again once the lock is held; the record is the caller's only when the same one comes back.
// If another one does (the first was deleted, or moved in the order of the key), its lock is taken
// in turn.
Status RecordManager::LockFetched(Position& position, int16_t base, int key, uint8_t* keyRecord,
                                  Row* row) {
  const FileLayout& layout = position.file->layout();
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    const uint64_t slot = RecordLocks::SlotOf(
        EncodeKey(layout.keys[0], reinterpret_cast<const uint8_t*>(row->data.data())));
    const bool heldAlready = position.holdsLock && position.lockSlot == slot;
    if (!heldAlready) {
      const Status status = locks_.Acquire(position.file->path(), slot);
      if (status != kStatusSuccess) return status;
    }
    Row fresh;
    bool fromReadAhead = false;
    const Status status = Fetch(position, base, key, keyRecord, &fresh, &fromReadAhead);
    const bool same =
        status == kStatusSuccess && fresh.id == row->id &&
        RecordLocks::SlotOf(
            EncodeKey(layout.keys[0], reinterpret_cast<const uint8_t*>(fresh.data.data()))) == slot;
    if (same) {
      if (!heldAlready) {
        ReleaseLock(position);
        position.holdsLock = true;
        position.lockSlot = slot;
      }
      *row = std::move(fresh);
      return kStatusSuccess;
    }
    if (!heldAlready) locks_.Release(position.file->path(), slot);
    if (status != kStatusSuccess) return status;
    *row = std::move(fresh);
  }
  return kStatusRecordLocked;  // the record keeps changing under the lock: as good as locked
}

void RecordManager::SetCurrent(Position& position, int key, int64_t id, const uint8_t* record) {
  const FileLayout& layout = position.file->layout();
  position.key = key;
  position.hasCurrent = true;
  position.currentId = id;
  EncodeKey(layout.keys[key], record, &position.currentKey);
  EncodeKey(layout.keys[0], record, &position.currentKey0);
}

Status RecordManager::Insert(Position& position, const uint8_t* record) {
  if (!started_) return kStatusManagerInactive;
  if (!position.isOpen()) return kStatusFileNotOpen;
  const FileLayout& layout = position.file->layout();
  bool heldHere = false;
  if (const Status held =
          HoldForTransaction(position, EncodeKey(layout.keys[0], record), &heldHere);
      held != kStatusSuccess) {
    return held;
  }
  int64_t id = 0;
  const Status status = engine_->Insert(position.file, record, &id);
  if (status != kStatusSuccess) {
    // Nothing was written (a duplicate key, usually, which the caller answers with another key):
    // the record of that key, if another one has it, is not this transaction's to hold.
    if (heldHere) DropTransactionLock(position, EncodeKey(layout.keys[0], record));
    return status;
  }
  SetCurrent(position, position.key < 0 ? 0 : position.key, id, record);
  ClearReadAhead(position);
  return kStatusSuccess;
}

Status RecordManager::Update(Position& position, const uint8_t* record) {
  if (!started_) return kStatusManagerInactive;
  if (!position.isOpen()) return kStatusFileNotOpen;
  if (!position.hasCurrent) return kStatusInvalidPositioning;
  const FileLayout& layout = position.file->layout();
  if (EncodeKey(layout.keys[0], record) != position.currentKey0) return kStatusModifiableKeyError;
  if (const Status free = CheckWritable(position); free != kStatusSuccess) return free;
  bool keysMoved = true;
  const Status status = engine_->Update(position.file, position.currentId, record, &keysMoved);
  if (status != kStatusSuccess) return status;
  if (!keysMoved) {
    // Every order stands: a walk reading ahead on any position only needs the new content of
    // this record, if it has yet to reach it.
    const size_t length = layout.recordLength;
    for (Position* other : positions_[position.file]) {
      for (size_t i = other->aheadNext; i < other->ahead.ids.size(); ++i) {
        if (other->ahead.ids[i] == position.currentId) {
          std::memcpy(other->ahead.data.data() + i * length, record, length);
          break;
        }
      }
    }
  }
  SetCurrent(position, position.key, position.currentId, record);
  ReleaseLock(position);
  return kStatusSuccess;
}

Status RecordManager::Delete(Position& position, const uint8_t* keyRecord) {
  if (!started_) return kStatusManagerInactive;
  if (!position.isOpen()) return kStatusFileNotOpen;
  if (!position.hasCurrent) return kStatusInvalidPositioning;
  const FileLayout& layout = position.file->layout();
  if (EncodeKey(layout.keys[0], keyRecord) != position.currentKey0) return kStatusInvalidPositioning;
  if (const Status free = CheckWritable(position); free != kStatusSuccess) return free;
  const Status status = engine_->Delete(position.file, position.currentId);
  if (status != kStatusSuccess) return status;
  // The position keeps the deleted record's key, so a get next walks on to the record after it.
  position.hasCurrent = false;
  ReleaseLock(position);
  return kStatusSuccess;
}

Status RecordManager::Unlock(Position& position) {
  if (!started_) return kStatusManagerInactive;
  if (!position.isOpen()) return kStatusFileNotOpen;
  ReleaseLock(position);
  return kStatusSuccess;
}

Status RecordManager::LockCurrent(Position& position, uint8_t* data) {
  if (!started_) return kStatusManagerInactive;
  if (!position.isOpen()) return kStatusFileNotOpen;
  if (!position.hasCurrent) return kStatusInvalidPositioning;
  if (locking_) {
    const uint64_t slot = RecordLocks::SlotOf(position.currentKey0);
    if (!(position.holdsLock && position.lockSlot == slot)) {
      const Status status = locks_.Acquire(position.file->path(), slot);
      if (status != kStatusSuccess) return status;
      ReleaseLock(position);
      position.holdsLock = true;
      position.lockSlot = slot;
    }
  }
  Row row;
  const Status status = engine_->FindById(position.file, position.currentId, &row);
  if (status != kStatusSuccess) {
    ReleaseLock(position);
    return status;
  }
  std::memcpy(data, row.data.data(), position.file->layout().recordLength);
  return kStatusSuccess;
}

Status RecordManager::CheckWritable(Position& position) {
  if (!locking_) return kStatusSuccess;
  if (engine_->inTransaction()) return HoldForTransaction(position, position.currentKey0);
  const uint64_t slot = RecordLocks::SlotOf(position.currentKey0);
  if (position.holdsLock && position.lockSlot == slot) return kStatusSuccess;
  return locks_.Probe(position.file->path(), slot);
}

Status RecordManager::HoldForTransaction(Position& position, const std::string& encodedKey0,
                                         bool* taken) {
  if (taken) *taken = false;
  if (!locking_ || !engine_->inTransaction()) return kStatusSuccess;
  TransactionLock held{position.file->path(), RecordLocks::SlotOf(encodedKey0)};
  if (transactionLocks_.count(held)) return kStatusSuccess;
  const Status status = locks_.Acquire(held.path, held.slot);
  if (status != kStatusSuccess) return status;
  transactionLocks_.insert(std::move(held));
  if (taken) *taken = true;
  return kStatusSuccess;
}

void RecordManager::DropTransactionLock(Position& position, const std::string& encodedKey0) {
  const auto found =
      transactionLocks_.find({position.file->path(), RecordLocks::SlotOf(encodedKey0)});
  if (found == transactionLocks_.end()) return;
  locks_.Release(found->path, found->slot);
  transactionLocks_.erase(found);
}

void RecordManager::ReleaseTransactionLocks() {
  for (const TransactionLock& held : transactionLocks_) locks_.Release(held.path, held.slot);
  transactionLocks_.clear();
}

void RecordManager::ReleaseLock(Position& position) {
  if (!position.holdsLock || !position.file) return;
  locks_.Release(position.file->path(), position.lockSlot);
  position.holdsLock = false;
}

Status RecordManager::BeginTransaction() {
  if (!started_) return kStatusManagerInactive;
  return engine_->Begin();
}

// The records changed in the transaction stay locked until every file holds its end, committed or
// rolled back: only then may another program lock one and read it.
Status RecordManager::EndTransaction() {
  if (!started_) return kStatusManagerInactive;
  const Status status = engine_->Commit();
  ReleaseTransactionLocks();
  return status;
}

Status RecordManager::AbortTransaction() {
  if (!started_) return kStatusManagerInactive;
  const Status status = engine_->Rollback();
  ReleaseTransactionLocks();
  return status;
}

}  // namespace vor::store
