// The SQLite engine: every data file is an SQLite database holding one table of whole records plus
// one byte-comparable column per key; one connection attaches all open files, so one transaction
// spans them.
#include <dirent.h>
#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine.h"
#include "record_cipher.h"

namespace vor::store {
namespace {

constexpr const char* kFormatName = "orvana-store 1";
constexpr const char* kAnchorName = "VOR0300.TXN";
// The page cache of each data file, in KiB. A transaction keeps the pages it changed in the cache
// until its commit; a cache that holds the working set of a bulk job spares it the spills (and
// the exclusive lock a spill takes) in the middle of the transaction.
constexpr int kPageCacheKib = 65536;
// Data files, the anchor and every journal are kept from other users of the machine: the records
// are the office's accounts. The group bits follow the umask, so an office group can share a data
// directory.
constexpr mode_t kPrivateFileMode = 0660;
// The name of our VFS: the system's own, but every file it creates loses the bits for others.
constexpr const char* kPrivateVfsName = "orvana-private";
// SQLite names a commit's super-journal after the main database: the anchor, "-mj", random hex.
constexpr const char* kSuperJournalInfix = "-mj";
// What ends a journal that names a super-journal: the name, its length and checksum (32 bits
// each, big-endian) and these eight bytes.
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr size_t kLongestSuperJournalName = 4096;
constexpr char kDatabaseHeader[16] = "SQLite format 3";  // and its terminating zero

Status FromSqlite(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return kStatusSuccess;
    case SQLITE_CONSTRAINT:
      return kStatusDuplicateKey;
    case SQLITE_NOTADB:
      return kStatusNotAStoreFile;
    case SQLITE_FULL:
      return kStatusDiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return kStatusFileAccessDenied;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kStatusFileLocked;
    case SQLITE_NOMEM:
      return kStatusMemoryAllocationError;
    case SQLITE_CANTOPEN:
      return kStatusFileNotFound;
    default:  // SQLITE_IOERR, SQLITE_CORRUPT, SQLITE_ERROR and the rest
      return kStatusIoError;
  }
}

// Percent-escapes the characters that have a meaning in an SQLite URI, so any path opens as itself.
std::string FileUri(const std::string& path, const char* mode) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      char buffer[4];
      std::snprintf(buffer, sizeof buffer, "%%%02X", c);
      uri += buffer;
    } else {
      uri += static_cast<char>(c);
    }
  }
  uri += "?mode=";
  uri += mode;
  return uri;
}

bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

