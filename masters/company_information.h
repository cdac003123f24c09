// CVor3Form: the Company Information window (template 300), which creates, changes and deletes
// companies and edits their name, address and contact block.
#ifndef ORVANA_MASTERS_COMPANY_INFORMATION_H
#define ORVANA_MASTERS_COMPANY_INFORMATION_H

#include "masters/record_window.h"

class QLineEdit;
class QPushButton;

class CVor3Form : public RecordWindow {
  Q_OBJECT

 public:
  explicit CVor3Form(CVorDoc& document, QWidget* parent = nullptr);

  // Leads on to the window of templateNumber (400, 500, 1400 or 1700) for the selected company:
  // with no name selected in the list (nothing, or a typed name that is not one of its entries)
  // input error 9224 and nothing opens.
  void LeadOn(int templateNumber);

 protected:
  void ShowFields(const RecordBuffer& record) override;
  void ClearFieldValues() override;
  // Name empty: 9222; a name other than the shown one that a company already has: 9223.
  bool ValidateFields() override;
  // address1 to notes; the name is the key and set already.
  void CopyFieldsInto(RecordBuffer& record) override;
  // usuallyDueDay 1; every other option and total stays 0.
  void InitNewRecord(RecordBuffer& record) override;
  bool HasActivity(const RecordBuffer& record) const override;

 private:
  bool NameSelected() const;

  QLineEdit* address1_ = nullptr;
  QLineEdit* address2_ = nullptr;
  QLineEdit* city_ = nullptr;
  QLineEdit* state_ = nullptr;
  QLineEdit* zip_ = nullptr;
  QLineEdit* phone_ = nullptr;
  QLineEdit* contact_ = nullptr;
  QLineEdit* account_ = nullptr;
  QLineEdit* notes_ = nullptr;
};

#endif  // ORVANA_MASTERS_COMPANY_INFORMATION_H
