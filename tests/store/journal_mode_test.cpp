// journal_mode_test.cpp: the data files always keep a rollback journal, which alone makes a commit
// over several files all or nothing; JournalMode=WAL falls back to the default with a warning.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

const char kWalWarning[] =
    "File Message|JournalMode WAL is not used: a change over several data files is all or nothing "
    "only with a rollback journal.\nThe data files keep the journal mode TRUNCATE.";

// Bytes 18 and 19 of an SQLite database header: 1 for a rollback journal, 2 for WAL.
std::string JournalFormat(const std::string &path) {
  const std::string bytes = ReadFileBytes(path);
  if (bytes.size() < 20) return "(no header)";
  return std::to_string(+bytes[18]) + "," + std::to_string(+bytes[19]);
}

class JournalModeTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_TRUE(OpenAllFiles());  // made once, so no creation question comes later
  }

  // Starts the store on an INI with the given JournalMode and writes one category in a table lock
  // and one outside it; returns the boxes shown from the start on.
  Strings StartAndWrite(const std::string &journalMode) {
    IODEINIT();
    WriteIniText("[Orvana]\nFileDir=data\nBackupDir=backup\nJournalMode=" + journalMode + "\n");
    ClearBoxes();
    EXPECT_EQ(IOINIT(), 0);
    EXPECT_EQ(OPENCAT(), 0);
    EXPECT_EQ(OPENVEN(), 0);
    CategoryRecord first = Category("First " + journalMode);
    CompanyRecord company = Company("Company " + journalMode);
    EXPECT_EQ(LOCKCATTBL(), 0);
    EXPECT_EQ(WRITECAT(&first), 0);
    EXPECT_EQ(WRITEVEN(&company), 0);
    EXPECT_EQ(UNLOCKCATTBL(), 0);
    CategoryRecord second = Category("Second " + journalMode);
    EXPECT_EQ(WRITECAT(&second), 0);
    return Boxes();
  }
};

TEST_F(JournalModeTest, WalFallsBackToTheDefaultJournalWithOneWarning) {
  if (OnServerEngine()) GTEST_SKIP() << "the journal modes are the file engine's";
  struct Case {
    const char *journalMode;
    bool warned;
  };
  const Case cases[] = {{"WAL", true}, {"wal", true}, {"TRUNCATE", false}, {"DELETE", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.journalMode);
    const Strings boxes = StartAndWrite(c.journalMode);
    EXPECT_EQ(boxes, c.warned ? Strings{kWalWarning} : Strings{});
    for (const char *name : {"CAT0300.DAT", "VEN0300.DAT"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(JournalFormat(DataPath(name)), "1,1");
      EXPECT_FALSE(FileExists(DataPath(std::string(name) + "-wal")));
    }
    EXPECT_EQ(CLOSECAT(), 0);
    EXPECT_EQ(CLOSEVEN(), 0);
  }
}

TEST_F(JournalModeTest, AFileLeftInWalModeGoesBackToARollbackJournal) {
  if (OnServerEngine()) GTEST_SKIP() << "the journal modes are the file engine's";
  ASSERT_EQ(OPENCAT(), 0);
  ASSERT_EQ(CLOSECAT(), 0);
  IODEINIT();
  sqlite3 *db = nullptr;
  ASSERT_EQ(sqlite3_open(DataPath("CAT0300.DAT").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ASSERT_EQ(JournalFormat(DataPath("CAT0300.DAT")), "2,2");
  const Strings boxes = StartAndWrite("TRUNCATE");
  EXPECT_EQ(boxes, Strings{});
  EXPECT_EQ(JournalFormat(DataPath("CAT0300.DAT")), "1,1");
  EXPECT_EQ(AllKeys(FileByCode("CAT")), (Strings{"First TRUNCATE", "Second TRUNCATE"}));
}

}  // namespace
}  // namespace vortest
