// Reconcile Bank Account: the statement typed and checked field by field, the uncleared items
// cleared in the list it opens, the charges and interest posted or only counted, a forced
// reconciliation, a negative statement balance, the refusals that write nothing, Cancel keeping
// the clearings, and a failure while storing that leaves every file as it was.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "../masters/masters_test_support.h"
#include "masters/bank_ids.h"
#include "modal_helper.h"
#include "register/reconcile_account.h"
#include "register/reconcile_ids.h"
#include "register/register_windows.h"
#include "register/uncleared_items.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/grid_control.h"
#include "support/reconcile_support.h"

using namespace masterstest;
using namespace reconciletest;
using vor::reg::CVor8Dialog;
using vor::reg::CVor9Dialog;
using vor::reg::KeyOf;
namespace ids = vor::reconcile;

// Each test runs against a store built in init() with account 1 at 1000.00. Open() attaches the
// hint recorder and then the dialog, TypeStatement() fills the form, and ClearItemsWith() goes
// through the list that Clear Items opens. After that a test presses button 1 (OK) or 2 (Cancel)
// and compares the messages, the four figures shown, the stored records and the hints. Message
// boxes are answered by presenter_, so an answer has to be queued before the click that raises the
// question.
class ReconcileAccountTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(StartStore({.today = kToday, .presenterAfterStore = true}));
    QVERIFY(WriteBank(1000.00));
    // The current account is held as "number-name", the same text as the dialog's list shows. The
    // dialog takes it up when it opens, so a test that wants another account changes it before
    // Open().
    store_->document().currentBank = QStringLiteral("1-First National");
  }
  void cleanup() {
    // The dialog and the recorder were both built on the store's document, so they go before
    // StopStore(), in the reverse of the order in which Open() made them.
    dialog_.reset();
    recorder_.reset();
    QCOMPARE(StopStore(), QStringList());
  }

  void theCatalogRunsTheDialogOnTheCurrentAccount();
  void anUnreadableCurrentAccountIsNamedAndNotSelected();
  void eachClearItemsRunStartsFromTheStoredAccount();
  void theStatementChargesAndInterest_data();
  void theStatementChargesAndInterest();
  void clearItemsChecksEachField_data();
  void clearItemsChecksEachField();
  void beforeClearItemsOkAndForceGive9455_data();
  void beforeClearItemsOkAndForceGive9455();
  void okOutOfBalanceGives9456AndWritesNothing();
  void aForcedReconciliation_data();
  void aForcedReconciliation();
  void yesTo9458StoresANegativeStatementBalance();
  void itemsClearedInTheListBalanceTheStatement();
  void cancelAfterClearingsLeavesThemCleared();
  void aStoreFailureDuringOkLeavesEveryFileAsItWas();

 private:
  void Open() {
    // The recorder is made before the dialog so that it also receives a hint sent while the dialog
    // is being built or shown.
    recorder_ = std::make_unique<HintRecorder>(store_->document());
    dialog_ = std::make_unique<CVor8Dialog>(store_->document());
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
  }
  QLineEdit* Field(int id) { return Control<QLineEdit>(dialog_.get(), id); }
  void Type(int id, const QString& text) { Retype(Field(id), text); }
  void Click(int id) { QTest::mouseClick(Control<QPushButton>(dialog_.get(), id), Qt::LeftButton); }
  void Run(int command) {
    // The command is triggered through its QAction, found by object name, so no menu has to be
    // opened.
    auto* action = dialog_->findChild<QAction*>(vor::CommandName(command));
    QVERIFY(action);
    action->trigger();
  }
  // Types the statement: date, balance, service charges, misc charges, interest, the box.
  void TypeStatement(const QString& balance, const QString& serviceCharges = QString(),
                     const QString& interest = QString(), bool update = false) {
    // The date is typed in its short form on purpose. Clear Items rewrites an accepted date in
    // full, as 03/31/1994, which clearItemsChecksEachField() checks.
    Type(ids::kStatementDate, QStringLiteral("3/31/94"));
    Type(ids::kStatementBalance, balance);
    // Without an argument the charges and the interest are typed as empty text, which the dialog
    // counts as 0. The misc charges field is not touched here and keeps what the dialog shows.
    Type(ids::kServiceCharges, serviceCharges);
    Type(ids::kInterestEarned, interest);
    Control<QCheckBox>(dialog_.get(), ids::kUpdateChargesAndInterest)->setChecked(update);
  }
  // Presses Clear Items... and runs act in the uncleared-items list it opens; act closes it.
  void ClearItemsWith(const std::function<void(CVor9Dialog&)>& act) {
    // The click returns only when the list has closed again, so the work to be done in the list is
    // handed over beforehand and runs while the click is still waiting.
    QVERIFY(vortest::RunWithModal([this] { Click(ids::kClearItems); },
                                  [act](QDialog& box) {
                                    // The cast gives null when some other dialog has opened, so
                                    // act can't run against the wrong box.
                                    auto* list = qobject_cast<CVor9Dialog*>(&box);
                                    QVERIFY(list);
                                    act(*list);
                                  }));
  }
  static void Press(CVor9Dialog& list, int button) {
    QTest::mouseClick(Control<QPushButton>(&list, button), Qt::LeftButton);
  }
  // 808 to 811 as shown: "account | adjusted | deposits | checks".
  QString Shown() {
    return QStringLiteral("%1 | %2 | %3 | %4")
        .arg(Field(ids::kAccountBalance)->text(), Field(ids::kAdjustedBalance)->text(),
             Field(ids::kUnclearedDeposits)->text(), Field(ids::kUnclearedChecks)->text());
  }
  // The hints received, as "bank code:sender:id" and "history code:sender:payee".
  QStringList Hints() const {
    QStringList hints;
    // The hints are listed in the order of arrival, which the tests compare as well. A hint that
    // is neither a bank nor a history hint adds no text.
    for (const auto& received : recorder_->received) {
      if (const auto* bank = std::get_if<CVorDocBnkHint>(&received.hint)) {
        hints << QStringLiteral("bank %1:%2:%3")
                     .arg(received.code)
                     .arg(bank->sender)
                     .arg(bank->bankId);
      } else if (const auto* item = std::get_if<CVorDocHstHint>(&received.hint)) {
        hints << QStringLiteral("history %1:%2:%3")
                     .arg(received.code)
                     .arg(item->sender)
                     .arg(FromRecordText(item->payeeName));
      }
    }
    return hints;
  }

  std::unique_ptr<HintRecorder> recorder_;
  std::unique_ptr<CVor8Dialog> dialog_;
};

