// Display Check Register: which items the span lists and how, the grid empty until OK, the
// 500-row limit, the refusals of the buttons, the maximum number of days, the detail that puts a
// changed item's row back, the keys the entry dialogs hand back merged into the grid, the update
// right and the hints the window follows.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "modal_helper.h"
#include "register/item_detail.h"
#include "register/register_window.h"
#include "register/register_window_ids.h"
#include "register/register_windows.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "shell/control_names.h"
#include "shell/document.h"
#include "shell/grid_control.h"
#include "shell/settings.h"
#include "support/register_support.h"

using namespace masterstest;
using namespace registertest;
namespace ids = vor::check_register;
using vor::reg::EntryKind;
using vor::reg::HistoryKey;

Q_DECLARE_METATYPE(std::vector<int>)

class RegisterWindowTest : public QObject, public WindowTest<CVor30Form> {
  Q_OBJECT

 private slots:
  // Qt runs this before each test function and again before each row of a _data table. The tests
  // count on starting with the masters alone: several write the same dates and check numbers and
  // expect their own items to be the only ones listed.
  void init() {
    QVERIFY(StartStore({.today = kToday, .presenterAfterStore = true}));
    QVERIFY(WriteMasters());
    store_->document().currentBank = QStringLiteral("1-First National");
  }
  // Runs after each row as well. StopStore must hand back an empty list, so anything it returns
  // fails the row that has just run, even when that row's own checks passed.
  void cleanup() { QCOMPARE(StopStore(), QStringList()); }

  void opensWithAnEmptyGridUntilOk();
  // Qt pairs a slot with the one of the same name plus _data: the table is filled first, then the
  // test runs once for each row. Renaming one of the two breaks the pair and leaves the QFETCH
  // calls without data.
  void listsTheAccountsItemsOfTheSpan_data();
  void listsTheAccountsItemsOfTheSpan();
  void showsAtMostFiveHundredRowsWithoutAWord();
  void refusals_data();
  void refusals();
  void setMaximumDaysTakesOneToNineHundredNinetyNine();
  void clearFieldsAndNavigationEmptyTheGrid();
  void theDetailPutsAChangedItemsRowBack_data();
  void theDetailPutsAChangedItemsRowBack();
  void theDetailOfAnItemGoneMeanwhileIsAReadError();
  void theEnteredItemsAreMergedInKeyOrder();
  void aMergeOntoAFullGridWarnsOnce();
  void withoutTheUpdateRightTheEnterButtonsAreDisabled();
  void followsTheHintsOfOtherWindows_data();
  void followsTheHintsOfOtherWindows();
  void anAccountAddedElsewhereIsListed();
  void theMainFrameOpensTheWindow();

 private:
  GridControl* Grid() { return Control<GridControl>(ids::kGrid); }
  QComboBox* Accounts() { return Control<QComboBox>(ids::kBankAccount); }
  // Types the starting date, sets the boxes and presses OK.
  void Show(const QString& start, bool deposits = false, bool voids = false) {
    // The date and both boxes are set on every call, so a call with the defaults also unchecks a
    // box that an earlier call had checked.
    Retype(Control<QLineEdit>(ids::kStartingDate), start);
    Control<QCheckBox>(ids::kShowDeposits)->setChecked(deposits);
    Control<QCheckBox>(ids::kShowVoids)->setChecked(voids);
    ClickOk();
  }
  // A disabled button ignores a mouse click, so this cannot reach an entry once the update right
  // is missing; that test calls EnterItem directly.
  void Click(int id) { QTest::mouseClick(Control<QPushButton>(id), Qt::LeftButton); }
};

