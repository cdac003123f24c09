// Tests of the roll of the statistical totals: the moves over a small data set, the dialog's
// proposal, questions and messages, "LastRoll", and the batch hint the open windows reload on.
#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <memory>

#include "maintenance/roll_totals.h"
#include "masters/bank_account_statistics.h"
#include "masters/bank_ids.h"
#include "masters/bank_windows.h"
#include "masters/category_ids.h"
#include "masters/category_statistics.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "postings/roll.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "scripted_presenter.h"
#include "shell/clock.h"
#include "shell/hints.h"
#include "shell/settings.h"
#include "store_sandbox.h"

using masterstest::ChangeBank;
using masterstest::ControlName;
using masterstest::HintRecorder;
using masterstest::MakeBank;
using masterstest::ReadBank;
using masterstest::SameBytes;
using masterstest::StoredCategory;
using masterstest::StoredCompany;
using masterstest::StoreTest;
using masterstest::Write;
using vor::postings::RollChoice;
using vor::postings::RollResult;
using vor::postings::RollStatisticalTotals;

namespace {

// The four totals are what a roll moves, so the data set chooses them. The other fields get fixed
// values, nearly all different from zero, so that a roll that clears or mixes up one of them fails
// the byte comparison.
CategoryRecord Category(const char* name, double thisMonth, double lastMonth, double thisYear,
                        double lastYear) {
  CategoryRecord category{};
  std::snprintf(category.name, sizeof category.name, "%s", name);
  std::snprintf(category.description, sizeof category.description, "%s spending", name);
  category.categoryType = 2;
  category.monthlyBudget = 150;
  category.yearlyBudget = 1800;
  category.summaryLevel = 1200;
  category.thisMonthTotal = thisMonth;
  category.lastMonthTotal = lastMonth;
  category.thisYearTotal = thisYear;
  category.lastYearTotal = lastYear;
  std::snprintf(category.lastActivityName, sizeof category.lastActivityName, "Corner Market");
  category.lastActivityAmount = 12.75;
  category.lastActivityDate = 728000;
  category.lastActivityBankId = 3;
  category.lastActivityCheckNumber = 1043;
  // One update raises the count by one, so a rolled category must hold 5 and an untouched one
  // still 4.
  category.changeCount = 4;
  return category;
}

// Same plan as for the categories: the due and disputed figures belong to no roll and must come
// through unchanged. The count of 9 becomes 10 after one roll.
CompanyRecord Company(const char* name, double thisMonth, double lastMonth, double thisYear,
                      double lastYear) {
  CompanyRecord company{};
  std::snprintf(company.name, sizeof company.name, "%s", name);
  company.usuallyDueDay = 15;
  company.currentDueAmount = 88.4;
  company.currentDueCount = 2;
  company.disputedAmount = 10;
  company.disputedCount = 1;
  company.thisMonthTotal = thisMonth;
  company.lastMonthTotal = lastMonth;
  company.thisYearTotal = thisYear;
  company.lastYearTotal = lastYear;
  company.lastActivityAmount = 42.17;
  company.changeCount = 9;
  return company;
}

// The scale makes the accounts differ in their amounts, so figures written to the wrong account
// are noticed. With 0.5 the deposits of this month are 2500 * 0.5 = 1250.
BankRecord Bank(int16_t id, double scale) {
  BankRecord bank = MakeBank(id, id == 1 ? "Visa" : "Joint Checking");
  bank.balance = 1500.25 * scale;
  bank.highManualCheck = 2040;
  bank.highRegularCheck = 5120;
  bank.checksThisMonth = 420.10 * scale;
  bank.checksLastMonth = 380 * scale;
  bank.withdrawalsThisMonth = 60 * scale;
  bank.withdrawalsLastMonth = 40 * scale;
  bank.depositsThisMonth = 2500 * scale;
  bank.depositsLastMonth = 2450.5 * scale;
  bank.serviceChargesThisYear = 12 * scale;
  bank.serviceChargesLastYear = 48 * scale;
  bank.miscChargesThisYear = 3.5 * scale;
  bank.miscChargesLastYear = 7 * scale;
  bank.interestThisYear = 1.12 * scale;
  bank.interestLastYear = 9.87 * scale;
  // These amounts and the check numbers above are not scaled, and the roll must leave them alone.
  bank.lastActivityAmount = 42.17;
  bank.statementBalance = 1400;
  bank.statementInterest = 0.5;
  bank.changeCount = 6;
  return bank;
}

// Every record of a data file held as another workstation holds one it has open: a lock on the
// whole of the file's lock file through a descriptor of its own, which the store's locks of this
// process do not share.
class HoldEveryRecord {
 public:
  // The constructor reports no error itself. The caller has to ask held() before relying on the
  // lock, or a test of a refused update could run with nothing held.
  explicit HoldEveryRecord(const QString& lockFile) {
    // Creates the lock file if it is not there yet, so the lock does not depend on the store
    // having made it first.
    descriptor_ = ::open(lockFile.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Zeroing matters: a start and length of 0 cover the whole file however far it grows, and this
    // kind of lock requires the process id field to be 0.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;  // from 0 to the end and beyond: every slot
    // F_OFD_SETLK ties the lock to this open file and not to the process, so it conflicts with
    // locks the same process takes through other descriptors. It does not wait: if someone else
    // has a lock there, it fails and held_ stays false.
    held_ = descriptor_ >= 0 && ::fcntl(descriptor_, F_OFD_SETLK, &lock) == 0;
  }
  // Closing the descriptor gives up the lock, so the end of the object's life is the moment the
  // other workstation lets go.
  ~HoldEveryRecord() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  // A copy would close the same descriptor a second time and drop the lock while the first object
  // still counts on it.
  HoldEveryRecord(const HoldEveryRecord&) = delete;
  HoldEveryRecord& operator=(const HoldEveryRecord&) = delete;
  bool held() const { return held_; }

 private:
  int descriptor_ = -1;
  bool held_ = false;
};

// The data set every test starts from, as written.
struct DataSet {
  // The initial values are built anew for each DataSet, so a test can take a second one as its
  // expected result and edit it without touching data_.
  CategoryRecord groceries = Category("Groceries", 120.50, 99.00, 1450.25, 1300.00);
  CategoryRecord salary = Category("Salary", 3000.00, 3000.00, 9000.00, 36000.00);
  // Nothing this month or this year, but old figures in the last periods: a roll must replace
  // 15.00 by 0 and not skip the record because there is nothing to move.
  CategoryRecord unused = Category("Unused", 0, 15.00, 0, 200.00);
  CompanyRecord water = Company("City Water", 42.17, 40.00, 300.00, 480.00);
  CompanyRecord gas = Company("Gas Co", 0, 61.20, 55.00, 700.00);
  // Account 3 has the full amounts, account 1 half of them. Account 1 is the one a held bank file
  // refuses first.
  BankRecord checking = Bank(3, 1);
  BankRecord visa = Bank(1, 0.5);
};

}  // namespace

// Most tests follow one path: a dialog is built on the store's document, boxes are set with
// Choose, ClickOk starts the roll, and the stored records are compared with data_ or with an
// edited copy of it.
class RollTotalsTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void rollMovesTotals_data();
  void rollMovesTotals();
  void rollingOnlyBankAccountsLeavesOtherFiles();
  void rollFunctionCountsRecordsAndSendsNoHint();
  void secondRollInAMonthMovesOnlyNewTotals();
  void secondRollInTheMonthAsksFirst_data();
  void secondRollInTheMonthAsksFirst();
  void failedRollLeavesEveryFileAndLastRoll_data();
  void failedRollLeavesEveryFileAndLastRoll();
  void openingProposesYearlyRollInJanuaryOnly_data();
  void openingProposesYearlyRollInJanuaryOnly();
  void nothingChosenIsRefused();
  void answeringNoChangesNothing();
  void openWindowsReloadFromTheBatchHint();
  void clearFieldsUnchecksEveryBox();
  void withoutRightOkIsDisabled();
  void catalogRunsTheDialogModally();

