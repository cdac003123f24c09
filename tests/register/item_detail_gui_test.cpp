// Display Check Register - Show Detail: what it shows and its categories, the void and delete of
// an item with the exact reversed figures, the cleared mark set and taken off, the refusals and
// the concurrency messages that write nothing, a failure part-way through a void that leaves every
// file as it was, and the correction's entry rules.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "modal_helper.h"
#include "register/item_detail.h"
#include "register/register_window_ids.h"
#include "resources/string_ids.h"
#include "shell/control_names.h"
#include "shell/document.h"
#include "support/register_support.h"

using namespace masterstest;
using namespace registertest;
namespace ids = vor::item_detail;
namespace cats = vor::item_categories;

// Drives a register item's detail dialog against a real store and checks what it shows, what its
// commands write and which messages and hints they give. A test writes its item with WriteItem,
// shows the dialog with Open, triggers a menu command with Run, then compares the presenter's
// messages, the stored figures and often the raw bytes of the files. The account buffer bank_ is
// shared with the dialog, which hands the changed account back through it. Order matters: the byte
// snapshot comes after the last setup write, and the dialog must be gone before the store stops.
// The metatype lets lists of message numbers be table columns.
Q_DECLARE_METATYPE(std::vector<int>)

class ItemDetailTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  // Qt Test runs init and cleanup around each data row, so a row starts from fresh masters and
  // cannot see what an earlier row voided or deleted.
  void init() {
    QVERIFY(StartStore({.today = kToday, .presenterAfterStore = true}));
    QVERIFY(WriteMasters());
    // Read only once the masters are written; the dialogs opened later start from this copy of the
    // account.
    bank_ = ReadBank(1);
  }
  void cleanup() {
    // The dialog refers to the store's document, so it goes first; otherwise it would outlive what
    // it refers to. StopStore must then return an empty list for the test to pass.
    dialog_.reset();
    QCOMPARE(StopStore(), QStringList());
  }

  // Qt Test pairs the slots by name: the one ending in _data fills the table, and its partner runs
  // once per row. Renaming one without the other breaks the pair.
  void showsTheItemReadOnly_data();
  void showsTheItemReadOnly();
  void theCategoriesShowTheSlotsWithAnAmount_data();
  void theCategoriesShowTheSlotsWithAnAmount();
  void reversesTheExactFigures_data();
  void reversesTheExactFigures();
  void unclearSetsOrTakesOffTheMark_data();
  void unclearSetsOrTakesOffTheMark();
  void refusalsWriteNothing_data();
  void refusalsWriteNothing();
  void aStaleItemGivesTheConcurrencyMessage_data();
  void aStaleItemGivesTheConcurrencyMessage();
  void aFailurePartWayThroughAVoidLeavesEveryFileAsItWas();
  void correctItemRunsTheCorrectionOfAnItemEnteredByHand();
  void anUnclearedItemCanBeChangedAgain();
  void aVoidedItemTakenOffTheClearedListIsDeletedMovingNothing_data();
  void aVoidedItemTakenOffTheClearedListIsDeletedMovingNothing();
  void withoutTheUpdateRightTheCommandsAreGreyed();

 private:
  void Open(const HistoryRecord& item) {
    // show() rather than exec(), so control returns to the test while the dialog is open. Opening
    // again builds the new dialog before the assignment destroys the old one.
    dialog_ = std::make_unique<CVor31Dialog>(store_->document(), item, bank_, nullptr);
    dialog_->show();
  }
  void Run(int command) {
    // The commands are found by object name through CommandName, the same way the rights test
    // finds them. trigger() runs the connected handler before it returns, so the results can be
    // checked on the next line.
    auto* action = dialog_->findChild<QAction*>(vor::CommandName(command));
    QVERIFY(action);
    action->trigger();
  }
  // Handed to the dialog as the register's account buffer. A void, a delete or a saved correction
  // shows up here, which the tests compare with the stored account or with the runner's value.
  BankRecord bank_{};
  std::unique_ptr<CVor31Dialog> dialog_;
};