void RegisterWindowTest::opensWithAnEmptyGridUntilOk() {
  WriteItem({.date = Date(3, 20), .description = "in the span"});
  // init has already set the first account, so the window selecting 2-Savings proves that it takes
  // the account from the document when it opens.
  store_->document().currentBank = QStringLiteral("2-Savings");
  OpenWindow();
  QCOMPARE(Accounts()->currentText(), QStringLiteral("2-Savings"));
  QCOMPARE(Entries(Accounts()), (QStringList{"1-First National", "2-Savings"}));
  QCOMPARE(FieldText(window_.get(), ids::kStartingDate), QStringLiteral("03/16/1994"));
  QVERIFY(!Control<QCheckBox>(ids::kShowDeposits)->isChecked());
  QVERIFY(!Control<QCheckBox>(ids::kShowVoids)->isChecked());
  QCOMPARE(window_->maxDays(), ids::kDefaultMaxDays);

  // Choosing an account loads nothing. The item of March 20 lies after the proposed start of March
  // 16, so the grid is empty only because OK has not been pressed, and shownBankId stays 0 for
  // "nothing shown".
  Pick(Accounts(), QStringLiteral("1-First National"));
  QCOMPARE(Grid()->RowCount(), 0);
  QCOMPARE(FieldText(window_.get(), ids::kBalance), QString());
  QCOMPARE(window_->shownBankId(), int16_t(0));

  ClickOk();
  QVERIFY(Messages().empty());
  // Rows joins the cells of a grid row with bars: date, check number, type, amount, payee,
  // description. Check 1205, the type Man, 40.00 and Acme are what WriteItem fills in for values
  // the test leaves out.
  QCOMPARE(Rows(Grid()), QStringList{"03/20/1994|1205|Man|40.00|Acme|in the span"});
  QCOMPARE(FieldText(window_.get(), ids::kBalance), QStringLiteral("1,000.00"));
  QCOMPARE(FieldText(window_.get(), ids::kLastCheck), QStringLiteral("1204"));
  QCOMPARE(window_->shownBankId(), int16_t(1));
  QCOMPARE(store_->document().currentBank, QStringLiteral("1-First National"));

  // Another account: the grid and the figures go until OK; no manual check shows no number.
  Pick(Accounts(), QStringLiteral("2-Savings"));
  QCOMPARE(Grid()->RowCount(), 0);
  QCOMPARE(FieldText(window_.get(), ids::kLastCheck), QString());
  QCOMPARE(window_->shownBankId(), int16_t(0));
  ClickOk();
  QCOMPARE(FieldText(window_.get(), ids::kBalance), QStringLiteral("250.00"));
  QCOMPARE(FieldText(window_.get(), ids::kLastCheck), QString());
  QCOMPARE(Grid()->RowCount(), 0);
  // The savings account has no items, so the row count alone cannot tell "shown and empty" from
  // "not shown". The bank id does: 2 after OK, 0 before it.
  QCOMPARE(window_->shownBankId(), int16_t(2));
}

void RegisterWindowTest::listsTheAccountsItemsOfTheSpan_data() {
  QTest::addColumn<bool>("deposits");
  QTest::addColumn<bool>("voids");
  QTest::addColumn<QStringList>("rows");

  const QString first = "03/01/1994|1202|Man|40.00|Acme|first day";
  const QString printed = "03/05/1994|1100|Reg|40.00|Acme|printed";
  const QString transfer = "03/06/1994||Xfer|40.00|Acme|transfer";
  const QString withdrawal = "03/07/1994||With|40.00|Withdrawal|cash machine";
  // A void is expected with the amount 0.00, Voided in place of the payee, and the former payee as
  // the description.
  const QString voided = "03/09/1994|1203|Man|0.00|Voided|Acme";
  const QString last = "05/30/1994|1206|Man|40.00|Acme|last day";
  const QString deposit = "03/08/1994||Dep|40.00|Deposit|pay";
  const QString voidedDeposit = "03/12/1994||Dep|0.00|Voided|Deposit";
  // Show Deposits swaps the list instead of adding to it: deposits appear alone when it is checked
  // and are left out when it is not. Show Voids adds the voided items of whichever list is chosen.
  QTest::newRow("checks, transfers and withdrawals")
      << false << false << QStringList{first, printed, transfer, withdrawal, last};
  QTest::newRow("with the voids") << false << true << QStringList{first,      printed, transfer,
                                                                  withdrawal, voided,  last};
  QTest::newRow("the deposits only") << true << false << QStringList{deposit};
  QTest::newRow("the deposits with the voids")
      << true << true << QStringList{deposit, voidedDeposit};
}

// Starting March 1 with 90 days, the span ends May 30.
void RegisterWindowTest::listsTheAccountsItemsOfTheSpan() {
  // The dates sit on both sides of each end of the span. February 28 and May 31 are one day
  // outside, while March 1 and May 30 are its first and last days and must be listed, so both ends
  // are inclusive.
  WriteItem({.date = Date(2, 28), .checkNumber = 1201, .description = "the day before"});
  WriteItem({.date = Date(3, 1), .checkNumber = 1202, .description = "first day"});
  WriteItem({.itemType = 1, .date = Date(3, 5), .checkNumber = 1100, .description = "printed"});
  WriteItem({.itemType = 4, .date = Date(3, 6), .description = "transfer"});
  WriteItem(
      {.itemType = 5, .date = Date(3, 7), .payee = "Withdrawal", .description = "cash machine"});
  WriteItem({.itemType = 9, .date = Date(3, 8), .payee = "Deposit", .description = "pay"});
  // Written the way the detail leaves an item after Void: the payee becomes Voided and the old
  // payee moves to the description.
  WriteItem({.date = Date(3, 9),
             .checkNumber = 1203,
             .voided = Date(3, 10),
             .payee = "Voided",
             .description = "Acme"});
  // This check and the savings deposit of March 14 lie inside the span, so it is their account
  // that keeps them out of the grid.
  WriteItem({.bankId = 2, .date = Date(3, 10), .checkNumber = 1300, .description = "savings"});
  // An item of type 3 appears in none of the four expected lists, whatever the boxes say. The
  // types listed here are 1, 2, 4 and 5, and type 9 with the deposits.
  WriteItem({.itemType = 3, .date = Date(3, 11), .description = "cash payment"});
  WriteItem({.itemType = 9,
             .date = Date(3, 12),
             .voided = Date(3, 13),
             .payee = "Voided",
             .description = "Deposit"});
  WriteItem({.itemType = 9, .bankId = 2, .date = Date(3, 14), .description = "savings deposit"});
  WriteItem({.date = Date(5, 30), .checkNumber = 1206, .description = "last day"});
  WriteItem({.date = Date(5, 31), .checkNumber = 1207, .description = "the day after"});
  OpenWindow();
  QFETCH(bool, deposits);
  QFETCH(bool, voids);
  Show(QStringLiteral("3/1/94"), deposits, voids);
  QVERIFY(Messages().empty());
  QTEST(Rows(Grid()), "rows");
  // The date is rewritten in the standard form.
  QCOMPARE(FieldText(window_.get(), ids::kStartingDate), QStringLiteral("03/01/1994"));
  // The keys run parallel to the grid rows and lead from a row to its stored item, so a differing
  // count would mean that a row could open the wrong item.
  QCOMPARE(window_->rowKeys().size(), size_t(Grid()->RowCount()));
}

