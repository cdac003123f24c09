// The Enter a Bill window: its validations in order, the bill and the company figures it writes,
// the duplicate question, the free sequence up to the 99th bill, the company rule's proposals, the
// lists that follow their files, the option dialogs' Cancel and the closing question.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "bill_entry_support.h"
#include "bills/bill_entry.h"
#include "store/transaction.h"
#include "bills/bill_entry_ids.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"

using namespace masterstest;
using namespace billtest;
namespace ids = vor::bill_entry;

namespace {

// Acme Power sorts before Bell Phone, so Acme is the first and Bell the last entry in the company
// list; the tests of the record moves count on that.
const QString kAcme = QStringLiteral("Acme Power");
const QString kBell = QStringLiteral("Bell Phone");

// What the user types into the form.
struct Form {
  // The order of the members is part of the use: tests fill the form by position, as in {kAcme,
  // category, amount, due}, and leave the rest empty or unticked.
  QString company{};
  QString category{};
  QString amount{};
  QString due{};
  QString lateAmount{};
  QString lateDate{};
  bool recurring = false;
  bool split = false;
  bool paid = false;
  bool dispute = false;
};

// Puts the window into exactly the state of the form, whatever was in it before. The description
// and the tax flag are not part of the form, so they keep what choosing the company and category
// proposed.
void Fill(CVor10Form* window, const Form& form) {
  window->ClearFields();
  // The company comes first because choosing it proposes a category, a description and dates. The
  // later lines replace the category and the dates with the form's values, empty ones included; in
  // the other order the proposals would overwrite them.
  PickEntry(window, ids::kCompany, form.company.isEmpty() ? QString() : form.company);
  PickEntry(window, ids::kCategory, form.category.isEmpty() ? QString() : form.category);
  Retype(Control<QLineEdit>(window, ids::kAmountDue), form.amount);
  Retype(Control<QLineEdit>(window, ids::kDateDue), form.due);
  Retype(Control<QLineEdit>(window, ids::kLateAmount), form.lateAmount);
  Retype(Control<QLineEdit>(window, ids::kLateDate), form.lateDate);
  // Each box is set either way, so a tick left by an earlier Fill in the same test is taken off
  // again.
  SetChecked(window, ids::kRecurring, form.recurring);
  SetChecked(window, ids::kSplitCategories, form.split);
  SetChecked(window, ids::kAlreadyPaid, form.paid);
  SetChecked(window, ids::kDisputeBill, form.dispute);
}

}  // namespace

// The table column and QFETCH store the form in a QVariant, which needs the type registered. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Form)

class BillEntryTest : public QObject, public WindowTest<CVor10Form> {
  Q_OBJECT

 private slots:
  // Qt Test calls init before and cleanup after each test and each table row, so no test sees the
  // files of another.
  void init();
  void cleanup();

  // Qt Test pairs a function with the one of the same name plus "_data" and runs it once for each
  // row of that table.
  void validationsRefuseTheFirstBadFieldAndWriteNothing_data();
  void validationsRefuseTheFirstBadFieldAndWriteNothing();
  void aBillIsWrittenWithTheCompanyFiguresAndTheFormCleared();
  void aBillEnteredWhilePayBillsHoldsTheTablesJoinsItsTransaction();
  void aSecondBillOfTheCompanyAndDueDateAsksFirst();
  void theSequenceIsTheFirstFreeUpToTheNinetyNinth();
  void theCompanyRuleProposesTheDueDate_data();
  void theCompanyRuleProposesTheDueDate();
  void theListsFollowTheirFiles();
  void aDisputedBillRaisesTheDisputedFigures();
  void cancelInAnOptionDialogKeepsTheFormAndWritesNothing();
  void theCompanyMovesAndTheirEnds();
  void closingWithTypedFieldsAsksFirst();
  void withoutTheRightToEnterBillsNothingIsEntered();
};

void BillEntryTest::init() {
  // Today is 03/10/1994. It is the entered date and dispute date expected below, and the day from
  // which due dates are proposed.
  QVERIFY(StartStore({.today = QDate(1994, 3, 10), .presenterAfterStore = true}));
  // Utilities is written as tax deductible and Phone is not, which lets the tests see whether the
  // tax flag follows the category.
  QVERIFY(WriteExpense(QStringLiteral("Utilities"), true));
  QVERIFY(WriteExpense(QStringLiteral("Phone")));
  // These two must stay out of the window's category list: Salary has type 1 instead of 2, and All
  // Expenses has type 2 but carries the extra flag.
  QVERIFY(WriteCategory(QStringLiteral("Salary"), 1));
  QVERIFY(WriteCategory(QStringLiteral("All Expenses"), 2, true));
  // The last number is the day of the month on which the company's bills are usually due. With
  // today the 10th, Acme's 20 still lies ahead in March, while Bell's 5 has passed.
  QVERIFY(WriteCompany(kAcme, QStringLiteral("Utilities"), QStringLiteral("Electric"), 20));
  QVERIFY(WriteCompany(kBell, QStringLiteral("Phone"), QStringLiteral("Line"), 5));
}

