// Window tests of what the three statistics windows (Category, Company and Bank Account
// Statistics) share, each a table over the windows: the pick list on the current record, every
// Adjust command through the input box (a value stored, a wrong value asked again, Cancel) with
// the record lock watched from a second process, the refusals of an Adjust command, the update
// right, the activity rule of the delete, the added-record hint and closing.
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "masters/bank_account_statistics.h"
#include "masters/bank_ids.h"
#include "masters/category_ids.h"
#include "masters/category_statistics.h"
#include "masters/company_ids.h"
#include "masters/company_statistics.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "scripted_presenter.h"

using namespace masterstest;
namespace cat = vor::category;
namespace ven = vor::company_statistics;
namespace bnk = vor::bank;
namespace cmd = vor::command;

namespace {

// Passed as argv[1] by BusyLockFree, which starts this same executable a second time. main
// compares against it before anything else, so the switch, the directory, the file and the key
// must keep the order in which RunLockPeer takes them.
constexpr char kLockPeerSwitch[] = "--statistics-lock-peer";

// The second process: opens the data set of directory and tries to lock one record ("CAT" and a
// name, "VEN" and a name, "BNK" and a bank id). Prints the result of the locking read (0 when the
// lock was free).
int RunLockPeer(const char* directory, const char* file, const char* key) {
  // Exit codes 2 and 3 mean that the peer never got as far as trying the lock. They are kept apart
  // from the printed result, because a refused lock still ends with exit code 0.
  if (chdir(directory) != 0) return 2;
  // Set before IOINIT so that the hook is already in place during initialization. It ignores its
  // arguments and answers 1, which keeps this process from needing anyone to respond to a message.
  IOSETMESSAGEHOOK([](int16_t, const char*, const char*) -> int16_t { return 1; });
  if (IOINIT() != 0) return 3;
  // This value stays when the file name matches none of the three or when its open call does not
  // return 0. It is printed like any other result, and since BusyLockFree accepts nothing but "0",
  // such a run counts as a lock that is not free.
  int16_t result = -9;
  if (std::strcmp(file, "CAT") == 0 && OPENCAT() == 0) {
    CategoryRecord category{};
    // The record is zeroed first, so the key is followed by zero bytes to the end of the field.
    // snprintf also cuts a name that is too long and still terminates it.
    std::snprintf(category.name, sizeof category.name, "%s", key);
    result = READCAT(&category, 1);
    CLOSECAT();
  } else if (std::strcmp(file, "VEN") == 0 && OPENVEN() == 0) {
    CompanyRecord company{};
    std::snprintf(company.name, sizeof company.name, "%s", key);
    result = READVEN(&company, 1);
    CLOSEVEN();
  } else if (std::strcmp(file, "BNK") == 0 && OPENBNK() == 0) {
    BankRecord bank{};
    // The bank file is searched by number, so the key here is the bare id "3" and not the selector
    // text "3-Joint Checking". That is why busyPeerKey exists beside busyKey.
    bank.bankId = static_cast<int16_t>(std::atoi(key));
    result = READBNK(&bank, 1);
    CLOSEBNK();
  }
  // The one line on standard output is the whole answer to the parent, which trims the line end
  // and compares the rest with "0". Printing anything else here would make every lock look taken.
  std::printf("%d\n", result);
  std::fflush(stdout);
  IODEINIT();
  return 0;
}

// What differs between the three windows for these tests: how to make one, the records of its file
// and the messages of its file. Each window's file holds two records when a test writes them: the
// busy one, shown when the window opens, with every statistic set (so every Adjust command
// proposes a value of its own) and activity that forbids its delete, and the idle one, first in
// the pick list, without activity.
class StatisticsCase {
 public:
  virtual ~StatisticsCase() = default;
  virtual std::unique_ptr<StatisticsWindow> Make(CVorDoc& document) const = 0;
  // The control id of the pick list. The test turns it into an object name with ControlName and
  // compares that with the name of the window's selector.
  virtual int selectorId() const = 0;
  // The number of the right that the Adjust commands and the delete need. The rights test also
  // uses it as a position in the list 0 to 6, so it has to stay within that range.
  virtual int updateRight() const = 0;
  // The number the window must put in the sender field of the hints it broadcasts. It becomes the
  // middle part of the expected "code:sender:key" texts.
  virtual int16_t sender() const = 0;
  virtual int nothingSelectedText() const = 0;
  virtual int hasActivityText() const = 0;
  virtual int deleteConfirmText() const = 0;
  // The text number expected as the second text of the concurrency message, by which the message
  // names the file concerned.
  virtual int fileText() const = 0;
  // Must be one of "CAT", "VEN" and "BNK", the strings RunLockPeer compares with. Another value
  // makes the peer print -9.
  virtual const char* peerFile() const = 0;