 private:
  void Choose(CVor42Dialog& dialog, bool categories, bool companies, bool banks, bool yearly);
  void ClickOk(CVor42Dialog& dialog);
  void WriteDataSet();
  void ExpectUnchanged();

  // The records as last written by WriteDataSet. Tests compare against them, so they must not be
  // edited in a test; expected results go into a separate DataSet.
  DataSet data_;
};

void RollTotalsTest::init() {
  // "LastRoll" holds the month counted from 0. The 7 stands for August, while the clock says
  // March, which is 2, so the dialog does not ask about a second roll unless a test changes the
  // setting.
  QVERIFY(StartStore({.today = QDate(1994, 3, 2), .settings = {{"LastRoll", "7"}}}));
  WriteDataSet();
}

// Called by init and again by the test that restarts the store. A failed QVERIFY in a helper
// leaves the helper alone, not the test that called it, but the test is still marked as failed.
void RollTotalsTest::WriteDataSet() {
  data_ = DataSet();
  for (const CategoryRecord& category : {data_.groceries, data_.salary, data_.unused}) {
    QVERIFY(Write(category));
  }
  QVERIFY(Write(data_.water));
  QVERIFY(Write(data_.gas));
  QVERIFY(Write(data_.checking));
  QVERIFY(Write(data_.visa));
}

void RollTotalsTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

// Takes the wanted state of the four boxes, not the clicks to make. The dialog opens with boxes
// already checked, the yearly one depending on the month, so each box is compared first and
// clicked if it differs.
void RollTotalsTest::Choose(CVor42Dialog& dialog, bool categories, bool companies, bool banks,
                            bool yearly) {
  const struct {
    int id;
    bool checked;
  } boxes[] = {{vor::roll::kCategoryTotals, categories},
               {vor::roll::kCompanyTotals, companies},
               {vor::roll::kBankAccountTotals, banks},
               {vor::roll::kYearlyTotals, yearly}};
  for (const auto& box : boxes) {
    auto* check = dialog.findChild<QCheckBox*>(ControlName(box.id));
    // Stops before a missing box is dereferenced on the next line.
    QVERIFY(check);
    if (check->isChecked() != box.checked) QTest::mouseClick(check, Qt::LeftButton);
  }
}

// The questions are answered by the scripted presenter during the click, so when this returns the
// roll has either finished or been refused and the results can be checked at once.
void RollTotalsTest::ClickOk(CVor42Dialog& dialog) {
  QTest::mouseClick(dialog.findChild<QPushButton*>(ControlName(1)), Qt::LeftButton);
}

// Compares whole records, change counts included. An update that wrote back the same totals would
// therefore be noticed too, through its higher count.
void RollTotalsTest::ExpectUnchanged() {
  QVERIFY(SameBytes(StoredCategory("Groceries"), data_.groceries));
  QVERIFY(SameBytes(StoredCategory("Salary"), data_.salary));
  QVERIFY(SameBytes(StoredCategory("Unused"), data_.unused));
  QVERIFY(SameBytes(StoredCompany("City Water"), data_.water));
  QVERIFY(SameBytes(StoredCompany("Gas Co"), data_.gas));
  QVERIFY(SameBytes(ReadBank(3), data_.checking));
  QVERIFY(SameBytes(ReadBank(1), data_.visa));
}

void RollTotalsTest::rollMovesTotals_data() {
  QTest::addColumn<bool>("yearly");
  QTest::newRow("monthly") << false;
  QTest::newRow("yearly") << true;
}

