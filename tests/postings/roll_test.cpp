// roll_test.cpp: the roll of the statistical totals: the figures it leaves on each file, and a
// roll that stops part-way leaving every file as it was.
#include "postings/roll.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "support/roll_support.h"
#include "voriobt.h"

namespace vortest {
namespace {

using vor::postings::RollChoice;
using vor::postings::RollFile;
using vor::postings::RollResult;
using vor::postings::RollStatisticalTotals;
using vor::postings::RollStep;

// The four statistics of a category or company: this month, last month, this year, last year.
struct Totals {
  Amount thisMonth, lastMonth, thisYear, lastYear;
};

// One category or company: its totals before the roll and after each kind of roll.
struct TotalsRow {
  const char* name;
  Totals before, afterMonthly, afterYearly;
};

// "Auto Fuel": the record of the lost-figure report; a roll that moves its figures twice makes
// last month 0.00 instead of 111.00 (the this-month total of the first roll).
const TotalsRow kCategoryRows[] = {
    {"Auto Fuel",
     {111.00, 98.40, 1203.55, 9800.00},
     {0, 111.00, 1203.55, 9800.00},
     {0, 111.00, 0, 1203.55}},
    // Nothing this period: the last-period totals become 0, as the roll says.
    {"Quiet", {0, 15.00, 0, 200.00}, {0, 0, 0, 200.00}, {0, 0, 0, 0}},
    // A void this month left a negative total; it moves as it is.
    {"Refunds",
     {-12.50, 30.00, -12.50, 400.00},
     {0, -12.50, -12.50, 400.00},
     {0, -12.50, 0, -12.50}},
};
const TotalsRow kCompanyRows[] = {
    {"City Water",
     {42.17, 40.00, 300.00, 480.00},
     {0, 42.17, 300.00, 480.00},
     {0, 42.17, 0, 300.00}},
    {"Gas Co", {0, 61.20, 55.00, 700.00}, {0, 0, 55.00, 700.00}, {0, 0, 0, 55.00}},
};

// The twelve statistics of a bank account: the monthly checks, withdrawals and deposits, and the
// yearly service charges, miscellaneous charges and interest, each this and last period.
struct BankTotals {
  Amount checks[2], withdrawals[2], deposits[2];  // this month, last month
  Amount service[2], misc[2], interest[2];        // this year, last year
};

struct BankRow {
  int16_t bankId;
  BankTotals before, afterMonthly, afterYearly;
};

const BankRow kBankRows[] = {
    {1,
     {{420.10, 380.00},
      {60.00, 40.00},
      {2500.00, 2450.50},
      {12.00, 48.00},
      {3.50, 7.00},
      {1.12, 9.87}},
     {{0, 420.10}, {0, 60.00}, {0, 2500.00}, {12.00, 48.00}, {3.50, 7.00}, {1.12, 9.87}},
     {{0, 420.10}, {0, 60.00}, {0, 2500.00}, {0, 12.00}, {0, 3.50}, {0, 1.12}}},
    {7,
     {{0, 15.00}, {250.00, 0}, {0, 0}, {0, 6.00}, {0, 0}, {0.33, 0}},
     {{0, 0}, {0, 250.00}, {0, 0}, {0, 6.00}, {0, 0}, {0.33, 0}},
     {{0, 0}, {0, 250.00}, {0, 0}, {0, 0}, {0, 0}, {0, 0.33}}},
};

template <typename Record>
void SetTotals(Record& record, const Totals& totals) {
  record.thisMonthTotal = totals.thisMonth;
  record.lastMonthTotal = totals.lastMonth;
  record.thisYearTotal = totals.thisYear;
  record.lastYearTotal = totals.lastYear;
}

void SetTotals(BankRecord& bank, const BankTotals& totals) {
  bank.checksThisMonth = totals.checks[0];
  bank.checksLastMonth = totals.checks[1];
  bank.withdrawalsThisMonth = totals.withdrawals[0];
  bank.withdrawalsLastMonth = totals.withdrawals[1];
  bank.depositsThisMonth = totals.deposits[0];
  bank.depositsLastMonth = totals.deposits[1];
  bank.serviceChargesThisYear = totals.service[0];
  bank.serviceChargesLastYear = totals.service[1];
  bank.miscChargesThisYear = totals.misc[0];
  bank.miscChargesLastYear = totals.misc[1];
  bank.interestThisYear = totals.interest[0];
  bank.interestLastYear = totals.interest[1];
}

// Records whose every other field is set, so that a roll touching one more field shows.
CategoryRecord MakeCategory(const TotalsRow& row) {
  CategoryRecord category = Category(row.name, 1200, "spending");
  category.categoryType = 2;
  category.monthlyBudget = 150;
  category.yearlyBudget = 1800;
  SetText(category.lastActivityName, "Corner Market");
  category.lastActivityAmount = 12.75;
  category.lastActivityDate = 728000;
  category.lastActivityBankId = 3;
  category.lastActivityCheckNumber = 1043;
  category.changeCount = 4;
  SetTotals(category, row.before);
  return category;
}

CompanyRecord MakeCompany(const TotalsRow& row) {
  CompanyRecord company = Company(row.name, "Springfield");
  company.usuallyDueDay = 15;
  company.currentDueAmount = 88.40;
  company.currentDueCount = 2;
  company.currentDueDate = 728010;
  company.disputedAmount = 10;
  company.disputedCount = 1;
  company.lastActivityAmount = -42.17;
  company.lastActivityDate = 727990;
  company.changeCount = 9;
  SetTotals(company, row.before);
  return company;
}

BankRecord MakeBank(const BankRow& row) {
  BankRecord bank = Bank(row.bankId, "Joint Checking");
  bank.accountType = 1;
  bank.balance = 1500.25;
  bank.highManualCheck = 2040;
  bank.highRegularCheck = 5120;
  SetText(bank.lastActivityName, "Payroll");
  bank.lastActivityAmount = 900;
  bank.statementDate = 727900;
  bank.statementBalance = 1400;
  bank.statementInterest = 0.5;
  bank.changeCount = 6;
  SetTotals(bank, row.before);
  return bank;
}

// The files a roll may change, by code.
const char* const kRolledCodes[] = {"CAT", "VEN", "BNK"};

class RollTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    StartWith(std::nullopt);
  }

