// Display Payments - Show Detail: what it shows, the void and delete of a payment with the exact
// reversed figures in every file, the refusals and the concurrency messages that write nothing,
// and a failure part-way through the reversal that leaves every file as it was.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "bills/payment_detail.h"
#include "bills/payment_detail_ids.h"
#include "modal_helper.h"
#include "resources/string_ids.h"
#include "shell/control_names.h"
#include "shell/document.h"
#include "support/payments_support.h"

using namespace masterstest;
using namespace paymentstest;
namespace ids = vor::payment_detail;

// Drives a CVor18Dialog over a real store. A test writes a payment with WritePayment, opens the
// dialog on that record and triggers a command through Run; then it compares the boxes that were
// shown, the stored figures or the bytes of all files. init and cleanup give each test and each
// data row its own store and masters. Tests that expect no change take AllBytes just before Open
// or Run, after their own writes, so that whatever differs later comes from the dialog.
class PaymentDetailTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(StartStore({.today = kToday, .presenterAfterStore = true}));
    QVERIFY(WriteMasters());
  }
  // The dialog was built on the store's document, so it goes before StopStore ends the store. A
  // non-empty list from StopStore fails the test.
  void cleanup() {
    dialog_.reset();
    QCOMPARE(StopStore(), QStringList());
  }

  void showsThePaymentReadOnly();
  void reversesTheExactFigures_data();
  void reversesTheExactFigures();
  void refusalsWriteNothing_data();
  void refusalsWriteNothing();
  void aPaymentChangedMeanwhileGivesTheConcurrencyMessage_data();
  void aPaymentChangedMeanwhileGivesTheConcurrencyMessage();
  void aFailurePartWayLeavesEveryFileAsItWas();
  void withoutThePayBillsRightBothCommandsAreGrayed();

 private:
  // The dialog is only shown, not run modally, so the test goes on at once and can trigger
  // commands or change the files behind it. The record is the one read before the call, which the
  // concurrency test depends on.
  void Open(const HistoryRecord& item) {
    dialog_ = std::make_unique<CVor18Dialog>(store_->document(), item, nullptr);
    dialog_->show();
  }
  // Goes through the QAction and not the dialog's method, so the wiring of the command is tested
  // too. A failed QVERIFY here returns only from Run: the failure is recorded, but the calling
  // test continues.
  void Run(int command) {
    auto* action = dialog_->findChild<QAction*>(vor::CommandName(command));
    QVERIFY(action);
    action->trigger();
  }
  std::unique_ptr<CVor18Dialog> dialog_;
};

void PaymentDetailTest::showsThePaymentReadOnly() {
  const HistoryRecord item = WritePayment({});
  Open(item);
  QCOMPARE(FieldText(dialog_.get(), ids::kCompany), QStringLiteral("Acme"));
  QCOMPARE(FieldText(dialog_.get(), ids::kAmountPaid), QStringLiteral("120.00"));
  QCOMPARE(FieldText(dialog_.get(), ids::kDatePaid), QStringLiteral("03/01/1994"));
  QCOMPARE(FieldText(dialog_.get(), ids::kPayType), QStringLiteral("Reg"));
  QCOMPARE(FieldText(dialog_.get(), ids::kCheckNumber), QStringLiteral("1-1045"));
  QCOMPARE(FieldText(dialog_.get(), ids::kDescription), QStringLiteral("March power"));
  QCOMPARE(FieldText(dialog_.get(), ids::kDateEntered), QStringLiteral("02/19/1994"));
  QVERIFY(Control<QLineEdit>(dialog_.get(), ids::kCompany)->isReadOnly());
  QVERIFY(!Control<QCheckBox>(dialog_.get(), ids::kCleared)->isChecked());

  // Categories... shows the split, read-only.
  QString first, second, amount;
  // The texts are gathered inside the callback and compared after it, because a failing QCOMPARE
  // in the lambda would return before reject() and leave the modal dialog open.
  QVERIFY(vortest::RunWithModal(
      [&] {
        QTest::mouseClick(Control<QPushButton>(dialog_.get(), ids::kCategories), Qt::LeftButton);
      },
      [&](QDialog& categories) {
        first = FieldText(&categories, 1902) + QLatin1Char('=') + FieldText(&categories, 1906);
        second = FieldText(&categories, 1903) + QLatin1Char('=') + FieldText(&categories, 1907);
        amount = FieldText(&categories, 1901) + QLatin1Char('/') + FieldText(&categories, 1904);
        categories.reject();
      }));
  QCOMPARE(first, QStringLiteral("Utilities=70.00"));
  QCOMPARE(second, QStringLiteral("Rent=50.00"));
  // Nothing follows the slash, so field 1904 must be empty, while 1901 holds the total of the
  // split: 70.00 + 50.00 = 120.00.
  QCOMPARE(amount, QStringLiteral("120.00/"));
}

