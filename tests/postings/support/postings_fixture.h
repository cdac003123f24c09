// postings_fixture.h: a store with the eight files open, records put and read back by key, the
// bytes of every data file for the all-or-nothing checks, and a second process holding a record
// lock.
#ifndef ORVANA_TESTS_POSTINGS_SUPPORT_POSTINGS_FIXTURE_H
#define ORVANA_TESTS_POSTINGS_SUPPORT_POSTINGS_FIXTURE_H

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "postings/posting_texts.h"
#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {

// A day of the years the tests use.
DayNumber Day(int year, int month, int day);
// "MM/DD/YYYY".
std::string DayText(DayNumber day);
// An amount in whole cents, so that figures compare exactly.
long Cents(Amount amount);

// Up to four slots of a split, as {name, amount}.
struct Slot {
  const char* category;
  Amount amount;
};
void FillSplits(CategorySplit (&splits)[4], std::initializer_list<Slot> slots);

class PostingsFixture : public StoreFixture {
 protected:
  void SetUp() override;
  // A new data set in place of the current one, for the next row of a table.
  void Fresh();

  // Writes the record (expects 0).
  void Put(CategoryRecord record);
  void Put(CompanyRecord record);
  void Put(BankRecord record);
  void Put(InvoiceRecord record);
  void Put(HistoryRecord record);

  // A category with the given type and totals this month and this year.
  void PutCategory(std::string_view name, int16_t type, Amount thisMonth, Amount thisYear);
  // A checking account.
  void PutBank(int16_t bankId, Amount balance, Amount maxOverdraft = 0);
  // A bill as bill entry writes it: the company's due (and disputed) figures raised by it.
  void PutBill(InvoiceRecord bill);

  // Records read back by key; a missing record fails the test and gives a zeroed record.
  CategoryRecord GetCategory(std::string_view name);
  CompanyRecord GetCompany(std::string_view name);
  BankRecord GetBank(int16_t bankId);
  bool CategoryExists(std::string_view name);
  std::vector<InvoiceRecord> AllBills();
  std::vector<HistoryRecord> AllItems();

  // The bytes of every data file on disk, by name.
  std::map<std::string, std::string> DataFiles() const;

  // Restarts the store with MultiUser on and the eight files open again.
  void StartMultiUser();

  vor::postings::PostingTexts texts_;
};

// A second user of the data set holding a lock on one category until it is killed.
class CategoryLockHolder {
 public:
  CategoryLockHolder(const std::string& dir, const std::string& category);
  ~CategoryLockHolder();
  CategoryLockHolder(const CategoryLockHolder&) = delete;
  CategoryLockHolder& operator=(const CategoryLockHolder&) = delete;

  // True once the peer reported the lock taken.
  bool holding() const { return holding_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool holding_ = false;
};

}  // namespace vortest

#endif  // ORVANA_TESTS_POSTINGS_SUPPORT_POSTINGS_FIXTURE_H
