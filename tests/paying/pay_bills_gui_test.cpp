// Pay Bills (2000) and Select Bills To Pay (2100) on a real store: the marking test, pending
// recurring copies, Do Not Pay, the Cancel of one selection against Clear Selections, the 500-row
// limit, Pay... against the available funds, and the window's transaction.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../masters/masters_test_support.h"
#include "paying/pay_bills.h"
#include "paying/select_bills.h"
#include "shell/conversions.h"
#include "shell/grid_control.h"
#include "shell/record_text.h"
#include "store/transaction.h"

using masterstest::Control;

namespace {

// Expected lists rely on these names sorting Acme, Beta, Held: the store hands invoices back in
// key order, which begins with the company.
const QString kAcme = QStringLiteral("Acme Power");
const QString kBeta = QStringLiteral("Beta Water");
const QString kHeld = QStringLiteral("Held Phone");
const QString kUtilities = QStringLiteral("Utilities");
const QString kRent = QStringLiteral("Rent");
// The store is started with this date, so it is also the default cut-off, and due dates are
// written as offsets from it. Results do not depend on the real clock.
const QDate kToday(1995, 3, 15);

// A day number takes plain integer offsets, so Day(kToday) - 1 is yesterday and Day(kToday) + 1 is
// the first day past the cut-off.
DayNumber Day(const QDate& date) { return masterstest::Day(date.month(), date.day(), date.year()); }

// Builds a bill in memory; nothing is stored until Write. Zero-initialising leaves amountToPay and
// selectionRound at 0, the unmarked state, and one split carries the whole amount. Company, due
// date and sequence together identify a bill, so two bills of one company on one day need
// different sequences.
InvoiceRecord Bill(const QString& company, DayNumber due, double amount, int16_t sequence = 1) {
  InvoiceRecord bill{};
  ToRecordText(company, bill.companyName);
  bill.dueDate = due;
  bill.sequence = sequence;
  bill.amountDue = amount;
  ToRecordText(kUtilities, bill.splits[0].splitCategory);
  bill.splits[0].splitAmount = amount;
  // Starting at 1 lets MarkingTest show that a bill it expects to be skipped was not rewritten:
  // its count must still be 1 afterwards.
  bill.changeCount = 1;
  return bill;
}

// Fills in just the three key fields and lets READINV load the rest. Any non-zero status gives an
// empty result. Most callers dereference the result directly, so they may only ask for a bill they
// have written.
std::optional<InvoiceRecord> Stored(const QString& company, DayNumber due, int16_t sequence = 1) {
  InvoiceRecord bill{};
  ToRecordText(company, bill.companyName);
  bill.dueDate = due;
  bill.sequence = sequence;
  if (READINV(&bill, 0) != 0) return std::nullopt;
  return bill;
}

// Every invoice as "company date seq pay round", key order.
QStringList Marks() {
  QStringList marks;
  InvoiceRecord bill{};
  for (int16_t status = STARTINV(&bill, 0, 0); status == 0; status = NEXTINV(&bill, 0, 0)) {
    // The two-string arg fills %1 and %2 in one pass; each later arg then takes the lowest number
    // left. A bill marked in round 1 reads "Acme Power <date> 1 80.00 1", an unmarked one ends in
    // "0.00 0".
    marks << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(FromRecordText(bill.companyName), FormatDate(bill.dueDate))
                 .arg(bill.sequence)
                 .arg(FormatAmount(bill.amountToPay))
                 .arg(bill.selectionRound);
  }
  return marks;
}

// Every invoice's bytes in key order.
std::vector<QByteArray> InvoiceBytes() {
  // Whole records also reveal changes in fields that Marks leaves out, such as the split amounts
  // and changeCount.
  std::vector<QByteArray> records;
  InvoiceRecord bill{};
  for (int16_t status = STARTINV(&bill, 0, 0); status == 0; status = NEXTINV(&bill, 0, 0)) {
    records.push_back(masterstest::Bytes(bill));
  }
  return records;
}

QPushButton* Button(QWidget* window, int id) {
  // Reaches into a window passed by the caller, here the selection dialog, whereas the
  // one-argument Control of the fixture looks in the window under test. In the dialog 1 is OK, 2
  // is Cancel and 2105 is Do Not Pay.
  return masterstest::Control<QPushButton>(window, id);
}

}  // namespace

