// The keyed-file family: every export of a data file, on the record manager's positions.
#include "keyed_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "history_index.h"
#include "messages.h"
#include "passwords.h"
#include "voriobt.h"

namespace vor::store {
namespace {

constexpr int kTextInitializationError = 110;
constexpr size_t kInvoiceSequenceOffset = 35;
constexpr size_t kInvoiceAmountToPayOffset = 297;
constexpr size_t kInvoiceSelectionRoundOffset = 305;
constexpr rlim_t kFileHandlesWanted = 30;
constexpr const char* kTextWalRefused =
    "JournalMode WAL is not used: a change over several data files is all or nothing only with a "
    "rollback journal.\nThe data files keep the journal mode ";
// Backups hold the same records as the data files, and are kept from other users the same way.
constexpr mode_t kBackupFileMode = 0660;
constexpr const char* kBackupTemporarySuffix = ".tmp";
constexpr int kBackupOpenAttempts = 3;

bool Flag(int16_t value) { return value != 0; }

// Takes the write lock of the whole file on descriptor fd without waiting: an open-file-description
// lock, held until the descriptor is closed, and seen by every process that shares the directory.
bool LockWholeFile(int fd) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// True when path still names the file open on fd (nobody removed or replaced it meanwhile).
bool StillNamed(int fd, const std::string& path) {
  struct stat open;
  struct stat named;
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// A backup file written beside its final name and renamed into place when complete, so a failed
// backup never destroys the previous one. The temporary file is locked while it is written, so a
// start-up elsewhere can tell an abandoned one (an interrupted backup) from one being written.
class BackupWriter {
 public:
  explicit BackupWriter(std::string path)
      : path_(std::move(path)), temporary_(path_ + kBackupTemporarySuffix) {}
  ~BackupWriter() {
    if (!committed_ && file_) ::unlink(temporary_.c_str());
    if (file_) std::fclose(file_);
  }
  // Fails when the file cannot be made, or another backup of the same file is being written.
  bool Open() {
    for (int attempt = 0; attempt < kBackupOpenAttempts; ++attempt) {
      const int fd =
          ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kBackupFileMode);
      if (fd < 0) return false;
      if (!LockWholeFile(fd)) {
        ::close(fd);
        return false;
      }
      // An abandoned temporary file removed by a start-up between the open and the lock: again.
      if (!StillNamed(fd, temporary_)) {
        ::close(fd);
        continue;
      }
      // A file left by an interrupted backup keeps its old mode: the bits for others go.
      struct stat info;
      const bool kept = ::fstat(fd, &info) == 0 &&
                        ((info.st_mode & S_IRWXO) == 0 || ::fchmod(fd, info.st_mode & 07770) == 0);
      if (!kept || ::ftruncate(fd, 0) != 0 || (file_ = ::fdopen(fd, "wb")) == nullptr) {
        ::close(fd);
        ::unlink(temporary_.c_str());
        return false;
      }
      return true;
    }
    return false;
  }
  bool Write(const void* data, size_t length) {
    return std::fwrite(data, 1, length, file_) == length;
  }
  // Renamed into place while still open and locked, so no start-up takes it for abandoned.
  bool Finish() {
    bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    ok = ok && std::rename(temporary_.c_str(), path_.c_str()) == 0;
    committed_ = ok;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!committed_) ::unlink(temporary_.c_str());
    return ok;
  }

 private:
  std::string path_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
};

// Removes the temporary file of a backup that was interrupted (a crash, a killed program), unless a
// backup is writing it right now: a backup holds the file's lock from its open to its rename.
void RemoveAbandonedBackup(const std::string& backupPath) {
  const std::string temporary = backupPath + kBackupTemporarySuffix;
  // Opened for writing only because a write lock needs it; nothing is written.
  const int fd = ::open(temporary.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return;
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && LockWholeFile(fd) &&
      StillNamed(fd, temporary)) {
    ::unlink(temporary.c_str());
  }
  ::close(fd);
}

}  // namespace

