// CVor6Form: the Bank Account Information window.
#include "masters/bank_account_information.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "masters/bank_ids.h"
#include "masters/bank_windows.h"
#include "masters/form_layout.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/messages.h"
#include "shell/record_text.h"

namespace {

using namespace vor::bank;
using namespace vor::form;

// Needs a form layout that is already installed on a widget: parentWidget() is then the group box,
// which is passed on as the label's parent. A layout without a widget would hand BuddyLabel a null
// parent.
void AddRow(QFormLayout* form, const QString& label, QWidget* field) {
  form->addRow(BuddyLabel(label, field, form->parentWidget()), field);
}

}  // namespace

// Each amount is tested by itself, so a deposit of 100.00 and a balance of -100.00 do not cancel
// out. Last-month and last-year figures and the latest activity are not looked at: an account with
// nothing but checksLastMonth = 50.00 counts as having no activity.
bool BankAccountHasActivity(const BankRecord& bank) {
  for (double amount :
       {bank.balance, bank.checksThisMonth, bank.withdrawalsThisMonth, bank.depositsThisMonth,
        bank.serviceChargesThisYear, bank.miscChargesThisYear, bank.interestThisYear}) {
    if (!AmountIsZero(amount)) return true;
  }
  return false;
}

// Builds the fields group by group, then the buttons, the layouts and the tab order. Open() has to
// stay the last call, because ShowFields, ClearFieldValues and ValidateFields use the field
// pointers without testing them for null.
CVor6Form::CVor6Form(CVorDoc& document, QWidget* parent)
    : RecordWindow(document, BankWindowSettings(vor::window::kBankAccountInformation), parent) {
  const QString bankIdText = LoadText(kTextBankIdLabel, "&Bank ID");
  QComboBox* bankId = Named(selector(), kBankIdSelector, Plain(bankIdText));
  bankId->setMinimumContentsLength(4);
  bankId->setMaximumWidth(fontMetrics().averageCharWidth() * 12);

  const QString descriptionText = LoadText(kTextDescriptionLabel, "&Description");
  const QString accountIdText = LoadText(kTextAccountIdLabel, "A&ccount ID");
  // The edits are created on the window itself; adding them to a group's form layout later makes
  // that group box their parent.
  description_ = MakeEdit(this, kDescription, descriptionText, 30);
  accountId_ = MakeEdit(this, kAccountId, accountIdText, 30);
  description_->setMinimumWidth(fontMetrics().averageCharWidth() * 32);

  auto* required = new QGroupBox(LoadText(kTextRequiredGroup, "Required Fields"), this);
  auto* requiredForm = new QFormLayout(required);
  AddRow(requiredForm, bankIdText, bankId);
  AddRow(requiredForm, descriptionText, description_);
  AddRow(requiredForm, accountIdText, accountId_);

  auto* typeBox = new QGroupBox(LoadText(kTextAccountTypeGroup, "Account Type"), this);
  auto* typeLayout = new QVBoxLayout(typeBox);
  // The four buttons share typeBox as parent, which makes Qt treat them as one exclusive group:
  // checking one unchecks the others. CheckType relies on this and only ever checks a button. Each
  // button is also handed to WatchField here, so the loop further down leaves them out.
  auto makeRadio = [&](int id, int textNumber, const char* fallback) {
    const QString text = LoadText(textNumber, fallback);
    auto* radio = Named(new QRadioButton(text, typeBox), id, Plain(text));
    typeLayout->addWidget(radio);
    WatchField(radio);
    return radio;
  };
  checking_ = makeRadio(kChecking, kTextCheckingLabel, "Checki&ng");
  savings_ = makeRadio(kSavings, kTextSavingsLabel, "&Savings");
  creditCard_ = makeRadio(kCreditCard, kTextCreditCardLabel, "C&redit Card");
  other_ = makeRadio(kOther, kTextOtherLabel, "O&ther");
  typeLayout->addStretch();

  auto* overdraftBox = new QGroupBox(LoadText(kTextOverdraftGroup, "Overdraft Information"), this);
  auto* overdraftLayout = new QFormLayout(overdraftBox);
  const QString overdraftText = LoadText(kTextOverdraftAllowedLabel, "&Overdraft Allowed");
  overdraftAllowed_ =
      Named(new QCheckBox(overdraftText, overdraftBox), kOverdraftAllowed, Plain(overdraftText));
  overdraftLayout->addRow(overdraftAllowed_);
  const QString maximumText = LoadText(kTextMaximumAmountLabel, "&Maximum Amount");
  maximumAmount_ = MakeEdit(this, kMaximumAmount, maximumText, 12);
  AddRow(overdraftLayout, maximumText, maximumAmount_);

  auto* newAccount = new QGroupBox(LoadText(kTextNewAccountGroup, "New Account Information"), this);
  auto* newForm = new QFormLayout(newAccount);
  const QString startingCheckText = LoadText(kTextStartingCheckLabel, "Starting Chec&k #");
  const QString startingBalanceText = LoadText(kTextStartingBalanceLabel, "Starting Ba&lance");
  startingCheck_ = MakeEdit(this, kStartingCheck, startingCheckText, 6);
  startingBalance_ = MakeEdit(this, kStartingBalance, startingBalanceText, 12);
  // The number fields are as wide as their longest entry, not the window.
  const int amountWidth = fontMetrics().horizontalAdvance(QStringLiteral("9,999,999.99")) * 3 / 2;
  for (QLineEdit* number : {maximumAmount_, startingCheck_, startingBalance_}) {
    number->setAlignment(Qt::AlignRight);
    number->setMaximumWidth(amountWidth);
  }
  AddRow(newForm, startingCheckText, startingCheck_);
  AddRow(newForm, startingBalanceText, startingBalance_);

  // Together with the radio buttons and the check box this covers the inputs except the selector.
  // A new input has to be passed to WatchField as well.
  for (QLineEdit* edit :
       {description_, accountId_, maximumAmount_, startingCheck_, startingBalance_}) {
    WatchField(edit);
  }
  WatchField(overdraftAllowed_);

  QPushButton* ok = MakeOkButton();
  QPushButton* cancel = MakeCancelButton();
  // kShowStats serves both as the text number and as the control id, and kReconcile does the same
  // for the next button.
  const QString statsText = LoadText(kShowStats, "Show Stats...");
  showStats_ = Named(new QPushButton(statsText, this), kShowStats, statsText);
  connect(showStats_, &QPushButton::clicked, this, &CVor6Form::ShowStats);
  const QString reconcileText = LoadText(kReconcile, "Reconcile...");
  reconcile_ = Named(new QPushButton(reconcileText, this), kReconcile, reconcileText);
  connect(reconcile_, &QPushButton::clicked, this, &CVor6Form::Reconcile);
  // Only Reconcile is registered as an update button. ShowStats changes nothing in the account,
  // and its handler has no canUpdate() test either.
  AddUpdateButton(reconcile_);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addSpacing(12);
  buttons->addWidget(showStats_);
  buttons->addWidget(reconcile_);
  buttons->addStretch();

  auto* fields = new QGridLayout;
  fields->addWidget(required, 0, 0, 1, 2);
  fields->addWidget(typeBox, 1, 0);
  fields->addWidget(overdraftBox, 1, 1);
  fields->addWidget(newAccount, 2, 0, 1, 2);
  // Row 3 holds no widget and takes the spare height, which keeps the groups together at the top
  // when the window grows.
  fields->setRowStretch(3, 1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);

  // Each call links one pair, and the second widget of a pair is the first of the next. A field
  // added in the middle needs the pair around it split in two, otherwise the chain from the
  // selector to OK breaks.
  setTabOrder(bankId, description_);
  setTabOrder(description_, accountId_);
  setTabOrder(accountId_, checking_);
  setTabOrder(checking_, savings_);
  setTabOrder(savings_, creditCard_);
  setTabOrder(creditCard_, other_);
  setTabOrder(other_, overdraftAllowed_);
  setTabOrder(overdraftAllowed_, maximumAmount_);
  setTabOrder(maximumAmount_, startingCheck_);
  setTabOrder(startingCheck_, startingBalance_);
  setTabOrder(startingBalance_, ok);

  Open();
}

