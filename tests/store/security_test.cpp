// security_test.cpp: the security file's owner name and the hashed passwords.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

// Drives the store's own security calls, then looks at the records read back, the backup and the
// raw files to see how passwords are kept and how an owner name guards the file. SetUp opens the
// security file and empties the list of message boxes, so a later look at Boxes() shows what the
// test itself caused. Password tests typically go from Write through Stored to CHECKSECPASSWORD,
// while the owner tests restart the store with other settings and create the data file anew. Flush
// stops the store, so it comes after a test's last store call.
class SecurityTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_EQ(OPENSEC(), 0);
    ClearBoxes();
  }

  // READSEC fills the record in place, found by the name set in it. The check is EXPECT_EQ because
  // ASSERT_EQ cannot be used in a function that returns a value; after a failed read the caller
  // still gets a record.
  SecurityRecord Stored(const std::string &name) {
    SecurityRecord record = Security(name);
    EXPECT_EQ(READSEC(&record, 0), 0) << name;
    return record;
  }

  // A failed ASSERT_EQ here leaves this helper but not the test that called it, which runs on with
  // the failure recorded.
  void Write(const std::string &name, const std::string &password) {
    SecurityRecord record = Security(name, password);
    ASSERT_EQ(WRITESEC(&record), 0) << name;
  }

  // Stops the store so that everything it wrote is in its files, for a search of the raw bytes.
  void Flush() {
    ASSERT_EQ(CLOSESEC(), 0);
    IODEINIT();
  }
};

// The hashed form is ten characters long whatever the length of the plain password, so the six
// letters of "SECRET" also give ten. strnlen stops at the end of the field, which need not hold a
// terminating zero.
void ExpectHashedForm(const SecurityRecord &record) {
  EXPECT_EQ(record.password[0], VOR_PASSWORD_MARKER);
  EXPECT_EQ(strnlen(record.password, sizeof record.password), 10u);
}

TEST_F(SecurityTest, APlainPasswordIsStoredOnlyInHashedForm) {
  Write("Alice", "SECRET");
  SecurityRecord stored = Stored("Alice");
  ExpectHashedForm(stored);
  EXPECT_EQ(CHECKSECPASSWORD(&stored, "secret"), 1);

  ASSERT_EQ(BKUPSEC(1), 0);
  const std::string backup = ReadFileBytes(BackupPath("SEC0300.BAK"));
  // A backup is the bare records with no header, so one user gives exactly one record's bytes.
  ASSERT_EQ(backup.size(), sizeof(SecurityRecord));
  EXPECT_EQ(backup, Bytes(stored));
  Flush();
  EXPECT_FALSE(AnyFileContains(dir_, "SECRET"));
}

TEST_F(SecurityTest, ThePasswordCheckTakesLowerCaseLettersAsCapitals) {
  struct Case {
    const char *stored;
    const char *typed;
    int16_t accepted;
  };
  // Length counts as well as letters: a missing last letter, an extra one or a trailing space is
  // refused. A user stored with an empty password is accepted whatever is typed.
  const Case cases[] = {
      {"SECRET", "secret", 1},
      {"SECRET", "SECRET", 1},
      {"SECRET", "SeCrEt", 1},
      {"SECRET", "SECRE", 0},
      {"SECRET", "SECRETS", 0},
      {"SECRET", "", 0},
      {"SECRET", "SECRET ", 0},
      {"ABCDEFGHIJ", "abcdefghij", 1},
      {"PIN-42", "pin-42", 1},
      {"", "anything", 1},
      {"", "", 1},
  };
  int user = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " / " + c.typed);
    // Records are found by name, so each case writes its own user, "User 0" to "User 10", and none
    // meets the record of an earlier case.
    const std::string name = "User " + std::to_string(user++);
    Write(name, c.stored);
    SecurityRecord stored = Stored(name);
    EXPECT_EQ(CHECKSECPASSWORD(&stored, c.typed), c.accepted);
  }
  // A refused password is told by the result 0 alone; no message box is shown for it.
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(SecurityTest, ThePasswordCheckRefusesMissingArguments) {
  Write("Alice", "SECRET");
  SecurityRecord stored = Stored("Alice");
  EXPECT_EQ(CHECKSECPASSWORD(nullptr, "SECRET"), 0);
  EXPECT_EQ(CHECKSECPASSWORD(&stored, nullptr), 0);
}

