// The Already Paid dialog: a bill paid by cash, check or bank transfer with the exact figures of
// the history, the bank, the company and the categories afterwards; its validations in order;
// check numbers used on the same or another account; funds with and without overdraft; and a
// failure part-way, or a record held by a second running copy, leaving every file as it was.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "../store/support/peer_process.h"
#include "bill_entry_support.h"
#include "bills/already_paid.h"
#include "bills/bill_entry.h"
#include "bills/bill_entry_ids.h"
#include "resources/string_ids.h"

using namespace masterstest;
using namespace billtest;
namespace ids = vor::already_paid;
namespace entry = vor::bill_entry;

namespace {

// The company Start writes; tests compare it with the payee and company names read back from the
// records.
const QString kAcme = QStringLiteral("Acme Power");

// How the dialog is filled: the date paid, the radio ("cash", "check", "transfer", "" none), the
// account's list text ("" leaves the list as the radio set it, "none" clears it) and the check
// number ("" leaves the proposal).
struct Payment {
  // A null date and an empty one differ here: a default Payment has a null date, which leaves the
  // proposed date alone, while "" is not null and empties the field. The row "date paid empty"
  // depends on this.
  QString date{};
  QString type{};
  QString account{};
  QString number{};
};

// Fills the controls from the top down, as a user would, and presses no button; the caller clicks
// button 1 itself. The order matters because choosing a radio sets the account and choosing an
// account sets the check number, so anything filled earlier would be overwritten.
void FillPayment(QDialog& dialog, const Payment& payment) {
  if (!payment.date.isNull()) {
    Retype(Control<QLineEdit>(&dialog, ids::kDatePaid), payment.date);
  }
  const int radio = payment.type == QLatin1String("cash")       ? ids::kCash
                    : payment.type == QLatin1String("check")    ? ids::kCheck
                    : payment.type == QLatin1String("transfer") ? ids::kTransfer
                                                                : 0;
  // The radio is clicked before the account is picked: a click on check or transfer selects the
  // first account of its list and would replace an earlier pick. With type "" the radio id is 0
  // and nothing is clicked.
  if (radio != 0) Control<QRadioButton>(&dialog, radio)->click();
  // Cash and no type fall to the check account list too, which does no harm as long as such rows
  // give no account.
  const int list = radio == ids::kTransfer ? ids::kTransferAccount : ids::kCheckAccount;
  if (payment.account == QLatin1String("none")) {
    Control<QComboBox>(&dialog, list)->setCurrentIndex(-1);
  } else if (!payment.account.isEmpty()) {
    PickEntry(&dialog, list, payment.account);
  }
  // The number goes in last, since picking an account puts that account's proposal in the field.
  // For "3-Second Bank" with "90" the field shows 8 first and then 90.
  if (!payment.number.isEmpty()) {
    Retype(Control<QLineEdit>(&dialog, ids::kCheckNumber), payment.number);
  }
}

// A bill of Acme Power as bill entry hands it over.
InvoiceRecord Bill(double amount) {
  // Zeroed first, so the splits that are not set stay empty and the whole amount rests on the
  // Utilities split.
  InvoiceRecord bill{};
  ToRecordText(kAcme, bill.companyName);
  bill.amountDue = amount;
  ToRecordText(QStringLiteral("Gas bill"), bill.description);
  bill.taxDeductible = 1;
  ToRecordText(QStringLiteral("Utilities"), bill.splits[0].splitCategory);
  bill.splits[0].splitAmount = amount;
  return bill;
}

}  // namespace

// Lets a Payment travel in a QVariant, which addColumn and QFETCH need. The macro specializes a Qt
// template and so has to stand outside the unnamed namespace, and before the first use of the type
// in a data function.
Q_DECLARE_METATYPE(Payment)

class AlreadyPaidTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  // Qt Test runs init and cleanup around each test function and around each row of a data-driven
  // one, so every row starts from the same freshly written store and no row sees the payments of
  // another.
  void init();
  // StopStore hands back a list of strings that must be empty, so a test whose own checks all pass
  // can still fail here.
  void cleanup() { QCOMPARE(StopStore(), QStringList()); }

  void eachWayOfPayingPostsItsFigures_data();
  void eachWayOfPayingPostsItsFigures();
  void validationsRefuseTheFirstBadFieldAndWriteNothing_data();
  void validationsRefuseTheFirstBadFieldAndWriteNothing();
  void theSameCheckNumberOnAnotherAccountAndAnOverdraftAreAccepted();
  void theTypesSetTheAccountsAndTheProposedNumber();
  void aFailurePartWayLeavesEveryFileAsItWas();
  void aCategoryHeldByASecondCopyLeavesEveryFileAsItWas();
  void aCompanyOnHoldIsRefusedBeforeTheDialog();

 private:
  void Start(bool multiUser);
};

// Opens a store whose today is 10 March 1994 and writes the records that the tests' figures are
// worked out from. Changing an amount, a check number or the date here changes expected values
// throughout the file.
void AlreadyPaidTest::Start(bool multiUser) {
  QVERIFY(StartStore(
      {.today = QDate(1994, 3, 10), .multiUser = multiUser, .presenterAfterStore = true}));
  CategoryRecord utilities = Category(QStringLiteral("Utilities"));
  // Totals other than zero show that a payment is added to them and does not replace them: 75.00
  // paid turns 10 and 110 into 85 and 185.
  utilities.thisMonthTotal = 10;
  utilities.thisYearTotal = 110;
  QVERIFY(Write(utilities));
  QVERIFY(WriteExpense(QStringLiteral("Phone")));
  QVERIFY(WriteCompany(kAcme, QStringLiteral("Utilities"), QStringLiteral("Gas bill"), 20));
  // The figure 500 is the balance and the closing 100 the highest check number so far, from which
  // 101 is proposed. Savings, with 2 where the others have 1, is offered for transfers but not for
  // checks. Second Bank has a balance of 50, an overdraft of 100 that is not allowed yet, and 7 as
  // its highest check.
  QVERIFY(WriteBank(1, "First National", 500, 1, 0, false, 100));
  QVERIFY(WriteBank(2, "Savings", 1000, 2));
  QVERIFY(WriteBank(3, "Second Bank", 50, 1, 100, false, 7));
  // Check 90 on account 1 is the one history item present before a test pays anything. It makes 90
  // a used number there, and it is why the tests count two items after a payment and one after a
  // failure.
  QVERIFY(WriteCheckItem(1, 90, masterstest::Day(2, 1, 1994), 5));
}

void AlreadyPaidTest::init() { Start(false); }

// Each row gives the payment and what the history item must hold: its type, the bank, the check
// number, the key made of bank and number, and the cleared mark. Cash has no bank, so its bank id
// is 0, its key is empty and it counts as cleared at once.
void AlreadyPaidTest::eachWayOfPayingPostsItsFigures_data() {
  QTest::addColumn<Payment>("payment");
  QTest::addColumn<bool>("split");
  QTest::addColumn<int>("itemType");
  QTest::addColumn<int>("bankId");
  QTest::addColumn<int>("checkNumber");
  QTest::addColumn<QString>("checkKey");
  QTest::addColumn<int>("cleared");
  QTest::newRow("cash") << Payment{"3/1/94", "cash"} << false << 3 << 0 << 0 << "" << 1;
  QTest::newRow("check, the proposed number")
      << Payment{"3/1/94", "check"} << false << 1 << 1 << 101 << "1-101" << 0;
  // The number is typed with a thousands comma and must be stored without it, as 4321 with the key
  // "3-4321". It also replaces the proposed 8.
  QTest::newRow("check split over two categories")
      << Payment{"3/1/94", "check", "3-Second Bank", "4,321"} << true << 1 << 3 << 4321 << "3-4321"
      << 0;
  QTest::newRow("bank transfer from savings")
      << Payment{"3/1/94", "transfer", "2-Savings"} << false << 4 << 2 << 0 << "" << 0;
}

