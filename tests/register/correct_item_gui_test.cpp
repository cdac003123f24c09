// The correction of an item entered by hand: what the dialog shows, its refusals with message and
// focus and nothing written, the figures a correction moves, the split question and the split
// dialog on the item's split, and a copy changed elsewhere.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "entry_support.h"
#include "register/correct_item.h"
#include "register/register_entry_ids.h"
#include "resources/string_ids.h"
#include "shell/conversions.h"

using namespace masterstest;
using namespace entrytest;
namespace ids = vor::correct_item;
namespace split = vor::register_split;

namespace {

constexpr int16_t kTight = 1;  // 60.00 with 50.00 overdraft allowed
constexpr int16_t kRoomy = 2;  // 1,000.00

// The values are used as indexes into items_, so their order must match the order in which init()
// writes the items.
enum class Item { kDeposit, kWithdrawal, kSplitCheck, kSingleCheck };

}  // namespace

// Lets QTest's data columns hold an Item. It has to stand at global scope, outside the unnamed
// namespace, and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(Item)

class CorrectItemTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  // QTest runs init and cleanup around every test function and every data row, so each starts from
  // a newly written store and no test depends on another's changes.
  void init();
  void cleanup() { QCOMPARE(StopStore(), QStringList()); }

  void aDepositCorrectedUpwardsRaisesTheAccount();
  void okRefusesAndWritesNothing_data();
  void okRefusesAndWritesNothing();
  void aWithdrawalMayTakeTheAvailableFundsPlusItsOldAmount();
  void aSplitItemsNewAmountAsksAndOpensTheSplit();
  void changeCategoriesResplitsASingleCategoryItem();
  void aSplitCategoryDeletedSinceIsShownAndCanBeReplaced();
  void aCopyChangedElsewhereIsNotSaved();
  void aCorrectionThatFailsOnAFileWritesNothing();

 private:
  // Opens the correction of item with action scripted for the dialog; item and bank are the
  // caller's buffers. Returns what RunCorrectItem returned.
  bool Run(HistoryRecord& item, BankRecord& bank, const vortest::ModalScript::Action& action);

  // The items as init() wrote them. Tests hand copies to the dialog, so these stay as the state
  // before the correction.
  HistoryRecord items_[4]{};
};

void CorrectItemTest::init() {
  // The account and category figures below are starting values; writing the items does not add to
  // them. A correction therefore shows up as its difference alone: the 100.00 deposit is not in
  // Roomy's deposits, which start at 0.00.
  QVERIFY(StartStore({.today = kToday, .presenterAfterStore = true}));
  QVERIFY(WriteBank(kTight, "Tight Checking", 60.00, 50.00, true, 1204));
  QVERIFY(WriteBank(kRoomy, "Roomy Checking", 1000.00, 0, false, 1251));
  QVERIFY(WriteCategory(QStringLiteral("Groceries"), 2, false, false, 100.00, 900.00));
  QVERIFY(WriteCategory(QStringLiteral("Medical"), 2, true, false, 10.00, 50.00));
  QVERIFY(WriteCategory(QStringLiteral("Salary"), 1, false, false, 0, 3000.00));
  items_[0] = WriteItem(9, kRoomy, 0, kMarch1 + 1, 100.00, QStringLiteral("Deposit"),
                        {{QStringLiteral("Salary"), 100.00}});
  items_[1] = WriteItem(5, kTight, 0, kMarch1 + 2, 30.00, QStringLiteral("Withdrawal"),
                        {{QStringLiteral("Groceries"), 30.00}});
  items_[2] = WriteItem(2, kRoomy, 1250, kMarch1 + 3, 40.00, QStringLiteral("Pharmacy"),
                        {{QStringLiteral("Groceries"), 25.00}, {QStringLiteral("Medical"), 15.00}});
  items_[3] = WriteItem(2, kRoomy, 1251, kMarch1 + 4, 20.00, QStringLiteral("Corner Store"),
                        {{QStringLiteral("Groceries"), 20.00}});
  for (const HistoryRecord& item : items_) QCOMPARE(item.sequence, int16_t{1});
}