TEST_F(SecurityTest, AnEmptyPasswordStaysEmpty) {
  Write("Guest", "");
  SecurityRecord stored = Stored("Guest");
  EXPECT_EQ(stored.password[0], '\0');
  EXPECT_EQ(CHECKSECPASSWORD(&stored, "whatever"), 1);
}

TEST_F(SecurityTest, AnUpdateKeepsAPasswordAlreadyInHashedForm) {
  Write("Alice", "SECRET");
  SecurityRecord record = Stored("Alice");
  // Taken over the full size of the field, so that bytes after a zero are compared too.
  const std::string hashed(record.password, sizeof record.password);
  record.lastSignOn = 730123;
  record.changeCount = 2;
  ASSERT_EQ(UPDATESEC(&record, 1), 0);
  SecurityRecord after = Stored("Alice");
  EXPECT_EQ(std::string(after.password, sizeof after.password), hashed);
  // The unary plus hands EXPECT_EQ a copy of the value; the macro takes its arguments by
  // reference, which a packed field would not allow.
  EXPECT_EQ(+after.lastSignOn, 730123);
  EXPECT_EQ(CHECKSECPASSWORD(&after, "SECRET"), 1);

  // Written again as a new record, the hashed form is kept as well.
  ASSERT_EQ(DELETESEC(&after), 0);
  // The record still carries the hashed password read from the file. Were it hashed a second time,
  // "secret" would no longer pass the check below.
  ASSERT_EQ(WRITESEC(&after), 0);
  SecurityRecord rewritten = Stored("Alice");
  EXPECT_EQ(std::string(rewritten.password, sizeof rewritten.password), hashed);
  EXPECT_EQ(CHECKSECPASSWORD(&rewritten, "secret"), 1);
}

TEST_F(SecurityTest, AnUpdateWithANewPlainPasswordHashesIt) {
  Write("Alice", "SECRET");
  SecurityRecord record = Stored("Alice");
  // Plain text replaces the hashed form in the record, so unlike in the test above the update has
  // to hash it.
  SetText(record.password, "NEWPASS");
  record.changeCount = 2;
  ASSERT_EQ(UPDATESEC(&record, 1), 0);
  SecurityRecord after = Stored("Alice");
  ExpectHashedForm(after);
  EXPECT_EQ(CHECKSECPASSWORD(&after, "newpass"), 1);
  EXPECT_EQ(CHECKSECPASSWORD(&after, "secret"), 0);
  Flush();
  EXPECT_FALSE(AnyFileContains(dir_, "NEWPASS"));
  EXPECT_FALSE(AnyFileContains(dir_, "SECRET"));
}

TEST_F(SecurityTest, TheSamePasswordOfTwoUsersHashesDifferently) {
  Write("Alice", "SECRET");
  Write("Bob", "SECRET");
  SecurityRecord alice = Stored("Alice");
  SecurityRecord bob = Stored("Bob");
  // The stored form depends on more than the password, so equal passwords cannot be told from
  // equal fields.
  EXPECT_NE(std::string(alice.password, sizeof alice.password),
            std::string(bob.password, sizeof bob.password));
  EXPECT_EQ(CHECKSECPASSWORD(&alice, "SECRET"), 1);
  EXPECT_EQ(CHECKSECPASSWORD(&bob, "SECRET"), 1);
}

TEST_F(SecurityTest, ARestoredBackupOfPlainPasswordsIsStoredHashedAndStillChecks) {
  const std::string backupPath = BackupPath("SEC0300.BAK");
  // Built by hand, since BKUPSEC would write the passwords already hashed. Two records end to end
  // make a whole backup file.
  WriteFileBytes(backupPath, Bytes(Security("Alice", "PLAIN1")) + Bytes(Security("Guest", "")));
  ASSERT_EQ(RESTSEC(1), 0);
  SecurityRecord alice = Stored("Alice");
  ExpectHashedForm(alice);
  EXPECT_EQ(CHECKSECPASSWORD(&alice, "plain1"), 1);
  EXPECT_EQ(CHECKSECPASSWORD(&alice, "plain2"), 0);
  SecurityRecord guest = Stored("Guest");
  EXPECT_EQ(guest.password[0], '\0');

  // The handmade backup still holds PLAIN1, so a new backup must replace it before the files are
  // searched.
  ASSERT_EQ(BKUPSEC(1), 0);
  Flush();
  EXPECT_FALSE(AnyFileContains(dir_, "PLAIN1"));
}