void ReconcileAccountTest::theCatalogRunsTheDialogOnTheCurrentAccount() {
  BankRecord savings = MakeBank(2, "Savings", 2);
  QVERIFY(Write(savings));
  WindowCatalog catalog;
  RegisterReconcileDialogs(catalog);
  // Checked before the entry is used, because indexing the catalog with a missing key would add an
  // empty entry instead of reporting it.
  QVERIFY(catalog.dialogs.count(vor::bank::kReconcileDialog) == 1);
  QStringList seen;
  QVERIFY(vortest::RunWithModal(
      [&] { catalog.dialogs[vor::bank::kReconcileDialog](store_->document(), nullptr); },
      [&seen](QDialog& box) {
        auto* account = Control<QComboBox>(&box, ids::kAccount);
        // The readings are collected while the dialog is open and compared after it has closed.
        // First come the list's entries, the account chosen, the date already filled in and the
        // field with the focus.
        seen << Entries(account) << account->currentText() << FieldText(&box, ids::kStatementDate)
             << FocusedControl(&box);
        // Choosing another account makes it current and clears what was typed.
        Retype(Control<QLineEdit>(&box, ids::kStatementBalance), QStringLiteral("12.00"));
        Pick(account, QStringLiteral("2-Savings"));
        // Picking the other account has to empty the balance of 12.00 typed just before, while the
        // focus stays on the account list.
        seen << FieldText(&box, ids::kStatementBalance) << FocusedControl(&box);
        QTest::mouseClick(Control<QPushButton>(&box, 2), Qt::LeftButton);
      }));
  QCOMPARE(seen,
           QStringList({QStringLiteral("1-First National"), QStringLiteral("2-Savings"),
                        QStringLiteral("1-First National"), QStringLiteral("03/31/1994"),
                        ControlName(ids::kStatementDate), QString(), ControlName(ids::kAccount)}));
  // The choice of account takes effect at once in the document, and leaving by Cancel doesn't put
  // the first account back.
  QCOMPARE(store_->document().currentBank, QStringLiteral("2-Savings"));
  // The form was cleared by the choice, so Cancel closed without asking.
  QCOMPARE(Messages(), std::vector<int>());
}