// The tests write masters and bills first and open the window afterwards, because the open window
// holds a store transaction until it is cancelled, completed or destroyed. QObject has to stay the
// first base class for moc to accept the class.
class PayBillsTest : public QObject, public masterstest::WindowTest<CVor20Form> {
  Q_OBJECT

 private:
  // Available funds follow from the arguments: a balance of 100.00 with overdraft gives 100 + 500
  // = 600.00, without it 100.00. A QVERIFY that fails here leaves only this helper; the calling
  // test is marked failed but runs on.
  void WriteMasters(bool overdraft = false, double balance = 1000.00) {
    QVERIFY(masterstest::Write(masterstest::NewCompany(kAcme)));
    QVERIFY(masterstest::Write(masterstest::NewCompany(kBeta)));
    CompanyRecord held = masterstest::NewCompany(kHeld);
    held.onHold = 1;
    QVERIFY(masterstest::Write(held));
    QVERIFY(masterstest::WriteCategory(kUtilities, 2));
    QVERIFY(masterstest::WriteCategory(kRent, 2));
    // Number and name together make the text "1-First National" that the bank list shows.
    BankRecord bank = masterstest::MakeBank(1, "First National");
    bank.balance = balance;
    bank.overdraftAllowed = overdraft ? 1 : 0;
    bank.maxOverdraft = overdraft ? 500.00 : 0;
    // PayChecksFunds expects this number to reach the check run as lastCheckNumber.
    bank.highRegularCheck = 1041;
    QVERIFY(masterstest::Write(bank));
  }
  void Write(const InvoiceRecord& bill) {
    // The cast allows temporaries such as Bill(...) to be passed although WRITEINV takes a
    // non-const pointer. QCOMPARE needs both sides of the same type, hence int16_t(0).
    QCOMPARE(WRITEINV(const_cast<InvoiceRecord*>(&bill)), int16_t(0));
  }

  // Select... with the filters, the dialog's rows read and the dialog answered by act (OK when
  // act is null).
  QStringList SelectWith(const QString& company, const QString& category,
                         const std::function<void(CVor21Dialog&)>& act = nullptr) {
    masterstest::Pick(Control<QComboBox>(2001), company);
    masterstest::Pick(Control<QComboBox>(2002), category);
    QStringList rows;
    // The click does not return while the modal dialog is up, so the dialog has to be read and
    // answered from the second callback.
    const bool ran = vortest::RunWithModal(
        [this] { QTest::mouseClick(Control<QPushButton>(2008), Qt::LeftButton); },
        [&rows, &act](QDialog& dialog) {
          // The cast is unchecked: the modal dialog opened by the click must be a CVor21Dialog.
          auto& select = static_cast<CVor21Dialog&>(dialog);
          GridControl* grid = select.grid();
          // Grid rows count from 1. Column 4 holds the company and column 2 the amount to pay,
          // giving entries like "Acme Power|100.00". Rows are read before act runs, so the result
          // shows what the dialog opened with even if act drops a row or cancels.
          for (int row = 1; row <= grid->RowCount(); ++row) {
            rows << grid->CellText(row, 4) + "|" + grid->CellText(row, 2);
          }
          if (act) {
            // An act callback has to close the dialog itself, since OK is pressed only when no
            // callback was given.
            act(select);
          } else {
            Button(&dialog, 1)->click();
          }
        });
    // Keeps a dialog that never appeared apart from one that opened without rows, which returns an
    // empty list and is what the unmarked cases expect.
    if (!ran) rows << QStringLiteral("(no dialog)");
    return rows;
  }

 private slots:
  // Qt Test calls init and cleanup around each data row as well as each plain test, so no marks
  // carry over from one row to the next.
  void init() { QVERIFY(StartStore({.today = kToday})); }
  void cleanup() { QCOMPARE(StopStore(), QStringList()); }

