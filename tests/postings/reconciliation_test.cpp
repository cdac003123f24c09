// reconciliation_test.cpp: a reconciled statement on the bank record, its charges and interest in
// the yearly totals and, on request, in the balance and the history file as cleared items; a
// failure part-way leaves every data file as it was.
#include "postings/reconciliation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postings_fixture.h"

namespace vortest {
namespace {

using vor::postings::PostingResult;
using vor::postings::ReconcileStatement;
using vor::postings::Statement;

constexpr int16_t kBankId = 2;

// The opening figures differ from one another, so an amount added to the wrong field shows up. The
// expectations below are sums counted from them, such as 10.00 + 5.00 = 15.00 for the year's
// service charges; changing a figure here means recalculating those.
class ReconciliationTest : public PostingsFixture {
 protected:
  void SetUp() override {
    PostingsFixture::SetUp();
    BankRecord bank = Bank(kBankId);
    bank.balance = 800.00;
    bank.serviceChargesThisYear = 10.00;
    bank.miscChargesThisYear = 1.00;
    bank.interestThisYear = 2.00;
    bank.withdrawalsThisMonth = 30.00;
    bank.depositsThisMonth = 40.00;
    Put(bank);
    PutCategory("Bank fees", 2, 0, 0);
    ClearBoxes();
  }

