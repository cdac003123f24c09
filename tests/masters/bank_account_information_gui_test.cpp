// Window tests of Bank Account Information (CVor6Form): validations, new and changed accounts, the
// activity rule of the delete, the lead-on buttons and the hints it listens to.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstddef>
#include <memory>

#include "masters/bank_account_information.h"
#include "masters/bank_ids.h"
#include "masters/bank_windows.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "scripted_presenter.h"
#include "shell/clock.h"
#include "shell/conversions.h"
#include "shell/hints.h"
#include "store_sandbox.h"

using namespace masterstest;

namespace {

// What the user puts into the window before OK.
struct Entry {
  // Kept as text, not as a number, so a test can also enter what the validation must refuse, such
  // as "a" or nothing at all.
  QString bankId;
  QString description = QStringLiteral("Household");
  QString accountId;
  // The stored account type is a different code: newAccountTakesStartingValues maps the radio ids
  // to 1, 2, 3 and 9.
  int type = vor::bank::kChecking;  // the radio's control id
  bool overdraft = false;
  QString maximum;
  QString startingCheck;
  QString startingBalance;
};

}  // namespace

// QObject comes first among the bases because moc requires it. The store, the window and the
// scripted presenter are reached through the WindowTest base; this class adds the record of opened
// windows and the Fill helper.
class BankAccountInformationTest : public QObject, public WindowTest<CVor6Form> {
  Q_OBJECT

 private slots:
  // Qt Test runs init and cleanup around each data row, not just around each function, so every
  // row starts from a fresh store holding account 5.
  void init();
  void cleanup();

  // Qt Test pairs a slot ending in _data with the slot of the same name without it, so the two
  // have to be renamed together.
  void validationRefusesWithMessageAndFocus_data();
  void validationRefusesWithMessageAndFocus();
  void validEntriesCreateTheAccount_data();
  void validEntriesCreateTheAccount();
  void newAccountTakesStartingValues_data();
  void newAccountTakesStartingValues();
  void savingExistingAccountKeepsBalanceAndChecks();
  void overdraftOffStoresZeroMaximum();
  void deleteFollowsActivityRule_data();
  void deleteFollowsActivityRule();
  void deleteConfirmationNamesTheAccount();
  void reconciliationHintsAreIgnored_data();
  void reconciliationHintsAreIgnored();
  void showStatsNeedsASelection();
  void reconcileTakesUpTheReconciledCounter();
  void withoutUpdateRightOkAndReconcileAreDisabled();
  void registrationOffersBothWindows();

 private:
  void Fill(const Entry& entry);
  // Filled by the opener that init installs. The test object lives across all tests, so init has
  // to empty it each time.
  std::vector<int> opened_;  // template numbers the window asked the document to open
};

void BankAccountInformationTest::init() {
  // The date is fixed so that results depending on today do not vary with the day of the run. If
  // this check fails, Qt Test skips the test function.
  QVERIFY(StartStore({.today = QDate(1994, 3, 15)}));
  opened_.clear();
  // The opener only notes the number, so a button that leads on to another window can be tested
  // without that window coming up.
  store_->document().SetWindowOpener([this](int number) { opened_.push_back(number); });
  // Account 5 is the one record every test starts with. The validation test expects exactly {5} as
  // the list of ids, and showStatsNeedsASelection expects the first record to be 5.
  BankRecord savings = MakeBank(5, "Savings at First", vor::bank::kTypeSavings);
  QVERIFY(Write(savings));
}

// This is a check as well as a tear-down: a test whose own comparisons all passed still fails here
// if StopStore() returns any entry.
void BankAccountInformationTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

