// CVor26Dialog, Check Form Fields: the seven placements of a check form and its printing options.
#include "paying/check_form_fields.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "masters/form_layout.h"
#include "paying/check_form_ids.h"
#include "paying/check_form_setup.h"
#include "resources/command_ids.h"
#include "resources/commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/document.h"
#include "shell/help_window.h"
#include "shell/messages.h"
#include "shell/record_text.h"

namespace ids = vor::check_form_fields;
namespace setup_ids = vor::check_form_setup;

namespace {

// Lets the user place the seven fields of one check form and set its printing options, then writes
// them to the form file. The constructor fills the controls from its own copy of the form, and
// later edits raise a changed flag that guards leaving the window. Save checks the controls
// against the form's width and length before it touches the file, then reads the form with a lock,
// compares change counts and updates. A save or delete that succeeds marks the document modified
// and closes with OK.
constexpr int kCheckNumberSlot = 0;
// The check number and the address are the two fields a form may leave out: Save skips their slots
// when the matching box is checked.
constexpr int kAddressSlot = 4;
// A stored size is looked up by its text, so one that is not listed here shows as blank, and Save
// then asks for a size if the form prints on paper.
constexpr int kSizes[] = {6, 8, 10, 12, 14, 18, 24};

QCheckBox* Box(QWidget* parent, int id) {
  const QString words = LoadText(id);
  return vor::Named(new QCheckBox(words, parent), id, vor::Plain(words));
}

}  // namespace

