// The statement's lines matched with the register's uncleared items: which pairs are made, which
// lines are left over or set aside, and the order ties are settled in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "statement/statement.h"

namespace vor::statement {
namespace {

// Checks MatchStatement with small tables of register items and statement lines, which Item and
// Lines build from short specs. Pairs reduces the result to index pairs, counted from 0 in the
// order the case lists its lines and items. The cases show a check number with its amount going
// first, then amount and date within the window, while lines whose ids were imported before take
// no part. The last test uses a larger generated set, once as built and once with the items
// reversed.
constexpr DayNumber kDay = 739000;  // any day; the cases count from it
// Days allowed between line and item, both ends included: 7 days apart still pairs, 8 does not.
// Pairs made by check number are not bound by it.
constexpr int kWindow = 7;
constexpr int16_t kBank = 3;
constexpr int16_t kRegularCheck = 1;
constexpr int16_t kManualCheck = 2;
constexpr int16_t kCash = 3;
// The numeric order counts: between items of one day and amount without check numbers, a transfer
// (4) is taken before a withdrawal (5).
constexpr int16_t kTransfer = 4;
constexpr int16_t kWithdrawal = 5;
constexpr int16_t kDeposit = 9;

struct ItemSpec {
  int16_t type;
  DayNumber date;
  Amount amount;  // positive, as the register keeps it
  int32_t checkNumber = 0;
  int16_t sequence = 1;
};

struct LineSpec {
  DayNumber date;
  Amount amount;  // signed, as the statement gives it
  int32_t checkNumber = 0;
  std::string id = {};
};

// Zeroing the record leaves cleared and voidedDate at 0, which is how an item still open for
// matching looks. A test that wants a cleared or voided item sets the field afterwards.
HistoryRecord Item(const ItemSpec& spec) {
  HistoryRecord item;
  std::memset(&item, 0, sizeof item);
  item.itemDate = spec.date;
  item.bankId = kBank;
  item.checkNumber = spec.checkNumber;
  item.itemType = spec.type;
  item.sequence = spec.sequence;
  item.amount = spec.amount;
  return item;
}

Statement Lines(const std::vector<LineSpec>& specs) {
  Statement statement;
  int number = 1;
  for (const LineSpec& spec : specs) {
    StatementLine line;
    // Lines without an id of their own get T1, T2 and so on, so that no two of them share one and
    // none is empty.
    line.transactionId = spec.id.empty() ? "T" + std::to_string(number) : spec.id;
    line.date = spec.date;
    line.amount = spec.amount;
    line.checkNumber = spec.checkNumber;
    // Line numbers count from 1, but the matcher's results refer to lines by their index from 0.
    line.lineNumber = number++;
    statement.lines.push_back(line);
  }
  return statement;
}

// The order of the matches is kept, so comparing with a case's list also checks that they come
// sorted by line.
std::vector<std::pair<size_t, size_t>> Pairs(const MatchResult& result) {
  std::vector<std::pair<size_t, size_t>> pairs;
  for (const Match& m : result.matches) pairs.emplace_back(m.line, m.item);
  return pairs;
}

struct MatchCase {
  const char* name;
  std::vector<ItemSpec> items;
  std::vector<LineSpec> lines;
  std::set<std::string> imported;
  std::vector<std::pair<size_t, size_t>> matches;  // line, item
  // Indexes into lines, like those in alreadyImported. A line belongs in one of the three result
  // lists only.
  std::vector<size_t> unmatched;
  std::vector<size_t> alreadyImported;
};

TEST(MatchStatementTest, PairsLinesWithItems) {
  // Ties and near misses are where the rules show. With items on days 0 and 4 and lines on days 2
  // and 0, the first line is two days from both items; the second line's exact date claims item 0
  // first, which leaves item 1 for the first line. Going line by line and taking the earlier item
  // would give the wrong pairs. Likewise 0.1 + 0.2 is not the double 0.30, but both are 30 cents,
  // so they match.
  const MatchCase cases[] = {
      {"check number and amount, weeks after the check was written",
       {{kRegularCheck, kDay, 125.50, 1045}},
       {{kDay + 30, -125.50, 1045}},
       {},
       {{0, 0}},
       {},
       {}},
      {"the check number wins over a nearer item of the same amount",
       {{kWithdrawal, kDay + 10, 40.00}, {kManualCheck, kDay, 40.00, 1046}},
       {{kDay + 10, -40.00, 1046}},
       {},
       {{0, 1}},
       {},
       {}},
      {"check number matches, amount differs: matched by amount and date instead",
       {{kRegularCheck, kDay, 55.00, 1047}, {kWithdrawal, kDay + 1, 50.00}},
       {{kDay + 2, -50.00, 1047}},
       {},
       {{0, 1}},
       {},
       {}},
      {"check number matches, amount differs, nothing else: unmatched",
       {{kRegularCheck, kDay, 55.00, 1047}},
       {{kDay + 2, -50.00, 1047}},
       {},
       {},
       {0},
       {}},
      {"a line's check number never pairs with another check by amount",
       {{kRegularCheck, kDay, 50.00, 1048}},
       {{kDay, -50.00, 1049}},
       {},
       {},
       {0},
       {}},
      {"a line without check number pairs with a check by amount and date",
       {{kRegularCheck, kDay, 50.00, 1048}},
       {{kDay + 3, -50.00}},
       {},
       {{0, 0}},
       {},
       {}},
      {"amount and date inside the window",
       {{kWithdrawal, kDay, 80.00}},
       {{kDay + 3, -80.00}},
       {},
       {{0, 0}},
       {},
       {}},
      {"amount and date on the window's last day, after and before",
       {{kWithdrawal, kDay, 80.00}, {kDeposit, kDay, 80.00}},
       {{kDay + kWindow, -80.00}, {kDay - kWindow, 80.00}},
       {},
       {{0, 0}, {1, 1}},
       {},
       {}},
      {"amount and date a day outside the window",
       {{kWithdrawal, kDay, 80.00}, {kDeposit, kDay, 80.00}},
       {{kDay + kWindow + 1, -80.00}, {kDay - kWindow - 1, 80.00}},
       {},
       {},
       {0, 1},
       {}},
      {"amounts compared to the cent: one cent off is no match",
       {{kWithdrawal, kDay, 80.00}},
       {{kDay, -80.01}},
       {},
       {},
       {0},
       {}},
      {"amounts compared to the cent, not as doubles",
       {{kWithdrawal, kDay, 0.1 + 0.2}},
       {{kDay, -0.30}},
       {},
       {{0, 0}},
       {},
       {}},
      {"two items of one amount: the nearest date wins, each used once",
       {{kWithdrawal, kDay, 20.00}, {kWithdrawal, kDay + 5, 20.00}},
       {{kDay + 4, -20.00}, {kDay + 1, -20.00}},
       {},
       {{0, 1}, {1, 0}},
       {},
       {}},
      {"one item, two lines of its amount: the nearer line takes it",
       {{kWithdrawal, kDay, 20.00}},
       {{kDay + 4, -20.00}, {kDay + 1, -20.00}},
       {},
       {{1, 0}},
       {0},
       {}},
      {"an earlier line's pick does not take a later line's exact date",
       {{kWithdrawal, kDay, 20.00}, {kWithdrawal, kDay + 4, 20.00}},
       {{kDay + 2, -20.00}, {kDay, -20.00}},
       {},
       {{0, 1}, {1, 0}},
       {},
       {}},
      {"two items equally near: the earlier one",
       {{kWithdrawal, kDay + 4, 20.00}, {kWithdrawal, kDay, 20.00}},
       {{kDay + 2, -20.00}},
       {},
       {{0, 1}},
       {},
       {}},
      {"two items on one day: key order (check number, then type, then sequence)",
       {{kWithdrawal, kDay, 20.00, 0, 2},
        {kTransfer, kDay, 20.00, 0, 1},
        {kWithdrawal, kDay, 20.00, 0, 1}},
       {{kDay, -20.00}, {kDay, -20.00}, {kDay, -20.00}},
       {},
       {{0, 1}, {1, 2}, {2, 0}},
       {},
       {}},
      {"a line matching nothing", {{kWithdrawal, kDay, 20.00}}, {{kDay, -21.00}}, {}, {}, {0}, {}},
      {"a deposit matches a line paid in, never one taken out",
       {{kDeposit, kDay, 300.00}},
       {{kDay, -300.00}, {kDay, 300.00}},
       {},
       {{1, 0}},
       {0},
       {}},
      {"checks, transfers and withdrawals match lines taken out, never paid in",
       {{kRegularCheck, kDay, 10.00, 2001},
        {kManualCheck, kDay, 11.00, 2002},
        {kTransfer, kDay, 12.00},
        {kWithdrawal, kDay, 13.00}},
       {{kDay, 10.00, 2001},
        {kDay, 11.00},
        {kDay, 12.00},
        {kDay, 13.00},
        {kDay, -10.00, 2001},
        {kDay, -11.00},
        {kDay, -12.00},
        {kDay, -13.00}},
       {},
       {{4, 0}, {5, 1}, {6, 2}, {7, 3}},
       {0, 1, 2, 3},
       {}},
      {"cash items never reach the bank",
       {{kCash, kDay, 15.00}},
       {{kDay, -15.00}},
       {},
       {},
       {0},
       {}},
      {"a re-import: lines whose ids were imported are set aside, the rest still match",
       {{kWithdrawal, kDay, 20.00}, {kDeposit, kDay, 90.00}},
       {{kDay, -20.00, 0, "FIT-1"}, {kDay, 90.00, 0, "FIT-2"}, {kDay, -5.00, 0, "FIT-3"}},
       {"FIT-1", "FIT-3"},
       {{1, 1}},
       {},
       {0, 2}},
      {"a set-aside line leaves its item for another line",
       {{kWithdrawal, kDay, 20.00}},
       {{kDay, -20.00, 0, "OLD"}, {kDay + 2, -20.00, 0, "NEW"}},
       {"OLD"},
       {{1, 0}},
       {},
       {0}},
      {"a zero line matches nothing",
       {{kWithdrawal, kDay, 20.00}},
       {{kDay, 0.00}},
       {},
       {},
       {0},
       {}},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<HistoryRecord> items;
    // Items go in with the order of the case, so the item index in a match points back into
    // c.items.
    for (const ItemSpec& spec : c.items) items.push_back(Item(spec));
    const MatchResult result = MatchStatement(Lines(c.lines), items, kWindow, c.imported);
    EXPECT_EQ(Pairs(result), c.matches);
    EXPECT_EQ(result.unmatchedLines, c.unmatched);
    EXPECT_EQ(result.alreadyImported, c.alreadyImported);
  }
}

TEST(MatchStatementTest, ClearedAndVoidedItemsAreNotOffered) {
  // The first two items fall on the line's own day and would win if they were offered. The third
  // is six days off, still inside the window of 7, so a match with index 2 shows that the others
  // were passed over.
  std::vector<HistoryRecord> items = {Item({kWithdrawal, kDay, 20.00}),
                                      Item({kWithdrawal, kDay, 20.00}),
                                      Item({kWithdrawal, kDay + 6, 20.00})};
  items[0].cleared = 1;
  items[1].voidedDate = kDay + 1;
  const MatchResult result = MatchStatement(Lines({{kDay, -20.00}}), items, kWindow, {});
  EXPECT_EQ(Pairs(result), (std::vector<std::pair<size_t, size_t>>{{0, 2}}));
}

TEST(MatchStatementTest, ANegativeWindowIsTheSameDayOnly) {
  const std::vector<HistoryRecord> items = {Item({kWithdrawal, kDay + 1, 20.00}),
                                            Item({kWithdrawal, kDay, 30.00})};
  // The window of -3 has to act as 0. Taken literally, no distance could be -3 or less and even
  // the same-day pair would be lost; the item one day off must stay unmatched.
  const MatchResult result = MatchStatement(Lines({{kDay, -20.00}, {kDay, -30.00}}), items, -3, {});
  EXPECT_EQ(Pairs(result), (std::vector<std::pair<size_t, size_t>>{{1, 1}}));
  EXPECT_EQ(result.unmatchedLines, std::vector<size_t>{0});
}

// Every line lands in exactly one list and every item is used at most once, whatever the order
// the items are given in; the pairs do not depend on that order either.
TEST(MatchStatementTest, ResultIsAPartitionAndDoesNotDependOnItemOrder) {
  std::vector<HistoryRecord> items;
  std::vector<LineSpec> specs;
  for (int i = 0; i < 200; ++i) {
    // Seven amounts over 200 items on 40 possible days give many rivals for a line, so ties and
    // items already taken come up often.
    const Amount amount = 10.0 + (i % 7);  // many items share an amount
    const int16_t type = i % 5 == 0 ? kDeposit : kWithdrawal;
    // Sequences repeat after 99 items, but items 99 or 198 apart never share an amount, since
    // neither number divides by 7. Items of equal amount therefore always differ in sequence, and
    // a tie can be settled without looking at their position in the list. The reversed run below
    // depends on this.
    items.push_back(
        Item({type, kDay + (i * 13) % 40, amount, 0, static_cast<int16_t>(1 + i % 99)}));
    // Every third item gets no line, so some items have no partner made for them. The line's date
    // uses another multiplier than the item's, which spreads the distances from none to well past
    // the window.
    if (i % 3 != 0) {
      specs.push_back(
          {kDay + (i * 17) % 40, type == kDeposit ? amount : -amount, 0, "L" + std::to_string(i)});
    }
  }
  const Statement statement = Lines(specs);
  // These ids must belong to lines that exist, because the count of set-aside lines is compared
  // with the size of this set. An id such as L3 would break that, as multiples of 3 have no line.
  const std::set<std::string> imported = {"L1", "L2", "L4"};
  const MatchResult forward = MatchStatement(statement, items, kWindow, imported);

  std::vector<bool> seenLine(statement.lines.size(), false);
  std::set<size_t> usedItems;
  // Marks a line as listed and fails on a second listing. The range check comes first because it
  // guards the index; when it fails, it leaves only the lambda.
  auto see = [&seenLine](size_t line) {
    ASSERT_LT(line, seenLine.size());
    EXPECT_FALSE(seenLine[line]) << "line " << line << " listed twice";
    seenLine[line] = true;
  };
  for (const Match& m : forward.matches) {
    see(m.line);
    EXPECT_TRUE(usedItems.insert(m.item).second) << "item " << m.item << " used twice";
    // No line here has a check number, so each pair must come from amount and date and lie within
    // the window.
    EXPECT_LE(std::abs(items[m.item].itemDate - statement.lines[m.line].date), kWindow);
  }
  for (size_t l : forward.unmatchedLines) see(l);
  for (size_t l : forward.alreadyImported) see(l);
  // With doubles already caught by see, finding each line marked proves that the three lists
  // together cover the statement.
  for (size_t l = 0; l < seenLine.size(); ++l) EXPECT_TRUE(seenLine[l]) << "line " << l;
  EXPECT_EQ(forward.alreadyImported.size(), imported.size());

  // Reversing moves item i to place 199 - i, so item 0 becomes 199. The pairs are the same when
  // each backward index is the mirror of the forward one.
  std::vector<HistoryRecord> reversed(items.rbegin(), items.rend());
  const MatchResult backward = MatchStatement(statement, reversed, kWindow, imported);
  // The sizes must agree before the loop, which indexes both lists with one counter.
  ASSERT_EQ(backward.matches.size(), forward.matches.size());
  for (size_t i = 0; i < forward.matches.size(); ++i) {
    EXPECT_EQ(backward.matches[i].line, forward.matches[i].line);
    EXPECT_EQ(backward.matches[i].item, items.size() - 1 - forward.matches[i].item);
  }
  EXPECT_EQ(backward.unmatchedLines, forward.unmatchedLines);
}

}  // namespace
}  // namespace vor::statement
