// Select Bills To Pay - Show Details (2200) and - Show Categories (2300) on a real store: the
// amount shown and stored, the company's figures, the pending recurring copy following the mark
// and the recurrence, disputes that keep or end the payment, deletion, and the payment split; and
// the row and totals of Select Bills To Pay after a change.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../masters/masters_test_support.h"
#include "paying/pay_bill_categories.h"
#include "paying/pay_bill_detail.h"
#include "paying/pay_bills.h"
#include "shell/conversions.h"
#include "shell/grid_control.h"
#include "shell/record_text.h"

using masterstest::Control;

namespace {

const QString kAcme = QStringLiteral("Acme Power");
const QString kUtilities = QStringLiteral("Utilities");
const QString kRent = QStringLiteral("Rent");
// The date is fixed so that due dates, late dates and figures come out the same on every run;
// StartStore receives it as today.
const QDate kToday(1995, 3, 15);

DayNumber Today() { return masterstest::Day(kToday.month(), kToday.day(), kToday.year()); }

// A bill marked by selection 1 for its whole amount, with its company's due figures.
InvoiceRecord MarkedBill(double amount, bool recurring = false) {
  // The record starts zeroed, so the splits, late fields and disputed fields that a test does not
  // set are empty. Only split 0 is filled, and it carries the whole amount.
  InvoiceRecord bill{};
  ToRecordText(kAcme, bill.companyName);
  // Stored() rebuilds this same due date to find the bill again, so the two must change together.
  bill.dueDate = Today() - 2;
  bill.sequence = 1;
  bill.amountDue = amount;
  ToRecordText(kUtilities, bill.splits[0].splitCategory);
  bill.splits[0].splitAmount = amount;
  bill.recurring = recurring ? 1 : 0;
  bill.amountToPay = amount;
  bill.selectionRound = 1;
  // The count starts at 2 so that a save shows as 3 (SplitHalfAndRest) and a refused save still
  // shows 2 (SplitMustBalance).
  bill.changeCount = 2;
  return bill;
}

// Reads a bill by company name, due date and sequence. A nonzero status gives nullopt, which the
// tests use to show that a bill is gone; dereference the result directly only where the bill must
// exist. Sequence -1 is the pending recurring copy of bill 1.
std::optional<InvoiceRecord> Stored(int16_t sequence = 1) {
  InvoiceRecord bill{};
  ToRecordText(kAcme, bill.companyName);
  bill.dueDate = Today() - 2;
  bill.sequence = sequence;
  if (READINV(&bill, 0) != 0) return std::nullopt;
  return bill;
}

// Ends the whole run through qFatal when the id is not there or has another widget type, so
// callers can use the returned pointer without a test of their own.
template <typename T>
T* In(QWidget* dialog, int id) {
  T* control = masterstest::Control<T>(dialog, id);
  if (!control) qFatal("no control %d", id);
  return control;
}

}  // namespace

class BillChangesTest : public QObject, public masterstest::StoreTest {
  Q_OBJECT

 private:
  // Takes the bill by value, so WRITEINV works on a copy and the caller's record stays as it was.
  // The company is given one due bill with the bill's own date, whether or not a pending copy is
  // added later. A failing QVERIFY here leaves only this helper, not the test that called it.
  void Write(InvoiceRecord bill, double companyDue) {
    CompanyRecord company = masterstest::NewCompany(kAcme);
    company.currentDueAmount = companyDue;
    company.currentDueCount = 1;
    company.currentDueDate = bill.dueDate;
    QVERIFY(masterstest::Write(company));
    QVERIFY(masterstest::WriteCategory(kUtilities, 2));
    QVERIFY(masterstest::WriteCategory(kRent, 2));
    QCOMPARE(WRITEINV(&bill), int16_t(0));
  }

 private slots:
  // Qt Test runs init and cleanup around every data row, so each row begins with a new store and
  // no row sees the bills of another.
  void init() { QVERIFY(StartStore({.today = kToday})); }
  void cleanup() { QCOMPARE(StopStore(), QStringList()); }

