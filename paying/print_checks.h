// Print Checks (CVor24Dialog, dialog 2400): the starting number, date and form of a check run,
// the test check, and the run that prints each marked bill's check and posts it at once.
#ifndef ORVANA_PAYING_PRINT_CHECKS_H
#define ORVANA_PAYING_PRINT_CHECKS_H

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

#include "paying/pay_bills.h"
#include "paying/pay_selection.h"
#include "voriobt.h"

class CVorDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CVor24Dialog : public QDialog {
  Q_OBJECT

 public:
  // selection: the Pay Bills window's, with bankText, bankBalance and lastCheckNumber set by Pay...
  CVor24Dialog(CVorDoc& document, vor::paying::PaySelection& selection, QWidget* parent = nullptr);
  ~CVor24Dialog() override;

  // OK (1): validation, the backup question, "ready to print", the run; closes with OK after a
  // completed run. A failed run (or backup) sets runFailed, asks whether to restore the five files,
  // and closes as cancelled.
  void RunChecks();
  // Test Check (2408): validation, then test checks until "Print another test check?" is No.
  // Nothing is posted and no number is used.
  void TestCheck();
  // Setup Form... (2409): Check Form Setup (2500) when the program has it; then the form list is
  // read again and the focus goes back to the starting number.
  void SetupForm();
  void FillForms();

  // The path of the last run's output (PDF or CSV), empty when none was written.
  const QString& outputPath() const { return outputPath_; }

 private:
  // The validations shared by OK and Test Check; each failure shows its message, focuses its field
  // and returns false. On success form_, startNumber_ and checkDate_ are set.
  [[nodiscard]] bool Validate();
  // The check numbers the selection will hand out (bills of companies paid by check).
  [[nodiscard]] int32_t ChecksToPrint() const;
  // The run itself; false when it failed (its messages shown).
  [[nodiscard]] bool Run();

  CVorDoc& document_;
  vor::paying::PaySelection& selection_;
  CheckFormRecord form_{};
  int32_t startNumber_ = 0;
  DayNumber checkDate_ = 0;
  DayNumber today_ = 0;
  int16_t bankId_ = 0;
  QString outputPath_;
  QLineEdit* start_ = nullptr;
  QLineEdit* date_ = nullptr;
  QComboBox* forms_ = nullptr;
  QCheckBox* confirm_ = nullptr;
};

namespace vor::paying {

// Opens the check job of a run or a test check (options 1 and 2) as OPENCHECKS does. The program
// uses OPENCHECKS itself; tests put in a job whose output fails part-way.
using CheckJobOpener = std::function<int16_t(const CheckFormRecord&, int32_t*, int32_t*)>;
// An empty opener goes back to OPENCHECKS.
void SetCheckJobOpener(CheckJobOpener opener);

// The check run of the Pay Bills window: Print Checks shown modal over owner.
[[nodiscard]] PrintChecksOutcome RunPrintChecks(CVorDoc& document, PaySelection& selection,
                                                QWidget* owner);

}  // namespace vor::paying

#endif  // ORVANA_PAYING_PRINT_CHECKS_H