void ItemDetailTest::showsTheItemReadOnly_data() {
  QTest::addColumn<int>("itemType");
  QTest::addColumn<bool>("voided");
  QTest::addColumn<QStringList>("shown");  // check #, type, amount, name, date voided

  QTest::newRow("manual check") << 2 << false << QStringList{"1205", "Man", "40.00", "Acme", ""};
  QTest::newRow("withdrawal: no check number")
      << 5 << false << QStringList{"", "With", "40.00", "Acme", ""};
  QTest::newRow("deposit") << 9 << false << QStringList{"", "Dep", "40.00", "Acme", ""};
  // A voided check keeps its number and type but shows 0.00 and the date of the void. The row
  // relies on that date being 12 March, the same one the test passes to WriteItem.
  QTest::newRow("printed check, voided")
      << 1 << true << QStringList{"1205", "Reg", "0.00", "Acme", "03/12/1994"};
}

void ItemDetailTest::showsTheItemReadOnly() {
  QFETCH(int, itemType);
  QFETCH(bool, voided);
  // Dates, description, payee and amount are left at WriteItem's defaults, which the fixed values
  // below rely on: 03/10/1994, 03/08/1994, "March rent", Acme and 40.00.
  const HistoryRecord item = WriteItem({.itemType = static_cast<int16_t>(itemType),
                                        .voided = voided ? Date(3, 12) : 0,
                                        .taxDeductible = 1});
  Open(item);
  const QStringList shown{
      FieldText(dialog_.get(), ids::kCheckNumber), FieldText(dialog_.get(), ids::kType),
      FieldText(dialog_.get(), ids::kAmount), FieldText(dialog_.get(), ids::kName),
      FieldText(dialog_.get(), ids::kDateVoided)};
  QTEST(shown, "shown");
  QCOMPARE(FieldText(dialog_.get(), ids::kDate), QStringLiteral("03/10/1994"));
  QCOMPARE(FieldText(dialog_.get(), ids::kDateEntered), QStringLiteral("03/08/1994"));
  QCOMPARE(FieldText(dialog_.get(), ids::kDescription), QStringLiteral("March rent"));
  QVERIFY(Control<QLineEdit>(dialog_.get(), ids::kAmount)->isReadOnly());
  QVERIFY(Control<QCheckBox>(dialog_.get(), ids::kTaxDeductible)->isChecked());
  // No cleared mark is asked for in WriteItem, yet a voided item is expected to show one: the void
  // and the mark go together.
  QCOMPARE(Control<QCheckBox>(dialog_.get(), ids::kCleared)->isChecked(), voided);
}

void ItemDetailTest::theCategoriesShowTheSlotsWithAnAmount_data() {
  QTest::addColumn<bool>("split");
  QTest::addColumn<bool>("voided");
  QTest::addColumn<QStringList>("rows");

  QTest::newRow("one category") << false << false << QStringList{"Rent=40.00", "=", "=", "="};
  QTest::newRow("a split") << true << false
                           << QStringList{"Rent=25.00", "Utilities=15.00", "=", "="};
  // The split is asked for here too, so the empty rows come from the void and not from an item
  // without categories.
  QTest::newRow("a voided item: no rows") << true << true << QStringList{"=", "=", "=", "="};
}

void ItemDetailTest::theCategoriesShowTheSlotsWithAnAmount() {
  QFETCH(bool, split);
  QFETCH(bool, voided);
  // Without a split the whole 40.00 sits in the first slot and the second has no category; with
  // one, 25.00 and 15.00 add up to the same 40.00. That is why one total serves both rows.
  const HistoryRecord item = WriteItem({.share1 = split ? 25.00 : 40.00,
                                        .category2 = split ? "Utilities" : nullptr,
                                        .voided = voided ? Date(3, 12) : 0});
  Open(item);
  QStringList rows;
  QString total;
  // The categories dialog is modal, so the click does not return while it is open. The second
  // function runs in the meantime, reads the fields and closes it.
  QVERIFY(vortest::RunWithModal(
      [&] {
        QTest::mouseClick(Control<QPushButton>(dialog_.get(), ids::kCategories), Qt::LeftButton);
      },
      [&](QDialog& categories) {
        total = FieldText(&categories, cats::kTotalAmount);
        // The four name fields and the four amount fields have consecutive ids, so the row number
        // is added to the first of each. An unused slot gives "=" because both of its texts are
        // empty.
        for (int row = 0; row < 4; ++row) {
          rows << FieldText(&categories, cats::kFirstName + row) + QLatin1Char('=') +
                      FieldText(&categories, cats::kFirstAmount + row);
        }
        // Closing the dialog lets the click return. The comparisons wait until after that, on the
        // copies in rows and total, because the fields are no longer there to read.
        categories.reject();
      }));
  QTEST(rows, "rows");
  QCOMPARE(total, voided ? QStringLiteral("0.00") : QStringLiteral("40.00"));
}