void RegisterWindowTest::showsAtMostFiveHundredRowsWithoutAWord() {
  // The integer division puts ten items on each day: i = 0 to 9 fall on March 1, and i = 500 falls
  // on April 20, still well inside the 90 days. A missing row is therefore due to the limit and
  // not to the span. Sequence 1 confirms that no two items share a date and number.
  for (int i = 0; i < 501; ++i) {
    QVERIFY(WriteItem({.date = Date(3, 1) + i / 10, .checkNumber = 2000 + i}).sequence == 1);
  }
  OpenWindow();
  Show(QStringLiteral("03/01/1994"));
  QVERIFY(Messages().empty());
  QCOMPARE(Grid()->RowCount(), vor::reg::kMaxRegisterRows);
  // Grid rows count from 1 and column 2 holds the check number. Row 500 is the item with i = 499,
  // so 2000 + 499 = 2499 is the last one shown and 2500 is dropped without a message.
  QCOMPARE(Grid()->CellText(500, 2), QStringLiteral("2499"));
}

void RegisterWindowTest::refusals_data() {
  QTest::addColumn<QString>("account");  // empty: Clear Fields leaves none chosen
  QTest::addColumn<QString>("start");
  QTest::addColumn<bool>("pressOk");
  QTest::addColumn<QString>("thenPick");  // chosen after OK
  // The control id of the button to press; 1 is the OK button.
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("message");

  const QString first = QStringLiteral("1-First National");
  const QString savings = QStringLiteral("2-Savings");
  QTest::newRow("OK without an account")
      << QString() << "03/01/1994" << false << QString() << 1 << ids::kTextNoBankSelected;
  QTest::newRow("OK with no date")
      << first << "02/30/1994" << false << QString() << 1 << ids::kTextInvalidStartingDate;
  // The first account is shown by OK and then the second is chosen, which empties the grid. The
  // details must ask for OK again and not act on the account shown before.
  QTest::newRow("details of another account than shown")
      << first << "03/01/1994" << true << savings << ids::kShowDetails << ids::kTextPressOkFirst;
  QTest::newRow("details before OK")
      << first << "03/01/1994" << false << QString() << ids::kShowDetails << ids::kTextPressOkFirst;
  // The grid holds one item after OK, but filling it does not make a row active, so the details
  // have nothing to open.
  QTest::newRow("details without a row chosen") << first << "03/01/1994" << true << QString()
                                                << ids::kShowDetails << ids::kTextNoItemSelected;
  QTest::newRow("an entry before OK") << first << "03/01/1994" << false << QString()
                                      << ids::kEnterDeposit << ids::kTextPressOkFirst;
  // OK has been pressed here, so the refusal comes from the kind of account and not from a missing
  // OK.
  QTest::newRow("a check on a savings account")
      << savings << "03/01/1994" << true << QString() << ids::kEnterCheck << ids::kTextNotChecking;
}

void RegisterWindowTest::refusals() {
  QFETCH(QString, account);
  QFETCH(QString, start);
  QFETCH(bool, pressOk);
  QFETCH(QString, thenPick);
  QFETCH(int, button);
  WriteItem({.date = Date(3, 2)});
  OpenWindow();
  bool entered = false;
  // Stands in for the entry dialogs. It records that it was called, so a refusal that shows its
  // message and still opens the dialog is caught below.
  window_->SetEntryRunner([&](CVorDoc&, QWidget*, EntryKind, BankRecord&,
                              std::vector<HistoryKey>*) { return entered = true; });
  if (account.isEmpty()) {
    window_->onCommand(vor::command::kClearFields);
  } else {
    Pick(Accounts(), account);
  }
  Retype(Control<QLineEdit>(ids::kStartingDate), start);
  if (pressOk) ClickOk();
  if (!thenPick.isEmpty()) Pick(Accounts(), thenPick);
  // Taken after the preparation, because the count differs by row: 1 when OK has shown the
  // account, 0 when it was not pressed or another account was chosen afterwards.
  const int rowsBefore = Grid()->RowCount();
  // The preparation must be silent. Otherwise the message compared below might not come from the
  // button under test.
  QVERIFY(Messages().empty());
  Click(button);
  QFETCH(int, message);
  QCOMPARE(Messages(), std::vector<int>{message});
  QVERIFY(!entered);
  QCOMPARE(Grid()->RowCount(), rowsBefore);
}

