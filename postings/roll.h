// The roll of the statistical totals: this month's totals become last month's (and, on a yearly
// roll, this year's become last year's) in the category, company and bank account files, all or
// nothing, in one store transaction. No widgets: the roll dialog shows what a failure names.
#ifndef ORVANA_POSTINGS_ROLL_H
#define ORVANA_POSTINGS_ROLL_H

#include <cstdint>
#include <string>

#include "store/voriobt.h"

namespace vor::postings {

// Which files a roll takes, and whether it also rolls the yearly totals.
struct RollChoice {
  bool categories = false;
  bool companies = false;
  bool bankAccounts = false;
  bool yearly = false;
};

// The file a failed roll was working on when it stopped.
enum class RollFile : uint8_t {
  kNone,          // nothing failed
  kCategories,    // "CAT0300.DAT"
  kCompanies,     // "VEN0300.DAT"
  kBankAccounts,  // "BNK0300.DAT"
};

// The step that failed.
enum class RollStep : uint8_t {
  kNone,    // nothing failed
  kBegin,   // the store transaction could not begin: another one is active (a table lock, the
            // Pay Bills window) or the record manager refused; the file is the first one chosen
  kStart,   // the walk of the file could not start
  kNext,    // the walk could not go on after the record named by key
  kUpdate,  // the record named by key could not be rewritten (locked by another copy, ...)
  kCommit,  // the commit failed; the file is the last one chosen
};

// What a roll did. ok() or not, no file keeps a rolled record unless every chosen record was
// rolled and committed: a failure leaves every file as it was before the roll.
struct [[nodiscard]] RollResult {
  RollFile failedFile = RollFile::kNone;
  RollStep failedStep = RollStep::kNone;
  // The key of the record of kNext and kUpdate as the messages show it: the category or company
  // name, the bank id as decimal text ("3"). Empty for the other steps.
  std::string key;
  // The store's result or the record manager's status of the failed step (-1 after the store's
  // own box); 0 on success.
  int16_t status = 0;
  // Records rolled per file; all 0 after a failure, since none of them was kept.
  int categoriesRolled = 0;
  int companiesRolled = 0;
  int bankAccountsRolled = 0;

  bool ok() const { return failedStep == RollStep::kNone; }
};

// The moves of one record: each last-period total takes its this-period total, which becomes 0;
// the monthly totals always, the yearly ones only with yearly. changeCount one more. No other field
// changes (balances, check numbers, latest activity, budgets, due and disputed totals, statement).
//   category, company: lastMonthTotal = thisMonthTotal; yearly: lastYearTotal = thisYearTotal.
//   bank account: checks, withdrawals and deposits last month = this month; yearly: service
//   charges, miscellaneous charges and interest last year = this year.
void RollCategoryTotals(CategoryRecord& category, bool yearly);
void RollCompanyTotals(CompanyRecord& company, bool yearly);
void RollBankTotals(BankRecord& bank, bool yearly);

// Rolls the chosen files, category, then company, then bank account, each walked in key order
// from its first record, every record updated; an empty file is skipped. The files must be open
// and no store transaction active. The whole roll is one store transaction: the first failure
// abandons it, so every file is as it was before, and the result names the file, the step and the
// record's key. The store's exports show their own box for a failed start, walk or update; the
// begin and commit show none. A choice of no file does nothing and succeeds. Writes no setting and
// sends no hint: that is the caller's part.
RollResult RollStatisticalTotals(const RollChoice& choice);

// The zero-based month (0 = January) the roll dialog proposes the yearly roll in: a new year's
// first roll moves the yearly totals too.
inline constexpr int kYearlyRollMonth = 0;
// Whether a roll in month0 (0 to 11, today's month minus 1) proposes the yearly roll.
constexpr bool ProposesYearlyRoll(int month0) { return month0 == kYearlyRollMonth; }

// Whether a roll now, in month0, would be the second of the month: the last successful roll
// (lastRoll, the "LastRoll" setting: its zero-based month, or a negative value when none is
// recorded) was made in the same month. A second roll moves the totals gathered since the first one
// over last month's, so the dialog asks before it.
constexpr bool RolledInMonth(int lastRoll, int month0) {
  return lastRoll >= 0 && lastRoll == month0;
}

}  // namespace vor::postings

#endif  // ORVANA_POSTINGS_ROLL_H