  // Writes the two records; the document's current record is the busy one.
  virtual bool WriteRecords(CVorDoc& document) const = 0;
  // The busy record as written, its bytes.
  virtual std::string BusyBytes() const = 0;
  // The selector texts of the busy and the idle record and the peer's key of each.
  virtual QString busyKey() const = 0;
  // Has to sort before the busy key in the pick list, because the tests reach the idle record with
  // the first-record command: "Auto" before "Rent", "Acme Water" before "Zenith Power", "1-Visa"
  // before "3-Joint Checking".
  virtual QString idleKey() const = 0;
  virtual const char* busyPeerKey() const = 0;
  // The document's current record of the file.
  virtual QString CurrentOf(CVorDoc& document) const = 0;
  // The stored bytes of the busy record ("" when it is gone), and whether the idle one exists.
  virtual std::string StoredBusy() const = 0;
  virtual bool IdleExists() const = 0;
  // Every record of the file, to tell that nothing was written.
  virtual std::vector<std::string> AllStored() const = 0;
  // Changes the busy record as another window would.
  virtual bool ChangeBusyElsewhere() const = 0;
  // Writes a third record and broadcasts its added hint as its information window does; returns
  // its selector text.
  virtual QString AddThirdElsewhere(CVorDoc& document) const = 0;
  // The hints of the file's class received, as "code:sender:key".
  virtual QStringList Hints(const HintRecorder& recorder) const = 0;
};

// Copies the record's memory as it is, including changeCount and the bytes behind the end of each
// text. Two records are therefore equal here only if every byte agrees, which lets a test notice a
// change in a field it did not think of. Record must be a plain structure without pointers to data
// of its own.
template <typename Record>
std::string BytesOf(const Record& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Gives the three cases one way to take a snapshot of a whole file, with the record type as the
// only difference. Tests compare a snapshot from before an action with one from after it.
template <typename Record>
std::vector<std::string> AllBytes() {
  return StoredBytes<Record>();
}

// ---- Category Statistics ------------------------------------------------------------------------

CategoryRecord BusyCategory() {
  // Built anew on each call with the same values, so the record written to the file and the bytes
  // later expected from BusyBytes come from one source. The four totals differ from each other, so
  // a command that proposed the wrong field would show the wrong text. 1030 also makes the
  // proposal carry a thousands separator, "1,030.00".
  CategoryRecord rent = Category(QStringLiteral("Rent"), QStringLiteral("Apartment"));
  rent.thisMonthTotal = 10;
  rent.lastMonthTotal = 20;
  rent.thisYearTotal = 1030;
  rent.lastYearTotal = 40;
  return rent;
}

class CategoryCase : public StatisticsCase {
 public:
  std::unique_ptr<StatisticsWindow> Make(CVorDoc& document) const override {
    return std::make_unique<CVor2Form>(document);
  }
  int selectorId() const override { return cat::kStatsNameId; }
  int updateRight() const override { return 0; }
  int16_t sender() const override { return 2; }
  int nothingSelectedText() const override { return cat::kTextNothingSelected; }
  int hasActivityText() const override { return cat::kTextHasActivity; }
  int deleteConfirmText() const override { return cat::kTextDeleteConfirm; }
  int fileText() const override { return vor::text::kCategoryFileError; }
  const char* peerFile() const override { return "CAT"; }
  bool WriteRecords(CVorDoc& document) const override {
    CategoryRecord idle = Category(QStringLiteral("Auto"), QStringLiteral("Car"));
    idle.lastMonthTotal = 55;  // only last month's: no activity
    // The window opens on the document's current record, so this has to be set before the window
    // is made. The key names the busy record although the idle one comes first in the list.
    document.currentCategory = QStringLiteral("Rent");
    return Write(BusyCategory()) && Write(idle);
  }
  std::string BusyBytes() const override { return BytesOf(BusyCategory()); }
  QString busyKey() const override { return QStringLiteral("Rent"); }
  QString idleKey() const override { return QStringLiteral("Auto"); }
  const char* busyPeerKey() const override { return "Rent"; }
  QString CurrentOf(CVorDoc& document) const override { return document.currentCategory; }
  std::string StoredBusy() const override {
    const auto stored = ReadCategory(QStringLiteral("Rent"));
    // A missing record becomes an empty string. That can never equal BusyBytes, so a comparison
    // fails cleanly when the record is gone.
    return stored ? BytesOf(*stored) : std::string();
  }
  bool IdleExists() const override { return ReadCategory(QStringLiteral("Auto")).has_value(); }
  std::vector<std::string> AllStored() const override { return AllBytes<CategoryRecord>(); }
  bool ChangeBusyElsewhere() const override {
    // Changes the description and none of the totals. The Adjust commands must still be refused
    // afterwards, so the refusal cannot depend on whether the field being adjusted is the one that
    // changed.
    return ChangeCategory(QStringLiteral("Rent"), [](CategoryRecord& category) {
      ToRecordText(QStringLiteral("changed elsewhere"), category.description);
    });
  }
  QString AddThirdElsewhere(CVorDoc& document) const override {
    // When the write fails, the returned text is not a key of the pick list, so the check in
    // addedRecordHintJoinsThePickList fails and no hint is sent for a record that does not exist.
    // The broadcast comes after the write, so a window that looks the record up on receiving the
    // hint can find it.
    if (!Write(Category(QStringLiteral("Books")))) return QStringLiteral("(not written)");
    document.Broadcast(nullptr, vor::hint::kAdded, CategoryHint(QStringLiteral("Books"), 1));
    return QStringLiteral("Books");
  }
  QStringList Hints(const HintRecorder& recorder) const override {
    return recorder.CategoryHints();
  }
};

// ---- Company Statistics -------------------------------------------------------------------------

class CompanyCase : public StatisticsCase {
 public:
  std::unique_ptr<StatisticsWindow> Make(CVorDoc& document) const override {
    return std::make_unique<CVor5Form>(document);
  }
  int selectorId() const override { return ven::kName; }
  int updateRight() const override { return 1; }
  int16_t sender() const override { return 5; }
  int nothingSelectedText() const override { return vor::company::kNothingSelectedText; }
  int hasActivityText() const override { return vor::company::kHasActivityText; }
  int deleteConfirmText() const override { return vor::company::kDeleteConfirmText; }
  int fileText() const override { return vor::text::kCompanyFileError; }
  const char* peerFile() const override { return "VEN"; }
  bool WriteRecords(CVorDoc& document) const override {
    CompanyRecord idle = NewCompany("Acme Water");
    idle.lastMonthTotal = 80.0;  // only last month's: no activity
    // The busy company is made current although "Acme Water" comes first in the list, so opening
    // on the current record can be told from opening on the first entry.
    document.currentCompany = QStringLiteral("Zenith Power");
    return Write(StatisticsCompany("Zenith Power")) && Write(idle);
  }
  std::string BusyBytes() const override { return BytesOf(StatisticsCompany("Zenith Power")); }
  QString busyKey() const override { return QStringLiteral("Zenith Power"); }
  QString idleKey() const override { return QStringLiteral("Acme Water"); }
  const char* busyPeerKey() const override { return "Zenith Power"; }
  QString CurrentOf(CVorDoc& document) const override { return document.currentCompany; }
  std::string StoredBusy() const override {
    const auto stored = ReadCompany(QStringLiteral("Zenith Power"));
    return stored ? BytesOf(*stored) : std::string();
  }
  bool IdleExists() const override { return ReadCompany(QStringLiteral("Acme Water")).has_value(); }
  std::vector<std::string> AllStored() const override { return AllBytes<CompanyRecord>(); }
  bool ChangeBusyElsewhere() const override {
    // The busy company's total for this month is 45, as the proposal "45.00" in the Adjust table
    // shows, so writing 1 makes the stored record really differ from what the open window loaded.
    return ChangeCompanyElsewhere("Zenith Power", [](CompanyRecord& c) { c.thisMonthTotal = 1; });
  }
  QString AddThirdElsewhere(CVorDoc& document) const override {
    if (!Write(NewCompany("Baxter Books"))) return QStringLiteral("(not written)");
    CVorDocVenHint hint;
    // A sender other than 5, the number of the window under test, so the hint looks like one from
    // a different window and not like an echo of its own.
    hint.sender = 3;
    ToRecordText(QStringLiteral("Baxter Books"), hint.name);
    document.Broadcast(nullptr, vor::hint::kAdded, hint);
    return QStringLiteral("Baxter Books");
  }
  QStringList Hints(const HintRecorder& recorder) const override {
    QStringList hints;
    // Brings the company hints into the same text form as the other files. An adjustment of the
    // busy company is expected as "2:5:Zenith Power".
    for (const HintRecorder::NamedHint& hint : recorder.CompanyHints()) {
      hints << QStringLiteral("%1:%2:%3").arg(hint.code).arg(hint.sender).arg(hint.name);
    }
    return hints;
  }
};

// ---- Bank Account Statistics --------------------------------------------------------------------

BankRecord BusyBank() {
  // Every amount here is proposed by one of the bank rows in AdjustCases, so a value changed here
  // must be changed in that table too: 2450.5 is expected as "2,450.50" and 1.12 as "1.12". The
  // values of this month and last month, and of this year and last year, differ within each pair,
  // which shows up a command wired to the wrong period.
  BankRecord checking = MakeBank(3, "Joint Checking");
  checking.balance = 1500.25;
  checking.highManualCheck = 2040;
  checking.highRegularCheck = 5120;
  checking.checksThisMonth = 420.10;
  checking.checksLastMonth = 380;
  checking.withdrawalsThisMonth = 60;
  checking.withdrawalsLastMonth = 40;
  checking.depositsThisMonth = 2500;
  checking.depositsLastMonth = 2450.5;
  checking.serviceChargesThisYear = 12;
  checking.serviceChargesLastYear = 48;
  checking.miscChargesThisYear = 3.5;
  checking.miscChargesLastYear = 7;
  checking.interestThisYear = 1.12;
  checking.interestLastYear = 9.87;
  // The last-activity fields have no Adjust command in the table. They are filled so that the byte
  // comparison after an adjustment also proves that they were left alone.
  std::snprintf(checking.lastActivityName, sizeof checking.lastActivityName, "City Water");
  checking.lastActivityAmount = 42.17;
  checking.lastActivityDate = Day(12, 31, 1993);
  checking.lastActivityCheckNumber = 5120;
  return checking;
}

class BankCase : public StatisticsCase {
 public:
  std::unique_ptr<StatisticsWindow> Make(CVorDoc& document) const override {
    return std::make_unique<CVor7Form>(document);
  }
  int selectorId() const override { return bnk::kAccountSelector; }
  int updateRight() const override { return 2; }
  int16_t sender() const override { return 7; }
  int nothingSelectedText() const override { return bnk::kNothingSelected; }
  int hasActivityText() const override { return bnk::kHasActivity; }
  int deleteConfirmText() const override { return bnk::kDeleteConfirm; }
  int fileText() const override { return vor::text::kBankFileError; }
  const char* peerFile() const override { return "BNK"; }
  bool WriteRecords(CVorDoc& document) const override {
    BankRecord idle = MakeBank(1, "Visa", bnk::kTypeCreditCard);
    idle.checksLastMonth = 75;  // only last month's: no activity
    // Selector texts of this window are the id, a hyphen and the description, so id 3 with "Joint
    // Checking" gives this key. It has to match what BusyBank writes, or the window would not open
    // on the busy record.
    document.currentBank = QStringLiteral("3-Joint Checking");
    return Write(BusyBank()) && Write(idle);
  }
  std::string BusyBytes() const override { return BytesOf(BusyBank()); }
  QString busyKey() const override { return QStringLiteral("3-Joint Checking"); }
  QString idleKey() const override { return QStringLiteral("1-Visa"); }
  const char* busyPeerKey() const override { return "3"; }
  QString CurrentOf(CVorDoc& document) const override { return document.currentBank; }
  std::string StoredBusy() const override {
    // ReadBank returns a record in every case, not an optional, so the id tells whether the
    // account was found. Anything but 3 is reported as gone, in the form of an empty string.
    const BankRecord stored = ReadBank(3);
    return stored.bankId == 3 ? BytesOf(stored) : std::string();
  }
  bool IdleExists() const override { return ReadBank(1).bankId == 1; }
  std::vector<std::string> AllStored() const override { return AllBytes<BankRecord>(); }
  bool ChangeBusyElsewhere() const override {
    return ChangeBank(3, [](BankRecord& bank) { bank.checksThisMonth = 1; });
  }
  QString AddThirdElsewhere(CVorDoc& document) const override {
    if (!Write(MakeBank(10, "Brokerage", bnk::kTypeOther))) return QStringLiteral("(not written)");
    CVorDocBnkHint hint;
    // As in the company case, the sender is not the number of the window under test, which is 7.
    // The id and description below together must give the key returned at the end, "10-Brokerage".
    hint.sender = 6;
    hint.bankId = 10;
    std::snprintf(hint.description, sizeof hint.description, "Brokerage");
    document.Broadcast(nullptr, vor::hint::kAdded, hint);
    return QStringLiteral("10-Brokerage");
  }
  QStringList Hints(const HintRecorder& recorder) const override {
    QStringList hints;
    for (const HintRecorder::Received& received : recorder.received) {
      // The recorder keeps hints of several types in one list. Those that do not hold a bank hint
      // are passed over, so the result tells nothing about hints for other files.
      if (const auto* hint = std::get_if<CVorDocBnkHint>(&received.hint)) {
        // Joins id and description with a hyphen, so that the last part equals the selector text.
        // An adjustment of the busy account reads "2:7:3-Joint Checking", which the tests build
        // from sender() and busyKey().
        hints << QStringLiteral("%1:%2:%3-%4")
                     .arg(received.code)
                     .arg(hint->sender)
                     .arg(hint->bankId)
                     .arg(QString::fromLatin1(hint->description));
      }
    }
    return hints;
  }
};

// Used as a plain int in the test tables, since both the window column and AdjustCase carry an
// int. CaseOf turns it back into a case.
enum Window { kCategoryWindow, kCompanyWindow, kBankWindow };

// The cases hold no data and live until the program ends, so tests may keep the returned
// reference. A number other than the first two ends up at the bank case, so a fourth window needs
// a label of its own here as well as a row in AddWindowRows.
const StatisticsCase& CaseOf(int window) {
  static const CategoryCase category;
  static const CompanyCase company;
  static const BankCase bank;
  switch (window) {
    case kCategoryWindow:
      return category;
    case kCompanyWindow:
      return company;
    default:
      return bank;
  }
}

// The row order has no meaning, but the column type does: Qt Test checks each value against the
// type of its column, so the enumerators are turned into int before they are streamed.
void AddWindowRows() {
  QTest::addColumn<int>("window");
  QTest::newRow("category") << int{kCategoryWindow};
  QTest::newRow("company") << int{kCompanyWindow};
  QTest::newRow("bank account") << int{kBankWindow};
}

// ---- The Adjust commands ------------------------------------------------------------------------

// One Adjust command of one window, from the window's busy record.
struct AdjustCase {
  // Becomes the row name in the test output, and can be given on the command line to run a single
  // row. Names should therefore stay distinct.
  const char* name;
  int window;
  int command;
  int control;           // the display of the field; 0 when none shows it
  const char* proposed;  // the field as the box first proposes it
  const char* invalid;   // an entry the parser refuses
  // The number of the message expected after the invalid entry. The table uses 9218 for amounts,
  // 9262 for check numbers, 9263 for dates and 9264 for counts.
  int invalidMessage;
  const char* valid;  // an entry it takes
  const char* shown;  // and the display afterwards
  int caption;
  int prompt;
  // Checked against the box's own limit. Both entries of a row must fit into it, because the line
  // edit drops typed characters beyond the limit and the test would then be checking another text.
  // "13/40/1994" fills the 10 characters of a date exactly, "999999" the 6 of a check number.
  int maxLength;  // characters the box takes
  // The busy record as the valid entry leaves it (changeCount aside).
  std::function<void(void* record)> expect;
};

// Hides the record type, so that rows for three different records fit into one table. The cast
// back is not checked: Record must be the type of the row's window, or the change would land on
// the wrong bytes. Callers name the type, as in Expect<C>, because it cannot be deduced from a
// lambda, though a lambda without captures does convert to the function pointer.
template <typename Record>
std::function<void(void*)> Expect(void (*change)(Record&)) {
  return [change](void* record) { change(*static_cast<Record*>(record)); };
}

const std::vector<AdjustCase>& AdjustCases() {
  using C = CategoryRecord;
  using V = CompanyRecord;
  using B = BankRecord;
  // The entries are chosen around the parser's limits. For amounts 9999999.99 is taken and
  // 10000000 refused, 0 is taken and -5 refused, and "1O0" holds a letter O. For dates 2/30/1994
  // is refused, while 7/4/1993 is taken and shown as 07/04/1993. The table is built once and stays
  // in place, so tests can hold references to its rows.
  static const std::vector<AdjustCase> cases = {
      // Category Statistics: the four totals.
      {"category this month", kCategoryWindow, cat::kAdjustThisMonth, cat::kStatsThisMonthId,
       "10.00", "abc", 9218, "1,234.5", "1,234.50", 9216, 9217, 12,
       Expect<C>([](C& r) { r.thisMonthTotal = 1234.5; })},
      {"category last month", kCategoryWindow, cat::kAdjustLastMonth, cat::kStatsLastMonthId,
       "20.00", "12x", 9218, "1,234.5", "1,234.50", 9216, 9217, 12,
       Expect<C>([](C& r) { r.lastMonthTotal = 1234.5; })},
      {"category this year", kCategoryWindow, cat::kAdjustThisYear, cat::kStatsThisYearId,
       "1,030.00", "-5", 9218, "1,234.5", "1,234.50", 9216, 9217, 12,
       Expect<C>([](C& r) { r.thisYearTotal = 1234.5; })},
      {"category last year", kCategoryWindow, cat::kAdjustLastYear, cat::kStatsLastYearId,
       "40.00", "10000000", 9218, "1,234.5", "1,234.50", 9216, 9217, 12,
       Expect<C>([](C& r) { r.lastYearTotal = 1234.5; })},
      // Company Statistics: the totals, the current due and the disputed bills.
      {"company this month total", kCompanyWindow, ven::kAdjustThisMonth, ven::kThisMonth, "45.00",
       "12a", 9218, "1,234.50", "1,234.50", 9230, 9231, 12,
       Expect<V>([](V& r) { r.thisMonthTotal = 1234.5; })},
      {"company last month total", kCompanyWindow, ven::kAdjustLastMonth, ven::kLastMonth, "44.00",
       "-5.00", 9218, "0", "0.00", 9230, 9231, 12, Expect<V>([](V& r) { r.lastMonthTotal = 0; })},
      {"company this year total", kCompanyWindow, ven::kAdjustThisYear, ven::kThisYear, "1,500.00",
       "10000000", 9218, "2000", "2,000.00", 9230, 9231, 12,
       Expect<V>([](V& r) { r.thisYearTotal = 2000; })},
      {"company last year total", kCompanyWindow, ven::kAdjustLastYear, ven::kLastYear, "1,480.25",
       "abc", 9218, "999.99", "999.99", 9230, 9231, 12,
       Expect<V>([](V& r) { r.lastYearTotal = 999.99; })},
      {"company current due amount", kCompanyWindow, ven::kAdjustCurrentDueAmount,
       ven::kCurrentDueAmount, "88.20", "1.2.3", 9218, "75.25", "75.25", 9232, 9233, 12,
       Expect<V>([](V& r) { r.currentDueAmount = 75.25; })},
      {"company current due date", kCompanyWindow, ven::kAdjustCurrentDueDate, ven::kCurrentDueDate,
       "03/15/1994", "13/40/1994", 9263, "7/4/1993", "07/04/1993", 9232, 9234, 10,
       Expect<V>([](V& r) { r.currentDueDate = Day(7, 4, 1993); })},
      {"company current due count", kCompanyWindow, ven::kAdjustCurrentDueCount,
       ven::kCurrentDueCount, "2", "x", 9264, "17", "17", 9232, 9235, 4,
       Expect<V>([](V& r) { r.currentDueCount = 17; })},
      {"company disputed amount", kCompanyWindow, ven::kAdjustDisputedAmount, ven::kDisputedAmount,
       "12.00", "twelve", 9218, "30.10", "30.10", 9236, 9237, 12,
       Expect<V>([](V& r) { r.disputedAmount = 30.10; })},
      {"company disputed date", kCompanyWindow, ven::kAdjustDisputedDate, ven::kDisputedDate,
       "02/01/1994", "2/30/1994", 9263, "12/31/1995", "12/31/1995", 9236, 9238, 10,
       Expect<V>([](V& r) { r.disputedDate = Day(12, 31, 1995); })},
      {"company disputed count", kCompanyWindow, ven::kAdjustDisputedCount, ven::kDisputedCount,
       "1", "-1", 9264, "9999", "9999", 9236, 9239, 4,
       Expect<V>([](V& r) { r.disputedCount = 9999; })},
      // Bank Account Statistics: the twelve totals, the high check numbers and the balance.
      {"bank checks this month", kBankWindow, bnk::kAdjustChecksThisMonth, bnk::kChecksThisMonth,
       "420.10", "abc", 9218, "100", "100.00", 9256, 9257, 12,
       Expect<B>([](B& r) { r.checksThisMonth = 100; })},
      {"bank checks last month", kBankWindow, bnk::kAdjustChecksLastMonth, bnk::kChecksLastMonth,
       "380.00", "x1", 9218, "0", "0.00", 9256, 9257, 12,
       Expect<B>([](B& r) { r.checksLastMonth = 0; })},
      {"bank withdrawals this month", kBankWindow, bnk::kAdjustWithdrawalsThisMonth,
       bnk::kWithdrawalsThisMonth, "60.00", "x1", 9218, "1,234.56", "1,234.56", 9256, 9257, 12,
       Expect<B>([](B& r) { r.withdrawalsThisMonth = 1234.56; })},
      {"bank withdrawals last month", kBankWindow, bnk::kAdjustWithdrawalsLastMonth,
       bnk::kWithdrawalsLastMonth, "40.00", "x1", 9218, "5", "5.00", 9256, 9257, 12,
       Expect<B>([](B& r) { r.withdrawalsLastMonth = 5; })},
      {"bank deposits this month", kBankWindow, bnk::kAdjustDepositsThisMonth,
       bnk::kDepositsThisMonth, "2,500.00", "x1", 9218, "9999999.99", "9,999,999.99", 9256, 9257,
       12, Expect<B>([](B& r) { r.depositsThisMonth = 9999999.99; })},
      {"bank deposits last month", kBankWindow, bnk::kAdjustDepositsLastMonth,
       bnk::kDepositsLastMonth, "2,450.50", "10000000", 9218, "1", "1.00", 9256, 9257, 12,
       Expect<B>([](B& r) { r.depositsLastMonth = 1; })},
      {"bank service charges this year", kBankWindow, bnk::kAdjustServiceChargesThisYear,
       bnk::kServiceChargesThisYear, "12.00", "x1", 9218, "2", "2.00", 9256, 9257, 12,
       Expect<B>([](B& r) { r.serviceChargesThisYear = 2; })},
      {"bank service charges last year", kBankWindow, bnk::kAdjustServiceChargesLastYear,
       bnk::kServiceChargesLastYear, "48.00", "x1", 9218, "3", "3.00", 9256, 9257, 12,
       Expect<B>([](B& r) { r.serviceChargesLastYear = 3; })},
      {"bank misc charges this year", kBankWindow, bnk::kAdjustMiscChargesThisYear,
       bnk::kMiscChargesThisYear, "3.50", "x1", 9218, "4", "4.00", 9256, 9257, 12,
       Expect<B>([](B& r) { r.miscChargesThisYear = 4; })},
      {"bank misc charges last year", kBankWindow, bnk::kAdjustMiscChargesLastYear,
       bnk::kMiscChargesLastYear, "7.00", "x1", 9218, "5", "5.00", 9256, 9257, 12,
       Expect<B>([](B& r) { r.miscChargesLastYear = 5; })},
      {"bank interest this year", kBankWindow, bnk::kAdjustInterestThisYear, bnk::kInterestThisYear,
       "1.12", "-5", 9218, "6", "6.00", 9256, 9257, 12,
       Expect<B>([](B& r) { r.interestThisYear = 6; })},
      {"bank interest last year", kBankWindow, bnk::kAdjustInterestLastYear, bnk::kInterestLastYear,
       "9.87", "x1", 9218, "7.5", "7.50", 9256, 9257, 12,
       Expect<B>([](B& r) { r.interestLastYear = 7.5; })},
      {"bank high manual check", kBankWindow, bnk::kAdjustHighManualCheck, 0, "2040", "12a", 9262,
       "1,000", "", 9260, 9261, 6, Expect<B>([](B& r) { r.highManualCheck = 1000; })},
      {"bank high regular check", kBankWindow, bnk::kAdjustHighRegularCheck, 0, "5120", "10.5",
       9262, "999999", "", 9260, 9261, 6, Expect<B>([](B& r) { r.highRegularCheck = 999999; })},
      {"bank balance", kBankWindow, bnk::kAdjustBalance, 0, "1,500.25", "1O0", 9218, "99.01", "",
       9258, 9259, 12, Expect<B>([](B& r) { r.balance = 99.01; })},
  };
  return cases;
}

// Each row carries just its index in AdjustCases, and the test fetches the case from the same
// table. That avoids making AdjustCase, with its function member, a type Qt can store in a test
// column.
void AddAdjustRows() {
  QTest::addColumn<int>("row");
  const auto& cases = AdjustCases();
  for (size_t i = 0; i < cases.size(); ++i) QTest::newRow(cases[i].name) << static_cast<int>(i);
}

// The busy record's bytes as the valid entry of c leaves them, with changeCount.
std::string ExpectedBytes(const StatisticsCase& window, const AdjustCase& c, int16_t changeCount) {
  // Starts from the record as first written and applies the single change in place, so every other
  // byte is expected to be untouched. For "category this month" the result is the Rent record with
  // 1234.5 in place of 10 and the given counter at its end.
  std::string bytes = window.BusyBytes();
  c.expect(bytes.data());
  // changeCount is the last field of the three records.
  std::memcpy(bytes.data() + bytes.size() - sizeof changeCount, &changeCount, sizeof changeCount);
  return bytes;
}

// Reads the counter from the last two bytes, the same place where ExpectedBytes puts it. Both
// break if a field is ever added behind changeCount or if the structure gets padding at its end.
// The bytes are copied out because a position in a string promises no alignment for an int16_t.
int16_t ChangeCountOf(const std::string& bytes) {
  int16_t changeCount = 0;
  std::memcpy(&changeCount, bytes.data() + bytes.size() - sizeof changeCount, sizeof changeCount);
  return changeCount;
}

// What one input box showed.
struct BoxSeen {
  QString caption;
  QString prompt;
  QString proposed;
  int maxLength = 0;
};

// Notes what the box shows, then types text and presses OK.
vortest::ModalScript::Action SeeAndType(BoxSeen* seen, const QString& text) {
  // seen is kept as a pointer and is filled only when the box opens, so the caller's BoxSeen has
  // to outlive the script. The text is copied into the action.
  return [seen, text](QDialog& box) {
    auto* value = box.findChild<QLineEdit*>(QStringLiteral("c8102"));
    // Inside the lambda a failed check marks the test as failed but returns from the action alone,
    // without pressing a button in the box.
    QVERIFY(value);
    seen->caption = box.windowTitle();
    seen->prompt = box.findChild<QLabel*>(QStringLiteral("c8101"))->text();
    // Has to be read before the typing below, which replaces it.
    seen->proposed = value->text();
    seen->maxLength = value->maxLength();
    value->setFocus();
    // With everything selected, the first key replaces the proposed text. Without this the entry
    // would be added to it, and "10.00" and "1,234.5" would run together in one field.
    value->selectAll();
    // Typing key by key, unlike setText, sends the text through the input handling of the field,
    // including its length limit.
    QTest::keyClicks(value, text);
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
  };
}

}  // namespace

// QObject has to be the first base class, as moc requires. StoreTest supplies the parts shared by
// these tests, among them store_ and presenter_.
class StatisticsWindowsTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  // Qt Test calls init and cleanup around every data row and not just once for each test function,
  // so each row starts with a store of its own and no records from the row before.
  void init();
  void cleanup();

