// CVor43Dialog: the Clear History File dialog.
#include "maintenance/clear_history.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "maintenance/history_clearing.h"
#include "resources/command_ids.h"
#include "resources/commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/dialog_buttons.h"
#include "shell/document.h"
#include "shell/help_window.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "shell/wait_cursor.h"

namespace {

using namespace vor::clearhistory;

using vor::ControlName;
using vor::WaitCursor;
using vor::clearing::ClearStep;
using vor::clearing::HistoryClearCriteria;
using vor::clearing::HistoryClearResult;

// BKUPHST's result for a history file with no item: the backup is made, and empty.
constexpr int16_t kBackupOfEmptyFile = 2;

// A check box labelled with the text of its id.
QCheckBox* MakeBox(QWidget* parent, int id) {
  const QString text = LoadText(id);
  return vor::Named(new QCheckBox(text, parent), id, vor::Plain(text).trimmed());
}

// The detail of a failed delete: the item's date, check number and payee.
QString ItemDetail(const HistoryRecord& item) {
  return QStringLiteral("%1 %2 %3")
      .arg(FormatDate(item.itemDate), FormatCheckNumber(item.checkNumber),
           FromRecordText(item.payeeName));
}

}  // namespace

CVor43Dialog::CVor43Dialog(CVorDoc& document, QWidget* owner)
    : QDialog(owner), document_(document) {
  setObjectName(QStringLiteral("d%1").arg(vor::window::kClearHistory));
  setWindowTitle(LoadText(vor::window::kClearHistory, "Clear History File"));

  auto* menu = new QMenuBar(this);
  QAction* clear = menu->addAction(vor::command::CommandWords(vor::command::kClearFields));
  clear->setObjectName(vor::CommandName(vor::command::kClearFields));
  clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(clear, &QAction::triggered, this, &CVor43Dialog::ClearFields);
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, &CVor43Dialog::ShowHelp);

  auto* criteria = new QGroupBox(LoadText(vor::text::kClearHistoryCriteriaGroup), this);
  auto* criteriaLayout = new QFormLayout(criteria);
  const QString accountLabel = LoadText(kBankAccount);
  accounts_ = vor::Named(new QComboBox(criteria), kBankAccount, vor::Plain(accountLabel));
  auto* accountCaption = new QLabel(accountLabel, criteria);
  accountCaption->setBuddy(accounts_);
  criteriaLayout->addRow(accountCaption, accounts_);
  const QString dateLabel = LoadText(kCutOffDate);
  cutOff_ = vor::Named(new QLineEdit(criteria), kCutOffDate, vor::Plain(dateLabel));
  cutOff_->setMaxLength(kCutOffDateLength);
  auto* dateCaption = new QLabel(dateLabel, criteria);
  dateCaption->setBuddy(cutOff_);
  criteriaLayout->addRow(dateCaption, cutOff_);

  auto* options = new QGroupBox(LoadText(vor::text::kClearHistoryOptionsGroup), this);
  auto* optionsLayout = new QVBoxLayout(options);
  uncleared_ = MakeBox(options, kDeleteUncleared);
  cash_ = MakeBox(options, kDeleteCash);
  taxDeductible_ = MakeBox(options, kDeleteTaxDeductible);
  optionsLayout->addWidget(uncleared_);
  optionsLayout->addWidget(cash_);
  optionsLayout->addWidget(taxDeductible_);

  QDialogButtonBox* buttons = MakeOkCancelButtons(this, &ok_);
  // Clearing deletes records of every user's history: the right of the restore commands.
  ok_->setEnabled(document_.CanUpdate(vor::right::kUserSecurity));

  auto* groups = new QHBoxLayout;
  groups->addWidget(criteria, 1);
  groups->addWidget(options, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(groups, 1);
  layout->addWidget(buttons);

  BankRecord bank{};
  for (int16_t status = STARTBNK(&bank, 0, 0); status == 0; status = NEXTBNK(&bank, 0, 0)) {
    accounts_->addItem(FormatBankChoice(bank.bankId, FromRecordText(bank.description)));
  }
  if (accounts_->count() > 0) {
    accounts_->setCurrentIndex(0);
    ReadSelectedAccount();
  }
  // Connected after the filling: the first account is read once, above.
  connect(accounts_, &QComboBox::currentIndexChanged, this, &CVor43Dialog::ReadSelectedAccount);
  cutOff_->setText(FormatDate(TodayDayNumber() - kProposedDaysBack));
  accounts_->setFocus();
}

CVor43Dialog::~CVor43Dialog() = default;