// The list must be empty, so a test can fail here after its own checks have passed.
void BillEntryTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

void BillEntryTest::validationsRefuseTheFirstBadFieldAndWriteNothing_data() {
  QTest::addColumn<Form>("form");
  QTest::addColumn<int>("message");
  QTest::addColumn<int>("focus");
  // A form that passes the checks. Each row spoils a copy of it, so the message expected can only
  // come from the fields the row names.
  const Form good{kAcme, QStringLiteral("Utilities"), QStringLiteral("10.00"),
                  QStringLiteral("3/25/94")};
  // The form is copied before the change is applied, which keeps good the same for the next row.
  auto with = [&good](auto change) {
    Form form = good;
    change(form);
    return form;
  };
  QTest::newRow("no company") << with([](Form& f) { f.company.clear(); })
                              << ids::kTextCompanyRequired << ids::kCompany;
  QTest::newRow("no category") << with([](Form& f) { f.category.clear(); })
                               << ids::kTextCategoryRequired << ids::kCategory;
  QTest::newRow("amount empty") << with([](Form& f) { f.amount.clear(); })
                                << ids::kTextAmountDueInvalid << ids::kAmountDue;
  QTest::newRow("amount 0") << with([](Form& f) { f.amount = QStringLiteral("0.00"); })
                            << ids::kTextAmountDueInvalid << ids::kAmountDue;
  QTest::newRow("amount letters") << with([](Form& f) { f.amount = QStringLiteral("12a"); })
                                  << ids::kTextAmountDueInvalid << ids::kAmountDue;
  QTest::newRow("amount three decimals")
      << with([](Form& f) { f.amount = QStringLiteral("10.005"); }) << ids::kTextAmountDueInvalid
      << ids::kAmountDue;
  // Eight digits without decimals: the text is a proper number, so it is the value that is refused
  // here.
  QTest::newRow("amount over the limit")
      << with([](Form& f) { f.amount = QStringLiteral("10000000"); }) << ids::kTextAmountDueInvalid
      << ids::kAmountDue;
  QTest::newRow("due date no date") << with([](Form& f) { f.due = QStringLiteral("2/30/94"); })
                                    << ids::kTextDateDueInvalid << ids::kDateDue;
  QTest::newRow("due date after 2199") << with([](Form& f) { f.due = QStringLiteral("1/1/2200"); })
                                       << ids::kTextDateDueInvalid << ids::kDateDue;
  QTest::newRow("late amount letters") << with([](Form& f) { f.lateAmount = QStringLiteral("x"); })
                                       << ids::kTextLateAmountInvalid << ids::kLateAmount;
  // "10" and "10.00" are the same amount although the texts differ. The comparison is by value,
  // and an equal late amount is not enough.
  QTest::newRow("late amount equal") << with([](Form& f) { f.lateAmount = QStringLiteral("10"); })
                                     << ids::kTextLateAmountNotGreater << ids::kLateAmount;
  QTest::newRow("late date no date") << with([](Form& f) {
    // The late amount has to be valid, 12 against 10.00, or its own check would answer first and
    // the late date would not be reached.
    f.lateAmount = QStringLiteral("12");
    f.lateDate = QStringLiteral("13/1/94");
  }) << ids::kTextLateDateInvalid << ids::kLateDate;
  QTest::newRow("late date before due") << with([](Form& f) {
    f.lateAmount = QStringLiteral("12");
    // 3/24 is one day before the due date 3/25, the closest date that has to be refused.
    f.lateDate = QStringLiteral("3/24/94");
  }) << ids::kTextLateDateBeforeDue << ids::kLateDate;
  QTest::newRow("recurring and paid") << with([](Form& f) {
    f.recurring = true;
    f.paid = true;
  }) << ids::kTextRecurringAndPaid << ids::kRecurring;
  QTest::newRow("paid and disputed") << with([](Form& f) {
    f.paid = true;
    f.dispute = true;
  }) << ids::kTextPaidAndDisputed << ids::kAlreadyPaid;
  // The order of the checks.
  QTest::newRow("company before category") << with([](Form& f) {
    f.company.clear();
    f.category.clear();
  }) << ids::kTextCompanyRequired << ids::kCompany;
  // With the split ticked an empty category is passed over. The bad amount proves it: its message
  // comes up, not the one for the category.
  QTest::newRow("split needs no category, amount checked next") << with([](Form& f) {
    f.category.clear();
    f.split = true;
    f.amount = QStringLiteral("x");
  }) << ids::kTextAmountDueInvalid << ids::kAmountDue;
  QTest::newRow("amount before dates") << with([](Form& f) {
    f.amount.clear();
    f.due = QStringLiteral("x");
  }) << ids::kTextAmountDueInvalid << ids::kAmountDue;
  // An unreadable due date does not matter for a paid bill, so the check goes on to the late
  // amount, where 5 is less than 10.00.
  QTest::newRow("paid skips the due date, not the late date") << with([](Form& f) {
    f.paid = true;
    f.due = QStringLiteral("x");
    f.lateAmount = QStringLiteral("5");
  }) << ids::kTextLateAmountNotGreater << ids::kLateAmount;
  QTest::newRow("dates before options") << with([](Form& f) {
    f.due = QStringLiteral("x");
    f.paid = false;
    f.recurring = true;
    f.dispute = true;
  }) << ids::kTextDateDueInvalid << ids::kDateDue;
}

