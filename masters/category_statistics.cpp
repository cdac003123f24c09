// The Category Statistics window: read-only totals and latest activity, and the Adjust commands.
#include "masters/category_statistics.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masters/category_ids.h"
#include "masters/category_windows.h"
#include "masters/form_layout.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/input_box.h"
#include "shell/messages.h"
#include "shell/presenter.h"
#include "shell/record_text.h"
#include "voriobt.h"

namespace {

using namespace vor::category;
using namespace vor::form;

// The total each Adjust command sets, with its menu text.
struct AdjustRow {
  int command;
  const char* menuText;
  Amount CategoryRecord::*field;
};
constexpr AdjustRow kAdjustRows[] = {
    {kAdjustThisMonth, "Total Activity &This Month", &CategoryRecord::thisMonthTotal},
    {kAdjustLastMonth, "Total Activity &Last Month", &CategoryRecord::lastMonthTotal},
    {kAdjustThisYear, "Total Activity This &Year", &CategoryRecord::thisYearTotal},
    {kAdjustLastYear, "Total Activity Last Y&ear", &CategoryRecord::lastYearTotal},
};

const AdjustRow* AdjustRowOf(int commandId) {
  for (const AdjustRow& row : kAdjustRows) {
    if (row.command == commandId) return &row;
  }
  return nullptr;
}

// A display with room for widthChars characters.
QLineEdit* MakeSizedDisplay(QWidget* parent, int id, const QString& accessibleName, int widthChars,
                            bool number) {
  QLineEdit* edit = vor::form::MakeDisplay(parent, id, accessibleName, number);
  edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * widthChars);
  return edit;
}

// A display with its label in front, from column on in row of grid.
void AddLabelled(QGridLayout* grid, const QString& label, QLineEdit* display, int row, int column,
                 int columnSpan = 1) {
  grid->addWidget(BuddyLabel(label, display), row, column);
  grid->addWidget(display, row, column + 1, 1, columnSpan);
}

}  // namespace

CVor2Form::CVor2Form(CVorDoc& document, QWidget* parent)
    : StatisticsWindow(document, CategoryWindowSettings(vor::window::kCategoryStatistics), parent) {
  BuildLayout();
  Open();
}

CVor2Form::~CVor2Form() = default;

void CVor2Form::BuildLayout() {
  Named(selector(), kStatsNameId, QStringLiteral("Name"));
  selector()->setMinimumWidth(fontMetrics().averageCharWidth() * (kNameLength + 4));
  description_ = MakeSizedDisplay(this, kStatsDescriptionId, QStringLiteral("Description"),
                                  kDescriptionLength + 4, false);
  thisMonth_ = MakeSizedDisplay(this, kStatsThisMonthId, QStringLiteral("This Month"), 16, true);
  lastMonth_ = MakeSizedDisplay(this, kStatsLastMonthId, QStringLiteral("Last Month"), 16, true);
  thisYear_ = MakeSizedDisplay(this, kStatsThisYearId, QStringLiteral("This Year"), 16, true);
  lastYear_ = MakeSizedDisplay(this, kStatsLastYearId, QStringLiteral("Last Year"), 16, true);
  activityName_ =
      MakeSizedDisplay(this, kStatsActivityNameId, QStringLiteral("Name"), kNameLength + 4, false);
  activityAmount_ =
      MakeSizedDisplay(this, kStatsActivityAmountId, QStringLiteral("Amount"), 16, true);
  activityDate_ = MakeSizedDisplay(this, kStatsActivityDateId, QStringLiteral("Date"), 12, false);
  activityCheck_ =
      MakeSizedDisplay(this, kStatsActivityCheckId, QStringLiteral("Check #"), 12, false);
  cancel_ = MakeCancelButton();

  auto* select = new QGroupBox(QStringLiteral("Select Category"), this);
  auto* selectLayout = new QFormLayout(select);
  selectLayout->addRow(BuddyLabel(QStringLiteral("&Name"), selector()), selector());
  selectLayout->addRow(BuddyLabel(QStringLiteral("Description"), description_), description_);

  auto* totals = new QGroupBox(QStringLiteral("Total Activity"), this);
  auto* totalsLayout = new QGridLayout(totals);
  AddLabelled(totalsLayout, QStringLiteral("This Month"), thisMonth_, 0, 0);
  AddLabelled(totalsLayout, QStringLiteral("Last Month"), lastMonth_, 0, 2);
  AddLabelled(totalsLayout, QStringLiteral("This Year"), thisYear_, 1, 0);
  AddLabelled(totalsLayout, QStringLiteral("Last Year"), lastYear_, 1, 2);
  totalsLayout->setColumnStretch(1, 1);
  totalsLayout->setColumnStretch(3, 1);

  auto* activity = new QGroupBox(QStringLiteral("Last Activity"), this);
  auto* activityLayout = new QGridLayout(activity);
  AddLabelled(activityLayout, QStringLiteral("Name"), activityName_, 0, 0, 3);
  AddLabelled(activityLayout, QStringLiteral("Amount"), activityAmount_, 1, 0);
  AddLabelled(activityLayout, QStringLiteral("Date"), activityDate_, 1, 2);
  AddLabelled(activityLayout, QStringLiteral("Check #"), activityCheck_, 2, 2);
  activityLayout->setColumnStretch(1, 1);
  activityLayout->setColumnStretch(3, 1);

  // Cancel heads a column on the right, as in the other master-file windows.
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cancel_);
  buttons->addStretch();

  auto* fields = new QVBoxLayout;
  fields->addWidget(select);
  fields->addWidget(totals);
  fields->addWidget(activity);
  fields->addStretch();

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);
}

