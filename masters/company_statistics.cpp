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
#include <cstring>
#include <initializer_list>

#include "masters/company_ids.h"
#include "masters/company_windows.h"
#include "masters/form_layout.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "shell/conversions.h"
#include "shell/input_box.h"
#include "shell/messages.h"
#include "voriobt.h"

namespace {

namespace ids = vor::company_statistics;

enum class ValueKind { kAmount, kDate, kCount };

// One Adjust command: the field it overwrites (by its offset in the record, which is packed), how
// the value is typed, the input box's texts and its length (the terminator counted).
struct Adjustment {
  int commandId;
  const char* menuText;
  ValueKind kind;
  size_t offset;
  int captionText;
  int promptText;
  int maximumLength;
};

constexpr int kAmountLength = 13;
constexpr int kDateLength = 11;
constexpr int kCountLength = 5;

constexpr Adjustment kAdjustments[] = {
    {ids::kAdjustThisMonth, "Total Activity &This Month", ValueKind::kAmount,
     offsetof(CompanyRecord, thisMonthTotal), ids::kStatisticsCaption, ids::kTotalPrompt,
     kAmountLength},
    {ids::kAdjustLastMonth, "Total Activity &Last Month", ValueKind::kAmount,
     offsetof(CompanyRecord, lastMonthTotal), ids::kStatisticsCaption, ids::kTotalPrompt,
     kAmountLength},
    {ids::kAdjustThisYear, "Total Activity This &Year", ValueKind::kAmount,
     offsetof(CompanyRecord, thisYearTotal), ids::kStatisticsCaption, ids::kTotalPrompt,
     kAmountLength},
    {ids::kAdjustLastYear, "Total Activity Last Y&ear", ValueKind::kAmount,
     offsetof(CompanyRecord, lastYearTotal), ids::kStatisticsCaption, ids::kTotalPrompt,
     kAmountLength},
    {ids::kAdjustCurrentDueAmount, "Current Due &Amount", ValueKind::kAmount,
     offsetof(CompanyRecord, currentDueAmount), ids::kCurrentDueCaption,
     ids::kCurrentDueAmountPrompt, kAmountLength},
    {ids::kAdjustCurrentDueDate, "Current Due &Date", ValueKind::kDate,
     offsetof(CompanyRecord, currentDueDate), ids::kCurrentDueCaption, ids::kCurrentDueDatePrompt,
     kDateLength},
    {ids::kAdjustCurrentDueCount, "Current Due &Count", ValueKind::kCount,
     offsetof(CompanyRecord, currentDueCount), ids::kCurrentDueCaption, ids::kCurrentDueCountPrompt,
     kCountLength},
    {ids::kAdjustDisputedAmount, "Current Disputed &Amount", ValueKind::kAmount,
     offsetof(CompanyRecord, disputedAmount), ids::kDisputedCaption, ids::kDisputedAmountPrompt,
     kAmountLength},
    {ids::kAdjustDisputedDate, "Current Disputed &Date", ValueKind::kDate,
     offsetof(CompanyRecord, disputedDate), ids::kDisputedCaption, ids::kDisputedDatePrompt,
     kDateLength},
    {ids::kAdjustDisputedCount, "Current Disputed &Count", ValueKind::kCount,
     offsetof(CompanyRecord, disputedCount), ids::kDisputedCaption, ids::kDisputedCountPrompt,
     kCountLength},
};

const Adjustment* FindAdjustment(int commandId) {
  for (const Adjustment& adjustment : kAdjustments) {
    if (adjustment.commandId == commandId) return &adjustment;
  }
  return nullptr;
}

template <typename Value>
Value FieldAt(const RecordBuffer& record, size_t offset) {
  Value value;
  std::memcpy(&value, record.data() + offset, sizeof value);
  return value;
}

template <typename Value>
void SetFieldAt(RecordBuffer& record, size_t offset, Value value) {
  std::memcpy(record.data() + offset, &value, sizeof value);
}

// The field as its control shows it, proposed in the input box.
QString FormatField(const Adjustment& adjustment, const RecordBuffer& record) {
  switch (adjustment.kind) {
    case ValueKind::kAmount:
      return FormatAmount(FieldAt<Amount>(record, adjustment.offset));
    case ValueKind::kDate:
      return FormatDate(FieldAt<DayNumber>(record, adjustment.offset));
    case ValueKind::kCount:
      break;
  }
  return FormatSmallNumber(FieldAt<int16_t>(record, adjustment.offset));
}

// Parses the typed text into the field; false (the record untouched) when it is not valid.
bool ParseIntoField(const Adjustment& adjustment, const QString& text, RecordBuffer& record) {
  switch (adjustment.kind) {
    case ValueKind::kAmount: {
      double amount = 0;
      if (!ParseAmount(text, &amount)) return false;
      SetFieldAt<Amount>(record, adjustment.offset, RoundToCent(amount));
      return true;
    }
    case ValueKind::kDate: {
      int32_t day = 0;
      if (!ParseDate(text, &day)) return false;
      SetFieldAt<DayNumber>(record, adjustment.offset, day);
      return true;
    }
    case ValueKind::kCount:
      break;
  }
  int16_t count = 0;
  if (!ParseSmallNumber(text, &count)) return false;
  SetFieldAt<int16_t>(record, adjustment.offset, count);
  return true;
}

int InvalidInputText(ValueKind kind) {
  switch (kind) {
    case ValueKind::kAmount:
      return vor::text::kInvalidAmount;
    case ValueKind::kDate:
      return ids::kInvalidDateText;
    case ValueKind::kCount:
      break;
  }
  return ids::kInvalidNumberText;
}

// Characters each kind of display must have room for: "-9,999,999.99", "07/04/1993", "9999",
// "99-999999".
int DisplayWidth(ValueKind kind) {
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

}  // namespace

CVor5Form::CVor5Form(CVorDoc& document, QWidget* parent)
    : StatisticsWindow(document, CompanyWindowSettings(vor::window::kCompanyStatistics), parent) {
  QComboBox* name = vor::form::Named(selector(), ids::kName, QStringLiteral("Name"));
  name->setMinimumWidth(name->fontMetrics().averageCharWidth() * 31 + 40);
  QLabel* nameLabel = vor::form::BuddyLabel(QStringLiteral("Name"), name, this);

  // Every statistic is a read-only display; amounts and counts line up on the right.
  auto display = [this](int id, const QString& labelText, ValueKind kind, const QString& group,
                        QLabel** label) {
    QLineEdit* edit = MakeCompanyField(this, id, labelText, 0, label);
    vor::form::ShowAsDisplay(edit);
    edit->setAccessibleDescription(group);
    if (kind != ValueKind::kDate) edit->setAlignment(Qt::AlignRight);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * DisplayWidth(kind) + 12);
    displays_[id] = edit;
    return edit;
  };