void BillEntryTest::validationsRefuseTheFirstBadFieldAndWriteNothing() {
  QFETCH(Form, form);
  QFETCH(int, message);
  QFETCH(int, focus);
  // The contents of the data files are taken before the window opens, so a write on opening, on
  // filling or on OK would show up.
  const auto before = DataFiles(store_->path());
  OpenWindow();
  Fill(window_.get(), form);
  // Only the boxes that OK brings up are to be compared, not those that may have come while the
  // form was filled.
  presenter_->Clear();
  ClickOk();
  // Exactly one message: the checks stop at the first bad field, even in the rows where two are
  // bad.
  QCOMPARE(Messages(), std::vector<int>{message});
  QCOMPARE(FocusedControl(window_.get()), ControlName(focus));
  QVERIFY(AllInvoices().empty());
  QCOMPARE(DataFiles(store_->path()), before);
  // Everything typed stays for the user to correct.
  QCOMPARE(window_->companyList()->currentText(), form.company);
}

void BillEntryTest::aBillIsWrittenWithTheCompanyFiguresAndTheFormCleared() {
  // The recorder is in place before the bill is entered, so the invoice hint and the company hint
  // both reach it.
  HintRecorder hints(store_->document());
  OpenWindow();
  // The values are typed in loose forms, with a comma, one decimal or none and two-digit years,
  // and must be stored as exact amounts and dates. The last value ticks recurring.
  Fill(window_.get(),
       {kAcme, QStringLiteral("Utilities"), QStringLiteral("1,234.5"), QStringLiteral("3/25/94"),
        QStringLiteral("1300"), QStringLiteral("4/5/94"), true});
  // The description is typed after Fill, because choosing the company has already proposed
  // "Electric" there.
  Retype(Control<QLineEdit>(ids::kDescription), QStringLiteral("March"));
  ClickOk();
  QCOMPARE(Messages(), std::vector<int>{});

  const std::vector<InvoiceRecord> bills = AllInvoices();
  QCOMPARE(bills.size(), size_t{1});
  const InvoiceRecord& bill = bills[0];
  QCOMPARE(FromRecordText(bill.companyName), kAcme);
  QCOMPARE(bill.dueDate, masterstest::Day(3, 25, 1994));
  QCOMPARE(bill.sequence, int16_t{1});
  QCOMPARE(bill.enteredDate, masterstest::Day(3, 10, 1994));
  // Amounts are compared in whole cents, so 1,234.5 becomes 123450 and no rounding of a double can
  // disturb the result.
  QCOMPARE(Cents(bill.amountDue), 123450L);
  QCOMPARE(Cents(bill.lateAmount), 130000L);
  QCOMPARE(bill.lateDate, masterstest::Day(4, 5, 1994));
  QCOMPARE(FromRecordText(bill.description), QStringLiteral("March"));
  QCOMPARE(bill.recurring, int16_t{1});
  QCOMPARE(bill.taxDeductible, int16_t{1});  // from the category Utilities
  // Without the split option the chosen category takes the whole amount in the first slot, and the
  // second slot stays empty.
  QCOMPARE(FromRecordText(bill.splits[0].splitCategory), QStringLiteral("Utilities"));
  QCOMPARE(Cents(bill.splits[0].splitAmount), 123450L);
  QCOMPARE(bill.splits[1].splitCategory[0], '\0');
  // A date of 0 means that the bill is not disputed; the company's disputed count below has to be
  // 0 to match.
  QCOMPARE(bill.disputeDate, 0);
  QCOMPARE(bill.changeCount, int16_t{1});

  const CompanyRecord company = StoredCompany(kAcme);
  QCOMPARE(Cents(company.currentDueAmount), 123450L);
  QCOMPARE(company.currentDueCount, int16_t{1});
  QCOMPARE(company.currentDueDate, masterstest::Day(3, 25, 1994));
  QCOMPARE(company.changeCount, int16_t{2});
  QCOMPARE(company.disputedCount, int16_t{0});

  // The invoice hint and the company hint, both from sender 10.
  QCOMPARE(hints.received.size(), size_t{2});
  // The invoice hint comes first and the company hint second. get_if returns null for another hint
  // type, so the check has to stand before the pointer is used.
  const auto* invoice = std::get_if<CVorDocInvHint>(&hints.received[0].hint);
  QVERIFY(invoice);
  QCOMPARE(hints.received[0].code, 1);
  QCOMPARE(invoice->sender, int16_t{10});
  QCOMPARE(FromRecordText(invoice->companyName), kAcme);
  QCOMPARE(invoice->dueDate, masterstest::Day(3, 25, 1994));
  QCOMPARE(invoice->sequence, int16_t{1});
  // The company gets a change hint, code 2, because its figures moved, while the new bill itself
  // was announced with code 1.
  QCOMPARE(hints.CompanyHints(), (std::vector<HintRecorder::NamedHint>{{2, 10, kAcme}}));

  // Cleared for the next bill.
  QCOMPARE(window_->companyList()->currentIndex(), -1);
  QCOMPARE(FieldText(window_.get(), ids::kAmountDue), QString());
  QVERIFY(!Control<QCheckBox>(ids::kRecurring)->isChecked());
  // Clearing the form must also reset the mark for typed fields, or closing the window would ask
  // about a bill that is already stored.
  QVERIFY(!window_->fieldsChanged());
  QCOMPARE(FocusedControl(window_.get()), ControlName(ids::kCompany));

  // A second, earlier bill moves the company's earliest due date; a later one does not.
  Fill(window_.get(),
       {kAcme, QStringLiteral("Phone"), QStringLiteral("5"), QStringLiteral("3/20/94")});
  ClickOk();
  Fill(window_.get(),
       {kAcme, QStringLiteral("Phone"), QStringLiteral("6"), QStringLiteral("3/30/94")});
  ClickOk();
  const CompanyRecord after = StoredCompany(kAcme);
  // 1,234.50 + 5.00 + 6.00 gives 1,245.50 on three bills. The date went from 3/25 to 3/20 with the
  // second bill and was left alone by the third, due 3/30.
  QCOMPARE(Cents(after.currentDueAmount), 124550L);
  QCOMPARE(after.currentDueCount, int16_t{3});
  QCOMPARE(after.currentDueDate, masterstest::Day(3, 20, 1994));
}

