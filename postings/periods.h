// Period arithmetic: how a posting moves the statistics of a category, a company and a bank
// account (this month and this year together, the latest activity, changeCount), and, for a
// history laid out over past months, in which period a dated amount lands once the rolls since
// have moved it. Every total is kept to the cent.
#ifndef ORVANA_POSTINGS_PERIODS_H
#define ORVANA_POSTINGS_PERIODS_H

#include <cstdint>
#include <optional>
#include <string_view>

#include "postings/amounts.h"
#include "voriobt.h"

namespace vor::postings {

// Kinds of history item (HistoryRecord::itemType).
inline constexpr int16_t kItemPrintedCheck = 1;  // the check run; also already paid by check
inline constexpr int16_t kItemManualCheck = 2;   // entered in the register
inline constexpr int16_t kItemCashPayment = 3;   // already paid in cash: no bank
inline constexpr int16_t kItemTransfer = 4;      // a bill paid by bank transfer
inline constexpr int16_t kItemWithdrawal = 5;    // a withdrawal, a statement's charges
inline constexpr int16_t kItemDeposit = 9;       // a deposit, a statement's interest

// Records that carry the four period totals: CategoryRecord and CompanyRecord.
template <typename Record>
concept PeriodTotals = requires(Record record) {
  record.thisMonthTotal;
  record.lastMonthTotal;
  record.thisYearTotal;
  record.lastYearTotal;
};

// The latest activity a posting records. A reversal gives the negative amount.
struct Activity {
  std::string_view name;    // payee, or "Voided", "Deleted", "Corrected"; companies keep none
  Amount amount = 0;        // the share or amount of the posting
  DayNumber date = 0;       // the day of the posting
  int16_t bankId = 0;       // 0 = cash; bank records keep none
  int32_t checkNumber = 0;  // 0 = none
};

// Adds amount (negative for a reversal) to this month's and this year's totals, each to the cent.
// Postings never touch the last-month and last-year totals: only the roll moves them.
template <PeriodTotals Record>
void AddToThisPeriods(Record& record, Amount amount) {
  record.thisMonthTotal = AddCents(record.thisMonthTotal, amount);
  record.thisYearTotal = AddCents(record.thisYearTotal, amount);
}

// The latest-activity fields of each record from activity (the name cut to 30 characters).
void SetLastActivity(CategoryRecord& category, const Activity& activity);
void SetLastActivity(CompanyRecord& company, const Activity& activity);
void SetLastActivity(BankRecord& bank, const Activity& activity);

// A posting to a category or a company: AddToThisPeriods by activity.amount and SetLastActivity.
// changeCount is left to the caller's update.
template <PeriodTotals Record>
void PostToPeriods(Record& record, const Activity& activity) {
  AddToThisPeriods(record, activity.amount);
  SetLastActivity(record, activity);
}

// One more change of the record, made before every update (a 16-bit counter that wraps).
template <typename Record>
void CountChange(Record& record) {
  record.changeCount = static_cast<int16_t>(static_cast<uint16_t>(record.changeCount) + 1u);
}

// The monthly bank total an item type moves: checks for 1 and 2, withdrawals for 4 and 5 (bank
// transfers are withdrawals), deposits for 9, none for cash payments and anything else.
enum class BankTotal { kNone, kChecks, kWithdrawals, kDeposits };
[[nodiscard]] BankTotal BankTotalOf(int16_t itemType);

// How an item of the type moves the balance: +1 for a deposit, -1 for checks, transfers and
// withdrawals, 0 for any other type.
[[nodiscard]] int BalanceSign(int16_t itemType);

// An item of itemType and amount posted to its bank (a negative amount reverses it): the balance
// by BalanceSign times amount and the type's this-month total by amount, each to the cent. The
// latest activity and the high check numbers are left to the caller.
void PostToBank(BankRecord& bank, int16_t itemType, Amount amount);

// ---- Dated amounts, for a history laid out over past months ------------------------------------

// The number of months from day's month to asOf's month (0 the same month, 1 the month before, a
// negative number for a later month); nullopt when either day does not decode.
[[nodiscard]] std::optional<int> MonthsBefore(DayNumber asOf, DayNumber day);
// The same in years.
[[nodiscard]] std::optional<int> YearsBefore(DayNumber asOf, DayNumber day);

// An amount posted on day, as the monthly rolls up to asOf have left it: in thisMonth when day is
// in asOf's month, in lastMonth when it is in the month before, in neither otherwise (rolled out,
// after asOf, or not a date). Each to the cent.
void AddDatedToMonths(DayNumber asOf, DayNumber day, Amount amount, Amount& thisMonth,
                      Amount& lastMonth);
// The same for years.
void AddDatedToYears(DayNumber asOf, DayNumber day, Amount amount, Amount& thisYear,
                     Amount& lastYear);

// Both of the above on the four totals of a category or company.
template <PeriodTotals Record>
void AddDatedToPeriods(DayNumber asOf, DayNumber day, Amount amount, Record& record) {
  AddDatedToMonths(asOf, day, amount, record.thisMonthTotal, record.lastMonthTotal);
  AddDatedToYears(asOf, day, amount, record.thisYearTotal, record.lastYearTotal);
}

// PostToBank for an item posted on day as the rolls up to asOf have left it: the balance always,
// the type's monthly total in this month or last month by AddDatedToMonths.
void PostDatedToBank(DayNumber asOf, DayNumber day, BankRecord& bank, int16_t itemType,
                     Amount amount);

// ---- Summaries
// ------------------------------------------------------------------------------------

// Adds the four totals of detail to summary, and both budgets when withBudgets, each to the cent.
void AddStatistics(CategoryRecord& summary, const CategoryRecord& detail, bool withBudgets);

}  // namespace vor::postings

#endif  // ORVANA_POSTINGS_PERIODS_H
