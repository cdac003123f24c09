// The storage engine beneath the record manager: keyed rows of fixed-length records in data files.
#ifndef ORVANA_STORE_ENGINE_H
#define ORVANA_STORE_ENGINE_H

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "key_codec.h"
#include "record_locks.h"
#include "status.h"

namespace vor::store {

inline constexpr const char* kDefaultJournalMode = "TRUNCATE";

// Whether a journal mode keeps a commit over several data files all or nothing. SQLite documents
// that it does not in WAL mode (each file commits on its own), so the engine refuses WAL and
// uses kDefaultJournalMode in its place.
[[nodiscard]] inline bool KeepsMultiFileCommitsAtomic(std::string_view journalMode) {
  return journalMode != "WAL";
}

struct EngineOptions {
  std::string anchorDirectory;     // where the connection's anchor file lives (the data directory)
  std::string journalMode = kDefaultJournalMode;  // DELETE, TRUNCATE or PERSIST (WAL: see above)
  std::string synchronous = "FULL";      // OFF, NORMAL, FULL or EXTRA
  int busyTimeoutMs = 3000;        // how long a write waits for another process's commit
  // The server engine's libpq connection string; its password comes from ~/.pgpass or PGPASSWORD.
  std::string database;
};

// A row: the engine's id of the record and the record's bytes.
struct Row {
  int64_t id = 0;
  std::string data;
};

// Rows in key order, as the read-ahead of a walk receives them: ids[i] owns the record at
// data[i * recordLength].
struct RowBatch {
  std::vector<int64_t> ids;
  std::string data;
};

// A text field of the record: a zero-terminated text of width bytes at offset. Its text is the
// bytes before the first zero (all width bytes when it has none).
struct TextField {
  uint32_t offset = 0;
  uint32_t width = 0;
  bool operator==(const TextField&) const = default;
};

// A field of the record as its bytes: width bytes at offset, compared as stored (an integer field
// equals a value when its bytes equal the value's).
struct ByteField {
  uint32_t offset = 0;
  uint32_t width = 0;
  bool operator==(const ByteField&) const = default;
};

// An index of the engine's own on a byte field, then key 0. With zeroFields it holds only the
// records whose every zero field is all zero bytes (such as the open items of an account, whose
// cleared mark and void date are 0): a small index however many the other records are.
struct FieldIndex {
  ByteField field;
  std::vector<ByteField> zeroFields;
  bool operator==(const FieldIndex&) const = default;
};

// An open data file. Owned by the engine; valid until Close.
class EngineFile {
 public:
  virtual ~EngineFile() = default;
  virtual const FileLayout& layout() const = 0;
  virtual const std::string& path() const = 0;
  // Changes on every insert, delete or key-changing update made through this engine, so a
  // read-ahead knows when the order it read went stale.
  virtual uint64_t generation() const = 0;
  // The salt of the file's owner key (record_cipher.h): empty for a file without owner, and for a
  // security file of the store before owner keys, which kept a fast digest of the owner name.
  virtual const std::string& ownerSalt() const = 0;
  // The random identity a protected file was given with its owner, which its sealed records are
  // bound to; empty where ownerSalt is.
  virtual const std::string& fileIdentity() const = 0;
};

class Engine {
 public:
  virtual ~Engine() = default;

  virtual Status Start(const EngineOptions& options) = 0;
  virtual void Stop() = 0;

  // Creates the data file at path with the layout, replacing any file of that name. The description
  // block is kept in the file so that an open knows its layout. Never leaves a half-made file.
  virtual Status Create(const std::string& path, const FileLayout& layout,
                        std::span<const uint8_t> description) = 0;
  // Opens path as a file of the layout expected. 12 when it does not exist; 30 when it is not a
  // data file of this store or the layout kept in it differs from expected (another kind of file,
  // an edited description), checked before the owner; 51 when its owner name differs from owner,
  // or owner is given and the file has none (an owner row removed never opens a protected file
  // under any name); an unprotected file opens with an empty owner. The owner name is verified
  // through its owner key (record_cipher.h), so every check pays for Argon2id once per process and
  // file; 1002 when that cannot get its memory. An opened file's layout equals expected, so every
  // record read from it is of expected.recordLength bytes.
  virtual Status Open(const std::string& path, std::string_view owner, const FileLayout& expected,
                      EngineFile** file) = 0;
  // Removes a closed data file and whatever the engine keeps beside it; a missing file is no error.
  virtual void Remove(const std::string& path) = 0;
  // Puts the closed data file from in the place of the closed data file to, in one rename.
  virtual Status Replace(const std::string& from, const std::string& to) = 0;
  virtual Status Close(EngineFile* file) = 0;
  // Protects the file with an owner name: the salt of its owner key, the owner check value and a
  // fresh file identity (record_cipher.h); 50 when it has one already.
  virtual Status SetOwner(EngineFile* file, std::string_view owner) = 0;

