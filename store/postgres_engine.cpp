// The PostgreSQL engine: every data file is a pair of tables on a database server (its own
// description rows and its records with one byte-comparable column per key); one connection holds
// every open file, so one transaction spans them.
#include <libpq-fe.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "record_cipher.h"

namespace vor::store {
namespace {

constexpr const char* kFormatName = "orvana-store 1";
// How much of a file's name shows in its table names; the rest of the name is a digest.
constexpr size_t kReadableNameLength = 20;
constexpr size_t kPathDigestBytes = 8;
constexpr int kConnectTimeoutSeconds = 10;
constexpr uint64_t kLockKeyMask = (uint64_t{1} << 62) - 1;
// The SQLSTATE codes the engine tells apart.
constexpr const char* kStateUniqueViolation = "23505";
constexpr const char* kStateUndefinedTable = "42P01";
constexpr const char* kStateUndefinedColumn = "42703";
constexpr const char* kStateLockNotAvailable = "55P03";
constexpr const char* kStateDeadlock = "40P01";
constexpr const char* kStateQueryCanceled = "57014";
constexpr const char* kStateInsufficientPrivilege = "42501";
constexpr const char* kStateDiskFull = "53100";
constexpr const char* kStateOutOfMemory = "53200";

struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// A parameter of a statement, always sent in binary: a byte string or a 64-bit integer.
struct Param {
  std::string bytes;
  bool null = false;
  static Param Bytes(std::string_view value) { return Param{std::string(value), false}; }
  static Param Null() { return Param{std::string(), true}; }
  static Param Int(int64_t value) {
    std::string bytes(8, '\0');
    for (int i = 7; i >= 0; --i) {
      bytes[static_cast<size_t>(i)] = static_cast<char>(value & 0xff);
      value >>= 8;
    }
    return Param{bytes, false};
  }
};

int64_t ReadInt64(const char* p) {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value = (value << 8) | static_cast<unsigned char>(p[i]);
  return static_cast<int64_t>(value);
}

// The path a file is known by on the server: absolute, so two data folders never share tables.
std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::vector<char> buffer(4096);
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return path;
  std::string absolute = buffer.data();
  std::string rest = path;
  while (rest.compare(0, 2, "./") == 0) rest.erase(0, 2);
  return absolute + "/" + rest;
}

// The stem of a file's table names: its file name in lower-case letters, digits and '_' (so it
// needs no quoting and no outside text ever reaches SQL as it is), then a digest of its path.
std::string TableStem(const std::string& path) {
  const std::string absolute = AbsolutePath(path);
  const size_t slash = absolute.find_last_of('/');
  const std::string name = absolute.substr(slash == std::string::npos ? 0 : slash + 1);
  std::string stem = "vor_";
  for (unsigned char c : name) {
    if (stem.size() >= 4 + kReadableNameLength) break;
    stem += std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '_';
  }
  unsigned char digest[kPathDigestBytes];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(absolute.data()),
                     absolute.size(), nullptr, 0);
  static const char kHex[] = "0123456789abcdef";
  stem += '_';
  for (unsigned char byte : digest) {
    stem += kHex[byte >> 4];
    stem += kHex[byte & 0xf];
  }
  return stem;
}

std::string ByteaLiteral(size_t zeroBytes) {
  return "'\\x" + std::string(2 * zeroBytes, '0') + "'::bytea";
}

class PostgresFile final : public EngineFile {
 public:
  explicit PostgresFile(std::string path)
      : path_(std::move(path)),
        stem_(TableStem(path_)),
        records_(stem_ + "_r"),
        meta_(stem_ + "_f") {}

  const FileLayout& layout() const override { return layout_; }
  const std::string& path() const override { return path_; }
  uint64_t generation() const override { return *generation_; }
  const std::string& ownerSalt() const override { return ownerSalt_; }
  const std::string& fileIdentity() const override { return fileIdentity_; }

  std::string path_;
  std::string stem_;
  std::string records_;  // the records table
  std::string meta_;     // the file's own rows: format, description, owner
  FileLayout layout_;
  uint64_t* generation_ = nullptr;
  bool hasOwner = false;
  std::string ownerDigest;
  std::string ownerSalt_;
  std::string fileIdentity_;
  int opens = 0;
};

class PostgresEngine final : public Engine, public RecordLockServer {
 public:
  ~PostgresEngine() override { Stop(); }

  Status Start(const EngineOptions& options) override {
    if (conn_) return kStatusSuccess;
    options_ = options;
    return Connect();
  }

