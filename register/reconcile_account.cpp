// CVor8Dialog: the statement of one account typed, checked, handed to the uncleared-items list
// and reconciled through the postings library.
#include "register/reconcile_account.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "bills/payment_detail.h"
#include "masters/form_layout.h"
#include "postings/amounts.h"
#include "postings/reconciliation.h"
#include "register/reconcile_ids.h"
#include "resources/command_ids.h"
#include "resources/commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/help_window.h"
#include "shell/hints.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "shell/wait_cursor.h"

namespace vor::reg {
namespace {

namespace ids = vor::reconcile;
using vor::postings::AddCents;
using vor::postings::PostingResult;

// An optional amount field: empty is 0.
bool ParseOptionalAmount(QLineEdit* field, Amount* out) {
  // A blank field yields 0 and stays blank on screen, because the rewrite below is reached only by
  // typed text.
  if (field->text().trimmed().isEmpty()) {
    *out = 0;
    return true;
  }
  double value = 0;
  // The caller's amount and the field are touched only after the text has parsed, so a bad entry
  // stays as typed for the user to mend.
  if (!ParseAmount(field->text(), &value)) return false;
  *out = value;
  field->setText(FormatAmount(value));
  return true;
}

// Refuses with the input error, the focus on the field and its text selected.
bool Refuse(QWidget* owner, QLineEdit* field, int text) {
  // The message comes first, so that the focus goes to the field once the box is gone and typing
  // then replaces the selected text. The constant false lets ParseStatement return this call
  // directly.
  InputErrorMessage(owner, text);
  field->setFocus();
  field->selectAll();
  return false;
}

}  // namespace

CVor8Dialog::CVor8Dialog(CVorDoc& document, QWidget* owner)
    : QDialog(owner), document_(document), services_(StatementServices::Standard()) {
  // The runner's signature has no place for an imported statement, so the default captures this
  // and reaches imported_ through the member function. A runner given to SetUnclearedRunner
  // replaces that step too, and its list then gets no statement lines unless it supplies them
  // itself.
  runUncleared_ = [this](CVorDoc& doc, QWidget* parent, BankRecord& bank, ReconcileTotals& totals) {
    return RunUnclearedWithStatement(doc, parent, bank, totals);
  };
  using vor::form::MakeLabelledEdit;
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTextTitle, "Reconcile Bank Account"));

  auto* menu = new QMenuBar(this);
  QAction* clearFields = menu->addAction(LoadText(ids::kTextClearFieldsMenu, "&Clear Fields"));
  clearFields->setObjectName(vor::CommandName(vor::command::kClearFields));
  clearFields->setShortcuts(vor::command::CommandKeys(vor::command::kClearFields));
  connect(clearFields, &QAction::triggered, this, &CVor8Dialog::ClearFields);
  QMenu* adjust = menu->addMenu(LoadText(ids::kTextAdjustMenu, "&Adjust"));
  QAction* force = adjust->addAction(LoadText(ids::kTextForceInBalanceMenu, "&Force In Balance"));
  force->setObjectName(vor::CommandName(ids::kForceInBalance));
  connect(force, &QAction::triggered, this, &CVor8Dialog::ForceInBalance);
  QAction* import = adjust->addAction(LoadText(ids::kTextImportStatement, "I&mport Statement..."));
  import->setObjectName(vor::CommandName(ids::kImportStatement));
  connect(import, &QAction::triggered, this, &CVor8Dialog::ImportStatement);
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, &CVor8Dialog::ShowHelp);

  // Select Bank Account.
  const QString accountLabel = LoadText(ids::kTextAccountLabel, "&Account");
  account_ = vor::form::Named(new QComboBox(this), ids::kAccount, vor::Plain(accountLabel));
  account_->setMinimumContentsLength(33);
  auto* accountGroup = new QGroupBox(LoadText(ids::kTextAccountGroup, "Select Bank Account"), this);
  auto* accountForm = new QFormLayout(accountGroup);
  accountForm->addRow(vor::form::BuddyLabel(accountLabel, account_, accountGroup), account_);

  // Statement Data.
  auto* statementGroup = new QGroupBox(LoadText(ids::kTextStatementGroup, "Statement Data"), this);
  auto* statementForm = new QFormLayout(statementGroup);
  // Builds one labelled statement field. The connection is to textEdited, which Qt emits for
  // typing but not for setText or clear, so the dialog can fill, reformat or empty a field without
  // marking the form as changed.
  auto entry = [this, statementForm](int id, int labelText, const char* fallback, int limit) {
    QLabel* label = nullptr;
    QLineEdit* edit = MakeLabelledEdit(this, id, LoadText(labelText, fallback), limit, &label);
    statementForm->addRow(label, edit);
    connect(edit, &QLineEdit::textEdited, this, &CVor8Dialog::MarkChanged);
    return edit;
  };
  statementDate_ =
      entry(ids::kStatementDate, ids::kTextStatementDateLabel, "Statement &Date", ids::kDateLimit);
  statementBalance_ = entry(ids::kStatementBalance, ids::kTextStatementBalanceLabel,
                            "Statement &Balance", ids::kAmountLimit);
  serviceCharges_ = entry(ids::kServiceCharges, ids::kTextServiceChargesLabel, "&Service Charges",
                          ids::kAmountLimit);
  miscCharges_ =
      entry(ids::kMiscCharges, ids::kTextMiscChargesLabel, "&Misc Charges", ids::kAmountLimit);
  interestEarned_ = entry(ids::kInterestEarned, ids::kTextInterestEarnedLabel, "&Interest Earned",
                          ids::kAmountLimit);
  for (QLineEdit* amount : {statementBalance_, serviceCharges_, miscCharges_, interestEarned_}) {
    amount->setAlignment(Qt::AlignRight);
  }
  const QString updateLabel = LoadText(ids::kTextUpdateLabel, "&Update Charges and Interest");
  updateChargesAndInterest_ = vor::form::Named(
      new QCheckBox(updateLabel, this), ids::kUpdateChargesAndInterest, vor::Plain(updateLabel));
  // The clicked signal, unlike toggled, is not emitted by setChecked, so ClearFields can take the
  // tick off without setting changed_.
  connect(updateChargesAndInterest_, &QCheckBox::clicked, this, &CVor8Dialog::MarkChanged);
  statementForm->addRow(updateChargesAndInterest_);

  // Reconciliation.
  auto* totalsGroup =
      new QGroupBox(LoadText(ids::kTextReconciliationGroup, "Reconciliation"), this);
  auto* totalsForm = new QFormLayout(totalsGroup);
  // The totals are display fields without a connection to MarkChanged: ShowTotals and
  // ForceInBalance write them from totals_, and nothing reads their text back.
  auto display = [this, totalsForm](int id, int labelText, const char* fallback) {
    const QString label = LoadText(labelText, fallback);
    QLineEdit* shown = vor::form::MakeDisplay(this, id, label, /*number=*/true);
    shown->setMinimumWidth(shown->fontMetrics().averageCharWidth() * 14 + 12);
    totalsForm->addRow(label, shown);
    return shown;
  };
  accountBalance_ = display(ids::kAccountBalance, ids::kTextAccountBalanceLabel, "Account Balance");
  adjustedBalance_ =
      display(ids::kAdjustedBalance, ids::kTextAdjustedBalanceLabel, "Adjusted Balance");
  unclearedDeposits_ =
      display(ids::kUnclearedDeposits, ids::kTextUnclearedDepositsLabel, "Uncleared Deposits");
  unclearedChecks_ =
      display(ids::kUnclearedChecks, ids::kTextUnclearedChecksLabel, "Uncleared Checks");

  const QString okText = LoadText(vor::text::kButtonOk, "OK");
  const QString cancelText = LoadText(vor::text::kButtonCancel, "Cancel");
  const QString clearText = LoadText(ids::kTextClearItems, "C&lear Items...");
  auto* ok = vor::form::Named(new QPushButton(okText, this), 1, okText);
  auto* cancel = vor::form::Named(new QPushButton(cancelText, this), 2, cancelText);
  auto* clearItems =
      vor::form::Named(new QPushButton(clearText, this), ids::kClearItems, vor::Plain(clearText));
  // With auto-default off, OK and Cancel do not become the default button when they get the focus,
  // so Enter in a field runs Clear Items, the step that has to come before OK.
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  clearItems->setDefault(true);
  const QString importText = LoadText(ids::kTextImportStatement, "I&mport Statement...");
  auto* importButton = vor::form::Named(new QPushButton(importText, this),
                                        ids::kImportStatementButton, vor::Plain(importText));
  importButton->setAutoDefault(false);
  connect(importButton, &QPushButton::clicked, this, &CVor8Dialog::ImportStatement);
  auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
  // Buttons with the action role raise neither accepted nor rejected on the box, which is why
  // Import Statement and Clear Items have clicked connections of their own.
  buttons->addButton(importButton, QDialogButtonBox::ActionRole);
  buttons->addButton(clearItems, QDialogButtonBox::ActionRole);
  buttons->addButton(ok, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  // This reaches the override below, which reconciles and never calls QDialog::accept, so OK does
  // not close the dialog.
  connect(buttons, &QDialogButtonBox::accepted, this, &CVor8Dialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CVor8Dialog::reject);
  connect(clearItems, &QPushButton::clicked, this, &CVor8Dialog::ClearItems);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addWidget(accountGroup);
  layout->addWidget(statementGroup);
  layout->addWidget(totalsGroup);
  layout->addWidget(buttons);

  // The list has to be filled before the current account is looked up in it.
  FillAccounts();
  const QString current = document_.currentBank;
  // When the read fails, its message has been shown, bank_ stays empty and no account is selected;
  // the dialog still opens.
  if (!current.isEmpty() && ReadAccount(current)) {
    for (int i = 0; i < account_->count(); ++i) {
      // The match is on the bank id taken from each text, so the row is found even if the
      // description in currentBank is no longer the one listed.
      if (BankIdFromChoice(account_->itemText(i)) == bank_.bankId) account_->setCurrentIndex(i);
    }
  }
  // The activated signal comes only from the user's choice, not from setCurrentIndex above, so
  // preselecting an account does not run ChooseAccount. It also comes when the same row is picked
  // again, which reads the account afresh and clears the form.
  connect(account_, &QComboBox::activated, this, &CVor8Dialog::ChooseAccount);
  statementDate_->setText(FormatDate(TodayDayNumber()));
  statementDate_->setFocus();
}