  void OpensWithListsAndTransaction() {
    WriteMasters();
    // Set before the window opens, so that the bank and its balance can be checked as they stand
    // on opening.
    store_->document().currentBank = QStringLiteral("1-First National");
    OpenWindow();
    // The company on hold was written to the store too, but must be missing from the list. The
    // "All" entry comes last and is the initial choice.
    QCOMPARE(masterstest::Entries(Control<QComboBox>(2001)),
             (QStringList{kAcme, kBeta, "All Companies"}));
    QCOMPARE(Control<QComboBox>(2001)->currentText(), QStringLiteral("All Companies"));
    QCOMPARE(masterstest::Entries(Control<QComboBox>(2002)),
             (QStringList{kRent, kUtilities, "All Categories"}));
    QCOMPARE(Control<QLineEdit>(2003)->text(), FormatDate(Day(kToday)));
    QCOMPARE(Control<QComboBox>(2004)->currentText(), QStringLiteral("1-First National"));
    QCOMPARE(Control<QLineEdit>(2005)->text(), QStringLiteral("1,000.00"));
    QVERIFY(window_->inTransaction());
  }

  // Each row describes one bill of 100.00 and the filters used on it. Zero in late or disputed
  // means the bill has no such amount, and lateOffset then has no effect.
  void MarkingTest_data() {
    QTest::addColumn<QString>("companyFilter");
    QTest::addColumn<QString>("categoryFilter");
    QTest::addColumn<QString>("company");
    QTest::addColumn<int>("dueOffset");  // days after the cut-off (today)
    QTest::addColumn<double>("late");
    QTest::addColumn<int>("lateOffset");
    QTest::addColumn<double>("disputed");
    QTest::addColumn<bool>("holdRemainder");
    QTest::addColumn<bool>("split");      // 60 Utilities and 40 Rent
    QTest::addColumn<QString>("marked");  // the amountToPay stored, "" when not marked
    const QString all = QStringLiteral("All Companies");
    const QString allCategories = QStringLiteral("All Categories");
    QTest::newRow("due on the cut-off day")
        << all << allCategories << kAcme << 0 << 0.0 << 0 << 0.0 << false << false << "100.00";
    QTest::newRow("due a day after the cut-off")
        << all << allCategories << kAcme << 1 << 0.0 << 0 << 0.0 << false << false << "";
    // A late date before today replaces the amount: 120.00 is paid instead of 100.00. In the next
    // row the late date is today itself, which does not count yet, so 100.00 stands.
    QTest::newRow("late amount since yesterday")
        << all << allCategories << kAcme << -5 << 120.0 << -1 << 0.0 << false << false << "120.00";
    QTest::newRow("late amount from today")
        << all << allCategories << kAcme << -5 << 120.0 << 0 << 0.0 << false << false << "100.00";
    // The undisputed part is paid, 100 - 30 = 70.00. The flag in the data is the opposite of Pay
    // Remainder: true in the next row holds the whole bill back, and nothing is marked.
    QTest::newRow("disputed with Pay Remainder")
        << all << allCategories << kAcme << 0 << 0.0 << 0 << 30.0 << false << false << "70.00";
    QTest::newRow("disputed without Pay Remainder")
        << all << allCategories << kAcme << 0 << 0.0 << 0 << 30.0 << true << false << "";
    QTest::newRow("company on hold under All Companies")
        << all << allCategories << kHeld << 0 << 0.0 << 0 << 0.0 << false << false << "";
    QTest::newRow("another company chosen")
        << kBeta << allCategories << kAcme << 0 << 0.0 << 0 << 0.0 << false << false << "";
    QTest::newRow("the company chosen")
        << kAcme << allCategories << kAcme << 0 << 0.0 << 0 << 0.0 << false << false << "100.00";
    // Rent sits in the second split, so the match must look past the first. The category only
    // decides whether the bill qualifies; the full 100.00 is marked, not Rent's 40.00.
    QTest::newRow("category of the second split slot")
        << all << kRent << kAcme << 0 << 0.0 << 0 << 0.0 << false << true << "100.00";
    QTest::newRow("category not in the bill")
        << all << kRent << kAcme << 0 << 0.0 << 0 << 0.0 << false << false << "";
    QTest::newRow("All Categories ignores the split")
        << all << allCategories << kAcme << 0 << 0.0 << 0 << 0.0 << false << true << "100.00";
  }
  void MarkingTest() {
    QFETCH(QString, companyFilter);
    QFETCH(QString, categoryFilter);
    QFETCH(QString, company);
    QFETCH(int, dueOffset);
    QFETCH(double, late);
    QFETCH(int, lateOffset);
    QFETCH(double, disputed);
    QFETCH(bool, holdRemainder);
    QFETCH(bool, split);
    QFETCH(QString, marked);
    WriteMasters();
    const DayNumber due = Day(kToday) + dueOffset;
    InvoiceRecord bill = Bill(company, due, 100.00);
    if (late != 0) {
      bill.lateAmount = late;
      bill.lateDate = Day(kToday) + lateOffset;
    }
    if (disputed != 0) {
      bill.disputedAmount = disputed;
      bill.disputeDate = Day(kToday) - 10;
      bill.holdRemainder = holdRemainder ? 1 : 0;
    }
    if (split) {
      // The two splits still add up to the 100.00 due.
      bill.splits[0].splitAmount = 60.00;
      ToRecordText(kRent, bill.splits[1].splitCategory);
      bill.splits[1].splitAmount = 40.00;
    }
    Write(bill);
    OpenWindow();
    const QStringList rows = SelectWith(companyFilter, categoryFilter);
    const InvoiceRecord stored = *Stored(company, due);
    if (marked.isEmpty()) {
      // An empty list means the dialog did open, but with no rows. The untouched round and change
      // count then show that the record was left alone.
      QCOMPARE(rows, QStringList());
      QCOMPARE(stored.selectionRound, int16_t(0));
      QCOMPARE(stored.changeCount, int16_t(1));
      QCOMPARE(window_->selection().billsSelected, int16_t(0));
    } else {
      // The same amount must appear in the dialog, in the stored record and in the window's total.
      // In the unsplit cases the stored split follows it too, so a late bill's split becomes
      // 120.00 and a disputed one's 70.00.
      QCOMPARE(rows, QStringList{company + "|" + marked});
      QCOMPARE(FormatAmount(stored.amountToPay), marked);
      QCOMPARE(stored.selectionRound, int16_t(1));
      QCOMPARE(window_->selection().billsSelected, int16_t(1));
      QCOMPARE(Control<QLineEdit>(2006)->text(), marked);
      // A single category carries the whole payment.
      if (!split) QCOMPARE(FormatAmount(stored.splits[0].splitAmount), marked);
    }
    QCOMPARE(Messages(), std::vector<int>{});
  }