  void Stop() override {
    if (!conn_) return;
    if (begun_ && PQstatus(conn_) == CONNECTION_OK) (void)Run("ROLLBACK");
    begun_ = false;
    lost_ = kStatusSuccess;
    files_.clear();
    PQfinish(conn_);
    conn_ = nullptr;
  }

  Status Create(const std::string& path, const FileLayout& layout,
                std::span<const uint8_t> description) override {
    if (!conn_) return kStatusManagerInactive;
    if (const Status refused = Ready(); refused != kStatusSuccess) return refused;
    PostgresFile names(path);
    std::vector<std::string> steps = {
        "DROP TABLE IF EXISTS " + names.records_ + ", " + names.meta_,
        "CREATE TABLE " + names.meta_ + "(name text PRIMARY KEY, value bytea NOT NULL)",
        "CREATE TABLE " + names.records_ +
            "(id bigserial PRIMARY KEY, k0 bytea NOT NULL UNIQUE, k1 bytea, data bytea NOT NULL)"};
    if (layout.keys.size() > 1) steps.push_back("CREATE INDEX ON " + names.records_ + "(k1, id)");
    const std::string insert = "INSERT INTO " + names.meta_ + "(name, value) VALUES ($1, $2)";
    const std::string descriptionBytes(reinterpret_cast<const char*>(description.data()),
                                       description.size());
    const Status status = Atomically([&]() -> Status {
      for (const std::string& step : steps) {
        if (const Status s = Command(step, {}); s != kStatusSuccess) return s;
      }
      for (const auto& [name, value] : {std::pair<const char*, std::string>{"format", kFormatName},
                                        {"description", descriptionBytes},
                                        {"path", AbsolutePath(path)}}) {
        if (const Status s = Command(insert, {Param::Bytes(name), Param::Bytes(value)});
            s != kStatusSuccess) {
          return s;
        }
      }
      return kStatusSuccess;
    });
    if (status == kStatusSuccess) ++generations_[path];
    return status == kStatusFileNotFound ? kStatusFileCreationIoError : status;
  }

  Status Open(const std::string& path, std::string_view owner, const FileLayout& expected,
              EngineFile** result) override {
    if (!conn_) return kStatusManagerInactive;
    for (auto& open : files_) {
      if (open->path_ != path) continue;
      if (!(open->layout_ == expected)) return kStatusNotAStoreFile;
      if (const Status status = CheckOwner(*open, owner); status != kStatusSuccess) return status;
      ++open->opens;
      *result = open.get();
      return kStatusSuccess;
    }
    if (begun_) return kStatusTransactionActive;
    if (const Status refused = Ready(); refused != kStatusSuccess) return refused;
    auto file = std::make_unique<PostgresFile>(path);
    file->generation_ = &generations_[path];
    Status status = ReadDescription(*file, owner);
    const bool layoutRead = !file->layout_.keys.empty();
    if ((status == kStatusSuccess || (status == kStatusInvalidOwner && layoutRead)) &&
        !(file->layout_ == expected)) {
      status = kStatusNotAStoreFile;
    }
    // The records table must be ours too: the columns every statement names.
    if (status == kStatusSuccess) {
      Result r;
      status = Query("SELECT id, k0, k1, data FROM " + file->records_ + " LIMIT 0", {}, &r);
      if (status == kStatusFileNotFound || status == kStatusIoError) {
        status = Connected() ? kStatusNotAStoreFile : kStatusIoError;
      }
    }
    if (status != kStatusSuccess) return status;
    file->opens = 1;
    *result = file.get();
    files_.push_back(std::move(file));
    return kStatusSuccess;
  }

  void Remove(const std::string& path) override {
    if (!conn_ || Ready() != kStatusSuccess) return;
    PostgresFile names(path);
    (void)Command("DROP TABLE IF EXISTS " + names.records_ + ", " + names.meta_, {});
    ++generations_[path];
  }