StoreState::StoreState() : manager(MakeSqliteEngine()) {
  for (int i = 0; i < kFileCount; ++i) files.emplace_back(static_cast<FileId>(i));
}

StoreState& State() {
  static StoreState state;
  return state;
}

KeyedFile& FileOf(FileId id) { return State().files[static_cast<int>(id)]; }

KeyedFile::KeyedFile(FileId id) : definition_(Definition(id)) {
  const std::vector<uint8_t> description = BuildFileDescription(definition_);
  (void)ParseFileDescription(description, &layout_);
  // The security file's rows are its sealed records, longer than the record by the cipher's share;
  // every open checks the file against the layout of what it stores.
  storedDescription_ = description;
  if (definition_.ownerProtected) {
    storedDescription_ = RecordCipher::SealedDescription(
        description, RecordCipher::SealedLength(layout_.keys[0], definition_.recordLength));
  }
  (void)ParseFileDescription(storedDescription_, &storedLayout_);
  main_.savedImage.assign(definition_.recordLength, 0);
  alternate_.savedImage.assign(definition_.recordLength, 0);
}

void KeyedFile::Reset() {
  cipher_.reset();
  main_.position = Position{};
  main_.open = false;
  alternate_.position = Position{};
  alternate_.open = false;
}

std::string KeyedFile::DataPath() const { return State().settings.fileDir + definition_.dataName; }

std::string KeyedFile::BackupPath() const {
  return State().settings.backupDir + definition_.backupName;
}

std::string KeyedFile::Owner() const {
  return definition_.ownerProtected ? State().settings.securityOwner : std::string();
}

int16_t KeyedFile::Error(int offset, Status status) {
  // A file of another kind (or a damaged record in it) is named, so the user knows which file to
  // put right.
  if (status == kStatusNotAStoreFile) {
    ShowFileError(definition_.textBase + offset, status, NotThisKindLine(DataPath()));
  } else {
    ShowFileError(definition_.textBase + offset, status);
  }
  return -1;
}

// The security file never receives a password in the clear: the image about to be written is
// hashed first. Other files pass unchanged.
bool KeyedFile::PrepareImage(std::vector<uint8_t>& image) {
  if (definition_.id != FileId::kSecurity) return true;
  SecurityRecord user;
  std::memcpy(&user, image.data(), sizeof user);
  const bool ok = HashPasswordField(Owner(), std::string(user.name, strnlen(user.name, sizeof user.name)),
                                    user.password);
  std::memcpy(image.data(), &user, sizeof user);
  return ok;
}

// The bytes that go to the engine for the side's saved image: the image itself, or for the
// security file its sealed form. The keyed file seals and opens, on the way to and from the record
// manager, so the manager and every engine below it see only rows of the sealed length and keep
// their positions, locks and read-ahead as they are; the callers see only whole, opened records.
const uint8_t* KeyedFile::EngineImage(Side& side) {
  if (!cipher_) return side.savedImage.data();
  cipher_->Seal(side.savedImage.data(), side.stored.data());
  return side.stored.data();
}

// Opens the sealed record that a get left in side.stored and checks that it is the record the get
// asked for: a key equal to the one sought, at or after it, or after the previous one of a walk.
// The engine's key columns are not sealed, so a row whose key column was edited would otherwise
// hand out an authentic record under another name, or turn a walk round in circles. The saved
// image receives the record unless keyOnly. False (nothing changed) when any of it fails.
bool KeyedFile::OpenSealed(Side& side, int key, int16_t operation, const uint8_t* sought,
                           const std::string& previousKey, bool keyOnly) {
  std::vector<uint8_t> plain(definition_.recordLength);
  if (!cipher_->Open(side.stored.data(), plain.data())) return false;
  const KeyLayout& layout = layout_.keys[key];
  const std::string found = EncodeKey(layout, plain.data());
  bool placed = true;
  switch (operation) {
    case kOpGetEqual:
      placed = found == EncodeKey(layout, sought);
      break;
    case kOpGetGreaterOrEqual:
      placed = found >= EncodeKey(layout, sought);
      break;
    case kOpGetNext:
      placed = layout.duplicates ? found >= previousKey : found > previousKey;
      break;
    default:
      break;
  }
  if (!placed) return false;
  if (!keyOnly) side.savedImage = std::move(plain);
  return true;
}

