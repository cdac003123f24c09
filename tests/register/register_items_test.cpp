// register_items_test.cpp: the items the register and the uncleared-items list collect from the
// history file: the span's first and last days included and no day beyond, the kinds each view
// shows, voids only when asked, other accounts left out, key order, and the limit.
#include "register/register_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

constexpr int kYear = 2026;
// Well above the 19 items the fullest test here writes, so a list cut short at this limit can't
// pass unnoticed.
constexpr size_t kNoLimit = 500;

DayNumber Day(int month, int day) {
  DayNumber number = 0;
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so can't
  // stand in a function that returns one. A date that fails to encode is reported and the test
  // goes on with whatever number holds, 0 if nothing was written to it.
  EXPECT_EQ(DATEENCODE(static_cast<int16_t>(month), static_cast<int16_t>(day), kYear, &number), 0);
  return number;
}

// The labels (payee names) of items, in their order.
Strings Labels(const std::vector<HistoryRecord>& items) {
  Strings labels;
  for (const HistoryRecord& item : items) labels.push_back(Text(item.payeeName));
  return labels;
}

class RegisterItemsTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // The base SetUp has to run first. If the files don't open, this fatal failure keeps the test
    // body from running at all.
    ASSERT_TRUE(OpenAllFiles());
  }

  // Writes an item whose payee name is its label; type 1 and 2 items are checks.
  static void WriteItem(const char* label, DayNumber day, int16_t bank, int16_t type,
                        int32_t check = 0, int16_t cleared = 1, DayNumber voided = 0) {
    HistoryRecord item = History(day, bank, check, type, 1);
    SetText(item.payeeName, label);
    // A voided item is stored with a zero amount, any other with 25.
    item.amount = voided == 0 ? 25 : 0;
    item.cleared = cleared;
    item.voidedDate = voided;
    // ASSERT leaves only this helper, not the calling test, so later items are still written after
    // a failure; the label tells which write went wrong.
    ASSERT_EQ(WRITEHST(&item), 0) << label;
  }

  // Written out of key order: items just outside March 1 to May 30 on both sides, every kind of
  // item, a void, and another account's items on the same days.
  static void WriteSpanItems() {
    // The first item written has one of the latest dates, so a collector that returned items in
    // the order of writing would fail the order checks.
    WriteItem("May31 check 104", Day(5, 31), 1, 1, 104);
    WriteItem("Mar1 check 101", Day(3, 1), 1, 1, 101);
    // 2026 is not a leap year, so February 28 is the day directly before the span.
    WriteItem("Feb28 check 100", Day(2, 28), 1, 1, 100);
    WriteItem("Mar1 deposit", Day(3, 1), 1, 9);
    // Voided on March 2 but dated March 1, with check number 0. Within a day the lower check
    // number is expected first whatever the type, so this type 5 item comes before check 101 of
    // type 1.
    WriteItem("Mar1 withdrawal voided", Day(3, 1), 1, 5, 0, 0, Day(3, 2));
    WriteItem("Mar1 account 2 check 500", Day(3, 1), 2, 1, 500);
    WriteItem("Apr15 manual 102", Day(4, 15), 1, 2, 102);
    WriteItem("Apr15 transfer", Day(4, 15), 1, 4);
    // Type 3 is expected in neither view: the deposits view lists type 9 alone, and the other view
    // types 1, 2, 4 and 5.
    WriteItem("Apr15 cash", Day(4, 15), 1, 3);
    WriteItem("May30 check 103", Day(5, 30), 1, 1, 103);
    WriteItem("May30 deposit", Day(5, 30), 1, 9);
    WriteItem("May31 deposit", Day(5, 31), 1, 9);
    WriteItem("Jun1 check 105", Day(6, 1), 1, 1, 105);
  }
};

