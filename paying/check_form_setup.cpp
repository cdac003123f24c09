// CVor25Dialog, Check Form Setup, with its live preview and the measurement texts.
#include "paying/check_form_setup.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "masters/form_layout.h"
#include "paying/check_form_fields.h"
#include "paying/check_form_ids.h"
#include "printutil/check_drawing.h"
#include "printutil/vorutil.h"
#include "resources/command_ids.h"
#include "resources/commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/help_window.h"
#include "shell/messages.h"
#include "shell/record_text.h"

namespace ids = vor::check_form_setup;

namespace vor::check_form {

// Creates, changes, deletes and test-prints check forms, and turns typed measurements into
// hundredths of the form's unit and back. The dialog keeps the form as last read in form_, with
// its change count, while the controls hold what the user has typed; shown_ tells whether there is
// such a form. Edits redraw the preview from a record built out of the controls. Save checks the
// controls, reads the form with a lock, writes it and shows the result, leaving the window open.
// Placements are edited in a second window, after which the form is read again.
bool ParseMeasurement(const QString& text, int32_t* hundredths) {
  // Five characters are enough for the largest value, 99.99, and they keep the arithmetic far
  // inside int32_t: five digits times 100 give at most 9999900.
  if (text.isEmpty() || text.size() > ids::kMeasurementLength) return false;
  int32_t whole = 0;
  int32_t fraction = 0;
  int decimals = 0;
  bool point = false;
  bool digit = false;
  for (const QChar c : text) {
    // Spaces are skipped wherever they stand, but they count toward the length.
    if (c == QLatin1Char(' ')) continue;
    if (c == QLatin1Char('.')) {
      if (point) return false;
      point = true;
      continue;
    }
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    digit = true;
    const int value = c.unicode() - '0';
    // Digits after the second decimal are still checked, then dropped without rounding: 1.239
    // gives 123.
    if (!point) {
      whole = whole * 10 + value;
    } else if (decimals < 2) {
      fraction = fraction * 10 + value;
      ++decimals;
    }
  }
  // A lone point, or nothing but spaces, is no number.
  if (!digit) return false;
  // A single decimal stands for tenths: 8.5 has fraction 5, made 50, for a total of 850. Without
  // this step it would be 805.
  if (decimals == 1) fraction *= 10;
  const int32_t total = whole * 100 + fraction;
  // 99.99 gives 9999 and passes, 100 gives 10000 and is refused. The result is written on success
  // alone, so a refusal leaves the caller's variable as it was. Zero passes; callers that need a
  // size must refuse it themselves.
  if (total > 9999) return false;
  *hundredths = total;
  return true;
}

// Two decimals let a value from ParseMeasurement survive the round trip: 850 becomes 8.50 and
// reads back as 850.
QString FormatMeasurement(int32_t hundredths) {
  return QString::number(hundredths / 100.0, 'f', 2);
}

// Problems are negative results: -2 picks text 63012. Zero and above give an empty text, which
// clears the note.
QString FitProblemText(int16_t fitResult) {
  if (fitResult >= 0) return QString();
  return LoadText(ids::kTextFitFirst - fitResult);
}

}  // namespace vor::check_form

namespace {

// The option of each radio button, in control order 2502 to 2505.
constexpr std::array<int16_t, 4> kOptionValues{1, 2, 3, 0};
// In pixels. Origin and PixelsPerInch both use it, so the check starts inside the margin and is
// scaled to end inside it.
constexpr int kPreviewMargin = 8;

// These two options need a length and a width; with the others Save stores both as 0.
bool PrintsOnPaper(int option) { return option == 1 || option == 2; }

QRadioButton* Radio(QWidget* parent, int id) {
  const QString words = LoadText(id);
  return vor::Named(new QRadioButton(words, parent), id, vor::Plain(words));
}

// Reads the form of that name into *form (lock as asked); the store's result.
int16_t ReadForm(const QString& name, bool lock, CheckFormRecord* form) {
  // The read goes into a local record, so a failure leaves the caller's record untouched.
  CheckFormRecord record{};
  ToRecordText(name, record.formName);
  const int16_t status = READFRM(&record, lock ? 1 : 0);
  if (status == 0) *form = record;
  return status;
}

void FileError(QWidget* owner, int operation, const QString& name) {
  FileErrorMessage(owner, operation, vor::text::kFormFileError, &name);
}

}  // namespace

