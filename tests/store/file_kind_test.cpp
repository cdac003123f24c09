// file_kind_test.cpp: a data file of another kind, an edited description or a record of the wrong
// length is refused with "not a data file of this kind", never read into a record buffer.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

// The box of a refused file: the operation's text, the status text of status 30, and the file.
std::string NotThisKindBox(const StoreFile &file, const std::string &operation) {
  // Compared whole with what Boxes() gives, so the wording, the line breaks and the "data/" prefix
  // must match exactly. The operation is the part that varies within one file: "open error", "get
  // equal error" or "get next error".
  return std::string("File Error|") + file.word + " file " + operation +
         "\nFile is not a Btrieve file\ndata/" + file.DataName() +
         " is not a data file of this kind";
}

// Runs statements on a data file directly, the way an editing user (or a damaged copy) would.
::testing::AssertionResult RunSql(const std::string &path, const std::string &sql,
                                  const std::function<void(sqlite3_stmt *)> &bind = {}) {
  sqlite3 *db = nullptr;
  // Without SQLITE_OPEN_CREATE a wrong path fails here instead of making a new empty database.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle to release, and closing a null one does nothing.
    sqlite3_close(db);
    return ::testing::AssertionFailure() << "cannot open " << path;
  }
  sqlite3_stmt *statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    // An empty function tests false, so a statement without parameters needs no binder.
    if (bind) bind(statement);
    rc = sqlite3_step(statement);
  }
  // Copied before the close, because the message text belongs to the connection. If the prepare
  // failed, the statement is still null, which sqlite3_finalize accepts.
  const std::string error = sqlite3_errmsg(db);
  const int changes = sqlite3_changes(db);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  if (rc != SQLITE_DONE) return ::testing::AssertionFailure() << sql << ": " << error;
  // An UPDATE that matches no row also ends in SQLITE_DONE. Without this check a test could go on
  // with a file it never altered.
  if (changes != 1)
    return ::testing::AssertionFailure() << sql << " changed " << changes << " rows";
  return ::testing::AssertionSuccess();
}

// The description block the store keeps in a data file.
std::string StoredDescription(const std::string &path) {
  sqlite3 *db = nullptr;
  std::string block;
  // Any failure here leaves the block empty; the caller notices by checking the size.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM vor_file WHERE name = 'description'", -1,
                           &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      // Copied before the finalize, which ends the life of the column's memory. The length is
      // passed because the block is binary and may hold zero bytes.
      block.assign(static_cast<const char *>(sqlite3_column_blob(statement, 0)),
                   static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return block;
}

// Stores the low byte first: 403 is 0x0193, so 0x93 goes to block[at] and 0x01 to block[at + 1].
// There is no bounds check; both positions must already exist in the block.
void Put16(std::string &block, size_t at, uint16_t value) {
  block[at] = static_cast<char>(value & 0xff);
  block[at + 1] = static_cast<char>(value >> 8);
}

class FileKindTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_TRUE(OpenAllFiles());
    for (const StoreFile &file : AllFiles()) {
      // Three records give the wrong-length test one before and one after the record it damages,
      // and give the foreign-file test a count to check after the original is put back.
      for (int index : {1, 2, 3}) {
        std::string record = file.makeRecord(index);
        ASSERT_EQ(file.write(record.data()), 0) << file.code;
      }
      ASSERT_EQ(file.close(), 0);
    }
    Restart(settings_);
  }
};

