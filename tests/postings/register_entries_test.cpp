// register_entries_test.cpp: manual checks, withdrawals and deposits with their splits, voids and
// deletions, and corrections, read back through the store: the figures of the bank, the company
// and the categories after each, the refusals, and failures part-way that leave every data file
// as it was.
#include "postings/register_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postings/bill_payment.h"
#include "postings_fixture.h"

namespace vortest {
namespace {

using vor::postings::Correction;
using vor::postings::CorrectItem;
using vor::postings::EnterRegisterItem;
using vor::postings::MarkItemCleared;
using vor::postings::PostingResult;
using vor::postings::RegisterEntry;
using vor::postings::RegisterEntryKind;
using vor::postings::Reversal;
using vor::postings::ReverseItem;

// Also the first part of the check keys expected below, as in "3-1205" for check 1205 of this
// bank.
constexpr int16_t kBankId = 3;
constexpr const char* kCompany = "Acme Power";

// Gives the bank, the company and three categories known opening figures, builds entries through
// Entry and posts them through Enter. Expected values in the tests are these openings plus or
// minus the amounts posted, so a new opening figure means recalculating them. Last month's figures
// are set too, to show that postings dated today leave them alone.
class RegisterTest : public PostingsFixture {
 protected:
  void SetUp() override {
    PostingsFixture::SetUp();
    BankRecord bank = Bank(kBankId);
    bank.balance = 500.00;
    bank.highManualCheck = 1200;
    bank.highRegularCheck = 1000;
    bank.checksThisMonth = 10.00;
    bank.withdrawalsThisMonth = 20.00;
    bank.depositsThisMonth = 30.00;
    bank.checksLastMonth = 400.00;
    Put(bank);
    PutCategory("Groceries", 2, 5.00, 50.00);
    PutCategory("Household", 2, 0, 0);
    PutCategory("Salary", 1, 0, 1000.00);
    CompanyRecord company = Company(kCompany);
    company.thisMonthTotal = 10.00;
    company.thisYearTotal = 200.00;
    company.lastMonthTotal = 120.00;
    Put(company);
    ClearBoxes();
  }

  // Builds an entry that is accepted as it stands, so a test changes just the field it is about.
  // The item date is one day before today, which keeps item date and entered date distinguishable.
  // Splits must add up to the amount, or the entry is refused with 9283.
  RegisterEntry Entry(RegisterEntryKind kind, Amount amount, std::initializer_list<Slot> slots) {
    RegisterEntry entry;
    entry.kind = kind;
    entry.bankId = kBankId;
    entry.date = Day(1994, 3, 9);
    entry.amount = amount;
    // 1205 lies above the bank's highest manual check of 1200, so entering it has to raise that
    // figure. Withdrawals and deposits have no number.
    entry.checkNumber = kind == RegisterEntryKind::kCheck ? 1205 : 0;
    // Left empty for withdrawals and deposits, whose stored payee then becomes "Withdrawal" or
    // "Deposit".
    entry.payeeName = kind == RegisterEntryKind::kCheck ? "Corner Shop" : "";
    entry.description = "By hand";
    // Set for all three kinds, though the stored item keeps it for checks alone.
    entry.taxDeductible = true;
    FillSplits(entry.splits, slots);
    entry.today = Day(1994, 3, 10);
    return entry;
  }

  // Uses EXPECT because a gtest ASSERT needs a function returning void. After a failure the test
  // therefore runs on with whatever is in the item, which starts zeroed.
  HistoryRecord Enter(const RegisterEntry& entry) {
    HistoryRecord item{};
    EXPECT_EQ("ok", EnterRegisterItem(entry, texts_, &item).ToString());
    return item;
  }