  // Qt Test finds the table of a test by its name with _data added, so the two names of each pair
  // must be changed together.
  void opensOnTheCurrentRecordWithAPickList_data() { AddWindowRows(); }
  void opensOnTheCurrentRecordWithAPickList();
  void adjustStoresTheTypedValue_data() { AddAdjustRows(); }
  void adjustStoresTheTypedValue();
  void adjustAsksAgainAfterAnInvalidEntry_data() { AddAdjustRows(); }
  void adjustAsksAgainAfterAnInvalidEntry();
  void adjustCancelledReleasesTheLockAndChangesNothing_data() { AddAdjustRows(); }
  void adjustCancelledReleasesTheLockAndChangesNothing();
  void adjustRefusedWhenTheRecordChangedElsewhere_data() { AddWindowRows(); }
  void adjustRefusedWhenTheRecordChangedElsewhere();
  void adjustWithNothingShownSaysSo_data() { AddWindowRows(); }
  void adjustWithNothingShownSaysSo();
  void withoutTheUpdateRightOnlyLookingIsAllowed_data() { AddWindowRows(); }
  void withoutTheUpdateRightOnlyLookingIsAllowed();
  void deleteFollowsTheActivityRule_data() { AddWindowRows(); }
  void deleteFollowsTheActivityRule();
  void addedRecordHintJoinsThePickList_data() { AddWindowRows(); }
  void addedRecordHintJoinsThePickList();
  void closesWithoutAQuestion_data() { AddWindowRows(); }
  void closesWithoutAQuestion();