void ReconcileAccountTest::anUnreadableCurrentAccountIsNamedAndNotSelected() {
  // No account 7 is stored, so reading it fails while the dialog opens. The failure is reported
  // once, with the key in its text.
  store_->document().currentBank = QStringLiteral("7-Gone");
  Open();
  QCOMPARE(presenter_->Requests().size(), size_t(1));
  const vor::MessageRequest& failure = presenter_->Requests()[0];
  QCOMPARE(failure.textNumber, int(vor::text::kFileReadError));
  QCOMPARE(failure.secondTextNumber, int(vor::text::kBankFileError));
  QVERIFY2(failure.text.contains(QStringLiteral("7-Gone")), qPrintable(failure.text));
  // With index -1 no account is chosen, rather than the first of the list being taken in place of
  // the one that can't be read.
  QCOMPARE(Control<QComboBox>(dialog_.get(), ids::kAccount)->currentIndex(), -1);
  TypeStatement(QStringLiteral("1000"));
  Click(ids::kClearItems);
  // The statement typed is valid, so the missing account alone stops Clear Items. The last request
  // is looked at because the read failure from opening is still the first.
  QCOMPARE(presenter_->Requests().back().textNumber, int(ids::kTextBankRequired));
}

void ReconcileAccountTest::eachClearItemsRunStartsFromTheStoredAccount() {
  Open();
  std::vector<double> handed;
  // The runner stands in for the uncleared-items list: it notes the account balance it is given
  // and changes the stored account, as work in the real list could.
  dialog_->SetUnclearedRunner(
      [&handed](CVorDoc&, QWidget*, BankRecord& bank, vor::reg::ReconcileTotals& totals) {
        handed.push_back(totals.accountBalance);
        // A deposit entered in the list moves the account as stored.
        ChangeBank(1, [](BankRecord& stored) { stored.balance += 50.00; });
        // The runner also hands the changed record back through its reference, so the caller's
        // copy agrees with the file.
        bank = ReadBank(1);
        return false;
      });
  TypeStatement(QStringLiteral("1000"), QStringLiteral("0.10"), QString(), true);
  Click(ids::kClearItems);
  Click(ids::kClearItems);
  QCOMPARE(Messages(), std::vector<int>());
  QCOMPARE(handed.size(), size_t(2));
  // The first run gets 1000.00 - 0.10 = 999.90. The runner then raises the stored balance to
  // 1050.00, so the second run gets 1050.00 - 0.10 = 1049.90. Starting from the earlier totals
  // would lose the 50.00 or take the charge twice. The comparison is exact, so even a stray
  // fraction of a cent fails.
  QVERIFY(handed[0] == 999.90);
  QVERIFY(handed[1] == 1049.90);
}

void ReconcileAccountTest::theStatementChargesAndInterest_data() {
  QTest::addColumn<bool>("update");
  QTest::addColumn<QString>("statementBalance");
  QTest::addColumn<double>("balance");
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<QStringList>("hints");
  // With the box ticked the account becomes 1000.00 - 5.00 + 1.25 = 996.25. Both amounts are
  // stored as items of the statement's day, the charge as type 5 and the interest as type 9,
  // already cleared. The hints come from sender 8: code 2 for the changed account, then code 1 for
  // each new item.
  QTest::newRow("posted") << true << "996.25" << 996.25
                          << QStringList{"03/31/1994 5 5.00 1 Service Charge",
                                         "03/31/1994 9 1.25 1 Interest Earned"}
                          << QStringList{"bank 2:8:1", "history 1:8:Service Charge",
                                         "history 1:8:Interest Earned"};
  // With the box clear the same 5.00 and 1.25 leave the account at 1000.00 and write no items. The
  // bank record still takes them into its statement and yearly figures, so one bank hint remains.
  QTest::newRow("only counted") << false << "1000" << 1000.00 << QStringList{}
                                << QStringList{"bank 2:8:1"};
}

