// store_fixture.h: a fresh data set per test, a scripted message hook, record builders and file
// helpers.
#ifndef ORVANA_TESTS_STORE_SUPPORT_STORE_FIXTURE_H
#define ORVANA_TESTS_STORE_SUPPORT_STORE_FIXTURE_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "voriobt.h"

namespace vortest {

// Answers of the message hook, as the store expects them.
inline constexpr int16_t kOk = 1;
inline constexpr int16_t kCancel = 2;
// Kinds of box the store shows.
inline constexpr int16_t kErrorBox = 0;
inline constexpr int16_t kQuestionBox = 1;

// One box the store showed through the hook.
struct RecordedBox {
  int16_t kind;
  std::string caption;
  std::string text;
};

// The settings written into VOR0300.INI (section "Orvana"). An empty optional leaves the key out.
struct IniSettings {
  std::optional<std::string> multiUser;
  std::optional<std::string> fileDir = std::string("data");
  std::optional<std::string> backupDir = std::string("backup");
  std::optional<std::string> securityOwner;
};

// One of the eight files as seen through its exports, so that a behaviour shared by every file can
// be checked on all of them from one table. Records travel as byte strings of the record length.
struct StoreFile {
  const char *code;     // "CAT"
  const char *word;     // "Category": the file word that begins the store's texts about the file
  size_t recordLength;  // bytes of one record
  size_t keyLength;     // key 0 is made of the fields in bytes [0, keyLength) of every file
  int16_t (*open)();
  int16_t (*close)();
  int16_t (*read)(void *record, int16_t lock);
  int16_t (*start)(void *record, int16_t lock, int16_t keyOnly);
  int16_t (*next)(void *record, int16_t lock, int16_t keyOnly);
  int16_t (*last)(void *record, int16_t lock, int16_t keyOnly);
  int16_t (*write)(void *record);
  int16_t (*update)(void *record, int16_t release);
  int16_t (*remove)(void *record);
  int16_t (*unlock)(void *record);
  int16_t (*backup)(int16_t noPrompt);
  int16_t (*restore)(int16_t noPrompt);
  // A record whose key 0 sorts by index (0 to 98) and whose other fields are not all zero; it holds
  // nothing the store rewrites (no password, no payment selection), so it round-trips byte for
  // byte.
  std::string (*makeRecord)(int index);
  // The key 0 fields of a record as text ("Acme|730001|1"), for comparisons and messages.
  std::string (*describeKey)(const std::string &record);

  std::string DataName() const { return std::string(code) + "0300.DAT"; }
  std::string BackupName() const { return std::string(code) + "0300.BAK"; }
};

// The eight files in the order the whole-set backup and restore take them.
const std::vector<StoreFile> &AllFiles();
const StoreFile &FileByCode(std::string_view code);

// ---- Record bytes -------------------------------------------------------------------------------

template <typename Record>
std::string Bytes(const Record &record) {
  return std::string(reinterpret_cast<const char *>(&record), sizeof(Record));
}

template <typename Record>
Record FromBytes(const std::string &bytes) {
  Record record;
  std::memset(&record, 0, sizeof record);
  std::memcpy(&record, bytes.data(), bytes.size() < sizeof record ? bytes.size() : sizeof record);
  return record;
}

// Copies text into a fixed field, zero-filling the rest; text longer than the field is cut so that
// the terminator always fits.
template <size_t N>
void SetText(char (&field)[N], std::string_view text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

// The text of a fixed field up to its terminator (or the whole field when it has none).
template <size_t N>
std::string Text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// ---- Record builders: zero-filled records with the given fields and changeCount 1 ---------------

CategoryRecord Category(std::string_view name, int16_t summaryLevel = 0,
                        std::string_view description = "");
CompanyRecord Company(std::string_view name, std::string_view city = "");
BankRecord Bank(int16_t bankId, std::string_view description = "Checking");
InvoiceRecord Invoice(std::string_view companyName, DayNumber dueDate, int16_t sequence,
                      Amount amountDue = 10.0);
HistoryRecord History(DayNumber itemDate, int16_t bankId, int32_t checkNumber, int16_t itemType,
                      int16_t sequence, std::string_view checkKey = "");
CheckFormRecord CheckForm(std::string_view formName);
SecurityRecord Security(std::string_view name, std::string_view password = "");
ReportRecord Report(std::string_view name);

// ---- Files on disk
// --------------------------------------------------------------------------------

std::string ReadFileBytes(const std::string &path);
void WriteFileBytes(const std::string &path, const std::string &bytes);
bool FileExists(const std::string &path);
// True when needle occurs in any regular file under dir whose name is not in except.
bool AnyFileContains(const std::string &dir, const std::string &needle,
                     const std::vector<std::string> &exceptPaths = {});

// ---- The engine under test
// -----------------------------------------------------------------------------------

// True in the run of the store tests on the database server engine (VOR_TEST_SERVER set).
bool OnServerEngine();
// The test server's connection string; empty when none was started.
std::string ServerConnection();
// The lines of VOR0300.INI that select the engine under test (none for the file engine).
std::string EngineSettingsLines();

// ---- The fixture
// ----------------------------------------------------------------------------------

// Every test gets its own temporary directory holding VOR0300.INI (FileDir "data", BackupDir
// "backup", no MultiUser key) and made current, a started store whose boxes are recorded and
// answered from a script, and on teardown a stopped store and a removed directory.
class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Stops the store, rewrites VOR0300.INI with settings (or removes it when writeIni is false) and
  // starts the store again; the boxes recorded so far are dropped. Every file is closed afterwards.
  void Restart(const IniSettings &settings, bool writeIni = true);
  // Writes VOR0300.INI exactly as given.
  void WriteIniText(const std::string &text);

  // Opens the eight files, answering any creation question with OK, and drops the boxes.
  ::testing::AssertionResult OpenAllFiles();

  // The boxes shown since the last ClearBoxes, as "caption|text".
  std::vector<std::string> Boxes() const;
  const std::vector<RecordedBox> &RecordedBoxes() const;
  void ClearBoxes();
  // Queues the answer to the next question box; questions beyond the queue are answered OK.
  void AnswerNext(int16_t answer);

  // Absolute paths under the test directory, following the current FileDir and BackupDir.
  std::string DataPath(const std::string &fileName) const;
  std::string BackupPath(const std::string &fileName) const;
  std::string DataDir() const;
  std::string BackupDir() const;

  // Every record of a file by key 0, through START/NEXT on the main position.
  std::vector<std::string> AllRecords(const StoreFile &file);
  // The key 0 descriptions of every record of a file, in walk order.
  std::vector<std::string> AllKeys(const StoreFile &file);
  // Writes each record and expects 0.
  void WriteAll(const StoreFile &file, const std::vector<std::string> &records);

  std::string dir_;  // absolute path of the test directory
  IniSettings settings_;

 private:
  std::string savedCwd_;
};

}  // namespace vortest

#endif  // ORVANA_TESTS_STORE_SUPPORT_STORE_FIXTURE_H