void RegisterWindowTest::setMaximumDaysTakesOneToNineHundredNinetyNine() {
  // One item lies on each side of the end that a maximum of 45 gives. March 1 + 45 is April 15, so
  // day 44 (April 14) stays and day 46 (April 16) goes, while 90 days hold both.
  WriteItem({.date = Date(3, 1) + 44, .checkNumber = 1300, .description = "day 44"});
  WriteItem({.date = Date(3, 1) + 46, .checkNumber = 1301, .description = "day 46"});
  OpenWindow();
  Show(QStringLiteral("03/01/1994"));
  QCOMPARE(Grid()->RowCount(), 2);

  // 1000 is refused and the box comes back with it; Cancel then keeps the old maximum.
  QString proposed, again;
  {
    // One script answers one dialog, in the order they are created. Both must exist before the
    // command runs, since the command does not return until its last dialog has closed. The
    // pointer receives the text the box showed when it opened.
    vortest::ModalScript typed(TypeAndOk(QStringLiteral("1000"), &proposed));
    vortest::ModalScript cancelled(PressCancel(&again));
    window_->onCommand(ids::kSetMaximumDays);
    QVERIFY(typed.Ran() && cancelled.Ran());
  }
  QCOMPARE(proposed, QStringLiteral("90"));
  QCOMPARE(again, QStringLiteral("1000"));
  QCOMPARE(Messages(), std::vector<int>{ids::kTextInvalidMaxDays});
  QCOMPARE(window_->maxDays(), 90);
  // -1 is the default handed to ReadSettingInt, so getting it back means that nothing was written
  // to the settings. Cancel must leave both the window and the setting alone.
  QCOMPARE(ReadSettingInt(ids::kMaxDaysSetting, -1), -1);

  // Each refused answer shows the message once more; 45 with blanks is taken, kept in the
  // settings and the grid is filled again for the shorter span.
  presenter_->Clear();
  {
    vortest::ModalScript zero(TypeAndOk(QStringLiteral("0")));
    vortest::ModalScript letters(TypeAndOk(QStringLiteral("4x")));
    vortest::ModalScript good(TypeAndOk(QStringLiteral(" 45 ")));
    window_->onCommand(ids::kSetMaximumDays);
    QVERIFY(zero.Ran() && letters.Ran() && good.Ran());
  }
  QCOMPARE(Messages(), (std::vector<int>{ids::kTextInvalidMaxDays, ids::kTextInvalidMaxDays}));
  QCOMPARE(window_->maxDays(), 45);
  QCOMPARE(ReadSettingInt(ids::kMaxDaysSetting, -1), 45);
  QCOMPARE(Rows(Grid()), QStringList{"04/14/1994|1300|Man|40.00|Acme|day 44"});

  // The next window starts from the setting.
  window_.reset();
  // The new window has no field to copy from, so 45 can only come from the saved setting.
  OpenWindow();
  QCOMPARE(window_->maxDays(), 45);
}

void RegisterWindowTest::clearFieldsAndNavigationEmptyTheGrid() {
  WriteItem({.date = Date(3, 20)});
  OpenWindow();
  Show(QStringLiteral("03/01/1994"), false, true);
  QCOMPARE(Grid()->RowCount(), 1);
  // Moving to the next account counts as choosing another one: the rows go and the shown account
  // is forgotten, just as when it is picked from the list.
  window_->onCommand(vor::command::kNextRecord);
  QCOMPARE(Accounts()->currentText(), QStringLiteral("2-Savings"));
  QCOMPARE(Grid()->RowCount(), 0);
  QCOMPARE(window_->shownBankId(), int16_t(0));
  // The window already stands on the second of two accounts, so there is no next one and a message
  // is expected instead of a move.
  window_->onCommand(vor::command::kNextRecord);
  QCOMPARE(Messages(), std::vector<int>{9255});
  // The span's fields stay for the next OK.
  QCOMPARE(FieldText(window_.get(), ids::kStartingDate), QStringLiteral("03/01/1994"));

  // Going back to the first account and pressing OK fills the grid again without typing anything,
  // because navigation left the date and the boxes as they were. Clear Fields below empties those
  // as well.
  window_->onCommand(vor::command::kFirstRecord);
  ClickOk();
  QCOMPARE(Grid()->RowCount(), 1);
  window_->onCommand(vor::command::kClearFields);
  QCOMPARE(Grid()->RowCount(), 0);
  QCOMPARE(Accounts()->currentIndex(), -1);
  QCOMPARE(FieldText(window_.get(), ids::kStartingDate), QString());
  QCOMPARE(FieldText(window_.get(), ids::kBalance), QString());
  QCOMPARE(FieldText(window_.get(), ids::kLastCheck), QString());
  QVERIFY(!Control<QCheckBox>(ids::kShowVoids)->isChecked());
  QCOMPARE(window_->shownBankId(), int16_t(0));
}

