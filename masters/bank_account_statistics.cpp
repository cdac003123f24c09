// CVor7Form: the Bank Account Statistics window and its Adjust commands.
#include "masters/bank_account_statistics.h"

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
#include <iterator>

#include "masters/bank_account_information.h"
#include "masters/bank_ids.h"
#include "masters/bank_windows.h"
#include "masters/form_layout.h"
#include "masters/statistics_ids.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/record_text.h"
#include "voriobt.h"

namespace {

using namespace vor::bank;
using vor::text::kInvalidAmount;
using namespace vor::form;
namespace stats = vor::statistics;

// A total of one of the two groups, set to an amount.
AdjustRow TotalRow(int command, int submenu, size_t offset) {
  // The command id doubles as the number of the menu text. The offset is a byte position in
  // BankRecord and has to be that of an amount, since AmountFieldAt gets nothing else to tell the
  // field by.
  return {.commandId = command,
          .menuText = command,
          .submenuText = submenu,
          .captionText = kAdjustStatisticsCaption,
          .promptText = kAdjustStatisticsPrompt,
          .inputLength = stats::kAmountInputLength,
          .field = AmountFieldAt(offset)};
}

// Differs from TotalRow in its fixed submenu, its texts and input length, and in reaching the
// record through CheckNumberFieldAt; the offset therefore has to be that of a check number.
AdjustRow CheckNumberRow(int command, size_t offset) {
  return {.commandId = command,
          .menuText = command,
          .submenuText = kTextCheckNumbersSubmenu,
          .captionText = kAdjustCheckCaption,
          .promptText = kAdjustCheckPrompt,
          .inputLength = stats::kCheckNumberInputLength,
          .field = CheckNumberFieldAt(offset)};
}

// The balance: what a credit card owes is typed as a positive amount and kept negative.
AdjustField BalanceField() {
  // A pair of functions instead of a plain offset, because the sign depends on the account type in
  // the same record. A credit card balance of -250.00 is offered as 250.00, and 250.00 typed back
  // is stored as -250.00. Other accounts show and store the balance with its own sign, so an
  // overdrawn checking account at -30.00 reads -30.00.
  return {.get =
              [](const RecordBuffer& record) {
                const BankRecord& bank = record.as<BankRecord>();
                const bool owing = bank.accountType == kTypeCreditCard && bank.balance < 0;
                return FormatAmount(owing ? -bank.balance : bank.balance);
              },
          .set =
              [](const QString& text, RecordBuffer& record) {
                double typed = 0;
                // Parsing comes before the record is touched, so refused text leaves the balance
                // unchanged.
                if (!ParseAmount(text, &typed)) return false;
                BankRecord& bank = record.as<BankRecord>();
                bank.balance = RoundToCent(bank.accountType == kTypeCreditCard ? -typed : typed);
                return true;
              },
          .invalidText = stats::kTextInvalidAmount};
}

// Rows hold text numbers, not loaded texts. The row for the balance is written out because it
// needs BalanceField and sits in no submenu: submenuText is left at its default. adjustRows()
// hands out a view of this very array, so a row added here is offered without further change.
const AdjustRow kAdjustRows[] = {
    TotalRow(kAdjustChecksThisMonth, kTextCurrentSubmenu, offsetof(BankRecord, checksThisMonth)),
    TotalRow(kAdjustChecksLastMonth, kTextCurrentSubmenu, offsetof(BankRecord, checksLastMonth)),
    TotalRow(kAdjustWithdrawalsThisMonth, kTextCurrentSubmenu,
             offsetof(BankRecord, withdrawalsThisMonth)),
    TotalRow(kAdjustWithdrawalsLastMonth, kTextCurrentSubmenu,
             offsetof(BankRecord, withdrawalsLastMonth)),
    TotalRow(kAdjustDepositsThisMonth, kTextCurrentSubmenu,
             offsetof(BankRecord, depositsThisMonth)),
    TotalRow(kAdjustDepositsLastMonth, kTextCurrentSubmenu,
             offsetof(BankRecord, depositsLastMonth)),
    TotalRow(kAdjustServiceChargesThisYear, kTextYearlySubmenu,
             offsetof(BankRecord, serviceChargesThisYear)),
    TotalRow(kAdjustServiceChargesLastYear, kTextYearlySubmenu,
             offsetof(BankRecord, serviceChargesLastYear)),
    TotalRow(kAdjustMiscChargesThisYear, kTextYearlySubmenu,
             offsetof(BankRecord, miscChargesThisYear)),
    TotalRow(kAdjustMiscChargesLastYear, kTextYearlySubmenu,
             offsetof(BankRecord, miscChargesLastYear)),
    TotalRow(kAdjustInterestThisYear, kTextYearlySubmenu, offsetof(BankRecord, interestThisYear)),
    TotalRow(kAdjustInterestLastYear, kTextYearlySubmenu, offsetof(BankRecord, interestLastYear)),
    CheckNumberRow(kAdjustHighManualCheck, offsetof(BankRecord, highManualCheck)),
    CheckNumberRow(kAdjustHighRegularCheck, offsetof(BankRecord, highRegularCheck)),
    {.commandId = kAdjustBalance,
     .menuText = kAdjustBalance,
     .captionText = kAdjustBalanceCaption,
     .promptText = kAdjustBalancePrompt,
     .inputLength = stats::kAmountInputLength,
     .field = BalanceField()},
};

// A label text of the string table with its fallback.
struct Text {
  // Number and fallback are kept apart from the loaded text so that the tables below can be
  // constants; the string is looked up on each Load(), when the window is built.
  int number;
  const char* fallback;
  QString Load() const { return LoadText(number, fallback); }
};

// One group of six totals: three columns (this period above last), their headings and the two
// row labels.
struct TotalsGroup {
  // The order of columns and rows carries meaning: the control of a total is firstControl + column
  // * 2 + row. Swapping two columns here without their controls would put headings over the wrong
  // figures.
  Text title;
  Text columns[3];
  Text rows[2];
  int firstControl;  // the this-period total of the first column; the others follow in pairs
};

const TotalsGroup kMonthlyTotals = {
    {kTextCurrentGroup, "Current Statistics"},
    {{kTextChecksHeading, "Chec&ks"},
     {kTextWithdrawalsHeading, "Withdrawal&s"},
     {kTextDepositsHeading, "De&posits"}},
    {{kTextThisMonthRow, "&This Month"}, {kTextLastMonthRow, "&Last Month"}},
    kChecksThisMonth};
// This group has to continue where the monthly one ends. Six totals from 702 reach 707, so the
// yearly ones run from 708 to 713, and ShowFields counts through all twelve without a gap.
const TotalsGroup kYearlyTotals = {
    {kTextYearlyGroup, "Yearly Statistics"},
    {{kTextServiceChargesHeading, "Serv. Char&ges"},
     {kTextMiscChargesHeading, "M&isc. Charges"},
     {kTextInterestHeading, "I&nterest Paid"}},
    {{kTextThisYearRow, "This &Year"}, {kTextLastYearRow, "Last Yea&r"}},
    kServiceChargesThisYear};

// The twelve totals by control, in control order (702 to 713).
constexpr size_t kTotalOffsets[] = {
    offsetof(BankRecord, checksThisMonth),        offsetof(BankRecord, checksLastMonth),
    offsetof(BankRecord, withdrawalsThisMonth),   offsetof(BankRecord, withdrawalsLastMonth),
    offsetof(BankRecord, depositsThisMonth),      offsetof(BankRecord, depositsLastMonth),
    offsetof(BankRecord, serviceChargesThisYear), offsetof(BankRecord, serviceChargesLastYear),
    offsetof(BankRecord, miscChargesThisYear),    offsetof(BankRecord, miscChargesLastYear),
    offsetof(BankRecord, interestThisYear),       offsetof(BankRecord, interestLastYear),
};

// A display; an amount's has room for the largest one.
QLineEdit* MakeBankDisplay(QWidget* parent, int id, const QString& accessibleName, bool amount) {
  QLineEdit* edit = MakeDisplay(parent, id, accessibleName, amount);
  if (amount) {
    // The trailing space in the sample text leaves a little room beyond the digits.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999.99 ")));
  }
  return edit;
}

// A group of six totals: three columns, two rows (this period above last). A heading leads to the
// this-period total of its column, a row label to the row's first total; each total is named by
// its column and row ("Checks This Month").
QGroupBox* MakeTotalsGroup(QWidget* parent, const TotalsGroup& totals,
                           std::map<int, QLineEdit*>& displays) {
  // The displays are made first and the labels after them, since each label needs its display as
  // buddy. Every display is also entered in the map under its control id, through which ShowFields
  // and ClearFieldValues reach it.
  auto* group = new QGroupBox(totals.title.Load(), parent);
  auto* grid = new QGridLayout(group);
  QLineEdit* edits[3][2] = {};
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 2; ++row) {
      // For the monthly group, column 2 and row 1 give 702 + 4 + 1 = 707, last month's deposits.
      const int control = totals.firstControl + column * 2 + row;
      const QString name =
          Plain(totals.columns[column].Load() + QLatin1Char(' ') + totals.rows[row].Load());
      QLineEdit* edit = MakeBankDisplay(group, control, name, true);
      // Grid row 0 is kept for the headings and grid column 0 for the row labels, hence the shift
      // by one.
      grid->addWidget(edit, row + 1, column + 1);
      displays[control] = edit;
      edits[column][row] = edit;
    }
  }
  for (int column = 0; column < 3; ++column) {
    QLabel* heading = BuddyLabel(totals.columns[column].Load(), edits[column][0], group);
    heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(heading, 0, column + 1);
  }
  for (int row = 0; row < 2; ++row) {
    // The first display of the grid is buddy to two labels, its column heading and the first row
    // label, so either mnemonic leads to it.
    grid->addWidget(BuddyLabel(totals.rows[row].Load(), edits[0][row], group), row + 1, 0);
  }
  // Both groups give their row labels the same room, so that their columns line up.
  grid->setColumnMinimumWidth(
      0, group->fontMetrics().horizontalAdvance(Plain(kMonthlyTotals.rows[1].Load())) + 8);
  // The three columns of totals share spare width equally, while the label column has no stretch
  // and keeps to its own width.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(3, 1);
  return group;
}

}  // namespace