// ---- The preview ------------------------------------------------------------------------------

CheckFormPreview::CheckFormPreview(QWidget* parent) : QWidget(parent) {
  setObjectName(vor::ControlName(ids::kPreview));
  setAccessibleName(vor::Plain(LoadText(ids::kTextPreviewLabel)));
  setMinimumSize(320, 140);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The copy is needed because update only schedules the painting, and the caller's record may be
// gone by then.
void CheckFormPreview::SetForm(const CheckFormRecord& form) {
  form_ = form;
  update();
}

QSize CheckFormPreview::sizeHint() const { return {520, 230}; }

// The smaller of the two scales makes the whole check fit. For a check of 8.5 by 3.5 inches in a
// widget of 520 by 230 pixels, 504 / 8.5 gives 59.3 and 214 / 3.5 gives 61.1, so 59.3 is used.
double CheckFormPreview::PixelsPerInch() const {
  const double perHundredth = vor::printutil::InchesPerHundredth(form_);
  // At least one hundredth, so that a form without a size does not lead to a division by zero.
  const double widthInches = std::max<int32_t>(form_.formWidth, 1) * perHundredth;
  const double lengthInches = std::max<int32_t>(form_.formLength, 1) * perHundredth;
  const double across = (width() - 2 * kPreviewMargin) / widthInches;
  const double down = (height() - 2 * kPreviewMargin) / lengthInches;
  // The floor of 1 keeps the scale positive when the widget is smaller than its margins.
  return std::max(1.0, std::min(across, down));
}

QPointF CheckFormPreview::Origin() const { return {kPreviewMargin, kPreviewMargin}; }

// Shared by the preview and TestCheck, so the screen and the printed test carry the same data. The
// eight texts are numbered 9330 to 9337 in the order used here, so their order must not change.
CheckPrintData CheckFormPreview::SampleCheck() {
  CheckPrintData check{};
  check.checkNumber = 999999;
  check.checkDate = TodayDayNumber();
  check.amount = 999999.99;
  ToRecordText(LoadText(ids::kTextFirstTestText), check.payToName);
  ToRecordText(LoadText(ids::kTextFirstTestText + 1), check.addressLine1);
  ToRecordText(LoadText(ids::kTextFirstTestText + 2), check.addressLine2);
  ToRecordText(LoadText(ids::kTextFirstTestText + 3), check.city);
  ToRecordText(LoadText(ids::kTextFirstTestText + 4), check.state);
  ToRecordText(LoadText(ids::kTextFirstTestText + 5), check.zip);
  ToRecordText(LoadText(ids::kTextFirstTestText + 6), check.accountNumber);
  ToRecordText(LoadText(ids::kTextFirstTestText + 7), check.memo);
  return check;
}

void CheckFormPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  // FieldsRecord gives 0 for a length or width it cannot read, so a half-typed size also ends
  // here.
  if (!PrintsOnPaper(form_.printOption) || form_.formWidth <= 0 || form_.formLength <= 0) {
    painter.drawText(rect(), Qt::AlignCenter, LoadText(ids::kTextPreviewNothing));
    return;
  }
  const double pixelsPerInch = PixelsPerInch();
  const double perHundredth = vor::printutil::InchesPerHundredth(form_);
  const QRectF check(Origin(), QSizeF(form_.formWidth * perHundredth * pixelsPerInch,
                                      form_.formLength * perHundredth * pixelsPerInch));
  painter.fillRect(check, Qt::white);
  painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  painter.drawRect(check);
  painter.setPen(Qt::black);
  painter.save();
  // Without the clip, a field running past the edge would be drawn over the area around the check.
  // The save and restore confine the clip to this one drawing.
  painter.setClipRect(check);
  vor::printutil::DrawCheck(painter, Origin(), pixelsPerInch, form_, SampleCheck());
  painter.restore();
}

// ---- The dialog -------------------------------------------------------------------------------