// Takes the record cipher of the security file just opened on position: its salt and identity
// must be there and its rows of the sealed length.
Status KeyedFile::BindCipher(const Position& position) {
  cipher_.reset();
  const EngineFile& file = *position.file;
  if (file.ownerSalt().empty()) return kStatusInvalidOwner;
  std::optional<RecordCipher> cipher;
  const Status status = RecordCipher::ForFile(Owner(), file.ownerSalt(), file.fileIdentity(),
                                              layout_.keys[0], definition_.recordLength, &cipher);
  if (status != kStatusSuccess) return status;
  if (file.layout().recordLength != cipher->sealedLength() ||
      file.layout().keys.size() != layout_.keys.size()) {
    return kStatusNotAStoreFile;
  }
  cipher_ = std::move(cipher);
  main_.stored.assign(cipher_->sealedLength(), 0);
  alternate_.stored.assign(cipher_->sealedLength(), 0);
  return kStatusSuccess;
}

// The rest of the open of the security file once the engine has verified its owner name: a
// sealed file takes its cipher; a file of the store before sealed records is converted.
int16_t KeyedFile::OpenProtected(const std::string& path) {
  const EngineFile& file = *main_.position.file;
  if (file.ownerSalt().empty() && file.layout().recordLength == definition_.recordLength) {
    return ConvertPlainSecurityFile(path);
  }
  const Status status = BindCipher(main_.position);
  if (status == kStatusSuccess) return 0;
  (void)State().manager.Close(main_.position);
  main_.open = false;
  return Error(kTextOpenError, status);
}

// A security file written before records were sealed (records in the clear, the owner name kept
// as a fast digest) opens only once its owner name has matched that digest, and then only after
// it has been converted: its records are read, written sealed into a new file with a fresh salt,
// and the new file replaces it whole. Its records were never authenticated, so one thing is not
// taken over as it stands: a password in plain text, which the store never wrote and so was put
// there by hand, is locked (the administrator gives that user a new one). Any failure leaves the
// old file as it was, and closed.
int16_t KeyedFile::ConvertPlainSecurityFile(const std::string& path) {
  RecordManager& manager = State().manager;
  const size_t length = definition_.recordLength;
  std::vector<std::vector<uint8_t>> users;
  std::vector<uint8_t> record(length, 0);
  std::vector<uint8_t> key(length, 0);
  Status status = manager.Get(main_.position, kOpGetFirst, 0, record.data(), length, key.data());
  while (status == kStatusSuccess) {
    users.push_back(record);
    status = manager.Get(main_.position, kOpGetNext, 0, record.data(), length, key.data());
  }
  const Status closed = manager.Close(main_.position);
  main_.open = false;
  if (status != kStatusEndOfFile) return Error(kTextGetNextError, status);
  if (closed != kStatusSuccess) return Error(kTextCloseError, closed);

  const std::string staging = path + ".convert";
  manager.RemoveFile(staging);
  if (CreateFile(staging, false) != 0) {
    manager.RemoveFile(staging);
    return -1;
  }
  status = manager.Open(main_.position, staging, Owner(), kOpenBulkLoad, storedLayout_);
  if (status == kStatusSuccess) {
    main_.open = true;
    status = BindCipher(main_.position);
  }
  int16_t result = status == kStatusSuccess ? 0 : Error(kTextOpenError, status);
  const bool ownTransaction = result == 0 && !manager.InTransaction();
  if (ownTransaction) (void)manager.BeginTransaction();
  for (std::vector<uint8_t>& user : users) {
    if (result != 0) break;
    SecurityRecord converted;
    std::memcpy(&converted, user.data(), sizeof converted);
    if (converted.password[0] != 0 && !IsHashedPassword(converted.password)) {
      LockPasswordField(converted.password);
    }
    std::memcpy(user.data(), &converted, sizeof converted);
    result = Write(user.data());
    if (result == 1) result = Error(kTextInsertError, kStatusDuplicateKey);
  }
  if (ownTransaction) {
    status = result == 0 ? manager.EndTransaction() : manager.AbortTransaction();
    if (result == 0 && status != kStatusSuccess) result = Error(kTextInsertError, status);
  }
  if (main_.open) {
    status = manager.Close(main_.position);
    main_.open = false;
    if (status != kStatusSuccess && result == 0) result = Error(kTextCloseError, status);
  }
  std::fill(main_.savedImage.begin(), main_.savedImage.end(), 0);
  cipher_.reset();
  if (result == 0) {
    status = manager.ReplaceFile(staging, path);
    if (status != kStatusSuccess) result = Error(kTextCreateError, status);
  }
  if (result != 0) {
    manager.RemoveFile(staging);
    return result;
  }
  return OpenMain(path);
}