// ---- Fields -------------------------------------------------------------------------------------

void CVor2Form::ShowFields(const RecordBuffer& record) {
  const CategoryRecord& category = record.as<CategoryRecord>();
  description_->setText(FromRecordText(category.description));
  thisMonth_->setText(FormatAmount(category.thisMonthTotal));
  lastMonth_->setText(FormatAmount(category.lastMonthTotal));
  thisYear_->setText(FormatAmount(category.thisYearTotal));
  lastYear_->setText(FormatAmount(category.lastYearTotal));
  activityName_->clear();
  activityAmount_->clear();
  activityDate_->clear();
  activityCheck_->clear();
  if (category.summaryOnly != 0) {
    // A summary's latest activity is the last summarization: its text and day, no amount.
    activityName_->setText(FromRecordText(category.lastActivityName));
    activityDate_->setText(FormatDate(category.lastActivityDate));
  } else if (!AmountIsZero(category.lastActivityAmount)) {
    activityName_->setText(FromRecordText(category.lastActivityName));
    activityAmount_->setText(FormatAmount(category.lastActivityAmount));
    activityDate_->setText(FormatDate(category.lastActivityDate));
    activityCheck_->setText(
        FormatCheckKeyText(category.lastActivityBankId, category.lastActivityCheckNumber));
  }
}

void CVor2Form::ClearFieldValues() {
  for (QLineEdit* edit : {description_, thisMonth_, lastMonth_, thisYear_, lastYear_, activityName_,
                          activityAmount_, activityDate_, activityCheck_}) {
    edit->clear();
  }
}

bool CVor2Form::HasActivity(const RecordBuffer& record) const {
  const CategoryRecord& category = record.as<CategoryRecord>();
  return !AmountIsZero(category.thisMonthTotal) || !AmountIsZero(category.thisYearTotal);
}

// ---- Adjusting ----------------------------------------------------------------------------------

void CVor2Form::Adjust(int commandId) {
  const AdjustRow* row = AdjustRowOf(commandId);
  if (row == nullptr || !canUpdate()) return;
  RecordBuffer record;
  if (!LockShownForChange(record)) return;
  Amount& field = record.as<CategoryRecord>().*(row->field);
  QString typed = FormatAmount(field);
  double value = 0;
  for (;;) {
    if (InputBox(this, kTextAdjustCaption, kTextAdjustPrompt, &typed, kAdjustInputLength) !=
        vor::kAnswerOk) {
      UnlockRecord(record);
      return;
    }
    if (ParseAmount(typed, &value)) break;
    InputErrorMessage(this, vor::text::kInvalidAmount);
  }
  field = RoundToCent(value);
  UpdateLockedRecord(record);
}

// ---- Commands -----------------------------------------------------------------------------------

bool CVor2Form::IsAdjustCommand(int commandId) const { return AdjustRowOf(commandId) != nullptr; }

std::vector<CVorView::Menu> CVor2Form::windowMenus() const {
  std::vector<Menu> menus = RecordWindow::windowMenus();
  Menu adjust;
  adjust.title = QStringLiteral("&Adjust");
  for (const AdjustRow& row : kAdjustRows) {
    adjust.items.push_back({row.command, QString::fromLatin1(row.menuText), {}});
  }
  menus.push_back(adjust);
  return menus;
}