void RollTotalsTest::rollMovesTotals() {
  QFETCH(bool, yearly);
  // Listens from before the dialog is built, so a hint sent at a wrong moment would be counted as
  // well.
  HintRecorder recorder(store_->document());
  CVor42Dialog dialog(store_->document());
  dialog.show();
  Choose(dialog, true, true, true, yearly);
  ClickOk(dialog);

  // No answer was queued: the presenter's own default lets the roll go ahead. The question about
  // rolling again must be absent, since "LastRoll" named another month.
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::roll::kConfirmRoll});
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QVERIFY(!dialog.isVisible());
  QCOMPARE(store_->Setting(QStringLiteral("LastRoll")), QStringLiteral("2"));  // March

  // Every record of the three files, field by field: the this-period totals moved into the
  // last-period ones, everything else as it was, one update each.
  DataSet expected;
  // Edits a fresh copy of the data set into the expected record. The year's value is passed in for
  // both rows but used in the yearly one alone; in the monthly row the yearly totals keep their
  // old figures.
  auto category = [yearly](CategoryRecord& c, double lastMonth, double lastYear) {
    c.lastMonthTotal = lastMonth;
    c.thisMonthTotal = 0;
    if (yearly) {
      c.lastYearTotal = lastYear;
      c.thisYearTotal = 0;
    }
    // Still one step from 4 to 5 in the yearly row: month and year have to move in the same
    // update.
    c.changeCount = 5;
  };
  // Groceries had 120.50 this month and 99.00 last month. After the roll last month is 120.50 and
  // this month 0; with the yearly box, last year goes from 1300.00 to 1450.25.
  category(expected.groceries, 120.50, 1450.25);
  category(expected.salary, 3000.00, 9000.00);
  category(expected.unused, 0, 0);
  auto company = [yearly](CompanyRecord& c, double lastMonth, double lastYear) {
    c.lastMonthTotal = lastMonth;
    c.thisMonthTotal = 0;
    if (yearly) {
      c.lastYearTotal = lastYear;
      c.thisYearTotal = 0;
    }
    c.changeCount = 10;
  };
  company(expected.water, 42.17, 300.00);
  company(expected.gas, 0, 55.00);
  // Accounts split their totals differently: checks, withdrawals and deposits move with each roll,
  // while service charges, other charges and interest exist per year and wait for the yearly box.
  auto bank = [yearly](BankRecord& b, double scale) {
    b.checksLastMonth = 420.10 * scale;
    b.withdrawalsLastMonth = 60 * scale;
    b.depositsLastMonth = 2500 * scale;
    b.checksThisMonth = b.withdrawalsThisMonth = b.depositsThisMonth = 0;
    if (yearly) {
      b.serviceChargesLastYear = 12 * scale;
      b.miscChargesLastYear = 3.5 * scale;
      b.interestLastYear = 1.12 * scale;
      b.serviceChargesThisYear = b.miscChargesThisYear = b.interestThisYear = 0;
    }
    b.changeCount = 7;
  };
  bank(expected.checking, 1);
  bank(expected.visa, 0.5);

  QVERIFY(SameBytes(StoredCategory("Groceries"), expected.groceries));
  QVERIFY(SameBytes(StoredCategory("Salary"), expected.salary));
  QVERIFY(SameBytes(StoredCategory("Unused"), expected.unused));
  QVERIFY(SameBytes(StoredCompany("City Water"), expected.water));
  QVERIFY(SameBytes(StoredCompany("Gas Co"), expected.gas));
  QVERIFY(SameBytes(ReadBank(3), expected.checking));
  QVERIFY(SameBytes(ReadBank(1), expected.visa));
  // Two results given as plain numbers, so the test does not rest entirely on the expected records
  // built above: 2500 scaled by 0.5 gives 1250.
  QCOMPARE(StoredCategory("Groceries").lastMonthTotal, 120.50);
  QCOMPARE(ReadBank(1).depositsLastMonth, 1250.0);

  // Many records were updated, but a single hint goes out. Its flags tell the windows which files
  // changed, so history and invoices must stay 0.
  QCOMPARE(recorder.received.size(), size_t{1});
  QCOMPARE(recorder.received[0].code, vor::hint::kChanged);
  const auto* hint = std::get_if<CVorDocBatchHint>(&recorder.received[0].hint);
  QVERIFY(hint);
  QCOMPARE(hint->sender, int16_t{42});
  QCOMPARE(hint->categories, int16_t{1});
  QCOMPARE(hint->companies, int16_t{1});
  QCOMPARE(hint->bankAccounts, int16_t{1});
  QCOMPARE(hint->history, int16_t{0});
  QCOMPARE(hint->invoices, int16_t{0});
  QVERIFY(store_->document().isModified());
}

void RollTotalsTest::rollingOnlyBankAccountsLeavesOtherFiles() {
  HintRecorder recorder(store_->document());
  CVor42Dialog dialog(store_->document());
  dialog.show();
  // Bank accounts without the yearly box: the monthly checks move, while the service charges of
  // this year must still be 12.
  Choose(dialog, false, false, true, false);
  ClickOk(dialog);

  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QVERIFY(SameBytes(StoredCategory("Groceries"), data_.groceries));
  QVERIFY(SameBytes(StoredCategory("Salary"), data_.salary));
  QVERIFY(SameBytes(StoredCompany("City Water"), data_.water));
  QCOMPARE(ReadBank(3).checksLastMonth, 420.10);
  QCOMPARE(ReadBank(3).serviceChargesThisYear, 12.0);
  QCOMPARE(recorder.received.size(), size_t{1});
  const auto* hint = std::get_if<CVorDocBatchHint>(&recorder.received[0].hint);
  QVERIFY(hint);
  // The hint has to name the bank accounts alone. A flag set for a file that was not rolled would
  // make windows reload for nothing.
  QCOMPARE(hint->categories, int16_t{0});
  QCOMPARE(hint->companies, int16_t{0});
  QCOMPARE(hint->bankAccounts, int16_t{1});
}