// Goes the whole way through the bill entry form: the click on its button 1 opens the split dialog
// if asked for, then the Already Paid dialog, and the records are read back from the store
// afterwards. The bill form, both dialogs and the posting are thus tested together.
void AlreadyPaidTest::eachWayOfPayingPostsItsFigures() {
  QFETCH(Payment, payment);
  QFETCH(bool, split);
  QFETCH(int, itemType);
  QFETCH(int, bankId);
  QFETCH(int, checkNumber);
  QFETCH(QString, checkKey);
  QFETCH(int, cleared);
  const double amount = split ? 40.00 : 75.00;
  // The split row pays 40.00, within Second Bank's 50.00.
  std::map<int16_t, BankRecord> banksBefore;
  // Copies taken before the payment, so that the balances below are checked as differences and the
  // accounts not involved can be compared byte for byte.
  for (int16_t id : {1, 2, 3}) banksBefore[id] = ReadBank(id);
  const CategoryRecord utilitiesBefore = StoredCategory(QStringLiteral("Utilities"));
  // Created before the form, so that it is already listening when the payment sends its hints.
  HintRecorder hints(store_->document());

  CVor10Form window(store_->document());
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // The test picks no company, category or description: the form comes up with Acme Power chosen,
  // and "Gas bill" and Utilities, checked further down, are those of the company's record.
  QCOMPARE(window.companyList()->currentText(), kAcme);
  Retype(Control<QLineEdit>(&window, entry::kAmountDue), QString::number(amount, 'f', 2));
  // The date due is emptied on purpose: a bill that is already paid has to go through without one.
  Retype(Control<QLineEdit>(&window, entry::kDateDue), QString());
  SetChecked(&window, entry::kAlreadyPaid, true);
  SetChecked(&window, entry::kSplitCategories, split);
  // Declared outside the if, so that the script is still alive when the click further down opens
  // the split dialog.
  std::unique_ptr<vortest::ModalScript> splitScript;
  if (split) {
    splitScript = std::make_unique<vortest::ModalScript>([](QDialog& dialog) {
      PickEntry(&dialog, vor::split_categories::kFirstCategory, QStringLiteral("Utilities"));
      Retype(Control<QLineEdit>(&dialog, vor::split_categories::kFirstAmount),
             QStringLiteral("15"));
      PickEntry(&dialog, vor::split_categories::kFirstCategory + 1, QStringLiteral("Phone"));
      // The second row types no amount but ticks its rest box, which gives it what the first row
      // leaves: 40.00 less 15.00 is 25.00, checked below as 2500 cents for Phone.
      Control<QCheckBox>(&dialog, vor::split_categories::kFirstRest + 1)->click();
      QTest::mouseClick(Control<QPushButton>(&dialog, 1), Qt::LeftButton);
    });
  }
  // Set up before the click, because the click does not return until the dialogs it opens are
  // closed. A QCOMPARE that fails inside the lambda leaves only the lambda, so the test also
  // checks afterwards that the script ran and left no dialog open.
  vortest::ModalScript paidScript([&payment](QDialog& dialog) {
    QCOMPARE(dialog.objectName(), QStringLiteral("d1200"));
    QCOMPARE(Control<QLineEdit>(&dialog, ids::kDatePaid)->text(), QStringLiteral("03/10/1994"));
    FillPayment(dialog, payment);
    QTest::mouseClick(Control<QPushButton>(&dialog, 1), Qt::LeftButton);
  });
  QTest::mouseClick(Control<QPushButton>(&window, 1), Qt::LeftButton);
  QVERIFY(paidScript.Ran());
  QVERIFY(!paidScript.LeftOpen());
  // The confirmation is the only message, so neither the form nor the dialog raised an objection
  // on the way.
  QCOMPARE(Messages(), std::vector<int>{ids::kTextConfirm});

  // No bill: the payment is in the history instead.
  QVERIFY(AllInvoices().empty());
  const std::vector<HistoryRecord> items = AllHistory();
  // The check Start wrote and the new payment. Their order is not taken for granted: the new item
  // is found by its date, 1 March against 1 February.
  QCOMPARE(items.size(), size_t{2});
  const HistoryRecord& item = items[1].itemDate == masterstest::Day(3, 1, 1994) ? items[1] : items[0];
  QCOMPARE(item.itemDate, masterstest::Day(3, 1, 1994));
  QCOMPARE(int(item.itemType), itemType);
  QCOMPARE(int(item.bankId), bankId);
  QCOMPARE(int(item.checkNumber), checkNumber);
  QCOMPARE(FromRecordText(item.checkKey), checkKey);
  QCOMPARE(int(item.cleared), cleared);
  QCOMPARE(FromRecordText(item.payeeName), kAcme);
  // The item keeps two dates: 1 March, when the bill was paid, and 10 March, the day it was
  // entered. The last activity of bank and company takes the second.
  QCOMPARE(item.enteredDate, masterstest::Day(3, 10, 1994));
  // Amounts are compared in whole cents, as doubles that went through additions and subtractions
  // need not be equal to the last bit.
  QCOMPARE(Cents(item.amount), Cents(amount));
  QCOMPARE(FromRecordText(item.description), QStringLiteral("Gas bill"));
  QCOMPARE(item.sequence, int16_t{1});

  // The bank: only the paying account moved.
  for (int16_t id : {1, 2, 3}) {
    const BankRecord after = ReadBank(id);
    const BankRecord& before = banksBefore[id];
    // For cash the bank id is 0, which matches none of the three, so all of them must be unchanged
    // to the byte.
    if (id != bankId) {
      QVERIFY2(SameBytes(after, before), qPrintable(QStringLiteral("bank %1 changed").arg(id)));
      continue;
    }
    // By check from First National 500.00 becomes 425.00, by transfer from Savings 1000.00 becomes
    // 925.00, and the split check leaves Second Bank 10.00.
    QCOMPARE(Cents(after.balance), Cents(before.balance - amount));
    QCOMPARE(Cents(after.checksThisMonth), itemType == 1 ? Cents(amount) : 0L);
    QCOMPARE(Cents(after.withdrawalsThisMonth), itemType == 4 ? Cents(amount) : 0L);
    // A check raises the account's highest number, to 101 or 4321 here, and the next proposal
    // builds on it; a transfer must leave it alone.
    QCOMPARE(after.highManualCheck, itemType == 1 ? checkNumber : before.highManualCheck);
    QCOMPARE(FromRecordText(after.lastActivityName), kAcme);
    QCOMPARE(Cents(after.lastActivityAmount), Cents(amount));
    QCOMPARE(after.lastActivityDate, masterstest::Day(3, 10, 1994));
    QCOMPARE(after.changeCount, int16_t{2});
  }

  // The company: its payments, not its due figures.
  const CompanyRecord company = StoredCompany(kAcme);
  QCOMPARE(Cents(company.thisMonthTotal), Cents(amount));
  QCOMPARE(Cents(company.thisYearTotal), Cents(amount));
  QCOMPARE(Cents(company.lastActivityAmount), Cents(amount));
  QCOMPARE(company.lastActivityDate, masterstest::Day(3, 10, 1994));
  QCOMPARE(int(company.lastActivityBankId), bankId);
  QCOMPARE(int(company.lastActivityCheckNumber), checkNumber);
  // Both due figures stay at zero, because the bill was never entered as an open one.
  QCOMPARE(company.currentDueCount, int16_t{0});
  QCOMPARE(Cents(company.currentDueAmount), 0L);

  // The categories: their shares.
  const CategoryRecord utilities = StoredCategory(QStringLiteral("Utilities"));
  // Each category gets its own share and not the whole bill: 15.00 of the 40.00 in the split row,
  // the full 75.00 in the others.
  const double utilitiesShare = split ? 15.00 : amount;
  QCOMPARE(Cents(utilities.thisMonthTotal), Cents(utilitiesBefore.thisMonthTotal + utilitiesShare));
  QCOMPARE(Cents(utilities.thisYearTotal), Cents(utilitiesBefore.thisYearTotal + utilitiesShare));
  QCOMPARE(Cents(utilities.lastActivityAmount), Cents(utilitiesShare));
  QCOMPARE(FromRecordText(utilities.lastActivityName), kAcme);
  const CategoryRecord phone = StoredCategory(QStringLiteral("Phone"));
  QCOMPARE(Cents(phone.thisMonthTotal), split ? 2500L : 0L);

  // The hints of sender 12, and the form cleared.
  int historyHints = 0, bankHints = 0;
  for (const HintRecorder::Received& received : hints.received) {
    if (const auto* h = std::get_if<CVorDocHstHint>(&received.hint)) {
      ++historyHints;
      QCOMPARE(received.code, 1);
      QCOMPARE(h->sender, int16_t{12});
      QCOMPARE(int(h->bankId), bankId);
    }
    if (const auto* h = std::get_if<CVorDocBnkHint>(&received.hint)) {
      ++bankHints;
      QCOMPARE(int(h->bankId), bankId);
    }
  }
  QCOMPARE(historyHints, 1);
  // Cash touches no account, so no bank hint may be sent; the history hint is sent in every row
  // and then carries bank id 0.
  QCOMPARE(bankHints, bankId == 0 ? 0 : 1);
  QCOMPARE(hints.CompanyHints(), (std::vector<HintRecorder::NamedHint>{{2, 12, kAcme}}));
  QCOMPARE(hints.CategoryHints(),
           split ? (QStringList{"2:12:Utilities", "2:12:Phone"}) : QStringList{"2:12:Utilities"});
  QCOMPARE(window.companyList()->currentIndex(), -1);
  QVERIFY(!Control<QCheckBox>(&window, entry::kAlreadyPaid)->isChecked());
}

