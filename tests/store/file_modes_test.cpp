// file_modes_test.cpp: the files the store makes are closed to other users, and what crashes leave
// behind (super-journals, half-written backups) goes at the next start unless something needs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Sets the process's umask for the life of the object.
class Umask {
 public:
  explicit Umask(mode_t mask) : saved_(umask(mask)) {}
  ~Umask() { umask(saved_); }
  Umask(const Umask &) = delete;
  Umask &operator=(const Umask &) = delete;

 private:
  mode_t saved_;
};

// The permission bits of every file in dir, by name.
std::map<std::string, mode_t> ModesIn(const std::string &dir) {
  std::map<std::string, mode_t> modes;
  for (const auto &entry : fs::directory_iterator(dir)) {
    struct stat info;
    if (lstat(entry.path().c_str(), &info) == 0) {
      modes[entry.path().filename().string()] = info.st_mode & 07777;
    }
  }
  return modes;
}

class FileModesTest : public StoreFixture {};

TEST_F(FileModesTest, EveryFileTheStoreMakesHasNoBitsForOthersAndTheGroupsFollowTheUmask) {
  if (OnServerEngine())
    GTEST_SKIP()
        << "the file modes are those of the files on disk, which the server engine does not make";
  struct Case {
    mode_t umask;
    mode_t expected;
  };
  const Case cases[] = {{022, 0640}, {002, 0660}, {077, 0600}};
  for (const Case &c : cases) {
    SCOPED_TRACE("umask 0" + std::to_string(c.umask / 8) + std::to_string(c.umask % 8));
    const std::string suffix = std::to_string(c.umask);
    fs::create_directories(dir_ + "/data" + suffix);
    fs::create_directories(dir_ + "/backup" + suffix);
    Umask mask(c.umask);
    IniSettings settings;
    settings.multiUser = "1";
    settings.fileDir = "data" + suffix;
    settings.backupDir = "backup" + suffix;
    Restart(settings);
    // Create every file and write to each (its journal), back up all and restore one, read each
    // with a lock (its lock file), and one transaction over two files (the super-journal).
    ASSERT_TRUE(OpenAllFiles());
    for (const StoreFile &file : AllFiles()) {
      std::string record = file.makeRecord(1);
      ASSERT_EQ(file.write(record.data()), 0) << file.code;
    }
    ASSERT_EQ(BKUPALLFILES(1), 0);
    ASSERT_EQ(RESTCAT(1), 0);
    for (const StoreFile &file : AllFiles()) {
      std::string record = file.makeRecord(1);
      ASSERT_EQ(file.read(record.data(), 1), 0) << file.code;
      ASSERT_EQ(file.unlock(record.data()), 0) << file.code;
    }
    ASSERT_EQ(LOCKCATTBL(), 0);
    CategoryRecord rent = Category("Rent");
    CompanyRecord acme = Company("Acme");
    ASSERT_EQ(WRITECAT(&rent), 0);
    ASSERT_EQ(WRITEVEN(&acme), 0);
    ASSERT_EQ(UNLOCKCATTBL(), 0);
    EXPECT_EQ(Boxes(), Strings{});

    const std::map<std::string, mode_t> data = ModesIn(DataDir());
    const std::map<std::string, mode_t> backup = ModesIn(BackupDir());
    for (const StoreFile &file : AllFiles()) {
      EXPECT_EQ(data.count(file.DataName()), 1u) << file.DataName();
      EXPECT_EQ(data.count(file.DataName() + "-journal"), 1u) << file.DataName();
      EXPECT_EQ(data.count(std::string(file.code) + "0300.LCK"), 1u) << file.code;
      EXPECT_EQ(backup.count(file.BackupName()), 1u) << file.BackupName();
    }
    EXPECT_EQ(data.count("VOR0300.TXN"), 1u);
    for (const auto &[name, mode] : data) EXPECT_EQ(mode, c.expected) << name;
    for (const auto &[name, mode] : backup) EXPECT_EQ(mode, c.expected) << name;
  }
}

// A super-journal name, as SQLite makes them beside the anchor.
constexpr char kOrphan[] = "VOR0300.TXN-mj5A1B2C9D4";
constexpr char kNamed[] = "VOR0300.TXN-mj0F0E0D9C3";
constexpr char kLive[] = "VOR0300.TXN-mj7777779AA";

// A journal that names super-journal path at its end, the way a crashed commit leaves it.
std::string JournalNaming(const std::string &path) {
  std::string journal(512, '\x11');
  journal += path;
  uint32_t checksum = 0;
  for (char c : path) checksum += static_cast<uint32_t>(static_cast<signed char>(c));
  for (uint32_t value : {static_cast<uint32_t>(path.size()), checksum}) {
    for (int shift = 24; shift >= 0; shift -= 8)
      journal.push_back(static_cast<char>(value >> shift));
  }
  const unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  journal.append(reinterpret_cast<const char *>(magic), sizeof magic);
  return journal;
}

