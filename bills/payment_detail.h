// CVor18Dialog: Display Payments - Show Detail, one payment shown read-only, with Void Payment and
// Delete Payment, which reverse its posting to the bank account, the company and the categories.
#ifndef ORVANA_BILLS_PAYMENT_DETAIL_H
#define ORVANA_BILLS_PAYMENT_DETAIL_H

#include <QDialog>

#include "postings/postings.h"
#include "voriobt.h"

class CVorDoc;
class QAction;

// The posting texts (payee and latest-activity words, check-key words) from the string table.
vor::postings::PostingTexts PostingTextsFromTable();

// Shows the item given (as read, with the changeCount it was read with). Void Payment (9042) and
// Delete Payment (9041) are enabled with the pay-bills right only. Each first checks the item as
// stored now, without a lock: gone is file error 9168 / 9163; another changeCount is 9173 (void)
// or 9174 (delete) / 9163; a voided item cannot be voided (9308); a cleared item that is no cash
// payment can be neither voided nor deleted (9307). Then the confirmation (9309 / 9310, OK and
// Cancel, with the payee, date and amount); OK reverses the payment in one store transaction
// (postings::ReverseItem): on success the bank, company, category and history hints go out with
// sender 18 and the dialog closes with Accepted; on any refusal or failure nothing was written,
// the posting's messages are shown and the dialog stays open. Categories... opens dialog 1900.
class CVor18Dialog : public QDialog {
  Q_OBJECT

 public:
  CVor18Dialog(CVorDoc& document, const HistoryRecord& item, QWidget* owner);

  void VoidPayment();
  void DeletePayment();
  void ShowCategories();

  const HistoryRecord& item() const { return item_; }

 private:
  void Reverse(vor::postings::Reversal reversal);
  // The checks made before the question; false after the message.
  bool CheckStored(vor::postings::Reversal reversal);
  void ShowFailure(const vor::postings::PostingResult& result);
  void BroadcastReversal(vor::postings::Reversal reversal, const HistoryRecord& after);
  void ShowHelp();

  CVorDoc& document_;
  HistoryRecord item_;
  QAction* void_ = nullptr;
  QAction* delete_ = nullptr;
};

#endif  // ORVANA_BILLS_PAYMENT_DETAIL_H
