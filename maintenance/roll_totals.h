// CVor42Dialog, Roll Statistical Totals: the modal dialog that rolls the chosen files' totals into
// their last-period totals and records the month of the roll.
#ifndef ORVANA_MAINTENANCE_ROLL_TOTALS_H
#define ORVANA_MAINTENANCE_ROLL_TOTALS_H

#include <QDialog>

#include "resources/string_ids.h"

class CVorDoc;
class QCheckBox;
class QPushButton;
namespace vor::postings {
struct RollResult;
}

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
inline constexpr int kConfirmRollAgain = vor::text::kRollAgain;  // 9475, "... rolled this month"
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

  // OK: refuses with 9436 when no file is chosen, asks 9434 (Yes / No) and, when "LastRoll" is
  // this month, 9475 (Yes / No): a No to either rolls nothing and keeps the dialog open. Then
  // rolls, all or nothing, broadcasts one batch hint (sender 42, code 2, the rolled files' flags),
  // writes "LastRoll" (the zero-based month of the opening) and closes with Accepted. A failed roll
  // leaves every file as it was: it shows the file error of the failed step (9175 the roll could
  // not begin, 9178 or 9177 the walk could not start or go on, 9169 a record could not be
  // rewritten, with its key, 9176 the commit failed) and 9435, sends no hint, keeps the dialog open
  // and leaves "LastRoll" unchanged.
  void accept() override;

  // The dialog's menu: Clear Fields unchecks all four boxes; I'm Stuck shows help topic 142.
  void ClearFields();
  void ShowHelp();

  // The zero-based month that a successful roll records.
  int rollMonth() const { return month0_; }

 private:
  void ShowRollFailure(const vor::postings::RollResult& result);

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