void RegisterWindowTest::theDetailPutsAChangedItemsRowBack_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<bool>("voids");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<QString>("balance");

  const QString before = "03/02/1994|1201|Man|40.00|Acme|before";
  const QString after = "03/04/1994|1203|Man|40.00|Acme|after";
  // Voiding a check of 40.00 gives the money back to the account: 1,000.00 + 40.00 = 1,040.00. The
  // row leaves the grid because the item no longer fits what the boxes ask for.
  QTest::newRow("void, voids hidden: the row goes")
      << vor::item_detail::kVoidItem << false << QStringList{before, after} << "1,040.00";
  QTest::newRow("void, voids shown: the row comes back voided")
      << vor::item_detail::kVoidItem << true
      << QStringList{before, "03/03/1994|1202|Man|0.00|Voided|Acme", after} << "1,040.00";
  // Run with the voids shown, so that the missing row proves the deletion and cannot be put down
  // to the item being hidden as a void.
  QTest::newRow("delete: the row goes")
      << vor::item_detail::kDeleteItem << true << QStringList{before, after} << "1,040.00";
  // Unclearing changes neither the amount nor the balance, so the figure stays at 1,000.00 and the
  // row comes back as it was.
  QTest::newRow("unclear, then Cancel: the row stays")
      << vor::item_detail::kUnclearItem << false
      << QStringList{before, "03/03/1994|1202|Man|40.00|Acme|middle", after} << "1,000.00";
}

void RegisterWindowTest::theDetailPutsAChangedItemsRowBack() {
  QFETCH(int, command);
  QFETCH(bool, voids);
  WriteItem({.date = Date(3, 2), .checkNumber = 1201, .description = "before"});
  WriteItem({.date = Date(3, 3), .checkNumber = 1202, .description = "middle"});
  WriteItem({.date = Date(3, 4), .checkNumber = 1203, .description = "after"});
  OpenWindow();
  Show(QStringLiteral("03/01/1994"), false, voids);
  // Rows count from 1, so this is the item in the middle. With a neighbour on each side, a row put
  // back in the wrong place would show.
  Grid()->SetActiveRow(2);
  // The first function opens the dialog and does not return while it is up; the second runs inside
  // it. The checks on the grid have to wait until after this call, when the register has taken the
  // changed item over.
  QVERIFY(vortest::RunWithModal(
      [&] { Click(ids::kShowDetails); },
      [&](QDialog& detail) {
        QCOMPARE(FieldText(&detail, vor::item_detail::kDescription), QStringLiteral("middle"));
        auto* action = detail.findChild<QAction*>(vor::CommandName(command));
        QVERIFY(action);
        // The confirmation and the question take their first button.
        action->trigger();
        // A void or a deletion closes the detail by itself. After unclearing it is still open and
        // has to be closed here, or the click that opened it would not return.
        if (detail.isVisible()) detail.reject();
      }));
  QTEST(Rows(Grid()), "rows");
  QTEST(FieldText(window_.get(), ids::kBalance), "balance");
  QCOMPARE(window_->rowKeys().size(), size_t(Grid()->RowCount()));
}

void RegisterWindowTest::theDetailOfAnItemGoneMeanwhileIsAReadError() {
  const HistoryRecord item = WriteItem({.date = Date(3, 2)});
  OpenWindow();
  Show(QStringLiteral("03/01/1994"));
  // The item is read again into a copy and deleted straight from the file. No hint is sent, so the
  // register still shows a row whose item is gone.
  HistoryRecord gone = item;
  QVERIFY(READHST(&gone, 1) == 0 && DELETEHST(&gone) == 0);
  Grid()->SetActiveRow(1);
  // A double click asks for the details as the button does.
  emit Grid()->RowDoubleClicked(1);
  QCOMPARE(Messages(), std::vector<int>{vor::text::kFileReadError});
  QCOMPARE(presenter_->Requests().front().secondTextNumber, int(vor::text::kHistoryFileError));
  // One visible window means that the register stands alone and no detail was left open for the
  // item that could not be read.
  QCOMPARE(vortest::VisibleTopLevelWindows().size(), qsizetype(1));
  // The failed read does not refill the grid; the old row stays until something else fills it
  // again.
  QCOMPARE(Grid()->RowCount(), 1);
}

