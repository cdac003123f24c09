// The imported transaction ids kept per account in the data directory: round trips, other
// accounts left as they were, damaged files and failed writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <set>
#include <string>

#include "statement/statement.h"
#include "unprivileged.h"

namespace vor::statement {
namespace {

// Runs SaveImportedIds and LoadImportedIds against a real file in a temporary folder, a fresh one
// for each test. The tests save ids for an account or write the file's raw text themselves, then
// load by account number to see what survived. A save merges the new ids with those the file
// already holds. That is why the failure tests look at the old content as well as at the returned
// false.
constexpr char kIdsFile[] = "STMTIDS.DAT";

class ImportedIdsTest : public ::testing::Test {
 protected:
  std::string Dir() const { return directory_.path().toStdString(); }
  QString FilePath() const { return directory_.filePath(QString::fromLatin1(kIdsFile)); }
  // A file that cannot be opened gives the same empty bytes as an empty file, so comparing
  // contents proves something only after a save that succeeded.
  QByteArray FileText() const {
    QFile file(FilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // A failed ASSERT returns from this helper alone; the calling test records the failure and goes
  // on.
  void WriteFile(const QByteArray& text) const {
    QFile file(FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
  }

  QTemporaryDir directory_;
};

TEST_F(ImportedIdsTest, NoFileGivesTheEmptySet) {
  EXPECT_TRUE(LoadImportedIds(Dir(), 3).empty());
  EXPECT_TRUE(LoadImportedIds(Dir() + "/no-such-folder", 3).empty());
}

TEST_F(ImportedIdsTest, AnyBytesComeBackAsTheyWent) {
  // Several ids use characters that have a meaning in the file. Unless they are escaped, "[1]"
  // would read back as a section and "line\nbreak\r\n" as more than one line. The length 10 keeps
  // the NUL and the six letters after it.
  const std::set<std::string> ids = {
      "2024010100001",
      "with space",
      "[1]",
      "#not a comment",
      "100%",
      std::string("nul\0inside", 10),
      "line\nbreak\r\n",
      "tab\there",
      "\xC3\xA9t\xC3\xA9",  // UTF-8
      "\xFF\xFE",           // no text at all
      "  leading and trailing  ",
  };
  ASSERT_TRUE(SaveImportedIds(Dir(), 3, ids));
  EXPECT_EQ(LoadImportedIds(Dir(), 3), ids);
}

TEST_F(ImportedIdsTest, SaveAddsToTheAccountAndLeavesOthersAlone) {
  ASSERT_TRUE(SaveImportedIds(Dir(), 3, {"A1", "A2"}));
  ASSERT_TRUE(SaveImportedIds(Dir(), 7, {"B1"}));
  // A2 comes a second time and A1 is left out, so the expected set is the union with the first
  // save, not a replacement.
  ASSERT_TRUE(SaveImportedIds(Dir(), 3, {"A2", "A3"}));
  EXPECT_EQ(LoadImportedIds(Dir(), 3), (std::set<std::string>{"A1", "A2", "A3"}));
  EXPECT_EQ(LoadImportedIds(Dir(), 7), (std::set<std::string>{"B1"}));
  EXPECT_TRUE(LoadImportedIds(Dir(), 4).empty());
}

TEST_F(ImportedIdsTest, AnEmptyIdIsNotKept) {
  ASSERT_TRUE(SaveImportedIds(Dir(), 3, {"", "X"}));
  EXPECT_EQ(LoadImportedIds(Dir(), 3), (std::set<std::string>{"X"}));
}

// Damaged lines are passed over one by one; the good ones around them still count.
TEST_F(ImportedIdsTest, DamagedLinesAreIgnored) {
  struct Case {
    const char* name;
    QByteArray text;
    std::set<std::string> bank3;
  };
  // "BAD%G1" fails because G is no hex digit, "CUT%4" because one digit is missing. "[x]" has to
  // end section 3, or LOST would count there. The rubbish starts with a NUL, so its length is
  // given: six bytes and the literal's closing NUL.
  const Case cases[] = {
      {"ids before any section", "ORPHAN\n[3]\nGOOD\n", {"GOOD"}},
      {"a bad escape", "[3]\nBAD%G1\nCUT%4\nGOOD\n", {"GOOD"}},
      {"an unescaped byte", "[3]\nhas space\nGOOD\n", {"GOOD"}},
      {"ids under a bad section", "[3]\nGOOD\n[x]\nLOST\n", {"GOOD"}},
      {"a section out of range", "[99999]\nLOST\n[3]\nGOOD\n", {"GOOD"}},
      {"Windows line ends", "[3]\r\nGOOD\r\nMORE\r\n", {"GOOD", "MORE"}},
      {"no final line end", "[3]\nGOOD", {"GOOD"}},
      {"comments and blank lines", "# note\n\n[3]\n\nGOOD\n", {"GOOD"}},
      {"a section given twice", "[3]\nA\n[4]\nB\n[3]\nC\n", {"A", "C"}},
      {"binary rubbish", QByteArray("\x00\x01\xFF[3\n", 7), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.text);
    EXPECT_EQ(LoadImportedIds(Dir(), 3), c.bank3);
  }
}

TEST_F(ImportedIdsTest, SaveOverADamagedFileKeepsWhatCanBeRead) {
  WriteFile("[7]\nB1\nBAD%Z\n[3]\nA1\n");
  ASSERT_TRUE(SaveImportedIds(Dir(), 3, {"A2"}));
  EXPECT_EQ(LoadImportedIds(Dir(), 3), (std::set<std::string>{"A1", "A2"}));
  EXPECT_EQ(LoadImportedIds(Dir(), 7), (std::set<std::string>{"B1"}));
  // The save writes out only the ids it could read, so the damaged line is dropped, not copied.
  EXPECT_FALSE(FileText().contains("BAD"));
}

TEST_F(ImportedIdsTest, AFailedWriteLeavesTheOldFile) {
  ASSERT_TRUE(SaveImportedIds(Dir(), 3, {"A1"}));
  const QByteArray before = FileText();
  const std::string dir = directory_.path().toStdString();
  // Root is not held back by permission bits, so the body must run without that privilege for
  // chmod to make the save fail.
  EXPECT_TRUE(vortest::RunUnprivileged(dir, [&] {
    // A folder that takes no new file: the replacement cannot be made beside the old one.
    ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
    const bool saved = SaveImportedIds(Dir(), 3, {"A2"});
    // Write permission has to come back before the temporary folder can be emptied and removed.
    ASSERT_EQ(chmod(dir.c_str(), 0700), 0);
    EXPECT_FALSE(saved);
    EXPECT_EQ(LoadImportedIds(Dir(), 3), (std::set<std::string>{"A1"}));
  }));
  EXPECT_EQ(FileText(), before);
}

TEST_F(ImportedIdsTest, AnUnreadableFileIsNeitherReadNorReplaced) {
  ASSERT_TRUE(SaveImportedIds(Dir(), 7, {"B1"}));
  const std::string file = FilePath().toStdString();
  EXPECT_TRUE(vortest::RunUnprivileged(directory_.path().toStdString(), [&] {
    // Mode 0200 allows writing but not reading, and the folder still takes new files, so the
    // refusal below comes from the failed read.
    ASSERT_EQ(chmod(file.c_str(), 0200), 0);
    EXPECT_TRUE(LoadImportedIds(Dir(), 7).empty());
    // Replacing it would lose account 7's ids, which cannot be read back to carry over.
    EXPECT_FALSE(SaveImportedIds(Dir(), 3, {"A1"}));
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  }));
  EXPECT_EQ(LoadImportedIds(Dir(), 7), (std::set<std::string>{"B1"}));
}

// Something in the file's place that is no file: nothing is read, and nothing replaces it.
TEST_F(ImportedIdsTest, AFolderInTheFilesPlaceIsNeitherReadNorReplaced) {
  // Unlike a missing file, which a save simply creates, a folder under this name has to make the
  // save fail.
  ASSERT_TRUE(QDir(directory_.path()).mkdir(QString::fromLatin1(kIdsFile)));
  EXPECT_TRUE(LoadImportedIds(Dir(), 3).empty());
  EXPECT_FALSE(SaveImportedIds(Dir(), 3, {"A1"}));
  EXPECT_TRUE(QFileInfo(FilePath()).isDir());
}

TEST_F(ImportedIdsTest, SaveIntoAMissingFolderFails) {
  EXPECT_FALSE(SaveImportedIds(Dir() + "/no-such-folder", 3, {"A1"}));
}

}  // namespace
}  // namespace vor::statement