 private:
  // Makes the window of the case, shown and active as the frame would show it.
  std::unique_ptr<StatisticsWindow> OpenWindow(const StatisticsCase& window);
  // Whether another workstation could lock the busy record now.
  bool BusyLockFree(const StatisticsCase& window);
};

void StatisticsWindowsTest::init() {
  // Multi-user, so that the record locks of the Adjust commands are real.
  QVERIFY(StartStore({.multiUser = true, .presenterAfterStore = true}));
}

// A list that is not empty fails the row that has just run and prints its entries, so what
// StopStore reports is tied to the test that caused it.
void StatisticsWindowsTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

// Records, the document's current key and the rights must be set up before this is called, because
// the window takes them up as it opens. The caller owns the window and lets go of it at the end of
// the test function, before cleanup stops the store.
std::unique_ptr<StatisticsWindow> StatisticsWindowsTest::OpenWindow(const StatisticsCase& window) {
  std::unique_ptr<StatisticsWindow> made = window.Make(store_->document());
  made->resize(made->sizeHint());
  made->show();
  made->activateWindow();
  // Gives a warning and goes on, so a desktop that refuses activation does not fail the test by
  // itself. Typing into a box relies on focus, so the warning is a first clue when such a test
  // goes wrong.
  if (!QTest::qWaitForWindowActive(made.get())) qWarning("window did not become active");
  return made;
}

