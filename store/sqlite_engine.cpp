// The SQLite engine: every data file is an SQLite database holding one table of whole records plus
// one byte-comparable column per key; one connection attaches all open files, so one transaction
// spans them.
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "record_cipher.h"

namespace vor::store {
namespace {

constexpr const char* kFormatName = "orvana-store 1";
constexpr const char* kAnchorName = "VOR0300.TXN";
// A file is mirrored for a transaction only up to this many records.
constexpr int64_t kMirrorLimit = 100000;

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
  SqliteFile(std::string path, std::string schema) : path_(std::move(path)), schema_(std::move(schema)) {}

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
  int opens = 0;            // positions sharing this attachment

  // Inside a transaction a file that a bulk job updates is mirrored in memory: its reads are served
  // from the mirror and its content-only updates collect there, written back before the commit (or
  // before any insert, delete or key change). Nobody else can write while the transaction lasts,
  // so the mirror is exact.
  struct Mirror {
    std::unordered_map<int64_t, std::string> rows;
    std::vector<std::pair<std::string, int64_t>> index[2];  // (encoded key, id) in order
    std::unordered_set<int64_t> dirty;
  };
  std::unique_ptr<Mirror> mirror;

  // Per key: equal, at-or-after, first, last, after.
  struct KeyStatements {
    Statement equal, atOrAfter, first, last, after;
  };
  KeyStatements keys[2];
  Statement byId, insert, update, updateContent, remove;
};

class SqliteEngine final : public Engine {
 public:
  ~SqliteEngine() override { Stop(); }

