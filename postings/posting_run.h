// One posting's run inside the store transaction: the begin, the commit or abort at its end, the
// record locks it still holds, and the reads and writes of the five files it posts to, each
// turned into a PostingResult that names the file, the operation and the record. Internal to the
// postings library.
#ifndef ORVANA_POSTINGS_POSTING_RUN_H
#define ORVANA_POSTINGS_POSTING_RUN_H

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "postings/periods.h"
#include "postings/posting_result.h"
#include "postings/posting_texts.h"
#include "store/transaction.h"
#include "voriobt.h"

namespace vor::postings {

// "MM/DD/YYYY", or the empty text when day does not decode.
std::string FormatDay(DayNumber day);

// The check key of bankId and checkNumber: "3-1045", "Bank 3", "Cash"; a check number without a
// bank leaves key as it was.
void BuildCheckKey(int16_t bankId, int32_t checkNumber, const PostingTexts& texts, char (&key)[10]);

// Copies text into a fixed field, zero-filled, cut so that the terminator fits.
template <size_t N>
void SetField(char (&field)[N], std::string_view text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

// Records are read with a lock (so that a record another workstation holds fails the posting
// instead of being overwritten) and updated with release; whatever lock is still held when the
// run ends is released.
class PostingRun {
 public:
  // notPostedText: the general error the posting's window shows after a file error.
  explicit PostingRun(int notPostedText) : notPostedText_(notPostedText) {}
  ~PostingRun();
  PostingRun(const PostingRun&) = delete;
  PostingRun& operator=(const PostingRun&) = delete;

  // Begins the transaction, or joins the one the caller holds.
  [[nodiscard]] PostingResult Begin();
  // Ends the run with result: commits when it is ok (a joined transaction is left to its caller),
  // else abandons the transaction. Returns result, or the commit's failure, with the posting's
  // general error named.
  [[nodiscard]] PostingResult Finish(PostingResult result);

  // Reads with a lock. Not found is a read failure with status 1.
  [[nodiscard]] PostingResult ReadBank(int16_t bankId, BankRecord* bank);
  [[nodiscard]] PostingResult ReadCompany(std::string_view name, CompanyRecord* company);
  [[nodiscard]] PostingResult ReadCategory(std::string_view name, CategoryRecord* category);
  [[nodiscard]] PostingResult ReadInvoice(const InvoiceRecord& key, InvoiceRecord* bill);
  [[nodiscard]] PostingResult ReadHistory(const HistoryRecord& key, HistoryRecord* item);

  // changeCount + 1, then the update with release.
  [[nodiscard]] PostingResult UpdateBank(BankRecord& bank);
  [[nodiscard]] PostingResult UpdateCompany(CompanyRecord& company);
  [[nodiscard]] PostingResult UpdateCategory(CategoryRecord& category);
  [[nodiscard]] PostingResult UpdateInvoice(InvoiceRecord& bill);
  [[nodiscard]] PostingResult UpdateHistory(HistoryRecord& item);

  [[nodiscard]] PostingResult DeleteInvoice(InvoiceRecord& bill);
  [[nodiscard]] PostingResult DeleteHistory(HistoryRecord& item);

  // Writes with sequence 1, raised while the key exists, up to 99.
  [[nodiscard]] PostingResult WriteInvoice(InvoiceRecord& bill);
  [[nodiscard]] PostingResult WriteHistory(HistoryRecord& item);
  // Writes with the sequence as it is; an existing key is a write failure (status 1).
  [[nodiscard]] PostingResult WriteHistoryOnce(HistoryRecord& item);

  // Whether a history item already has the check key of bankId and checkNumber. *used is set on
  // success; a failed look-up is a history read failure.
  [[nodiscard]] PostingResult CheckNumberUsed(int16_t bankId, int32_t checkNumber,
                                              const PostingTexts& texts, bool* used);

 private:
  void ReleaseLocks();

  int notPostedText_;
  vor::store::StoreTransaction transaction_;
  bool joined_ = false;
  bool begun_ = false;
  // The last record read with a lock on each file and not yet updated or deleted.
  bool holdsBank_ = false, holdsCompany_ = false, holdsCategory_ = false, holdsInvoice_ = false,
       holdsHistory_ = false;
  BankRecord heldBank_{};
  CompanyRecord heldCompany_{};
  CategoryRecord heldCategory_{};
  InvoiceRecord heldInvoice_{};
  HistoryRecord heldHistory_{};
};

// Posts sign times each split slot with a non-zero amount to its category: this month and this
// year, and the latest activity from activity with the slot's signed share. Slots naming the "No
// Category" text post nowhere. With skipMissing (reversals), a category that no longer exists is
// passed over; any other failure fails the posting.
[[nodiscard]] PostingResult PostToCategories(PostingRun& run, const CategorySplit (&splits)[4],
                                             const Activity& activity, int sign,
                                             const PostingTexts& texts, bool skipMissing);

// True when the slots with a non-zero amount add up to amount to the cent and at least one has a
// category name.
[[nodiscard]] bool SplitsBalance(const CategorySplit (&splits)[4], Amount amount);

}  // namespace vor::postings

#endif  // ORVANA_POSTINGS_POSTING_RUN_H