void ReconcileAccountTest::theStatementChargesAndInterest() {
  QFETCH(bool, update);
  QFETCH(QString, statementBalance);
  QFETCH(double, balance);
  QFETCH(QStringList, items);
  QFETCH(QStringList, hints);
  Open();
  TypeStatement(statementBalance, QStringLiteral("5"), QStringLiteral("1.25"), update);
  QString shownInList;
  ClearItemsWith([&shownInList](CVor9Dialog& list) {
    // The list must already show the balance after the charges and interest, although nothing has
    // been stored at this point.
    shownInList = FieldText(&list, vor::uncleared::kAccountBalance);
    Press(list, 1);
  });
  QCOMPARE(Messages(), std::vector<int>());
  QCOMPARE(shownInList, FormatAmount(balance));
  QCOMPARE(Shown(), QStringLiteral("%1 | %1 | 0.00 | 0.00").arg(FormatAmount(balance)));
  // Accepted amounts are rewritten with two decimals, so the "5" typed reads 5.00. After the list
  // closes the focus is back on the date.
  QCOMPARE(Field(ids::kServiceCharges)->text(), QStringLiteral("5.00"));
  QCOMPARE(FocusedControl(dialog_.get()), ControlName(ids::kStatementDate));

  Click(1);
  QCOMPARE(Messages(), std::vector<int>());
  const BankRecord bank = ReadBank(1);
  QVERIFY(bank.balance == balance);
  // These figures are the same in both rows: the box decides whether the account balance moves and
  // items are written, not whether the statement's amounts are recorded.
  QVERIFY(bank.serviceChargesThisYear == 5.00);
  QVERIFY(bank.interestThisYear == 1.25);
  QCOMPARE(bank.statementDate, Day(3, 31));
  QVERIFY(bank.statementBalance == balance);
  QVERIFY(bank.statementServiceCharges == 5.00);
  QVERIFY(bank.statementInterest == 1.25);
  QStringList stored;
  for (const std::string& item : ItemsOf(1)) stored << QString::fromStdString(item);
  QCOMPARE(stored, items);
  QCOMPARE(Hints(), hints);
  QVERIFY(store_->document().isModified());
  // The dialog stays open with the form cleared for the next account.
  QVERIFY(dialog_->isVisible());
  QCOMPARE(Field(ids::kStatementBalance)->text(), QString());
  QCOMPARE(Field(ids::kAccountBalance)->text(), QString());
  // A cleared form counts as unchanged, so the next Cancel has no reason to ask about lost data.
  QVERIFY(!dialog_->changed());
}

void ReconcileAccountTest::clearItemsChecksEachField_data() {
  QTest::addColumn<bool>("account");
  QTest::addColumn<QStringList>("fields");  // date, balance, service, misc, interest
  QTest::addColumn<int>("message");
  QTest::addColumn<int>("focus");
  const QStringList good{"3/31/94", "1000", "", "", ""};
  // Each row takes the valid statement and spoils one field of a copy, so the message and the
  // focus can be due to that field alone.
  auto with = [good](int index, const char* text) {
    QStringList fields = good;
    fields[index] = QString::fromLatin1(text);
    return fields;
  };
  QTest::newRow("no account") << false << good << int(ids::kTextBankRequired) << ids::kAccount;
  QTest::newRow("date") << true << with(0, "2/30/94") << int(ids::kTextDateInvalid)
                        << ids::kStatementDate;
  // An empty balance is refused, whereas empty charges and interest count as 0, as the last row
  // shows.
  QTest::newRow("empty balance") << true << with(1, "") << int(ids::kTextBalanceInvalid)
                                 << ids::kStatementBalance;
  QTest::newRow("balance") << true << with(1, "1.2.3") << int(ids::kTextBalanceInvalid)
                           << ids::kStatementBalance;
  QTest::newRow("service charges")
      << true << with(2, "x") << int(ids::kTextServiceChargeInvalid) << ids::kServiceCharges;
  QTest::newRow("misc charges") << true << with(3, "1.2.3") << int(ids::kTextMiscChargeInvalid)
                                << ids::kMiscCharges;
  QTest::newRow("interest") << true << with(4, "abc") << int(ids::kTextInterestInvalid)
                            << ids::kInterestEarned;
  QTest::newRow("all good, empty charges are 0") << true << good << 0 << ids::kStatementDate;
}

