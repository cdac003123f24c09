// The roll of the statistical totals over the category, company and bank account files.
#include "postings/roll.h"

#include <cstring>

#include "store/transaction.h"

namespace vor::postings {
namespace {

// One move of a roll: the last-period total takes the this-period total, which starts again at
// zero. The yearly moves are made only on a yearly roll.
template <typename Record>
struct TotalMove {
  Amount Record::*thisPeriod;
  Amount Record::*lastPeriod;
  bool yearly;
};

template <typename Record, size_t Count>
void RollTotals(Record& record, const TotalMove<Record> (&moves)[Count], bool yearly) {
  for (const TotalMove<Record>& move : moves) {
    if (move.yearly && !yearly) continue;
    record.*move.lastPeriod = record.*move.thisPeriod;
    record.*move.thisPeriod = 0;
  }
  ++record.changeCount;
}

constexpr TotalMove<CategoryRecord> kCategoryMoves[] = {
    {&CategoryRecord::thisMonthTotal, &CategoryRecord::lastMonthTotal, false},
    {&CategoryRecord::thisYearTotal, &CategoryRecord::lastYearTotal, true},
};
constexpr TotalMove<CompanyRecord> kCompanyMoves[] = {
    {&CompanyRecord::thisMonthTotal, &CompanyRecord::lastMonthTotal, false},
    {&CompanyRecord::thisYearTotal, &CompanyRecord::lastYearTotal, true},
};
constexpr TotalMove<BankRecord> kBankMoves[] = {
    {&BankRecord::checksThisMonth, &BankRecord::checksLastMonth, false},
    {&BankRecord::withdrawalsThisMonth, &BankRecord::withdrawalsLastMonth, false},
    {&BankRecord::depositsThisMonth, &BankRecord::depositsLastMonth, false},
    {&BankRecord::serviceChargesThisYear, &BankRecord::serviceChargesLastYear, true},
    {&BankRecord::miscChargesThisYear, &BankRecord::miscChargesLastYear, true},
    {&BankRecord::interestThisYear, &BankRecord::interestLastYear, true},
};

template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

std::string KeyText(const CategoryRecord& category) { return FieldText(category.name); }
std::string KeyText(const CompanyRecord& company) { return FieldText(company.name); }
std::string KeyText(const BankRecord& bank) { return std::to_string(bank.bankId); }

// The exports of one file the roll walks.
template <typename Record>
struct RolledFile {
  RollFile file;
  int16_t (*start)(Record*, int16_t, int16_t);
  int16_t (*next)(Record*, int16_t, int16_t);
  int16_t (*update)(Record*, int16_t);
  void (*roll)(Record&, bool);
};

const RolledFile<CategoryRecord> kCategories = {RollFile::kCategories, STARTCAT, NEXTCAT, UPDATECAT,
                                                RollCategoryTotals};
const RolledFile<CompanyRecord> kCompanies = {RollFile::kCompanies, STARTVEN, NEXTVEN, UPDATEVEN,
                                              RollCompanyTotals};
const RolledFile<BankRecord> kBankAccounts = {RollFile::kBankAccounts, STARTBNK, NEXTBNK, UPDATEBNK,
                                              RollBankTotals};

void Fail(RollResult& result, RollFile file, RollStep step, int16_t status, std::string key = {}) {
  result.failedFile = file;
  result.failedStep = step;
  result.status = status;
  result.key = std::move(key);
}

// Rolls every record of one file in key order, counting them into *rolled; false after recording
// the failure in result. Each record is rewritten where the walk stands: the store keeps its
// read-ahead across an update that moves no key, so the walk costs no fresh lookup per record.
// The record is read without a lock: the update itself refuses a record another copy holds, and
// the transaction keeps the walk's reads and writes together.
template <typename Record>
bool RollFileRecords(const RolledFile<Record>& file, bool yearly, RollResult& result, int* rolled) {
  Record record;
  std::memset(&record, 0, sizeof record);
  int16_t status = file.start(&record, 0, 0);
  if (status == 2) return true;  // an empty file
  if (status != 0) {
    Fail(result, file.file, RollStep::kStart, status);
    return false;
  }
  for (;;) {
    file.roll(record, yearly);
    // Released at once: the transaction guards the roll, and a record lock kept here
    // (multi-user) would outlive the roll on the last record of the file.
    status = file.update(&record, 1);
    if (status != 0) {
      Fail(result, file.file, RollStep::kUpdate, status, KeyText(record));
      return false;
    }
    ++*rolled;
    const std::string after = KeyText(record);
    status = file.next(&record, 0, 0);
    if (status == 2) return true;
    if (status != 0) {
      Fail(result, file.file, RollStep::kNext, status, after);
      return false;
    }
  }
}

RollFile FirstChosen(const RollChoice& choice) {
  if (choice.categories) return RollFile::kCategories;
  if (choice.companies) return RollFile::kCompanies;
  return RollFile::kBankAccounts;
}

RollFile LastChosen(const RollChoice& choice) {
  if (choice.bankAccounts) return RollFile::kBankAccounts;
  if (choice.companies) return RollFile::kCompanies;
  return RollFile::kCategories;
}

}  // namespace

void RollCategoryTotals(CategoryRecord& category, bool yearly) {
  RollTotals(category, kCategoryMoves, yearly);
}

void RollCompanyTotals(CompanyRecord& company, bool yearly) {
  RollTotals(company, kCompanyMoves, yearly);
}

void RollBankTotals(BankRecord& bank, bool yearly) { RollTotals(bank, kBankMoves, yearly); }

RollResult RollStatisticalTotals(const RollChoice& choice) {
  RollResult result;
  if (!choice.categories && !choice.companies && !choice.bankAccounts) return result;

  store::StoreTransaction transaction;
  if (const int16_t status = transaction.Begin(); status != 0) {
    Fail(result, FirstChosen(choice), RollStep::kBegin, status);
    return result;
  }
  const bool rolled =
      (!choice.categories ||
       RollFileRecords(kCategories, choice.yearly, result, &result.categoriesRolled)) &&
      (!choice.companies ||
       RollFileRecords(kCompanies, choice.yearly, result, &result.companiesRolled)) &&
      (!choice.bankAccounts ||
       RollFileRecords(kBankAccounts, choice.yearly, result, &result.bankAccountsRolled));
  if (rolled) {
    if (const int16_t status = transaction.Commit(); status != 0) {
      Fail(result, LastChosen(choice), RollStep::kCommit, status);
    }
  }
  // A failure anywhere leaves the transaction to be abandoned when it goes out of scope (or the
  // commit abandoned it): nothing of the roll is in any file, and the counts say so.
  if (!result.ok()) {
    result.categoriesRolled = result.companiesRolled = result.bankAccountsRolled = 0;
  }
  return result;
}

}  // namespace vor::postings
