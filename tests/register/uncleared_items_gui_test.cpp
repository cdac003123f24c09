// Reconcile Uncleared Items: the list of an account's uncleared items with its totals, clearing
// an item and undoing it (in the file and in the totals), the undo depth, corrections and entries
// made from the list through replaceable runners, the 500-row limit, and OK only in balance.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "../masters/masters_test_support.h"
#include "postings/amounts.h"
#include "postings/register_entries.h"
#include "register/reconcile_ids.h"
#include "register/uncleared_items.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/grid_control.h"
#include "support/reconcile_support.h"

using namespace masterstest;
using namespace reconciletest;
using vor::reg::CVor9Dialog;
using vor::reg::EntryKind;
using vor::reg::HistoryKey;
using vor::reg::KeyOf;
using vor::reg::ReconcileTotals;
using vor::reg::TotalsEvent;
namespace ids = vor::uncleared;

// Drives the uncleared items dialog against a store with real records: a test writes history
// items, opens the dialog on account 1, acts through its buttons, actions and grid, and compares
// the shown totals, the rows and the stored records. Items must be written before Open to be
// listed by it. The dialog works on the bank buffer and totals kept here, so its results can be
// read from them afterwards. The correction and entry dialogs are replaced by runners that write
// to the store themselves and hand back what they changed.
class UnclearedItemsTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test and each data row, so every run starts from its own store
  // and an account balance of 1,000.00, the first figure in most of the expected totals.
  void init() {
    QVERIFY(StartStore({.today = kToday, .presenterAfterStore = true}));
    QVERIFY(WriteBank(1000.00));
  }
  // Runs after a failed test too. The dialog and the recorder were both built on the store's
  // document, so they go before the store is stopped.
  void cleanup() {
    dialog_.reset();
    recorder_.reset();
    QCOMPARE(StopStore(), QStringList());
  }

  void totalsStayExactToTheCent();
  void listsOnlyTheAccountsUnclearedItemsInKeyOrder();
  // Qt Test finds the table of a test by the _data suffix, so the two names must change together;
  // the test then runs once for each row of the table.
  void clearingADepositAndUndoingIt_data();
  void clearingADepositAndUndoingIt();
  void elevenClearingsAreUndoneOnlyTenTimes();
  void aCommandWithoutARowGives9466_data();
  void aCommandWithoutARowGives9466();
  void anItemGoneFromTheFileLeavesListAndTotals();
  void anItemChangedElsewhereIsListedAgainNotCleared();
  void anUndoOfAnItemGoneElsewhereStepsPastIt();
  void correctingAComputerGeneratedItemGives9375_data();
  void correctingAComputerGeneratedItemGives9375();
  void aCorrectedItemMovesTheTotalsByTheDifference();
  void enterCheckOnASavingsAccountGives9369();
  void enteredItemsComeIntoTheListAndTheTotals();
  void aBatchStopsAtAnItemThatCannotBeRead();
  void fiveHundredRowsAtMostAndTheTotalsCoverThose();
  void okOnlyInBalanceAndCancelKeepsTheClearings();

 private:
  // Opens the list of account 1 on a statement balance, the totals made as dialog 800 makes them.
  void Open(double statementBalance) {
    // Read from the file, so a test that needs another kind of account changes the stored bank
    // before calling Open.
    bank_ = ReadBank(1);
    // One test opens the dialog twice, and the dialog adds the listed items to these totals;
    // without the reset the second list would be added to the sums of the first.
    totals_ = ReconcileTotals{};
    totals_.bankId = 1;
    totals_.description = QStringLiteral("First National");
    totals_.statementDate = Day(3, 31);
    totals_.accountBalance = bank_.balance;
    // Opening the list adds the uncleared deposits to this and takes off the uncleared checks:
    // 1,000.00 with 100.00 of deposits and 65.50 of checks is shown as 1,034.50.
    totals_.adjustedBalance = statementBalance;
    recorder_ = std::make_unique<HintRecorder>(store_->document());
    dialog_ = std::make_unique<CVor9Dialog>(store_->document(), bank_, totals_);
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
  }
  void Run(int command) {
    auto* action = dialog_->findChild<QAction*>(vor::CommandName(command));
    // The action is looked up by its object name, so a command without an action fails here,
    // before the null pointer would be used.
    QVERIFY(action);
    action->trigger();
  }
  GridControl* Grid() { return dialog_->grid(); }
  // 902 to 905 as shown: "account | adjusted | deposits | checks".
  QString Shown() const {
    // Reads the fields and not totals_, so that a total that moved without being redrawn is
    // noticed.
    return QStringLiteral("%1 | %2 | %3 | %4")
        .arg(FieldText(dialog_.get(), ids::kAccountBalance),
             FieldText(dialog_.get(), ids::kAdjustedBalance),
             FieldText(dialog_.get(), ids::kUnclearedDeposits),
             FieldText(dialog_.get(), ids::kUnclearedChecks));
  }
  // The rows as "date type amount".
  QStringList Rows() {
    QStringList rows;
    for (int row = 1; row <= Grid()->RowCount(); ++row) {
      // Grid rows and columns count from 1. Column 2, left out here, holds the check number, and
      // column 5 the payee.
      rows << QStringLiteral("%1 %2 %3")
                  .arg(Grid()->CellText(row, 1), Grid()->CellText(row, 3),
                       Grid()->CellText(row, 4));
    }
    return rows;
  }
  // The grid row of the item, or 0 when it is not listed, which tests use to see that it left the
  // list. Only the key is compared, so an item is still found after its amount or payee was
  // corrected. It relies on rowKeys having the order of the rows.
  int RowOf(const HistoryRecord& item) const {
    const auto& keys = dialog_->rowKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == KeyOf(item)) return static_cast<int>(i) + 1;
    }
    return 0;
  }
  // Control 1 is the OK button; Cancel is control 2.
  void ClickOk() { QTest::mouseClick(Control<QPushButton>(dialog_.get(), 1), Qt::LeftButton); }
  void ClickClearItem() {
    QTest::mouseClick(Control<QPushButton>(dialog_.get(), ids::kClearItem), Qt::LeftButton);
  }
  // The history hints received, as "code:sender:payee".
  QStringList HistoryHints() const {
    QStringList hints;
    for (const auto& received : recorder_->received) {
      // The recorder keeps every kind of hint it receives; those for other records are passed
      // over, so the counts in the tests are of history hints alone.
      if (const auto* hint = std::get_if<CVorDocHstHint>(&received.hint)) {
        hints << QStringLiteral("%1:%2:%3")
                     .arg(received.code)
                     .arg(hint->sender)
                     .arg(FromRecordText(hint->payeeName));
      }
    }
    return hints;
  }

  BankRecord bank_{};
  ReconcileTotals totals_;
  std::unique_ptr<HintRecorder> recorder_;
  // Declared last, so that it is destroyed before the bank buffer, the totals and the recorder.
  std::unique_ptr<CVor9Dialog> dialog_;
};