void ReconcileAccountTest::clearItemsChecksEachField() {
  QFETCH(bool, account);
  QFETCH(QStringList, fields);
  QFETCH(int, message);
  QFETCH(int, focus);
  // The account has to be cleared before Open(), since the dialog chooses its account while
  // opening.
  if (!account) store_->document().currentBank.clear();
  Open();
  vor::reg::ReconcileTotals handed;
  int runs = 0;
  dialog_->SetUnclearedRunner(
      [&](CVorDoc&, QWidget*, BankRecord&, vor::reg::ReconcileTotals& totals) {
        // The count shows that a refused field stops the dialog before the list is run, and that
        // valid fields run it exactly once.
        ++runs;
        handed = totals;
        return false;
      });
  const int fieldIds[] = {ids::kStatementDate, ids::kStatementBalance, ids::kServiceCharges,
                          ids::kMiscCharges, ids::kInterestEarned};
  for (int i = 0; i < 5; ++i) Type(fieldIds[i], fields[i]);
  Click(ids::kClearItems);
  QCOMPARE(Messages(), message == 0 ? std::vector<int>() : std::vector<int>({message}));
  QCOMPARE(FocusedControl(dialog_.get()), ControlName(focus));
  QCOMPARE(runs, message == 0 ? 1 : 0);
  if (message == 0) {
    // An accepted statement is written back in full form: 3/31/94 becomes 03/31/1994 and 1000
    // becomes 1,000.00.
    QCOMPARE(Field(ids::kStatementDate)->text(), QStringLiteral("03/31/1994"));
    QCOMPARE(Field(ids::kStatementBalance)->text(), QStringLiteral("1,000.00"));
    QCOMPARE(handed.bankId, int16_t(1));
    QCOMPARE(handed.statementDate, Day(3, 31));
    QVERIFY(handed.accountBalance == 1000.00);
    QVERIFY(handed.adjustedBalance == 1000.00);
    // The figures are shown although the runner returned false, so they don't depend on how the
    // list was left.
    QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,000.00 | 0.00 | 0.00"));
  }
}

void ReconcileAccountTest::beforeClearItemsOkAndForceGive9455_data() {
  QTest::addColumn<bool>("force");
  QTest::newRow("OK") << false;
  QTest::newRow("Force In Balance") << true;
}

void ReconcileAccountTest::beforeClearItemsOkAndForceGive9455() {
  QFETCH(bool, force);
  Open();
  TypeStatement(QStringLiteral("1000"));
  // The bytes of the files are taken after typing and before the button, so the comparison covers
  // what OK or Force In Balance itself does.
  const FileBytes before = AllBytes();
  if (force) {
    Run(ids::kForceInBalance);
  } else {
    Click(1);
  }
  QCOMPARE(Messages(), std::vector<int>({ids::kTextClearItemsFirst}));
  QVERIFY(AllBytes() == before);
  QVERIFY(dialog_->isVisible());
}

void ReconcileAccountTest::okOutOfBalanceGives9456AndWritesNothing() {
  Open();
  TypeStatement(QStringLiteral("900"));
  ClearItemsWith([](CVor9Dialog& list) { Press(list, 2); });
  // The adjusted balance is the statement's 900.00 plus uncleared deposits less uncleared checks,
  // both 0.00 here. It misses the account by 100.00, and OK refuses. Leaving the list by Cancel
  // fills the four figures all the same.
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 900.00 | 0.00 | 0.00"));
  const FileBytes before = AllBytes();
  Click(1);
  QCOMPARE(Messages(), std::vector<int>({ids::kTextOutOfBalance}));
  QVERIFY(AllBytes() == before);
  QVERIFY(Hints().isEmpty());
}

void ReconcileAccountTest::aForcedReconciliation_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("shownBalance");
  QTest::newRow("Yes") << int(vor::kAnswerYes) << "950.00";
  QTest::newRow("No") << int(vor::kAnswerNo) << "1,000.00";
}

