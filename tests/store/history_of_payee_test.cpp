// history_of_payee_test.cpp: the history items of one payee through the engine's payee index give
// exactly what a walk of the whole file filtered by payee gives, in key order, after updates and
// deletes, inside a transaction, and for a file made before the index, which gains it on open.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "history_lookup.h"
#include "store_fixture.h"
#include "transaction.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

constexpr DayNumber kDay = 727000;

class HistoryOfPayeeTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_TRUE(OpenAllFiles());
  }

  // Writes an item of payee on day, bank and check (type 1), with the first free sequence.
  void WriteItem(std::string_view payee, DayNumber day, int16_t bank, int32_t check) {
    HistoryRecord item = History(day, bank, check, 1, 1);
    SetText(item.payeeName, payee);
    item.amount = check;
    while (WRITEHST(&item) == 1) ++item.sequence;
  }

  // "day/bank/check/sequence" of an item.
  static std::string Describe(const HistoryRecord& item) {
    return std::to_string(item.itemDate - kDay) + "/" + std::to_string(item.bankId) + "/" +
           std::to_string(item.checkNumber) + "/" + std::to_string(item.sequence);
  }

  // The items of payee through the lookup.
  static Strings Found(std::string_view payee, int16_t* status = nullptr) {
    Strings found;
    const int16_t result = vor::store::ForEachHistoryOfPayee(payee, [&](const HistoryRecord& item) {
      EXPECT_EQ(Text(item.payeeName), std::string(payee));
      found.push_back(Describe(item));
      return true;
    });
    if (status) *status = result;
    EXPECT_EQ(result, 0);
    return found;
  }

  // The items of payee by a walk of the whole file in key order.
  static Strings Walked(std::string_view payee) {
    Strings walked;
    HistoryRecord item{};
    for (int16_t result = STARTHST(&item, 0, 0); result == 0; result = NEXTHST(&item, 0, 0)) {
      if (Text(item.payeeName) == payee) walked.push_back(Describe(item));
    }
    return walked;
  }

  // A table of payees whose names share prefixes, differ in case or are empty, written out of
  // key order, with more items of one payee than one engine batch holds.
  void WriteTable() {
    const char* payees[] = {"Acme", "Acme Corp", "acme", "", "Zed", "Acme"};
    int check = 1;
    for (int round = 0; round < 30; ++round) {
      for (const char* payee : payees) {
        WriteItem(payee, kDay + (round * 7919) % 97, static_cast<int16_t>(1 + check % 3), check);
        ++check;
      }
    }
  }

  static const std::vector<std::string>& Payees() {
    static const std::vector<std::string> payees = {"Acme", "Acme Corp", "acme", "",
                                                    "Zed",  "Nobody",    "Acm"};
    return payees;
  }

  void ExpectEqualToWalk(const char* when) {
    for (const std::string& payee : Payees()) {
      SCOPED_TRACE(std::string(when) + " payee '" + payee + "'");
      EXPECT_EQ(Found(payee), Walked(payee));
    }
  }
};

TEST_F(HistoryOfPayeeTest, GivesTheItemsOfAWalkFilteredByPayeeInKeyOrder) {
  WriteTable();
  EXPECT_EQ(Found("Acme").size(), 60u);  // more than one batch of the engine
  EXPECT_TRUE(Found("Nobody").empty());
  ExpectEqualToWalk("written");
}

TEST_F(HistoryOfPayeeTest, FollowsUpdatesAndDeletes) {
  WriteTable();
  // Every third item of Acme moves to Zed, every fifth of Zed is deleted, one "acme" is voided.
  int seen = 0;
  int lowerSeen = 0;
  HistoryRecord item{};
  for (int16_t result = STARTHST(&item, 0, 0); result == 0; result = NEXTHST(&item, 0, 0)) {
    ++seen;
    if (Text(item.payeeName) == "Acme" && seen % 3 == 0) {
      SetText(item.payeeName, "Zed");
      ++item.changeCount;
      ASSERT_EQ(UPDATEHST(&item, 1), 0);
    } else if (Text(item.payeeName) == "Zed" && seen % 5 == 0) {
      ASSERT_EQ(DELETEHST(&item), 0);
    } else if (Text(item.payeeName) == "acme" && ++lowerSeen % 2 == 0) {
      SetText(item.description, "acme");
      SetText(item.payeeName, "Voided");
      ++item.changeCount;
      ASSERT_EQ(UPDATEHST(&item, 1), 0);
    }
  }
  ExpectEqualToWalk("changed");
  EXPECT_FALSE(Found("Voided").empty());
}

TEST_F(HistoryOfPayeeTest, SeesTheChangesOfTheRunningTransactionAndNoneAfterItsAbort) {
  WriteTable();
  const Strings before = Found("Acme");
  {
    vor::store::StoreTransaction transaction;
    ASSERT_EQ(transaction.Begin(), 0);
    WriteItem("Acme", kDay + 200, 1, 9000);
    HistoryRecord first{};
    ASSERT_EQ(vor::store::ForEachHistoryOfPayee("Acme",
                                                [&](const HistoryRecord& item) {
                                                  first = item;
                                                  return false;  // stops at the first
                                                }),
              0);
    ASSERT_EQ(READHST(&first, 0), 0);
    ASSERT_EQ(DELETEHST(&first), 0);
    ExpectEqualToWalk("inside");
    EXPECT_EQ(Found("Acme").back(), "200/1/9000/1");
    EXPECT_EQ(transaction.Abort(), 0);
  }
  EXPECT_EQ(Found("Acme"), before);
}

TEST_F(HistoryOfPayeeTest, AFileMadeWithoutTheIndexOpensAndGainsIt) {
  if (OnServerEngine()) GTEST_SKIP() << "it drops the index inside the data file on disk";
  WriteTable();
  ASSERT_EQ(CLOSEHST(), 0);
  // The file as the store made it before the index: no index but the keys'.
  const std::string path = DataPath("HST0300.DAT");
  auto indexes = [&path] {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'records_text_%'",
                         -1, &s, nullptr);
      if (sqlite3_step(s) == SQLITE_ROW) count = sqlite3_column_int(s, 0);
      sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return count;
  };
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP INDEX records_text_24_31", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  ASSERT_EQ(indexes(), 0);
  ASSERT_EQ(OPENHST(), 0);
  EXPECT_EQ(indexes(), 1);
  ExpectEqualToWalk("reopened");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(HistoryOfPayeeTest, TellsAClosedFileAndAStoppedStore) {
  ASSERT_EQ(CLOSEHST(), 0);
  EXPECT_EQ(vor::store::ForEachHistoryOfPayee("Acme", [](const HistoryRecord&) { return true; }),
            3);
  ASSERT_EQ(IODEINIT(), 0);
  EXPECT_EQ(vor::store::ForEachHistoryOfPayee("Acme", [](const HistoryRecord&) { return true; }),
            20);
}

}  // namespace
}  // namespace vortest