  // Starts the store on the given MultiUser setting, writes the data set into the three files and
  // a record into every other one, and keeps what every file holds.
  void StartWith(std::optional<std::string> multiUser) {
    IniSettings settings;
    settings.multiUser = std::move(multiUser);
    Restart(settings);
    for (const StoreFile& file : AllFiles()) std::remove(DataPath(file.DataName()).c_str());
    ASSERT_TRUE(OpenAllFiles());
    for (const TotalsRow& row : kCategoryRows) {
      CategoryRecord category = MakeCategory(row);
      ASSERT_EQ(WRITECAT(&category), 0);
    }
    for (const TotalsRow& row : kCompanyRows) {
      CompanyRecord company = MakeCompany(row);
      ASSERT_EQ(WRITEVEN(&company), 0);
    }
    for (const BankRow& row : kBankRows) {
      BankRecord bank = MakeBank(row);
      ASSERT_EQ(WRITEBNK(&bank), 0);
    }
    for (const char* code : {"INV", "HST", "FRM", "SEC", "RPT"}) {
      WriteAll(FileByCode(code), {FileByCode(code).makeRecord(1)});
    }
    before_ = Contents();
    ClearBoxes();
  }

  // Every record of every file, by file code.
  std::map<std::string, std::vector<std::string>> Contents() {
    std::map<std::string, std::vector<std::string>> contents;
    for (const StoreFile& file : AllFiles()) contents[file.code] = AllRecords(file);
    return contents;
  }

  // The data files as they lie on disk, by file code.
  std::map<std::string, std::string> DiskBytes() {
    std::map<std::string, std::string> bytes;
    for (const StoreFile& file : AllFiles())
      bytes[file.code] = ReadFileBytes(DataPath(file.DataName()));
    return bytes;
  }

