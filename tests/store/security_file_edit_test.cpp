// security_file_edit_test.cpp: the security file edited behind the store's back with SQLite, and
// the conversion of a security file written by the store before its records were sealed.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

constexpr size_t kNameLength = 31;  // key 0 of the security file, the user name
constexpr const char *kGetEqualError = "File Error|Security file get equal error\nI/O error";
// A row of another length than the sealed record is refused before the cipher looks at it.
constexpr const char *kGetEqualWrongLength =
    "File Error|Security file get equal error\nFile is not a Btrieve file\n"
    "data/SEC0300.DAT is not a data file of this kind";
constexpr const char *kGetFirstError = "File Error|Security file get first error\nI/O error";
constexpr const char *kGetNextError = "File Error|Security file get next error\nI/O error";
constexpr const char *kInvalidOwner = "File Error|Security file open error\nInvalid owner";

// Key 0 of a user in the engine's key column, as an SQL literal: the name's bytes and a zero.
std::string Key0(const std::string &name) {
  static const char kDigits[] = "0123456789abcdef";
  std::string literal = "x'";
  for (unsigned char c : name) {
    literal += kDigits[c >> 4];
    literal += kDigits[c & 15];
  }
  return literal + "00'";
}

// A data file opened with SQLite itself, as anybody with an SQLite tool could. The engine keeps key
// 0 of a text as its bytes and a terminating zero.
class RawFile {
 public:
  explicit RawFile(const std::string &path) {
    EXPECT_EQ(
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
  }
  ~RawFile() { sqlite3_close(db_); }
  RawFile(const RawFile &) = delete;
  RawFile &operator=(const RawFile &) = delete;

  void Exec(const std::string &sql) {
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    sqlite3_free(error);
  }
  // Runs sql with the blobs bound to ?1, ?2 ... in order.
  void Run(const std::string &sql, const std::vector<std::string> &blobs) {
    sqlite3_stmt *statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    for (size_t i = 0; i < blobs.size(); ++i) {
      sqlite3_bind_blob(statement, static_cast<int>(i + 1), blobs[i].data(),
                        static_cast<int>(blobs[i].size()), SQLITE_TRANSIENT);
    }
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sql;
    sqlite3_finalize(statement);
  }
  // The first column of the first row of sql, as bytes ("" when there is no row).
  std::string Value(const std::string &sql) {
    sqlite3_stmt *statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    std::string value;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      value.assign(static_cast<const char *>(sqlite3_column_blob(statement, 0)),
                   static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return value;
  }
  std::string RecordOf(const std::string &name) {
    return Value("SELECT data FROM records WHERE k0 = " + Key0(name));
  }
  void SetRecordOf(const std::string &name, const std::string &data) {
    Run("UPDATE records SET data = ?1 WHERE k0 = " + Key0(name), {data});
  }

 private:
  sqlite3 *db_ = nullptr;
};

SecurityRecord User(const std::string &name, const std::string &password, bool administrator) {
  SecurityRecord user = Security(name, password);
  if (administrator) {
    user.canAccess[4] = 1;
    user.canUpdate[4] = 1;
    user.initialWindow = 4;
  }
  return user;
}

class SecurityFileEditTest : public StoreFixture {
 protected:
  // Alice may only look at categories; Bob is the administrator. Both have passwords.
  void WriteUsers() {
    std::remove(DataPath("SEC0300.DAT").c_str());
    ASSERT_EQ(OPENSEC(), 0);
    SecurityRecord alice = User("Alice", "ALICEPW", false);
    SecurityRecord bob = User("Bob", "BOBPW", true);
    ASSERT_EQ(WRITESEC(&alice), 0);
    ASSERT_EQ(WRITESEC(&bob), 0);
    ASSERT_EQ(CLOSESEC(), 0);
    IODEINIT();
  }

  // Opens the security file again and reads name: the result, and the record when it was read.
  int16_t ReadUser(const std::string &name, SecurityRecord *user) {
    *user = Security(name);
    return READSEC(user, 0);
  }

  // Every name a walk of the file hands out, and the result it ended with.
  Strings WalkNames(int16_t *end) {
    Strings names;
    SecurityRecord user{};
    int16_t result = STARTSEC(&user, 0, 0);
    while (result == 0) {
      names.push_back(Text(user.name));
      if (names.size() > 10) break;  // a walk turned round in circles
      result = NEXTSEC(&user, 0, 0);
    }
    *end = result;
    return names;
  }
};

TEST_F(SecurityFileEditTest, AnEditedRecordIsAFileErrorNeverAUser) {
  if (OnServerEngine()) GTEST_SKIP() << "it edits the data file on disk with the sqlite3 library";
  struct Case {
    const char *label;
    std::function<void(RawFile &)> edit;
    // The user read afterwards, and the box its read shows.
    const char *user;
    const char *readBox;
  };
  const Case cases[] = {
      {"rights raised by flipping the bit of canUpdate[4] under the cipher",
       [](RawFile &file) {
         std::string data = file.RecordOf("Alice");
         ASSERT_GT(data.size(), sizeof(SecurityRecord));
         // The record is enciphered after the name, the nonce; a stream cipher maps a plain bit
         // to the same bit of the text.
         data[kNameLength + 24 + offsetof(SecurityRecord, canUpdate) + 2 * 4] ^= 1;
         data[kNameLength + 24 + offsetof(SecurityRecord, canAccess) + 2 * 4] ^= 1;
         file.SetRecordOf("Alice", data);
       },
       "Alice", kGetEqualError},
      {"a plain record with a plain password in place of the sealed one",
       [](RawFile &file) {
         SecurityRecord planted = User("Alice", "HACKED", true);
         file.SetRecordOf("Alice", Bytes(planted));
       },
       "Alice", kGetEqualWrongLength},
      {"a plain record padded to the sealed length",
       [](RawFile &file) {
         SecurityRecord planted = User("Alice", "HACKED", true);
         std::string data = file.RecordOf("Alice");
         std::memcpy(data.data() + kNameLength + 24, &planted, sizeof planted);
         file.SetRecordOf("Alice", data);
       },
       "Alice", kGetEqualError},
      {"Bob's sealed record copied into Alice's row",
       [](RawFile &file) { file.SetRecordOf("Alice", file.RecordOf("Bob")); }, "Alice",
       kGetEqualError},
      {"Bob's sealed record copied into Alice's row under Alice's name",
       [](RawFile &file) {
         std::string data = file.RecordOf("Bob");
         std::memset(data.data(), 0, kNameLength);
         std::memcpy(data.data(), "Alice", 5);
         file.SetRecordOf("Alice", data);
       },
       "Alice", kGetEqualError},
      {"Bob's row renamed to Alice",
       [](RawFile &file) {
         file.Exec("DELETE FROM records WHERE k0 = " + Key0("Alice"));
         file.Exec("UPDATE records SET k0 = " + Key0("Alice") + " WHERE k0 = " + Key0("Bob"));
       },
       "Alice", kGetEqualError},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    Restart(IniSettings{});
    WriteUsers();
    {
      RawFile file(DataPath("SEC0300.DAT"));
      c.edit(file);
    }
    Restart(IniSettings{});
    ASSERT_EQ(OPENSEC(), 0);
    SecurityRecord user;
    EXPECT_EQ(ReadUser(c.user, &user), -1);
    EXPECT_EQ(Boxes(), Strings{c.readBox});
    // What the failed read leaves in the buffer is what the caller put there.
    EXPECT_EQ(Bytes(user), Bytes(Security(c.user)));
    ClearBoxes();
    // A walk hands out no record of the edited row either, and never Alice with Bob's rights.
    int16_t end = 0;
    const Strings names = WalkNames(&end);
    EXPECT_LE(names.size(), 2u);
    EXPECT_NE(names, (Strings{"Alice", "Bob"})) << "the edit went unseen";
    ASSERT_EQ(CLOSESEC(), 0);
  }
}

TEST_F(SecurityFileEditTest, AWalkOverARowWhoseKeyWasEditedStopsWithAFileError) {
  if (OnServerEngine()) GTEST_SKIP() << "it edits the data file on disk with the sqlite3 library";
  WriteUsers();
  {
    RawFile file(DataPath("SEC0300.DAT"));
    // A copy of Alice's row filed under a name after hers: a walk would meet Alice twice, and
    // resume after Alice each time, round and round.
    file.Run("INSERT INTO records(k0, data) VALUES (" + Key0("Zed") + ", ?1)",
             {file.RecordOf("Alice")});
  }
  Restart(IniSettings{});
  ASSERT_EQ(OPENSEC(), 0);
  int16_t end = 0;
  EXPECT_EQ(WalkNames(&end), (Strings{"Alice", "Bob"}));
  EXPECT_EQ(end, -1);
  EXPECT_EQ(Boxes(), Strings{kGetNextError});
  ClearBoxes();
  SecurityRecord user;
  EXPECT_EQ(ReadUser("Zed", &user), -1);
  EXPECT_EQ(Boxes(), Strings{kGetEqualError});
  // The backup of such a file is refused rather than written with the copy in it.
  ClearBoxes();
  EXPECT_EQ(BKUPSEC(1), -1);
  EXPECT_FALSE(FileExists(BackupPath("SEC0300.BAK")));
}

TEST_F(SecurityFileEditTest, ARecordFromAnotherSecurityFileDoesNotOpen) {
  if (OnServerEngine()) GTEST_SKIP() << "it edits the data file on disk with the sqlite3 library";
  // Another data set with the same owner name, where Alice is the administrator.
  fs::create_directories(fs::path(dir_) / "other");
  IniSettings other;
  other.fileDir = "other";
  Restart(other);
  ASSERT_EQ(OPENSEC(), 0);
  SecurityRecord aliceThere = User("Alice", "ALICEPW", true);
  SecurityRecord mallory = User("Mallory", "", true);
  ASSERT_EQ(WRITESEC(&aliceThere), 0);
  ASSERT_EQ(WRITESEC(&mallory), 0);
  ASSERT_EQ(CLOSESEC(), 0);
  IODEINIT();

  Restart(IniSettings{});
  WriteUsers();
  {
    RawFile there(dir_ + "/other/SEC0300.DAT");
    RawFile here(DataPath("SEC0300.DAT"));
    here.SetRecordOf("Alice", there.RecordOf("Alice"));
    here.Run("INSERT INTO records(k0, data) VALUES (" + Key0("Mallory") + ", ?1)",
             {there.RecordOf("Mallory")});
  }
  Restart(IniSettings{});
  ASSERT_EQ(OPENSEC(), 0);
  for (const char *name : {"Alice", "Mallory"}) {
    SCOPED_TRACE(name);
    SecurityRecord user;
    EXPECT_EQ(ReadUser(name, &user), -1);
    EXPECT_EQ(Boxes(), Strings{kGetEqualError});
    ClearBoxes();
  }
  int16_t end = 0;
  EXPECT_EQ(WalkNames(&end), Strings{});
  EXPECT_EQ(end, -1);
  EXPECT_EQ(Boxes(), Strings{kGetFirstError});
}

TEST_F(SecurityFileEditTest, AFileWithoutItsOwnerRowsOpensUnderNoName) {
  if (OnServerEngine()) GTEST_SKIP() << "it edits the data file on disk with the sqlite3 library";
  struct Case {
    const char *label;
    const char *sql;
  };
  const Case cases[] = {
      {"the owner row", "DELETE FROM vor_file WHERE name = 'owner'"},
      {"every owner row", "DELETE FROM vor_file WHERE name LIKE 'owner%'"},
      {"the salt", "DELETE FROM vor_file WHERE name = 'owner-salt'"},
      {"the file identity", "DELETE FROM vor_file WHERE name = 'owner-file'"},
      {"a salt of the wrong length", "UPDATE vor_file SET value = x'00' WHERE name = 'owner-salt'"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    Restart(IniSettings{});
    WriteUsers();
    {
      RawFile file(DataPath("SEC0300.DAT"));
      file.Exec(c.sql);
    }
    const std::string edited = ReadFileBytes(DataPath("SEC0300.DAT"));
    for (const char *owner : {"470263", "", "anything"}) {
      SCOPED_TRACE(owner);
      IniSettings settings;
      settings.securityOwner = owner;
      Restart(settings);
      EXPECT_EQ(OPENSEC(), -1);
      ASSERT_EQ(RecordedBoxes().size(), 1u);
      EXPECT_EQ(RecordedBoxes()[0].text.rfind("Security file open error\n", 0), 0u)
          << RecordedBoxes()[0].text;
      SecurityRecord user = Security("Alice");
      EXPECT_EQ(READSEC(&user, 0), -1);
    }
    EXPECT_EQ(ReadFileBytes(DataPath("SEC0300.DAT")), edited);
  }
}

TEST_F(SecurityFileEditTest, TheRecordBytesOnDiskHoldNoFieldButTheName) {
  if (OnServerEngine()) GTEST_SKIP() << "it edits the data file on disk with the sqlite3 library";
  std::remove(DataPath("SEC0300.DAT").c_str());
  ASSERT_EQ(OPENSEC(), 0);
  SecurityRecord bob = User("Bob", "BOBPW", true);
  bob.lastSignOn = 0x7A7B7C7D;
  bob.changeCount = 0x5A5B;
  ASSERT_EQ(WRITESEC(&bob), 0);
  SecurityRecord stored = Security("Bob");
  ASSERT_EQ(READSEC(&stored, 0), 0);
  ASSERT_EQ(+stored.lastSignOn, 0x7A7B7C7D);
  ASSERT_EQ(CLOSESEC(), 0);
  IODEINIT();

  RawFile file(DataPath("SEC0300.DAT"));
  const std::string data = file.RecordOf("Bob");
  ASSERT_FALSE(data.empty());
  const std::string plain = Bytes(stored);
  // The name is key 0, which the engine orders by; nothing after it is there in the clear, not
  // even four bytes in a row.
  EXPECT_EQ(data.substr(0, kNameLength), plain.substr(0, kNameLength));
  for (size_t at = kNameLength; at + 4 <= plain.size(); ++at) {
    EXPECT_EQ(data.find(plain.substr(at, 4), kNameLength), std::string::npos) << "offset " << at;
  }
  const std::string password(stored.password + 1, 9);
  EXPECT_FALSE(AnyFileContains(DataDir(), password));
  EXPECT_FALSE(AnyFileContains(DataDir(), "BOBPW"));

  // Written again unchanged, the record is sealed anew: a fresh nonce every time.
  Restart(IniSettings{});
  ASSERT_EQ(OPENSEC(), 0);
  ASSERT_EQ(READSEC(&stored, 0), 0);
  ASSERT_EQ(UPDATESEC(&stored, 1), 0);
  ASSERT_EQ(CLOSESEC(), 0);
  IODEINIT();
  EXPECT_NE(file.RecordOf("Bob"), data);
}

TEST_F(SecurityFileEditTest, APasswordFieldNotInTheHashedFormIsNeverAccepted) {
  struct Case {
    const char *label;
    std::string field;
  };
  const Case cases[] = {
      {"plain text", "SECRET"},
      {"plain text in small letters", "secret"},
      {"the marker alone (a locked password)", std::string(1, VOR_PASSWORD_MARKER)},
      {"the marker and too few characters", std::string(1, VOR_PASSWORD_MARKER) + "abc"},
      {"the marker and a character outside the hash alphabet",
       std::string(1, VOR_PASSWORD_MARKER) + "abcd!fghi"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    SecurityRecord user = Security("Alice");
    std::memcpy(user.password, c.field.data(), c.field.size());
    for (const char *typed : {"SECRET", "secret", "", "abc", "abcd!fghi"}) {
      EXPECT_EQ(CHECKSECPASSWORD(&user, typed), 0) << typed;
    }
    const std::string typedField = c.field;
    EXPECT_EQ(CHECKSECPASSWORD(&user, typedField.c_str()), 0);
  }
}

// ---- A security file of the store before sealed records ----------------------------------------

// The fast keyed digest that store kept of its owner name.
std::string PlainFileOwnerDigest(const std::string &owner) {
  EXPECT_GE(sodium_init(), 0);
  static const char kKey[] = "orvana owner name digest key 01";
  unsigned char digest[32];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char *>(owner.data()),
                     owner.size(), reinterpret_cast<const unsigned char *>(kKey), sizeof kKey - 1);
  return std::string(reinterpret_cast<const char *>(digest), sizeof digest);
}

// Writes a security file as that store did: the records in the clear, the owner row its digest.
void WritePlainSecurityFile(const std::string &path, const std::string *ownerDigest,
                            const std::vector<SecurityRecord> &users) {
  std::remove(path.c_str());
  RawFile file(path);
  file.Exec(
      "CREATE TABLE vor_file(name TEXT PRIMARY KEY, value BLOB) WITHOUT ROWID;"
      "CREATE TABLE records(id INTEGER PRIMARY KEY, k0 BLOB NOT NULL UNIQUE, k1 BLOB, "
      "data BLOB NOT NULL);");
  std::string description(32, '\0');
  description[0] = 90;           // record length
  description[2] = 1536 & 0xff;  // page size
  description[3] = 1536 >> 8;
  description[4] = 1;      // one key
  description[16] = 1;     // at position 1
  description[18] = 31;    // 31 bytes
  description[21] = 0x01;  // flags 0x0100: extended type given
  description[26] = 11;    // zero-terminated text
  file.Run("INSERT INTO vor_file VALUES ('format', ?1)", {"orvana-store 1"});
  file.Run("INSERT INTO vor_file VALUES ('description', ?1)", {description});
  if (ownerDigest) file.Run("INSERT INTO vor_file VALUES ('owner', ?1)", {*ownerDigest});
  for (const SecurityRecord &user : users) {
    file.Run("INSERT INTO records(k0, data) VALUES (?1, ?2)",
             {Text(user.name) + '\0', Bytes(user)});
  }
}

class PlainSecurityFileTest : public SecurityFileEditTest {
 protected:
  // Alice as the earlier store kept her: her password hashed. Made by this store, whose hashed
  // form is the same.
  SecurityRecord HashedAlice() {
    std::remove(DataPath("SEC0300.DAT").c_str());
    EXPECT_EQ(OPENSEC(), 0);
    SecurityRecord alice = User("Alice", "ALICEPW", true);
    alice.lastSignOn = 730001;
    EXPECT_EQ(WRITESEC(&alice), 0);
    SecurityRecord stored = Security("Alice");
    EXPECT_EQ(READSEC(&stored, 0), 0);
    EXPECT_EQ(CLOSESEC(), 0);
    IODEINIT();
    return stored;
  }
};

TEST_F(PlainSecurityFileTest, IsConvertedOnceWhenItsOwnerNameMatches) {
  if (OnServerEngine()) GTEST_SKIP() << "it edits the data file on disk with the sqlite3 library";
  const SecurityRecord alice = HashedAlice();
  const SecurityRecord eve = User("Eve", "PLANTED", true);  // a plain password: planted by hand
  const SecurityRecord guest = Security("Guest", "");
  const std::string digest = PlainFileOwnerDigest("470263");
  WritePlainSecurityFile(DataPath("SEC0300.DAT"), &digest, {alice, eve, guest});

  Restart(IniSettings{});
  ASSERT_EQ(OPENSEC(), 0);
  EXPECT_EQ(Boxes(), Strings{});
  SecurityRecord user;
  ASSERT_EQ(ReadUser("Alice", &user), 0);
  EXPECT_EQ(Bytes(user), Bytes(alice));
  EXPECT_EQ(CHECKSECPASSWORD(&user, "alicepw"), 1);
  ASSERT_EQ(ReadUser("Eve", &user), 0);
  EXPECT_EQ(+user.canUpdate[4], 1);
  for (const char *typed : {"PLANTED", "planted", ""}) {
    EXPECT_EQ(CHECKSECPASSWORD(&user, typed), 0) << typed;
  }
  ASSERT_EQ(ReadUser("Guest", &user), 0);
  EXPECT_EQ(CHECKSECPASSWORD(&user, ""), 1);
  ASSERT_EQ(CLOSESEC(), 0);
  IODEINIT();

  // The file is now sealed: its owner keeps a salt, its records nothing after the name in the
  // clear, and no conversion file is left behind.
  {
    RawFile file(DataPath("SEC0300.DAT"));
    EXPECT_EQ(file.Value("SELECT length(value) FROM vor_file WHERE name = 'owner-salt'").empty(),
              false);
    EXPECT_NE(file.RecordOf("Alice"), Bytes(alice));
    EXPECT_EQ(file.RecordOf("Alice").find(std::string(alice.password + 1, 9)), std::string::npos);
  }
  EXPECT_FALSE(FileExists(DataPath("SEC0300.DAT.convert")));
  EXPECT_FALSE(AnyFileContains(DataDir(), "PLANTED"));

  // The digest of the earlier store no longer opens anything: a wrong owner is refused as before.
  IniSettings wrong;
  wrong.securityOwner = "999999";
  Restart(wrong);
  EXPECT_EQ(OPENSEC(), -1);
  EXPECT_EQ(Boxes(), Strings{kInvalidOwner});
}

TEST_F(PlainSecurityFileTest, IsRefusedUnchangedWithoutItsOwnerName) {
  if (OnServerEngine()) GTEST_SKIP() << "it edits the data file on disk with the sqlite3 library";
  const SecurityRecord alice = HashedAlice();
  struct Case {
    const char *label;
    std::optional<std::string> digestOf;  // none: no owner row
    std::optional<std::string> openedWith;
  };
  const Case cases[] = {
      {"another owner name", std::string("470263"), std::string("999999")},
      {"the owner row deleted", std::nullopt, std::nullopt},
      {"the owner row deleted, opened under another name", std::nullopt, std::string("999999")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    const std::string digest = c.digestOf ? PlainFileOwnerDigest(*c.digestOf) : std::string();
    WritePlainSecurityFile(DataPath("SEC0300.DAT"), c.digestOf ? &digest : nullptr, {alice});
    const std::string before = ReadFileBytes(DataPath("SEC0300.DAT"));
    IniSettings settings;
    settings.securityOwner = c.openedWith;
    Restart(settings);
    EXPECT_EQ(OPENSEC(), -1);
    EXPECT_EQ(Boxes(), Strings{kInvalidOwner});
    EXPECT_EQ(ReadFileBytes(DataPath("SEC0300.DAT")), before);
    EXPECT_FALSE(FileExists(DataPath("SEC0300.DAT.convert")));
  }
}

}  // namespace
}  // namespace vortest
