// The payment selection of the open Pay Bills window and the marks it writes into the invoices:
// the marking test, the pending recurring copies, Do Not Pay, and the resets of one or all marks.
#ifndef ORVANA_PAYING_PAY_SELECTION_H
#define ORVANA_PAYING_PAY_SELECTION_H

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "voriobt.h"

class CVorDoc;
class QWidget;

namespace vor::paying {

// Owned by the Pay Bills window and passed by reference to its dialogs.
struct PaySelection {
  QString companyFilter;        // "All Companies" (9105) or one company name
  QString categoryFilter;       // "All Categories" (9106) or one category name
  DayNumber cutoffDate = 0;     // bills due on or before it are considered
  QString bankText;             // the chosen account as listed, "%-i-%s"
  Amount bankBalance = 0;       // the account's balance at Select... or Pay...
  int32_t lastCheckNumber = 0;  // 0 after Select...; highRegularCheck at Pay...
  Amount amountSelected = 0;    // sum of amountToPay of the bills marked in this window
  int16_t billsSelected = 0;    // number of bills marked in this window
  int16_t selectionRound = 0;   // 0 when the window opens, one more at every Select...
  int16_t runFailed = 0;        // set by the check run when it failed: reset all marks and close
};

// The key of a bill in the grid of Select Bills To Pay.
struct BillKey {
  char companyName[31] = {};
  DayNumber dueDate = 0;
  int16_t sequence = 0;
  bool unbalanced = false;  // the split does not add up to amountToPay
};

// The amount a bill is due today: lateAmount once its lateDate is before today, else amountDue.
[[nodiscard]] Amount AmountCurrentlyDue(const InvoiceRecord& bill, DayNumber today);

// Whether the bill passes the filters of the selection (company, company on hold under "All
// Companies", category of a used split slot, not disputed with holdRemainder) and what it would be
// marked for (0: not marked). A company that cannot be read ends the test after its file error.
[[nodiscard]] Amount MarkingAmount(QWidget* owner, const PaySelection& selection,
                                   const InvoiceRecord& bill, DayNumber today);

// Marks a bill read by the walk for the current selection: amountToPay, selectionRound, one
// changeCount more, updated; then its pending next occurrence is written when it recurs. Adds to
// the selection's totals. False (after its file error) when the bill could not be updated.
[[nodiscard]] bool MarkBill(QWidget* owner, PaySelection& selection, InvoiceRecord& bill,
                            Amount amount);

// Do Not Pay of one marked bill: off the totals, amountToPay 0, selectionRound minus the current
// selection, its pending copy deleted. False after a file error; the bill is then as it was.
[[nodiscard]] bool DropBill(QWidget* owner, PaySelection& selection, const BillKey& key);

// Resets the marks of the current selection only (the Cancel of Select Bills To Pay): pending
// copies of that selection deleted, bills it marked unmarked and taken off the totals; bills it
// dropped keep their negative number. False when a step failed (after its file error).
[[nodiscard]] bool ResetSelectionMarks(QWidget* owner, PaySelection& selection);

// Resets every mark in the invoice file (Clear Selections, Cancel, a failed run): every pending
// copy deleted, every other record with a selectionRound unmarked. The selection's totals and
// number go back to 0. False when a step failed (after its file error).
[[nodiscard]] bool ResetAllMarks(QWidget* owner, PaySelection& selection);

// The sum of the used split slots of a bill whose categories are "No Category" or exist.
[[nodiscard]] Amount SplitTotal(const InvoiceRecord& bill);

// The "%s %s" key text of a bill in its file errors: company and due date.
[[nodiscard]] QString BillKeyText(const InvoiceRecord& bill);

}  // namespace vor::paying

#endif  // ORVANA_PAYING_PAY_SELECTION_H