void CVor8Dialog::FillAccounts() {
  QStringList choices;
  BankRecord bank{};
  // Walks the bank records until a call returns anything but 0; when STARTBNK already does, the
  // list is empty.
  for (int16_t result = STARTBNK(&bank, 0, 0); result == 0; result = NEXTBNK(&bank, 0, 0)) {
    choices << FormatBankChoice(bank.bankId, FromRecordText(bank.description));
  }
  // Sorting the texts loses the order of the file, so a row number says nothing about the record:
  // the id is always taken back out of the text with BankIdFromChoice.
  choices.sort();
  account_->addItems(choices);
  // A combo box selects its first row when rows are added to an empty one. Taking that off keeps
  // the list from showing an account that bank_ does not hold.
  account_->setCurrentIndex(-1);
}

bool CVor8Dialog::ReadAccount(const QString& choice) {
  // The record is read into a local one that carries only the key, so bank_ keeps its former
  // account when the read fails.
  BankRecord bank{};
  bank.bankId = BankIdFromChoice(choice);
  if (READBNK(&bank, 0) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kBankFileError, &choice);
    return false;
  }
  bank_ = bank;
  return true;
}

void CVor8Dialog::ChooseAccount(int index) {
  const QString choice = account_->itemText(index);
  if (!ReadAccount(choice)) {
    bank_ = BankRecord{};
    account_->setCurrentIndex(-1);
    return;
  }
  // The document's current account moves only after a successful read.
  document_.currentBank = choice;
  // The clearing also drops the totals, the run count and the imported statement, all of which
  // belong to the former account; OK is then refused until Clear Items has run for the new one.
  ClearFields();
}