void BillEntryTest::aBillEnteredWhilePayBillsHoldsTheTablesJoinsItsTransaction() {
  // Pay Bills holds the one store transaction for its life; a bill entered meanwhile joins it
  // instead of failing, and is kept when that transaction commits.
  QCOMPARE(vor::store::BeginStoreTransaction(), int16_t{0});
  OpenWindow();
  Fill(window_.get(), {kAcme, QStringLiteral("Utilities"), QStringLiteral("40.00"),
                       QStringLiteral("3/25/94")});
  ClickOk();
  QCOMPARE(Messages(), std::vector<int>{});
  // The transaction must still be open after the bill was entered. If the window ended it, the
  // work of its holder would be committed or lost too early.
  QVERIFY(vor::store::InStoreTransaction());
  // The commit belongs to the one who began the transaction. The bill and the company's figure are
  // read after it, to show that both were kept.
  QCOMPARE(vor::store::CommitStoreTransaction(), int16_t{0});
  const std::vector<InvoiceRecord> bills = AllInvoices();
  QCOMPARE(bills.size(), size_t{1});
  QCOMPARE(Cents(bills[0].amountDue), 4000L);
  QCOMPARE(Cents(StoredCompany(kAcme).currentDueAmount), 4000L);
}

void BillEntryTest::aSecondBillOfTheCompanyAndDueDateAsksFirst() {
  const DayNumber due = masterstest::Day(3, 25, 1994);
  // A bill of Bell on the same day with sequence 1. Sequences count per company and day, so it
  // neither takes a number from Acme nor brings up the question.
  QVERIFY(WriteInvoice(kBell, due, 1, 7.00));
  OpenWindow();
  // Another company's bill that day asks nothing.
  Fill(window_.get(),
       {kAcme, QStringLiteral("Utilities"), QStringLiteral("10"), QStringLiteral("3/25/94")});
  ClickOk();
  QCOMPARE(Messages(), std::vector<int>{});
  // Bell's bill and the first one of Acme. The number has to be the same after Cancel below.
  QCOMPARE(AllInvoices().size(), size_t{2});

  // The same company and day: Cancel writes nothing and keeps the form.
  Fill(window_.get(),
       {kAcme, QStringLiteral("Utilities"), QStringLiteral("11"), QStringLiteral("3/25/94")});
  // The answer is queued before the click, because the question is asked while OK is still at
  // work.
  presenter_->Answer(vor::kAnswerCancel);
  ClickOk();
  QCOMPARE(Messages(), std::vector<int>{ids::kTextDuplicateBill});
  QCOMPARE(presenter_->Requests().back().secondTextNumber, ids::kTextStillEnter);
  QCOMPARE(AllInvoices().size(), size_t{2});
  // "11" was typed and "11.00" is shown: the amount was put into its usual format, but the form
  // was otherwise kept, so OK can be pressed again without typing.
  QCOMPARE(FieldText(window_.get(), ids::kAmountDue), QStringLiteral("11.00"));

  // OK enters it with the next sequence.
  presenter_->Clear();
  presenter_->Answer(vor::kAnswerOk);
  ClickOk();
  QCOMPARE(Messages(), std::vector<int>{ids::kTextDuplicateBill});
  // The bill is read by its full key of company, day and sequence. Finding it under 2 shows which
  // number was given.
  InvoiceRecord second{};
  ToRecordText(kAcme, second.companyName);
  second.dueDate = due;
  second.sequence = 2;
  QCOMPARE(READINV(&second, 0), int16_t{0});
  QCOMPARE(Cents(second.amountDue), 1100L);
  // Two bills, not three: the attempt ended with Cancel has left no trace in the company's
  // figures.
  QCOMPARE(StoredCompany(kAcme).currentDueCount, int16_t{2});
}