void UnclearedItemsTest::totalsStayExactToTheCent() {
  // Ten dimes shown and then cleared: every step lands on a whole cent, so the totals come back
  // to exactly where they started, and the account balance moves only for entered items.
  ReconcileTotals totals;
  totals.accountBalance = 10.00;
  totals.adjustedBalance = 10.00;
  for (int i = 0; i < 10; ++i) ApplyToTotals(totals, TotalsEvent::kShown, 9, 0.10);
  // Compared with == because QCOMPARE lets doubles differ slightly. Ten plain additions of 0.10
  // give 0.9999999999999999, which QCOMPARE would take for 1.00.
  QVERIFY(totals.unclearedDeposits == 1.00);
  QVERIFY(totals.adjustedBalance == 11.00);
  for (int i = 0; i < 10; ++i) ApplyToTotals(totals, TotalsEvent::kCleared, 9, 0.10);
  QVERIFY(totals.unclearedDeposits == 0.00);
  QVERIFY(totals.adjustedBalance == 10.00);

  // One event applied to fixed starting totals, with the four figures expected after it. Type 9
  // goes to the deposits and moves the adjusted balance the same way; types 1, 2, 4 and 5 go to
  // the checks and move it the opposite way. The account balance moves just for kEntered and
  // kCorrectedAway: an entered deposit of 0.30 makes it 100.30 and the adjusted balance 200.30, so
  // their difference stays 100.00.
  struct Case {
    const char* name;
    TotalsEvent event;
    int16_t itemType;
    double account, adjusted, deposits, checks;
  };
  // From account 100.00, adjusted 200.00, deposits 30.00, checks 40.00, an item of 0.30.
  const Case cases[] = {
      {"shown deposit", TotalsEvent::kShown, 9, 100.00, 200.30, 30.30, 40.00},
      {"shown check", TotalsEvent::kShown, 1, 100.00, 199.70, 30.00, 40.30},
      {"restored transfer", TotalsEvent::kRestored, 4, 100.00, 199.70, 30.00, 40.30},
      {"cleared deposit", TotalsEvent::kCleared, 9, 100.00, 199.70, 29.70, 40.00},
      {"cleared withdrawal", TotalsEvent::kCleared, 5, 100.00, 200.30, 30.00, 39.70},
      {"entered deposit", TotalsEvent::kEntered, 9, 100.30, 200.30, 30.30, 40.00},
      {"entered manual check", TotalsEvent::kEntered, 2, 99.70, 199.70, 30.00, 40.30},
      {"corrected away deposit", TotalsEvent::kCorrectedAway, 9, 99.70, 199.70, 29.70, 40.00},
      {"corrected away check", TotalsEvent::kCorrectedAway, 2, 100.30, 200.30, 30.00, 39.70},
      {"cash moves nothing", TotalsEvent::kEntered, 3, 100.00, 200.00, 30.00, 40.00},
  };
  for (const Case& c : cases) {
    ReconcileTotals moved;
    moved.accountBalance = 100.00;
    moved.adjustedBalance = 200.00;
    moved.unclearedDeposits = 30.00;
    moved.unclearedChecks = 40.00;
    ApplyToTotals(moved, c.event, c.itemType, 0.30);
    // The case name is the failure text, since the line number is the same for every case.
    QVERIFY2(moved.accountBalance == c.account, c.name);
    QVERIFY2(moved.adjustedBalance == c.adjusted, c.name);
    QVERIFY2(moved.unclearedDeposits == c.deposits, c.name);
    QVERIFY2(moved.unclearedChecks == c.checks, c.name);
  }
}

