// The input box dialog and the two functions that show it, and the frame it shares with the list
// box.
#include "shell/input_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/dialog_buttons.h"
#include "shell/presenter.h"

namespace {

// Wide enough for a date range or an amount with room to spare, without filling the screen.
constexpr int kFieldWidthInCharacters = 32;

using vor::ControlName;

int ShowInputBox(QWidget* owner, const QString& caption, const QString& prompt, QString* value,
                 int maximumLength) {
  CInputBoxDialog dialog(owner);
  dialog.SetCaption(caption);
  dialog.SetPrompt(prompt);
  // The limit goes in before the value, because SetValue cuts by the limit in force. With
  // maximumLength 11, a 15-character *value opens as its first 10 characters.
  dialog.SetMaximumLength(maximumLength);
  dialog.SetValue(*value);
  if (dialog.exec() != QDialog::Accepted) return vor::kAnswerCancel;
  *value = dialog.Value();
  return vor::kAnswerOk;
}

}  // namespace

// Builds the frame only as far as the prompt, since the field belongs to the derived class and
// does not exist yet. The derived constructor completes the dialog by calling PlaceField; until
// then there are no buttons and no layout.
CPromptDialog::CPromptDialog(QWidget* owner, int templateNumber, const QString& caption,
                             int promptId)
    : QDialog(owner), prompt_(new QLabel(this)) {
  setObjectName(QStringLiteral("d%1").arg(templateNumber));
  setWindowTitle(caption);

  // The prompt is plain text, so an '&' in it shows as itself and is no mnemonic.
  prompt_->setObjectName(ControlName(promptId));
  prompt_->setTextFormat(Qt::PlainText);
  prompt_->setWordWrap(true);
  prompt_->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

// To be called once: a QWidget keeps one layout, and a second call would add another row of
// buttons as well.
void CPromptDialog::PlaceField(QWidget* field) {
  field_ = field;
  static_assert(kOkId == 1 && kCancelId == 2, "the OK and Cancel row numbers its buttons 1, 2");
  QDialogButtonBox* buttons = MakeOkCancelButtons(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addWidget(field_);
  layout->addWidget(buttons);

  // Until field_ was set above, UpdateFieldAccessibleName did nothing, so the field gets its first
  // accessible name here.
  UpdateFieldAccessibleName();
  field_->setFocus();
}

void CPromptDialog::SetCaption(const QString& caption) {
  setWindowTitle(caption);
  UpdateFieldAccessibleName();
}

void CPromptDialog::SetPrompt(const QString& prompt) {
  prompt_->setText(prompt);
  prompt_->setAccessibleName(prompt);
  UpdateFieldAccessibleName();
}

void CPromptDialog::UpdateFieldAccessibleName() {
  if (!field_) return;
  field_->setAccessibleName(prompt_->text().isEmpty() ? windowTitle() : prompt_->text());
}

CInputBoxDialog::CInputBoxDialog(QWidget* owner)
    : CPromptDialog(owner, vor::window::kInputBox, QStringLiteral("Input Box"), kPromptId),
      valueEdit_(new QLineEdit(this)) {
  valueEdit_->setObjectName(ControlName(kValueId));
  valueEdit_->setMinimumWidth(valueEdit_->fontMetrics().averageCharWidth() *
                              kFieldWidthInCharacters);
  PlaceField(valueEdit_);
  SetMaximumLength(kMaximumLengthCap);
}

void CInputBoxDialog::SetMaximumLength(int maximumLength) {
  // The lower bound keeps the subtraction below from going negative: 0 becomes 1 and allows no
  // characters, 100 becomes 40 and allows 39.
  maximumLength_ = std::clamp(maximumLength, 1, kMaximumLengthCap);
  valueEdit_->setMaxLength(maximumLength_ - 1);
  // QLineEdit cuts text that is longer than a new limit, so value_ is read back to match what the
  // field shows.
  value_ = valueEdit_->text();
}

void CInputBoxDialog::SetValue(const QString& value) {
  valueEdit_->setText(value.left(maximumLength_ - 1));
  // With the whole text selected, the first character typed replaces the old value.
  valueEdit_->selectAll();
  value_ = valueEdit_->text();
}

void CInputBoxDialog::accept() {
  // Taken before QDialog::accept ends exec(), so that ShowInputBox finds the typed text in
  // Value(). Cancel does not come through here and leaves value_ as it was.
  value_ = valueEdit_->text().left(maximumLength_ - 1);
  QDialog::accept();
}

int InputBox(QWidget* owner, int captionTextNumber, int promptTextNumber, QString* value,
             int maximumLength) {
  return ShowInputBox(owner, LoadText(captionTextNumber), LoadText(promptTextNumber), value,
                      maximumLength);
}

int InputBoxTitled(QWidget* owner, int promptTextNumber, QString* value, int maximumLength,
                   const QString& caption) {
  return ShowInputBox(owner, caption, LoadText(promptTextNumber), value, maximumLength);
}
