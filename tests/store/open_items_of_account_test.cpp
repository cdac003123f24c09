// open_items_of_account_test.cpp: the items of one account neither cleared nor voided, through the
// engine's index of open items, give exactly what a walk of the whole file filtered that way gives,
// in key order: after clearing, voiding and deletes, inside a transaction, for a file made before
// the index (which gains it on open), for a read-only file without it, and while another program
// holds the file in a transaction.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <vector>

#include "history_lookup.h"
#include "store_fixture.h"
#include "transaction.h"
#include "unprivileged.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

constexpr DayNumber kDay = 727000;
// Accounts whose ids share a byte (1 is 01 00, 256 is 00 01, 257 is 01 01 as stored), cash (0),
// and one without items.
constexpr int16_t kAccounts[] = {1, 2, 3, 256, 257, 0, 99};

class OpenItemsOfAccountTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_TRUE(OpenAllFiles());
  }

  // Writes an item with the first free sequence.
  static void WriteItem(DayNumber day, int16_t bank, int32_t check, int16_t cleared,
                        DayNumber voided) {
    HistoryRecord item = History(day, bank, check, check == 0 ? 9 : 1, 1);
    item.amount = 10 + check % 50;
    item.cleared = cleared;
    item.voidedDate = voided;
    while (WRITEHST(&item) == 1) ++item.sequence;
  }

  // "day/bank/check/type/sequence" of an item.
  static std::string Describe(const HistoryRecord& item) {
    return std::to_string(item.itemDate - kDay) + "/" + std::to_string(item.bankId) + "/" +
           std::to_string(item.checkNumber) + "/" + std::to_string(item.itemType) + "/" +
           std::to_string(item.sequence);
  }

  static bool IsOpenOf(int16_t bank, const HistoryRecord& item) {
    return item.bankId == bank && item.cleared == 0 && item.voidedDate == 0;
  }

  // The open items of bank through the lookup, the first stopAfter of them when it is not 0.
  static Strings Found(int16_t bank, size_t stopAfter = 0) {
    Strings found;
    const int16_t result =
        vor::store::ForEachUnclearedHistoryOfBank(bank, [&](const HistoryRecord& item) {
          EXPECT_TRUE(IsOpenOf(bank, item)) << Describe(item);
          found.push_back(Describe(item));
          return stopAfter == 0 || found.size() < stopAfter;
        });
    EXPECT_EQ(result, 0);
    return found;
  }

  // The open items of bank by a walk of the whole file in key order.
  static Strings Walked(int16_t bank) {
    Strings walked;
    HistoryRecord item{};
    for (int16_t result = STARTHST(&item, 0, 0); result == 0; result = NEXTHST(&item, 0, 0)) {
      if (IsOpenOf(bank, item)) walked.push_back(Describe(item));
    }
    return walked;
  }

  // Items of five accounts written out of key order, mixing cleared marks and void dates that
  // are zero in one byte only (256, 1 << 24) with true zeros, and more open items of account 2
  // on one day than one engine batch holds.
  static void WriteTable() {
    const int16_t banks[] = {1, 2, 3, 256, 257};
    const int16_t cleared[] = {0, 1, 0, 256};
    const DayNumber voided[] = {0, 0, kDay + 3, 0, 1 << 24};
    for (int i = 0; i < 400; ++i) {
      WriteItem(kDay + (i * 7919) % 97, banks[i % 5], i % 3 == 0 ? 0 : 1000 + i,
                cleared[(i / 5) % 4], voided[(i / 20) % 5]);
    }
    for (int check = 1; check <= 100; ++check) WriteItem(kDay + 50, 2, 5000 - check, 0, 0);
  }

  static void ExpectEqualToWalk(const char* when) {
    for (const int16_t bank : kAccounts) {
      SCOPED_TRACE(std::string(when) + " account " + std::to_string(bank));
      EXPECT_EQ(Found(bank), Walked(bank));
    }
  }

  // How many of the engine's field indexes the history file on disk has.
  int FieldIndexes() const {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(DataPath("HST0300.DAT").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'records_field_%'",
                         -1, &s, nullptr);
      if (sqlite3_step(s) == SQLITE_ROW) count = sqlite3_column_int(s, 0);
      sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return count;
  }

  // Closes the history file and takes its field indexes away, as the store made it before them.
  void DropFieldIndexes() {
    ASSERT_EQ(CLOSEHST(), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(DataPath("HST0300.DAT").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    std::vector<std::string> names;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE name LIKE 'records_field_%'", -1,
                       &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    }
    sqlite3_finalize(s);
    for (const std::string& name : names) {
      EXPECT_EQ(sqlite3_exec(db, ("DROP INDEX " + name).c_str(), nullptr, nullptr, nullptr),
                SQLITE_OK);
    }
    sqlite3_close(db);
    ASSERT_EQ(FieldIndexes(), 0);
  }
};