void ItemDetailTest::reversesTheExactFigures_data() {
  QTest::addColumn<int>("itemType");
  QTest::addColumn<bool>("isVoid");
  QTest::addColumn<QString>("figures");
  // The item as stored afterwards, or "gone" after a delete. A void keeps the record: the payee
  // becomes "Voided", the old payee Acme moves to the next field and the amounts drop to zero.
  QTest::addColumn<QString>("item");
  // The code the item's own hint must carry: 2 when the record stays, as after a void, and 3 when
  // it is deleted.
  QTest::addColumn<int>("historyCode");

  // Before: bank 1000.00 300.00 80.00 500.00 | Acme 500.00 1500.00 | Rent 400.00 1200.00 |
  // Utilities 200.00 900.00.
  QTest::newRow("void of a manual check split 25.00 / 15.00")
      << 2 << true
      << "bank 1040.00 260.00 80.00 500.00 | Acme 500.00 1500.00 | Rent 375.00 1175.00"
         " | Utilities 185.00 885.00"
      << "Voided|Acme|0.00|1|04/15/1994|0.00 0.00" << 2;
  // The same figures as the void above: both take back 40.00 from the account and 25.00 and 15.00
  // from the categories. Only the fate of the record and the hint code differ.
  QTest::newRow("delete of a manual check")
      << 2 << false
      << "bank 1040.00 260.00 80.00 500.00 | Acme 500.00 1500.00 | Rent 375.00 1175.00"
         " | Utilities 185.00 885.00"
      << "gone" << 3;
  // The item type chooses which bank figures move. The first rises by 40.00 as for a check, but
  // here the third falls from 80.00 to 40.00 and the second stays at 300.00.
  QTest::newRow("void of a withdrawal")
      << 5 << true
      << "bank 1040.00 300.00 40.00 500.00 | Acme 500.00 1500.00 | Rent 375.00 1175.00"
         " | Utilities 185.00 885.00"
      << "Voided|Acme|0.00|1|04/15/1994|0.00 0.00" << 2;
  // A deposit goes the other way: the first bank figure falls from 1000.00 to 960.00 and the
  // fourth from 500.00 to 460.00. The category figures still fall by 25.00 and 15.00.
  QTest::newRow("delete of a deposit")
      << 9 << false
      << "bank 960.00 300.00 80.00 460.00 | Acme 500.00 1500.00 | Rent 375.00 1175.00"
         " | Utilities 185.00 885.00"
      << "gone" << 3;
  // Of these rows only type 1 moves the company: 500.00 - 40.00 = 460.00 and 1500.00 - 40.00 =
  // 1460.00. For the other types Acme stays as it was.
  QTest::newRow("void of a printed check: the company goes back too")
      << 1 << true
      << "bank 1040.00 260.00 80.00 500.00 | Acme 460.00 1460.00 | Rent 375.00 1175.00"
         " | Utilities 185.00 885.00"
      << "Voided|Acme|0.00|1|04/15/1994|0.00 0.00" << 2;
}