// Needs an open window, so OpenWindow() has to come first. It starts from cleared fields, which
// makes the entry count as a new account and not as an edit of the one loaded at opening.
void BankAccountInformationTest::Fill(const Entry& entry) {
  window_->ClearFields();
  // Leaving the selector with the text of a listed id loads that account (the combo box takes
  // the entry): the text goes in while the focus is elsewhere, as a test of the validation.
  Control<QLineEdit>(vor::bank::kDescription)->setFocus();
  window_->selector()->setEditText(entry.bankId);
  Control<QLineEdit>(vor::bank::kDescription)->setText(entry.description);
  Control<QLineEdit>(vor::bank::kAccountId)->setText(entry.accountId);
  Control<QRadioButton>(entry.type)->setChecked(true);
  Control<QCheckBox>(vor::bank::kOverdraftAllowed)->setChecked(entry.overdraft);
  // Entered even when the overdraft box is off. overdraftOffStoresZeroMaximum depends on this to
  // show that the amount is then dropped.
  Control<QLineEdit>(vor::bank::kMaximumAmount)->setText(entry.maximum);
  Control<QLineEdit>(vor::bank::kStartingCheck)->setText(entry.startingCheck);
  Control<QLineEdit>(vor::bank::kStartingBalance)->setText(entry.startingBalance);
}

// Each row breaks one rule and keeps the other fields acceptable, so the message and the focus can
// be traced to that rule. The values must be streamed in the order and with the exact types of the
// columns.
void BankAccountInformationTest::validationRefusesWithMessageAndFocus_data() {
  QTest::addColumn<QString>("bankId");
  QTest::addColumn<QString>("description");
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("overdraft");
  QTest::addColumn<QString>("maximum");
  QTest::addColumn<QString>("startingCheck");
  QTest::addColumn<QString>("startingBalance");
  QTest::addColumn<int>("message");
  QTest::addColumn<QString>("focus");

  using namespace vor::bank;
  // A valid maximum for the rows where the overdraft itself is refused, so that the maximum cannot
  // be what the window objects to.
  const QString ok = QStringLiteral("100.00");
  // Just below the range: 1 and 99 are accepted in validEntriesCreateTheAccount.
  QTest::newRow("bank id 0") << "0"
                             << "Household" << kChecking << false << ""
                             << ""
                             << "" << kBankIdRange << ControlName(kBankIdSelector);
  QTest::newRow("bank id a letter") << "a"
                                    << "Household" << kChecking << false << ""
                                    << ""
                                    << "" << kBankIdRange << ControlName(kBankIdSelector);
  QTest::newRow("bank id empty") << ""
                                 << "Household" << kChecking << false << ""
                                 << ""
                                 << "" << kBankIdRange << ControlName(kBankIdSelector);
  // Account 5 comes from init. Because Fill clears the window first, entering its id means a new
  // account under a number already taken, not a change of account 5.
  QTest::newRow("bank id of another account") << "5"
                                              << "Household" << kChecking << false << ""
                                              << ""
                                              << "" << kBankIdUsed << ControlName(kBankIdSelector);
  QTest::newRow("description empty") << "7"
                                     << "" << kChecking << false << ""
                                     << ""
                                     << "" << kDescriptionRequired << ControlName(kDescription);
  QTest::newRow("overdraft on savings")
      << "7"
      << "Household" << kSavings << true << ok << ""
      << "" << kOverdraftNotAllowed << ControlName(kOverdraftAllowed);
  QTest::newRow("overdraft on other")
      << "7"
      << "Household" << kOther << true << ok << ""
      << "" << kOverdraftNotAllowed << ControlName(kOverdraftAllowed);
  // An empty maximum is an error only with the overdraft ticked; newAccountTakesStartingValues
  // saves a checking account with the box off and no maximum entered.
  QTest::newRow("overdraft with empty maximum")
      << "7"
      << "Household" << kChecking << true << ""
      << ""
      << "" << kMaximumNotValid << ControlName(kMaximumAmount);
  // A credit card may have an overdraft, so the type passes and the refusal moves on to the text
  // "12x", which is not an amount.
  QTest::newRow("overdraft maximum no amount")
      << "7"
      << "Household" << kCreditCard << true << "12x"
      << ""
      << "" << kMaximumNotValid << ControlName(kMaximumAmount);
  // The type is checking, where a starting check is allowed, so the refusal is about the decimals:
  // a check number must be whole.
  QTest::newRow("starting check no number")
      << "7"
      << "Household" << kChecking << false << ""
      << "10.5"
      << "" << kStartingCheckNotValid << ControlName(kStartingCheck);
  // Savings does accept "0" or an empty starting check, as validEntriesCreateTheAccount shows; a
  // real number such as 500 is refused.
  QTest::newRow("starting check on savings")
      << "7"
      << "Household" << kSavings << false << ""
      << "500"
      << "" << kStartingCheckCheckingOnly << ControlName(kStartingCheck);
  QTest::newRow("starting check on credit card")
      << "7"
      << "Household" << kCreditCard << false << ""
      << "1"
      << "" << kStartingCheckCheckingOnly << ControlName(kStartingCheck);
  // The sign is never entered by the user. A credit card debt is typed as a positive amount too,
  // and the window turns it negative when storing.
  QTest::newRow("starting balance negative")
      << "7"
      << "Household" << kChecking << false << ""
      << ""
      << "-5.00" << kStartingBalanceNotValid << ControlName(kStartingBalance);
  QTest::newRow("starting balance too large")
      << "7"
      << "Household" << kChecking << false << ""
      << ""
      << "10000000" << kStartingBalanceNotValid << ControlName(kStartingBalance);
}