CVor25Dialog::CVor25Dialog(CVorDoc& document, const QString& startName, QWidget* parent)
    : QDialog(parent), document_(document) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTemplate));

  auto* menu = new QMenuBar(this);
  auto* formMenu = menu->addMenu(LoadText(ids::kTextFormMenu));
  auto addCommand = [&](QMenu* to, int command, int words, void (CVor25Dialog::*slot)()) {
    QAction* action = to->addAction(LoadText(words));
    action->setObjectName(vor::CommandName(command));
    connect(action, &QAction::triggered, this, slot);
  };
  addCommand(formMenu, ids::kPrinterSetupCommand, ids::kTextPrinterSetupMenu,
             &CVor25Dialog::PrinterSetup);
  QAction* clear = formMenu->addAction(vor::command::CommandWords(ids::kClearFieldsCommand));
  clear->setObjectName(vor::CommandName(ids::kClearFieldsCommand));
  connect(clear, &QAction::triggered, this, &CVor25Dialog::ClearFields);
  addCommand(formMenu, ids::kDeleteFormCommand, ids::kTextDeleteFormMenu,
             &CVor25Dialog::DeleteForm);
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this,
          [this] { vor::HelpWindow::Show(this, vor::window::HelpTopic(ids::kTemplate)); });

  name_ = vor::Named(new QComboBox(this), ids::kFormName, vor::Plain(LoadText(ids::kFormName)));
  name_->setEditable(true);
  // The list holds stored names, so a typed one must not enter it by itself; a new name arrives
  // through FillForms after a save.
  name_->setInsertPolicy(QComboBox::NoInsert);
  name_->lineEdit()->setMaxLength(ids::kNameLength);
  // Control numbers run without a gap, and the same index picks the stored option from
  // kOptionValues: index 3 is control 2505 with option 0.
  for (int i = 0; i < 4; ++i) options_[i] = Radio(this, ids::kOnePerPage + i);
  for (int i = 0; i < 2; ++i) units_[i] = Radio(this, ids::kInches + i);
  length_ = vor::form::MakeEdit(this, ids::kLength, vor::Plain(LoadText(ids::kLength)),
                                ids::kMeasurementLength);
  width_ = vor::form::MakeEdit(this, ids::kWidth, vor::Plain(LoadText(ids::kWidth)),
                               ids::kMeasurementLength);
  font_ = vor::Named(new QComboBox(this), ids::kFont, vor::Plain(LoadText(ids::kFont)));

  auto* fields = new QFormLayout;
  fields->addRow(vor::form::BuddyLabel(LoadText(ids::kFormName), name_, this), name_);
  // Radio buttons exclude each other among the children of one parent. Adding them to the layout
  // of a box makes that box their parent, so options and units become two independent groups.
  auto* optionBox = new QGroupBox(this);
  auto* optionLayout = new QHBoxLayout(optionBox);
  for (QRadioButton* radio : options_) optionLayout->addWidget(radio);
  optionLayout->addStretch();
  fields->addRow(optionBox);
  auto* unitBox = new QGroupBox(this);
  auto* unitLayout = new QHBoxLayout(unitBox);
  for (QRadioButton* radio : units_) unitLayout->addWidget(radio);
  unitLayout->addStretch();
  fields->addRow(unitBox);
  fields->addRow(vor::form::BuddyLabel(LoadText(ids::kLength), length_, this), length_);
  fields->addRow(vor::form::BuddyLabel(LoadText(ids::kWidth), width_, this), width_);
  fields->addRow(vor::form::BuddyLabel(LoadText(ids::kFont), font_, this), font_);

  preview_ = new CheckFormPreview(this);
  fitNote_ = new QLabel(this);
  fitNote_->setObjectName(QStringLiteral("fitNote"));
  fitNote_->setWordWrap(true);
  auto* previewLayout = new QVBoxLayout;
  previewLayout->addWidget(new QLabel(LoadText(ids::kTextPreviewLabel), this));
  previewLayout->addWidget(preview_, 1);
  previewLayout->addWidget(fitNote_);

  auto button = [&](int id, int words) {
    const QString text = LoadText(words);
    return vor::Named(new QPushButton(text, this), id, vor::Plain(text));
  };
  QPushButton* ok = button(ids::kOk, vor::text::kButtonOk);
  QPushButton* cancel = button(ids::kCancel, vor::text::kButtonCancel);
  QPushButton* checkFields = button(ids::kCheckFields, ids::kCheckFields);
  QPushButton* testCheck = button(ids::kTestCheck, ids::kTestCheck);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { (void)Save(); });
  connect(cancel, &QPushButton::clicked, this, &CVor25Dialog::reject);
  connect(checkFields, &QPushButton::clicked, this, &CVor25Dialog::CheckFields);
  connect(testCheck, &QPushButton::clicked, this, &CVor25Dialog::TestCheck);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {ok, cancel, checkFields, testCheck}) buttons->addWidget(b);
  buttons->addStretch();

  auto* top = new QHBoxLayout;
  top->addLayout(fields, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(top);
  layout->addLayout(previewLayout, 1);

  // The font list: a GETFONTS failure leaves it empty.
  struct FontBuffer {
    // GETFONTS receives this block as raw memory, so the order and widths of the members must stay
    // as they are: the capacity, the count, then 100 names of 31 bytes.
    int16_t capacity;
    int16_t count;
    char names[100][31];
  };
  auto fonts = std::make_unique<FontBuffer>();
  std::memset(fonts.get(), 0, sizeof(FontBuffer));
  fonts->capacity = 100;
  if (GETFONTS(fonts.get()) != 0) {
    // The count comes from the call, so it is held against the capacity as well before it indexes
    // names.
    for (int i = 0; i < fonts->count && i < fonts->capacity; ++i) {
      font_->addItem(FromRecordText(fonts->names[i]));
    }
  }

  // Choosing a name from the list loads that form and replaces what the fields held.
  connect(name_, &QComboBox::activated, this, [this](int index) {
    if (filling_) return;
    ShowForm(name_->itemText(index));
  });
  // Typing a name loads nothing. It counts as an edit, and Save decides whether it means the form
  // shown or a new one.
  connect(name_->lineEdit(), &QLineEdit::textEdited, this, &CVor25Dialog::Edited);
  for (QRadioButton* radio : options_)
    connect(radio, &QRadioButton::clicked, this, &CVor25Dialog::Edited);
  for (QRadioButton* radio : units_)
    connect(radio, &QRadioButton::clicked, this, &CVor25Dialog::Edited);
  connect(length_, &QLineEdit::textEdited, this, &CVor25Dialog::Edited);
  connect(width_, &QLineEdit::textEdited, this, &CVor25Dialog::Edited);
  connect(font_, &QComboBox::activated, this, &CVor25Dialog::Edited);

  FillForms(QString());
  QString first = startName;
  // The list must be filled before this lookup. A start name that is empty or not in the list
  // falls back to the first form; an empty list leaves blank fields, ready for a new form.
  if (first.isEmpty() || name_->findText(first) < 0) {
    first = name_->count() > 0 ? name_->itemText(0) : QString();
  }
  if (first.isEmpty()) {
    ClearFields();
  } else {
    ShowForm(first);
  }
  name_->setFocus();
}

