// bad_input_test.cpp: damaged, foreign and unwritable files, and a full disk, never crash or
// damage.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "unprivileged.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// A text shorter than the prefix gives false, because compare then sees only the shorter text.
bool StartsWith(const std::string &text, const std::string &prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// A box of the form "File Error|<operation text>\n<status text>" with some status text.
::testing::AssertionResult IsErrorWithStatus(const std::string &box, const std::string &operation) {
  const std::string prefix = "File Error|" + operation + "\n";
  // The status wording is left open, but it must be there and fit on one line. A box that ends
  // right after the operation text fails the size check, and one with a further line break fails
  // the find.
  if (StartsWith(box, prefix) && box.size() > prefix.size() &&
      box.find('\n', prefix.size()) == std::string::npos) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "box \"" << box << "\" is not \"" << prefix << "<status>\"";
}

// Lowers the largest file this process may write, the way a full disk stops a write part way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // The default action for SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit returns an error instead, which the store can handle. This comes before the limit is
    // lowered, so there is no moment when a write could end the test.
    savedHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without special rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back before the handler. The other way round, a write in between could still
    // end the process.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedHandler_);
  }
  // A copy would restore the saved limit a second time, perhaps while another limit is in force.
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = SIG_DFL;
};

// There is no SetUp here that opens the files, because the tests must put their damage, settings
// or rights in place first. They open what they need themselves.
class BadInputTest : public StoreFixture {
 protected:
  // Fills the category file with count records through a hand-made backup (one bulk load).
  void FillCategories(int count) {
    std::string backup;
    for (int i = 0; i < count; ++i) {
      // Starting at 100000 keeps the numbers the same width, so name order and number order agree.
      CategoryRecord record = Category("Filler " + std::to_string(100000 + i), 0, "filler");
      backup += Bytes(record);
    }
    WriteFileBytes(BackupPath("CAT0300.BAK"), backup);
    ASSERT_EQ(RESTCAT(1), 0);
    // Drops the boxes shown so far, such as the question asked when the category file does not
    // exist yet, so that later checks see only their own.
    ClearBoxes();
  }

  // The store's part of the read-only directory test, run as an ordinary user.
  void ReadOnlyDirectoryPart();
};

TEST_F(BadInputTest, AFileThatIsNotAStoreFileIsRefusedAndLeftAsItWas) {
  if (OnServerEngine())
    GTEST_SKIP() << "it writes a foreign file where the data file lives, and data files live on "
                    "the server here";
  struct Case {
    const char *label;
    std::string bytes;
  };
  std::string junk;
  // A fixed pattern, so a failure can be repeated. The multiplier 131 is odd, so 256 steps pass
  // through all byte values, starting 7, 138, 13.
  for (int i = 0; i < 5000; ++i) junk.push_back(static_cast<char>((i * 131 + 7) % 256));
  // The length 16 includes the zero byte after the 15 characters, which completes the header
  // string of an SQLite file. The junk after it makes the rest of the header wrong, so a check of
  // the first 16 bytes alone would accept this file.
  std::string fakeHeader = std::string("SQLite format 3", 16) + junk;
  const Case cases[] = {
      {"junk bytes", junk},
      {"a text file", "Dear user,\nthis is not a data file.\n"},
      {"a damaged header", fakeHeader},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    WriteFileBytes(DataPath("CAT0300.DAT"), c.bytes);
    ClearBoxes();
    EXPECT_EQ(OPENCAT(), -1);
    EXPECT_EQ(Boxes(), Strings{"File Error|Category file open error\nFile is not a Btrieve file\n"
                               "data/CAT0300.DAT is not a data file of this kind"});
    EXPECT_EQ(ReadFileBytes(DataPath("CAT0300.DAT")), c.bytes);
    // The file stays closed: the next call reports that, and nothing has been written.
    ClearBoxes();
    CategoryRecord record = Category("Rent");
    EXPECT_EQ(WRITECAT(&record), -1);
    EXPECT_EQ(ReadFileBytes(DataPath("CAT0300.DAT")), c.bytes);
  }
}