// Every display has to be in displays_ before Open() at the end, because ShowFields looks them up
// by id and uses the result without a null test.
CVor7Form::CVor7Form(CVorDoc& document, QWidget* parent)
    : StatisticsWindow(document, BankWindowSettings(vor::window::kBankAccountStatistics), parent) {
  const QString accountText = LoadText(kTextAccountLabel, "Acco&unt");
  QComboBox* account = Named(selector(), kAccountSelector, Plain(accountText));
  account->setMinimumContentsLength(33);
  // With this policy the width follows the 33 characters set above and not the longest entry, so a
  // long description does not widen the window.
  account->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

  auto* selectGroup = new QGroupBox(LoadText(kTextSelectGroup, "Select Bank Account"), this);
  auto* selectForm = new QFormLayout(selectGroup);
  selectForm->addRow(BuddyLabel(accountText, account, selectGroup), account);

  QGroupBox* monthly = MakeTotalsGroup(this, kMonthlyTotals, displays_);
  QGroupBox* yearly = MakeTotalsGroup(this, kYearlyTotals, displays_);

  // The latest activity's displays are named with their group, as in the other statistics
  // windows ("Last Activity Amount").
  const QString activityTitle = LoadText(kTextActivityGroup, "Last Activity");
  auto* activity = new QGroupBox(activityTitle, this);
  auto* activityForm = new QFormLayout(activity);
  // One row per display. The flag marks an amount and is passed to MakeBankDisplay, which gives
  // such a display its minimum width.
  const struct {
    int id;
    Text label;
    bool amount;
  } activityFields[] = {{kLastActivityName, {kTextActivityNameLabel, "Na&me"}, false},
                        {kLastActivityAmount, {kTextActivityAmountLabel, "Am&ount"}, true},
                        {kLastActivityDate, {kTextActivityDateLabel, "&Date"}, false},
                        {kLastActivityCheck, {kTextActivityCheckLabel, "&Check #"}, false}};
  for (const auto& field : activityFields) {
    const QString label = field.label.Load();
    QLineEdit* edit = MakeBankDisplay(
        activity, field.id, Plain(activityTitle + QLatin1Char(' ') + label), field.amount);
    activityForm->addRow(BuddyLabel(label, edit, activity), edit);
    displays_[field.id] = edit;
  }
  // operator[] on the map would insert a null pointer for an unknown id, so the ids used here and
  // in the loop below have to be among those entered above.
  displays_[kLastActivityName]->setMinimumWidth(fontMetrics().averageCharWidth() * 32);
  const int shortWidth = fontMetrics().horizontalAdvance(QStringLiteral("9,999,999.99")) * 3 / 2;
  for (int id : {kLastActivityAmount, kLastActivityDate, kLastActivityCheck}) {
    displays_[id]->setMaximumWidth(shortWidth);
  }

  // There is no OK button, as the window only displays; figures change through the rows of
  // adjustRows().
  QPushButton* cancel = MakeCancelButton();
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cancel);
  buttons->addStretch();

  auto* fields = new QVBoxLayout;
  fields->addWidget(selectGroup);
  fields->addWidget(monthly);
  fields->addWidget(yearly);
  fields->addWidget(activity);
  fields->addStretch();

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);

  Open();
}