// Leaves the chosen account and bank_ alone, as it also serves after a reconciliation and after a
// change of account. The parsed figures such as date_ and balance_ are not reset; with clearRuns_
// at 0 neither OK nor Force In Balance gets as far as using them, and the next Clear Items run
// parses them anew.
void CVor8Dialog::ClearFields() {
  statementDate_->setText(FormatDate(TodayDayNumber()));
  for (QLineEdit* field :
       {statementBalance_, serviceCharges_, miscCharges_, interestEarned_, accountBalance_,
        adjustedBalance_, unclearedDeposits_, unclearedChecks_}) {
    field->clear();
  }
  updateChargesAndInterest_->setChecked(false);
  account_->setFocus();
  totals_ = ReconcileTotals{};
  clearRuns_ = 0;
  forced_ = false;
  changed_ = false;
  imported_.reset();
}

void CVor8Dialog::ImportStatement() {
  // Both tests are needed: bank_ can hold the document's current account while no row of the list
  // is selected.
  if (bank_.bankId == 0 || account_->currentIndex() < 0) {
    InputErrorMessage(this, ids::kTextBankRequired);
    account_->setFocus();
    return;
  }
  const QString path = services_.chooseFile ? services_.chooseFile(this) : QString();
  if (path.isEmpty()) return;
  // Everything is read into locals, and the form and imported_ change only after the last
  // question, so a cancel, an unreadable file or a No leaves an earlier import in place.
  vor::statement::Statement statement;
  if (!ReadStatementFile(path, &statement)) return;
  const std::string bankAccount = FromRecordText(bank_.accountId).toStdString();
  if (!SameAccountNumber(statement.accountId, bankAccount)) {
    const QString numbers =
        LoadText(ids::kTextAccountNumbers, "File: %1, account: %2")
            .arg(QString::fromStdString(statement.accountId), QString::fromStdString(bankAccount)) +
        QLatin1Char('\n') + LoadText(ids::kTextImportAnyway, "Import it all the same?");
    if (ConfirmMessage(this, ids::kTextOtherAccount, vor::MessageButtons::YesNo, &numbers) !=
        vor::kAnswerYes) {
      return;
    }
  }
  ImportedStatement imported;
  imported.statement = std::move(statement);
  // The ids kept from earlier reconciliations of this account travel with the statement, for the
  // list to use and for KeepImportedIds to add to.
  if (services_.loadImportedIds) imported.importedBefore = services_.loadImportedIds(bank_.bankId);
  const vor::statement::Statement& read = imported.statement;
  // A closing date of 0 means the file gave none, and the date already in the field stays.
  if (read.closingDate != 0) statementDate_->setText(FormatDate(read.closingDate));
  // The balance is typed without a sign: an overdrawn statement is answered at 9458.
  if (read.hasClosingBalance)
    statementBalance_->setText(FormatAmount(std::fabs(read.closingBalance)));
  imported_ = std::move(imported);
  // Set by hand because setText does not emit textEdited; without it Cancel would drop the import
  // without asking.
  changed_ = true;
  statementBalance_->setFocus();
}