  // A recurring bill marked gets its pending next occurrence; Cancel of the dialog removes it.
  void PendingCopyAndCancelOfTheDialog() {
    WriteMasters();
    InvoiceRecord bill = Bill(kAcme, Day(kToday) - 3, 80.00);
    bill.recurring = 1;
    Write(bill);
    OpenWindow();
    const QString date = FormatDate(Day(kToday) - 3);
    // The answer has to be ready before the dialog opens, because cancelling it asks question 9316
    // from inside SelectWith.
    presenter_->Answer(vor::kAnswerYes);
    SelectWith(QStringLiteral("All Companies"), QStringLiteral("All Categories"),
               [&date](CVor21Dialog& dialog) {
                 // The marks are already in the store while the dialog is open. The pending copy
                 // carries sequence -1 and round -1 with nothing to pay, and sorts ahead of the
                 // bill it came from.
                 QCOMPARE(Marks(), (QStringList{kAcme + " " + date + " -1 0.00 -1",
                                                kAcme + " " + date + " 1 80.00 1"}));
                 Button(&dialog, 2)->click();
               });
    QCOMPARE(Messages(), std::vector<int>{9316});
    QCOMPARE(Marks(), QStringList{kAcme + " " + date + " 1 0.00 0"});
    QCOMPARE(window_->selection().billsSelected, int16_t(0));
    // With nothing selected the total is blank rather than 0.00.
    QCOMPARE(Control<QLineEdit>(2006)->text(), QString());
  }