void UnclearedItemsTest::listsOnlyTheAccountsUnclearedItemsInKeyOrder() {
  // Written before the item of 03/02, so the expected order cannot come from the order of writing.
  WriteItem(
      {.itemType = 2, .date = Day(3, 5), .amount = 40.00, .checkNumber = 101, .payee = "Acme"});
  WriteItem({.itemType = 9, .date = Day(3, 2), .amount = 100.00});
  WriteItem({.itemType = 5, .date = Day(3, 9), .amount = 25.50, .payee = "Withdrawal"});
  WriteItem({.itemType = 9, .date = Day(3, 3), .amount = 7.00, .cleared = 1});
  // Its cleared flag stays 0, so it is the voided date alone that must keep this item out of the
  // list.
  WriteItem({.itemType = 2,
             .date = Day(3, 4),
             .amount = 9.00,
             .checkNumber = 102,
             .voided = Day(3, 6),
             .payee = "Voided"});
  WriteItem({.itemType = 9, .date = Day(3, 4), .amount = 8.00, .bankId = 2});
  Open(1200.00);
  QCOMPARE(Rows(), QStringList({QStringLiteral("03/02/1994 Dep 100.00"),
                                QStringLiteral("03/05/1994 Man 40.00"),
                                QStringLiteral("03/09/1994 With 25.50")}));
  QCOMPARE(Grid()->CellText(2, 2), QStringLiteral("101"));
  QCOMPARE(FieldText(dialog_.get(), ids::kBankAccount), QStringLiteral("1-First National"));
  // 1,200.00 + 100.00 - 65.50.
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,234.50 | 100.00 | 65.50"));
  // The dialog counts the listed items into the caller's totals, not just into its own fields.
  QCOMPARE(totals_.adjustedBalance, 1234.50);
}

void UnclearedItemsTest::clearingADepositAndUndoingIt_data() {
  QTest::addColumn<bool>("doubleClick");
  QTest::newRow("Clear Item") << false;
  QTest::newRow("double click") << true;
}

