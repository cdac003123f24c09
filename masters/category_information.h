// CVor1Form: the Category Information window, which creates, changes and deletes categories and
// holds the "Allow No Category" option.
#ifndef ORVANA_MASTERS_CATEGORY_INFORMATION_H
#define ORVANA_MASTERS_CATEGORY_INFORMATION_H

#include <cstdint>

#include "masters/record_window.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CVor1Form : public RecordWindow {
  Q_OBJECT

 public:
  explicit CVor1Form(CVorDoc& document, QWidget* parent = nullptr);
  ~CVor1Form() override;

  // The pattern's commands and "&Allow No Category" (120), enabled with the category update right.
  bool commandEnabled(int commandId) const override;
  bool handlesCommand(int commandId) const override;
  void onCommand(int commandId) override;
  // The pattern's Edit menu and "&Options".
  std::vector<Menu> windowMenus() const override;
  // Whether a command's menu item shows a check mark: 120 while "NoCategory" is not 0 (read from
  // the settings each time, so another copy of the program's change shows too).
  bool commandChecked(int commandId) const override;

  // "Show Stats..." (110): 9211 with nothing selected, else the statistics window (200).
  void ShowStats();
  // "Summarize..." (111): the Summarize Categories dialog, modal.
  void Summarize();
  // Command 120: flips "NoCategory" (missing reads as 1) and tells the other windows, code 4 when
  // the choice is now offered and 5 when it is not, the hint's name the no-category text.
  void ToggleAllowNoCategory();

 protected:
  void ShowFields(const RecordBuffer& record) override;
  void ClearFieldValues() override;
  bool ValidateFields() override;
  void CopyFieldsInto(RecordBuffer& record) override;
  void InitNewRecord(RecordBuffer& record) override;
  bool HasActivity(const RecordBuffer& record) const override;

 private:
  void BuildLayout();

  QLineEdit* description_ = nullptr;
  QRadioButton* income_ = nullptr;
  QRadioButton* expense_ = nullptr;
  QCheckBox* taxDeductible_ = nullptr;
  QLineEdit* monthlyBudget_ = nullptr;
  QLineEdit* yearlyBudget_ = nullptr;
  QLineEdit* level_ = nullptr;
  QCheckBox* summaryOnly_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* showStats_ = nullptr;
  QPushButton* summarize_ = nullptr;

  // The values the validations accepted, copied into the record on save.
  double monthlyValue_ = 0;
  double yearlyValue_ = 0;
  int16_t levelValue_ = 0;
};

#endif  // ORVANA_MASTERS_CATEGORY_INFORMATION_H