// Asks from a second process, which sees the record as another workstation would. The call blocks
// until the peer ends, but it can be made while an input box is open, as the cancel test does. The
// peer closes its file before it exits, so the question itself leaves no lock behind.
bool StatisticsWindowsTest::BusyLockFree(const StatisticsCase& window) {
  QProcess peer;
  peer.start(QCoreApplication::applicationFilePath(),
             {QString::fromLatin1(kLockPeerSwitch), store_->path(),
              QString::fromLatin1(window.peerFile()), QString::fromLatin1(window.busyPeerKey())});
  // A peer that hangs for more than 10 seconds or ends with an exit code other than 0 gives no
  // answer about the lock. It is reported as not free, with a warning to tell it apart from a real
  // lock.
  if (!peer.waitForFinished(10000) || peer.exitCode() != 0) {
    qWarning("lock peer failed: %s", peer.readAllStandardError().constData());
    return false;
  }
  return peer.readAllStandardOutput().trimmed() == "0";
}

void StatisticsWindowsTest::opensOnTheCurrentRecordWithAPickList() {
  QFETCH(int, window);
  const StatisticsCase& c = CaseOf(window);
  // Comes before OpenWindow because it also sets the document's current key, from which the window
  // chooses the record to show.
  QVERIFY(c.WriteRecords(store_->document()));
  auto shown = OpenWindow(c);
  QVERIFY(!shown->selector()->isEditable());
  QCOMPARE(shown->selector()->objectName(), ControlName(c.selectorId()));
  QCOMPARE(shown->selector()->currentText(), c.busyKey());
  QCOMPARE(shown->shownKeyText(), c.busyKey());
  // The choice must reach both places: the window shows the idle record, and the document's
  // current record moves with it, so that a window opened next starts from there.
  Pick(shown->selector(), c.idleKey());
  QCOMPARE(shown->shownKeyText(), c.idleKey());
  QCOMPARE(c.CurrentOf(store_->document()), c.idleKey());
}