void PaymentDetailTest::reversesTheExactFigures_data() {
  QTest::addColumn<int>("itemType");
  QTest::addColumn<bool>("isVoid");
  QTest::addColumn<bool>("rentDeleted");
  QTest::addColumn<QString>("figures");
  QTest::addColumn<QString>("item");
  QTest::addColumn<int>("confirmText");

  // Before: bank 1000.00 300.00 80.00, Acme 500.00 1500.00, Utilities 200.00 900.00, Rent 400.00
  // 1200.00.
  QTest::newRow("void of a check")
      << 1 << true << false
      << "bank 1120.00 180.00 80.00 | Acme 380.00 1380.00 -120.00 | Utilities 130.00 830.00 -70.00"
         " | Rent 350.00 1150.00 -50.00"
      << "Voided|Acme|0.00|1|voided|0.00 0.00" << ids::kTextConfirmVoid;
  // The same figures as for the void, since both take the payment back in full. Only the history
  // item differs: a void keeps it with zero amounts, a delete removes it.
  QTest::newRow("delete of a check")
      << 1 << false << false
      << "bank 1120.00 180.00 80.00 | Acme 380.00 1380.00 -120.00 | Utilities 130.00 830.00 -70.00"
         " | Rent 350.00 1150.00 -50.00"
      << "gone" << ids::kTextConfirmDelete;
  // The bank's three figures stay at 1000.00, 300.00 and 80.00, while the company and the
  // categories still go back by their shares.
  QTest::newRow("void of a cash payment, cleared, no bank")
      << 3 << true << false
      << "bank 1000.00 300.00 80.00 | Acme 380.00 1380.00 -120.00 | Utilities 130.00 830.00 -70.00"
         " | Rent 350.00 1150.00 -50.00"
      << "Voided|Acme|0.00|1|voided|0.00 0.00" << ids::kTextConfirmVoid;
  // The 120.00 returns to the balance as for a check, but comes off the third bank figure and not
  // the second: 80.00 - 120.00 = -40.00, with 300.00 untouched.
  QTest::newRow("delete of a transfer: the withdrawals go back")
      << 4 << false << false
      << "bank 1120.00 300.00 -40.00 | Acme 380.00 1380.00 -120.00 | Utilities 130.00 830.00 -70.00"
         " | Rent 350.00 1150.00 -50.00"
      << "gone" << ids::kTextConfirmDelete;
  // The missing category's 50.00 is not moved elsewhere: Utilities goes back by its own 70.00
  // only, while the company and the bank still go back by the full 120.00.
  QTest::newRow("void with a split category deleted since: passed over")
      << 1 << true << true
      << "bank 1120.00 180.00 80.00 | Acme 380.00 1380.00 -120.00 | Utilities 130.00 830.00 -70.00"
         " | Rent gone"
      << "Voided|Acme|0.00|1|voided|0.00 0.00" << ids::kTextConfirmVoid;
}

