// The list box dialog, the reading of its choices from the store, and the function that shows it.
#include "shell/list_box.h"

#include <QComboBox>

#include "resources/command_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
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
// The loops below run while a call returns this. Any other result ends the list, be it the end of
// the file or a failure, and the entries read so far are kept.
constexpr int16_t kFound = 0;

using vor::ControlName;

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
  // The name is all that is used here, so a key-only read is enough, unlike in the category loop,
  // which must test summaryOnly.
  for (int16_t result = STARTVEN(&company, kNoLock, kKeyOnly); result == kFound;
       result = NEXTVEN(&company, kNoLock, kKeyOnly)) {
    names.append(FromRecordText(company.name));
  }
  return names;
}

QStringList BankChoices() {
  QStringList choices;
  BankRecord bank{};
  // Full records, because each entry needs the description as well as the id: bankId 3 with First
  // National gives "3-First National".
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
      // An unknown kind is no error: the dialog still opens, with nothing to pick, and OK then
      // yields an empty text.
      return {};
  }
}

CListBoxDialog::CListBoxDialog(int kind, QWidget* owner)
    : CPromptDialog(owner, vor::window::kListBox, QStringLiteral("List Box"), kPromptId),
      kind_(kind),
      choices_(new QComboBox(this)) {
  // A drop-down list: the user picks an entry and cannot type one.
  choices_->setObjectName(ControlName(kChoicesId));
  choices_->setEditable(false);
  choices_->setInsertPolicy(QComboBox::NoInsert);
  choices_->setMinimumWidth(choices_->fontMetrics().averageCharWidth() * kListWidthInCharacters);
  choices_->addItems(ListBoxChoices(kind));
  // An empty list keeps the index at -1, which accept() tests for.
  if (choices_->count() > 0) choices_->setCurrentIndex(0);
  PlaceField(choices_);
}

void CListBoxDialog::accept() {
  // Index -1 gives an empty text. Otherwise the entry is cut to 33 characters; "3-First National"
  // has 16 and passes whole.
  chosen_ = choices_->currentIndex() >= 0 ? choices_->currentText().left(kChosenLength) : QString();
  QDialog::accept();
}

int ListBox(QWidget* owner, const QString& caption, int promptTextNumber, int kind,
            QString* chosen) {
  // The constructor already reads the store, so the file for this kind must be open by now, and a
  // store failure shows its box before the list box appears.
  CListBoxDialog dialog(kind, owner);
  dialog.SetCaption(caption);
  dialog.SetPrompt(LoadText(promptTextNumber));
  if (dialog.exec() != QDialog::Accepted) return vor::kAnswerCancel;
  *chosen = dialog.Chosen();
  return vor::kAnswerOk;
}