void StatisticsWindowsTest::adjustStoresTheTypedValue() {
  QFETCH(int, row);
  const AdjustCase& a = AdjustCases()[static_cast<size_t>(row)];
  const StatisticsCase& c = CaseOf(a.window);
  QVERIFY(c.WriteRecords(store_->document()));
  auto window = OpenWindow(c);
  // Created after the window has opened, so it holds the hints of the adjustment and nothing from
  // the opening.
  HintRecorder other(store_->document());
  QVERIFY(window->commandEnabled(a.command));
  const int16_t before = ChangeCountOf(c.BusyBytes());

  BoxSeen seen;
  // The command does not return until its box has closed, so the script that answers the box has
  // to be in place before the command starts.
  QVERIFY(vortest::RunWithModal([&] { window->onCommand(a.command); },
                                SeeAndType(&seen, QString::fromLatin1(a.valid))));

  QCOMPARE(Messages(), std::vector<int>{});
  QCOMPARE(seen.caption, LoadText(a.caption));
  QCOMPARE(seen.prompt, LoadText(a.prompt));
  QCOMPARE(seen.proposed, QString::fromLatin1(a.proposed));
  QCOMPARE(seen.maxLength, a.maxLength);
  // Exactly the one field changed, and the counter.
  const int16_t after = static_cast<int16_t>(before + 1);
  QVERIFY(c.StoredBusy() == ExpectedBytes(c, a, after));
  // The two high check numbers and the balance have no display in the window, so for those rows
  // the stored bytes are the only evidence of the new value.
  if (a.control != 0) QCOMPARE(FieldText(window.get(), a.control), QString::fromLatin1(a.shown));
  // The window's count has to move along with the stored one. If it stayed behind, the window's
  // own write would look like a change made elsewhere at the next Adjust command.
  QCOMPARE(window->loadedChangeCount(), after);
  // Comparing the whole list also proves that the hint was sent once. Code 2 belongs to a changed
  // record; the delete test expects 3.
  QCOMPARE(c.Hints(other), QStringList{QStringLiteral("2:%1:%2").arg(c.sender()).arg(c.busyKey())});
  QVERIFY(store_->document().isModified());
  QVERIFY(BusyLockFree(c));
}

