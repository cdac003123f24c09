// CVor26Dialog, Check Form Fields: where the seven printed fields of a check form go, in
// hundredths of the form's unit, their sizes, and the printing options tied to them.
#ifndef ORVANA_PAYING_CHECK_FORM_FIELDS_H
#define ORVANA_PAYING_CHECK_FORM_FIELDS_H

#include <QDialog>
#include <array>
#include <cstdint>

#include "voriobt.h"

class CVorDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CVor26Dialog : public QDialog {
  Q_OBJECT

 public:
  // Shows form (the setup dialog's buffer, as last read); loadedChangeCount is the count the
  // setup loaded, against which the save checks the stored form.
  CVor26Dialog(CVorDoc& document, const CheckFormRecord& form, int16_t loadedChangeCount,
               QWidget* parent = nullptr);
  ~CVor26Dialog() override;

  // OK: validates the slots in order (message and focus on the first failing field), stores the
  // placements and options under the changeCount check and closes with OK. False when refused.
  bool Save();
  // &Clear Fields: every slot and box blank.
  void ClearFields();
  // &Delete Check Form: after 9359, deletes the form and closes with OK.
  void DeleteForm();

 public slots:
  void reject() override;

 private:
  CVorDoc& document_;
  CheckFormRecord form_;
  int16_t loadedChangeCount_;
  bool changed_ = false;
  std::array<QLineEdit*, 7> left_{};
  std::array<QLineEdit*, 7> top_{};
  std::array<QComboBox*, 7> size_{};
  QCheckBox* noCheckNumber_ = nullptr;
  QCheckBox* monthName_ = nullptr;
  QCheckBox* noAddress_ = nullptr;
  QCheckBox* dollarsAfter_ = nullptr;
  QCheckBox* printDescription_ = nullptr;
};

#endif  // ORVANA_PAYING_CHECK_FORM_FIELDS_H