void RemoveSideFiles(const std::string& path) {
  for (const char* suffix : {"-journal", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
}

bool EndsWith(const std::string& text, const char* suffix) {
  const size_t length = std::strlen(suffix);
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// SQLite gives a journal the mode of its database, but a super-journal (and any other file it
// makes) the default 0644 less the umask. Our VFS is the system's with one change: a file that an
// open creates gets at once the mode of the database it is named after (a super-journal the
// anchor's), or else loses the bits for others. A super-journal holds only file names.
int PrivateOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                int* outFlags) {
  auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  struct stat info;
  const bool creates = name && (flags & SQLITE_OPEN_CREATE) && ::stat(name, &info) != 0;
  const int rc = base->xOpen(base, name, file, flags, outFlags);
  if (rc != SQLITE_OK || !creates || ::stat(name, &info) != 0) return rc;
  mode_t mode = info.st_mode & 07770;
  const std::string path = name;
  const size_t infix = path.rfind(kSuperJournalInfix);
  struct stat database;
  if ((flags & SQLITE_OPEN_SUPER_JOURNAL) && infix != std::string::npos &&
      ::stat(path.substr(0, infix).c_str(), &database) == 0) {
    mode = database.st_mode & 07770;
  }
  if (mode != (info.st_mode & 07777)) ::chmod(name, mode);
  return rc;
}

// Registers the private VFS once per process; the system's default when that cannot be done.
const char* PrivateVfs() {
  static std::once_flag once;
  static sqlite3_vfs vfs;
  static bool registered = false;
  std::call_once(once, [] {
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    if (!base) return;
    vfs = *base;
    vfs.pNext = nullptr;
    vfs.zName = kPrivateVfsName;
    vfs.pAppData = base;
    vfs.xOpen = PrivateOpen;
    registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  });
  return registered ? kPrivateVfsName : nullptr;
}

// Makes an empty file of kPrivateFileMode (less the umask) at path, which must not exist: SQLite
// takes an empty file for an empty database and keeps its mode. errno tells why it failed.
bool CreatePrivateFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// The file names in directory ("" for the current one), or nothing when it cannot be listed.
std::vector<std::string> NamesIn(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// Opens a file for a look at its bytes: never a FIFO, a device or a link, never waiting. -1
// otherwise. (Closing it drops every lock this process holds on the file, so it is never used on a
// database that this process has locked.)
int OpenRegularForReading(const std::string& path, struct stat* info) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) return -1;
  if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool IsDatabaseFile(const std::string& path) {
  struct stat info;
  const int fd = OpenRegularForReading(path, &info);
  if (fd < 0) return false;
  char header[sizeof kDatabaseHeader];
  const bool database =
      ::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
      std::memcmp(header, kDatabaseHeader, sizeof header) == 0;
  ::close(fd);
  return database;
}

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// True when the journal at path names a super-journal whose file name is superName, or when that
// cannot be told (a journal that cannot be read might name it).
bool JournalNames(const std::string& path, const std::string& superName) {
  struct stat info;
  const int fd = OpenRegularForReading(path, &info);
  if (fd < 0) return errno != ENOENT;
  bool names = false;
  unsigned char tail[16];
  const off_t size = info.st_size;
  if (size >= static_cast<off_t>(sizeof tail) + 4 &&
      ::pread(fd, tail, sizeof tail, size - static_cast<off_t>(sizeof tail)) ==
          static_cast<ssize_t>(sizeof tail) &&
      std::memcmp(tail + 8, kJournalMagic, sizeof kJournalMagic) == 0) {
    const uint32_t length = BigEndian32(tail);
    if (length > 0 && length <= kLongestSuperJournalName &&
        static_cast<off_t>(length) + static_cast<off_t>(sizeof tail) <= size) {
      std::string named(length, '\0');
      if (::pread(fd, named.data(), length, size - static_cast<off_t>(sizeof tail) - length) ==
          static_cast<ssize_t>(length)) {
        const size_t slash = named.find_last_of('/');
        names = named.substr(slash == std::string::npos ? 0 : slash + 1) == superName;
      } else {
        names = true;
      }
    }
  }
  ::close(fd);
  return names;
}

// Removes the super-journals that crashed commits left beside the anchor and that nothing needs.
// A super-journal is needed while a commit is under way (its process made it before it wrote its
// name into each file's journal, and deletes it itself when the commit is done) and after a crash
// while some file's journal names it (recovery reads it to learn whether the commit completed;
// without it the journal counts as committed and is not rolled back). So: first hold a write lock
// on every database of the directory, each on a connection of its own and without waiting. A
// commit holds such a lock on every file it writes from before its super-journal exists until after
// it is deleted, so with all of them held no commit is under way or can begin; if any is busy
// nothing is removed this time. Taking the locks also recovers each file from a hot journal, and
// SQLite deletes a super-journal itself once no journal names it. Then a super-journal that no
// journal in the directory names is left by a crash and nothing can need it: it goes. Only names
// listed before the locks are taken are removed, and a commit that begins later picks a name that
// does not exist yet, so it can never lose its super-journal here.
void RemoveOrphanSuperJournals(const std::string& directory, const char* vfs) {
  const std::vector<std::string> names = NamesIn(directory);
  const std::string prefix = std::string(kAnchorName) + kSuperJournalInfix;
  std::vector<std::string> orphans;
  for (const std::string& name : names) {
    if (name.compare(0, prefix.size(), prefix) == 0) orphans.push_back(name);
  }
  if (orphans.empty()) return;
  std::vector<std::string> journals;
  std::vector<sqlite3*> held;
  bool quiet = true;
  for (const std::string& name : names) {
    if (EndsWith(name, "-journal")) {
      journals.push_back(directory + name);
      continue;
    }
    if (!quiet || EndsWith(name, "-wal") || EndsWith(name, "-shm") ||
        name.compare(0, prefix.size(), prefix) == 0 || !IsDatabaseFile(directory + name)) {
      continue;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2((directory + name).c_str(), &db, SQLITE_OPEN_READWRITE, vfs);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      held.push_back(db);
      continue;
    }
    sqlite3_close(db);
    // A file that is no database after all cannot be in a commit; any other failure (busy, read
    // only, no access) leaves us unsure, and then nothing is removed.
    if ((rc & 0xff) != SQLITE_NOTADB && (rc & 0xff) != SQLITE_CORRUPT) quiet = false;
  }
  if (quiet) {
    for (const std::string& orphan : orphans) {
      const bool named = std::any_of(journals.begin(), journals.end(),
                                     [&](const std::string& j) { return JournalNames(j, orphan); });
      if (!named) ::unlink((directory + orphan).c_str());
    }
  }
  for (sqlite3* db : held) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
}

// Finalizes a statement when it goes out of scope.
struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a statement when a lookup ends, so no read transaction outlives the call.
class ResetGuard {
 public:
  explicit ResetGuard(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetGuard() { sqlite3_reset(statement_); }
  ResetGuard(const ResetGuard&) = delete;
  ResetGuard& operator=(const ResetGuard&) = delete;

 private:
  sqlite3_stmt* statement_;
};

class SqliteFile final : public EngineFile {
 public:
  SqliteFile(std::string path, std::string schema)
      : path_(std::move(path)), schema_(std::move(schema)) {}

  const FileLayout& layout() const override { return layout_; }
  const std::string& path() const override { return path_; }
  uint64_t generation() const override { return *generation_; }
  const std::string& ownerSalt() const override { return ownerSalt_; }
  const std::string& fileIdentity() const override { return fileIdentity_; }

  std::string path_;
  std::string schema_;
  FileLayout layout_;
  // Shared by every open instance of the same data file, so a change through one position makes
  // the read-ahead of the others stale too.
  uint64_t* generation_ = nullptr;
  bool hasOwner = false;
  bool attached = false;
  std::string ownerDigest;  // the owner check value, kept to check the owner of every further open
  std::string ownerSalt_;   // empty in a security file of the store before owner keys
  std::string fileIdentity_;
  int opens = 0;  // positions sharing this attachment

  // Per key: equal, at-or-after, first, last, after; for key 1 (duplicates), afterSame walks on
  // among the rows of the same key and after then takes the greater keys.
  struct KeyStatements {
    Statement equal, atOrAfter, first, last, after, afterSame;
  };
  KeyStatements keys[2];
  Statement byId, insert, update, updateContent, remove;
  // The text-field scans prepared so far, by field (offset, width).
  std::map<std::pair<uint32_t, uint32_t>, Statement> textScans;
  // The byte-field scans prepared so far, by index name.
  std::map<std::string, Statement> fieldScans;
};

class SqliteEngine final : public Engine {
 public:
  ~SqliteEngine() override { Stop(); }

  Status Start(const EngineOptions& options) override {
    if (db_) return kStatusSuccess;
    options_ = options;
    if (!KeepsMultiFileCommitsAtomic(options_.journalMode))
      options_.journalMode = kDefaultJournalMode;
    vfs_ = PrivateVfs();
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    // The anchor is an empty main database beside the data files: SQLite names the journal of a
    // commit that spans several files after it, which keeps such commits atomic. Where it cannot be
    // made (a read-only directory) an in-memory main database serves, and reads still work.
    const std::string anchor = options.anchorDirectory + kAnchorName;
    RemoveOrphanSuperJournals(options.anchorDirectory, vfs_);
    if (!FileExists(anchor)) (void)CreatePrivateFile(anchor);
    int rc = sqlite3_open_v2(FileUri(anchor, "rwc").c_str(), &db_, flags, vfs_);
    if (rc != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
      rc = sqlite3_open_v2(":memory:", &db_, flags, vfs_);
      if (rc != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return FromSqlite(rc);
      }
    }
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, options.busyTimeoutMs);
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 125);
    return kStatusSuccess;
  }

  void Stop() override {
    if (!db_) return;
    // An open transaction is abandoned, not kept.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    begun_ = false;
    lost_ = kStatusSuccess;
    while (!files_.empty()) {
      files_.back()->opens = 1;
      Close(files_.back().get());
    }
    sqlite3_close(db_);
    db_ = nullptr;
  }

  Status Create(const std::string& path, const FileLayout& layout,
                std::span<const uint8_t> description) override {
    if (!db_) return kStatusManagerInactive;
    // Built under a temporary name and renamed into place, so a failure leaves no half-made file
    // and the file it replaces stays whole until the new one is complete.
    const std::string temporary = path + ".new";
    ::unlink(temporary.c_str());
    RemoveSideFiles(temporary);
    // The file is made by us, so that it has our mode from its first moment (SQLite's own would be
    // readable by everyone); a file it replaces passes on its mode, without the bits for others.
    if (!CreatePrivateFile(temporary)) {
      return errno == EACCES || errno == EROFS ? kStatusFileAccessDenied
                                               : kStatusFileCreationIoError;
    }
    struct stat replaced;
    if (::stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode)) {
      ::chmod(temporary.c_str(), replaced.st_mode & 07770);
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(FileUri(temporary, "rw").c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, vfs_);
    Status status = kStatusSuccess;
    if (rc != SQLITE_OK) {
      status = rc == SQLITE_CANTOPEN
                   ? (errno == EACCES || errno == EROFS ? kStatusFileAccessDenied
                                                        : kStatusFileCreationIoError)
                   : FromSqlite(rc);
    } else {
      std::string schema =
          "BEGIN;"
          "CREATE TABLE vor_file(name TEXT PRIMARY KEY, value BLOB) WITHOUT ROWID;"
          "CREATE TABLE records(id INTEGER PRIMARY KEY, k0 BLOB NOT NULL UNIQUE, k1 BLOB, "
          "data BLOB NOT NULL);";
      if (layout.keys.size() > 1) schema += "CREATE INDEX records_k1 ON records(k1);";
      rc = sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(db, "INSERT INTO vor_file(name, value) VALUES (?1, ?2)", -1, &raw,
                                nullptr);
        Statement insert(raw);
        if (rc == SQLITE_OK) {
          sqlite3_bind_text(raw, 1, "format", -1, SQLITE_STATIC);
          sqlite3_bind_text(raw, 2, kFormatName, -1, SQLITE_STATIC);
          rc = sqlite3_step(raw);
          if (rc == SQLITE_DONE) {
            sqlite3_reset(raw);
            sqlite3_bind_text(raw, 1, "description", -1, SQLITE_STATIC);
            sqlite3_bind_blob(raw, 2, description.data(), static_cast<int>(description.size()),
                              SQLITE_STATIC);
            rc = sqlite3_step(raw);
          }
          if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
      }
      if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK)
        status =
            FromSqlite(rc) == kStatusFileNotFound ? kStatusFileCreationIoError : FromSqlite(rc);
    }
    if (sqlite3_close(db) != SQLITE_OK && status == kStatusSuccess) status = kStatusIoError;
    if (status == kStatusSuccess && std::rename(temporary.c_str(), path.c_str()) != 0) {
      status = errno == ENOSPC ? kStatusDiskFull : kStatusFileCreationIoError;
    }
    if (status != kStatusSuccess) {
      ::unlink(temporary.c_str());
      RemoveSideFiles(temporary);
      return status;
    }
    RemoveSideFiles(path);  // a journal of the replaced file must never meet the new one
    (void)layout;
    return kStatusSuccess;
  }

  Status Open(const std::string& path, std::string_view owner, const FileLayout& expected,
              EngineFile** result) override {
    if (!db_) return kStatusManagerInactive;
    if (!FileExists(path)) return kStatusFileNotFound;
    // Every position on one file shares one attachment: a second attachment of the same file
    // could not join a transaction already begun, and would make the transaction reserve the file
    // twice.
    for (auto& open : files_) {
      if (open->path_ != path) continue;
      if (!(open->layout_ == expected)) return kStatusNotAStoreFile;
      if (const Status status = CheckOwner(*open, owner); status != kStatusSuccess) return status;
      ++open->opens;
      *result = open.get();
      return kStatusSuccess;
    }
    if (!sqlite3_get_autocommit(db_)) return kStatusTransactionActive;
    auto file = std::make_unique<SqliteFile>(path, "f" + std::to_string(++schemaCounter_));
    file->generation_ = &generations_[path];
    Status status = Attach(*file);
    if (status == kStatusSuccess) status = ReadDescription(*file, owner);
    // The kind of file comes before its owner: a file of another kind is refused as such even when
    // it has an owner name (a security file copied over another), and its layout is never used for
    // a record buffer. A 51 given before the layout was read stays a 51.
    const bool layoutRead = !file->layout_.keys.empty();
    if ((status == kStatusSuccess || (status == kStatusInvalidOwner && layoutRead)) &&
        !(file->layout_ == expected)) {
      status = kStatusNotAStoreFile;
    }
    if (status == kStatusSuccess) status = PrepareStatements(*file);
    if (status != kStatusSuccess) {
      Detach(*file);
      return status;
    }
    file->opens = 1;
    *result = file.get();
    files_.push_back(std::move(file));
    return kStatusSuccess;
  }

  void Remove(const std::string& path) override {
    ::unlink(path.c_str());
    RemoveSideFiles(path);
  }

  Status Replace(const std::string& from, const std::string& to) override {
    // A journal of the replaced file must never meet the new one.
    RemoveSideFiles(to);
    if (std::rename(from.c_str(), to.c_str()) != 0) {
      return errno == ENOSPC ? kStatusDiskFull : kStatusFileCreationIoError;
    }
    RemoveSideFiles(from);
    return kStatusSuccess;
  }

  Status Close(EngineFile* engineFile) override {
    for (auto it = files_.begin(); it != files_.end(); ++it) {
      if (it->get() != engineFile) continue;
      if ((*it)->opens > 1) {
        --(*it)->opens;
        return kStatusSuccess;
      }
      if (!sqlite3_get_autocommit(db_)) return kStatusTransactionActive;
      Status status = Detach(**it);
      files_.erase(it);
      return status;
    }
    return kStatusFileNotOpen;
  }

  Status SetOwner(EngineFile* engineFile, std::string_view owner) override {
    auto* file = static_cast<SqliteFile*>(engineFile);
    if (file->hasOwner) return kStatusOwnerAlreadySet;
    if (const Status refused = Refused(); refused != kStatusSuccess) return refused;
    OwnerRows rows;
    if (const Status status = MakeOwnerRows(owner, &rows); status != kStatusSuccess) return status;
    const std::string& salt = rows.salt;
    const std::string& identity = rows.identity;
    const std::string& check = rows.check;
    // The rows go in together: a file never holds a check value without its salt.
    if (const Status status = InsertMetadata(
            *file, {{"owner-salt", salt}, {"owner-file", identity}, {"owner", check}});
        status != kStatusSuccess) {
      return status;
    }
    file->hasOwner = true;
    file->ownerDigest = check;
    file->ownerSalt_ = salt;
    file->fileIdentity_ = identity;
    return kStatusSuccess;
  }

  Status FindEqual(EngineFile* f, int key, const std::string& encoded, Row* row) override {
    return FindKey(*static_cast<SqliteFile*>(f), key, encoded, /*exact=*/true, row);
  }

  Status FindAtOrAfter(EngineFile* f, int key, const std::string& encoded, Row* row) override {
    return FindKey(*static_cast<SqliteFile*>(f), key, encoded, /*exact=*/false, row);
  }

  Status FindFirst(EngineFile* f, int key, Row* row) override {
    return FindEnd(*static_cast<SqliteFile*>(f), key, /*last=*/false, row);
  }

  Status FindLast(EngineFile* f, int key, Row* row) override {
    return FindEnd(*static_cast<SqliteFile*>(f), key, /*last=*/true, row);
  }

  Status FindById(EngineFile* f, int64_t id, Row* row) override {
    auto* file = static_cast<SqliteFile*>(f);
    if (const Status refused = Refused(); refused != kStatusSuccess) return refused;
    sqlite3_stmt* s = file->byId.get();
    ResetGuard reset(s);
    sqlite3_bind_int64(s, 1, id);
    return StepRow(*file, s, row, kStatusKeyNotFound);
  }

  Status ScanAfter(EngineFile* f, int key, const std::string& encoded, int64_t id, size_t limit,
                   RowBatch* batch) override {
    auto* file = static_cast<SqliteFile*>(f);
    if (const Status refused = Refused(); refused != kStatusSuccess) return refused;
    batch->ids.clear();
    batch->data.clear();
    batch->data.reserve(limit * file->layout_.recordLength);
    // Key 0 is unique: what follows a key is the next key. Key 1 first finishes the rows of its
    // own key, in id order.
    if (key == 1) {
      const Status status =
          StepBatch(*file, file->keys[1].afterSame.get(), encoded, id, limit, batch);
      if (status != kStatusSuccess || batch->ids.size() >= limit) return status;
    }
    return StepBatch(*file, file->keys[key].after.get(), encoded, id, limit - batch->ids.size(),
                     batch);
  }

  // Appends up to limit rows of one of the after statements to batch.
  Status StepBatch(const SqliteFile& file, sqlite3_stmt* s, const std::string& encoded, int64_t id,
                   size_t limit, RowBatch* batch) {
    ResetGuard reset(s);
    sqlite3_bind_blob(s, 1, encoded.data(), static_cast<int>(encoded.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 2, id);
    sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(limit));
    const size_t length = file.layout_.recordLength;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      if (static_cast<size_t>(sqlite3_column_bytes(s, 1)) != length) return kStatusNotAStoreFile;
      batch->ids.push_back(sqlite3_column_int64(s, 0));
      batch->data.append(static_cast<const char*>(sqlite3_column_blob(s, 1)), length);
    }
    return rc == SQLITE_DONE ? kStatusSuccess : Failed(rc);
  }

  Status Insert(EngineFile* f, const uint8_t* record, int64_t* id) override {
    auto* file = static_cast<SqliteFile*>(f);
    if (const Status refused = Refused(); refused != kStatusSuccess) return refused;
    sqlite3_stmt* s = file->insert.get();
    ResetGuard reset(s);
    const std::string k0 = EncodeKey(file->layout_.keys[0], record);
    sqlite3_bind_blob(s, 1, k0.data(), static_cast<int>(k0.size()), SQLITE_STATIC);
    std::string k1;
    if (file->layout_.keys.size() > 1) k1 = EncodeKey(file->layout_.keys[1], record);
    BindKey1AndRecord(s, *file, k1, record);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) return Failed(rc);
    *id = sqlite3_last_insert_rowid(db_);
    ++*file->generation_;
    return kStatusSuccess;
  }

  Status Update(EngineFile* f, int64_t id, const uint8_t* record, bool* keysMoved) override {
    auto* file = static_cast<SqliteFile*>(f);
    std::string k1;
    const bool twoKeys = file->layout_.keys.size() > 1;
    if (twoKeys) k1 = EncodeKey(file->layout_.keys[1], record);
    if (const Status refused = Refused(); refused != kStatusSuccess) return refused;
    // First as a change of content only (key 0 never changes; key 1 as it was), which leaves every
    // order as it is; only when key 1 moved, the full update.
    {
      sqlite3_stmt* s = file->updateContent.get();
      ResetGuard reset(s);
      sqlite3_bind_int64(s, 1, id);
      BindKey1AndRecord(s, *file, k1, record);
      const int rc = sqlite3_step(s);
      if (rc != SQLITE_DONE) return Failed(rc);
      if (sqlite3_changes(db_) == 1) {
        *keysMoved = false;
        return kStatusSuccess;
      }
    }
    sqlite3_stmt* s = file->update.get();
    ResetGuard reset(s);
    sqlite3_bind_int64(s, 1, id);
    BindKey1AndRecord(s, *file, k1, record);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) return Failed(rc);
    ++*file->generation_;
    *keysMoved = true;
    return sqlite3_changes(db_) == 1 ? kStatusSuccess : kStatusInvalidPositioning;
  }

  Status Delete(EngineFile* f, int64_t id) override {
    auto* file = static_cast<SqliteFile*>(f);
    if (const Status refused = Refused(); refused != kStatusSuccess) return refused;
    sqlite3_stmt* s = file->remove.get();
    ResetGuard reset(s);
    sqlite3_bind_int64(s, 1, id);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) return Failed(rc);
    ++*file->generation_;
    return sqlite3_changes(db_) == 1 ? kStatusSuccess : kStatusInvalidPositioning;
  }

  Status IndexTextField(EngineFile* f, TextField field) override {
    auto* file = static_cast<SqliteFile*>(f);
    if (field.width == 0) return kStatusInvalidKeyLength;
    if (field.offset + field.width > file->layout_.recordLength) return kStatusInvalidKeyPosition;
    // Made outside transactions only: a failed index must never abandon a caller's posting.
    if (begun_ || !sqlite3_get_autocommit(db_)) return kStatusTransactionActive;
    // The index lives in the file's own schema; its table is named without the schema there.
    const std::string sql = "CREATE INDEX IF NOT EXISTS " + file->schema_ + "." +
                            TextIndexName(field) + " ON records(" + TextExpression(field) + ", k0)";
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? kStatusSuccess : Failed(rc);
  }

  Status ScanTextEqual(EngineFile* f, TextField field, std::string_view text,
                       const std::string& afterKey0, size_t limit, RowBatch* batch) override {
    auto* file = static_cast<SqliteFile*>(f);
    batch->ids.clear();
    batch->data.clear();
    if (field.width == 0) return kStatusInvalidKeyLength;
    if (field.offset + field.width > file->layout_.recordLength) return kStatusInvalidKeyPosition;
    if (const Status refused = Refused(); refused != kStatusSuccess) return refused;
    Statement& statement = file->textScans[{field.offset, field.width}];
    if (!statement) {
      // The same expression as the index's, so the planner finds the index by it.
      const Status prepared =
          Prepare("SELECT id, data FROM " + file->schema_ + ".records WHERE " +
                      TextExpression(field) + " = ?1 AND k0 > ?2 ORDER BY k0 LIMIT ?3",
                  &statement);
      if (prepared != kStatusSuccess) {
        file->textScans.erase({field.offset, field.width});
        return prepared;
      }
    }
    sqlite3_stmt* s = statement.get();
    ResetGuard reset(s);
    // A zero-length blob, never NULL, for the empty text and the scan from the first row.
    static const char kNothing = 0;
    sqlite3_bind_blob(s, 1, text.empty() ? &kNothing : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
    sqlite3_bind_blob(s, 2, afterKey0.empty() ? &kNothing : afterKey0.data(),
                      static_cast<int>(afterKey0.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(limit));
    const size_t length = file->layout_.recordLength;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      if (static_cast<size_t>(sqlite3_column_bytes(s, 1)) != length) return kStatusNotAStoreFile;
      batch->ids.push_back(sqlite3_column_int64(s, 0));
      batch->data.append(static_cast<const char*>(sqlite3_column_blob(s, 1)), length);
    }
    return rc == SQLITE_DONE ? kStatusSuccess : Failed(rc);
  }

  Status IndexField(EngineFile* f, const FieldIndex& index) override {
    auto* file = static_cast<SqliteFile*>(f);
    if (const Status invalid = CheckFieldIndex(*file, index); invalid != kStatusSuccess) {
      return invalid;
    }
    // Made outside transactions only: a failed index must never abandon a caller's posting.
    if (begun_ || !sqlite3_get_autocommit(db_)) return kStatusTransactionActive;
    std::string sql = "CREATE INDEX IF NOT EXISTS " + file->schema_ + "." + FieldIndexName(index) +
                      " ON records(" + BytesExpression(index.field) + ", k0)";
    const std::string rows = ZeroCondition(index);
    if (!rows.empty()) sql += " WHERE " + rows;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? kStatusSuccess : Failed(rc);
  }

  Status ScanFieldEqual(EngineFile* f, const FieldIndex& index, std::string_view value,
                        const std::string& afterKey0, size_t limit, RowBatch* batch) override {
    auto* file = static_cast<SqliteFile*>(f);
    batch->ids.clear();
    batch->data.clear();
    if (const Status invalid = CheckFieldIndex(*file, index); invalid != kStatusSuccess) {
      return invalid;
    }
    if (const Status refused = Refused(); refused != kStatusSuccess) return refused;
    const std::string name = FieldIndexName(index);
    Statement& statement = file->fieldScans[name];
    if (!statement) {
      // The index's own expression and row condition, so the planner finds the index by them.
      std::string sql = "SELECT id, data FROM " + file->schema_ + ".records WHERE " +
                        BytesExpression(index.field) + " = ?1 AND k0 > ?2";
      const std::string rows = ZeroCondition(index);
      if (!rows.empty()) sql += " AND " + rows;
      sql += " ORDER BY k0 LIMIT ?3";
      const Status prepared = Prepare(sql, &statement);
      if (prepared != kStatusSuccess) {
        file->fieldScans.erase(name);
        return prepared;
      }
    }
    sqlite3_stmt* s = statement.get();
    ResetGuard reset(s);
    // Zero-length blobs, never NULL, for an empty value and the scan from the first row.
    static const char kNothing = 0;
    sqlite3_bind_blob(s, 1, value.empty() ? &kNothing : value.data(),
                      static_cast<int>(value.size()), SQLITE_STATIC);
    sqlite3_bind_blob(s, 2, afterKey0.empty() ? &kNothing : afterKey0.data(),
                      static_cast<int>(afterKey0.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(limit));
    const size_t length = file->layout_.recordLength;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      if (static_cast<size_t>(sqlite3_column_bytes(s, 1)) != length) return kStatusNotAStoreFile;
      batch->ids.push_back(sqlite3_column_int64(s, 0));
      batch->data.append(static_cast<const char*>(sqlite3_column_blob(s, 1)), length);
    }
    return rc == SQLITE_DONE ? kStatusSuccess : Failed(rc);
  }

  Status Begin() override {
    if (!db_) return kStatusManagerInactive;
    if (begun_ || !sqlite3_get_autocommit(db_)) return kStatusTransactionActive;
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FromSqlite(rc);
    begun_ = true;
    lost_ = kStatusSuccess;
    return kStatusSuccess;
  }

  Status Commit() override {
    if (!db_ || !begun_) return kStatusTransactionActive;
    const Status lost = TakeLost();
    begun_ = false;
    if (lost != kStatusSuccess) return lost;
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return kStatusSuccess;
    // SQLite rolls every file back itself when a commit fails midway (the journals of a commit
    // over several files point to one super-journal until all are written); a commit that could
    // not even start (a reader holding a file) is abandoned here, so none stays half-applied.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    BumpAllGenerations();
    const Status status = FromSqlite(rc);
    return status == kStatusIoError ? kStatusEndAbortTransactionError : status;
  }

  Status Rollback() override {
    if (!db_ || !begun_) return kStatusTransactionActive;
    const Status lost = TakeLost();
    begun_ = false;
    if (lost != kStatusSuccess) return kStatusSuccess;  // rolled back already
    const int rc = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    BumpAllGenerations();
    return rc == SQLITE_OK ? kStatusSuccess : FromSqlite(rc);
  }

  bool inTransaction() const override { return db_ && begun_; }

 private:
  // A statement may run: 0, or the status that ended the transaction the caller is still in. Once
  // SQLite has ended a transaction on its own (a full disk or an I/O error rolls it back), a
  // statement would run in autocommit and keep its change alone; every statement is refused
  // instead until the caller ends the transaction, and the commit reports the failure.
  Status Refused() {
    if (!begun_) return kStatusSuccess;
    if (lost_ == kStatusSuccess && sqlite3_get_autocommit(db_)) {
      lost_ = kStatusEndAbortTransactionError;
      BumpAllGenerations();
    }
    return lost_;
  }

  // The status of a statement that failed with rc. Inside a transaction every failure but a
  // duplicate key (which changes nothing, and which callers expect) abandons the whole
  // transaction, whether or not SQLite has ended it already: a failed step of a posting must never
  // leave the rest of it to be committed.
  Status Failed(int rc) {
    const Status status = FromSqlite(rc);
    if (!begun_ || lost_ != kStatusSuccess || status == kStatusDuplicateKey) return status;
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    lost_ = status;
    BumpAllGenerations();
    return status;
  }

  // The text of a field as SQL over the record blob: its bytes up to the first zero, as a blob, so
  // that it compares byte by byte. Offsets are 1-based in SQL.
  static std::string TextExpression(TextField field) {
    const std::string whole = "substr(data, " + std::to_string(field.offset + 1) + ", " +
                              std::to_string(field.width) + ")";
    return "substr(" + whole + ", 1, CASE WHEN instr(" + whole + ", x'00') > 0 THEN instr(" +
           whole + ", x'00') - 1 ELSE " + std::to_string(field.width) + " END)";
  }

  static std::string TextIndexName(TextField field) {
    return "records_text_" + std::to_string(field.offset) + "_" + std::to_string(field.width);
  }

  // A byte field as SQL over the record blob.
  static std::string BytesExpression(ByteField field) {
    return "substr(data, " + std::to_string(field.offset + 1) + ", " + std::to_string(field.width) +
           ")";
  }

  // The rows of a field index as SQL: each zero field equal to its width of zero bytes. The same
  // text in the index and in its scans (empty when the index holds every row).
  static std::string ZeroCondition(const FieldIndex& index) {
    std::string sql;
    for (const ByteField& zero : index.zeroFields) {
      if (!sql.empty()) sql += " AND ";
      sql += BytesExpression(zero) + " = x'" + std::string(2 * size_t{zero.width}, '0') + "'";
    }
    return sql;
  }

  static std::string FieldIndexName(const FieldIndex& index) {
    std::string name = "records_field_" + std::to_string(index.field.offset) + "_" +
                       std::to_string(index.field.width);
    for (const ByteField& zero : index.zeroFields) {
      name += "_z" + std::to_string(zero.offset) + "_" + std::to_string(zero.width);
    }
    return name;
  }

  // 0 when every field of the index lies inside the file's records.
  static Status CheckFieldIndex(const SqliteFile& file, const FieldIndex& index) {
    auto check = [&file](ByteField field) {
      if (field.width == 0) return kStatusInvalidKeyLength;
      if (field.offset + field.width > file.layout_.recordLength) return kStatusInvalidKeyPosition;
      return kStatusSuccess;
    };
    if (const Status status = check(index.field); status != kStatusSuccess) return status;
    for (const ByteField& zero : index.zeroFields) {
      if (const Status status = check(zero); status != kStatusSuccess) return status;
    }
    return kStatusSuccess;
  }

  // The status that ended the transaction (0 if none did), forgotten for the next transaction.
  Status TakeLost() {
    const Status lost = Refused();
    lost_ = kStatusSuccess;
    return lost;
  }

  // The record of the key equal to encoded (exact) or the first at or after it: 4 or 9 when there
  // is none.
  Status FindKey(SqliteFile& file, int key, const std::string& encoded, bool exact, Row* row) {
    const Status none = exact ? kStatusKeyNotFound : kStatusEndOfFile;
    if (const Status refused = Refused(); refused != kStatusSuccess) return refused;
    sqlite3_stmt* s = exact ? file.keys[key].equal.get() : file.keys[key].atOrAfter.get();
    ResetGuard reset(s);
    sqlite3_bind_blob(s, 1, encoded.data(), static_cast<int>(encoded.size()), SQLITE_STATIC);
    return StepRow(file, s, row, none);
  }

  // The first or the last record in the order of key: 9 in an empty file.
  Status FindEnd(SqliteFile& file, int key, bool last, Row* row) {
    if (const Status refused = Refused(); refused != kStatusSuccess) return refused;
    sqlite3_stmt* s = last ? file.keys[key].last.get() : file.keys[key].first.get();
    ResetGuard reset(s);
    return StepRow(file, s, row, kStatusEndOfFile);
  }

  void BumpAllGenerations() {
    for (auto& file : files_) ++*file->generation_;
  }

  Status Attach(SqliteFile& file) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "ATTACH DATABASE ?1 AS ?2", -1, &raw, nullptr);
    Statement attach(raw);
    if (rc != SQLITE_OK) return FromSqlite(rc);
    const std::string uri = FileUri(file.path_, "rw");
    sqlite3_bind_text(raw, 1, uri.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(raw, 2, file.schema_.c_str(), -1, SQLITE_STATIC);
    rc = sqlite3_step(raw);
    if (rc != SQLITE_DONE) {
      const Status status = FromSqlite(rc);
      return status == kStatusFileNotFound ? kStatusFileAccessDenied : status;
    }
    file.attached = true;
    const std::string pragmas = "PRAGMA " + file.schema_ + ".journal_mode=" + options_.journalMode +
                                ";PRAGMA " + file.schema_ + ".synchronous=" + options_.synchronous;
    rc = sqlite3_exec(db_, pragmas.c_str(), nullptr, nullptr, nullptr);
    // A read-only file refuses a change of journal mode; reading it still works.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY) return FromSqlite(rc);
    return kStatusSuccess;
  }

  Status Detach(SqliteFile& file) {
    for (auto& key : file.keys) key = {};
    file.byId.reset();
    file.insert.reset();
    file.update.reset();
    file.updateContent.reset();
    file.remove.reset();
    file.textScans.clear();
    file.fieldScans.clear();
    if (!file.attached) return kStatusSuccess;
    file.attached = false;
    const std::string sql = "DETACH DATABASE " + file.schema_;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? kStatusSuccess : FromSqlite(rc);
  }

  Status ReadDescription(SqliteFile& file, std::string_view owner) {
    const std::string sql = "SELECT name, value FROM " + file.schema_ + ".vor_file";
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) {
      const Status status = FromSqlite(rc);
      return status == kStatusIoError ? kStatusNotAStoreFile : status;
    }
    bool formatSeen = false;
    bool layoutSeen = false;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
      const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
      const auto* value = static_cast<const uint8_t*>(sqlite3_column_blob(raw, 1));
      const size_t size = static_cast<size_t>(sqlite3_column_bytes(raw, 1));
      if (name == "format") {
        formatSeen = std::string(reinterpret_cast<const char*>(value), size) == kFormatName;
      } else if (name == "description") {
        layoutSeen = ParseFileDescription({value, size}, &file.layout_) == kStatusSuccess;
      } else if (name == "owner") {
        file.ownerDigest.assign(reinterpret_cast<const char*>(value), size);
        file.hasOwner = true;
      } else if (name == "owner-salt") {
        file.ownerSalt_.assign(reinterpret_cast<const char*>(value), size);
      } else if (name == "owner-file") {
        file.fileIdentity_.assign(reinterpret_cast<const char*>(value), size);
      }
    }
    if (rc != SQLITE_DONE) {
      const Status status = FromSqlite(rc);
      return status == kStatusIoError ? kStatusNotAStoreFile : status;
    }
    if (!formatSeen || !layoutSeen || file.layout_.keys.size() > 2) return kStatusNotAStoreFile;
    // An owner row removed from a protected file leaves its salt behind: never an unowned file.
    if (!file.hasOwner && !file.ownerSalt_.empty()) return kStatusInvalidOwner;
    return CheckOwner(file, owner);
  }

  // Whether owner opens the file: an unprotected file only with none, a protected one only with
  // the owner name whose owner key gives its check value (a file of the store before owner keys:
  // whose fast digest it kept). 0, 51, or the status of the key derivation.
  static Status CheckOwner(const SqliteFile& file, std::string_view owner) {
    return CheckFileOwner(file.hasOwner, file.ownerSalt_, file.ownerDigest, owner);
  }

  // Adds rows to the file's own table, all or none.
  Status InsertMetadata(SqliteFile& file,
                        std::initializer_list<std::pair<const char*, std::string>> rows) {
    {
      const int rc = sqlite3_exec(db_, "SAVEPOINT vor_owner", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return FromSqlite(rc);
    }
    const std::string sql =
        "INSERT INTO " + file.schema_ + ".vor_file(name, value) VALUES (?1, ?2)";
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr);
    Statement statement(raw);
    for (const auto& [name, value] : rows) {
      if (rc != SQLITE_OK) break;
      sqlite3_reset(raw);
      sqlite3_bind_text(raw, 1, name, -1, SQLITE_STATIC);
      sqlite3_bind_blob(raw, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
      rc = sqlite3_step(raw);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    statement.reset();
    if (rc == SQLITE_OK) {
      rc = sqlite3_exec(db_, "RELEASE vor_owner", nullptr, nullptr, nullptr);
    } else {
      sqlite3_exec(db_, "ROLLBACK TO vor_owner; RELEASE vor_owner", nullptr, nullptr, nullptr);
    }
    return rc == SQLITE_OK ? kStatusSuccess : FromSqlite(rc);
  }

  Status Prepare(const std::string& sql, Statement* out) {
    sqlite3_stmt* raw = nullptr;
    const int rc =
        sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out->reset(raw);
    if (rc == SQLITE_OK) return kStatusSuccess;
    const Status status = FromSqlite(rc);
    return status == kStatusIoError ? kStatusNotAStoreFile : status;
  }

  Status PrepareStatements(SqliteFile& file) {
    const std::string cache =
        "PRAGMA " + file.schema_ + ".cache_size=-" + std::to_string(kPageCacheKib);
    if (const int rc = sqlite3_exec(db_, cache.c_str(), nullptr, nullptr, nullptr);
        rc != SQLITE_OK) {
      return FromSqlite(rc);
    }
    const std::string table = file.schema_ + ".records";
    const std::string columns = "SELECT id, data FROM " + table;
    Status status = kStatusSuccess;
    auto prepare = [&](const std::string& sql, Statement* out) {
      if (status == kStatusSuccess) status = Prepare(sql, out);
    };
    prepare(columns + " WHERE k0 = ?1", &file.keys[0].equal);
    prepare(columns + " WHERE k0 >= ?1 ORDER BY k0 LIMIT 1", &file.keys[0].atOrAfter);
    prepare(columns + " ORDER BY k0 LIMIT 1", &file.keys[0].first);
    prepare(columns + " ORDER BY k0 DESC LIMIT 1", &file.keys[0].last);
    prepare(columns + " WHERE k0 > ?1 ORDER BY k0 LIMIT ?3", &file.keys[0].after);
    if (file.layout_.keys.size() > 1) {
      prepare(columns + " WHERE k1 = ?1 ORDER BY k1, id LIMIT 1", &file.keys[1].equal);
      prepare(columns + " WHERE k1 >= ?1 ORDER BY k1, id LIMIT 1", &file.keys[1].atOrAfter);
      prepare(columns + " ORDER BY k1, id LIMIT 1", &file.keys[1].first);
      prepare(columns + " ORDER BY k1 DESC, id DESC LIMIT 1", &file.keys[1].last);
      // Two plain ranges rather than the row value (k1, id) > (?1, ?2): SQLite seeks that one by k1
      // alone and steps over every earlier row of the same key, so a walk among many duplicates
      // (bills of one due date, categories of one level) went quadratic.
      prepare(columns + " WHERE k1 = ?1 AND id > ?2 ORDER BY id LIMIT ?3", &file.keys[1].afterSame);
      prepare(columns + " WHERE k1 > ?1 ORDER BY k1, id LIMIT ?3", &file.keys[1].after);
    }
    prepare(columns + " WHERE id = ?1", &file.byId);
    prepare("INSERT INTO " + table + "(k0, k1, data) VALUES (?1, ?2, ?3)", &file.insert);
    prepare("UPDATE " + table + " SET k1 = ?2, data = ?3 WHERE id = ?1", &file.update);
    prepare(file.layout_.keys.size() > 1
                ? "UPDATE " + table + " SET data = ?3 WHERE id = ?1 AND k1 = ?2"
                : "UPDATE " + table + " SET data = ?3 WHERE id = ?1",
            &file.updateContent);
    prepare("DELETE FROM " + table + " WHERE id = ?1", &file.remove);
    return status;
  }

  // Binds key 1 as parameter 2 (NULL in a file of one key) and the record as parameter 3 of an
  // insert or update; both must outlive the step.
  static void BindKey1AndRecord(sqlite3_stmt* s, const SqliteFile& file, const std::string& key1,
                                const uint8_t* record) {
    if (file.layout_.keys.size() > 1) {
      sqlite3_bind_blob(s, 2, key1.data(), static_cast<int>(key1.size()), SQLITE_STATIC);
    } else {
      sqlite3_bind_null(s, 2);
    }
    sqlite3_bind_blob(s, 3, record, file.layout_.recordLength, SQLITE_STATIC);
  }

  Status StepRow(const SqliteFile& file, sqlite3_stmt* s, Row* row, Status none) {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return none;
    if (rc != SQLITE_ROW) return Failed(rc);
    const size_t length = file.layout_.recordLength;
    // A record of another length is not a record of this file: refused, never cut or padded.
    if (static_cast<size_t>(sqlite3_column_bytes(s, 1)) != length) return kStatusNotAStoreFile;
    row->id = sqlite3_column_int64(s, 0);
    row->data.assign(static_cast<const char*>(sqlite3_column_blob(s, 1)), length);
    return kStatusSuccess;
  }

  sqlite3* db_ = nullptr;
  const char* vfs_ = nullptr;  // the private VFS, or nullptr for the system's default
  EngineOptions options_;
  uint64_t schemaCounter_ = 0;
  std::map<std::string, uint64_t> generations_;  // node-based: addresses stay valid
  bool begun_ = false;            // a transaction of ours is open (or was, until SQLite ended it)
  Status lost_ = kStatusSuccess;  // what ended that transaction before its caller did
  std::vector<std::unique_ptr<SqliteFile>> files_;
};

}  // namespace

std::unique_ptr<Engine> MakeSqliteEngine() { return std::make_unique<SqliteEngine>(); }

}  // namespace vor::store
