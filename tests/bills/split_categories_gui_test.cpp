// The Split Categories dialog: Compute and OK on amounts, percents and "Rest", the balance check,
// the split stored into the bill, its validations, Clear Fields and the closing question; and a
// split bill entered through Enter a Bill.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "bill_entry_support.h"
#include "bills/bill_entry.h"
#include "bills/bill_entry_ids.h"
#include "bills/split_categories.h"

using namespace masterstest;
using namespace billtest;
namespace ids = vor::split_categories;

namespace {

const QStringList kCategories{QStringLiteral("Gas"), QStringLiteral("Phone"),
                              QStringLiteral("Utilities"), QStringLiteral("No Category")};

// Each row of the dialog as "category|amount|percent|rest" ("rest" sets the box); "" leaves the
// row empty.
void FillRows(QDialog* dialog, const QStringList& rows) {
  // The controls of a kind have consecutive ids, so the first id plus the row index reaches the
  // row. A part missing from the text reads as empty and clears its field.
  for (int row = 0; row < rows.size(); ++row) {
    const QStringList parts = rows[row].split(QLatin1Char('|'));
    if (parts.value(0).isEmpty()) continue;
    PickEntry(dialog, ids::kFirstCategory + row, parts.value(0));
    Retype(Control<QLineEdit>(dialog, ids::kFirstAmount + row), parts.value(1));
    Retype(Control<QLineEdit>(dialog, ids::kFirstPercent + row), parts.value(2));
    if (parts.value(3) == QLatin1String("rest")) {
      // A click toggles the box, so a row may be filled with "rest" only while its box is still
      // clear.
      Control<QCheckBox>(dialog, ids::kFirstRest + row)->click();
    }
  }
}

// The bill's split as "Category=amount;..." for the used slots.
QString SplitText(const InvoiceRecord& bill) {
  QStringList used;
  for (const CategorySplit& split : bill.splits) {
    // A slot counts as unused only when both name and amount are empty. An amount left without a
    // name would still show, as "=5.00", and fail the comparison.
    if (split.splitCategory[0] == 0 && split.splitAmount == 0) continue;
    used << QStringLiteral("%1=%2").arg(FromRecordText(split.splitCategory),
                                        QString::number(split.splitAmount, 'f', 2));
  }
  return used.join(QLatin1Char(';'));
}

}  // namespace

class SplitCategoriesTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(StartStore({.today = QDate(1994, 3, 10), .presenterAfterStore = true})); }
  void cleanup() { QCOMPARE(StopStore(), QStringList()); }

  void computeAndOkFigureTheSplit_data();
  void computeAndOkFigureTheSplit();
  void clearFieldsAndTheClosingQuestion();
  void aSplitBillIsEnteredWithItsSlots();
};