CVor25Dialog::~CVor25Dialog() = default;

// Rebuilds the list by walking the file: STARTFRM begins, NEXTFRM goes on, and the first status
// other than 0 ends it. The form shown is left alone, so callers follow with ShowForm, ShowRecord
// or ClearFields.
void CVor25Dialog::FillForms(const QString& select) {
  filling_ = true;
  name_->clear();
  CheckFormRecord record{};
  for (int16_t status = STARTFRM(&record, 0, 1); status == 0; status = NEXTFRM(&record, 0, 1)) {
    name_->addItem(FromRecordText(record.formName));
  }
  // The first item added to the cleared list became current by itself, so the selection is set
  // explicitly. A name not found selects nothing and goes into the edit part as plain text.
  name_->setCurrentIndex(name_->findText(select));
  if (name_->currentIndex() < 0) name_->setEditText(select);
  filling_ = false;
}

// After a failed read the fields are blanked, so those of the previous form cannot be taken for
// the one asked for.
void CVor25Dialog::ShowForm(const QString& name) {
  CheckFormRecord record{};
  const int16_t status = ReadForm(name, false, &record);
  if (status != 0) {
    if (status == 1) FileError(this, vor::text::kFileReadError, name);
    ClearFields();
    return;
  }
  ShowRecord(record);
}