  // The records of the data set after a roll of choice, in key order per file.
  std::map<std::string, std::vector<std::string>> Expected(const RollChoice& choice) {
    std::map<std::string, std::vector<std::string>> expected = before_;
    auto& categories = expected["CAT"];
    categories.clear();
    for (const TotalsRow& row : kCategoryRows) {
      CategoryRecord category = MakeCategory(row);
      if (choice.categories) {
        SetTotals(category, choice.yearly ? row.afterYearly : row.afterMonthly);
        ++category.changeCount;
      }
      categories.push_back(Bytes(category));
    }
    auto& companies = expected["VEN"];
    companies.clear();
    for (const TotalsRow& row : kCompanyRows) {
      CompanyRecord company = MakeCompany(row);
      if (choice.companies) {
        SetTotals(company, choice.yearly ? row.afterYearly : row.afterMonthly);
        ++company.changeCount;
      }
      companies.push_back(Bytes(company));
    }
    auto& banks = expected["BNK"];
    banks.clear();
    for (const BankRow& row : kBankRows) {
      BankRecord bank = MakeBank(row);
      if (choice.bankAccounts) {
        SetTotals(bank, choice.yearly ? row.afterYearly : row.afterMonthly);
        ++bank.changeCount;
      }
      banks.push_back(Bytes(bank));
    }
    return expected;
  }

  std::map<std::string, std::vector<std::string>> before_;
};

RollChoice Everything(bool yearly) {
  RollChoice choice;
  choice.categories = choice.companies = choice.bankAccounts = true;
  choice.yearly = yearly;
  return choice;
}