int16_t KeyedFile::CreateFile(const std::string& path, bool prompt) {
  if (prompt && !AskCreate(definition_, State().settings.fileDir)) return -1;
  RecordManager& manager = State().manager;
  Status status = manager.Create(path, storedDescription_);
  if (status != kStatusSuccess) return Error(kTextCreateError, status);
  if (!definition_.ownerProtected) return 0;
  // The security file is protected by its owner name from the start.
  Position position;
  status = manager.Open(position, path, "", kOpenNormal, storedLayout_);
  if (status != kStatusSuccess) return Error(kTextOpenError, status);
  status = manager.SetOwner(position, Owner());
  if (status != kStatusSuccess) {
    ShowFileError(kTextSecuritySetOwnerError, status);
    (void)manager.Close(position);
    return -1;
  }
  status = manager.Close(position);
  if (status != kStatusSuccess) return Error(kTextCloseError, status);
  return 0;
}

int16_t KeyedFile::OpenMain(const std::string& path) {
  Status status = State().manager.Open(main_.position, path, Owner(), kOpenNormal, storedLayout_);
  if (status == kStatusFileNotFound) {
    if (CreateFile(path, true) != 0) return -1;
    status = State().manager.Open(main_.position, path, Owner(), kOpenNormal, storedLayout_);
  }
  // A security file of the store before sealed records holds plain records: it opens with their
  // layout, only to be converted (OpenProtected), and only under its owner name.
  if (status == kStatusNotAStoreFile && definition_.ownerProtected) {
    status = State().manager.Open(main_.position, path, Owner(), kOpenNormal, layout_);
    if (status == kStatusSuccess && !main_.position.file->ownerSalt().empty()) {
      (void)State().manager.Close(main_.position);
      status = kStatusNotAStoreFile;
    }
  }
  if (status != kStatusSuccess) return Error(kTextOpenError, status);
  main_.open = true;
  if (definition_.id == FileId::kHistory) (void)IndexHistory(State().manager, main_.position);
  return definition_.ownerProtected ? OpenProtected(path) : 0;
}

int16_t KeyedFile::Open() {
  if (main_.open) return 0;
  return OpenMain(DataPath());
}

int16_t KeyedFile::Close() {
  RecordManager& manager = State().manager;
  if (alternate_.open) {
    const Status status = manager.Close(alternate_.position);
    if (status != kStatusSuccess) return Error(kTextCloseError, status);
    alternate_.open = false;
  }
  const Status status = manager.Close(main_.position);
  if (status != kStatusSuccess) return Error(kTextCloseError, status);
  main_.open = false;
  return 0;
}

int16_t KeyedFile::OpenAlternate() {
  if (alternate_.open) return 0;
  const Status status =
      State().manager.Open(alternate_.position, DataPath(), Owner(), kOpenNormal, storedLayout_);
  if (status != kStatusSuccess) return Error(kTextOpenError, status);
  alternate_.open = true;
  return 0;
}

