// alternate_key_test.cpp: the second position on key 1 of the category, invoice and history files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

// The category tests write through the name calls and read back through the ALT calls, so they
// check that both positions work on the same data. The expected results use one set of codes: 0
// for a record found, 1 when there is no exact match, 2 past the end and -1 for a refused call,
// which also shows a box.
class AlternateKeyTest : public StoreFixture {
 protected:
  // The base set-up has to run before the files can be opened. A fatal failure here makes
  // GoogleTest skip the test body, so no test runs on closed files.
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_TRUE(OpenAllFiles());
  }

  // Records are written in list order, and tests with equal levels depend on that. A failed ASSERT
  // returns from this helper only, so the test itself carries on.
  void WriteLevels(const std::vector<std::pair<std::string, int16_t>> &categories) {
    for (const auto &[name, level] : categories) {
      CategoryRecord record = Category(name, level, "about " + name);
      ASSERT_EQ(WRITECAT(&record), 0) << name;
    }
  }

  // "name:level" of every category in level order, through the alternate position.
  Strings LevelWalk() {
    Strings seen;
    CategoryRecord buffer;
    std::memset(&buffer, 0, sizeof buffer);
    int16_t result = STARTCATALT(&buffer, 0, 0);
    // The cap of 1000 ends the loop if the position stops advancing. The result is then still 0,
    // and the check for 2 below reports it.
    while (result == 0 && seen.size() < 1000) {
      seen.push_back(Text(buffer.name) + ":" + std::to_string(buffer.summaryLevel));
      result = NEXTCATALT(&buffer, 0, 0);
    }
    EXPECT_EQ(result, 2);
    return seen;
  }
};

TEST_F(AlternateKeyTest, EqualLevelsComeBackInTheOrderTheyWereWritten) {
  // Mid is written before Alpha, so a tie broken by name would put Alpha first and fail. The four
  // records of level 5 must come back as Mid, Alpha, Zed, Last.
  WriteLevels({{"Mid", 5}, {"Alpha", 5}, {"Other", 3}, {"Zed", 5}, {"Last", 5}, {"Top", 9}});
  EXPECT_EQ(LevelWalk(), (Strings{"Other:3", "Mid:5", "Alpha:5", "Zed:5", "Last:5", "Top:9"}));
}

TEST_F(AlternateKeyTest, ARecordWrittenAgainGoesAfterTheOthersOfItsLevel) {
  WriteLevels({{"Mid", 5}, {"Alpha", 5}, {"Zed", 5}});
  CategoryRecord mid = Category("Mid");
  // The read fills mid with the stored record, level included, so the write after the delete puts
  // the same record back. Only its place among the equal levels changes, from first to last.
  ASSERT_EQ(READCAT(&mid, 0), 0);
  ASSERT_EQ(DELETECAT(&mid), 0);
  ASSERT_EQ(WRITECAT(&mid), 0);
  EXPECT_EQ(LevelWalk(), (Strings{"Alpha:5", "Zed:5", "Mid:5"}));
}

TEST_F(AlternateKeyTest, ReadByLevelFindsTheFirstOfEqualLevels) {
  WriteLevels({{"Other", 3}, {"Mid", 5}, {"Alpha", 5}, {"Zed", 5}});
  // Only the level is set as the key. The read lands on Mid, written first of the three at level
  // 5, and replaces the blank name. NEXT then steps through the remaining equals and returns 2,
  // because no level is above 5.
  CategoryRecord buffer = Category("", 5);
  ASSERT_EQ(READCATALT(&buffer, 0), 0);
  EXPECT_EQ(Text(buffer.name), "Mid");
  EXPECT_EQ(Text(buffer.description), "about Mid");
  ASSERT_EQ(NEXTCATALT(&buffer, 0, 0), 0);
  EXPECT_EQ(Text(buffer.name), "Alpha");
  ASSERT_EQ(NEXTCATALT(&buffer, 0, 0), 0);
  EXPECT_EQ(Text(buffer.name), "Zed");
  EXPECT_EQ(NEXTCATALT(&buffer, 0, 0), 2);
}