// Each row gives the payment, the bill's amount, the one message expected and the control that
// must have the focus afterwards. Apart from the two order rows at the end, a row has a single
// thing wrong, so the message can come only from the check it names.
void AlreadyPaidTest::validationsRefuseTheFirstBadFieldAndWriteNothing_data() {
  QTest::addColumn<Payment>("payment");
  QTest::addColumn<double>("amount");
  QTest::addColumn<int>("message");
  QTest::addColumn<int>("focus");
  QTest::newRow("date paid no date")
      << Payment{"2/30/94", "cash"} << 75.0 << ids::kTextDateInvalid << ids::kDatePaid;
  QTest::newRow("date paid empty")
      << Payment{"", "cash"} << 75.0 << ids::kTextDateInvalid << ids::kDatePaid;
  // One day after the store's today of 10 March, the nearest date that must be refused.
  QTest::newRow("date paid after today")
      << Payment{"3/11/94", "cash"} << 75.0 << ids::kTextDateInFuture << ids::kDatePaid;
  QTest::newRow("no payment type")
      << Payment{"3/1/94", ""} << 75.0 << ids::kTextTypeRequired << ids::kCash;
  QTest::newRow("check without account") << Payment{"3/1/94", "check", "none"} << 75.0
                                         << ids::kTextCheckBankRequired << ids::kCheckAccount;
  QTest::newRow("check number letters") << Payment{"3/1/94", "check", "", "12a"} << 75.0
                                        << ids::kTextCheckNumberInvalid << ids::kCheckNumber;
  // Number 90 is the one Start wrote for account 1. The account is named in the row so that the
  // clash does not hang on which account the radio selects.
  QTest::newRow("check number used on the account")
      << Payment{"3/1/94", "check", "1-First National", "90"} << 75.0 << ids::kTextCheckNumberUsed
      << ids::kCheckNumber;
  QTest::newRow("transfer without account")
      << Payment{"3/1/94", "transfer", "none"} << 75.0 << ids::kTextTransferBankRequired
      << ids::kTransferAccount;
  // One cent more than the balance of 50.00. The overdraft of 100 on the record must not count
  // while it is not allowed.
  QTest::newRow("more than the balance, overdraft not allowed")
      << Payment{"3/1/94", "check", "3-Second Bank"} << 50.01 << ids::kTextExceedsBalance
      << ids::kCheckAccount;
  QTest::newRow("transfer more than the balance")
      << Payment{"3/1/94", "transfer", "1-First National"} << 500.01 << ids::kTextExceedsBalance
      << ids::kTransferAccount;
  // The order of the checks.
  QTest::newRow("date before type")
      << Payment{"x", ""} << 75.0 << ids::kTextDateInvalid << ids::kDatePaid;
  // Both the number and the amount are wrong here, 900.00 against a balance of 50.00, so only the
  // order of the checks decides which message appears.
  QTest::newRow("number before funds") << Payment{"3/1/94", "check", "3-Second Bank", "x"} << 900.0
                                       << ids::kTextCheckNumberInvalid << ids::kCheckNumber;
}