TEST_F(SecurityTest, PasswordsStillCheckAfterABackupAndRestore) {
  Write("Alice", "SECRET");
  ASSERT_EQ(BKUPSEC(1), 0);
  // Read before the delete, as the copy that the restored record must match byte for byte; a
  // restore that hashed again would differ.
  SecurityRecord alice = Stored("Alice");
  ASSERT_EQ(DELETESEC(&alice), 0);
  ASSERT_EQ(RESTSEC(1), 0);
  SecurityRecord restored = Stored("Alice");
  EXPECT_EQ(Bytes(restored), Bytes(alice));
  EXPECT_EQ(CHECKSECPASSWORD(&restored, "secret"), 1);
  EXPECT_EQ(Boxes(), Strings{});
}

// ---- Owner name ---------------------------------------------------------------------------------

TEST_F(SecurityTest, TheFileOpensOnlyWithTheOwnerNameItWasCreatedWith) {
  if (OnServerEngine()) GTEST_SKIP() << "it removes and compares the data file on disk";
  struct Case {
    const char *label;
    // Without a value the setting is left out and the store's default owner name applies.
    std::optional<std::string> createdWith;
    std::optional<std::string> openedWith;
  };
  const Case cases[] = {
      {"default, then another", std::nullopt, std::string("999999")},
      {"own name, then the default", std::string("ZEBRA77"), std::nullopt},
      {"own name, then another", std::string("ZEBRA77"), std::string("ZEBRA78")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    IniSettings created;
    created.securityOwner = c.createdWith;
    Restart(created);
    // SetUp or the case before has already left a data file made with its own owner name. Removing
    // it lets OPENSEC create one under the owner name of this case.
    std::remove(DataPath("SEC0300.DAT").c_str());
    ASSERT_EQ(OPENSEC(), 0);
    Write("Alice", "SECRET");
    ASSERT_EQ(CLOSESEC(), 0);
    // Read after CLOSESEC, so the bytes are the finished file that the refused open must leave
    // unchanged.
    const std::string fileBytes = ReadFileBytes(DataPath("SEC0300.DAT"));

    IniSettings opened;
    opened.securityOwner = c.openedWith;
    Restart(opened);
    EXPECT_EQ(OPENSEC(), -1);
    EXPECT_EQ(Boxes(), Strings{"File Error|Security file open error\nInvalid owner"});
    EXPECT_EQ(ReadFileBytes(DataPath("SEC0300.DAT")), fileBytes);

    // Going back to the first owner name shows that the refusal did not harm the file: it opens
    // and the password still checks.
    Restart(created);
    ASSERT_EQ(OPENSEC(), 0);
    SecurityRecord alice = Stored("Alice");
    EXPECT_EQ(CHECKSECPASSWORD(&alice, "secret"), 1);
    EXPECT_EQ(Boxes(), Strings{});
    ASSERT_EQ(CLOSESEC(), 0);
  }
}

TEST_F(SecurityTest, TheOwnerNameIsNotKeptInTheClear) {
  if (OnServerEngine()) GTEST_SKIP() << "it searches the data files on disk";
  const std::optional<std::string> owner = "ZEBRA-OWNER-77";
  IniSettings settings;
  settings.securityOwner = owner;
  Restart(settings);
  // The file made in SetUp has the default owner name; without this the open below would be
  // refused.
  std::remove(DataPath("SEC0300.DAT").c_str());
  ASSERT_EQ(OPENSEC(), 0);
  Write("Alice", "");
  // The backup is made so that the search covers its folder as well as the data folder.
  ASSERT_EQ(BKUPSEC(1), 0);
  Flush();
  EXPECT_FALSE(AnyFileContains(DataDir(), "ZEBRA-OWNER-77"));
  EXPECT_FALSE(AnyFileContains(BackupDir(), "ZEBRA-OWNER-77"));
}

}  // namespace
}  // namespace vortest