  // The second Select... adds to the totals; its Cancel removes only what it marked. A bill
  // dropped with Do Not Pay is not marked again; Clear Selections resets everything.
  void SelectionsTwiceDoNotPayAndClear() {
    WriteMasters();
    const DayNumber due = Day(kToday) - 1;
    Write(Bill(kAcme, due, 10.00));
    Write(Bill(kBeta, due, 20.00));
    InvoiceRecord recurring = Bill(kBeta, due, 5.00, 2);
    recurring.recurring = 1;
    Write(recurring);
    OpenWindow();
    const QString date = FormatDate(due);
    // Round 1 marks Acme alone. The later rounds build on it, and the round number stored in a
    // bill tells which Select... marked it.
    QCOMPARE(SelectWith(kAcme, QStringLiteral("All Categories")), QStringList{kAcme + "|10.00"});
    presenter_->Answer(vor::kAnswerYes);
    QCOMPARE(SelectWith(QStringLiteral("All Companies"), QStringLiteral("All Categories"),
                        [](CVor21Dialog& dialog) {
                          // The dialog also lists what earlier rounds marked: Acme's bill from
                          // round 1 plus Beta's two new ones.
                          QCOMPARE(dialog.grid()->RowCount(), 3);
                          Button(&dialog, 2)->click();
                        }),
             (QStringList{kAcme + "|10.00", kBeta + "|20.00", kBeta + "|5.00"}));
    // Only the bills of round 2 go back to 0; Acme keeps round 1 and its 10.00. The totals below
    // return to that single bill as well.
    QCOMPARE(Marks(),
             (QStringList{kAcme + " " + date + " 1 10.00 1", kBeta + " " + date + " 1 0.00 0",
                          kBeta + " " + date + " 2 0.00 0"}));
    QCOMPARE(window_->selection().amountSelected, 10.00);
    QCOMPARE(window_->selection().billsSelected, int16_t(1));

    // Third selection: Beta's recurring bill (row 3) dropped, its pending copy with it.
    SelectWith(QStringLiteral("All Companies"), QStringLiteral("All Categories"),
               [](CVor21Dialog& dialog) {
                 dialog.grid()->SetActiveRow(3);
                 // Do Not Pay works on the active row, so the row is set first. The total falls
                 // from 10 + 20 + 5 = 35.00 to 30.00.
                 Button(&dialog, 2105)->click();
                 QCOMPARE(dialog.grid()->RowCount(), 2);
                 QCOMPARE(masterstest::Control<QLineEdit>(&dialog, 2102)->text(),
                          QStringLiteral("30.00"));
                 Button(&dialog, 1)->click();
               });
    // Beta's first bill carries round 3, so the cancelled round 2 was not reused. The dropped bill
    // keeps -3 with nothing to pay, which sets it apart from a bill that was never marked and
    // keeps the next Select... from taking it. The bank shows 1000 - 30 = 970.00.
    QCOMPARE(Marks(),
             (QStringList{kAcme + " " + date + " 1 10.00 1", kBeta + " " + date + " 1 20.00 3",
                          kBeta + " " + date + " 2 0.00 -3"}));
    QCOMPARE(Control<QLineEdit>(2006)->text(), QStringLiteral("30.00"));
    QCOMPARE(Control<QLineEdit>(2007)->text(), QStringLiteral("970.00"));
    // The dropped bill stays out.
    QCOMPARE(SelectWith(QStringLiteral("All Companies"), QStringLiteral("All Categories")),
             (QStringList{kAcme + "|10.00", kBeta + "|20.00"}));

    // Command 57632 is Clear Selections, and it asks 9311 each time. No must leave both bills
    // selected; Yes clears them.
    presenter_->Answer(vor::kAnswerNo);
    window_->onCommand(57632);
    QCOMPARE(window_->selection().billsSelected, int16_t(2));
    presenter_->Answer(vor::kAnswerYes);
    window_->onCommand(57632);
    QCOMPARE(Messages(), (std::vector<int>{9316, 9311, 9311}));
    // The -3 of the dropped bill is reset too, so it no longer counts as refused. The round
    // counter returns to 0 and the bank list is left without a choice.
    QCOMPARE(Marks(),
             (QStringList{kAcme + " " + date + " 1 0.00 0", kBeta + " " + date + " 1 0.00 0",
                          kBeta + " " + date + " 2 0.00 0"}));
    QCOMPARE(window_->selection().selectionRound, int16_t(0));
    QCOMPARE(Control<QComboBox>(2004)->currentIndex(), -1);
  }

  void DoNotPayWithoutRow() {
    WriteMasters();
    Write(Bill(kAcme, Day(kToday), 10.00));
    OpenWindow();
    SelectWith(QStringLiteral("All Companies"), QStringLiteral("All Categories"),
               [](CVor21Dialog& dialog) {
                 // Row 0 means no active row. Do Not Pay then reports 9317 and drops nothing, so
                 // OK still returns the one bill.
                 dialog.grid()->SetActiveRow(0);
                 Button(&dialog, 2105)->click();
                 Button(&dialog, 1)->click();
               });
    QCOMPARE(Messages(), std::vector<int>{9317});
    QCOMPARE(window_->selection().billsSelected, int16_t(1));
  }

