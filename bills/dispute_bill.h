// Enter a Bill - Dispute Bill (dialog 1300): the part of a new bill that is disputed, and why.
#ifndef ORVANA_BILLS_DISPUTE_BILL_H
#define ORVANA_BILLS_DISPUTE_BILL_H

#include "bills/bill_option_dialog.h"
#include "voriobt.h"

class QCheckBox;
class QLineEdit;

namespace vor::bills {

class CVor13Dialog : public BillOptionDialog {
  Q_OBJECT

 public:
  // bill holds the amount due; OK stores the dispute into it, nothing else of it changes.
  explicit CVor13Dialog(InvoiceRecord& bill, QWidget* parent = nullptr);

  // OK: the disputed amount must be an amount (9296) of at most the amount due (9297); then
  // disputeDate today, the amount, the reason, and holdRemainder 1 unless "Pay Remainder" is
  // checked. An amount of 0 is a dispute too.
  void accept() override;

 protected:
  void ClearInputs() override;

 private:
  InvoiceRecord& bill_;
  QLineEdit* disputed_ = nullptr;
  QLineEdit* reason_ = nullptr;
  QCheckBox* payRemainder_ = nullptr;
};

}  // namespace vor::bills

#endif  // ORVANA_BILLS_DISPUTE_BILL_H