void ItemDetailTest::reversesTheExactFigures() {
  QFETCH(int, itemType);
  QFETCH(bool, isVoid);
  const HistoryRecord item = WriteItem({.itemType = static_cast<int16_t>(itemType)});
  QCOMPARE(item.sequence, int16_t(1));
  // Must exist before the command runs, or the hints sent during the void or delete would be
  // missed.
  HintRecorder hints(store_->document());
  Open(item);
  Run(isVoid ? ids::kVoidItem : ids::kDeleteItem);

  QCOMPARE(Messages(), std::vector<int>{isVoid ? ids::kTextConfirmVoid : ids::kTextConfirmDelete});
  // The question has to name the item by payee, date and amount, so that the user sees which one
  // is about to change.
  QVERIFY(presenter_->Requests().front().text.contains(QStringLiteral("Acme 03/10/1994 40.00")));
  QCOMPARE(dialog_->result(), int(QDialog::Accepted));
  QTEST(Figures(), "figures");
  QTEST(StoredItem(item), "item");
  // The register's buffer holds the account as stored now.
  QCOMPARE(Money(bank_.balance), Money(ReadBank(1).balance));
  QVERIFY(store_->document().isModified());

  QStringList senders;
  int historyHints = 0;
  for (const HintRecorder::Received& received : hints.received) {
    // A hint is one of several types. An empty one has no sender and is passed over; the rest give
    // their sender, and the item's hint is also checked for its code and payee: "Voided" after a
    // void, Acme after a delete.
    std::visit(
        [&](const auto& hint) {
          using Type = std::decay_t<decltype(hint)>;
          if constexpr (!std::is_same_v<Type, std::monostate>) {
            senders << QString::number(hint.sender);
          }
          if constexpr (std::is_same_v<Type, CVorDocHstHint>) {
            ++historyHints;
            QTEST(received.code, "historyCode");
            QCOMPARE(FromRecordText(hint.payeeName),
                     isVoid ? QStringLiteral("Voided") : QStringLiteral("Acme"));
          }
        },
        received.hint);
  }
  QCOMPARE(historyHints, 1);
  // Duplicates are dropped so that one comparison covers the whole run: a hint sent under another
  // number than 31 would leave a second entry.
  senders.removeDuplicates();
  QCOMPARE(senders, QStringList{QStringLiteral("31")});
  // One hint for each category of the split, in slot order. They begin with 2 even when the item
  // is deleted, since the category records stay and only their figures change.
  QCOMPARE(hints.CategoryHints(), (QStringList{"2:31:Rent", "2:31:Utilities"}));
}

void ItemDetailTest::unclearSetsOrTakesOffTheMark_data() {
  QTest::addColumn<int>("cleared");
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("stored");
  QTest::addColumn<bool>("written");

  QTest::newRow("Yes marks an uncleared item") << 0 << int(vor::kAnswerYes) << 1 << true;
  QTest::newRow("No takes the mark off") << 1 << int(vor::kAnswerNo) << 0 << true;
  QTest::newRow("Cancel leaves it") << 1 << int(vor::kAnswerCancel) << 1 << false;
}

void ItemDetailTest::unclearSetsOrTakesOffTheMark() {
  QFETCH(int, cleared);
  QFETCH(int, answer);
  QFETCH(int, stored);
  QFETCH(bool, written);
  const HistoryRecord item = WriteItem({.cleared = static_cast<int16_t>(cleared)});
  const QString figures = Figures();
  // Taken after the item is written and before the dialog opens, so a difference can only come
  // from the command.
  const FileBytes before = AllBytes();
  Open(item);
  presenter_->Answer(answer);
  Run(ids::kUnclearItem);
  QCOMPARE(Messages(), std::vector<int>{ids::kTextAskCleared});
  QCOMPARE(presenter_->Requests().front().buttons, vor::MessageButtons::YesNoCancel);
  QVERIFY(presenter_->Requests().front().text.contains(QStringLiteral("Acme 03/10/1994 40.00")));
  // The copy gives READHST the item to look for, and the read then replaces it with the record as
  // stored.
  HistoryRecord now = item;
  QVERIFY(READHST(&now, 0) == 0);
  QCOMPARE(int(now.cleared), stored);
  QCOMPARE(Control<QCheckBox>(dialog_.get(), ids::kCleared)->isChecked(), stored != 0);
  // The dialog stays open; no figure moves.
  QVERIFY(dialog_->isVisible());
  QCOMPARE(Figures(), figures);
  // Works in both directions: a Yes or No must change the files, and a Cancel must leave each byte
  // as it was.
  QCOMPARE(AllBytes() == before, !written);
  QCOMPARE(dialog_->itemChanged(), written);
  if (!written) return;
  // The change count is what the next writer is compared against, so marking an item raises it by
  // exactly one, even though no figure moves.
  QCOMPARE(now.changeCount, int16_t(item.changeCount + 1));
  // A second change from the same dialog starts from the item as stored now.
  presenter_->Clear();
  // Gives the opposite answer, to return to the starting mark: an item that began at 0 and was
  // marked by Yes now gets No and must read 0 again. Had the dialog kept the old change count,
  // this would end in the concurrency message.
  presenter_->Answer(cleared != 0 ? vor::kAnswerYes : vor::kAnswerNo);
  Run(ids::kUnclearItem);
  QCOMPARE(Messages(), std::vector<int>{ids::kTextAskCleared});
  QVERIFY(READHST(&now, 0) == 0);
  QCOMPARE(int(now.cleared), cleared);
}

