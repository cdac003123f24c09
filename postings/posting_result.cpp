// The posting result's texts and its description.
#include "postings/posting_result.h"

#include <utility>

#include "postings/posting_texts.h"

namespace vor::postings {
namespace {

// Builds the outcome of a posting and turns it into message numbers and a log line. The static
// makers fill in a default result, the With functions return changed copies, and fileText and
// ToString read the fields back. The kind decides which fields count: file, operation, key and
// store status are set for a file failure only. The lookups have a fallback for kNone, so a
// transaction failure, which names no file, still gets a caption.
int OperationText(PostingOperation operation) {
  switch (operation) {
    case PostingOperation::kRead:
      return text::kFileReadError;
    case PostingOperation::kUpdate:
      return text::kFileUpdateError;
    case PostingOperation::kDelete:
      return text::kFileDeleteError;
    case PostingOperation::kWrite:
      return text::kFileWriteError;
    case PostingOperation::kUpdateConcurrency:
      return text::kFileUpdateConcurrencyError;
    case PostingOperation::kDeleteConcurrency:
      return text::kFileDeleteConcurrencyError;
    // A transaction that cannot begin or commit is reported with the lock and unlock texts.
    case PostingOperation::kBegin:
      return text::kFileLockError;
    case PostingOperation::kCommit:
      return text::kFileUnlockError;
    case PostingOperation::kNone:
      break;
  }
  return 0;
}

const char* FileWord(PostingFile file) {
  switch (file) {
    case PostingFile::kBank:
      return "bank";
    case PostingFile::kCategory:
      return "category";
    case PostingFile::kCompany:
      return "company";
    case PostingFile::kInvoice:
      return "invoice";
    case PostingFile::kHistory:
      return "history";
    case PostingFile::kNone:
      break;
  }
  // Begin and commit failures carry kNone, so with status 5 the description reads "failed begin
  // store '' (5)".
  return "store";
}

const char* OperationWord(PostingOperation operation) {
  switch (operation) {
    case PostingOperation::kRead:
      return "read";
    case PostingOperation::kUpdate:
      return "update";
    case PostingOperation::kDelete:
      return "delete";
    case PostingOperation::kWrite:
      return "write";
    case PostingOperation::kUpdateConcurrency:
      return "update concurrency";
    case PostingOperation::kDeleteConcurrency:
      return "delete concurrency";
    case PostingOperation::kBegin:
      return "begin";
    case PostingOperation::kCommit:
      return "commit";
    case PostingOperation::kNone:
      break;
  }
  return "none";
}

}  // namespace

PostingResult PostingResult::Refused(int inputErrorText) {
  PostingResult result;
  result.kind_ = Kind::kRefused;
  result.messageText_ = inputErrorText;
  return result;
}

PostingResult PostingResult::FileFailed(PostingFile file, PostingOperation operation,
                                        std::string key, int16_t storeStatus) {
  PostingResult result;
  result.kind_ = Kind::kFileFailed;
  result.file_ = file;
  result.operation_ = operation;
  result.key_ = std::move(key);
  result.storeStatus_ = storeStatus;
  // Derived from the operation here, so messageText needs no lookup of its own; notPostedText_
  // stays 0 until WithNotPostedText sets it.
  result.messageText_ = OperationText(operation);
  return result;
}

int PostingResult::fileText() const {
  // An ok or refused result has file_ kNone too, and without this test would get the general
  // caption.
  if (kind_ != Kind::kFileFailed) return 0;
  switch (file_) {
    case PostingFile::kBank:
      return text::kBankFileError;
    case PostingFile::kCategory:
      return text::kCategoryFileError;
    case PostingFile::kCompany:
      return text::kCompanyFileError;
    case PostingFile::kInvoice:
      return text::kInvoiceFileError;
    case PostingFile::kHistory:
      return text::kHistoryFileError;
    case PostingFile::kNone:
      break;
  }
  return text::kFileErrorCaption;
}

PostingResult PostingResult::WithNotPostedText(int text) const {
  PostingResult result = *this;
  // Success and refusals pass through unchanged, so a caller can apply this to any result without
  // testing its kind.
  if (result.kind_ == Kind::kFileFailed) result.notPostedText_ = text;
  return result;
}

// The flag is set on a copy, whatever the kind, so the caller must keep the returned result.
PostingResult PostingResult::WithCallerTransactionAbandoned() const {
  PostingResult result = *this;
  result.abandonedCallerTransaction_ = true;
  return result;
}

std::string PostingResult::ToString() const {
  switch (kind_) {
    case Kind::kOk:
      return "ok";
    case Kind::kRefused:
      return "refused " + std::to_string(messageText_);
    case Kind::kFileFailed:
      break;
  }
  return std::string("failed ") + OperationWord(operation_) + " " + FileWord(file_) + " '" + key_ +
         "' (" + std::to_string(storeStatus_) + ")";
}

}  // namespace vor::postings