void RollTotalsTest::rollFunctionCountsRecordsAndSendsNoHint() {
  HintRecorder recorder(store_->document());
  // The choice starts with its flags off; companies is left that way, so its count must be 0 and
  // its records untouched.
  RollChoice choice;
  choice.categories = true;
  choice.bankAccounts = true;
  choice.yearly = true;
  const RollResult result = RollStatisticalTotals(choice);
  QVERIFY(result.ok());
  // The counts are of records updated: three categories and two accounts.
  QCOMPARE(result.categoriesRolled, 3);
  QCOMPARE(result.companiesRolled, 0);
  QCOMPARE(result.bankAccountsRolled, 2);
  QCOMPARE(StoredCategory("Salary").lastYearTotal, 9000.0);
  QVERIFY(SameBytes(StoredCompany("Gas Co"), data_.gas));
  // Hints, questions and "LastRoll" are the dialog's part. Code that calls the function directly
  // has to see to them itself, as the setting still reads 7 here.
  QCOMPARE(recorder.received.size(), size_t{0});
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>());
  QCOMPARE(store_->Setting(QStringLiteral("LastRoll")), QStringLiteral("7"));
}

void RollTotalsTest::secondRollInAMonthMovesOnlyNewTotals() {
  RollChoice choice;
  choice.categories = true;
  QVERIFY(RollStatisticalTotals(choice).ok());
  // Reads the record again after the first roll, because the update has to carry the change count
  // that is stored now.
  CategoryRecord groceries = StoredCategory("Groceries");
  groceries.thisMonthTotal = 8.25;  // a posting after the first roll
  QVERIFY(UPDATECAT(&groceries, 1) == 0);
  QVERIFY(RollStatisticalTotals(choice).ok());
  // The 120.50 moved by the first roll is gone, overwritten by the 8.25 posted since.
  QCOMPARE(StoredCategory("Groceries").lastMonthTotal, 8.25);
  QCOMPARE(StoredCategory("Groceries").thisMonthTotal, 0.0);
  QCOMPARE(StoredCategory("Groceries").thisYearTotal, 1450.25);
  // From 4 the first roll makes 5 and the second 6. The update in between keeps the count it was
  // given, so it adds nothing.
  QCOMPARE(StoredCategory("Groceries").changeCount, int16_t{6});
}

// "LastRoll" naming this month (March) means the totals were rolled already: a second roll would
// move what was posted since over last month's totals, so the dialog asks first.
void RollTotalsTest::secondRollInTheMonthAsksFirst_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("rolls");
  QTest::newRow("No rolls nothing") << int(vor::kAnswerNo) << false;
  QTest::newRow("Yes rolls") << int(vor::kAnswerYes) << true;
}

void RollTotalsTest::secondRollInTheMonthAsksFirst() {
  QFETCH(int, answer);
  QFETCH(bool, rolls);
  // Replaces the 7 from init before the dialog is opened, so that the setting now names the month
  // on the clock.
  QVERIFY(WriteSettingInt(vor::setting::kLastRoll, 2));
  HintRecorder recorder(store_->document());
  CVor42Dialog dialog(store_->document());
  dialog.show();
  // Two answers in the order of the questions: Yes to the roll itself, then the row's answer to
  // rolling again.
  presenter_->Answer({vor::kAnswerYes, answer});
  ClickOk(dialog);

  QCOMPARE(presenter_->TextNumbers(),
           (std::vector<int>{vor::roll::kConfirmRoll, vor::roll::kConfirmRollAgain}));
  const vor::MessageRequest& question = presenter_->Requests().back();
  QCOMPARE(question.buttons, vor::MessageButtons::YesNo);
  QCOMPARE(question.text,
           QStringLiteral("Totals were already rolled this month\nOK to roll totals again?"));
  // The setting is 2 in both rows, so it does not tell whether the roll took place; the records
  // and the hint checked below do.
  QCOMPARE(store_->Setting(QStringLiteral("LastRoll")), QStringLiteral("2"));
  if (!rolls) {
    QVERIFY(dialog.isVisible());
    ExpectUnchanged();
    QCOMPARE(recorder.received.size(), size_t{0});
    return;
  }
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(StoredCategory("Groceries").lastMonthTotal, 120.50);
  QCOMPARE(StoredCompany("City Water").thisMonthTotal, 0.0);
  QCOMPARE(ReadBank(3).checksLastMonth, 420.10);
  QCOMPARE(recorder.received.size(), size_t{1});
}

