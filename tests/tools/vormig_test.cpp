// vormig_test.cpp: vormig copies every record of the demonstration set from SQLite onto either
// engine and back unchanged, and refuses a target that already holds records unless forced.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo_data.h"
#include "voriobt.h"

namespace {

namespace fs = std::filesystem;

// Every record of each of the eight files, as its bytes, in key order.
using FileRecords = std::array<std::vector<std::string>, 8>;
constexpr const char* kFileNames[] = {"CAT", "VEN", "BNK", "INV", "HST", "FRM", "SEC", "RPT"};

template <typename Record>
std::vector<std::string> ReadAll(int16_t (*open)(), int16_t (*start)(Record*, int16_t, int16_t),
                                 int16_t (*next)(Record*, int16_t, int16_t), int16_t (*close)()) {
  std::vector<std::string> records;
  if (open() != 0) {
    ADD_FAILURE() << "a data file did not open";
    return records;
  }
  Record record{};
  for (int16_t result = start(&record, 0, 0); result == 0; result = next(&record, 0, 0)) {
    records.emplace_back(reinterpret_cast<const char*>(&record), sizeof record);
  }
  EXPECT_EQ(0, close());
  return records;
}

// A missing file is never created by a read: its question is answered Cancel.
int16_t QuietHook(int16_t kind, const char*, const char*) { return kind == 1 ? 2 : 1; }

FileRecords ReadDataSet(const fs::path& directory) {
  FileRecords files;
  const fs::path previous = fs::current_path();
  if (::chdir(directory.c_str()) != 0) {
    ADD_FAILURE() << "cannot change to " << directory;
    return files;
  }
  IOSETMESSAGEHOOK(QuietHook);
  EXPECT_EQ(0, IOINIT());
  files[0] = ReadAll(OPENCAT, STARTCAT, NEXTCAT, CLOSECAT);
  files[1] = ReadAll(OPENVEN, STARTVEN, NEXTVEN, CLOSEVEN);
  files[2] = ReadAll(OPENBNK, STARTBNK, NEXTBNK, CLOSEBNK);
  files[3] = ReadAll(OPENINV, STARTINV, NEXTINV, CLOSEINV);
  files[4] = ReadAll(OPENHST, STARTHST, NEXTHST, CLOSEHST);
  files[5] = ReadAll(OPENFRM, STARTFRM, NEXTFRM, CLOSEFRM);
  files[6] = ReadAll(OPENSEC, STARTSEC, NEXTSEC, CLOSESEC);
  files[7] = ReadAll(OPENRPT, STARTRPT, NEXTRPT, CLOSERPT);
  IODEINIT();
  IOSETMESSAGEHOOK(nullptr);
  fs::current_path(previous);
  return files;
}

void ExpectSameRecords(const FileRecords& expected, const FileRecords& actual) {
  for (size_t file = 0; file < expected.size(); ++file) {
    SCOPED_TRACE(kFileNames[file]);
    EXPECT_FALSE(expected[file].empty());
    ASSERT_EQ(expected[file].size(), actual[file].size());
    for (size_t n = 0; n < expected[file].size(); ++n) {
      EXPECT_TRUE(expected[file][n] == actual[file][n]) << "record " << n << " differs";
    }
  }
}

// The connection string of the tests' PostgreSQL server (second line of the state file CTest's
// server fixture writes), or empty when it did not start.
std::string ServerConnection() {
  const char* state = std::getenv("VOR_TEST_SERVER");
  if (!state || !*state) return "";
  std::ifstream in(state);
  std::string directory;
  std::string connection;
  if (!std::getline(in, directory) || !std::getline(in, connection)) return "";
  return connection;
}

// A data directory with its own settings: the given engine, files and backups inside it.
class DataDirectory {
 public:
  explicit DataDirectory(const std::string& engineLines) {
    std::string pattern = (fs::temp_directory_path() / "vormig-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = fs::canonical(pattern);
    fs::create_directory(path_ / "backup");
    std::ofstream ini(path_ / "VOR0300.INI");
    ini << "[Orvana]\nFileDir=" << path_.string() << "\nBackupDir=" << (path_ / "backup").string()
        << "\n"
        << engineLines;
  }
  ~DataDirectory() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  DataDirectory(const DataDirectory&) = delete;
  DataDirectory& operator=(const DataDirectory&) = delete;
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

int RunVormig(const std::string& arguments, std::string* printed) {
  const std::string command = std::string(VORMIG_PATH) + " " + arguments + " 2>&1";
  FILE* output = ::popen(command.c_str(), "r");
  if (output == nullptr) return -1;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, output) != nullptr) *printed += chunk;
  const int status = ::pclose(output);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::vector<std::string> BackupNames(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Copies the demonstration set from SQLite into a data directory on the middle engine and from
// there into a third one on SQLite: every record of the eight files arrives unchanged each time.
void ExpectRoundTrip(const std::string& middleEngine) {
  DataDirectory original("");
  DataDirectory middle(middleEngine);
  DataDirectory back("");
  ASSERT_FALSE(original.path().empty() || middle.path().empty() || back.path().empty());
  std::string message;
  ASSERT_EQ(vor::demo::kDemoWritten, vor::demo::WriteDemoData(original.path(), false, &message))
      << message;
  const FileRecords expected = ReadDataSet(original.path());

  std::string printed;
  ASSERT_EQ(0, RunVormig(Quoted(original.path()) + " " + Quoted(middle.path()), &printed))
      << printed;
  ExpectSameRecords(expected, ReadDataSet(middle.path()));
  printed.clear();
  ASSERT_EQ(0, RunVormig(Quoted(middle.path()) + " " + Quoted(back.path()), &printed)) << printed;
  ExpectSameRecords(expected, ReadDataSet(back.path()));
  // The copy goes through its own backup files: the directories' backups stay as they were.
  EXPECT_TRUE(BackupNames(original.path() / "backup").empty());
  EXPECT_TRUE(BackupNames(middle.path() / "backup").empty());
  EXPECT_TRUE(BackupNames(back.path() / "backup").empty());
}

TEST(VormigTest, CopiesTheDemoSetThroughSqliteByteForByte) { ExpectRoundTrip(""); }

TEST(VormigTest, CopiesTheDemoSetThroughPostgresqlByteForByte) {
  const std::string connection = ServerConnection();
  if (connection.empty()) {
    GTEST_SKIP() << "no PostgreSQL test server (initdb or pg_ctl missing, or it did not start)";
  }
  ExpectRoundTrip("Engine=postgresql\nDatabase=" + connection + "\n");
}

TEST(VormigTest, RefusesATargetHoldingRecordsUnlessForced) {
  DataDirectory original("");
  DataDirectory target("");
  ASSERT_FALSE(original.path().empty() || target.path().empty());
  std::string message;
  ASSERT_EQ(vor::demo::kDemoWritten, vor::demo::WriteDemoData(original.path(), false, &message))
      << message;
  // A new data set holds users and reports only: a target with some records, not all.
  ASSERT_EQ(vor::demo::kDemoWritten, vor::demo::WriteNewDataSet(target.path(), &message))
      << message;
  const FileRecords newSet = ReadDataSet(target.path());

  std::string printed;
  EXPECT_EQ(1, RunVormig(Quoted(original.path()) + " " + Quoted(target.path()), &printed));
  EXPECT_NE(printed.find("already holds records"), std::string::npos) << printed;
  const FileRecords after = ReadDataSet(target.path());
  for (size_t file = 0; file < after.size(); ++file) {
    SCOPED_TRACE(kFileNames[file]);
    EXPECT_EQ(newSet[file], after[file]);
  }

  printed.clear();
  ASSERT_EQ(0,
            RunVormig("--force " + Quoted(original.path()) + " " + Quoted(target.path()), &printed))
      << printed;
  ExpectSameRecords(ReadDataSet(original.path()), ReadDataSet(target.path()));
}

TEST(VormigTest, RefusesBadArgumentsWithAMessage) {
  DataDirectory original("");
  ASSERT_FALSE(original.path().empty());
  struct Case {
    std::string arguments;
    const char* said;
  };
  const Case cases[] = {
      {"", "usage: vormig"},
      {Quoted(original.path()), "usage: vormig"},
      {"--bogus " + Quoted(original.path()) + " " + Quoted(original.path()), "usage: vormig"},
      {Quoted(original.path() / "missing") + " " + Quoted(original.path()), "is not a directory"},
      {Quoted(original.path()) + " " + Quoted(original.path()), "the same directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::string printed;
    EXPECT_EQ(1, RunVormig(c.arguments, &printed));
    EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
  }
}

}  // namespace