void UnclearedItemsTest::clearingADepositAndUndoingIt() {
  QFETCH(bool, doubleClick);
  WriteItem(
      {.itemType = 2, .date = Day(3, 1), .amount = 40.00, .checkNumber = 101, .payee = "Acme"});
  // Dated between the two other items, so that the undo has to put it back in the middle and not
  // at the end.
  const HistoryRecord deposit = WriteItem({.itemType = 9, .date = Day(3, 2), .amount = 100.00});
  WriteItem({.itemType = 5, .date = Day(3, 9), .amount = 25.50, .payee = "Withdrawal"});
  Open(1000.00);
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,034.50 | 100.00 | 65.50"));
  const QStringList before = Rows();

  const int row = RowOf(deposit);
  QCOMPARE(row, 2);
  if (doubleClick) {
    // The model counts rows from 0 and the grid control from 1, hence row - 1.
    const QRect cell = Grid()->visualRect(Grid()->model()->index(row - 1, 0));
    // What a mouse sends: press, release, double-click, release.
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  } else {
    Grid()->SetActiveRow(row);
    ClickClearItem();
  }
  QCOMPARE(Messages(), std::vector<int>());
  // The adjusted balance loses the 100.00 (1,034.50 to 934.50) together with the uncleared
  // deposits. The account balance stays, because the deposit was part of it before it was cleared.
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 934.50 | 0.00 | 65.50"));
  QCOMPARE(RowOf(deposit), 0);
  QCOMPARE(Grid()->RowCount(), 2);
  const HistoryRecord cleared = StoredItem(KeyOf(deposit));
  QCOMPARE(cleared.cleared, int16_t(1));
  // Items are written with a change count of 1, so 2 shows that the clearing rewrote the record
  // exactly once.
  QCOMPARE(cleared.changeCount, int16_t(2));
  QCOMPARE(HistoryHints(), QStringList({QStringLiteral("2:9:Deposit")}));
  QVERIFY(store_->document().isModified());

  Run(vor::command::kUndo);
  QCOMPARE(Messages(), std::vector<int>());
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,034.50 | 100.00 | 65.50"));
  QCOMPARE(Rows(), before);
  QCOMPARE(RowOf(deposit), 2);
  QCOMPARE(StoredItem(KeyOf(deposit)).cleared, int16_t(0));
  // The undo writes the item again and so sends a hint of its own, after the one of the clearing.
  QCOMPARE(HistoryHints().size(), qsizetype(2));
}

void UnclearedItemsTest::elevenClearingsAreUndoneOnlyTenTimes() {
  std::vector<HistoryRecord> items;
  // One item a day makes the list order, and with it the order of clearing, known.
  for (int day = 1; day <= 11; ++day) {
    items.push_back(WriteItem({.itemType = 9, .date = Day(3, day), .amount = 1.10}));
  }
  Open(1000.00);
  for (int i = 0; i < 11; ++i) {
    // A cleared row leaves the list and the next moves up, so taking row 1 each time clears the
    // items from the oldest day to the newest.
    Grid()->SetActiveRow(1);
    ClickClearItem();
  }
  QCOMPARE(Grid()->RowCount(), 0);
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,000.00 | 0.00 | 0.00"));
  for (int i = 0; i < 10; ++i) Run(vor::command::kUndo);
  QCOMPARE(Messages(), std::vector<int>());
  // Ten of the eleven are back: 10 x 1.10 = 11.00, where the full list opened with 12.10.
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,011.00 | 11.00 | 0.00"));
  Run(vor::command::kUndo);
  QCOMPARE(Messages(), std::vector<int>({ids::kTextNothingToUndo}));
  // The first clearing fell out of the undo list and stays in the file.
  QCOMPARE(StoredItem(KeyOf(items.front())).cleared, int16_t(1));
  QCOMPARE(RowOf(items.front()), 0);
  for (size_t i = 1; i < items.size(); ++i) {
    QCOMPARE(StoredItem(KeyOf(items[i])).cleared, int16_t(0));
    // The first item is missing from the list, so the item at index 1 stands in row 1, index 2 in
    // row 2, and so on.
    QCOMPARE(RowOf(items[i]), static_cast<int>(i));
  }
}

void UnclearedItemsTest::aCommandWithoutARowGives9466_data() {
  QTest::addColumn<int>("command");
  QTest::newRow("Clear Item") << ids::kClearItem;
  QTest::newRow("Correct Item") << ids::kCorrectItem;
}

void UnclearedItemsTest::aCommandWithoutARowGives9466() {
  QFETCH(int, command);
  // One item is listed, so the message must come from the missing selection and not from an empty
  // list.
  WriteItem({});
  Open(1000.00);
  // Rows count from 1; 0 leaves no row active.
  Grid()->SetActiveRow(0);
  const FileBytes before = AllBytes();
  // Clear Item is pressed as a button, while Correct Item is triggered as an action.
  if (command == ids::kClearItem) {
    ClickClearItem();
  } else {
    Run(command);
  }
  QCOMPARE(Messages(), std::vector<int>({ids::kTextSelectItem}));
  QVERIFY(AllBytes() == before);
  QCOMPARE(Grid()->RowCount(), 1);
}