void BillEntryTest::theSequenceIsTheFirstFreeUpToTheNinetyNinth() {
  const DayNumber due = masterstest::Day(3, 25, 1994);
  // A paid bill left sequence 2 free: it is taken first, then 99, the last there is.
  for (int16_t sequence = 1; sequence <= 98; ++sequence) {
    if (sequence != 2) QVERIFY(WriteInvoice(kAcme, due, sequence, 1.00));
  }
  OpenWindow();
  const Form bill{kAcme, QStringLiteral("Utilities"), QStringLiteral("3"),
                  QStringLiteral("3/25/94")};
  // The first pass fills the gap at 2, the second finds 1 to 98 taken and gets 99. The question
  // comes up both times and, with no answer queued, is answered with OK.
  for (int16_t expected : {int16_t{2}, int16_t{99}}) {
    Fill(window_.get(), bill);
    presenter_->Clear();
    ClickOk();
    QCOMPARE(Messages(), std::vector<int>{ids::kTextDuplicateBill});
    InvoiceRecord written{};
    ToRecordText(kAcme, written.companyName);
    written.dueDate = due;
    written.sequence = expected;
    QCOMPARE(READINV(&written, 0), int16_t{0});
    QCOMPARE(Cents(written.amountDue), 300L);
  }

  // The hundredth bill of the company and day has no sequence left: nothing is written at all.
  const auto before = DataFiles(store_->path());
  Fill(window_.get(), bill);
  presenter_->Clear();
  ClickOk();
  // The question still comes first, then the file error, then the message that the bill was not
  // entered.
  QCOMPARE(Messages(), (std::vector<int>{ids::kTextDuplicateBill, vor::text::kFileUpdateError,
                                         ids::kTextNotEntered}));
  // The second box is the file error. It must name the invoice file and the company and day, so
  // the user can tell which bill was meant.
  QCOMPARE(presenter_->Requests()[1].secondTextNumber, vor::text::kInvoiceFileError);
  QVERIFY2(presenter_->Requests()[1].text.contains(QStringLiteral("Acme Power 03/25/1994")),
           qPrintable(presenter_->Requests()[1].text));
  QCOMPARE(DataFiles(store_->path()), before);
  // The 97 bills written directly and the two entered through the window.
  QCOMPARE(AllInvoices().size(), size_t{99});
  QCOMPARE(FieldText(window_.get(), ids::kAmountDue), QStringLiteral("3.00"));
}

