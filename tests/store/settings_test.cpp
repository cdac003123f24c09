// settings_test.cpp: VOR0300.INI: where the data and backup files go, defaults, start and stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Drives the store's start, stop and settings through its exported calls, then compares return
// codes, the boxes recorded by the fixture and the files found under the test directory. The
// fixture makes that directory the current one, so relative directories in the INI resolve against
// it. A test that changes the INI keeps the order IODEINIT, write, IOINIT, either through Restart
// or by hand when it needs text that Restart cannot produce. Questions that no test has scripted
// are answered kOk, which is why OPENCAT can create missing files here.
class SettingsTest : public StoreFixture {};

// The result has the "caption|text" shape that Boxes() returns. The directory is pasted straight
// before the file name, so shownDir must bring its own slash: "plain/" gives "plain/CAT0300.DAT"
// and "" gives the bare name.
std::string NotFoundBox(const std::string &shownDir) {
  return "File Message|Category file not found\n" + shownDir +
         "CAT0300.DAT\nOK to create new file?";
}

TEST_F(SettingsTest, DataFilesGoIntoFileDirJoinedWithOneSeparator) {
  if (OnServerEngine()) GTEST_SKIP() << "it looks for the data files on disk";
  struct Case {
    std::string fileDir;
    std::string shown;     // the directory as the not-found box shows it
    std::string location;  // the directory the file must be in, relative to the test directory
  };
  // The empty case puts its file in the test directory itself, so it comes last.
  const std::vector<Case> cases = {
      {"plain", "plain/", "plain"},
      {"slashed/", "slashed/", "slashed"},
      {"nested/deeper", "nested/deeper/", "nested/deeper"},
      {dir_ + "/absolute", dir_ + "/absolute/", "absolute"},
      {dir_ + "/absolute-slashed/", dir_ + "/absolute-slashed/", "absolute-slashed"},
      {"", "", "."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("FileDir=" + c.fileDir);
    fs::create_directories(fs::path(dir_) / c.location);
    IniSettings settings;
    settings.fileDir = c.fileDir;
    Restart(settings);
    ASSERT_EQ(OPENCAT(), 0);
    EXPECT_EQ(Boxes(), Strings{NotFoundBox(c.shown)});
    EXPECT_TRUE(FileExists(dir_ + "/" + c.location + "/CAT0300.DAT"));
    // A file in the test directory as well would mean FileDir was not followed. For "." both paths
    // name the same file, so this check would contradict the one above.
    if (c.location != ".") {
      EXPECT_FALSE(FileExists(dir_ + "/CAT0300.DAT"));
    }
    ASSERT_EQ(CLOSECAT(), 0);
  }
}

TEST_F(SettingsTest, BackupFilesGoIntoBackupDirJoinedWithOneSeparator) {
  struct Case {
    std::string backupDir;
    std::string shown;
    std::string location;
  };
  const std::vector<Case> cases = {
      {"saved", "saved/", "saved"},
      {"saved-slashed/", "saved-slashed/", "saved-slashed"},
      {dir_ + "/absolute", dir_ + "/absolute/", "absolute"},
      {"", "", "."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("BackupDir=" + c.backupDir);
    fs::create_directories(fs::path(dir_) / c.location);
    IniSettings settings;
    settings.backupDir = c.backupDir;
    Restart(settings);
    ASSERT_EQ(OPENCAT(), 0);
    // Opening may have asked to create the category file; that box has to go so that the backup's
    // question stands alone in the comparison.
    ClearBoxes();
    // With argument 0 the backup asks first, and the default answer kOk lets it run. The next test
    // passes 1, gets the same result 2 and a .BAK file, but no box.
    EXPECT_EQ(BKUPCAT(0), 2);
    EXPECT_EQ(Boxes(), Strings{"File Message|Category file will be backed up as\n" + c.shown +
                               "CAT0300.BAK\nAny previous backup will be deleted\n"
                               "OK to backup this file?"});
    EXPECT_TRUE(FileExists(dir_ + "/" + c.location + "/CAT0300.BAK"));
    ASSERT_EQ(CLOSECAT(), 0);
  }
}

TEST_F(SettingsTest, AMissingSettingsFileIsNoErrorAndEverythingIsInTheCurrentDirectory) {
  // SetUp has already written an INI through its own Restart, so writeIni=false matters: Restart
  // then deletes that file before it starts the store.
  Restart(IniSettings{.multiUser = {}, .fileDir = {}, .backupDir = {}, .securityOwner = {}},
          /*writeIni=*/false);
  ASSERT_FALSE(FileExists(dir_ + "/VOR0300.INI"));
  ASSERT_EQ(OPENCAT(), 0);
  EXPECT_EQ(Boxes(), Strings{NotFoundBox("")});
  EXPECT_TRUE(FileExists(dir_ + "/CAT0300.DAT"));
  ClearBoxes();
  EXPECT_EQ(BKUPCAT(1), 2);
  EXPECT_TRUE(FileExists(dir_ + "/CAT0300.BAK"));
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(SettingsTest, OnlyTheOrvanaSectionIsRead) {
  fs::create_directories(fs::path(dir_) / "wanted");
  IODEINIT();
  // Each FileDir line names a different directory, so the box shows which one was taken: "other"
  // for the first section, "later" for the last, "commented" for a missed semicolon. The text
  // names no engine, so this test uses the file engine even in the server run.
  WriteIniText(
      "[Other]\n"
      "FileDir=other\n"
      "\n"
      "[Orvana]\n"
      "; FileDir=commented\n"
      "FileDir=wanted\n"
      "BackupDir=wanted\n"
      "\n"
      "[Later]\n"
      "FileDir=later\n");
  ClearBoxes();
  ASSERT_EQ(IOINIT(), 0);
  ASSERT_EQ(OPENCAT(), 0);
  EXPECT_EQ(Boxes(), Strings{NotFoundBox("wanted/")});
  EXPECT_TRUE(FileExists(dir_ + "/wanted/CAT0300.DAT"));
}

TEST_F(SettingsTest, ASecondStartKeepsTheOpenFilesOpen) {
  ASSERT_EQ(OPENCAT(), 0);
  CategoryRecord record = Category("Rent");
  ASSERT_EQ(WRITECAT(&record), 0);
  ClearBoxes();
  // Starting a started store gives 0, and the READCAT below succeeds without another OPENCAT,
  // which shows that the open file was kept.
  EXPECT_EQ(IOINIT(), 0);
  CategoryRecord probe = Category("Rent");
  EXPECT_EQ(READCAT(&probe, 0), 0);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(SettingsTest, StoppingTheStoreClosesEveryFile) {
  ASSERT_EQ(OPENCAT(), 0);
  CategoryRecord record = Category("Rent");
  ASSERT_EQ(WRITECAT(&record), 0);
  EXPECT_EQ(IODEINIT(), 0);
  ASSERT_EQ(IOINIT(), 0);
  ClearBoxes();
  CategoryRecord probe = Category("Rent");
  // The box tells this -1 apart from a missing record: the file is not open after the restart.
  // Once OPENCAT has run again the same probe is found, so stopping closed the file without losing
  // the record.
  EXPECT_EQ(READCAT(&probe, 0), -1);
  EXPECT_EQ(Boxes(), Strings{"File Error|Category file get equal error\nFile not open"});
  ClearBoxes();
  ASSERT_EQ(OPENCAT(), 0);
  EXPECT_EQ(Boxes(), Strings{});
  EXPECT_EQ(READCAT(&probe, 0), 0);
}

TEST_F(SettingsTest, TheEngineIsTheFileEngineUnlessThePostgreSqlEngineIsNamed) {
  // The word in any case; anything else, and a Database without Engine, keeps the file engine.
  const std::vector<std::string> fileEngine = {"", "Engine=sqlite\n", "Engine=SQLite\n",
                                               "Engine=oracle\n", "Database=host=/nowhere\n"};
  for (const std::string &line : fileEngine) {
    SCOPED_TRACE(line);
    IODEINIT();
    // Wiping the directory on each pass makes the later FileExists prove that this pass created
    // the file; otherwise the one from the first pass would satisfy it.
    fs::remove_all(fs::path(dir_) / "data");
    fs::create_directories(fs::path(dir_) / "data");
    WriteIniText("[Orvana]\nFileDir=data\n" + line);
    ClearBoxes();
    ASSERT_EQ(IOINIT(), 0);
    ASSERT_EQ(OPENCAT(), 0);
    EXPECT_TRUE(FileExists(dir_ + "/data/CAT0300.DAT"));
    EXPECT_EQ(CLOSECAT(), 0);
  }
  // Named, it needs its server: with none at that place the start fails with a box.
  IODEINIT();
  WriteIniText("[Orvana]\nFileDir=data\nEngine=PostgreSQL\nDatabase=host=/nonexistent-orvana\n");
  ClearBoxes();
  EXPECT_EQ(IOINIT(), -1);
  // Only the number of boxes is checked, so the wording of the connection failure is left open.
  EXPECT_EQ(Boxes().size(), 1u);
}

}  // namespace
}  // namespace vortest
