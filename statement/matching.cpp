// The statement's lines matched with the account's uncleared items: by check number and amount,
// then by amount and the nearest date; items indexed by amount in cents so a long statement
// against a long register stays fast.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "statement/statement.h"

namespace vor::statement {

namespace {

constexpr int16_t kTypeRegularCheck = 1;
constexpr int16_t kTypeManualCheck = 2;
constexpr int16_t kTypeTransfer = 4;
constexpr int16_t kTypeWithdrawal = 5;
constexpr int16_t kTypeDeposit = 9;

// Which way money moved: a line and an item match only when they agree.
enum class Direction { kNone, kIn, kOut };

Direction LineDirection(const StatementLine& line) {
  if (line.amount > 0) return Direction::kIn;
  if (line.amount < 0) return Direction::kOut;
  return Direction::kNone;  // a zero line says nothing the register could hold
}

Direction ItemDirection(const HistoryRecord& item) {
  switch (item.itemType) {
    case kTypeDeposit:
      return Direction::kIn;
    case kTypeRegularCheck:
    case kTypeManualCheck:
    case kTypeTransfer:
    case kTypeWithdrawal:
      return Direction::kOut;
    default:
      return Direction::kNone;  // cash and unknown kinds never reach the bank
  }
}

// Amounts are doubles kept to whole cents: compare them as cents so 0.1 + 0.2 equals 0.3.
int64_t Cents(Amount amount) { return std::llround(std::fabs(amount) * 100.0); }

// One bucket per direction and amount: the key folds both into one number.
int64_t BucketKey(Direction direction, int64_t cents) {
  return cents * 2 + (direction == Direction::kIn ? 1 : 0);
}

// Key 0 of the history file, then the index, so equal candidates are always taken in one order.
bool ItemBefore(const std::vector<HistoryRecord>& items, size_t a, size_t b) {
  const HistoryRecord& x = items[a];
  const HistoryRecord& y = items[b];
  return std::tie(x.itemDate, x.bankId, x.checkNumber, x.itemType, x.sequence, a) <
         std::tie(y.itemDate, y.bankId, y.checkNumber, y.itemType, y.sequence, b);
}

// A possible pairing of a line and an item, ranked nearest date first, then the earlier item.
struct Candidate {
  int64_t distance = 0;
  size_t itemRank = 0;  // the item's place in key order
  size_t line = 0;
  size_t item = 0;
};

bool CandidateBefore(const Candidate& a, const Candidate& b) {
  return std::tie(a.distance, a.itemRank, a.line) < std::tie(b.distance, b.itemRank, b.line);
}

}  // namespace

MatchResult MatchStatement(const Statement& statement, const std::vector<HistoryRecord>& items,
                           int windowDays, const std::set<std::string>& importedIds) {
  MatchResult result;
  const std::vector<StatementLine>& lines = statement.lines;
  const int64_t window = std::max(windowDays, 0);

  // Items in key order once; every later tie is settled by this rank.
  std::vector<size_t> order;
  order.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const HistoryRecord& item = items[i];
    // A cleared or voided item is no longer waiting for the bank, whatever the caller passed.
    if (item.cleared != 0 || item.voidedDate != 0) continue;
    if (ItemDirection(item) == Direction::kNone || Cents(item.amount) == 0) continue;
    order.push_back(i);
  }
  std::sort(order.begin(), order.end(),
            [&items](size_t a, size_t b) { return ItemBefore(items, a, b); });
  std::vector<size_t> rank(items.size(), 0);
  for (size_t r = 0; r < order.size(); ++r) rank[order[r]] = r;

  // Both indexes list items in key order.
  std::unordered_map<int64_t, std::vector<size_t>> byAmount;
  std::map<std::pair<int32_t, int64_t>, std::vector<size_t>> byCheck;
  for (size_t i : order) {
    const HistoryRecord& item = items[i];
    const int64_t key = BucketKey(ItemDirection(item), Cents(item.amount));
    byAmount[key].push_back(i);
    if (item.checkNumber != 0) byCheck[{item.checkNumber, key}].push_back(i);
  }

