// CVor45Dialog: the modal Summarize Categories dialog, which runs category summarization with
// the options the user picks.
#ifndef ORVANA_MAINTENANCE_CATEGORY_SUMMARIZATION_H
#define ORVANA_MAINTENANCE_CATEGORY_SUMMARIZATION_H

#include <QDialog>
#include <QString>
#include <cstdint>

class CVorDoc;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace vor::summarization {

// Controls of dialog 4500.
inline constexpr int kSingleLevelId = 4501;
inline constexpr int kMultipleLevelsId = 4502;
inline constexpr int kSummarizeBudgetsId = 4503;

// Texts.
inline constexpr int kTextActivityName = 9471;    // "Category Summarization"
inline constexpr int kTextConfirm = 9472;         // "OK to summarize all categories now?"
inline constexpr int kTextFailed = 9473;          // "Categories not summarized due to ..."
inline constexpr int kTextOptionRequired = 9474;  // "A summarization option must be selected"

// The dialog's help topic ("&I'm Stuck").
inline constexpr int kHelpTopic = 145;

}  // namespace vor::summarization

class CVor45Dialog : public QDialog {
  Q_OBJECT

 public:
  // Opens with "Single Level " and "Summarize Budgets" checked; today's date and the summary
  // activity text are taken now and used by every run of this dialog.
  CVor45Dialog(CVorDoc& document, QWidget* owner = nullptr);
  ~CVor45Dialog() override;

  // OK: 9474 with no option checked, then the question 9472 (No keeps the dialog), then the run;
  // success closes the dialog with 1, a failure shows 9473 and keeps it open. Cancel gives 2.
  void accept() override;
  void reject() override;
  // "&Clear Fields" (57632): both options and the budget box cleared, focus to "Single Level ".
  void ClearFields();

 private:
  CVorDoc& document_;
  int32_t today_ = 0;
  QString activityName_;
  QRadioButton* singleLevel_ = nullptr;
  QRadioButton* multipleLevels_ = nullptr;
  QCheckBox* summarizeBudgets_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

#endif  // ORVANA_MAINTENANCE_CATEGORY_SUMMARIZATION_H