TEST_F(RollTest, RollMovesTheThisPeriodTotalsOfTheChosenFiles) {
  struct Case {
    const char* label;
    RollChoice choice;
  };
  const Case cases[] = {
      {"monthly, every file", Everything(false)},
      {"yearly, every file", Everything(true)},
      {"monthly, bank accounts only", {.bankAccounts = true}},
      {"yearly, categories and companies", {.categories = true, .companies = true, .yearly = true}},
      {"yearly, companies only", {.companies = true, .yearly = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    StartWith(std::nullopt);
    const RollResult result = RollStatisticalTotals(c.choice);
    ASSERT_TRUE(result.ok()) << static_cast<int>(result.failedStep);
    EXPECT_EQ(result.categoriesRolled, c.choice.categories ? 3 : 0);
    EXPECT_EQ(result.companiesRolled, c.choice.companies ? 2 : 0);
    EXPECT_EQ(result.bankAccountsRolled, c.choice.bankAccounts ? 2 : 0);
    const auto expected = Expected(c.choice);
    const auto contents = Contents();
    for (const StoreFile& file : AllFiles()) {
      SCOPED_TRACE(file.code);
      const auto& want = expected.at(file.code);
      const auto& got = contents.at(file.code);
      ASSERT_EQ(got.size(), want.size());
      for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(got[i] == want[i]) << "record " << file.describeKey(want[i]);
      }
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
  }
  // The figures themselves, read back through the store, for the report's record.
  CategoryRecord fuel = Category("Auto Fuel");
  ASSERT_EQ(READCAT(&fuel, 0), 0);
  EXPECT_EQ(fuel.lastMonthTotal, 98.40);  // the last case rolled only the companies
  EXPECT_EQ(fuel.thisMonthTotal, 111.00);
  CompanyRecord water = Company("City Water");
  ASSERT_EQ(READVEN(&water, 0), 0);
  EXPECT_EQ(water.lastYearTotal, 300.00);
  EXPECT_EQ(water.thisYearTotal, 0.0);
}

TEST_F(RollTest, ARollWithNothingChosenOrOnEmptyFilesChangesNothing) {
  const RollResult none = RollStatisticalTotals(RollChoice{.yearly = true});
  EXPECT_TRUE(none.ok());
  EXPECT_EQ(Contents(), before_);

  Restart(IniSettings{});
  for (const char* code : {"CAT", "VEN", "BNK"}) {
    std::remove(DataPath(FileByCode(code).DataName()).c_str());
  }
  ASSERT_TRUE(OpenAllFiles());
  const RollResult empty = RollStatisticalTotals(Everything(true));
  EXPECT_TRUE(empty.ok());
  EXPECT_EQ(empty.categoriesRolled + empty.companiesRolled + empty.bankAccountsRolled, 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

// The reported fault: a record held by another copy stopped the roll after the records before it
// were rolled and kept, so the retry rolled them twice. Now the roll keeps nothing, whichever
// record it stops at, and the retry rolls each record once.
TEST_F(RollTest, ARecordLockedByAnotherCopyLeavesEveryFileAsItWas) {
  struct Case {
    const char* code;
    RollFile file;
    std::string key;
    const char* box;
  };
  std::vector<Case> cases;
  for (const TotalsRow& row : kCategoryRows) {
    cases.push_back({"CAT", RollFile::kCategories, row.name,
                     "File Error|Category file update error\nRecord locked"});
  }
  for (const TotalsRow& row : kCompanyRows) {
    cases.push_back({"VEN", RollFile::kCompanies, row.name,
                     "File Error|Company file update error\nRecord locked"});
  }
  for (const BankRow& row : kBankRows) {
    cases.push_back({"BNK", RollFile::kBankAccounts, std::to_string(row.bankId),
                     "File Error|Bank account file update error\nRecord locked"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.key);
    StartWith("1");
    const auto disk = DiskBytes();
    for (const bool yearly : {false, true}) {
      SCOPED_TRACE(yearly ? "yearly" : "monthly");
      rolltest::LockingPeer peer(dir_, c.code, c.key);
      ASSERT_EQ(peer.Ready(), std::optional<std::string>("held 0"));
      const RollResult result = RollStatisticalTotals(Everything(yearly));
      EXPECT_FALSE(result.ok());
      EXPECT_EQ(result.failedFile, c.file);
      EXPECT_EQ(result.failedStep, RollStep::kUpdate);
      EXPECT_EQ(result.key, c.key);
      EXPECT_EQ(result.status, -1);
      EXPECT_EQ(result.categoriesRolled + result.companiesRolled + result.bankAccountsRolled, 0);
      EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
      ClearBoxes();
      EXPECT_EQ(Contents(), before_);
      EXPECT_EQ(DiskBytes(), disk);
      peer.Kill();
      EXPECT_EQ(Contents(), before_);  // nothing was waiting in the store to be written later
    }
    // The retry, once the other copy let go, rolls every record once.
    const RollResult retry = RollStatisticalTotals(Everything(false));
    ASSERT_TRUE(retry.ok());
    EXPECT_EQ(Contents(), Expected(Everything(false)));
    CategoryRecord fuel = Category("Auto Fuel");
    ASSERT_EQ(READCAT(&fuel, 0), 0);
    EXPECT_EQ(fuel.lastMonthTotal, 111.00);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
  }
}

TEST_F(RollTest, ARollInsideAnotherTransactionIsRefusedBeforeItChangesAnything) {
  struct Case {
    const char* label;
    RollChoice choice;
    RollFile named;
  };
  const Case cases[] = {
      {"every file", Everything(true), RollFile::kCategories},
      {"banks only", {.bankAccounts = true}, RollFile::kBankAccounts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(LOCKCATTBL(), 0);  // the table locks of another job, or the Pay Bills window
    const RollResult result = RollStatisticalTotals(c.choice);
    EXPECT_EQ(result.failedStep, RollStep::kBegin);
    EXPECT_EQ(result.failedFile, c.named);
    EXPECT_EQ(result.status, 37);
    // The transaction that was there is not the roll's to end.
    EXPECT_EQ(UNLOCKCATTBL(), 0);
    EXPECT_EQ(Contents(), before_);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
  }
}

TEST(RollMonthTest, TheYearlyRollIsProposedInJanuaryAndASecondRollIsKnown) {
  for (int month0 = 0; month0 < 12; ++month0) {
    SCOPED_TRACE(month0);
    EXPECT_EQ(vor::postings::ProposesYearlyRoll(month0), month0 == 0);
  }
  struct Case {
    int lastRoll, month0;
    bool second;
  };
  const Case cases[] = {
      {-1, 0, false},  // never rolled: no "LastRoll"
      {0, 0, true},    // rolled in January, January again
      {11, 0, false},  // December's roll, January now
      {2, 2, true},    // March, the reported case
      {1, 2, false},   // February's roll, March now
      {3, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lastRoll) + " " + std::to_string(c.month0));
    EXPECT_EQ(vor::postings::RolledInMonth(c.lastRoll, c.month0), c.second);
  }
}

}  // namespace
}  // namespace vortest