// The null signal and slot arguments drop every connection from the selector to this window, those
// made by the base class included. Connections of the combo box to other receivers stay.
CVor6Form::~CVor6Form() {
  // Hiding the dying window takes the focus from the selector, and the combo box then reports its
  // text as chosen: nothing may load into a window whose fields are gone.
  QObject::disconnect(selector(), nullptr, this, nullptr);
}

// Other is the fallback, not a test of its own button, so the result is a valid type even if no
// button were checked.
int16_t CVor6Form::CheckedType() const {
  if (checking_->isChecked()) return kTypeChecking;
  if (savings_->isChecked()) return kTypeSavings;
  if (creditCard_->isChecked()) return kTypeCreditCard;
  return kTypeOther;
}

// A stored type outside the known values shows as Other. CheckedType then returns kTypeOther, so
// the next save of that account writes this type.
void CVor6Form::CheckType(int16_t accountType) {
  switch (accountType) {
    case kTypeChecking:
      checking_->setChecked(true);
      break;
    case kTypeSavings:
      savings_->setChecked(true);
      break;
    case kTypeCreditCard:
      creditCard_->setChecked(true);
      break;
    default:
      other_->setChecked(true);
      break;
  }
}

// The starting values belong to the creation of an account and are not read back from the record.
// Left empty, both count as 0 in ValidateFields, so a stored account passes those checks unless
// something is typed there.
void CVor6Form::ShowFields(const RecordBuffer& record) {
  const BankRecord& bank = record.as<BankRecord>();
  description_->setText(FromRecordText(bank.description));
  accountId_->setText(FromRecordText(bank.accountId));
  CheckType(bank.accountType);
  overdraftAllowed_->setChecked(bank.overdraftAllowed != 0);
  maximumAmount_->setText(bank.overdraftAllowed != 0 ? FormatAmount(bank.maxOverdraft) : QString());
  startingCheck_->clear();
  startingBalance_->clear();
}

