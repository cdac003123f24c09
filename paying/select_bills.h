// Select Bills To Pay (dialog 2100): marks the bills of one selection and lists every marked bill
// of the window, where single bills are dropped, shown in detail or re-split.
#ifndef ORVANA_PAYING_SELECT_BILLS_H
#define ORVANA_PAYING_SELECT_BILLS_H

#include <QDialog>
#include <functional>
#include <vector>

#include "paying/pay_selection.h"

class CVorDoc;
class GridControl;
class QLineEdit;

// The dialogs that change one marked bill (2200 its detail, 2300 its payment split): given the
// bill as read, true when they closed with OK. Not set: the dialog does not exist yet.
struct BillChangeDialogs {
  std::function<bool(CVorDoc&, InvoiceRecord&, QWidget*)> details;
  std::function<bool(CVorDoc&, InvoiceRecord&, QWidget*)> categories;
};

class CVor21Dialog : public QDialog {
  Q_OBJECT

 public:
  // Marks and lists the bills at once (the walk runs in the constructor, so exec() shows them).
  CVor21Dialog(CVorDoc& document, vor::paying::PaySelection& selection,
               BillChangeDialogs changeDialogs, QWidget* parent = nullptr);
  ~CVor21Dialog() override;

  GridControl* grid() const { return grid_; }
  const std::vector<vor::paying::BillKey>& rowKeys() const { return rows_; }

  // Do Not Pay on the active row (9317 without one).
  void DoNotPay();
  // Show Details... (and a double click) and Categories... on the active row.
  void ShowDetails();
  void ShowCategories();

 public slots:
  // OK: the unbalanced rows must balance now (9318 keeps the dialog open).
  void accept() override;
  // Cancel: 9316 when this dialog marked a bill, then the marks of this selection reset.
  void reject() override;

 private:
  void MarkAndList();
  // Adds the bill's row at row (1-based; RowCount()+1 appends); splitCheck runs the split check.
  void AddRow(const InvoiceRecord& bill, int row, bool splitCheck);
  void ShowTotals();
  [[nodiscard]] bool ReadRowBill(int row, InvoiceRecord* bill);
  [[nodiscard]] int ValidActiveRow();

  CVorDoc& document_;
  vor::paying::PaySelection& selection_;
  BillChangeDialogs changeDialogs_;
  GridControl* grid_ = nullptr;
  QLineEdit* amountSelected_ = nullptr;
  QLineEdit* newBalance_ = nullptr;
  std::vector<vor::paying::BillKey> rows_;
  bool markedAny_ = false;
  bool checkAtOk_ = false;
};

#endif  // ORVANA_PAYING_SELECT_BILLS_H