TEST_F(OpenItemsOfAccountTest, GivesTheOpenItemsOfAWalkInKeyOrder) {
  WriteTable();
  EXPECT_GT(Found(2).size(), 100u);  // more than one batch of the engine
  EXPECT_FALSE(Found(256).empty());
  EXPECT_TRUE(Found(99).empty());
  ExpectEqualToWalk("written");
  // A visitor that stops is called no more.
  const Strings walked = Walked(2);
  EXPECT_EQ(Found(2, 70), Strings(walked.begin(), walked.begin() + 70));
  // The index inside the data file on disk, which only the file engine keeps there.
  if (!OnServerEngine()) {
    EXPECT_EQ(FieldIndexes(), 1);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(OpenItemsOfAccountTest, FollowsClearingVoidingAndDeletes) {
  WriteTable();
  int seen = 0;
  HistoryRecord item{};
  for (int16_t result = STARTHST(&item, 0, 0); result == 0; result = NEXTHST(&item, 0, 0)) {
    ++seen;
    const bool open = item.cleared == 0 && item.voidedDate == 0;
    if (seen % 11 == 0) {
      ASSERT_EQ(DELETEHST(&item), 0);
      continue;
    }
    if (open && seen % 3 == 0) {
      item.cleared = 1;  // cleared the bank
    } else if (open && seen % 7 == 0) {
      item.voidedDate = kDay + 90;
      item.amount = 0;
    } else if (!open && item.voidedDate == 0 && seen % 5 == 0) {
      item.cleared = 0;  // the clearing undone
    } else {
      continue;
    }
    ++item.changeCount;
    ASSERT_EQ(UPDATEHST(&item, 1), 0);
  }
  ExpectEqualToWalk("changed");
}

TEST_F(OpenItemsOfAccountTest, SeesTheChangesOfTheRunningTransactionAndNoneAfterItsAbort) {
  WriteTable();
  const Strings before = Found(1);
  ASSERT_FALSE(before.empty());
  {
    vor::store::StoreTransaction transaction;
    ASSERT_EQ(transaction.Begin(), 0);
    WriteItem(kDay + 200, 1, 9000, 0, 0);
    HistoryRecord first{};
    ASSERT_EQ(vor::store::ForEachUnclearedHistoryOfBank(1,
                                                        [&](const HistoryRecord& item) {
                                                          first = item;
                                                          return false;
                                                        }),
              0);
    ASSERT_EQ(READHST(&first, 0), 0);
    first.cleared = 1;
    ++first.changeCount;
    ASSERT_EQ(UPDATEHST(&first, 1), 0);
    ExpectEqualToWalk("inside");
    EXPECT_EQ(Found(1).back(), "200/1/9000/1/1");
    EXPECT_NE(Found(1).front(), before.front());
    EXPECT_EQ(transaction.Abort(), 0);
  }
  EXPECT_EQ(Found(1), before);
}

TEST_F(OpenItemsOfAccountTest, AFileMadeWithoutTheIndexOpensAndGainsIt) {
  if (OnServerEngine()) GTEST_SKIP() << "it drops the index inside the data file on disk";
  WriteTable();
  DropFieldIndexes();
  ASSERT_EQ(OPENHST(), 0);
  EXPECT_EQ(FieldIndexes(), 1);
  ExpectEqualToWalk("reopened");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(OpenItemsOfAccountTest, AReadOnlyFileWithoutTheIndexStillAnswers) {
  if (OnServerEngine()) GTEST_SKIP() << "it makes the data file on disk read-only";
  WriteTable();
  // What the lookup must give, from the file as written.
  std::vector<Strings> expected;
  for (const int16_t bank : kAccounts) expected.push_back(Walked(bank));
  DropFieldIndexes();
  IODEINIT();
  ASSERT_EQ(chmod(DataDir().c_str(), 0555), 0);
  ASSERT_EQ(chmod(DataPath("HST0300.DAT").c_str(), 0444), 0);
  // Root ignores file modes: the store part runs as an ordinary user wherever the test runs.
  EXPECT_TRUE(RunUnprivileged(dir_, [&] {
    ASSERT_NE(access(DataPath("HST0300.DAT").c_str(), W_OK), 0) << "the file is writable";
    ASSERT_EQ(IOINIT(), 0);
    ClearBoxes();
    ASSERT_EQ(OPENHST(), 0);
    for (size_t i = 0; i < std::size(kAccounts); ++i) {
      SCOPED_TRACE("account " + std::to_string(kAccounts[i]));
      EXPECT_EQ(Found(kAccounts[i]), expected[i]);
    }
    EXPECT_EQ(FieldIndexes(), 0);
    EXPECT_TRUE(Boxes().empty());
    IODEINIT();
  }));
  ASSERT_EQ(chmod(DataDir().c_str(), 0755), 0);
}

TEST_F(OpenItemsOfAccountTest, OpensWhileAnotherProgramHoldsTheFileInATransaction) {
  if (OnServerEngine())
    GTEST_SKIP() << "the other program holds the data file on disk through sqlite3";
  WriteTable();
  DropFieldIndexes();
  // Another program in the middle of a write: a connection of its own holding the file's write
  // lock (a program of the store before the index never makes it).
  sqlite3* other = nullptr;
  ASSERT_EQ(
      sqlite3_open_v2(DataPath("HST0300.DAT").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The index cannot be made meanwhile: the open goes on without it, after the busy wait.
  EXPECT_EQ(OPENHST(), 0);
  EXPECT_EQ(FieldIndexes(), 0);
  ExpectEqualToWalk("held by another program");
  EXPECT_TRUE(Boxes().empty());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_EQ(CLOSEHST(), 0);
  ASSERT_EQ(OPENHST(), 0);
  EXPECT_EQ(FieldIndexes(), 1);
  ExpectEqualToWalk("reopened after it");
}

TEST_F(OpenItemsOfAccountTest, TellsAClosedFileAndAStoppedStore) {
  const auto all = [](const HistoryRecord&) { return true; };
  ASSERT_EQ(CLOSEHST(), 0);
  EXPECT_EQ(vor::store::ForEachUnclearedHistoryOfBank(1, all), 3);
  ASSERT_EQ(IODEINIT(), 0);
  EXPECT_EQ(vor::store::ForEachUnclearedHistoryOfBank(1, all), 20);
}

}  // namespace
}  // namespace vortest
