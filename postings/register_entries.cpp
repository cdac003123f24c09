// Manual register entries, reversals and corrections.
#include "postings/register_entries.h"

#include <string>

#include "postings/periods.h"
#include "postings/posting_run.h"

namespace vor::postings {
namespace {

// A check key has room for nine characters and the terminator. Six digits and the dash leave two
// for the bank number, so "12-999999" just fits.
constexpr int32_t kLargestCheckNumber = 999999;

// What differs between the entry kinds, namely the stored item type and the message numbers, so
// that EntrySteps can serve all three with one sequence of checks and writes.
struct EntryTexts {
  int16_t itemType;
  int amountInvalid;
  int dateInvalid;
  int exceedsBalance;  // 0: never refused for the balance
  int notEntered;
};

// The deposit case leaves the switch for the final return, so each path yields a complete set. Its
// balance message is 0, which switches off the funds test in EntrySteps.
EntryTexts TextsOf(RegisterEntryKind kind) {
  switch (kind) {
    case RegisterEntryKind::kCheck:
      return {kItemManualCheck, text::kCheckAmountInvalid, text::kCheckDateInvalid,
              text::kCheckExceedsBalance, text::kCheckNotEntered};
    case RegisterEntryKind::kWithdrawal:
      return {kItemWithdrawal, text::kWithdrawalAmountInvalid, text::kWithdrawalDateInvalid,
              text::kWithdrawalExceedsBalance, text::kWithdrawalNotEntered};
    case RegisterEntryKind::kDeposit:
      break;
  }
  return {kItemDeposit, text::kDepositAmountInvalid, text::kDepositDateInvalid, 0,
          text::kDepositNotEntered};
}

// Looks at names only, whatever the amounts. EntrySteps asks this before SplitsBalance so that an
// entry without any category gets its own message rather than the one about the balance.
bool HasCategory(const CategorySplit (&splits)[4]) {
  for (const CategorySplit& split : splits) {
    if (!FieldText(split.splitCategory).empty()) return true;
  }
  return false;
}

// These types are posted to a company record as well, so ReverseSteps has to take the amount back
// there too.
bool IsPaymentOfBill(int16_t itemType) {
  return itemType == kItemPrintedCheck || itemType == kItemCashPayment || itemType == kItemTransfer;
}

// Decides whether the bank's latest activity shows a check number; other types show 0.
bool IsCheck(int16_t itemType) {
  return itemType == kItemPrintedCheck || itemType == kItemManualCheck;
}

// Validates first, then locks the bank, writes the history item, and posts to the bank and the
// categories. The first refusal or failure is returned as it is, and Finish then abandons the
// whole entry, including records already written.
PostingResult EntrySteps(PostingRun& run, const RegisterEntry& entry, const EntryTexts& kind,
                         const PostingTexts& texts, HistoryRecord* written) {
  const bool check = entry.kind == RegisterEntryKind::kCheck;
  const bool voided = check && entry.voidCheck;
  // A voided check counts as 0 whatever was typed. The later steps therefore run unchanged for it
  // but move no money; only its number is used up.
  const Amount amount = voided ? 0 : RoundToCent(entry.amount);
  if (entry.bankId == 0) return PostingResult::Refused(text::kBankRequired);
  if (check && (entry.checkNumber < 1 || entry.checkNumber > kLargestCheckNumber)) {
    return PostingResult::Refused(text::kCheckNumberInvalid);
  }
  if (check) {
    bool used = false;
    // The number is looked up before the bank is locked, and for voided checks too, since they
    // occupy their number like any other.
    if (PostingResult looked = run.CheckNumberUsed(entry.bankId, entry.checkNumber, texts, &used);
        !looked.ok()) {
      return looked;
    }
    if (used) return PostingResult::Refused(text::kCheckNumberUsed);
  }
  if (!voided && !AmountGreater(amount, 0)) return PostingResult::Refused(kind.amountInvalid);
  int16_t month = 0, dayOfMonth = 0, year = 0;
  // Only the decode's status matters here; month, dayOfMonth and year are not used afterwards.
  if (entry.date == 0 || DATEDECODE(entry.date, &month, &dayOfMonth, &year) != 0) {
    return PostingResult::Refused(kind.dateInvalid);
  }
  if (check && !voided && entry.payeeName.empty())
    return PostingResult::Refused(text::kPayeeRequired);
  if (!voided) {
    if (!HasCategory(entry.splits)) return PostingResult::Refused(text::kCategoryRequired);
    if (!SplitsBalance(entry.splits, amount))
      return PostingResult::Refused(text::kSplitDoesNotBalance);
  }
  BankRecord bank{};
  if (PostingResult read = run.ReadBank(entry.bankId, &bank); !read.ok()) return read;
  if (kind.exceedsBalance != 0 && AmountGreater(amount, AvailableFunds(bank))) {
    return PostingResult::Refused(kind.exceedsBalance);
  }

  HistoryRecord item{};
  item.itemDate = entry.date;
  item.bankId = entry.bankId;
  item.checkNumber = check ? entry.checkNumber : 0;
  item.itemType = kind.itemType;
  item.sequence = 1;
  if (check) BuildCheckKey(item.bankId, item.checkNumber, texts, item.checkKey);
  switch (entry.kind) {
    case RegisterEntryKind::kCheck:
      SetField(item.payeeName, voided ? texts.voided : entry.payeeName);
      break;
    case RegisterEntryKind::kWithdrawal:
      SetField(item.payeeName, texts.withdrawal);
      break;
    case RegisterEntryKind::kDeposit:
      SetField(item.payeeName, texts.deposit);
      break;
  }
  item.enteredDate = entry.today;
  item.amount = amount;
  SetField(item.description, entry.description);
  item.taxDeductible = check && entry.taxDeductible ? 1 : 0;
  // A voided check keeps the zeroed splits from the initialization, so PostToCategories below
  // finds no amount to post.
  if (!voided) {
    for (int slot = 0; slot < 4; ++slot) item.splits[slot] = entry.splits[slot];
  }
  item.cleared = voided ? 1 : 0;
  item.voidedDate = voided ? entry.today : 0;
  item.changeCount = 1;
  // A check keeps sequence 1, and an existing key fails the entry instead of yielding a second
  // item. For withdrawals and deposits WriteHistory raises the sequence until the key is free.
  PostingResult wrote = check ? run.WriteHistoryOnce(item) : run.WriteHistory(item);
  if (!wrote.ok()) return wrote;

  // Read back from the record, so the latest activity shows the name as cut to the field, and
  // "Voided" for a voided check.
  const std::string payee(FieldText(item.payeeName));
  const Activity activity{payee, amount, entry.today, item.bankId, item.checkNumber};
  PostToBank(bank, item.itemType, amount);
  // The mark only rises: with 1050 stored, entering check 1045 leaves 1050. A voided check counts
  // as well.
  if (check && item.checkNumber > bank.highManualCheck) bank.highManualCheck = item.checkNumber;
  SetLastActivity(bank, activity);
  if (PostingResult updated = run.UpdateBank(bank); !updated.ok()) return updated;
  // A category that does not exist fails the entry here, after the history and bank writes, so
  // those depend on Finish to be abandoned.
  if (PostingResult posted = PostToCategories(run, item.splits, activity, 1, texts, false);
      !posted.ok()) {
    return posted;
  }
  if (written) *written = item;
  return PostingResult::Ok();
}

// Voids or deletes an item by posting its stored amounts with the opposite sign to the bank, the
// company and the categories, and only then changes or removes the history record. The figures
// come from the record read under lock, not from the caller's copy.
PostingResult ReverseSteps(PostingRun& run, const HistoryRecord& shown, Reversal reversal,
                           DayNumber today, const PostingTexts& texts, HistoryRecord* after) {
  const bool isVoid = reversal == Reversal::kVoid;
  HistoryRecord item{};
  if (PostingResult read = run.ReadHistory(shown, &item); !read.ok()) return read;
  // Updates raise changeCount, so a difference means the item was changed after the caller read
  // it. For example, an item shown with count 2 and now stored with 3 is left alone and reported
  // as a concurrency failure.
  if (item.changeCount != shown.changeCount) {
    return PostingResult::FileFailed(
        PostingFile::kHistory,
        isVoid ? PostingOperation::kUpdateConcurrency : PostingOperation::kDeleteConcurrency,
        std::string(FieldText(item.payeeName)), 0);
  }
  const bool wasVoided = item.voidedDate != 0;
  if (isVoid && wasVoided) return PostingResult::Refused(text::kItemAlreadyVoided);
  // Cash payments pass even when cleared, because they are not part of a bank's balance.
  if (item.cleared != 0 && item.itemType != kItemCashPayment) {
    return PostingResult::Refused(text::kItemCleared);
  }

  // A voided item's figures went back with its void: its deletion moves nothing, and its payee
  // ("Voided") names no company any more.
  if (!wasVoided) {
    const std::string_view name = isVoid ? texts.voided : texts.deleted;
    const Amount amount = item.amount;
    if (item.itemType != kItemCashPayment && item.bankId != 0) {
      BankRecord bank{};
      if (PostingResult read = run.ReadBank(item.bankId, &bank); !read.ok()) return read;
      // The item type still decides the direction, and the minus turns it round: reversing a
      // withdrawal of 40.00 puts 40.00 back into the balance.
      PostToBank(bank, item.itemType, -amount);
      // Types that count towards none of the bank's totals leave its latest activity as it was.
      if (BankTotalOf(item.itemType) != BankTotal::kNone) {
        SetLastActivity(bank,
                        {name, -amount, today, 0, IsCheck(item.itemType) ? item.checkNumber : 0});
      }
      if (PostingResult updated = run.UpdateBank(bank); !updated.ok()) return updated;
    }
    if (IsPaymentOfBill(item.itemType)) {
      CompanyRecord company{};
      // The payee name is the key to the company, so this has to happen before the void overwrites
      // payeeName.
      if (PostingResult read = run.ReadCompany(FieldText(item.payeeName), &company); !read.ok()) {
        return read;
      }
      PostToPeriods(company, {name, -amount, today, item.bankId, item.checkNumber});
      if (PostingResult updated = run.UpdateCompany(company); !updated.ok()) return updated;
    }
    // The activity's amount is 0 because PostToCategories puts in each slot's own share: a slot of
    // 25.00 posts -25.00. Missing categories are passed over, so an item stays reversible after
    // one of its categories has been deleted.
    if (PostingResult posted = PostToCategories(
            run, item.splits, {name, 0, today, item.bankId, item.checkNumber}, -1, texts, true);
        !posted.ok()) {
      return posted;
    }
  }

  if (!isVoid) return run.DeleteHistory(item);
  // The former payee moves to the description, replacing the text there. It must be copied before
  // payeeName is set to the voided text, or the name would be lost.
  const std::string formerPayee(FieldText(item.payeeName));
  SetField(item.description, formerPayee);
  SetField(item.payeeName, texts.voided);
  // The amounts have already been taken back above. Zeroing them, with the category names kept,
  // leaves nothing that could be reversed twice.
  item.amount = 0;
  for (CategorySplit& split : item.splits) split.splitAmount = 0;
  item.cleared = 1;
  item.voidedDate = today;
  if (PostingResult updated = run.UpdateHistory(item); !updated.ok()) return updated;
  if (after) *after = item;
  return PostingResult::Ok();
}

// Changes an item by taking its old figures back and posting the new ones. All refusals come
// before the first write. The key fields, date and type stay as stored; only amount, payee,
// description, tax mark and splits can change.
PostingResult CorrectSteps(PostingRun& run, const Correction& correction, const PostingTexts& texts,
                           HistoryRecord* after) {
  HistoryRecord item{};
  if (PostingResult read = run.ReadHistory(correction.shown, &item); !read.ok()) return read;
  if (item.changeCount != correction.shown.changeCount) {
    return PostingResult::FileFailed(PostingFile::kHistory, PostingOperation::kUpdateConcurrency,
                                     std::string(FieldText(item.payeeName)), 0);
  }
  if (item.cleared != 0) return PostingResult::Refused(text::kItemCleared);
  if (item.voidedDate != 0) return PostingResult::Refused(text::kItemAlreadyVoided);
  // Only items entered by hand can be corrected. The other types also posted to a company, which
  // this function does not touch.
  if (item.itemType != kItemManualCheck && item.itemType != kItemWithdrawal &&
      item.itemType != kItemDeposit) {
    return PostingResult::Refused(text::kComputerGeneratedItem);
  }
  const Amount oldAmount = item.amount;
  const Amount newAmount = RoundToCent(correction.amount);
  if (!AmountGreater(newAmount, 0)) return PostingResult::Refused(text::kCorrectionAmountInvalid);
  if (correction.payeeName.empty()) return PostingResult::Refused(text::kNameRequired);

  // item keeps the old amount and splits, which are needed further down to take the old category
  // postings back.
  HistoryRecord corrected = item;
  if (correction.changeSplits) {
    if (!SplitsBalance(correction.splits, newAmount)) {
      return PostingResult::Refused(text::kSplitDoesNotBalance);
    }
    for (int slot = 0; slot < 4; ++slot) corrected.splits[slot] = correction.splits[slot];
  } else if (AmountIsZero(item.splits[1].splitAmount)) {
    corrected.splits[0].splitAmount = newAmount;
  } else if (!SplitsBalance(item.splits, newAmount)) {
    return PostingResult::Refused(text::kCorrectionSplitDoesNotBalance);
  }

  BankRecord bank{};
  if (PostingResult read = run.ReadBank(item.bankId, &bank); !read.ok()) return read;
  // The old amount is already out of the balance, so it is added back before comparing. With
  // 100.00 available and an old withdrawal of 40.00, the new amount may be up to 140.00.
  if (BalanceSign(item.itemType) < 0 &&
      AmountGreater(newAmount, AddCents(AvailableFunds(bank), oldAmount))) {
    return PostingResult::Refused(text::kCorrectionExceedsBalance);
  }

  corrected.amount = newAmount;
  SetField(corrected.payeeName, correction.payeeName);
  SetField(corrected.description, correction.description);
  corrected.taxDeductible = correction.taxDeductible ? 1 : 0;
  if (PostingResult updated = run.UpdateHistory(corrected); !updated.ok()) return updated;

  const int32_t checkNumber = IsCheck(item.itemType) ? item.checkNumber : 0;
  // Reversing and reposting gives the net change: a withdrawal corrected from 40.00 to 55.00 adds
  // 40.00 and takes 55.00, lowering the balance by 15.00.
  PostToBank(bank, item.itemType, -oldAmount);
  PostToBank(bank, item.itemType, newAmount);
  SetLastActivity(bank, {correction.payeeName, newAmount, correction.today, 0, checkNumber});
  if (PostingResult updated = run.UpdateBank(bank); !updated.ok()) return updated;
  // The old splits come off first, with missing categories passed over; the new ones go on next,
  // where a missing category fails the correction. In this order, a category named in both ends
  // with the payee as its latest activity rather than the "Corrected" text.
  if (PostingResult posted = PostToCategories(
          run, item.splits, {texts.corrected, 0, correction.today, item.bankId, item.checkNumber},
          -1, texts, true);
      !posted.ok()) {
    return posted;
  }
  if (PostingResult posted = PostToCategories(
          run, corrected.splits,
          {correction.payeeName, 0, correction.today, item.bankId, item.checkNumber}, 1, texts,
          false);
      !posted.ok()) {
    return posted;
  }
  if (after) *after = corrected;
  return PostingResult::Ok();
}

}  // namespace

// The kind is resolved before the run is built because it supplies the run's general error.
// *written is filled before the commit, so it counts only when the returned result is ok.
PostingResult EnterRegisterItem(const RegisterEntry& entry, const PostingTexts& texts,
                                HistoryRecord* written) {
  const EntryTexts kind = TextsOf(entry.kind);
  PostingRun run(kind.notEntered);
  if (PostingResult begun = run.Begin(); !begun.ok()) return begun;
  return run.Finish(EntrySteps(run, entry, kind, texts, written));
}

// The caller passes the item as last read; its changeCount is what detects a change made since.
// *after is set for a void only, never for a deletion.
PostingResult ReverseItem(const HistoryRecord& shown, Reversal reversal, DayNumber today,
                          const PostingTexts& texts, HistoryRecord* after) {
  PostingRun run(0);
  if (PostingResult begun = run.Begin(); !begun.ok()) return begun;
  return run.Finish(ReverseSteps(run, shown, reversal, today, texts, after));
}

PostingResult CorrectItem(const Correction& correction, const PostingTexts& texts,
                          HistoryRecord* after) {
  PostingRun run(text::kCorrectionNotMade);
  if (PostingResult begun = run.Begin(); !begun.ok()) return begun;
  return run.Finish(CorrectSteps(run, correction, texts, after));
}

// Sets or removes the cleared mark without touching bank, company or category figures. With
// checkChangeCount false, the mark goes onto the record as now stored, even if it has changed
// since it was shown.
PostingResult MarkItemCleared(const HistoryRecord& shown, bool cleared, bool checkChangeCount,
                              HistoryRecord* after) {
  PostingRun run(0);
  if (PostingResult begun = run.Begin(); !begun.ok()) return begun;
  HistoryRecord item{};
  PostingResult result = run.ReadHistory(shown, &item);
  if (result.ok() && checkChangeCount && item.changeCount != shown.changeCount) {
    result = PostingResult::FileFailed(PostingFile::kHistory, PostingOperation::kUpdateConcurrency,
                                       std::string(FieldText(item.payeeName)), 0);
  }
  if (result.ok()) {
    item.cleared = cleared ? 1 : 0;
    result = run.UpdateHistory(item);
  }
  // Finish runs after a failed step too, so the transaction is abandoned rather than left open.
  // *after is filled only once the commit has succeeded.
  result = run.Finish(result);
  if (result.ok() && after != nullptr) *after = item;
  return result;
}

}  // namespace vor::postings
