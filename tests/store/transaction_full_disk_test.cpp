// transaction_full_disk_test.cpp: a disk that fills up at any write of a transaction over three
// files leaves every file as it was before the transaction, and the failure is reported.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "full_disk_vfs.h"
#include "store_fixture.h"
#include "transaction.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

constexpr int kRecordsPerFile = 12;
constexpr int64_t kMostWrites = 2000;  // far more than one such transaction needs
const char kChanged[] = "changed by the job";

// The records of the three files the job changes, in key order.
struct Snapshot {
  Strings categories, companies, banks;
  bool operator==(const Snapshot&) const = default;
};

class TransactionFullDiskTest : public StoreFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FullDiskVfs::Install());
    StoreFixture::SetUp();
    ASSERT_TRUE(OpenThree());
    for (int i = 0; i < kRecordsPerFile; ++i) {
      const std::string suffix = std::to_string(100 + i);
      CategoryRecord category = Category("Category " + suffix, 0, "as written");
      CompanyRecord company = Company("Company " + suffix, "Springfield");
      BankRecord bank = Bank(static_cast<int16_t>(i + 1), "Account " + suffix);
      ASSERT_EQ(WRITECAT(&category), 0);
      ASSERT_EQ(WRITEVEN(&company), 0);
      ASSERT_EQ(WRITEBNK(&bank), 0);
    }
    ClearBoxes();
  }
  void TearDown() override {
    StoreFixture::TearDown();
    FullDiskVfs::Uninstall();
  }

  ::testing::AssertionResult OpenThree() {
    if (OPENCAT() != 0 || OPENVEN() != 0 || OPENBNK() != 0) {
      return ::testing::AssertionFailure() << "open failed";
    }
    return ::testing::AssertionSuccess();
  }

  Snapshot Take() {
    return {AllRecords(FileByCode("CAT")), AllRecords(FileByCode("VEN")),
            AllRecords(FileByCode("BNK"))};
  }

  // The job: every category, company and bank account rewritten, one category added and one bank
  // account deleted. A step that fails is passed over, as a careless job would, so that whatever
  // runs after a failure is tried too. Returns the number of steps that failed.
  int RunJob() {
    int failed = 0;
    auto step = [&failed](int16_t result) {
      if (result != 0) ++failed;
    };
    for (int i = 0; i < kRecordsPerFile; ++i) {
      const std::string suffix = std::to_string(100 + i);
      CategoryRecord category = Category("Category " + suffix);
      step(READCAT(&category, 1));
      SetText(category.description, kChanged);
      ++category.changeCount;
      step(UPDATECAT(&category, 1));
    }
    CategoryRecord added = Category("Category added", 0, kChanged);
    step(WRITECAT(&added));
    for (int i = 0; i < kRecordsPerFile; ++i) {
      CompanyRecord company = Company("Company " + std::to_string(100 + i));
      step(READVEN(&company, 1));
      SetText(company.city, kChanged);
      ++company.changeCount;
      step(UPDATEVEN(&company, 1));
    }
    for (int i = 0; i < kRecordsPerFile; ++i) {
      BankRecord bank = Bank(static_cast<int16_t>(i + 1));
      step(READBNK(&bank, 1));
      if (i == kRecordsPerFile - 1) {
        step(DELETEBNK(&bank));
        continue;
      }
      SetText(bank.description, kChanged);
      ++bank.changeCount;
      step(UPDATEBNK(&bank, 1));
    }
    return failed;
  }

  // Empties the three files and writes the snapshot's records back.
  void ResetTo(const Snapshot& snapshot) {
    const std::pair<const char*, const Strings*> files[] = {
        {"CAT", &snapshot.categories}, {"VEN", &snapshot.companies}, {"BNK", &snapshot.banks}};
    for (const auto& [code, records] : files) {
      const StoreFile& file = FileByCode(code);
      for (std::string record : AllRecords(file)) {
        ASSERT_EQ(file.read(record.data(), 0), 0);
        ASSERT_EQ(file.remove(record.data()), 0);
      }
      WriteAll(file, *records);
    }
  }

  // The files as the job leaves them when nothing fails.
  static Snapshot AfterJob(const Snapshot& before) {
    Snapshot after;
    for (const std::string& bytes : before.categories) {
      CategoryRecord record = FromBytes<CategoryRecord>(bytes);
      SetText(record.description, kChanged);
      ++record.changeCount;
      after.categories.push_back(Bytes(record));
    }
    after.categories.push_back(Bytes(Category("Category added", 0, kChanged)));  // sorts last
    for (const std::string& bytes : before.companies) {
      CompanyRecord record = FromBytes<CompanyRecord>(bytes);
      SetText(record.city, kChanged);
      ++record.changeCount;
      after.companies.push_back(Bytes(record));
    }
    for (size_t i = 0; i + 1 < before.banks.size(); ++i) {
      BankRecord record = FromBytes<BankRecord>(before.banks[i]);
      SetText(record.description, kChanged);
      ++record.changeCount;
      after.banks.push_back(Bytes(record));
    }
    return after;
  }
};

