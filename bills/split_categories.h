// The split dialogs (Enter a Bill - Split Categories, 1100, and the register's Enter Split
// Categories, 3600): an amount divided over up to four categories by amount, percent or "Rest",
// and the computation behind it, which has no widgets.
#ifndef ORVANA_BILLS_SPLIT_CATEGORIES_H
#define ORVANA_BILLS_SPLIT_CATEGORIES_H

#include <QString>
#include <QStringList>
#include <array>

#include "bills/bill_option_dialog.h"
#include "voriobt.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vor::bills {

// One row of a split as validated: a row without a category has amount 0, percent 0, rest off.
struct SplitRow {
  QString category;
  Amount amount = 0;
  float percent = 0;
  bool rest = false;  // row 1 never has it
};
using SplitRows = std::array<SplitRow, 4>;

// Fills each row's amount in row order and returns the total: a "Rest" row takes amountDue less
// the rows above it (its percent becomes 0); a row with a percent takes 0.01 x percent (single
// precision) x amountDue, unrounded; any other row keeps its amount.
[[nodiscard]] Amount ComputeSplit(SplitRows& rows, Amount amountDue);

// The balance check of OK: the total and the amount due give the same text to two decimals.
[[nodiscard]] bool SplitBalances(Amount total, Amount amountDue);

// Copies the rows with an amount that is not 0, in row order, into slots 0, 1, ... of splits (the
// rest empty with amount 0); a named row with amount 0 is dropped. Each slot is rounded to the
// cent, the last one taking what rounding leaves, so that balanced rows add up to amountDue
// exactly as every posting expects.
void StoreSplits(const SplitRows& rows, Amount amountDue, CategorySplit (&splits)[4]);

// A split dialog: the amount to split shown as its total, four rows of a category list, an amount,
// a percent and (rows 2 to 4) "Rest", Compute and OK. Its controls are numbered from its template
// number as those of Enter a Bill - Split Categories (1100) are: the total +1, "Entered" +2, the
// lists +3 to +6, the amounts +7 to +10, the percents +11 to +14, "Rest" +16 to +18, Compute +19.
class SplitCategoriesDialog : public BillOptionDialog {
  Q_OBJECT

 public:
  // templateNumber names the dialog and gives its caption and help topic; totalLabel captions the
  // total. categories: the entries of every row's list. total is the amount to split; OK stores
  // the split into splits (the caller's record), nothing else changes. With showSplit the rows
  // start from the slots of splits with an amount that is not 0 (a category no longer listed is
  // added to its own row's list) and "Entered" shows their sum; otherwise the rows start empty.
  SplitCategoriesDialog(int templateNumber, const QString& totalLabel, Amount total,
                        CategorySplit (&splits)[4], const QStringList& categories, bool showSplit,
                        QWidget* parent);

  // Compute: validates the rows, computes without the balance check and shows the result.
  void Compute();
  // OK: validates, computes with the balance check (9283) and stores the split.
  void accept() override;

 protected:
  void ClearInputs() override;

 private:
  // Reads and validates rows 1 to 4; the first failure shows its input error with the focus on
  // its field and gives false.
  bool ReadRows(SplitRows* rows);
  void ShowRows(const SplitRows& rows, Amount total);
  void ShowSplit();

  Amount total_;
  CategorySplit (&splits_)[4];
  std::array<QComboBox*, 4> category_{};
  std::array<QLineEdit*, 4> amount_{};
  std::array<QLineEdit*, 4> percent_{};
  std::array<QCheckBox*, 4> rest_{};  // row 1's is null
  QLineEdit* entered_ = nullptr;
};

// Enter a Bill - Split Categories (1100): the split of a new bill's amount due.
class CVor11Dialog : public SplitCategoriesDialog {
  Q_OBJECT

 public:
  // categories: the entries of every row's list (bill entry's category list). bill holds the
  // amount due; OK stores the split into its slots, nothing else of it changes.
  CVor11Dialog(InvoiceRecord& bill, const QStringList& categories, QWidget* parent = nullptr);
};

}  // namespace vor::bills

#endif  // ORVANA_BILLS_SPLIT_CATEGORIES_H