void StatisticsWindowsTest::adjustAsksAgainAfterAnInvalidEntry() {
  QFETCH(int, row);
  const AdjustCase& a = AdjustCases()[static_cast<size_t>(row)];
  const StatisticsCase& c = CaseOf(a.window);
  QVERIFY(c.WriteRecords(store_->document()));
  auto window = OpenWindow(c);

  BoxSeen first;
  BoxSeen again;
  // Both scripts must exist before the command runs, since the second box opens inside the same
  // call. They take the boxes in the order in which they were made: the invalid entry first, then
  // the valid one.
  vortest::ModalScript wrong(SeeAndType(&first, QString::fromLatin1(a.invalid)));
  vortest::ModalScript right(SeeAndType(&again, QString::fromLatin1(a.valid)));
  window->onCommand(a.command);

  QVERIFY(wrong.Ran());
  QVERIFY(right.Ran());
  // Tells a box that was answered and closed from one that was answered but stayed on the screen.
  QVERIFY(!wrong.LeftOpen() && !right.LeftOpen());
  QCOMPARE(Messages(), std::vector<int>{a.invalidMessage});
  // The box comes back with what was typed, to be corrected.
  QCOMPARE(again.proposed, QString::fromLatin1(a.invalid));
  QCOMPARE(again.caption, first.caption);
  // The counter rises by one although the box was shown twice, so the refused entry must not have
  // caused a write.
  QVERIFY(c.StoredBusy() ==
          ExpectedBytes(c, a, static_cast<int16_t>(ChangeCountOf(c.BusyBytes()) + 1)));
  if (a.control != 0) QCOMPARE(FieldText(window.get(), a.control), QString::fromLatin1(a.shown));
}

void StatisticsWindowsTest::adjustCancelledReleasesTheLockAndChangesNothing() {
  QFETCH(int, row);
  const AdjustCase& a = AdjustCases()[static_cast<size_t>(row)];
  const StatisticsCase& c = CaseOf(a.window);
  QVERIFY(c.WriteRecords(store_->document()));
  // Taken before the window opens, so a write made by merely opening it would show up as well.
  const auto before = c.AllStored();
  auto window = OpenWindow(c);
  const QString shownBefore = a.control != 0 ? FieldText(window.get(), a.control) : QString();
  HintRecorder other(store_->document());

  // A wrong value first, then Cancel on the box that comes back.
  bool lockedWhileAsking = false;
  vortest::ModalScript wrong(TypeAndOk(QString::fromLatin1(a.invalid)));
  vortest::ModalScript cancel([&](QDialog& box) {
    // Runs inside the second box, while the command is still waiting for it. The lock is thus
    // proved to outlast the invalid entry and its message, and not merely to exist when the first
    // box opens.
    lockedWhileAsking = !BusyLockFree(c);
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("c2")), Qt::LeftButton);
  });
  window->onCommand(a.command);

  QVERIFY(wrong.Ran() && cancel.Ran());
  QVERIFY(lockedWhileAsking);
  // Asked again once the command has returned. Together with the check above it shows that it was
  // Cancel that gave the record free.
  QVERIFY(BusyLockFree(c));
  QCOMPARE(Messages(), std::vector<int>{a.invalidMessage});
  // Compares every record of the file byte for byte, so even a write that raised nothing but
  // changeCount would be found.
  QVERIFY(c.AllStored() == before);
  if (a.control != 0) QCOMPARE(FieldText(window.get(), a.control), shownBefore);
  QVERIFY(other.received.empty());
  QVERIFY(!store_->document().isModified());

  // Nothing of the cancelled change stays behind: the next adjustment goes through.
  QVERIFY(vortest::RunWithModal([&] { window->onCommand(a.command); },
                                TypeAndOk(QString::fromLatin1(a.valid))));
  // The expected counter is one above the value first written, so the cancelled attempt must not
  // have used up a number.
  QVERIFY(c.StoredBusy() ==
          ExpectedBytes(c, a, static_cast<int16_t>(ChangeCountOf(c.BusyBytes()) + 1)));
}

void StatisticsWindowsTest::adjustRefusedWhenTheRecordChangedElsewhere() {
  QFETCH(int, window);
  const StatisticsCase& c = CaseOf(window);
  QVERIFY(c.WriteRecords(store_->document()));
  auto shown = OpenWindow(c);
  // Must follow the opening of the window: the window holds the old state while the file already
  // has the new one, which is the situation the commands have to notice.
  QVERIFY(c.ChangeBusyElsewhere());
  // The snapshot is taken after the foreign change, because that is the state the refused commands
  // must leave alone.
  const auto changed = c.AllStored();
  // Goes through the window's own list of commands and not through AdjustCases, so a command added
  // to the window is tested here without a new row in the table.
  for (const AdjustRow& row : shown->adjustRows()) {
    // Messages gather in the presenter. Clearing them on each pass lets the check below demand
    // exactly one message from this one command.
    presenter_->Clear();
    // No input box may show: a script waits briefly to catch one.
    vortest::ModalScript noBox([](QDialog& dialog) { dialog.reject(); }, 200);
    shown->onCommand(row.commandId);
    QVERIFY2(!noBox.Ran(), qPrintable(QString::number(row.commandId)));
    QCOMPARE(Messages(), std::vector<int>{vor::text::kFileUpdateConcurrencyError});
    // The concurrency message is the same for all three windows, and the second text number is
    // what shows that it speaks of the right file.
    QCOMPARE(presenter_->Requests().back().secondTextNumber, c.fileText());
  }
  QVERIFY(c.AllStored() == changed);
  // Asked after the last refusal, to show that none of the refused commands kept the record
  // locked.
  QVERIFY(BusyLockFree(c));
}

void StatisticsWindowsTest::adjustWithNothingShownSaysSo() {
  QFETCH(int, window);
  const StatisticsCase& c = CaseOf(window);
  // No records are written in this test, so the pick list is empty and the window has nothing to
  // show.
  auto shown = OpenWindow(c);
  QCOMPARE(shown->selector()->count(), 0);
  for (const AdjustRow& row : shown->adjustRows()) {
    presenter_->Clear();
    // If a box did appear, the script would close it and Ran would report it, so the test fails
    // with the command number and does not hang in an open dialog.
    vortest::ModalScript noBox([](QDialog& dialog) { dialog.reject(); }, 200);
    shown->onCommand(row.commandId);
    QVERIFY2(!noBox.Ran(), qPrintable(QString::number(row.commandId)));
    QCOMPARE(Messages(), std::vector<int>{c.nothingSelectedText()});
  }
}