// Each case gives the total after Compute and the outcome of OK. An empty total marks input that
// is refused as invalid, while a case that merely does not balance still has a total.
void SplitCategoriesTest::computeAndOkFigureTheSplit_data() {
  QTest::addColumn<double>("amountDue");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<QString>("entered");  // after Compute
  QTest::addColumn<int>("message");      // of OK; 0 accepted
  QTest::addColumn<int>("focus");
  QTest::addColumn<QString>("split");  // stored when accepted
  QTest::newRow("50 % and Rest") << 100.0 << QStringList{"Utilities||50|", "Phone|||rest"}
                                 << "100.00" << 0 << 0 << "Utilities=50.00;Phone=50.00";
  // 3 x 33.33 = 99.99, one cent short of 100.00. Compute shows that total without complaint; OK is
  // what insists on the balance.
  QTest::newRow("three times 33.33 % does not balance")
      << 100.0 << QStringList{"Utilities||33.33|", "Phone||33.33|", "Gas||33.33|"} << "99.99"
      << ids::kTextDoesNotBalance << ids::kFirstAmount << "";
  // Rest takes up the rounding: 100.00 - 33.33 - 33.33 leaves 33.34, so the split balances to the
  // cent.
  QTest::newRow("33.33 %, 33.33 % and Rest")
      << 100.0 << QStringList{"Utilities||33.33|", "Phone||33.33|", "Gas|||rest"} << "100.00" << 0
      << 0 << "Utilities=33.33;Phone=33.33;Gas=33.34";
  // Rest looks only at the rows above it: 100 - 40 = 60 for Phone, and the two later rows add 10
  // each, which makes 120.00.
  QTest::newRow("Rest on row 2 takes row 1's remainder only")
      << 100.0 << QStringList{"Utilities|40||", "Phone|||rest", "Gas|10||", "No Category|10||"}
      << "120.00" << ids::kTextDoesNotBalance << ids::kFirstAmount << "";
  QTest::newRow("a named row without amount is dropped")
      << 80.0 << QStringList{"Utilities|30||", "Phone|||", "Gas|50||"} << "80.00" << 0 << 0
      << "Utilities=30.00;Gas=50.00";
  // 25 % of 200 is 50.00 and replaces the typed 5; Rest then gets 150.00.
  QTest::newRow("a percent wins over an amount")
      << 200.0 << QStringList{"Utilities|5|25|", "Phone|||rest"} << "200.00" << 0 << 0
      << "Utilities=50.00;Phone=150.00";
  QTest::newRow("amount letters") << 100.0 << QStringList{"Utilities|100||", "Phone|x||"} << ""
                                  << ids::kTextAmountInvalid << ids::kFirstAmount + 1 << "";
  // A third decimal is refused, not rounded to 100.00, which would have balanced.
  QTest::newRow("amount with three decimals") << 100.0 << QStringList{"Utilities|99.995||"} << ""
                                              << ids::kTextAmountInvalid << ids::kFirstAmount << "";
  QTest::newRow("percent over 100") << 100.0 << QStringList{"Utilities||100.5|"} << ""
                                    << ids::kTextPercentInvalid << ids::kFirstPercent << "";
  // Both fields of the row are wrong, and the one message expected is that of the amount.
  QTest::newRow("amount checked before percent")
      << 100.0 << QStringList{"Utilities|x|x|"} << "" << ids::kTextAmountInvalid
      << ids::kFirstAmount << "";
}

// Runs Compute and then OK on the same dialog, so OK is also tested on fields that Compute has
// already worked on.
void SplitCategoriesTest::computeAndOkFigureTheSplit() {
  QFETCH(double, amountDue);
  QFETCH(QStringList, rows);
  QFETCH(QString, entered);
  QFETCH(int, message);
  QFETCH(int, focus);
  QFETCH(QString, split);
  InvoiceRecord bill{};
  bill.amountDue = amountDue;
  vor::bills::CVor11Dialog dialog(bill, kCategories);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QCOMPARE(Control<QLineEdit>(&dialog, ids::kEntered)->text(), QStringLiteral("0.00"));
  FillRows(&dialog, rows);

  const bool invalid = entered.isEmpty();
  QTest::mouseClick(Control<QPushButton>(&dialog, ids::kCompute), Qt::LeftButton);
  if (!invalid) {
    QCOMPARE(Messages(), std::vector<int>{});
    QCOMPARE(Control<QLineEdit>(&dialog, ids::kEntered)->text(), entered);
    // Compute leaves the focus on the category of the second row, whichever rows are filled.
    QCOMPARE(FocusedControl(&dialog), ControlName(ids::kFirstCategory + 1));
  }
  // Forgets what Compute reported, so that the messages below are those of OK alone.
  presenter_->Clear();
  // Button 1 is OK and button 2 is Cancel; the dialog's result carries the same number.
  QTest::mouseClick(Control<QPushButton>(&dialog, 1), Qt::LeftButton);
  if (message == 0) {
    QCOMPARE(Messages(), std::vector<int>{});
    QCOMPARE(dialog.result(), 1);
    QVERIFY(dialog.isHidden());
    QCOMPARE(SplitText(bill), split);
  } else {
    QCOMPARE(Messages(), std::vector<int>{message});
    QCOMPARE(FocusedControl(&dialog), ControlName(focus));
    QVERIFY(dialog.isVisible());
    // A refused OK must not have written any slot into the bill, not even those of valid rows.
    QCOMPARE(SplitText(bill), QString());
  }
}