// displays_ is destroyed right after this body and before the base class, so the disconnect cannot
// be left to the base destructor.
CVor7Form::~CVor7Form() {
  // Hiding the dying window takes the focus from the selector, and the combo box then reports its
  // text as chosen: nothing may load into a window whose fields are gone.
  QObject::disconnect(selector(), nullptr, this, nullptr);
}

void CVor7Form::ShowFields(const RecordBuffer& record) {
  const BankRecord& bank = record.as<BankRecord>();
  // Control and offset are paired by position: i = 3 fills control 705 from withdrawalsLastMonth.
  // The order of kTotalOffsets therefore has to match the control ids.
  for (size_t i = 0; i < std::size(kTotalOffsets); ++i) {
    Amount total = 0;
    // Copying the bytes reads a field known only by its offset. Each offset has to be the start of
    // an Amount, or the copy would mix bytes of neighbouring fields.
    std::memcpy(&total, record.data() + kTotalOffsets[i], sizeof total);
    displays_[kChecksThisMonth + static_cast<int>(i)]->setText(FormatAmount(total));
  }
  // The amount alone decides whether there is a latest activity. If it is zero to the cent, all
  // four displays stay empty, even when the record holds a name or a date.
  const bool activity = !AmountIsZero(bank.lastActivityAmount);
  displays_[kLastActivityName]->setText(activity ? FromRecordText(bank.lastActivityName)
                                                 : QString());
  displays_[kLastActivityAmount]->setText(activity ? FormatAmount(bank.lastActivityAmount)
                                                   : QString());
  displays_[kLastActivityDate]->setText(activity ? FormatDate(bank.lastActivityDate) : QString());
  // A check number of 0 shows as empty, so an activity without a check does not appear as check 0.
  displays_[kLastActivityCheck]->setText(activity && bank.lastActivityCheckNumber != 0
                                             ? FormatCheckNumber(bank.lastActivityCheckNumber)
                                             : QString());
}

// Empties the twelve totals and the four activity displays; the selector is not in the map and
// keeps its text.
void CVor7Form::ClearFieldValues() {
  for (auto& [id, edit] : displays_) edit->clear();
}

// The same test as in the Bank Account Information window, so both windows agree on which accounts
// have activity.
bool CVor7Form::HasActivity(const RecordBuffer& record) const {
  return BankAccountHasActivity(record.as<BankRecord>());
}

// The span points into a constant of this file that lives as long as the program, so callers may
// keep it beyond the life of the window.
std::span<const AdjustRow> CVor7Form::adjustRows() const { return kAdjustRows; }