  Status Replace(const std::string& from, const std::string& to) override {
    if (!conn_) return kStatusManagerInactive;
    if (const Status refused = Ready(); refused != kStatusSuccess) return refused;
    PostgresFile source(from);
    PostgresFile target(to);
    const Status status = Atomically([&]() -> Status {
      Result exists;
      if (const Status s = Query("SELECT 1 FROM " + source.meta_ + " LIMIT 0", {}, &exists);
          s != kStatusSuccess) {
        return s == kStatusFileNotFound ? kStatusFileCreationIoError : s;
      }
      for (const std::string& step :
           {"DROP TABLE IF EXISTS " + target.records_ + ", " + target.meta_,
            "ALTER TABLE " + source.meta_ + " RENAME TO " + target.meta_,
            "ALTER TABLE " + source.records_ + " RENAME TO " + target.records_,
            "UPDATE " + target.meta_ + " SET value = $1 WHERE name = 'path'"}) {
        const bool path = step.find("$1") != std::string::npos;
        if (const Status s = Command(step, path ? std::vector<Param>{Param::Bytes(AbsolutePath(to))}
                                                : std::vector<Param>{});
            s != kStatusSuccess) {
          return s;
        }
      }
      // The engine's own indexes are named after their table: they follow it, so a file made
      // later under the old name gets indexes of its own.
      Result indexes;
      if (const Status s =
              Query("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND "
                    "tablename = $1 AND left(indexname, length($2)) = $2",
                    {Param::Bytes(target.records_), Param::Bytes(source.records_)}, &indexes);
          s != kStatusSuccess) {
        return s;
      }
      for (int i = 0; i < PQntuples(indexes.get()); ++i) {
        const std::string name = PQgetvalue(indexes.get(), i, 0);
        const std::string renamed = target.records_ + name.substr(source.records_.size());
        if (const Status s = Command("ALTER INDEX " + name + " RENAME TO " + renamed, {});
            s != kStatusSuccess) {
          return s;
        }
      }
      return kStatusSuccess;
    });
    ++generations_[from];
    ++generations_[to];
    return status;
  }

  Status Close(EngineFile* engineFile) override {
    for (auto it = files_.begin(); it != files_.end(); ++it) {
      if (it->get() != engineFile) continue;
      if ((*it)->opens > 1) {
        --(*it)->opens;
        return kStatusSuccess;
      }
      if (begun_) return kStatusTransactionActive;
      files_.erase(it);
      return kStatusSuccess;
    }
    return kStatusFileNotOpen;
  }

  Status SetOwner(EngineFile* engineFile, std::string_view owner) override {
    auto* file = static_cast<PostgresFile*>(engineFile);
    if (file->hasOwner) return kStatusOwnerAlreadySet;
    if (const Status refused = Ready(); refused != kStatusSuccess) return refused;
    OwnerRows rows;
    if (const Status status = MakeOwnerRows(owner, &rows); status != kStatusSuccess) return status;
    const std::string& salt = rows.salt;
    const std::string& identity = rows.identity;
    const std::string& check = rows.check;
    const std::string insert = "INSERT INTO " + file->meta_ + "(name, value) VALUES ($1, $2)";
    // The rows go in together: a file never holds a check value without its salt.
    const Status status = Atomically([&]() -> Status {
      for (const auto& [name, value] :
           {std::pair<const char*, const std::string&>{"owner-salt", salt},
            {"owner-file", identity},
            {"owner", check}}) {
        if (const Status s = Command(insert, {Param::Bytes(name), Param::Bytes(value)});
            s != kStatusSuccess) {
          return s;
        }
      }
      return kStatusSuccess;
    });
    if (status != kStatusSuccess) return status;
    file->hasOwner = true;
    file->ownerDigest = check;
    file->ownerSalt_ = salt;
    file->fileIdentity_ = identity;
    return kStatusSuccess;
  }

  Status FindEqual(EngineFile* f, int key, const std::string& encoded, Row* row) override {
    auto* file = static_cast<PostgresFile*>(f);
    return FindOne(*file,
                   Columns(*file) + " WHERE " + KeyColumn(key) + " = $1 ORDER BY " +
                       Order(key, false) + " LIMIT 1",
                   {Param::Bytes(encoded)}, kStatusKeyNotFound, row);
  }

  Status FindAtOrAfter(EngineFile* f, int key, const std::string& encoded, Row* row) override {
    auto* file = static_cast<PostgresFile*>(f);
    return FindOne(*file,
                   Columns(*file) + " WHERE " + KeyColumn(key) + " >= $1 ORDER BY " +
                       Order(key, false) + " LIMIT 1",
                   {Param::Bytes(encoded)}, kStatusEndOfFile, row);
  }

  Status FindFirst(EngineFile* f, int key, Row* row) override {
    auto* file = static_cast<PostgresFile*>(f);
    return FindOne(*file, Columns(*file) + " ORDER BY " + Order(key, false) + " LIMIT 1", {},
                   kStatusEndOfFile, row);
  }

  Status FindLast(EngineFile* f, int key, Row* row) override {
    auto* file = static_cast<PostgresFile*>(f);
    return FindOne(*file, Columns(*file) + " ORDER BY " + Order(key, true) + " LIMIT 1", {},
                   kStatusEndOfFile, row);
  }

  Status FindById(EngineFile* f, int64_t id, Row* row) override {
    auto* file = static_cast<PostgresFile*>(f);
    return FindOne(*file, Columns(*file) + " WHERE id = $1", {Param::Int(id)}, kStatusKeyNotFound,
                   row);
  }