  std::vector<bool> itemUsed(items.size(), false);
  std::vector<size_t> matchedItem(lines.size(), SIZE_MAX);
  std::vector<size_t> open;  // lines still to match, in line order
  for (size_t l = 0; l < lines.size(); ++l) {
    const StatementLine& line = lines[l];
    if (!line.transactionId.empty() && importedIds.count(line.transactionId) != 0) {
      result.alreadyImported.push_back(l);
      continue;
    }
    if (LineDirection(line) == Direction::kNone) continue;  // reported unmatched below
    open.push_back(l);
  }

  // First pass: the check number and the amount name the item; no window, a check may reach the
  // bank weeks after it was written. Several such items (a register typed twice): the nearest.
  std::vector<size_t> rest;
  for (size_t l : open) {
    const StatementLine& line = lines[l];
    size_t best = SIZE_MAX;
    int64_t bestDistance = 0;
    if (line.checkNumber != 0) {
      auto found =
          byCheck.find({line.checkNumber, BucketKey(LineDirection(line), Cents(line.amount))});
      if (found != byCheck.end()) {
        for (size_t i : found->second) {  // key order: the first of equal distance wins
          if (itemUsed[i]) continue;
          const int64_t distance = std::llabs(int64_t{items[i].itemDate} - line.date);
          if (best == SIZE_MAX || distance < bestDistance) {
            best = i;
            bestDistance = distance;
          }
        }
      }
    }
    if (best == SIZE_MAX) {
      rest.push_back(l);
      continue;
    }
    itemUsed[best] = true;
    matchedItem[l] = best;
  }

  // Second pass: the amount and a date at most window days away. The pairs of one amount are
  // taken nearest first over all lines, so one line's early pick never pushes a better pair out.
  // A line's check number that differs from the item's is evidence against the pair.
  std::unordered_map<int64_t, std::vector<size_t>> linesByAmount;
  std::vector<int64_t> bucketOrder;  // first seen, so the result never hangs on hash order
  for (size_t l : rest) {
    const int64_t key = BucketKey(LineDirection(lines[l]), Cents(lines[l].amount));
    auto [it, added] = linesByAmount.try_emplace(key);
    if (added) bucketOrder.push_back(key);
    it->second.push_back(l);
  }
  std::vector<Candidate> candidates;
  for (int64_t key : bucketOrder) {
    auto bucket = byAmount.find(key);
    if (bucket == byAmount.end()) continue;
    const std::vector<size_t>& pool = bucket->second;  // key order: dates ascending
    candidates.clear();
    for (size_t l : linesByAmount[key]) {
      const StatementLine& line = lines[l];
      auto first = std::lower_bound(
          pool.begin(), pool.end(), int64_t{line.date} - window,
          [&items](size_t i, int64_t day) { return int64_t{items[i].itemDate} < day; });
      for (auto it = first; it != pool.end(); ++it) {
        const HistoryRecord& item = items[*it];
        if (int64_t{item.itemDate} > int64_t{line.date} + window) break;
        if (itemUsed[*it]) continue;
        if (line.checkNumber != 0 && item.checkNumber != 0 && item.checkNumber != line.checkNumber)
          continue;
        candidates.push_back({std::llabs(int64_t{item.itemDate} - line.date), rank[*it], l, *it});
      }
    }
    std::sort(candidates.begin(), candidates.end(), CandidateBefore);
    for (const Candidate& c : candidates) {
      if (itemUsed[c.item] || matchedItem[c.line] != SIZE_MAX) continue;
      itemUsed[c.item] = true;
      matchedItem[c.line] = c.item;
    }
  }

  std::set<size_t> imported(result.alreadyImported.begin(), result.alreadyImported.end());
  for (size_t l = 0; l < lines.size(); ++l) {
    if (matchedItem[l] != SIZE_MAX) {
      result.matches.push_back({l, matchedItem[l]});
    } else if (imported.count(l) == 0) {
      result.unmatchedLines.push_back(l);
    }
  }
  return result;
}

}  // namespace vor::statement