void PaymentDetailTest::reversesTheExactFigures() {
  QFETCH(int, itemType);
  QFETCH(bool, isVoid);
  QFETCH(bool, rentDeleted);
  const HistoryRecord item = WritePayment({.itemType = static_cast<int16_t>(itemType)});
  QVERIFY(item.sequence == 1);
  // Rent is deleted after the payment was written and before the dialog opens, so the stored split
  // still names a category that is gone.
  if (rentDeleted) {
    CategoryRecord rent = CategoryKey(QStringLiteral("Rent"));
    QVERIFY(READCAT(&rent, 1) == 0 && DELETECAT(&rent) == 0);
  }
  // Created after the test's own writes, so that it records only what happens from here on.
  auto* hints = new HintRecorder(store_->document());
  std::unique_ptr<HintRecorder> owner(hints);
  Open(item);
  Run(isVoid ? ids::kVoidPayment : ids::kDeletePayment);

  QFETCH(int, confirmText);
  // The confirmation is the only box, so a successful reversal reports nothing further.
  QCOMPARE(Messages(), std::vector<int>{confirmText});
  QCOMPARE(presenter_->Requests().front().text.contains(QStringLiteral("Acme 03/01/1994 120.00")),
           true);
  QCOMPARE(dialog_->result(), int(QDialog::Accepted));
  QTEST(Figures(), "figures");
  QTEST(StoredItem(item), "item");
  // The bank's high check numbers stay; the other windows hear of every file changed, as sender 18.
  QCOMPARE(ReadBank(1).highRegularCheck, 1100);
  QCOMPARE(hints->CompanyHints(), (std::vector<HintRecorder::NamedHint>{{2, 18, "Acme"}}));
  QStringList categories = hints->CategoryHints();
  // Code, sender and name, in the same order as the company's hint above.
  QCOMPARE(categories.first(), QStringLiteral("2:18:Utilities"));
  // A category that was passed over was not changed, so no hint is sent for it.
  QCOMPARE(categories.size(), rentDeleted ? 1 : 2);
  // Exactly one history hint is expected: code 2 for a void, with the payee already reading
  // Voided, or code 3 for a delete, still with the original payee.
  int historyHints = 0;
  for (const HintRecorder::Received& received : hints->received) {
    if (const auto* history = std::get_if<CVorDocHstHint>(&received.hint)) {
      ++historyHints;
      QCOMPARE(received.code, isVoid ? 2 : 3);
      QCOMPARE(history->sender, int16_t(18));
      QCOMPARE(FromRecordText(history->payeeName),
               isVoid ? QStringLiteral("Voided") : QStringLiteral("Acme"));
    }
  }
  QCOMPARE(historyHints, 1);
  QVERIFY(store_->document().isModified());
}

void PaymentDetailTest::refusalsWriteNothing_data() {
  QTest::addColumn<int>("itemType");
  QTest::addColumn<int>("cleared");
  QTest::addColumn<bool>("voided");
  QTest::addColumn<bool>("isVoid");
  QTest::addColumn<int>("answer");
  QTest::addColumn<std::vector<int>>("messages");

  QTest::newRow("a cleared check cannot be voided")
      << 1 << 1 << false << true << int(vor::kAnswerOk) << std::vector<int>{ids::kTextItemCleared};
  QTest::newRow("a cleared check cannot be deleted")
      << 1 << 1 << false << false << int(vor::kAnswerOk) << std::vector<int>{ids::kTextItemCleared};
  // The payment is both cleared and voided, which fixes the order of the checks: the voided
  // message comes before the cleared one.
  QTest::newRow("a voided payment cannot be voided again")
      << 1 << 1 << true << true << int(vor::kAnswerOk) << std::vector<int>{ids::kTextAlreadyVoided};
  // The only row that gets as far as the confirmation; the others are refused before it.
  QTest::newRow("cancel of the confirmation") << 1 << 0 << false << true << int(vor::kAnswerCancel)
                                              << std::vector<int>{ids::kTextConfirmVoid};
}

void PaymentDetailTest::refusalsWriteNothing() {
  QFETCH(int, itemType);
  QFETCH(int, cleared);
  QFETCH(bool, voided);
  QFETCH(bool, isVoid);
  QFETCH(int, answer);
  const HistoryRecord item = WritePayment({.itemType = static_cast<int16_t>(itemType),
                                           .cleared = static_cast<int16_t>(cleared),
                                           .voided = voided ? Day(5) : 0});
  const FileBytes before = AllBytes();
  Open(item);
  // Set before Run, because the command asks and finishes within the trigger.
  presenter_->Answer(answer);
  Run(isVoid ? ids::kVoidPayment : ids::kDeletePayment);
  QTEST(Messages(), "messages");
  QVERIFY(AllBytes() == before);
  QVERIFY(dialog_->isVisible());
  QVERIFY(!store_->document().isModified());
}

void PaymentDetailTest::aPaymentChangedMeanwhileGivesTheConcurrencyMessage_data() {
  QTest::addColumn<bool>("isVoid");
  QTest::addColumn<bool>("multiUser");
  QTest::addColumn<int>("operation");
  QTest::newRow("void, single user")
      << true << false << int(vor::text::kFileUpdateConcurrencyError);
  QTest::newRow("delete, single user")
      << false << false << int(vor::text::kFileDeleteConcurrencyError);
  QTest::newRow("void, multi-user") << true << true << int(vor::text::kFileUpdateConcurrencyError);
  QTest::newRow("delete, multi-user")
      << false << true << int(vor::text::kFileDeleteConcurrencyError);
}