  Status ScanAfter(EngineFile* f, int key, const std::string& encoded, int64_t id, size_t limit,
                   RowBatch* batch) override {
    auto* file = static_cast<PostgresFile*>(f);
    // Keyset pagination on the key's index: each batch starts after the last row of the one
    // before, so a walk holds one batch at a time however long the file is. Key 0 is unique; key 1
    // goes on among the rows of the same key in id order, which the row comparison on its index
    // (k1, id) gives.
    if (key == 1) {
      return Batch(*file, Columns(*file) + " WHERE (k1, id) > ($1, $2) ORDER BY k1, id LIMIT $3",
                   {Param::Bytes(encoded), Param::Int(id), Param::Int(static_cast<int64_t>(limit))},
                   limit, batch);
    }
    return Batch(*file, Columns(*file) + " WHERE k0 > $1 ORDER BY k0 LIMIT $2",
                 {Param::Bytes(encoded), Param::Int(static_cast<int64_t>(limit))}, limit, batch);
  }

  Status Insert(EngineFile* f, const uint8_t* record, int64_t* id) override {
    auto* file = static_cast<PostgresFile*>(f);
    // A duplicate key is no error of the statement (the server would abandon the transaction on
    // one): the insert that finds key 0 taken inserts nothing and returns no row.
    Result r;
    const Status status = Query("INSERT INTO " + file->records_ +
                                    "(k0, k1, data) VALUES ($1, $2, $3) ON CONFLICT (k0) DO "
                                    "NOTHING RETURNING id",
                                {Param::Bytes(EncodeKey(file->layout_.keys[0], record)),
                                 Key1Param(*file, record), RecordParam(*file, record)},
                                &r);
    if (status != kStatusSuccess) return status;
    if (PQntuples(r.get()) != 1) return kStatusDuplicateKey;
    *id = ReadInt64(PQgetvalue(r.get(), 0, 0));
    ++*file->generation_;
    return kStatusSuccess;
  }

  Status Update(EngineFile* f, int64_t id, const uint8_t* record, bool* keysMoved) override {
    auto* file = static_cast<PostgresFile*>(f);
    const Param key1 = Key1Param(*file, record);
    const Param data = RecordParam(*file, record);
    // First as a change of content only (key 0 never changes; key 1 as it was), which leaves every
    // order as it is; only when key 1 moved, the full update.
    int changed = 0;
    Status status = Change(
        "UPDATE " + file->records_ + " SET data = $3 WHERE id = $1 AND k1 IS NOT DISTINCT FROM $2",
        {Param::Int(id), key1, data}, &changed);
    if (status != kStatusSuccess) return status;
    if (changed == 1) {
      *keysMoved = false;
      return kStatusSuccess;
    }
    status = Change("UPDATE " + file->records_ + " SET k1 = $2, data = $3 WHERE id = $1",
                    {Param::Int(id), key1, data}, &changed);
    if (status != kStatusSuccess) return status;
    ++*file->generation_;
    *keysMoved = true;
    return changed == 1 ? kStatusSuccess : kStatusInvalidPositioning;
  }

  Status Delete(EngineFile* f, int64_t id) override {
    auto* file = static_cast<PostgresFile*>(f);
    int changed = 0;
    const Status status =
        Change("DELETE FROM " + file->records_ + " WHERE id = $1", {Param::Int(id)}, &changed);
    if (status != kStatusSuccess) return status;
    ++*file->generation_;
    return changed == 1 ? kStatusSuccess : kStatusInvalidPositioning;
  }

  Status IndexTextField(EngineFile* f, TextField field) override {
    auto* file = static_cast<PostgresFile*>(f);
    if (field.width == 0) return kStatusInvalidKeyLength;
    if (field.offset + field.width > file->layout_.recordLength) return kStatusInvalidKeyPosition;
    // Made outside transactions only: a failed index must never abandon a caller's posting.
    if (begun_) return kStatusTransactionActive;
    if (const Status refused = Ready(); refused != kStatusSuccess) return refused;
    return Command("CREATE INDEX IF NOT EXISTS " + file->records_ + "_t" +
                       std::to_string(field.offset) + "_" + std::to_string(field.width) + " ON " +
                       file->records_ + "((" + TextExpression(field) + "), k0)",
                   {});
  }

