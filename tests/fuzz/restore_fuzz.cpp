// restore_fuzz.cpp: libFuzzer target that restores fuzzed backup files and reads every record back.
//
// The input is written as "CAT0300.BAK", "INV0300.BAK" and "SEC0300.BAK" in a private data set and
// each file is restored with noPrompt. Checked on every input, for each of the three files:
//  - the restore gives 1 when two whole records of the backup share a key 0 and 0 otherwise, and a
//    restore that gives 0 shows no error box;
//  - after it, walking the file by key 0 gives the backup's records in strictly ascending key
//    order, each exactly as it was in the backup (a security record's password only has to be
//    empty again or in the hashed form), and nothing at all after a restore that did not give 0;
//  - no export fails on the way.
// Each round starts from an empty file, made by restoring an empty backup. The security backup
// takes only the first few records of the input: the store hashes every plain-text password it
// writes, and that is meant to be slow.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "voriobt.h"

namespace {

std::filesystem::path g_directory;
int g_errorBoxes = 0;

[[noreturn]] void Fail(const char* file, const char* what, int result) {
  std::fprintf(stderr, "restore_fuzz: %s: %s (result %d)\n", file, what, result);
  std::abort();
}

int16_t SilentHook(int16_t kind, const char* caption, const char* text) {
  (void)caption;
  (void)text;
  if (kind == 0) ++g_errorBoxes;
  return 1;  // OK to every question
}

void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) Fail(path.c_str(), "cannot write the backup file", 0);
}

// Key 0 encoded so that byte order is the store's key order: a text key is its bytes before the
// terminating zero followed by a zero (so a shorter text sorts first); an integer is biased and
// written most significant byte first (so negative numbers sort first).
void AppendText(std::string& key, const char* field, size_t width) {
  key.append(field, strnlen(field, width));
  key.push_back('\0');
}

void AppendInteger(std::string& key, int64_t value, int bytes) {
  const uint64_t biased = static_cast<uint64_t>(value) ^ (uint64_t{1} << (bytes * 8 - 1));
  for (int i = bytes - 1; i >= 0; --i) key.push_back(static_cast<char>((biased >> (i * 8)) & 0xFF));
}

std::string KeyOf(const CategoryRecord& record) {
  std::string key;
  AppendText(key, record.name, sizeof record.name);
  return key;
}

std::string KeyOf(const InvoiceRecord& record) {
  std::string key;
  AppendText(key, record.companyName, sizeof record.companyName);
  AppendInteger(key, record.dueDate, 4);
  AppendInteger(key, record.sequence, 2);
  return key;
}

std::string KeyOf(const SecurityRecord& record) {
  std::string key;
  AppendText(key, record.name, sizeof record.name);
  return key;
}

bool SameRecord(const CategoryRecord& restored, const CategoryRecord& backup) {
  return std::memcmp(&restored, &backup, sizeof restored) == 0;
}

bool SameRecord(const InvoiceRecord& restored, const InvoiceRecord& backup) {
  return std::memcmp(&restored, &backup, sizeof restored) == 0;
}

// The store hashes a plain-text password when it writes the record, so only the form is checked.
bool SameRecord(const SecurityRecord& restored, const SecurityRecord& backup) {
  const size_t passwordStart = offsetof(SecurityRecord, password);
  const size_t passwordEnd = passwordStart + sizeof restored.password;
  const auto* a = reinterpret_cast<const unsigned char*>(&restored);
  const auto* b = reinterpret_cast<const unsigned char*>(&backup);
  if (std::memcmp(a, b, passwordStart) != 0) return false;
  if (std::memcmp(a + passwordEnd, b + passwordEnd, sizeof restored - passwordEnd) != 0) {
    return false;
  }
  if (backup.password[0] == '\0') return restored.password[0] == '\0';
  return restored.password[0] == VOR_PASSWORD_MARKER;
}

template <typename Record>
struct StoreFile {
  const char* backupName;
  int16_t (*restore)(int16_t noPrompt);
  int16_t (*open)();
  int16_t (*close)();
  int16_t (*start)(Record*, int16_t lock, int16_t keyOnly);
  int16_t (*next)(Record*, int16_t lock, int16_t keyOnly);
};

