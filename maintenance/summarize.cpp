// Category summarization in three walks of the category file by name: the levels there are, the
// details' sums per summary level in memory, and each summary written once.
#include "maintenance/summarize.h"

#include <cstring>
#include <map>
#include <set>

#include "postings/periods.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "shell/document.h"
#include "shell/hints.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "voriobt.h"

namespace {

// Every exit of a run that holds the table lock goes through Finish, so that the record locks the
// updates keep (release 0) do not outlive the run, and the lock is always given back.
class SummaryRun {
 public:
  SummaryRun(const SummarizeRequest& request, QWidget* owner) : request_(request), owner_(owner) {}

  bool Run() {
    if (LOCKCATTBL() != 0) {
      FileErrorMessage(owner_, vor::text::kFileLockError, vor::text::kCategoryFileError);
      return false;
    }
    const bool completed = SurveyPass() && SumPass() && WritePass();
    return Finish(completed);
  }

 private:
  // Starts the name-key walk; false (and 9178) when the file cannot be walked, with *empty telling
  // an empty file apart.
  bool StartWalk(CategoryRecord* record, bool* empty) {
    std::memset(record, 0, sizeof *record);
    const int16_t result = STARTCAT(record, 0, 0);
    *empty = result == 2;
    if (result == 0 || result == 2) {
      mainFetched_ = mainFetched_ || result == 0;
      return true;
    }
    FileErrorMessage(owner_, vor::text::kFileStartError, vor::text::kCategoryFileError);
    return false;
  }

  bool UpdateFailed(const CategoryRecord& record) {
    const QString name = FromRecordText(record.name);
    FileErrorMessage(owner_, vor::text::kFileUpdateError, vor::text::kCategoryFileError, &name);
    return false;
  }

  // The first walk: which levels any category bears (a detail's chain ends at the first level no
  // category bears) and which levels have summaries to fill.
  bool SurveyPass() {
    bool empty = false;
    if (!StartWalk(&main_, &empty)) return false;
    if (empty) return true;
    int16_t result = 0;
    for (; result == 0; result = NEXTCAT(&main_, 0, 0)) {
      borne_.insert(main_.summaryLevel);
      if (main_.summaryOnly != 0) sums_.try_emplace(main_.summaryLevel);
    }
    return result == 2;
  }

  // The second walk: every detail adds to the sums of the summary levels of its chain, in the
  // order of the walk, so that each summary's sum is the one its additions one by one would give.
  bool SumPass() {
    bool empty = false;
    if (!StartWalk(&main_, &empty)) return false;
    if (empty) return true;
    int16_t result = 0;
    for (; result == 0; result = NEXTCAT(&main_, 0, 0)) {
      if (main_.summaryOnly != 0 || main_.summaryLevel == 0) continue;
      for (int16_t level : SummaryLevelChain(main_.summaryLevel)) {
        if (borne_.count(level) == 0) break;
        if (auto sums = sums_.find(level); sums != sums_.end()) {
          vor::postings::AddStatistics(sums->second.sums, main_, request_.summarizeBudgets);
          ++sums->second.additions;
        }
        if (request_.option == SummarizeOption::kSingleLevel) break;
      }
    }
    return result == 2;
  }

  // The third walk: every summary is reset and takes its level's sums in one update, its
  // changeCount raised once for the reset and once per detail added.
  bool WritePass() {
    bool empty = false;
    if (!StartWalk(&main_, &empty)) return false;
    if (empty) return true;
    int16_t result = 0;
    for (; result == 0; result = NEXTCAT(&main_, 0, 0)) {
      if (main_.summaryOnly == 0) continue;
      const LevelSums& sums = sums_[main_.summaryLevel];
      main_.thisMonthTotal = sums.sums.thisMonthTotal;
      main_.lastMonthTotal = sums.sums.lastMonthTotal;
      main_.thisYearTotal = sums.sums.thisYearTotal;
      main_.lastYearTotal = sums.sums.lastYearTotal;
      ToRecordText(request_.activityName, main_.lastActivityName);
      main_.lastActivityAmount = 0;
      main_.lastActivityDate = request_.activityDate;
      main_.lastActivityBankId = 0;
      main_.lastActivityCheckNumber = 0;
      if (request_.summarizeBudgets) {
        main_.monthlyBudget = sums.sums.monthlyBudget;
        main_.yearlyBudget = sums.sums.yearlyBudget;
      }
      for (int i = 0; i <= sums.additions; ++i) vor::postings::CountChange(main_);
      if (UPDATECAT(&main_, 0) != 0) return UpdateFailed(main_);
    }
    return result == 2;
  }

  bool Finish(bool completed) {
    // An update that keeps its lock keeps it until the position's next locking read; give it back
    // so that other workstations can change these categories again.
    if (mainFetched_) UNLOCKCAT(&main_);
    if (UNLOCKCATTBL() != 0) {
      if (completed) {
        FileErrorMessage(owner_, vor::text::kFileUnlockError, vor::text::kCategoryFileError);
      }
      return false;
    }
    return completed;
  }

  // What the details of one level's chain add up to, and how many were added.
  struct LevelSums {
    CategoryRecord sums{};
    int additions = 0;
  };

  const SummarizeRequest& request_;
  QWidget* owner_;
  CategoryRecord main_{};
  bool mainFetched_ = false;
  std::set<int16_t> borne_;
  std::map<int16_t, LevelSums> sums_;
};

}  // namespace

std::vector<int16_t> SummaryLevelChain(int16_t level) {
  std::vector<int16_t> chain;
  if (level <= 0 || level > 9999) return chain;
  int code = level;
  while (code != 0) {
    chain.push_back(static_cast<int16_t>(code));
    // The right-most digit that is not 0 becomes 0.
    for (int place = 1; place <= 1000; place *= 10) {
      if ((code / place) % 10 != 0) {
        code -= ((code / place) % 10) * place;
        break;
      }
    }
  }
  return chain;
}

bool SummarizeCategories(const SummarizeRequest& request, CVorDoc* document, QWidget* owner) {
  SummaryRun run(request, owner);
  if (!run.Run()) return false;
  if (document != nullptr) {
    CVorDocBatchHint hint;
    hint.sender = static_cast<int16_t>(vor::window::kCategorySummarization / 100);
    hint.categories = 1;
    document->Broadcast(nullptr, vor::hint::kChanged, hint);
  }
  return true;
}