void BillEntryTest::theCompanyRuleProposesTheDueDate_data() {
  QTest::addColumn<QDate>("today");
  QTest::addColumn<int>("usuallyDue");
  QTest::addColumn<QString>("due");
  QTest::addColumn<QString>("late");
  // In the rows with a proposal the late date is ten days after the due date: 03/20 gives 03/30,
  // and 02/28 gives 03/10, across the end of the month.
  QTest::newRow("before the day: this month") << QDate(1994, 3, 10) << 20 << "03/20/1994"
                                              << "03/30/1994";
  // A bill due on the 20th is no longer proposed for today when today is the 20th; the comparison
  // is strict, so it moves on to 04/20.
  QTest::newRow("on the day: next month") << QDate(1994, 3, 20) << 20 << "04/20/1994"
                                          << "04/30/1994";
  QTest::newRow("december to january") << QDate(1994, 12, 20) << 5 << "01/05/1995"
                                       << "01/15/1995";
  // The 30th has passed, and next month has no such day. No date is proposed at all, so what stood
  // in both fields stays.
  QTest::newRow("30 on january 31: no february 30") << QDate(1994, 1, 31) << 30 << "typed"
                                                    << "typed";
  // Within the current month a day past its end is cut to the last one, so 30 becomes the 28th in
  // February 1994.
  QTest::newRow("30 on february 10: the 28th") << QDate(1994, 2, 10) << 30 << "02/28/1994"
                                               << "03/10/1994";
  // The cut comes before the comparison: 30 becomes 28, which is today, so the bill moves to next
  // month and keeps the cut day. That gives 03/28, not 03/30.
  QTest::newRow("30 on february 28: march 28") << QDate(1994, 2, 28) << 30 << "03/28/1994"
                                               << "04/07/1994";
  QTest::newRow("31 in april: the 30th") << QDate(1994, 4, 10) << 31 << "04/30/1994"
                                         << "05/10/1994";
}

void BillEntryTest::theCompanyRuleProposesTheDueDate() {
  QFETCH(QDate, today);
  QFETCH(int, usuallyDue);
  QFETCH(QString, due);
  QFETCH(QString, late);
  // The clock is set before the window opens and before the company is chosen, as the proposal
  // starts from today.
  clock_->Set(today);
  QVERIFY(WriteCompany(QStringLiteral("Cable Co"), QStringLiteral("Phone"), QStringLiteral("Cable"),
                       static_cast<int16_t>(usuallyDue)));
  OpenWindow();
  // The default category is chosen with its tax flag, the description proposed.
  Retype(Control<QLineEdit>(ids::kDateDue), QStringLiteral("typed"));
  // The filler shows whether a proposal was made: it is replaced when there is a date and must
  // survive when there is none.
  Retype(Control<QLineEdit>(ids::kLateDate), QStringLiteral("typed"));
  // The flag is ticked first, so the choice of Phone, which is not tax deductible, has to take it
  // off actively.
  SetChecked(window_.get(), ids::kTaxDeductible, true);
  PickEntry(window_.get(), ids::kCompany, QStringLiteral("Cable Co"));
  QCOMPARE(window_->categoryList()->currentText(), QStringLiteral("Phone"));
  QVERIFY(!Control<QCheckBox>(ids::kTaxDeductible)->isChecked());
  QCOMPARE(FieldText(window_.get(), ids::kDescription), QStringLiteral("Cable"));
  QCOMPARE(FieldText(window_.get(), ids::kDateDue), due);
  QCOMPARE(FieldText(window_.get(), ids::kLateDate), late);
  // Choosing a company also makes it the document's current company, from which a window opened
  // later can start.
  QCOMPARE(store_->document().currentCompany, QStringLiteral("Cable Co"));
}

