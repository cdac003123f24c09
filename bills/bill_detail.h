// Display Bills - Show Detail (CVor15Dialog, dialog 1500): one unpaid bill shown for a change or a
// delete, and the widget-free changes behind it, each one store transaction over the bill and its
// company's due and disputed figures.
#ifndef ORVANA_BILLS_BILL_DETAIL_H
#define ORVANA_BILLS_BILL_DETAIL_H

#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>

#include "voriobt.h"

class CVorDoc;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vor::bills {

// The outcome of a change of the invoice file, in place of the store's bare numbers. A failure
// names the file error box to show: its operation text (9168 read, 9169 update, 9170 delete, 9171
// write, 9173 / 9174 changed elsewhere, 9175 the transaction could not begin), its file text (9164
// invoice, 9167 company) and the key shown in it (the company name). Nothing was written.
class BillResult {
 public:
  static BillResult Ok() { return {}; }
  static BillResult Failed(int operationText, int fileText, QString key) {
    BillResult result;
    result.operationText_ = operationText;
    result.fileText_ = fileText;
    result.key_ = std::move(key);
    return result;
  }
  [[nodiscard]] bool ok() const { return operationText_ == 0; }
  [[nodiscard]] int operationText() const { return operationText_; }
  [[nodiscard]] int fileText() const { return fileText_; }
  [[nodiscard]] const QString& key() const { return key_; }
  // "ok", or "9173/9164 Acme", for tests and logs.
  [[nodiscard]] std::string ToString() const;

 private:
  int operationText_ = 0;
  int fileText_ = 0;
  QString key_;
};

// Whether a bill is split: slot 1 holds an amount.
[[nodiscard]] bool IsSplit(const InvoiceRecord& bill);

// Whether a bill counts among its company's disputed bills: a dispute was recorded on it.
[[nodiscard]] bool IsDisputed(const InvoiceRecord& bill);

// The earliest due date among the live bills (sequence above 0) of bill's company other than the
// bill itself (same due date and sequence); 0 when there is none. Walks the company's bills only,
// from its first by key. *failed (when not null) is set when the walk failed (the store has shown
// its box); the result is then 0.
[[nodiscard]] DayNumber EarliestOtherDueDate(const InvoiceRecord& bill, bool* failed = nullptr);

// Whether another live bill of bill's company falls due on dueDate (read through the due-date
// key), the bill itself not counted.
[[nodiscard]] bool OtherBillDueOn(const InvoiceRecord& bill, DayNumber dueDate);

// Changes a bill and its company, in one store transaction: all of it is in the files, or none.
// shown: the bill as the window loaded it (its key and changeCount). edited: the new values of
// amountDue, dueDate, lateDate, lateAmount, description, recurring, taxDeductible, disputedAmount,
// disputeReason, holdRemainder and splits (a single category's slot 0 amount is set to amountDue
// here). today: the day of the change.
//  - the company: currentDueAmount less the stored amount plus the new one; when the due date
//    changes, currentDueDate the earliest of the company's other bills and the new date; a stored
//    dispute comes off disputedAmount and disputedCount, a new disputed amount goes on them, and
//    disputedDate is today when the bill was not disputed before;
//  - the bill: disputeDate today for a new dispute, 0 when the dispute is dropped; with a new due
//    date it is deleted and written again under the first free sequence from 1, entered today and
//    out of any payment selection (changeCount 1); otherwise it is updated (changeCount + 1).
// *written (when not null) receives the bill as stored. Refused, nothing written: 9168 / 9164 the
// bill is not found or cannot be locked; 9173 / 9164 its changeCount is not shown's; 9168 / 9167
// the company cannot be read; 9169, 9170, 9171 a failed update, delete or write; 9175 no
// transaction.
[[nodiscard]] BillResult ChangeBill(const InvoiceRecord& shown, const InvoiceRecord& edited,
                                    DayNumber today, InvoiceRecord* written);

// Deletes a bill and takes it off its company, in one store transaction: currentDueAmount less
// its amount, currentDueCount less 1, currentDueDate the earliest of the company's other bills,
// and for a disputed bill disputedAmount less its disputed amount and disputedCount less 1.
// shown: the bill as loaded. Refused, nothing written: 9168 / 9164 not found or locked; 9174 /
// 9164 changed since it was loaded; 9168 / 9167, 9169 / 9167 the company; 9170 / 9164 the delete;
// 9175 no transaction.
[[nodiscard]] BillResult DeleteBill(const InvoiceRecord& shown);

}  // namespace vor::bills

// The detail dialog. It works on a copy of the bill given to it; after Accepted, bill() holds the
// key the bill has now (a new due date and sequence after a change of date) and deleted() says the
// bill is gone.
class CVor15Dialog : public QDialog {
  Q_OBJECT

 public:
  // bill: the bill as just read from the file. The right to change is the signed-on user's
  // "enter bills" update right, for a bill in no payment selection (selectionRound 0 or below).
  CVor15Dialog(CVorDoc& document, const InvoiceRecord& bill, QWidget* owner = nullptr);
  ~CVor15Dialog() override;

  const InvoiceRecord& bill() const { return bill_; }
  bool deleted() const { return deleted_; }
  bool canChange() const { return canChange_; }
  bool fieldsChanged() const { return changed_; }

  // Change Bill: validations in order (the first failure shows its input error, puts the focus on
  // the field and writes nothing), the duplicate question for a new due date, the split question
  // and dialog 1600 for a split that no longer adds up, then ChangeBill and its hints (company 2;
  // invoice 3 and 1 for a new due date, else 2; sender 15). Closes with Accepted; a failure shows
  // its file error and 9300 and keeps the dialog open.
  void ChangeBill();
  // Delete Bill: 9174 when the bill changed since it was loaded, the question 9303 with the
  // company and due date, then DeleteBill and its hints (company 2, invoice 3). Accepted.
  void DeleteBill();
  // Clear Fields: the edits emptied, the boxes cleared, the focus on the amount due.
  void ClearFields();
  // Categories...: dialog 1600 on the bill; a stored split change comes back into the bill.
  void ShowCategories();
  void ShowHelp();

  // Cancel: asks 9299 (Yes / No) when fields were changed; No keeps the dialog open.
  void reject() override;

 private:
  void ShowBill();
  void MarkChanged();
  bool ValidateInto(InvoiceRecord& edited);
  void Broadcast(int code, const InvoiceRecord& bill);
  void BroadcastCompany();

  CVorDoc& document_;
  InvoiceRecord bill_;
  bool canChange_ = false;
  bool changed_ = false;
  bool showing_ = false;
  bool deleted_ = false;
  QLineEdit* company_ = nullptr;
  QLineEdit* amountDue_ = nullptr;
  QLineEdit* dateDue_ = nullptr;
  QLineEdit* lateAmount_ = nullptr;
  QLineEdit* lateDate_ = nullptr;
  QLineEdit* description_ = nullptr;
  QCheckBox* recurring_ = nullptr;
  QCheckBox* taxDeductible_ = nullptr;
  QLineEdit* disputedAmount_ = nullptr;
  QCheckBox* payRemainder_ = nullptr;
  QLineEdit* reason_ = nullptr;
  QPushButton* changeBill_ = nullptr;
  QAction* clearAction_ = nullptr;
  QAction* deleteAction_ = nullptr;
};

#endif  // ORVANA_BILLS_BILL_DETAIL_H