CVor26Dialog::CVor26Dialog(CVorDoc& document, const CheckFormRecord& form,
                           int16_t loadedChangeCount, QWidget* parent)
    : QDialog(parent), document_(document), form_(form), loadedChangeCount_(loadedChangeCount) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTemplate));

  auto* menu = new QMenuBar(this);
  auto* formMenu = menu->addMenu(LoadText(setup_ids::kTextFormMenu));
  QAction* clear = formMenu->addAction(vor::command::CommandWords(ids::kClearFieldsCommand));
  clear->setObjectName(vor::CommandName(ids::kClearFieldsCommand));
  connect(clear, &QAction::triggered, this, &CVor26Dialog::ClearFields);
  QAction* remove = formMenu->addAction(LoadText(setup_ids::kTextDeleteFormMenu));
  remove->setObjectName(vor::CommandName(ids::kDeleteFormCommand));
  connect(remove, &QAction::triggered, this, &CVor26Dialog::DeleteForm);
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this,
          [this] { vor::HelpWindow::Show(this, vor::window::HelpTopic(ids::kTemplate)); });

  auto* name =
      vor::form::MakeDisplay(this, ids::kFormName, vor::Plain(LoadText(ids::kFormName)), false);
  name->setText(FromRecordText(form_.formName));
  auto* inches = vor::Named(new QRadioButton(LoadText(ids::kUseInches), this), ids::kUseInches,
                            vor::Plain(LoadText(ids::kUseInches)));
  auto* centimeters = vor::Named(new QRadioButton(LoadText(ids::kUseCentimeters), this),
                                 ids::kUseCentimeters, vor::Plain(LoadText(ids::kUseCentimeters)));
  inches->setChecked(form_.metricUnits == 0);
  centimeters->setChecked(form_.metricUnits == 1);
  // The unit is shown for reference; it is chosen in the setup window.
  inches->setEnabled(false);
  centimeters->setEnabled(false);
  auto* head = new QHBoxLayout;
  head->addWidget(vor::form::BuddyLabel(LoadText(ids::kFormName), name, this));
  head->addWidget(name, 1);
  head->addWidget(inches);
  head->addWidget(centimeters);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(LoadText(ids::kTextFieldHeading), this), 0, 0);
  grid->addWidget(new QLabel(LoadText(ids::kTextLeftHeading), this), 0, 1);
  grid->addWidget(new QLabel(LoadText(ids::kTextTopHeading), this), 0, 2);
  grid->addWidget(new QLabel(LoadText(ids::kTextSizeHeading), this), 0, 3);
  // The slot number runs in step through the control numbers, the field names and fieldPlacements:
  // slot 4 has its left edge in control 2608, its top in 2615 and its size in 2622.
  for (int slot = 0; slot < 7; ++slot) {
    const QString field = LoadText(ids::kTextFirstFieldName + slot);
    left_[slot] =
        vor::form::MakeEdit(this, ids::kFirstLeft + slot,
                            vor::Plain(field + QLatin1Char(' ') + LoadText(ids::kTextLeftHeading)),
                            setup_ids::kMeasurementLength);
    top_[slot] =
        vor::form::MakeEdit(this, ids::kFirstTop + slot,
                            vor::Plain(field + QLatin1Char(' ') + LoadText(ids::kTextTopHeading)),
                            setup_ids::kMeasurementLength);
    size_[slot] = vor::Named(new QComboBox(this), ids::kFirstSize + slot,
                             field + QLatin1Char(' ') + LoadText(ids::kTextSizeHeading));
    for (int size : kSizes) size_[slot]->addItem(QString::number(size));
    grid->addWidget(new QLabel(field, this), slot + 1, 0);
    grid->addWidget(left_[slot], slot + 1, 1);
    grid->addWidget(top_[slot], slot + 1, 2);
    grid->addWidget(size_[slot], slot + 1, 3);
    const FieldPlacement& placement = form_.fieldPlacements[slot];
    // A left of 0 marks a field without a placement. Its slot stays blank instead of showing 0.00.
    if (placement.left != 0) {
      left_[slot]->setText(vor::check_form::FormatMeasurement(placement.left));
      top_[slot]->setText(vor::check_form::FormatMeasurement(placement.top));
      size_[slot]->setCurrentIndex(size_[slot]->findText(QString::number(placement.fontSize)));
    } else {
      // The first item added to an empty combo box becomes current, so without this an unplaced
      // field would seem to have size 6.
      size_[slot]->setCurrentIndex(-1);
    }
    // textEdited, activated and clicked report the user's own actions, not setText,
    // setCurrentIndex or setChecked, so filling the controls does not count as a change.
    connect(left_[slot], &QLineEdit::textEdited, this, [this] { changed_ = true; });
    connect(top_[slot], &QLineEdit::textEdited, this, [this] { changed_ = true; });
    connect(size_[slot], &QComboBox::activated, this, [this] { changed_ = true; });
  }
  noCheckNumber_ = Box(this, ids::kNoCheckNumber);
  monthName_ = Box(this, ids::kMonthName);
  noAddress_ = Box(this, ids::kNoAddress);
  dollarsAfter_ = Box(this, ids::kDollarsAfter);
  printDescription_ = Box(this, ids::kPrintDescription);
  // Leaving a field out has no flag of its own: it is read back from the left of 0 that Save
  // writes for a skipped slot.
  noCheckNumber_->setChecked(form_.fieldPlacements[kCheckNumberSlot].left == 0);
  noAddress_->setChecked(form_.fieldPlacements[kAddressSlot].left == 0);
  // The stored flag has the opposite sense of the box, and Save turns it round again.
  monthName_->setChecked(form_.numericDate == 0);
  dollarsAfter_->setChecked(form_.dollarsAfterAmount == 1);
  printDescription_->setChecked(form_.printDescription == 1);
  auto* boxes = new QGridLayout;
  int at = 0;
  for (QCheckBox* box :
       {noCheckNumber_, monthName_, noAddress_, dollarsAfter_, printDescription_}) {
    // Two boxes to a row: the fifth, with at = 4, lands in row 2, column 0.
    boxes->addWidget(box, at / 2, at % 2);
    ++at;
    connect(box, &QCheckBox::clicked, this, [this] { changed_ = true; });
  }

  const QString okText = LoadText(vor::text::kButtonOk);
  const QString cancelText = LoadText(vor::text::kButtonCancel);
  auto* ok = vor::Named(new QPushButton(okText, this), ids::kOk, okText);
  auto* cancel = vor::Named(new QPushButton(cancelText, this), ids::kCancel, cancelText);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { (void)Save(); });
  connect(cancel, &QPushButton::clicked, this, &CVor26Dialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(head);
  layout->addLayout(grid);
  layout->addLayout(boxes);
  layout->addLayout(buttons);
  left_[0]->setFocus();
}

CVor26Dialog::~CVor26Dialog() = default;