void BillEntryTest::theListsFollowTheirFiles() {
  // Set before the window opens, since the window picks its first company while opening. Without
  // it the window would start with Acme, the first of the list.
  store_->document().currentCompany = kBell;
  OpenWindow();
  // Expense categories that take postings, then No Category; the current company chosen.
  QCOMPARE(Entries(window_->categoryList()),
           (QStringList{QStringLiteral("Phone"), QStringLiteral("Utilities"),
                        QStringLiteral("No Category")}));
  QCOMPARE(Entries(window_->companyList()), (QStringList{kAcme, kBell}));
  QCOMPARE(window_->companyList()->currentText(), kBell);
  QCOMPARE(window_->categoryList()->currentText(), QStringLiteral("Phone"));
  // The values proposed on opening do not count as typed, so the window could be closed at once
  // without a question.
  QVERIFY(!window_->fieldsChanged());

  // The records are stored before their hints go out, so they can be found in the files when the
  // window hears of them.
  QVERIFY(WriteCompany(QStringLiteral("Able Gas")));
  QVERIFY(WriteExpense(QStringLiteral("Gas")));
  QVERIFY(WriteCategory(QStringLiteral("Interest"), 1));
  CVorDoc& document = store_->document();
  document.Broadcast(nullptr, vor::hint::kAdded, CompanyHint(QStringLiteral("Able Gas")));
  document.Broadcast(nullptr, vor::hint::kAdded, CategoryHint(QStringLiteral("Gas")));
  document.Broadcast(nullptr, vor::hint::kAdded, CategoryHint(QStringLiteral("Interest")));
  document.Broadcast(nullptr, vor::hint::kNoCategoryOff,
                     CategoryHint(QStringLiteral("No Category")));
  // No record is removed from the file here; the hint alone has to take Utilities off the list.
  // The same goes for the two companies below.
  document.Broadcast(nullptr, vor::hint::kDeleted, CategoryHint(QStringLiteral("Utilities")));
  QCOMPARE(Entries(window_->companyList()),
           (QStringList{QStringLiteral("Able Gas"), kAcme, kBell}));
  // Able Gas was inserted above it, yet the chosen entry is still Bell: the choice follows the
  // name and not the position.
  QCOMPARE(window_->companyList()->currentText(), kBell);
  // Gas is sorted in before Phone. Interest has type 1 and is not listed in spite of its hint, and
  // No Category went with its own hint code.
  QCOMPARE(Entries(window_->categoryList()),
           (QStringList{QStringLiteral("Gas"), QStringLiteral("Phone")}));
  QCOMPARE(window_->categoryList()->currentText(), QStringLiteral("Phone"));
  document.Broadcast(nullptr, vor::hint::kNoCategoryOn,
                     CategoryHint(QStringLiteral("No Category")));
  QCOMPARE(Entries(window_->categoryList()).last(), QStringLiteral("No Category"));

  // Another company deleted leaves the form; the loaded one deleted clears it.
  Retype(Control<QLineEdit>(ids::kAmountDue), QStringLiteral("5"));
  document.Broadcast(nullptr, vor::hint::kDeleted, CompanyHint(kAcme));
  QCOMPARE(FieldText(window_.get(), ids::kAmountDue), QStringLiteral("5"));
  document.Broadcast(nullptr, vor::hint::kDeleted, CompanyHint(kBell));
  QCOMPARE(Entries(window_->companyList()), (QStringList{QStringLiteral("Able Gas")}));
  QCOMPARE(window_->companyList()->currentIndex(), -1);
  QCOMPARE(FieldText(window_.get(), ids::kAmountDue), QString());
  QVERIFY(!window_->fieldsChanged());
}

void BillEntryTest::aDisputedBillRaisesTheDisputedFigures() {
  OpenWindow();
  Fill(window_.get(),
       {kAcme, QStringLiteral("Utilities"), QStringLiteral("80"), QStringLiteral("3/25/94")});
  SetChecked(window_.get(), ids::kDisputeBill, true);
  // OK opens the dispute dialog and waits for it, so the second function does its work while the
  // click is still being handled.
  QVERIFY(vortest::RunWithModal(
      [this] { ClickOk(); },
      [](QDialog& dialog) {
        QCOMPARE(dialog.objectName(), QStringLiteral("d1300"));
        QCOMPARE(masterstest::Control<QLineEdit>(&dialog, vor::dispute_bill::kAmountDue)->text(),
                 QStringLiteral("80.00"));
        // A disputed amount of 0 is accepted here. The bill is still stored as disputed, because
        // the dispute date is set.
        Retype(masterstest::Control<QLineEdit>(&dialog, vor::dispute_bill::kAmountDisputed),
               QStringLiteral("0"));
        Retype(masterstest::Control<QLineEdit>(&dialog, vor::dispute_bill::kReason),
               QStringLiteral("Meter"));
        // Control 1 is the dialog's OK button; control 2, used in the next test, is Cancel.
        QTest::mouseClick(masterstest::Control<QPushButton>(&dialog, 1), Qt::LeftButton);
      }));
  QCOMPARE(Messages(), std::vector<int>{});
  const std::vector<InvoiceRecord> bills = AllInvoices();
  QCOMPARE(bills.size(), size_t{1});
  QCOMPARE(bills[0].disputeDate, masterstest::Day(3, 10, 1994));
  QCOMPARE(Cents(bills[0].disputedAmount), 0L);
  QCOMPARE(FromRecordText(bills[0].disputeReason), QStringLiteral("Meter"));
  // The script does not touch this setting, so the value 1 is what the dialog gives when the user
  // leaves it alone.
  QCOMPARE(bills[0].holdRemainder, int16_t{1});
  const CompanyRecord company = StoredCompany(kAcme);
  // The bill counts as disputed although no money is, and its full 80.00 stays in the amount due.
  QCOMPARE(company.disputedCount, int16_t{1});
  QCOMPARE(company.disputedDate, masterstest::Day(3, 10, 1994));
  QCOMPARE(Cents(company.currentDueAmount), 8000L);
}

