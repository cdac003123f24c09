// CVor42Dialog: the Roll Statistical Totals dialog.
#include "maintenance/roll_totals.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "postings/roll.h"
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
#include "shell/settings.h"
#include "shell/wait_cursor.h"

namespace {

using namespace vor::roll;

using vor::ControlName;

// A check box labelled with the text of its id.
QCheckBox* MakeBox(QWidget* parent, int id) {
  // The same text serves twice: as loaded it is the caption, and stripped by Plain and trimmed it
  // goes to Named together with the id.
  const QString text = LoadText(id);
  return vor::Named(new QCheckBox(text, parent), id, vor::Plain(text).trimmed());
}

using vor::WaitCursor;

}  // namespace

// Builds the menu, the two groups and the buttons first and sets the starting state last, so the
// checks and the focus act on boxes that already exist. Every widget gets a parent here or through
// its layout, and Qt deletes it with the dialog.
CVor42Dialog::CVor42Dialog(CVorDoc& document, QWidget* owner)
    : QDialog(owner), document_(document) {
  setObjectName(QStringLiteral("d%1").arg(vor::window::kRollTotals));
  setWindowTitle(LoadText(vor::window::kRollTotals, "Roll Statistical Totals"));

  auto* menu = new QMenuBar(this);
  QAction* clear = menu->addAction(vor::command::CommandWords(vor::command::kClearFields));
  clear->setObjectName(vor::CommandName(vor::command::kClearFields));
  clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(clear, &QAction::triggered, this, &CVor42Dialog::ClearFields);
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, &CVor42Dialog::ShowHelp);

  auto* files = new QGroupBox(LoadText(vor::text::kRollFilesGroup), this);
  auto* filesLayout = new QVBoxLayout(files);
  categories_ = MakeBox(files, kCategoryTotals);
  companies_ = MakeBox(files, kCompanyTotals);
  bankAccounts_ = MakeBox(files, kBankAccountTotals);
  filesLayout->addWidget(categories_);
  filesLayout->addWidget(companies_);
  filesLayout->addWidget(bankAccounts_);

  auto* options = new QGroupBox(LoadText(vor::text::kRollOptionsGroup), this);
  auto* optionsLayout = new QVBoxLayout(options);
  yearly_ = MakeBox(options, kYearlyTotals);
  optionsLayout->addWidget(yearly_);
  optionsLayout->addStretch();

  // Fills ok_ through the pointer, so this must run before the right is applied to the button.
  QDialogButtonBox* buttons = MakeOkCancelButtons(this, &ok_);
  // Rolling changes every file at once: the right of the restore and clear-history commands.
  ok_->setEnabled(document_.CanUpdate(vor::right::kUserSecurity));

  auto* groups = new QHBoxLayout;
  groups->addWidget(files, 1);
  groups->addWidget(options, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(groups, 1);
  layout->addWidget(buttons);

  int16_t month = 1;
  TodayParts(&month, nullptr, nullptr);
  // TodayParts counts months from 1, while the setting and the roll checks count from 0: March
  // arrives as 3 and is kept as 2. The value is taken once, so a dialog left open past the end of
  // a month still records the month it was opened in.
  month0_ = month - 1;
  categories_->setChecked(true);
  companies_->setChecked(true);
  bankAccounts_->setChecked(true);
  yearly_->setChecked(vor::postings::ProposesYearlyRoll(month0_));
  categories_->setFocus();
}

CVor42Dialog::~CVor42Dialog() = default;

// Leaves no file chosen, so OK is refused until at least one file box is checked again.
void CVor42Dialog::ClearFields() {
  for (QCheckBox* box : {categories_, companies_, bankAccounts_, yearly_}) box->setChecked(false);
}

void CVor42Dialog::ShowHelp() {
  vor::HelpWindow::Show(this, vor::window::HelpTopic(vor::window::kRollTotals));
}