void StatisticsWindowsTest::withoutTheUpdateRightOnlyLookingIsAllowed() {
  QFETCH(int, window);
  const StatisticsCase& c = CaseOf(window);
  QVERIFY(c.WriteRecords(store_->document()));
  const auto before = c.AllStored();
  std::vector<int> update = {0, 1, 2, 3, 4, 5, 6};
  // Works because each value equals its position in the list. For the company window position 1
  // goes, leaving 0, 2, 3, 4, 5 and 6, so every update right but the tested one is still granted.
  update.erase(update.begin() + c.updateRight());
  // The first list stays complete, so the user may still look at everything. Signing on comes
  // before OpenWindow, so that the window opens under the reduced rights.
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, update);
  auto shown = OpenWindow(c);
  std::vector<int> commands;
  for (const AdjustRow& row : shown->adjustRows()) commands.push_back(row.commandId);
  // The delete is not among the Adjust rows but depends on the same right, so it is added to the
  // list by hand.
  commands.push_back(cmd::kDeleteRecord);
  for (int command : commands) {
    // Handled but not enabled are two separate answers: the window still claims the command as its
    // own and has it shown as unavailable.
    QVERIFY2(shown->handlesCommand(command), qPrintable(QString::number(command)));
    QVERIFY2(!shown->commandEnabled(command), qPrintable(QString::number(command)));
    vortest::ModalScript noBox([](QDialog& dialog) { dialog.reject(); }, 100);
    // Calls the command directly, past its disabled state. The window has to turn it down by
    // itself, without a box, a message or a write.
    shown->onCommand(command);
    QVERIFY2(!noBox.Ran(), qPrintable(QString::number(command)));
  }
  QVERIFY(!shown->handlesCommand(cmd::kClearFields));
  for (int command :
       {cmd::kFirstRecord, cmd::kPreviousRecord, cmd::kNextRecord, cmd::kLastRecord}) {
    QVERIFY2(shown->commandEnabled(command), qPrintable(QString::number(command)));
  }
  // The presenter is not cleared in this test, so the empty list covers all the commands tried
  // above.
  QCOMPARE(Messages(), std::vector<int>{});
  QVERIFY(c.AllStored() == before);
  // Looking around still works.
  shown->onCommand(cmd::kFirstRecord);
  QCOMPARE(shown->selector()->currentText(), c.idleKey());
}

void StatisticsWindowsTest::deleteFollowsTheActivityRule() {
  QFETCH(int, window);
  const StatisticsCase& c = CaseOf(window);
  QVERIFY(c.WriteRecords(store_->document()));
  auto shown = OpenWindow(c);
  // In place before the refused delete, so the single hint expected at the end also proves that
  // the refusal broadcast nothing.
  HintRecorder other(store_->document());

  // The busy record, shown first, has activity.
  shown->onCommand(cmd::kDeleteRecord);
  QCOMPARE(Messages(), std::vector<int>{c.hasActivityText()});
  QVERIFY(c.StoredBusy() == c.BusyBytes());
  QCOMPARE(shown->selector()->currentText(), c.busyKey());
  QVERIFY(BusyLockFree(c));

  // The idle one goes after the confirmation.
  presenter_->Clear();
  // The first entry of the pick list is the idle record, so this moves the window off the busy
  // one. The check that follows makes sure of that before anything is deleted.
  shown->onCommand(cmd::kFirstRecord);
  QCOMPARE(shown->shownKeyText(), c.idleKey());
  shown->onCommand(cmd::kDeleteRecord);
  // The confirmation is the only message, and the presenter's scripted answer lets the delete go
  // on, as the missing record below shows.
  QCOMPARE(Messages(), std::vector<int>{c.deleteConfirmText()});
  QVERIFY(!c.IdleExists());
  QCOMPARE(Entries(shown->selector()), QStringList{c.busyKey()});
  // After the delete the window does not move on to the remaining record. It shows none, although
  // the busy key is still in the pick list, and its displays must be empty.
  QVERIFY(!shown->isRecordShown());
  for (QLineEdit* display : shown->findChildren<QLineEdit*>()) {
    // Only the read-only fields are displays of the record. Other line edits in the window are not
    // held to this rule.
    if (display->isReadOnly())
      QVERIFY2(display->text().isEmpty(), qPrintable(display->objectName()));
  }
  // Code 3 with the key of the deleted record, for example "3:2:Auto" from the category window.
  QCOMPARE(c.Hints(other), QStringList{QStringLiteral("3:%1:%2").arg(c.sender()).arg(c.idleKey())});
}

void StatisticsWindowsTest::addedRecordHintJoinsThePickList() {
  QFETCH(int, window);
  const StatisticsCase& c = CaseOf(window);
  QVERIFY(c.WriteRecords(store_->document()));
  auto shown = OpenWindow(c);
  const QString added = c.AddThirdElsewhere(store_->document());
  QStringList entries = Entries(shown->selector());
  QVERIFY2(entries.contains(added), qPrintable(entries.join(QLatin1Char('|'))));
  // The two written records and the new one. A count of 4 would mean that the hint had added a key
  // twice or put in one too many.
  QCOMPARE(entries.size(), 3);
  // The list may grow under an open window, but neither the record shown nor the selected entry
  // may change because of it.
  QCOMPARE(shown->shownKeyText(), c.busyKey());
  QCOMPARE(shown->selector()->currentText(), c.busyKey());
}

void StatisticsWindowsTest::closesWithoutAQuestion() {
  QFETCH(int, window);
  const StatisticsCase& c = CaseOf(window);
  QVERIFY(c.WriteRecords(store_->document()));
  auto shown = OpenWindow(c);
  // These windows have no button with id 1, so there is nothing to save or confirm on the way out.
  // The button with id 2 closes them.
  QVERIFY(!Control<QPushButton>(shown.get(), 1));
  QTest::mouseClick(Control<QPushButton>(shown.get(), 2), Qt::LeftButton);
  QCOMPARE(Messages(), std::vector<int>{});
  QVERIFY(!shown->isVisible());
}

int main(int argc, char** argv) {
  // Decided before QApplication is made, so the peer runs without a GUI and without any tests. The
  // count of 5 is the program name, the switch, the directory, the file and the key; other command
  // lines go on to Qt Test as they are.
  if (argc == 5 && std::strcmp(argv[1], kLockPeerSwitch) == 0) {
    return RunLockPeer(argv[2], argv[3], argv[4]);
  }
  QApplication app(argc, argv);
  StatisticsWindowsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "statistics_windows_gui_test.moc"