bool CorrectItemTest::Run(HistoryRecord& item, BankRecord& bank,
                          const vortest::ModalScript::Action& action) {
  // Stays false if the dialog never shows, so a test that expects a save fails instead of reading
  // an unset value.
  bool result = false;
  const bool ran = vortest::RunWithModal(
      [&] { result = vor::reg::RunCorrectItem(store_->document(), nullptr, item, bank); }, action);
  if (!ran) qWarning("the correction dialog did not show");
  return result;
}

void CorrectItemTest::aDepositCorrectedUpwardsRaisesTheAccount() {
  // Must exist before the correction is saved, as it records the hints sent while it is listening.
  HintRecorder recorder(store_->document());
  HistoryRecord item = items_[0];
  BankRecord bank = masterstest::ReadBank(kRoomy);
  QStringList shown;
  const bool saved = Run(item, bank, [&](QDialog& dialog) {
    QCOMPARE(dialog.objectName(), QStringLiteral("d3700"));
    for (int id :
         {ids::kCheckNumber, ids::kType, ids::kAmount, ids::kDate, ids::kName, ids::kDescription}) {
      shown << FieldText(&dialog, id);
    }
    shown << FocusedControl(&dialog);
    Type(dialog, ids::kAmount, QStringLiteral("120"));
    Type(dialog, ids::kDescription, QStringLiteral("pay and bonus"));
    Press(dialog, 1);
  });
  QCOMPARE(shown, (QStringList{"", "Dep", "100.00", "03/02/1994", "Deposit", "",
                               ControlName(ids::kAmount)}));
  QCOMPARE(Messages(), std::vector<int>{});
  QVERIFY(saved);
  // Only the difference of 120.00 - 100.00 is posted: the balance goes from 1,000.00 to 1,020.00
  // and deposits from 0.00 to 20.00. The last activity shows the full new amount, dated 03/10/1994
  // and not with the item's own date, 03/02/1994.
  QCOMPARE(BankFigures(kRoomy), QStringLiteral("balance 1020.00 checks 0.00 withdrawals 0.00 "
                                               "deposits 20.00 high 1251 last Deposit 120.00 "
                                               "03/10/1994 0"));
  // The category moves by the same 20.00, from 0.00 and 3,000.00.
  QCOMPARE(CategoryFigures(QStringLiteral("Salary")),
           QStringLiteral("month 20.00 year 3020.00 last Deposit 120.00 03/10/1994 2-0"));
  // The copy supplies the key, and the read replaces its contents with what is in the file.
  HistoryRecord stored = items_[0];
  QCOMPARE(READHST(&stored, 0), int16_t{0});
  QCOMPARE(ItemText(stored), QStringLiteral("03/02/1994 2 0 9 1 |  | Deposit | pay and bonus | "
                                            "120.00 | 0 | 03/02/1994 | Salary=120.00 | 0 0 | 2"));
  // The caller's buffers hold the item and the account as stored.
  QVERIFY(SameBytes(item, stored));
  QVERIFY(SameBytes(bank, masterstest::ReadBank(kRoomy)));
  // The order counts as well: the item first, then the account, then the category.
  QCOMPARE(HintTexts(recorder),
           (QStringList{"Hst 2 37 Deposit", "Bnk 2 37 2", "Cat 2 37 Salary", "Cat 2 37 Salary"}));
}

