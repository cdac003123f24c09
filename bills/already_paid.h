// Enter a Bill - Already Paid (dialog 1200): a bill paid outside the check run, by cash, check or
// bank transfer, recorded at once through the postings library instead of being entered as a bill.
#ifndef ORVANA_BILLS_ALREADY_PAID_H
#define ORVANA_BILLS_ALREADY_PAID_H

#include "bills/bill_option_dialog.h"
#include "voriobt.h"

class CVorDoc;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vor::bills {

class CVor12Dialog : public BillOptionDialog {
  Q_OBJECT

 public:
  // bill holds what bill entry filled in: companyName, amountDue (the amount paid), description,
  // taxDeductible and the splits (slot 0 the bill's category when it is not split). The dialog
  // changes nothing of it; its hints go out through document.
  CVor12Dialog(CVorDoc& document, const InvoiceRecord& bill, QWidget* parent = nullptr);

  // OK: the validations in order (9287, 9288 date; 9289 type; 9290, 9292, 9293 check; 9291
  // transfer; 9294 funds), the question 9285 (Cancel keeps the dialog open), then the posting as
  // one store transaction. A posting that fails shows its file error and 9286, every file left as
  // it was, and the dialog stays open; on success the hints go out and the dialog closes with 1.
  void accept() override;

  // The payment types as clicked by the user.
  void ChooseCash();
  void ChooseCheck();
  void ChooseTransfer();

 protected:
  void ClearInputs() override;

 private:
  void FillAccountLists();
  // The chosen checking account's next manual check number into "Check #".
  void ProposeCheckNumber();
  // Shows the input error with the focus on field; false.
  bool Refuse(int text, QWidget* field);
  int16_t ChosenBank(const QComboBox* list) const;

  CVorDoc& document_;
  InvoiceRecord bill_;
  QLineEdit* datePaid_ = nullptr;
  QRadioButton* cash_ = nullptr;
  QRadioButton* check_ = nullptr;
  QRadioButton* transfer_ = nullptr;
  QComboBox* checkAccount_ = nullptr;
  QLineEdit* checkNumber_ = nullptr;
  QComboBox* transferAccount_ = nullptr;
};

}  // namespace vor::bills

#endif  // ORVANA_BILLS_ALREADY_PAID_H