// Opens the dialog directly on a bill and without a modal loop, so the test can fill it and click
// without a script. Exactly one message may appear: a second refusal or the confirmation would
// make the list longer and fail the comparison.
void AlreadyPaidTest::validationsRefuseTheFirstBadFieldAndWriteNothing() {
  QFETCH(Payment, payment);
  QFETCH(double, amount);
  QFETCH(int, message);
  QFETCH(int, focus);
  const auto before = DataFiles(store_->path());
  vor::bills::CVor12Dialog dialog(store_->document(), Bill(amount));
  dialog.show();
  // The focus is checked below, so the window has to be on screen before the fields are filled.
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  FillPayment(dialog, payment);
  QTest::mouseClick(Control<QPushButton>(&dialog, 1), Qt::LeftButton);
  QCOMPARE(Messages(), std::vector<int>{message});
  QCOMPARE(FocusedControl(&dialog), ControlName(focus));
  QVERIFY(dialog.isVisible());
  QCOMPARE(DataFiles(store_->path()), before);
}

void AlreadyPaidTest::theSameCheckNumberOnAnotherAccountAndAnOverdraftAreAccepted() {
  // Check 90 is used on account 1, not on account 3.
  vor::bills::CVor12Dialog other(store_->document(), Bill(20));
  other.show();
  // The 20.00 paid here leaves Second Bank 30.00, the starting point of the overdraft figures that
  // follow.
  FillPayment(other, {"3/1/94", "check", "3-Second Bank", "90"});
  QTest::mouseClick(Control<QPushButton>(&other, 1), Qt::LeftButton);
  QCOMPARE(Messages(), std::vector<int>{ids::kTextConfirm});
  QCOMPARE(other.result(), 1);
  QCOMPARE(ReadBank(3).highManualCheck, 90);

  // Second Bank has 30.00 left and 100.00 of overdraft once allowed: 130.00 and no more.
  QVERIFY(ChangeBank(3, [](BankRecord& bank) { bank.overdraftAllowed = 1; }));
  // The refused amount comes first: it writes nothing, so the second payment still finds the
  // 30.00. The other way round the account would already be at its limit.
  for (double amount : {130.01, 130.00}) {
    // Forgets the messages of the payments before, so that each comparison sees only its own
    // dialog.
    presenter_->Clear();
    vor::bills::CVor12Dialog dialog(store_->document(), Bill(amount));
    dialog.show();
    FillPayment(dialog, {"3/1/94", "transfer", "3-Second Bank"});
    QTest::mouseClick(Control<QPushButton>(&dialog, 1), Qt::LeftButton);
    const int expected = amount > 130.00 ? ids::kTextExceedsBalance : ids::kTextConfirm;
    QCOMPARE(Messages(), std::vector<int>{expected});
  }
  // 30.00 less 130.00 is -100.00, exactly the overdraft limit, so the limit itself is still
  // accepted.
  QCOMPARE(Cents(ReadBank(3).balance), -10000L);

  // Cancel at the question keeps the dialog open and writes nothing.
  const auto before = DataFiles(store_->path());
  presenter_->Clear();
  presenter_->Answer(vor::kAnswerCancel);
  vor::bills::CVor12Dialog dialog(store_->document(), Bill(1));
  dialog.show();
  FillPayment(dialog, {"3/1/94", "cash"});
  QTest::mouseClick(Control<QPushButton>(&dialog, 1), Qt::LeftButton);
  QCOMPARE(Messages(), std::vector<int>{ids::kTextConfirm});
  QVERIFY(dialog.isVisible());
  QCOMPARE(DataFiles(store_->path()), before);
}