void PaymentDetailTest::aPaymentChangedMeanwhileGivesTheConcurrencyMessage() {
  QFETCH(bool, isVoid);
  QFETCH(bool, multiUser);
  QFETCH(int, operation);
  // init has already started a single-user store, so it is stopped and replaced, and the masters
  // are written again into the new one.
  if (multiUser) {
    QCOMPARE(StopStore(), QStringList());
    QVERIFY(StartStore({.today = kToday, .multiUser = true, .presenterAfterStore = true}));
    QVERIFY(WriteMasters());
  }
  const HistoryRecord item = WritePayment({});
  Open(item);
  // Changed after Open, so the dialog still holds the older record. The snapshot follows the
  // change, so the other user's edit counts as the state to keep.
  QVERIFY(ChangeItemElsewhere(item));
  const FileBytes before = AllBytes();
  Run(isVoid ? ids::kVoidPayment : ids::kDeletePayment);
  // No confirmation is among the messages, so the change is noticed before the user is asked.
  QCOMPARE(Messages(), std::vector<int>{operation});
  QCOMPARE(presenter_->Requests().front().secondTextNumber, int(vor::text::kHistoryFileError));
  QVERIFY(AllBytes() == before);
  QVERIFY(dialog_->isVisible());
}

// A second workstation holds the lock of the category Rent: the reversal has moved the bank
// account, the company and Utilities when it cannot take Rent, and everything goes back.
void PaymentDetailTest::aFailurePartWayLeavesEveryFileAsItWas() {
#ifndef VOR_LOCK_PEER_PATH
  QSKIP("no peer process");
#else
  QCOMPARE(StopStore(), QStringList());
  QVERIFY(StartStore({.today = kToday, .multiUser = true, .presenterAfterStore = true}));
  QVERIFY(WriteMasters());
  const HistoryRecord item = WritePayment({});
  const FileBytes before = AllBytes();
  QProcess peer;
  peer.start(QStringLiteral(VOR_LOCK_PEER_PATH), {store_->path(), QStringLiteral("hold"),
                                                  QStringLiteral("Rent"), QStringLiteral("30")});
  QVERIFY(peer.waitForStarted(10000));
  QString seen;
  // The output can arrive in pieces and each read consumes it, so it is collected in seen across
  // the retries. Running the void before the peer reports its lock could let the reversal succeed.
  QTRY_VERIFY_WITH_TIMEOUT((seen += QString::fromLocal8Bit(peer.readAllStandardOutput()),
                            seen.contains(QStringLiteral("hold Rent 0"))),
                           10000);
  Open(item);
  Run(ids::kVoidPayment);
  // Ended only after Run, so that Rent stays locked during the whole reversal.
  peer.kill();
  peer.waitForFinished();

  // The confirmation, the store's own box about the lock, then the file error naming the
  // category file and the category.
  std::vector<int> numbered;
  const vor::MessageRequest* failure = nullptr;
  // Boxes without a text number are not counted, so two numbered ones are expected, the
  // confirmation first. The file error is recognised by its second text number.
  for (const vor::MessageRequest& request : presenter_->Requests()) {
    if (request.textNumber != 0) numbered.push_back(request.textNumber);
    if (request.secondTextNumber == vor::text::kCategoryFileError) failure = &request;
  }
  QCOMPARE(numbered.front(), int(ids::kTextConfirmVoid));
  QCOMPARE(numbered.size(), size_t(2));
  QVERIFY(failure);
  QVERIFY2(failure->text.contains(QStringLiteral("Rent")), qPrintable(failure->text));
  QVERIFY(AllBytes() == before);
  QVERIFY(dialog_->isVisible());
  QVERIFY(!store_->document().isModified());
#endif
}

void PaymentDetailTest::withoutThePayBillsRightBothCommandsAreGrayed() {
  // Signed on before Open, so the dialog is built under the reduced rights.
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5});
  const HistoryRecord item = WritePayment({});
  const FileBytes before = AllBytes();
  Open(item);
  for (int command : {ids::kVoidPayment, ids::kDeletePayment}) {
    auto* action = dialog_->findChild<QAction*>(vor::CommandName(command));
    QVERIFY(!action->isEnabled());
  }
  // Called anyway, they do nothing.
  dialog_->VoidPayment();
  dialog_->DeletePayment();
  // Not even the confirmation appears: the methods check the right themselves and do not rely on
  // the grayed actions.
  QVERIFY(Messages().empty());
  QVERIFY(AllBytes() == before);
}

QTEST_MAIN(PaymentDetailTest)
#include "payment_detail_gui_test.moc"