// Makes a stored record the form shown: form_, shown_, the count and the controls are set
// together, so they agree when changed_ is reset. The preview comes last because it reads the
// controls.
void CVor25Dialog::ShowRecord(const CheckFormRecord& form) {
  filling_ = true;
  form_ = form;
  shown_ = true;
  loadedChangeCount_ = form.changeCount;
  const QString name = FromRecordText(form.formName);
  const int index = name_->findText(name);
  if (index >= 0) name_->setCurrentIndex(index);
  name_->setEditText(name);
  // An option outside 0 to 3 is shown as 0, so one radio button is on whatever the file holds.
  const int option =
      PrintsOnPaper(form.printOption) || form.printOption == 3 ? form.printOption : 0;
  for (size_t i = 0; i < options_.size(); ++i) options_[i]->setChecked(kOptionValues[i] == option);
  units_[0]->setChecked(form.metricUnits == 0);
  units_[1]->setChecked(form.metricUnits == 1);
  length_->setText(vor::check_form::FormatMeasurement(form.formLength));
  width_->setText(vor::check_form::FormatMeasurement(form.formWidth));
  // A font that is not in the list gives -1 and a blank choice, and Save then asks for one.
  font_->setCurrentIndex(font_->findText(FromRecordText(form.fontName)));
  filling_ = false;
  changed_ = false;
  UpdatePreview();
}

// Zeroing form_ matters even with shown_ off: FieldsRecord starts from it and would carry old
// placements into the preview.
void CVor25Dialog::Forget() {
  form_ = CheckFormRecord{};
  shown_ = false;
  loadedChangeCount_ = 0;
}

// Blanks the window without touching the file. With no form shown, a name typed next is taken as
// new, and Save refuses it if it is already in use.
void CVor25Dialog::ClearFields() {
  filling_ = true;
  Forget();
  name_->setCurrentIndex(-1);
  name_->setEditText(QString());
  // Exclusive radio groups do not uncheck a checked button.
  for (QRadioButton* radio : options_) {
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    // Exclusivity must come back on, or two buttons of a group could be checked at once.
    radio->setAutoExclusive(true);
  }
  for (QRadioButton* radio : units_) {
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
  }
  length_->clear();
  width_->clear();
  font_->setCurrentIndex(-1);
  filling_ = false;
  changed_ = false;
  UpdatePreview();
}

QString CVor25Dialog::shownName() const {
  return shown_ ? FromRecordText(form_.formName) : QString();
}

// -1 stands for no choice, because 0 is itself an option.
int CVor25Dialog::CheckedOption() const {
  for (size_t i = 0; i < options_.size(); ++i) {
    if (options_[i]->isChecked()) return kOptionValues[i];
  }
  return -1;
}

int CVor25Dialog::CheckedUnits() const {
  if (units_[0]->isChecked()) return 0;
  if (units_[1]->isChecked()) return 1;
  return -1;
}

void CVor25Dialog::Edited() {
  if (filling_) return;
  changed_ = true;
  UpdatePreview();
}

// Builds what the preview draws: the form shown, overlaid with what the controls hold now. Nothing
// here is stored; Save builds its own record with stricter checks.
CheckFormRecord CVor25Dialog::FieldsRecord() const {
  CheckFormRecord form = form_;
  const int option = CheckedOption();
  const int units = CheckedUnits();
  // No choice becomes 0 here, so the preview says that nothing prints, while Save refuses the same
  // state.
  form.printOption = static_cast<int16_t>(std::max(option, 0));
  form.metricUnits = static_cast<int16_t>(std::max(units, 0));
  // Placements are tied to one option and one unit: 400 hundredths mean different spots in inches
  // and in centimeters. Blanking them shows beforehand what a save would leave.
  if (shown_ && (form.printOption != form_.printOption || form.metricUnits != form_.metricUnits)) {
    std::memset(form.fieldPlacements, 0, sizeof form.fieldPlacements);
  }
  int32_t value = 0;
  form.formLength = vor::check_form::ParseMeasurement(length_->text(), &value) ? value : 0;
  value = 0;
  form.formWidth = vor::check_form::ParseMeasurement(width_->text(), &value) ? value : 0;
  ToRecordText(font_->currentText(), form.fontName);
  return form;
}

void CVor25Dialog::UpdatePreview() {
  const CheckFormRecord form = FieldsRecord();
  preview_->SetForm(form);
  const int16_t fit = CHECKFORMFIT(&form);
  // A form that is not printed has no page to fit, so that result gives an empty note instead of a
  // problem.
  fitNote_->setText(fit == VORUTIL_FORM_NOT_PRINTED ? QString()
                                                    : vor::check_form::FitProblemText(fit));
}

