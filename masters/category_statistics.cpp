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
#include <cstddef>

#include "masters/category_ids.h"
#include "masters/category_windows.h"
#include "masters/form_layout.h"
#include "masters/statistics_ids.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/record_text.h"
#include "voriobt.h"

namespace {

using namespace vor::category;
using namespace vor::form;

// The four totals, each set to an amount typed into the input box.
AdjustRow TotalRow(int command, size_t offset) {
  // The command number doubles as the id of its menu text, so a row needs only the command and the
  // place of its total in the record. Caption, prompt and input length are the same for all four
  // totals.
  return {.commandId = command,
          .menuText = command,
          .captionText = kTextAdjustCaption,
          .promptText = kTextAdjustPrompt,
          .inputLength = vor::statistics::kAmountInputLength,
          .field = AmountFieldAt(offset)};
}

// Each row ties one command to one CategoryRecord member through offsetof, so the rows follow the
// record when its layout changes. A command paired with the wrong member would still compile and
// would overwrite another total.
const AdjustRow kAdjustRows[] = {
    TotalRow(kAdjustThisMonth, offsetof(CategoryRecord, thisMonthTotal)),
    TotalRow(kAdjustLastMonth, offsetof(CategoryRecord, lastMonthTotal)),
    TotalRow(kAdjustThisYear, offsetof(CategoryRecord, thisYearTotal)),
    TotalRow(kAdjustLastYear, offsetof(CategoryRecord, lastYearTotal)),
};

// A display with room for widthChars characters.
QLineEdit* MakeSizedDisplay(QWidget* parent, int id, const QString& accessibleName, int widthChars,
                            bool number) {
  // The width is a minimum taken from the average character, not a limit on the text: 16
  // characters at an average of 7 pixels ask for 112 pixels, and the layout may give more.
  QLineEdit* edit = vor::form::MakeDisplay(parent, id, accessibleName, number);
  edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * widthChars);
  return edit;
}

// A display with its label in front, from column on in row of grid.
void AddLabelled(QGridLayout* grid, const QString& label, QLineEdit* display, int row, int column,
                 int columnSpan = 1) {
  // The label takes one cell and the display starts in the next, so a call uses columns column to
  // column + columnSpan. Column 0 with a span of 3 puts the label in column 0 and the display
  // across columns 1 to 3.
  grid->addWidget(BuddyLabel(label, display), row, column);
  grid->addWidget(display, row, column + 1, 1, columnSpan);
}

}  // namespace

CVor2Form::CVor2Form(CVorDoc& document, QWidget* parent)
    : StatisticsWindow(document, CategoryWindowSettings(vor::window::kCategoryStatistics), parent) {
  // The displays must exist before Open, because ShowFields and ClearFieldValues write through
  // members that are null until BuildLayout has set them. Open is called here and not left to the
  // base constructor, since virtual calls made during base construction would not reach this
  // class's overrides.
  BuildLayout();
  Open();
}

// The widget members are plain pointers that own nothing: the widgets are children of the window
// or of its group boxes, and Qt deletes them with it.
CVor2Form::~CVor2Form() = default;

