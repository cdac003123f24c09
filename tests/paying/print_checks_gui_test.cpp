// Print Checks (2400) and the check run on a real store: the validations, the numbering of checks
// and transfers, confirm mode with its void stub, the recurring chain across month ends, the
// disputed remainder, the figures of bank, company and categories, and a run whose output fails at
// its third check.
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "../masters/masters_test_support.h"
#include "paying/check_form_ids.h"
#include "paying/print_checks.h"
#include "paying/print_checks_ids.h"
#include "printutil/print_jobs.h"
#include "shell/conversions.h"
#include "shell/record_text.h"
#include "store/transaction.h"

using masterstest::Day;

namespace {

namespace ids = vor::print_checks;
// Bill puts its whole amount in one split under this category, so the category's month total can
// be compared directly with the sum of the payments made.
const QString kUtilities = QStringLiteral("Utilities");
// Given to StartStore as today's date. The CSV test leaves the check date alone and so expects
// this day, as 2027-01-20, in its lines.
const QDate kToday(2027, 1, 20);

// Builds the record only; WriteAndMark stores it. The description takes the first letter of the
// company, so "A Power" gives "Invoice A", the text the history comparisons expect. Two bills of
// one company need different due dates or sequences to stay apart.
InvoiceRecord Bill(const QString& company, DayNumber due, double amount, int16_t sequence = 1) {
  InvoiceRecord bill{};
  ToRecordText(company, bill.companyName);
  bill.dueDate = due;
  bill.sequence = sequence;
  bill.amountDue = amount;
  bill.enteredDate = Day(1, 2, 2027);
  ToRecordText(QStringLiteral("Invoice ") + company.left(1), bill.description);
  ToRecordText(kUtilities, bill.splits[0].splitCategory);
  bill.splits[0].splitAmount = amount;
  bill.changeCount = 1;
  return bill;
}

// A form of the printing option: 8.00 x 3.50 inches with every field placed.
CheckFormRecord Form(const char* name, int16_t printOption) {
  CheckFormRecord form{};
  ToRecordText(QString::fromLatin1(name), form.formName);
  form.printOption = printOption;
  ToRecordText(QStringLiteral("DejaVu Sans"), form.fontName);
  // Only options 1 and 2 get a size and field places. The tests also use 0 and 3, whose forms keep
  // zeros here.
  if (printOption == 1 || printOption == 2) {
    form.formLength = 350;
    form.formWidth = 800;
    const FieldPlacement places[7] = {{700, 25, 10},  {600, 60, 10}, {650, 100, 12}, {100, 100, 12},
                                      {100, 220, 10}, {50, 150, 10}, {100, 300, 8}};
    // A raw copy of all seven entries: fieldPlacements must have room for them, and the order of
    // places must follow the order of that array.
    std::memcpy(form.fieldPlacements, places, sizeof places);
  }
  form.numericDate = 1;
  form.printDescription = 1;
  form.changeCount = 1;
  return form;
}

// History items in key order as "check key|type|payee|amount|description|cleared".
QStringList History() {
  QStringList items;
  HistoryRecord item{};
  // Status 0 means a record was read, and any other status ends the walk. An empty history
  // therefore gives an empty list, which several tests compare with QStringList().
  for (int16_t status = STARTHST(&item, 0, 0); status == 0; status = NEXTHST(&item, 0, 0)) {
    items << QStringLiteral("%1|%2|%3|%4|%5|%6")
                 .arg(FromRecordText(item.checkKey))
                 .arg(item.itemType)
                 .arg(FromRecordText(item.payeeName), FormatAmount(item.amount),
                      FromRecordText(item.description))
                 .arg(item.cleared);
  }
  return items;
}

// Invoices in key order as "company date seq amount recurring".
QStringList Bills() {
  QStringList bills;
  InvoiceRecord bill{};
  // Same walk as in History: the first nonzero status ends it, so a store without invoices gives
  // an empty list.
  for (int16_t status = STARTINV(&bill, 0, 0); status == 0; status = NEXTINV(&bill, 0, 0)) {
    bills << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(FromRecordText(bill.companyName), FormatDate(bill.dueDate))
                 .arg(bill.sequence)
                 .arg(FormatAmount(bill.amountDue))
                 .arg(bill.recurring);
  }
  return bills;
}

// Has pdftotext write to its standard output and returns that text, with the layout of the page
// kept as far as the tool can.
QString PdfText(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), path, QStringLiteral("-")});
  // A tool that cannot be started, runs past 30 seconds or exits with an error gives "(none)". A
  // check that some text is absent would pass on that, so pair it with a check that other text is
  // present.
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return QStringLiteral("(none)");
  return QString::fromUtf8(process.readAllStandardOutput());
}

