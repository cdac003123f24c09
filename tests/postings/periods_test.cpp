// periods_test.cpp: the period arithmetic every posting shares: totals to the cent, this month and
// this year together, the bank figure each item type moves, and where a dated amount lands.
#include "postings/postings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "postings_fixture.h"

namespace vortest {
namespace {

using namespace vor::postings;

TEST(AmountsTest, ComparisonsAndSumsAreToTheCent) {
  EXPECT_EQ(0.3, AddCents(0.1, 0.2));
  EXPECT_EQ(0.0, RoundToCent(-0.004));
  EXPECT_FALSE(std::signbit(RoundToCent(-0.004)));
  EXPECT_TRUE(AmountsEqual(100.0, 99.999));
  EXPECT_FALSE(AmountsEqual(100.0, 99.99));
  EXPECT_TRUE(AmountIsZero(-0.001));
  EXPECT_TRUE(AmountGreater(110.01, 110.0));
  EXPECT_FALSE(AmountGreater(110.004, 110.0));
  // A long run of cents stays exact.
  Amount total = 0;
  for (int i = 0; i < 1000; ++i) total = AddCents(total, 0.01);
  EXPECT_EQ(10.0, total);
}

TEST(AmountsTest, AvailableFundsCountTheOverdraftOnlyWhenAllowed) {
  BankRecord bank = Bank(1);
  bank.balance = 60.00;
  bank.maxOverdraft = 50.00;
  EXPECT_EQ(60.00, AvailableFunds(bank));
  bank.overdraftAllowed = 1;
  EXPECT_EQ(110.00, AvailableFunds(bank));
}

TEST(PeriodsTest, PostingMovesThisMonthAndThisYearOnly) {
  CategoryRecord category = Category("Rent");
  category.thisMonthTotal = 10.10;
  category.lastMonthTotal = 7.00;
  category.thisYearTotal = 20.20;
  category.lastYearTotal = 9.00;
  PostToPeriods(category, {"Landlord", 0.1 + 0.2, 730000, 2, 1043});
  EXPECT_EQ(10.40, category.thisMonthTotal);
  EXPECT_EQ(20.50, category.thisYearTotal);
  EXPECT_EQ(7.00, category.lastMonthTotal);
  EXPECT_EQ(9.00, category.lastYearTotal);
  EXPECT_EQ("Landlord", Text(category.lastActivityName));
  EXPECT_EQ(0.30, category.lastActivityAmount);
  EXPECT_EQ(730000, category.lastActivityDate);
  EXPECT_EQ(2, category.lastActivityBankId);
  EXPECT_EQ(1043, category.lastActivityCheckNumber);
  EXPECT_EQ(1, category.changeCount) << "the update counts the change, not the arithmetic";
  CountChange(category);
  EXPECT_EQ(2, category.changeCount);
  category.changeCount = 32767;
  CountChange(category);
  EXPECT_EQ(-32768, category.changeCount);
}

TEST(PeriodsTest, EachItemTypeMovesItsBankFigure) {
  const struct {
    int16_t itemType;
    long balance, checks, withdrawals, deposits;
  } cases[] = {
      {1, 8000, 2000, 0, 0}, {2, 8000, 2000, 0, 0}, {3, 10000, 0, 0, 0},
      {4, 8000, 0, 2000, 0}, {5, 8000, 0, 2000, 0}, {9, 12000, 0, 0, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.itemType);
    BankRecord bank = Bank(1);
    bank.balance = 100.00;
    PostToBank(bank, c.itemType, 20.00);
    EXPECT_EQ(c.balance, Cents(bank.balance));
    EXPECT_EQ(c.checks, Cents(bank.checksThisMonth));
    EXPECT_EQ(c.withdrawals, Cents(bank.withdrawalsThisMonth));
    EXPECT_EQ(c.deposits, Cents(bank.depositsThisMonth));
    // The negative amount takes it all back.
    PostToBank(bank, c.itemType, -20.00);
    EXPECT_EQ(10000, Cents(bank.balance));
    EXPECT_EQ(0, Cents(bank.checksThisMonth) + Cents(bank.withdrawalsThisMonth) +
                     Cents(bank.depositsThisMonth));
  }
}

TEST(PeriodsTest, DatedAmountsLandWhereTheRollsHaveLeftThem) {
  const DayNumber asOf = Day(1994, 1, 15);
  const struct {
    const char* name;
    DayNumber day;
    long thisMonth, lastMonth, thisYear, lastYear;
  } cases[] = {
      {"this month", Day(1994, 1, 1), 500, 0, 500, 0},
      {"last month, last year", Day(1993, 12, 31), 0, 500, 0, 500},
      {"two months ago", Day(1993, 11, 30), 0, 0, 0, 500},
      {"two years ago", Day(1992, 1, 15), 0, 0, 0, 0},
      {"after the day", Day(1994, 2, 1), 0, 0, 0, 0},
      {"no date", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CompanyRecord company = Company("Acme");
    AddDatedToPeriods(asOf, c.day, 5.00, company);
    EXPECT_EQ(c.thisMonth, Cents(company.thisMonthTotal));
    EXPECT_EQ(c.lastMonth, Cents(company.lastMonthTotal));
    EXPECT_EQ(c.thisYear, Cents(company.thisYearTotal));
    EXPECT_EQ(c.lastYear, Cents(company.lastYearTotal));
  }
  BankRecord bank = Bank(1);
  PostDatedToBank(asOf, Day(1993, 12, 20), bank, 9, 40.00);
  PostDatedToBank(asOf, Day(1993, 10, 20), bank, 9, 1.00);
  EXPECT_EQ(4100, Cents(bank.balance)) << "the balance takes every item";
  EXPECT_EQ(4000, Cents(bank.depositsLastMonth));
  EXPECT_EQ(0, Cents(bank.depositsThisMonth));
}

TEST(PeriodsTest, SummaryAddsEveryTotalAndTheBudgetsOnRequest) {
  CategoryRecord summary = Category("All");
  CategoryRecord detail = Category("Rent");
  detail.thisMonthTotal = 0.1;
  detail.lastMonthTotal = 0.2;
  detail.thisYearTotal = 1.1;
  detail.lastYearTotal = 2.2;
  detail.monthlyBudget = 100.00;
  detail.yearlyBudget = 1200.00;
  AddStatistics(summary, detail, false);
  AddStatistics(summary, detail, true);
  EXPECT_EQ(0.2, summary.thisMonthTotal);
  EXPECT_EQ(0.4, summary.lastMonthTotal);
  EXPECT_EQ(2.2, summary.thisYearTotal);
  EXPECT_EQ(4.4, summary.lastYearTotal);
  EXPECT_EQ(100.00, summary.monthlyBudget);
  EXPECT_EQ(1200.00, summary.yearlyBudget);
}

}  // namespace
}  // namespace vortest
