// A posting's run in the store transaction and its file operations.
#include "postings/posting_run.h"

#include <cstdio>

#include "postings/periods.h"

namespace vor::postings {
namespace {

// Runs one posting as a unit: records are read under lock, changed by the caller, written back,
// and kept or undone together. Begin comes first and Finish last; Finish takes the posting's
// result and chooses between commit, abort and leaving the transaction to a caller who had begun
// it. A successful read keeps a copy of the record and raises a flag, a successful update or
// delete lowers it, and ReleaseLocks unlocks what is still flagged. Store statuses become
// PostingResult failures naming file, operation and record.
constexpr int16_t kFound = 0;
constexpr int16_t kDuplicateKey = 1;
constexpr int16_t kMaxSequence = 99;
constexpr int16_t kWithLock = 1;
constexpr int16_t kRelease = 1;

std::string BankKey(int16_t bankId) { return std::to_string(bankId); }

std::string InvoiceKey(const InvoiceRecord& bill) {
  return std::string(FieldText(bill.companyName)) + " " + FormatDay(bill.dueDate);
}

std::string HistoryKey(const HistoryRecord& item) { return std::string(FieldText(item.payeeName)); }

PostingResult Failed(PostingFile file, PostingOperation operation, std::string key,
                     int16_t status) {
  return PostingResult::FileFailed(file, operation, std::move(key), status);
}

}  // namespace

std::string FormatDay(DayNumber day) {
  int16_t month = 0, dayOfMonth = 0, year = 0;
  if (day == 0 || DATEDECODE(day, &month, &dayOfMonth, &year) != 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, dayOfMonth, year);
  return text;
}

// Bank 3 with check 1021 gives "3-1021"; bank 3 without a check number gives the bank word and 3;
// neither gives the cash word.
void BuildCheckKey(int16_t bankId, int32_t checkNumber, const PostingTexts& texts,
                   char (&key)[10]) {
  std::string text;
  if (bankId != 0 && checkNumber != 0) {
    text = std::to_string(bankId) + "-" + std::to_string(checkNumber);
  } else if (bankId != 0) {
    text = texts.bank + " " + std::to_string(bankId);
  } else if (checkNumber == 0) {
    text = texts.cash;
  } else {
    // A check number without a bank has no key form, so key keeps what the caller had in it.
    return;
  }
  SetField(key, text);
}

// Covers a run left without Finish; after Finish the flags are down and this does nothing.
PostingRun::~PostingRun() { ReleaseLocks(); }

PostingResult PostingRun::Begin() {
  if (vor::store::InStoreTransaction()) {
    // The caller's transaction is shared, not nested: Finish will neither commit it nor, for a
    // refusal, abort it.
    joined_ = true;
    begun_ = true;
    return PostingResult::Ok();
  }
  const int16_t status = transaction_.Begin();
  if (status != 0) {
    return Failed(PostingFile::kNone, PostingOperation::kBegin, "", status)
        .WithNotPostedText(notPostedText_);
  }
  begun_ = true;
  return PostingResult::Ok();
}

PostingResult PostingRun::Finish(PostingResult result) {
  // Reached after a failed Begin or on a second Finish: this run has no open transaction to end,
  // so a failure only gets its text.
  if (!begun_) return result.WithNotPostedText(notPostedText_);
  begun_ = false;
  if (result.ok()) {
    ReleaseLocks();
    if (joined_) return result;
    const int16_t status = transaction_.Commit();
    if (status == 0) return result;
    return Failed(PostingFile::kNone, PostingOperation::kCommit, "", status)
        .WithNotPostedText(notPostedText_);
  }
  // A refusal comes before the posting's first write: a transaction of the caller's loses nothing.
  if (result.refused() && joined_) {
    ReleaseLocks();
    return result;
  }
  // Abandon first: a lock released before the abort would let another workstation read a record
  // this run changed.
  if (joined_) {
    (void)vor::store::AbortStoreTransaction();
    // The caller's earlier writes are undone too, so the result has to tell it that its
    // transaction is gone.
    result = result.WithCallerTransactionAbandoned();
  } else {
    transaction_.Abort();
  }
  ReleaseLocks();
  return result.WithNotPostedText(notPostedText_);
}

// Each file has one slot, so only the last record read from it can be unlocked here. Lowering the
// flags makes a second call do nothing.
void PostingRun::ReleaseLocks() {
  if (holdsBank_) (void)UNLOCKBNK(&heldBank_);
  if (holdsCompany_) (void)UNLOCKVEN(&heldCompany_);
  if (holdsCategory_) (void)UNLOCKCAT(&heldCategory_);
  if (holdsInvoice_) (void)UNLOCKINV(&heldInvoice_);
  if (holdsHistory_) (void)UNLOCKHST(&heldHistory_);
  holdsBank_ = holdsCompany_ = holdsCategory_ = holdsInvoice_ = holdsHistory_ = false;
}

// ---- Reads -------------------------------------------------------------------------------------

PostingResult PostingRun::ReadBank(int16_t bankId, BankRecord* bank) {
  // The key goes into a zeroed record of its own, and *bank is assigned only on success, so a
  // failed read leaves the caller's record as it was.
  BankRecord record{};
  record.bankId = bankId;
  const int16_t status = READBNK(&record, kWithLock);
  if (status != kFound)
    return Failed(PostingFile::kBank, PostingOperation::kRead, BankKey(bankId), status);
  // ReleaseLocks hands this copy to the unlock, whatever the caller has done to *bank since.
  heldBank_ = record;
  holdsBank_ = true;
  *bank = record;
  return PostingResult::Ok();
}

PostingResult PostingRun::ReadCompany(std::string_view name, CompanyRecord* company) {
  CompanyRecord record{};
  SetField(record.name, name);
  const int16_t status = READVEN(&record, kWithLock);
  if (status != kFound) {
    return Failed(PostingFile::kCompany, PostingOperation::kRead, std::string(name), status);
  }
  heldCompany_ = record;
  holdsCompany_ = true;
  *company = record;
  return PostingResult::Ok();
}

PostingResult PostingRun::ReadCategory(std::string_view name, CategoryRecord* category) {
  CategoryRecord record{};
  SetField(record.name, name);
  const int16_t status = READCAT(&record, kWithLock);
  if (status != kFound) {
    return Failed(PostingFile::kCategory, PostingOperation::kRead, std::string(name), status);
  }
  heldCategory_ = record;
  holdsCategory_ = true;
  *category = record;
  return PostingResult::Ok();
}

PostingResult PostingRun::ReadInvoice(const InvoiceRecord& key, InvoiceRecord* bill) {
  // Only these three key fields are taken over; key and bill may be the same record, since bill is
  // assigned last.
  InvoiceRecord record{};
  SetField(record.companyName, FieldText(key.companyName));
  record.dueDate = key.dueDate;
  record.sequence = key.sequence;
  const int16_t status = READINV(&record, kWithLock);
  if (status != kFound) {
    return Failed(PostingFile::kInvoice, PostingOperation::kRead, InvoiceKey(key), status);
  }
  heldInvoice_ = record;
  holdsInvoice_ = true;
  *bill = record;
  return PostingResult::Ok();
}

PostingResult PostingRun::ReadHistory(const HistoryRecord& key, HistoryRecord* item) {
  HistoryRecord record{};
  record.itemDate = key.itemDate;
  record.bankId = key.bankId;
  record.checkNumber = key.checkNumber;
  record.itemType = key.itemType;
  record.sequence = key.sequence;
  const int16_t status = READHST(&record, kWithLock);
  if (status != kFound) {
    return Failed(PostingFile::kHistory, PostingOperation::kRead, HistoryKey(key), status);
  }
  heldHistory_ = record;
  holdsHistory_ = true;
  *item = record;
  return PostingResult::Ok();
}

// ---- Updates and deletes -----------------------------------------------------------------------

PostingResult PostingRun::UpdateBank(BankRecord& bank) {
  // The count goes up before the write so that the stored record carries it; if the update fails,
  // the caller's copy keeps the raised count.
  CountChange(bank);
  const int16_t status = UPDATEBNK(&bank, kRelease);
  if (status != kFound) {
    return Failed(PostingFile::kBank, PostingOperation::kUpdate, BankKey(bank.bankId), status);
  }
  // The update was asked to release the lock, so it must not be unlocked again. After a failure
  // the flag stays up for ReleaseLocks.
  holdsBank_ = false;
  return PostingResult::Ok();
}

PostingResult PostingRun::UpdateCompany(CompanyRecord& company) {
  CountChange(company);
  const int16_t status = UPDATEVEN(&company, kRelease);
  if (status != kFound) {
    return Failed(PostingFile::kCompany, PostingOperation::kUpdate,
                  std::string(FieldText(company.name)), status);
  }
  holdsCompany_ = false;
  return PostingResult::Ok();
}

PostingResult PostingRun::UpdateCategory(CategoryRecord& category) {
  CountChange(category);
  const int16_t status = UPDATECAT(&category, kRelease);
  if (status != kFound) {
    return Failed(PostingFile::kCategory, PostingOperation::kUpdate,
                  std::string(FieldText(category.name)), status);
  }
  holdsCategory_ = false;
  return PostingResult::Ok();
}

PostingResult PostingRun::UpdateInvoice(InvoiceRecord& bill) {
  CountChange(bill);
  const int16_t status = UPDATEINV(&bill, kRelease);
  if (status != kFound) {
    return Failed(PostingFile::kInvoice, PostingOperation::kUpdate, InvoiceKey(bill), status);
  }
  holdsInvoice_ = false;
  return PostingResult::Ok();
}

PostingResult PostingRun::UpdateHistory(HistoryRecord& item) {
  CountChange(item);
  const int16_t status = UPDATEHST(&item, kRelease);
  if (status != kFound) {
    return Failed(PostingFile::kHistory, PostingOperation::kUpdate, HistoryKey(item), status);
  }
  holdsHistory_ = false;
  return PostingResult::Ok();
}

PostingResult PostingRun::DeleteInvoice(InvoiceRecord& bill) {
  const int16_t status = DELETEINV(&bill);
  if (status != kFound) {
    return Failed(PostingFile::kInvoice, PostingOperation::kDelete, InvoiceKey(bill), status);
  }
  holdsInvoice_ = false;
  return PostingResult::Ok();
}

PostingResult PostingRun::DeleteHistory(HistoryRecord& item) {
  const int16_t status = DELETEHST(&item);
  if (status != kFound) {
    return Failed(PostingFile::kHistory, PostingOperation::kDelete, HistoryKey(item), status);
  }
  holdsHistory_ = false;
  return PostingResult::Ok();
}

// ---- Writes ------------------------------------------------------------------------------------

PostingResult PostingRun::WriteInvoice(InvoiceRecord& bill) {
  int16_t status = kDuplicateKey;
  // Looks for a free key: with 1 and 2 taken, two writes answer duplicate and the third stores 3,
  // which stays in bill. Any other status ends the search.
  for (bill.sequence = 1; bill.sequence <= kMaxSequence; ++bill.sequence) {
    status = WRITEINV(&bill);
    if (status != kDuplicateKey) break;
  }
  if (status == kFound) return PostingResult::Ok();
  // After 99 duplicates the loop leaves 100 here; it is set back to the last number tried.
  if (bill.sequence > kMaxSequence) bill.sequence = kMaxSequence;
  return Failed(PostingFile::kInvoice, PostingOperation::kWrite, InvoiceKey(bill), status);
}

PostingResult PostingRun::WriteHistory(HistoryRecord& item) {
  int16_t status = kDuplicateKey;
  for (item.sequence = 1; item.sequence <= kMaxSequence; ++item.sequence) {
    status = WRITEHST(&item);
    if (status != kDuplicateKey) break;
  }
  if (status == kFound) return PostingResult::Ok();
  if (item.sequence > kMaxSequence) item.sequence = kMaxSequence;
  return Failed(PostingFile::kHistory, PostingOperation::kWrite, HistoryKey(item), status);
}

// Keeps the sequence the caller set; a duplicate is a failure here, not a reason to try the next
// number.
PostingResult PostingRun::WriteHistoryOnce(HistoryRecord& item) {
  const int16_t status = WRITEHST(&item);
  if (status == kFound) return PostingResult::Ok();
  return Failed(PostingFile::kHistory, PostingOperation::kWrite, HistoryKey(item), status);
}

PostingResult PostingRun::CheckNumberUsed(int16_t bankId, int32_t checkNumber,
                                          const PostingTexts& texts, bool* used) {
  HistoryRecord probe{};
  BuildCheckKey(bankId, checkNumber, texts, probe.checkKey);
  // Looks up by check key and, unlike the reads above, passes 0 in place of the lock request, so
  // no held flag is raised.
  const int16_t status = READHSTALT(&probe, 0);
  // Status 1 is the answer "not used", not an error. On any other failure *used is left unchanged.
  if (status != kFound && status != 1) {
    return Failed(PostingFile::kHistory, PostingOperation::kRead,
                  std::string(FieldText(probe.checkKey)), status);
  }
  *used = status == kFound;
  return PostingResult::Ok();
}

PostingResult PostToCategories(PostingRun& run, const CategorySplit (&splits)[4],
                               const Activity& activity, int sign, const PostingTexts& texts,
                               bool skipMissing) {
  for (const CategorySplit& split : splits) {
    const std::string_view name = FieldText(split.splitCategory);
    if (AmountIsZero(split.splitAmount) || name.empty() || name == texts.noCategory) continue;
    CategoryRecord category{};
    if (PostingResult read = run.ReadCategory(name, &category); !read.ok()) {
      // Only a category that is not found may be skipped; any other read failure stops the
      // posting.
      if (skipMissing && read.storeStatus() == 1) continue;
      return read;
    }
    Activity share = activity;
    // The split's amount replaces the activity's: with sign -1 a split of 60.00 takes 60.00 off
    // this month and this year.
    share.amount = sign * split.splitAmount;
    PostToPeriods(category, share);
    // Storing before the next split is read lets a category named twice add up. A failure leaves
    // the earlier categories written until Finish, given this result, aborts.
    if (PostingResult updated = run.UpdateCategory(category); !updated.ok()) return updated;
  }
  return PostingResult::Ok();
}

// Splits of 60.00 and 40.00 balance 100.00. An amount without a category fails at once, while a
// category without an amount is ignored.
bool SplitsBalance(const CategorySplit (&splits)[4], Amount amount) {
  Amount total = 0;
  bool named = false;
  for (const CategorySplit& split : splits) {
    if (AmountIsZero(split.splitAmount)) continue;
    if (FieldText(split.splitCategory).empty()) return false;
    named = true;
    total = AddCents(total, split.splitAmount);
  }
  // With no split in use the answer is false, even for an amount of 0.
  return named && AmountsEqual(total, amount);
}

}  // namespace vor::postings