// A roll that cannot finish keeps nothing: every file as before, no hint, "LastRoll" as it was,
// the file error of the failed step and 9435, the dialog still open for a retry.
void RollTotalsTest::failedRollLeavesEveryFileAndLastRoll_data() {
  QTest::addColumn<QString>("holder");
  QTest::addColumn<int>("fileText");
  QTest::addColumn<int>("operation");
  QTest::addColumn<QString>("key");
  // Another workstation has a category open; the roll would otherwise keep the records it rolled
  // before that one (here: none, as it is the first) and the companies not at all.
  QTest::newRow("category held by another workstation")
      << QStringLiteral("CAT0300.LCK") << vor::text::kCategoryFileError
      << vor::text::kFileUpdateError << QStringLiteral("Groceries");
  // The categories and companies are rolled when the first bank account refuses.
  QTest::newRow("bank account held by another workstation")
      << QStringLiteral("BNK0300.LCK") << vor::text::kBankFileError << vor::text::kFileUpdateError
      << QStringLiteral("1");
  // Another job holds the table locks: the roll cannot begin.
  QTest::newRow("tables locked by another job")
      << QString() << vor::text::kCategoryFileError << vor::text::kFileLockError << QString();
}

void RollTotalsTest::failedRollLeavesEveryFileAndLastRoll() {
  QFETCH(QString, holder);
  QFETCH(int, fileText);
  QFETCH(int, operation);
  QFETCH(QString, key);
  // The store from init was not started for several users. It is restarted with multiUser on, so
  // that locks held elsewhere count, and the data set is written again.
  QCOMPARE(StopStore(), QStringList());
  QVERIFY(StartStore({.today = QDate(1994, 3, 2),
                      .settings = {{"LastRoll", "7"}},
                      .multiUser = true,
                      .presenterAfterStore = true}));
  WriteDataSet();
  std::unique_ptr<HoldEveryRecord> held;
  if (!holder.isEmpty()) {
    // The lock is taken after the data set is written, since it would refuse those writes too.
    held = std::make_unique<HoldEveryRecord>(store_->filePath(holder));
    QVERIFY(held->held());
  } else {
    // The row without a holder locks the category table instead, so the roll fails at its first
    // step, before a record is read.
    QCOMPARE(LOCKCATTBL(), int16_t{0});
  }
  HintRecorder recorder(store_->document());
  CVor42Dialog dialog(store_->document());
  dialog.show();
  ClickOk(dialog);

  // The confirmation, the store's own box of a refused update (text number 0), the file error
  // of the step, 9435.
  std::vector<int> shown = {vor::roll::kConfirmRoll, operation, vor::roll::kNotRolled};
  // With a held record the boxes are: confirmation, 0, update error, not rolled. With locked
  // tables the store shows no box of its own and three remain.
  if (!holder.isEmpty()) shown.insert(shown.begin() + 1, 0);
  QCOMPARE(presenter_->TextNumbers(), shown);
  const std::vector<vor::MessageRequest>& boxes = presenter_->Requests();
  // Counted from the end, because the number of boxes before it differs between the rows; the last
  // one is the notice that nothing was rolled.
  const vor::MessageRequest& fileError = boxes[boxes.size() - 2];
  QCOMPARE(fileError.textNumber, operation);
  QCOMPARE(fileError.caption, LoadText(fileText));
  // A refused record is named on a second line, for example account "1". A failed table lock
  // concerns no single record, so the text stands alone.
  QCOMPARE(fileError.text,
           key.isEmpty() ? LoadText(operation) : LoadText(operation) + QLatin1Char('\n') + key);
  QVERIFY(dialog.isVisible());
  QCOMPARE(recorder.received.size(), size_t{0});
  QCOMPARE(store_->Setting(QStringLiteral("LastRoll")), QStringLiteral("7"));
  // Both kinds of lock are released here, before the records are compared and before the second
  // try, which needs them free.
  if (holder.isEmpty()) QCOMPARE(UNLOCKCATTBL(), int16_t{0});
  held.reset();
  ExpectUnchanged();

  // Once the other side lets go, OK again rolls every record once.
  presenter_->Clear();
  ClickOk(dialog);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::roll::kConfirmRoll});
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(StoredCategory("Groceries").lastMonthTotal, 120.50);
  // The count is 5 and not 6: the failed try left no update behind, so the second one counts as
  // the first.
  QCOMPARE(StoredCategory("Groceries").changeCount, int16_t{5});
  QCOMPARE(StoredCompany("City Water").lastMonthTotal, 42.17);
  QCOMPARE(ReadBank(1).depositsLastMonth, 1250.0);
  QCOMPARE(store_->Setting(QStringLiteral("LastRoll")), QStringLiteral("2"));
}