  void ChangeBill_data() {
    QTest::addColumn<bool>("recurring");
    QTest::addColumn<bool>("late");       // 150.00 due since yesterday on the 120.00 bill
    QTest::addColumn<QString>("amount");  // typed into Amount Due, "" keeps what is shown
    QTest::addColumn<bool>("recurNow");
    QTest::addColumn<QString>("disputed");
    QTest::addColumn<bool>("payRemainder");
    QTest::addColumn<int>("answer");       // to the one question asked (0: none)
    QTest::addColumn<QString>("shown");    // Amount Due when the dialog opens
    QTest::addColumn<QString>("figures");  // bill: due pay round late; company: due disputed
    QTest::addColumn<bool>("pending");     // a pending copy afterwards
    // The stored bill has 120.00 due and 150.00 late. The dialog opens with 150.00, and the save
    // moves that into the amount due and sets the late amount to 0.00, so the company's due figure
    // goes from 120.00 to 150.00.
    QTest::newRow("late amount since yesterday becomes the amount due")
        << false << true << "" << false << "" << false << 0 << "150.00"
        << "150.00 150.00 1 0.00 | 150.00 0.00 0" << false;
    QTest::newRow("recurring made non-recurring: the pending copy goes")
        << true << false << "" << false << "" << false << 0 << "120.00"
        << "120.00 120.00 1 0.00 | 120.00 0.00 0" << false;
    QTest::newRow("made recurring: a pending copy is written")
        << false << false << "" << true << "" << false << 0 << "120.00"
        << "120.00 120.00 1 0.00 | 120.00 0.00 0" << true;
    // 100.00 is typed as due and 30.00 of it is disputed, so 100.00 - 30.00 = 70.00 stays marked
    // for payment in round 1. The company still owes the full 100.00, with 30.00 in one dispute.
    QTest::newRow("disputed with Pay Remainder: the rest is paid")
        << false << false << "100.00" << false << "30.00" << true << 0 << "120.00"
        << "100.00 70.00 1 0.00 | 100.00 30.00 1" << false;
    // The bill stays recurring, yet its pending copy must go: the dispute takes the bill out of
    // payment (pay 0.00, round 0), and the copy exists only while the bill is marked.
    QTest::newRow("disputed without Pay Remainder: no longer paid")
        << true << false << "100.00" << true << "30.00" << false << int(vor::kAnswerOk) << "120.00"
        << "100.00 0.00 0 0.00 | 100.00 30.00 1" << false;
  }
  void ChangeBill() {
    QFETCH(bool, recurring);
    QFETCH(bool, late);
    QFETCH(QString, amount);
    QFETCH(bool, recurNow);
    QFETCH(QString, disputed);
    QFETCH(bool, payRemainder);
    QFETCH(int, answer);
    QFETCH(QString, shown);
    QFETCH(QString, figures);
    QFETCH(bool, pending);
    InvoiceRecord bill = MarkedBill(120.00, recurring);
    if (late) {
      // Marking a late bill takes the late amount, so the payment and the split are 150.00 while
      // amountDue keeps 120.00.
      bill.lateAmount = 150.00;
      bill.lateDate = Today() - 1;
      bill.amountToPay = 150.00;
      bill.splits[0].splitAmount = 150.00;
    }
    Write(bill, 120.00);
    if (recurring) {
      // The copy shares the company and due date with the bill and differs in its sequence of -1,
      // the key that Stored(-1) looks up. Its round is the negative of the bill's, and it pays
      // nothing yet.
      InvoiceRecord copy = bill;
      copy.sequence = -1;
      copy.selectionRound = -1;
      copy.amountToPay = 0;
      copy.changeCount = 1;
      QCOMPARE(WRITEINV(&copy), int16_t(0));
    }
    // The answer has to be in place before the OK click below, because the question comes up
    // inside that click.
    if (answer != 0) presenter_->Answer(answer);
    CVor22Dialog dialog(store_->document(), *Stored());
    dialog.show();
    QCOMPARE(In<QLineEdit>(&dialog, 2204)->text(), shown);
    if (!amount.isEmpty()) masterstest::Retype(In<QLineEdit>(&dialog, 2204), amount);
    // The box already shows the stored state, so it is clicked only when the row wants the other
    // one.
    if (recurNow != recurring) In<QCheckBox>(&dialog, 2206)->click();
    if (!disputed.isEmpty()) {
      masterstest::Retype(In<QLineEdit>(&dialog, 2208), disputed);
      masterstest::Retype(In<QLineEdit>(&dialog, 2210), QStringLiteral("meter"));
      In<QCheckBox>(&dialog, 2209)->setChecked(payRemainder);
    }
    In<QPushButton>(&dialog, 2211)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Messages(), answer == 0 ? std::vector<int>{} : std::vector<int>{9320});
    const InvoiceRecord stored = *Stored();
    const CompanyRecord company = masterstest::StoredCompany(kAcme);
    // Each arg() call fills the lowest numbered markers still open, so the calls must stay in the
    // order of the markers. One string shows all seven figures when a row fails.
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 | %5 %6 %7")
                 .arg(FormatAmount(stored.amountDue), FormatAmount(stored.amountToPay))
                 .arg(stored.selectionRound)
                 .arg(FormatAmount(stored.lateAmount), FormatAmount(company.currentDueAmount),
                      FormatAmount(company.disputedAmount))
                 .arg(company.disputedCount),
             figures);
    QCOMPARE(Stored(-1).has_value(), pending);
    if (pending) {
      QCOMPARE(Stored(-1)->selectionRound, int16_t(-1));
      QCOMPARE(Stored(-1)->amountToPay, 0.0);
    }
  }

  void DeleteBill() {
    InvoiceRecord bill = MarkedBill(120.00, true);
    Write(bill, 120.00);
    InvoiceRecord copy = bill;
    copy.sequence = -1;
    copy.selectionRound = -1;
    QCOMPARE(WRITEINV(&copy), int16_t(0));
    presenter_->Answer(vor::kAnswerOk);
    CVor22Dialog dialog(store_->document(), *Stored());
    dialog.DeleteBill();
    QCOMPARE(Messages(), std::vector<int>{9303});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Deleting the marked bill takes its pending copy along. The company goes from 120.00 and one
    // bill to nothing due, and with no bill left its due date returns to 0.
    QVERIFY(!Stored(1));
    QVERIFY(!Stored(-1));
    const CompanyRecord company = masterstest::StoredCompany(kAcme);
    QCOMPARE(company.currentDueAmount, 0.0);
    QCOMPARE(company.currentDueCount, int16_t(0));
    QCOMPARE(company.currentDueDate, 0);
  }

  void SplitHalfAndRest() {
    InvoiceRecord bill = MarkedBill(100.00);
    bill.amountToPay = 70.00;
    Write(bill, 100.00);
    // The split divides the 70.00 to pay, not the 100.00 due. Typing 50 gives the first category
    // half, 35.00, and the check box gives Rent the remaining 70.00 - 35.00 = 35.00.
    CVor23Dialog dialog(store_->document(), *Stored(), 70.00);
    dialog.show();
    masterstest::Retype(In<QLineEdit>(&dialog, 2311), QStringLiteral("50"));
    masterstest::Pick(In<QComboBox>(&dialog, 2304), kRent);
    In<QCheckBox>(&dialog, 2316)->setChecked(true);
    In<QPushButton>(&dialog, 2319)->click();
    QCOMPARE(Messages(), std::vector<int>{});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const InvoiceRecord stored = *Stored();
    QCOMPARE(FromRecordText(stored.splits[0].splitCategory), kUtilities);
    QCOMPARE(stored.splits[0].splitAmount, 35.00);
    QCOMPARE(FromRecordText(stored.splits[1].splitCategory), kRent);
    QCOMPARE(stored.splits[1].splitAmount, 35.00);
    QCOMPARE(stored.changeCount, int16_t(3));
  }

  void SplitMustBalance() {
    Write(MarkedBill(100.00), 100.00);
    CVor23Dialog dialog(store_->document(), *Stored(), 100.00);
    dialog.show();
    // 60.00 of the 100.00 leaves 40.00 without a category, so the save is refused, the dialog
    // stays open and the stored bill keeps its count.
    masterstest::Retype(In<QLineEdit>(&dialog, 2307), QStringLiteral("60.00"));
    In<QPushButton>(&dialog, 2319)->click();
    QCOMPARE(Messages(), std::vector<int>{9318});
    QVERIFY(dialog.isVisible());
    QCOMPARE(Stored()->changeCount, int16_t(2));
    presenter_->Answer(vor::kAnswerYes);
    dialog.reject();
  }

  // Through Pay Bills: the row and the totals follow the change made in the details.
  void RowFollowsDetails() {
    InvoiceRecord unmarked = MarkedBill(120.00);
    unmarked.selectionRound = 0;
    unmarked.amountToPay = 0;
    Write(unmarked, 120.00);
    BankRecord bank = masterstest::MakeBank(1, "First National");
    bank.balance = 500.00;
    QVERIFY(masterstest::Write(bank));
    CVor20Form window(store_->document());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList rows;
    const bool ran = vortest::RunWithModal(
        [&window] { In<QPushButton>(&window, 2008)->click(); },
        [&rows](QDialog& dialog) {
          auto& select = static_cast<CVor21Dialog&>(dialog);
          select.grid()->SetActiveRow(1);
          // The inner script must exist before the click on 2106, since that click does not return
          // until the details dialog has closed.
          vortest::ModalScript details([](QDialog& detail) {
            masterstest::Retype(In<QLineEdit>(&detail, 2204), QStringLiteral("90.00"));
            In<QPushButton>(&detail, 2211)->click();
          });
          In<QPushButton>(&dialog, 2106)->click();
          QVERIFY(details.Ran());
          // Collected here and compared after the window has closed, because a failing check
          // inside the lambda would leave only the lambda. The last figure is the bank's balance
          // less the payment: 500.00 - 90.00 = 410.00.
          rows << select.grid()->CellText(1, 2) << In<QLineEdit>(&dialog, 2102)->text()
               << In<QLineEdit>(&dialog, 2103)->text();
          In<QPushButton>(&dialog, 1)->click();
        });
    QVERIFY(ran);
    QCOMPARE(rows, (QStringList{"90.00", "90.00", "410.00"}));
    QCOMPARE(window.selection().amountSelected, 90.00);
    QCOMPARE(In<QLineEdit>(&window, 2006)->text(), QStringLiteral("90.00"));
    presenter_->Answer(vor::kAnswerYes);
    window.CancelWindow();
    // Cancelling the window takes back the mark but not the change made in the details: the amount
    // due stays 90.00 and the round is 0 again.
    QCOMPARE(Stored()->amountDue, 90.00);
    QCOMPARE(Stored()->selectionRound, int16_t(0));
  }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(BillChangesTest)
#include "bill_changes_gui_test.moc"