template <typename Record>
void RestoreAndWalk(const StoreFile<Record>& file, const uint8_t* data, size_t size) {
  const std::filesystem::path backupPath = g_directory / file.backupName;

  WriteFile(backupPath, data, 0);
  int16_t result = file.restore(1);
  if (result != 0) Fail(file.backupName, "restoring an empty backup failed", result);

  // The records a correct restore holds: whole pieces of the record length, by key 0.
  std::map<std::string, Record> expected;
  bool duplicateKey = false;
  for (size_t offset = 0; offset + sizeof(Record) <= size; offset += sizeof(Record)) {
    Record record;
    std::memcpy(&record, data + offset, sizeof record);
    duplicateKey = !expected.emplace(KeyOf(record), record).second || duplicateKey;
  }

  WriteFile(backupPath, data, size);
  g_errorBoxes = 0;
  result = file.restore(1);
  if (result != (duplicateKey ? 1 : 0)) {
    Fail(file.backupName,
         duplicateKey ? "a backup with a duplicate key did not give 1"
                      : "a backup without a duplicate key did not give 0",
         result);
  }
  if (result == 0 && g_errorBoxes != 0) Fail(file.backupName, "a good restore showed a box", 0);
  const size_t expectedCount = result == 0 ? expected.size() : 0;

  if ((result = file.open()) != 0) Fail(file.backupName, "open after the restore failed", result);
  Record record;
  std::memset(&record, 0, sizeof record);
  std::string previousKey;
  size_t count = 0;
  for (result = file.start(&record, 0, 0); result == 0; result = file.next(&record, 0, 0)) {
    const std::string key = KeyOf(record);
    if (count > 0 && !(previousKey < key)) Fail(file.backupName, "keys out of order", 0);
    previousKey = key;
    ++count;
    if (count > expectedCount) Fail(file.backupName, "more records than were restored", 0);
    auto found = expected.find(key);
    if (found == expected.end()) Fail(file.backupName, "a record that was not in the backup", 0);
    if (!SameRecord(record, found->second)) Fail(file.backupName, "a record changed", 0);
  }
  if (result != 2) Fail(file.backupName, "the walk did not end with 2", result);
  if (count != expectedCount) Fail(file.backupName, "records missing after the restore", 0);
  if ((result = file.close()) != 0) Fail(file.backupName, "close failed", result);
}

const StoreFile<CategoryRecord> kCategoryFile = {"CAT0300.BAK", RESTCAT,  OPENCAT,
                                                 CLOSECAT,      STARTCAT, NEXTCAT};
const StoreFile<InvoiceRecord> kInvoiceFile = {"INV0300.BAK", RESTINV,  OPENINV,
                                               CLOSEINV,      STARTINV, NEXTINV};
const StoreFile<SecurityRecord> kSecurityFile = {"SEC0300.BAK", RESTSEC,  OPENSEC,
                                                 CLOSESEC,      STARTSEC, NEXTSEC};

void Shutdown() {
  IODEINIT();
  std::error_code ignored;
  std::filesystem::remove_all(g_directory, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  (void)argc;
  (void)argv;
  std::string pattern = (std::filesystem::temp_directory_path() / "restore_fuzz_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) Fail("setup", "cannot make a directory", 0);
  g_directory = pattern;
  {
    std::ofstream settings(g_directory / "VOR0300.INI", std::ios::binary);
    settings << "[Orvana]\nMultiUser=0\nFileDir=" << g_directory.string()
             << "\nBackupDir=" << g_directory.string() << "\n";
  }
  IOSETMESSAGEHOOK(SilentHook);
  // The store reads its settings from the current directory; libFuzzer writes its findings to
  // the one it was started in, so change only for the start-up.
  const std::filesystem::path startDirectory = std::filesystem::current_path();
  std::filesystem::current_path(g_directory);
  const int16_t result = IOINIT();
  std::filesystem::current_path(startDirectory);
  if (result != 0) Fail("setup", "IOINIT failed", result);
  std::atexit(Shutdown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kSecurityRecordLimit = 2;
  RestoreAndWalk(kCategoryFile, data, size);
  RestoreAndWalk(kInvoiceFile, data, size);
  RestoreAndWalk(kSecurityFile, data,
                 std::min(size, kSecurityRecordLimit * sizeof(SecurityRecord)));
  return 0;
}
