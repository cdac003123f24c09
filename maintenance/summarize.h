// Category summarization: filling every summary category with the totals (and optionally the
// budgets) of the detail categories beneath it in the four-digit level hierarchy.
#ifndef ORVANA_MAINTENANCE_SUMMARIZE_H
#define ORVANA_MAINTENANCE_SUMMARIZE_H

#include <QString>
#include <cstdint>
#include <vector>

class CVorDoc;
class QWidget;

enum class SummarizeOption {
  kSingleLevel,    // a detail adds only to the summaries of exactly its own level
  kMultipleLevels  // a detail adds to the summaries of every level of its chain
};

struct SummarizeRequest {
  SummarizeOption option = SummarizeOption::kSingleLevel;
  // The summaries' budgets become the sums of their details' budgets too; otherwise they keep
  // their values.
  bool summarizeBudgets = true;
  // Every summary's latest activity after the run: this name, this day, no amount, no bank.
  QString activityName;
  int32_t activityDate = 0;
};

// The levels a category's level belongs under, its own first, each made from the one before by
// putting 0 for its right-most digit that is not 0: 1234 gives 1234, 1230, 1200, 1000; 1200 gives
// 1200, 1000; 0 (and anything outside 1 to 9999) gives none.
std::vector<int16_t> SummaryLevelChain(int16_t level);

// One run over "CAT0300.DAT" under the category table lock:
// - every summary category is reset: totals 0, latest activity as the request says, budgets 0
//   when summarizeBudgets, changeCount + 1;
// - every detail category (not summary, level not 0) walks its chain: for each level, every
//   summary category of exactly that level receives the detail's four totals (and budgets when
//   summarizeBudgets), sums kept to the cent, changeCount + 1 per addition. The walk ends at the
//   first level of the chain that no category bears, and after the first level with kSingleLevel.
//   Only details add: a summary's totals never flow on into another summary.
// Then the table lock ends and, when document is given, every view receives a CVorDocBatchHint
// with sender 45, code 2 and only the categories flag set.
// Returns true when the run completed (an empty file completes at once). Returns false after the
// file error owned by owner: 9175 when the table lock is refused, 9178 when the file cannot be
// walked, 9169 with the category's name when an update fails, 9176 when the lock cannot be ended;
// what was updated before a failure stays (running again repairs it). No record lock is left held.
bool SummarizeCategories(const SummarizeRequest& request, CVorDoc* document, QWidget* owner);

#endif  // ORVANA_MAINTENANCE_SUMMARIZE_H
