// The Report Definition window: its fields, the checks of a definition and how it is stored.
#include "masters/report_definition.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "masters/form_layout.h"
#include "masters/report_ids.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/document.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "voriobt.h"

namespace {

using namespace vor::form;
using namespace vor::report;

// Settings not named here keep the defaults of RecordWindowSettings. Through them the window has
// an OK button, its selector accepts a typed name, and OK on a name no record has writes a new
// definition.
RecordWindowSettings DefinitionSettings() {
  return {.templateNumber = vor::window::kReportDefinition,
          .titleText = vor::text::kReportDefinitionTitle,
          .kind = RecordKind::kReport,
          .updateRight = vor::right::kUserSecurity,
          .messages = kReportMessages,
          .opensOnFirstRecord = true,
          .menuNoun = QStringLiteral("Report")};
}

// The words a report may ask for when it runs; the run-reports window knows each one.
constexpr const char* kFormulaWords[] = {"STARTDATE", "ENDDATE", "CATNAME", "VENNAME", "BANKNO"};

// The radios' labels by accessRequired (the fallbacks of texts 20910 to 20916), and the order they
// stand in on the window: the user security right first, as it is the right that guards the
// definitions themselves.
constexpr const char* kAccessLabels[kAccessCount] = {
    "&Categories",    "Co&mpanies",   "&Bank Accounts", "Check &Register",
    "&User Security", "En&ter Bills", "&Pay Bills"};
// Each number is an index into kAccessLabels, which is also the value stored in accessRequired; -1
// leaves a cell empty. The first row 4, 0, 1, 2 therefore reads User Security, Categories,
// Companies, Bank Accounts. Reordering this table moves radios on the window without changing what
// records mean, while reordering kAccessLabels would.
constexpr int kAccessLayout[2][4] = {{4, 0, 1, 2}, {5, 6, 3, -1}};

}  // namespace

CVor44Form::CVor44Form(CVorDoc& document, QWidget* parent)
    : RecordWindow(document, DefinitionSettings(), parent) {
  BuildLayout();
  // Runs here and not in the base constructor because loading the first record ends in ShowFields,
  // a virtual function that reaches this class only once the base is constructed, and that writes
  // to the widgets BuildLayout has just made.
  Open();
}

CVor44Form::~CVor44Form() = default;

// Every word must equal one of kFormulaWords exactly, capitals included, so the caller converts
// the text first. "STARTDATE  BANKNO" passes, since the empty part between two blanks is skipped;
// "STARTDATE,ENDDATE" is one unknown word and fails. Empty text and repeated words pass.
bool CVor44Form::FormulasAreValid(const QString& formulas) {
  // Only blanks separate words: a comma or a tab makes one longer, unknown word.
  const QStringList words = formulas.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& word : words) {
    bool known = false;
    for (const char* formula : kFormulaWords) known = known || word == QLatin1String(formula);
    if (!known) return false;
  }
  return true;
}

