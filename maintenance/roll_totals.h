// CVor42Dialog, Roll Statistical Totals: the modal dialog that rolls the chosen files' totals into
// their last-period totals and records the month of the roll.
#ifndef ORVANA_MAINTENANCE_ROLL_TOTALS_H
#define ORVANA_MAINTENANCE_ROLL_TOTALS_H

#include <QDialog>

class CVorDoc;
class QCheckBox;
class QPushButton;

namespace vor::roll {
// Controls of dialog 4200 (object names "c" and the number).
inline constexpr int kCategoryTotals = 4201;
inline constexpr int kCompanyTotals = 4202;
inline constexpr int kBankAccountTotals = 4203;
inline constexpr int kYearlyTotals = 4204;
// Messages.
inline constexpr int kConfirmRoll = 9434;    // "Are you sure you want to roll totals?"
inline constexpr int kNotRolled = 9435;      // "Totals were not rolled, due to previous error"
inline constexpr int kNothingToRoll = 9436;  // "At least one file must be selected to roll"
// The sender of the batch hint: the dialog's template number / 100.
inline constexpr int16_t kSender = 42;
}  // namespace vor::roll

class CVor42Dialog : public QDialog {
  Q_OBJECT

 public:
  // Opens with the three file boxes checked and the yearly box checked only in January (by the
  // program's clock). Without the user security update right OK is disabled.
  explicit CVor42Dialog(CVorDoc& document, QWidget* owner = nullptr);
  ~CVor42Dialog() override;

  // OK: refuses with 9436 when no file is chosen, asks 9434 (Yes / No), rolls, broadcasts one
  // batch hint (sender 42, code 2, the rolled files' flags), writes "LastRoll" (the zero-based
  // month of the opening) and closes with Accepted. A failed roll shows 9435 after the file
  // error and keeps the dialog open with "LastRoll" unchanged; its batch hint then names only the
  // files whose records were rolled before the failure (none: no hint).
  void accept() override;

  // The dialog's menu: Clear Fields unchecks all four boxes; I'm Stuck shows help topic 142.
  void ClearFields();
  void ShowHelp();

  // The zero-based month that a successful roll records.
  int rollMonth() const { return month0_; }

 private:
  CVorDoc& document_;
  int month0_ = 0;
  QCheckBox* categories_ = nullptr;
  QCheckBox* companies_ = nullptr;
  QCheckBox* bankAccounts_ = nullptr;
  QCheckBox* yearly_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// Runs the dialog modally, owned by owner; the main frame's entry for template 4200.
void RunRollTotalsDialog(CVorDoc& document, QWidget* owner);

#endif  // ORVANA_MAINTENANCE_ROLL_TOTALS_H