// One get through a side: the saved image is the data buffer, the caller's record the key buffer.
// *result receives the status-derived result for the expected ends (not found, end of file).
int16_t KeyedFile::Get(Side& side, int key, int16_t operation, int errorOffset, uint8_t* record,
                       int16_t lock, int16_t keyOnly, int16_t* result) {
  // The callers return *result: a missing buffer is a failure they must report, not a success.
  if (!record) return *result = Error(errorOffset, kStatusDataBufferTooShort);
  int16_t code = operation;
  if (Flag(lock) && Flag(State().settings.multiUser)) code += kBiasLockNoWait;
  // A sealed record is always read whole, so that every key handed out has been authenticated.
  if (Flag(keyOnly) && !cipher_) code += kBiasKeyOnly;
  std::vector<uint8_t> asked;
  std::string previousKey;
  if (cipher_) {
    asked.assign(record, record + definition_.recordLength);
    previousKey = side.position.currentKey;
  }
  uint8_t* data = cipher_ ? side.stored.data() : side.savedImage.data();
  const Status status = State().manager.Get(side.position, code, key, data,
                                            cipher_ ? side.stored.size() : side.savedImage.size(), record);
  if (status == kStatusSuccess) {
    if (cipher_ && !OpenSealed(side, key, operation, asked.data(), previousKey, Flag(keyOnly))) {
      // Never a record, nor a part of one, that the file cannot vouch for.
      std::memcpy(record, asked.data(), definition_.recordLength);
      *result = Error(errorOffset, kStatusRecordNotAuthentic);
      return -1;
    }
    if (!Flag(keyOnly)) std::memcpy(record, side.savedImage.data(), definition_.recordLength);
    *result = 0;
    return 0;
  }
  const bool endOfFile = status == kStatusEndOfFile ||
                         (status == kStatusKeyNotFound && operation == kOpGetGreaterOrEqual);
  if (operation == kOpGetEqual && status == kStatusKeyNotFound) {
    *result = 1;
    return 0;
  }
  if (endOfFile && operation != kOpGetEqual) {
    *result = 2;
    return 0;
  }
  *result = Error(errorOffset, status);
  return -1;
}

int16_t KeyedFile::Read(uint8_t* record, int16_t lock, bool alternate) {
  if (alternate && OpenAlternate() != 0) return -1;
  int16_t result = 0;
  Get(alternate ? alternate_ : main_, alternate ? 1 : 0, kOpGetEqual, kTextGetEqualError, record,
      lock, 0, &result);
  return result;
}

int16_t KeyedFile::Start(uint8_t* record, int16_t lock, int16_t keyOnly, bool alternate) {
  if (alternate && OpenAlternate() != 0) return -1;
  int16_t result = 0;
  Get(alternate ? alternate_ : main_, alternate ? 1 : 0, kOpGetFirst, kTextGetFirstError, record,
      lock, keyOnly, &result);
  return result;
}

int16_t KeyedFile::Next(uint8_t* record, int16_t lock, int16_t keyOnly, bool alternate) {
  int16_t result = 0;
  Get(alternate ? alternate_ : main_, alternate ? 1 : 0, kOpGetNext, kTextGetNextError, record, lock,
      keyOnly, &result);
  return result;
}

int16_t KeyedFile::Last(uint8_t* record, int16_t lock, int16_t keyOnly) {
  int16_t result = 0;
  Get(main_, 0, kOpGetLast, kTextGetLastError, record, lock, keyOnly, &result);
  return result;
}

int16_t KeyedFile::Search(uint8_t* record, int16_t lock, int16_t keyOnly, bool alternate) {
  if (!record) return Error(kTextGetGreaterOrEqualError, kStatusDataBufferTooShort);
  if (alternate && OpenAlternate() != 0) return -1;
  const int key = alternate ? 1 : 0;
  const std::vector<uint8_t> sought(record, record + definition_.recordLength);
  int16_t result = 0;
  if (Get(alternate ? alternate_ : main_, key, kOpGetGreaterOrEqual, kTextGetGreaterOrEqualError,
          record, lock, keyOnly, &result) != 0 ||
      result != 0) {
    return result;
  }
  return KeysEqual(layout_.keys[key], sought.data(), record) ? 0 : 1;
}