bool CVor8Dialog::ReadStatementFile(const QString& path, vor::statement::Statement* statement) {
  namespace st = vor::statement;
  const std::string file = path.toStdString();
  // Without a detect service the kind is unknown, and the import ends with the same message as for
  // a foreign file.
  const st::FileKind kind = services_.detect ? services_.detect(file) : st::FileKind::kUnknown;
  if (kind == st::FileKind::kUnknown) {
    InputErrorMessage(this, ids::kTextNotAStatement, &path);
    return false;
  }
  st::CsvMapping mapping;
  if (kind == st::FileKind::kCsv) {
    // A cancelled mapping ends the import; a file the preview cannot read has had its message.
    if (!services_.chooseMapping || !services_.chooseMapping(this, file, bank_.bankId, &mapping)) {
      return false;
    }
  }
  // A long file shows its progress and can be cancelled; a short one never shows the box.
  QProgressDialog progress(LoadText(ids::kTextReading, "Reading the statement..."),
                           LoadText(vor::text::kButtonCancel, "Cancel"), 0, 100, this);
  // The report below runs the event loop in the middle of the import; window modality keeps the
  // user from working the reconcile dialog meanwhile.
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  // By default the box resets and hides itself on reaching its maximum. Both are turned off so
  // that it stays until close(), even if the reader reports 100 before it is done.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  // Called by the reader as it goes along; the answer tells it whether to go on. The percent is
  // held to the bar's range, so 130 shows as 100, and the events are processed because the reading
  // occupies the GUI thread and a click on Cancel would otherwise not arrive.
  const st::Progress report = [&progress](int percent) {
    progress.setValue(std::clamp(percent, 0, 100));
    QCoreApplication::processEvents();
    return !progress.wasCanceled();
  };
  st::ImportError error;
  bool read = false;
  // Unknown files have returned above, so what is not OFX here is CSV and has its mapping. A
  // missing reader counts as a failed read, with an empty error text.
  if (kind == st::FileKind::kOfx) {
    read = services_.readOfx && services_.readOfx(file, statement, &error, report);
  } else {
    read = services_.readCsv && services_.readCsv(file, mapping, statement, &error, report);
  }
  progress.close();
  if (!read) {
    *statement = st::Statement{};
    QString why = QString::fromStdString(error.message);
    if (error.line > 0) why.prepend(LoadText(ids::kTextLine, "Line %1: ").arg(error.line));
    InputErrorMessage(this, ids::kTextNotRead, &why);
    return false;
  }
  return true;
}