TEST_F(FileKindTest, AFileOfAnotherKindIsRefusedAtOpenAndLeftAsItWas) {
  if (OnServerEngine())
    GTEST_SKIP() << "it forges data files on disk, and data files live on the server here";
  struct Case {
    const char *target;
    const char *source;
  };
  // Every file replaced by another kind, larger records over smaller ones among them, and the
  // security file (which has an owner name) both ways.
  const Case cases[] = {{"CAT", "VEN"}, {"VEN", "BNK"}, {"BNK", "INV"}, {"INV", "HST"},
                        {"HST", "FRM"}, {"FRM", "SEC"}, {"SEC", "RPT"}, {"RPT", "CAT"},
                        {"SEC", "CAT"}, {"CAT", "HST"}};
  for (const Case &c : cases) {
    const StoreFile &target = FileByCode(c.target);
    const StoreFile &source = FileByCode(c.source);
    SCOPED_TRACE(std::string(source.code) + " copied over " + target.DataName());
    // Both files are read before anything is written. The originals go back at the end of each
    // case, since a file can be a target in one case and the source in another, as VEN is in the
    // first two.
    const std::string original = ReadFileBytes(DataPath(target.DataName()));
    const std::string foreign = ReadFileBytes(DataPath(source.DataName()));
    WriteFileBytes(DataPath(target.DataName()), foreign);
    Restart(settings_);

    EXPECT_EQ(target.open(), -1);
    EXPECT_EQ(Boxes(), Strings{NotThisKindBox(target, "open error")});
    // Nothing of the foreign file reaches a record buffer: the file stays closed.
    ClearBoxes();
    // The buffer starts as a known record, so the comparisons after start and read show that
    // neither refused call changed a byte of it.
    std::string buffer = target.makeRecord(1);
    EXPECT_EQ(target.start(buffer.data(), 0, 0), -1);
    EXPECT_EQ(buffer, target.makeRecord(1));
    EXPECT_EQ(target.read(buffer.data(), 0), -1);
    EXPECT_EQ(buffer, target.makeRecord(1));
    // The store is shut down before the bytes are compared, so the check covers the open, the
    // refused calls and the shutdown together.
    IODEINIT();
    EXPECT_EQ(ReadFileBytes(DataPath(target.DataName())), foreign);

    WriteFileBytes(DataPath(target.DataName()), original);
    Restart(settings_);
    ASSERT_EQ(target.open(), 0);
    EXPECT_EQ(AllRecords(target).size(), 3u);
    EXPECT_EQ(Boxes(), Strings{});
  }
}

TEST_F(FileKindTest, AnEditedFileDescriptionIsRefusedAtOpen) {
  if (OnServerEngine())
    GTEST_SKIP() << "it forges data files on disk, and data files live on the server here";
  struct Case {
    const char *label;
    std::function<void(std::string &)> edit;
  };
  // The edits follow the block's layout: 16 bytes for the file, with the record length at 0, the
  // page size at 2 and the key count at 4, then 16 bytes for each key, so key 0 starts at 16 and
  // key 1 at 32. Within a key the position is at 0, the length at 2, the flags at 4 and the type
  // at 10.
  const Case cases[] = {
      {"record length larger", [](std::string &b) { Put16(b, 0, 403); }},
      {"record length smaller", [](std::string &b) { Put16(b, 0, 90); }},
      {"page size", [](std::string &b) { Put16(b, 2, 4096); }},
      {"key 0 shorter", [](std::string &b) { Put16(b, 16 + 2, 20); }},
      {"key 1 moved", [](std::string &b) { Put16(b, 32, 85); }},
      {"key 1 unique", [](std::string &b) { Put16(b, 32 + 4, 0x0100); }},
      {"key 1 as text", [](std::string &b) { b[32 + 10] = 11; }},
      {"one key only",
       [](std::string &b) {
         // The count and the size change together, 16 + 1 * 16 = 32, so the shortened block still
         // agrees with itself and differs from the expected one only in its keys.
         Put16(b, 4, 1);
         b.resize(32);
       }},
  };
  const StoreFile &categories = FileByCode("CAT");
  const std::string path = DataPath("CAT0300.DAT");
  const std::string original = ReadFileBytes(path);
  const std::string description = StoredDescription(path);
  // Two keys make 16 + 2 * 16 = 48 bytes. This also stops the test when the block could not be
  // read, before the edits index into it.
  ASSERT_EQ(description.size(), 48u);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    IODEINIT();
    // Each case starts from the unedited file, so edits do not pile up.
    WriteFileBytes(path, original);
    std::string edited = description;
    c.edit(edited);
    ASSERT_TRUE(RunSql(
        path, "UPDATE vor_file SET value = ?1 WHERE name = 'description'", [&](sqlite3_stmt *s) {
          sqlite3_bind_blob(s, 1, edited.data(), static_cast<int>(edited.size()), SQLITE_TRANSIENT);
        }));
    Restart(settings_);
    EXPECT_EQ(OPENCAT(), -1);
    EXPECT_EQ(Boxes(), Strings{NotThisKindBox(categories, "open error")});
    ClearBoxes();
    // The probe carries the name of record 1, which is still in the file, so the failed read comes
    // from the refused open and not from a missing key.
    CategoryRecord probe = Category(Text(FromBytes<CategoryRecord>(categories.makeRecord(1)).name));
    EXPECT_EQ(READCAT(&probe, 0), -1);
  }
  // Another format name is no file of ours either.
  IODEINIT();
  WriteFileBytes(path, original);
  ASSERT_TRUE(RunSql(path, "UPDATE vor_file SET value = 'orvana-store 9' WHERE name = 'format'"));
  Restart(settings_);
  EXPECT_EQ(OPENCAT(), -1);
  EXPECT_EQ(Boxes(), Strings{NotThisKindBox(categories, "open error")});
}