  Status ScanTextEqual(EngineFile* f, TextField field, std::string_view text,
                       const std::string& afterKey0, size_t limit, RowBatch* batch) override {
    auto* file = static_cast<PostgresFile*>(f);
    batch->ids.clear();
    batch->data.clear();
    if (field.width == 0) return kStatusInvalidKeyLength;
    if (field.offset + field.width > file->layout_.recordLength) return kStatusInvalidKeyPosition;
    // The same expression as the index's, so the planner finds the index by it.
    return Batch(
        *file,
        Columns(*file) + " WHERE " + TextExpression(field) +
            " = $1 AND k0 > $2 ORDER BY k0 LIMIT $3",
        {Param::Bytes(text), Param::Bytes(afterKey0), Param::Int(static_cast<int64_t>(limit))},
        limit, batch);
  }

  Status IndexField(EngineFile* f, const FieldIndex& index) override {
    auto* file = static_cast<PostgresFile*>(f);
    if (const Status invalid = CheckFieldIndex(*file, index); invalid != kStatusSuccess) {
      return invalid;
    }
    if (begun_) return kStatusTransactionActive;
    if (const Status refused = Ready(); refused != kStatusSuccess) return refused;
    std::string sql = "CREATE INDEX IF NOT EXISTS " + file->records_ + FieldIndexSuffix(index) +
                      " ON " + file->records_ + "((" + BytesExpression(index.field) + "), k0)";
    const std::string rows = ZeroCondition(index);
    if (!rows.empty()) sql += " WHERE " + rows;
    return Command(sql, {});
  }

  Status ScanFieldEqual(EngineFile* f, const FieldIndex& index, std::string_view value,
                        const std::string& afterKey0, size_t limit, RowBatch* batch) override {
    auto* file = static_cast<PostgresFile*>(f);
    batch->ids.clear();
    batch->data.clear();
    if (const Status invalid = CheckFieldIndex(*file, index); invalid != kStatusSuccess) {
      return invalid;
    }
    std::string sql =
        Columns(*file) + " WHERE " + BytesExpression(index.field) + " = $1 AND k0 > $2";
    const std::string rows = ZeroCondition(index);
    if (!rows.empty()) sql += " AND " + rows;
    sql += " ORDER BY k0 LIMIT $3";
    return Batch(
        *file, sql,
        {Param::Bytes(value), Param::Bytes(afterKey0), Param::Int(static_cast<int64_t>(limit))},
        limit, batch);
  }

  Status Begin() override {
    if (!conn_) return kStatusManagerInactive;
    if (begun_) return kStatusTransactionActive;
    if (const Status refused = Ready(); refused != kStatusSuccess) return refused;
    if (const Status status = Run("BEGIN"); status != kStatusSuccess) return status;
    // Every open file is reserved for this transaction's writes, as the file engine's transaction
    // reserves its files: other sessions read on, and their writes wait (up to the busy timeout)
    // and then fail. Taken in one order, so two transactions never hold one table each.
    std::vector<std::string> tables;
    for (const auto& file : files_) tables.push_back(file->records_);
    std::sort(tables.begin(), tables.end());
    tables.erase(std::unique(tables.begin(), tables.end()), tables.end());
    for (const std::string& table : tables) {
      const Status status = Run("LOCK TABLE " + table + " IN SHARE ROW EXCLUSIVE MODE");
      if (status != kStatusSuccess) {
        (void)Run("ROLLBACK");
        return status;
      }
    }
    begun_ = true;
    lost_ = kStatusSuccess;
    return kStatusSuccess;
  }

