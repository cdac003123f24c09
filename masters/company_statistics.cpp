// The Company Statistics window: a company's running totals shown read-only, and the Adjust
// commands that overwrite one of them by hand.
#include "masters/company_statistics.h"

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
#include <initializer_list>
#include <utility>

#include "masters/company_ids.h"
#include "masters/company_windows.h"
#include "masters/form_layout.h"
#include "masters/statistics_ids.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "voriobt.h"

namespace {

namespace ids = vor::company_statistics;
namespace stats = vor::statistics;

// One Adjust command: its field and the kind of value typed for it, in one of the three
// submenus.
AdjustRow Row(int command, int submenu, int caption, int prompt, int inputLength,
              AdjustField field) {
  // commandId and menuText get the same number, so each Adjust command needs a string resource
  // under its own id. The initializers must stay in the order in which AdjustRow declares its
  // members.
  return {.commandId = command,
          .menuText = command,
          .submenuText = submenu,
          .captionText = caption,
          .promptText = prompt,
          .inputLength = inputLength,
          .field = std::move(field)};
}

// Each row ties a command to a place in CompanyRecord, so a new Adjust command needs a row and no
// code of its own in this file. An offset carries no type: the helper (amount, date or count) must
// match the member, as must the prompt and the input length, because the compiler does not check
// it. The last activity has no rows, so it is shown but cannot be adjusted.
const AdjustRow kAdjustRows[] = {
    Row(ids::kAdjustThisMonth, ids::kTextStatisticsSubmenu, ids::kStatisticsCaption,
        ids::kTotalPrompt, stats::kAmountInputLength,
        AmountFieldAt(offsetof(CompanyRecord, thisMonthTotal))),
    Row(ids::kAdjustLastMonth, ids::kTextStatisticsSubmenu, ids::kStatisticsCaption,
        ids::kTotalPrompt, stats::kAmountInputLength,
        AmountFieldAt(offsetof(CompanyRecord, lastMonthTotal))),
    Row(ids::kAdjustThisYear, ids::kTextStatisticsSubmenu, ids::kStatisticsCaption,
        ids::kTotalPrompt, stats::kAmountInputLength,
        AmountFieldAt(offsetof(CompanyRecord, thisYearTotal))),
    Row(ids::kAdjustLastYear, ids::kTextStatisticsSubmenu, ids::kStatisticsCaption,
        ids::kTotalPrompt, stats::kAmountInputLength,
        AmountFieldAt(offsetof(CompanyRecord, lastYearTotal))),
    Row(ids::kAdjustCurrentDueAmount, ids::kTextCurrentDueSubmenu, ids::kCurrentDueCaption,
        ids::kCurrentDueAmountPrompt, stats::kAmountInputLength,
        AmountFieldAt(offsetof(CompanyRecord, currentDueAmount))),
    Row(ids::kAdjustCurrentDueDate, ids::kTextCurrentDueSubmenu, ids::kCurrentDueCaption,
        ids::kCurrentDueDatePrompt, stats::kDateInputLength,
        DateFieldAt(offsetof(CompanyRecord, currentDueDate))),
    Row(ids::kAdjustCurrentDueCount, ids::kTextCurrentDueSubmenu, ids::kCurrentDueCaption,
        ids::kCurrentDueCountPrompt, stats::kCountInputLength,
        CountFieldAt(offsetof(CompanyRecord, currentDueCount))),
    Row(ids::kAdjustDisputedAmount, ids::kTextDisputedSubmenu, ids::kDisputedCaption,
        ids::kDisputedAmountPrompt, stats::kAmountInputLength,
        AmountFieldAt(offsetof(CompanyRecord, disputedAmount))),
    Row(ids::kAdjustDisputedDate, ids::kTextDisputedSubmenu, ids::kDisputedCaption,
        ids::kDisputedDatePrompt, stats::kDateInputLength,
        DateFieldAt(offsetof(CompanyRecord, disputedDate))),
    Row(ids::kAdjustDisputedCount, ids::kTextDisputedSubmenu, ids::kDisputedCaption,
        ids::kDisputedCountPrompt, stats::kCountInputLength,
        CountFieldAt(offsetof(CompanyRecord, disputedCount))),
};

// Sets the width and alignment of a display only. ShowFields chooses the formatting itself, so
// changing a kind does not change the text shown.
enum class ValueKind { kAmount, kDate, kCount };

// Characters each kind of display must have room for: "-9,999,999.99", "07/04/1993", "9999",
// "99-999999".
int DisplayWidth(ValueKind kind) {
  // Each width is the longest sample above plus one: "-9,999,999.99" has 13 characters and gets
  // 14, the date has 10 and gets 11. Counts leave the switch for the final return, whose 10 also
  // fits the nine characters of a check number such as "99-999999".
  switch (kind) {
    case ValueKind::kAmount:
      return 14;
    case ValueKind::kDate:
      return 11;
    case ValueKind::kCount:
      break;
  }
  return 10;
}

// One display of a group: its control, label text and kind.
struct Field {
  // The id is given to the control and is also its key in displays_, so it must be unique in the
  // window.
  int id;
  int labelText;
  const char* fallback;
  ValueKind kind;
};

}  // namespace

