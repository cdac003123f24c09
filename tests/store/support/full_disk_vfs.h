// full_disk_vfs.h: an SQLite VFS over the default one whose writes can be made to fail with a full
// disk, so a test can try every point of a commit at which a disk may fill up.
#ifndef ORVANA_TESTS_STORE_SUPPORT_FULL_DISK_VFS_H
#define ORVANA_TESTS_STORE_SUPPORT_FULL_DISK_VFS_H

#include <cstdint>

namespace vortest {

// While installed, this VFS is SQLite's default, so a store started afterwards writes through it
// (the store and the test share the one SQLite library of the process). Writes pass until Arm.
class FullDiskVfs {
 public:
  // Registers the VFS as the default; false when SQLite refuses it.
  static bool Install();
  // Gives the default back to the VFS that had it before.
  static void Uninstall();

  // Counts writes from now on; write number failAt (1 for the next one) fails with SQLITE_FULL,
  // and so does every later one when stayFull (a disk that stays full), else only that one.
  static void Arm(int64_t failAt, bool stayFull);
  // Lets every write pass again.
  static void Disarm();
  // Writes seen since the last Arm, and how many of them failed.
  static int64_t writes();
  static int64_t failures();
};

}  // namespace vortest

#endif  // ORVANA_TESTS_STORE_SUPPORT_FULL_DISK_VFS_H