void UnclearedItemsTest::anItemGoneFromTheFileLeavesListAndTotals() {
  const HistoryRecord deposit = WriteItem({});
  Open(1000.00);
  const QString shown = Shown();
  // Another workstation deletes the item while it is listed here.
  HistoryRecord gone = deposit;
  QCOMPARE(READHST(&gone, 1), int16_t(0));
  QCOMPARE(DELETEHST(&gone), int16_t(0));
  Grid()->SetActiveRow(1);
  ClickClearItem();
  // The requests are looked at themselves here, since the second text number, which tells the file
  // concerned, is checked too.
  QCOMPARE(presenter_->Requests().size(), size_t(1));
  QCOMPARE(presenter_->Requests().front().textNumber, int(vor::text::kFileReadError));
  QCOMPARE(presenter_->Requests().front().secondTextNumber, int(vor::text::kHistoryFileError));
  // The failed read changes nothing on screen: the item stays listed and counted even though the
  // file no longer has it.
  QCOMPARE(Shown(), shown);
  QCOMPARE(Grid()->RowCount(), 1);
  QVERIFY(HistoryHints().isEmpty());
  // Nothing was cleared, so there is nothing to undo.
  Run(vor::command::kUndo);
  QCOMPARE(presenter_->Requests().back().textNumber, int(ids::kTextNothingToUndo));
}

// Another copy corrects one listed item and voids another while the list is open: clearing
// either is refused with the concurrency message and writes nothing, and the list and its totals
// take the items as they are now, so that the list cannot balance on figures the file no longer
// holds.
void UnclearedItemsTest::anItemChangedElsewhereIsListedAgainNotCleared() {
  const HistoryRecord deposit = WriteItem({.amount = 100.00});
  const HistoryRecord check = WriteItem(
      {.itemType = 2, .date = Day(3, 2), .amount = 40.00, .checkNumber = 101, .payee = "Acme"});
  Open(1000.00);
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,060.00 | 100.00 | 40.00"));
  QVERIFY(masterstest::ChangeStored(deposit, [](HistoryRecord& item) {
    item.amount = 150.00;
    item.splits[0].splitAmount = 150.00;
  }));
  QVERIFY(masterstest::ChangeStored(check, [](HistoryRecord& item) {
    // The file now holds an amount of 0, so the 40.00 that must leave the totals can come only
    // from the item as it was listed.
    item.amount = 0;
    item.cleared = 1;
    item.voidedDate = Day(3, 20);
  }));
  // Taken after the two changes made behind the dialog, so that the comparison below covers just
  // what the dialog does.
  const auto before = AllBytes();

  // Set by key, since the grid needs the row of this very item and the list may have been rebuilt.
  Grid()->SetActiveRow(RowOf(deposit));
  ClickClearItem();
  QCOMPARE(presenter_->Requests().size(), size_t(1));
  QCOMPARE(presenter_->Requests().back().textNumber, int(vor::text::kFileUpdateConcurrencyError));
  QCOMPARE(Rows(), (QStringList{"03/01/1994 Dep 150.00", "03/02/1994 Man 40.00"}));
  // The old amount goes out and the new one comes in: 1,060.00 - 100.00 + 150.00 = 1,110.00. The
  // check still counts with 40.00, because its own change has not been noticed yet.
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,110.00 | 150.00 | 40.00"));

  Grid()->SetActiveRow(RowOf(check));
  ClickClearItem();
  QCOMPARE(presenter_->Requests().size(), size_t(2));
  QCOMPARE(presenter_->Requests().back().textNumber, int(vor::text::kFileUpdateConcurrencyError));
  QCOMPARE(Rows(), (QStringList{"03/01/1994 Dep 150.00"}));
  // The voided check is dropped, which gives its 40.00 back to the adjusted balance: 1,110.00 +
  // 40.00 = 1,150.00.
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,150.00 | 150.00 | 0.00"));
  QVERIFY(AllBytes() == before);
  QVERIFY(HistoryHints().isEmpty());

  // The item as it is now clears as usual.
  Grid()->SetActiveRow(1);
  ClickClearItem();
  // Still the two earlier messages: the refusal also renewed the listed copy, so this clearing
  // meets no conflict.
  QCOMPARE(presenter_->Requests().size(), size_t(2));
  QCOMPARE(StoredItem(KeyOf(deposit)).cleared, int16_t(1));
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,000.00 | 0.00 | 0.00"));
}

