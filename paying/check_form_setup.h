// CVor25Dialog, Check Form Setup: the check forms' name, printing option, measurement basis, size
// and font, with a live preview of the check as it will print; and the measurement texts of the
// check form windows.
#ifndef ORVANA_PAYING_CHECK_FORM_SETUP_H
#define ORVANA_PAYING_CHECK_FORM_SETUP_H

#include <QDialog>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "printutil/vorutil.h"
#include "voriobt.h"

class CVorDoc;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vor::check_form {

// A measurement typed by the user: 1 to 5 characters of digits, one decimal point and spaces
// (the spaces are dropped; "1 2" is 12), not above 99.99. Sets *hundredths (3.5 gives 350;
// decimals beyond the second are dropped) and returns true; false for anything else, leaving
// *hundredths unchanged.
[[nodiscard]] bool ParseMeasurement(const QString& text, int32_t* hundredths);
// hundredths with two decimals ("3.50").
QString FormatMeasurement(int32_t hundredths);
// The reason CHECKFORMFIT gives for a form that does not fit the page, as the text to show;
// empty for a form that fits.
QString FitProblemText(int16_t fitResult);

}  // namespace vor::check_form

// The preview: the check outlined at its size and drawn by the print utility's own DrawCheck with
// a sample check, scaled to fit the widget; a note instead when the form prints nothing.
class CheckFormPreview : public QWidget {
  Q_OBJECT

 public:
  explicit CheckFormPreview(QWidget* parent = nullptr);
  void SetForm(const CheckFormRecord& form);
  const CheckFormRecord& form() const { return form_; }
  // The device pixels per inch and the check's top-left corner the last paint drew at (for the
  // same picture through DrawCheck).
  double PixelsPerInch() const;
  QPointF Origin() const;
  // The sample check drawn.
  static CheckPrintData SampleCheck();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CheckFormRecord form_{};
};

class CVor25Dialog : public QDialog {
  Q_OBJECT

 public:
  // Opens on the form named startName when it exists, else on the first form of the file (empty
  // fields for an empty file).
  CVor25Dialog(CVorDoc& document, const QString& startName, QWidget* parent = nullptr);
  ~CVor25Dialog() override;

  // OK: validates in order (message and focus on the first failing field), refuses a form that
  // does not fit the page, then writes or updates the form under the changeCount check. The
  // dialog stays open. True when saved.
  bool Save();
  // &Clear Fields: nothing shown.
  void ClearFields();
  // &Delete Check Form: after 9359, the shown form is deleted and the fields cleared.
  void DeleteForm();
  // Check Fields...: Check Form Fields on the shown form, then the form read again.
  void CheckFields();
  // Test Check: test checks on the shown form until the user says no.
  void TestCheck();
  // &Printer Setup.
  void PrinterSetup();

  // The name of the form shown, empty when none.
  QString shownName() const;
  CheckFormPreview* preview() const { return preview_; }

 public slots:
  // 9347 when something was edited.
  void reject() override;

 private:
  void FillForms(const QString& select);
  // Reads and shows the form of that name; clears when it cannot be read.
  void ShowForm(const QString& name);
  void ShowRecord(const CheckFormRecord& form);
  void Forget();
  // The option and basis checked, -1 when none.
  int CheckedOption() const;
  int CheckedUnits() const;
  // The form as the fields say now (placements cleared where a save would clear them), for the
  // preview.
  CheckFormRecord FieldsRecord() const;
  void Edited();
  void UpdatePreview();

  CVorDoc& document_;
  CheckFormRecord form_{};  // the form shown, as loaded or saved
  bool shown_ = false;
  int16_t loadedChangeCount_ = 0;
  bool changed_ = false;
  bool filling_ = false;

  QComboBox* name_ = nullptr;
  std::array<QRadioButton*, 4> options_{};  // printOption 1, 2, 3, 0
  std::array<QRadioButton*, 2> units_{};    // metricUnits 0, 1
  QLineEdit* length_ = nullptr;
  QLineEdit* width_ = nullptr;
  QComboBox* font_ = nullptr;
  CheckFormPreview* preview_ = nullptr;
  QLabel* fitNote_ = nullptr;
};

// The catalog's runner of dialog 2500 (catalog.dialogs): Check Form Setup, modal over owner. It
// opens on the form named by owner's property kFormNameProperty (check_form_ids.h) when owner has
// one, and on leaving writes the name of the form shown then (empty when none) into that property
// of owner, so that Print Checks, after reloading its form list, can select it.
void RunCheckFormSetup(CVorDoc& document, QWidget* owner);

// The Delete Check Form command of both form dialogs: reads the form of name with a lock, refuses
// with the concurrency message when its changeCount is no longer loadedChangeCount, asks the delete
// question and deletes it. true when the form is gone; every failure has shown its box.
bool DeleteCheckForm(QWidget* owner, const QString& name, int16_t loadedChangeCount);

#endif  // ORVANA_PAYING_CHECK_FORM_SETUP_H
