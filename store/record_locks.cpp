// Record locks with fcntl F_OFD_SETLK on one byte per record slot of the lock file.
#include "record_locks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vor::store {
namespace {

// Slots stay below 2^62 so that start plus length never overflows off_t.
constexpr uint64_t kSlotMask = (uint64_t{1} << 62) - 1;

// Does not wait: a conflicting lock makes the call fail at once with errno set. The lock belongs
// to the open file description, so closing some other descriptor of the same file does not drop
// it. The byte may lie beyond the end of the file, so nothing has to be written there.
int SetLock(int descriptor, uint64_t slot, short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(slot);
  lock.l_len = 1;
  lock.l_pid = 0;  // required to be 0 for open-file-description locks
  return ::fcntl(descriptor, F_OFD_SETLK, &lock);
}

}  // namespace

RecordLocks::~RecordLocks() { ReleaseAll(); }

// Processes sharing a file must compute the same slot for a key, so this hash cannot change while
// others use the old one. Two keys that hash alike share one lock.
uint64_t RecordLocks::SlotOf(const std::string& encodedKey0) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : encodedKey0) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash & kSlotMask;
}

std::string LockFilePath(const std::string& dataPath) {
  const size_t slash = dataPath.find_last_of('/');
  const size_t dot = dataPath.find_last_of('.');
  // A dot counts only after the last slash: "/data/USERS.DAT" gives "/data/USERS.LCK", and
  // "/data.d/USERS" gives "/data.d/USERS.LCK".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    return dataPath.substr(0, dot) + ".LCK";
  }
  return dataPath + ".LCK";
}

RecordLocks::LockFile* RecordLocks::FileFor(const std::string& dataPath) {
  LockFile& file = files_[dataPath];
  if (server_) return &file;  // the server keeps the locks: no lock file
  if (file.descriptor < 0) {
    // No bits for others, like the data file beside it; the group's follow the umask.
    file.descriptor = ::open(LockFilePath(dataPath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    if (file.descriptor < 0) {
      // Removing the entry lets the next call try again and leaves no failed descriptor for
      // ReleaseAll to close.
      files_.erase(dataPath);
      return nullptr;
    }
  }
  return &file;
}

Status RecordLocks::Acquire(const std::string& dataPath, uint64_t slot) {
  LockFile* file = FileFor(dataPath);
  if (!file) return kStatusLockError;
  // Only the first hold takes the real lock; later ones just raise the count, and as many Release
  // calls are needed. The lookup inserts a zero count, so the failure paths erase it: Probe takes
  // presence in the map as held.
  int& holds = file->holds[slot];
  if (holds == 0 && server_) {
    const Status status = server_->TryLock(dataPath, slot);
    if (status != kStatusSuccess) {
      file->holds.erase(slot);
      return status;
    }
  } else if (holds == 0 && SetLock(file->descriptor, slot, F_WRLCK) != 0) {
    file->holds.erase(slot);
    // fcntl may report a lock held elsewhere with either error code; other errors mean that
    // locking itself failed.
    return (errno == EAGAIN || errno == EACCES) ? kStatusRecordLocked : kStatusLockError;
  }
  ++holds;
  return kStatusSuccess;
}

void RecordLocks::Release(const std::string& dataPath, uint64_t slot) {
  auto found = files_.find(dataPath);
  // Releasing a path or slot that is not held does nothing.
  if (found == files_.end()) return;
  auto hold = found->second.holds.find(slot);
  if (hold == found->second.holds.end()) return;
  if (--hold->second == 0) {
    if (server_) {
      server_->Unlock(dataPath, slot);
    } else {
      SetLock(found->second.descriptor, slot, F_UNLCK);
    }
    found->second.holds.erase(hold);
  }
}

Status RecordLocks::Probe(const std::string& dataPath, uint64_t slot) {
  LockFile* file = FileFor(dataPath);
  if (!file) return kStatusLockError;
  // Must come before the trial lock: locking again through the same descriptor would succeed, and
  // the unlock after it would drop the lock already held.
  if (file->holds.count(slot)) return kStatusSuccess;
  if (server_) {
    const Status status = server_->TryLock(dataPath, slot);
    if (status == kStatusSuccess) server_->Unlock(dataPath, slot);
    return status;
  }
  if (SetLock(file->descriptor, slot, F_WRLCK) != 0) {
    return (errno == EAGAIN || errno == EACCES) ? kStatusRecordLocked : kStatusLockError;
  }
  // The trial lock is given back at once, so the answer holds only for that moment; a caller that
  // needs the record must still use Acquire.
  SetLock(file->descriptor, slot, F_UNLCK);
  return kStatusSuccess;
}

void RecordLocks::ReleaseFile(const std::string& dataPath) {
  auto found = files_.find(dataPath);
  if (found == files_.end()) return;
  if (server_) {
    // One Unlock per slot is enough whatever its count, because Acquire asked the server only for
    // the first hold.
    for (const auto& [slot, holds] : found->second.holds) server_->Unlock(dataPath, slot);
  } else {
    ::close(found->second.descriptor);  // closing the description drops all its locks
  }
  files_.erase(found);
}

void RecordLocks::ReleaseAll() {
  for (auto& [path, file] : files_) {
    if (server_) {
      for (const auto& [slot, holds] : file.holds) server_->Unlock(path, slot);
    } else {
      ::close(file.descriptor);
    }
  }
  // With the map empty, a second call, such as the destructor's after an explicit one, finds
  // nothing to close or unlock.
  files_.clear();
}

}  // namespace vor::store