TEST_F(BadInputTest, ATruncatedStoreFileFailsWithABoxAndNoCrash) {
  if (OnServerEngine())
    GTEST_SKIP() << "it cuts the data file on disk, and data files live on the server here";
  ASSERT_EQ(OPENCAT(), 0);
  FillCategories(400);
  ASSERT_EQ(CLOSECAT(), 0);
  // The restart drops what the store holds in memory, so the damaged file is read from disk.
  Restart(settings_);
  const std::string whole = ReadFileBytes(DataPath("CAT0300.DAT"));
  ASSERT_GT(whole.size(), 8192u);
  // The extra 100 bytes keep the cut off a round boundary: a file of 40960 bytes is cut to 20580.
  const std::string truncated = whole.substr(0, whole.size() / 2 + 100);
  WriteFileBytes(DataPath("CAT0300.DAT"), truncated);

  // The damage shows at the open or at the first read that reaches it, never as a silent end.
  const int16_t opened = OPENCAT();
  if (opened == -1) {
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(IsErrorWithStatus(Boxes()[0], "Category file open error"));
  } else {
    ASSERT_EQ(opened, 0);
    EXPECT_EQ(Boxes(), Strings{});
    CategoryRecord buffer;
    std::memset(&buffer, 0, sizeof buffer);
    int16_t result = STARTCAT(&buffer, 0, 0);
    int seen = 0;
    while (result == 0 && seen < 1000) {
      EXPECT_TRUE(StartsWith(Text(buffer.name), "Filler ")) << seen;
      ++seen;
      result = NEXTCAT(&buffer, 0, 0);
    }
    // The walk must end with -1. A result of 2 would pass off the lost records as a normal end of
    // file.
    EXPECT_EQ(result, -1) << "walked " << seen << " of 400 records without an error";
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(IsErrorWithStatus(
        Boxes()[0], seen == 0 ? "Category file get first error" : "Category file get next error"));
  }
  // The store is shut down before the comparison, so a write made while closing would show as
  // well.
  IODEINIT();
  EXPECT_EQ(ReadFileBytes(DataPath("CAT0300.DAT")), truncated);
}

TEST_F(BadInputTest, AMissingDataDirectoryGivesTheCreateError) {
  if (OnServerEngine()) GTEST_SKIP() << "the server engine needs no data directory for its tables";
  IniSettings settings;
  settings.fileDir = "no/such/dir";
  Restart(settings);
  EXPECT_EQ(OPENCAT(), -1);
  const Strings shown = Boxes();
  // The first box is the question whether to create the file, and the second reports that creating
  // it failed.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(
      shown[0],
      "File Message|Category file not found\nno/such/dir/CAT0300.DAT\nOK to create new file?");
  EXPECT_TRUE(IsErrorWithStatus(shown[1], "Category file create error"));
}

TEST_F(BadInputTest, AReadOnlyDataDirectoryRefusesWritesButStillReads) {
  if (OnServerEngine())
    GTEST_SKIP() << "the rights on the tables are the server's, not the directory's";
  ASSERT_EQ(OPENCAT(), 0);
  CategoryRecord rent = Category("Rent", 0, "kept");
  ASSERT_EQ(WRITECAT(&rent), 0);
  ASSERT_EQ(CLOSECAT(), 0);
  // The store must be shut down before the rights are changed. Otherwise it could still hold files
  // that were opened with write access.
  IODEINIT();
  const std::string before = ReadFileBytes(DataPath("CAT0300.DAT"));
  ASSERT_EQ(chmod(DataDir().c_str(), 0555), 0);
  ASSERT_EQ(chmod(DataPath("CAT0300.DAT").c_str(), 0444), 0);
  // Root ignores file modes: the store part runs as an ordinary user wherever the test runs.
  EXPECT_TRUE(RunUnprivileged(dir_, [&] { ReadOnlyDirectoryPart(); }));
  IODEINIT();
  EXPECT_EQ(ReadFileBytes(DataPath("CAT0300.DAT")), before);
}