void UnclearedItemsTest::anUndoOfAnItemGoneElsewhereStepsPastIt() {
  const HistoryRecord first = WriteItem({.itemType = 9, .date = Day(3, 1), .amount = 100.00});
  const HistoryRecord second = WriteItem({.itemType = 9, .date = Day(3, 2), .amount = 20.00});
  Open(1000.00);
  for (int i = 0; i < 2; ++i) {
    Grid()->SetActiveRow(1);
    ClickClearItem();
  }
  // The item cleared last is the one deleted, so it is the first that undo comes to.
  HistoryRecord gone = second;
  QCOMPARE(READHST(&gone, 1), int16_t(0));
  QCOMPARE(DELETEHST(&gone), int16_t(0));
  const QString shown = Shown();
  Run(vor::command::kUndo);
  QCOMPARE(Messages(), std::vector<int>({vor::text::kFileReadError}));
  // The totals stay as the two clearings left them; the 20.00 does not come back, as there is no
  // item to list for it.
  QCOMPARE(Shown(), shown);
  // The next undo takes back the clearing before it.
  Run(vor::command::kUndo);
  // No second message: the failed step has left the undo list. Had it stayed, each further undo
  // would stop at the same item and the first clearing could not be taken back.
  QCOMPARE(Messages().size(), size_t(1));
  QCOMPARE(StoredItem(KeyOf(first)).cleared, int16_t(0));
  QCOMPARE(Rows(), QStringList({QStringLiteral("03/01/1994 Dep 100.00")}));
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,100.00 | 100.00 | 0.00"));
}

// Types 1 and 4, which the correction command has to refuse.
void UnclearedItemsTest::correctingAComputerGeneratedItemGives9375_data() {
  QTest::addColumn<int>("itemType");
  QTest::newRow("printed check") << 1;
  QTest::newRow("bank transfer") << 4;
}

void UnclearedItemsTest::correctingAComputerGeneratedItemGives9375() {
  QFETCH(int, itemType);
  WriteItem({.itemType = static_cast<int16_t>(itemType),
             .amount = 60.00,
             .checkNumber = itemType == 1 ? 1001 : 0,
             .payee = "Acme"});
  Open(1000.00);
  bool ran = false;
  // Would report a correction if it were called. The flag shows that the refusal comes before the
  // correction dialog and not merely beside it.
  dialog_->SetCorrectionRunner([&ran](CVorDoc&, QWidget*, HistoryRecord&, BankRecord&) {
    ran = true;
    return true;
  });
  Grid()->SetActiveRow(1);
  Run(ids::kCorrectItem);
  QCOMPARE(Messages(), std::vector<int>({ids::kTextNotCorrectable}));
  QVERIFY(!ran);
}

void UnclearedItemsTest::aCorrectedItemMovesTheTotalsByTheDifference() {
  WriteItem({.itemType = 9, .date = Day(3, 1), .amount = 100.00});
  const HistoryRecord check = WriteItem(
      {.itemType = 2, .date = Day(3, 5), .amount = 40.00, .checkNumber = 101, .payee = "Acme"});
  WriteItem({.itemType = 9, .date = Day(3, 9), .amount = 10.00});
  Open(1000.00);
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,070.00 | 110.00 | 40.00"));

  // The correction dialog's part: the check corrected to 45.00 through the posting, as the real
  // dialog does it.
  dialog_->SetCorrectionRunner([](CVorDoc&, QWidget*, HistoryRecord& item, BankRecord& bank) {
    vor::postings::Correction correction;
    // The posting is given the item as the list shows it, along with the new values.
    correction.shown = item;
    correction.amount = 45.00;
    correction.payeeName = "Acme Corp";
    correction.today = TodayDayNumber();
    HistoryRecord after{};
    if (!vor::postings::CorrectItem(correction, {}, &after).ok()) return false;
    item = after;
    bank = ReadBank(1);
    return true;
  });
  Grid()->SetActiveRow(RowOf(check));
  Run(ids::kCorrectItem);
  QCOMPARE(Messages(), std::vector<int>());
  // The account balance loses the 5.00 more, the uncleared checks gain it, and the difference
  // between the two balances stays as it was.
  QCOMPARE(Shown(), QStringLiteral("995.00 | 1,065.00 | 110.00 | 45.00"));
  // Amount and payee are not part of the key, so the corrected check keeps its place between the
  // two deposits.
  QCOMPARE(RowOf(check), 2);
  QCOMPARE(Grid()->CellText(2, 4), QStringLiteral("45.00"));
  QCOMPARE(Grid()->CellText(2, 5), QStringLiteral("Acme Corp"));
  // The file agrees with the shown balance: 1,000.00 - 5.00.
  QCOMPARE(ReadBank(1).balance, 995.00);

  // Cancelled, nothing moves.
  dialog_->SetCorrectionRunner(
      [](CVorDoc&, QWidget*, HistoryRecord&, BankRecord&) { return false; });
  Run(ids::kCorrectItem);
  QCOMPARE(Shown(), QStringLiteral("995.00 | 1,065.00 | 110.00 | 45.00"));
  QCOMPARE(Grid()->RowCount(), 3);
}