// Another process in the middle of its work on the data set: it holds the write lock of a data
// file (as a commit does from before its super-journal exists until after it is gone) and the lock
// of a backup being written, until it is told to stop.
class BusyPeer {
 public:
  BusyPeer(const std::string &dataFile, const std::string &backupTemporary) {
    int ready[2];
    int stop[2];
    if (pipe(ready) != 0 || pipe(stop) != 0) return;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(stop[1]);
      sqlite3 *db = nullptr;
      char answer = 'n';
      const int fd = open(backupTemporary.c_str(), O_RDWR | O_CREAT, 0600);
      struct flock lock = {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      if (sqlite3_open_v2(dataFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
          sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK && fd >= 0 &&
          fcntl(fd, F_OFD_SETLK, &lock) == 0) {
        answer = 'y';
      }
      (void)!write(ready[1], &answer, 1);
      (void)!read(stop[0], &answer, 1);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(0);
    }
    close(ready[1]);
    close(stop[0]);
    stop_ = stop[1];
    char answer = 'n';
    ready_ = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
  }
  ~BusyPeer() { Stop(); }
  BusyPeer(const BusyPeer &) = delete;
  BusyPeer &operator=(const BusyPeer &) = delete;

  bool ready() const { return ready_; }
  void Stop() {
    if (stop_ >= 0) {
      close(stop_);
      stop_ = -1;
    }
    if (pid_ > 0) {
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

 private:
  pid_t pid_ = -1;
  int stop_ = -1;
  bool ready_ = false;
};

class LeftoversTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_TRUE(OpenAllFiles());
    for (const StoreFile &file : AllFiles()) {
      std::string record = file.makeRecord(1);
      ASSERT_EQ(file.write(record.data()), 0) << file.code;
    }
    IODEINIT();
  }

  void PlantSuperJournal(const char *name) {
    WriteFileBytes(DataPath(name), DataPath("CAT0300.DAT-journal") + std::string(1, '\0') +
                                       DataPath("VEN0300.DAT-journal") + std::string(1, '\0'));
  }

  // Starts the store and checks that every file still reads.
  void StartAndRead() {
    ClearBoxes();
    ASSERT_EQ(IOINIT(), 0);
    ASSERT_TRUE(OpenAllFiles());
    for (const StoreFile &file : AllFiles()) {
      std::string record = file.makeRecord(1);
      EXPECT_EQ(file.read(record.data(), 0), 0) << file.code;
      EXPECT_EQ(record, file.makeRecord(1)) << file.code;
    }
    EXPECT_EQ(Boxes(), Strings{});
  }
};

TEST_F(LeftoversTest, AnOrphanSuperJournalAndAnAbandonedBackupGoAtStartUp) {
  if (OnServerEngine())
    GTEST_SKIP() << "the super-journals beside the data files are the file engine's";
  PlantSuperJournal(kOrphan);
  WriteFileBytes(BackupPath("CAT0300.BAK.tmp"), std::string(169 * 3, 'x'));
  WriteFileBytes(BackupPath("CAT0300.BAK"), Bytes(Category("Saved")));
  StartAndRead();
  EXPECT_FALSE(FileExists(DataPath(kOrphan)));
  EXPECT_FALSE(FileExists(BackupPath("CAT0300.BAK.tmp")));
  // The backup itself is no leftover.
  EXPECT_EQ(ReadFileBytes(BackupPath("CAT0300.BAK")), Bytes(Category("Saved")));
}

TEST_F(LeftoversTest, ASuperJournalThatAJournalNamesIsKept) {
  if (OnServerEngine())
    GTEST_SKIP() << "the super-journals beside the data files are the file engine's";
  PlantSuperJournal(kNamed);
  PlantSuperJournal(kOrphan);
  // The journal of a file the store does not open: nothing recovers it, so its super-journal stays.
  WriteFileBytes(DataPath("CAT0300.DAT.restore-journal"), JournalNaming(DataPath(kNamed)));
  StartAndRead();
  EXPECT_TRUE(FileExists(DataPath(kNamed)));
  EXPECT_FALSE(FileExists(DataPath(kOrphan)));
}

TEST_F(LeftoversTest, NothingIsRemovedWhileAnotherProcessIsMidCommitOrMidBackup) {
  if (OnServerEngine())
    GTEST_SKIP() << "the super-journals beside the data files are the file engine's";
  BusyPeer peer(DataPath("VEN0300.DAT"), BackupPath("VEN0300.BAK.tmp"));
  ASSERT_TRUE(peer.ready());
  PlantSuperJournal(kLive);
  ASSERT_EQ(IOINIT(), 0);
  EXPECT_EQ(Boxes(), Strings{});
  EXPECT_TRUE(FileExists(DataPath(kLive)));
  EXPECT_TRUE(FileExists(BackupPath("VEN0300.BAK.tmp")));
  // A backup of the same file meanwhile is refused rather than mixed into the other's.
  EXPECT_EQ(BKUPVEN(1), -1);
  EXPECT_EQ(Boxes(), Strings{"File Error|Company backup file open error"});
  EXPECT_TRUE(FileExists(BackupPath("VEN0300.BAK.tmp")));
  IODEINIT();

  // Once the other process is done, they are leftovers.
  peer.Stop();
  StartAndRead();
  EXPECT_FALSE(FileExists(DataPath(kLive)));
  EXPECT_FALSE(FileExists(BackupPath("VEN0300.BAK.tmp")));
  EXPECT_EQ(BKUPVEN(1), 0);
}

}  // namespace
}  // namespace vortest