void BankAccountInformationTest::validationRefusesWithMessageAndFocus() {
  QFETCH(QString, bankId);
  QFETCH(QString, description);
  QFETCH(int, type);
  QFETCH(bool, overdraft);
  QFETCH(QString, maximum);
  QFETCH(QString, startingCheck);
  QFETCH(QString, startingBalance);
  QFETCH(int, message);
  QFETCH(QString, focus);

  // Taken before the window opens, so that any write to account 5 during the refused save shows up
  // in the comparison at the end.
  const BankRecord before = ReadBank(5);
  OpenWindow();
  Entry entry;
  entry.bankId = bankId;
  entry.description = description;
  entry.type = type;
  entry.overdraft = overdraft;
  entry.maximum = maximum;
  entry.startingCheck = startingCheck;
  entry.startingBalance = startingBalance;
  Fill(entry);
  // Drops whatever was presented while opening and filling, so that the list below holds only what
  // OK caused.
  presenter_->Clear();
  ClickOk();

  // Comparing the whole list also proves that the window stops at the first error and does not add
  // a second message.
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{message});
  QCOMPARE(FocusName(), focus);
  // No account was created. Rows that use id 7 would otherwise leave {5, 7} here.
  QCOMPARE(BankIds(), std::vector<int16_t>{5});
  QVERIFY(SameBytes(ReadBank(5), before));
}

void BankAccountInformationTest::validEntriesCreateTheAccount_data() {
  QTest::addColumn<QString>("bankId");
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("overdraft");
  QTest::addColumn<QString>("startingCheck");
  QTest::addColumn<int>("storedId");
  using namespace vor::bank;
  QTest::newRow("bank id 1") << "1" << kChecking << false << "" << 1;
  QTest::newRow("bank id 99") << "99" << kChecking << false << "" << 99;
  // The blank is tolerated in the entry but not kept: the account is stored as 7, and the selector
  // shows "7" afterwards.
  QTest::newRow("bank id with a blank") << " 7" << kChecking << false << "" << 7;
  QTest::newRow("savings, starting check 0") << "8" << kSavings << false << "0" << 8;
  QTest::newRow("savings, starting check empty") << "8" << kSavings << false << "" << 8;
  QTest::newRow("credit card with overdraft") << "9" << kCreditCard << true << "" << 9;
}