void RollTotalsTest::openingProposesYearlyRollInJanuaryOnly_data() {
  QTest::addColumn<int>("month");
  QTest::addColumn<bool>("yearly");
  QTest::newRow("January") << 1 << true;
  QTest::newRow("February") << 2 << false;
  QTest::newRow("March") << 3 << false;
  QTest::newRow("December") << 12 << false;
}

void RollTotalsTest::openingProposesYearlyRollInJanuaryOnly() {
  QFETCH(int, month);
  QFETCH(bool, yearly);
  // The clock is set before the dialog is built, since the month and the proposed boxes are
  // settled when it opens.
  clock_->Set(QDate(1995, month, 3));
  CVor42Dialog dialog(store_->document());
  // Months count from 0 here: January is 0 and December 11. The same number is stored as
  // "LastRoll" after the roll.
  QCOMPARE(dialog.rollMonth(), month - 1);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Roll Statistical Totals"));
  for (int id :
       {vor::roll::kCategoryTotals, vor::roll::kCompanyTotals, vor::roll::kBankAccountTotals}) {
    QVERIFY(dialog.findChild<QCheckBox*>(ControlName(id))->isChecked());
  }
  QCOMPARE(dialog.findChild<QCheckBox*>(ControlName(vor::roll::kYearlyTotals))->isChecked(),
           yearly);

  dialog.show();
  ClickOk(dialog);
  QCOMPARE(store_->Setting(QStringLiteral("LastRoll")), QString::number(month - 1));
  // In January the proposed yearly roll moves 9000 over last year's 36000. In the other months the
  // box is off and the 36000 stays.
  QCOMPARE(StoredCategory("Salary").lastYearTotal, yearly ? 9000.0 : 36000.0);
}

void RollTotalsTest::nothingChosenIsRefused() {
  CVor42Dialog dialog(store_->document());
  dialog.show();
  // A window has to be active for its focus to be settled; the check of the focused box below
  // depends on it.
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  // The yearly box alone is not a choice. It says how far to roll, not which file, so the dialog
  // must refuse before asking for confirmation.
  Choose(dialog, false, false, false, true);
  ClickOk(dialog);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::roll::kNothingToRoll});
  QVERIFY(dialog.isVisible());
  QCOMPARE(dialog.focusWidget()->objectName(), ControlName(vor::roll::kCategoryTotals));
  ExpectUnchanged();
  QCOMPARE(store_->Setting(QStringLiteral("LastRoll")), QStringLiteral("7"));
}

void RollTotalsTest::answeringNoChangesNothing() {
  HintRecorder recorder(store_->document());
  CVor42Dialog dialog(store_->document());
  dialog.show();
  presenter_->Answer(vor::kAnswerNo);
  ClickOk(dialog);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::roll::kConfirmRoll});
  QCOMPARE(presenter_->Requests().front().buttons, vor::MessageButtons::YesNo);
  // After No the dialog stays open with nothing written, so the user can change the boxes and
  // press OK again.
  QVERIFY(dialog.isVisible());
  ExpectUnchanged();
  QCOMPARE(store_->Setting(QStringLiteral("LastRoll")), QStringLiteral("7"));
  QCOMPARE(recorder.received.size(), size_t{0});
}

