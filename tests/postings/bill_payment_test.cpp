// bill_payment_test.cpp: a bill paid by the check run and a bill entered as already paid, read
// back through the store: the figures of the bank, the company and the categories after each, the
// month-end rules of the next occurrence, the refusals, and failures part-way that leave every
// data file as it was.
#include "postings/bill_payment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postings_fixture.h"
#include "store/transaction.h"

namespace vortest {
namespace {

using vor::postings::AlreadyPaidBill;
using vor::postings::CheckRunPayment;
using vor::postings::NextOccurrenceDueDate;
using vor::postings::PayBill;
using vor::postings::PayBillAlreadyPaid;
using vor::postings::PaymentMethod;
using vor::postings::PostingFile;
using vor::postings::PostingOperation;
using vor::postings::PostingResult;

constexpr int16_t kBankId = 1;
constexpr const char* kCompany = "Acme Power";

TEST(NextOccurrenceTest, FollowsTheMonthEndRules) {
  const struct {
    DayNumber due;
    DayNumber next;
  } cases[] = {
      {Day(1994, 1, 31), Day(1994, 2, 28)},  {Day(1994, 2, 28), Day(1994, 3, 31)},
      {Day(1994, 3, 31), Day(1994, 4, 30)},  {Day(1994, 4, 30), Day(1994, 5, 31)},
      {Day(1994, 5, 31), Day(1994, 6, 30)},  {Day(1994, 3, 30), Day(1994, 4, 30)},
      {Day(1994, 6, 30), Day(1994, 7, 31)},  {Day(1994, 7, 31), Day(1994, 8, 31)},
      {Day(1994, 8, 31), Day(1994, 9, 30)},  {Day(1994, 1, 30), Day(1994, 2, 28)},
      {Day(1994, 12, 15), Day(1995, 1, 15)}, {Day(1994, 11, 30), Day(1994, 12, 31)},
      {Day(1996, 1, 29), Day(1996, 2, 28)},  {Day(1994, 9, 15), Day(1994, 10, 15)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DayText(c.due));
    EXPECT_EQ(DayText(c.next), DayText(NextOccurrenceDueDate(c.due, Day(1994, 3, 15))));
  }
  // A due date that does not decode counts from today.
  EXPECT_EQ(DayText(Day(1994, 4, 15)), DayText(NextOccurrenceDueDate(0, Day(1994, 3, 15))));
}

class BillPaymentTest : public PostingsFixture {
 protected:
  void SetUp() override {
    PostingsFixture::SetUp();
    BankRecord bank = Bank(kBankId);
    bank.balance = 1000.00;
    bank.highManualCheck = 1200;
    bank.highRegularCheck = 1000;
    bank.checksThisMonth = 50.00;
    bank.withdrawalsThisMonth = 20.00;
    Put(bank);
    PutCategory("Utilities", 2, 10.00, 100.00);
    PutCategory("Phone", 2, 0, 5.00);
    CompanyRecord company = Company(kCompany);
    company.thisYearTotal = 300.00;
    Put(company);
    ClearBoxes();
  }

  InvoiceRecord Bill(DayNumber due, Amount amountDue, std::initializer_list<Slot> slots) {
    InvoiceRecord bill = Invoice(kCompany, due, 1, amountDue);
    bill.enteredDate = Day(1994, 2, 20);
    SetText(bill.description, "Electricity");
    FillSplits(bill.splits, slots);
    bill.amountToPay = amountDue;
    bill.selectionRound = 1;
    return bill;
  }