TEST_F(AlternateKeyTest, ReadOfAMissingLevelReturns1AndLeavesTheBuffer) {
  WriteLevels({{"Other", 3}});
  CategoryRecord buffer;
  // The fill pattern makes a stray write to the buffer visible. Level 4 is set afterwards, and the
  // copy in before is taken last so that it includes that key.
  std::memset(&buffer, 0x3C, sizeof buffer);
  buffer.summaryLevel = 4;
  const std::string before = Bytes(buffer);
  EXPECT_EQ(READCATALT(&buffer, 0), 1);
  EXPECT_EQ(Bytes(buffer), before);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(AlternateKeyTest, LevelSearchGivesTheExactLevelTheNextGreaterOrNothing) {
  WriteLevels({{"Five a", 5}, {"Nine", 9}, {"Five b", 5}, {"Minus", -2}});
  struct Case {
    int16_t searched;
    int16_t result;
    const char *found;
  };
  // Searching 6 skips to 9 and returns 1. Searching 0 passes over -2 and finds Five a, the first
  // written of the two fives. Searching 10 is above the highest level and returns 2. The negative
  // cases need a signed comparison: taken as unsigned, -2 would be 65534 and sort last.
  const Case cases[] = {{5, 0, "Five a"}, {6, 1, "Nine"},   {-3, 1, "Minus"},    {0, 1, "Five a"},
                        {9, 0, "Nine"},   {10, 2, nullptr}, {-32768, 1, "Minus"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.searched);
    CategoryRecord buffer = Category("", c.searched);
    EXPECT_EQ(SEARCHCATALT(&buffer, 0, 0), c.result);
    // A null name marks the case with nothing to find, where only the return code is checked.
    if (c.found) {
      EXPECT_EQ(Text(buffer.name), c.found);
    }
  }
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(AlternateKeyTest, KeyOnlyLevelFetchFillsOnlyTheLevel) {
  WriteLevels({{"Nine", 9}, {"Five", 5}});
  CategoryRecord buffer;
  std::memset(&buffer, 0xEE, sizeof buffer);
  ASSERT_EQ(STARTCATALT(&buffer, 0, 1), 0);
  // The unary plus yields a temporary value, so the macro, which takes its arguments by reference,
  // does not bind to the record's member.
  EXPECT_EQ(+buffer.summaryLevel, 5);
  std::string bytes = Bytes(buffer);
  // The two level bytes were just checked, so they are set back to the filler. The whole record
  // must then be filler, which proves that the key-only fetch wrote nothing else.
  bytes.replace(offsetof(CategoryRecord, summaryLevel), 2, "\xEE\xEE", 2);
  EXPECT_EQ(bytes, std::string(sizeof buffer, '\xEE'));
}

TEST_F(AlternateKeyTest, UpdateThroughTheLevelPositionKeepsTheWalkGoing) {
  WriteLevels({{"A", 10}, {"B", 20}, {"C", 30}, {"D", 40}});
  CategoryRecord buffer;
  std::memset(&buffer, 0, sizeof buffer);
  Strings seen;
  int16_t result = STARTCATALT(&buffer, 1, 0);
  // Each update leaves the level alone, so NEXT must go on from the same place. A position lost or
  // moved by the update would show as a missing or repeated name in seen.
  while (result == 0) {
    seen.push_back(Text(buffer.name));
    SetText(buffer.description, "walked");
    buffer.changeCount = static_cast<int16_t>(buffer.changeCount + 1);
    ASSERT_EQ(UPDATECATALT(&buffer, 1), 0);
    result = NEXTCATALT(&buffer, 1, 0);
  }
  EXPECT_EQ(result, 2);
  EXPECT_EQ(seen, (Strings{"A", "B", "C", "D"}));
  CategoryRecord stored = Category("C");
  ASSERT_EQ(READCAT(&stored, 0), 0);
  EXPECT_EQ(Text(stored.description), "walked");
  // C was written with a count of 1, and the walk raised it once. A value of 3 would mean that the
  // record was visited twice.
  EXPECT_EQ(+stored.changeCount, 2);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(AlternateKeyTest, UpdateThroughTheLevelPositionRefusesAChangedLevel) {
  WriteLevels({{"A", 10}, {"B", 20}});
  CategoryRecord buffer = Category("", 10);
  ASSERT_EQ(READCATALT(&buffer, 1), 0);
  // Level 35 no longer matches the record that was read at level 10. The update and the unlock
  // both compare the key, so each is refused with its own box.
  buffer.summaryLevel = 35;
  EXPECT_EQ(UPDATECATALT(&buffer, 1), -1);
  EXPECT_EQ(UNLOCKCATALT(&buffer), -1);
  EXPECT_EQ(Boxes(), (Strings{"File Error|Category file illegal key change",
                              "File Error|Category file illegal key change"}));
  // With the level put back, the buffer matches the position again and the unlock goes through.
  // The walk then shows that the refused update stored nothing.
  buffer.summaryLevel = 10;
  EXPECT_EQ(UNLOCKCATALT(&buffer), 0);
  EXPECT_EQ(LevelWalk(), (Strings{"A:10", "B:20"}));
}

TEST_F(AlternateKeyTest, ALevelChangedThroughTheNamePositionMovesTheRecordOnTheLevelKey) {
  WriteLevels({{"A", 10}, {"B", 20}, {"C", 30}, {"D", 40}});
  CategoryRecord buffer = Category("A");
  ASSERT_EQ(READCAT(&buffer, 1), 0);
  // The level is not the key of the name position, so this update may change it. A must leave its
  // place before B and land between C at 30 and D at 40.
  buffer.summaryLevel = 35;
  buffer.changeCount = 2;
  ASSERT_EQ(UPDATECAT(&buffer, 1), 0);
  EXPECT_EQ(LevelWalk(), (Strings{"B:20", "C:30", "A:35", "D:40"}));

  // No record has level 31, so the search returns 1 with A at 35. NEXT from there gives D, which
  // shows that the moved entry is also linked correctly to its neighbour.
  CategoryRecord search = Category("", 31);
  ASSERT_EQ(SEARCHCATALT(&search, 0, 0), 1);
  EXPECT_EQ(Text(search.name), "A");
  ASSERT_EQ(NEXTCATALT(&search, 0, 0), 0);
  EXPECT_EQ(Text(search.name), "D");
}

TEST_F(AlternateKeyTest, TheTwoPositionsWalkIndependently) {
  // Levels run against the names, so the name walk goes A, B, C, D and the level walk D, C, B, A.
  // After one step they stand on B and C, and a shared position would show at once.
  WriteLevels({{"A", 40}, {"B", 30}, {"C", 20}, {"D", 10}});
  CategoryRecord byName;
  CategoryRecord byLevel;
  std::memset(&byName, 0, sizeof byName);
  std::memset(&byLevel, 0, sizeof byLevel);
  ASSERT_EQ(STARTCAT(&byName, 0, 0), 0);
  ASSERT_EQ(STARTCATALT(&byLevel, 0, 0), 0);
  ASSERT_EQ(NEXTCAT(&byName, 0, 0), 0);
  ASSERT_EQ(NEXTCATALT(&byLevel, 0, 0), 0);
  EXPECT_EQ(Text(byName.name), "B");
  EXPECT_EQ(Text(byLevel.name), "C");
  // An update through the name position leaves the level position's record check alone.
  byName.changeCount = 2;
  ASSERT_EQ(UPDATECAT(&byName, 1), 0);
  byLevel.changeCount = 2;
  ASSERT_EQ(UPDATECATALT(&byLevel, 1), 0);
  // Both walks resume after the updates, and each now reads the record that the other one has just
  // changed.
  ASSERT_EQ(NEXTCAT(&byName, 0, 0), 0);
  ASSERT_EQ(NEXTCATALT(&byLevel, 0, 0), 0);
  EXPECT_EQ(Text(byName.name), "C");
  EXPECT_EQ(Text(byLevel.name), "B");
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(AlternateKeyTest, EqualDueDatesComeBackInTheOrderTheyWereWritten) {
  // The list elements are const, so the loop copies each record to have one whose address can be
  // passed to the write.
  for (InvoiceRecord record : {Invoice("Zoo", 730100, 1), Invoice("Acme", 730100, 1),
                               Invoice("Mid", 730050, 1), Invoice("Mid", 730100, 1)}) {
    ASSERT_EQ(WRITEINV(&record), 0);
  }
  InvoiceRecord buffer = Invoice("", 730100, 0);
  ASSERT_EQ(READINVALT(&buffer, 0), 0);
  // The walk starts at date 730100, so the Mid in this list is the fourth record. The Mid dated
  // 730050 sorts earlier and only turns up in the STARTINVALT check below.
  Strings seen = {Text(buffer.companyName)};
  while (NEXTINVALT(&buffer, 0, 0) == 0) seen.push_back(Text(buffer.companyName));
  EXPECT_EQ(seen, (Strings{"Zoo", "Acme", "Mid"}));

  InvoiceRecord first;
  std::memset(&first, 0, sizeof first);
  ASSERT_EQ(STARTINVALT(&first, 0, 0), 0);
  EXPECT_EQ(Text(first.companyName), "Mid");
  EXPECT_EQ(+first.dueDate, 730050);
}

TEST_F(AlternateKeyTest, CheckKeyReadFindsTheFirstItemWithThatCheck) {
  // The voided item is written first but has the later date value, 730000 against 729990. Equal
  // check keys in date order would therefore return Acme first and fail the test.
  HistoryRecord voided = History(730000, 3, 1045, 1, 1, "3-1045");
  SetText(voided.payeeName, "VOID");
  HistoryRecord reprinted = History(729990, 3, 1045, 2, 1, "3-1045");
  SetText(reprinted.payeeName, "Acme");
  HistoryRecord other = History(729980, 3, 1046, 1, 1, "3-1046");
  HistoryRecord cash = History(729970, 0, 0, 3, 1, "");
  for (HistoryRecord *record : {&voided, &reprinted, &other, &cash}) {
    ASSERT_EQ(WRITEHST(record), 0);
  }
  HistoryRecord buffer = History(0, 0, 0, 0, 0, "3-1045");
  ASSERT_EQ(READHSTALT(&buffer, 0), 0);
  EXPECT_EQ(Text(buffer.payeeName), "VOID");
  ASSERT_EQ(NEXTHSTALT(&buffer, 0, 0), 0);
  EXPECT_EQ(Text(buffer.payeeName), "Acme");
  // NEXT does not stop at the end of the equal keys: after the second 3-1045 it moves on to
  // 3-1046. A caller who wants one check only must compare the key itself.
  ASSERT_EQ(NEXTHSTALT(&buffer, 0, 0), 0);
  EXPECT_EQ(Text(buffer.checkKey), "3-1046");

  HistoryRecord unused = History(0, 0, 0, 0, 0, "3-1047");
  EXPECT_EQ(READHSTALT(&unused, 0), 1);
  HistoryRecord empty;
  std::memset(&empty, 0, sizeof empty);
  ASSERT_EQ(STARTHSTALT(&empty, 0, 0), 0);
  EXPECT_EQ(+empty.itemType, 3);  // the empty key sorts first
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(AlternateKeyTest, ARestoreIsSeenThroughTheLevelPositionToo) {
  WriteLevels({{"Old", 1}});
  CategoryRecord buffer;
  std::memset(&buffer, 0, sizeof buffer);
  ASSERT_EQ(STARTCATALT(&buffer, 0, 0), 0);  // opens the level position on the old file
  // A backup is just the records one after another, so it can be built by hand from their bytes.
  WriteFileBytes(BackupPath("CAT0300.BAK"),
                 Bytes(Category("New", 2)) + Bytes(Category("Newer", 3)));
  ASSERT_EQ(RESTCAT(1), 0);
  // The level position was open on the replaced data. If it had kept its old view, the walk would
  // still return Old.
  EXPECT_EQ(LevelWalk(), (Strings{"New:2", "Newer:3"}));
  CategoryRecord byLevel = Category("", 3);
  ASSERT_EQ(READCATALT(&byLevel, 0), 0);
  EXPECT_EQ(Text(byLevel.name), "Newer");
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(AlternateKeyTest, AChangeThroughOnePositionIsSeenByAWalkOnTheOther) {
  WriteLevels({{"A", 60}, {"B", 50}, {"C", 40}, {"D", 30}, {"E", 20}, {"F", 10}});
  CategoryRecord byName;
  std::memset(&byName, 0, sizeof byName);
  ASSERT_EQ(STARTCAT(&byName, 0, 0), 0);
  ASSERT_EQ(NEXTCAT(&byName, 0, 0), 0);
  ASSERT_EQ(Text(byName.name), "B");

  // Through the level position: change D, ahead of the name walk.
  CategoryRecord byLevel = Category("", 30);
  ASSERT_EQ(READCATALT(&byLevel, 1), 0);
  ASSERT_EQ(Text(byLevel.name), "D");
  SetText(byLevel.description, "changed by level");
  byLevel.changeCount = 2;
  ASSERT_EQ(UPDATECATALT(&byLevel, 1), 0);

  Strings rest;
  // The name walk stands on B, and D was changed ahead of it. A copy of D fetched in advance would
  // still read "about D" here.
  while (NEXTCAT(&byName, 0, 0) == 0)
    rest.push_back(Text(byName.name) + ":" + Text(byName.description));
  EXPECT_EQ(rest, (Strings{"C:about C", "D:changed by level", "E:about E", "F:about F"}));

  // And the other way round: the name position changes a record ahead of the level walk.
  ASSERT_EQ(STARTCATALT(&byLevel, 0, 0), 0);  // F
  ASSERT_EQ(NEXTCATALT(&byLevel, 0, 0), 0);   // E
  CategoryRecord b = Category("B");
  // This read moves the name position only. The level walk stays on E, so its next record is D.
  ASSERT_EQ(READCAT(&b, 1), 0);
  SetText(b.description, "changed by name");
  b.changeCount = 2;
  ASSERT_EQ(UPDATECAT(&b, 1), 0);
  rest.clear();
  while (NEXTCATALT(&byLevel, 0, 0) == 0) {
    rest.push_back(Text(byLevel.name) + ":" + Text(byLevel.description));
  }
  EXPECT_EQ(rest, (Strings{"D:changed by level", "C:about C", "B:changed by name", "A:about A"}));
  EXPECT_EQ(Boxes(), Strings{});
}

}  // namespace
}  // namespace vortest