// Reads the starting values from the members that ValidateFields filled, not from the record.
// ShowFields blanks both fields, so this is the place that puts the accepted values on display.
void CVor6Form::AfterSave(const RecordBuffer& record) {
  const BankRecord& bank = record.as<BankRecord>();
  // The maximum stays as the validation showed it: 0.00 for an account without overdraft.
  maximumAmount_->setText(FormatAmount(bank.maxOverdraft));
  // A new account (its first changeCount) took the starting values, which stay shown as accepted
  // (a credit card's balance negated); an existing one ignored them, so they go.
  if (bank.changeCount == 1) {
    startingCheck_->setText(FormatCheckNumber(startingCheckNumber_));
    startingBalance_->setText(FormatAmount(startingBalanceAmount_));
  }
}

// The defaults form a set that validation accepts apart from the description: Checking, no
// overdraft and zeros. Unlike ShowFields, which leaves the maximum empty without overdraft, this
// shows a formatted 0.
void CVor6Form::ClearFieldValues() {
  description_->clear();
  accountId_->clear();
  checking_->setChecked(true);
  overdraftAllowed_->setChecked(false);
  maximumAmount_->setText(FormatAmount(0));
  startingCheck_->setText(FormatCheckNumber(0));
  startingBalance_->setText(FormatAmount(0));
}

// Checks run from the top of the window downwards and stop at the first refusal, which shows its
// message and moves the focus to the field at fault. Accepted fields are rewritten in their normal
// form along the way, so they stay rewritten even when a later field is refused. The three members
// for the save are set only at the end, so a refusal leaves them as they were.
bool CVor6Form::ValidateFields() {
  auto refuse = [this](int textNumber, QWidget* field) {
    InputErrorMessage(this, textNumber);
    field->setFocus();
    return false;
  };

  int16_t bankId = 0;
  if (!ParseSmallNumber(SelectorText(), &bankId) || bankId < 1 || bankId > 99) {
    return refuse(kBankIdRange, selector());
  }
  const QString idText = QString::number(bankId);
  // The pattern reads the key from the selector's text: give it the number as parsed.
  if (selector()->currentText() != idText) selector()->setEditText(idText);
  // The shown account may keep its own number: with account 5 shown, 5 skips the lookup, while 6
  // is refused if an account 6 exists. isRecordShown() has to come first, since shownRecord() is
  // only asked when there is one.
  const bool shownId = isRecordShown() && shownRecord().as<BankRecord>().bankId == bankId;
  if (!shownId && KeyExists(idText)) return refuse(kBankIdUsed, selector());

  // Trimming serves the test only; CopyFieldsInto takes the text with its outer spaces.
  if (description_->text().trimmed().isEmpty()) return refuse(kDescriptionRequired, description_);

  const int16_t type = CheckedType();
  // Stays 0 when overdraft is not ticked. Whatever stands in the maximum field is then neither
  // parsed nor refused, but replaced by the formatted 0 below.
  double maximum = 0;
  if (overdraftAllowed_->isChecked()) {
    if (type != kTypeChecking && type != kTypeCreditCard) {
      return refuse(kOverdraftNotAllowed, overdraftAllowed_);
    }
    if (!ParseAmount(maximumAmount_->text(), &maximum)) {
      return refuse(kMaximumNotValid, maximumAmount_);
    }
  }
  maximumAmount_->setText(FormatAmount(maximum));

  int32_t startingCheck = 0;
  // An empty field means 0 and skips the parser, so leaving it blank is no error.
  if (!startingCheck_->text().isEmpty() &&
      !ParseCheckNumber(startingCheck_->text(), &startingCheck)) {
    return refuse(kStartingCheckNotValid, startingCheck_);
  }
  // 0 stands for no starting number and passes for every type; 101 on a savings account is
  // refused.
  if (startingCheck != 0 && type != kTypeChecking) {
    return refuse(kStartingCheckCheckingOnly, startingCheck_);
  }
  startingCheck_->setText(FormatCheckNumber(startingCheck));

  double startingBalance = 0;
  if (!startingBalance_->text().isEmpty() &&
      !ParseAmount(startingBalance_->text(), &startingBalance)) {
    return refuse(kStartingBalanceNotValid, startingBalance_);
  }
  // A credit card's balance is what is owed, kept as a negative amount.
  if (type == kTypeCreditCard && AmountGreater(startingBalance, 0)) {
    // 250.00 typed for a credit card becomes -250.00. Only amounts above 0 are turned, so
    // validating the rewritten field a second time leaves -250.00 as it is.
    startingBalance = -startingBalance;
  }
  startingBalance_->setText(FormatAmount(startingBalance));

  // Reached only when every check has passed. CopyFieldsInto, InitNewRecord and AfterSave work
  // from these members, so they need a successful validation first.
  maxOverdraft_ = maximum;
  startingCheckNumber_ = startingCheck;
  startingBalanceAmount_ = RoundToCent(startingBalance);
  return true;
}

