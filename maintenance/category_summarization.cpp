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
#include "resources/commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/dialog_buttons.h"
#include "shell/help_window.h"
#include "shell/messages.h"
#include "shell/presenter.h"

namespace {

using namespace vor::summarization;

using vor::CommandName;
using vor::Named;
using vor::Plain;
using vor::command::CommandWords;

}  // namespace

// Takes the document by reference and hands its address to each run, so the document must outlive
// the dialog. The controls are created with this dialog as parent; Qt deletes them with it, and
// the raw pointer members own nothing.
CVor45Dialog::CVor45Dialog(CVorDoc& document, QWidget* owner)
    : QDialog(owner),
      document_(document),
      today_(TodayDayNumber()),
      activityName_(LoadText(kTextActivityName)) {
  setObjectName(QStringLiteral("d%1").arg(vor::window::kCategorySummarization));
  setWindowTitle(LoadText(vor::window::kCategorySummarization));

  // A control's label is the text of its id; its accessible name the label's words alone.
  auto labelled = [](auto* control, int id) {
    control->setText(LoadText(id));
    return Named(control, id, Plain(control->text()).trimmed());
  };
  singleLevel_ = labelled(new QRadioButton(this), kSingleLevelId);
  multipleLevels_ = labelled(new QRadioButton(this), kMultipleLevelsId);
  summarizeBudgets_ = labelled(new QCheckBox(this), kSummarizeBudgetsId);
  singleLevel_->setChecked(true);
  summarizeBudgets_->setChecked(true);

  QDialogButtonBox* buttons = MakeOkCancelButtons(this, &ok_, &cancel_);

  auto* options = new QGroupBox(LoadText(vor::text::kSummarizationOptionsGroup), this);
  auto* optionsLayout = new QVBoxLayout(options);
  // Adding the radios to this layout makes the group box their parent. Auto-exclusion works among
  // siblings, so both radios have to stay under the same parent.
  optionsLayout->addWidget(singleLevel_);
  optionsLayout->addWidget(multipleLevels_);
  optionsLayout->addSpacing(fontMetrics().height() / 2);
  optionsLayout->addWidget(summarizeBudgets_);

  // The dialog's own menu ("VOR45MENU"): two commands right on the bar.
  auto* menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("VOR45MENU"));
  QAction* clear = menuBar->addAction(CommandWords(vor::command::kClearFields));
  clear->setObjectName(CommandName(vor::command::kClearFields));
  connect(clear, &QAction::triggered, this, [this] { ClearFields(); });
  QAction* stuck = menuBar->addAction(CommandWords(vor::command::kHelpThisWindow));
  stuck->setObjectName(CommandName(vor::command::kHelpThisWindow));
  connect(stuck, &QAction::triggered, this, [this] { vor::HelpWindow::Show(this, kHelpTopic); });
  // The help keys sit on an action of their own that triggers the menu command, so key and menu
  // end in one handler. Without addAction below, the shortcuts would belong to no widget and never
  // fire.
  auto* helpKey = new QAction(this);
  helpKey->setShortcuts(vor::command::CommandKeys(vor::command::kHelpThisWindow));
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
    // Qt ignores setChecked(false) on the checked button of an exclusive set, so exclusion must be
    // off first. Turning it on again lets the next pick uncheck the other radio.
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
  }
  summarizeBudgets_->setChecked(false);
  singleLevel_->setFocus();
}

// Replaces QDialog::accept without calling it, so each early return leaves the dialog open with
// the user's choices intact.
void CVor45Dialog::accept() {
  if (!singleLevel_->isChecked() && !multipleLevels_->isChecked()) {
    InputErrorMessage(this, kTextOptionRequired);
    singleLevel_->setFocus();
    return;
  }
  if (ConfirmMessage(this, kTextConfirm, vor::MessageButtons::YesNo) != vor::kAnswerYes) return;
  SummarizeRequest request;
  // The check above guarantees that one radio is set, so "not multiple" here can only mean single
  // level.
  request.option = multipleLevels_->isChecked() ? SummarizeOption::kMultipleLevels
                                                : SummarizeOption::kSingleLevel;
  request.summarizeBudgets = summarizeBudgets_->isChecked();
  request.activityName = activityName_;
  // The date was read at construction: a dialog opened on day 100 and confirmed after midnight
  // still passes 100.
  request.activityDate = today_;
  if (!SummarizeCategories(request, &document_, this)) {
    GeneralErrorMessage(this, kTextFailed, vor::MessageButtons::Ok);
    return;
  }
  // 1 equals QDialog::Accepted, so callers of exec() may compare with either.
  done(1);
}

// Escape and closing the window also arrive here. The result 2 differs from QDialog::Rejected,
// which is 0, so a caller must not test for that.
void CVor45Dialog::reject() { done(2); }