  Status Commit() override {
    if (!conn_ || !begun_) return kStatusTransactionActive;
    const Status lost = lost_;
    lost_ = kStatusSuccess;
    begun_ = false;
    if (lost != kStatusSuccess) return lost;
    Result r(PQexec(conn_, "COMMIT"));
    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK &&
        std::strcmp(PQcmdStatus(r.get()), "COMMIT") == 0) {
      return kStatusSuccess;
    }
    BumpAllGenerations();
    if (Connected()) (void)Run("ROLLBACK");
    const Status status = FromResult(r.get());
    return status == kStatusIoError || status == kStatusSuccess ? kStatusEndAbortTransactionError
                                                                : status;
  }

  Status Rollback() override {
    if (!conn_ || !begun_) return kStatusTransactionActive;
    const Status lost = lost_;
    lost_ = kStatusSuccess;
    begun_ = false;
    BumpAllGenerations();
    if (lost != kStatusSuccess) return kStatusSuccess;  // rolled back already
    if (!Connected()) return kStatusSuccess;            // the server dropped it with the session
    return Run("ROLLBACK");
  }

  bool inTransaction() const override { return conn_ && begun_; }

  RecordLockServer* recordLockServer() override { return this; }

  // Record locks are the server's session-level advisory locks, on one 62-bit number per record
  // of a file: taken without waiting, and released by the server with the session, so a killed
  // program holds nothing.
  Status TryLock(const std::string& dataPath, uint64_t slot) override {
    Result r;
    const Status status =
        Query("SELECT pg_try_advisory_lock($1)", {Param::Int(LockKey(dataPath, slot))}, &r);
    if (status != kStatusSuccess) return status;
    if (PQntuples(r.get()) != 1 || PQgetlength(r.get(), 0, 0) != 1) return kStatusLockError;
    return PQgetvalue(r.get(), 0, 0)[0] ? kStatusSuccess : kStatusRecordLocked;
  }

  void Unlock(const std::string& dataPath, uint64_t slot) override {
    if (!Connected()) return;  // a lost session holds nothing any more
    // Sent even while a transaction is refused after a failure (the server rolled it back
    // already), so a lock never outlives its record.
    const Param key = Param::Int(LockKey(dataPath, slot));
    const char* values[] = {key.bytes.data()};
    const int lengths[] = {static_cast<int>(key.bytes.size())};
    const int formats[] = {1};
    Result r(PQexecParams(conn_, "SELECT pg_advisory_unlock($1)", 1, nullptr, values, lengths,
                          formats, 1));
  }

 private:
  // The advisory lock number of a record: the file's table name and the record's slot, hashed
  // (FNV-1a) into 62 bits, so the number is the same in every session and every build.
  static int64_t LockKey(const std::string& dataPath, uint64_t slot) {
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](unsigned char c) {
      hash ^= c;
      hash *= 1099511628211ull;
    };
    for (unsigned char c : TableStem(dataPath)) mix(c);
    for (int shift = 56; shift >= 0; shift -= 8) mix(static_cast<unsigned char>(slot >> shift));
    return static_cast<int64_t>(hash & kLockKeyMask);
  }

  Status Connect() {
    // A password belongs in ~/.pgpass or PGPASSWORD, never in the settings file: a connection
    // string that carries one (or cannot be read) is refused before anything is sent.
    char* error = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(options_.database.c_str(), &error);
    if (!parsed) {
      PQfreemem(error);
      return kStatusInvalidFileName;
    }
    bool password = false;
    for (const PQconninfoOption* option = parsed; option->keyword; ++option) {
      if (std::strcmp(option->keyword, "password") == 0 && option->val && *option->val) {
        password = true;
      }
    }
    PQconninfoFree(parsed);
    if (password) return kStatusFileAccessDenied;
    // A server that does not answer fails the start after kConnectTimeoutSeconds rather than
    // never; a connect_timeout of the connection string's own comes later and wins.
    const std::string timeout = std::to_string(kConnectTimeoutSeconds);
    const char* keywords[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {timeout.c_str(), options_.database.c_str(), nullptr};
    conn_ = PQconnectdbParams(keywords, values, /*expand_dbname=*/1);
    if (!conn_) return kStatusMemoryAllocationError;
    if (PQstatus(conn_) != CONNECTION_OK) {
      PQfinish(conn_);
      conn_ = nullptr;
      return kStatusIoError;
    }
    return Configure();
  }

  // The session's settings, after every connect and reconnect.
  Status Configure() {
    // The server's notices (an index that exists already) are no concern of the user's.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    const std::string timeout = std::to_string(std::max(options_.busyTimeoutMs, 1));
    return Run("SET client_min_messages = warning; SET lock_timeout = " + timeout);
  }

  bool Connected() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

  // A statement may run: 0, or the status that ended the transaction the caller is still in. A
  // session the server dropped is opened again here, at the next operation after the loss, but
  // never inside a transaction: that one was lost with the session, and its caller learns so.
  Status Ready() {
    if (!conn_) return kStatusManagerInactive;
    if (begun_ && lost_ != kStatusSuccess) return lost_;
    if (Connected()) return kStatusSuccess;
    if (begun_) {
      lost_ = kStatusIoError;
      BumpAllGenerations();
      return lost_;
    }
    PQreset(conn_);
    if (!Connected()) return kStatusIoError;
    return Configure();
  }

  Status FromResult(const PGresult* result) const {
    if (!Connected()) return kStatusIoError;
    if (!result) return kStatusMemoryAllocationError;
    const ExecStatusType type = PQresultStatus(result);
    if (type == PGRES_COMMAND_OK || type == PGRES_TUPLES_OK) return kStatusSuccess;
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (!state) return kStatusIoError;
    const std::string code = state;
    if (code == kStateUniqueViolation) return kStatusDuplicateKey;
    if (code == kStateUndefinedTable) return kStatusFileNotFound;
    if (code == kStateUndefinedColumn) return kStatusNotAStoreFile;
    if (code == kStateLockNotAvailable || code == kStateDeadlock || code == kStateQueryCanceled) {
      return kStatusFileLocked;
    }
    if (code == kStateInsufficientPrivilege) return kStatusFileAccessDenied;
    if (code == kStateDiskFull) return kStatusDiskFull;
    if (code == kStateOutOfMemory) return kStatusMemoryAllocationError;
    return kStatusIoError;
  }

  // Runs sql (one or more statements, no parameters); the status, without touching the
  // transaction's state.
  Status Run(const std::string& sql) {
    Result r(PQexec(conn_, sql.c_str()));
    return FromResult(r.get());
  }

  // Runs a statement with binary parameters and binary results. Inside a transaction every
  // failure abandons the whole transaction (the server has abandoned it already): every later
  // statement is refused with its status, and the commit returns it.
  Status Query(const std::string& sql, const std::vector<Param>& params, Result* out) {
    if (const Status refused = Ready(); refused != kStatusSuccess) return refused;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Param& param : params) {
      values.push_back(param.null ? nullptr : param.bytes.data());
      lengths.push_back(static_cast<int>(param.bytes.size()));
      formats.push_back(1);
    }
    out->reset(PQexecParams(conn_, sql.c_str(), static_cast<int>(params.size()), nullptr,
                            values.data(), lengths.data(), formats.data(), 1));
    const Status status = FromResult(out->get());
    if (status != kStatusSuccess && begun_ && !inAtomic_) {
      if (Connected()) (void)Run("ROLLBACK");
      lost_ = status;
      BumpAllGenerations();
    }
    return status;
  }

  Status Command(const std::string& sql, const std::vector<Param>& params) {
    Result r;
    return Query(sql, params, &r);
  }

  Status Change(const std::string& sql, const std::vector<Param>& params, int* changed) {
    Result r;
    const Status status = Query(sql, params, &r);
    *changed = status == kStatusSuccess ? std::atoi(PQcmdTuples(r.get())) : 0;
    return status;
  }

  // Runs steps all or nothing: in a transaction of its own, or inside the caller's transaction
  // as a savepoint, so that a failed step abandons only itself.
  template <typename Steps>
  Status Atomically(Steps steps) {
    const bool nested = begun_;
    if (const Status s = Run(nested ? "SAVEPOINT vor_step" : "BEGIN"); s != kStatusSuccess) {
      return s;
    }
    inAtomic_ = true;
    Status status = steps();
    inAtomic_ = false;
    if (status == kStatusSuccess) {
      status = Run(nested ? "RELEASE vor_step" : "COMMIT");
    } else if (Connected()) {
      (void)Run(nested ? "ROLLBACK TO vor_step; RELEASE vor_step" : "ROLLBACK");
    }
    if (nested && !Connected()) {
      lost_ = kStatusIoError;
      BumpAllGenerations();
    }
    return status;
  }

  Status ReadDescription(PostgresFile& file, std::string_view owner) {
    Result r;
    const Status status = Query("SELECT name, value FROM " + file.meta_, {}, &r);
    if (status == kStatusFileNotFound) return kStatusFileNotFound;
    if (status != kStatusSuccess)
      return Connected() && status == kStatusIoError ? kStatusNotAStoreFile : status;
    if (PQnfields(r.get()) != 2) return kStatusNotAStoreFile;
    bool formatSeen = false;
    bool layoutSeen = false;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
      const std::string name(PQgetvalue(r.get(), i, 0), PQgetlength(r.get(), i, 0));
      const auto* value = reinterpret_cast<const uint8_t*>(PQgetvalue(r.get(), i, 1));
      const size_t size = static_cast<size_t>(PQgetlength(r.get(), i, 1));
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
    if (!formatSeen || !layoutSeen || file.layout_.keys.size() > 2) return kStatusNotAStoreFile;
    // An owner row removed from a protected file leaves its salt behind: never an unowned file.
    if (!file.hasOwner && !file.ownerSalt_.empty()) return kStatusInvalidOwner;
    return CheckOwner(file, owner);
  }

  static Status CheckOwner(const PostgresFile& file, std::string_view owner) {
    return CheckFileOwner(file.hasOwner, file.ownerSalt_, file.ownerDigest, owner);
  }

  static std::string Columns(const PostgresFile& file) {
    return "SELECT id, data FROM " + file.records_;
  }
  static std::string KeyColumn(int key) { return key == 1 ? "k1" : "k0"; }
  // Rows of equal key 1 come in id order, which is insertion order.
  static std::string Order(int key, bool descending) {
    if (key == 1) return descending ? "k1 DESC, id DESC" : "k1, id";
    return descending ? "k0 DESC" : "k0";
  }

  static Param Key1Param(const PostgresFile& file, const uint8_t* record) {
    if (file.layout_.keys.size() < 2) return Param::Null();
    return Param::Bytes(EncodeKey(file.layout_.keys[1], record));
  }
  static Param RecordParam(const PostgresFile& file, const uint8_t* record) {
    return Param::Bytes(
        std::string_view(reinterpret_cast<const char*>(record), file.layout_.recordLength));
  }

  // The text of a field over the record bytes: up to the first zero, compared byte by byte.
  static std::string TextExpression(TextField field) {
    const std::string whole = "substring(data FROM " + std::to_string(field.offset + 1) + " FOR " +
                              std::to_string(field.width) + ")";
    const std::string zero = "position('\\x00'::bytea IN " + whole + ")";
    return "CASE WHEN " + zero + " > 0 THEN substring(" + whole + " FROM 1 FOR " + zero +
           " - 1) ELSE " + whole + " END";
  }

  static std::string BytesExpression(ByteField field) {
    return "substring(data FROM " + std::to_string(field.offset + 1) + " FOR " +
           std::to_string(field.width) + ")";
  }

  static std::string ZeroCondition(const FieldIndex& index) {
    std::string sql;
    for (const ByteField& zero : index.zeroFields) {
      if (!sql.empty()) sql += " AND ";
      sql += BytesExpression(zero) + " = " + ByteaLiteral(zero.width);
    }
    return sql;
  }

  // Index names stay short of the server's limit of 63 bytes, however many zero fields.
  static std::string FieldIndexSuffix(const FieldIndex& index) {
    std::string shape =
        std::to_string(index.field.offset) + "_" + std::to_string(index.field.width);
    for (const ByteField& zero : index.zeroFields) {
      shape += "_z" + std::to_string(zero.offset) + "_" + std::to_string(zero.width);
    }
    unsigned char digest[4];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(shape.data()),
                       shape.size(), nullptr, 0);
    static const char kHex[] = "0123456789abcdef";
    std::string suffix = "_x";
    for (unsigned char byte : digest) {
      suffix += kHex[byte >> 4];
      suffix += kHex[byte & 0xf];
    }
    return suffix;
  }

  static Status CheckFieldIndex(const PostgresFile& file, const FieldIndex& index) {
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

  Status FindOne(const PostgresFile& file, const std::string& sql, const std::vector<Param>& params,
                 Status none, Row* row) {
    Result r;
    const Status status = Query(sql, params, &r);
    if (status != kStatusSuccess) return status == kStatusFileNotFound ? kStatusIoError : status;
    if (PQntuples(r.get()) == 0) return none;
    // A record of another length is not a record of this file: refused, never cut or padded.
    if (static_cast<size_t>(PQgetlength(r.get(), 0, 1)) != file.layout_.recordLength) {
      return kStatusNotAStoreFile;
    }
    row->id = ReadInt64(PQgetvalue(r.get(), 0, 0));
    row->data.assign(PQgetvalue(r.get(), 0, 1), file.layout_.recordLength);
    return kStatusSuccess;
  }

  Status Batch(const PostgresFile& file, const std::string& sql, const std::vector<Param>& params,
               size_t limit, RowBatch* batch) {
    batch->ids.clear();
    batch->data.clear();
    Result r;
    const Status status = Query(sql, params, &r);
    if (status != kStatusSuccess) return status == kStatusFileNotFound ? kStatusIoError : status;
    const size_t length = file.layout_.recordLength;
    const int rows = PQntuples(r.get());
    batch->data.reserve(std::min(limit, static_cast<size_t>(rows)) * length);
    for (int i = 0; i < rows; ++i) {
      if (static_cast<size_t>(PQgetlength(r.get(), i, 1)) != length) return kStatusNotAStoreFile;
      batch->ids.push_back(ReadInt64(PQgetvalue(r.get(), i, 0)));
      batch->data.append(PQgetvalue(r.get(), i, 1), length);
    }
    return kStatusSuccess;
  }

  void BumpAllGenerations() {
    for (auto& file : files_) ++*file->generation_;
  }

  PGconn* conn_ = nullptr;
  EngineOptions options_;
  std::map<std::string, uint64_t> generations_;  // node-based: addresses stay valid
  bool begun_ = false;
  bool inAtomic_ = false;  // inside Atomically: its own steps handle a failure
  Status lost_ = kStatusSuccess;
  std::vector<std::unique_ptr<PostgresFile>> files_;
};

}  // namespace

std::unique_ptr<Engine> MakePostgresEngine() { return std::make_unique<PostgresEngine>(); }

}  // namespace vor::store
