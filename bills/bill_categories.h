// Display Bills - Show Categories (CVor16Dialog, dialog 1600): the category split of one unpaid
// bill, changed and stored, or (while a change of the bill's amount runs) only balanced.
#ifndef ORVANA_BILLS_BILL_CATEGORIES_H
#define ORVANA_BILLS_BILL_CATEGORIES_H

#include <QDialog>
#include <array>

#include "bills/bill_detail.h"
#include "voriobt.h"

class CVorDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vor::bills {

// Stores splits as the bill's split (the stored amountDue is not changed), in one store
// transaction. shown: the bill as loaded (key and changeCount). *written (when not null) receives
// the bill as stored. Refused, nothing written: 9168 / 9164 not found or locked; 9173 / 9164
// changed since it was loaded; 9169 / 9164 the update; 9175 no transaction.
[[nodiscard]] BillResult ChangeSplit(const InvoiceRecord& shown, const CategorySplit (&splits)[4],
                                     InvoiceRecord* written);

}  // namespace vor::bills

class CVor16Dialog : public QDialog {
  Q_OBJECT

 public:
  // What Change does once the rows balance.
  enum class Mode {
    kStore,        // stores the split (ChangeSplit) and sends the invoice hint, sender 16
    kBalanceOnly,  // only puts the split into bill(): the change of the bill stores it with the
                   // rest, so that both are in the file or neither is
  };

  // bill: the bill (its amountDue is the amount to split). The right to change is as in 1500.
  CVor16Dialog(CVorDoc& document, const InvoiceRecord& bill, Mode mode, QWidget* owner = nullptr);
  ~CVor16Dialog() override;

  // After Accepted: the bill with its new split (and, in kStore mode, its stored changeCount).
  const InvoiceRecord& bill() const { return bill_; }
  bool canChange() const { return canChange_; }

  // Compute: validates the rows (9281, 9282), computes without the balance check and shows the
  // result; a row computed to 0 loses its category; focus on the first row's category.
  void Compute();
  // Change: validates, computes with the balance check (9283), then stores (kStore: a failure
  // shows its file error and 9305 and keeps the dialog open) and closes with Accepted.
  void Change();
  // Clear Fields: every list without selection, amounts and percents empty, "Rest" cleared.
  void ClearFields();
  void ShowHelp();
  // Cancel: asks 9304 (Yes / No) when fields were changed.
  void reject() override;

 private:
  struct Row {
    QComboBox* category = nullptr;
    QLineEdit* amount = nullptr;
    QLineEdit* percent = nullptr;
    QCheckBox* rest = nullptr;  // none on the first row
  };
  // Reads and checks the rows and computes their amounts; false after the input error.
  bool ComputeRows(bool balanceCheck, std::array<double, 4>* amounts, double* total);
  void ShowComputed(const std::array<double, 4>& amounts, double total);
  void MarkChanged();

  CVorDoc& document_;
  InvoiceRecord bill_;
  Mode mode_;
  bool canChange_ = false;
  bool changeable_ = false;  // edits set the changed flag (the right, and in no selection at all)
  bool changed_ = false;
  bool showing_ = false;
  QLineEdit* amountDue_ = nullptr;
  QLineEdit* entered_ = nullptr;
  std::array<Row, 4> rows_{};
  QPushButton* change_ = nullptr;
  QPushButton* compute_ = nullptr;
  QAction* clearAction_ = nullptr;
};

#endif  // ORVANA_BILLS_BILL_CATEGORIES_H