  void FiveHundredRows() {
    WriteMasters();
    const DayNumber first = Day(kToday) - 600;
    // Due dates run from 600 to 99 days before today, so the cut-off excludes none of them. Each
    // date is used once, which lets sequence 1 repeat without a key clash.
    for (int i = 0; i < 502; ++i) Write(Bill(kAcme, first + i, 1.00));
    OpenWindow();
    int rows = 0;
    SelectWith(QStringLiteral("All Companies"), QStringLiteral("All Categories"),
               [&rows](CVor21Dialog& dialog) {
                 rows = dialog.grid()->RowCount();
                 Button(&dialog, 1)->click();
               });
    QCOMPARE(rows, 500);
    // The 501st is marked and counted but not shown; the 502nd is left alone.
    QCOMPARE(window_->selection().billsSelected, int16_t(501));
    // 501 bills of 1.00 each, one more than the grid shows. Offsets start at 0, so first + 500 is
    // the 501st bill and first + 501 the 502nd.
    QCOMPARE(window_->selection().amountSelected, 501.00);
    QCOMPARE(Stored(kAcme, first + 500)->selectionRound, int16_t(1));
    QCOMPARE(Stored(kAcme, first + 501)->selectionRound, int16_t(0));
  }

  void PayChecksFunds_data() {
    QTest::addColumn<bool>("overdraft");
    QTest::addColumn<double>("selected");  // 0: nothing selected
    QTest::addColumn<int>("message");      // 0: Print Checks opens
    QTest::newRow("nothing selected") << true << 0.0 << 9312;
    // The limit is inclusive: 100 + 500 = 600.00 passes and 600.01 is refused. Without overdraft
    // the same holds at 100.00 and 100.01.
    QTest::newRow("balance and overdraft exactly") << true << 600.00 << 0;
    QTest::newRow("a cent over balance and overdraft") << true << 600.01 << 9313;
    QTest::newRow("over the balance without overdraft") << false << 100.01 << 9313;
    QTest::newRow("the balance without overdraft") << false << 100.00 << 0;
  }
  void PayChecksFunds() {
    QFETCH(bool, overdraft);
    QFETCH(double, selected);
    QFETCH(int, message);
    WriteMasters(overdraft, 100.00);
    if (selected != 0) Write(Bill(kAcme, Day(kToday), selected));
    int opened = 0;
    vor::paying::PaySelection handed;
    // The window is built here instead of through OpenWindow so that it gets a check-run callback.
    // The callback counts its calls and copies the selection, which lets the test inspect it after
    // Pay... returns.
    window_ = std::make_unique<CVor20Form>(
        store_->document(), [&](CVorDoc&, vor::paying::PaySelection& selection, QWidget*) {
          ++opened;
          handed = selection;
          return PrintChecksOutcome::kCancelled;
        });
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    if (selected != 0)
      SelectWith(QStringLiteral("All Companies"), QStringLiteral("All Categories"));
    QTest::mouseClick(Control<QPushButton>(2009), Qt::LeftButton);
    QCOMPARE(Messages(), message == 0 ? std::vector<int>{} : std::vector<int>{message});
    QCOMPARE(opened, message == 0 ? 1 : 0);
    if (message == 0) {
      // The check number and balance handed over come from the bank record written by
      // WriteMasters.
      QCOMPARE(handed.lastCheckNumber, 1041);
      QCOMPARE(handed.bankBalance, 100.00);
      QCOMPARE(handed.bankText, QStringLiteral("1-First National"));
      // Print Checks cancelled: the window and its marks stay.
      QVERIFY(window_->inTransaction());
      QCOMPARE(Stored(kAcme, Day(kToday))->selectionRound, int16_t(1));
    }
  }

  // Without the check run Pay... says so and keeps the window as it was.
  void PayWithoutCheckRun() {
    WriteMasters();
    Write(Bill(kAcme, Day(kToday), 10.00));
    OpenWindow();
    SelectWith(QStringLiteral("All Companies"), QStringLiteral("All Categories"));
    QTest::mouseClick(Control<QPushButton>(2009), Qt::LeftButton);
    // 10.00 is well within the balance of 1,000.00, so the funds check passes and this message
    // concerns the check run alone.
    QCOMPARE(Messages(), std::vector<int>{62312});
    QVERIFY(window_->inTransaction());
  }