int16_t KeyedFile::Write(const uint8_t* record) {
  if (!record) return Error(kTextInsertError, kStatusDataBufferTooShort);
  std::memcpy(main_.savedImage.data(), record, definition_.recordLength);
  if (!PrepareImage(main_.savedImage)) return Error(kTextInsertError, kStatusMemoryAllocationError);
  const Status status = State().manager.Insert(main_.position, EngineImage(main_));
  if (status == kStatusSuccess) return 0;
  if (status == kStatusDuplicateKey) return 1;
  return Error(kTextInsertError, status);
}

int16_t KeyedFile::Update(const uint8_t* record, int16_t release, bool alternate) {
  if (!record) return Error(kTextUpdateError, kStatusDataBufferTooShort);
  Side& side = alternate ? alternate_ : main_;
  const int key = alternate ? 1 : 0;
  if (!KeysEqual(layout_.keys[key], record, side.savedImage.data())) {
    return Error(kTextIllegalKeyChange, kStatusSuccess);
  }
  std::memcpy(side.savedImage.data(), record, definition_.recordLength);
  if (!PrepareImage(side.savedImage)) return Error(kTextUpdateError, kStatusMemoryAllocationError);
  RecordManager& manager = State().manager;
  Status status = manager.Update(side.position, EngineImage(side));
  if (status != kStatusSuccess) return Error(kTextUpdateError, status);
  if (Flag(release) || !Flag(State().settings.multiUser)) return 0;
  // The caller keeps the record: lock it again and read it back into the saved image. The lock goes
  // to the record just written, also where key 1 has duplicates.
  status =
      manager.LockCurrent(side.position, cipher_ ? side.stored.data() : side.savedImage.data());
  if (status != kStatusSuccess) return Error(kTextGetLockError, status);
  if (cipher_ && !OpenSealed(side, 0, kOpGetEqual, side.savedImage.data(), std::string(), false)) {
    return Error(kTextGetLockError, kStatusRecordNotAuthentic);
  }
  return 0;
}

int16_t KeyedFile::Delete(const uint8_t* record) {
  if (!record) return Error(kTextDeleteError, kStatusDataBufferTooShort);
  if (!KeysEqual(layout_.keys[0], record, main_.savedImage.data())) {
    return Error(kTextIllegalKeyChange, kStatusSuccess);
  }
  const Status status = State().manager.Delete(main_.position, main_.savedImage.data());
  if (status != kStatusSuccess) return Error(kTextDeleteError, status);
  std::fill(main_.savedImage.begin(), main_.savedImage.end(), 0);
  return 0;
}

int16_t KeyedFile::Unlock(const uint8_t* record, bool alternate) {
  if (!record) return Error(kTextUnlockError, kStatusDataBufferTooShort);
  Side& side = alternate ? alternate_ : main_;
  if (!KeysEqual(layout_.keys[alternate ? 1 : 0], record, side.savedImage.data())) {
    return Error(kTextIllegalKeyChange, kStatusSuccess);
  }
  const Status status = State().manager.Unlock(side.position);
  if (status != kStatusSuccess) return Error(kTextUnlockError, status);
  return 0;
}

