// Display Payments by Company: which items it lists and how, the 200-row limit, the company it
// opens on and makes current, the detail that voids a payment out of the list, and the hints it
// follows.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "bills/payment_detail_ids.h"
#include "bills/payments_by_company.h"
#include "bills/payments_by_company_ids.h"
#include "modal_helper.h"
#include "resources/string_ids.h"
#include "shell/control_names.h"
#include "shell/grid_control.h"
#include "support/payments_support.h"

using namespace masterstest;
using namespace paymentstest;
namespace ids = vor::payments_by_company;

namespace {

// Every row of the grid, its cells joined by "|".
QStringList Rows(const GridControl* grid) {
  QStringList rows;
  // Grid rows and columns count from 1, so both loops run up to and including the count. An empty
  // grid gives an empty list.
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

// Each test gets a store of its own: init starts it on kToday and writes the masters, and cleanup
// stops it and expects an empty list back. The payments are written by the tests, before the
// window opens unless a late arrival is the point.
class PaymentsByCompanyTest : public QObject, public WindowTest<CVor17Form> {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(StartStore({.today = kToday, .presenterAfterStore = true}));
    QVERIFY(WriteMasters());
  }
  void cleanup() { QCOMPARE(StopStore(), QStringList()); }

  void listsThePaymentsOfTheCompanyUpToItsLatestActivity();
  void showsAtMostTwoHundredPayments_data();
  void showsAtMostTwoHundredPayments();
  void opensOnTheCurrentCompanyAndMakesTheChosenOneCurrent();
  void showDetailNeedsASelectedPayment();
  void aPaymentVoidedInItsDetailLeavesTheList();
  void followsTheHistoryHintsOfOtherWindowsOnly();
  void aDeletedCompanyEmptiesTheWindow();

 private:
  GridControl* Grid() { return Control<GridControl>(ids::kGrid); }
};

// Ten items go in and four come out, so each item that is left out stands for one rule of the
// list. They are written out of date order on purpose: the check of Day(2) goes in first but is
// expected second, after the cash of Day(1).
void PaymentsByCompanyTest::listsThePaymentsOfTheCompanyUpToItsLatestActivity() {
  // Fields left out take defaults that show in the expected rows: check 1045 on bank 1, amount
  // 120.00, payee Acme. Day(2) is 03/03/1994, so Day counts from 0 at the first of March.
  WritePayment({.date = Day(2), .amount = 1234.5, .description = "check"});
  WritePayment({.itemType = 3, .date = Day(1), .amount = 10, .description = "cash"});
  WritePayment({.itemType = 4, .date = Day(3), .amount = 20, .description = "transfer"});
  // Item types 2 and 5 stay out of the list although payee and date would fit.
  WritePayment({.itemType = 2, .date = Day(4), .checkNumber = 7, .description = "manual"});
  WritePayment({.itemType = 5, .date = Day(4), .description = "withdrawal"});
  WritePayment({.date = Day(5), .checkNumber = 1046, .voided = Day(6), .description = "voided"});
  WritePayment({.date = Day(6), .checkNumber = 1047, .payee = "Bolt", .description = "Bolt's"});
  // The payee must match as a whole: "Acme Corp" begins with "Acme" but is another company.
  WritePayment({.date = Day(6), .checkNumber = 1048, .payee = "Acme Corp", .description = "other"});
  // The latest day itself still counts: Day(19), 03/20/1994, is listed, and the item one day later
  // is not.
  WritePayment({.date = Day(19), .checkNumber = 1049, .description = "on the latest day"});
  WritePayment({.date = Day(20), .checkNumber = 1050, .description = "after the latest day"});
  store_->document().currentCompany = QStringLiteral("Acme");
  OpenWindow();
  QCOMPARE(Rows(Grid()), (QStringList{
                             "03/02/1994|10.00|Cash|Cash|cash",
                             "03/03/1994|1,234.50|1-1045|Reg|check",
                             "03/04/1994|20.00|Bank 1|Xfer|transfer",
                             "03/20/1994|120.00|1-1049|Reg|on the latest day",
                         }));
  // The totals are not the sum of the rows, which add up to 10.00 + 1,234.50 + 20.00 + 120.00 =
  // 1,384.50. They keep these values whatever payments a test writes.
  QCOMPARE(FieldText(window_.get(), ids::kThisMonth), QStringLiteral("500.00"));
  QCOMPARE(FieldText(window_.get(), ids::kThisYear), QStringLiteral("1,500.00"));
  QCOMPARE(window_->windowTitle(), QStringLiteral("Display Payments by Company"));
  QVERIFY(Messages().empty());
}

void PaymentsByCompanyTest::showsAtMostTwoHundredPayments_data() {
  QTest::addColumn<int>("payments");
  QTest::addColumn<int>("rows");
  QTest::addColumn<std::vector<int>>("messages");
  QTest::newRow("none") << 0 << 0 << std::vector<int>{};
  // Exactly 200 payments fill the list without a warning; the 201st is the first to bring it, and
  // the row count stays at 200.
  QTest::newRow("two hundred") << 200 << 200 << std::vector<int>{};
  QTest::newRow("two hundred and one") << 201 << 200 << std::vector<int>{ids::kTextTooManyPayments};
  QTest::newRow("three hundred") << 300 << 200 << std::vector<int>{ids::kTextTooManyPayments};
}

void PaymentsByCompanyTest::showsAtMostTwoHundredPayments() {
  QFETCH(int, payments);
  // Each payment of Acme between two of Bolt's, all on the same few days: the limit counts
  // Acme's payments only.
  for (int index = 0; index < payments; ++index) {
    // Three numbers per round keep the checks distinct: round 0 uses 2000 to 2002, round 1 uses
    // 2003 to 2005, and the middle one is Acme's. The dates stay within Day(0) to Day(9), before
    // the latest day, so the date rule drops none of them.
    const int32_t check = 2000 + 3 * index;
    WritePayment({.date = Day(index % 10), .checkNumber = check, .payee = "Bolt"});
    WritePayment({.date = Day(index % 10), .checkNumber = check + 1});
    WritePayment({.date = Day(index % 10), .checkNumber = check + 2, .payee = "Bolt"});
  }
  store_->document().currentCompany = QStringLiteral("Acme");
  OpenWindow();
  QTEST(Grid()->RowCount(), "rows");
  QTEST(Messages(), "messages");
  // A warning with OK alone: the list stops short, nothing failed.
  for (const vor::MessageRequest& request : presenter_->Requests()) {
    QCOMPARE(request.buttons, vor::MessageButtons::Ok);
    QCOMPARE(request.caption, QStringLiteral("Warning"));
  }
  // The window keeps one key per grid row, so the keys have to stop at the limit together with the
  // rows.
  QCOMPARE(window_->rowKeys().size(), size_t(Grid()->RowCount()));
  // The rows are the earliest payments, in key order.
  if (payments > 0) QCOMPARE(Grid()->CellText(1, 3), QStringLiteral("1-2001"));
}

void PaymentsByCompanyTest::opensOnTheCurrentCompanyAndMakesTheChosenOneCurrent() {
  WritePayment({.checkNumber = 3000, .payee = "Bolt", .description = "Bolt's"});
  store_->document().currentCompany = QStringLiteral("Bolt");
  OpenWindow();
  auto* name = Control<QComboBox>(ids::kName);
  QCOMPARE(name->currentText(), QStringLiteral("Bolt"));
  QCOMPARE(Rows(Grid()), QStringList{"03/01/1994|120.00|1-3000|Reg|Bolt's"});
  // Choosing a name does two things: it refills the window and writes the choice back to the
  // document as the current company.
  Pick(name, QStringLiteral("Acme"));
  QCOMPARE(store_->document().currentCompany, QStringLiteral("Acme"));
  // No payment was written for Acme, so its list is empty, yet its totals still show.
  QCOMPARE(Grid()->RowCount(), 0);
  QCOMPARE(FieldText(window_.get(), ids::kThisMonth), QStringLiteral("500.00"));
}

void PaymentsByCompanyTest::showDetailNeedsASelectedPayment() {
  WritePayment({});
  store_->document().currentCompany = QStringLiteral("Acme");
  OpenWindow();
  // Rows count from 1, so active row 0 means that none is selected. The payment written above
  // makes sure that the message comes from the missing selection and not from an empty list.
  Grid()->SetActiveRow(0);
  QTest::mouseClick(Control<QPushButton>(ids::kShowDetail), Qt::LeftButton);
  QCOMPARE(Messages(), std::vector<int>{ids::kTextNoPaymentSelected});
  QCOMPARE(FocusName(), vor::ControlName(ids::kGrid));
}

// Voids the middle one of three payments through the detail dialog, then checks the grid, the row
// keys, the totals and the stored item, which all have to agree afterwards.
void PaymentsByCompanyTest::aPaymentVoidedInItsDetailLeavesTheList() {
  WritePayment({.checkNumber = 1044, .description = "first"});
  const HistoryRecord voided = WritePayment({.date = Day(1), .description = "second"});
  WritePayment({.date = Day(2), .checkNumber = 1046, .description = "third"});
  store_->document().currentCompany = QStringLiteral("Acme");
  OpenWindow();
  // Row 2 is the payment of Day(1), since the list runs by date. The description read from the
  // detail proves that the row led to the right item.
  Grid()->SetActiveRow(2);
  QString shown;
  // The click does not return while the detail is open, so the second function works the dialog
  // from inside. It only stores the description, which is compared once the dialog has closed.
  QVERIFY(vortest::RunWithModal(
      [&] { QTest::mouseClick(Control<QPushButton>(ids::kShowDetail), Qt::LeftButton); },
      [&](QDialog& detail) {
        shown = FieldText(&detail, vor::payment_detail::kDescription);
        auto* action =
            detail.findChild<QAction*>(vor::CommandName(vor::payment_detail::kVoidPayment));
        QVERIFY(action);
        action->trigger();  // the confirmation is answered OK
      }));
  QCOMPARE(shown, QStringLiteral("second"));
  QCOMPARE(Messages(), std::vector<int>{vor::payment_detail::kTextConfirmVoid});
  QCOMPARE(Rows(Grid()), (QStringList{"03/01/1994|120.00|1-1044|Reg|first",
                                      "03/03/1994|120.00|1-1046|Reg|third"}));
  // The key of the voided row has to go too, or row 2, now the third payment, would no longer
  // match its key.
  QCOMPARE(window_->rowKeys().size(), size_t(2));
  // Both totals drop by the voided 120.00: 500.00 to 380.00 and 1,500.00 to 1,380.00.
  QCOMPARE(FieldText(window_.get(), ids::kThisMonth), QStringLiteral("380.00"));
  QCOMPARE(FieldText(window_.get(), ids::kThisYear), QStringLiteral("1,380.00"));
  // Voiding does not delete: the item can still be read from the store, marked Voided and with its
  // amount at 0.00.
  QCOMPARE(StoredItem(voided), QStringLiteral("Voided|Acme|0.00|1|voided|0.00 0.00"));
}

void PaymentsByCompanyTest::followsTheHistoryHintsOfOtherWindowsOnly() {
  WritePayment({.description = "first"});
  store_->document().currentCompany = QStringLiteral("Acme");
  OpenWindow();
  // Written straight to the store after the window opened, so the grid can learn of it only
  // through a hint.
  const HistoryRecord added = WritePayment({.date = Day(3), .checkNumber = 1046});
  CVorDocHstHint hint;
  hint.itemDate = added.itemDate;
  hint.bankId = added.bankId;
  hint.checkNumber = added.checkNumber;
  hint.itemType = added.itemType;
  hint.sequence = added.sequence;
  ToRecordText(QStringLiteral("Acme"), hint.payeeName);
  // The hints that must be ignored come first. Once the row is in the list, a hint followed by
  // mistake could no longer be told by the row count.
  for (int16_t sender : {18, 19}) {
    hint.sender = sender;
    store_->document().Broadcast(nullptr, 1, hint);
    QCOMPARE(Grid()->RowCount(), 1);
  }
  // Sender 30 is followed, but only for the company on display: with Bolt as payee the count stays
  // at 1, and the same hint for Acme brings the second row.
  hint.sender = 30;
  ToRecordText(QStringLiteral("Bolt"), hint.payeeName);
  store_->document().Broadcast(nullptr, 1, hint);
  QCOMPARE(Grid()->RowCount(), 1);
  ToRecordText(QStringLiteral("Acme"), hint.payeeName);
  store_->document().Broadcast(nullptr, 1, hint);
  QCOMPARE(Grid()->RowCount(), 2);
}

void PaymentsByCompanyTest::aDeletedCompanyEmptiesTheWindow() {
  WritePayment({});
  store_->document().currentCompany = QStringLiteral("Acme");
  OpenWindow();
  QVERIFY(DeleteCompanyElsewhere(QStringLiteral("Acme")));
  CVorDocVenHint hint;
  hint.sender = 3;
  ToRecordText(QStringLiteral("Acme"), hint.name);
  store_->document().Broadcast(nullptr, 3, hint);
  QCOMPARE(Grid()->RowCount(), 0);
  // With no company left to show, the total is blank rather than "0.00", and the name list has
  // lost the deleted entry.
  QCOMPARE(FieldText(window_.get(), ids::kThisMonth), QString());
  QCOMPARE(Entries(Control<QComboBox>(ids::kName)), QStringList{"Bolt"});
}

QTEST_MAIN(PaymentsByCompanyTest)
#include "payments_by_company_gui_test.moc"
