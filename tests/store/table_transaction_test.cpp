// table_transaction_test.cpp: work done under the table locks: what the walks see inside, what
// the files hold after the unlock, and that nothing of an unfinished transaction survives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

class TableTransactionTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_TRUE(OpenAllFiles());
    for (const auto& [name, level] :
         std::vector<std::pair<const char*, int16_t>>{{"Auto", 20}, {"Bank", 10}, {"Cash", 10},
                                                       {"Dues", 30}, {"Fuel", 20}}) {
      CategoryRecord record = Category(name, level, "as written");
      ASSERT_EQ(WRITECAT(&record), 0);
    }
  }

  // "name:level:description" in name order and in level order.
  Strings NameWalk() {
    Strings seen;
    CategoryRecord buffer{};
    for (int16_t r = STARTCAT(&buffer, 0, 0); r == 0; r = NEXTCAT(&buffer, 0, 0)) {
      seen.push_back(Text(buffer.name) + ":" + std::to_string(buffer.summaryLevel) + ":" +
                     Text(buffer.description));
    }
    return seen;
  }
  Strings LevelWalk() {
    Strings seen;
    CategoryRecord buffer{};
    for (int16_t r = STARTCATALT(&buffer, 0, 0); r == 0; r = NEXTCATALT(&buffer, 0, 0)) {
      seen.push_back(Text(buffer.name) + ":" + std::to_string(buffer.summaryLevel) + ":" +
                     Text(buffer.description));
    }
    return seen;
  }

  // Rewrites the description (and optionally the level) of a category through the main position.
  void Rewrite(const char* name, const char* description, int16_t level = -1) {
    CategoryRecord record = Category(name);
    ASSERT_EQ(READCAT(&record, 1), 0) << name;
    SetText(record.description, description);
    if (level >= 0) record.summaryLevel = level;
    ++record.changeCount;
    ASSERT_EQ(UPDATECAT(&record, 1), 0) << name;
  }
};

TEST_F(TableTransactionTest, ChangesInsideTheLocksShowInBothOrdersAndLastAfterTheUnlock) {
  ASSERT_EQ(LOCKCATTBL(), 0);
  Rewrite("Cash", "changed inside");
  // A change of the level moves the record in the level order, inside the transaction already.
  Rewrite("Auto", "moved inside", 40);
  CategoryRecord added = Category("Extra", 15, "added inside");
  ASSERT_EQ(WRITECAT(&added), 0);
  Rewrite("Bank", "changed after the insert");
  const Strings byName = {"Auto:40:moved inside", "Bank:10:changed after the insert",
                          "Cash:10:changed inside", "Dues:30:as written", "Extra:15:added inside",
                          "Fuel:20:as written"};
  const Strings byLevel = {"Bank:10:changed after the insert", "Cash:10:changed inside",
                           "Extra:15:added inside", "Fuel:20:as written", "Dues:30:as written",
                           "Auto:40:moved inside"};
  EXPECT_EQ(NameWalk(), byName);
  EXPECT_EQ(LevelWalk(), byLevel);
  ASSERT_EQ(UNLOCKCATTBL(), 0);

  Restart(settings_);
  ASSERT_TRUE(OpenAllFiles());
  EXPECT_EQ(NameWalk(), byName);
  EXPECT_EQ(LevelWalk(), byLevel);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(TableTransactionTest, AWalkThatUpdatesAsItGoesSeesEachRecordOnceWithItsNewContent) {
  ASSERT_EQ(LOCKCATTBL(), 0);
  CategoryRecord buffer{};
  int visited = 0;
  for (int16_t r = STARTCATALT(&buffer, 1, 0); r == 0; r = NEXTCATALT(&buffer, 1, 0)) {
    SetText(buffer.description, "seen by the level walk");
    ++buffer.changeCount;
    ASSERT_EQ(UPDATECATALT(&buffer, 0), 0);
    ++visited;
  }
  EXPECT_EQ(visited, 5);
  // The name walk reads what the level walk wrote, before anything is committed.
  for (const std::string& entry : NameWalk()) {
    EXPECT_NE(entry.find("seen by the level walk"), std::string::npos) << entry;
  }
  ASSERT_EQ(UNLOCKCATTBL(), 0);
  CategoryRecord cash = Category("Cash");
  ASSERT_EQ(READCAT(&cash, 0), 0);
  EXPECT_EQ(Text(cash.description), "seen by the level walk");
  EXPECT_EQ(cash.changeCount, 2);
}

TEST_F(TableTransactionTest, AStoreStoppedInsideTheLocksKeepsNothingOfTheirWork) {
  ASSERT_EQ(LOCKCATTBL(), 0);
  Rewrite("Cash", "never committed");
  CategoryRecord added = Category("Extra", 15, "never committed");
  ASSERT_EQ(WRITECAT(&added), 0);
  Rewrite("Dues", "never committed either");
  // As when the program ends without the unlock: the transaction is abandoned whole.
  Restart(settings_);
  ASSERT_TRUE(OpenAllFiles());
  EXPECT_EQ(NameWalk(), (Strings{"Auto:20:as written", "Bank:10:as written", "Cash:10:as written",
                                 "Dues:30:as written", "Fuel:20:as written"}));
}

}  // namespace
}  // namespace vortest