void RollTotalsTest::openWindowsReloadFromTheBatchHint() {
  // The two windows open on the entries the document names, so these are set before the windows
  // are built.
  store_->document().currentCategory = QStringLiteral("Groceries");
  store_->document().currentBank = QStringLiteral("3-Joint Checking");
  CVor2Form categories(store_->document());
  CVor7Form banks(store_->document());
  auto shown = [](QWidget& window, int id) {
    return window.findChild<QLineEdit*>(ControlName(id))->text();
  };
  QCOMPARE(shown(categories, vor::category::kStatsThisMonthId), QStringLiteral("120.50"));
  // Another workstation changes the account meanwhile; the bank window must not read it again
  // when only the categories roll.
  QVERIFY(ChangeBank(3, [](BankRecord& bank) { bank.checksThisMonth = 500; }));

  CVor42Dialog dialog(store_->document());
  dialog.show();
  Choose(dialog, true, false, false, false);
  ClickOk(dialog);

  QCOMPARE(shown(categories, vor::category::kStatsThisMonthId), QStringLiteral("0.00"));
  QCOMPARE(shown(categories, vor::category::kStatsLastMonthId), QStringLiteral("120.50"));
  // The store already says 500, so the old 420.10 on show proves that the bank window ignored a
  // hint for categories alone.
  QCOMPARE(shown(banks, vor::bank::kChecksThisMonth), QStringLiteral("420.10"));

  CVor42Dialog banksOnly(store_->document());
  banksOnly.show();
  Choose(banksOnly, false, false, true, false);
  ClickOk(banksOnly);
  // This is the second roll of the month, so the dialog has one more question, which the
  // presenter's default also lets through.
  QCOMPARE(shown(banks, vor::bank::kChecksThisMonth), QStringLiteral("0.00"));
  // The 500 comes from the store, not from the 420.10 the window was showing: the roll works on
  // the record as it is at that moment.
  QCOMPARE(shown(banks, vor::bank::kChecksLastMonth), QStringLiteral("500.00"));
}

void RollTotalsTest::clearFieldsUnchecksEveryBox() {
  // January, so that the yearly box is checked on opening as well; in another month it would be
  // off already and prove nothing.
  clock_->Set(QDate(1995, 1, 3));
  CVor42Dialog dialog(store_->document());
  auto* clear = dialog.findChild<QAction*>(QStringLiteral("cmd57632"));
  QVERIFY(clear);
  QCOMPARE(clear->text(), QStringLiteral("&Clear Fields"));
  clear->trigger();
  for (int id : {vor::roll::kCategoryTotals, vor::roll::kCompanyTotals,
                 vor::roll::kBankAccountTotals, vor::roll::kYearlyTotals}) {
    QVERIFY(!dialog.findChild<QCheckBox*>(ControlName(id))->isChecked());
  }
  QVERIFY(dialog.findChild<QAction*>(QStringLiteral("cmd9003")));
}

void RollTotalsTest::withoutRightOkIsDisabled() {
  // As for the other rights test, the second list lacks 4. It must be set before the dialog is
  // built, which is when OK is found disabled.
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 5, 6});
  CVor42Dialog dialog(store_->document());
  QVERIFY(!dialog.findChild<QPushButton*>(ControlName(1))->isEnabled());
  // Calls accept directly, past the disabled button. The dialog has to check the right here as
  // well and leave without asking or writing.
  dialog.accept();
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>());
  ExpectUnchanged();
}

void RollTotalsTest::catalogRunsTheDialogModally() {
  WindowCatalog catalog;
  RegisterBankWindows(catalog);
  QVERIFY(catalog.dialogs.count(vor::window::kRollTotals) == 1);
  // The first function blocks while the dialog is open, so the checks and the click on OK are
  // handed over to run inside its modal loop. If the name check fails, the click is not made.
  const bool ran = vortest::RunWithModal(
      [&] { catalog.dialogs[vor::window::kRollTotals](store_->document(), nullptr); },
      [](QDialog& dialog) {
        QCOMPARE(dialog.objectName(), QStringLiteral("d4200"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
      });
  QVERIFY(ran);
  // The dialog was reached through the catalog alone, so the stored month and the moved total show
  // that the entry opens the working dialog on the right document.
  QCOMPARE(store_->Setting(QStringLiteral("LastRoll")), QStringLiteral("2"));
  QCOMPARE(StoredCompany("City Water").lastMonthTotal, 42.17);
}

QTEST_MAIN(RollTotalsTest)
#include "roll_totals_gui_test.moc"
