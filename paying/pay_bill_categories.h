// Select Bills To Pay - Show Categories (dialog 2300): divides the payment of one marked bill
// over up to four categories.
#ifndef ORVANA_PAYING_PAY_BILL_CATEGORIES_H
#define ORVANA_PAYING_PAY_BILL_CATEGORIES_H

#include <QDialog>
#include <array>

#include "voriobt.h"

class CVorDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CVor23Dialog : public QDialog {
  Q_OBJECT

 public:
  // bill: as read by the caller; payment: the amount the rows must add up to (the bill's
  // amountToPay, or the new payment a detail change is about to give it).
  CVor23Dialog(CVorDoc& document, const InvoiceRecord& bill, Amount payment,
               QWidget* parent = nullptr);
  ~CVor23Dialog() override;

  // Compute (2320): the rows checked and computed, the totals shown. False after an input error.
  bool Compute();
  // Change (2319): computed, balanced to the cent (9318), then the split written with one
  // changeCount more under the changeCount check; closes with OK. 9305 after a file error.
  void Change();
  // Clear Fields (57632): every row emptied.
  void ClearFields();
  // The bill as written by Change.
  const InvoiceRecord& bill() const { return bill_; }

 public slots:
  // Cancel after edits asks 9304.
  void reject() override;

 private:
  struct Row {
    QComboBox* category = nullptr;
    QLineEdit* amount = nullptr;
    QLineEdit* percent = nullptr;
    QCheckBox* rest = nullptr;  // rows 2 to 4
    Amount computed = 0;
  };

  CVorDoc& document_;
  InvoiceRecord bill_;
  Amount payment_;
  std::array<Row, 4> rows_;
  QLineEdit* entered_ = nullptr;
  bool changed_ = false;
};

#endif  // ORVANA_PAYING_PAY_BILL_CATEGORIES_H