// Follows what the controls do to each other with nothing posted: each radio fills its own list
// and clears the other's, and the check number follows the chosen account.
void AlreadyPaidTest::theTypesSetTheAccountsAndTheProposedNumber() {
  vor::bills::CVor12Dialog dialog(store_->document(), Bill(10));
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  auto* checkList = Control<QComboBox>(&dialog, ids::kCheckAccount);
  auto* transferList = Control<QComboBox>(&dialog, ids::kTransferAccount);
  auto* number = Control<QLineEdit>(&dialog, ids::kCheckNumber);
  // Savings is missing from the check list but present in the transfer list.
  QCOMPARE(Entries(checkList), (QStringList{"1-First National", "3-Second Bank"}));
  QCOMPARE(Entries(transferList), (QStringList{"1-First National", "2-Savings", "3-Second Bank"}));
  QCOMPARE(FocusedControl(&dialog), ControlName(ids::kDatePaid));
  QVERIFY(!dialog.changed());

  Control<QRadioButton>(&dialog, ids::kCheck)->click();
  QCOMPARE(checkList->currentText(), QStringLiteral("1-First National"));
  QCOMPARE(number->text(), QStringLiteral("101"));
  PickEntry(&dialog, ids::kCheckAccount, QStringLiteral("3-Second Bank"));
  // Second Bank's highest check is 7, so 8 replaces the 101 of First National, and the focus moves
  // on to the number.
  QCOMPARE(number->text(), QStringLiteral("8"));
  QCOMPARE(FocusedControl(&dialog), ControlName(ids::kCheckNumber));
  Control<QRadioButton>(&dialog, ids::kTransfer)->click();
  QCOMPARE(checkList->currentIndex(), -1);
  QCOMPARE(transferList->currentText(), QStringLiteral("1-First National"));
  QCOMPARE(number->text(), QString());
  Control<QRadioButton>(&dialog, ids::kCash)->click();
  QCOMPARE(transferList->currentIndex(), -1);
  QVERIFY(dialog.changed());

  dialog.ClearFields();
  QVERIFY(!Control<QRadioButton>(&dialog, ids::kCash)->isChecked());
  // After clearing, the focus is on the first radio, not on the date paid where the dialog opened.
  QCOMPARE(FocusedControl(&dialog), ControlName(ids::kCash));
  QVERIFY(!dialog.changed());
  // Makes the dialog changed again; otherwise reject would have nothing unsaved to ask about.
  Control<QRadioButton>(&dialog, ids::kCash)->click();
  // One No is set up and used by the first reject, which keeps the dialog open. The second reject
  // asks again, gets the presenter's usual answer and closes with result 2, hence the question
  // twice in the list.
  presenter_->Answer(vor::kAnswerNo);
  dialog.reject();
  QVERIFY(dialog.isVisible());
  dialog.reject();
  QCOMPARE(dialog.result(), 2);
  QCOMPARE(Messages(), (std::vector<int>{ids::kTextUnsaved, ids::kTextUnsaved}));
}

