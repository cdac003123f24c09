// Window tests of Bank Account Statistics (CVor7Form): what it shows, the Adjust commands through
// the input box, the credit card balance rule and the update right.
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

class BankAccountStatisticsTest : public QObject, public WindowTest<CVor7Form> {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void showsTotalsAndLatestActivity();
  void latestActivityEmptyWithoutAmount();
  void adjustStoresTypedValue_data();
  void adjustStoresTypedValue();
  void invalidEntryAsksAgainWithLastEntry_data();
  void invalidEntryAsksAgainWithLastEntry();
  void cancelLeavesRecordUnchanged();
  void balanceFollowsCreditCardRule_data();
  void balanceFollowsCreditCardRule();
  void adjustAfterAnotherWindowChangedGivesConcurrencyError();
  void adjustWithNothingShownAsksForSelection();
  void adjustNeedsUpdateRight();
  void addedAccountJoinsPickList();
  void deleteRefusedWithActivity();
  void adjustMenuGroupsTheCommands();

 private:
  QString Shown(int id) { return Control<QLineEdit>(id)->text(); }
  void OpenWindow() { WindowTest::OpenWindow(/*untilActive=*/false); }
  BankRecord checking_{};
};

void BankAccountStatisticsTest::init() {
  QVERIFY(StartStore());
  checking_ = MakeBank(3, "Joint Checking");
  checking_.balance = 1500.25;
  checking_.highManualCheck = 2040;
  checking_.highRegularCheck = 5120;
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
  QCOMPARE(DATEENCODE(12, 31, 1993, &checking_.lastActivityDate), int16_t{0});
  checking_.lastActivityCheckNumber = 5120;
  QVERIFY(Write(checking_));
  QVERIFY(Write(MakeBank(1, "Visa", kTypeCreditCard)));
  store_->document().currentBank = QStringLiteral("3-Joint Checking");
}

void BankAccountStatisticsTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