void UnclearedItemsTest::enterCheckOnASavingsAccountGives9369() {
  // Has to come before Open, which reads the bank into the buffer the dialog gets. Type 2 is a
  // savings account.
  QVERIFY(ChangeBank(1, [](BankRecord& bank) { bank.accountType = 2; }));
  Open(1000.00);
  std::vector<EntryKind> ran;
  dialog_->SetEntryRunner(
      [&ran](CVorDoc&, QWidget*, EntryKind kind, BankRecord&, std::vector<HistoryKey>*) {
        // Notes the kind and returns as if cancelled, so that the test sees which commands reach
        // the entry dialog at all.
        ran.push_back(kind);
        return false;
      });
  Run(ids::kEnterCheck);
  QCOMPARE(Messages(), std::vector<int>({ids::kTextNotChecking}));
  Run(ids::kEnterWithdrawal);
  Run(ids::kEnterDeposit);
  // Withdrawals and deposits are allowed on a savings account, so the one message is still that of
  // the check.
  QCOMPARE(Messages().size(), size_t(1));
  // No entry for the check: it was refused before the runner was called.
  QCOMPARE(ran, std::vector<EntryKind>({EntryKind::kWithdrawal, EntryKind::kDeposit}));
}

void UnclearedItemsTest::enteredItemsComeIntoTheListAndTheTotals() {
  WriteItem({.itemType = 9, .date = Day(3, 1), .amount = 100.00});
  WriteItem({.itemType = 9, .date = Day(3, 20), .amount = 10.00});
  Open(1000.00);
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,110.00 | 110.00 | 0.00"));

  // The entry dialog's part: two deposits entered through the posting, their keys handed back in
  // key order, the bank buffer as stored; then cancelled.
  dialog_->SetEntryRunner([](CVorDoc&, QWidget*, EntryKind, BankRecord& bank,
                             std::vector<HistoryKey>* keys) {
    // One day falls between the two listed deposits and one after both, so the new rows have to be
    // merged into the list by key, not appended.
    for (const auto& [day, amount] : {std::pair{Day(3, 10), 50.00}, std::pair{Day(3, 25), 0.35}}) {
      vor::postings::RegisterEntry entry;
      entry.kind = vor::postings::RegisterEntryKind::kDeposit;
      entry.bankId = 1;
      entry.date = day;
      entry.amount = amount;
      std::snprintf(entry.splits[0].splitCategory, 31, "%s", "No Category");
      entry.splits[0].splitAmount = amount;
      entry.today = TodayDayNumber();
      HistoryRecord written{};
      if (!vor::postings::EnterRegisterItem(entry, {}, &written).ok()) return false;
      // Keeps the keys in key order whatever the order of entry.
      vor::reg::InsertKeySorted(*keys, KeyOf(written));
    }
    bank = ReadBank(1);
    // Returns false although two items were written: what was entered before a cancel counts, so
    // the dialog must go by the keys and not by the result.
    return false;
  });
  Run(ids::kEnterDeposit);
  QCOMPARE(Messages(), std::vector<int>());
  QCOMPARE(
      Rows(),
      QStringList({QStringLiteral("03/01/1994 Dep 100.00"), QStringLiteral("03/10/1994 Dep 50.00"),
                   QStringLiteral("03/20/1994 Dep 10.00"), QStringLiteral("03/25/1994 Dep 0.35")}));
  // Both balances rise by 50.35: the difference is unchanged until the deposits clear.
  QCOMPARE(Shown(), QStringLiteral("1,050.35 | 1,160.35 | 160.35 | 0.00"));
  // The buffer handed to the dialog carries the new balance back to its caller.
  QCOMPARE(bank_.balance, 1050.35);
}