void CVor43Dialog::ReadSelectedAccount() {
  bankId_ = 0;
  if (accounts_->currentIndex() < 0) return;
  const QString text = accounts_->currentText();
  BankRecord bank{};
  bank.bankId = BankIdFromChoice(text);
  if (READBNK(&bank, 0) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kBankFileError, &text);
    return;
  }
  bankId_ = bank.bankId;
}

void CVor43Dialog::ClearFields() {
  cutOff_->clear();
  for (QCheckBox* box : {uncleared_, cash_, taxDeductible_}) box->setChecked(false);
  accounts_->setCurrentIndex(-1);
  accounts_->setFocus();
}

void CVor43Dialog::ShowHelp() {
  vor::HelpWindow::Show(this, vor::window::HelpTopic(vor::window::kClearHistory));
}

void CVor43Dialog::accept() {
  if (!document_.CanUpdate(vor::right::kUserSecurity)) return;
  if (accounts_->currentIndex() < 0 || bankId_ == 0) {
    InputErrorMessage(this, kNoAccount);
    accounts_->setFocus();
    return;
  }
  HistoryClearCriteria criteria;
  criteria.bankId = bankId_;
  if (!ParseDate(cutOff_->text(), &criteria.cutOffDate)) {
    InputErrorMessage(this, kBadCutOffDate);
    cutOff_->setFocus();
    return;
  }
  cutOff_->setText(FormatDate(criteria.cutOffDate));
  criteria.deleteUncleared = uncleared_->isChecked();
  criteria.deleteCash = cash_->isChecked();
  criteria.deleteTaxDeductible = taxDeductible_->isChecked();

  if (ConfirmMessage(this, kConfirmClear, vor::MessageButtons::YesNo) == vor::kAnswerNo) return;
  if (ConfirmTexts(this, kBackupRecommended, vor::MessageButtons::YesNo, kOkToBackup) ==
      vor::kAnswerYes) {
    // The backup is all this OK does: the user presses OK again and answers No to clear.
    int16_t backedUp = 0;
    {
      WaitCursor wait;
      backedUp = BKUPHST(1);
    }
    if (backedUp != 0 && backedUp != kBackupOfEmptyFile) {
      FileErrorMessage(this, vor::text::kFileBackupError, vor::text::kHistoryFileError);
    }
    return;
  }

  HistoryClearResult result;
  {
    WaitCursor wait;
    result = vor::clearing::ClearHistoryItems(criteria);
  }
  if (!result.ok()) {
    ShowClearFailure(result);
    GeneralErrorMessage(this, kNotCleared, vor::MessageButtons::Ok);
    // Only a history file that could not be read may need its backup back: after any other
    // failure the abandoned clear left it as it was, and a restore would only put an older copy
    // in its place.
    if (result.failedStep == ClearStep::kStart || result.failedStep == ClearStep::kReposition) {
      OfferRestore();
    }
    return;
  }
  BroadcastHistoryChanged();
  accounts_->setFocus();
}

void CVor43Dialog::ShowClearFailure(const HistoryClearResult& result) {
  const int file = vor::text::kHistoryFileError;
  switch (result.failedStep) {
    case ClearStep::kBegin:
      FileErrorMessage(this, vor::text::kFileLockError, file);
      break;
    case ClearStep::kStart:
      FileErrorMessage(this, vor::text::kFileStartError, file);
      break;
    case ClearStep::kReposition:
      FileErrorMessage(this, vor::text::kFileRepositionError, file);
      break;
    case ClearStep::kDelete: {
      const QString detail = ItemDetail(result.item);
      FileErrorMessage(this, vor::text::kFileWriteError, file, &detail);
      break;
    }
    case ClearStep::kCommit:
      // The commit ends the clear's hold on the file, as releasing the table lock would.
      FileErrorMessage(this, vor::text::kFileUnlockError, file);
      break;
    case ClearStep::kNone:
      break;
  }
}

void CVor43Dialog::OfferRestore() {
  // The store asks its own question first; a Cancel to it reads as a failure too.
  if (RESTHST(0) != 0) {
    FileErrorMessage(this, vor::text::kFileRestoreError, vor::text::kHistoryFileError);
    return;
  }
  BroadcastHistoryChanged();
}

void CVor43Dialog::BroadcastHistoryChanged() {
  CVorDocBatchHint hint;
  hint.sender = kSender;
  hint.history = 1;
  document_.Broadcast(nullptr, vor::hint::kChanged, hint);
}

void RunClearHistoryDialog(CVorDoc& document, QWidget* owner) {
  CVor43Dialog dialog(document, owner);
  dialog.exec();
}
