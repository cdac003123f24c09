// odd_input_test.cpp: missing record buffers and settings files that are not plain small files
// are refused with a box, never taken for success, read without end or waited for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "unprivileged.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Ends the test process when a call hangs (a settings file that is waited for), so a hang fails
// the test instead of stopping the suite.
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds) { alarm(seconds); }
  ~HangGuard() { alarm(0); }
  HangGuard(const HangGuard &) = delete;
  HangGuard &operator=(const HangGuard &) = delete;
};

class OddInputTest : public StoreFixture {};

TEST_F(OddInputTest, EveryRecordExportRefusesAMissingBufferWithABoxAndMinusOne) {
  ASSERT_TRUE(OpenAllFiles());
  struct Export {
    const char *name;
    const char *operation;  // the text after the file word in the box
    std::function<int16_t(const StoreFile &)> call;
  };
  const Export family[] = {
      {"READ", "file get equal error", [](const StoreFile &f) { return f.read(nullptr, 0); }},
      {"START", "file get first error", [](const StoreFile &f) { return f.start(nullptr, 0, 0); }},
      {"NEXT", "file get next error", [](const StoreFile &f) { return f.next(nullptr, 0, 0); }},
      {"LAST", "file get last error", [](const StoreFile &f) { return f.last(nullptr, 0, 0); }},
      {"WRITE", "file insert error", [](const StoreFile &f) { return f.write(nullptr); }},
      {"UPDATE", "file update error", [](const StoreFile &f) { return f.update(nullptr, 1); }},
      {"DELETE", "file delete error", [](const StoreFile &f) { return f.remove(nullptr); }},
      {"UNLOCK", "file unlock error", [](const StoreFile &f) { return f.unlock(nullptr); }},
  };
  for (const StoreFile &file : AllFiles()) {
    for (const Export &e : family) {
      SCOPED_TRACE(std::string(e.name) + file.code);
      ClearBoxes();
      EXPECT_EQ(e.call(file), -1);
      EXPECT_EQ(Boxes(), Strings{std::string("File Error|") + file.word + " " + e.operation +
                                 "\nData buffer too short"});
    }
  }
  // The search and the exports of the second position.
  struct Extra {
    const char *name;
    const char *box;
    std::function<int16_t()> call;
  };
  const Extra extras[] = {
      {"SEARCHCAT", "Category file get gteq error", [] { return SEARCHCAT(nullptr, 0, 0); }},
      {"SEARCHINV", "Invoice file get gteq error", [] { return SEARCHINV(nullptr, 0, 0); }},
      {"SEARCHHST", "History file get gteq error", [] { return SEARCHHST(nullptr, 0, 0); }},
      {"READCATALT", "Category file get equal error", [] { return READCATALT(nullptr, 0); }},
      {"STARTCATALT", "Category file get first error", [] { return STARTCATALT(nullptr, 0, 0); }},
      {"NEXTCATALT", "Category file get next error", [] { return NEXTCATALT(nullptr, 0, 0); }},
      {"SEARCHCATALT", "Category file get gteq error", [] { return SEARCHCATALT(nullptr, 0, 0); }},
      {"UPDATECATALT", "Category file update error", [] { return UPDATECATALT(nullptr, 1); }},
      {"UNLOCKCATALT", "Category file unlock error", [] { return UNLOCKCATALT(nullptr); }},
      {"READINVALT", "Invoice file get equal error", [] { return READINVALT(nullptr, 0); }},
      {"STARTINVALT", "Invoice file get first error", [] { return STARTINVALT(nullptr, 0, 0); }},
      {"NEXTINVALT", "Invoice file get next error", [] { return NEXTINVALT(nullptr, 0, 0); }},
      {"UPDATEINVALT", "Invoice file update error", [] { return UPDATEINVALT(nullptr, 1); }},
      {"UNLOCKINVALT", "Invoice file unlock error", [] { return UNLOCKINVALT(nullptr); }},
      {"READHSTALT", "History file get equal error", [] { return READHSTALT(nullptr, 0); }},
      {"STARTHSTALT", "History file get first error", [] { return STARTHSTALT(nullptr, 0, 0); }},
      {"NEXTHSTALT", "History file get next error", [] { return NEXTHSTALT(nullptr, 0, 0); }},
      {"UPDATEHSTALT", "History file update error", [] { return UPDATEHSTALT(nullptr, 1); }},
      {"UNLOCKHSTALT", "History file unlock error", [] { return UNLOCKHSTALT(nullptr); }},
  };
  for (const Extra &e : extras) {
    SCOPED_TRACE(e.name);
    ClearBoxes();
    EXPECT_EQ(e.call(), -1);
    EXPECT_EQ(Boxes(), Strings{std::string("File Error|") + e.box + "\nData buffer too short"});
  }
}