// Builds the displays group by group and calls Open last. ShowFields reaches them through
// displays_, so each of them must be registered before a company can be shown.
CVor5Form::CVor5Form(CVorDoc& document, QWidget* parent)
    : StatisticsWindow(document, CompanyWindowSettings(vor::window::kCompanyStatistics), parent) {
  using vor::form::BuddyLabel;
  using vor::form::Plain;
  const QString nameText = LoadText(ids::kTextNameLabel, "&Name");
  // The list of names is the selector that the base class provides, named and sized here for this
  // window.
  QComboBox* name = vor::form::Named(selector(), ids::kName, Plain(nameText));
  name->setMinimumWidth(name->fontMetrics().averageCharWidth() * 31 + 40);

  // Every statistic is a read-only display; amounts and counts line up on the right. A display of
  // a bill group is named with its group ("Current Due Amount"): the groups share their labels.
  auto display = [this](const Field& field, QWidget* group, const QString& groupTitle,
                        QLabel** label) {
    const QString labelText = LoadText(field.labelText, field.fallback);
    // The four totals pass an empty title, since their labels are already distinct. For a bill
    // group, "Current Due" and "A&mount" are joined first and then go through Plain together.
    const QString accessibleName =
        groupTitle.isEmpty() ? Plain(labelText) : Plain(groupTitle + QLatin1Char(' ') + labelText);
    QLineEdit* edit =
        vor::form::MakeDisplay(this, field.id, accessibleName, field.kind != ValueKind::kDate);
    // Characters become pixels through the average character width, plus 12 to spare: an amount in
    // a font averaging 7 pixels gets 7 * 14 + 12 = 110.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * DisplayWidth(field.kind) + 12);
    *label = BuddyLabel(labelText, edit, group);
    // This entry is what lets ShowFields and ClearFieldValues find the display. A second field
    // with the same id would replace the first, which would then no longer be filled or cleared.
    displays_[field.id] = edit;
    return edit;
  };

  auto* select = new QGroupBox(LoadText(ids::kTextSelectGroup, "Select Company"), this);
  auto* selectLayout = new QHBoxLayout(select);
  selectLayout->addWidget(BuddyLabel(nameText, name, select));
  selectLayout->addWidget(name, 1);

  auto* totals = new QGroupBox(LoadText(ids::kTextTotalsGroup, "Total Payments"), this);
  auto* totalsGrid = new QGridLayout(totals);
  struct Total {
    Field field;
    int row;
    int column;
  };
  // Row and column give the place of the label, and the display goes one column to its right. Last
  // Year at row 1, column 2 therefore has its label in column 2 and its figure in column 3. Column
  // 4 stays empty to take the spare width.
  for (const Total& total :
       {Total{{ids::kThisMonth, ids::kTextThisMonthLabel, "Th&is Month", ValueKind::kAmount}, 0, 0},
        Total{{ids::kLastMonth, ids::kTextLastMonthLabel, "&Last Month", ValueKind::kAmount}, 0, 2},
        Total{{ids::kThisYear, ids::kTextThisYearLabel, "This &Year", ValueKind::kAmount}, 1, 0},
        Total{{ids::kLastYear, ids::kTextLastYearLabel, "Last Yea&r", ValueKind::kAmount}, 1, 2}}) {
    QLabel* label = nullptr;
    QLineEdit* edit = display(total.field, totals, QString(), &label);
    totalsGrid->addWidget(label, total.row, total.column);
    totalsGrid->addWidget(edit, total.row, total.column + 1);
  }
  // The totals keep the width of their figures; the groups below set the window's width.
  totalsGrid->setColumnStretch(4, 1);
  totalsGrid->setHorizontalSpacing(12);

  // The three groups of one bill or payment each: amount, date and a count or check.
  auto group = [&](int titleText, const char* fallback, std::initializer_list<Field> fields) {
    // The title is used twice: on the box, and in the accessible name of each display inside it.
    const QString title = LoadText(titleText, fallback);
    auto* box = new QGroupBox(title, this);
    auto* form = new QFormLayout(box);
    // Lets the displays widen with their box; their minimum width still guarantees room for the
    // value.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const Field& field : fields) {
      QLabel* label = nullptr;
      QLineEdit* edit = display(field, box, title, &label);
      form->addRow(label, edit);
    }
    return box;
  };
  QGroupBox* currentDue = group(
      ids::kTextCurrentDueGroup, "Current Due",
      {{ids::kCurrentDueAmount, ids::kTextCurrentDueAmountLabel, "A&mount", ValueKind::kAmount},
       {ids::kCurrentDueDate, ids::kTextCurrentDueDateLabel, "&Date", ValueKind::kDate},
       {ids::kCurrentDueCount, ids::kTextCurrentDueCountLabel, "&Count", ValueKind::kCount}});
  QGroupBox* disputed =
      group(ids::kTextDisputedGroup, "Disputed Bills",
            {{ids::kDisputedAmount, ids::kTextDisputedAmountLabel, "Am&ount", ValueKind::kAmount},
             {ids::kDisputedDate, ids::kTextDisputedDateLabel, "Da&te", ValueKind::kDate},
             {ids::kDisputedCount, ids::kTextDisputedCountLabel, "Co&unt", ValueKind::kCount}});
  QGroupBox* lastActivity = group(
      ids::kTextLastActivityGroup, "Last Activity",
      {{ids::kLastActivityAmount, ids::kTextLastActivityAmountLabel, "Amount", ValueKind::kAmount},
       {ids::kLastActivityDate, ids::kTextLastActivityDateLabel, "Date", ValueKind::kDate},
       {ids::kLastActivityCheck, ids::kTextLastActivityCheckLabel, "Chec&k #", ValueKind::kCount}});
  // This display was made as a count to get its width, which also aligned it right. It holds a
  // check number with its bank, an identifier and not a figure, so it is set back to the left.
  displays_[ids::kLastActivityCheck]->setAlignment(Qt::AlignLeft);

  auto* bills = new QHBoxLayout;
  // Equal stretch factors make the three groups share the extra width evenly.
  bills->addWidget(currentDue, 1);
  bills->addWidget(disputed, 1);
  bills->addWidget(lastActivity, 1);

  QPushButton* cancel = MakeCancelButton();
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cancel);
  buttons->addStretch(1);

  auto* fields = new QVBoxLayout;
  fields->addWidget(select);
  fields->addWidget(totals);
  fields->addLayout(bills);
  fields->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);

  Open();
}

