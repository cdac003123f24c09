// The list box dialog, the reading of its choices from the store, and the function that shows it.
#include "shell/list_box.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "resources/command_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/presenter.h"
#include "shell/record_text.h"
#include "store/voriobt.h"

namespace {

// Wide enough for a bank choice of 33 characters.
constexpr int kListWidthInCharacters = 34;

constexpr int16_t kNoLock = 0;
constexpr int16_t kFullRecord = 0;
constexpr int16_t kKeyOnly = 1;
constexpr int16_t kFound = 0;

QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }

QStringList CategoryChoices() {
  QStringList names;
  CategoryRecord category{};
  // Full records: summaryOnly is no key field.
  for (int16_t result = STARTCAT(&category, kNoLock, kFullRecord); result == kFound;
       result = NEXTCAT(&category, kNoLock, kFullRecord)) {
    if (category.summaryOnly == 0) names.append(FromRecordText(category.name));
  }
  return names;
}

QStringList CompanyChoices() {
  QStringList names;
  CompanyRecord company{};
  for (int16_t result = STARTVEN(&company, kNoLock, kKeyOnly); result == kFound;
       result = NEXTVEN(&company, kNoLock, kKeyOnly)) {
    names.append(FromRecordText(company.name));
  }
  return names;
}

QStringList BankChoices() {
  QStringList choices;
  BankRecord bank{};
  for (int16_t result = STARTBNK(&bank, kNoLock, kFullRecord); result == kFound;
       result = NEXTBNK(&bank, kNoLock, kFullRecord)) {
    choices.append(FormatBankChoice(bank.bankId, FromRecordText(bank.description)));
  }
  return choices;
}

}  // namespace

QStringList ListBoxChoices(int kind) {
  switch (kind) {
    case vor::kListCategories:
      return CategoryChoices();
    case vor::kListCompanies:
      return CompanyChoices();
    case vor::kListBankAccounts:
      return BankChoices();
    default:
      return {};
  }
}

CListBoxDialog::CListBoxDialog(int kind, QWidget* owner)
    : QDialog(owner),
      kind_(kind),
      prompt_(new QLabel(this)),
      choices_(new QComboBox(this)),
      okButton_(new QPushButton(QStringLiteral("OK"), this)),
      cancelButton_(new QPushButton(QStringLiteral("Cancel"), this)) {
  setObjectName(QStringLiteral("d%1").arg(vor::window::kListBox));
  setWindowTitle(QStringLiteral("List Box"));

  prompt_->setObjectName(ControlName(kPromptId));
  prompt_->setTextFormat(Qt::PlainText);
  prompt_->setWordWrap(true);
  prompt_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // A drop-down list: the user picks an entry and cannot type one.
  choices_->setObjectName(ControlName(kChoicesId));
  choices_->setEditable(false);
  choices_->setInsertPolicy(QComboBox::NoInsert);
  choices_->setMinimumWidth(choices_->fontMetrics().averageCharWidth() * kListWidthInCharacters);
  choices_->addItems(ListBoxChoices(kind));
  if (choices_->count() > 0) choices_->setCurrentIndex(0);

  okButton_->setObjectName(ControlName(kOkId));
  okButton_->setAccessibleName(okButton_->text());
  okButton_->setDefault(true);
  cancelButton_->setObjectName(ControlName(kCancelId));
  cancelButton_->setAccessibleName(cancelButton_->text());

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(okButton_, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancelButton_, QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &CListBoxDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CListBoxDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addWidget(choices_);
  layout->addWidget(buttons);

  UpdateChoicesAccessibleName();
  choices_->setFocus();
}

void CListBoxDialog::SetCaption(const QString& caption) {
  setWindowTitle(caption);
  UpdateChoicesAccessibleName();
}

void CListBoxDialog::SetPrompt(const QString& prompt) {
  prompt_->setText(prompt);
  prompt_->setAccessibleName(prompt);
  UpdateChoicesAccessibleName();
}

void CListBoxDialog::accept() {
  chosen_ = choices_->currentIndex() >= 0 ? choices_->currentText().left(kChosenLength) : QString();
  QDialog::accept();
}

void CListBoxDialog::UpdateChoicesAccessibleName() {
  choices_->setAccessibleName(prompt_->text().isEmpty() ? windowTitle() : prompt_->text());
}

int ListBox(QWidget* owner, const QString& caption, int promptTextNumber, int kind,
            QString* chosen) {
  CListBoxDialog dialog(kind, owner);
  dialog.SetCaption(caption);
  dialog.SetPrompt(LoadText(promptTextNumber));
  if (dialog.exec() != QDialog::Accepted) return vor::kAnswerCancel;
  *chosen = dialog.Chosen();
  return vor::kAnswerOk;
}