void ReconcileAccountTest::aForcedReconciliation() {
  QFETCH(int, answer);
  QFETCH(QString, shownBalance);
  Open();
  TypeStatement(QStringLiteral("950"));
  ClearItemsWith([](CVor9Dialog& list) { Press(list, 2); });
  // The answer is queued first because the question comes up, and is answered, inside the command.
  presenter_->Answer(answer);
  Run(ids::kForceInBalance);
  QCOMPARE(presenter_->Requests().size(), size_t(1));
  QCOMPARE(presenter_->Requests()[0].textNumber, int(ids::kTextForceChanges));
  QCOMPARE(presenter_->Requests()[0].secondTextNumber, int(ids::kTextForceSure));
  // Yes brings the account balance shown to the statement's 950.00, and No leaves it at 1,000.00.
  // OK is pressed after either answer, so it finds a balanced form after Yes and still refuses
  // after No.
  QCOMPARE(Field(ids::kAccountBalance)->text(), shownBalance);
  Click(1);
  const BankRecord bank = ReadBank(1);
  if (answer == vor::kAnswerYes) {
    QCOMPARE(Messages(), std::vector<int>({ids::kTextForceChanges}));
    QVERIFY(bank.balance == 950.00);
    QVERIFY(bank.statementBalance == 950.00);
  } else {
    QCOMPARE(Messages(), std::vector<int>({ids::kTextForceChanges, ids::kTextOutOfBalance}));
    QVERIFY(bank.balance == 1000.00);
  }
}

void ReconcileAccountTest::yesTo9458StoresANegativeStatementBalance() {
  // The account is overdrawn within its allowance before the dialog reads it. A typed 200 could
  // then mean 200.00 or -200.00, which is what the question settles.
  QVERIFY(ChangeBank(1, [](BankRecord& bank) {
    bank.overdraftAllowed = 1;
    bank.maxOverdraft = 500.00;
    bank.balance = -200.00;
  }));
  Open();
  TypeStatement(QStringLiteral("200"));
  presenter_->Answer(vor::kAnswerYes);
  ClearItemsWith([](CVor9Dialog& list) { Press(list, 1); });
  QCOMPARE(presenter_->Requests().size(), size_t(1));
  QCOMPARE(presenter_->Requests()[0].textNumber, int(ids::kTextOverdraftAllowed));
  QCOMPARE(presenter_->Requests()[0].secondTextNumber, int(ids::kTextBalanceNegative));
  // Return answers No: a statement balance becomes negative only when the user says so.
  QVERIFY(presenter_->Requests()[0].secondButtonDefault);
  QCOMPARE(Shown(), QStringLiteral("-200.00 | -200.00 | 0.00 | 0.00"));
  // The field keeps the amount as typed, without a sign.
  QCOMPARE(Field(ids::kStatementBalance)->text(), QStringLiteral("200.00"));
  Click(1);
  QCOMPARE(Messages(), std::vector<int>({ids::kTextOverdraftAllowed}));
  // The sign given by Yes goes into the stored record and the figures shown, though the field
  // itself keeps 200.00.
  QVERIFY(ReadBank(1).statementBalance == -200.00);
  QVERIFY(ReadBank(1).balance == -200.00);
}

void ReconcileAccountTest::itemsClearedInTheListBalanceTheStatement() {
  // Writing an item here doesn't move the account, which stays at 1000.00. So the 1000.00 already
  // stands for the balance with both the deposit and the check entered.
  const HistoryRecord deposit = WriteItem({.itemType = 9, .date = Day(3, 1), .amount = 100.00});
  const HistoryRecord check = WriteItem(
      {.itemType = 2, .date = Day(3, 2), .amount = 40.00, .checkNumber = 101, .payee = "Acme"});
  Open();
  // The bank has the deposit but not yet the check.
  TypeStatement(QStringLiteral("1,040.00"));
  ClearItemsWith([&deposit](CVor9Dialog& list) {
    QCOMPARE(list.rowKeys().size(), size_t(2));
    // Grid rows count from 1 and rowKeys() from 0, so active row 1 is rowKeys()[0], the deposit.
    list.grid()->SetActiveRow(1);
    QCOMPARE(list.rowKeys()[0], KeyOf(deposit));
    Press(list, vor::uncleared::kClearItem);
    Press(list, 1);
  });
  QCOMPARE(Messages(), std::vector<int>());
  // With the deposit cleared, 1,040.00 + 0.00 - 40.00 gives the account's 1,000.00. Had it stayed
  // uncleared, the adjusted balance would be 1,040.00 + 100.00 - 40.00 = 1,100.00.
  QCOMPARE(Shown(), QStringLiteral("1,000.00 | 1,000.00 | 0.00 | 40.00"));
  Click(1);
  QCOMPARE(Messages(), std::vector<int>());
  QCOMPARE(StoredItem(KeyOf(deposit)).cleared, int16_t(1));
  QCOMPARE(StoredItem(KeyOf(check)).cleared, int16_t(0));
  QVERIFY(ReadBank(1).statementBalance == 1040.00);
  QVERIFY(ReadBank(1).balance == 1000.00);
  // The list announces the clearing itself, as sender 9 with code 2, before the dialog's bank hint
  // at OK. The dialog adds no history hints, as there are no charges or interest to post.
  QCOMPARE(Hints(),
           QStringList({QStringLiteral("history 2:9:Deposit"), QStringLiteral("bank 2:8:1")}));
}