  // A completed run ends the window with a check hint; a failed one resets every mark first.
  void CheckRunEnds_data() {
    QTest::addColumn<bool>("fails");
    QTest::newRow("completed") << false;
    QTest::newRow("failed") << true;
  }
  void CheckRunEnds() {
    QFETCH(bool, fails);
    WriteMasters();
    Write(Bill(kAcme, Day(kToday), 10.00));
    // Created before the window so that hints sent during the run are recorded.
    masterstest::HintRecorder recorder(store_->document());
    window_ = std::make_unique<CVor20Form>(
        store_->document(), [fails](CVorDoc&, vor::paying::PaySelection& selection, QWidget*) {
          // The selection is passed by reference, so the flag reaches the window along with the
          // outcome.
          if (fails) selection.runFailed = 1;
          return fails ? PrintChecksOutcome::kFailed : PrintChecksOutcome::kCompleted;
        });
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    SelectWith(QStringLiteral("All Companies"), QStringLiteral("All Categories"));
    QTest::mouseClick(Control<QPushButton>(2009), Qt::LeftButton);
    QVERIFY(!window_->inTransaction());
    QVERIFY(!vor::store::InStoreTransaction());
    // The emptiness test comes first because back() on an empty vector is undefined. Only the last
    // hint received is examined.
    const bool hinted = !recorder.received.empty() &&
                        std::holds_alternative<CVorDocChkHint>(recorder.received.back().hint);
    QCOMPARE(hinted, !fails);
    // The callback itself pays nothing, so after a completed run the mark of round 1 is still
    // there, while a failed run has put it back to 0.
    QCOMPARE(Stored(kAcme, Day(kToday))->selectionRound, int16_t(fails ? 0 : 1));
  }

  // Cancel resets every mark and commits; a window that goes without Cancel (the program killed)
  // leaves the files as they were when it opened.
  void CancelAndAbandon_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("Cancel") << true;
    QTest::newRow("destroyed without Cancel") << false;
  }
  void CancelAndAbandon() {
    QFETCH(bool, cancel);
    WriteMasters();
    InvoiceRecord bill = Bill(kAcme, Day(kToday), 10.00);
    // Marking a recurring bill adds a second record, so both endings have to remove a record as
    // well as restore fields.
    bill.recurring = 1;
    Write(bill);
    // Taken before the window opens its transaction, as the state that an abandoned window must
    // return to.
    const std::vector<QByteArray> before = InvoiceBytes();
    OpenWindow();
    SelectWith(QStringLiteral("All Companies"), QStringLiteral("All Categories"));
    QCOMPARE(Marks().size(), qsizetype(2));
    if (cancel) {
      presenter_->Answer(vor::kAnswerYes);
      QTest::mouseClick(Control<QPushButton>(2), Qt::LeftButton);
      QCOMPARE(Messages(), std::vector<int>{9311});
      QVERIFY(!vor::store::InStoreTransaction());
      // The window goes first, so the marks read next are what Cancel committed: the pending copy
      // is gone and the bill is unmarked.
      window_.reset();
      QCOMPARE(Marks(), QStringList{kAcme + " " + FormatDate(Day(kToday)) + " 1 0.00 0"});
    } else {
      window_.reset();
      QVERIFY(!vor::store::InStoreTransaction());
      // Comparing bytes is stricter than comparing marks: undoing the transaction must also bring
      // back changeCount and the splits.
      QVERIFY(InvoiceBytes() == before);
    }
  }

  void BadCutoffDate() {
    WriteMasters();
    OpenWindow();
    masterstest::Retype(Control<QLineEdit>(2003), QStringLiteral("13/45/1995"));
    QTest::mouseClick(Control<QPushButton>(2008), Qt::LeftButton);
    QCOMPARE(Messages(), std::vector<int>{9314});
    // The refused Select... puts the focus back on the cut-off field and uses up no round number.
    QCOMPARE(FocusName(), QStringLiteral("c2003"));
    QCOMPARE(window_->selection().selectionRound, int16_t(0));
  }
};

// Supplies main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PayBillsTest)
#include "pay_bills_gui_test.moc"