void BankAccountInformationTest::validEntriesCreateTheAccount() {
  QFETCH(QString, bankId);
  QFETCH(int, type);
  QFETCH(bool, overdraft);
  QFETCH(QString, startingCheck);
  QFETCH(int, storedId);

  OpenWindow();
  Entry entry;
  entry.bankId = bankId;
  entry.type = type;
  entry.overdraft = overdraft;
  // Every row enters this maximum, with a thousands separator. With the overdraft ticked it must
  // be stored as 1500.0, otherwise as 0.0.
  entry.maximum = QStringLiteral("1,500");
  entry.startingCheck = startingCheck;
  Fill(entry);
  presenter_->Clear();
  ClickOk();

  QCOMPARE(presenter_->TextNumbers(), std::vector<int>());
  const BankRecord stored = ReadBank(static_cast<int16_t>(storedId));
  // Proves that the record exists: for an absent account ReadBank gives bankId 0, which the delete
  // test relies on as well.
  QCOMPARE(stored.bankId, static_cast<int16_t>(storedId));
  QCOMPARE(stored.overdraftAllowed != 0, overdraft);
  QCOMPARE(stored.maxOverdraft, overdraft ? 1500.0 : 0.0);
  QCOMPARE(window_->selector()->currentText(), QString::number(storedId));
  QVERIFY(window_->selector()->findText(QString::number(storedId)) >= 0);
}

void BankAccountInformationTest::newAccountTakesStartingValues_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("startingCheck");
  QTest::addColumn<QString>("startingBalance");
  QTest::addColumn<double>("balance");
  QTest::addColumn<int>("highCheck");
  QTest::addColumn<QString>("balanceShown");
  using namespace vor::bank;
  // The account stores the highest check already used, not the next one: starting at check 1001
  // gives 1001 - 1 = 1000.
  QTest::newRow("checking from check 1001") << kChecking << "1001"
                                            << "1,234.50" << 1234.5 << 1000 << "1,234.50";
  // Without a starting check the high check becomes -1, the same result as for the "0" in the
  // savings row.
  QTest::newRow("checking without starting check") << kChecking << ""
                                                   << "" << 0.0 << -1 << "0.00";
  // Money owed on a card is a negative balance: 250.00 entered is stored as -250.0, and the field
  // then shows the stored sign.
  QTest::newRow("credit card owes 250.00") << kCreditCard << ""
                                           << "250.00" << -250.0 << -1 << "-250.00";
  QTest::newRow("savings with balance") << kSavings << "0"
                                        << "80" << 80.0 << -1 << "80.00";
}