void ReconcileAccountTest::cancelAfterClearingsLeavesThemCleared() {
  const HistoryRecord deposit = WriteItem({.itemType = 9, .date = Day(3, 1), .amount = 100.00});
  Open();
  TypeStatement(QStringLiteral("1000"));
  ClearItemsWith([](CVor9Dialog& list) {
    list.grid()->SetActiveRow(1);
    Press(list, vor::uncleared::kClearItem);
    // The list is left by Cancel too, so neither of the two dialogs was confirmed and the clearing
    // has to have been stored by Clear Item itself.
    Press(list, 2);
  });
  // Typed statement data: Cancel asks first, and No keeps the dialog open.
  presenter_->Answer({vor::kAnswerNo, vor::kAnswerYes});
  Click(2);
  QVERIFY(dialog_->isVisible());
  Click(2);
  QVERIFY(!dialog_->isVisible());
  QCOMPARE(Messages(), std::vector<int>({ids::kTextStatementEntered, ids::kTextStatementEntered}));
  QCOMPARE(StoredItem(KeyOf(deposit)).cleared, int16_t(1));
  // Nothing of the statement reached the account, although the clearing stayed.
  QVERIFY(ReadBank(1).statementBalance == 0.00);
}

void ReconcileAccountTest::aStoreFailureDuringOkLeavesEveryFileAsItWas() {
  // Ninety-nine cleared interest items of the statement's day take every sequence the interest
  // item could be written with; the bank record and the service charge come before it.
  for (int i = 0; i < 99; ++i) {
    // Each of the 99 items must really have been given a sequence, or one would be left free and
    // the posting would succeed. They are written as cleared, so they don't count among the
    // uncleared deposits and the statement still balances at 996.25.
    QVERIFY(WriteItem({.itemType = 9,
                       .date = Day(3, 31),
                       .amount = 0.01,
                       .cleared = 1,
                       .payee = "Interest Earned"})
                .sequence != 0);
  }
  Open();
  TypeStatement(QStringLiteral("996.25"), QStringLiteral("5"), QStringLiteral("1.25"), true);
  ClearItemsWith([](CVor9Dialog& list) { Press(list, 1); });
  // Taken after the list has closed, so that the comparison covers OK alone.
  const FileBytes before = AllBytes();
  Click(1);
  QCOMPARE(Messages(), std::vector<int>({vor::text::kFileWriteError, ids::kTextNotReconciled}));
  QCOMPARE(presenter_->Requests()[0].secondTextNumber, int(vor::text::kHistoryFileError));
  QVERIFY(AllBytes() == before);
  // The hints wait until everything has been stored. Otherwise other windows would hear of a bank
  // record and a service charge that were taken back.
  QVERIFY(Hints().isEmpty());
  // What was typed stays, to be tried again.
  QVERIFY(dialog_->isVisible());
  QCOMPARE(Field(ids::kStatementBalance)->text(), QStringLiteral("996.25"));
  QCOMPARE(Shown(), QStringLiteral("996.25 | 996.25 | 0.00 | 0.00"));
}

// The class with Q_OBJECT is declared in this source file, so the generated .moc is included after
// it; without it the meta object and the slots Qt Test runs would be missing.
QTEST_MAIN(ReconcileAccountTest)
#include "reconcile_account_gui_test.moc"