int16_t KeyedFile::Backup(int16_t noPrompt) {
  if (!Flag(noPrompt) && !AskBackup(definition_, State().settings.backupDir)) return -1;
  const bool openedHere = !main_.open;
  if (openedHere) {
    const int16_t result = Open();
    if (result != 0) return result;
  }
  auto finish = [&](int16_t result) -> int16_t {
    if (openedHere) {
      const int16_t closed = Close();
      if (closed != 0) return closed;
    }
    return result;
  };
  if (alternate_.open) {
    const Status status = State().manager.Close(alternate_.position);
    if (status != kStatusSuccess) return finish(Error(kTextCloseError, status));
    alternate_.open = false;
  }
  BackupWriter writer(BackupPath());
  if (!writer.Open()) return finish(Error(kTextBackupOpenError, kStatusSuccess));
  const size_t length = definition_.recordLength;
  std::vector<uint8_t> record(length, 0);
  size_t written = 0;
  int16_t result = Start(record.data(), 0, 0, false);
  while (result == 0) {
    bool keep = true;
    if (definition_.id == FileId::kInvoice) {
      // Only live bills are saved, and never with a payment selection: pending recurring copies and
      // selections belong to an unfinished check run.
      int16_t sequence;
      std::memcpy(&sequence, record.data() + kInvoiceSequenceOffset, sizeof sequence);
      keep = sequence > 0;
      std::memset(record.data() + kInvoiceAmountToPayOffset, 0, sizeof(double));
      std::memset(record.data() + kInvoiceSelectionRoundOffset, 0, sizeof(int16_t));
    }
    if (keep) {
      if (!writer.Write(record.data(), length)) {
        return finish(Error(kTextBackupWriteError, kStatusSuccess));
      }
      ++written;
    }
    result = Next(record.data(), 0, 0, false);
  }
  // A walk cut short by a failure (already shown) is not a backup.
  if (result < 0) return finish(-1);
  if (!writer.Finish()) return finish(Error(kTextBackupCloseError, kStatusSuccess));
  return finish(written == 0 ? 2 : 0);
}

int16_t KeyedFile::Restore(int16_t noPrompt) {
  if (!Flag(noPrompt) && !AskRestore(definition_, State().settings.backupDir)) return -1;
  const bool wasOpen = main_.open;
  if (wasOpen) {
    const int16_t result = Close();
    if (result != 0) return result;
  }
  // Whatever happens below, a file that was open is open again afterwards, on the data file as it
  // now stands: the restored one, or on failure the one that was there before.
  auto finish = [&](int16_t result) -> int16_t {
    if (!wasOpen) return result;
    const int16_t reopened = Open();
    return result != 0 ? result : reopened;
  };
  std::FILE* backup = std::fopen(BackupPath().c_str(), "rb");
  if (!backup) return finish(Error(kTextBackupOpenError, kStatusSuccess));
  // The records go into a new file beside the data file, which replaces it only when complete.
  const std::string target = DataPath();
  const std::string staging = target + ".restore";
  RecordManager& manager = State().manager;
  manager.RemoveFile(staging);
  if (CreateFile(staging, false) != 0) {
    std::fclose(backup);
    manager.RemoveFile(staging);
    return finish(-1);
  }
  Status status = manager.Open(main_.position, staging, Owner(), kOpenBulkLoad, storedLayout_);
  if (status == kStatusSuccess && definition_.ownerProtected) {
    status = BindCipher(main_.position);
    if (status != kStatusSuccess) (void)manager.Close(main_.position);
  }
  if (status != kStatusSuccess) {
    std::fclose(backup);
    manager.RemoveFile(staging);
    return finish(Error(kTextOpenError, status));
  }
  main_.open = true;
  const bool ownTransaction = !manager.InTransaction();
  if (ownTransaction) (void)manager.BeginTransaction();
  const size_t length = definition_.recordLength;
  std::vector<uint8_t> piece(length);
  int16_t result = 0;
  while (result == 0 && std::fread(piece.data(), 1, length, backup) == length) {
    result = Write(piece.data());
  }
  if (result == 0 && std::ferror(backup)) result = Error(kTextBackupReadError, kStatusIoError);
  if (ownTransaction) {
    status = result == 0 ? manager.EndTransaction() : manager.AbortTransaction();
    if (result == 0 && status != kStatusSuccess) result = Error(kTextInsertError, status);
  }
  if (std::fclose(backup) != 0 && result == 0) result = Error(kTextBackupCloseError, kStatusSuccess);
  status = manager.Close(main_.position);
  main_.open = false;
  if (status != kStatusSuccess && result == 0) result = Error(kTextCloseError, status);
  std::fill(main_.savedImage.begin(), main_.savedImage.end(), 0);
  if (result == 0) {
    status = manager.ReplaceFile(staging, target);
    if (status != kStatusSuccess) result = Error(kTextCreateError, status);
  }
  if (result != 0) manager.RemoveFile(staging);
  return finish(result);
}