  // The printed check of last month's check run for the company.
  HistoryRecord PrintedCheckOfLastMonth() {
    // Put straight into the history, without posting: the bank, company and category figures stay
    // at their openings, and a reversal is counted from there. The item type is 1, unlike the 2 of
    // a manual check. The splits add up to the 120.00, of which 20.00 belongs to no category.
    HistoryRecord item = History(Day(1994, 2, 20), kBankId, 1001, 1, 1, "3-1001");
    SetText(item.payeeName, kCompany);
    item.amount = 120.00;
    FillSplits(item.splits, {{"Groceries", 100.00}, {"No Category", 20.00}});
    Put(item);
    return item;
  }
};

TEST_F(RegisterTest, EntriesMoveTheBankAndTheirCategories) {
  // Money is in cents and includes the opening figures. For the split check: balance 500.00 -
  // 40.00 = 460.00, checks 10.00 + 40.00 = 50.00, Groceries 5.00 + 25.00 = 30.00 and Household
  // 15.00.
  struct Case {
    const char* name;
    RegisterEntry entry;
    long balance, checks, withdrawals, deposits;
    int32_t highManualCheck;
    long groceries, household, salary;  // this month
    int16_t itemType;
    const char* payee;
    const char* checkKey;
    int16_t cleared;
  };
  // A check entered as void from the start. It uses up its number, raising the highest manual
  // check to 1205, but moves no money: Groceries stays at 5.00 despite the split of 50.00. The
  // blank payee is accepted here and stored as "Voided", while a normal check without payee is
  // refused.
  RegisterEntry voidCheck = Entry(RegisterEntryKind::kCheck, 50.00, {{"Groceries", 50.00}});
  voidCheck.voidCheck = true;
  voidCheck.payeeName = "";
  const Case cases[] = {
      {"check split over two categories",
       Entry(RegisterEntryKind::kCheck, 40.00, {{"Groceries", 25.00}, {"Household", 15.00}}), 46000,
       5000, 2000, 3000, 1205, 3000, 1500, 0, 2, "Corner Shop", "3-1205", 0},
      {"withdrawal", Entry(RegisterEntryKind::kWithdrawal, 60.00, {{"Groceries", 60.00}}), 44000,
       1000, 8000, 3000, 1200, 6500, 0, 0, 5, "Withdrawal", "", 0},
      {"deposit", Entry(RegisterEntryKind::kDeposit, 250.00, {{"Salary", 250.00}}), 75000, 1000,
       2000, 28000, 1200, 500, 0, 25000, 9, "Deposit", "", 0},
      {"withdrawal to no category",
       Entry(RegisterEntryKind::kWithdrawal, 5.00, {{"No Category", 5.00}}), 49500, 1000, 2500,
       3000, 1200, 500, 0, 0, 5, "Withdrawal", "", 0},
      {"void check", voidCheck, 50000, 1000, 2000, 3000, 1205, 500, 0, 0, 2, "Voided", "3-1205", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Check 1205 is entered in two rows; without a new start the second would be refused as a
    // number already used.
    Fresh();
    const HistoryRecord written = Enter(c.entry);
    const BankRecord bank = GetBank(kBankId);
    EXPECT_EQ(c.balance, Cents(bank.balance));
    EXPECT_EQ(c.checks, Cents(bank.checksThisMonth));
    EXPECT_EQ(c.withdrawals, Cents(bank.withdrawalsThisMonth));
    EXPECT_EQ(c.deposits, Cents(bank.depositsThisMonth));
    EXPECT_EQ(40000, Cents(bank.checksLastMonth));
    EXPECT_EQ(c.highManualCheck, bank.highManualCheck);
    EXPECT_EQ(c.payee, Text(bank.lastActivityName));
    EXPECT_EQ(Day(1994, 3, 10), bank.lastActivityDate);
    // For the void check the activity is recorded with name and date but an amount of 0, not the
    // 50.00 typed.
    EXPECT_EQ(c.entry.voidCheck ? 0 : Cents(c.entry.amount), Cents(bank.lastActivityAmount));
    EXPECT_EQ(c.groceries, Cents(GetCategory("Groceries").thisMonthTotal));
    EXPECT_EQ(c.household, Cents(GetCategory("Household").thisMonthTotal));
    EXPECT_EQ(c.salary, Cents(GetCategory("Salary").thisMonthTotal));
    EXPECT_EQ(20000, Cents(GetCompany(kCompany).thisYearTotal)) << "no company is paid";
    const std::vector<HistoryRecord> items = AllItems();
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(Bytes(written), Bytes(items[0]));
    EXPECT_EQ(c.itemType, items[0].itemType);
    EXPECT_EQ(c.payee, Text(items[0].payeeName));
    EXPECT_EQ(c.checkKey, Text(items[0].checkKey));
    EXPECT_EQ(c.cleared, items[0].cleared);
    // The void date is today, March 10, and not the item's own date of March 9.
    EXPECT_EQ(c.entry.voidCheck ? Day(1994, 3, 10) : 0, items[0].voidedDate);
    EXPECT_EQ(Day(1994, 3, 9), items[0].itemDate);
    EXPECT_EQ(Day(1994, 3, 10), items[0].enteredDate);
    EXPECT_EQ(c.itemType == 2 ? 1 : 0, items[0].taxDeductible);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
  }
  // Fresh runs at the start of a row, so the store still holds the void check's outcome here.
  const CategoryRecord salary = GetCategory("Salary");
  EXPECT_EQ("", Text(salary.lastActivityName)) << "the last row charged no income category";
}

// Both items share day, bank, type and the check number 0, so the sequence is what keeps their
// keys apart. The balance shows that both were posted: 500.00 - 1.00 - 2.00 = 497.00.
TEST_F(RegisterTest, TwoWithdrawalsOfADayTakeTheNextSequence) {
  const HistoryRecord first =
      Enter(Entry(RegisterEntryKind::kWithdrawal, 1.00, {{"Groceries", 1.00}}));
  const HistoryRecord second =
      Enter(Entry(RegisterEntryKind::kWithdrawal, 2.00, {{"Groceries", 2.00}}));
  EXPECT_EQ(1, first.sequence);
  EXPECT_EQ(2, second.sequence);
  EXPECT_EQ(49700, Cents(GetBank(kBankId).balance));
}

TEST_F(RegisterTest, RefusalsWriteNothing) {
  Enter(Entry(RegisterEntryKind::kCheck, 10.00, {{"Groceries", 10.00}}));  // check 1205
  BankRecord bank = GetBank(kBankId);
  // The record is read before it is updated and its change count goes up by one, as in the other
  // direct updates of these tests. The count is what later exposes a stale copy.
  ASSERT_EQ(0, READBNK(&bank, 0));
  // 60.00 in the account plus 50.00 of overdraft leave 110.00 to spend, the limit that the rows
  // with 110.01 exceed by a cent.
  bank.balance = 60.00;
  bank.overdraftAllowed = 1;
  bank.maxOverdraft = 50.00;
  ++bank.changeCount;
  ASSERT_EQ(0, UPDATEBNK(&bank, 1));
  struct Case {
    const char* name;
    RegisterEntry entry;
    const char* expected;
  };
  std::vector<Case> cases;
  // Keeps the default number 1205, which the check entered above has used. The check rows further
  // down take 1206 instead, so that this refusal does not hide theirs.
  cases.push_back({"check number used",
                   Entry(RegisterEntryKind::kCheck, 5.00, {{"Groceries", 5.00}}), "refused 9293"});
  RegisterEntry noNumber = Entry(RegisterEntryKind::kCheck, 5.00, {{"Groceries", 5.00}});
  noNumber.checkNumber = 1000000;
  cases.push_back({"check number too large", noNumber, "refused 9292"});
  RegisterEntry noPayee = Entry(RegisterEntryKind::kCheck, 5.00, {{"Groceries", 5.00}});
  noPayee.checkNumber = 1206;
  noPayee.payeeName = "";
  cases.push_back({"check without payee", noPayee, "refused 9380"});
  RegisterEntry zeroCheck = Entry(RegisterEntryKind::kCheck, 0, {{"Groceries", 0}});
  zeroCheck.checkNumber = 1206;
  cases.push_back({"check of 0", zeroCheck, "refused 9379"});
  // 0.004 is not zero as a number but comes to 0 cents, and is refused like a plain 0.
  cases.push_back({"withdrawal of 0",
                   Entry(RegisterEntryKind::kWithdrawal, 0.004, {{"Groceries", 0}}),
                   "refused 9384"});
  cases.push_back(
      {"deposit of 0", Entry(RegisterEntryKind::kDeposit, 0, {{"Salary", 0}}), "refused 9389"});
  cases.push_back({"no category", Entry(RegisterEntryKind::kWithdrawal, 5.00, {}), "refused 9204"});
  // 25.00 + 74.99 = 99.99, one cent short. The amount of 100.00 is below the 110.00 available, so
  // the balance cannot be the cause of the refusal.
  cases.push_back(
      {"split short of the amount",
       Entry(RegisterEntryKind::kWithdrawal, 100.00, {{"Groceries", 25.00}, {"Household", 74.99}}),
       "refused 9283"});
  cases.push_back({"withdrawal above balance and overdraft",
                   Entry(RegisterEntryKind::kWithdrawal, 110.01, {{"Groceries", 110.01}}),
                   "refused 9386"});
  RegisterEntry bigCheck = Entry(RegisterEntryKind::kCheck, 110.01, {{"Groceries", 110.01}});
  bigCheck.checkNumber = 1206;
  cases.push_back({"check above balance and overdraft", bigCheck, "refused 9381"});
  // A missing date has its own text for each kind of entry, as an amount of 0 has in the rows
  // above. Bank 0 gives 9315, the same text as in the reconciliation.
  const struct {
    RegisterEntryKind kind;
    const char* expected;
  } undated[] = {{RegisterEntryKind::kCheck, "refused 9340"},
                 {RegisterEntryKind::kWithdrawal, "refused 9385"},
                 {RegisterEntryKind::kDeposit, "refused 9390"}};
  for (const auto& u : undated) {
    RegisterEntry entry = Entry(u.kind, 5.00, {{"Groceries", 5.00}});
    entry.checkNumber = u.kind == RegisterEntryKind::kCheck ? 1206 : 0;
    entry.date = 0;
    cases.push_back({u.expected, entry, u.expected});
  }
  RegisterEntry noBank = Entry(RegisterEntryKind::kDeposit, 5.00, {{"Salary", 5.00}});
  noBank.bankId = 0;
  cases.push_back({"no bank", noBank, "refused 9315"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each row, so a write is reported under the row that caused it.
    const auto before = DataFiles();
    EXPECT_EQ(c.expected, EnterRegisterItem(c.entry, texts_, nullptr).ToString());
    EXPECT_EQ(before, DataFiles());
  }
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  // The overdraft allowance takes exactly 110.00; a deposit is never refused.
  Enter(Entry(RegisterEntryKind::kWithdrawal, 110.00, {{"Groceries", 110.00}}));
  // 60.00 - 110.00 = -50.00, the full overdraft. The deposit then brings it to 9999999.99 - 50.00
  // = 9999949.99.
  EXPECT_EQ(-5000, Cents(GetBank(kBankId).balance));
  Enter(Entry(RegisterEntryKind::kDeposit, 9999999.99, {{"Salary", 9999999.99}}));
  EXPECT_EQ(999994999, Cents(GetBank(kBankId).balance));
}

TEST_F(RegisterTest, EntryFailingPartWayLeavesEveryFileAsItWas) {
  const auto before = DataFiles();
  // Groceries exists and "Gone" does not, so the entry cannot be completed. The unchanged files
  // show that no part of it stays behind: not the check item, the bank's figures or the Groceries
  // share.
  const PostingResult result = EnterRegisterItem(
      Entry(RegisterEntryKind::kCheck, 40.00, {{"Groceries", 25.00}, {"Gone", 15.00}}), texts_,
      nullptr);
  EXPECT_EQ("failed read category 'Gone' (1)", result.ToString());
  EXPECT_EQ(9378, result.notPostedText());
  EXPECT_EQ(before, DataFiles());
  RegisterEntry otherBank = Entry(RegisterEntryKind::kDeposit, 5.00, {{"Salary", 5.00}});
  otherBank.bankId = 9;
  const PostingResult noBank = EnterRegisterItem(otherBank, texts_, nullptr);
  EXPECT_EQ("failed read bank '9' (1)", noBank.ToString());
  EXPECT_EQ(9160, noBank.fileText());
  // The text saying what was not posted depends on the kind: 9388 for this deposit, 9378 for the
  // check above.
  EXPECT_EQ(9388, noBank.notPostedText());
  EXPECT_EQ(before, DataFiles());
}

// ---- Voids and deletions ----------------------------------------------------------------------

TEST_F(RegisterTest, VoidOfASplitManualCheckTakesBackEveryShare) {
  // The check first takes the balance to 460.00, the month's checks to 50.00 and Groceries to
  // 30.00; the void has to bring back the openings of 500.00, 10.00 and 5.00.
  const HistoryRecord check =
      Enter(Entry(RegisterEntryKind::kCheck, 40.00, {{"Groceries", 25.00}, {"Household", 15.00}}));
  HistoryRecord after{};
  ASSERT_EQ("ok", ReverseItem(check, Reversal::kVoid, Day(1994, 3, 12), texts_, &after).ToString());
  const BankRecord bank = GetBank(kBankId);
  EXPECT_EQ(50000, Cents(bank.balance));
  EXPECT_EQ(1000, Cents(bank.checksThisMonth));
  EXPECT_EQ("Voided", Text(bank.lastActivityName));
  // The activity shows the reversal as a negative amount: -40.00 for the bank, and for the
  // category just its own share of -25.00.
  EXPECT_EQ(-4000, Cents(bank.lastActivityAmount));
  EXPECT_EQ(Day(1994, 3, 12), bank.lastActivityDate);
  EXPECT_EQ(1205, bank.lastActivityCheckNumber);
  EXPECT_EQ(1205, bank.highManualCheck) << "the check number stays used";
  const CategoryRecord groceries = GetCategory("Groceries");
  EXPECT_EQ(500, Cents(groceries.thisMonthTotal));
  EXPECT_EQ(5000, Cents(groceries.thisYearTotal));
  EXPECT_EQ("Voided", Text(groceries.lastActivityName));
  EXPECT_EQ(-2500, Cents(groceries.lastActivityAmount));
  EXPECT_EQ(0, Cents(GetCategory("Household").thisMonthTotal));
  const std::vector<HistoryRecord> items = AllItems();
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ(Bytes(after), Bytes(items[0]));
  EXPECT_EQ("Voided", Text(items[0].payeeName));
  // The payee name gives way to "Voided" and moves into the description, replacing "By hand", so
  // the item still tells whom the check was for.
  EXPECT_EQ("Corner Shop", Text(items[0].description));
  EXPECT_EQ(0, Cents(items[0].amount));
  // The split amounts go to 0 but the category names stay. With nothing left in the item, deleting
  // it later has no figures to take back.
  EXPECT_EQ(0, Cents(items[0].splits[0].splitAmount));
  EXPECT_EQ(0, Cents(items[0].splits[1].splitAmount));
  EXPECT_EQ("Household", Text(items[0].splits[1].splitCategory));
  EXPECT_EQ(1, items[0].cleared);
  EXPECT_EQ(Day(1994, 3, 12), items[0].voidedDate);
  // Date and sequence stay as they were: the void rewrites the same item and adds no second one.
  // The change count goes up by one, which makes copies loaded earlier stale.
  EXPECT_EQ(check.itemDate, items[0].itemDate);
  EXPECT_EQ(check.sequence, items[0].sequence);
  EXPECT_EQ(check.changeCount + 1, items[0].changeCount);
  // Voided once is enough.
  EXPECT_EQ("refused 9308",
            ReverseItem(after, Reversal::kVoid, Day(1994, 3, 12), texts_, nullptr).ToString());
}

// The check is from February 20 and the void from March 12. The amount is taken off the current
// month, which may go below zero: 10.00 - 120.00 = -110.00 for both bank and company. The figures
// of last month stay, and the year drops from 200.00 to 80.00.
TEST_F(RegisterTest, VoidOfLastMonthsCheckLandsInThisMonth) {
  const HistoryRecord check = PrintedCheckOfLastMonth();
  ASSERT_EQ("ok",
            ReverseItem(check, Reversal::kVoid, Day(1994, 3, 12), texts_, nullptr).ToString());
  const BankRecord bank = GetBank(kBankId);
  EXPECT_EQ(62000, Cents(bank.balance));
  EXPECT_EQ(-11000, Cents(bank.checksThisMonth));
  EXPECT_EQ(40000, Cents(bank.checksLastMonth));
  const CompanyRecord company = GetCompany(kCompany);
  EXPECT_EQ(-11000, Cents(company.thisMonthTotal));
  EXPECT_EQ(8000, Cents(company.thisYearTotal));
  EXPECT_EQ(12000, Cents(company.lastMonthTotal));
  EXPECT_EQ(-12000, Cents(company.lastActivityAmount));
  EXPECT_EQ(Day(1994, 3, 12), company.lastActivityDate);
  EXPECT_EQ(kBankId, company.lastActivityBankId);
  EXPECT_EQ(1001, company.lastActivityCheckNumber);
  const CategoryRecord groceries = GetCategory("Groceries");
  // Groceries loses its 100.00 share and not the whole check: 5.00 - 100.00 = -95.00 for the month
  // and 50.00 - 100.00 = -50.00 for the year.
  EXPECT_EQ(-9500, Cents(groceries.thisMonthTotal));
  EXPECT_EQ(-5000, Cents(groceries.thisYearTotal));
}

TEST_F(RegisterTest, DeleteRemovesTheItemAndItsFigures) {
  const HistoryRecord deposit =
      Enter(Entry(RegisterEntryKind::kDeposit, 250.00, {{"Salary", 250.00}}));
  ASSERT_EQ("ok",
            ReverseItem(deposit, Reversal::kDelete, Day(1994, 3, 12), texts_, nullptr).ToString());
  EXPECT_TRUE(AllItems().empty());
  const BankRecord bank = GetBank(kBankId);
  EXPECT_EQ(50000, Cents(bank.balance));
  EXPECT_EQ(3000, Cents(bank.depositsThisMonth));
  EXPECT_EQ("Deleted", Text(bank.lastActivityName));
  EXPECT_EQ(-25000, Cents(bank.lastActivityAmount));
  EXPECT_EQ(0, bank.lastActivityCheckNumber);
  const CategoryRecord salary = GetCategory("Salary");
  EXPECT_EQ(0, Cents(salary.thisMonthTotal));
  EXPECT_EQ(100000, Cents(salary.thisYearTotal));
  EXPECT_EQ("Deleted", Text(salary.lastActivityName));
}

// A cash payment moves the company and the category but no bank. The bank is compared byte for
// byte, so even a changed activity name or change count would fail the test.
TEST_F(RegisterTest, CashPaymentIsReversedWithoutABank) {
  vor::postings::AlreadyPaidBill paid;
  paid.bill = Invoice(kCompany, 0, 1, 30.00);
  FillSplits(paid.bill.splits, {{"Groceries", 30.00}});
  paid.method = vor::postings::PaymentMethod::kCash;
  paid.datePaid = paid.today = Day(1994, 3, 10);
  HistoryRecord cash{};
  ASSERT_EQ("ok", vor::postings::PayBillAlreadyPaid(paid, texts_, &cash).ToString());
  // Taken after the payment, so the comparison covers the reversal alone.
  const std::string bankBefore = Bytes(GetBank(kBankId));
  // The payment is stored as cleared and can still be voided, whereas a cleared check is refused
  // with 9307.
  ASSERT_EQ(1, cash.cleared);
  ASSERT_EQ("ok", ReverseItem(cash, Reversal::kVoid, Day(1994, 3, 12), texts_, nullptr).ToString());
  EXPECT_EQ(bankBefore, Bytes(GetBank(kBankId)));
  // 10.00 + 30.00 paid - 30.00 reversed = 10.00, and likewise 5.00 for Groceries.
  EXPECT_EQ(1000, Cents(GetCompany(kCompany).thisMonthTotal));
  EXPECT_EQ(500, Cents(GetCategory("Groceries").thisMonthTotal));
}

// The void has already taken the 120.00 back, so a delete that took it back again would count it
// twice. Comparing whole records also shows that the delete leaves no "Deleted" activity on the
// bank, company or category.
TEST_F(RegisterTest, DeletingAVoidedItemMovesNoFigures) {
  HistoryRecord check = PrintedCheckOfLastMonth();
  HistoryRecord voided{};
  ASSERT_EQ("ok",
            ReverseItem(check, Reversal::kVoid, Day(1994, 3, 12), texts_, &voided).ToString());
  // Made correctable again by "Unclear Item".
  HistoryRecord stored = voided;
  ASSERT_EQ(0, READHST(&stored, 0));
  // A void marks the item as cleared, and a cleared check cannot be deleted. The mark has to go
  // before the delete can be tried.
  stored.cleared = 0;
  ++stored.changeCount;
  ASSERT_EQ(0, UPDATEHST(&stored, 1));
  const std::string bank = Bytes(GetBank(kBankId));
  const std::string company = Bytes(GetCompany(kCompany));
  const std::string groceries = Bytes(GetCategory("Groceries"));
  ASSERT_EQ("ok",
            ReverseItem(stored, Reversal::kDelete, Day(1994, 3, 13), texts_, nullptr).ToString());
  EXPECT_TRUE(AllItems().empty());
  EXPECT_EQ(bank, Bytes(GetBank(kBankId)));
  EXPECT_EQ(company, Bytes(GetCompany(kCompany)));
  EXPECT_EQ(groceries, Bytes(GetCategory("Groceries")));
}

TEST_F(RegisterTest, ReversalRefusalsAndConcurrencyWriteNothing) {
  HistoryRecord check = PrintedCheckOfLastMonth();
  // Keeps the change count from before the update below, like a screen still showing an item that
  // was changed elsewhere.
  HistoryRecord stale = check;
  HistoryRecord stored = check;
  ASSERT_EQ(0, READHST(&stored, 0));
  SetText(stored.description, "changed elsewhere");
  ++stored.changeCount;
  ASSERT_EQ(0, UPDATEHST(&stored, 1));
  const auto before = DataFiles();
  const PostingResult voidResult =
      ReverseItem(stale, Reversal::kVoid, Day(1994, 3, 12), texts_, nullptr);
  EXPECT_EQ("failed update concurrency history 'Acme Power' (0)", voidResult.ToString());
  // Void and delete report the stale copy with different texts, 9173 and 9174, as one would update
  // the item and the other remove it.
  EXPECT_EQ(9173, voidResult.messageText());
  EXPECT_EQ(9163, voidResult.fileText());
  const PostingResult deleteResult =
      ReverseItem(stale, Reversal::kDelete, Day(1994, 3, 12), texts_, nullptr);
  EXPECT_EQ(9174, deleteResult.messageText());
  EXPECT_EQ(before, DataFiles());

  // Reads the current record, so that the refusals below come from the cleared mark and not from a
  // stale copy. A voided item is cleared as well, but voiding it again gives 9308, not 9307.
  ASSERT_EQ(0, READHST(&stored, 0));
  stored.cleared = 1;
  ++stored.changeCount;
  ASSERT_EQ(0, UPDATEHST(&stored, 1));
  const auto cleared = DataFiles();
  EXPECT_EQ("refused 9307",
            ReverseItem(stored, Reversal::kVoid, Day(1994, 3, 12), texts_, nullptr).ToString());
  EXPECT_EQ("refused 9307",
            ReverseItem(stored, Reversal::kDelete, Day(1994, 3, 12), texts_, nullptr).ToString());
  EXPECT_EQ(cleared, DataFiles());
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

TEST_F(RegisterTest, DeletedCategoryIsPassedOverButALockedOneFailsTheVoid) {
  HistoryRecord check = PrintedCheckOfLastMonth();
  // A category deleted since the payment.
  HistoryRecord stored = check;
  ASSERT_EQ(0, READHST(&stored, 0));
  // No category of this name exists, so the 20.00 share has nowhere to go back to. The void passes
  // over it, whereas a new entry naming a missing category fails.
  SetText(stored.splits[1].splitCategory, "Closed");
  ++stored.changeCount;
  ASSERT_EQ(0, UPDATEHST(&stored, 1));
  StartMultiUser();
  {
    // Holds the category until the end of this block. The void after the block needs it released,
    // so the scope must not be widened.
    CategoryLockHolder peer(dir_, "Groceries");
    // Without the lock the void would succeed and the test would say nothing about a locked
    // category.
    ASSERT_TRUE(peer.holding());
    const auto before = DataFiles();
    ClearBoxes();
    // The status -1 tells a locked category from a missing one, which is read with status 1.
    // Passing over a locked one would leave its total wrong, so the whole void fails.
    EXPECT_EQ("failed read category 'Groceries' (-1)",
              ReverseItem(stored, Reversal::kVoid, Day(1994, 3, 12), texts_, nullptr).ToString());
    EXPECT_EQ(before, DataFiles());
    ClearBoxes();
  }
  // The same copy is used again and is not stale, which confirms that the failed attempt left the
  // item's change count alone.
  ASSERT_EQ("ok",
            ReverseItem(stored, Reversal::kVoid, Day(1994, 3, 12), texts_, nullptr).ToString());
  EXPECT_EQ(-9500, Cents(GetCategory("Groceries").thisMonthTotal));
  // The void must not create the missing category in order to book the share.
  EXPECT_FALSE(CategoryExists("Closed"));
}

TEST_F(RegisterTest, ReversalFailingPartWayLeavesEveryFileAsItWas) {
  HistoryRecord check = PrintedCheckOfLastMonth();
  // The bank is moved before the company, which is gone.
  CompanyRecord company = GetCompany(kCompany);
  // A company that is gone fails the reversal, unlike a missing category. As the bank comes first,
  // the unchanged files show that its move was undone.
  ASSERT_EQ(0, READVEN(&company, 0));
  ASSERT_EQ(0, DELETEVEN(&company));
  const auto before = DataFiles();
  EXPECT_EQ("failed read company 'Acme Power' (1)",
            ReverseItem(check, Reversal::kVoid, Day(1994, 3, 12), texts_, nullptr).ToString());
  EXPECT_EQ(before, DataFiles());
}

// ---- Corrections ------------------------------------------------------------------------------

TEST_F(RegisterTest, CorrectionsMoveTheDifference) {
  // A corrected item must end with the same totals as if the new amount had been entered at once.
  // Deposit 100.00 to 120.00: balance 500.00 + 120.00 = 620.00, deposits 30.00 + 120.00 = 150.00.
  // Check 40.00 to 30.00: balance 470.00, Groceries 5.00 + 30.00 = 35.00.
  struct Case {
    const char* name;
    RegisterEntry entry;
    Amount newAmount;
    bool changeSplits;
    std::initializer_list<Slot> newSlots;
    long balance, checks, withdrawals, deposits;
    long groceries, household, salary;
  };
  const Case cases[] = {
      {"deposit raised",
       Entry(RegisterEntryKind::kDeposit, 100.00, {{"Salary", 100.00}}),
       120.00,
       false,
       {},
       62000,
       1000,
       2000,
       15000,
       500,
       0,
       12000},
      {"check lowered",
       Entry(RegisterEntryKind::kCheck, 40.00, {{"Groceries", 40.00}}),
       30.00,
       false,
       {},
       47000,
       4000,
       2000,
       3000,
       3500,
       0,
       0},
      {"withdrawal moved to two categories",
       Entry(RegisterEntryKind::kWithdrawal, 60.00, {{"Groceries", 60.00}}),
       70.00,
       true,
       {{"Groceries", 20.00}, {"Household", 50.00}},
       43000,
       1000,
       9000,
       3000,
       2500,
       5000,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    const HistoryRecord item = Enter(c.entry);
    Correction correction;
    correction.shown = item;
    correction.amount = c.newAmount;
    correction.payeeName = "Corrected payee";
    correction.description = "Fixed";
    // Off in the first two rows, where the single split takes on the new amount by itself. In the
    // third row the old 60.00 leaves Groceries, then 20.00 and 50.00 are charged: 5.00 + 20.00 =
    // 25.00 and 50.00.
    correction.changeSplits = c.changeSplits;
    FillSplits(correction.splits, c.newSlots);
    correction.today = Day(1994, 3, 14);
    HistoryRecord after{};
    ASSERT_EQ("ok", CorrectItem(correction, texts_, &after).ToString());
    const BankRecord bank = GetBank(kBankId);
    EXPECT_EQ(c.balance, Cents(bank.balance));
    EXPECT_EQ(c.checks, Cents(bank.checksThisMonth));
    EXPECT_EQ(c.withdrawals, Cents(bank.withdrawalsThisMonth));
    EXPECT_EQ(c.deposits, Cents(bank.depositsThisMonth));
    EXPECT_EQ("Corrected payee", Text(bank.lastActivityName));
    // The activity shows the full corrected amount, not the difference that moved the totals.
    EXPECT_EQ(Cents(c.newAmount), Cents(bank.lastActivityAmount));
    EXPECT_EQ(c.groceries, Cents(GetCategory("Groceries").thisMonthTotal));
    EXPECT_EQ(c.household, Cents(GetCategory("Household").thisMonthTotal));
    EXPECT_EQ(c.salary, Cents(GetCategory("Salary").thisMonthTotal));
    const std::vector<HistoryRecord> items = AllItems();
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(Bytes(after), Bytes(items[0]));
    EXPECT_EQ(Cents(c.newAmount), Cents(items[0].amount));
    EXPECT_EQ("Corrected payee", Text(items[0].payeeName));
    EXPECT_EQ("Fixed", Text(items[0].description));
    // Added over all slots, so a share left behind in a slot no longer used would show.
    Amount slots = 0;
    for (const CategorySplit& split : items[0].splits) slots += split.splitAmount;
    EXPECT_EQ(Cents(c.newAmount), Cents(slots));
  }
}

TEST_F(RegisterTest, CorrectionRefusalsWriteNothing) {
  const HistoryRecord split = Enter(
      Entry(RegisterEntryKind::kWithdrawal, 60.00, {{"Groceries", 40.00}, {"Household", 20.00}}));
  const HistoryRecord printed = PrintedCheckOfLastMonth();
  // Leaves the splits unchanged, which matters for the item with two of them.
  const auto correct = [&](const HistoryRecord& item, Amount amount, std::string payee = "Payee") {
    Correction correction;
    correction.shown = item;
    correction.amount = amount;
    correction.payeeName = payee;
    correction.today = Day(1994, 3, 14);
    return CorrectItem(correction, texts_, nullptr).ToString();
  };
  const auto before = DataFiles();
  // A printed check cannot be corrected, even with an amount and a payee that would do for other
  // items.
  EXPECT_EQ("refused 9375", correct(printed, 10.00));
  EXPECT_EQ("refused 9393", correct(split, 0));
  EXPECT_EQ("refused 9394", correct(split, 60.00, ""));
  // With two splits the extra 10.00 could belong to either category, so a new amount needs new
  // splits.
  EXPECT_EQ("refused 9396", correct(split, 70.00));
  // Balance 440.00 after the withdrawal: 440.00 + the old 60.00 may be taken, a cent more not.
  Correction changed;
  changed.shown = split;
  changed.amount = 500.01;
  changed.payeeName = "Payee";
  changed.changeSplits = true;
  FillSplits(changed.splits, {{"Groceries", 500.01}});
  // The splits agree with the amount here, which leaves the balance as the cause. With splits of
  // 500.00 against 500.01 the answer turns into 9283, so the splits are checked before the
  // balance.
  EXPECT_EQ("refused 9395", CorrectItem(changed, texts_, nullptr).ToString());
  FillSplits(changed.splits, {{"Groceries", 500.00}});
  EXPECT_EQ("refused 9283", CorrectItem(changed, texts_, nullptr).ToString());
  EXPECT_EQ(before, DataFiles());
  changed.amount = 500.00;
  EXPECT_EQ("ok", CorrectItem(changed, texts_, nullptr).ToString());
  // 440.00 + 60.00 - 500.00 = 0: an item's own old amount counts as available when it is
  // corrected.
  EXPECT_EQ(0, Cents(GetBank(kBankId).balance));
}

// The amount stays 60.00 and just the categories change, from Groceries to Household and the
// missing "Gone". The files must show Groceries still charged and Household untouched.
TEST_F(RegisterTest, CorrectionFailingPartWayLeavesEveryFileAsItWas) {
  const HistoryRecord item =
      Enter(Entry(RegisterEntryKind::kWithdrawal, 60.00, {{"Groceries", 60.00}}));
  Correction correction;
  correction.shown = item;
  correction.amount = 60.00;
  correction.payeeName = "Payee";
  correction.changeSplits = true;
  FillSplits(correction.splits, {{"Household", 30.00}, {"Gone", 30.00}});
  correction.today = Day(1994, 3, 14);
  const auto before = DataFiles();
  const PostingResult result = CorrectItem(correction, texts_, nullptr);
  EXPECT_EQ("failed read category 'Gone' (1)", result.ToString());
  EXPECT_EQ(9392, result.notPostedText());
  EXPECT_EQ(before, DataFiles());
}

// The first flag of MarkItemCleared is the mark to set, the second whether a stale copy is
// refused. Marking raises the item's change count by one but leaves the bank record identical.
TEST_F(RegisterTest, ClearedMarkMovesNoFiguresAndRefusesAStaleCopy) {
  HistoryRecord check = PrintedCheckOfLastMonth();
  HistoryRecord loaded = check;
  ASSERT_EQ(0, READHST(&loaded, 0));
  const auto bank = Bytes(GetBank(kBankId));

  HistoryRecord after{};
  ASSERT_TRUE(MarkItemCleared(loaded, true, true, &after).ok());
  HistoryRecord stored = check;
  ASSERT_EQ(0, READHST(&stored, 0));
  EXPECT_EQ(1, stored.cleared);
  EXPECT_EQ(loaded.changeCount + 1, stored.changeCount);
  EXPECT_EQ(Bytes(stored), Bytes(after));
  EXPECT_EQ(bank, Bytes(GetBank(kBankId)));

  // The copy loaded before the change is stale for the detail, not for the uncleared list, which
  // reads the item afresh.
  const auto files = DataFiles();
  const PostingResult stale = MarkItemCleared(loaded, false, true, nullptr);
  EXPECT_EQ(9173, stale.messageText());
  EXPECT_EQ(files, DataFiles());
  // The same outdated copy is accepted once the second flag is off, and the mark is taken away
  // again.
  ASSERT_TRUE(MarkItemCleared(loaded, false, false, nullptr).ok());
  ASSERT_EQ(0, READHST(&stored, 0));
  EXPECT_EQ(0, stored.cleared);
}

}  // namespace
}  // namespace vortest
