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

#include "maintenance/roll.h"
#include "resources/command_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/help_window.h"
#include "shell/messages.h"
#include "shell/settings.h"

namespace {

using namespace vor::roll;

QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }

QCheckBox* MakeBox(QWidget* parent, int id, const QString& text) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(ControlName(id));
  box->setAccessibleName(text);
  return box;
}

// Sets the cursor to the wait cursor while it lives.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

CVor42Dialog::CVor42Dialog(CVorDoc& document, QWidget* owner)
    : QDialog(owner), document_(document) {
  setObjectName(QStringLiteral("d%1").arg(vor::window::kRollTotals));
  setWindowTitle(LoadText(vor::window::kRollTotals, "Roll Statistical Totals"));

  auto* menu = new QMenuBar(this);
  QAction* clear = menu->addAction(QStringLiteral("&Clear Fields"));
  clear->setObjectName(QStringLiteral("cmd%1").arg(vor::command::kClearFields));
  clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(clear, &QAction::triggered, this, &CVor42Dialog::ClearFields);
  QAction* help = menu->addAction(QStringLiteral("&I'm Stuck"));
  help->setObjectName(QStringLiteral("cmd%1").arg(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, &CVor42Dialog::ShowHelp);

  auto* files = new QGroupBox(QStringLiteral("Select Totals to Roll"), this);
  auto* filesLayout = new QVBoxLayout(files);
  categories_ = MakeBox(files, kCategoryTotals, QStringLiteral("Category Totals"));
  companies_ = MakeBox(files, kCompanyTotals, QStringLiteral("Company Totals"));
  bankAccounts_ = MakeBox(files, kBankAccountTotals, QStringLiteral("Bank Account Totals"));
  filesLayout->addWidget(categories_);
  filesLayout->addWidget(companies_);
  filesLayout->addWidget(bankAccounts_);

  auto* options = new QGroupBox(QStringLiteral("Clear Options"), this);
  auto* optionsLayout = new QVBoxLayout(options);
  yearly_ = MakeBox(options, kYearlyTotals, QStringLiteral("Roll Yearly Totals"));
  optionsLayout->addWidget(yearly_);
  optionsLayout->addStretch();

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(ControlName(1));
  ok_->setAccessibleName(QStringLiteral("OK"));
  ok_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(ControlName(2));
  cancel->setAccessibleName(QStringLiteral("Cancel"));
  // The dialogs of the program keep OK and Cancel in one row under their fields.
  auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
  buttons->addButton(ok_, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &CVor42Dialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CVor42Dialog::reject);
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
  month0_ = month - 1;
  categories_->setChecked(true);
  companies_->setChecked(true);
  bankAccounts_->setChecked(true);
  yearly_->setChecked(month0_ == 0);
  categories_->setFocus();
}

CVor42Dialog::~CVor42Dialog() = default;

void CVor42Dialog::ClearFields() {
  for (QCheckBox* box : {categories_, companies_, bankAccounts_, yearly_}) box->setChecked(false);
}

void CVor42Dialog::ShowHelp() {
  vor::HelpWindow::Show(this, vor::window::HelpTopic(vor::window::kRollTotals));
}

void CVor42Dialog::accept() {
  if (!document_.CanUpdate(vor::right::kUserSecurity)) return;
  RollChoice choice;
  choice.categories = categories_->isChecked();
  choice.companies = companies_->isChecked();
  choice.bankAccounts = bankAccounts_->isChecked();
  choice.yearly = yearly_->isChecked();
  if (!choice.categories && !choice.companies && !choice.bankAccounts) {
    InputErrorMessage(this, kNothingToRoll);
    categories_->setFocus();
    return;
  }
  if (ConfirmMessage(this, kConfirmRoll, vor::MessageButtons::YesNo) == vor::kAnswerNo) return;

  RollResult result;
  {
    WaitCursor wait;
    result = RollStatisticalTotals(choice, this);
  }
  // A failed roll keeps what it rolled before the failure, so the windows of those files reload
  // all the same.
  CVorDocBatchHint hint;
  hint.sender = kSender;
  hint.categories = (result.ok ? choice.categories : result.touchedCategories()) ? 1 : 0;
  hint.companies = (result.ok ? choice.companies : result.touchedCompanies()) ? 1 : 0;
  hint.bankAccounts = (result.ok ? choice.bankAccounts : result.touchedBankAccounts()) ? 1 : 0;
  if (hint.categories || hint.companies || hint.bankAccounts) {
    document_.Broadcast(nullptr, vor::hint::kChanged, hint);
  }
  if (!result.ok) {
    GeneralErrorMessage(this, kNotRolled, vor::MessageButtons::Ok);
    return;
  }
  // A failed write only makes the start-up reminder ask again: the totals are rolled.
  (void)WriteSettingInt(vor::setting::kLastRoll, month0_);
  QDialog::accept();
}

void RunRollTotalsDialog(CVorDoc& document, QWidget* owner) {
  CVor42Dialog dialog(document, owner);
  dialog.exec();
}