  // The flag decides whether charges and interest become history items and move the balance; the
  // yearly totals take them either way. The statement day and today lie in different months, so an
  // item's date cannot be mistaken for the date it was entered.
  Statement TypedStatement(bool post) {
    Statement statement;
    statement.bankId = kBankId;
    statement.date = Day(1994, 2, 28);
    statement.balance = 790.00;
    statement.serviceCharges = 5.00;
    statement.miscCharges = 0;
    statement.interestEarned = 1.25;
    statement.updateChargesAndInterest = post;
    statement.today = Day(1994, 3, 4);
    return statement;
  }
};

TEST_F(ReconciliationTest, StatementFiguresAndItsItems) {
  // Balances and item amounts are in cents. Posted, the balance is 800.00 - 5.00 + 1.25 = 796.25;
  // only counted, it stays 800.00. Forced, the adjusted balance of 777.77 replaces that sum, yet
  // the same two items are written. The misc charge of 0 yields no item.
  struct Case {
    const char* name;
    bool post;
    bool forced;
    long balance;
    std::vector<std::string> items;  // "type payee amount"
  };
  const Case cases[] = {
      {"charges and interest posted",
       true,
       false,
       79625,
       {"5 Service Charge 500", "9 Interest Earned 125"}},
      {"charges and interest only counted", false, false, 80000, {}},
      {"forced in balance", true, true, 77777, {"5 Service Charge 500", "9 Interest Earned 125"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected figures are absolute, so a row must not start from what the row before it left
    // behind.
    Fresh();
    Statement statement = TypedStatement(c.post);
    statement.forced = c.forced;
    statement.adjustedBalance = 777.77;
    std::vector<HistoryRecord> written;
    ASSERT_EQ("ok", ReconcileStatement(statement, texts_, &written).ToString());
    const BankRecord bank = GetBank(kBankId);
    EXPECT_EQ(c.balance, Cents(bank.balance));
    // The same in all three rows, posted or not: 10.00 + 5.00 = 15.00, 1.00 + 0 = 1.00 and 2.00 +
    // 1.25 = 3.25.
    EXPECT_EQ(1500, Cents(bank.serviceChargesThisYear));
    EXPECT_EQ(100, Cents(bank.miscChargesThisYear));
    EXPECT_EQ(325, Cents(bank.interestThisYear));
    EXPECT_EQ(3000, Cents(bank.withdrawalsThisMonth)) << "statement items are no withdrawals";
    EXPECT_EQ(4000, Cents(bank.depositsThisMonth));
    EXPECT_EQ(Day(1994, 2, 28), bank.statementDate);
    EXPECT_EQ(79000, Cents(bank.statementBalance));
    EXPECT_EQ(500, Cents(bank.statementServiceCharges));
    EXPECT_EQ(0, Cents(bank.statementMiscCharges));
    EXPECT_EQ(125, Cents(bank.statementInterest));
    EXPECT_EQ(2, bank.changeCount);
    // The items carry "No Category", so the existing fee category gets no share of the service
    // charge.
    EXPECT_EQ(0, Cents(GetCategory("Bank fees").thisMonthTotal));
    std::vector<std::string> items;
    const std::vector<HistoryRecord> stored = AllItems();
    for (const HistoryRecord& item : stored) {
      items.push_back(std::to_string(item.itemType) + " " + Text(item.payeeName) + " " +
                      std::to_string(Cents(item.amount)));
      EXPECT_EQ(Day(1994, 2, 28), item.itemDate);
      EXPECT_EQ(kBankId, item.bankId);
      EXPECT_EQ(0, item.checkNumber);
      EXPECT_EQ("", Text(item.checkKey));
      EXPECT_EQ(Day(1994, 3, 4), item.enteredDate);
      EXPECT_EQ("Statement 02/28/1994", Text(item.description));
      EXPECT_EQ(1, item.cleared);
      EXPECT_EQ("No Category", Text(item.splits[0].splitCategory));
      EXPECT_EQ(Cents(item.amount), Cents(item.splits[0].splitAmount));
    }
    EXPECT_EQ(c.items, items);
    // The sizes are asserted first because the loop indexes both lists. In the unposted row both
    // must be empty.
    ASSERT_EQ(stored.size(), written.size());
    for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(Bytes(stored[i]), Bytes(written[i]));
  }
}

// A negative balance is stored as -2550 cents, neither refused nor made positive. A null list of
// written items is accepted.
TEST_F(ReconciliationTest, OverdrawnStatementKeepsItsSign) {
  Statement statement = TypedStatement(false);
  statement.balance = -25.50;
  ASSERT_EQ("ok", ReconcileStatement(statement, texts_, nullptr).ToString());
  EXPECT_EQ(-2550, Cents(GetBank(kBankId).statementBalance));
}

TEST_F(ReconciliationTest, RefusalsWriteNothing) {
  // The statements ask for posting, so a refusal that came too late would show as a changed file.
  // Bank 0 and date 0 stand for a field left blank.
  const auto before = DataFiles();
  Statement noBank = TypedStatement(true);
  noBank.bankId = 0;
  EXPECT_EQ("refused 9315", ReconcileStatement(noBank, texts_, nullptr).ToString());
  Statement noDate = TypedStatement(true);
  noDate.date = 0;
  EXPECT_EQ("refused 9459", ReconcileStatement(noDate, texts_, nullptr).ToString());
  EXPECT_EQ(before, DataFiles());
}

TEST_F(ReconciliationTest, ItemThatCannotBeWrittenLeavesTheBankUnreconciled) {
  // Ninety-nine interest items of the statement's day take every sequence of its key; the bank
  // record and the service charge item come first.
  for (int16_t sequence = 1; sequence <= 99; ++sequence) {
    HistoryRecord item = History(Day(1994, 2, 28), kBankId, 0, 9, sequence);
    SetText(item.payeeName, "Interest Earned");
    item.amount = 0.01;
    Put(item);
  }
  // Taken after the ninety-nine items are stored, so the comparison at the end covers just what
  // the failed reconciliation did.
  const auto before = DataFiles();
  const PostingResult result = ReconcileStatement(TypedStatement(true), texts_, nullptr);
  EXPECT_EQ("failed write history 'Interest Earned' (1)", result.ToString());
  EXPECT_EQ(9171, result.messageText());
  EXPECT_EQ(9163, result.fileText());
  EXPECT_EQ(9454, result.notPostedText());
  EXPECT_EQ(before, DataFiles());
}

// A bank id that is not 0 but has no record is a failed read naming the id, not a refusal like the
// blank id.
TEST_F(ReconciliationTest, MissingBankFailsWithItsId) {
  Statement statement = TypedStatement(true);
  statement.bankId = 7;
  const PostingResult result = ReconcileStatement(statement, texts_, nullptr);
  EXPECT_EQ("failed read bank '7' (1)", result.ToString());
  EXPECT_EQ(9160, result.fileText());
}

}  // namespace
}  // namespace vortest