// Covers what both new and existing accounts take from the window. The starting values are left
// out on purpose of InitNewRecord, so that changing an account does not reset its balance or check
// numbers.
void CVor6Form::CopyFieldsInto(RecordBuffer& record) {
  BankRecord& bank = record.as<BankRecord>();
  ToRecordText(description_->text(), bank.description);
  ToRecordText(accountId_->text(), bank.accountId);
  bank.accountType = CheckedType();
  bank.overdraftAllowed = overdraftAllowed_->isChecked() ? 1 : 0;
  bank.maxOverdraft = maxOverdraft_;
}

void CVor6Form::InitNewRecord(RecordBuffer& record) {
  // Everything else of a new account (statistics, latest activity, statement charges) is zero.
  BankRecord& bank = record.as<BankRecord>();
  // Balance and statement balance start out equal, and the statement date is today. With a
  // starting number of 101 both high numbers become 100, and the next number proposed is 101.
  bank.balance = startingBalanceAmount_;
  // The next check number proposed is the high number plus 1: the starting number itself (-1 and
  // so 0 when none was given).
  bank.highManualCheck = startingCheckNumber_ - 1;
  bank.highRegularCheck = startingCheckNumber_ - 1;
  bank.statementDate = TodayDayNumber();
  bank.statementBalance = startingBalanceAmount_;
}

bool CVor6Form::HasActivity(const RecordBuffer& record) const {
  return BankAccountHasActivity(record.as<BankRecord>());
}

// Needs both a current entry in the selector and a shown record. On failure the message and the
// focus change are already done, so callers simply return.
bool CVor6Form::SelectionMade() {
  if (selector()->currentIndex() >= 0 && isRecordShown()) return true;
  InputErrorMessage(this, kNothingSelected);
  selector()->setFocus();
  return false;
}

void CVor6Form::ShowStats() {
  if (!SelectionMade()) return;
  // The statistics window opens on currentBank, which the load of the shown account set.
  document().OpenOrActivateWindow(vor::window::kBankAccountStatistics);
}

// canUpdate() is tested first, so that without the right to update the command ends silently
// instead of asking for a selection.
void CVor6Form::Reconcile() {
  if (!canUpdate() || !SelectionMade()) return;
  // Copied before the dialog opens: it is the key for the read afterwards and shows whether the
  // window still has the same account.
  const int16_t bankId = shownRecord().as<BankRecord>().bankId;
  document().OpenOrActivateWindow(kReconcileDialog);

  // The reconciliation may have updated the account: take up its changeCount so that a save here
  // does not fail as a concurrent change.
  RecordBuffer stored = file().NewBuffer();
  // Reads without a lock because the record serves only to compare counters.
  if (!session().Read(RecordKey::OfNumber(bankId), /*lock=*/false, &stored).ok()) {
    const QString key = QString::number(bankId);
    FileErrorMessage(this, vor::text::kFileReadError, file().fileTextNumber(), &key);
    return;
  }
  // With equal counters nothing is reloaded, and entries not yet saved stay in the fields. The
  // account is compared again because a reload would otherwise hit whichever one is shown by now.
  if (file().ChangeCount(stored) != loadedChangeCount() && isRecordShown() &&
      shownRecord().as<BankRecord>().bankId == bankId) {
    // The pattern keeps loadedChangeCount to itself; reloading is the one way to take up the new
    // counter, and shows the reconciled figures too.
    ReloadShown();
  }
  selector()->setFocus();
}
