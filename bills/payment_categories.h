// CVor19Dialog: Display Payments - Show Categories, a payment's category split shown read-only.
#ifndef ORVANA_BILLS_PAYMENT_CATEGORIES_H
#define ORVANA_BILLS_PAYMENT_CATEGORIES_H

#include <QDialog>

#include "voriobt.h"

class QLineEdit;

// Shows the payment's amount and, for each split slot with an amount, its category and amount;
// the other slots stay empty. Cancel closes; F1 shows help topic 119.
class CVor19Dialog : public QDialog {
  Q_OBJECT

 public:
  CVor19Dialog(const HistoryRecord& item, QWidget* owner);

 private:
  void ShowHelp();
};

#endif  // ORVANA_BILLS_PAYMENT_CATEGORIES_H