void ItemDetailTest::refusalsWriteNothing_data() {
  QTest::addColumn<int>("itemType");
  QTest::addColumn<int>("cleared");
  QTest::addColumn<bool>("voided");
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("answer");
  QTest::addColumn<std::vector<int>>("messages");

  const int ok = vor::kAnswerOk;
  QTest::newRow("a cleared item cannot be voided")
      << 2 << 1 << false << ids::kVoidItem << ok << std::vector<int>{ids::kTextItemCleared};
  QTest::newRow("a cleared item cannot be deleted")
      << 2 << 1 << false << ids::kDeleteItem << ok << std::vector<int>{ids::kTextItemCleared};
  QTest::newRow("a cleared item cannot be corrected")
      << 2 << 1 << false << ids::kCorrectItem << ok << std::vector<int>{ids::kTextItemCleared};
  // This item is both voided and cleared, and the expected message is the voided one, so that
  // check has to come before the cleared check.
  QTest::newRow("a voided item cannot be voided again")
      << 2 << 1 << true << ids::kVoidItem << ok << std::vector<int>{ids::kTextAlreadyVoided};
  QTest::newRow("a voided item cannot be corrected")
      << 5 << 1 << true << ids::kCorrectItem << ok << std::vector<int>{ids::kTextAlreadyVoided};
  QTest::newRow("a printed check cannot be corrected")
      << 1 << 0 << false << ids::kCorrectItem << ok << std::vector<int>{ids::kTextNotCorrectable};
  QTest::newRow("a transfer cannot be corrected")
      << 4 << 0 << false << ids::kCorrectItem << ok << std::vector<int>{ids::kTextNotCorrectable};
  // The only message is the question itself: after Cancel the command ends silently, with nothing
  // written and the dialog still open.
  QTest::newRow("cancel of the void")
      << 2 << 0 << false << ids::kVoidItem << int(vor::kAnswerCancel)
      << std::vector<int>{ids::kTextConfirmVoid};
  QTest::newRow("cancel of the delete")
      << 2 << 0 << false << ids::kDeleteItem << int(vor::kAnswerCancel)
      << std::vector<int>{ids::kTextConfirmDelete};
}

void ItemDetailTest::refusalsWriteNothing() {
  QFETCH(int, itemType);
  QFETCH(int, cleared);
  QFETCH(bool, voided);
  QFETCH(int, command);
  QFETCH(int, answer);
  const HistoryRecord item = WriteItem({.itemType = static_cast<int16_t>(itemType),
                                        .cleared = static_cast<int16_t>(cleared),
                                        .voided = voided ? Date(3, 12) : 0});
  const FileBytes before = AllBytes();
  Open(item);
  bool corrected = false;
  // Stands in for the correction and records whether it was reached. A refused item must be
  // stopped before this call, not inside it.
  dialog_->SetCorrectRunner([&](CVorDoc&, QWidget*, HistoryRecord&, BankRecord&) {
    corrected = true;
    return true;
  });
  presenter_->Answer(answer);
  Run(command);
  // The whole list is compared, so a refusal must be the only message: a cleared item, for
  // example, is turned down before the void is confirmed.
  QTEST(Messages(), "messages");
  QVERIFY(!corrected);
  QVERIFY(AllBytes() == before);
  QVERIFY(dialog_->isVisible());
  QVERIFY(!store_->document().isModified());
}

void ItemDetailTest::aStaleItemGivesTheConcurrencyMessage_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<bool>("multiUser");
  QTest::addColumn<int>("operation");
  for (bool multiUser : {false, true}) {
    const char* users = multiUser ? "multi-user" : "single user";
    QTest::addRow("void, %s", users)
        << ids::kVoidItem << multiUser << int(vor::text::kFileUpdateConcurrencyError);
    // Only the delete names the delete operation; void and unclear both rewrite the record and so
    // report an update error.
    QTest::addRow("delete, %s", users)
        << ids::kDeleteItem << multiUser << int(vor::text::kFileDeleteConcurrencyError);
    QTest::addRow("unclear, %s", users)
        << ids::kUnclearItem << multiUser << int(vor::text::kFileUpdateConcurrencyError);
  }
}