void BankAccountInformationTest::newAccountTakesStartingValues() {
  QFETCH(int, type);
  QFETCH(QString, startingCheck);
  QFETCH(QString, startingBalance);
  QFETCH(double, balance);
  QFETCH(int, highCheck);
  QFETCH(QString, balanceShown);

  OpenWindow();
  // Set up after the window has opened, so hints from opening are not counted, and before OK, so
  // the hint of the save is caught.
  HintRecorder recorder(store_->document());
  window_->ClearFields();
  // This test types and clicks like a user instead of calling Fill. Leaving the selector loads
  // nothing here because 12 is not a listed id.
  QTest::keyClicks(window_->selector(), QStringLiteral("12"));
  QTest::keyClicks(Control<QLineEdit>(vor::bank::kDescription), QStringLiteral("Main Street"));
  QTest::keyClicks(Control<QLineEdit>(vor::bank::kAccountId), QStringLiteral("00-123"));
  QTest::mouseClick(Control<QRadioButton>(type), Qt::LeftButton);
  Control<QLineEdit>(vor::bank::kStartingCheck)->setText(startingCheck);
  Control<QLineEdit>(vor::bank::kStartingBalance)->setText(startingBalance);
  ClickOk();

  QCOMPARE(presenter_->TextNumbers(), std::vector<int>());
  const BankRecord stored = ReadBank(12);
  QCOMPARE(stored.bankId, int16_t{12});
  QCOMPARE(QString::fromLatin1(stored.description), QStringLiteral("Main Street"));
  QCOMPARE(QString::fromLatin1(stored.accountId), QStringLiteral("00-123"));
  // Translates the radio's control id into the code stored in the record. No row of this test
  // selects the type stored as 9.
  QCOMPARE(int(stored.accountType), type == vor::bank::kChecking     ? 1
                                    : type == vor::bank::kSavings    ? 2
                                    : type == vor::bank::kCreditCard ? 3
                                                                     : 9);
  QCOMPARE(stored.balance, balance);
  // Both check counters, manual and regular, start from the same entry.
  QCOMPARE(stored.highManualCheck, highCheck);
  QCOMPARE(stored.highRegularCheck, highCheck);
  QCOMPARE(stored.statementDate, TodayDayNumber());
  QCOMPARE(stored.statementBalance, balance);
  // A new record starts at 1 and each later save adds one;
  // savingExistingAccountKeepsBalanceAndChecks sees it go to 2.
  QCOMPARE(stored.changeCount, int16_t{1});
  QCOMPARE(stored.checksThisMonth, 0.0);
  QCOMPARE(stored.interestThisYear, 0.0);
  QCOMPARE(stored.lastActivityAmount, 0.0);
  // The field is rewritten from the stored balance, so "80" comes back as "80.00" and an empty
  // entry as "0.00".
  QCOMPARE(Control<QLineEdit>(vor::bank::kStartingBalance)->text(), balanceShown);
  QCOMPARE(store_->document().currentBank, QStringLiteral("12-Main Street"));

  // Exactly one hint per save. The size is checked first because a failed QCOMPARE leaves the
  // function before element 0 is read.
  QCOMPARE(recorder.received.size(), size_t{1});
  QCOMPARE(recorder.received[0].code, vor::hint::kAdded);
  const auto* hint = std::get_if<CVorDocBnkHint>(&recorder.received[0].hint);
  QVERIFY(hint);
  // The sender number lets a receiver tell where a hint comes from; this window itself treats 7, 8
  // and 9 differently in reconciliationHintsAreIgnored.
  QCOMPARE(hint->sender, int16_t{6});
  QCOMPARE(hint->bankId, int16_t{12});
  QCOMPARE(QString::fromLatin1(hint->description), QStringLiteral("Main Street"));
}

void BankAccountInformationTest::savingExistingAccountKeepsBalanceAndChecks() {
  // The balance and the counters get distinct values other than zero, so a save that reset or
  // recalculated any of them would be noticed.
  BankRecord checking = MakeBank(3, "Joint Checking");
  checking.balance = 812.40;
  checking.highManualCheck = 2040;
  checking.highRegularCheck = 5120;
  checking.checksThisMonth = 95.5;
  QVERIFY(Write(checking));
  // The window picks the account to load from currentBank, in the form id-description, so this has
  // to be set before OpenWindow().
  store_->document().currentBank = QStringLiteral("3-Joint Checking");
  OpenWindow();
  QCOMPARE(Control<QLineEdit>(vor::bank::kDescription)->text(), QStringLiteral("Joint Checking"));

  Control<QLineEdit>(vor::bank::kDescription)->setText(QStringLiteral("Joint"));
  // Starting values count only for a new account. This 5,000.00 and the check number 100 below
  // must leave the balance 812.40 and the counters 2040 and 5120 alone.
  Control<QLineEdit>(vor::bank::kStartingBalance)->setText(QStringLiteral("5,000.00"));
  Control<QLineEdit>(vor::bank::kStartingCheck)->setText(QStringLiteral("100"));
  ClickOk();

  QCOMPARE(presenter_->TextNumbers(), std::vector<int>());
  BankRecord expected = checking;
  // The comparison is by bytes, and snprintf writes just "Joint" and its terminator. Without the
  // clearing, "Checking" from the old description would remain behind the terminator and the
  // records would differ.
  std::memset(expected.description, 0, sizeof expected.description);
  std::snprintf(expected.description, sizeof expected.description, "Joint");
  expected.changeCount = 2;
  QVERIFY(SameBytes(ReadBank(3), expected));
  // The starting values were not used: the window does not go on showing them.
  QCOMPARE(Control<QLineEdit>(vor::bank::kStartingBalance)->text(), QString());
  QCOMPARE(Control<QLineEdit>(vor::bank::kStartingCheck)->text(), QString());
  QCOMPARE(Control<QLineEdit>(vor::bank::kMaximumAmount)->text(), QStringLiteral("0.00"));
}