// A device that takes writes up to limit bytes and fails every write after: a disk filling up.
class FillingDevice : public QIODevice {
 public:
  explicit FillingDevice(qint64 limit) : limit_(limit) {}
  qint64 written() const { return written_; }

 protected:
  // The device is for writing only; a read reports an error.
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 length) override {
    // A write is taken whole or not at all. With a limit of 100 and 90 bytes written, a write of
    // 10 still fits, while one of 20 fails and leaves the count at 90.
    if (written_ + length > limit_) {
      // Once the device is closed, QIODevice refuses later writes itself. Without this, a smaller
      // write after the failed one could still fit and the output would have a hole instead of an
      // end.
      setOpenMode(QIODevice::NotOpen);  // a full disk takes no more
      return -1;
    }
    written_ += length;
    return length;
  }

 private:
  qint64 limit_;
  qint64 written_ = 0;
};

// A failing QCOMPARE or QVERIFY in a helper returns from the helper only: the test is marked as
// failed, but its remaining lines still run.
void WriteForm(const char* name, int16_t printOption) {
  CheckFormRecord form = Form(name, printOption);
  QCOMPARE(WRITEFRM(&form), int16_t(0));
}

}  // namespace

// Runs the real dialog against a store made anew for each test, with message boxes answered from a
// queue in presenter_. The usual order is WriteMasters, WriteForm, WriteAndMark for each bill,
// OpenDialog, then RunWith or a click on OK. WriteMasters comes first because WriteAndMark changes
// company records, and forms must be stored before OpenDialog picks one. selection_ ties the steps
// together: MarkBill fills it, the dialog works from it, and the tests read the outcome from its
// runFailed.
class PrintChecksTest : public QObject, public masterstest::StoreTest {
  Q_OBJECT

 private:
  // Declared before dialog_ and so destroyed after it, because the dialog reports back through
  // this object.
  vor::paying::PaySelection selection_;
  std::unique_ptr<CVor24Dialog> dialog_;

  void WriteMasters(double balance = 5000.00) {
    for (const char* name : {"A Power", "B Water", "C Phone", "D Gas"}) {
      CompanyRecord company = masterstest::NewCompany(QString::fromLatin1(name));
      // B Water and D Gas take no checks, so their bills are posted as transfers (item type 4) and
      // use no check number. A Power and C Phone get numbered checks.
      company.noChecks = (name[0] == 'B' || name[0] == 'D') ? 1 : 0;
      ToRecordText(QStringLiteral("1 Main Street"), company.address1);
      ToRecordText(QStringLiteral("Springfield"), company.city);
      QVERIFY(masterstest::Write(company));
    }
    QVERIFY(masterstest::WriteCategory(kUtilities, 2));
    BankRecord bank = masterstest::MakeBank(1, "First National");
    bank.balance = balance;
    // The last number used, which makes 1001 the first number offered by the dialog.
    bank.highRegularCheck = 1000;
    QVERIFY(masterstest::Write(bank));
  }
  // Writes the bill, raises the company's due figures as bill entry does, and marks it.
  void WriteAndMark(InvoiceRecord bill, double pay = 0) {
    QCOMPARE(WRITEINV(&bill), int16_t(0));
    QVERIFY(masterstest::ChangeCompanyElsewhere(
        FromRecordText(bill.companyName), [&bill](CompanyRecord& c) {
          c.currentDueAmount += bill.amountDue;
          c.currentDueCount += 1;
          // A due date of 0 means that the company has none yet; otherwise the earliest date of
          // its bills is kept.
          if (c.currentDueDate == 0 || bill.dueDate < c.currentDueDate)
            c.currentDueDate = bill.dueDate;
        }));
    // Read again so that MarkBill works with the stored record instead of the local one.
    QCOMPARE(READINV(&bill, 0), int16_t(0));
    // A pay of 0 stands for the full amount due, so this helper cannot mark a payment of zero. The
    // disputed bill passes 70.00 of its 100.00.
    QVERIFY(vor::paying::MarkBill(nullptr, selection_, bill, pay != 0 ? pay : bill.amountDue));
  }
  void OpenDialog(const char* form) {
    selection_.bankText = QStringLiteral("1-First National");
    // The bank is read afresh at each opening, so a second run in the same test starts from the
    // balance and check number that the first one left.
    const BankRecord bank = masterstest::ReadBank(1);
    selection_.bankBalance = bank.balance;
    selection_.lastCheckNumber = bank.highRegularCheck;
    dialog_ = std::make_unique<CVor24Dialog>(store_->document(), selection_);
    dialog_->show();
    // The tests look at which control has the focus, and that needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
    // A null form leaves the dialog's own choice in place; Validations relies on this, as one of
    // its rows has no form to pick.
    if (form) masterstest::Pick(Field<QComboBox>(ids::kFormName), QString::fromLatin1(form));
  }
  template <typename T = QLineEdit>
  T* Field(int id) {
    T* control = masterstest::Control<T>(dialog_.get(), id);
    // Ends the whole test program when the control is missing, so callers can use the result
    // without a null check.
    if (!control) qFatal("no control %d", id);
    return control;
  }
  void Click(int id) { QTest::mouseClick(Field<QPushButton>(id), Qt::LeftButton); }
  // OK with the backup declined and "ready to print" answered Yes, then the answers given.
  void RunWith(std::initializer_list<int> answers = {}) {
    // Answers are used up in the order they were queued. A message that comes before the backup
    // question needs its answer queued before RunWith is called.
    presenter_->Answer({vor::kAnswerNo, vor::kAnswerYes});
    presenter_->Answer(answers);
    Click(ids::kOk);
  }