  auto* select = new QGroupBox(QStringLiteral("Select Company"), this);
  auto* selectLayout = new QHBoxLayout(select);
  selectLayout->addWidget(nameLabel);
  selectLayout->addWidget(name, 1);

  const QString totalsTitle = QStringLiteral("Total Payments");
  auto* totals = new QGroupBox(totalsTitle, this);
  auto* totalsGrid = new QGridLayout(totals);
  struct Total {
    int id;
    const char* label;
    int row;
    int column;
  };
  for (const Total& total :
       {Total{ids::kThisMonth, "This Month", 0, 0}, Total{ids::kLastMonth, "Last Month", 0, 2},
        Total{ids::kThisYear, "This Year", 1, 0}, Total{ids::kLastYear, "Last Year", 1, 2}}) {
    QLabel* label = nullptr;
    QLineEdit* edit = display(total.id, QString::fromLatin1(total.label), ValueKind::kAmount,
                              totalsTitle, &label);
    totalsGrid->addWidget(label, total.row, total.column);
    totalsGrid->addWidget(edit, total.row, total.column + 1);
  }
  // The totals keep the width of their figures; the groups below set the window's width.
  totalsGrid->setColumnStretch(4, 1);
  totalsGrid->setHorizontalSpacing(12);

  // The three groups of one bill or payment each: amount, date and a count or check.
  struct Field {
    int id;
    const char* label;
    ValueKind kind;
  };
  auto group = [&](const QString& title, std::initializer_list<Field> fields) {
    auto* box = new QGroupBox(title, this);
    auto* form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const Field& field : fields) {
      QLabel* label = nullptr;
      QLineEdit* edit =
          display(field.id, QString::fromLatin1(field.label), field.kind, title, &label);
      form->addRow(label, edit);
    }
    return box;
  };
  QGroupBox* currentDue =
      group(QStringLiteral("Current Due"), {{ids::kCurrentDueAmount, "Amount", ValueKind::kAmount},
                                            {ids::kCurrentDueDate, "Date", ValueKind::kDate},
                                            {ids::kCurrentDueCount, "Count", ValueKind::kCount}});
  QGroupBox* disputed =
      group(QStringLiteral("Disputed Bills"), {{ids::kDisputedAmount, "Amount", ValueKind::kAmount},
                                               {ids::kDisputedDate, "Date", ValueKind::kDate},
                                               {ids::kDisputedCount, "Count", ValueKind::kCount}});
  QGroupBox* lastActivity = group(QStringLiteral("Last Activity"),
                                  {{ids::kLastActivityAmount, "Amount", ValueKind::kAmount},
                                   {ids::kLastActivityDate, "Date", ValueKind::kDate},
                                   {ids::kLastActivityCheck, "Check #", ValueKind::kCount}});
  displays_[ids::kLastActivityCheck]->setAlignment(Qt::AlignLeft);

  auto* bills = new QHBoxLayout;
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