void ItemDetailTest::aStaleItemGivesTheConcurrencyMessage() {
  QFETCH(int, command);
  QFETCH(bool, multiUser);
  QFETCH(int, operation);
  if (multiUser) {
    // init has already started a single-user store, so it is stopped and replaced, and the masters
    // are written again in the new one. cleanup later stops this second store.
    QCOMPARE(StopStore(), QStringList());
    QVERIFY(StartStore({.today = kToday, .multiUser = true, .presenterAfterStore = true}));
    QVERIFY(WriteMasters());
  }
  const HistoryRecord item = WriteItem({});
  Open(item);
  // Changes the record behind the open dialog, which still holds the earlier copy. The snapshot
  // follows this write, so the comparison below judges the command alone.
  QVERIFY(ChangeItemElsewhere(item));
  const FileBytes before = AllBytes();
  Run(command);
  // No confirmation appears in the list: the item is found to be stale before the user is asked
  // anything.
  QCOMPARE(Messages(), std::vector<int>{operation});
  QCOMPARE(presenter_->Requests().front().secondTextNumber, int(vor::text::kHistoryFileError));
  QVERIFY(AllBytes() == before);
  QVERIFY(dialog_->isVisible());
  QVERIFY(!dialog_->itemChanged());
}

// A second workstation holds the lock of the category Utilities, the item's second slot: the void
// has moved the bank account and Rent when it cannot take Utilities, and everything goes back.
void ItemDetailTest::aFailurePartWayThroughAVoidLeavesEveryFileAsItWas() {
#ifndef VOR_LOCK_PEER_PATH
  QSKIP("no peer process");
#else
  QCOMPARE(StopStore(), QStringList());
  QVERIFY(StartStore({.today = kToday, .multiUser = true, .presenterAfterStore = true}));
  QVERIFY(WriteMasters());
  const HistoryRecord item = WriteItem({});
  const FileBytes before = AllBytes();
  QProcess peer;
  peer.start(
      QStringLiteral(VOR_LOCK_PEER_PATH),
      {store_->path(), QStringLiteral("hold"), QStringLiteral("Utilities"), QStringLiteral("30")});
  QVERIFY(peer.waitForStarted(10000));
  QString seen;
  // The peer must report its lock before the void starts, or the void could take Utilities first
  // and succeed. Its output may arrive in pieces, so each try adds to what was seen. The extra
  // parentheses keep the comma expression a single macro argument.
  QTRY_VERIFY_WITH_TIMEOUT((seen += QString::fromLocal8Bit(peer.readAllStandardOutput()),
                            seen.contains(QStringLiteral("hold Utilities 0"))),
                           10000);
  Open(item);
  Run(ids::kVoidItem);
  // The lock is needed only while the void runs. The peer is ended before the checks, so a failing
  // one does not leave it holding Utilities.
  peer.kill();
  peer.waitForFinished();

  const vor::MessageRequest* failure = nullptr;
  // Other messages may stand beside the category error, so it is searched for by its second text
  // number; only the confirmation has a fixed place, the first.
  for (const vor::MessageRequest& request : presenter_->Requests()) {
    if (request.secondTextNumber == vor::text::kCategoryFileError) failure = &request;
  }
  QCOMPARE(presenter_->Requests().front().textNumber, int(ids::kTextConfirmVoid));
  QVERIFY(failure);
  QVERIFY2(failure->text.contains(QStringLiteral("Utilities")), qPrintable(failure->text));
  QVERIFY(AllBytes() == before);
  QVERIFY(dialog_->isVisible());
  QVERIFY(!dialog_->itemChanged());
  QVERIFY(!store_->document().isModified());
#endif
}

void ItemDetailTest::correctItemRunsTheCorrectionOfAnItemEnteredByHand() {
  for (const bool saved : {false, true}) {
    // Both passes share one store, so the second item gets another date, 11 March instead of 12
    // March. It also lets the date check show that the runner was given this pass's item.
    const HistoryRecord item = WriteItem({.itemType = 9, .date = Date(3, saved ? 11 : 12)});
    Open(item);
    HistoryRecord given{};
    // Both records come by reference: what a saved correction puts in them, 55.00 and 1015.00,
    // must come back through item() and bank_. Returning false stands for a correction the user
    // abandoned.
    dialog_->SetCorrectRunner([&](CVorDoc&, QWidget*, HistoryRecord& shown, BankRecord& bank) {
      given = shown;
      if (!saved) return false;
      shown.amount = 55.00;
      bank.balance = 1015.00;
      return true;
    });
    Run(ids::kCorrectItem);
    QVERIFY(Messages().empty());
    QCOMPARE(given.itemDate, item.itemDate);
    QCOMPARE(given.changeCount, item.changeCount);
    // Saved, the detail closes with OK and hands the item and the account back; else it stays.
    QCOMPARE(dialog_->isVisible(), !saved);
    // 0 is the result of a dialog that has not been closed yet.
    QCOMPARE(dialog_->result(), saved ? int(QDialog::Accepted) : 0);
    QCOMPARE(dialog_->itemChanged(), saved);
    if (saved) {
      QCOMPARE(Money(dialog_->item().amount), QStringLiteral("55.00"));
      QCOMPARE(Money(bank_.balance), QStringLiteral("1015.00"));
    }
  }
}

