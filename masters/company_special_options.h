// CVor4Form: the Company Special Options window (template 400), which edits the bill-entry
// defaults and payment options of an existing company.
#ifndef ORVANA_MASTERS_COMPANY_SPECIAL_OPTIONS_H
#define ORVANA_MASTERS_COMPANY_SPECIAL_OPTIONS_H

#include "masters/record_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CVor4Form : public RecordWindow {
  Q_OBJECT

 public:
  explicit CVor4Form(CVorDoc& document, QWidget* parent = nullptr);

  // OK: with no company selected 9224; a "Usually Due" that is not one or two characters of
  // digits and blanks worth 1 to 31 gives 9229. Then the shown company is read with a lock and its
  // option fields alone are rewritten under the changeCount check; a company gone meanwhile is
  // never made again (9169). Every failure after the validations ends with 9221. True when saved.
  bool SaveOptions();

  // Clear Fields: blanks the option controls and leaves the company selected and loaded.
  void ClearOptions();

  // The category list: the expense categories that take postings, sorted, and, while the
  // "NoCategory" setting is on, the no-category text last.
  QComboBox* categoryList() const { return category_; }

  // Clear Fields (57632) is ClearOptions; the rest are the pattern's.
  void onCommand(int commandId) override;

 protected:
  void ShowFields(const RecordBuffer& record) override;
  void ClearFieldValues() override;
  // The "Usually Due" check of OK.
  bool ValidateFields() override;
  // The seven option fields; the rest of the record keeps its stored values.
  void CopyFieldsInto(RecordBuffer& record) override;
  bool HasActivity(const RecordBuffer& record) const override;
  // Category hints: 1 and 2 list a category that qualifies (2 also drops one that no longer does),
  // 3 drops it, 4 and 5 add and drop the no-category text.
  void OnOtherHint(CVorView* sender, int code, const Hint& hint) override;

 private:
  void FillCategoryList();
  void AddCategoryEntry(const QString& name);
  void RemoveCategoryEntry(const QString& name);
  void AddNoCategoryEntry();
  void RemoveNoCategoryEntry();
  // Index of a real category's entry (the no-category entry excluded), -1 when not listed.
  int CategoryIndex(const QString& name) const;
  // Runs a change of the category list keeping the chosen entry (none when it was removed).
  template <typename Change>
  void KeepingCategoryChoice(Change change);
  void FollowCategory(const QString& name);

  QComboBox* category_ = nullptr;
  QLineEdit* description_ = nullptr;
  QLineEdit* usuallyDue_ = nullptr;
  QCheckBox* onHold_ = nullptr;
  QCheckBox* noChecks_ = nullptr;
  QCheckBox* form941Required_ = nullptr;
  QLineEdit* taxId_ = nullptr;
  QString noCategoryText_;
  bool noCategoryListed_ = false;
  int16_t validatedDay_ = 1;
};

#endif  // ORVANA_MASTERS_COMPANY_SPECIAL_OPTIONS_H