void BillEntryTest::cancelInAnOptionDialogKeepsTheFormAndWritesNothing() {
  const auto before = DataFiles(store_->path());
  OpenWindow();
  // Each option opens its own dialog. Fill unticks the other boxes at the start of each pass, so a
  // single dialog comes up for each OK.
  for (int option : {ids::kSplitCategories, ids::kAlreadyPaid, ids::kDisputeBill}) {
    Fill(window_.get(),
         {kAcme, QStringLiteral("Utilities"), QStringLiteral("80"), QStringLiteral("3/25/94")});
    SetChecked(window_.get(), option, true);
    QVERIFY(vortest::RunWithModal([this] { ClickOk(); },
                                  [](QDialog& dialog) {
                                    QTest::mouseClick(masterstest::Control<QPushButton>(&dialog, 2),
                                                      Qt::LeftButton);
                                  }));
    QCOMPARE(FieldText(window_.get(), ids::kAmountDue), QStringLiteral("80.00"));
    QCOMPARE(window_->companyList()->currentText(), kAcme);
  }
  QCOMPARE(Messages(), std::vector<int>{});
  // Compared once after all three passes: a write in any of them would still be in the files.
  QCOMPARE(DataFiles(store_->path()), before);
}

void BillEntryTest::theCompanyMovesAndTheirEnds() {
  OpenWindow();
  QCOMPARE(window_->companyList()->currentText(), kAcme);
  // The window starts at the first company, so this move only gives the message and leaves the
  // choice where it is. The next one then goes to Bell.
  window_->onCommand(vor::command::kPreviousRecord);
  window_->onCommand(vor::command::kNextRecord);
  QCOMPARE(window_->companyList()->currentText(), kBell);
  QCOMPARE(FieldText(window_.get(), ids::kDescription), QStringLiteral("Line"));
  // Bell is the last company, so Next gives the second message. First then has to lead back to
  // Acme.
  window_->onCommand(vor::command::kNextRecord);
  window_->onCommand(vor::command::kFirstRecord);
  QCOMPARE(window_->companyList()->currentText(), kAcme);
  window_->onCommand(vor::command::kLastRecord);
  QCOMPARE(window_->companyList()->currentText(), kBell);
  // With no company chosen there is nothing to step back from, which gives the same message as at
  // the first entry.
  window_->ClearFields();
  window_->onCommand(vor::command::kPreviousRecord);
  QCOMPARE(Messages(),
           (std::vector<int>{ids::kTextNoPrevious, ids::kTextNoNext, ids::kTextNoPrevious}));
}

void BillEntryTest::closingWithTypedFieldsAsksFirst() {
  OpenWindow();
  // Nothing has been typed yet, so the window may close and no question is asked; the count of
  // messages below confirms it.
  QVERIFY(window_->canClose());
  Retype(Control<QLineEdit>(ids::kAmountDue), QStringLiteral("5"));
  // No keeps the window open and the typed amount in it, so the next try asks the same question
  // again.
  presenter_->Answer(vor::kAnswerNo);
  QVERIFY(!window_->canClose());
  presenter_->Answer(vor::kAnswerYes);
  QVERIFY(window_->canClose());
  QCOMPARE(Messages(), (std::vector<int>{ids::kTextUnsaved, ids::kTextUnsaved}));
  // The command empties the form and its mark for typed fields, so the last check needs no answer
  // to be queued.
  window_->onCommand(vor::command::kClearFields);
  QVERIFY(window_->canClose());
}

void BillEntryTest::withoutTheRightToEnterBillsNothingIsEntered() {
  // The second list holds the rights to change and leaves out 4 and 5; the first still grants the
  // right to look at everything listed.
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 6});
  OpenWindow();
  QVERIFY(!Control<QPushButton>(1)->isEnabled());
  Fill(window_.get(),
       {kAcme, QStringLiteral("Utilities"), QStringLiteral("10"), QStringLiteral("3/25/94")});
  // The OK button is disabled, so the method is called directly. It has to refuse by itself, and
  // it does so with false and without a message.
  QVERIFY(!window_->EnterBill());
  QVERIFY(AllInvoices().empty());
  QCOMPARE(Messages(), std::vector<int>{});
}

// The macro supplies main with the application object that widgets need. The .moc include after it
// holds the generated code for the Q_OBJECT class of this file.
QTEST_MAIN(BillEntryTest)
#include "bill_entry_gui_test.moc"