void BankAccountStatisticsTest::showsTotalsAndLatestActivity() {
  OpenWindow();
  QCOMPARE(window_->selector()->currentText(), QStringLiteral("3-Joint Checking"));
  QCOMPARE(window_->selector()->isEditable(), false);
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
  QVERIFY(ChangeBank(3, [](BankRecord& bank) { bank.lastActivityAmount = 0; }));
  QVERIFY(ChangeBank(1, [](BankRecord& bank) {
    std::snprintf(bank.lastActivityName, sizeof bank.lastActivityName, "Transfer");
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

void BankAccountStatisticsTest::adjustStoresTypedValue_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("proposed");
  QTest::addColumn<int>("control");  // 0: no control shows the field
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("caption");

  QTest::newRow("checks this month") << kAdjustChecksThisMonth << "100"
                                     << "420.10" << kChecksThisMonth << "100.00" << 9256;
  QTest::newRow("checks last month") << kAdjustChecksLastMonth << "0"
                                     << "380.00" << kChecksLastMonth << "0.00" << 9256;
  QTest::newRow("withdrawals this month") << kAdjustWithdrawalsThisMonth << "1,234.56"
                                          << "60.00" << kWithdrawalsThisMonth << "1,234.56" << 9256;
  QTest::newRow("withdrawals last month") << kAdjustWithdrawalsLastMonth << "5"
                                          << "40.00" << kWithdrawalsLastMonth << "5.00" << 9256;
  QTest::newRow("deposits this month")
      << kAdjustDepositsThisMonth << "9999999.99"
      << "2,500.00" << kDepositsThisMonth << "9,999,999.99" << 9256;
  QTest::newRow("deposits last month") << kAdjustDepositsLastMonth << "1"
                                       << "2,450.50" << kDepositsLastMonth << "1.00" << 9256;
  QTest::newRow("service charges this year")
      << kAdjustServiceChargesThisYear << "2"
      << "12.00" << kServiceChargesThisYear << "2.00" << 9256;
  QTest::newRow("service charges last year")
      << kAdjustServiceChargesLastYear << "3"
      << "48.00" << kServiceChargesLastYear << "3.00" << 9256;
  QTest::newRow("misc charges this year") << kAdjustMiscChargesThisYear << "4"
                                          << "3.50" << kMiscChargesThisYear << "4.00" << 9256;
  QTest::newRow("misc charges last year") << kAdjustMiscChargesLastYear << "5"
                                          << "7.00" << kMiscChargesLastYear << "5.00" << 9256;
  QTest::newRow("interest this year") << kAdjustInterestThisYear << "6"
                                      << "1.12" << kInterestThisYear << "6.00" << 9256;
  QTest::newRow("interest last year") << kAdjustInterestLastYear << "7.5"
                                      << "9.87" << kInterestLastYear << "7.50" << 9256;
  QTest::newRow("high manual check") << kAdjustHighManualCheck << "1,000"
                                     << "2040" << 0 << "" << 9260;
  QTest::newRow("high regular check") << kAdjustHighRegularCheck << "999999"
                                      << "5120" << 0 << "" << 9260;
  QTest::newRow("balance") << kAdjustBalance << "99.01"
                           << "1,500.25" << 0 << "" << 9258;
}

void BankAccountStatisticsTest::adjustStoresTypedValue() {
  QFETCH(int, command);
  QFETCH(QString, typed);
  QFETCH(QString, proposed);
  QFETCH(int, control);
  QFETCH(QString, shown);
  QFETCH(int, caption);

  OpenWindow();
  HintRecorder recorder(store_->document());
  QVERIFY(window_->commandEnabled(command));
  QString seen;
  vortest::ModalScript box(TypeAndOk(typed, &seen));
  window_->onCommand(command);
  QVERIFY(box.Ran());
  QCOMPARE(seen, proposed);
  QCOMPARE(box.DialogTitle(), LoadText(caption));
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>());

  // Exactly the one field changed, and the counter.
  BankRecord expected = checking_;
  expected.changeCount = 2;
  switch (command) {
    case kAdjustChecksThisMonth:
      expected.checksThisMonth = 100;
      break;
    case kAdjustChecksLastMonth:
      expected.checksLastMonth = 0;
      break;
    case kAdjustWithdrawalsThisMonth:
      expected.withdrawalsThisMonth = 1234.56;
      break;
    case kAdjustWithdrawalsLastMonth:
      expected.withdrawalsLastMonth = 5;
      break;
    case kAdjustDepositsThisMonth:
      expected.depositsThisMonth = 9999999.99;
      break;
    case kAdjustDepositsLastMonth:
      expected.depositsLastMonth = 1;
      break;
    case kAdjustServiceChargesThisYear:
      expected.serviceChargesThisYear = 2;
      break;
    case kAdjustServiceChargesLastYear:
      expected.serviceChargesLastYear = 3;
      break;
    case kAdjustMiscChargesThisYear:
      expected.miscChargesThisYear = 4;
      break;
    case kAdjustMiscChargesLastYear:
      expected.miscChargesLastYear = 5;
      break;
    case kAdjustInterestThisYear:
      expected.interestThisYear = 6;
      break;
    case kAdjustInterestLastYear:
      expected.interestLastYear = 7.5;
      break;
    case kAdjustHighManualCheck:
      expected.highManualCheck = 1000;
      break;
    case kAdjustHighRegularCheck:
      expected.highRegularCheck = 999999;
      break;
    case kAdjustBalance:
      expected.balance = 99.01;
      break;
  }
  QVERIFY(SameBytes(ReadBank(3), expected));
  if (control != 0) QCOMPARE(Shown(control), shown);
  QCOMPARE(window_->loadedChangeCount(), int16_t{2});

  QCOMPARE(recorder.received.size(), size_t{1});
  QCOMPARE(recorder.received[0].code, vor::hint::kChanged);
  const auto* hint = std::get_if<CVorDocBnkHint>(&recorder.received[0].hint);
  QVERIFY(hint);
  QCOMPARE(hint->sender, int16_t{7});
  QCOMPARE(hint->bankId, int16_t{3});
  QCOMPARE(QString::fromLatin1(hint->description), QStringLiteral("Joint Checking"));
}

void BankAccountStatisticsTest::invalidEntryAsksAgainWithLastEntry_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<QString>("wrong");
  QTest::addColumn<int>("message");
  QTest::addColumn<QString>("right");
  QTest::newRow("letters for an amount") << kAdjustChecksThisMonth << "abc" << 9218 << "5";
  QTest::newRow("minus sign for an amount") << kAdjustInterestThisYear << "-5" << 9218 << "5";
  QTest::newRow("amount too large") << kAdjustDepositsLastMonth << "10000000" << 9218 << "5";
  QTest::newRow("letters for a balance") << kAdjustBalance << "1O0" << 9218 << "5";
  QTest::newRow("period in a check number") << kAdjustHighRegularCheck << "10.5" << 9262 << "5";
  QTest::newRow("letters for a check number") << kAdjustHighManualCheck << "12a" << 9262 << "5";
}

void BankAccountStatisticsTest::invalidEntryAsksAgainWithLastEntry() {
  QFETCH(int, command);
  QFETCH(QString, wrong);
  QFETCH(int, message);
  QFETCH(QString, right);

  OpenWindow();
  QString secondProposal;
  vortest::ModalScript first(TypeAndOk(wrong));
  vortest::ModalScript second(TypeAndOk(right, &secondProposal));
  window_->onCommand(command);
  QVERIFY(first.Ran());
  QVERIFY(second.Ran());
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{message});
  QCOMPARE(secondProposal, wrong);
  QCOMPARE(ReadBank(3).changeCount, int16_t{2});
}