void AlreadyPaidTest::aFailurePartWayLeavesEveryFileAsItWas() {
  // The bill names a category deleted meanwhile: the history item, the bank and the company are
  // posted before the category fails, and all of it goes back.
  InvoiceRecord bill = Bill(75);
  // The two splits, 50 and 25, add up to the bill's 75, so the missing category is the only thing
  // wrong with it.
  ToRecordText(QStringLiteral("Phone"), bill.splits[1].splitCategory);
  bill.splits[0].splitAmount = 50;
  bill.splits[1].splitAmount = 25;
  CategoryRecord phone = CategoryKey(QStringLiteral("Phone"));
  // The delete runs only if the read returned 0. Both come before the copy of the files is taken,
  // so the deletion is part of the state that must be restored.
  QVERIFY(READCAT(&phone, 1) == 0 && DELETECAT(&phone) == 0);
  const auto before = DataFiles(store_->path());
  vor::bills::CVor12Dialog dialog(store_->document(), bill);
  dialog.show();
  FillPayment(dialog, {"3/1/94", "check", "1-First National"});
  QTest::mouseClick(Control<QPushButton>(&dialog, 1), Qt::LeftButton);
  // The confirmation comes first, as the missing category is found only while posting. Then follow
  // the file error, which names the category file and Phone, and the notice that nothing was
  // entered.
  QCOMPARE(Messages(),
           (std::vector<int>{ids::kTextConfirm, vor::text::kFileReadError, ids::kTextNotEntered}));
  QCOMPARE(presenter_->Requests()[1].secondTextNumber, vor::text::kCategoryFileError);
  QVERIFY(presenter_->Requests()[1].text.contains(QStringLiteral("Phone")));
  QVERIFY(dialog.isVisible());
  QCOMPARE(DataFiles(store_->path()), before);
  QCOMPARE(AllHistory().size(), size_t{1});
}