class OddSettingsTest : public StoreFixture {
 protected:
  std::string IniPath() const { return dir_ + "/VOR0300.INI"; }

  // Settings that differ from every default, so a file that was read shows in where files go.
  static std::string RealSettings() { return "[Orvana]\nFileDir=elsewhere\nBackupDir=backup\n"; }

  // Starts the store on whatever is at VOR0300.INI now; the boxes of the start are kept.
  int16_t StartOnCurrentIni() {
    IODEINIT();
    ClearBoxes();
    HangGuard guard(20);
    return IOINIT();
  }

  // The data directory the started store uses, as its creation question names it: "" for the
  // default (the current directory).
  std::string DataDirectoryInUse() {
    const size_t before = Boxes().size();
    AnswerNext(kCancel);
    EXPECT_EQ(OPENFRM(), -1);
    const Strings shown = Boxes();
    if (shown.size() != before + 1) return "?";
    const std::string prefix = "File Message|Check form file not found\n";
    const std::string &box = shown.back();
    if (box.compare(0, prefix.size(), prefix) != 0) return "?";
    const size_t end = box.find("FRM0300.DAT", prefix.size());
    return end == std::string::npos ? "?" : box.substr(prefix.size(), end - prefix.size());
  }
};

TEST_F(OddSettingsTest, ASettingsFileThatIsNotAPlainSmallFileGivesTheDefaultsAndABox) {
  struct Case {
    const char *label;
    std::function<void(const std::string &)> make;  // puts the odd thing at the path
    const char *why;                                // the box's reason; "" for no box
    const char *dataDirectory;                      // as the creation question shows it
  };
  const Case cases[] = {
      {"a link to /dev/zero",
       [](const std::string &p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
       "is not a regular file", ""},
      {"a FIFO", [](const std::string &p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       "is not a regular file", ""},
      {"a directory", [](const std::string &p) { fs::create_directory(p); },
       "is not a regular file", ""},
      {"a link to itself",
       [](const std::string &p) { ASSERT_EQ(symlink(p.c_str(), p.c_str()), 0); }, "cannot be read",
       ""},
      {"over the size limit",
       [](const std::string &p) {
         WriteFileBytes(p, RealSettings());
         ASSERT_EQ(truncate(p.c_str(), (1 << 20) + 1), 0);
       },
       "is larger than 1 MB", ""},
      {"200 MB",
       [](const std::string &p) {
         WriteFileBytes(p, RealSettings());
         ASSERT_EQ(truncate(p.c_str(), 200 << 20), 0);
       },
       "is larger than 1 MB", ""},
      // The cross-checks: a file just at the limit, and a dangling link (no file at all).
      {"at the size limit",
       [](const std::string &p) {
         WriteFileBytes(p, RealSettings() + std::string((1 << 20) - RealSettings().size(), '\n'));
       },
       "", "elsewhere/"},
      {"a dangling link",
       [](const std::string &p) { ASSERT_EQ(symlink("nowhere.ini", p.c_str()), 0); }, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    std::error_code error;
    fs::remove_all(IniPath(), error);
    c.make(IniPath());
    ASSERT_EQ(StartOnCurrentIni(), 0);
    if (*c.why) {
      EXPECT_EQ(Boxes(), Strings{"File Error|Settings file not read, defaults used\n" + IniPath() +
                                 " " + c.why});
    } else {
      EXPECT_EQ(Boxes(), Strings{});
    }
    ClearBoxes();
    EXPECT_EQ(DataDirectoryInUse(), c.dataDirectory);
    fs::remove_all(IniPath(), error);
  }
}

TEST_F(OddSettingsTest, AnUnreadableSettingsFileGivesTheDefaultsAndABox) {
  WriteFileBytes(IniPath(), RealSettings());
  ASSERT_EQ(chmod(IniPath().c_str(), 0), 0);
  IODEINIT();
  // Root reads any file: the start runs as an ordinary user.
  EXPECT_TRUE(RunUnprivileged(dir_, [&] {
    ASSERT_EQ(StartOnCurrentIni(), 0);
    EXPECT_EQ(Boxes(), Strings{"File Error|Settings file not read, defaults used\n" + IniPath() +
                               " cannot be read"});
    ClearBoxes();
    EXPECT_EQ(DataDirectoryInUse(), "");
    IODEINIT();
  }));
}

}  // namespace
}  // namespace vortest