void BankAccountStatisticsTest::cancelLeavesRecordUnchanged() {
  OpenWindow();
  vortest::ModalScript first(TypeAndOk(QStringLiteral("abc")));
  vortest::ModalScript second(PressCancel());
  window_->onCommand(kAdjustChecksThisMonth);
  QVERIFY(second.Ran());
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{9218});
  QVERIFY(SameBytes(ReadBank(3), checking_));
  QCOMPARE(Shown(kChecksThisMonth), QStringLiteral("420.10"));

  // Nothing stays locked: the next adjustment goes through.
  vortest::ModalScript third(TypeAndOk(QStringLiteral("7")));
  window_->onCommand(kAdjustChecksThisMonth);
  QVERIFY(third.Ran());
  QCOMPARE(ReadBank(3).checksThisMonth, 7.0);
}

void BankAccountStatisticsTest::balanceFollowsCreditCardRule_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<double>("balance");
  QTest::addColumn<QString>("proposed");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<double>("stored");
  QTest::newRow("credit card owing") << kTypeCreditCard << -80.0 << "80.00"
                                     << "95.00" << -95.0;
  QTest::newRow("credit card in credit") << kTypeCreditCard << 30.0 << "30.00"
                                         << "40" << -40.0;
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
  vortest::ModalScript box(TypeAndOk(typed, &seen));
  window_->onCommand(kAdjustBalance);
  QVERIFY(box.Ran());
  QCOMPARE(seen, proposed);
  QCOMPARE(ReadBank(3).balance, stored);
}

void BankAccountStatisticsTest::adjustAfterAnotherWindowChangedGivesConcurrencyError() {
  OpenWindow();
  QVERIFY(ChangeBank(3, [](BankRecord& bank) { bank.checksThisMonth = 1; }));
  // A box shown by the command would have been served while the command ran.
  vortest::ModalScript box(TypeAndOk(QStringLiteral("100")));
  window_->onCommand(kAdjustChecksThisMonth);
  QVERIFY(!box.Ran());
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::text::kFileUpdateConcurrencyError});
  QCOMPARE(presenter_->Requests().back().secondTextNumber, vor::text::kBankFileError);
  QCOMPARE(ReadBank(3).checksThisMonth, 1.0);
}

void BankAccountStatisticsTest::adjustWithNothingShownAsksForSelection() {
  store_.reset();
  store_ = std::make_unique<StoreSandbox>();
  QVERIFY(store_->ok());
  store_->SignOnWithAllRights();
  OpenWindow();
  QCOMPARE(window_->selector()->count(), 0);
  window_->onCommand(kAdjustBalance);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{kNothingSelected});
}

void BankAccountStatisticsTest::adjustNeedsUpdateRight() {
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {0, 1, 3, 4, 5, 6});
  OpenWindow();
  for (int command = kAdjustChecksThisMonth; command <= kAdjustBalance; ++command) {
    QVERIFY(window_->handlesCommand(command));
    QVERIFY(!window_->commandEnabled(command));
  }
  QVERIFY(!window_->commandEnabled(vor::command::kDeleteRecord));
  vortest::ModalScript box(TypeAndOk(QStringLiteral("1")));
  window_->onCommand(kAdjustBalance);
  QVERIFY(!box.Ran());
  QVERIFY(SameBytes(ReadBank(3), checking_));
}

void BankAccountStatisticsTest::addedAccountJoinsPickList() {
  OpenWindow();
  QVERIFY(Write(MakeBank(10, "Brokerage", kTypeOther)));
  CVorDocBnkHint hint;
  hint.sender = 6;
  hint.bankId = 10;
  std::snprintf(hint.description, sizeof hint.description, "Brokerage");
  store_->document().Broadcast(nullptr, vor::hint::kAdded, hint);
  QStringList entries;
  for (int i = 0; i < window_->selector()->count(); ++i)
    entries << window_->selector()->itemText(i);
  entries.sort();  // the order is the pattern's (its collation)
  QCOMPARE(entries, (QStringList{"1-Visa", "10-Brokerage", "3-Joint Checking"}));
  QCOMPARE(window_->selector()->currentText(), QStringLiteral("3-Joint Checking"));
}

void BankAccountStatisticsTest::deleteRefusedWithActivity() {
  OpenWindow();
  window_->onCommand(vor::command::kDeleteRecord);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{kHasActivity});
  QCOMPARE(ReadBank(3).bankId, int16_t{3});

  window_->onCommand(vor::command::kFirstRecord);  // 1-Visa, no activity
  window_->onCommand(vor::command::kDeleteRecord);
  QCOMPARE(presenter_->TextNumbers(), (std::vector<int>{kHasActivity, kDeleteConfirm}));
  QCOMPARE(ReadBank(1).bankId, int16_t{0});
  QCOMPARE(window_->selector()->findText(QStringLiteral("1-Visa")), -1);
}

void BankAccountStatisticsTest::adjustMenuGroupsTheCommands() {
  OpenWindow();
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
    if (item.submenu.empty()) commands << QString::number(item.commandId);
    entries << item.text + QStringLiteral(": ") + commands.join(QStringLiteral(", "));
  }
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