void BadInputTest::ReadOnlyDirectoryPart() {
  // If the directory can be written after all, the checks below would mean nothing, so the part
  // stops here.
  ASSERT_NE(access(DataDir().c_str(), W_OK), 0) << "the data directory is writable after all";
  // The calling test has shut the store down, so it is started again here under the ordinary user.
  ASSERT_EQ(IOINIT(), 0);
  ClearBoxes();
  const int16_t opened = OPENCAT();
  // Two outcomes are accepted: the open is refused with a box, or the file opens for reading and
  // the first insert is refused.
  if (opened == -1) {
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(IsErrorWithStatus(Boxes()[0], "Category file open error"));
  } else {
    ASSERT_EQ(opened, 0);
    CategoryRecord probe = Category("Rent");
    EXPECT_EQ(READCAT(&probe, 0), 0);
    EXPECT_EQ(Text(probe.description), "kept");
    ClearBoxes();
    CategoryRecord added = Category("Added");
    EXPECT_EQ(WRITECAT(&added), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(IsErrorWithStatus(Boxes()[0], "Category file insert error"));
  }
  // A missing file cannot be created there either.
  ClearBoxes();
  EXPECT_EQ(OPENVEN(), -1);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_TRUE(IsErrorWithStatus(Boxes()[1], "Company file create error"));
  IODEINIT();
}

TEST_F(BadInputTest, AnInsertOnAFullDiskFailsWholeAndTheFileKeepsWorking) {
  if (OnServerEngine()) GTEST_SKIP() << "the full disk is simulated under the file engine only";
  ASSERT_EQ(OPENCAT(), 0);
  FillCategories(60);
  const std::string path = DataPath("CAT0300.DAT");
  int written = 0;
  int16_t failed = 0;
  std::string failedName;
  {
    // The limit equals the current file size, so the file cannot grow. Some inserts may still fit
    // into space it already has, which is why the loop counts them until one fails. The block ends
    // the limit before the checks that follow.
    FileSizeLimit limit(fs::file_size(path));
    for (int i = 0; i < 3000 && failed == 0; ++i) {
      CategoryRecord record = Category("Extra " + std::to_string(10000 + i), 0, "extra");
      failed = WRITECAT(&record);
      if (failed == 0) {
        ++written;
      } else {
        failedName = Text(record.name);
      }
    }
  }
  ASSERT_EQ(failed, -1) << "no insert failed after " << written << " records";
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(IsErrorWithStatus(Boxes()[0], "Category file insert error"));
  ClearBoxes();

  CategoryRecord missing = Category(failedName);
  // The result 1 means that the refused record is not in the file, so the failed insert left no
  // part behind. The count below confirms this from the other side.
  EXPECT_EQ(READCAT(&missing, 0), 1);
  EXPECT_EQ(AllRecords(FileByCode("CAT")).size(), static_cast<size_t>(60 + written));
  CategoryRecord retry = Category(failedName, 0, "retried");
  EXPECT_EQ(WRITECAT(&retry), 0);
  EXPECT_EQ(Boxes(), Strings{});

  // And the same after a fresh start, from what is on disk.
  Restart(settings_);
  ASSERT_EQ(OPENCAT(), 0);
  // The count is the 60 fillers, the inserts that succeeded and the one retried after the limit
  // was lifted.
  EXPECT_EQ(AllRecords(FileByCode("CAT")).size(), static_cast<size_t>(61 + written));
}

TEST_F(BadInputTest, ABackupOnAFullDiskShowsTheBackupWriteError) {
  ASSERT_EQ(OPENCAT(), 0);
  FillCategories(80);  // 80 records of 169 bytes: well over the limit below
  int16_t result = 0;
  {
    // The backup needs 80 times 169, or 13520 bytes, so it fails part way. Reading the data file
    // is not affected, because the limit applies to writes.
    FileSizeLimit limit(4096);
    result = BKUPCAT(1);
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Boxes(), Strings{"File Error|Category backup file write error"});
  ClearBoxes();
  EXPECT_EQ(AllRecords(FileByCode("CAT")).size(), 80u);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(BadInputTest, ARestoreOnAFullDiskLeavesTheDataFileAsItWasAndOpen) {
  if (OnServerEngine()) GTEST_SKIP() << "the full disk is simulated under the file engine only";
  ASSERT_EQ(OPENCAT(), 0);
  FillCategories(20);
  const Strings before = AllRecords(FileByCode("CAT"));
  std::string backup;
  for (int i = 0; i < 600; ++i) backup += Bytes(Category("Restored " + std::to_string(1000 + i)));
  WriteFileBytes(BackupPath("CAT0300.BAK"), backup);
  const std::string path = DataPath("CAT0300.DAT");
  int16_t result = 0;
  {
    // The restore gets 4096 bytes more than the present file size, while the 600 records alone
    // need 101400. It can begin but not finish.
    FileSizeLimit limit(fs::file_size(path) + 4096);
    result = RESTCAT(1);
  }
  EXPECT_EQ(result, -1);
  const Strings shown = Boxes();
  ASSERT_EQ(shown.size(), 1u);
  // Which step fails first is left open, so only the start of the box is checked.
  EXPECT_TRUE(StartsWith(shown[0], "File Error|Category file ")) << shown[0];
  ClearBoxes();
  // The old records must be readable without another open, so a restore that fails part way has to
  // leave the current file both intact and open.
  EXPECT_EQ(AllRecords(FileByCode("CAT")), before);
  EXPECT_EQ(Boxes(), Strings{});
}

}  // namespace
}  // namespace vortest