QLineEdit* CVor5Form::Display(int controlId) const { return displays_.at(controlId); }

void CVor5Form::ShowFields(const RecordBuffer& record) {
  const CompanyRecord& company = record.as<CompanyRecord>();
  Display(ids::kThisMonth)->setText(FormatAmount(company.thisMonthTotal));
  Display(ids::kLastMonth)->setText(FormatAmount(company.lastMonthTotal));
  Display(ids::kThisYear)->setText(FormatAmount(company.thisYearTotal));
  Display(ids::kLastYear)->setText(FormatAmount(company.lastYearTotal));

  // A group without an amount shows nothing, whatever its date and count say.
  const bool due = !AmountIsZero(company.currentDueAmount);
  Display(ids::kCurrentDueAmount)
      ->setText(due ? FormatAmount(company.currentDueAmount) : QString());
  Display(ids::kCurrentDueDate)->setText(due ? FormatDate(company.currentDueDate) : QString());
  Display(ids::kCurrentDueCount)
      ->setText(due ? FormatSmallNumber(company.currentDueCount) : QString());

  const bool disputed = !AmountIsZero(company.disputedAmount);
  Display(ids::kDisputedAmount)
      ->setText(disputed ? FormatAmount(company.disputedAmount) : QString());
  Display(ids::kDisputedDate)->setText(disputed ? FormatDate(company.disputedDate) : QString());
  Display(ids::kDisputedCount)
      ->setText(disputed ? FormatSmallNumber(company.disputedCount) : QString());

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
  for (const auto& [id, edit] : displays_) edit->clear();
}

bool CVor5Form::HasActivity(const RecordBuffer& record) const {
  return CompanyHasActivity(record.as<CompanyRecord>());
}

// ---- Adjust commands ---------------------------------------------------------------------------

void CVor5Form::Adjust(int commandId) {
  const Adjustment* adjustment = FindAdjustment(commandId);
  if (!adjustment || !canUpdate()) return;
  RecordBuffer record;
  if (!LockShownForChange(record)) return;
  QString value = FormatField(*adjustment, record);
  for (;;) {
    if (InputBox(this, adjustment->captionText, adjustment->promptText, &value,
                 adjustment->maximumLength) != vor::kAnswerOk) {
      UnlockRecord(record);
      return;
    }
    if (ParseIntoField(*adjustment, value, record)) break;
    InputErrorMessage(this, InvalidInputText(adjustment->kind));
  }
  UpdateLockedRecord(record);
}

bool CVor5Form::IsAdjustCommand(int commandId) const {
  return FindAdjustment(commandId) != nullptr;
}

std::vector<CVorView::Menu> CVor5Form::windowMenus() const {
  std::vector<Menu> menus = RecordWindow::windowMenus();
  // The totals, the current-due and the disputed commands, each group set apart.
  Menu adjust;
  adjust.title = QStringLiteral("&Adjust");
  int previousGroup = 0;
  for (const Adjustment& adjustment : kAdjustments) {
    const int group = adjustment.captionText;
    if (previousGroup != 0 && group != previousGroup) adjust.items.push_back({0, {}, {}});
    previousGroup = group;
    adjust.items.push_back({adjustment.commandId, QString::fromLatin1(adjustment.menuText), {}});
  }
  menus.push_back(adjust);
  return menus;
}