 private slots:
  void init() {
    // The fixture object is shared by all tests and data rows, so marks left by the one before
    // must be dropped here.
    selection_ = vor::paying::PaySelection{};
    selection_.selectionRound = 1;
    QVERIFY(StartStore({.today = kToday}));
    // The settings live in a file inside this test's own store, which keeps the tests from sharing
    // them.
    vor::printutil::SetSettingsFile(store_->filePath(QStringLiteral("VOR0300.INI")));
    FORGETPRINTER();
  }
  void cleanup() {
    // The opener is not part of the dialog and would outlive the test. It is reset here, not at
    // the end of the test that sets it, because cleanup also runs after a failure; otherwise later
    // tests would print to the full device.
    vor::paying::SetCheckJobOpener({});
    // The dialog was given the store's document, so it has to go before the store is stopped.
    dialog_.reset();
    vor::printutil::SetSettingsFile(QString());
    // A test also fails here when StopStore returns any entry.
    QCOMPARE(StopStore(), QStringList());
  }

  void Validations_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("withForm");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("body");  // a part of the message's text, "" for none
    QTest::newRow("letters") << "12a"
                             << "01/20/2027" << true << 9248 << "c2405"
                             << "";
    QTest::newRow("zero") << "0"
                          << "01/20/2027" << true << 9248 << "c2405"
                          << "";
    // Two checks are marked, so a start of 999999 would need 1000000 for the second one.
    QTest::newRow("last numbers past 999999") << "999999"
                                              << "01/20/2027" << true << 9248 << "c2405"
                                              << "";
    // The run would take 1001 and 1002. The first is free and the second is in the history, so
    // every number of the run has to be looked up, and the message must name 1002.
    QTest::newRow("the second number already used") << "1001"
                                                    << "01/20/2027" << true << 9339 << "c2405"
                                                    << "1002";
    // 1003 and 1004 are free, so the date is the only thing wrong in this row.
    QTest::newRow("a date that is no date") << "1003"
                                            << "13/45/2027" << true << 9340 << "c2406"
                                            << "";
    // Number and date are good here, and no form is stored at all.
    QTest::newRow("no form") << "1003"
                             << "01/20/2027" << false << 9341 << "c2407"
                             << "";
  }
  void Validations() {
    QFETCH(QString, start);
    QFETCH(QString, date);
    QFETCH(bool, withForm);
    QFETCH(int, message);
    QFETCH(QString, focus);
    QFETCH(QString, body);
    WriteMasters();
    if (withForm) WriteForm("Laser", 2);
    HistoryRecord used{};
    used.itemDate = Day(1, 5, 2027);
    used.bankId = 1;
    used.checkNumber = 1002;
    // Type 2, while the checks of a run are posted as type 1: a number counts as used whatever
    // kind of item holds it.
    used.itemType = 2;
    used.sequence = 1;
    FormatCheckKey(1, 1002, used.checkKey);
    used.amount = 5;
    used.changeCount = 1;
    QCOMPARE(WRITEHST(&used), int16_t(0));
    // Both companies take checks, so each row needs two consecutive numbers.
    WriteAndMark(Bill("A Power", Day(1, 10, 2027), 10.00));
    WriteAndMark(Bill("C Phone", Day(1, 10, 2027), 20.00));
    const QStringList before = Bills();
    OpenDialog(nullptr);
    masterstest::Retype(Field(ids::kStartingNumber), start);
    masterstest::Retype(Field(ids::kCheckDate), date);
    // Drops whatever was asked so far, so that the messages compared below come from this OK
    // alone.
    presenter_->Clear();
    Click(ids::kOk);
    QCOMPARE(Messages(), std::vector<int>{message});
    if (!body.isEmpty()) QVERIFY(presenter_->Requests().front().text.contains(body));
    QCOMPARE(masterstest::FocusedControl(dialog_.get()), focus);
    QVERIFY(dialog_->isVisible());
    // A refused OK is not a failed run: the dialog stays open, runFailed stays 0, and neither
    // bills nor history change.
    QCOMPARE(selection_.runFailed, int16_t(0));
    QCOMPARE(Bills(), before);
    // The one item is the used check written above.
    QCOMPARE(History().size(), 1);
  }

  void TestCheckRefusedForCsvAndUsesNoNumber() {
    WriteMasters();
    WriteForm("Csv", 3);
    WriteForm("Laser", 1);
    OpenDialog("Csv");
    Click(ids::kTestCheck);
    QCOMPARE(Messages(), std::vector<int>{ids::kTestNotAllowed});
    presenter_->Clear();
    masterstest::Pick(Field<QComboBox>(ids::kFormName), QStringLiteral("Laser"));
    // The question follows each test check. Yes prints a second one and No ends it, which makes
    // two questions and two void texts in the PDF.
    presenter_->Answer({vor::kAnswerYes, vor::kAnswerNo});  // one more test check, then no
    Click(ids::kTestCheck);
    QCOMPARE(Messages(), (std::vector<int>{ids::kAnotherTest, ids::kAnotherTest}));
    const QString pdf = PdfText(dialog_->outputPath());
    QCOMPARE(pdf.count(QStringLiteral("VOID VOID VOID VOID VOID VOID")), 2);
    QCOMPARE(History(), QStringList());
    QCOMPARE(masterstest::ReadBank(1).highRegularCheck, 1000);
  }

  // Setup Form... opens Check Form Setup (2500) on the form chosen here; a form added there is
  // listed afterwards, the form shown there last is chosen here, and the focus is back on the
  // starting number.
  void SetupFormOpensCheckFormSetupOnTheChosenForm() {
    WriteMasters();
    WriteForm("Laser", 2);
    WriteForm("Single", 1);
    OpenDialog("Single");
    // Moves the focus away from the starting number first; otherwise the focus check at the end
    // would prove nothing.
    Field(ids::kCheckDate)->setFocus();
    QString shownThere;
    // The click does not return while the setup window is open, so the second function does its
    // work inside that window and closes it.
    QVERIFY(vortest::RunWithModal([this] { Click(ids::kSetupForm); },
                                  [&shownThere](QDialog& setup) {
                                    auto* name = setup.findChild<QComboBox*>(
                                        masterstest::ControlName(vor::check_form_setup::kFormName));
                                    QVERIFY(name != nullptr);
                                    shownThere = name->currentText();
                                    // Written straight to the store while the window is open. The
                                    // window is then left with reject, so the list must be read
                                    // again however it was closed.
                                    WriteForm("Added", 3);
                                    setup.reject();
                                  }));
    QCOMPARE(shownThere, QStringLiteral("Single"));
    // The names come back in alphabetical order, not in the order they were written.
    QCOMPARE(masterstest::Entries(Field<QComboBox>(ids::kFormName)),
             (QStringList{"Added", "Laser", "Single"}));
    QCOMPARE(Field<QComboBox>(ids::kFormName)->currentText(), QStringLiteral("Single"));
    QCOMPARE(masterstest::FocusedControl(dialog_.get()), QStringLiteral("c2405"));
  }

  // With "ASCII CSV" each check is one line of the CSV file (a transfer none), and the last
  // message names the file.
  void CsvRunWritesOneLinePerCheck() {
    WriteMasters();
    WriteForm("Csv", 3);
    WriteAndMark(Bill("A Power", Day(1, 10, 2027), 100.00));
    WriteAndMark(Bill("B Water", Day(1, 11, 2027), 20.00));
    WriteAndMark(Bill("C Phone", Day(1, 12, 2027), 30.50));
    OpenDialog("Csv");
    RunWith();
    QCOMPARE(selection_.runFailed, int16_t(0));
    const QString path = dialog_->outputPath();
    QVERIFY(presenter_->Requests().back().text.contains(path));
    QFile csv(path);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Two checks make three lines, as the checks start at the second line. The transfer to B Water
    // adds no line and takes no number, so C Phone follows with 1002.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[1].startsWith(QStringLiteral("1001,2027-01-20,100.00,A Power,")));
    QVERIFY(lines[2].startsWith(QStringLiteral("1002,2027-01-20,30.50,C Phone,")));
    // The transfer is missing from the file but is still posted: two checks and one transfer.
    QCOMPARE(History().size(), 3);
  }

  // A 1001, B transfer, C 1002, D transfer; the exact figures afterwards.
  void NumbersChecksAndPostsTransfers() {
    WriteMasters();
    WriteForm("Laser", 2);
    WriteAndMark(Bill("A Power", Day(1, 10, 2027), 100.00));
    WriteAndMark(Bill("B Water", Day(1, 11, 2027), 20.00));
    WriteAndMark(Bill("C Phone", Day(1, 12, 2027), 30.50));
    WriteAndMark(Bill("D Gas", Day(1, 13, 2027), 40.25));
    OpenDialog("Laser");
    QCOMPARE(Field(ids::kStartingNumber)->text(), QStringLiteral("1001"));
    // The count covers all four marked payments, the two transfers included.
    QCOMPARE(Field(ids::kNumberOfChecks)->text(), QStringLiteral("4"));
    // 100.00 + 20.00 + 30.50 + 40.25 = 190.75, and 5,000.00 - 190.75 = 4,809.25.
    QCOMPARE(Field(ids::kNewBalance)->text(), QStringLiteral("4,809.25"));
    // A day after kToday, so that the last activity date below shows that the check date is posted
    // and not today's.
    masterstest::Retype(Field(ids::kCheckDate), QStringLiteral("01/21/2027"));
    RunWith();
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    QCOMPARE(selection_.runFailed, int16_t(0));
    QCOMPARE(
        History(),
        (QStringList{"Bank 1|4|B Water|20.00|Invoice B|0", "Bank 1|4|D Gas|40.25|Invoice D|0",
                     "1-1001|1|A Power|100.00|Invoice A|0", "1-1002|1|C Phone|30.50|Invoice C|0"}));
    // Bills that are paid in full and do not recur are gone after the run.
    QCOMPARE(Bills(), QStringList());
    const BankRecord bank = masterstest::ReadBank(1);
    QCOMPARE(FormatAmount(bank.balance), QStringLiteral("4,809.25"));
    QCOMPARE(bank.highRegularCheck, 1002);
    // Checks are 130.50 and transfers 60.25. Only their sum is compared, so this line does not
    // settle which of the two figures a transfer goes to.
    QCOMPARE(FormatAmount(bank.checksThisMonth + bank.withdrawalsThisMonth),
             QStringLiteral("190.75"));
    const CompanyRecord a = *masterstest::ReadCompany(QStringLiteral("A Power"));
    QCOMPARE(FormatAmount(a.thisMonthTotal), QStringLiteral("100.00"));
    // WriteAndMark had raised this to 100.00, and the payment takes it back to nothing.
    QCOMPARE(FormatAmount(a.currentDueAmount), QStringLiteral("0.00"));
    QCOMPARE(a.currentDueCount, int16_t(0));
    QCOMPARE(a.lastActivityCheckNumber, 1001);
    QCOMPARE(a.lastActivityDate, Day(1, 21, 2027));
    const CategoryRecord utilities = masterstest::StoredCategory(kUtilities);
    QCOMPARE(FormatAmount(utilities.thisMonthTotal), QStringLiteral("190.75"));
    QCOMPARE(FormatAmount(utilities.thisYearTotal), QStringLiteral("190.75"));
    // The final message names the PDF, which holds the two checks and no transfer.
    const QString path = dialog_->outputPath();
    QVERIFY(QFile::exists(path));
    QVERIFY(presenter_->Requests().back().text.contains(path));
    const QString pdf = PdfText(path);
    QVERIFY2(pdf.contains(QStringLiteral("A Power")) && pdf.contains(QStringLiteral("C Phone")),
             qPrintable(pdf));
    QVERIFY(pdf.contains(QStringLiteral("1001")) && pdf.contains(QStringLiteral("1002")));
    // Means something only after the checks above found text in the PDF, since "(none)" would pass
    // here as well.
    QVERIFY(!pdf.contains(QStringLiteral("B Water")) && !pdf.contains(QStringLiteral("D Gas")));
  }

  void ConfirmNoVoidsAndReprintsUnderTheNextNumber() {
    WriteMasters();
    WriteForm("Single", 1);
    WriteAndMark(Bill("A Power", Day(1, 10, 2027), 100.00));
    OpenDialog("Single");
    Field<QCheckBox>(ids::kConfirmEach)->setChecked(true);
    // Queued ahead of RunWith's own answers, because this warning comes before the backup
    // question.
    presenter_->Answer(vor::kAnswerOk);  // 9342, the print manager warning
    // No says that check 1001 did not print well, OK takes the notice that it will be voided, and
    // Yes accepts the reprint as 1002.
    RunWith({vor::kAnswerNo, vor::kAnswerOk, vor::kAnswerYes});
    QCOMPARE(Messages(),
             (std::vector<int>{ids::kPrintManagerOff, ids::kBackupRecommended, ids::kReadyToPrint,
                               ids::kCheckPrinted, ids::kWillBeVoided, ids::kCheckPrinted,
                               ids::kTextRunDone}));
    QVERIFY(presenter_->Requests()[3].text.contains(QStringLiteral("1001 - A Power")));
    QVERIFY(presenter_->Requests()[5].text.contains(QStringLiteral("1002 - A Power")));
    // The spoiled number stays in the history as a cleared VOID item of 0.00 with the company as
    // its description, so no number is left without a record.
    QCOMPARE(History(),
             (QStringList{"1-1001|1|VOID|0.00|A Power|1", "1-1002|1|A Power|100.00|Invoice A|0"}));
    QCOMPARE(masterstest::ReadBank(1).highRegularCheck, 1002);
    QCOMPARE(PdfText(dialog_->outputPath()).count(QStringLiteral("A Power")) >= 2, true);
  }

  void CancelConfirmModeThenAbortFails() {
    WriteMasters();
    WriteForm("Single", 1);
    WriteAndMark(Bill("A Power", Day(1, 10, 2027), 100.00));
    OpenDialog("Single");
    Field<QCheckBox>(ids::kConfirmEach)->setChecked(true);
    presenter_->Answer(vor::kAnswerOk);
    // Cancel, keep confirm mode (No), abort (Yes), then the restore question: No.
    RunWith({vor::kAnswerCancel, vor::kAnswerNo, vor::kAnswerYes, vor::kAnswerNo});
    QCOMPARE(selection_.runFailed, int16_t(1));
    QCOMPARE(dialog_->result(), int(QDialog::Rejected));
    // The check had been sent to the output but was not confirmed, so nothing was posted for it.
    QCOMPARE(History(), QStringList());
    QCOMPARE(Messages().back(), ids::kChecksNotPrinted);
  }

  // January 31 -> February 28 -> March 31 -> April 30 -> May 31, the late date 10 days after.
  void RecurringChainKeepsTheMonthEnd() {
    WriteMasters();
    WriteForm("None", 0);
    // The last day of a 31-day month shows whether the day is kept: adding a month to 02/28 would
    // give 03/28, while the chain must return to 03/31.
    InvoiceRecord first = Bill("A Power", Day(1, 31, 2027), 50.00);
    first.recurring = 1;
    first.lateDate = Day(2, 10, 2027);
    first.lateAmount = 55.00;
    WriteAndMark(first);
    // Each late date is 10 days after its own due date: 02/28 gives 03/10 and 03/31 gives 04/10.
    const QStringList expected{"02/28/2027 03/10/2027", "03/31/2027 04/10/2027",
                               "04/30/2027 05/10/2027", "05/31/2027 06/10/2027"};
    for (const QString& next : expected) {
      OpenDialog("None");
      RunWith();
      QCOMPARE(selection_.runFailed, int16_t(0));
      InvoiceRecord bill{};
      QCOMPARE(STARTINV(&bill, 0, 0), int16_t(0));
      QCOMPARE(FormatDate(bill.dueDate) + " " + FormatDate(bill.lateDate), next);
      QCOMPARE(bill.recurring, int16_t(1));
      QCOMPARE(bill.sequence, int16_t(1));
      QCOMPARE(FormatAmount(bill.amountDue), QStringLiteral("50.00"));
      QCOMPARE(Bills().size(), 1);
      // A new selection for each round, as the last one still holds the bill just paid. MarkBill
      // is called directly because the run itself wrote the next bill; WriteAndMark would write it
      // again and raise the company's due figures twice.
      selection_ = vor::paying::PaySelection{};
      selection_.selectionRound = 1;
      QVERIFY(vor::paying::MarkBill(nullptr, selection_, bill, bill.amountDue));
    }
    const CompanyRecord company = *masterstest::ReadCompany(QStringLiteral("A Power"));
    // Four payments of 50.00 were made, yet one bill stays due, because each run replaces the paid
    // bill with the next month's.
    QCOMPARE(FormatAmount(company.currentDueAmount), QStringLiteral("50.00"));
    QCOMPARE(company.currentDueCount, int16_t(1));
    QCOMPARE(History().size(), 4);
  }

  void DisputedBillStaysAsItsRemainder() {
    WriteMasters();
    WriteForm("None", 0);
    InvoiceRecord bill = Bill("A Power", Day(1, 10, 2027), 100.00);
    bill.disputedAmount = 30.00;
    bill.disputeDate = Day(1, 5, 2027);
    bill.recurring = 1;
    // Pays 100.00 less the 30.00 in dispute.
    WriteAndMark(bill, 70.00);
    OpenDialog("None");
    RunWith();
    QCOMPARE(selection_.runFailed, int16_t(0));
    QCOMPARE(History(), QStringList{"1-1001|1|A Power|70.00|Invoice A|0"});
    QStringList bills = Bills();
    QCOMPARE(bills.size(), 2);  // the remainder and next month's occurrence
    // The remainder keeps its date and sequence but no longer recurs; the next month's bill
    // carries the chain on, so there is only one chain.
    QVERIFY(bills.contains(QStringLiteral("A Power 01/10/2027 1 30.00 0")));
    const CompanyRecord company = *masterstest::ReadCompany(QStringLiteral("A Power"));
    // 100 due, 70 paid: 30 of this bill and next month's 100.
    QCOMPARE(FormatAmount(company.currentDueAmount), QStringLiteral("130.00"));
  }

  // The output fails at the third check: two checks posted with their bank figures, nothing for
  // the third, and the restore question answered No.
  void OutputFailingAtTheThirdCheckKeepsWhatWasPrinted() {
    WriteMasters();
    WriteForm("Single", 1);
    // A page goes out when the next one begins: the disk fills while the third check is printed,
    // halfway between what a job of such checks has written after two and after three of them.
    qint64 written[3] = {};
    {
      QBuffer probe;
      probe.open(QIODevice::WriteOnly);
      const CheckFormRecord form = Form("Single", 1);
      int32_t v1 = 0, v2 = 0;
      const int16_t handle = vor::printutil::OpenChecksToDevice(form, &probe, &v1, &v2);
      QVERIFY(handle > 0);
      // Uses the names, amounts and numbers that the first three checks of the real run will have,
      // so the sizes come out close to those of that run.
      for (int i = 0; i < 3; ++i) {
        CheckPrintData check{};
        check.checkNumber = 1001 + i;
        check.checkDate = Day(1, 20, 2027);
        check.amount = 10.0 * (i + 1);
        std::strcpy(check.payToName, i < 2 ? "A Power" : "C Phone");
        std::strcpy(check.addressLine1, "1 Main Street");
        std::strcpy(check.city, "Springfield");
        std::strcpy(check.memo, i < 2 ? "Invoice A" : "Invoice C");
        QCOMPARE(PRINT1UP(handle, &form, &check, v1, v2), int16_t(1));
        // Taken before the job is closed, so it counts only what has reached the device while the
        // checks are being printed.
        written[i] = probe.size();
      }
      (void)CLOSECHECKS(handle);
    }
    // With equal sizes no limit could lie between the second and the third check.
    QVERIFY(written[2] > written[1]);
    // If the job had written 10,000 bytes after two checks and 14,000 after three, the limit would
    // be 12,000, leaving 2,000 to spare on both sides for small differences from the real run.
    const qint64 twoChecks = (written[1] + written[2]) / 2;
    auto device = std::make_shared<FillingDevice>(twoChecks);
    device->open(QIODevice::WriteOnly);
    // The opener holds a share in the device and so keeps it alive until cleanup resets the
    // opener.
    vor::paying::SetCheckJobOpener(
        [device](const CheckFormRecord& form, int32_t* v1, int32_t* v2) -> int16_t {
          return vor::printutil::OpenChecksToDevice(form, device.get(), v1, v2);
        });
    // Each bill gets a check of its own, even two for one company: A Power takes 1001 and 1002,
    // and the first bill of C Phone is the third check, where the output fails.
    WriteAndMark(Bill("A Power", Day(1, 10, 2027), 10.00));
    WriteAndMark(Bill("A Power", Day(1, 11, 2027), 20.00));
    WriteAndMark(Bill("C Phone", Day(1, 12, 2027), 30.00));
    WriteAndMark(Bill("C Phone", Day(1, 13, 2027), 40.00));
    OpenDialog("Single");
    // The backup taken, the output's error, then the restore question: No.
    presenter_->Answer({vor::kAnswerYes, vor::kAnswerYes, vor::kAnswerOk, vor::kAnswerNo});
    Click(ids::kOk);
    QCOMPARE(Messages(), (std::vector<int>{ids::kBackupRecommended, ids::kReadyToPrint,
                                           ids::kTextOutputFailed, ids::kChecksNotPrinted}));
    QCOMPARE(presenter_->Requests().back().secondTextNumber, ids::kRestoreNow);
    QCOMPARE(selection_.runFailed, int16_t(1));
    QCOMPARE(dialog_->result(), int(QDialog::Rejected));
    QVERIFY(Messages().back() == ids::kChecksNotPrinted);
    // Checks are posted one at a time, so the two that were printed stay posted when the third
    // fails.
    QCOMPARE(History(), (QStringList{"1-1001|1|A Power|10.00|Invoice A|0",
                                     "1-1002|1|A Power|20.00|Invoice A|0"}));
    const BankRecord bank = masterstest::ReadBank(1);
    // 5,000.00 less 10.00 and 20.00; the failed check of 30.00 is not taken off, and the high
    // number stays at 1002.
    QCOMPARE(FormatAmount(bank.balance), QStringLiteral("4,970.00"));
    QCOMPARE(bank.highRegularCheck, 1002);
    QCOMPARE(FormatAmount(bank.checksThisMonth), QStringLiteral("30.00"));
    // Both bills of C Phone are still open: the one whose check failed and the one the run never
    // reached.
    QCOMPARE(Bills(),
             (QStringList{"C Phone 01/12/2027 1 30.00 0", "C Phone 01/13/2027 1 40.00 0"}));
    const CompanyRecord c = *masterstest::ReadCompany(QStringLiteral("C Phone"));
    QCOMPARE(FormatAmount(c.currentDueAmount), QStringLiteral("70.00"));
    QCOMPARE(FormatAmount(masterstest::StoredCategory(kUtilities).thisMonthTotal),
             QStringLiteral("30.00"));
  }

  // Inside the Pay Bills window's transaction, as the program runs it: the backup is taken, the
  // output fails at the first check and the restore question is answered Yes.
  void RestoreAfterAFailureInsideTheWindowsTransaction() {
    WriteMasters();
    WriteForm("Single", 1);
    WriteAndMark(Bill("A Power", Day(1, 10, 2027), 10.00));
    // A plain file takes the name of the output directory, so that directory cannot be made and
    // the output fails at the start.
    QFile blocker(store_->filePath(QStringLiteral("checks")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Begun after the masters and the bill are stored, so these are not part of the transaction
    // that the failed run and the restore have to deal with.
    QCOMPARE(vor::store::BeginStoreTransaction(), int16_t(0));
    OpenDialog("Single");
    presenter_->Answer({vor::kAnswerYes, vor::kAnswerYes, vor::kAnswerOk, vor::kAnswerYes});
    Click(ids::kOk);
    QCOMPARE(Messages(), (std::vector<int>{ids::kBackupRecommended, ids::kReadyToPrint,
                                           ids::kTextOutputFailed, ids::kChecksNotPrinted}));
    QCOMPARE(selection_.runFailed, int16_t(1));
    QCOMPARE(History(), QStringList());
    // After the restore the bill is there once, unpaid, and the bank has its full balance.
    QCOMPARE(Bills(), QStringList{"A Power 01/10/2027 1 10.00 0"});
    QCOMPARE(FormatAmount(masterstest::ReadBank(1).balance), QStringLiteral("5,000.00"));
    // Ends the transaction if it is still open, so that cleanup does not stop the store in the
    // middle of one.
    if (vor::store::InStoreTransaction()) (void)vor::store::CommitStoreTransaction();
  }

  void UnwritableOutputDirectoryFailsBeforeAnyPosting() {
    WriteMasters();
    WriteForm("Single", 1);
    QFile blocker(store_->filePath(QStringLiteral("checks")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WriteAndMark(Bill("A Power", Day(1, 10, 2027), 10.00));
    OpenDialog("Single");
    // OK takes the output error and No declines the restore, so the unchanged figures below come
    // from the run having posted nothing, not from a backup.
    RunWith({vor::kAnswerOk, vor::kAnswerNo});
    QCOMPARE(selection_.runFailed, int16_t(1));
    QCOMPARE(History(), QStringList());
    QCOMPARE(masterstest::ReadBank(1).highRegularCheck, 1000);
  }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PrintChecksTest)
#include "print_checks_gui_test.moc"
