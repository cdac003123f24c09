// CVor44Form: the Report Definition window, which creates, changes and deletes the definitions
// the Run Reports window offers: the layout file, its description, the values the report asks
// for and the access right a user needs to see it.
#ifndef ORVANA_MASTERS_REPORT_DEFINITION_H
#define ORVANA_MASTERS_REPORT_DEFINITION_H

#include <QString>
#include <array>

#include "masters/record_window.h"

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class CVor44Form : public RecordWindow {
  Q_OBJECT

 public:
  // Opens on the first definition of the selector; changes need the user security update right.
  explicit CVor44Form(CVorDoc& document, QWidget* parent = nullptr);
  ~CVor44Form() override;

  // True when formulas holds only the words STARTDATE, ENDDATE, CATNAME, VENNAME and BANKNO
  // separated by blanks (any number of them, also before and after); an empty text is valid.
  // Compared as given: the window puts the text in capitals first.
  static bool FormulasAreValid(const QString& formulas);

 protected:
  void ShowFields(const RecordBuffer& record) override;
  void ClearFieldValues() override;
  bool ValidateFields() override;
  void CopyFieldsInto(RecordBuffer& record) override;

 private:
  void BuildLayout();
  // Edits made while the user may not change definitions count as no change.
  void WatchWhenAllowed(QLineEdit* edit);
  void WatchWhenAllowed(QRadioButton* radio);
  void KeepDescriptionToOneLine();
  // The index (accessRequired) of the first radio checked, -1 for none.
  int CheckedAccess() const;

  QLineEdit* fileName_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  QLineEdit* formulas_ = nullptr;
  std::array<QRadioButton*, 7> access_{};
  QButtonGroup* accessGroup_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool showing_ = false;  // the window itself is filling the fields
};

#endif  // ORVANA_MASTERS_REPORT_DEFINITION_H
