// Window tests of Bank Account Statistics (CVor7Form): what it shows, the credit card balance rule
// and its Adjust menu. What the three statistics windows share (the Adjust commands, the update
// right, delete, hints) is tested in statistics_windows_gui_test.cpp.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

#include "masters/bank_account_statistics.h"
#include "masters/bank_ids.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "scripted_presenter.h"
#include "shell/hints.h"
#include "store_sandbox.h"

using namespace masterstest;
using namespace vor::bank;

// Seeds the store with two accounts, opens the window on one of them and compares its fields, its
// menu and the stored record with fixed values. init writes checking account 3 and credit card
// account 1 and points the document at account 3 before a window exists. A test that needs other
// values changes the stored records with ChangeBank and only then calls OpenWindow. Qt Test runs
// init and cleanup around each data row too, so a balance row starts from the records init has
// just written.
class BankAccountStatisticsTest : public QObject, public WindowTest<CVor7Form> {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void showsTotalsAndLatestActivity();
  void latestActivityEmptyWithoutAmount();
  void balanceFollowsCreditCardRule_data();
  void balanceFollowsCreditCardRule();
  void adjustMenuGroupsTheCommands();

 private:
  QString Shown(int id) { return Control<QLineEdit>(id)->text(); }
  // Hides the base's OpenWindow so that the tests here open the window without untilActive; they
  // read controls and send commands directly, and none of them looks at the focus. The
  // WindowTest:: prefix is needed because the plain name finds this function, which takes no
  // argument.
  void OpenWindow() { WindowTest::OpenWindow(/*untilActive=*/false); }
  BankRecord checking_{};
};

void BankAccountStatisticsTest::init() {
  QVERIFY(StartStore());
  checking_ = MakeBank(3, "Joint Checking");
  checking_.balance = 1500.25;
  checking_.highManualCheck = 2040;
  checking_.highRegularCheck = 5120;
  // The twelve totals all differ, so a field filled from the wrong member shows up as a wrong
  // text.
  checking_.checksThisMonth = 420.10;
  checking_.checksLastMonth = 380;
  checking_.withdrawalsThisMonth = 60;
  checking_.withdrawalsLastMonth = 40;
  checking_.depositsThisMonth = 2500;
  checking_.depositsLastMonth = 2450.5;
  checking_.serviceChargesThisYear = 12;
  checking_.serviceChargesLastYear = 48;
  checking_.miscChargesThisYear = 3.5;
  checking_.miscChargesLastYear = 7;
  checking_.interestThisYear = 1.12;
  checking_.interestLastYear = 9.87;
  std::snprintf(checking_.lastActivityName, sizeof checking_.lastActivityName, "City Water");
  checking_.lastActivityAmount = 42.17;
  // The date is written through the pointer and the result is a status, 0 for success. int16_t{0}
  // is spelled out because QCOMPARE wants both sides of one type.
  QCOMPARE(DATEENCODE(12, 31, 1993, &checking_.lastActivityDate), int16_t{0});
  checking_.lastActivityCheckNumber = 5120;
  QVERIFY(Write(checking_));
  // The card has the lower id, so it is the record that kFirstRecord reaches from account 3.
  QVERIFY(Write(MakeBank(1, "Visa", kTypeCreditCard)));
  // Id, hyphen and description is the text the selector shows for an account. Set before the
  // window opens, it brings the window up on account 3, not on account 1.
  store_->document().currentBank = QStringLiteral("3-Joint Checking");
}

// Whatever StopStore returns in its list fails the test that just ran, even when its own checks
// passed.
void BankAccountStatisticsTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

void BankAccountStatisticsTest::showsTotalsAndLatestActivity() {
  OpenWindow();
  QCOMPARE(window_->selector()->currentText(), QStringLiteral("3-Joint Checking"));
  QCOMPARE(window_->selector()->isEditable(), false);
  // Amounts are expected with two decimals and grouped thousands, so 2500 reads "2,500.00", while
  // the check number 5120 stays ungrouped.
  const struct {
    int control;
    const char* text;
  } expected[] = {
      {kChecksThisMonth, "420.10"},       {kChecksLastMonth, "380.00"},
      {kWithdrawalsThisMonth, "60.00"},   {kWithdrawalsLastMonth, "40.00"},
      {kDepositsThisMonth, "2,500.00"},   {kDepositsLastMonth, "2,450.50"},
      {kServiceChargesThisYear, "12.00"}, {kServiceChargesLastYear, "48.00"},
      {kMiscChargesThisYear, "3.50"},     {kMiscChargesLastYear, "7.00"},
      {kInterestThisYear, "1.12"},        {kInterestLastYear, "9.87"},
      {kLastActivityName, "City Water"},  {kLastActivityAmount, "42.17"},
      {kLastActivityDate, "12/31/1993"},  {kLastActivityCheck, "5120"},
  };
  for (const auto& field : expected) {
    QCOMPARE(Shown(field.control), QString::fromLatin1(field.text));
    QVERIFY(Control<QLineEdit>(field.control)->isReadOnly());
  }
}