// The name decides the outcome: that of the form shown updates it, that of another stored form is
// refused, and a free one creates a form. A new name typed over a form shown therefore starts with
// the size and font on screen, but without placements. The first failing check puts the focus on
// its field.
bool CVor25Dialog::Save() {
  const QString name = name_->currentText().trimmed();
  if (name.isEmpty()) {
    InputErrorMessage(this, ids::kTextNameRequired);
    name_->setFocus();
    return false;
  }
  CheckFormRecord stored{};
  const bool sameForm = shown_ && name == shownName();
  // This early look takes no lock, as more checks and messages may follow; the locked read further
  // down decides.
  const bool exists = ReadForm(name, false, &stored) == 0;
  if (!sameForm && exists) {
    InputErrorMessage(this, ids::kTextNameUsed);
    name_->setFocus();
    return false;
  }
  const int option = CheckedOption();
  if (option < 0) {
    InputErrorMessage(this, ids::kTextOptionRequired);
    options_[0]->setFocus();
    return false;
  }
  const int units = CheckedUnits();
  if (units < 0) {
    InputErrorMessage(this, ids::kTextBasisRequired);
    units_[0]->setFocus();
    return false;
  }
  // The placements stay only on the same form with the same option and basis.
  const bool keepsPlacements =
      sameForm && option == form_.printOption && units == form_.metricUnits;
  CheckFormRecord form = form_;
  // This comes before the size checks, so that placements about to be dropped cannot make a new
  // size look too small.
  if (!keepsPlacements) std::memset(form.fieldPlacements, 0, sizeof form.fieldPlacements);
  int32_t length = 0;
  int32_t width = 0;
  if (PrintsOnPaper(option)) {
    if (!vor::check_form::ParseMeasurement(length_->text(), &length) || length == 0) {
      InputErrorMessage(this, ids::kTextBadLength);
      length_->setFocus();
      return false;
    }
    // Cleared placements are 0 and pass. A field with its top at 300 makes a length of 2.75, read
    // as 275, too small.
    for (const FieldPlacement& placement : form.fieldPlacements) {
      if (placement.top > length) {
        InputErrorMessage(this, ids::kTextLengthTooSmall);
        length_->setFocus();
        return false;
      }
    }
    if (!vor::check_form::ParseMeasurement(width_->text(), &width) || width == 0) {
      InputErrorMessage(this, ids::kTextBadWidth);
      width_->setFocus();
      return false;
    }
    // The same rule for the left edges: narrowing the form must not leave a field beyond its right
    // side.
    for (const FieldPlacement& placement : form.fieldPlacements) {
      if (placement.left > width) {
        InputErrorMessage(this, ids::kTextWidthTooSmall);
        width_->setFocus();
        return false;
      }
    }
  } else {
    // A form that prints nothing on paper keeps no size and no placements.
    std::memset(form.fieldPlacements, 0, sizeof form.fieldPlacements);
  }
  if (font_->currentIndex() < 0 || font_->currentText().isEmpty()) {
    InputErrorMessage(this, ids::kTextFontRequired);
    font_->setFocus();
    return false;
  }
  form.printOption = static_cast<int16_t>(option);
  form.metricUnits = static_cast<int16_t>(units);
  // Without printing on paper, length and width were not read and are still 0.
  form.formLength = length;
  form.formWidth = width;
  ToRecordText(font_->currentText(), form.fontName);
  // A form the print utility would refuse is refused here, with its reason.
  if (PrintsOnPaper(option)) {
    // The record must be complete by now, since the fit is judged on the new option, unit and
    // size.
    const int16_t fit = CHECKFORMFIT(&form);
    if (fit != VORUTIL_FORM_FITS) {
      InputErrorMessage(this, ids::kTextFitFirst - fit);
      (fit == VORUTIL_FORM_WIDER_THAN_PAGE ? width_ : length_)->setFocus();
      return false;
    }
  }

  CheckFormRecord locked{};
  const int16_t read = ReadForm(name, true, &locked);
  // Here 0 means found and locked, and 1 is taken as no such form, which is the normal case for a
  // new name.
  if (read != 0 && read != 1) {
    FileError(this, vor::text::kFileReadError, name);
    GeneralErrorMessage(this, ids::kTextNotUpdated, vor::MessageButtons::Ok);
    return false;
  }
  const bool isNew = read == 1;
  if (isNew && sameForm) {
    // The form shown was deleted meanwhile: saving would bring it back unasked.
    FileErrorMessage(this, vor::text::kFileUpdateConcurrencyError, vor::text::kFormFileError,
                     &name);
    return false;
  }
  // The form was saved elsewhere after it was loaded here, and its newer contents must not be
  // overwritten.
  if (!isNew && locked.changeCount != loadedChangeCount_) {
    (void)UNLOCKFRM(&locked);
    FileErrorMessage(this, vor::text::kFileUpdateConcurrencyError, vor::text::kFormFileError,
                     &name);
    return false;
  }
  // The record began as a copy of form_, so what a new form must not inherit is reset: the name,
  // the placements, the options of the second window and the count, which starts at 1.
  if (isNew) {
    ToRecordText(name, form.formName);
    std::memset(form.fieldPlacements, 0, sizeof form.fieldPlacements);
    form.numericDate = 0;
    form.dollarsAfterAmount = 0;
    form.printDescription = 0;
    form.changeCount = 1;
    if (WRITEFRM(&form) != 0) {
      FileError(this, vor::text::kFileUpdateError, name);
      GeneralErrorMessage(this, ids::kTextNotUpdated, vor::MessageButtons::Ok);
      return false;
    }
  } else {
    // Only the fields of this dialog change: the rest stays as stored.
    CheckFormRecord update = locked;
    update.printOption = form.printOption;
    update.metricUnits = form.metricUnits;
    update.formLength = form.formLength;
    update.formWidth = form.formWidth;
    std::memcpy(update.fontName, form.fontName, sizeof update.fontName);
    std::memcpy(update.fieldPlacements, form.fieldPlacements, sizeof update.fieldPlacements);
    // Raising the count makes a window that still holds the earlier one fail its own comparison on
    // save or delete.
    update.changeCount = static_cast<int16_t>(locked.changeCount + 1);
    if (UPDATEFRM(&update, 1) != 0) {
      (void)UNLOCKFRM(&locked);
      FileError(this, vor::text::kFileUpdateError, name);
      GeneralErrorMessage(this, ids::kTextNotUpdated, vor::MessageButtons::Ok);
      return false;
    }
    // ShowRecord takes the count from this record. Without the raised one, the next save here
    // would be refused as a conflict.
    form = update;
  }
  // The new name must be in the list before ShowRecord looks it up. An update changes no name, so
  // the list can stay.
  if (isNew) FillForms(name);
  document_.SetModifiedFlag();
  ShowRecord(form);
  return true;
}

