// The roll of the statistical totals over the category, company and bank account files.
#include "maintenance/roll.h"

#include <QString>
#include <vector>

#include "resources/string_ids.h"
#include "shell/messages.h"
#include "shell/record_text.h"

namespace {

// The exports and texts of one file the roll walks.
template <typename Record>
struct RolledFile {
  int fileText;
  int16_t (*lockTable)();
  int16_t (*unlockTable)();
  int16_t (*start)(Record*, int16_t, int16_t);
  int16_t (*next)(Record*, int16_t, int16_t);
  int16_t (*read)(Record*, int16_t);
  int16_t (*update)(Record*, int16_t);
  void (*roll)(Record&, bool);
  QString (*keyText)(const Record&);
};

QString CategoryKey(const CategoryRecord& category) { return FromRecordText(category.name); }
QString CompanyKey(const CompanyRecord& company) { return FromRecordText(company.name); }
QString BankKey(const BankRecord& bank) { return QString::number(bank.bankId); }

const RolledFile<CategoryRecord> kCategories = {vor::text::kCategoryFileError,
                                                LOCKCATTBL,
                                                UNLOCKCATTBL,
                                                STARTCAT,
                                                NEXTCAT,
                                                READCAT,
                                                UPDATECAT,
                                                RollCategoryTotals,
                                                CategoryKey};
const RolledFile<CompanyRecord> kCompanies = {vor::text::kCompanyFileError,
                                              LOCKVENTBL,
                                              UNLOCKVENTBL,
                                              STARTVEN,
                                              NEXTVEN,
                                              READVEN,
                                              UPDATEVEN,
                                              RollCompanyTotals,
                                              CompanyKey};
const RolledFile<BankRecord> kBankAccounts = {vor::text::kBankFileError,
                                              LOCKBNKTBL,
                                              UNLOCKBNKTBL,
                                              STARTBNK,
                                              NEXTBNK,
                                              READBNK,
                                              UPDATEBNK,
                                              RollBankTotals,
                                              BankKey};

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

// Records read ahead before they are updated (see RollFile).
constexpr size_t kRunLength = 512;

// Rolls every record of one file in key order, counting them into *rolled. False after the
// message of the step that failed.
//
// The file is read in runs: a run of records is walked first and then each is fetched again by
// its key and updated. An update between two steps of the walk would make the store drop what it
// read ahead at every record, so that a roll would cost a read-ahead per record; fetching by key
// costs one lookup. Under the table lock nothing else changes the file meanwhile.
template <typename Record>
bool RollFile(const RolledFile<Record>& file, bool yearly, QWidget* owner, int* rolled) {
  std::vector<Record> run;
  run.reserve(kRunLength);
  Record record{};
  int16_t result = file.start(&record, 0, 0);
  if (result == 2) return true;  // an empty file
  if (result != 0) {
    FileErrorMessage(owner, vor::text::kFileStartError, file.fileText);
    return false;
  }
  while (result == 0) {
    run.clear();
    run.push_back(record);
    while (run.size() < kRunLength && (result = file.next(&record, 0, 0)) == 0) {
      run.push_back(record);
    }
    if (result != 0 && result != 2) {
      FileErrorMessage(owner, vor::text::kFileRepositionError, file.fileText);
      return false;
    }
    const bool more = result == 0;
    for (Record& stored : run) {
      const int16_t found = file.read(&stored, 0);
      if (found == 1) continue;  // gone since it was listed: nothing to roll
      if (found != 0) {
        const QString key = file.keyText(stored);
        FileErrorMessage(owner, vor::text::kFileReadError, file.fileText, &key);
        return false;
      }
      file.roll(stored, yearly);
      // Released at once: the table transaction guards the roll, and a record lock kept here
      // (multi-user) would outlive the roll on the last record of the file.
      if (file.update(&stored, 1) != 0) {
        const QString key = file.keyText(stored);
        FileErrorMessage(owner, vor::text::kFileUpdateError, file.fileText, &key);
        return false;
      }
      ++*rolled;
    }
    if (!more) break;
    // The position is on the run's last record now: the walk goes on after it.
    result = file.next(&record, 0, 0);
    if (result != 0 && result != 2) {
      FileErrorMessage(owner, vor::text::kFileRepositionError, file.fileText);
      return false;
    }
  }
  return true;
}

}  // namespace

void RollCategoryTotals(CategoryRecord& category, bool yearly) {
  RollTotals(category, kCategoryMoves, yearly);
}

void RollCompanyTotals(CompanyRecord& company, bool yearly) {
  RollTotals(company, kCompanyMoves, yearly);
}

void RollBankTotals(BankRecord& bank, bool yearly) { RollTotals(bank, kBankMoves, yearly); }

RollResult RollStatisticalTotals(const RollChoice& choice, QWidget* owner) {
  RollResult outcome;
  std::vector<int16_t (*)()> locked;
  auto releaseTables = [&locked] {
    bool released = true;
    for (auto unlock : locked) released = unlock() == 0 && released;
    locked.clear();
    return released;
  };
  auto lock = [&](bool chosen, const auto& file) {
    if (!chosen) return true;
    if (file.lockTable() != 0) {
      FileErrorMessage(owner, vor::text::kFileLockError, file.fileText);
      return false;
    }
    locked.push_back(file.unlockTable);
    return true;
  };
  if (!lock(choice.categories, kCategories) || !lock(choice.companies, kCompanies) ||
      !lock(choice.bankAccounts, kBankAccounts)) {
    releaseTables();
    return outcome;
  }

  bool rolled = true;
  if (choice.categories) {
    rolled = RollFile(kCategories, choice.yearly, owner, &outcome.categoriesRolled);
  }
  if (rolled && choice.companies) {
    rolled = RollFile(kCompanies, choice.yearly, owner, &outcome.companiesRolled);
  }
  if (rolled && choice.bankAccounts) {
    rolled = RollFile(kBankAccounts, choice.yearly, owner, &outcome.bankAccountsRolled);
  }
  // Releasing the tables commits what was rolled, also after a failed update; a failed commit
  // fails the roll as well.
  const bool committed = releaseTables();
  outcome.ok = rolled && committed;
  return outcome;
}
