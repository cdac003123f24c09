// Period arithmetic over the typed records.
#include "postings/periods.h"

#include <algorithm>
#include <cstring>

namespace vor::postings {
namespace {

// Moves the totals of category, company and bank records in memory and finds the period a dated
// amount belongs to. An item type goes first through BankTotalOf, and both the balance sign and
// the choice of monthly total follow from its answer. Days go through Decode, and the difference
// in months or years then picks this period, the last one or neither. The functions keep no state
// of their own; reading and storing the records is left to the caller.
template <size_t N>
void SetText(char (&field)[N], std::string_view text) {
  // Clearing the whole field supplies the terminator, since the copy stops at N - 1 characters,
  // and leaves no tail of an older, longer text.
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

struct MonthOfYear {
  int year = 0;
  int month = 0;
};

std::optional<MonthOfYear> Decode(DayNumber day) {
  int16_t month = 0, dayOfMonth = 0, year = 0;
  // Day 0 counts as no date and is turned away before the decoder is called; a nonzero result from
  // it is a failure too.
  if (day == 0 || DATEDECODE(day, &month, &dayOfMonth, &year) != 0) return std::nullopt;
  return MonthOfYear{year, month};
}

Amount* MonthlyTotal(BankRecord& bank, int16_t itemType) {
  switch (BankTotalOf(itemType)) {
    case BankTotal::kChecks:
      return &bank.checksThisMonth;
    case BankTotal::kWithdrawals:
      return &bank.withdrawalsThisMonth;
    case BankTotal::kDeposits:
      return &bank.depositsThisMonth;
    case BankTotal::kNone:
      break;
  }
  return nullptr;
}

Amount* LastMonthTotal(BankRecord& bank, int16_t itemType) {
  switch (BankTotalOf(itemType)) {
    case BankTotal::kChecks:
      return &bank.checksLastMonth;
    case BankTotal::kWithdrawals:
      return &bank.withdrawalsLastMonth;
    case BankTotal::kDeposits:
      return &bank.depositsLastMonth;
    case BankTotal::kNone:
      break;
  }
  return nullptr;
}

}  // namespace

// Overwrites without comparing dates, so the last call wins even when its date is the earlier one.
void SetLastActivity(CategoryRecord& category, const Activity& activity) {
  SetText(category.lastActivityName, activity.name);
  category.lastActivityAmount = RoundToCent(activity.amount);
  category.lastActivityDate = activity.date;
  category.lastActivityBankId = activity.bankId;
  category.lastActivityCheckNumber = activity.checkNumber;
}

void SetLastActivity(CompanyRecord& company, const Activity& activity) {
  company.lastActivityAmount = RoundToCent(activity.amount);
  company.lastActivityDate = activity.date;
  company.lastActivityBankId = activity.bankId;
  company.lastActivityCheckNumber = activity.checkNumber;
}

void SetLastActivity(BankRecord& bank, const Activity& activity) {
  SetText(bank.lastActivityName, activity.name);
  bank.lastActivityAmount = RoundToCent(activity.amount);
  bank.lastActivityDate = activity.date;
  bank.lastActivityCheckNumber = activity.checkNumber;
}

BankTotal BankTotalOf(int16_t itemType) {
  switch (itemType) {
    case kItemPrintedCheck:
    case kItemManualCheck:
      return BankTotal::kChecks;
    case kItemTransfer:
    case kItemWithdrawal:
      return BankTotal::kWithdrawals;
    case kItemDeposit:
      return BankTotal::kDeposits;
    default:
      return BankTotal::kNone;
  }
}

int BalanceSign(int16_t itemType) {
  switch (BankTotalOf(itemType)) {
    case BankTotal::kChecks:
    case BankTotal::kWithdrawals:
      return -1;
    case BankTotal::kDeposits:
      return 1;
    case BankTotal::kNone:
      break;
  }
  return 0;
}

void PostToBank(BankRecord& bank, int16_t itemType, Amount amount) {
  // A check of 25.00 takes a balance of 100.00 to 75.00 and adds 25.00 to checksThisMonth; posting
  // -25.00 undoes both. A cash payment has sign 0 and no total, so nothing moves.
  bank.balance = AddCents(bank.balance, BalanceSign(itemType) * amount);
  if (Amount* total = MonthlyTotal(bank, itemType)) *total = AddCents(*total, amount);
}

std::optional<int> MonthsBefore(DayNumber asOf, DayNumber day) {
  const std::optional<MonthOfYear> reference = Decode(asOf);
  const std::optional<MonthOfYear> date = Decode(day);
  if (!reference || !date) return std::nullopt;
  // For asOf in January 2024 and day in December 2023 this is 24289 - 24288 = 1, so the turn of
  // the year needs no special case.
  return (reference->year * 12 + reference->month) - (date->year * 12 + date->month);
}

std::optional<int> YearsBefore(DayNumber asOf, DayNumber day) {
  const std::optional<MonthOfYear> reference = Decode(asOf);
  const std::optional<MonthOfYear> date = Decode(day);
  if (!reference || !date) return std::nullopt;
  // Calendar years are compared, not elapsed time: 31 December 2023 is one year before 1 January
  // 2024.
  return reference->year - date->year;
}

void AddDatedToMonths(DayNumber asOf, DayNumber day, Amount amount, Amount& thisMonth,
                      Amount& lastMonth) {
  // A later day in asOf's own month would also give 0 months, so it is shut out here.
  if (day > asOf) return;
  const std::optional<int> months = MonthsBefore(asOf, day);
  // An empty optional equals neither 0 nor 1, so a day that does not decode adds nothing.
  if (months == 0) thisMonth = AddCents(thisMonth, amount);
  if (months == 1) lastMonth = AddCents(lastMonth, amount);
}

void AddDatedToYears(DayNumber asOf, DayNumber day, Amount amount, Amount& thisYear,
                     Amount& lastYear) {
  if (day > asOf) return;
  const std::optional<int> years = YearsBefore(asOf, day);
  if (years == 0) thisYear = AddCents(thisYear, amount);
  if (years == 1) lastYear = AddCents(lastYear, amount);
}

void PostDatedToBank(DayNumber asOf, DayNumber day, BankRecord& bank, int16_t itemType,
                     Amount amount) {
  bank.balance = AddCents(bank.balance, BalanceSign(itemType) * amount);
  Amount* thisMonth = MonthlyTotal(bank, itemType);
  Amount* lastMonth = LastMonthTotal(bank, itemType);
  if (thisMonth && lastMonth) AddDatedToMonths(asOf, day, amount, *thisMonth, *lastMonth);
}

// Accumulates, so summary needs its starting totals before the first detail is added; its latest
// activity and changeCount stay as they are.
void AddStatistics(CategoryRecord& summary, const CategoryRecord& detail, bool withBudgets) {
  summary.thisMonthTotal = AddCents(summary.thisMonthTotal, detail.thisMonthTotal);
  summary.lastMonthTotal = AddCents(summary.lastMonthTotal, detail.lastMonthTotal);
  summary.thisYearTotal = AddCents(summary.thisYearTotal, detail.thisYearTotal);
  summary.lastYearTotal = AddCents(summary.lastYearTotal, detail.lastYearTotal);
  if (withBudgets) {
    summary.monthlyBudget = AddCents(summary.monthlyBudget, detail.monthlyBudget);
    summary.yearlyBudget = AddCents(summary.yearlyBudget, detail.yearlyBudget);
  }
}

}  // namespace vor::postings
