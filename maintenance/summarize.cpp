// Category summarization over the category file's two positions: the name key walks the
// categories, the level key finds the summaries a detail adds to.
#include "maintenance/summarize.h"

#include <cstring>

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
    const bool completed = ResetPass() && SumPass();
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

  bool ResetPass() {
    bool empty = false;
    if (!StartWalk(&main_, &empty)) return false;
    if (empty) return true;
    int16_t result = 0;
    for (; result == 0; result = NEXTCAT(&main_, 0, 0)) {
      if (main_.summaryOnly == 0) continue;
      main_.thisMonthTotal = 0;
      main_.lastMonthTotal = 0;
      main_.thisYearTotal = 0;
      main_.lastYearTotal = 0;
      ToRecordText(request_.activityName, main_.lastActivityName);
      main_.lastActivityAmount = 0;
      main_.lastActivityDate = request_.activityDate;
      main_.lastActivityBankId = 0;
      main_.lastActivityCheckNumber = 0;
      if (request_.summarizeBudgets) {
        main_.monthlyBudget = 0;
        main_.yearlyBudget = 0;
      }
      vor::postings::CountChange(main_);
      if (UPDATECAT(&main_, 0) != 0) return UpdateFailed(main_);
    }
    return result == 2;
  }

  bool SumPass() {
    bool empty = false;
    if (!StartWalk(&main_, &empty)) return false;
    if (empty) return true;
    int16_t result = 0;
    for (; result == 0; result = NEXTCAT(&main_, 0, 0)) {
      if (main_.summaryOnly != 0 || main_.summaryLevel == 0) continue;
      for (int16_t level : SummaryLevelChain(main_.summaryLevel)) {
        bool levelBorne = false;
        if (!AddToSummariesOf(level, main_, &levelBorne)) return false;
        if (!levelBorne || request_.option == SummarizeOption::kSingleLevel) break;
      }
    }
    return result == 2;
  }

  // Adds detail to every summary of exactly level. *levelBorne tells whether any category has that
  // level, which decides whether the detail's walk goes on. False only after a failed update.
  bool AddToSummariesOf(int16_t level, const CategoryRecord& detail, bool* levelBorne) {
    CategoryRecord found;
    std::memset(&found, 0, sizeof found);
    found.summaryLevel = level;
    const int16_t searched = SEARCHCATALT(&found, 0, 0);
    if (searched == 0 || searched == 1) NoteAlternate(found);
    *levelBorne = searched == 0;
    if (!*levelBorne) return true;
    for (int16_t result = 0; result == 0 && found.summaryLevel == level;) {
      if (found.summaryOnly != 0) {
        vor::postings::AddStatistics(found, detail, request_.summarizeBudgets);
        vor::postings::CountChange(found);
        const int16_t updated = UPDATECATALT(&found, 0);
        NoteAlternate(found);
        if (updated != 0) return UpdateFailed(found);
      }
      result = NEXTCATALT(&found, 0, 0);
      if (result == 0) NoteAlternate(found);
    }
    return true;
  }

  // The record the alternate position holds now, for the unlock at the end.
  void NoteAlternate(const CategoryRecord& record) {
    alternate_ = record;
    alternateFetched_ = true;
  }

  bool Finish(bool completed) {
    // An update that keeps its lock keeps it until the position's next locking read; give both
    // positions' locks back so that other workstations can change these categories again.
    if (mainFetched_) UNLOCKCAT(&main_);
    if (alternateFetched_) UNLOCKCATALT(&alternate_);
    if (UNLOCKCATTBL() != 0) {
      if (completed) {
        FileErrorMessage(owner_, vor::text::kFileUnlockError, vor::text::kCategoryFileError);
      }
      return false;
    }
    return completed;
  }

  const SummarizeRequest& request_;
  QWidget* owner_;
  CategoryRecord main_{};
  CategoryRecord alternate_{};
  bool mainFetched_ = false;
  bool alternateFetched_ = false;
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
