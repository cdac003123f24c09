// The named result of every posting: done, refused for a reason the user can fix (with the text
// to show), or failed on one file (which file, which operation, which record, the store's result
// and the texts of the file error box and of the general error that follows it).
#ifndef ORVANA_POSTINGS_POSTING_RESULT_H
#define ORVANA_POSTINGS_POSTING_RESULT_H

#include <cstdint>
#include <string>

namespace vor::postings {

// The files a posting touches.
enum class PostingFile { kNone, kBank, kCategory, kCompany, kInvoice, kHistory };

// What failed on the file. kBegin and kCommit are the store transaction itself (file kNone).
enum class PostingOperation {
  kNone,
  kRead,
  kUpdate,
  kDelete,
  kWrite,
  kUpdateConcurrency,  // the record changed since the caller loaded it (before a change)
  kDeleteConcurrency,  // the same, before a delete
  kBegin,
  kCommit,
};

class PostingResult {
 public:
  enum class Kind { kOk, kRefused, kFileFailed };

  // The posting is in every file it touches.
  [[nodiscard]] static PostingResult Ok() { return PostingResult(); }
  // Nothing was written: the input breaks a rule the user can fix. inputErrorText is the text of
  // the input error to show (9293 "Check number already used for this bank account" ...).
  [[nodiscard]] static PostingResult Refused(int inputErrorText);
  // Nothing was written: operation failed on file for the record named by key (a category or
  // company name, a bank id, "company MM/DD/YYYY" for a bill, the payee for a history item).
  // storeStatus is the store's result (1 not found or duplicate, -1 after the store's own box) or,
  // for kBegin and kCommit, the record manager's status.
  [[nodiscard]] static PostingResult FileFailed(PostingFile file, PostingOperation operation,
                                                std::string key, int16_t storeStatus);

  [[nodiscard]] bool ok() const { return kind_ == Kind::kOk; }
  [[nodiscard]] bool refused() const { return kind_ == Kind::kRefused; }
  [[nodiscard]] bool fileFailed() const { return kind_ == Kind::kFileFailed; }
  [[nodiscard]] Kind kind() const { return kind_; }

  [[nodiscard]] PostingFile file() const { return file_; }
  [[nodiscard]] PostingOperation operation() const { return operation_; }
  [[nodiscard]] const std::string& key() const { return key_; }
  [[nodiscard]] int16_t storeStatus() const { return storeStatus_; }

  // Refused: the input error's text. Failed: the operation's text of the file error box (9168
  // "File read error" ... 9175 "File lock error", 9176 "File unlock error"). Ok: 0.
  [[nodiscard]] int messageText() const { return messageText_; }
  // Failed: the file's text, the file error box's caption (9160 "Bank File Error" ... 9167;
  // 9154 "File Error" for the transaction). Otherwise 0.
  [[nodiscard]] int fileText() const;
  // Failed: the general error the posting's window shows after the file error (9286 "Payment was
  // not entered, due to previous error" ...); 0 when the window shows none.
  [[nodiscard]] int notPostedText() const { return notPostedText_; }
  // True when the posting ran inside a transaction its caller had begun and, failing, abandoned
  // it: everything since the caller's begin is undone as well.
  [[nodiscard]] bool abandonedCallerTransaction() const { return abandonedCallerTransaction_; }

  // The same result naming the posting's general error.
  [[nodiscard]] PostingResult WithNotPostedText(int text) const;
  [[nodiscard]] PostingResult WithCallerTransactionAbandoned() const;

  // For tests and logs: "ok", "refused 9293", "failed read category 'Rent' (1)".
  [[nodiscard]] std::string ToString() const;

 private:
  Kind kind_ = Kind::kOk;
  PostingFile file_ = PostingFile::kNone;
  PostingOperation operation_ = PostingOperation::kNone;
  std::string key_;
  int16_t storeStatus_ = 0;
  int messageText_ = 0;
  int notPostedText_ = 0;
  bool abandonedCallerTransaction_ = false;
};

}  // namespace vor::postings

#endif  // ORVANA_POSTINGS_POSTING_RESULT_H