void RegisterWindowTest::theEnteredItemsAreMergedInKeyOrder() {
  WriteItem({.date = Date(3, 2), .checkNumber = 1201, .description = "shown"});
  WriteItem({.date = Date(3, 9), .checkNumber = 1209, .description = "shown too"});
  OpenWindow();
  Show(QStringLiteral("03/01/1994"));
  // What an entry dialog does: it writes the items and hands their keys back in key order, and
  // its bank buffer holds the account as stored.
  EntryKind kindRun = EntryKind::kDeposit;
  window_->SetEntryRunner([&](CVorDoc&, QWidget*, EntryKind kind, BankRecord& bank,
                              std::vector<HistoryKey>* keys) {
    kindRun = kind;
    // Of the seven items, three belong in the list. The others are left out for one reason each:
    // before the span, after it (May 31, one day past May 30), voided while the voids are hidden,
    // and a deposit while the deposits are hidden.
    for (const Item& entered : {
             Item{.date = Date(3, 5), .checkNumber = 1205, .description = "between"},
             Item{.date = Date(3, 1), .checkNumber = 1210, .description = "first"},
             Item{.date = Date(3, 9), .checkNumber = 1211, .description = "after 1209"},
             Item{.date = Date(2, 27), .checkNumber = 1212, .description = "before the span"},
             Item{.date = Date(5, 31), .checkNumber = 1213, .description = "after the span"},
             Item{.date = Date(3, 6),
             .checkNumber = 1214,
             .voided = Date(3, 6),
             .payee = "Voided",
             .description = "a void"},
             Item{.itemType = 9, .date = Date(3, 7), .payee = "Deposit", .description = "deposit"},
         }) {
      // The items are written out of order, and InsertKeySorted keeps the list in key order
      // whatever the order of writing.
      vor::reg::InsertKeySorted(*keys, vor::reg::KeyOf(WriteItem(entered)));
    }
    // These figures go into the buffer alone and not into the stored account, so the window
    // showing 777.00 proves that it takes the balance from the dialog's buffer.
    bank.balance = 777.00;
    bank.highManualCheck = 1214;
    // The result does not decide the merge: this runner returns false and the one for the
    // withdrawal returns true, and the items of both reach the grid.
    return false;
  });
  Click(ids::kEnterCheck);
  QVERIFY(Messages().empty());
  QVERIFY(kindRun == EntryKind::kCheck);
  // New rows go between those already shown, by date and then by check number: on March 9, 1209
  // comes before the new 1211.
  QCOMPARE(Rows(Grid()),
           (QStringList{
               "03/01/1994|1210|Man|40.00|Acme|first", "03/02/1994|1201|Man|40.00|Acme|shown",
               "03/05/1994|1205|Man|40.00|Acme|between", "03/09/1994|1209|Man|40.00|Acme|shown too",
               "03/09/1994|1211|Man|40.00|Acme|after 1209"}));
  QCOMPARE(FieldText(window_.get(), ids::kBalance), QStringLiteral("777.00"));
  QCOMPARE(FieldText(window_.get(), ids::kLastCheck), QStringLiteral("1214"));

  // A withdrawal leaves the last check as it was shown; the list was emptied after the merge.
  window_->SetEntryRunner(
      [&](CVorDoc&, QWidget*, EntryKind kind, BankRecord& bank, std::vector<HistoryKey>* keys) {
        kindRun = kind;
        // Keys left over from the check entry would make this write nothing, and the row expected
        // below would be missing.
        if (!keys->empty()) return false;
        vor::reg::InsertKeySorted(*keys, vor::reg::KeyOf(WriteItem({.itemType = 5,
                                                                    .date = Date(3, 3),
                                                                    .payee = "Withdrawal",
                                                                    .description = "withdrawn"})));
        bank.balance = 737.00;
        // A higher number is put in on purpose. Only the entry of a check may move the last check
        // shown, so 1214 must survive the withdrawal.
        bank.highManualCheck = 1300;
        return true;
      });
  Click(ids::kEnterWithdrawal);
  QVERIFY(kindRun == EntryKind::kWithdrawal);
  // The order is now March 1, March 2, March 3, so the withdrawal lands in row 3; column 6 is the
  // description. The five rows from before make the count 6.
  QCOMPARE(Grid()->CellText(3, 6), QStringLiteral("withdrawn"));
  QCOMPARE(Grid()->RowCount(), 6);
  QCOMPARE(FieldText(window_.get(), ids::kBalance), QStringLiteral("737.00"));
  QCOMPARE(FieldText(window_.get(), ids::kLastCheck), QStringLiteral("1214"));

  // With the deposits shown, a deposit goes in and the checks do not.
  Show(QStringLiteral("03/01/1994"), true);
  // The one row is the deposit of March 7, which the first runner wrote and the merge left out
  // while the deposits were hidden.
  QCOMPARE(Grid()->RowCount(), 1);
  window_->SetEntryRunner([&](CVorDoc&, QWidget*, EntryKind, BankRecord&,
                              std::vector<HistoryKey>* keys) {
    vor::reg::InsertKeySorted(*keys, vor::reg::KeyOf(WriteItem({.itemType = 9,
                                                                .date = Date(3, 2),
                                                                .payee = "Deposit",
                                                                .description = "new deposit"})));
    // The check lies within the span, so its absence from the rows below is due to the deposits
    // being shown.
    vor::reg::InsertKeySorted(
        *keys, vor::reg::KeyOf(WriteItem({.date = Date(3, 4), .checkNumber = 1400})));
    return false;
  });
  Click(ids::kEnterDeposit);
  QCOMPARE(Rows(Grid()), (QStringList{"03/02/1994||Dep|40.00|Deposit|new deposit",
                                      "03/07/1994||Dep|40.00|Deposit|deposit"}));
}