bool CVor8Dialog::RunUnclearedWithStatement(CVorDoc& document, QWidget* owner, BankRecord& bank,
                                            ReconcileTotals& totals) {
  CVor9Dialog list(document, bank, totals, owner);
  // The statement has to be handed over before exec, which returns only when the list is closed.
  // The list works on the caller's bank and totals by reference, and that is how its results come
  // back.
  if (imported_ && services_.match) list.SetStatement(*imported_, services_, StatementMatchDays());
  return list.exec() == QDialog::Accepted;
}

void CVor8Dialog::KeepImportedIds() {
  if (!imported_ || !services_.saveImportedIds) return;
  // Starts from the earlier ids so that the saved set holds old and new together: with A and B
  // kept before and lines B, C and one without an id, the set is A, B, C. A line without an id
  // cannot be remembered.
  std::set<std::string> kept = imported_->importedBefore;
  for (const vor::statement::StatementLine& line : imported_->statement.lines) {
    if (!line.transactionId.empty()) kept.insert(line.transactionId);
  }
  // The reconciliation is stored already: a failure here only means the lines come again.
  if (!services_.saveImportedIds(bank_.bankId, kept)) {
    WarningMessage(this, ids::kTextIdsNotKept, vor::MessageButtons::Ok, 0);
  }
}

// Works in two stages: each field is parsed into a local and rewritten as it passes, and the
// members are set only when all have passed. A refusal therefore leaves the figures of the earlier
// run in the members, though the fields before the bad one are already reformatted.
bool CVor8Dialog::ParseStatement() {
  int32_t date = 0;
  if (!ParseDate(statementDate_->text(), &date)) {
    return Refuse(this, statementDate_, ids::kTextDateInvalid);
  }
  statementDate_->setText(FormatDate(date));
  double balance = 0;
  // Unlike the charges, an empty balance is refused and not taken as 0.
  if (statementBalance_->text().trimmed().isEmpty() ||
      !ParseAmount(statementBalance_->text(), &balance)) {
    return Refuse(this, statementBalance_, ids::kTextBalanceInvalid);
  }
  statementBalance_->setText(FormatAmount(balance));
  Amount serviceCharges = 0;
  Amount miscCharges = 0;
  Amount interest = 0;
  if (!ParseOptionalAmount(serviceCharges_, &serviceCharges)) {
    return Refuse(this, serviceCharges_, ids::kTextServiceChargeInvalid);
  }
  if (!ParseOptionalAmount(miscCharges_, &miscCharges)) {
    return Refuse(this, miscCharges_, ids::kTextMiscChargeInvalid);
  }
  if (!ParseOptionalAmount(interestEarned_, &interest)) {
    return Refuse(this, interestEarned_, ids::kTextInterestInvalid);
  }
  date_ = date;
  // Amounts are brought to whole cents here, before they enter the sums that OK later compares.
  balance_ = vor::postings::RoundToCent(balance);
  serviceChargesAmount_ = vor::postings::RoundToCent(serviceCharges);
  miscChargesAmount_ = vor::postings::RoundToCent(miscCharges);
  interestAmount_ = vor::postings::RoundToCent(interest);
  updateCharges_ = updateChargesAndInterest_->isChecked();
  return true;
}