void CorrectItemTest::okRefusesAndWritesNothing_data() {
  QTest::addColumn<Item>("item");
  QTest::addColumn<QString>("amount");
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("message");
  QTest::addColumn<int>("focus");
  QTest::newRow("amount empty") << Item::kDeposit << "" << QString() << 9393 << ids::kAmount;
  QTest::newRow("amount 0") << Item::kDeposit << "0.00" << QString() << 9393 << ids::kAmount;
  // The second character is the letter o, not a zero.
  QTest::newRow("amount with letters")
      << Item::kSingleCheck << "2o" << QString() << 9393 << ids::kAmount;
  // A single blank counts as no name.
  QTest::newRow("no name") << Item::kSingleCheck << "20"
                           << " " << 9394 << ids::kName;
  // The old 30.00 is given back before the funds are tested: 60.00 + 50.00 overdraft + 30.00 =
  // 140.00, so 140.01 is the first amount refused.
  QTest::newRow("withdrawal a cent above available plus old")
      << Item::kWithdrawal << "140.01" << QString() << 9395 << ids::kAmount;
  // The same rule without an overdraft: 1,000.00 + 20.00 = 1,020.00.
  QTest::newRow("check a cent above available plus old")
      << Item::kSingleCheck << "1020.01" << QString() << 9395 << ids::kAmount;
}

void CorrectItemTest::okRefusesAndWritesNothing() {
  QFETCH(Item, item);
  QFETCH(QString, amount);
  QFETCH(QString, name);
  QFETCH(int, message);
  QFETCH(int, focus);
  // Taken before the dialog opens, so that any write during the refusal or the two cancels shows
  // in the last comparison.
  const Stored before = Everything(store_->path());
  HistoryRecord shown = items_[static_cast<int>(item)];
  const HistoryRecord given = shown;
  BankRecord bank = masterstest::ReadBank(shown.bankId);
  bool stayedOpen = false;
  QString focused;
  const bool saved = Run(shown, bank, [&](QDialog& dialog) {
    Type(dialog, ids::kAmount, amount);
    Type(dialog, ids::kName, name);
    Press(dialog, 1);
    // Read while the dialog exists and judged after Run: a QVERIFY or QCOMPARE that fails inside
    // the lambda leaves only the lambda, not the test.
    stayedOpen = dialog.isVisible();
    focused = FocusedControl(&dialog);
    // One answer for each Cancel that follows: No keeps the dialog open, Yes gives up the changes
    // and closes it. This is why the unsaved question is expected twice after the refusal.
    presenter_->Answer({vor::kAnswerNo, vor::kAnswerYes});
    Press(dialog, 2);
    QVERIFY(dialog.isVisible());  // No keeps the dialog
    Press(dialog, 2);
  });
  QCOMPARE(Messages(), (std::vector<int>{message, ids::kTextUnsaved, ids::kTextUnsaved}));
  QVERIFY(stayedOpen);
  QCOMPARE(focused, ControlName(focus));
  QVERIFY(!saved);
  QVERIFY(SameBytes(shown, given));
  QVERIFY(Everything(store_->path()) == before);
}

void CorrectItemTest::aWithdrawalMayTakeTheAvailableFundsPlusItsOldAmount() {
  HistoryRecord item = items_[1];
  BankRecord bank = masterstest::ReadBank(kTight);
  QVERIFY(Run(item, bank, [&](QDialog& dialog) {
    // Exactly the limit whose next cent is refused in the table above, so the two tests together
    // fix the boundary.
    Type(dialog, ids::kAmount, QStringLiteral("140.00"));
    Press(dialog, 1);
  }));
  QCOMPARE(Messages(), std::vector<int>{});
  // The difference is 140.00 - 30.00 = 110.00, which takes the balance from 60.00 to -50.00, the
  // full overdraft. left() cuts the text before the figures that this test does not judge.
  QCOMPARE(BankFigures(kTight).left(48),
           QStringLiteral("balance -50.00 checks 0.00 withdrawals 110.00 de"));
  // The category rises by the same 110.00: 100.00 to 210.00 for the month and 900.00 to 1,010.00
  // for the year.
  QCOMPARE(CategoryFigures(QStringLiteral("Groceries")).left(26),
           QStringLiteral("month 210.00 year 1010.00 "));
}

