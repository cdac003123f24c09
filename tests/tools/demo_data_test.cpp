// demo_data_test.cpp: the demonstration set, read back through the store's exports, keeps the
// invariants of every record; the maker refuses to overwrite data and keeps existing settings.
#include "demo_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "postings/periods.h"
#include "voriobt.h"

namespace {

namespace fs = std::filesystem;
using vor::demo::kDemoFailed;
using vor::demo::kDemoRefused;
using vor::demo::kDemoWritten;
using vor::demo::WriteDemoData;
using vor::demo::WriteNewDataSet;

// Snapshot adds VOR0300.INI by itself, so this list holds just the record files. A data file left
// out here would escape the comparisons that show a refused run changed nothing.
const char* const kDataFileNames[] = {"CAT0300.DAT", "VEN0300.DAT", "BNK0300.DAT", "INV0300.DAT",
                                      "HST0300.DAT", "FRM0300.DAT", "SEC0300.DAT", "RPT0300.DAT"};

// Record fields are char arrays of fixed size. strnlen stops at the first zero byte or at N, so a
// field filled to its last byte with no terminator is still read within its bounds. N comes from
// the array type, so a plain pointer does not compile here.
template <size_t N>
std::string Text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Rounds instead of truncating, because a product such as 19.99 * 100.0 comes out just under 1999
// in binary and would be cut to 1998. lround rounds halves away from zero for both signs, so
// negating before or after the conversion gives the same cents.
long Cents(Amount amount) { return std::lround(amount * 100.0); }

// ---- Dates, the way the roll sorts postings into periods ----------------------------------------

DayNumber Encode(int year, int month, int day) {
  // Zero is the records' value for no date, as the tests on voidedDate and disputeDate show, so it
  // is the neutral start value here.
  DayNumber number = 0;
  // The store's call takes month, day, year, while Encode takes year, month, day. All three are
  // plain integers, so the compiler does not notice a swapped pair.
  DATEENCODE(static_cast<int16_t>(month), static_cast<int16_t>(day), static_cast<int16_t>(year),
             &number);
  return number;
}

// Uses the local calendar day, not UTC. Near midnight the two differ, and at a month's end that
// would move postings to another period.
DayNumber Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: March 1994 arrives as 94 and 2 and is passed on as
  // 1994 and 3.
  return Encode(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// 0 when day falls in the month of asOf, 1 in the month before, and so on; -1 for no date.
int MonthsAgo(DayNumber asOf, DayNumber day) {
  // The -1 matches neither 0 nor 1, the two values the callers sum, so a posting with no date
  // drops out of the totals. Code that uses the result as an array index must first rule out -1
  // and the months before last.
  return vor::postings::MonthsBefore(asOf, day).value_or(-1);
}

// Counts calendar years, not spans of twelve months: seen from 3 January 1994, a posting of late
// December 1993 is one year ago although only days have passed.
int YearsAgo(DayNumber asOf, DayNumber day) {
  return vor::postings::YearsBefore(asOf, day).value_or(-1);
}

// The four statistics of a category or company, in cents, so that sums compare exactly.
struct Periods {
  // The order of these four fields matters, since Of and the tables of expected figures fill them
  // by position. {15115, 47587, 94566, 33218} reads as 151.15 this month, 475.87 last month,
  // 945.66 this year and 332.18 last year.
  long thisMonth = 0;
  long lastMonth = 0;
  long thisYear = 0;
  long lastYear = 0;

  // A posting on day as the roll leaves it on asOf.
  void Add(DayNumber asOf, DayNumber day, Amount amount) {
    // The four tests are independent, because one posting can belong to a month and a year at
    // once. On 15 March 1994 a posting of 10 February counts in last month and this year; on 3
    // January 1994 one of 20 December 1993 counts in last month and last year. Postings older than
    // last year count nowhere.
    if (MonthsAgo(asOf, day) == 0) thisMonth += Cents(amount);
    if (MonthsAgo(asOf, day) == 1) lastMonth += Cents(amount);
    if (YearsAgo(asOf, day) == 0) thisYear += Cents(amount);
    if (YearsAgo(asOf, day) == 1) lastYear += Cents(amount);
  }

  // Serves categories and companies alike, as both records name their four statistics the same
  // way. Rounding each figure to cents here lets the result be compared exactly with sums built by
  // Add.
  template <typename Record>
  static Periods Of(const Record& record) {
    return {Cents(record.thisMonthTotal), Cents(record.lastMonthTotal), Cents(record.thisYearTotal),
            Cents(record.lastYearTotal)};
  }

  // Compares the four figures together, so one EXPECT_EQ covers a record's whole set of periods.
  bool operator==(const Periods&) const = default;
};

// googletest picks up this operator when an EXPECT_EQ on two Periods fails, and prints the named
// figures in place of raw bytes. It has to stay in the namespace of Periods to be found.
std::ostream& operator<<(std::ostream& out, const Periods& periods) {
  return out << "{month " << periods.thisMonth << ", last month " << periods.lastMonth << ", year "
             << periods.thisYear << ", last year " << periods.lastYear << "}";
}

// ---- The files, through the store ---------------------------------------------------------------

using DemoFiles = vor::demo::DataSet;

// Walks one file from its first record to its last with the matching START and NEXT exports. Both
// must belong to the same file; the shared Record type lets the compiler reject a mixed pair. Any
// nonzero result ends the walk, so a file with no records gives an empty vector.
template <typename Record>
std::vector<Record> ReadAll(int16_t (*start)(Record*, int16_t, int16_t),
                            int16_t (*next)(Record*, int16_t, int16_t)) {
  std::vector<Record> records;
  // One buffer serves the whole walk: next is called with the record that the call before it
  // filled, so the buffer must not be reset between calls.
  Record record{};
  for (int16_t result = start(&record, 0, 0); result == 0; result = next(&record, 0, 0)) {
    // The vector keeps a copy, as the next call writes over the buffer.
    records.push_back(record);
  }
  return records;
}

// The hook is a plain function with no context argument, so what it records has to land in a
// global. ReadDemoFiles empties it before a read and checks it after the store is shut down.
std::vector<std::string> g_storeBoxes;

// Records what the store shows; a missing file is not created, so a test never reads a file the
// maker did not write.
int16_t RecordingHook(int16_t kind, const char* caption, const char* text) {
  // A null caption or text becomes an empty string, because building a std::string from a null
  // pointer is undefined.
  g_storeBoxes.push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
  // The answer that keeps a missing file from being created is 2, given to boxes of kind 1; other
  // kinds are answered with 1.
  return kind == 1 ? 2 : 1;
}

// Reads the eight files of the data set whose settings file lies in directory.
DemoFiles ReadDemoFiles(const fs::path& directory) {
  DemoFiles files;
  // The store is started from inside the directory, so the working directory has to change for the
  // read. It is put back at the end; otherwise the next test would start in a directory that may
  // already be removed.
  const fs::path previous = fs::current_path();
  if (::chdir(directory.c_str()) != 0) {
    // ASSERT_ macros return without a value and so do not compile in a function that returns one.
    // ADD_FAILURE marks the test as failed and the empty set goes back. Nothing has been started
    // yet, so there is nothing to undo.
    ADD_FAILURE() << "cannot change to " << directory;
    return files;
  }
  g_storeBoxes.clear();
  // Installed before IOINIT, so that a box shown during start-up is recorded as well.
  IOSETMESSAGEHOOK(RecordingHook);
  EXPECT_EQ(0, IOINIT());
  // The chain stops at the first file that does not open, and in that case none is read: the
  // vectors stay empty instead of holding part of a data set.
  const bool opened = OPENCAT() == 0 && OPENVEN() == 0 && OPENBNK() == 0 && OPENINV() == 0 &&
                      OPENHST() == 0 && OPENFRM() == 0 && OPENSEC() == 0 && OPENRPT() == 0;
  // Does not leave the function on failure, so the store is still shut down, the hook removed and
  // the directory restored below.
  EXPECT_TRUE(opened);
  if (opened) {
    files.categories = ReadAll(STARTCAT, NEXTCAT);
    files.companies = ReadAll(STARTVEN, NEXTVEN);
    files.banks = ReadAll(STARTBNK, NEXTBNK);
    files.invoices = ReadAll(STARTINV, NEXTINV);
    files.history = ReadAll(STARTHST, NEXTHST);
    files.checkForms = ReadAll(STARTFRM, NEXTFRM);
    files.users = ReadAll(STARTSEC, NEXTSEC);
    files.reports = ReadAll(STARTRPT, NEXTRPT);
  }
  // Shut down while the hook is still in place, so that a box shown on closing also counts as a
  // failure.
  IODEINIT();
  IOSETMESSAGEHOOK(nullptr);
  // front() is evaluated only when the expectation fails, which means the vector holds at least
  // one text. On success the streamed part is not run, so the empty vector does no harm.
  EXPECT_TRUE(g_storeBoxes.empty()) << g_storeBoxes.front();
  fs::current_path(previous);
  return files;
}

// A file that cannot be opened gives an empty string, the same as an empty file. Tests that depend
// on the contents therefore check for emptiness or compare with a known text.
std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes of the settings file and the eight data files of directory, by name.
std::map<std::string, std::string> Snapshot(const fs::path& directory) {
  // Two snapshots are equal when the contents are, whatever the file times say. The backup, report
  // and statement directories are not part of it.
  std::map<std::string, std::string> bytes;
  bytes["VOR0300.INI"] = FileBytes(directory / "VOR0300.INI");
  for (const char* name : kDataFileNames) bytes[name] = FileBytes(directory / name);
  return bytes;
}

// A fresh directory under the system's temporary directory, removed with everything in it.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern = (fs::temp_directory_path() / "vordemo-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in the buffer it is given, so it needs the writable
    // string and not a literal. path_ is set only on success; an empty path_ therefore means there
    // is no directory to remove.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal without throwing, since an
    // exception leaving a destructor would end the whole test program.
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // A copy would hold the same path, and whichever object died first would delete the directory
  // under the other.
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The key every writer of the item type gives it: checks carry bank and number, a transfer of
// the check run its bank, the other items none.
std::string ExpectedCheckKey(const HistoryRecord& item) {
  // Large enough for two full 32-bit numbers: 11 characters each with sign, a hyphen and the
  // terminator make 24.
  char key[32];
  // Check 1042 on bank 1 gives "1-1042" for both kinds of check, and a type 4 item on bank 3 gives
  // "Bank 3". Type 4 items of one bank thus share a key, which is why the uniqueness check looks
  // at items with a check number only.
  switch (item.itemType) {
    case 1:
    case 2:
      std::snprintf(key, sizeof key, "%d-%d", item.bankId, static_cast<int>(item.checkNumber));
      return key;
    case 4:
      std::snprintf(key, sizeof key, "Bank %d", item.bankId);
      return key;
    default:
      return "";
  }
}

// These items are told apart by their payee text, not by their type. The bank totals count them by
// year under their own headings instead of by month, so a changed wording would move their amounts
// into withdrawals or deposits.
bool IsStatementItem(const HistoryRecord& item) {
  const std::string payee = Text(item.payeeName);
  return payee == "Service Charge" || payee == "Miscellaneous Charge" || payee == "Interest Earned";
}

// The date of voiding is the mark. A void also carries a zero amount and counts as cleared, so it
// changes neither the sums nor the uncleared balance.
bool IsVoided(const HistoryRecord& item) { return item.voidedDate != 0; }

// What the item did to its bank's balance, in cents.
long BalanceEffect(const HistoryRecord& item) {
  // Amounts are stored positive and the type gives the sign. A type 9 item of 2,150.00 gives
  // 215000, a check of 140.12 gives -14012, and type 3, which names no bank, gives 0.
  if (item.itemType == 9) return Cents(item.amount);
  if (item.itemType == 3) return 0;
  return -Cents(item.amount);
}

// Returns a pointer into files.categories, valid as long as that vector is neither changed nor
// destroyed. A name not found gives null, so a caller has to check before it reads through the
// result.
const CategoryRecord* FindCategory(const DemoFiles& files, const std::string& name) {
  for (const CategoryRecord& category : files.categories) {
    if (Text(category.name) == name) return &category;
  }
  return nullptr;
}

// ---- The shared data set ------------------------------------------------------------------------

class DemoDataTest : public ::testing::Test {
 protected:
  // Writes and reads the data set once for the whole class; the tests share it and must not change
  // it. The maker's result is kept rather than checked here, and
  // WritesEveryFileAndKeepsTheCurrentDirectory reports it together with the message.
  static void SetUpTestSuite() {
    directory_ = new TemporaryDirectory;
    const fs::path before = fs::current_path();
    result_ = WriteDemoData((directory_->path() / "demo").string(), false, &message_);
    // Has to be taken before ReadDemoFiles runs, because that function changes and restores the
    // directory itself and would hide a move made by the maker.
    currentDirectoryKept_ = fs::current_path() == before;
    // The records are copies in memory. Tests that look at bytes or paths still need the
    // directory, which stays until TearDownTestSuite deletes its owner.
    files_ = new DemoFiles(ReadDemoFiles(directory_->path() / "demo"));
  }

  static void TearDownTestSuite() {
    delete files_;
    delete directory_;
  }

  static fs::path DataDirectory() { return directory_->path() / "demo"; }
  static const DemoFiles& Files() { return *files_; }

  static TemporaryDirectory* directory_;
  static DemoFiles* files_;
  static int result_;
  static std::string message_;
  static bool currentDirectoryKept_;
};

TemporaryDirectory* DemoDataTest::directory_ = nullptr;
DemoFiles* DemoDataTest::files_ = nullptr;
int DemoDataTest::result_ = -1;
std::string DemoDataTest::message_;
bool DemoDataTest::currentDirectoryKept_ = false;

TEST_F(DemoDataTest, WritesEveryFileAndKeepsTheCurrentDirectory) {
  ASSERT_EQ(kDemoWritten, result_) << message_;
  EXPECT_NE(std::string::npos, message_.find(DataDirectory().string())) << message_;
  EXPECT_TRUE(currentDirectoryKept_);
  // Many of the tests below loop over these vectors, and a loop over an empty one passes without
  // checking anything. These lines make sure there is something to check.
  EXPECT_FALSE(Files().categories.empty());
  EXPECT_FALSE(Files().companies.empty());
  EXPECT_FALSE(Files().banks.empty());
  EXPECT_FALSE(Files().invoices.empty());
  EXPECT_FALSE(Files().history.empty());
  EXPECT_FALSE(Files().checkForms.empty());
  EXPECT_FALSE(Files().users.empty());
  EXPECT_FALSE(Files().reports.empty());
}

TEST_F(DemoDataTest, SettingsFileNamesTheDirectoriesAndNoRollIsDue) {
  std::map<std::string, std::string> settings;
  std::istringstream lines(FileBytes(DataDirectory() / "VOR0300.INI"));
  std::string line;
  bool inSection = false;
  while (std::getline(lines, line)) {
    // A heading other than [Orvana] switches the section off again, so a key of the same name
    // elsewhere in the file is not taken. rfind with position 0 tests for a prefix without
    // searching the rest of the line.
    if (line.rfind("[", 0) == 0) inSection = line == "[Orvana]";
    const size_t equals = line.find('=');
    if (inSection && equals != std::string::npos) {
      // Splits at the first equals sign, so a path that contains one stays whole.
      settings[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Reading a key the file lacks gives an empty string, which differs from the expected texts
  // here, so a missing setting shows as an ordinary failure.
  EXPECT_EQ(DataDirectory().string(), settings["FileDir"]);
  EXPECT_EQ((DataDirectory() / "backup").string(), settings["BackupDir"]);
  EXPECT_TRUE(fs::is_directory(DataDirectory() / "backup"));
  EXPECT_EQ("0", settings["MultiUser"]);
  EXPECT_EQ("1", settings["NoCategory"]);
  EXPECT_EQ("90", settings["CheckMaxDays"]);
  // A roll is due when the month (1 to 12) reaches LastRoll + 2, or in January after any other
  // month: LastRoll at this month counted from 0 keeps both away.
  EXPECT_EQ(std::to_string(local.tm_mon), settings["LastRoll"]);
}

TEST_F(DemoDataTest, EveryRecordIsFreshlyWritten) {
  // An update goes with a raised change count, as bill and category changes through the store do;
  // a count of 1 means the record stands as it was first written, with its totals already in it.
  for (const CategoryRecord& r : Files().categories) EXPECT_EQ(1, r.changeCount) << r.name;
  for (const CompanyRecord& r : Files().companies) EXPECT_EQ(1, r.changeCount) << r.name;
  for (const BankRecord& r : Files().banks) EXPECT_EQ(1, r.changeCount) << r.bankId;
  for (const InvoiceRecord& r : Files().invoices) EXPECT_EQ(1, r.changeCount) << r.companyName;
  for (const HistoryRecord& r : Files().history) EXPECT_EQ(1, r.changeCount) << r.payeeName;
  for (const CheckFormRecord& r : Files().checkForms) EXPECT_EQ(1, r.changeCount) << r.formName;
  for (const SecurityRecord& r : Files().users) EXPECT_EQ(1, r.changeCount) << r.name;
  for (const ReportRecord& r : Files().reports) EXPECT_EQ(1, r.changeCount) << r.name;
}

// The shared checks are free functions that take the records and the day. The tests on today's
// data set call them one by one, and ExpectConsistentBooks runs them on data sets made for chosen
// days.
void ExpectNoDateLiesInTheFuture(const DemoFiles& files, DayNumber asOf) {
  for (const HistoryRecord& item : files.history) {
    SCOPED_TRACE(Text(item.payeeName));
    EXPECT_GT(item.itemDate, 0);
    EXPECT_LE(item.itemDate, asOf);
    // Zero, for no date, passes these upper bounds, so an item without a voided date is accepted.
    // Only itemDate must be set. The due and late dates of bills are not checked at all, since a
    // bill may well fall due after asOf.
    EXPECT_LE(item.enteredDate, asOf);
    EXPECT_LE(item.voidedDate, asOf);
  }
  for (const InvoiceRecord& bill : files.invoices) {
    SCOPED_TRACE(Text(bill.companyName));
    EXPECT_LE(bill.enteredDate, asOf);
    EXPECT_LE(bill.disputeDate, asOf);
  }
}

TEST_F(DemoDataTest, NoDateLiesInTheFuture) { ExpectNoDateLiesInTheFuture(Files(), Today()); }

// The text between the first <tag> and its end tag after from; empty when there is none.
std::string Element(const std::string& text, const std::string& tag, size_t from = 0) {
  const size_t begin = text.find("<" + tag + ">", from);
  if (begin == std::string::npos) return "";
  // The 2 stands for the angle brackets: with TRNAMT found at 100, the text starts at 100 + 6 + 2
  // = 108. The search runs on from the given position and does not stop at an enclosing end tag,
  // so a caller reading one transaction relies on that transaction having the element.
  const size_t start = begin + tag.size() + 2;
  const size_t end = text.find("</" + tag + ">", start);
  return end == std::string::npos ? "" : text.substr(start, end - start);
}

// The checking account's statement file: one transaction per uncleared item of the register, of
// its signed amount, plus the one charge the register lacks, closing at the balance they make, so
// that importing it reconciles the account once the charge is entered.
TEST_F(DemoDataTest, TheCheckingAccountsStatementFileHoldsItsUnclearedItemsAndOneCharge) {
  std::ifstream in(DataDirectory() / vor::demo::kDemoStatementFile, std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // rfind with position 0 can match only at the very start, so this demands that the file begins
  // with the XML declaration, with no blank or byte order mark before it.
  EXPECT_EQ(0u, text.rfind("<?xml", 0));
  EXPECT_NE(std::string::npos, text.find("OFXHEADER=\"200\""));
  const auto bank =
      std::find_if(Files().banks.begin(), Files().banks.end(),
                   [](const BankRecord& b) { return b.bankId == vor::demo::kDemoStatementBank; });
  ASSERT_NE(bank, Files().banks.end());
  EXPECT_EQ(Text(bank->accountId), Element(text, "ACCTID"));

  // A multiset, because two items may have the same amount and the statement must then list that
  // amount twice.
  std::multiset<long> expected;
  // Starts from the last statement's balance and takes on each uncleared item's effect. Adding the
  // extra charge further down gives the closing balance the file has to state.
  long closing = Cents(bank->statementBalance);
  for (const HistoryRecord& item : Files().history) {
    if (item.bankId != bank->bankId || item.cleared != 0 || IsVoided(item)) continue;
    expected.insert(BalanceEffect(item));
    closing += BalanceEffect(item);
  }
  ASSERT_FALSE(expected.empty());
  std::multiset<long> listed;
  std::set<std::string> ids;
  for (size_t at = text.find("<STMTTRN>"); at != std::string::npos;
       at = text.find("<STMTTRN>", at + 1)) {
    // stod keeps the sign of the amount. An element that is missing or empty makes it throw, which
    // googletest reports as a failure of this test.
    const long amount = std::lround(std::stod(Element(text, "TRNAMT", at)) * 100.0);
    listed.insert(amount);
    EXPECT_TRUE(ids.insert(Element(text, "FITID", at)).second) << "the ids are unique";
  }
  // Every uncleared item, and one charge more.
  std::multiset<long> extra = listed;
  // Takes one listed amount away for each expected one. Erasing by iterator removes a single
  // entry; erasing by value would remove all equal amounts, and the second of two equal items
  // would then be reported as missing.
  for (long amount : expected) {
    auto found = extra.find(amount);
    ASSERT_NE(found, extra.end()) << amount;
    extra.erase(found);
  }
  ASSERT_EQ(1u, extra.size());
  // What is left must lower the balance, as a charge does; a positive amount would be a deposit
  // the register lacks.
  EXPECT_LT(*extra.begin(), 0);
  closing += *extra.begin();
  EXPECT_EQ(closing, std::lround(std::stod(Element(text, "BALAMT")) * 100.0));
}

TEST_F(DemoDataTest, CategoriesKeepTheirTypeRules) {
  for (const CategoryRecord& category : Files().categories) {
    SCOPED_TRACE(Text(category.name));
    EXPECT_TRUE(category.categoryType == 1 || category.categoryType == 2);
    // The rule runs one way: a deductible category must be of type 2, but a type 2 category need
    // not be deductible. Bills may be split over type 2 categories only.
    if (category.taxDeductible) {
      EXPECT_EQ(2, category.categoryType);
    }
    EXPECT_GE(category.summaryLevel, 0);
    EXPECT_LE(category.summaryLevel, 9999);
  }
  EXPECT_GE(std::count_if(Files().categories.begin(), Files().categories.end(),
                          [](const CategoryRecord& c) { return c.summaryOnly != 0; }),
            2);
}

void ExpectCompanyCurrentDueTotalsEqualTheirLiveBills(const DemoFiles& files) {
  for (const CompanyRecord& company : files.companies) {
    SCOPED_TRACE(Text(company.name));
    long amount = 0, disputed = 0;
    int count = 0, disputedCount = 0;
    DayNumber earliest = 0, latestDispute = 0;
    for (const InvoiceRecord& bill : files.invoices) {
      // Only bills with a positive sequence count towards the company's totals.
      if (Text(bill.companyName) != Text(company.name) || bill.sequence <= 0) continue;
      amount += Cents(bill.amountDue);
      ++count;
      // Zero means that no bill has been seen yet. Without that test the start value would be
      // smaller than every real date and stay. A company with no live bill keeps 0, and its record
      // must then hold 0 too.
      if (earliest == 0 || bill.dueDate < earliest) earliest = bill.dueDate;
      if (bill.disputeDate != 0) {
        disputed += Cents(bill.disputedAmount);
        ++disputedCount;
        // Takes the latest dispute date, whereas the due date above is the earliest. The start
        // value 0 loses against every real date and remains when nothing is disputed.
        latestDispute = std::max(latestDispute, bill.disputeDate);
      }
    }
    EXPECT_EQ(amount, Cents(company.currentDueAmount));
    EXPECT_EQ(count, company.currentDueCount);
    EXPECT_EQ(earliest, company.currentDueDate);
    EXPECT_EQ(disputed, Cents(company.disputedAmount));
    EXPECT_EQ(disputedCount, company.disputedCount);
    EXPECT_EQ(latestDispute, company.disputedDate);
    EXPECT_GE(company.usuallyDueDay, 1);
    EXPECT_LE(company.usuallyDueDay, 31);
  }
}

TEST_F(DemoDataTest, CompanyCurrentDueTotalsEqualTheirLiveBills) {
  ExpectCompanyCurrentDueTotalsEqualTheirLiveBills(Files());
}

void ExpectEveryBillSplitSumsToItsAmountDue(const DemoFiles& files) {
  for (const InvoiceRecord& bill : files.invoices) {
    SCOPED_TRACE(Text(bill.companyName) + " " + Text(bill.description));
    EXPECT_GE(bill.sequence, 1);
    EXPECT_NE(0, Cents(bill.amountDue));
    // The bills are written as not yet chosen for payment, so both the amount to pay and the
    // selection round are zero.
    EXPECT_EQ(0, Cents(bill.amountToPay));
    EXPECT_EQ(0, bill.selectionRound);
    long total = 0;
    // Used slots must stand together at the front. Two categories followed by empty slots pass,
    // while a category after an empty slot fails, even if the amounts add up.
    bool emptySeen = false;
    for (const CategorySplit& split : bill.splits) {
      total += Cents(split.splitAmount);
      if (Text(split.splitCategory).empty()) {
        EXPECT_EQ(0, Cents(split.splitAmount)) << "an empty slot holds an amount";
        emptySeen = true;
        continue;
      }
      EXPECT_FALSE(emptySeen) << "a used slot follows an empty one";
      const CategoryRecord* category = FindCategory(files, Text(split.splitCategory));
      // The lines below read through the pointer, so a missing category must stop here. The ASSERT
      // leaves this helper, and the bills after this one are then not checked.
      ASSERT_NE(nullptr, category) << Text(split.splitCategory);
      // A bill posts to detail categories of type 2. A summary category takes its figures from its
      // details, so a split posted to it directly would not appear in any of them.
      EXPECT_EQ(2, category->categoryType);
      EXPECT_EQ(0, category->summaryOnly);
    }
    EXPECT_EQ(Cents(bill.amountDue), total);
    if (bill.lateDate != 0) {
      // A bill with a late date has to cost more after it, and that date may not come before the
      // due date; without a late date the late amount must be zero.
      EXPECT_GT(Cents(bill.lateAmount), Cents(bill.amountDue));
      EXPECT_GE(bill.lateDate, bill.dueDate);
    } else {
      EXPECT_EQ(0, Cents(bill.lateAmount));
    }
    if (bill.disputeDate != 0) {
      EXPECT_LE(Cents(bill.disputedAmount), Cents(bill.amountDue));
    } else {
      EXPECT_EQ(0, Cents(bill.disputedAmount));
      EXPECT_EQ(0, bill.holdRemainder);
    }
  }
}

TEST_F(DemoDataTest, EveryBillSplitSumsToItsAmountDue) {
  ExpectEveryBillSplitSumsToItsAmountDue(Files());
}

TEST_F(DemoDataTest, BillsShowEveryOptionOfBillEntry) {
  const auto any = [](auto predicate) {
    return std::any_of(Files().invoices.begin(), Files().invoices.end(), predicate);
  };
  EXPECT_TRUE(any([](const InvoiceRecord& b) { return b.recurring != 0; }));
  EXPECT_TRUE(any([](const InvoiceRecord& b) { return b.disputeDate != 0; }));
  EXPECT_TRUE(any([](const InvoiceRecord& b) { return b.lateDate != 0; }));
  // Slots fill from the front, so an amount in the second one means a bill split over at least two
  // categories.
  EXPECT_TRUE(any([](const InvoiceRecord& b) { return b.splits[1].splitAmount != 0; }));
  EXPECT_TRUE(any([](const InvoiceRecord& b) { return b.sequence > 1; }));
  EXPECT_TRUE(std::any_of(Files().companies.begin(), Files().companies.end(),
                          [](const CompanyRecord& c) { return c.onHold && c.currentDueCount; }));
}

void ExpectHistoryCheckKeysFollowTheKeyRule(const DemoFiles& files) {
  std::set<int> typesSeen;
  for (const HistoryRecord& item : files.history) {
    SCOPED_TRACE(Text(item.payeeName) + " " + std::to_string(item.itemDate));
    typesSeen.insert(item.itemType);
    EXPECT_EQ(ExpectedCheckKey(item), Text(item.checkKey));
    const bool isCheck = item.itemType == 1 || item.itemType == 2;
    // Holds in both directions: a check without a number fails, and so does a number on an item
    // that is no check. The bank rule below works the same way for type 3.
    EXPECT_EQ(isCheck, item.checkNumber != 0);
    EXPECT_EQ(item.itemType == 3, item.bankId == 0);
  }
  // Set equality demands that the six types each occur and that no other type does.
  EXPECT_EQ((std::set<int>{1, 2, 3, 4, 5, 9}), typesSeen);
}

TEST_F(DemoDataTest, HistoryCheckKeysFollowTheKeyRule) {
  ExpectHistoryCheckKeysFollowTheKeyRule(Files());
}

void ExpectCheckKeysAreUniqueAndHighCheckNumbersAreTheLastUsed(const DemoFiles& files) {
  std::set<std::string> checkKeys;
  for (const HistoryRecord& item : files.history) {
    if (item.checkNumber != 0) {
      // insert reports false for a key already present. The bank number is part of the key, so
      // "1-1001" and "2-1001" may both exist while the same check twice on one bank fails.
      EXPECT_TRUE(checkKeys.insert(Text(item.checkKey)).second) << Text(item.checkKey);
    }
  }
  for (const BankRecord& bank : files.banks) {
    SCOPED_TRACE(bank.bankId);
    int32_t highRegular = 0, highManual = 0;
    for (const HistoryRecord& item : files.history) {
      if (item.bankId != bank.bankId) continue;
      if (item.itemType == 1) highRegular = std::max(highRegular, item.checkNumber);
      if (item.itemType == 2) highManual = std::max(highManual, item.checkNumber);
    }
    // A bank whose history has no check of a kind is left out, since its record may name a last
    // number without any item to show for it.
    if (highRegular != 0) {
      EXPECT_EQ(highRegular, bank.highRegularCheck);
    }
    if (highManual != 0) {
      EXPECT_EQ(highManual, bank.highManualCheck);
    }
  }
}

TEST_F(DemoDataTest, CheckKeysAreUniqueAndHighCheckNumbersAreTheLastUsed) {
  ExpectCheckKeysAreUniqueAndHighCheckNumbersAreTheLastUsed(Files());
}

void ExpectHistoryItemsSplitToTheirAmountAndVoidsKeepNoAmount(const DemoFiles& files) {
  int voids = 0;
  for (const HistoryRecord& item : files.history) {
    SCOPED_TRACE(Text(item.payeeName) + " " + std::to_string(item.itemDate));
    long total = 0;
    // Adds every slot, unused ones included, so a stray amount in an unnamed slot would also upset
    // the total.
    for (const CategorySplit& split : item.splits) total += Cents(split.splitAmount);
    if (IsVoided(item)) {
      ++voids;
      EXPECT_EQ("Voided", Text(item.payeeName));
      EXPECT_EQ(0, Cents(item.amount));
      EXPECT_EQ(0, total);
      // Marked as cleared, so that a voided check does not wait among the open items when the
      // account is reconciled.
      EXPECT_EQ(1, item.cleared);
      EXPECT_GE(item.voidedDate, item.itemDate);
      EXPECT_FALSE(Text(item.description).empty()) << "the former payee belongs in description";
    } else {
      // Amounts of live items are positive whatever their type; the direction comes from the type,
      // as in BalanceEffect.
      EXPECT_GT(Cents(item.amount), 0);
      EXPECT_EQ(Cents(item.amount), total);
    }
  }
  // Without at least one void in the data set, the rules for voids above would pass untested.
  EXPECT_GE(voids, 1);
}

TEST_F(DemoDataTest, HistoryItemsSplitToTheirAmountAndVoidsKeepNoAmount) {
  ExpectHistoryItemsSplitToTheirAmountAndVoidsKeepNoAmount(Files());
}

TEST_F(DemoDataTest, PayeesOfItemsWithoutOneAreTheFixedTexts) {
  for (const HistoryRecord& item : Files().history) {
    // Voids and statement items carry fixed payees of their own, so the texts demanded below do
    // not apply to them.
    if (IsVoided(item) || IsStatementItem(item)) continue;
    SCOPED_TRACE(Text(item.description));
    if (item.itemType == 5) {
      EXPECT_EQ("Withdrawal", Text(item.payeeName));
    }
    if (item.itemType == 9) {
      EXPECT_EQ("Deposit", Text(item.payeeName));
    }
  }
}

void ExpectEveryBankBalanceIsItsStatementPlusItsUnclearedItems(const DemoFiles& files) {
  for (const BankRecord& bank : files.banks) {
    SCOPED_TRACE(Text(bank.description));
    long uncleared = 0;
    for (const HistoryRecord& item : files.history) {
      if (item.bankId != bank.bankId) continue;
      // Cleared items are already inside the statement balance; adding them again would count them
      // twice.
      if (!item.cleared) uncleared += BalanceEffect(item);
      // Items after the last statement have not cleared yet; voids and statement items
      // need none.
      if (item.itemDate > bank.statementDate && !IsVoided(item)) {
        EXPECT_EQ(0, item.cleared);
      }
    }
    EXPECT_EQ(Cents(bank.statementBalance) + uncleared, Cents(bank.balance));
    if (bank.overdraftAllowed == 0) {
      EXPECT_EQ(0, Cents(bank.maxOverdraft));
    }
    // Accounts of type 2 may not allow an overdraft, and with the rule above their limit must then
    // be zero as well.
    if (bank.accountType == 2) {
      EXPECT_EQ(0, bank.overdraftAllowed);
    }
  }
}

TEST_F(DemoDataTest, EveryBankBalanceIsItsStatementPlusItsUnclearedItems) {
  ExpectEveryBankBalanceIsItsStatementPlusItsUnclearedItems(Files());
}

void ExpectBankPeriodTotalsAreTheirItems(const DemoFiles& files, DayNumber asOf) {
  for (const BankRecord& bank : files.banks) {
    SCOPED_TRACE(Text(bank.description));
    // Index 0 is this month and 1 is last month, the same numbers MonthsAgo returns, so its result
    // serves as the index once it has been checked.
    long checks[2] = {}, withdrawals[2] = {}, deposits[2] = {};
    long charges = 0, misc = 0, interest = 0;
    for (const HistoryRecord& item : files.history) {
      if (item.bankId != bank.bankId) continue;
      const int monthsAgo = MonthsAgo(asOf, item.itemDate);
      const std::string payee = Text(item.payeeName);
      if (IsStatementItem(item)) {
        // Charges and interest are kept per year, not per month. Whether or not they fall in this
        // year, they skip the monthly sums below, where a service charge would otherwise be added
        // to the withdrawals.
        if (YearsAgo(asOf, item.itemDate) != 0) continue;
        if (payee == "Service Charge") charges += Cents(item.amount);
        if (payee == "Miscellaneous Charge") misc += Cents(item.amount);
        if (payee == "Interest Earned") interest += Cents(item.amount);
        continue;
      }
      // Keeps the index within the two elements: -1 for no date and 2 or more for older items are
      // turned away before the arrays are touched.
      if (monthsAgo != 0 && monthsAgo != 1) continue;
      // Both kinds of check share one total, as do types 4 and 5 below. Voided checks need no test
      // of their own because their amount is zero.
      if (item.itemType == 1 || item.itemType == 2) checks[monthsAgo] += Cents(item.amount);
      if (item.itemType == 4 || item.itemType == 5) withdrawals[monthsAgo] += Cents(item.amount);
      if (item.itemType == 9) deposits[monthsAgo] += Cents(item.amount);
    }
    EXPECT_EQ(checks[0], Cents(bank.checksThisMonth));
    EXPECT_EQ(checks[1], Cents(bank.checksLastMonth));
    EXPECT_EQ(withdrawals[0], Cents(bank.withdrawalsThisMonth));
    EXPECT_EQ(withdrawals[1], Cents(bank.withdrawalsLastMonth));
    EXPECT_EQ(deposits[0], Cents(bank.depositsThisMonth));
    EXPECT_EQ(deposits[1], Cents(bank.depositsLastMonth));
    EXPECT_EQ(charges, Cents(bank.serviceChargesThisYear));
    EXPECT_EQ(misc, Cents(bank.miscChargesThisYear));
    EXPECT_EQ(interest, Cents(bank.interestThisYear));
  }
}

TEST_F(DemoDataTest, BankPeriodTotalsAreTheirItems) {
  ExpectBankPeriodTotalsAreTheirItems(Files(), Today());
}

void ExpectDetailCategoryTotalsAreTheirPostings(const DemoFiles& files, DayNumber asOf) {
  for (const CategoryRecord& category : files.categories) {
    // Summary categories receive no postings; their figures are checked against their details in
    // ExpectSummaryCategoriesHoldTheSumOfTheirDetails.
    if (category.summaryOnly) continue;
    SCOPED_TRACE(Text(category.name));
    Periods posted;
    for (const HistoryRecord& item : files.history) {
      for (const CategorySplit& split : item.splits) {
        if (Text(split.splitCategory) == Text(category.name)) {
          // Adds the split's share and not the item's whole amount, since one item may be spread
          // over several categories. A category with no postings must show zero in all four
          // periods.
          posted.Add(asOf, item.itemDate, split.splitAmount);
        }
      }
    }
    EXPECT_EQ(posted, Periods::Of(category));
  }
}

TEST_F(DemoDataTest, DetailCategoryTotalsAreTheirPostings) {
  ExpectDetailCategoryTotalsAreTheirPostings(Files(), Today());
}

void ExpectSummaryCategoriesHoldTheSumOfTheirDetails(const DemoFiles& files) {
  for (const CategoryRecord& summary : files.categories) {
    if (!summary.summaryOnly) continue;
    SCOPED_TRACE(Text(summary.name));
    // The range below spans 1000 levels from the summary's own, so a summary at 3000 covers 3000
    // to 3999. A summary starting elsewhere would reach into the next thousand, and the sum would
    // say nothing.
    ASSERT_EQ(0, summary.summaryLevel % 1000) << "the demonstration summarizes whole thousands";
    Periods details;
    long monthlyBudget = 0, yearlyBudget = 0;
    for (const CategoryRecord& detail : files.categories) {
      // Other summaries are left out, the summary itself included; counting them would add the
      // same postings a second time.
      if (detail.summaryOnly || detail.summaryLevel < summary.summaryLevel ||
          detail.summaryLevel >= summary.summaryLevel + 1000) {
        continue;
      }
      const Periods own = Periods::Of(detail);
      details.thisMonth += own.thisMonth;
      details.lastMonth += own.lastMonth;
      details.thisYear += own.thisYear;
      details.lastYear += own.lastYear;
      monthlyBudget += Cents(detail.monthlyBudget);
      yearlyBudget += Cents(detail.yearlyBudget);
    }
    EXPECT_EQ(details, Periods::Of(summary));
    EXPECT_EQ(monthlyBudget, Cents(summary.monthlyBudget));
    EXPECT_EQ(yearlyBudget, Cents(summary.yearlyBudget));
    EXPECT_EQ("Category Summarization", Text(summary.lastActivityName));
  }
}

TEST_F(DemoDataTest, SummaryCategoriesHoldTheSumOfTheirDetails) {
  ExpectSummaryCategoriesHoldTheSumOfTheirDetails(Files());
}

void ExpectCompanyPaymentTotalsAreTheirPayments(const DemoFiles& files, DayNumber asOf) {
  for (const CompanyRecord& company : files.companies) {
    SCOPED_TRACE(Text(company.name));
    Periods paid;
    for (const HistoryRecord& item : files.history) {
      // Types 1, 3 and 4 count as payments to a company. A manual check, type 2, does not enter
      // the company's totals even when its payee has the same name. A voided payment drops out
      // too, because its payee reads "Voided".
      const bool payment = item.itemType == 1 || item.itemType == 3 || item.itemType == 4;
      if (payment && Text(item.payeeName) == Text(company.name)) {
        paid.Add(asOf, item.itemDate, item.amount);
      }
    }
    EXPECT_EQ(paid, Periods::Of(company));
    // For a company that takes no checks, every history item in its name has to be of type 4.
    if (company.noChecks) {
      for (const HistoryRecord& item : files.history) {
        if (Text(item.payeeName) == Text(company.name)) {
          EXPECT_EQ(4, item.itemType);
        }
      }
    }
  }
}

TEST_F(DemoDataTest, CompanyPaymentTotalsAreTheirPayments) {
  ExpectCompanyPaymentTotalsAreTheirPayments(Files(), Today());
}

TEST_F(DemoDataTest, PasswordsAreHashedOnDiskAndStillSignOn) {
  const std::string bytes = FileBytes(DataDirectory() / "SEC0300.DAT");
  ASSERT_FALSE(bytes.empty());
  // Searches the raw bytes, since the store's own functions would not show how the password lies
  // on the disk.
  EXPECT_EQ(std::string::npos, bytes.find("ORVANA"));
  struct Case {
    const char* user;
    const char* typed;
    int16_t accepted;
  };
  // ADMIN's password is accepted in either letter case, but not cut short or left out. CLERK signs
  // on both with nothing typed and with a word typed.
  const Case cases[] = {
      {"ADMIN", "orvana", 1}, {"ADMIN", "ORVANA", 1}, {"ADMIN", "orvan", 0},
      {"ADMIN", "", 0},       {"CLERK", "", 1},       {"CLERK", "anything", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + " typing \"" + c.typed + "\"");
    const auto user =
        std::find_if(Files().users.begin(), Files().users.end(),
                     [&c](const SecurityRecord& u) { return Text(u.name) == c.user; });
    ASSERT_NE(Files().users.end(), user);
    EXPECT_EQ(c.accepted, CHECKSECPASSWORD(&*user, c.typed));
  }
}

TEST_F(DemoDataTest, UserRightsKeepTheSecurityWindowsRules) {
  for (const SecurityRecord& user : Files().users) {
    SCOPED_TRACE(Text(user.name));
    bool anyAccess = false;
    for (int function = 0; function < 10; ++function) {
      // Rights use slots 0 to 6 of the ten; the rest must be zero for the demonstration users. The
      // administrator of a new data set differs, as one access slot there carries the mark for a
      // password change.
      if (function >= 7) {
        EXPECT_EQ(0, user.canAccess[function]);
        EXPECT_EQ(0, user.canUpdate[function]);
      }
      // The right to update requires the right to open. For functions 5 and 6 the two must be
      // equal, as checked after the loop.
      if (user.canUpdate[function]) {
        EXPECT_EQ(1, user.canAccess[function]);
      }
      anyAccess = anyAccess || user.canAccess[function];
    }
    EXPECT_TRUE(anyAccess);
    EXPECT_EQ(user.canAccess[5], user.canUpdate[5]);
    EXPECT_EQ(user.canAccess[6], user.canUpdate[6]);
    // These bounds are asserted because the value is used as an index into canAccess right after.
    // A user must be allowed to open the window shown at sign-on.
    ASSERT_GE(user.initialWindow, 0);
    ASSERT_LE(user.initialWindow, 6);
    EXPECT_EQ(1, user.canAccess[user.initialWindow]);
  }
}

TEST_F(DemoDataTest, CheckFormsCoverEveryPrintOptionWithPlacementsInside) {
  std::set<int> options;
  for (const CheckFormRecord& form : Files().checkForms) {
    SCOPED_TRACE(Text(form.formName));
    options.insert(form.printOption);
    EXPECT_FALSE(Text(form.fontName).empty());
    // Options 1 and 2 are the ones with a printed layout. For the others, the form's size and its
    // placements must be zero.
    const bool printed = form.printOption == 1 || form.printOption == 2;
    if (!printed) {
      EXPECT_EQ(0, form.formLength);
      EXPECT_EQ(0, form.formWidth);
    }
    for (const FieldPlacement& placement : form.fieldPlacements) {
      if (!printed) {
        EXPECT_EQ(0, placement.left);
        EXPECT_EQ(0, placement.top);
        EXPECT_EQ(0, placement.fontSize);
        continue;
      }
      // A left position of 0 means the field is not placed on the form, so its other values are
      // not checked.
      if (placement.left == 0) continue;
      EXPECT_LE(placement.left, form.formWidth);
      EXPECT_LE(placement.top, form.formLength);
      EXPECT_GT(placement.top, 0);
      const std::set<int> sizes = {6, 8, 10, 12, 14, 18, 24};
      EXPECT_EQ(1u, sizes.count(placement.fontSize)) << placement.fontSize;
    }
  }
  EXPECT_EQ((std::set<int>{0, 1, 2, 3}), options);
}

TEST_F(DemoDataTest, ReportDefinitionsNameLayoutsAndKnownFormulas) {
  const std::set<std::string> words = {"STARTDATE", "ENDDATE", "CATNAME", "VENNAME", "BANKNO"};
  for (const ReportRecord& report : Files().reports) {
    SCOPED_TRACE(Text(report.name));
    const std::string fileName = Text(report.fileName);
    EXPECT_FALSE(fileName.empty());
    // The report layouts are looked up as this name with ".RPT" added, and on a file system that
    // distinguishes case a lower-case letter would name another file.
    EXPECT_TRUE(std::none_of(fileName.begin(), fileName.end(), ::islower)) << fileName;
    std::istringstream formulas(Text(report.formulas));
    // Formulas are words separated by blanks. A report without formulas passes, as the loop then
    // does not run.
    for (std::string word; formulas >> word;) EXPECT_EQ(1u, words.count(word)) << word;
    EXPECT_GE(report.accessRequired, 0);
    EXPECT_LE(report.accessRequired, 6);
  }
}

// Every invariant between records that the calendar can upset: periods,
// statements, check runs.
void ExpectConsistentBooks(const DemoFiles& files, DayNumber asOf) {
  // A failed ASSERT inside one of these helpers leaves that helper only, so the others still run
  // and one broken rule does not hide the rest. asOf goes to the checks that sort by period or
  // compare with the day.
  ExpectNoDateLiesInTheFuture(files, asOf);
  ExpectCompanyCurrentDueTotalsEqualTheirLiveBills(files);
  ExpectEveryBillSplitSumsToItsAmountDue(files);
  ExpectHistoryCheckKeysFollowTheKeyRule(files);
  ExpectCheckKeysAreUniqueAndHighCheckNumbersAreTheLastUsed(files);
  ExpectHistoryItemsSplitToTheirAmountAndVoidsKeepNoAmount(files);
  ExpectEveryBankBalanceIsItsStatementPlusItsUnclearedItems(files);
  ExpectBankPeriodTotalsAreTheirItems(files, asOf);
  ExpectDetailCategoryTotalsAreTheirPostings(files, asOf);
  ExpectSummaryCategoriesHoldTheSumOfTheirDetails(files);
  ExpectCompanyPaymentTotalsAreTheirPayments(files, asOf);
}

// The set looks different on each day of the month; month and year ends move
// postings between periods and statements.
TEST(DemoDataCalendarTest, BooksStayConsistentAtMonthAndYearEnds) {
  struct Case {
    int year, month, day;
  };
  // The days are chosen where periods turn: on 1 January last month lies in last year, 29 February
  // exists only in a leap year, and 1 March follows a short month. The middle of July stands for
  // an ordinary day.
  const Case cases[] = {
      {2027, 1, 1},  {2027, 1, 31}, {2028, 2, 29},  {2027, 3, 1},
      {2027, 3, 31}, {2027, 7, 15}, {2027, 12, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                 std::to_string(c.day));
    // A fresh directory for each case, because without force the maker refuses to write over the
    // records of the case before.
    TemporaryDirectory directory;
    std::string message;
    ASSERT_EQ(kDemoWritten, vor::demo::WriteDemoDataAsOf(directory.path().string(), false, c.year,
                                                         c.month, c.day, &message))
        << message;
    const DemoFiles files = ReadDemoFiles(directory.path());
    ASSERT_FALSE(files.history.empty());
    ExpectConsistentBooks(files, Encode(c.year, c.month, c.day));
    const std::string settings = FileBytes(directory.path() / "VOR0300.INI");
    // LastRoll counts months from 0, so January gives 0 and December 11, the same as tm_mon in the
    // settings test.
    EXPECT_NE(std::string::npos, settings.find("LastRoll=" + std::to_string(c.month - 1)));
  }
}

// The figures the tables give on two days, worked out from the tables (a salary of 2,150.00 on the
// 1st and the 15th, a rent of 1,250.00 a month, the history from three months back), so that a
// change to the arithmetic shows as a change of figures and not only as a broken invariant. The
// second day is a year's first week: last year's totals hold the three months before it.
TEST(DemoDataCalendarTest, FiguresOfTheTablesOnAFixedDay) {
  // All amounts are in cents: 928225 is 9,282.25, and a negative balance is an overdrawn account.
  struct BankFigures {
    int16_t bankId;
    long balance, checks, checksLast, withdrawals, withdrawalsLast, deposits, depositsLast;
    long serviceCharges, serviceChargesLast, interest, interestLast;
  };
  struct Totals {
    const char* name;
    Periods periods;
  };
  struct Case {
    int year, month, day;
    std::vector<BankFigures> banks;
    std::vector<Totals> categories;
    std::vector<Totals> companies;
  };
  // Salary on 15 March 1994: both payments of the month are in, 2 * 215000 = 430000; January to
  // March give 1290000, and last year holds only December, 430000. On 3 January 1994 one payment
  // is in, 215000, and last year holds October to December, 3 * 430000 = 1290000.
  const Case cases[] = {
      {1994,
       3,
       15,
       {{1, 928225, 144012, 164927, 0, 226430, 430000, 526427, 1200, 600, 82, 41},
        {2, 1303108, 0, 0, 0, 0, 0, 150000, 0, 0, 2396, 712},
        {3, -44585, 0, 0, 17675, 31957, 0, 38000, 0, 0, 0, 0}},
       {{"Rent", {125000, 125000, 375000, 125000}},
        {"Salary", {430000, 430000, 1290000, 430000}},
        {"Groceries", {15115, 47587, 94566, 33218}},
        {"Household Total", {164147, 233864, 599120, 239765}}},
       {{"Riverside Properties LLC", {125000, 125000, 375000, 125000}},
        {"Metro Electric Co.", {14012, 12677, 39794, 11842}}}},
      {1994,
       1,
       3,
       {{1, 732237, 125000, 164927, 0, 226430, 215000, 526427, 0, 1800, 0, 123},
        {2, 1303108, 0, 0, 0, 0, 0, 150000, 0, 0, 0, 3108},
        {3, -26910, 0, 0, 0, 31957, 0, 38000, 0, 0, 0, 0}},
       {{"Salary", {215000, 430000, 215000, 1290000}},
        {"Groceries", {0, 47587, 0, 112669}},
        {"Utilities:Electric", {0, 12677, 0, 37624}}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                 std::to_string(c.day));
    TemporaryDirectory directory;
    std::string message;
    ASSERT_EQ(kDemoWritten, vor::demo::WriteDemoDataAsOf(directory.path().string(), false, c.year,
                                                         c.month, c.day, &message))
        << message;
    const DemoFiles files = ReadDemoFiles(directory.path());
    for (const BankFigures& expected : c.banks) {
      SCOPED_TRACE(expected.bankId);
      const auto bank =
          std::find_if(files.banks.begin(), files.banks.end(),
                       [&](const BankRecord& b) { return b.bankId == expected.bankId; });
      // A missing record would leave the iterator at the end, and reading through it is undefined.
      // The ASSERT therefore ends the test, with the cases after this one.
      ASSERT_NE(bank, files.banks.end());
      EXPECT_EQ(expected.balance, Cents(bank->balance));
      EXPECT_EQ(expected.checks, Cents(bank->checksThisMonth));
      EXPECT_EQ(expected.checksLast, Cents(bank->checksLastMonth));
      EXPECT_EQ(expected.withdrawals, Cents(bank->withdrawalsThisMonth));
      EXPECT_EQ(expected.withdrawalsLast, Cents(bank->withdrawalsLastMonth));
      EXPECT_EQ(expected.deposits, Cents(bank->depositsThisMonth));
      EXPECT_EQ(expected.depositsLast, Cents(bank->depositsLastMonth));
      EXPECT_EQ(expected.serviceCharges, Cents(bank->serviceChargesThisYear));
      EXPECT_EQ(expected.serviceChargesLast, Cents(bank->serviceChargesLastYear));
      EXPECT_EQ(expected.interest, Cents(bank->interestThisYear));
      EXPECT_EQ(expected.interestLast, Cents(bank->interestLastYear));
    }
    for (const Totals& expected : c.categories) {
      SCOPED_TRACE(expected.name);
      const auto category =
          std::find_if(files.categories.begin(), files.categories.end(),
                       [&](const CategoryRecord& r) { return Text(r.name) == expected.name; });
      ASSERT_NE(category, files.categories.end());
      EXPECT_EQ(expected.periods, Periods::Of(*category));
    }
    for (const Totals& expected : c.companies) {
      SCOPED_TRACE(expected.name);
      const auto company =
          std::find_if(files.companies.begin(), files.companies.end(),
                       [&](const CompanyRecord& r) { return Text(r.name) == expected.name; });
      ASSERT_NE(company, files.companies.end());
      EXPECT_EQ(expected.periods, Periods::Of(*company));
    }
  }
}

TEST(DemoDataCalendarTest, DayThatIsNoDateFails) {
  TemporaryDirectory directory;
  std::string message;
  // 2027 is no leap year, so 29 February does not exist, while the same day in 2028 is accepted
  // above. The absent category file shows that the date is refused before data is written.
  EXPECT_EQ(kDemoFailed,
            vor::demo::WriteDemoDataAsOf(directory.path().string(), false, 2027, 2, 29, &message));
  EXPECT_FALSE(fs::exists(directory.path() / "CAT0300.DAT"));
}

// ---- Runs of their own --------------------------------------------------------------------------

TEST(DemoDataRunTest, SecondRunWithoutForceRefusesAndChangesNothing) {
  TemporaryDirectory directory;
  std::string message;
  ASSERT_EQ(kDemoWritten, WriteDemoData(directory.path().string(), false, &message)) << message;
  const auto before = Snapshot(directory.path());

  EXPECT_EQ(kDemoRefused, WriteDemoData(directory.path().string(), false, &message));
  EXPECT_NE(std::string::npos, message.find("--force")) << message;
  // Compared inside EXPECT_TRUE so that a failure does not print the bytes of nine files.
  EXPECT_TRUE(before == Snapshot(directory.path()));
}

// What vordemo prints when it writes no record must say what it wrote all the same: a data set
// without its settings file gets one, and the store its own files, before the refusal.
TEST(DemoDataRunTest, RefusalSaysWhatTheRunWroteAnyway) {
  struct Case {
    const char* name;
    bool removeSettings;   // the second run finds the data files without their VOR0300.INI
    const char* mustName;  // an entry the message names as written, or null
    bool nothingWritten;   // the message says "nothing was written"
  };
  const Case cases[] = {
      {"a data set with its settings", false, nullptr, true},
      {"data files without their settings", true, "VOR0300.INI", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory directory;
    std::string message;
    ASSERT_EQ(kDemoWritten, WriteDemoData(directory.path().string(), false, &message)) << message;
    if (c.removeSettings) {
      fs::remove(directory.path() / "VOR0300.INI");
      // Removed along with the settings, so that the second run has to make both again and its
      // message has to name both.
      fs::remove_all(directory.path() / "backup");
    }
    // Runs the program itself, because the text it prints is what is tested. popen reads standard
    // output only, so 2>&1 brings the error output in as well.
    const std::string command =
        std::string(VORDEMO_PATH) + " '" + directory.path().string() + "' 2>&1";
    FILE* output = ::popen(command.c_str(), "r");
    ASSERT_NE(nullptr, output);
    std::string printed;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, output) != nullptr) printed += chunk;
    // pclose returns a wait status, not an exit code. The exit code can be read from it only if
    // the program ended normally, hence the check with WIFEXITED first.
    const int status = ::pclose(output);
    ASSERT_TRUE(WIFEXITED(status)) << printed;
    EXPECT_EQ(kDemoRefused, WEXITSTATUS(status)) << printed;
    EXPECT_NE(std::string::npos, printed.find("--force")) << printed;
    // Compares two truth values, so the phrase must be there when nothing was written and must be
    // absent when something was.
    EXPECT_EQ(c.nothingWritten, printed.find("nothing was written") != std::string::npos)
        << printed;
    if (c.mustName != nullptr) {
      EXPECT_NE(std::string::npos, printed.find(c.mustName)) << printed;
      EXPECT_NE(std::string::npos, printed.find("backup/")) << printed;
      EXPECT_TRUE(fs::exists(directory.path() / c.mustName));
    }
  }
}

TEST(DemoDataRunTest, ForcedRunReplacesTheRecordsInsteadOfAddingToThem) {
  TemporaryDirectory directory;
  std::string message;
  ASSERT_EQ(kDemoWritten, WriteDemoData(directory.path().string(), false, &message)) << message;
  // The records are copied into memory, so they can still be compared after the second run has
  // replaced the files.
  const DemoFiles first = ReadDemoFiles(directory.path());

  ASSERT_EQ(kDemoWritten, WriteDemoData(directory.path().string(), true, &message)) << message;
  const DemoFiles second = ReadDemoFiles(directory.path());
  EXPECT_EQ(first.categories.size(), second.categories.size());
  EXPECT_EQ(first.companies.size(), second.companies.size());
  EXPECT_EQ(first.banks.size(), second.banks.size());
  EXPECT_EQ(first.invoices.size(), second.invoices.size());
  EXPECT_EQ(first.history.size(), second.history.size());
  EXPECT_EQ(first.checkForms.size(), second.checkForms.size());
  EXPECT_EQ(first.users.size(), second.users.size());
  EXPECT_EQ(first.reports.size(), second.reports.size());
  for (const InvoiceRecord& bill : second.invoices) EXPECT_EQ(1, bill.changeCount);
}

TEST(DemoDataRunTest, ForcedRunEmptiesFilesOfAnotherDataSet) {
  TemporaryDirectory directory;
  std::string message;
  ASSERT_EQ(kDemoWritten, WriteDemoData(directory.path().string(), false, &message)) << message;
  // A category the demonstration does not have: it must not survive the
  // forced run.
  const fs::path previous = fs::current_path();
  // The stray record is written directly through the store, which takes its settings from the
  // current directory. The store is closed and the directory restored before the maker runs on the
  // same files.
  ASSERT_EQ(0, ::chdir(directory.path().c_str()));
  ASSERT_EQ(0, IOINIT());
  ASSERT_EQ(0, OPENCAT());
  CategoryRecord stray{};
  std::strcpy(stray.name, "Stray Category");
  stray.categoryType = 2;
  stray.changeCount = 1;
  EXPECT_EQ(0, WRITECAT(&stray));
  CLOSECAT();
  IODEINIT();
  fs::current_path(previous);

  ASSERT_EQ(kDemoWritten, WriteDemoData(directory.path().string(), true, &message)) << message;
  const DemoFiles files = ReadDemoFiles(directory.path());
  EXPECT_TRUE(
      std::none_of(files.categories.begin(), files.categories.end(),
                   [](const CategoryRecord& c) { return Text(c.name) == "Stray Category"; }));
}

TEST(DemoDataRunTest, ExistingSettingsFileIsKeptAndItsFileDirUsed) {
  TemporaryDirectory directory;
  const fs::path files = directory.path() / "files";
  fs::create_directories(files);
  const std::string settings = "; kept as it stands\n[Orvana]\nFileDir=" + files.string() +
                               "\nBackupDir=" + files.string() + "\nLastRoll=3\n";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // maker looks for it.
  std::ofstream(directory.path() / "VOR0300.INI") << settings;

  std::string message;
  ASSERT_EQ(kDemoWritten, WriteDemoData(directory.path().string(), false, &message)) << message;
  // The whole text is compared, comment line and LastRoll included, so a rewrite that merely kept
  // the meaning would fail.
  EXPECT_EQ(settings, FileBytes(directory.path() / "VOR0300.INI"));
  EXPECT_TRUE(fs::exists(files / "HST0300.DAT"));
  EXPECT_FALSE(fs::exists(directory.path() / "HST0300.DAT"));
  EXPECT_FALSE(fs::exists(directory.path() / "backup"));
}

TEST(DemoDataRunTest, DirectoryThatCannotBeMadeFails) {
  TemporaryDirectory directory;
  // A plain file in the middle of the path makes the creation fail whatever rights the test runs
  // with, which a write-protected directory would not do for root.
  std::ofstream(directory.path() / "plain-file") << "not a directory";
  std::string message;
  EXPECT_EQ(kDemoFailed,
            WriteDemoData((directory.path() / "plain-file" / "demo").string(), false, &message));
  EXPECT_FALSE(message.empty());
}

// ---- The new empty data set
// ----------------------------------------------------------------------

// Runs vordemo with arguments; its exit status, and what it printed in *printed.
int RunVordemo(const std::string& arguments, std::string* printed) {
  // The arguments go to the shell as they stand, so callers put quotes around paths. Output is
  // added to *printed, which is not emptied first.
  const std::string command = std::string(VORDEMO_PATH) + " " + arguments + " 2>&1";
  FILE* output = ::popen(command.c_str(), "r");
  if (output == nullptr) return -1;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, output) != nullptr) *printed += chunk;
  const int status = ::pclose(output);
  // An exit status lies between 0 and 255, so -1 cannot be confused with one. It stands for a
  // program that could not be started or was ended by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NewDataSetTest, HoldsTheAdministratorAndTheStandardReportsOnly) {
  struct Case {
    const char* name;
    bool throughVordemo;  // vordemo --new <dir>, else WriteNewDataSet
  };
  const Case cases[] = {{"the maker", false}, {"vordemo --new", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory directory;
    // This directory does not exist yet, so the run also has to create it.
    const fs::path data = directory.path() / "new";
    std::string message;
    if (c.throughVordemo) {
      ASSERT_EQ(kDemoWritten, RunVordemo("--new '" + data.string() + "'", &message)) << message;
    } else {
      ASSERT_EQ(kDemoWritten, WriteNewDataSet(data.string(), &message)) << message;
    }
    EXPECT_NE(std::string::npos, message.find("ADMIN")) << message;

    const DemoFiles files = ReadDemoFiles(data);
    EXPECT_TRUE(files.categories.empty());
    EXPECT_TRUE(files.companies.empty());
    EXPECT_TRUE(files.banks.empty());
    EXPECT_TRUE(files.invoices.empty());
    EXPECT_TRUE(files.history.empty());
    EXPECT_TRUE(files.checkForms.empty());
    ASSERT_EQ(1u, files.users.size());
    const SecurityRecord& admin = files.users.front();
    EXPECT_EQ("ADMIN", Text(admin.name));
    // No password is built in: empty, and the mark asks for one at the first sign-on.
    EXPECT_EQ('\0', admin.password[0]);
    EXPECT_EQ(VOR_MUST_CHANGE_PASSWORD, admin.canAccess[VOR_MUST_CHANGE_SLOT]);
    for (int function = 0; function < 7; ++function) {
      EXPECT_EQ(1, admin.canAccess[function]) << function;
      EXPECT_EQ(1, admin.canUpdate[function]) << function;
    }
    // Adds the remaining slots into one check, which works as long as none is negative.
    // canAccess[9] is not in the sum.
    EXPECT_EQ(0, admin.canAccess[7] + admin.canAccess[8] + admin.canUpdate[7] + admin.canUpdate[8] +
                     admin.canUpdate[9]);
    EXPECT_EQ(4, admin.initialWindow);
    EXPECT_EQ(0, admin.lastSignOn);

    // The same report definitions as the demonstration, with their layouts beside them.
    ASSERT_EQ(6u, files.reports.size());
    for (const ReportRecord& report : files.reports) {
      EXPECT_TRUE(fs::exists(data / "reports" / (Text(report.fileName) + ".RPT")))
          << Text(report.fileName);
    }
    EXPECT_TRUE(fs::exists(data / "VOR0300.INI"));
    EXPECT_TRUE(fs::is_directory(data / "backup"));
    EXPECT_FALSE(fs::exists(data / "statements"));
  }
}

TEST(NewDataSetTest, NeverReplacesRecords) {
  TemporaryDirectory directory;
  std::string message;
  ASSERT_EQ(kDemoWritten, WriteDemoData(directory.path().string(), false, &message)) << message;
  const auto before = Snapshot(directory.path());
  EXPECT_EQ(kDemoRefused, WriteNewDataSet(directory.path().string(), &message));
  // This refusal must not suggest --force, because vordemo does not accept it together with --new:
  // the call below prints the usage text, fails, and leaves the files as they were.
  EXPECT_EQ(std::string::npos, message.find("--force")) << message;
  EXPECT_TRUE(before == Snapshot(directory.path()));

  std::string printed;
  EXPECT_EQ(kDemoFailed, RunVordemo("--new --force '" + directory.path().string() + "'", &printed));
  EXPECT_NE(std::string::npos, printed.find("usage")) << printed;
  EXPECT_TRUE(before == Snapshot(directory.path()));
}

}  // namespace
