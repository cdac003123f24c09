// The input box dialog and the two functions that show it.
#include "shell/input_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "resources/command_ids.h"
#include "resources/strings.h"
#include "shell/presenter.h"

namespace {

// Wide enough for a date range or an amount with room to spare, without filling the screen.
constexpr int kFieldWidthInCharacters = 32;

QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }

int ShowInputBox(QWidget* owner, const QString& caption, const QString& prompt, QString* value,
                 int maximumLength) {
  CInputBoxDialog dialog(owner);
  dialog.SetCaption(caption);
  dialog.SetPrompt(prompt);
  dialog.SetMaximumLength(maximumLength);
  dialog.SetValue(*value);
  if (dialog.exec() != QDialog::Accepted) return vor::kAnswerCancel;
  *value = dialog.Value();
  return vor::kAnswerOk;
}

}  // namespace

CInputBoxDialog::CInputBoxDialog(QWidget* owner)
    : QDialog(owner),
      prompt_(new QLabel(this)),
      valueEdit_(new QLineEdit(this)),
      okButton_(new QPushButton(QStringLiteral("OK"), this)),
      cancelButton_(new QPushButton(QStringLiteral("Cancel"), this)) {
  setObjectName(QStringLiteral("d%1").arg(vor::window::kInputBox));
  setWindowTitle(QStringLiteral("Input Box"));

  // The prompt is plain text, so an '&' in it shows as itself and is no mnemonic.
  prompt_->setObjectName(ControlName(kPromptId));
  prompt_->setTextFormat(Qt::PlainText);
  prompt_->setWordWrap(true);
  prompt_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  valueEdit_->setObjectName(ControlName(kValueId));
  valueEdit_->setMinimumWidth(valueEdit_->fontMetrics().averageCharWidth() *
                              kFieldWidthInCharacters);

  okButton_->setObjectName(ControlName(kOkId));
  okButton_->setAccessibleName(okButton_->text());
  okButton_->setDefault(true);
  cancelButton_->setObjectName(ControlName(kCancelId));
  cancelButton_->setAccessibleName(cancelButton_->text());

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(okButton_, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancelButton_, QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &CInputBoxDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CInputBoxDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addWidget(valueEdit_);
  layout->addWidget(buttons);

  SetMaximumLength(kMaximumLengthCap);
  UpdateValueAccessibleName();
  valueEdit_->setFocus();
}

void CInputBoxDialog::SetCaption(const QString& caption) {
  setWindowTitle(caption);
  UpdateValueAccessibleName();
}

void CInputBoxDialog::SetPrompt(const QString& prompt) {
  prompt_->setText(prompt);
  prompt_->setAccessibleName(prompt);
  UpdateValueAccessibleName();
}

void CInputBoxDialog::SetMaximumLength(int maximumLength) {
  maximumLength_ = std::clamp(maximumLength, 1, kMaximumLengthCap);
  valueEdit_->setMaxLength(maximumLength_ - 1);
  value_ = valueEdit_->text();
}

void CInputBoxDialog::SetValue(const QString& value) {
  valueEdit_->setText(value.left(maximumLength_ - 1));
  valueEdit_->selectAll();
  value_ = valueEdit_->text();
}

void CInputBoxDialog::accept() {
  value_ = valueEdit_->text().left(maximumLength_ - 1);
  QDialog::accept();
}

void CInputBoxDialog::UpdateValueAccessibleName() {
  valueEdit_->setAccessibleName(prompt_->text().isEmpty() ? windowTitle() : prompt_->text());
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