// Validation is finished before the form is read, so a refused entry leaves no lock behind. After
// the locked read, a refusal releases the lock before its message appears, so the form is not held
// while the message waits.
bool CVor26Dialog::Save() {
  // Skipped slots keep these zeros, which is how a field left out is stored.
  FieldPlacement placements[7]{};
  // For the other print options the loop does not run, and seven empty placements are stored.
  const bool printsOnPaper = form_.printOption == 1 || form_.printOption == 2;
  for (int slot = 0; slot < 7 && printsOnPaper; ++slot) {
    if ((slot == kCheckNumberSlot && noCheckNumber_->isChecked()) ||
        (slot == kAddressSlot && noAddress_->isChecked())) {
      continue;
    }
    int32_t left = 0;
    // ParseMeasurement accepts 0, so it is refused here; stored, it would come back as a field
    // without a placement.
    if (!vor::check_form::ParseMeasurement(left_[slot]->text(), &left) || left == 0) {
      InputErrorMessage(this, ids::kTextBadLeft);
      left_[slot]->setFocus();
      return false;
    }
    // Both numbers are hundredths of the same unit: on a form 850 wide, 8.50 passes and 8.51, read
    // as 851, is refused.
    if (left > form_.formWidth) {
      InputErrorMessage(this, ids::kTextLeftTooLarge);
      left_[slot]->setFocus();
      return false;
    }
    int32_t top = 0;
    if (!vor::check_form::ParseMeasurement(top_[slot]->text(), &top) || top == 0) {
      InputErrorMessage(this, ids::kTextBadTop);
      top_[slot]->setFocus();
      return false;
    }
    if (top > form_.formLength) {
      InputErrorMessage(this, ids::kTextTopTooLarge);
      top_[slot]->setFocus();
      return false;
    }
    bool sized = false;
    const int size = size_[slot]->currentText().toInt(&sized);
    // With nothing selected the text is empty and toInt reports failure. The upper limit keeps the
    // size within the int16_t it is cast to.
    if (!sized || size < 1 || size > 9999) {
      InputErrorMessage(this, ids::kTextNoSize);
      size_[slot]->setFocus();
      return false;
    }
    placements[slot] = FieldPlacement{left, top, static_cast<int16_t>(size)};
  }

  const QString name = FromRecordText(form_.formName);
  CheckFormRecord locked{};
  std::memcpy(locked.formName, form_.formName, sizeof locked.formName);
  // The 1 asks for the lock, under which the count is compared and the form updated.
  if (READFRM(&locked, 1) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kFormFileError, &name);
    GeneralErrorMessage(this, setup_ids::kTextNotUpdated, vor::MessageButtons::Ok);
    return false;
  }
  // Loaded with count 4 and now found with 5, the form was saved elsewhere in between, and writing
  // would undo that work.
  if (locked.changeCount != loadedChangeCount_) {
    (void)UNLOCKFRM(&locked);
    FileErrorMessage(this, vor::text::kFileUpdateConcurrencyError, vor::text::kFormFileError,
                     &name);
    return false;
  }
  // The changes go into the record just read, so size, font and unit stay as stored.
  std::memcpy(locked.fieldPlacements, placements, sizeof locked.fieldPlacements);
  locked.numericDate = monthName_->isChecked() ? 0 : 1;
  locked.dollarsAfterAmount = dollarsAfter_->isChecked() ? 1 : 0;
  locked.printDescription = printDescription_->isChecked() ? 1 : 0;
  locked.changeCount = static_cast<int16_t>(locked.changeCount + 1);
  if (UPDATEFRM(&locked, 1) != 0) {
    (void)UNLOCKFRM(&locked);
    FileErrorMessage(this, vor::text::kFileUpdateError, vor::text::kFormFileError, &name);
    GeneralErrorMessage(this, setup_ids::kTextNotUpdated, vor::MessageButtons::Ok);
    return false;
  }
  form_ = locked;
  document_.SetModifiedFlag();
  changed_ = false;
  accept();
  return true;
}

// The two boxes that leave a field out are unchecked as well, so a form printed on paper then
// needs a left, top and size in each slot whose box is not checked again. Nothing is stored until
// Save.
void CVor26Dialog::ClearFields() {
  for (int slot = 0; slot < 7; ++slot) {
    left_[slot]->clear();
    top_[slot]->clear();
    size_[slot]->setCurrentIndex(-1);
  }
  for (QCheckBox* box :
       {noCheckNumber_, monthName_, noAddress_, dollarsAfter_, printDescription_}) {
    box->setChecked(false);
  }
  // The calls above do not send the signals that mark a change, so the flag is set by hand.
  changed_ = true;
}

void CVor26Dialog::DeleteForm() {
  // The shared routine asks the question and reports its own failures; on false the window stays
  // open with its edits.
  if (!DeleteCheckForm(this, FromRecordText(form_.formName), loadedChangeCount_)) return;
  document_.SetModifiedFlag();
  changed_ = false;
  accept();
}

// Cancel, Esc and closing the window arrive here, and returning without the base call keeps the
// window open. accept takes another path, so a save or delete asks nothing more.
void CVor26Dialog::reject() {
  if (changed_ && ConfirmMessage(this, setup_ids::kTextChangedSure, vor::MessageButtons::YesNo) !=
                      vor::kAnswerYes) {
    return;
  }
  QDialog::reject();
}
