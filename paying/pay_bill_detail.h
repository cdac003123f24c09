// Select Bills To Pay - Show Details (dialog 2200): changes or deletes one marked bill, keeping
// its company's due and dispute figures and its pending recurring copy in step.
#ifndef ORVANA_PAYING_PAY_BILL_DETAIL_H
#define ORVANA_PAYING_PAY_BILL_DETAIL_H

#include <QDialog>

#include "paying/select_bills.h"
#include "voriobt.h"

class CVorDoc;
class QCheckBox;
class QLineEdit;

class CVor22Dialog : public QDialog {
  Q_OBJECT

 public:
  CVor22Dialog(CVorDoc& document, const InvoiceRecord& bill, QWidget* parent = nullptr);
  ~CVor22Dialog() override;

  // Change Bill (2211): validates in order, asks where the Part's questions apply, then writes
  // the company and the bill and closes with OK. 9300 after a file error.
  void ChangeBill();
  // Categories... (2212): the payment split dialog on the bill.
  void Categories();
  // Delete Bill (9041): after 9303, the bill (and its pending copy) deleted, the company's
  // figures taken down; closes with OK.
  void DeleteBill();
  const InvoiceRecord& bill() const { return bill_; }

 public slots:
  // 9299 when a field was edited; OK when Categories... changed the split, so the row is rebuilt.
  void reject() override;

 private:
  [[nodiscard]] bool Save(Amount amountDue, Amount disputed, Amount payment);

  CVorDoc& document_;
  InvoiceRecord bill_;
  DayNumber today_;
  QLineEdit* payment_ = nullptr;
  QLineEdit* amountDue_ = nullptr;
  QLineEdit* description_ = nullptr;
  QCheckBox* recurring_ = nullptr;
  QCheckBox* taxDeductible_ = nullptr;
  QLineEdit* disputed_ = nullptr;
  QCheckBox* payRemainder_ = nullptr;
  QLineEdit* reason_ = nullptr;
  bool changed_ = false;
  bool splitChanged_ = false;
};

// Show Details... opening dialog 2200 and Categories... dialog 2300 on the bill.
[[nodiscard]] BillChangeDialogs StandardBillChangeDialogs();

#endif  // ORVANA_PAYING_PAY_BILL_DETAIL_H