int16_t InitStore() {
  StoreState& state = State();
  if (state.started) return 0;
  rlimit limit;
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < kFileHandlesWanted &&
      limit.rlim_max >= kFileHandlesWanted) {
    limit.rlim_cur = kFileHandlesWanted;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  state.settings = ReadStoreSettings();
  if (!KeepsMultiFileCommitsAtomic(state.settings.journalMode)) {
    ShowSettingsNotice(std::string(kTextWalRefused) + kDefaultJournalMode + ".");
    state.settings.journalMode = kDefaultJournalMode;
  }
  if (state.settings.unreadReasonText != 0) {
    ShowSettingsNotRead(state.settings.iniPath, state.settings.unreadReasonText);
  }
  // The engine follows the settings of each start: the file engine unless a server is named.
  (void)state.manager.UseEngine(state.settings.engine == "postgresql" ? MakePostgresEngine()
                                                                      : MakeSqliteEngine());
  EngineOptions options;
  options.database = state.settings.database;
  options.anchorDirectory = state.settings.fileDir;
  options.journalMode = state.settings.journalMode;
  options.synchronous = state.settings.synchronous;
  const Status status = state.manager.Start(state.settings.options, options);
  if (status != kStatusSuccess) {
    ShowFileError(kTextInitializationError, status);
    return -1;
  }
  state.manager.SetRecordLocking(Flag(state.settings.multiUser));
  state.transactionActive = false;
  state.started = true;
  for (const KeyedFile& file : state.files) RemoveAbandonedBackup(file.BackupPath());
  return 0;
}

int16_t DeinitStore() {
  StoreState& state = State();
  state.manager.Stop();
  for (KeyedFile& file : state.files) file.Reset();
  ForgetOwnerKeys();
  state.transactionActive = false;
  state.started = false;
  return 0;
}

// The table locks are one transaction over all files. It is a real transaction also for a single
// user: a bulk job then commits at once and a crash leaves nothing half-done for a second run.
int16_t LockTables(const FileDefinition& file) {
  StoreState& state = State();
  if (!state.transactionActive) {
    const Status status = state.manager.BeginTransaction();
    if (status != kStatusSuccess && status != kStatusTransactionActive) {
      ShowFileError(file.textBase + kTextTransBeginError, status);
      return -1;
    }
  }
  state.transactionActive = true;
  return 0;
}

int16_t UnlockTables(const FileDefinition& file) {
  StoreState& state = State();
  if (state.transactionActive) {
    const Status status = state.manager.EndTransaction();
    state.transactionActive = false;
    if (status != kStatusSuccess && status != kStatusTransactionActive) {
      ShowFileError(file.textBase + kTextTransEndError, status);
      return -1;
    }
  }
  return 0;
}

int16_t BackupAllFiles(int16_t noPrompt) {
  bool failed = false;
  for (KeyedFile& file : State().files) {
    const int16_t result = file.Backup(noPrompt);
    if (result != 0 && result != 2) {
      ShowFileError(file.definition().notBackedUpText, kStatusSuccess);
      if (file.definition().id == FileId::kReport) return -1;
      failed = true;
    }
  }
  return failed ? -1 : 0;
}

int16_t RestoreAllFiles(int16_t noPrompt) {
  bool failed = false;
  for (KeyedFile& file : State().files) {
    if (file.Restore(noPrompt) != 0) {
      ShowFileError(file.definition().notRestoredText, kStatusSuccess);
      if (file.definition().id == FileId::kReport) return -1;
      failed = true;
    }
  }
  return failed ? -1 : 0;
}

}  // namespace vor::store