TEST_F(FileKindTest, ARecordOfTheWrongLengthIsRefusedWhenRead) {
  if (OnServerEngine())
    GTEST_SKIP() << "it forges data files on disk, and data files live on the server here";
  struct Case {
    const char *code;
    int bytes;  // length of the blob planted in place of record 2
  };
  // Covers blobs longer and shorter than the file's record, and an empty one for INV.
  const Case cases[] = {{"CAT", 403}, {"CAT", 12},  {"SEC", 169},
                        {"INV", 0},   {"HST", 265}, {"VEN", 402}};
  for (const Case &c : cases) {
    const StoreFile &file = FileByCode(c.code);
    SCOPED_TRACE(std::string(c.code) + " record of " + std::to_string(c.bytes) + " bytes");
    IODEINIT();
    const std::string path = DataPath(file.DataName());
    const std::string original = ReadFileBytes(path);
    // Only the data column changes. The row keeps its k0 and its place in key order, so lookups
    // still reach it and fail on the length.
    ASSERT_TRUE(RunSql(path,
                       "UPDATE records SET data = zeroblob(?1) WHERE id = "
                       "(SELECT id FROM records ORDER BY k0 LIMIT 1 OFFSET 1)",
                       [&](sqlite3_stmt *s) { sqlite3_bind_int(s, 1, c.bytes); }));
    Restart(settings_);
    // The description is intact, so the open succeeds; the wrong length shows only when the record
    // is read.
    ASSERT_EQ(file.open(), 0);

    // Kept apart from the buffer, which the store may write to, so that a partial copy of the
    // planted blob would show up as a difference.
    const std::string wanted = file.makeRecord(2);
    std::string buffer = wanted;
    EXPECT_EQ(file.read(buffer.data(), 0), -1);
    EXPECT_EQ(buffer, wanted);
    EXPECT_EQ(Boxes(), Strings{NotThisKindBox(file, "get equal error")});
    ClearBoxes();

    // A walk stops at it with the same refusal; the records before it came whole.
    ASSERT_EQ(file.start(buffer.data(), 0, 0), 0);
    EXPECT_EQ(buffer, file.makeRecord(1));
    // The refused step must leave record 1 in the buffer, with nothing of the planted blob mixed
    // in.
    EXPECT_EQ(file.next(buffer.data(), 0, 0), -1);
    EXPECT_EQ(buffer, file.makeRecord(1));
    EXPECT_EQ(Boxes(), Strings{NotThisKindBox(file, "get next error")});
    ClearBoxes();
    // The record after it is still reached by its key.
    buffer = file.makeRecord(3);
    EXPECT_EQ(file.read(buffer.data(), 0), 0);
    EXPECT_EQ(buffer, file.makeRecord(3));
    EXPECT_EQ(Boxes(), Strings{});

    // The original goes back before the next case reads its own starting copy; CAT comes up twice,
    // and its second case would otherwise begin from the damaged file.
    IODEINIT();
    WriteFileBytes(path, original);
    Restart(settings_);
  }
}

}  // namespace
}  // namespace vortest