void BankAccountInformationTest::overdraftOffStoresZeroMaximum() {
  OpenWindow();
  Entry entry;
  entry.bankId = QStringLiteral("4");
  // Entry leaves the overdraft off by default, so this valid amount is entered but must be stored
  // as 0.0.
  entry.maximum = QStringLiteral("250.00");
  Fill(entry);
  ClickOk();
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>());
  QCOMPARE(ReadBank(4).overdraftAllowed, int16_t{0});
  QCOMPARE(ReadBank(4).maxOverdraft, 0.0);
  // The new account shows the maximum it was given, as the check showed it.
  QCOMPARE(Control<QLineEdit>(vor::bank::kMaximumAmount)->text(), QStringLiteral("0.00"));
}

// Any amount of the current month or year, or a balance, blocks the delete; the rows for last
// month and last year show that older figures do not.
void BankAccountInformationTest::deleteFollowsActivityRule_data() {
  QTest::addColumn<int>("field");  // offset of the Amount set in the record
  QTest::addColumn<double>("amount");
  QTest::addColumn<bool>("deleted");
  // The offset is cast to int because Qt Test requires the streamed type to match the column's
  // type exactly, and offsetof gives a size_t.
  auto row = [](const char* name, size_t offset, double amount, bool deleted) {
    QTest::newRow(name) << int(offset) << amount << deleted;
  };
  // One cent is enough to block, also when it is negative. The last row is the other side of the
  // limit: 0.004 is less than a cent and counts as zero.
  row("balance", offsetof(BankRecord, balance), -0.01, false);
  row("checks this month", offsetof(BankRecord, checksThisMonth), 10, false);
  row("withdrawals this month", offsetof(BankRecord, withdrawalsThisMonth), 10, false);
  row("deposits this month", offsetof(BankRecord, depositsThisMonth), 10, false);
  row("service charges this year", offsetof(BankRecord, serviceChargesThisYear), 3, false);
  row("misc charges this year", offsetof(BankRecord, miscChargesThisYear), 3, false);
  row("interest this year only", offsetof(BankRecord, interestThisYear), 1.25, false);
  row("checks last month", offsetof(BankRecord, checksLastMonth), 10, true);
  row("interest last year", offsetof(BankRecord, interestLastYear), 1.25, true);
  row("balance below a cent", offsetof(BankRecord, balance), 0.004, true);
}

void BankAccountInformationTest::deleteFollowsActivityRule() {
  QFETCH(int, field);
  QFETCH(double, amount);
  QFETCH(bool, deleted);
  BankRecord bank = MakeBank(2, "Old Account");
  // Sets one field by its byte offset, so one test body serves every row. This holds only for
  // fields of type double, as eight bytes are copied over whatever lies there.
  std::memcpy(reinterpret_cast<char*>(&bank) + field, &amount, sizeof amount);
  QVERIFY(Write(bank));
  store_->document().currentBank = QStringLiteral("2-Old Account");
  OpenWindow();
  // Makes sure the delete below acts on account 2 and not on account 5, which is also in the
  // store.
  QCOMPARE(window_->selector()->currentText(), QStringLiteral("2"));

  presenter_->Clear();
  window_->onCommand(vor::command::kDeleteRecord);

  if (deleted) {
    // The presenter was given no answer here, and its default lets the delete go ahead;
    // deleteConfirmationNamesTheAccount scripts the Cancel.
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::bank::kDeleteConfirm});
    QCOMPARE(ReadBank(2).bankId, int16_t{0});
    QCOMPARE(window_->selector()->findText(QStringLiteral("2")), -1);
  } else {
    // The activity check comes before the question: an account that cannot be deleted never brings
    // up the confirmation.
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::bank::kHasActivity});
    QCOMPARE(ReadBank(2).bankId, int16_t{2});
    QCOMPARE(FocusName(), ControlName(vor::bank::kBankIdSelector));
  }
}