void RegisterWindowTest::aMergeOntoAFullGridWarnsOnce() {
  // Ten items a day from March 2 to April 20 fill the grid exactly to its limit. March 1 is left
  // free for the items entered later.
  for (int i = 0; i < 500; ++i) {
    QVERIFY(WriteItem({.date = Date(3, 2) + i / 10, .checkNumber = 2000 + i}).sequence == 1);
  }
  OpenWindow();
  Show(QStringLiteral("03/01/1994"));
  QCOMPARE(Grid()->RowCount(), 500);
  window_->SetEntryRunner(
      [&](CVorDoc&, QWidget*, EntryKind, BankRecord&, std::vector<HistoryKey>* keys) {
        // The three checks sort before everything shown. Putting one in would therefore push 2000
        // out of row 1, which the last check would notice.
        for (int32_t check : {1500, 1501, 1502}) {
          vor::reg::InsertKeySorted(
              *keys, vor::reg::KeyOf(WriteItem({.date = Date(3, 1), .checkNumber = check})));
        }
        return false;
      });
  Click(ids::kEnterCheck);
  // Three items find no room, yet one message is expected and not three.
  QCOMPARE(Messages(), std::vector<int>{ids::kTextTooManyItems});
  QCOMPARE(Grid()->RowCount(), 500);
  QCOMPARE(Grid()->CellText(1, 2), QStringLiteral("2000"));
}

void RegisterWindowTest::withoutTheUpdateRightTheEnterButtonsAreDisabled() {
  // Every right but the check register's (3).
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 4, 5});
  OpenWindow();
  for (int id : {ids::kEnterCheck, ids::kEnterWithdrawal, ids::kEnterDeposit}) {
    QVERIFY(!Control<QPushButton>(id)->isEnabled());
  }
  // The missing right takes away the entries alone; looking at the register and its details stays
  // possible.
  QVERIFY(Control<QPushButton>(1)->isEnabled());
  QVERIFY(Control<QPushButton>(ids::kShowDetails)->isEnabled());
  bool entered = false;
  window_->SetEntryRunner([&](CVorDoc&, QWidget*, EntryKind, BankRecord&,
                              std::vector<HistoryKey>*) { return entered = true; });
  Show(QStringLiteral("03/01/1994"));
  // Called directly, past the disabled button, so the method has to check the right itself. It
  // must return without opening the dialog and without a message.
  window_->EnterItem(EntryKind::kDeposit);
  QVERIFY(!entered);
  QVERIFY(Messages().empty());
}

void RegisterWindowTest::followsTheHintsOfOtherWindows_data() {
  QTest::addColumn<int>("hintKind");  // 0 bank, 1 check run, 2 batch, 3 history
  QTest::addColumn<int>("code");
  QTest::addColumn<int>("sender");
  QTest::addColumn<int>("bankId");
  QTest::addColumn<int>("rows");  // -1: the window was cleared
  QTest::addColumn<QString>("balance");
  QTest::addColumn<bool>("whileOwnDialogRuns");  // sent while the register runs an entry dialog

  // Shown: one item and the balance 1,000.00; meanwhile a second item and the balance 900.00 were
  // written.
  QTest::newRow("bank changed by another window: the grid empties")
      << 0 << 2 << 6 << 1 << 0 << "" << false;
  // The register's own dialogs: the grid stays, the balance is read again after the dialog.
  QTest::newRow("bank changed by the register's own detail: nothing")
      << 0 << 2 << 31 << 1 << 1 << "900.00" << true;
  QTest::newRow("bank changed by its own entry dialog: nothing")
      << 0 << 2 << 33 << 1 << 1 << "900.00" << true;
  // The sender, code and account are the same as in the row before. What differs is that the
  // register is not running a dialog, so the sender number alone cannot tell it whether the change
  // is its own.
  QTest::newRow("bank changed by an entry dialog of the uncleared list: the grid empties")
      << 0 << 2 << 33 << 1 << 0 << "" << false;
  QTest::newRow("bank changed by a correction of the uncleared list: the grid empties")
      << 0 << 2 << 37 << 1 << 0 << "" << false;
  QTest::newRow("another bank changed: nothing") << 0 << 2 << 6 << 2 << 1 << "1,000.00" << false;
  // The hint alone says that the account is gone; the test leaves its record in the file. The name
  // must vanish from the list all the same, and the figures with it.
  QTest::newRow("bank deleted: the window clears") << 0 << 3 << 6 << 1 << -1 << "" << false;
  QTest::newRow("checks printed from the account: filled again")
      << 1 << 2 << 20 << 1 << 2 << "900.00" << false;
  QTest::newRow("checks printed from another account: nothing")
      << 1 << 2 << 20 << 2 << 1 << "1,000.00" << false;
  // The batch hint names no account, which is why the id is 0 here, and the register fills again
  // whichever account it shows.
  QTest::newRow("a batch changed the history: filled again")
      << 2 << 2 << 42 << 0 << 2 << "900.00" << false;
  // The second item is already in the file, so the row count of 1 shows that the register did not
  // read it on this hint.
  QTest::newRow("history hints: nothing") << 3 << 1 << 6 << 1 << 1 << "1,000.00" << false;
}