// How the job's transaction is begun and ended: by the table locks (-1 and a box on failure) or
// by the C++ interface (the status, no box).
struct Bracket {
  const char* label;
  std::function<int16_t()> begin;
  std::function<int16_t()> end;
  int16_t failed;          // what the end gives when the transaction could not be committed
  const char* failureBox;  // the box the end shows then, or nullptr for none
};

TEST_F(TransactionFullDiskTest, AFullDiskAtAnyWriteLeavesEveryFileAsItWas) {
  if (OnServerEngine()) GTEST_SKIP() << "the full disk is simulated under the file engine only";
  const Bracket brackets[] = {
      {"table locks", [] { return LOCKCATTBL(); }, [] { return UNLOCKCATTBL(); }, -1,
       "File Error|Category file trans end error\nDisk full"},
      {"StoreTransaction", [] { return vor::store::BeginStoreTransaction(); },
       [] { return vor::store::CommitStoreTransaction(); }, 18, nullptr},
  };
  const Snapshot before = Take();
  const Snapshot after = AfterJob(before);
  ASSERT_NE(before, after);
  for (const Bracket& bracket : brackets) {
    for (const bool stayFull : {false, true}) {
      SCOPED_TRACE(std::string(bracket.label) +
                   (stayFull ? ", disk stays full" : ", one write fails"));
      int64_t failAt = 1;
      for (; failAt <= kMostWrites; ++failAt) {
        SCOPED_TRACE("write " + std::to_string(failAt) + " fails");
        ASSERT_EQ(bracket.begin(), 0);
        FullDiskVfs::Arm(failAt, stayFull);
        const int failedSteps = RunJob();
        const int16_t ended = bracket.end();
        FullDiskVfs::Disarm();
        const bool diskFilled = FullDiskVfs::failures() > 0;
        const Strings boxes = Boxes();
        ClearBoxes();
        if (!diskFilled) {
          // Past the last write of the transaction: it is committed whole.
          EXPECT_EQ(failedSteps, 0);
          EXPECT_EQ(ended, 0);
          EXPECT_EQ(boxes, Strings{});
          EXPECT_EQ(Take(), after);
          break;
        }
        EXPECT_EQ(ended, bracket.failed) << ::testing::PrintToString(boxes);
        if (bracket.failureBox) {
          ASSERT_FALSE(boxes.empty());
          EXPECT_EQ(boxes.back(), bracket.failureBox) << ::testing::PrintToString(boxes);
        }
        EXPECT_FALSE(vor::store::InStoreTransaction());
        // As this program sees the files, and as a program started afresh does.
        ASSERT_EQ(Take(), before);
        Restart(settings_);
        ASSERT_TRUE(OpenThree());
        ASSERT_EQ(Take(), before);
        if (HasFatalFailure()) return;
      }
      EXPECT_GT(failAt, 3) << "the transaction wrote almost nothing";
      EXPECT_LE(failAt, kMostWrites);
      // Back to the files as they were, for the next round.
      ResetTo(before);
      ASSERT_EQ(Take(), before);
    }
  }
}

}  // namespace
}  // namespace vortest