void CVor2Form::BuildLayout() {
  // Loaded once because it serves twice, as the title of the group box and as the first part of
  // its fields' accessible names.
  const QString activityTitle = LoadText(kTextStatsActivityGroup, "Last Activity");
  // The latest activity's fields are named with their group: the window has a second "Name".
  auto activityName = [&activityTitle](int labelText, const char* fallback) {
    // With the fallback texts, the name field's label gives "Last Activity Na&me" before Plain is
    // applied, which sets it apart from the selector's "&Name".
    return Plain(activityTitle + QLatin1Char(' ') + LoadText(labelText, fallback));
  };
  // The selector already exists, made by the base class; here it only gets this window's id,
  // accessible name and width.
  Named(selector(), kStatsNameId, Plain(LoadText(kTextStatsNameLabel, "&Name")));
  selector()->setMinimumWidth(fontMetrics().averageCharWidth() * (kNameLength + 4));
  description_ = MakeSizedDisplay(this, kStatsDescriptionId,
                                  Plain(LoadText(kTextStatsDescriptionLabel, "Des&cription")),
                                  kDescriptionLength + 4, false);
  // The displays are created in reading order, and no setTabOrder call follows, so Qt's default
  // focus order, the order of creation, applies. Moving one of these statements can change that
  // order.
  thisMonth_ = MakeSizedDisplay(this, kStatsThisMonthId,
                                Plain(LoadText(kTextStatsThisMonthLabel, "&This Month")), 16, true);
  lastMonth_ = MakeSizedDisplay(this, kStatsLastMonthId,
                                Plain(LoadText(kTextStatsLastMonthLabel, "&Last Month")), 16, true);
  thisYear_ = MakeSizedDisplay(this, kStatsThisYearId,
                               Plain(LoadText(kTextStatsThisYearLabel, "This &Year")), 16, true);
  lastYear_ = MakeSizedDisplay(this, kStatsLastYearId,
                               Plain(LoadText(kTextStatsLastYearLabel, "La&st Year")), 16, true);
  // This display holds a name or, for a summary category, the text of its last summarization.
  activityName_ =
      MakeSizedDisplay(this, kStatsActivityNameId,
                       activityName(kTextStatsActivityNameLabel, "Na&me"), kNameLength + 4, false);
  activityAmount_ =
      MakeSizedDisplay(this, kStatsActivityAmountId,
                       activityName(kTextStatsActivityAmountLabel, "Am&ount"), 16, true);
  activityDate_ = MakeSizedDisplay(this, kStatsActivityDateId,
                                   activityName(kTextStatsActivityDateLabel, "&Date"), 12, false);
  activityCheck_ =
      MakeSizedDisplay(this, kStatsActivityCheckId,
                       activityName(kTextStatsActivityCheckLabel, "Chec&k #"), 12, false);
  cancel_ = MakeCancelButton();

  auto* select = new QGroupBox(LoadText(kTextStatsSelectGroup, "Select Category"), this);
  auto* selectLayout = new QFormLayout(select);
  // Each label text is loaded a second time here with its ampersand kept, since the visible label
  // needs the shortcut letter while the accessible name above went through Plain.
  selectLayout->addRow(BuddyLabel(LoadText(kTextStatsNameLabel, "&Name"), selector()), selector());
  selectLayout->addRow(
      BuddyLabel(LoadText(kTextStatsDescriptionLabel, "Des&cription"), description_), description_);

  auto* totals = new QGroupBox(LoadText(kTextStatsTotalsGroup, "Total Activity"), this);
  auto* totalsLayout = new QGridLayout(totals);
  // Two label and display pairs share each row: labels stand in columns 0 and 2, displays in
  // columns 1 and 3. Months fill row 0 and years row 1, with the current period on the left.
  AddLabelled(totalsLayout, LoadText(kTextStatsThisMonthLabel, "&This Month"), thisMonth_, 0, 0);
  AddLabelled(totalsLayout, LoadText(kTextStatsLastMonthLabel, "&Last Month"), lastMonth_, 0, 2);
  AddLabelled(totalsLayout, LoadText(kTextStatsThisYearLabel, "This &Year"), thisYear_, 1, 0);
  AddLabelled(totalsLayout, LoadText(kTextStatsLastYearLabel, "La&st Year"), lastYear_, 1, 2);
  // Only the display columns stretch, equally, so extra width goes to the amounts and the labels
  // keep their own width.
  totalsLayout->setColumnStretch(1, 1);
  totalsLayout->setColumnStretch(3, 1);

  auto* activity = new QGroupBox(activityTitle, this);
  auto* activityLayout = new QGridLayout(activity);
  // The span of 3 carries the name over columns 1 to 3, the full width of the two pairs in the row
  // below.
  AddLabelled(activityLayout, LoadText(kTextStatsActivityNameLabel, "Na&me"), activityName_, 0, 0,
              3);
  AddLabelled(activityLayout, LoadText(kTextStatsActivityAmountLabel, "Am&ount"), activityAmount_,
              1, 0);
  AddLabelled(activityLayout, LoadText(kTextStatsActivityDateLabel, "&Date"), activityDate_, 1, 2);
  AddLabelled(activityLayout, LoadText(kTextStatsActivityCheckLabel, "Chec&k #"), activityCheck_, 2,
              2);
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
  // Only the fields have a stretch factor, so a wider window widens the groups and leaves the
  // button column as it is.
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
  // The four activity displays are emptied first because the branches below fill all, some or none
  // of them. Without this, a category with no activity would keep showing the values of the one
  // shown before it.
  activityName_->clear();
  activityAmount_->clear();
  activityDate_->clear();
  activityCheck_->clear();
  if (category.summaryOnly != 0) {
    // A summary's latest activity is the last summarization: its text and day, no amount.
    activityName_->setText(FromRecordText(category.lastActivityName));
    // The amount is not tested on this branch, so a summary category shows its text and day even
    // when lastActivityAmount is zero.
    activityDate_->setText(FormatDate(category.lastActivityDate));
  } else if (!AmountIsZero(category.lastActivityAmount)) {
    // A nonzero amount is what marks an ordinary category as having a latest activity: 125.50
    // fills all four displays, while 0 leaves the whole group blank whatever the other members
    // hold.
    activityName_->setText(FromRecordText(category.lastActivityName));
    activityAmount_->setText(FormatAmount(category.lastActivityAmount));
    activityDate_->setText(FormatDate(category.lastActivityDate));
    activityCheck_->setText(
        FormatCheckKeyText(category.lastActivityBankId, category.lastActivityCheckNumber));
  }
}

// Covers the same nine displays that ShowFields fills, so a display added to one belongs in the
// other too. The selector is left alone.
void CVor2Form::ClearFieldValues() {
  for (QLineEdit* edit : {description_, thisMonth_, lastMonth_, thisYear_, lastYear_, activityName_,
                          activityAmount_, activityDate_, activityCheck_}) {
    edit->clear();
  }
}

// Either total is enough: early in a month thisMonthTotal can be 0 while thisYearTotal is 250,
// which counts as activity. The month is tested as well because the Adjust commands set each total
// on its own, so the year can be 0 while the month is not. Last month's and last year's totals
// play no part.
bool CVor2Form::HasActivity(const RecordBuffer& record) const {
  const CategoryRecord& category = record.as<CategoryRecord>();
  return !AmountIsZero(category.thisMonthTotal) || !AmountIsZero(category.thisYearTotal);
}

// ---- Commands -----------------------------------------------------------------------------------

std::span<const AdjustRow> CVor2Form::adjustRows() const { return kAdjustRows; }