void CorrectItemTest::aSplitItemsNewAmountAsksAndOpensTheSplit() {
  const Stored before = Everything(store_->path());
  HistoryRecord item = items_[2];
  BankRecord bank = masterstest::ReadBank(kRoomy);
  // Starts with the failing value, so the test cannot pass if the step that sets it is never
  // reached.
  bool splitOnCancel = true, openAfterCancel = false, openAfterSplitCancel = false;
  Stored afterCancels;
  QStringList rowsShown;
  const bool saved = Run(item, bank, [&](QDialog& dialog) {
    Type(dialog, ids::kAmount, QStringLiteral("50"));
    {
      // Cancel to the question: back to the amount, no split dialog.
      vortest::ModalScript guard([](QDialog& unexpected) { unexpected.reject(); }, 500);
      presenter_->Answer(vor::kAnswerCancel);
      Press(dialog, 1);
      splitOnCancel = guard.Ran();
    }
    openAfterCancel = dialog.isVisible() && FocusedControl(&dialog) == ControlName(ids::kAmount);
    {
      // OK to it, then Cancel in the split: the correction stays open.
      vortest::ModalScript cancelled([](QDialog& rows) { Press(rows, 2); });
      presenter_->Answer(vor::kAnswerOk);
      Press(dialog, 1);
      QVERIFY(cancelled.Ran());
    }
    openAfterSplitCancel = dialog.isVisible();
    // Taken after both cancels and before the final OK, to show that neither of them wrote
    // anything.
    afterCancels = Everything(store_->path());
    vortest::ModalScript resplit([&](QDialog& rows) {
      QCOMPARE(rows.objectName(), QStringLiteral("d3600"));
      for (int id : {split::kTotal, split::kEntered, split::kFirstAmount, split::kFirstAmount + 1,
                     split::kFirstAmount + 2}) {
        // The total is the new 50.00, while the amounts entered are still the old 25.00 + 15.00 =
        // 40.00, which leaves 10.00 to place.
        rowsShown << FieldText(&rows, id);
      }
      for (int row = 0; row < 3; ++row) {
        rowsShown << Control<QComboBox>(&rows, split::kFirstCategory + row)->currentText();
      }
      // Gives the second row whatever the others leave: 50.00 - 25.00 = 25.00 for Medical, up from
      // 15.00.
      Tick(rows, split::kFirstRest + 1, true);
      Press(rows, 1);
    });
    presenter_->Answer(vor::kAnswerOk);
    Press(dialog, 1);
    QVERIFY(resplit.Ran());
  });
  QVERIFY(!splitOnCancel);
  QVERIFY(openAfterCancel);
  QVERIFY(openAfterSplitCancel);
  QVERIFY(afterCancels == before);
  // Each of the three OKs asks again; an earlier answer is not remembered.
  QCOMPARE(Messages(), (std::vector<int>{9396, 9396, 9396}));
  QCOMPARE(presenter_->Requests().front().secondTextNumber, ids::kTextChangeSplit);
  QCOMPARE(rowsShown,
           (QStringList{"50.00", "40.00", "25.00", "15.00", "", "Groceries", "Medical", ""}));
  QVERIFY(saved);
  QCOMPARE(ItemText(item).section(QLatin1String(" | "), 4, 7),
           QStringLiteral("50.00 | 0 | 03/04/1994 | Groceries=25.00;Medical=25.00"));
  // The check grew by 10.00, so the balance falls from 1,000.00 to 990.00 and checks rise from
  // 0.00 to 10.00.
  QCOMPARE(BankFigures(kRoomy).left(27), QStringLiteral("balance 990.00 checks 10.00"));
  // Groceries keeps its 25.00, so its month and year stay as they were, but its last activity is
  // still updated. Medical takes the whole 10.00 difference: 10.00 to 20.00 and 50.00 to 60.00.
  QCOMPARE(CategoryFigures(QStringLiteral("Groceries")),
           QStringLiteral("month 100.00 year 900.00 last Pharmacy 25.00 03/10/1994 2-1250"));
  QCOMPARE(CategoryFigures(QStringLiteral("Medical")),
           QStringLiteral("month 20.00 year 60.00 last Pharmacy 25.00 03/10/1994 2-1250"));
}