void CVor42Dialog::accept() {
  // Checked again because accept() is public and can be reached without the OK button, whose
  // disabled state guards only clicks.
  if (!document_.CanUpdate(vor::right::kUserSecurity)) return;
  vor::postings::RollChoice choice;
  choice.categories = categories_->isChecked();
  choice.companies = companies_->isChecked();
  choice.bankAccounts = bankAccounts_->isChecked();
  choice.yearly = yearly_->isChecked();
  // The yearly box does not count as a choice: it only widens the roll of the chosen files.
  if (!choice.categories && !choice.companies && !choice.bankAccounts) {
    InputErrorMessage(this, kNothingToRoll);
    categories_->setFocus();
    return;
  }
  if (ConfirmMessage(this, kConfirmRoll, vor::MessageButtons::YesNo) == vor::kAnswerNo) return;
  // A missing "LastRoll" is no roll at all here (the start-up reminder reads it as January).
  if (vor::postings::RolledInMonth(ReadSettingInt(vor::setting::kLastRoll, -1), month0_) &&
      ConfirmMessage(this, kConfirmRollAgain, vor::MessageButtons::YesNo) == vor::kAnswerNo) {
    return;
  }

  vor::postings::RollResult result;
  {
    // The inner block ends the wait cursor's life before any message box below can open.
    WaitCursor wait;
    result = vor::postings::RollStatisticalTotals(choice);
  }
  if (!result.ok()) {
    // Nothing of the roll was kept: no window has anything to reload.
    ShowRollFailure(result);
    GeneralErrorMessage(this, kNotRolled, vor::MessageButtons::Ok);
    return;
  }
  // The choice can stand for what changed because a successful roll took every chosen file.
  CVorDocBatchHint hint;
  hint.sender = kSender;
  hint.categories = choice.categories ? 1 : 0;
  hint.companies = choice.companies ? 1 : 0;
  hint.bankAccounts = choice.bankAccounts ? 1 : 0;
  document_.Broadcast(nullptr, vor::hint::kChanged, hint);
  // A failed write only makes the start-up reminder ask again: the totals are rolled.
  (void)WriteSettingInt(vor::setting::kLastRoll, month0_);
  // The base class call closes the dialog and ends exec(); it must stay qualified, or accept()
  // would call itself.
  QDialog::accept();
}

// Turns the failed file and step into one file error box. The record key is added only for the
// steps that concern a record, the walk and the update.
void CVor42Dialog::ShowRollFailure(const vor::postings::RollResult& result) {
  using vor::postings::RollFile;
  using vor::postings::RollStep;
  // Categories are the starting value, replaced when the result names one of the other two files.
  int fileText = vor::text::kCategoryFileError;
  if (result.failedFile == RollFile::kCompanies) fileText = vor::text::kCompanyFileError;
  if (result.failedFile == RollFile::kBankAccounts) fileText = vor::text::kBankFileError;
  const QString key = QString::fromStdString(result.key);
  switch (result.failedStep) {
    case RollStep::kBegin:
      FileErrorMessage(this, vor::text::kFileLockError, fileText);
      break;
    case RollStep::kStart:
      FileErrorMessage(this, vor::text::kFileStartError, fileText);
      break;
    case RollStep::kNext:
      FileErrorMessage(this, vor::text::kFileRepositionError, fileText, &key);
      break;
    case RollStep::kUpdate:
      FileErrorMessage(this, vor::text::kFileUpdateError, fileText, &key);
      break;
    case RollStep::kCommit:
      // The commit ends the roll's hold on the files, as releasing the table locks would.
      FileErrorMessage(this, vor::text::kFileUnlockError, fileText);
      break;
    case RollStep::kNone:
      break;
  }
}

// exec() blocks until the dialog closes. Its result is not needed, since accept() has by then sent
// the hint and written the setting.
void RunRollTotalsDialog(CVorDoc& document, QWidget* owner) {
  CVor42Dialog dialog(document, owner);
  dialog.exec();
}