void RegisterWindowTest::followsTheHintsOfOtherWindows() {
  QFETCH(int, hintKind);
  QFETCH(int, code);
  QFETCH(int, sender);
  QFETCH(int, bankId);
  WriteItem({.date = Date(3, 2), .checkNumber = 1201});
  OpenWindow();
  Show(QStringLiteral("03/01/1994"));
  QCOMPARE(Grid()->RowCount(), 1);
  // The item and the new balance are written without a hint, so the window still shows the old
  // state. Each row then tells by its figures whether it was refilled (2 rows), left alone (1) or
  // emptied (0).
  WriteItem({.date = Date(3, 3), .checkNumber = 1202});
  QVERIFY(ChangeBank(1, [](BankRecord& bank) { bank.balance = 900; }));
  Hint hint;
  switch (hintKind) {
    case 0: {
      CVorDocBnkHint bank;
      bank.sender = static_cast<int16_t>(sender);
      bank.bankId = static_cast<int16_t>(bankId);
      std::snprintf(bank.description, sizeof bank.description, "%s",
                    bankId == 1 ? "First National" : "Savings");
      hint = bank;
      break;
    }
    case 1: {
      CVorDocChkHint checks;
      checks.sender = static_cast<int16_t>(sender);
      checks.bankId = static_cast<int16_t>(bankId);
      hint = checks;
      break;
    }
    case 2: {
      CVorDocBatchHint batch;
      batch.sender = static_cast<int16_t>(sender);
      batch.history = 1;
      hint = batch;
      break;
    }
    default: {
      CVorDocHstHint history;
      history.sender = static_cast<int16_t>(sender);
      history.bankId = static_cast<int16_t>(bankId);
      hint = history;
      break;
    }
  }
  QFETCH(bool, whileOwnDialogRuns);
  if (whileOwnDialogRuns) {
    // The hint is sent from within the entry dialog's turn, as a real dialog would do when it
    // saves. The runner leaves its bank buffer untouched and returns no keys, so an expected
    // 900.00 has to come from the window's own reading of the account.
    window_->SetEntryRunner(
        [&](CVorDoc& document, QWidget*, EntryKind, BankRecord&, std::vector<HistoryKey>*) {
          document.Broadcast(nullptr, code, hint);
          return false;
        });
    Click(ids::kEnterDeposit);
  } else {
    store_->document().Broadcast(nullptr, code, hint);
  }
  QVERIFY(Messages().empty());
  QFETCH(int, rows);
  // -1 marks the window as cleared, which also means no rows, so it is raised to 0 for this
  // comparison. The list of accounts is checked separately below.
  QCOMPARE(Grid()->RowCount(), std::max(rows, 0));
  QTEST(FieldText(window_.get(), ids::kBalance), "balance");
  QCOMPARE(window_->shownBankId(), int16_t(rows > 0 ? 1 : 0));
  if (rows < 0) {
    QCOMPARE(Entries(Accounts()), QStringList{"2-Savings"});
    QCOMPARE(Accounts()->currentIndex(), -1);
  }
}

void RegisterWindowTest::anAccountAddedElsewhereIsListed() {
  WriteItem({.date = Date(3, 2)});
  OpenWindow();
  Show(QStringLiteral("03/01/1994"));
  // The account is stored before the hint goes out, so the window finds it whether it goes by the
  // record or by the hint.
  QVERIFY(Write(MakeBank(3, "Joint")));
  CVorDocBnkHint added;
  added.sender = 6;
  added.bankId = 3;
  std::snprintf(added.description, sizeof added.description, "%s", "Joint");
  store_->document().Broadcast(nullptr, vor::hint::kAdded, added);
  QCOMPARE(Entries(Accounts()), (QStringList{"1-First National", "2-Savings", "3-Joint"}));
  // The account shown stays shown.
  QCOMPARE(Accounts()->currentText(), QStringLiteral("1-First National"));
  QCOMPARE(Grid()->RowCount(), 1);
  QCOMPARE(window_->shownBankId(), int16_t(1));
}

void RegisterWindowTest::theMainFrameOpensTheWindow() {
  WindowCatalog catalog;
  RegisterCheckRegisterWindows(catalog);
  // Looked up with count first, because the brackets on the next line would quietly add an empty
  // entry if the window had not been registered.
  QVERIFY(catalog.views.count(vor::window::kCheckRegister) == 1);
  // The factory hands back a window that the caller owns, so the smart pointer takes it over and
  // destroys it before the store is stopped.
  std::unique_ptr<CVorView> view(catalog.views[vor::window::kCheckRegister](store_->document()));
  QVERIFY(dynamic_cast<CVor30Form*>(view.get()));
  QCOMPARE(view->objectName(), QStringLiteral("d3000"));
  QCOMPARE(view->windowTitle(), QStringLiteral("Display Check Register"));
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it.
// Without that include the meta-object code would be missing at link time.
QTEST_MAIN(RegisterWindowTest)
#include "register_window_gui_test.moc"