void CorrectItemTest::changeCategoriesResplitsASingleCategoryItem() {
  HistoryRecord item = items_[3];
  BankRecord bank = masterstest::ReadBank(kRoomy);
  QStringList entries, shown;
  QString firstRow;
  const bool saved = Run(item, bank, [&](QDialog& dialog) {
    shown << FieldText(&dialog, ids::kCheckNumber) << FieldText(&dialog, ids::kType);
    // The amount is not changed, so this tick alone is what brings up the split dialog, and
    // without the question 9396.
    Tick(dialog, ids::kChangeCategories, true);
    // The parameter has the same name as the namespace alias. This compiles because a name in
    // front of :: is looked up among namespaces, types and templates only.
    vortest::ModalScript rows([&](QDialog& split) {
      entries = Entries(Control<QComboBox>(&split, split::kFirstCategory));
      firstRow = FieldText(&split, split::kFirstAmount);
      Type(split, split::kFirstAmount, QStringLiteral("5"));
      Choose(split, split::kFirstCategory + 1, QStringLiteral("Medical"));
      // The second row takes the rest of the item: 20.00 - 5.00 = 15.00.
      Tick(split, split::kFirstRest + 1, true);
      Press(split, 1);
    });
    Press(dialog, 1);
    QVERIFY(rows.Ran());
  });
  QCOMPARE(Messages(), std::vector<int>{});
  QVERIFY(saved);
  QCOMPARE(shown, (QStringList{"1251", "Man"}));
  // Salary is missing: the item is a check, and only categories of its own kind are offered, along
  // with No Category.
  QCOMPARE(entries, (QStringList{"Groceries", "Medical", "No Category"}));
  QCOMPARE(firstRow, QStringLiteral("20.00"));
  QCOMPARE(ItemText(item).section(QLatin1String(" | "), 7, 7),
           QStringLiteral("Groceries=5.00;Medical=15.00"));
  // The old split is taken back and the new one posted: 100.00 - 20.00 + 5.00 = 85.00 for the
  // month, and 885.00 for the year. Medical gains the 15.00 that Groceries lost.
  QCOMPARE(CategoryFigures(QStringLiteral("Groceries")).left(24),
           QStringLiteral("month 85.00 year 885.00 "));
  QCOMPARE(CategoryFigures(QStringLiteral("Medical")).left(23),
           QStringLiteral("month 25.00 year 65.00 "));
  // The amount did not change: the account's figures stay.
  QCOMPARE(BankFigures(kRoomy).left(28), QStringLiteral("balance 1000.00 checks 0.00 "));
}

void CorrectItemTest::aSplitCategoryDeletedSinceIsShownAndCanBeReplaced() {
  // The category goes while the item's split still names it, before the dialog opens.
  CategoryRecord medical = CategoryKey(QStringLiteral("Medical"));
  QVERIFY(READCAT(&medical, 1) == 0 && DELETECAT(&medical) == 0);
  HistoryRecord item = items_[2];
  BankRecord bank = masterstest::ReadBank(kRoomy);
  QString secondRow;
  // The amount is kept, but only 25.00 of its 40.00 split is still in categories that exist.
  const bool saved = Run(item, bank, [&](QDialog& dialog) {
    vortest::ModalScript rows([&](QDialog& split) {
      secondRow = Control<QComboBox>(&split, split::kFirstCategory + 1)->currentText() +
                  QLatin1Char(' ') + FieldText(&split, split::kFirstAmount + 1);
      Choose(split, split::kFirstCategory + 1, QStringLiteral("No Category"));
      Press(split, 1);
    });
    // The question comes although nothing was typed, because the split no longer adds up to the
    // item's amount.
    presenter_->Answer(vor::kAnswerOk);
    Press(dialog, 1);
    QVERIFY(rows.Ran());
  });
  QCOMPARE(Messages(), std::vector<int>{9396});
  // The deleted category still appears in its row with its amount, so the user can see what has to
  // be replaced.
  QCOMPARE(secondRow, QStringLiteral("Medical 15.00"));
  QVERIFY(saved);
  QCOMPARE(ItemText(item).section(QLatin1String(" | "), 7, 7),
           QStringLiteral("Groceries=25.00;No Category=15.00"));
  // The same 25.00 is taken off and put back, so the month and year do not move. The account stays
  // too, since the item's amount is still 40.00.
  QCOMPARE(CategoryFigures(QStringLiteral("Groceries")).left(25),
           QStringLiteral("month 100.00 year 900.00 "));
  QCOMPARE(BankFigures(kRoomy).left(28), QStringLiteral("balance 1000.00 checks 0.00 "));
}

