// full_disk_vfs.cpp: the full-disk VFS, forwarding everything to the default VFS but the writes it
// is told to fail.
#include "full_disk_vfs.h"

#include <sqlite3.h>

#include <cstring>

namespace vortest {
namespace {

// Makes a chosen SQLite write fail as it would on a full disk. Install keeps the current default
// VFS in g_real and registers g_vfs in its place; from then on Open gives SQLite a ShimFile whose
// method table, kMethods, hands calls on to the real file. Write alone consults the switch and
// counters that Arm sets. These are globals shared by all files opened through the VFS, so writes
// to a database and to its journal are counted in one sequence.
constexpr const char* kVfsName = "vortest-full-disk";

// Doubles as the installed flag: it is non-null exactly while g_vfs is registered, and Install and
// Uninstall test it for that.
sqlite3_vfs* g_real = nullptr;
// SQLite keeps the pointer it is given at registration, so this structure has to outlive the
// registration and cannot be a local of Install.
sqlite3_vfs g_vfs;
bool g_armed = false;
bool g_stayFull = false;
int64_t g_failAt = 0;
int64_t g_writes = 0;
int64_t g_failures = 0;

// Our file: the real file's structure follows it in the same allocation.
struct ShimFile {
  // Must stay the first member: SQLite hands back a sqlite3_file pointer, and Real casts it to
  // ShimFile.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->real; }

int Close(sqlite3_file* f) {
  sqlite3_file* real = Real(f);
  return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  if (g_armed) {
    ++g_writes;
    // The failing write is counted but never reaches the real file. With failAt 3, write 3 fails
    // and 4 passes, or 3, 4 and all later ones fail when stayFull is set. failAt 0 without
    // stayFull matches no write, so it only counts.
    if (g_writes == g_failAt || (g_stayFull && g_writes > g_failAt)) {
      ++g_failures;
      return SQLITE_FULL;
    }
  }
  return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Version 2: no memory-mapped reads, so every change of a page goes through Write.
const sqlite3_io_methods kMethods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  // Clearing the real file's part leaves its pMethods null if xOpen fails before setting it, which
  // the test two lines down relies on.
  std::memset(shim->real, 0, static_cast<size_t>(g_real->szOsFile));
  const int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
  // SQLite calls xClose, even after a failed open, when pMethods is set. Copying the real file's
  // state means Close runs just when the real file has something to close.
  file->pMethods = shim->real->pMethods ? &kMethods : nullptr;
  return rc;
}
// The calls below pass g_real rather than the pointer they receive, because the real VFS expects
// its own structure, not g_vfs.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  return g_real->xDelete(g_real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return g_real->xFullPathname(g_real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int size, char* out) { g_real->xDlError(g_real, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return g_real->xDlSym(g_real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return g_real->xRandomness(g_real, size, out); }
int Sleep(sqlite3_vfs*, int micros) { return g_real->xSleep(g_real, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
  return g_real->xGetLastError ? g_real->xGetLastError(g_real, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return g_real->xCurrentTimeInt64(g_real, out);
}

}  // namespace

bool FullDiskVfs::Install() {
  // Without this, a second call would find g_vfs itself as the default and every call would
  // forward to itself without end.
  if (g_real) return true;
  sqlite3_initialize();
  g_real = sqlite3_vfs_find(nullptr);
  if (!g_real) return false;
  std::memset(&g_vfs, 0, sizeof g_vfs);
  g_vfs.iVersion = 2;
  // SQLite allocates this many bytes per file: the shim first, then the room for the real file
  // that Open uses at shim + 1.
  g_vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
  g_vfs.mxPathname = g_real->mxPathname;
  g_vfs.zName = kVfsName;
  g_vfs.xOpen = Open;
  g_vfs.xDelete = Delete;
  g_vfs.xAccess = Access;
  g_vfs.xFullPathname = FullPathname;
  g_vfs.xDlOpen = DlOpen;
  g_vfs.xDlError = DlError;
  g_vfs.xDlSym = DlSym;
  g_vfs.xDlClose = DlClose;
  g_vfs.xRandomness = Randomness;
  g_vfs.xSleep = Sleep;
  g_vfs.xCurrentTime = CurrentTime;
  g_vfs.xGetLastError = GetLastError;
  g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  if (sqlite3_vfs_register(&g_vfs, 1) != SQLITE_OK) {
    // Going back to null keeps Uninstall from acting on a VFS that was never registered, and lets
    // Install be tried again.
    g_real = nullptr;
    return false;
  }
  return true;
}

// Connections opened through the VFS should be closed before this, since they hold on to g_vfs,
// whose functions need g_real. Registering an already known VFS with 1 just makes it the default
// again.
void FullDiskVfs::Uninstall() {
  if (!g_real) return;
  Disarm();
  sqlite3_vfs_unregister(&g_vfs);
  sqlite3_vfs_register(g_real, 1);
  g_real = nullptr;
}

void FullDiskVfs::Arm(int64_t failAt, bool stayFull) {
  g_armed = true;
  g_stayFull = stayFull;
  g_failAt = failAt;
  g_writes = 0;
  g_failures = 0;
}

// The counters keep their values, so a test can disarm first and read writes() and failures()
// afterwards.
void FullDiskVfs::Disarm() { g_armed = false; }
int64_t FullDiskVfs::writes() { return g_writes; }
int64_t FullDiskVfs::failures() { return g_failures; }

}  // namespace vortest