void BankAccountInformationTest::deleteConfirmationNamesTheAccount() {
  QVERIFY(Write(MakeBank(2, "Old Account")));
  store_->document().currentBank = QStringLiteral("2-Old Account");
  OpenWindow();
  presenter_->Clear();
  // Has to be scripted before the command, because the question is asked and answered inside
  // onCommand.
  presenter_->Answer(vor::kAnswerCancel);
  window_->onCommand(vor::command::kDeleteRecord);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::bank::kDeleteConfirm});
  QCOMPARE(ReadBank(2).bankId, int16_t{2});
  QVERIFY(presenter_->Requests().front().text.endsWith(QStringLiteral("\n2-Old Account")));
}

// Hints from senders 8 and 9 must leave the window as it was. The rows with sender 7 are the
// counter-check: they show that the same hint does take effect when it comes from elsewhere.
void BankAccountInformationTest::reconciliationHintsAreIgnored_data() {
  QTest::addColumn<int>("sender");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("description");  // shown after the hint
  QTest::addColumn<bool>("keepsEntry");
  const QString before = QStringLiteral("Savings at First");
  QTest::newRow("reconcile, changed") << 8 << vor::hint::kChanged << before << true;
  QTest::newRow("uncleared items, changed") << 9 << vor::hint::kChanged << before << true;
  QTest::newRow("uncleared items, deleted") << 9 << vor::hint::kDeleted << before << true;
  QTest::newRow("statistics, changed") << 7 << vor::hint::kChanged << "Renamed" << true;
  QTest::newRow("statistics, deleted") << 7 << vor::hint::kDeleted << "" << false;
}

void BankAccountInformationTest::reconciliationHintsAreIgnored() {
  QFETCH(int, sender);
  QFETCH(int, code);
  QFETCH(QString, description);
  QFETCH(bool, keepsEntry);
  store_->document().currentBank = QStringLiteral("5-Savings at First");
  OpenWindow();
  // Renames the stored record behind the open window. A window that wrongly reloaded on the hint
  // would show "Renamed", one that ignores it still shows "Savings at First".
  QVERIFY(ChangeBank(5, [](BankRecord& bank) { std::snprintf(bank.description, 31, "Renamed"); }));

  CVorDocBnkHint hint;
  hint.sender = static_cast<int16_t>(sender);
  hint.bankId = 5;
  std::snprintf(hint.description, sizeof hint.description, "Renamed");
  store_->document().Broadcast(nullptr, code, hint);

  // In the deleted rows the record is still in the store, so an emptied field and a missing
  // selector entry can only come from the hint.
  QCOMPARE(Control<QLineEdit>(vor::bank::kDescription)->text(), description);
  QCOMPARE(window_->selector()->findText(QStringLiteral("5")) >= 0, keepsEntry);
}

