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

#include "masters/bank_account_information.h"
#include "masters/bank_ids.h"
#include "masters/bank_windows.h"
#include "masters/form_layout.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/input_box.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "voriobt.h"

namespace {

using namespace vor::bank;
using vor::text::kInvalidAmount;
using namespace vor::form;

// What one Adjust command sets: an amount total, a check number or the balance (whose credit-card
// sign the user never types).
enum class AdjustKind { kAmount, kCheckNumber, kBalance };

struct AdjustRow {
  int command;
  const char* menuText;
  AdjustKind kind;
  Amount BankRecord::*amount;        // kAmount
  int32_t BankRecord::*checkNumber;  // kCheckNumber
  int caption;
  int prompt;
  int error;
  int maxLength;  // of the input box, its terminating zero counted
};

constexpr int kAmountLength = 13;
constexpr int kCheckLength = 7;

#define VOR_TOTAL(command, text, field)                                                        \
  AdjustRow {                                                                                  \
    command, text, AdjustKind::kAmount, &BankRecord::field, nullptr, kAdjustStatisticsCaption, \
        kAdjustStatisticsPrompt, kInvalidAmount, kAmountLength                                 \
  }

const AdjustRow kAdjustRows[] = {
    VOR_TOTAL(kAdjustChecksThisMonth, "&Checks This Month", checksThisMonth),
    VOR_TOTAL(kAdjustChecksLastMonth, "C&hecks Last Month", checksLastMonth),
    VOR_TOTAL(kAdjustWithdrawalsThisMonth, "&Withdrawals This Month", withdrawalsThisMonth),
    VOR_TOTAL(kAdjustWithdrawalsLastMonth, "W&ithdrawals Last Month", withdrawalsLastMonth),
    VOR_TOTAL(kAdjustDepositsThisMonth, "&Deposits This Month", depositsThisMonth),
    VOR_TOTAL(kAdjustDepositsLastMonth, "D&eposits Last Month", depositsLastMonth),
    VOR_TOTAL(kAdjustServiceChargesThisYear, "&Serv. Charges This Year", serviceChargesThisYear),
    VOR_TOTAL(kAdjustServiceChargesLastYear, "S&erv. Charges Last Year", serviceChargesLastYear),
    VOR_TOTAL(kAdjustMiscChargesThisYear, "&Misc. Charges This Year", miscChargesThisYear),
    VOR_TOTAL(kAdjustMiscChargesLastYear, "Mis&c. Charges Last Year", miscChargesLastYear),
    VOR_TOTAL(kAdjustInterestThisYear, "&Interest Paid This Year", interestThisYear),
    VOR_TOTAL(kAdjustInterestLastYear, "I&nterest Paid Last Year", interestLastYear),
    {kAdjustHighManualCheck, "High &Manual Check Number", AdjustKind::kCheckNumber, nullptr,
     &BankRecord::highManualCheck, kAdjustCheckCaption, kAdjustCheckPrompt, kCheckNumberNotValid,
     kCheckLength},
    {kAdjustHighRegularCheck, "High &Regular Check Number", AdjustKind::kCheckNumber, nullptr,
     &BankRecord::highRegularCheck, kAdjustCheckCaption, kAdjustCheckPrompt, kCheckNumberNotValid,
     kCheckLength},
    {kAdjustBalance, "Adjust &Balance", AdjustKind::kBalance, nullptr, nullptr,
     kAdjustBalanceCaption, kAdjustBalancePrompt, kInvalidAmount, kAmountLength},
};

#undef VOR_TOTAL

const AdjustRow* FindAdjustRow(int commandId) {
  for (const AdjustRow& row : kAdjustRows) {
    if (row.command == commandId) return &row;
  }
  return nullptr;
}

// The twelve totals as the two groups show them: control, field, column and row label.
struct TotalDisplay {
  int control;
  Amount BankRecord::*field;
  const char* column;
  const char* row;
};

const TotalDisplay kMonthlyTotals[] = {
    {kChecksThisMonth, &BankRecord::checksThisMonth, "Checks", "This Month"},
    {kChecksLastMonth, &BankRecord::checksLastMonth, "Checks", "Last Month"},
    {kWithdrawalsThisMonth, &BankRecord::withdrawalsThisMonth, "Withdrawals", "This Month"},
    {kWithdrawalsLastMonth, &BankRecord::withdrawalsLastMonth, "Withdrawals", "Last Month"},
    {kDepositsThisMonth, &BankRecord::depositsThisMonth, "Deposits", "This Month"},
    {kDepositsLastMonth, &BankRecord::depositsLastMonth, "Deposits", "Last Month"},
};

const TotalDisplay kYearlyTotals[] = {
    {kServiceChargesThisYear, &BankRecord::serviceChargesThisYear, "Serv. Charges", "This Year"},
    {kServiceChargesLastYear, &BankRecord::serviceChargesLastYear, "Serv. Charges", "Last Year"},
    {kMiscChargesThisYear, &BankRecord::miscChargesThisYear, "Misc. Charges", "This Year"},
    {kMiscChargesLastYear, &BankRecord::miscChargesLastYear, "Misc. Charges", "Last Year"},
    {kInterestThisYear, &BankRecord::interestThisYear, "Interest Paid", "This Year"},
    {kInterestLastYear, &BankRecord::interestLastYear, "Interest Paid", "Last Year"},
};

// A display; an amount's has room for the largest one.
QLineEdit* MakeBankDisplay(QWidget* parent, int id, const QString& accessibleName, bool amount) {
  QLineEdit* edit = MakeDisplay(parent, id, accessibleName, amount);
  if (amount) {
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999.99 ")));
  }
  return edit;
}

// A group of six totals: three columns, two rows (this period above last).
QGroupBox* MakeTotalsGroup(QWidget* parent, const QString& title, const TotalDisplay (&totals)[6],
                           std::map<int, QLineEdit*>& displays) {
  auto* group = new QGroupBox(title, parent);
  auto* grid = new QGridLayout(group);
  for (int column = 0; column < 3; ++column) {
    auto* heading = new QLabel(QString::fromLatin1(totals[column * 2].column), group);
    heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(heading, 0, column + 1);
  }
  for (int row = 0; row < 2; ++row) {
    grid->addWidget(new QLabel(QString::fromLatin1(totals[row].row), group), row + 1, 0);
  }
  for (int i = 0; i < 6; ++i) {
    const TotalDisplay& total = totals[i];
    const QString name =
        QStringLiteral("%1 %2").arg(QLatin1String(total.column), QLatin1String(total.row));
    QLineEdit* edit = MakeBankDisplay(group, total.control, name, true);
    grid->addWidget(edit, i % 2 + 1, i / 2 + 1);
    displays[total.control] = edit;
  }
  // Both groups give their row labels the same room, so that their columns line up.
  grid->setColumnMinimumWidth(
      0, group->fontMetrics().horizontalAdvance(QStringLiteral("Last Month")) + 8);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(3, 1);
  return group;
}

}  // namespace