// OK leaves the window open, so this is the way out even after a save; the question comes up when
// edits were made since.
void CVor25Dialog::reject() {
  if (changed_ &&
      ConfirmMessage(this, ids::kTextChangedSure, vor::MessageButtons::YesNo) != vor::kAnswerYes) {
    return;
  }
  QDialog::reject();
}

void CVor25Dialog::DeleteForm() {
  if (!shown_) {
    InputErrorMessage(this, ids::kTextSelectFormFirst);
    name_->setFocus();
    return;
  }
  // The form shown is deleted, whatever has been typed into the name field since.
  if (!DeleteCheckForm(this, shownName(), loadedChangeCount_)) return;
  document_.SetModifiedFlag();
  FillForms(QString());
  ClearFields();
}

void CVor25Dialog::CheckFields() {
  if (!shown_) {
    InputErrorMessage(this, ids::kTextSelectFormFirst);
    name_->setFocus();
    return;
  }
  const QString name = shownName();
  {
    // The second window works on form_, not on what is typed here, so its limits are the width and
    // length last loaded or saved.
    CVor26Dialog fields(document_, form_, loadedChangeCount_, this);
    fields.exec();
  }
  CheckFormRecord record{};
  // The form is read again whatever exec returned, because the second window closes with OK after
  // a save and after a delete alike.
  if (ReadForm(name, false, &record) != 0) {
    // Deleted in Check Form Fields (or by someone else): the same clean-up as a delete here.
    FillForms(QString());
    ClearFields();
    return;
  }
  // The placements and options come from the file; what was typed here stays on screen.
  const bool wasChanged = changed_;
  // A save in the second window raised the count, say from 4 to 5. With 4 kept here, the next Save
  // would be refused as a conflict.
  form_.changeCount = record.changeCount;
  std::memcpy(form_.fieldPlacements, record.fieldPlacements, sizeof form_.fieldPlacements);
  form_.numericDate = record.numericDate;
  form_.dollarsAfterAmount = record.dollarsAfterAmount;
  form_.printDescription = record.printDescription;
  loadedChangeCount_ = record.changeCount;
  changed_ = wasChanged;
  UpdatePreview();
}

