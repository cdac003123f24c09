// Rolling the statistical totals: this month's totals become last month's (and, on a yearly roll,
// this year's become last year's) in the category, company and bank account files.
#ifndef ORVANA_MAINTENANCE_ROLL_H
#define ORVANA_MAINTENANCE_ROLL_H

#include "voriobt.h"

class QWidget;

// Which files a roll takes, and whether it also rolls the yearly totals.
struct RollChoice {
  bool categories = false;
  bool companies = false;
  bool bankAccounts = false;
  bool yearly = false;
};

// What a roll did. On failure the files rolled before the failing record keep their rolled
// records (the table transaction commits what was done), so touched* says which files changed.
struct RollResult {
  bool ok = false;
  int categoriesRolled = 0;  // records updated per file
  int companiesRolled = 0;
  int bankAccountsRolled = 0;
  bool touchedCategories() const { return categoriesRolled > 0; }
  bool touchedCompanies() const { return companiesRolled > 0; }
  bool touchedBankAccounts() const { return bankAccountsRolled > 0; }
};

// The moves of one record: last = this, this = 0 for the monthly totals, and with yearly also for
// the yearly ones; changeCount one more. Nothing else of the record changes.
void RollCategoryTotals(CategoryRecord& category, bool yearly);
void RollCompanyTotals(CompanyRecord& company, bool yearly);
void RollBankTotals(BankRecord& bank, bool yearly);

// Rolls the chosen files under the table locks (category, then company, then bank account, which
// the store makes one transaction committed when they are released), walking each file in key
// order and updating every record. The eight files must be open. The first failure ends the roll
// with ok false after the tables are released, showing a file error with the file's text: 9175
// when a table lock is refused, 9178 or 9177 when the walk cannot start or go on, 9168 or 9169
// with the record's key (a bank by its id) when a record cannot be read again or updated. The
// boxes are owned by owner (may be null). A choice of no file does nothing and succeeds. Sends no
// hint and writes no setting: that is the caller's part.
RollResult RollStatisticalTotals(const RollChoice& choice, QWidget* owner = nullptr);

#endif  // ORVANA_MAINTENANCE_ROLL_H