void CVor8Dialog::ClearItems() {
  if (bank_.bankId == 0 || account_->currentIndex() < 0) {
    InputErrorMessage(this, ids::kTextBankRequired);
    account_->setFocus();
    return;
  }
  if (!ParseStatement()) return;
  // Amounts are typed without a sign: an overdrawn account's statement balance is negated on
  // request.
  if (bank_.overdraftAllowed != 0 &&
      ConfirmTexts(this, ids::kTextOverdraftAllowed, vor::MessageButtons::YesNo,
                   ids::kTextBalanceNegative, /*secondButtonDefault=*/true) == vor::kAnswerYes) {
    // Only the member changes, the field keeps the unsigned figure: 120.50 becomes -120.50, which
    // is then both the adjusted balance the list starts from and the balance OK reconciles.
    // ParseStatement sets balance_ from the field on each run, so the sign does not flip back and
    // forth.
    balance_ = -balance_;
  }
  // Each run starts again from the account as stored: entries made in the list moved it.
  const QString bankText = QString::number(bank_.bankId);
  // The copy supplies the key for the read and protects bank_ if it fails.
  BankRecord stored = bank_;
  if (READBNK(&stored, 0) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kBankFileError, &bankText);
    return;
  }
  bank_ = stored;

  totals_ = ReconcileTotals{};
  totals_.bankId = bank_.bankId;
  totals_.description = FromRecordText(bank_.description);
  totals_.statementDate = date_;
  totals_.accountBalance = vor::postings::RoundToCent(bank_.balance);
  // With a stored balance of 1000.00, service charges 10.00, misc charges 5.00 and interest 2.50,
  // the charges add up to 15.00, giving 985.00 and then 987.50. Without the tick the total stays
  // at 1000.00, and the amounts still go to the postings library with the flag off.
  if (updateCharges_) {
    totals_.accountBalance =
        AddCents(totals_.accountBalance, -AddCents(serviceChargesAmount_, miscChargesAmount_));
    totals_.accountBalance = AddCents(totals_.accountBalance, interestAmount_);
  }
  totals_.adjustedBalance = balance_;
  // A forced balance belongs to the totals it was forced to; a new run must be forced again.
  forced_ = false;
  // Counts the run before the list opens, so a list that is cancelled counts as well. The runner's
  // answer is not used: the totals are shown as they stand afterwards, either way.
  ++clearRuns_;
  (void)runUncleared_(document_, this, bank_, totals_);
  ShowTotals();
  statementDate_->setFocus();
}

void CVor8Dialog::ShowTotals() {
  accountBalance_->setText(FormatAmount(totals_.accountBalance));
  adjustedBalance_->setText(FormatAmount(totals_.adjustedBalance));
  unclearedDeposits_->setText(FormatAmount(totals_.unclearedDeposits));
  unclearedChecks_->setText(FormatAmount(totals_.unclearedChecks));
}

void CVor8Dialog::ForceInBalance() {
  if (clearRuns_ == 0) {
    InputErrorMessage(this, ids::kTextClearItemsFirst);
    return;
  }
  if (ConfirmTexts(this, ids::kTextForceChanges, vor::MessageButtons::YesNo, ids::kTextForceSure) !=
      vor::kAnswerYes) {
    return;
  }
  forced_ = true;
  // Only the totals in memory change here, for example 987.50 to an adjusted balance of 980.00,
  // which makes the comparison in accept succeed. The account itself is left to
  // ReconcileStatement, which learns of it from the forced flag.
  totals_.accountBalance = totals_.adjustedBalance;
  accountBalance_->setText(FormatAmount(totals_.accountBalance));
}