void SplitCategoriesTest::clearFieldsAndTheClosingQuestion() {
  InvoiceRecord bill{};
  bill.amountDue = 100;
  vor::bills::CVor11Dialog dialog(bill, kCategories);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  FillRows(&dialog, {"Utilities|40||", "Phone|||rest"});
  QVERIFY(dialog.changed());
  // The answer has to be set before the click that raises the question. No keeps the dialog open
  // with its entries.
  presenter_->Answer(vor::kAnswerNo);
  QTest::mouseClick(Control<QPushButton>(&dialog, 2), Qt::LeftButton);
  QVERIFY(dialog.isVisible());
  QCOMPARE(Messages(), std::vector<int>{ids::kTextUnsaved});

  // Clearing also resets the changed state, which is what lets the next Cancel close without a
  // question.
  dialog.ClearFields();
  QCOMPARE(Control<QComboBox>(&dialog, ids::kFirstCategory)->currentIndex(), -1);
  QCOMPARE(Control<QLineEdit>(&dialog, ids::kFirstAmount)->text(), QString());
  QVERIFY(!Control<QCheckBox>(&dialog, ids::kFirstRest + 1)->isChecked());
  QCOMPARE(FocusedControl(&dialog), ControlName(ids::kFirstCategory));
  QVERIFY(!dialog.changed());
  // Unchanged, Cancel closes without asking.
  QTest::mouseClick(Control<QPushButton>(&dialog, 2), Qt::LeftButton);
  QCOMPARE(dialog.result(), 2);
  // Still the single question from the first Cancel; a second one would show here as another
  // entry.
  QCOMPARE(Messages(), std::vector<int>{ids::kTextUnsaved});
}

// Takes the split the whole way: the window's OK opens the dialog, the dialog's OK fills the
// slots, and the bill is stored with them. The masters must be on file before the window is built.
void SplitCategoriesTest::aSplitBillIsEnteredWithItsSlots() {
  QVERIFY(WriteExpense(QStringLiteral("Utilities")));
  QVERIFY(WriteExpense(QStringLiteral("Phone")));
  QVERIFY(WriteCompany(QStringLiteral("Acme Power")));
  CVor10Form window(store_->document());
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  Retype(Control<QLineEdit>(&window, vor::bill_entry::kAmountDue), QStringLiteral("90"));
  Retype(Control<QLineEdit>(&window, vor::bill_entry::kDateDue), QStringLiteral("3/31/94"));
  // A null string clears the category, so the bill's categories come from the split alone.
  PickEntry(&window, vor::bill_entry::kCategory, QString());
  SetChecked(&window, vor::bill_entry::kSplitCategories, true);
  QVERIFY(vortest::RunWithModal(
      [&window] { QTest::mouseClick(Control<QPushButton>(&window, 1), Qt::LeftButton); },
      [](QDialog& dialog) {
        QCOMPARE(dialog.objectName(), QStringLiteral("d1100"));
        QCOMPARE(Control<QLineEdit>(&dialog, ids::kAmountDue)->text(), QStringLiteral("90.00"));
        FillRows(&dialog, {"Utilities||33.33|", "Phone|||rest"});
        QTest::mouseClick(Control<QPushButton>(&dialog, 1), Qt::LeftButton);
      }));
  QCOMPARE(Messages(), std::vector<int>{});
  const std::vector<InvoiceRecord> bills = AllInvoices();
  QCOMPARE(bills.size(), size_t{1});
  // 33.33 % of 90 is 29.997, stored as 30.00, and Rest gets the remaining 60.00.
  QCOMPARE(SplitText(bills[0]), QStringLiteral("Utilities=30.00;Phone=60.00"));
  // The company owes the bill once, as the full 90.00. The test picks no company; Acme Power is
  // the only one on file.
  QCOMPARE(Cents(StoredCompany(QStringLiteral("Acme Power")).currentDueAmount), 9000L);
}

QTEST_MAIN(SplitCategoriesTest)
#include "split_categories_gui_test.moc"
