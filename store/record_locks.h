// Single-record locks between processes: open-file-description locks on a lock file beside each
// data file, so a lock never waits, is shared by every position of this process, and vanishes with
// the process.
#ifndef ORVANA_STORE_RECORD_LOCKS_H
#define ORVANA_STORE_RECORD_LOCKS_H

#include <cstdint>
#include <map>
#include <string>

#include "status.h"

namespace vor::store {

// Record locks kept by a database server in place of the lock files, for data files that live on
// the server: taken without waiting, and gone with the session that took them.
class RecordLockServer {
 public:
  virtual ~RecordLockServer() = default;
  // 0, 84 when another session holds the lock, or the server's failure.
  [[nodiscard]] virtual Status TryLock(const std::string& dataPath, uint64_t slot) = 0;
  virtual void Unlock(const std::string& dataPath, uint64_t slot) = 0;
};

class RecordLocks {
 public:
  RecordLocks() = default;
  ~RecordLocks();
  RecordLocks(const RecordLocks&) = delete;
  RecordLocks& operator=(const RecordLocks&) = delete;

  // The lock slot of a record: a hash of its encoded key 0 (stable across builds and processes).
  static uint64_t SlotOf(const std::string& encodedKey0);

  // Takes the lock on slot of the data file at dataPath without waiting. 0, or 84 when another
  // process holds it, or 81 when the lock file cannot be opened. Holds are counted, so two positions
  // of this process may hold the same record.
  [[nodiscard]] Status Acquire(const std::string& dataPath, uint64_t slot);
  // Gives back one hold taken by Acquire.
  void Release(const std::string& dataPath, uint64_t slot);
  // 0 when no other process holds the slot (this process may), else 84 (or 81).
  [[nodiscard]] Status Probe(const std::string& dataPath, uint64_t slot);
  // Releases every lock on the file and closes its lock file.
  void ReleaseFile(const std::string& dataPath);
  void ReleaseAll();
  // Keeps every later lock on server (nullptr: on the lock files again). Only while none is held.
  void UseServer(RecordLockServer* server) { server_ = server; }

 private:
  struct LockFile {
    int descriptor = -1;
    std::map<uint64_t, int> holds;
  };
  LockFile* FileFor(const std::string& dataPath);

  std::map<std::string, LockFile> files_;
  RecordLockServer* server_ = nullptr;
};

// The lock file of a data file: its name with the extension ".LCK" in place of ".DAT".
std::string LockFilePath(const std::string& dataPath);

}  // namespace vor::store

#endif  // ORVANA_STORE_RECORD_LOCKS_H