void BankAccountStatisticsTest::latestActivityEmptyWithoutAmount() {
  // Only the amount is cleared. The name, date and check number from init stay in the record, so
  // the four empty fields below show that a zero amount alone blanks the whole group.
  QVERIFY(ChangeBank(3, [](BankRecord& bank) { bank.lastActivityAmount = 0; }));
  QVERIFY(ChangeBank(1, [](BankRecord& bank) {
    std::snprintf(bank.lastActivityName, sizeof bank.lastActivityName, "Transfer");
    // A negative amount still counts as activity: -15 must show as "-15.00" with its name. The
    // rule is therefore "not zero", not "above zero".
    bank.lastActivityAmount = -15;
    bank.lastActivityDate = 0;
  }));
  OpenWindow();
  for (int id : {kLastActivityName, kLastActivityAmount, kLastActivityDate, kLastActivityCheck}) {
    QCOMPARE(Shown(id), QString());
  }
  window_->onCommand(vor::command::kFirstRecord);
  QCOMPARE(window_->selector()->currentText(), QStringLiteral("1-Visa"));
  QCOMPARE(Shown(kLastActivityName), QStringLiteral("Transfer"));
  QCOMPARE(Shown(kLastActivityAmount), QStringLiteral("-15.00"));
  QCOMPARE(Shown(kLastActivityCheck), QString());
}

// type and balance go into the stored account, proposed is the text the dialog must offer, typed
// replaces it and stored is the balance expected afterwards. A credit card's balance is offered
// without its sign and the typed amount is stored negated: -80 offers "80.00", and "95.00" is
// stored as -95. The other types keep the sign both ways.
void BankAccountStatisticsTest::balanceFollowsCreditCardRule_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<double>("balance");
  QTest::addColumn<QString>("proposed");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<double>("stored");
  QTest::newRow("credit card owing") << kTypeCreditCard << -80.0 << "80.00"
                                     << "95.00" << -95.0;
  // A positive card balance is offered unsigned as well, and 40 typed over it becomes -40, so the
  // account goes from in credit to owing.
  QTest::newRow("credit card in credit") << kTypeCreditCard << 30.0 << "30.00"
                                         << "40" << -40.0;
  // Negating a typed 0 may give -0.0, which compares equal to 0.0.
  QTest::newRow("credit card paid off") << kTypeCreditCard << -12.5 << "12.50"
                                        << "0" << 0.0;
  QTest::newRow("checking") << kTypeChecking << 50.0 << "50.00"
                            << "95.00" << 95.0;
  QTest::newRow("checking overdrawn") << kTypeChecking << -20.0 << "-20.00"
                                      << "10" << 10.0;
  QTest::newRow("savings") << kTypeSavings << 300.0 << "300.00"
                           << "310" << 310.0;
}

void BankAccountStatisticsTest::balanceFollowsCreditCardRule() {
  // QFETCH finds a column by the variable's name and type, so these lines must match the addColumn
  // calls.
  QFETCH(int, type);
  QFETCH(double, balance);
  QFETCH(QString, proposed);
  QFETCH(QString, typed);
  QFETCH(double, stored);
  QVERIFY(ChangeBank(3, [&](BankRecord& bank) {
    bank.accountType = static_cast<int16_t>(type);
    bank.balance = balance;
  }));
  OpenWindow();
  QString seen;
  // The script has to be in place before the command, because the dialog is modal and onCommand
  // does not return until it is closed. seen receives the text the dialog offered before typed
  // replaced it.
  vortest::ModalScript box(TypeAndOk(typed, &seen));
  window_->onCommand(kAdjustBalance);
  QVERIFY(box.Ran());
  QCOMPARE(seen, proposed);
  QCOMPARE(ReadBank(3).balance, stored);
}

void BankAccountStatisticsTest::adjustMenuGroupsTheCommands() {
  OpenWindow();
  // adjust below is an iterator into this vector, so the menus are kept in a local that outlives
  // the loop.
  const std::vector<CVorView::Menu> menus = window_->windowMenus();
  const auto adjust = std::find_if(menus.begin(), menus.end(), [](const CVorView::Menu& menu) {
    return menu.title == QStringLiteral("&Adjust");
  });
  QVERIFY(adjust != menus.end());
  // Each entry as "text: commands" (a submenu lists the commands of its items).
  QStringList entries;
  for (const CVorView::MenuItem& item : adjust->items) {
    QStringList commands;
    for (const CVorView::MenuItem& inner : item.submenu) {
      commands << QStringLiteral("%1 %2").arg(inner.commandId).arg(inner.text);
    }
    // An item without a submenu is a command itself, so only its id is added: "Adjust &Balance:
    // 765".
    if (item.submenu.empty()) commands << QString::number(item.commandId);
    entries << item.text + QStringLiteral(": ") + commands.join(QStringLiteral(", "));
  }
  // Comparing one list checks order, grouping, ids and the & shortcuts together. The inner
  // parentheses keep the commas of the braces from splitting the macro's arguments.
  QCOMPARE(
      entries,
      (QStringList{"Adjust &Current Statistics: 751 &Checks This Month, 752 C&hecks Last Month, "
                   "753 &Withdrawals This Month, 754 W&ithdrawals Last Month, "
                   "755 &Deposits This Month, 756 D&eposits Last Month",
                   "Adjust &Yearly Statistics: 757 &Serv. Charges This Year, "
                   "758 S&erv. Charges Last Year, 759 &Misc. Charges This Year, "
                   "760 Mis&c. Charges Last Year, 761 &Interest Paid This Year, "
                   "762 I&nterest Paid Last Year",
                   "Adjust &Check Numbers: 763 High &Manual Check Number, "
                   "764 High &Regular Check Number",
                   "Adjust &Balance: 765"}));
}

QTEST_MAIN(BankAccountStatisticsTest)
#include "bank_account_statistics_gui_test.moc"
