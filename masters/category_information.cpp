// The Category Information window: its fields, validations, buttons and the no-category option.
#include "masters/category_information.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "maintenance/category_summarization.h"
#include "masters/category_ids.h"
#include "masters/category_windows.h"
#include "masters/form_layout.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "shell/settings.h"
#include "voriobt.h"

namespace {

using namespace vor::category;
using namespace vor::form;

// True for text that is empty or only spaces. ValidateFields asks this before parsing, so a
// numeric field left blank counts as 0 instead of being refused.
bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }

}  // namespace

// The widgets have to exist before Open() runs, because ShowFields and ClearFieldValues use their
// pointers without a null check. Both calls also belong in this constructor body rather than in
// the base constructor, where virtual calls would not yet reach this class's overrides.
CVor1Form::CVor1Form(CVorDoc& document, QWidget* parent)
    : RecordWindow(document, CategoryWindowSettings(vor::window::kCategoryInformation), parent) {
  BuildLayout();
  Open();
}

CVor1Form::~CVor1Form() = default;

// Works in stages: create the controls, connect and register them, put them into group boxes, then
// set the tab order. Controls are created with this window as parent and are owned by Qt's parent
// tree, so nothing here is deleted by hand.
void CVor1Form::BuildLayout() {
  const QString nameLabel = LoadText(kTextNameLabel, "&Name");
  Named(selector(), kNameId, Plain(nameLabel));
  // Room for the longest name plus a margin: 30 + 4 = 34 average characters.
  selector()->setMinimumWidth(fontMetrics().averageCharWidth() * (kNameLength + 4));
  const QString descriptionLabel = LoadText(kTextDescriptionLabel, "&Description");
  description_ = MakeEdit(this, kDescriptionId, descriptionLabel, kDescriptionLength);
  description_->setMinimumWidth(fontMetrics().averageCharWidth() * (kDescriptionLength + 4));

  const QString incomeLabel = LoadText(kTextIncomeLabel, "&Income");
  const QString expenseLabel = LoadText(kTextExpenseLabel, "E&xpense");
  const QString taxLabel = LoadText(kTextTaxDeductibleLabel, "&Tax Deductable");
  // The two radio buttons exclude each other through Qt's auto-exclusive rule, which works among
  // siblings. The layout below moves both into the same group box, so they stay siblings; placing
  // them in different boxes would let both be checked.
  income_ = Named(new QRadioButton(incomeLabel, this), kIncomeId, Plain(incomeLabel));
  expense_ = Named(new QRadioButton(expenseLabel, this), kExpenseId, Plain(expenseLabel));
  // A check box is independent of the radio buttons, so income together with tax deductible can be
  // entered here; ValidateFields refuses that pair.
  taxDeductible_ = Named(new QCheckBox(taxLabel, this), kTaxDeductibleId, Plain(taxLabel));

  const QString monthlyLabel = LoadText(kTextMonthlyLabel, "&Monthly");
  const QString yearlyLabel = LoadText(kTextYearlyLabel, "&Yearly");
  monthlyBudget_ = MakeEdit(this, kMonthlyBudgetId, monthlyLabel, kBudgetLength);
  yearlyBudget_ = MakeEdit(this, kYearlyBudgetId, yearlyLabel, kBudgetLength);
  for (QLineEdit* amount : {monthlyBudget_, yearlyBudget_}) {
    amount->setAlignment(Qt::AlignRight);
    amount->setMaximumWidth(fontMetrics().averageCharWidth() * (kBudgetLength + 6));
  }
  const QString levelLabel = LoadText(kTextLevelLabel, "&Level");
  level_ = MakeEdit(this, kLevelId, levelLabel, kLevelLength);
  level_->setAlignment(Qt::AlignRight);
  level_->setMaximumWidth(fontMetrics().averageCharWidth() * (kLevelLength + 6));
  const QString summaryLabel = LoadText(kTextSummaryOnlyLabel, "Summa&ry Only");
  summaryOnly_ = Named(new QCheckBox(summaryLabel, this), kSummaryOnlyId, Plain(summaryLabel));

  ok_ = MakeOkButton();
  cancel_ = MakeCancelButton();
  const QString showStatsText = LoadText(kTextShowStatsButton, "Show &Stats...");
  const QString summarizeText = LoadText(kTextSummarizeButton, "S&ummarize...");
  showStats_ = Named(new QPushButton(showStatsText, this), kShowStatsId, Plain(showStatsText));
  summarize_ = Named(new QPushButton(summarizeText, this), kSummarizeId, Plain(summarizeText));
  // In a dialog, Qt lets an auto-default button take over the Enter key when it has the focus.
  // Switching this off keeps these two buttons out of that role.
  showStats_->setAutoDefault(false);
  summarize_->setAutoDefault(false);
  connect(showStats_, &QPushButton::clicked, this, [this] { ShowStats(); });
  connect(summarize_, &QPushButton::clicked, this, [this] { Summarize(); });
  // Show Stats is left out because it only opens another window. Summarize() also checks
  // canUpdate() itself.
  AddUpdateButton(summarize_);

  // These two loops cover the controls that CopyFieldsInto reads. A field added to the record
  // needs an entry here as well as in ShowFields, ClearFieldValues and CopyFieldsInto.
  for (QLineEdit* edit : {description_, monthlyBudget_, yearlyBudget_, level_}) WatchField(edit);
  // The list type is spelled out because radio buttons and check boxes are different pointer
  // types, from which a plain braced list could not deduce a common one.
  for (QAbstractButton* button :
       std::initializer_list<QAbstractButton*>{income_, expense_, taxDeductible_, summaryOnly_}) {
    WatchField(button);
  }

  auto* required = new QGroupBox(LoadText(kTextRequiredGroup, "Required Fields"), this);
  auto* requiredLayout = new QFormLayout(required);
  requiredLayout->addRow(BuddyLabel(nameLabel, selector()), selector());
  requiredLayout->addRow(BuddyLabel(descriptionLabel, description_), description_);

  auto* type = new QGroupBox(LoadText(kTextTypeGroup, "Category Type"), this);
  auto* typeLayout = new QVBoxLayout(type);
  typeLayout->addWidget(income_);
  typeLayout->addWidget(expense_);
  typeLayout->addWidget(taxDeductible_);
  typeLayout->addStretch();

  auto* budget = new QGroupBox(LoadText(kTextBudgetGroup, "Budget "), this);
  auto* budgetLayout = new QFormLayout(budget);
  budgetLayout->addRow(BuddyLabel(monthlyLabel, monthlyBudget_), monthlyBudget_);
  budgetLayout->addRow(BuddyLabel(yearlyLabel, yearlyBudget_), yearlyBudget_);

  auto* summarization =
      new QGroupBox(LoadText(kTextSummarizationGroup, "Report Summarization"), this);
  auto* summarizationLayout = new QFormLayout(summarization);
  summarizationLayout->addRow(BuddyLabel(levelLabel, level_), level_);
  summarizationLayout->addRow(summaryOnly_);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addSpacing(fontMetrics().height());
  buttons->addWidget(showStats_);
  buttons->addWidget(summarize_);
  buttons->addStretch();

  // Columns 0 and 1 hold the required fields above budget and summarization; the type box and the
  // buttons each span both rows beside them. Only the first two columns stretch, so extra width
  // goes to the entry fields.
  auto* grid = new QGridLayout(this);
  grid->addWidget(required, 0, 0, 1, 2);
  grid->addWidget(type, 0, 2, 2, 1);
  grid->addWidget(budget, 1, 0);
  grid->addWidget(summarization, 1, 1);
  grid->addLayout(buttons, 0, 3, 2, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  // Each call places its second widget directly after its first, so the calls have to run as one
  // chain from the selector to the last button. To insert a control, split the link at that place
  // into two.
  setTabOrder(selector(), description_);
  setTabOrder(description_, income_);
  setTabOrder(income_, expense_);
  setTabOrder(expense_, taxDeductible_);
  setTabOrder(taxDeductible_, monthlyBudget_);
  setTabOrder(monthlyBudget_, yearlyBudget_);
  setTabOrder(yearlyBudget_, level_);
  setTabOrder(level_, summaryOnly_);
  setTabOrder(summaryOnly_, ok_);
  setTabOrder(ok_, cancel_);
  setTabOrder(cancel_, showStats_);
  setTabOrder(showStats_, summarize_);
}

// ---- Fields -------------------------------------------------------------------------------------

void CVor1Form::ShowFields(const RecordBuffer& record) {
  const CategoryRecord& category = record.as<CategoryRecord>();
  description_->setText(FromRecordText(category.description));
  // Only 1 shows as income; every other stored value shows as expense. A record holding 0, for
  // example, appears as expense and gets 2 once CopyFieldsInto writes it.
  if (category.categoryType == 1) {
    income_->setChecked(true);
  } else {
    expense_->setChecked(true);
  }
  taxDeductible_->setChecked(category.taxDeductible != 0);
  monthlyBudget_->setText(FormatAmount(category.monthlyBudget));
  yearlyBudget_->setText(FormatAmount(category.yearlyBudget));
  level_->setText(FormatSmallNumber(category.summaryLevel));
  summaryOnly_->setChecked(category.summaryOnly != 0);
}

// Expense is the starting type of an empty form. It is set by checking it, since unchecking the
// checked button of an exclusive pair has no effect in Qt.
void CVor1Form::ClearFieldValues() {
  description_->clear();
  expense_->setChecked(true);
  taxDeductible_->setChecked(false);
  monthlyBudget_->clear();
  yearlyBudget_->clear();
  level_->clear();
  summaryOnly_->setChecked(false);
}

// Checks run from top to bottom and stop at the first failure, with a message and the focus on the
// field concerned. The parsed numbers are left in monthlyValue_, yearlyValue_ and levelValue_,
// where CopyFieldsInto picks them up, so this must have returned true before that method is used.
bool CVor1Form::ValidateFields() {
  // Returns false in every case, so a failing check can report, move the focus and leave in one
  // statement.
  auto refuse = [this](int textNumber, QWidget* field) {
    InputErrorMessage(this, textNumber);
    field->setFocus();
    return false;
  };
  const QString name = SelectorText();
  if (name.isEmpty()) return refuse(kTextNameRequired, selector());
  // A name other than the shown one that a record already holds would be saved over that record
  // instead of making a new category.
  if (name != shownKeyText() && KeyExists(name)) return refuse(kTextNameUsed, selector());
  if (!income_->isChecked() && !expense_->isChecked()) return refuse(kTextTypeRequired, income_);
  if (income_->isChecked() && taxDeductible_->isChecked()) {
    return refuse(kTextIncomeNotTax, taxDeductible_);
  }
  struct AmountField {
    QLineEdit* edit;
    double* value;
    int error;
  };
  for (const AmountField& field :
       {AmountField{monthlyBudget_, &monthlyValue_, kTextBadMonthlyBudget},
        AmountField{yearlyBudget_, &yearlyValue_, kTextBadYearlyBudget}}) {
    // Stays 0 when the field is blank, because the && then skips the parser. The budgets are
    // therefore optional, and a blank one is stored as 0.
    double value = 0;
    if (!IsBlank(field.edit->text()) && !ParseAmount(field.edit->text(), &value)) {
      return refuse(field.error, field.edit);
    }
    *field.value = value;
    // Puts the accepted value back in standard form, so the user sees what will be stored. If the
    // yearly budget is refused, the monthly one has already been rewritten and its member set.
    field.edit->setText(FormatAmount(value));
  }
  // Same rule as for the budgets: a blank level becomes 0, and only text that is present has to
  // parse.
  int16_t level = 0;
  if (!IsBlank(level_->text()) && !ParseSmallNumber(level_->text(), &level)) {
    return refuse(kTextBadLevel, level_);
  }
  levelValue_ = level;
  level_->setText(FormatSmallNumber(level));
  return true;
}

// Takes the numbers from the members set by ValidateFields, not from the edit texts. The name and
// the statistics are not touched here, so saving an edited category keeps its totals and last
// activity.
void CVor1Form::CopyFieldsInto(RecordBuffer& record) {
  CategoryRecord& category = record.as<CategoryRecord>();
  ToRecordText(description_->text(), category.description);
  // 1 is income and 2 is expense, matching the test in ShowFields.
  category.categoryType = income_->isChecked() ? 1 : 2;
  category.taxDeductible = taxDeductible_->isChecked() ? 1 : 0;
  category.monthlyBudget = monthlyValue_;
  category.yearlyBudget = yearlyValue_;
  category.summaryLevel = levelValue_;
  category.summaryOnly = summaryOnly_->isChecked() ? 1 : 0;
}

void CVor1Form::InitNewRecord(RecordBuffer& record) {
  // A new category starts with no statistics and no latest activity.
  CategoryRecord& category = record.as<CategoryRecord>();
  category.thisMonthTotal = 0;
  category.lastMonthTotal = 0;
  category.thisYearTotal = 0;
  category.lastYearTotal = 0;
  // Clears the whole array, not just its first character, so no bytes from earlier buffer contents
  // stay behind the terminator.
  std::fill(std::begin(category.lastActivityName), std::end(category.lastActivityName), '\0');
  category.lastActivityAmount = 0;
  category.lastActivityDate = 0;
  category.lastActivityBankId = 0;
  category.lastActivityCheckNumber = 0;
}

// Only the current month and year count. A category with 500 in lastYearTotal but zero in both
// current totals has no activity by this test, whatever its last activity fields hold.
bool CVor1Form::HasActivity(const RecordBuffer& record) const {
  const CategoryRecord& category = record.as<CategoryRecord>();
  return !AmountIsZero(category.thisMonthTotal) || !AmountIsZero(category.thisYearTotal);
}

// ---- Buttons and commands -----------------------------------------------------------------------

void CVor1Form::ShowStats() {
  // A combo box reports -1 when no entry is current, and then there is no category to show
  // statistics for.
  if (selector()->currentIndex() < 0) {
    InputErrorMessage(this, kTextNothingSelected);
    selector()->setFocus();
    return;
  }
  // The statistics window opens on the document's current category, the one shown here.
  document().OpenOrActivateWindow(vor::window::kCategoryStatistics);
}

// Runs the dialog modally: exec() returns only when it is closed, so the local object lives long
// enough.
void CVor1Form::Summarize() {
  if (!canUpdate()) return;
  CVor45Dialog dialog(document(), this);
  dialog.exec();
}

// Flips the stored option, then tells the document's other windows, then has the menu state
// refreshed. The setting itself is the only state; this window keeps no copy.
void CVor1Form::ToggleAllowNoCategory() {
  if (!canUpdate()) return;
  const int stored = ReadSettingInt(vor::setting::kNoCategory, vor::setting::kDefaultNoCategory);
  // Any nonzero value counts as on: 0 becomes 1, while 1 or 5 becomes 0.
  const int allowed = stored == 0 ? 1 : 0;
  // Leaving before the broadcast when the write fails keeps the other windows from acting on a
  // change that was not stored.
  if (!WriteSettingInt(vor::setting::kNoCategory, allowed)) return;
  CVorDocCatHint hint;
  hint.sender = senderNumber();
  ToRecordText(LoadText(vor::text::kNoCategory, "No Category"), hint.name);
  document().Broadcast(this, allowed != 0 ? vor::hint::kNoCategoryOn : vor::hint::kNoCategoryOff,
                       hint);
  // commandChecked reads the setting again, so the signal has to come after the write for the
  // check mark to show the new state.
  emit commandStateChanged();
}

// This and the command methods below deal with the one command of this window's own. Handling,
// enabling and running pass other commands on to RecordWindow, which keeps the shared record
// commands working.
bool CVor1Form::handlesCommand(int commandId) const {
  return commandId == kAllowNoCategoryCommand || RecordWindow::handlesCommand(commandId);
}

bool CVor1Form::commandEnabled(int commandId) const {
  if (commandId == kAllowNoCategoryCommand) return canUpdate();
  return RecordWindow::commandEnabled(commandId);
}

// Reads the setting on each call with the same default as ToggleAllowNoCategory, so the check mark
// and the toggle agree even before a value has been stored.
bool CVor1Form::commandChecked(int commandId) const {
  if (commandId != kAllowNoCategoryCommand) return false;
  return ReadSettingInt(vor::setting::kNoCategory, vor::setting::kDefaultNoCategory) != 0;
}

void CVor1Form::onCommand(int commandId) {
  if (commandId == kAllowNoCategoryCommand) {
    ToggleAllowNoCategory();
    return;
  }
  RecordWindow::onCommand(commandId);
}

// Starts from the base menus and appends Options, so the shared menus keep their places in front
// of it.
std::vector<CVorView::Menu> CVor1Form::windowMenus() const {
  std::vector<Menu> menus = RecordWindow::windowMenus();
  Menu options;
  options.title = LoadText(kTextOptionsMenu, "&Options");
  options.items.push_back(
      {kAllowNoCategoryCommand, LoadText(kTextAllowNoCategoryMenu, "&Allow No Category"), {}});
  menus.push_back(options);
  return menus;
}