void CVor8Dialog::accept() {
  if (clearRuns_ == 0) {
    InputErrorMessage(this, ids::kTextClearItemsFirst);
    return;
  }
  // Compares the totals as the last run or a forced balance left them; text edited in the fields
  // since then plays no part.
  if (!vor::postings::AmountsEqual(totals_.accountBalance, totals_.adjustedBalance)) {
    InputErrorMessage(this, ids::kTextOutOfBalance);
    return;
  }
  // Filled from the members and not from the fields, so an entry typed after the last Clear Items
  // run needs another run before it counts.
  vor::postings::Statement statement;
  statement.bankId = bank_.bankId;
  statement.date = date_;
  statement.balance = balance_;
  statement.serviceCharges = serviceChargesAmount_;
  statement.miscCharges = miscChargesAmount_;
  statement.interestEarned = interestAmount_;
  statement.updateChargesAndInterest = updateCharges_;
  statement.forced = forced_;
  statement.adjustedBalance = totals_.adjustedBalance;
  std::vector<HistoryRecord> written;
  PostingResult result;
  {
    // The block ends the wait cursor before any of the message boxes below can open.
    vor::WaitCursor wait;
    statement.today = TodayDayNumber();
    result = vor::postings::ReconcileStatement(statement, PostingTextsFromTable(), &written);
  }
  // Both failure paths return before ClearFields, so the totals and the run count remain and OK
  // can be tried again. A refusal has a message of its own; any other failure names the file and
  // key first and then says that the account was not reconciled.
  if (!result.ok()) {
    if (result.refused()) {
      InputErrorMessage(this, result.messageText());
      return;
    }
    const QString key = QString::fromStdString(result.key());
    FileErrorMessage(this, result.messageText(), result.fileText(), &key);
    GeneralErrorMessage(this, ids::kTextNotReconciled, vor::MessageButtons::Ok);
    return;
  }

  CVorDocBnkHint bankHint;
  bankHint.sender = ids::kSender;
  bankHint.bankId = bank_.bankId;
  // Copies as many bytes as the hint's field holds, so the record's description must be at least
  // that long; the payee name below follows the same rule.
  std::memcpy(bankHint.description, bank_.description, sizeof bankHint.description);
  document_.Broadcast(nullptr, vor::hint::kChanged, bankHint);
  // The items come from the written list that ReconcileStatement filled, one hint for each; when
  // it is empty only the bank hint goes out.
  for (const HistoryRecord& item : written) {
    CVorDocHstHint hint;
    hint.sender = ids::kSender;
    hint.itemDate = item.itemDate;
    hint.bankId = item.bankId;
    hint.checkNumber = item.checkNumber;
    hint.itemType = item.itemType;
    hint.sequence = item.sequence;
    std::memcpy(hint.payeeName, item.payeeName, sizeof hint.payeeName);
    document_.Broadcast(nullptr, vor::hint::kAdded, hint);
  }
  // Has to come after the successful posting, so that lines of a failed one are offered again, and
  // before ClearFields, which drops imported_.
  KeepImportedIds();
  // The dialog stays open for the next account.
  ClearFields();
}

void CVor8Dialog::reject() {
  // The flag is set by typing, by the check box and by an import, and ClearFields resets it, so
  // leaving right after a successful OK asks nothing. Escape and the window's close button come
  // through here too, as QDialog routes both to reject.
  if (changed_ && ConfirmMessage(this, ids::kTextStatementEntered, vor::MessageButtons::YesNo) !=
                      vor::kAnswerYes) {
    return;
  }
  QDialog::reject();
}

void CVor8Dialog::ShowHelp() {
  vor::HelpWindow::Show(this, vor::window::HelpTopic(ids::kTemplate));
}

void RunReconcileAccount(CVorDoc& document, QWidget* owner) {
  // The dialog lives only for this call, while document must outlast it, being held by reference.
  // The result of exec is not needed: the dialog ends only through reject, and what it stored has
  // been broadcast by then.
  CVor8Dialog dialog(document, owner);
  dialog.exec();
}

}  // namespace vor::reg