  // Lookups by encoded key (key_codec.h). 4 when there is no such row, 9 at the end of the file.
  // Rows of equal key (duplicates of key 1) come in id order, which is insertion order.
  virtual Status FindEqual(EngineFile* file, int key, const std::string& encoded, Row* row) = 0;
  virtual Status FindAtOrAfter(EngineFile* file, int key, const std::string& encoded, Row* row) = 0;
  virtual Status FindFirst(EngineFile* file, int key, Row* row) = 0;
  virtual Status FindLast(EngineFile* file, int key, Row* row) = 0;
  virtual Status FindById(EngineFile* file, int64_t id, Row* row) = 0;
  // Up to limit rows that follow (encoded, id) in the order of key; an empty batch at the end.
  virtual Status ScanAfter(EngineFile* file, int key, const std::string& encoded, int64_t id,
                           size_t limit, RowBatch* batch) = 0;

  // 5 when key 0 (or another unique key) exists already.
  virtual Status Insert(EngineFile* file, const uint8_t* record, int64_t* id) = 0;
  // *keysMoved tells whether the update changed a key, and so the record's place in some order
  // (only then does the file's generation change: a read-ahead stays valid across updates that
  // only change a record's content).
  virtual Status Update(EngineFile* file, int64_t id, const uint8_t* record, bool* keysMoved) = 0;
  virtual Status Delete(EngineFile* file, int64_t id) = 0;
  // Lookups by the text of a record field, beside the keys: an index of the engine's own that the
  // file's layout and description do not name, so a file made without it opens as before and
  // gains it here. IndexTextField makes sure the file has the index of field (its text, then key
  // 0), kept up to date by every later insert, update and delete; a file that cannot take it (a
  // read-only file) keeps working without it, only slower. 0, or the engine's failure.
  virtual Status IndexTextField(EngineFile* file, TextField field) = 0;
  // Up to limit rows whose field text is text byte for byte, with encoded key 0 after afterKey0
  // (empty: from the first row), in key-0 order; an empty batch when there are no more. The same
  // rows as a walk of the whole file in key-0 order that keeps those of that text, with or
  // without the index, inside a transaction too (seeing its changes). Moves no position.
  virtual Status ScanTextEqual(EngineFile* file, TextField field, std::string_view text,
                               const std::string& afterKey0, size_t limit, RowBatch* batch) = 0;

  // Lookups by the bytes of a record field, beside the keys and like the text lookups unseen by
  // the layout. IndexField makes sure the file has the index (kept up to date by every later
  // insert, update and delete); a file that cannot take it (read-only) keeps working without it,
  // only slower. 0, or the engine's failure.
  virtual Status IndexField(EngineFile* file, const FieldIndex& index) = 0;
  // Up to limit rows of the index (only those whose zero fields are zero) whose field bytes are
  // value, with encoded key 0 after afterKey0 (empty: from the first row), in key-0 order; an
  // empty batch when there are no more. The same rows as a walk of the whole file in key-0 order
  // that keeps those, with or without the index, inside a transaction too (seeing its changes).
  // Moves no position.
  virtual Status ScanFieldEqual(EngineFile* file, const FieldIndex& index, std::string_view value,
                                const std::string& afterKey0, size_t limit, RowBatch* batch) = 0;

  // One transaction over every open file. 37 when one is active already (Begin) or none is
  // (Commit, Rollback). Inside it, a statement that fails for any reason but a duplicate key
  // abandons the whole transaction: every file goes back to its state at the Begin, every later
  // statement is refused with that failure's status, and Commit returns it. Commit: 0 and every
  // change is in every file, or any other status and none is. Rollback: 0 and none is.
  // Reads and writes inside the transaction cost what SQLite's own statements cost, at any size.
  virtual Status Begin() = 0;
  virtual Status Commit() = 0;
  virtual Status Rollback() = 0;
  // True from a successful Begin to the Commit or Rollback, also after a failure abandoned it.
  virtual bool inTransaction() const = 0;

  // Where the record locks of this engine's files are kept: nullptr for the lock files beside the
  // data files; an engine whose files live on a server keeps them there, valid while it runs.
  virtual RecordLockServer* recordLockServer() { return nullptr; }
};

std::unique_ptr<Engine> MakeSqliteEngine();
// The database server engine (EngineOptions::database names the server and database); a
// connection string that carries a password is refused, so no password is kept in the settings.
std::unique_ptr<Engine> MakePostgresEngine();

}  // namespace vor::store

#endif  // ORVANA_STORE_ENGINE_H