  Status Start(const EngineOptions& options) override {
    if (db_) return kStatusSuccess;
    options_ = options;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI |
                      SQLITE_OPEN_NOMUTEX;
    // The anchor is an empty main database beside the data files: SQLite names the journal of a
    // commit that spans several files after it, which keeps such commits atomic. Where it cannot be
    // made (a read-only directory) an in-memory main database serves, and reads still work.
    const std::string anchor = options.anchorDirectory + kAnchorName;
    int rc = sqlite3_open_v2(FileUri(anchor, "rwc").c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
      rc = sqlite3_open_v2(":memory:", &db_, flags, nullptr);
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
    for (auto& file : files_) file->mirror.reset();  // an open transaction is abandoned, not kept
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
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
    // Built under a temporary name and renamed into place, so a failure leaves no half-made file and
    // the file it replaces stays whole until the new one is complete.
    const std::string temporary = path + ".new";
    ::unlink(temporary.c_str());
    RemoveSideFiles(temporary);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(FileUri(temporary, "rwc").c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    Status status = kStatusSuccess;
    if (rc != SQLITE_OK) {
      status = rc == SQLITE_CANTOPEN ? (errno == EACCES || errno == EROFS ? kStatusFileAccessDenied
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
      if (rc != SQLITE_OK) status = FromSqlite(rc) == kStatusFileNotFound ? kStatusFileCreationIoError
                                                                          : FromSqlite(rc);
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

  Status Open(const std::string& path, std::string_view owner, EngineFile** result) override {
    if (!db_) return kStatusManagerInactive;
    if (!FileExists(path)) return kStatusFileNotFound;
    // Every position on one file shares one attachment: a second attachment of the same file
    // could not join a transaction already begun, and would make the transaction reserve the file
    // twice.
    for (auto& open : files_) {
      if (open->path_ != path) continue;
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
      if ((*it)->opens <= 1) {
        if (const Status status = DropMirror(**it); status != kStatusSuccess) return status;
      }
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
    const std::string salt = OwnerSaltFor(owner);
    const std::string identity = NewFileIdentity();
    std::string check;
    if (const Status status = OwnerCheckValue(owner, salt, &check); status != kStatusSuccess) {
      return status;
    }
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
    if (ActiveMirror(*file)) return MirrorRow(*file, id, row);
    sqlite3_stmt* s = file->byId.get();
    ResetGuard reset(s);
    sqlite3_bind_int64(s, 1, id);
    return StepRow(*file, s, row, kStatusKeyNotFound);
  }

  Status ScanAfter(EngineFile* f, int key, const std::string& encoded, int64_t id, size_t limit,
                   RowBatch* batch) override {
    auto* file = static_cast<SqliteFile*>(f);
    if (ActiveMirror(*file)) {
      batch->ids.clear();
      batch->data.clear();
      const auto& index = file->mirror->index[key];
      // Key 0 is unique: what follows a key is the next key, whatever the id.
      const auto after = std::make_pair(encoded, key == 0 ? INT64_MAX : id);
      for (auto it = std::upper_bound(index.begin(), index.end(), after);
           it != index.end() && batch->ids.size() < limit; ++it) {
        batch->ids.push_back(it->second);
        batch->data += file->mirror->rows.at(it->second);
      }
      return kStatusSuccess;
    }
    sqlite3_stmt* s = file->keys[key].after.get();
    ResetGuard reset(s);
    batch->ids.clear();
    batch->data.clear();
    sqlite3_bind_blob(s, 1, encoded.data(), static_cast<int>(encoded.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 2, id);
    sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(limit));
    const size_t length = file->layout_.recordLength;
    batch->data.reserve(limit * length);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      if (static_cast<size_t>(sqlite3_column_bytes(s, 1)) != length) return kStatusIoError;
      batch->ids.push_back(sqlite3_column_int64(s, 0));
      batch->data.append(static_cast<const char*>(sqlite3_column_blob(s, 1)), length);
    }
    return rc == SQLITE_DONE ? kStatusSuccess : FromSqlite(rc);
  }

  Status Insert(EngineFile* f, const uint8_t* record, int64_t* id) override {
    auto* file = static_cast<SqliteFile*>(f);
    if (const Status status = DropMirror(*file); status != kStatusSuccess) return status;
    sqlite3_stmt* s = file->insert.get();
    ResetGuard reset(s);
    const std::string k0 = EncodeKey(file->layout_.keys[0], record);
    sqlite3_bind_blob(s, 1, k0.data(), static_cast<int>(k0.size()), SQLITE_STATIC);
    std::string k1;
    if (file->layout_.keys.size() > 1) k1 = EncodeKey(file->layout_.keys[1], record);
    BindKey1AndRecord(s, *file, k1, record);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) return FromSqlite(rc);
    *id = sqlite3_last_insert_rowid(db_);
    ++*file->generation_;
    return kStatusSuccess;
  }

  Status Update(EngineFile* f, int64_t id, const uint8_t* record, bool* keysMoved) override {
    auto* file = static_cast<SqliteFile*>(f);
    std::string k1;
    const bool twoKeys = file->layout_.keys.size() > 1;
    if (twoKeys) k1 = EncodeKey(file->layout_.keys[1], record);
    if (!sqlite3_get_autocommit(db_) && !ActiveMirror(*file)) BuildMirror(*file);
    if (ActiveMirror(*file)) {
      auto found = file->mirror->rows.find(id);
      if (found == file->mirror->rows.end()) return kStatusInvalidPositioning;
      const bool sameKey =
          !twoKeys ||
          EncodeKey(file->layout_.keys[1], reinterpret_cast<const uint8_t*>(found->second.data())) ==
              k1;
      if (sameKey) {
        found->second.assign(reinterpret_cast<const char*>(record), file->layout_.recordLength);
        file->mirror->dirty.insert(id);
        *keysMoved = false;
        return kStatusSuccess;
      }
      if (const Status status = DropMirror(*file); status != kStatusSuccess) return status;
    }
    // First as a change of content only (key 0 never changes; key 1 as it was), which leaves every
    // order as it is; only when key 1 moved, the full update.
    {
      sqlite3_stmt* s = file->updateContent.get();
      ResetGuard reset(s);
      sqlite3_bind_int64(s, 1, id);
      BindKey1AndRecord(s, *file, k1, record);
      const int rc = sqlite3_step(s);
      if (rc != SQLITE_DONE) return FromSqlite(rc);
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
    if (rc != SQLITE_DONE) return FromSqlite(rc);
    ++*file->generation_;
    *keysMoved = true;
    return sqlite3_changes(db_) == 1 ? kStatusSuccess : kStatusInvalidPositioning;
  }

  Status Delete(EngineFile* f, int64_t id) override {
    auto* file = static_cast<SqliteFile*>(f);
    if (const Status status = DropMirror(*file); status != kStatusSuccess) return status;
    sqlite3_stmt* s = file->remove.get();
    ResetGuard reset(s);
    sqlite3_bind_int64(s, 1, id);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) return FromSqlite(rc);
    ++*file->generation_;
    return sqlite3_changes(db_) == 1 ? kStatusSuccess : kStatusInvalidPositioning;
  }

  Status Begin() override {
    if (!db_) return kStatusManagerInactive;
    if (!sqlite3_get_autocommit(db_)) return kStatusTransactionActive;
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    begun_ = rc == SQLITE_OK;
    return rc == SQLITE_OK ? kStatusSuccess : FromSqlite(rc);
  }

  Status Commit() override {
    const bool begun = begun_;
    begun_ = false;
    if (!db_ || sqlite3_get_autocommit(db_)) {
      // A transaction that SQLite rolled back on its own (a full disk) must not pass for committed.
      for (auto& file : files_) file->mirror.reset();
      return begun ? kStatusEndAbortTransactionError : kStatusTransactionActive;
    }
    Status written = kStatusSuccess;
    for (auto& file : files_) {
      const Status status = DropMirror(*file);
      if (written == kStatusSuccess) written = status;
    }
    const int rc = written == kStatusSuccess
                       ? sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)
                       : SQLITE_ERROR;
    if (rc == SQLITE_OK) return kStatusSuccess;
    // A commit that cannot finish is abandoned whole rather than left hanging half-applied.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    BumpAllGenerations();
    if (written != kStatusSuccess) return written;
    return FromSqlite(rc) == kStatusIoError ? kStatusEndAbortTransactionError : FromSqlite(rc);
  }

  Status Rollback() override {
    begun_ = false;
    if (!db_ || sqlite3_get_autocommit(db_)) return kStatusTransactionActive;
    for (auto& file : files_) file->mirror.reset();
    const int rc = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    BumpAllGenerations();
    return rc == SQLITE_OK ? kStatusSuccess : FromSqlite(rc);
  }

  bool inTransaction() const override { return db_ && !sqlite3_get_autocommit(db_); }

 private:
  // The file's mirror while its transaction lasts; SQLite itself may have ended the transaction
  // (a full disk rolls it back), and then the mirror is gone too.
  bool ActiveMirror(SqliteFile& file) {
    if (file.mirror && sqlite3_get_autocommit(db_)) file.mirror.reset();
    return file.mirror != nullptr;
  }

  // The record of the key equal to encoded (exact) or the first at or after it, from the mirror
  // when there is one: 4 or 9 when there is none.
  Status FindKey(SqliteFile& file, int key, const std::string& encoded, bool exact, Row* row) {
    const Status none = exact ? kStatusKeyNotFound : kStatusEndOfFile;
    if (ActiveMirror(file)) {
      const auto& index = file.mirror->index[key];
      auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(encoded, INT64_MIN));
      if (it == index.end() || (exact && it->first != encoded)) return none;
      return MirrorRow(file, it->second, row);
    }
    sqlite3_stmt* s = exact ? file.keys[key].equal.get() : file.keys[key].atOrAfter.get();
    ResetGuard reset(s);
    sqlite3_bind_blob(s, 1, encoded.data(), static_cast<int>(encoded.size()), SQLITE_STATIC);
    return StepRow(file, s, row, none);
  }

  // The first or the last record in the order of key, from the mirror when there is one: 9 in an
  // empty file.
  Status FindEnd(SqliteFile& file, int key, bool last, Row* row) {
    if (ActiveMirror(file)) {
      const auto& index = file.mirror->index[key];
      if (index.empty()) return kStatusEndOfFile;
      return MirrorRow(file, last ? index.back().second : index.front().second, row);
    }
    sqlite3_stmt* s = last ? file.keys[key].last.get() : file.keys[key].first.get();
    ResetGuard reset(s);
    return StepRow(file, s, row, kStatusEndOfFile);
  }

  Status MirrorRow(const SqliteFile& file, int64_t id, Row* row) {
    auto found = file.mirror->rows.find(id);
    if (found == file.mirror->rows.end()) return kStatusKeyNotFound;
    row->id = id;
    row->data = found->second;
    return kStatusSuccess;
  }

  // Loads the file into memory for the rest of the transaction, when it is small enough; a file
  // too large for it is simply served by SQL.
  void BuildMirror(SqliteFile& file) {
    {
      const std::string sql = "SELECT count(*) FROM " + file.schema_ + ".records";
      sqlite3_stmt* raw = nullptr;
      if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return;
      }
      Statement count(raw);
      if (sqlite3_step(raw) != SQLITE_ROW || sqlite3_column_int64(raw, 0) > kMirrorLimit) return;
    }
    auto mirror = std::make_unique<SqliteFile::Mirror>();
    const size_t length = file.layout_.recordLength;
    const size_t keyCount = file.layout_.keys.size();
    const std::string sql = "SELECT id, data FROM " + file.schema_ + ".records";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
      sqlite3_finalize(raw);
      return;
    }
    Statement scan(raw);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
      if (static_cast<size_t>(sqlite3_column_bytes(raw, 1)) != length) return;
      const int64_t id = sqlite3_column_int64(raw, 0);
      const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(raw, 1));
      for (size_t k = 0; k < keyCount; ++k) {
        mirror->index[k].emplace_back(EncodeKey(file.layout_.keys[k], data), id);
      }
      mirror->rows.emplace(id, std::string(reinterpret_cast<const char*>(data), length));
    }
    if (rc != SQLITE_DONE) return;
    for (size_t k = 0; k < keyCount; ++k) std::sort(mirror->index[k].begin(), mirror->index[k].end());
    file.mirror = std::move(mirror);
  }

  // Writes the mirror's changed records back to the file and forgets the mirror.
  Status DropMirror(SqliteFile& file) {
    if (!file.mirror) return kStatusSuccess;
    std::unique_ptr<SqliteFile::Mirror> mirror = std::move(file.mirror);
    std::vector<int64_t> dirty(mirror->dirty.begin(), mirror->dirty.end());
    std::sort(dirty.begin(), dirty.end());
    sqlite3_stmt* s = file.updateContent.get();
    const bool twoKeys = file.layout_.keys.size() > 1;
    for (int64_t id : dirty) {
      ResetGuard reset(s);
      const std::string& data = mirror->rows.at(id);
      std::string k1;
      if (twoKeys) {
        k1 = EncodeKey(file.layout_.keys[1], reinterpret_cast<const uint8_t*>(data.data()));
        sqlite3_bind_blob(s, 2, k1.data(), static_cast<int>(k1.size()), SQLITE_STATIC);
      }
      sqlite3_bind_int64(s, 1, id);
      sqlite3_bind_blob(s, 3, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
      const int rc = sqlite3_step(s);
      if (rc != SQLITE_DONE) return FromSqlite(rc);
    }
    return kStatusSuccess;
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
    if (!file.hasOwner) return owner.empty() ? kStatusSuccess : kStatusInvalidOwner;
    if (owner.empty()) return kStatusInvalidOwner;
    if (file.ownerSalt_.empty()) {
      return MatchesPlainFileOwnerDigest(owner, file.ownerDigest) ? kStatusSuccess
                                                                  : kStatusInvalidOwner;
    }
    std::string check;
    const Status status = OwnerCheckValue(owner, file.ownerSalt_, &check);
    if (status == kStatusNotAStoreFile) return kStatusInvalidOwner;
    if (status != kStatusSuccess) return status;
    return check.size() == file.ownerDigest.size() &&
                   sodium_memcmp(check.data(), file.ownerDigest.data(), check.size()) == 0
               ? kStatusSuccess
               : kStatusInvalidOwner;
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
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out->reset(raw);
    if (rc == SQLITE_OK) return kStatusSuccess;
    const Status status = FromSqlite(rc);
    return status == kStatusIoError ? kStatusNotAStoreFile : status;
  }

  Status PrepareStatements(SqliteFile& file) {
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
      prepare(columns + " WHERE (k1, id) > (?1, ?2) ORDER BY k1, id LIMIT ?3", &file.keys[1].after);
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
    if (rc != SQLITE_ROW) return FromSqlite(rc);
    const size_t length = file.layout_.recordLength;
    if (static_cast<size_t>(sqlite3_column_bytes(s, 1)) != length) return kStatusIoError;
    row->id = sqlite3_column_int64(s, 0);
    row->data.assign(static_cast<const char*>(sqlite3_column_blob(s, 1)), length);
    return kStatusSuccess;
  }

  sqlite3* db_ = nullptr;
  EngineOptions options_;
  uint64_t schemaCounter_ = 0;
  std::map<std::string, uint64_t> generations_;  // node-based: addresses stay valid
  bool begun_ = false;  // a transaction of ours is open (or was, until SQLite ended it)
  std::vector<std::unique_ptr<SqliteFile>> files_;
};

}  // namespace

std::unique_ptr<Engine> MakeSqliteEngine() { return std::make_unique<SqliteEngine>(); }

}  // namespace vor::store
