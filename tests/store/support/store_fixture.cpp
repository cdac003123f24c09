// store_fixture.cpp: the per-test data set, the recording message hook and the record builders.
#include "store_fixture.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vortest {
namespace {

namespace fs = std::filesystem;

// The hook is a plain C function, so what it records lives here; one test runs at a time.
std::vector<RecordedBox> g_boxes;
// Filled by AnswerNext and used up from the front by RecordingHook. SetUp, Restart and TearDown
// empty it, so an answer queued before a Restart is lost.
std::deque<int16_t> g_answers;

// Null pointers are recorded as "(null)", since a std::string cannot be built from null and a test
// can then see that one was passed.
int16_t RecordingHook(int16_t kind, const char *caption, const char *text) {
  g_boxes.push_back({kind, caption ? caption : "(null)", text ? text : "(null)"});
  // Only a question box uses up an answer, so a message shown in between does not shift the queue.
  // With the queue empty the answer is kOk, which lets questions about creating, backing up or
  // restoring go ahead.
  if (kind != kQuestionBox || g_answers.empty()) return kOk;
  int16_t answer = g_answers.front();
  g_answers.pop_front();
  return answer;
}

// No directory and an empty one both give base; an absolute one replaces it. Otherwise "data/"
// under "/tmp/x" gives "/tmp/x/data/": normalising keeps the trailing slash, which the callers
// remove with TrimSlash.
std::string JoinDir(const std::string &base, const std::optional<std::string> &dir) {
  if (!dir || dir->empty()) return base;
  fs::path path(*dir);
  if (path.is_absolute()) return path.lexically_normal().string();
  return (fs::path(base) / path).lexically_normal().string();
}

// Stops at one character so that the root "/" survives.
std::string TrimSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The field ends at its first NUL or at its full width, whichever comes first. Limiting the search
// to the record's size as well keeps a short record from being read past its end.
std::string TextKey(const std::string &record, size_t width) {
  return std::string(record.data(), strnlen(record.data(), std::min(width, record.size())));
}

// Copies the bytes instead of casting a pointer, because offsets such as 31 are not aligned for an
// int32_t. A record too short for the value gives zero.
template <typename Value>
Value At(const std::string &record, size_t offset) {
  Value value{};
  if (offset + sizeof value <= record.size())
    std::memcpy(&value, record.data() + offset, sizeof value);
  return value;
}

// The format must hold exactly one conversion for an int; a result longer than 63 characters is
// cut.
std::string Format(const char *format, int value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The Make functions turn a number into a full record as raw bytes, with a key that differs from
// one i to the next. The zero-padded name keeps text order equal to number order up to 999:
// "Category 009" sorts before "Category 010".
std::string MakeCategory(int i) {
  CategoryRecord r = Category(Format("Category %03d", i), static_cast<int16_t>(i % 7),
                              Format("Description %d", i));
  r.categoryType = 2;
  r.monthlyBudget = 10.5 * i;
  r.thisYearTotal = 3.25 * i;
  r.lastActivityDate = 730000 + i;
  return Bytes(r);
}

std::string MakeCompany(int i) {
  CompanyRecord r = Company(Format("Company %03d", i), "Springfield");
  // Stays within 1 to 28: i = 27 gives 28 and i = 28 starts again at 1.
  r.usuallyDueDay = static_cast<int16_t>(1 + i % 28);
  r.currentDueAmount = 12.5 * i;
  SetText(r.phone, Format("555-%04d", i));
  return Bytes(r);
}

std::string MakeBank(int i) {
  // Bank ids start at 1, so i = 0 makes account 1.
  BankRecord r = Bank(static_cast<int16_t>(i + 1), Format("Account %d", i));
  r.accountType = 1;
  // The first account, i = 0, comes out at -50, so a negative amount is covered too.
  r.balance = 100.0 * i - 50.0;
  r.highRegularCheck = 1000 + i;
  return Bytes(r);
}

std::string MakeInvoice(int i) {
  // Company and sequence are the same for every i, so the due date alone keeps the keys apart. The
  // single split below carries the whole amount due.
  InvoiceRecord r = Invoice("Acme", 730000 + i, 1, 20.0 + i);
  SetText(r.description, Format("Bill %d", i));
  SetText(r.splits[0].splitCategory, "Utilities");
  r.splits[0].splitAmount = 20.0 + i;
  r.enteredDate = 729990;
  return Bytes(r);
}

std::string MakeHistory(int i) {
  // The check key repeats the bank id and check number passed before it: i = 3 gives check 1003
  // and "1-1003".
  HistoryRecord r = History(730000 + i, 1, 1000 + i, 1, 1, Format("1-%d", 1000 + i));
  SetText(r.payeeName, "Acme");
  r.amount = 15.0 + i;
  SetText(r.splits[0].splitCategory, "Utilities");
  r.splits[0].splitAmount = 15.0 + i;
  return Bytes(r);
}

std::string MakeCheckForm(int i) {
  CheckFormRecord r = CheckForm(Format("Form %03d", i));
  r.printOption = 1;
  SetText(r.fontName, "Courier");
  r.formLength = 350;
  r.formWidth = 850;
  r.fieldPlacements[0] = {700 + i, 25, 10};
  return Bytes(r);
}

std::string MakeSecurity(int i) {
  SecurityRecord r = Security(Format("User %03d", i));
  // Slot 0 has both access and update while slot 5 has access only, so the two arrays differ and a
  // mix-up between them shows.
  r.canAccess[0] = 1;
  r.canUpdate[0] = 1;
  r.canAccess[5] = 1;
  r.lastSignOn = 730000 + i;
  return Bytes(r);
}

std::string MakeReport(int i) {
  ReportRecord r = Report(Format("Report %03d", i));
  SetText(r.fileName, Format("RPT%03d", i));
  SetText(r.description, "Monthly summary");
  SetText(r.formulas, "STARTDATE ENDDATE");
  r.accessRequired = static_cast<int16_t>(i % 7);
  return Bytes(r);
}

// For files whose key is a name in the first 31 bytes; 31 is also the key length given for them in
// AllFiles.
std::string NameKey(const std::string &record) { return TextKey(record, 31); }

std::string BankKey(const std::string &record) { return std::to_string(At<int16_t>(record, 0)); }

// The offsets follow the packed key: 31 bytes of name, four of due date at 31, two of sequence at
// 35, 37 in all. MakeInvoice(3) reads as "Acme|730003|1".
std::string InvoiceKey(const std::string &record) {
  return TextKey(record, 31) + "|" + std::to_string(At<int32_t>(record, 31)) + "|" +
         std::to_string(At<int16_t>(record, 35));
}

// Five numbers without padding between them, at offsets 0, 4, 6, 10 and 12, make up the 14-byte
// key. MakeHistory(3) reads as "730003|1|1003|1|1".
std::string HistoryKey(const std::string &record) {
  return std::to_string(At<int32_t>(record, 0)) + "|" + std::to_string(At<int16_t>(record, 4)) +
         "|" + std::to_string(At<int32_t>(record, 6)) + "|" +
         std::to_string(At<int16_t>(record, 10)) + "|" + std::to_string(At<int16_t>(record, 12));
}

// The exports of one file behind untyped record pointers.
#define VOR_STORE_FILE(CODE, RECORD, WORD, KEY_LENGTH, MAKE, DESCRIBE)                         \
  StoreFile {                                                                                  \
#CODE, WORD, sizeof(RECORD), KEY_LENGTH, &OPEN##CODE, &CLOSE##CODE,                          \
        [](void *r, int16_t lock) -> int16_t { return READ##CODE(static_cast<RECORD *>(r), lock); }, \
        [](void *r, int16_t lock, int16_t keyOnly) -> int16_t {                                  \
          return START##CODE(static_cast<RECORD *>(r), lock, keyOnly);                            \
        },                                                                                      \
        [](void *r, int16_t lock, int16_t keyOnly) -> int16_t {                                  \
          return NEXT##CODE(static_cast<RECORD *>(r), lock, keyOnly);                             \
        },                                                                                      \
        [](void *r, int16_t lock, int16_t keyOnly) -> int16_t {                                  \
          return LAST##CODE(static_cast<RECORD *>(r), lock, keyOnly);                             \
        },                                                                                      \
        [](void *r) -> int16_t { return WRITE##CODE(static_cast<RECORD *>(r)); },                \
        [](void *r, int16_t release) -> int16_t {                                                \
          return UPDATE##CODE(static_cast<RECORD *>(r), release);                                 \
        },                                                                                      \
        [](void *r) -> int16_t { return DELETE##CODE(static_cast<RECORD *>(r)); },               \
        [](void *r) -> int16_t { return UNLOCK##CODE(static_cast<RECORD *>(r)); }, &BKUP##CODE,  \
        &REST##CODE, &MAKE, &DESCRIBE \
  }

}  // namespace

// The one table that lets tests loop over the files without knowing their record types. It is
// built on the first call and lives until the process ends, so references into it stay valid. The
// key length in each row has to agree with the bytes that the row's describing function reads.
const std::vector<StoreFile> &AllFiles() {
  static const std::vector<StoreFile> files = {
      VOR_STORE_FILE(CAT, CategoryRecord, "Category", 31, MakeCategory, NameKey),
      VOR_STORE_FILE(VEN, CompanyRecord, "Company", 31, MakeCompany, NameKey),
      VOR_STORE_FILE(BNK, BankRecord, "Bank account", 2, MakeBank, BankKey),
      VOR_STORE_FILE(INV, InvoiceRecord, "Invoice", 37, MakeInvoice, InvoiceKey),
      VOR_STORE_FILE(HST, HistoryRecord, "History", 14, MakeHistory, HistoryKey),
      VOR_STORE_FILE(FRM, CheckFormRecord, "Check form", 31, MakeCheckForm, NameKey),
      VOR_STORE_FILE(SEC, SecurityRecord, "Security", 31, MakeSecurity, NameKey),
      VOR_STORE_FILE(RPT, ReportRecord, "Report", 31, MakeReport, NameKey),
  };
  return files;
}

const StoreFile &FileByCode(std::string_view code) {
  for (const StoreFile &file : AllFiles()) {
    if (code == file.code) return file;
  }
  // An unknown code marks the test as failed but does not stop it; the first file is returned only
  // because a reference must refer to something.
  ADD_FAILURE() << "no file " << code;
  return AllFiles().front();
}

// Like the builders below, this clears the whole structure before filling it, so the bytes behind
// each text and the fields left unset are zero. Two records built from the same arguments are
// therefore equal byte for byte, which comparisons of raw records depend on.
CategoryRecord Category(std::string_view name, int16_t summaryLevel, std::string_view description) {
  CategoryRecord r;
  std::memset(&r, 0, sizeof r);
  SetText(r.name, name);
  SetText(r.description, description);
  r.categoryType = 2;
  r.summaryLevel = summaryLevel;
  r.changeCount = 1;
  return r;
}

CompanyRecord Company(std::string_view name, std::string_view city) {
  CompanyRecord r;
  std::memset(&r, 0, sizeof r);
  SetText(r.name, name);
  SetText(r.city, city);
  r.usuallyDueDay = 1;
  r.changeCount = 1;
  return r;
}

BankRecord Bank(int16_t bankId, std::string_view description) {
  BankRecord r;
  std::memset(&r, 0, sizeof r);
  r.bankId = bankId;
  SetText(r.description, description);
  r.accountType = 1;
  r.changeCount = 1;
  return r;
}

InvoiceRecord Invoice(std::string_view companyName, DayNumber dueDate, int16_t sequence,
                      Amount amountDue) {
  InvoiceRecord r;
  std::memset(&r, 0, sizeof r);
  SetText(r.companyName, companyName);
  r.dueDate = dueDate;
  r.sequence = sequence;
  r.amountDue = amountDue;
  r.changeCount = 1;
  return r;
}

// checkKey is stored as given and not derived from bankId and checkNumber, so a caller who needs
// them to agree must pass a matching text.
HistoryRecord History(DayNumber itemDate, int16_t bankId, int32_t checkNumber, int16_t itemType,
                      int16_t sequence, std::string_view checkKey) {
  HistoryRecord r;
  std::memset(&r, 0, sizeof r);
  r.itemDate = itemDate;
  r.bankId = bankId;
  r.checkNumber = checkNumber;
  r.itemType = itemType;
  r.sequence = sequence;
  SetText(r.checkKey, checkKey);
  r.changeCount = 1;
  return r;
}

CheckFormRecord CheckForm(std::string_view formName) {
  CheckFormRecord r;
  std::memset(&r, 0, sizeof r);
  SetText(r.formName, formName);
  r.changeCount = 1;
  return r;
}

// Access slot 0 is switched on by default; the other slots and all update rights stay off until
// the test sets them.
SecurityRecord Security(std::string_view name, std::string_view password) {
  SecurityRecord r;
  std::memset(&r, 0, sizeof r);
  SetText(r.name, name);
  SetText(r.password, password);
  r.canAccess[0] = 1;
  r.changeCount = 1;
  return r;
}

ReportRecord Report(std::string_view name) {
  ReportRecord r;
  std::memset(&r, 0, sizeof r);
  SetText(r.name, name);
  SetText(r.fileName, "REPORT");
  r.changeCount = 1;
  return r;
}

// A missing or unreadable file gives an empty string, just like an empty file, so a test that
// cares must ask FileExists too.
std::string ReadFileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Old content is replaced, not extended. A failed ASSERT leaves only this function, so the calling
// test goes on unless it checks for the failure itself.
void WriteFileBytes(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// The overload with an error code returns false where the other would throw, for instance when a
// parent directory cannot be searched.
bool FileExists(const std::string &path) {
  std::error_code error;
  return fs::exists(path, error);
}

bool AnyFileContains(const std::string &dir, const std::string &needle,
                     const std::vector<std::string> &exceptPaths) {
  std::error_code error;
  // With the error code a missing directory gives an empty walk, and so the answer false.
  for (const auto &entry : fs::recursive_directory_iterator(dir, error)) {
    if (!entry.is_regular_file()) continue;
    std::string path = entry.path().lexically_normal().string();
    // Both sides are normalised so that "x/./a" matches "x/a". Nothing is made absolute, so the
    // excepted paths must be relative or absolute in the same way as dir.
    bool excepted = std::any_of(exceptPaths.begin(), exceptPaths.end(), [&](const std::string &p) {
      return fs::path(p).lexically_normal().string() == path;
    });
    if (excepted) continue;
    if (ReadFileBytes(path).find(needle) != std::string::npos) return true;
  }
  return false;
}

// The store tests run once on the file engine and, with VOR_TEST_SERVER set, once more on the
// database server engine, against the server whose state file it names (two lines: the server's
// directory and its connection string, as tests/store/support/test_server writes them). Without
// that server every test of the second run is skipped, saying why.

bool OnServerEngine() {
  const char *state = std::getenv("VOR_TEST_SERVER");
  // Tells that the server run was asked for, not that a server is there; SetUp finds that out from
  // an empty ServerConnection.
  return state && *state;
}

// Read once and kept for the whole process, so a later change of the variable or the state file
// has no effect. An unset variable, an unreadable file or one with a single line gives an empty
// string.
std::string ServerConnection() {
  static const std::string connection = [] {
    const char *state = std::getenv("VOR_TEST_SERVER");
    if (!state) return std::string();
    std::ifstream in(state);
    std::string directory;
    std::string line;
    if (!std::getline(in, directory) || !std::getline(in, line)) return std::string();
    return line;
  }();
  return connection;
}

// Without a connection no engine is named, and the store then starts on its file engine.
std::string EngineSettingsLines() {
  if (ServerConnection().empty()) return "";
  return "Engine=postgresql\nDatabase=" + ServerConnection() + "\n";
}

void StoreFixture::SetUp() {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  savedCwd_ = cwd;
  std::string pattern = (fs::temp_directory_path() / "vorstore-XXXXXX").string();
  // mkdtemp writes the final name over the X's in pattern itself, so pattern holds the real path
  // afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  // Resolving symbolic links gives dir_ the same form as the current directory has after the
  // chdir, so paths built from either one can be compared.
  dir_ = fs::canonical(pattern).string();
  fs::create_directories(fs::path(dir_) / "data");
  fs::create_directories(fs::path(dir_) / "backup");
  // Has to come before Restart, because the store looks for its INI and for relative directories
  // in the current directory.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  g_boxes.clear();
  g_answers.clear();
  // Set before the first start so that a box shown by IOINIT is recorded and fails the check in
  // Restart.
  IOSETMESSAGEHOOK(&RecordingHook);
  Restart(IniSettings{});
  // Skipped after the set-up, which then ran on the file engine, so that the set-up of a derived
  // fixture still finds a started store; the test itself does not run.
  if (OnServerEngine() && ServerConnection().empty()) {
    GTEST_SKIP() << "no PostgreSQL test server (initdb or pg_ctl missing, or it did not start): "
                    "the tests on the server engine are skipped";
  }
}

void StoreFixture::TearDown() {
  // The store stops first, while its directory and the hook are still there; only then are the
  // files removed.
  IODEINIT();
  IOSETMESSAGEHOOK(nullptr);
  g_boxes.clear();
  g_answers.clear();
  // Leaves the test directory before it is deleted. The name is empty if SetUp failed at its very
  // first step, and the negation only quiets the warning about an unused result.
  if (!savedCwd_.empty()) (void)!chdir(savedCwd_.c_str());
  if (!dir_.empty()) {
    std::error_code error;
    // A test may have taken away write permission; give it back so the directory can go.
    for (const auto &entry : fs::recursive_directory_iterator(dir_, error)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    // The walk above visits what lies inside dir_ but not dir_ itself, which needs write
    // permission too before its entries can be removed.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(dir_, error);
  }
}

// Stops the store, replaces or deletes the INI and starts the store again. Files are not reopened,
// so a test calls OPENCAT or OpenAllFiles afterwards.
void StoreFixture::Restart(const IniSettings &settings, bool writeIni) {
  IODEINIT();
  // Kept so that DataDir and BackupDir follow the settings in force and a test can restart with
  // the same ones.
  settings_ = settings;
  std::string iniPath = dir_ + "/VOR0300.INI";
  if (writeIni) {
    std::ostringstream ini;
    ini << "[Orvana]\n";
    // An unset setting writes no line at all, while one set to an empty string writes the name
    // with nothing after the equals sign; the tests treat these as separate cases.
    if (settings.multiUser) ini << "MultiUser=" << *settings.multiUser << "\n";
    if (settings.fileDir) ini << "FileDir=" << *settings.fileDir << "\n";
    if (settings.backupDir) ini << "BackupDir=" << *settings.backupDir << "\n";
    if (settings.securityOwner) ini << "SecurityOwner=" << *settings.securityOwner << "\n";
    ini << EngineSettingsLines();
    WriteIniText(ini.str());
  } else {
    std::error_code error;
    fs::remove(iniPath, error);
  }
  // Cleared after the stop and before the start, so the check at the end sees only boxes shown by
  // IOINIT.
  g_boxes.clear();
  g_answers.clear();
  ASSERT_EQ(IOINIT(), 0);
  ASSERT_EQ(Boxes(), std::vector<std::string>{});
}

void StoreFixture::WriteIniText(const std::string &text) {
  WriteFileBytes(dir_ + "/VOR0300.INI", text);
}

::testing::AssertionResult StoreFixture::OpenAllFiles() {
  // Stops at the first file that fails and leaves its boxes in place for the test to inspect.
  for (const StoreFile &file : AllFiles()) {
    int16_t result = file.open();
    if (result != 0) {
      return ::testing::AssertionFailure() << "OPEN" << file.code << " gave " << result;
    }
  }
  // New files raise a question each, answered kOk by default; dropping those boxes lets the test
  // begin with an empty list.
  ClearBoxes();
  return ::testing::AssertionSuccess();
}

// The kind of box is left out here; a test that needs it reads RecordedBoxes, which refers to the
// live list and changes with the next box or ClearBoxes.
std::vector<std::string> StoreFixture::Boxes() const {
  std::vector<std::string> shown;
  for (const RecordedBox &box : g_boxes) shown.push_back(box.caption + "|" + box.text);
  return shown;
}

const std::vector<RecordedBox> &StoreFixture::RecordedBoxes() const { return g_boxes; }

void StoreFixture::ClearBoxes() { g_boxes.clear(); }

void StoreFixture::AnswerNext(int16_t answer) { g_answers.push_back(answer); }

// With the slash trimmed, "data/" and "data" give the same directory, and DataPath can add exactly
// one separator.
std::string StoreFixture::DataDir() const { return TrimSlash(JoinDir(dir_, settings_.fileDir)); }

std::string StoreFixture::BackupDir() const {
  return TrimSlash(JoinDir(dir_, settings_.backupDir));
}

std::string StoreFixture::DataPath(const std::string &fileName) const {
  return DataDir() + "/" + fileName;
}

std::string StoreFixture::BackupPath(const std::string &fileName) const {
  return BackupDir() + "/" + fileName;
}

std::vector<std::string> StoreFixture::AllRecords(const StoreFile &file) {
  std::vector<std::string> records;
  std::string buffer(file.recordLength, '\0');
  // The walk starts from a buffer of zero bytes and goes on until a call returns something other
  // than 0. Both zeros ask for no lock and for whole records rather than keys.
  int16_t result = file.start(buffer.data(), 0, 0);
  // The cap ends a walk that would otherwise go round forever; result is then still 0, so the
  // check for the end code 2 fails.
  while (result == 0 && records.size() < 100000) {
    records.push_back(buffer);
    result = file.next(buffer.data(), 0, 0);
  }
  EXPECT_EQ(result, 2) << "walking " << file.code;
  return records;
}

std::vector<std::string> StoreFixture::AllKeys(const StoreFile &file) {
  std::vector<std::string> keys;
  for (const std::string &record : AllRecords(file)) keys.push_back(file.describeKey(record));
  return keys;
}

void StoreFixture::WriteAll(const StoreFile &file, const std::vector<std::string> &records) {
  // Takes each record by copy because write wants a pointer it may change, and the caller's list
  // must stay as it was for later comparisons. The first failed write, such as a duplicate key,
  // ends the loop with the earlier records already stored.
  for (std::string record : records) {
    ASSERT_EQ(file.write(record.data()), 0) << "writing " << file.describeKey(record);
  }
}

}  // namespace vortest