void AlreadyPaidTest::aCategoryHeldByASecondCopyLeavesEveryFileAsItWas() {
  // init has already started a store for one user, so it is stopped and started again for several,
  // with the same records. cleanup then stops this second one.
  StopStore();
  Start(true);
  vortest::PeerProcess peer(store_->path().toStdString(), {"hold", "Utilities", "60"});
  QVERIFY(peer.started());
  // Waits for the line in which the second process reports its hold on Utilities. Without it the
  // payment could be posted before the record is held, and the test would fail now and then.
  const std::optional<std::string> held = peer.ReadLine();
  QVERIFY(held.has_value());
  QCOMPARE(QString::fromStdString(*held), QStringLiteral("hold Utilities 0"));
  const auto before = DataFiles(store_->path());
  vor::bills::CVor12Dialog dialog(store_->document(), Bill(75));
  dialog.show();
  FillPayment(dialog, {"3/1/94", "check", "1-First National"});
  QTest::mouseClick(Control<QPushButton>(&dialog, 1), Qt::LeftButton);
  // The store's own box says the record is locked; then the file error and 9286.
  const std::vector<int> shown = Messages();
  // The store may show boxes of its own in between, so only the first message and the last two are
  // fixed, and the size is checked before indexing from the end.
  QVERIFY(shown.size() >= 3);
  QCOMPARE(shown.front(), ids::kTextConfirm);
  QCOMPARE(shown[shown.size() - 2], vor::text::kFileReadError);
  QCOMPARE(shown.back(), ids::kTextNotEntered);
  QVERIFY(dialog.isVisible());
  peer.Kill();
  QCOMPARE(DataFiles(store_->path()), before);
  // Only the check from Start remains and First National still has its 500.00, so the history item
  // and the withdrawal were both taken back.
  QCOMPARE(AllHistory().size(), size_t{1});
  QCOMPARE(Cents(ReadBank(1).balance), 50000L);
}

// The hold is caught by the bill form when its button 1 is clicked. No script is set up for the
// Already Paid dialog, as it must not open, and the form's message is the only one expected.
void AlreadyPaidTest::aCompanyOnHoldIsRefusedBeforeTheDialog() {
  QVERIFY(ChangeCompanyElsewhere(kAcme, [](CompanyRecord& company) { company.onHold = 1; }));
  const auto before = DataFiles(store_->path());
  CVor10Form window(store_->document());
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  Retype(Control<QLineEdit>(&window, entry::kAmountDue), QStringLiteral("5"));
  SetChecked(&window, entry::kAlreadyPaid, true);
  QTest::mouseClick(Control<QPushButton>(&window, 1), Qt::LeftButton);
  QCOMPARE(Messages(), std::vector<int>{entry::kTextCompanyOnHold});
  QCOMPARE(FocusedControl(&window), ControlName(entry::kAlreadyPaid));
  QCOMPARE(DataFiles(store_->path()), before);
}

// Supplies main with a QApplication, which the widgets need. The class with Q_OBJECT is defined in
// this .cpp, so its moc output has to be included here, after the class.
QTEST_MAIN(AlreadyPaidTest)
#include "already_paid_gui_test.moc"