// A cleared item is refused until Unclear Item answered No takes the mark off.
void ItemDetailTest::anUnclearedItemCanBeChangedAgain() {
  const HistoryRecord item = WriteItem({.itemType = 5, .cleared = 1});
  Open(item);
  int corrections = 0;
  dialog_->SetCorrectRunner([&](CVorDoc&, QWidget*, HistoryRecord& shown, BankRecord&) {
    ++corrections;
    // The correction is given the item as stored after the unclear.
    return shown.cleared == 0;
  });
  Run(ids::kCorrectItem);
  presenter_->Answer(vor::kAnswerNo);
  Run(ids::kUnclearItem);
  Run(ids::kCorrectItem);
  QCOMPARE(Messages(), (std::vector<int>{ids::kTextItemCleared, ids::kTextAskCleared}));
  // One call, not two: the first attempt was refused before the runner was reached.
  QCOMPARE(corrections, 1);
  QCOMPARE(dialog_->result(), int(QDialog::Accepted));
}

void ItemDetailTest::aVoidedItemTakenOffTheClearedListIsDeletedMovingNothing_data() {
  QTest::addColumn<int>("itemType");
  QTest::newRow("a voided manual check") << 2;
  // Its payee is "Voided" now: no company is looked for.
  QTest::newRow("a voided bill payment") << 1;
}

void ItemDetailTest::aVoidedItemTakenOffTheClearedListIsDeletedMovingNothing() {
  QFETCH(int, itemType);
  HistoryRecord item = WriteItem({.itemType = static_cast<int16_t>(itemType),
                                  .voided = Date(3, 12),
                                  .payee = "Voided",
                                  .description = "Acme"});
  // What Unclear Item answered No leaves.
  QVERIFY(vor::postings::MarkItemCleared(item, false, true, &item).ok());
  // Both the figures and the recorder start after the mark is taken off, so they cover the delete
  // alone.
  const QString figures = Figures();
  HintRecorder hints(store_->document());
  Open(item);
  Run(ids::kDeleteItem);
  QCOMPARE(Messages(), std::vector<int>{ids::kTextConfirmDelete});
  QCOMPARE(dialog_->result(), int(QDialog::Accepted));
  QCOMPARE(StoredItem(item), QStringLiteral("gone"));
  QCOMPARE(Figures(), figures);
  // Only the item's hint: no figure moved.
  QCOMPARE(hints.received.size(), size_t(1));
  QCOMPARE(hints.received.front().code, 3);
  QVERIFY(std::holds_alternative<CVorDocHstHint>(hints.received.front().hint));
}

void ItemDetailTest::withoutTheUpdateRightTheCommandsAreGreyed() {
  // Every right but the check register's (3).
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 4, 5});
  const HistoryRecord item = WriteItem({});
  const FileBytes before = AllBytes();
  Open(item);
  for (int command : {ids::kVoidItem, ids::kDeleteItem, ids::kCorrectItem, ids::kUnclearItem}) {
    auto* action = dialog_->findChild<QAction*>(vor::CommandName(command));
    QVERIFY(action);
    // A disabled action ignores trigger(), so Run could not show what the commands themselves do.
    // That is why the methods are called directly below.
    QVERIFY(!action->isEnabled());
  }
  // Called anyway, they do nothing.
  dialog_->VoidItem();
  dialog_->DeleteItem();
  dialog_->UnclearItem();
  dialog_->CorrectItem();
  QVERIFY(Messages().empty());
  QVERIFY(AllBytes() == before);
  QVERIFY(dialog_->isVisible());
}

QTEST_MAIN(ItemDetailTest)
#include "item_detail_gui_test.moc"