TEST_F(RegisterItemsTest, ListsTheSpansItemsOfItsKindInKeyOrderUpToTheLimit) {
  WriteSpanItems();
  struct Case {
    const char* name;
    int16_t bank;
    DayNumber start, end;
    bool deposits, voids;
    size_t limit;
    Strings expected;
  };
  // The limit counts listed items, not items read. With a limit of 2 and voids shown, the March 1
  // deposit, whose check number 0 also sorts ahead of 101, is passed over without using up a
  // place, so check 101 is still second.
  const Case cases[] = {
      {"checks, transfers and withdrawals",
       1,
       Day(3, 1),
       Day(5, 30),
       false,
       false,
       kNoLimit,
       {"Mar1 check 101", "Apr15 transfer", "Apr15 manual 102", "May30 check 103"}},
      {"with the voids",
       1,
       Day(3, 1),
       Day(5, 30),
       false,
       true,
       kNoLimit,
       {"Mar1 withdrawal voided", "Mar1 check 101", "Apr15 transfer", "Apr15 manual 102",
        "May30 check 103"}},
      {"deposits",
       1,
       Day(3, 1),
       Day(5, 30),
       true,
       false,
       kNoLimit,
       {"Mar1 deposit", "May30 deposit"}},
      {"the first two",
       1,
       Day(3, 1),
       Day(5, 30),
       false,
       true,
       2,
       {"Mar1 withdrawal voided", "Mar1 check 101"}},
      {"no room", 1, Day(3, 1), Day(5, 30), false, false, 0, {}},
      {"one day", 1, Day(5, 31), Day(5, 31), false, false, kNoLimit, {"May31 check 104"}},
      {"the other account",
       2,
       Day(3, 1),
       Day(5, 30),
       false,
       false,
       kNoLimit,
       {"Mar1 account 2 check 500"}},
      {"an account without items", 3, Day(1, 1), Day(12, 31), false, true, kNoLimit, {}},
      {"a span ending before it starts", 1, Day(5, 30), Day(3, 1), false, false, kNoLimit, {}},
      {"a span after every item", 1, Day(7, 1), Day(12, 31), false, false, kNoLimit, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vor::reg::RegisterSpan span;
    span.bankId = c.bank;
    span.startDate = c.start;
    span.endDate = c.end;
    span.showDeposits = c.deposits;
    span.showVoids = c.voids;
    std::vector<HistoryRecord> items = {HistoryRecord{}};  // what was there goes
    // Finding nothing is a success: a limit of 0, a backward span and an account without items
    // must all return 0 with an empty list.
    EXPECT_EQ(vor::reg::CollectRegisterItems(span, c.limit, &items), 0);
    EXPECT_EQ(Labels(items), c.expected);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(RegisterItemsTest, ListsTheAccountsOpenItemsInKeyOrderUpToTheLimit) {
  WriteSpanItems();  // all cleared but the void
  // January 5 and December 1 lie outside the span used for the register, which shows that this
  // list has no date bounds.
  WriteItem("Jan5 check 90 open", Day(1, 5), 1, 1, 90, 0);
  WriteItem("Mar1 check 99 open", Day(3, 1), 1, 1, 99, 0);
  // Deposits belong here too; the kind of item doesn't matter to this list, unlike the register's
  // two views.
  WriteItem("Mar2 deposit open", Day(3, 2), 1, 9, 0, 0);
  WriteItem("Dec1 withdrawal open", Day(12, 1), 1, 5, 0, 0);
  WriteItem("Mar1 account 2 open", Day(3, 1), 2, 1, 501, 0);
  // Uncleared like the item before it, so only its voided date can keep it off the list.
  WriteItem("Mar2 account 2 voided", Day(3, 2), 2, 1, 502, 0, Day(3, 3));
  struct Case {
    const char* name;
    int16_t bank;
    size_t limit;
    Strings expected;
  };
  const Case cases[] = {
      {"every open item",
       1,
       kNoLimit,
       {"Jan5 check 90 open", "Mar1 check 99 open", "Mar2 deposit open", "Dec1 withdrawal open"}},
      {"the first two", 1, 2, {"Jan5 check 90 open", "Mar1 check 99 open"}},
      {"no room", 1, 0, {}},
      {"the other account, without its void", 2, kNoLimit, {"Mar1 account 2 open"}},
      {"an account without items", 3, kNoLimit, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<HistoryRecord> items = {HistoryRecord{}};
    EXPECT_EQ(vor::reg::CollectUnclearedItems(c.bank, c.limit, &items), 0);
    EXPECT_EQ(Labels(items), c.expected);
  }
  // The items come whole, as the file holds them.
  std::vector<HistoryRecord> items;
  ASSERT_EQ(vor::reg::CollectUnclearedItems(2, kNoLimit, &items), 0);
  // Must be fatal, since items[0] is read next.
  ASSERT_EQ(items.size(), 1u);
  // The copy brings the key to READHST and receives the stored record, leaving items[0] as
  // collected for the byte comparison.
  HistoryRecord stored = items[0];
  ASSERT_EQ(READHST(&stored, 0), 0);
  EXPECT_EQ(Bytes(items[0]), Bytes(stored));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(RegisterItemsTest, TellsAClosedHistoryFile) {
  // SetUp opened the file, so it is closed here before either collector is called.
  ASSERT_EQ(CLOSEHST(), 0);
  std::vector<HistoryRecord> items;
  EXPECT_NE(vor::reg::CollectUnclearedItems(1, kNoLimit, &items), 0);
  vor::reg::RegisterSpan span;
  span.bankId = 1;
  span.startDate = Day(3, 1);
  span.endDate = Day(5, 30);
  EXPECT_NE(vor::reg::CollectRegisterItems(span, kNoLimit, &items), 0);
  // Neither failed call may leave items behind.
  EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace vortest