void CVor44Form::BuildLayout() {
  const int charWidth = fontMetrics().averageCharWidth();
  const QString nameLabel = LoadText(kTextNameLabel, "&Name");
  Named(selector(), kNameId, Plain(nameLabel));
  selector()->setMinimumWidth(charWidth * (kNameLength + 4));

  const QString fileNameLabel = LoadText(kTextFileNameLabel, "F&ile Name");
  fileName_ = Named(new QLineEdit(this), kFileNameId, Plain(fileNameLabel));
  fileName_->setMaxLength(kFileNameLength);
  fileName_->setMaximumWidth(charWidth * (kFileNameLength + 8));

  const QString descriptionLabel = LoadText(kTextDescriptionLabel, "&Description");
  description_ = Named(new QPlainTextEdit(this), kDescriptionId, Plain(descriptionLabel));
  description_->setTabChangesFocus(true);
  description_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Room for three lines of text, plus the frame and the document margin, each counted twice for
  // top and bottom.
  description_->setFixedHeight(fontMetrics().lineSpacing() * 3 + 2 * description_->frameWidth() +
                               2 * static_cast<int>(description_->document()->documentMargin()));
  description_->setMinimumWidth(charWidth * 48);

  const QString formulasLabel = LoadText(kTextFormulasLabel, "F&ormulas");
  formulas_ = Named(new QLineEdit(this), kFormulasId, Plain(formulasLabel));
  formulas_->setMaxLength(kFormulasLength);
  formulas_->setToolTip(LoadText(kTextFormulasTip, "STARTDATE ENDDATE CATNAME VENNAME BANKNO"));

  accessGroup_ = new QButtonGroup(this);
  for (int index = 0; index < kAccessCount; ++index) {
    const QString label = LoadText(kTextFirstAccessLabel + index, kAccessLabels[index]);
    access_[index] = Named(new QRadioButton(label, this), kFirstAccessId + index, Plain(label));
    // The button's id in the group is the same index that accessRequired stores.
    accessGroup_->addButton(access_[index], index);
    WatchWhenAllowed(access_[index]);
  }

  ok_ = MakeOkButton();
  cancel_ = MakeCancelButton();

  WatchWhenAllowed(fileName_);
  WatchWhenAllowed(formulas_);
  // Unlike textEdited of a line edit, textChanged also fires when the program sets the text. The
  // showing_ flag tells the two apart; without it, loading a record would count as a user's edit.
  connect(description_, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_) return;
    KeepDescriptionToOneLine();
    if (canUpdate()) MarkFieldsChanged();
  });
  if (QLineEdit* nameEdit = selector()->lineEdit()) {
    // The pattern counts typing a name as an edit; without the right it is none.
    disconnect(nameEdit, &QLineEdit::textEdited, this, nullptr);
    // Must follow the disconnect above, which drops every connection from this signal to the
    // window and would take this one with it.
    WatchWhenAllowed(nameEdit);
    // A typed name is a key as it stands: no completion into a stored name, and leaving the
    // field does not pick the entry that matches it (a name in use must meet 9445).
    selector()->setCompleter(nullptr);
    disconnect(nameEdit, &QLineEdit::editingFinished, selector(), nullptr);
  }

  auto* required = new QGroupBox(LoadText(kTextRequiredGroup, "Required Fields"), this);
  auto* requiredLayout = new QFormLayout(required);
  requiredLayout->addRow(BuddyLabel(nameLabel, selector()), selector());
  requiredLayout->addRow(BuddyLabel(fileNameLabel, fileName_), fileName_);

  auto* optional = new QGroupBox(LoadText(kTextOptionalGroup, "Optional Fields"), this);
  auto* optionalLayout = new QFormLayout(optional);
  optionalLayout->addRow(BuddyLabel(descriptionLabel, description_), description_);
  optionalLayout->addRow(BuddyLabel(formulasLabel, formulas_), formulas_);

  auto* access = new QGroupBox(LoadText(kTextAccessGroup, "Access Required"), this);
  auto* accessLayout = new QGridLayout(access);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) {
      const int index = kAccessLayout[row][column];
      // The -1 cell must be skipped, as it would index outside access_.
      if (index >= 0) accessLayout->addWidget(access_[index], row, column);
    }
  }

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch();

  auto* grid = new QGridLayout(this);
  grid->addWidget(required, 0, 0);
  grid->addWidget(optional, 1, 0);
  grid->addWidget(access, 2, 0);
  grid->addLayout(buttons, 0, 1, 3, 1);
  grid->setColumnStretch(0, 1);

  setTabOrder(selector(), fileName_);
  setTabOrder(fileName_, description_);
  setTabOrder(description_, formulas_);
  QWidget* previous = formulas_;
  // Tab follows the radios as they stand on the window, 4, 0, 1, 2, 5, 6, 3, and not their index
  // order.
  for (const auto& row : kAccessLayout) {
    for (int index : row) {
      if (index < 0) continue;
      setTabOrder(previous, access_[index]);
      previous = access_[index];
    }
  }
  setTabOrder(previous, ok_);
  setTabOrder(ok_, cancel_);
}

// textEdited is emitted for the user's typing but not for setText, so ShowFields and
// ClearFieldValues need no guard for these fields.
void CVor44Form::WatchWhenAllowed(QLineEdit* edit) {
  connect(edit, &QLineEdit::textEdited, this, [this] {
    if (canUpdate()) MarkFieldsChanged();
  });
}

// clicked is used because setChecked does not emit it; toggled would also fire while a record is
// being shown.
void CVor44Form::WatchWhenAllowed(QRadioButton* radio) {
  connect(radio, &QRadioButton::clicked, this, [this] {
    if (canUpdate()) MarkFieldsChanged();
  });
}