void BankAccountInformationTest::showStatsNeedsASelection() {
  OpenWindow();
  // Opening the window may already load an account, so the fields are cleared to get a state with
  // nothing selected.
  window_->ClearFields();
  presenter_->Clear();
  QTest::mouseClick(Control<QPushButton>(vor::bank::kShowStats), Qt::LeftButton);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::bank::kNothingSelected});
  QCOMPARE(opened_, std::vector<int>());

  window_->onCommand(vor::command::kFirstRecord);
  QTest::mouseClick(Control<QPushButton>(vor::bank::kShowStats), Qt::LeftButton);
  QCOMPARE(opened_, std::vector<int>{700});
  // The button also leaves the selected account in currentBank, from which a window opened next
  // can take it up.
  QCOMPARE(store_->document().currentBank, QStringLiteral("5-Savings at First"));
}

void BankAccountInformationTest::reconcileTakesUpTheReconciledCounter() {
  OpenWindow();
  // The count the window read with account 5. It is the starting point for the 3 expected at the
  // end.
  QCOMPARE(window_->loadedChangeCount(), int16_t{1});
  // The reconciliation, run modally, updates the account and tells only through a hint from 8.
  store_->document().SetWindowOpener([this](int number) {
    opened_.push_back(number);
    // QVERIFY inside the lambda returns only from the lambda; the test is marked as failed but
    // goes on after the click.
    QVERIFY(ChangeBank(5, [](BankRecord& bank) { bank.statementBalance = 42; }));
  });
  QTest::mouseClick(Control<QPushButton>(vor::bank::kReconcile), Qt::LeftButton);
  QCOMPARE(opened_, std::vector<int>{vor::bank::kReconcileDialog});

  Control<QLineEdit>(vor::bank::kAccountId)->setText(QStringLiteral("A-1"));
  presenter_->Clear();
  ClickOk();
  // The empty list shows that the save was accepted although the record had changed since it was
  // first loaded.
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>());
  QCOMPARE(QString::fromLatin1(ReadBank(5).accountId), QStringLiteral("A-1"));
  // The 42 survives the save, so the window did not write back the statement balance it had loaded
  // at opening.
  QCOMPARE(ReadBank(5).statementBalance, 42.0);
  // Counted through: 1 when loaded, 2 after the change made during the reconciliation, 3 after OK.
  QCOMPARE(ReadBank(5).changeCount, int16_t{3});
}

void BankAccountInformationTest::withoutUpdateRightOkAndReconcileAreDisabled() {
  // The second list leaves out 2, the right this test takes away. Signing on comes before opening,
  // so the window comes up with the reduced rights.
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {0, 1, 3, 4, 5, 6});
  OpenWindow();
  QVERIFY(!Control<QPushButton>(1)->isEnabled());
  QVERIFY(!Control<QPushButton>(vor::bank::kReconcile)->isEnabled());
  QVERIFY(Control<QPushButton>(vor::bank::kShowStats)->isEnabled());
  QVERIFY(!window_->commandEnabled(vor::command::kClearFields));
  QVERIFY(!window_->commandEnabled(vor::command::kDeleteRecord));
  // Sent although the command is disabled: the handler has to refuse by itself and not rely on the
  // menu being greyed.
  window_->onCommand(vor::command::kDeleteRecord);
  QCOMPARE(ReadBank(5).bankId, int16_t{5});
}

void BankAccountInformationTest::registrationOffersBothWindows() {
  WindowCatalog catalog;
  RegisterBankWindows(catalog);
  QVERIFY(catalog.dialogs.count(4200) == 1);
  for (int number : {600, 700}) {
    // Checked before the lookup below, since operator[] on a missing key would insert an empty
    // factory and calling it would throw.
    QVERIFY(catalog.views.count(number) == 1);
    // The caller owns the view that the factory returns. It is destroyed at the end of each pass,
    // while the document it was built on still exists.
    std::unique_ptr<CVorView> view(catalog.views[number](store_->document()));
    QVERIFY(view);
    QCOMPARE(view->templateNumber(), number);
    QCOMPARE(view->objectName(), QStringLiteral("d%1").arg(number));
  }
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(BankAccountInformationTest)
#include "bank_account_information_gui_test.moc"
