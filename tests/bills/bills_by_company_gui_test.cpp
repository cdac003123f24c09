// Display Bills by Company (1400) on a real store: the grid of one company's bills with its red
// cells, the 100-row limit and its message, pending recurring copies left out, the company it
// opens on and follows, and the rows after a bill's detail changed it.
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "../masters/masters_test_support.h"
#include "bills/bill_detail.h"
#include "bills/bills_by_company.h"
#include "bills_by_company_support.h"
#include "shell/conversions.h"
#include "shell/grid_control.h"
#include "shell/record_text.h"

using billstest::Bill;
using billstest::Day;
using billstest::EnterBill;
using masterstest::Control;

namespace {

const QString kAcme = QStringLiteral("Acme Power");
const QString kOther = QStringLiteral("Other Co");

// Every row of the grid as its four texts joined by "|".
QStringList Rows(const GridControl* grid) {
  QStringList rows;
  for (int row = 1; row <= grid->RowCount(); ++row) {
    QStringList cells;
    for (int column = 1; column <= grid->ColumnCount(); ++column) {
      cells << grid->CellText(row, column);
    }
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

}  // namespace

class BillsByCompanyTest : public QObject, public masterstest::WindowTest<CVor14Form> {
  Q_OBJECT

 private:
  void WriteCompanies() {
    QVERIFY(masterstest::Write(masterstest::NewCompany(kAcme)));
    QVERIFY(masterstest::Write(masterstest::NewCompany(kOther)));
  }
  // The text numbers of the boxes shown so far.
  QList<int> ShownMessages() const {
    const std::vector<int> shown = Messages();
    return QList<int>(shown.begin(), shown.end());
  }
  // Opens the window on the company, as the company window's Show Bills... does.
  void OpenOn(const QString& company) {
    store_->document().currentCompany = company;
    OpenWindow();
  }

 private slots:
  void init() { QVERIFY(StartStore({.today = QDate(1995, 3, 15)})); }
  void cleanup() { QCOMPARE(StopStore(), QStringList()); }

  void RedCells_data() {
    QTest::addColumn<QDate>("due");
    QTest::addColumn<double>("late");  // 0: no late amount
    QTest::addColumn<QDate>("lateDate");
    QTest::addColumn<QString>("amountShown");
    QTest::addColumn<bool>("dateRed");
    QTest::addColumn<bool>("amountRed");
    QTest::newRow("past due, no late amount")
        << QDate(1995, 2, 1) << 0.0 << QDate() << "100.00" << true << false;
    QTest::newRow("late date passed: the late amount in red")
        << QDate(1995, 3, 1) << 110.0 << QDate(1995, 3, 10) << "110.00" << true << true;
    QTest::newRow("late date today: not yet late")
        << QDate(1995, 3, 5) << 110.0 << QDate(1995, 3, 15) << "100.00" << true << false;
    QTest::newRow("due today: not overdue")
        << QDate(1995, 3, 15) << 0.0 << QDate() << "100.00" << false << false;
    QTest::newRow("due later") << QDate(1995, 4, 1) << 110.0 << QDate(1995, 4, 11) << "100.00"
                               << false << false;
  }
  void RedCells() {
    QFETCH(QDate, due);
    QFETCH(double, late);
    QFETCH(QDate, lateDate);
    QFETCH(QString, amountShown);
    QFETCH(bool, dateRed);
    QFETCH(bool, amountRed);
    WriteCompanies();
    InvoiceRecord bill =
        Bill(kAcme, Day(due), 100.00, QStringLiteral("Utilities"), QStringLiteral("power"));
    if (late != 0) {
      bill.lateAmount = late;
      bill.lateDate = Day(lateDate);
    }
    billstest::SetDispute(bill, 5.00, Day(1995, 3, 1), QStringLiteral("meter"));
    EnterBill(bill);
    OpenOn(kAcme);
    GridControl* grid = window_->grid();
    QCOMPARE(Rows(grid), QStringList{FormatDate(Day(due)) + "|" + amountShown + "|5.00|power"});
    QCOMPARE(grid->CellIsRed(1, 1), dateRed);
    QCOMPARE(grid->CellIsRed(1, 2), amountRed);
    QVERIFY(!grid->CellIsRed(1, 3));
    QVERIFY(!grid->CellIsRed(1, 4));
    QCOMPARE(Control<QLineEdit>(1402)->text(), QStringLiteral("100.00"));
    QCOMPARE(Control<QLineEdit>(1403)->text(), QStringLiteral("5.00"));
  }

  void HundredRowLimit_data() {
    QTest::addColumn<int>("bills");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("messages");
    QTest::newRow("100 bills: all shown") << 100 << 100 << QList<int>{};
    QTest::newRow("150 bills: the first 100 by due date and 9365 once")
        << 150 << 100 << QList<int>{9365};
  }
  void HundredRowLimit() {
    QFETCH(int, bills);
    QFETCH(int, rows);
    QFETCH(QList<int>, messages);
    WriteCompanies();
    const DayNumber first = Day(1995, 1, 1);
    // Entered last first, so that the grid's order is the key's and not the order of entry.
    for (int i = bills - 1; i >= 0; --i) EnterBill(Bill(kAcme, first + i, 10.00));
    EnterBill(Bill(kOther, first, 1.00));
    OpenOn(kAcme);
    QCOMPARE(window_->grid()->RowCount(), rows);
    QCOMPARE(ShownMessages(), messages);
    QCOMPARE(window_->grid()->CellText(1, 1), FormatDate(first));
    QCOMPARE(window_->grid()->CellText(rows, 1), FormatDate(first + rows - 1));
  }

  // A recurring bill selected for payment has a pending copy of negative sequence: not a bill.
  void PendingCopiesLeftOut() {
    WriteCompanies();
    InvoiceRecord recurring = Bill(kAcme, Day(1995, 3, 1), 80.00);
    recurring.recurring = 1;
    recurring.selectionRound = 1;
    recurring.amountToPay = 80.00;
    recurring = EnterBill(recurring);
    InvoiceRecord pending = recurring;
    pending.sequence = -1;
    pending.selectionRound = -1;
    pending.amountToPay = 0;
    QCOMPARE(EnterBill(pending).sequence, int16_t(-1));
    EnterBill(Bill(kAcme, Day(1995, 4, 1), 20.00));
    QCOMPARE(billstest::StoredBills(kAcme).size(), size_t(3));
    OpenOn(kAcme);
    QCOMPARE(window_->grid()->RowCount(), 2);
    const std::vector<std::pair<DayNumber, int16_t>> keys{{Day(1995, 3, 1), 1},
                                                          {Day(1995, 4, 1), 1}};
    QCOMPARE(window_->rowKeys(), keys);
  }

  // Only the company's own bills: the walk stops at the next company and starts after the one
  // before.
  void OpensOnTheCurrentCompanyAndFollowsIt() {
    WriteCompanies();
    QVERIFY(masterstest::Write(masterstest::NewCompany(QStringLiteral("Zeta"))));
    EnterBill(Bill(QStringLiteral("Acme"), Day(1995, 1, 1), 1.00));  // a name Acme Power follows
    EnterBill(Bill(kAcme, Day(1995, 2, 1), 2.00));
    EnterBill(Bill(kOther, Day(1995, 3, 1), 3.00));
    EnterBill(Bill(QStringLiteral("Zeta"), Day(1995, 4, 1), 4.00));
    OpenOn(kOther);
    QCOMPARE(window_->companyList()->currentText(), kOther);
    QCOMPARE(Rows(window_->grid()), QStringList{"03/01/1995|3.00|0.00|"});
    // Another window makes Acme Power current; activating this window again follows it.
    store_->document().currentCompany = kAcme;
    window_->FollowCurrentCompany();
    QCOMPARE(window_->companyList()->currentText(), kAcme);
    QCOMPARE(Rows(window_->grid()), QStringList{"02/01/1995|2.00|0.00|"});
    // Picking a company makes it the document's current one.
    masterstest::Pick(window_->companyList(), QStringLiteral("Zeta"));
    QCOMPARE(store_->document().currentCompany, QStringLiteral("Zeta"));
    QCOMPARE(Control<QLineEdit>(1402)->text(), QStringLiteral("4.00"));
  }

  // In the main window: activating the window's MDI frame again follows the current company.
  void FollowsTheCurrentCompanyWhenActivated() {
    WriteCompanies();
    EnterBill(Bill(kAcme, Day(1995, 2, 1), 2.00));
    EnterBill(Bill(kOther, Day(1995, 3, 1), 3.00));
    store_->document().currentCompany = kAcme;
    QMdiArea area;
    auto* bills = new CVor14Form(store_->document());
    QMdiSubWindow* billsFrame = area.addSubWindow(bills);
    QMdiSubWindow* otherFrame = area.addSubWindow(new QWidget);
    area.show();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    area.setActiveSubWindow(billsFrame);
    area.setActiveSubWindow(otherFrame);
    QCOMPARE(bills->shownCompany(), kAcme);
    store_->document().currentCompany = kOther;
    area.setActiveSubWindow(billsFrame);
    QCOMPARE(bills->shownCompany(), kOther);
    QCOMPARE(Rows(bills->grid()), QStringList{"03/01/1995|3.00|0.00|"});
  }

  void NoCurrentCompanyShowsNothing() {
    WriteCompanies();
    EnterBill(Bill(kAcme, Day(1995, 2, 1), 2.00));
    OpenOn(QString());
    QCOMPARE(window_->companyList()->currentIndex(), -1);
    QCOMPARE(window_->grid()->RowCount(), 0);
    window_->ShowDetail();
    QCOMPARE(ShownMessages(), QList<int>{9298});
  }

  // After Show Detail changed a bill its row goes to the end, with the totals read again.
  void DetailChangeMovesTheRowToTheEnd() {
    WriteCompanies();
    EnterBill(
        Bill(kAcme, Day(1995, 4, 1), 10.00, QStringLiteral("Utilities"), QStringLiteral("first")));
    EnterBill(
        Bill(kAcme, Day(1995, 5, 1), 20.00, QStringLiteral("Utilities"), QStringLiteral("second")));
    OpenOn(kAcme);
    window_->grid()->SetActiveRow(1);
    QVERIFY(vortest::RunWithModal(
        [this] { window_->ShowDetail(); },
        [](QDialog& dialog) {
          masterstest::Retype(masterstest::Control<QLineEdit>(&dialog, 1502),
                              QStringLiteral("15.00"));
          QTest::mouseClick(masterstest::Control<QPushButton>(&dialog, 1513), Qt::LeftButton);
        }));
    QCOMPARE(Rows(window_->grid()),
             (QStringList{"05/01/1995|20.00|0.00|second", "04/01/1995|15.00|0.00|first"}));
    QCOMPARE(Control<QLineEdit>(1402)->text(), QStringLiteral("35.00"));
    // A delete removes the row.
    window_->grid()->SetActiveRow(1);
    QVERIFY(vortest::RunWithModal(
        [this] { window_->ShowDetail(); },
        [](QDialog& dialog) { static_cast<CVor15Dialog&>(dialog).DeleteBill(); }));
    QCOMPARE(Rows(window_->grid()), QStringList{"04/01/1995|15.00|0.00|first"});
    QCOMPARE(Control<QLineEdit>(1402)->text(), QStringLiteral("15.00"));
  }

  // Another window's bill of the shown company reloads the grid; the company's delete clears it.
  void HintsOfOtherWindows() {
    WriteCompanies();
    EnterBill(Bill(kAcme, Day(1995, 4, 1), 10.00));
    OpenOn(kAcme);
    const InvoiceRecord added = EnterBill(Bill(kAcme, Day(1995, 5, 1), 20.00));
    CVorDocInvHint hint;
    hint.sender = 10;
    std::memcpy(hint.companyName, added.companyName, sizeof hint.companyName);
    hint.dueDate = added.dueDate;
    hint.sequence = added.sequence;
    store_->document().Broadcast(nullptr, vor::hint::kAdded, hint);
    QCOMPARE(window_->grid()->RowCount(), 2);
    QCOMPARE(Control<QLineEdit>(1402)->text(), QStringLiteral("30.00"));
    // A batch job that changed the invoice file reloads the grid.
    QVERIFY(
        billstest::ChangeBillElsewhere(added, [](InvoiceRecord& bill) { bill.amountDue = 25.00; }));
    CVorDocBatchHint batch;
    batch.sender = 43;
    batch.invoices = 1;
    store_->document().Broadcast(nullptr, vor::hint::kChanged, batch);
    QCOMPARE(window_->grid()->CellText(2, 2), QStringLiteral("25.00"));
    CVorDocVenHint deleted;
    deleted.sender = 3;
    ToRecordText(kAcme, deleted.name);
    store_->document().Broadcast(nullptr, vor::hint::kDeleted, deleted);
    QCOMPARE(window_->grid()->RowCount(), 0);
    QCOMPARE(Control<QLineEdit>(1402)->text(), QString());
    QCOMPARE(masterstest::Entries(window_->companyList()), QStringList{kOther});
  }
};

QTEST_MAIN(BillsByCompanyTest)
#include "bills_by_company_gui_test.moc"