void CorrectItemTest::aCopyChangedElsewhereIsNotSaved() {
  HistoryRecord elsewhere = items_[0];
  QCOMPARE(READHST(&elsewhere, 1), int16_t{0});
  ToRecordText(QStringLiteral("changed elsewhere"), elsewhere.description);
  // Raising the count is what marks the stored item as changed; the dialog is then given
  // items_[0], which still has the old count.
  ++elsewhere.changeCount;
  QCOMPARE(UPDATEHST(&elsewhere, 1), int16_t{0});
  const Stored before = Everything(store_->path());
  HistoryRecord item = items_[0];
  const HistoryRecord given = item;
  BankRecord bank = masterstest::ReadBank(kRoomy);
  bool closed = false;
  const bool saved = Run(item, bank, [&](QDialog& dialog) {
    Type(dialog, ids::kAmount, QStringLiteral("120"));
    Press(dialog, 1);
    closed = !dialog.isVisible();
  });
  // The file's own error comes first, then the dialog's message that the correction was not saved.
  QCOMPARE(Messages(), (std::vector<int>{vor::text::kFileUpdateConcurrencyError, 9392}));
  // Unlike a refused amount, this closes the dialog: its copy is out of date, so trying again from
  // it could not succeed.
  QVERIFY(closed);
  QVERIFY(!saved);
  QVERIFY(SameBytes(item, given));
  QVERIFY(Everything(store_->path()) == before);
}

void CorrectItemTest::aCorrectionThatFailsOnAFileWritesNothing() {
  HistoryRecord item = items_[3];
  const HistoryRecord given = item;
  BankRecord bank = masterstest::ReadBank(kRoomy);
  Stored afterDelete;
  bool stayedOpen = false;
  const bool saved = Run(item, bank, [&](QDialog& dialog) {
    Tick(dialog, ids::kChangeCategories, true);
    vortest::ModalScript rows([&](QDialog& split) {
      Choose(split, split::kFirstCategory, QStringLiteral("Medical"));
      // Another workstation deletes the new split's category before it is posted.
      CategoryRecord medical = CategoryKey(QStringLiteral("Medical"));
      QVERIFY(READCAT(&medical, 1) == 0 && DELETECAT(&medical) == 0);
      // Taken after the deletion, so the comparison at the end judges only what the correction
      // itself wrote.
      afterDelete = Everything(store_->path());
      Press(split, 1);
    });
    Press(dialog, 1);
    QVERIFY(rows.Ran());
    stayedOpen = dialog.isVisible();
    // The dialog stays open after the failure with its changes unsaved, so Cancel asks, and Yes is
    // needed to end the modal loop.
    presenter_->Answer(vor::kAnswerYes);
    Press(dialog, 2);
  });
  QCOMPARE(Messages(), (std::vector<int>{vor::text::kFileReadError, 9392, ids::kTextUnsaved}));
  QVERIFY(stayedOpen);
  QVERIFY(!saved);
  QVERIFY(SameBytes(item, given));
  // The item, the account and the old category's figures are as they were.
  QVERIFY(Everything(store_->path()) == afterDelete);
}

// Supplies main() with an application object and runs the slots. The .moc file must be included
// here because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(CorrectItemTest)
#include "correct_item_gui_test.moc"