  CheckRunPayment Payment(const InvoiceRecord& bill, int32_t checkNumber = 1001) {
    CheckRunPayment payment;
    payment.bill = bill;
    payment.bankId = kBankId;
    payment.checkNumber = checkNumber;
    payment.checkDate = Day(1994, 3, 10);
    payment.today = Day(1994, 3, 10);
    return payment;
  }
};

// What the files hold after one payment, in cents.
struct PaidFigures {
  long balance;
  long checksThisMonth;
  long withdrawalsThisMonth;
  int32_t highRegularCheck;
  long companyDue;
  int companyDueCount;
  DayNumber companyDueDate;
  long companyThisMonth;
  long companyThisYear;
  long utilitiesThisMonth;
  long utilitiesThisYear;
  long phoneThisMonth;
  std::vector<std::string> bills;  // "due amount sequence" of every bill left, in key order
};

TEST_F(BillPaymentTest, PaymentMovesEveryFileByItsShare) {
  const DayNumber march = Day(1994, 3, 5);
  const DayNumber april = Day(1994, 4, 5);
  struct Case {
    const char* name;
    std::vector<InvoiceRecord> bills;  // the first one is paid
    bool noChecks;
    bool pendingCopy;
    PaidFigures expected;
    int16_t itemType;
    int32_t checkNumber;
    const char* checkKey;
  };
  InvoiceRecord disputed = Bill(march, 100.00, {{"Utilities", 100.00}});
  disputed.disputeDate = Day(1994, 3, 1);
  disputed.disputedAmount = 30.00;
  disputed.amountToPay = 70.00;
  InvoiceRecord disputedSplit = Bill(march, 100.00, {{"Utilities", 60.00}, {"Phone", 40.00}});
  disputedSplit.disputeDate = Day(1994, 3, 1);
  disputedSplit.disputedAmount = 30.00;
  disputedSplit.amountToPay = 70.00;
  InvoiceRecord recurring = Bill(Day(1994, 1, 31), 120.00, {{"Utilities", 120.00}});
  recurring.recurring = 1;
  recurring.lateDate = Day(1994, 2, 10);
  recurring.lateAmount = 130.00;
  InvoiceRecord unselectedLater = Bill(april, 45.00, {{"Phone", 45.00}});
  unselectedLater.amountToPay = 0;
  unselectedLater.selectionRound = 0;
  const Case cases[] = {
      {"one category by check",
       {Bill(march, 120.00, {{"Utilities", 120.00}})},
       false,
       false,
       {88000, 17000, 2000, 1001, 0, 0, 0, 12000, 42000, 13000, 22000, 0, {}},
       1,
       1001,
       "1-1001"},
      {"split by check",
       {Bill(march, 100.00, {{"Utilities", 60.00}, {"Phone", 40.00}})},
       false,
       false,
       {90000, 15000, 2000, 1001, 0, 0, 0, 10000, 40000, 7000, 16000, 4000, {}},
       1,
       1001,
       "1-1001"},
      {"company paid by transfer",
       {Bill(march, 120.00, {{"Utilities", 120.00}})},
       true,
       false,
       {88000, 5000, 14000, 1000, 0, 0, 0, 12000, 42000, 13000, 22000, 0, {}},
       4,
       0,
       "Bank 1"},
      {"no category",
       {Bill(march, 80.00, {{"No Category", 80.00}})},
       false,
       false,
       {92000, 13000, 2000, 1001, 0, 0, 0, 8000, 38000, 1000, 10000, 0, {}},
       1,
       1001,
       "1-1001"},
      {"disputed bill keeps its remainder",
       {disputed},
       false,
       false,
       {93000,
        12000,
        2000,
        1001,
        3000,
        1,
        march,
        7000,
        37000,
        8000,
        17000,
        0,
        {DayText(march) + " 3000 1"}},
       1,
       1001,
       "1-1001"},
      {"split disputed bill charges what was paid",
       {disputedSplit},
       false,
       false,
       {93000,
        12000,
        2000,
        1001,
        3000,
        1,
        march,
        7000,
        37000,
        5200,
        14200,
        2800,
        {DayText(march) + " 3000 1"}},
       1,
       1001,
       "1-1001"},
      {"recurring bill gets its next occurrence",
       {recurring},
       false,
       true,
       {88000,
        17000,
        2000,
        1001,
        12000,
        1,
        Day(1994, 2, 28),
        12000,
        42000,
        13000,
        22000,
        0,
        {DayText(Day(1994, 2, 28)) + " 12000 1"}},
       1,
       1001,
       "1-1001"},
      {"earliest due date moves to the next bill",
       {Bill(march, 120.00, {{"Utilities", 120.00}}), unselectedLater},
       false,
       false,
       {88000,
        17000,
        2000,
        1001,
        4500,
        1,
        april,
        12000,
        42000,
        13000,
        22000,
        0,
        {DayText(april) + " 4500 1"}},
       1,
       1001,
       "1-1001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (c.noChecks) {
      CompanyRecord company = GetCompany(kCompany);
      company.noChecks = 1;
      ++company.changeCount;
      ASSERT_EQ(0, READVEN(&company, 0));
      company.noChecks = 1;
      ++company.changeCount;
      ASSERT_EQ(0, UPDATEVEN(&company, 1));
    }
    for (const InvoiceRecord& bill : c.bills) PutBill(bill);
    if (c.pendingCopy) {
      InvoiceRecord pending = c.bills[0];
      pending.sequence = -1;
      pending.amountToPay = 0;
      pending.selectionRound = -1;
      Put(pending);
    }
    ClearBoxes();

    HistoryRecord item{};
    ASSERT_EQ("ok", PayBill(Payment(c.bills[0]), texts_, &item).ToString());

    const BankRecord bank = GetBank(kBankId);
    const CompanyRecord company = GetCompany(kCompany);
    const CategoryRecord utilities = GetCategory("Utilities");
    const CategoryRecord phone = GetCategory("Phone");
    std::vector<std::string> bills;
    for (const InvoiceRecord& bill : AllBills()) {
      bills.push_back(DayText(bill.dueDate) + " " + std::to_string(Cents(bill.amountDue)) + " " +
                      std::to_string(bill.sequence));
    }
    const PaidFigures& e = c.expected;
    EXPECT_EQ(e.balance, Cents(bank.balance));
    EXPECT_EQ(e.checksThisMonth, Cents(bank.checksThisMonth));
    EXPECT_EQ(e.withdrawalsThisMonth, Cents(bank.withdrawalsThisMonth));
    EXPECT_EQ(e.highRegularCheck, bank.highRegularCheck);
    EXPECT_EQ(1200, bank.highManualCheck);
    EXPECT_EQ(kCompany, Text(bank.lastActivityName));
    EXPECT_EQ(Day(1994, 3, 10), bank.lastActivityDate);
    EXPECT_EQ(c.checkNumber, bank.lastActivityCheckNumber);
    EXPECT_EQ(2, bank.changeCount);
    EXPECT_EQ(e.companyDue, Cents(company.currentDueAmount));
    EXPECT_EQ(e.companyDueCount, company.currentDueCount);
    EXPECT_EQ(DayText(e.companyDueDate), DayText(company.currentDueDate));
    EXPECT_EQ(e.companyThisMonth, Cents(company.thisMonthTotal));
    EXPECT_EQ(e.companyThisYear, Cents(company.thisYearTotal));
    EXPECT_EQ(0, Cents(company.lastMonthTotal));
    EXPECT_EQ(e.companyThisMonth, Cents(company.lastActivityAmount));
    EXPECT_EQ(kBankId, company.lastActivityBankId);
    EXPECT_EQ(c.checkNumber, company.lastActivityCheckNumber);
    EXPECT_EQ(e.utilitiesThisMonth, Cents(utilities.thisMonthTotal));
    EXPECT_EQ(e.utilitiesThisYear, Cents(utilities.thisYearTotal));
    EXPECT_EQ(e.phoneThisMonth, Cents(phone.thisMonthTotal));
    EXPECT_EQ(e.bills, bills);

    const std::vector<HistoryRecord> items = AllItems();
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(Bytes(item), Bytes(items[0]));
    EXPECT_EQ(c.itemType, items[0].itemType);
    EXPECT_EQ(c.checkNumber, items[0].checkNumber);
    EXPECT_EQ(c.checkKey, Text(items[0].checkKey));
    EXPECT_EQ(kCompany, Text(items[0].payeeName));
    EXPECT_EQ(Day(1994, 2, 20), items[0].enteredDate);
    EXPECT_EQ(Cents(c.bills[0].amountToPay), Cents(items[0].amount));
    EXPECT_EQ(0, items[0].cleared);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
  }
}

TEST_F(BillPaymentTest, DisputedRemainderIsNoLongerRecurringOrSelected) {
  InvoiceRecord bill = Bill(Day(1994, 3, 5), 100.00, {{"Utilities", 100.00}});
  bill.recurring = 1;
  bill.disputeDate = Day(1994, 3, 1);
  bill.disputedAmount = 30.00;
  bill.amountToPay = 70.00;
  bill.lateDate = Day(1994, 3, 15);
  bill.lateAmount = 110.00;
  PutBill(bill);
  ASSERT_EQ("ok", PayBill(Payment(bill), texts_, nullptr).ToString());
  const std::vector<InvoiceRecord> bills = AllBills();
  ASSERT_EQ(1u, bills.size());
  EXPECT_EQ(3000, Cents(bills[0].amountDue));
  EXPECT_EQ(3000, Cents(bills[0].splits[0].splitAmount));
  EXPECT_EQ(0, bills[0].lateDate);
  EXPECT_EQ(0, Cents(bills[0].lateAmount));
  EXPECT_EQ(0, Cents(bills[0].amountToPay));
  EXPECT_EQ(0, bills[0].selectionRound);
  EXPECT_EQ(0, bills[0].recurring);
  EXPECT_EQ(1, bills[0].nextGenerated);
  EXPECT_EQ(Day(1994, 3, 1), bills[0].disputeDate);
  const CompanyRecord company = GetCompany(kCompany);
  EXPECT_EQ(3000, Cents(company.disputedAmount));
  EXPECT_EQ(1, company.disputedCount);
}

TEST_F(BillPaymentTest, SplitOfAPartPaymentAddsUpToWhatWasPaid) {
  InvoiceRecord bill = Bill(Day(1994, 3, 5), 100.00,
                            {{"Utilities", 33.33}, {"Phone", 33.33}, {"No Category", 33.34}});
  bill.disputeDate = Day(1994, 3, 1);
  bill.disputedAmount = 10.00;
  bill.amountToPay = 90.00;
  PutBill(bill);
  HistoryRecord item{};
  ASSERT_EQ("ok", PayBill(Payment(bill), texts_, &item).ToString());
  EXPECT_EQ(3000, Cents(item.splits[0].splitAmount));
  EXPECT_EQ(3000, Cents(item.splits[1].splitAmount));
  EXPECT_EQ(3000, Cents(item.splits[2].splitAmount));
  const std::vector<InvoiceRecord> bills = AllBills();
  ASSERT_EQ(1u, bills.size());
  EXPECT_EQ(333, Cents(bills[0].splits[0].splitAmount));
  EXPECT_EQ(333, Cents(bills[0].splits[1].splitAmount));
  EXPECT_EQ(334, Cents(bills[0].splits[2].splitAmount));
}

TEST_F(BillPaymentTest, NextOccurrenceKeepsTheLateDateDistance) {
  InvoiceRecord bill = Bill(Day(1994, 1, 31), 120.00, {{"Utilities", 120.00}});
  bill.recurring = 1;
  bill.lateDate = Day(1994, 2, 10);
  bill.lateAmount = 130.00;
  PutBill(bill);
  InvoiceRecord pending = bill;
  pending.sequence = -1;
  pending.amountToPay = 0;
  pending.selectionRound = -1;
  Put(pending);
  ASSERT_EQ("ok", PayBill(Payment(bill), texts_, nullptr).ToString());
  const std::vector<InvoiceRecord> bills = AllBills();
  ASSERT_EQ(1u, bills.size());
  EXPECT_EQ(DayText(Day(1994, 2, 28)), DayText(bills[0].dueDate));
  EXPECT_EQ(DayText(Day(1994, 3, 10)), DayText(bills[0].lateDate));
  EXPECT_EQ(Day(1994, 3, 10), bills[0].enteredDate);
  EXPECT_EQ(1, bills[0].recurring);
  EXPECT_EQ(0, Cents(bills[0].amountToPay));
  EXPECT_EQ(0, bills[0].selectionRound);
  EXPECT_EQ(13000, Cents(bills[0].lateAmount));
}

TEST_F(BillPaymentTest, UsedCheckNumberIsRefusedAndNothingChanges) {
  InvoiceRecord bill = Bill(Day(1994, 3, 5), 120.00, {{"Utilities", 120.00}});
  PutBill(bill);
  Put(History(Day(1994, 2, 1), kBankId, 1001, 1, 1, "1-1001"));
  const auto before = DataFiles();
  EXPECT_EQ("refused 9339", PayBill(Payment(bill), texts_, nullptr).ToString());
  EXPECT_EQ(before, DataFiles());
  // The same number of another bank is free.
  Put(Bank(2));
  CheckRunPayment other = Payment(bill);
  other.bankId = 2;
  EXPECT_EQ("ok", PayBill(other, texts_, nullptr).ToString());
}

TEST_F(BillPaymentTest, FailurePartWayLeavesEveryFileAsItWas) {
  struct Case {
    const char* name;
    std::initializer_list<Slot> slots;
    std::string expected;
  };
  const Case cases[] = {
      // The history item, the bill and the company are written before the category is reached.
      {"a category removed underneath",
       {{"Utilities", 60.00}, {"Gone", 40.00}},
       "failed read category 'Gone' (1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InvoiceRecord bill = Bill(Day(1994, 3, 5), 100.00, c.slots);
    PutBill(bill);
    const auto before = DataFiles();
    const PostingResult result = PayBill(Payment(bill), texts_, nullptr);
    EXPECT_EQ(c.expected, result.ToString());
    EXPECT_EQ(9168, result.messageText());
    EXPECT_EQ(9161, result.fileText());
    EXPECT_EQ(9325, result.notPostedText());
    EXPECT_EQ(before, DataFiles());
  }
}

TEST_F(BillPaymentTest, CategoryLockedByAnotherUserFailsThePaymentAndChangesNothing) {
  StartMultiUser();
  InvoiceRecord bill = Bill(Day(1994, 3, 5), 100.00, {{"Utilities", 60.00}, {"Phone", 40.00}});
  PutBill(bill);
  CategoryLockHolder peer(dir_, "Phone");
  ASSERT_TRUE(peer.holding());
  const auto before = DataFiles();
  ClearBoxes();
  const PostingResult result = PayBill(Payment(bill), texts_, nullptr);
  EXPECT_EQ("failed read category 'Phone' (-1)", result.ToString());
  EXPECT_EQ(before, DataFiles());
  // The store showed its own box about the lock.
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_NE(std::string::npos, Boxes()[0].find("Record locked"));
}

TEST_F(BillPaymentTest, BillNoLongerSelectedIsNotPaid) {
  InvoiceRecord bill = Bill(Day(1994, 3, 5), 120.00, {{"Utilities", 120.00}});
  bill.amountToPay = 0;
  PutBill(bill);
  const auto before = DataFiles();
  EXPECT_EQ("failed update concurrency invoice 'Acme Power 03/05/1994' (0)",
            PayBill(Payment(bill), texts_, nullptr).ToString());
  EXPECT_EQ(before, DataFiles());
  InvoiceRecord missing = Bill(Day(1994, 3, 6), 120.00, {{"Utilities", 120.00}});
  EXPECT_EQ("failed read invoice 'Acme Power 03/06/1994' (1)",
            PayBill(Payment(missing), texts_, nullptr).ToString());
}

TEST_F(BillPaymentTest, InsideTheCallersTransactionAFailureAbandonsAllOfIt) {
  InvoiceRecord first = Bill(Day(1994, 3, 5), 100.00, {{"Utilities", 100.00}});
  InvoiceRecord second = Bill(Day(1994, 3, 6), 50.00, {{"Gone", 50.00}});
  PutBill(first);
  PutBill(second);
  const auto before = DataFiles();
  {
    vor::store::StoreTransaction run;
    ASSERT_EQ(0, run.Begin());
    const PostingResult paid = PayBill(Payment(first), texts_, nullptr);
    EXPECT_EQ("ok", paid.ToString());
    EXPECT_TRUE(vor::store::InStoreTransaction()) << "the caller's transaction stays open";
    const PostingResult failed = PayBill(Payment(second, 1002), texts_, nullptr);
    EXPECT_EQ("failed read category 'Gone' (1)", failed.ToString());
    EXPECT_TRUE(failed.abandonedCallerTransaction());
    EXPECT_FALSE(vor::store::InStoreTransaction());
  }
  EXPECT_EQ(before, DataFiles());
  // A refusal abandons nothing of the caller's.
  {
    vor::store::StoreTransaction run;
    ASSERT_EQ(0, run.Begin());
    EXPECT_EQ("ok", PayBill(Payment(first), texts_, nullptr).ToString());
    const PostingResult refused = PayBill(Payment(second, 1001), texts_, nullptr);
    EXPECT_EQ("refused 9339", refused.ToString());
    EXPECT_FALSE(refused.abandonedCallerTransaction());
    ASSERT_EQ(0, run.Commit());
  }
  EXPECT_EQ(1u, AllItems().size());
  EXPECT_EQ(90000, Cents(GetBank(kBankId).balance));
}

TEST_F(BillPaymentTest, PendingCopyBecomesNextMonthsBillOnItsOwn) {
  InvoiceRecord pending = Bill(Day(1994, 3, 31), 80.00, {{"Utilities", 80.00}});
  pending.sequence = -2;
  pending.recurring = 1;
  pending.amountToPay = 0;
  pending.selectionRound = -1;
  pending.disputeDate = Day(1994, 3, 2);
  pending.disputedAmount = 5.00;
  Put(pending);
  InvoiceRecord written{};
  ASSERT_EQ("ok",
            vor::postings::GenerateNextOccurrence(pending, Day(1994, 3, 10), &written).ToString());
  const std::vector<InvoiceRecord> bills = AllBills();
  ASSERT_EQ(1u, bills.size());
  EXPECT_EQ(Bytes(written), Bytes(bills[0]));
  EXPECT_EQ(DayText(Day(1994, 4, 30)), DayText(bills[0].dueDate));
  EXPECT_EQ(1, bills[0].sequence);
  EXPECT_EQ(0, bills[0].disputeDate);
  EXPECT_EQ(0, Cents(bills[0].disputedAmount));
  EXPECT_EQ(8000, Cents(bills[0].splits[0].splitAmount));
  const CompanyRecord company = GetCompany(kCompany);
  EXPECT_EQ(8000, Cents(company.currentDueAmount));
  EXPECT_EQ(1, company.currentDueCount);
  EXPECT_EQ(DayText(Day(1994, 4, 30)), DayText(company.currentDueDate));
  // A live bill is no pending copy.
  EXPECT_EQ("failed read invoice 'Acme Power 04/30/1994' (1)",
            vor::postings::GenerateNextOccurrence(bills[0], Day(1994, 3, 10), nullptr).ToString());
}

TEST_F(BillPaymentTest, PaymentWithoutDateNumberOrBankIsRefused) {
  InvoiceRecord bill = Bill(Day(1994, 3, 5), 120.00, {{"Utilities", 120.00}});
  PutBill(bill);
  const auto before = DataFiles();
  CheckRunPayment payment = Payment(bill);
  payment.checkDate = 0;
  EXPECT_EQ("refused 9340", PayBill(payment, texts_, nullptr).ToString());
  CheckRunPayment noNumber = Payment(bill, 0);
  EXPECT_EQ("refused 9248", PayBill(noNumber, texts_, nullptr).ToString());
  CheckRunPayment noBank = Payment(bill);
  noBank.bankId = 0;
  EXPECT_EQ("refused 9315", PayBill(noBank, texts_, nullptr).ToString());
  EXPECT_EQ(before, DataFiles());
}

TEST_F(BillPaymentTest, StoppedStoreCannotBeginThePosting) {
  InvoiceRecord bill = Bill(Day(1994, 3, 5), 120.00, {{"Utilities", 120.00}});
  PutBill(bill);
  IODEINIT();
  const PostingResult result = PayBill(Payment(bill), texts_, nullptr);
  EXPECT_EQ("failed begin store '' (20)", result.ToString());
  EXPECT_EQ(9175, result.messageText());
  EXPECT_EQ(9154, result.fileText());
  EXPECT_EQ(9325, result.notPostedText());
}

// ---- Already paid
// ---------------------------------------------------------------------------------

class AlreadyPaidTest : public BillPaymentTest {
 protected:
  AlreadyPaidBill Paid(PaymentMethod method, Amount amount, std::initializer_list<Slot> slots) {
    AlreadyPaidBill paid;
    paid.bill = Invoice(kCompany, 0, 1, amount);
    SetText(paid.bill.description, "Paid at the counter");
    paid.bill.taxDeductible = 1;
    FillSplits(paid.bill.splits, slots);
    paid.method = method;
    paid.bankId = method == PaymentMethod::kCash ? 0 : kBankId;
    paid.checkNumber = method == PaymentMethod::kCheck ? 1205 : 0;
    paid.datePaid = Day(1994, 3, 8);
    paid.today = Day(1994, 3, 10);
    return paid;
  }
};

TEST_F(AlreadyPaidTest, EachWayOfPayingMovesItsFigures) {
  struct Case {
    const char* name;
    PaymentMethod method;
    long balance, checks, withdrawals;
    int32_t highManualCheck;
    int16_t itemType, bankId, cleared;
    int32_t checkNumber;
    const char* checkKey;
  };
  const Case cases[] = {
      {"cash", PaymentMethod::kCash, 100000, 5000, 2000, 1200, 3, 0, 1, 0, ""},
      {"check", PaymentMethod::kCheck, 92500, 12500, 2000, 1205, 1, 1, 0, 1205, "1-1205"},
      {"transfer", PaymentMethod::kTransfer, 92500, 5000, 9500, 1200, 4, 1, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    const BankRecord bankBefore = GetBank(kBankId);
    HistoryRecord item{};
    ASSERT_EQ("ok",
              PayBillAlreadyPaid(Paid(c.method, 75.00, {{"Utilities", 50.00}, {"Phone", 25.00}}),
                                 texts_, &item)
                  .ToString());
    const BankRecord bank = GetBank(kBankId);
    EXPECT_EQ(c.balance, Cents(bank.balance));
    EXPECT_EQ(c.checks, Cents(bank.checksThisMonth));
    EXPECT_EQ(c.withdrawals, Cents(bank.withdrawalsThisMonth));
    EXPECT_EQ(c.highManualCheck, bank.highManualCheck);
    if (c.method == PaymentMethod::kCash) {
      EXPECT_EQ(Bytes(bankBefore), Bytes(bank)) << "a cash payment changes no bank";
    } else {
      EXPECT_EQ(kCompany, Text(bank.lastActivityName));
      EXPECT_EQ(7500, Cents(bank.lastActivityAmount));
      EXPECT_EQ(Day(1994, 3, 10), bank.lastActivityDate);
    }
    const CompanyRecord company = GetCompany(kCompany);
    EXPECT_EQ(7500, Cents(company.thisMonthTotal));
    EXPECT_EQ(37500, Cents(company.thisYearTotal));
    EXPECT_EQ(0, Cents(company.currentDueAmount));
    EXPECT_EQ(0, company.currentDueCount);
    EXPECT_EQ(c.bankId, company.lastActivityBankId);
    EXPECT_EQ(c.checkNumber, company.lastActivityCheckNumber);
    const CategoryRecord utilities = GetCategory("Utilities");
    const CategoryRecord phone = GetCategory("Phone");
    EXPECT_EQ(6000, Cents(utilities.thisMonthTotal));
    EXPECT_EQ(15000, Cents(utilities.thisYearTotal));
    EXPECT_EQ(5000, Cents(utilities.lastActivityAmount));
    EXPECT_EQ(kCompany, Text(utilities.lastActivityName));
    EXPECT_EQ(2500, Cents(phone.thisMonthTotal));
    EXPECT_EQ(3000, Cents(phone.thisYearTotal));
    EXPECT_TRUE(AllBills().empty());
    const std::vector<HistoryRecord> items = AllItems();
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(Bytes(item), Bytes(items[0]));
    EXPECT_EQ(c.itemType, items[0].itemType);
    EXPECT_EQ(c.bankId, items[0].bankId);
    EXPECT_EQ(c.checkNumber, items[0].checkNumber);
    EXPECT_EQ(c.checkKey, Text(items[0].checkKey));
    EXPECT_EQ(c.cleared, items[0].cleared);
    EXPECT_EQ(Day(1994, 3, 8), items[0].itemDate);
    EXPECT_EQ(Day(1994, 3, 10), items[0].enteredDate);
    EXPECT_EQ(1, items[0].taxDeductible);
    EXPECT_EQ("Paid at the counter", Text(items[0].description));
  }
}

TEST_F(AlreadyPaidTest, RefusalsWriteNothing) {
  Put(History(Day(1994, 2, 1), kBankId, 1205, 2, 1, "1-1205"));
  CompanyRecord held = Company("Held Co");
  held.onHold = 1;
  Put(held);
  struct Case {
    const char* name;
    AlreadyPaidBill paid;
    const char* expected;
  };
  std::vector<Case> cases;
  AlreadyPaidBill noDate = Paid(PaymentMethod::kCash, 10.00, {{"Utilities", 10.00}});
  noDate.datePaid = 0;
  cases.push_back({"no date paid", noDate, "refused 9287"});
  AlreadyPaidBill future = Paid(PaymentMethod::kCash, 10.00, {{"Utilities", 10.00}});
  future.datePaid = Day(1994, 3, 11);
  cases.push_back({"date paid after today", future, "refused 9288"});
  AlreadyPaidBill noBank = Paid(PaymentMethod::kCheck, 10.00, {{"Utilities", 10.00}});
  noBank.bankId = 0;
  cases.push_back({"check without a bank", noBank, "refused 9290"});
  AlreadyPaidBill noTransferBank = Paid(PaymentMethod::kTransfer, 10.00, {{"Utilities", 10.00}});
  noTransferBank.bankId = 0;
  cases.push_back({"transfer without a bank", noTransferBank, "refused 9291"});
  AlreadyPaidBill noNumber = Paid(PaymentMethod::kCheck, 10.00, {{"Utilities", 10.00}});
  noNumber.checkNumber = 0;
  cases.push_back({"check number 0", noNumber, "refused 9292"});
  AlreadyPaidBill onHold = Paid(PaymentMethod::kCash, 10.00, {{"Utilities", 10.00}});
  SetText(onHold.bill.companyName, "Held Co");
  cases.push_back({"company on hold", onHold, "refused 9279"});
  AlreadyPaidBill used = Paid(PaymentMethod::kCheck, 10.00, {{"Utilities", 10.00}});
  cases.push_back({"check number used for the bank", used, "refused 9293"});
  cases.push_back({"split short of the amount",
                   Paid(PaymentMethod::kCash, 100.00, {{"Utilities", 66.66}, {"Phone", 33.33}}),
                   "refused 9283"});
  cases.push_back({"more than the account holds",
                   Paid(PaymentMethod::kTransfer, 1000.01, {{"Utilities", 1000.01}}),
                   "refused 9294"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = DataFiles();
    EXPECT_EQ(c.expected, PayBillAlreadyPaid(c.paid, texts_, nullptr).ToString());
    EXPECT_EQ(before, DataFiles());
  }
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  // The same check number on another bank is accepted.
  Put(Bank(2));
  AlreadyPaidBill otherBank = Paid(PaymentMethod::kCheck, 0.00, {{"Utilities", 0.00}});
  otherBank = Paid(PaymentMethod::kCheck, 10.00, {{"Utilities", 10.00}});
  otherBank.bankId = 2;
  BankRecord second = GetBank(2);
  ASSERT_EQ(0, READBNK(&second, 0));
  second.balance = 50.00;
  ++second.changeCount;
  ASSERT_EQ(0, UPDATEBNK(&second, 1));
  EXPECT_EQ("ok", PayBillAlreadyPaid(otherBank, texts_, nullptr).ToString());
}

TEST_F(AlreadyPaidTest, OverdraftAllowanceCountsToTheCent) {
  BankRecord bank = GetBank(kBankId);
  ASSERT_EQ(0, READBNK(&bank, 0));
  bank.balance = 60.00;
  bank.overdraftAllowed = 1;
  bank.maxOverdraft = 50.00;
  ++bank.changeCount;
  ASSERT_EQ(0, UPDATEBNK(&bank, 1));
  EXPECT_EQ("refused 9294",
            PayBillAlreadyPaid(Paid(PaymentMethod::kTransfer, 110.01, {{"Utilities", 110.01}}),
                               texts_, nullptr)
                .ToString());
  EXPECT_EQ("ok",
            PayBillAlreadyPaid(Paid(PaymentMethod::kTransfer, 110.00, {{"Utilities", 110.00}}),
                               texts_, nullptr)
                .ToString());
  EXPECT_EQ(-5000, Cents(GetBank(kBankId).balance));
}

TEST_F(AlreadyPaidTest, FailurePartWayLeavesEveryFileAsItWas) {
  const auto before = DataFiles();
  const PostingResult result = PayBillAlreadyPaid(
      Paid(PaymentMethod::kCheck, 75.00, {{"Utilities", 50.00}, {"Gone", 25.00}}), texts_, nullptr);
  EXPECT_EQ("failed read category 'Gone' (1)", result.ToString());
  EXPECT_EQ(9286, result.notPostedText());
  EXPECT_EQ(before, DataFiles());
  AlreadyPaidBill unknown = Paid(PaymentMethod::kCash, 10.00, {{"Utilities", 10.00}});
  SetText(unknown.bill.companyName, "Nobody");
  const PostingResult noCompany = PayBillAlreadyPaid(unknown, texts_, nullptr);
  EXPECT_EQ("failed read company 'Nobody' (1)", noCompany.ToString());
  EXPECT_EQ(9167, noCompany.fileText());
  EXPECT_EQ(before, DataFiles());
}

}  // namespace
}  // namespace vortest