// Prints from form_, so edits that have not been saved do not show in the test.
void CVor25Dialog::TestCheck() {
  if (!shown_) {
    InputErrorMessage(this, ids::kTextSelectFormFirst);
    name_->setFocus();
    return;
  }
  if (!PrintsOnPaper(form_.printOption)) {
    InputErrorMessage(this, ids::kTextTestNotAllowed);
    return;
  }
  int32_t value1 = 0;
  int32_t value2 = 0;
  const int16_t handle = OPENCHECKS(&form_, &value1, &value2);
  // A handle of 0 means that nothing was opened, so there is nothing to close.
  if (handle == 0) return;
  const CheckPrintData check = CheckFormPreview::SampleCheck();
  // The page buffer and slot carry a partly filled page from one PRINT3UP call to the next, so
  // both live outside the loop.
  std::vector<char> page(VORUTIL_PAGE_BUFFER_SIZE, 0);
  int16_t slot = 0;
  for (;;) {
    bool printed = true;
    if (form_.printOption == 1) {
      printed = PRINT1UP(handle, &form_, &check, value1, value2) != 0;
    } else {
      for (int i = 0; i < VORUTIL_CHECKS_PER_PAGE && printed; ++i) {
        printed = PRINT3UP(handle, &form_, &check, value1, value2, &slot, page.data(), 0) != 0;
      }
      if (printed) {
        // Once the page has its checks, a last call with no check and a final 1 ends it. After a
        // failed check this call is skipped.
        printed = PRINT3UP(handle, &form_, nullptr, value1, value2, &slot, page.data(), 1) != 0;
      }
    }
    // A failure and a refusal to print another both leave by break, so CLOSECHECKS runs either
    // way.
    if (!printed) break;
    if (ConfirmMessage(this, ids::kTextAnotherTest, vor::MessageButtons::YesNo) !=
        vor::kAnswerYes) {
      break;
    }
  }
  (void)CLOSECHECKS(handle);
}

void CVor25Dialog::PrinterSetup() { (void)SETUPPRINTER(this); }

// The owner's property names the form to open on and afterwards receives the form shown at
// closing, which is empty if the window was left blank, as after a delete. A null owner opens on
// the first form and gets nothing back. The result of exec is not needed, as saves have already
// reached the file.
void RunCheckFormSetup(CVorDoc& document, QWidget* owner) {
  const QString start =
      owner != nullptr ? owner->property(ids::kFormNameProperty).toString() : QString();
  CVor25Dialog dialog(document, start, owner);
  dialog.exec();
  if (owner != nullptr) owner->setProperty(ids::kFormNameProperty, dialog.shownName());
}

// Shared by both windows; true means the form is gone, and the caller then marks the document and
// tidies up its own fields. The lock is taken before the question, so the form confirmed is the
// form deleted, and each refusal after that point releases it.
bool DeleteCheckForm(QWidget* owner, const QString& name, int16_t loadedChangeCount) {
  CheckFormRecord locked{};
  if (ReadForm(name, true, &locked) != 0) {
    FileError(owner, vor::text::kFileReadError, name);
    return false;
  }
  // A form changed since it was loaded is not deleted, because the user has not seen its present
  // state.
  if (locked.changeCount != loadedChangeCount) {
    (void)UNLOCKFRM(&locked);
    FileErrorMessage(owner, vor::text::kFileDeleteConcurrencyError, vor::text::kFormFileError,
                     &name);
    return false;
  }
  if (ConfirmMessage(owner, vor::check_form_setup::kTextDeleteSure, vor::MessageButtons::OkCancel,
                     &name) != vor::kAnswerOk) {
    (void)UNLOCKFRM(&locked);
    return false;
  }
  if (DELETEFRM(&locked) != 0) {
    (void)UNLOCKFRM(&locked);
    FileError(owner, vor::text::kFileDeleteError, name);
    return false;
  }
  return true;
}