// An id that was never registered throws std::out_of_range here, so a display missing from the
// constructor shows up at once and not as a null pointer.
QLineEdit* CVor5Form::Display(int controlId) const { return displays_.at(controlId); }

void CVor5Form::ShowFields(const RecordBuffer& record) {
  const CompanyRecord& company = record.as<CompanyRecord>();
  // The four totals are formatted even when they are zero, unlike the groups below, which go
  // blank.
  Display(ids::kThisMonth)->setText(FormatAmount(company.thisMonthTotal));
  Display(ids::kLastMonth)->setText(FormatAmount(company.lastMonthTotal));
  Display(ids::kThisYear)->setText(FormatAmount(company.thisYearTotal));
  Display(ids::kLastYear)->setText(FormatAmount(company.lastYearTotal));

  // A group without an amount shows nothing, whatever its date and count say.
  const bool due = !AmountIsZero(company.currentDueAmount);
  Display(ids::kCurrentDueAmount)
      ->setText(due ? FormatAmount(company.currentDueAmount) : QString());
  // An empty text is set instead of skipping the display, because it may still hold the date of
  // the company shown before.
  Display(ids::kCurrentDueDate)->setText(due ? FormatDate(company.currentDueDate) : QString());
  Display(ids::kCurrentDueCount)
      ->setText(due ? FormatSmallNumber(company.currentDueCount) : QString());

  // Each group is judged by its own amount alone. A company with nothing due and 50.00 in dispute
  // shows an empty first group and a full second one.
  const bool disputed = !AmountIsZero(company.disputedAmount);
  Display(ids::kDisputedAmount)
      ->setText(disputed ? FormatAmount(company.disputedAmount) : QString());
  Display(ids::kDisputedDate)->setText(disputed ? FormatDate(company.disputedDate) : QString());
  Display(ids::kDisputedCount)
      ->setText(disputed ? FormatSmallNumber(company.disputedCount) : QString());

  // As with the bills, the amount decides for the whole group: when it is zero, a stored date or
  // check number stays hidden.
  const bool paid = !AmountIsZero(company.lastActivityAmount);
  Display(ids::kLastActivityAmount)
      ->setText(paid ? FormatAmount(company.lastActivityAmount) : QString());
  Display(ids::kLastActivityDate)->setText(paid ? FormatDate(company.lastActivityDate) : QString());
  Display(ids::kLastActivityCheck)
      ->setText(
          paid ? FormatCheckKeyText(company.lastActivityBankId, company.lastActivityCheckNumber)
               : QString());
}

void CVor5Form::ClearFieldValues() {
  // Goes through the map, so a display added in the constructor is cleared without a change here.
  // ShowFields does need a line for it.
  for (const auto& [id, edit] : displays_) edit->clear();
}

// Uses the same test as the Company Special Options window, so both give the same answer for the
// same record.
bool CVor5Form::HasActivity(const RecordBuffer& record) const {
  return CompanyHasActivity(record.as<CompanyRecord>());
}

// ---- Adjust commands ---------------------------------------------------------------------------

std::span<const AdjustRow> CVor5Form::adjustRows() const { return kAdjustRows; }