CVor7Form::CVor7Form(CVorDoc& document, QWidget* parent)
    : StatisticsWindow(document, BankWindowSettings(vor::window::kBankAccountStatistics), parent) {
  QComboBox* account = Named(selector(), kAccountSelector, QStringLiteral("Account"));
  account->setMinimumContentsLength(33);
  account->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

  auto* selectGroup = new QGroupBox(QStringLiteral("Select Bank Account"), this);
  auto* selectForm = new QFormLayout(selectGroup);
  selectForm->addRow(BuddyLabel(QStringLiteral("Account"), account, selectGroup), account);

  QGroupBox* monthly =
      MakeTotalsGroup(this, QStringLiteral("Current Statistics"), kMonthlyTotals, displays_);
  QGroupBox* yearly =
      MakeTotalsGroup(this, QStringLiteral("Yearly Statistics"), kYearlyTotals, displays_);

  auto* activity = new QGroupBox(QStringLiteral("Last Activity"), this);
  auto* activityForm = new QFormLayout(activity);
  const struct {
    int id;
    const char* label;
    bool amount;
  } activityFields[] = {{kLastActivityName, "Name", false},
                        {kLastActivityAmount, "Amount", true},
                        {kLastActivityDate, "Date", false},
                        {kLastActivityCheck, "Check #", false}};
  for (const auto& field : activityFields) {
    const QString label = QString::fromLatin1(field.label);
    QLineEdit* edit = MakeBankDisplay(activity, field.id, label, field.amount);
    activityForm->addRow(BuddyLabel(label, edit, activity), edit);
    displays_[field.id] = edit;
  }
  displays_[kLastActivityName]->setMinimumWidth(fontMetrics().averageCharWidth() * 32);
  const int shortWidth = fontMetrics().horizontalAdvance(QStringLiteral("9,999,999.99")) * 3 / 2;
  for (int id : {kLastActivityAmount, kLastActivityDate, kLastActivityCheck}) {
    displays_[id]->setMaximumWidth(shortWidth);
  }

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

CVor7Form::~CVor7Form() {
  // Hiding the dying window takes the focus from the selector, and the combo box then reports its
  // text as chosen: nothing may load into a window whose fields are gone.
  QObject::disconnect(selector(), nullptr, this, nullptr);
}

void CVor7Form::ShowFields(const RecordBuffer& record) {
  const BankRecord& bank = record.as<BankRecord>();
  for (const TotalDisplay& total : kMonthlyTotals) {
    displays_[total.control]->setText(FormatAmount(bank.*total.field));
  }
  for (const TotalDisplay& total : kYearlyTotals) {
    displays_[total.control]->setText(FormatAmount(bank.*total.field));
  }
  const bool activity = !AmountIsZero(bank.lastActivityAmount);
  displays_[kLastActivityName]->setText(activity ? FromRecordText(bank.lastActivityName)
                                                 : QString());
  displays_[kLastActivityAmount]->setText(activity ? FormatAmount(bank.lastActivityAmount)
                                                   : QString());
  displays_[kLastActivityDate]->setText(activity ? FormatDate(bank.lastActivityDate) : QString());
  displays_[kLastActivityCheck]->setText(activity && bank.lastActivityCheckNumber != 0
                                             ? FormatCheckNumber(bank.lastActivityCheckNumber)
                                             : QString());
}

void CVor7Form::ClearFieldValues() {
  for (auto& [id, edit] : displays_) edit->clear();
}

bool CVor7Form::HasActivity(const RecordBuffer& record) const {
  return BankAccountHasActivity(record.as<BankRecord>());
}

bool CVor7Form::IsAdjustCommand(int commandId) const { return FindAdjustRow(commandId) != nullptr; }

std::vector<CVorView::Menu> CVor7Form::windowMenus() const {
  std::vector<Menu> menus = RecordWindow::windowMenus();
  MenuItem current;
  current.text = QStringLiteral("Adjust &Current Statistics");
  MenuItem yearly;
  yearly.text = QStringLiteral("Adjust &Yearly Statistics");
  MenuItem checks;
  checks.text = QStringLiteral("Adjust &Check Numbers");
  MenuItem balance;
  for (const AdjustRow& row : kAdjustRows) {
    MenuItem item;
    item.commandId = row.command;
    item.text = LoadText(row.command, row.menuText);
    if (row.command <= kAdjustDepositsLastMonth) {
      current.submenu.push_back(item);
    } else if (row.command <= kAdjustInterestLastYear) {
      yearly.submenu.push_back(item);
    } else if (row.command <= kAdjustHighRegularCheck) {
      checks.submenu.push_back(item);
    } else {
      balance = item;
    }
  }
  Menu adjust;
  adjust.title = QStringLiteral("&Adjust");
  adjust.items = {current, yearly, checks, balance};
  menus.push_back(adjust);
  return menus;
}

void CVor7Form::Adjust(int commandId) {
  const AdjustRow* row = FindAdjustRow(commandId);
  if (row == nullptr || !canUpdate()) return;
  RecordBuffer record;
  if (!LockShownForChange(record)) return;
  BankRecord& bank = record.as<BankRecord>();
  const bool creditCard = bank.accountType == kTypeCreditCard;

  QString text;
  switch (row->kind) {
    case AdjustKind::kAmount:
      text = FormatAmount(bank.*row->amount);
      break;
    case AdjustKind::kCheckNumber:
      text = FormatCheckNumber(bank.*row->checkNumber);
      break;
    case AdjustKind::kBalance:
      // The user types what a credit card owes as a positive amount.
      text = FormatAmount(creditCard && bank.balance < 0 ? -bank.balance : bank.balance);
      break;
  }

  double amount = 0;
  int32_t checkNumber = 0;
  for (;;) {
    if (InputBox(this, row->caption, row->prompt, &text, row->maxLength) != vor::kAnswerOk) {
      UnlockRecord(record);
      return;
    }
    const bool valid = row->kind == AdjustKind::kCheckNumber ? ParseCheckNumber(text, &checkNumber)
                                                             : ParseAmount(text, &amount);
    if (valid) break;
    InputErrorMessage(this, row->error);
  }

  switch (row->kind) {
    case AdjustKind::kAmount:
      bank.*row->amount = RoundToCent(amount);
      break;
    case AdjustKind::kCheckNumber:
      bank.*row->checkNumber = checkNumber;
      break;
    case AdjustKind::kBalance:
      bank.balance = RoundToCent(creditCard ? -amount : amount);
      break;
  }
  UpdateLockedRecord(record);
}
