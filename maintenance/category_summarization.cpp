// The Summarize Categories dialog: its options, its menu and the run it starts.
#include "maintenance/category_summarization.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "maintenance/summarize.h"
#include "resources/command_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/help_window.h"
#include "shell/messages.h"
#include "shell/presenter.h"

namespace {

using namespace vor::summarization;

using vor::CommandName;
using vor::Named;

}  // namespace

CVor45Dialog::CVor45Dialog(CVorDoc& document, QWidget* owner)
    : QDialog(owner),
      document_(document),
      today_(TodayDayNumber()),
      activityName_(LoadText(kTextActivityName, "Category Summarization")) {
  setObjectName(QStringLiteral("d%1").arg(vor::window::kCategorySummarization));
  setWindowTitle(QStringLiteral("Summarize Categories"));

  singleLevel_ = Named(new QRadioButton(QStringLiteral("&Single Level "), this), kSingleLevelId,
                       QStringLiteral("Single Level"));
  multipleLevels_ = Named(new QRadioButton(QStringLiteral("&Multiple Levels "), this),
                          kMultipleLevelsId, QStringLiteral("Multiple Levels"));
  summarizeBudgets_ = Named(new QCheckBox(QStringLiteral("Summarize &Budgets"), this),
                            kSummarizeBudgetsId, QStringLiteral("Summarize Budgets"));
  singleLevel_->setChecked(true);
  summarizeBudgets_->setChecked(true);

  ok_ = Named(new QPushButton(QStringLiteral("OK"), this), 1, QStringLiteral("OK"));
  cancel_ = Named(new QPushButton(QStringLiteral("Cancel"), this), 2, QStringLiteral("Cancel"));
  ok_->setDefault(true);
  auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
  buttons->addButton(ok_, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancel_, QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &CVor45Dialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CVor45Dialog::reject);

  auto* options = new QGroupBox(QStringLiteral("Summarization Options"), this);
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(singleLevel_);
  optionsLayout->addWidget(multipleLevels_);
  optionsLayout->addSpacing(fontMetrics().height() / 2);
  optionsLayout->addWidget(summarizeBudgets_);

  // The dialog's own menu ("VOR45MENU"): two commands right on the bar.
  auto* menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("VOR45MENU"));
  QAction* clear = menuBar->addAction(QStringLiteral("&Clear Fields"));
  clear->setObjectName(CommandName(vor::command::kClearFields));
  connect(clear, &QAction::triggered, this, [this] { ClearFields(); });
  QAction* stuck = menuBar->addAction(QStringLiteral("&I'm Stuck"));
  stuck->setObjectName(CommandName(vor::command::kHelpThisWindow));
  connect(stuck, &QAction::triggered, this, [this] { vor::HelpWindow::Show(this, kHelpTopic); });
  auto* helpKey = new QAction(this);
  helpKey->setShortcut(QKeySequence(Qt::Key_F1));
  connect(helpKey, &QAction::triggered, stuck, &QAction::trigger);
  addAction(helpKey);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar);
  layout->addWidget(options);
  layout->addWidget(buttons);
  setMinimumWidth(fontMetrics().averageCharWidth() * 44);
  singleLevel_->setFocus();
}

CVor45Dialog::~CVor45Dialog() = default;

void CVor45Dialog::ClearFields() {
  // The two radios exclude each other only while one is checked; clearing both needs them apart.
  for (QRadioButton* radio : {singleLevel_, multipleLevels_}) {
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
  }
  summarizeBudgets_->setChecked(false);
  singleLevel_->setFocus();
}

void CVor45Dialog::accept() {
  if (!singleLevel_->isChecked() && !multipleLevels_->isChecked()) {
    InputErrorMessage(this, kTextOptionRequired);
    singleLevel_->setFocus();
    return;
  }
  if (ConfirmMessage(this, kTextConfirm, vor::MessageButtons::YesNo) != vor::kAnswerYes) return;
  SummarizeRequest request;
  request.option = multipleLevels_->isChecked() ? SummarizeOption::kMultipleLevels
                                                : SummarizeOption::kSingleLevel;
  request.summarizeBudgets = summarizeBudgets_->isChecked();
  request.activityName = activityName_;
  request.activityDate = today_;
  if (!SummarizeCategories(request, &document_, this)) {
    GeneralErrorMessage(this, kTextFailed, vor::MessageButtons::Ok);
    return;
  }
  done(1);
}

void CVor45Dialog::reject() { done(2); }