void UnclearedItemsTest::aBatchStopsAtAnItemThatCannotBeRead() {
  Open(1000.00);
  // Keys in order: a deposit listed, one no longer in the file, one after it.
  dialog_->SetEntryRunner(
      [](CVorDoc&, QWidget*, EntryKind, BankRecord&, std::vector<HistoryKey>* keys) {
        // WriteItem stores just the history record and leaves the bank as it is, so the 1,005.00
        // expected below comes from the dialog's own adding of the 5.00.
        keys->push_back(KeyOf(WriteItem({.itemType = 9, .date = Day(3, 1), .amount = 5.00})));
        // Date, account, check number, type and sequence of a deposit that was never written, so
        // reading it fails.
        keys->push_back(HistoryKey{Day(3, 2), 1, 0, 9, 1});
        keys->push_back(KeyOf(WriteItem({.itemType = 9, .date = Day(3, 3), .amount = 7.00})));
        return false;
      });
  Run(ids::kEnterDeposit);
  QCOMPARE(Messages(), std::vector<int>({vor::text::kFileReadError}));
  // The deposit of 03/03 is in the file, but it comes after the failed read and is neither listed
  // nor counted.
  QCOMPARE(Rows(), QStringList({QStringLiteral("03/01/1994 Dep 5.00")}));
  QCOMPARE(Shown(), QStringLiteral("1,005.00 | 1,005.00 | 5.00 | 0.00"));
}

void UnclearedItemsTest::fiveHundredRowsAtMostAndTheTotalsCoverThose() {
  // 600 deposits of 1.00, the first 500 of them dated before the rest.
  for (int i = 0; i < 600; ++i) {
    // Fifty items a day over twelve days, which stays below the 99 sequences WriteItem can try for
    // one day.
    WriteItem({.itemType = 9, .date = Day(1, 1) + i / 50, .amount = 1.00});
  }
  Open(1000.00);
  QCOMPARE(Grid()->RowCount(), 500);
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,500.00 | 500.00 | 0.00"));
  // The last listed item is number 499 counted from 0, and 499 / 50 = 9, so the limit cuts off the
  // latest days.
  QCOMPARE(dialog_->rowKeys().back().itemDate, Day(1, 1) + 9);

  // A full list takes no entered item: 9371, and the item is not counted.
  dialog_->SetEntryRunner(
      [](CVorDoc&, QWidget*, EntryKind, BankRecord&, std::vector<HistoryKey>* keys) {
        // Dated inside the listed range, so it is refused because the list is full and not because
        // it would sort behind the last row.
        keys->push_back(KeyOf(WriteItem({.itemType = 5, .date = Day(1, 2), .amount = 3.00})));
        return false;
      });
  Run(ids::kEnterWithdrawal);
  QCOMPARE(Messages(), std::vector<int>({ids::kTextMaximumItems}));
  QCOMPARE(Grid()->RowCount(), 500);
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,500.00 | 500.00 | 0.00"));
}

void UnclearedItemsTest::okOnlyInBalanceAndCancelKeepsTheClearings() {
  const HistoryRecord deposit = WriteItem({.itemType = 9, .date = Day(3, 1), .amount = 100.00});
  const HistoryRecord check = WriteItem(
      {.itemType = 2, .date = Day(3, 2), .amount = 40.00, .checkNumber = 101, .payee = "Acme"});
  // The statement shows the deposit but not the check.
  Open(1040.00);
  // 1,040.00 + 100.00 - 40.00 = 1,100.00, which is 100.00 away from the account balance, so OK
  // must refuse and keep the window open.
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,100.00 | 100.00 | 40.00"));
  ClickOk();
  QCOMPARE(Messages(), std::vector<int>({ids::kTextOutOfBalance}));
  QVERIFY(dialog_->isVisible());

  Grid()->SetActiveRow(RowOf(deposit));
  ClickClearItem();
  // With the deposit cleared both balances are 1,000.00. The check may stay uncleared: being in
  // balance is what counts, not an empty list.
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,000.00 | 0.00 | 40.00"));
  ClickOk();
  QCOMPARE(Messages().size(), size_t(1));
  QCOMPARE(dialog_->result(), int(QDialog::Accepted));
  QVERIFY(!dialog_->isVisible());
  // Accepting empties the grid, although the check was still listed.
  QCOMPARE(Grid()->RowCount(), 0);

  // Cancel: the clearings made stay in the file.
  Open(1040.00);
  // The deposit cleared under the first dialog is no longer listed, so the check is the one row
  // left.
  Grid()->SetActiveRow(RowOf(check));
  ClickClearItem();
  QTest::mouseClick(Control<QPushButton>(dialog_.get(), 2), Qt::LeftButton);
  QCOMPARE(dialog_->result(), int(QDialog::Rejected));
  QVERIFY(!dialog_->isVisible());
  QCOMPARE(StoredItem(KeyOf(deposit)).cleared, int16_t(1));
  // Cancel takes nothing back, because each clearing is written to the file at the moment it is
  // made.
  QCOMPARE(StoredItem(KeyOf(check)).cleared, int16_t(1));
}

// Supplies the program's main. The moc include has to follow, since a class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(UnclearedItemsTest)
#include "uncleared_items_gui_test.moc"