// The description is one line of text in the record: a typed or pasted line break becomes a
// blank, and the text stops at the field's width.
void CVor44Form::KeepDescriptionToOneLine() {
  const QString text = description_->toPlainText();
  QString fixed = text;
  fixed.replace(QLatin1Char('\n'), QLatin1Char(' '));
  fixed.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
  fixed.replace(QChar::LineSeparator, QLatin1Char(' '));
  fixed.truncate(kDescriptionLength);
  // Usual case while typing: leaving the text alone also leaves the cursor and the undo history
  // alone.
  if (fixed == text) return;
  // Each replacement swaps one character for one, so the old cursor position still fits, unless
  // truncation made the text shorter; then the cursor goes to the end.
  const int position = std::min<int>(description_->textCursor().position(), fixed.size());
  // setPlainText emits textChanged again from inside its own handler; the flag makes that nested
  // call return at once.
  showing_ = true;
  description_->setPlainText(fixed);
  QTextCursor cursor = description_->textCursor();
  cursor.setPosition(position);
  description_->setTextCursor(cursor);
  showing_ = false;
}

// Returns -1 when no radio is checked, as after ClearFieldValues. ValidateFields refuses that
// state, so that CopyFieldsInto does not store -1.
int CVor44Form::CheckedAccess() const {
  for (int index = 0; index < kAccessCount; ++index) {
    if (access_[index]->isChecked()) return index;
  }
  return -1;
}

// ---- Fields -------------------------------------------------------------------------------------

void CVor44Form::ShowFields(const RecordBuffer& record) {
  const ReportRecord& report = record.as<ReportRecord>();
  showing_ = true;
  fileName_->setText(FromRecordText(report.fileName));
  description_->setPlainText(FromRecordText(report.description));
  formulas_->setText(FromRecordText(report.formulas));
  // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
  // while the radios are set. A stored value that matches no index then leaves all of them
  // unchecked, instead of keeping the previous record's choice.
  accessGroup_->setExclusive(false);
  for (int index = 0; index < kAccessCount; ++index) {
    access_[index]->setChecked(index == report.accessRequired);
  }
  accessGroup_->setExclusive(true);
  showing_ = false;
}

void CVor44Form::ClearFieldValues() {
  showing_ = true;
  fileName_->clear();
  description_->clear();
  formulas_->clear();
  // Without this the last checked radio would stay checked, and a new definition would inherit its
  // access.
  accessGroup_->setExclusive(false);
  for (QRadioButton* radio : access_) radio->setChecked(false);
  accessGroup_->setExclusive(true);
  showing_ = false;
}

bool CVor44Form::ValidateFields() {
  auto fail = [this](int textNumber, QWidget* field) {
    InputErrorMessage(this, textNumber);
    field->setFocus();
    return false;
  };
  // Both are kept in capitals; the user sees the text as it will be stored.
  fileName_->setText(CapitalsAtoZ(fileName_->text()).trimmed());
  // Converted before the check below, which compares capitals: "startdate" is accepted as
  // STARTDATE. Blanks at the ends can stay, since the split skips them.
  formulas_->setText(CapitalsAtoZ(formulas_->text()));

  const QString name = SelectorText();
  if (name.isEmpty()) return fail(kTextNameRequired, selector());
  // A shown record saved under its own name would be found by KeyExists and refused as a
  // duplicate, so the file is asked only when nothing is shown or the name differs from the shown
  // one.
  const bool otherName = !isRecordShown() || name != shownKeyText();
  if (otherName && KeyExists(name)) return fail(kTextNameInUse, selector());
  if (fileName_->text().isEmpty()) return fail(kTextFileNameRequired, fileName_);
  if (!FormulasAreValid(formulas_->text())) return fail(kTextFormulaInvalid, formulas_);
  // The whole group lacks a choice, so one radio stands for it and takes the focus.
  if (CheckedAccess() < 0) return fail(kTextAccessRequired, access_[kUserSecurityAccess]);
  return true;
}

// Relies on ValidateFields having run: the texts are already in capitals and one access is
// checked. The name is the record's key and is not copied here.
void CVor44Form::CopyFieldsInto(RecordBuffer& record) {
  ReportRecord& report = record.as<ReportRecord>();
  ToRecordText(fileName_->text(), report.fileName);
  ToRecordText(description_->toPlainText(), report.description);
  ToRecordText(formulas_->text(), report.formulas);
  report.accessRequired = static_cast<int16_t>(CheckedAccess());
}
