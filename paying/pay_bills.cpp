// CVor20Form, Pay Bills: the payment selection window and its store transaction.
#include "paying/pay_bills.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "masters/form_layout.h"
#include "paying/pay_bills_ids.h"
#include "masters/category_windows.h"
#include "postings/amounts.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/messages.h"
#include "shell/presenter.h"
#include "shell/record_text.h"
#include "store/transaction.h"

namespace {

namespace ids = vor::pay_bills;

// Runs the payment window: the user filters and marks bills, then has checks printed for them, all
// inside one store transaction opened by the constructor. Select fills selection_ and passes it to
// CVor21Dialog; Pay checks the totals left there and passes the same record to the check printing
// function. EndWindow closes the transaction, and the destructor aborts it if EndWindow has not
// done so. Company, category and bank lists follow document hints through OnUpdate while the
// window is open.
QComboBox* MakeList(QWidget* parent, int id, const QString& label) {
  auto* list = vor::Named(new QComboBox(parent), id, vor::Plain(label));
  list->setMinimumWidth(list->fontMetrics().averageCharWidth() * 31 + 40);
  return list;
}

// Inserts text before the "All" entry that closes a filter list, keeping the names in order.
void InsertName(QComboBox* list, const QString& text) {
  // A name already listed is left alone, so a repeated hint adds no second entry.
  if (list->findText(text) >= 0) return;
  // Position of the closing entry, which the search must not pass. With A, C and the closing
  // entry, B stops at index 1; Z stops at index 2, just before the closing entry.
  const int last = list->count() - 1;
  int index = 0;
  while (index < last && list->itemText(index) < text) ++index;
  list->insertItem(index, text);
}

void RemoveName(QComboBox* list, const QString& text) {
  const int index = list->findText(text);
  // The last position belongs to the closing entry, which stays even if a company or category has
  // the same name.
  if (index >= 0 && index < list->count() - 1) list->removeItem(index);
}

}  // namespace

CVor20Form::CVor20Form(CVorDoc& document, PrintChecksRunner printChecks,
                       BillChangeDialogs changeDialogs, QWidget* parent)
    : CVorView(document, ids::kTemplate, parent),
      printChecks_(std::move(printChecks)),
      changeDialogs_(std::move(changeDialogs)) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(TitleText(ids::kTitleText));

  const QString companyText = LoadText(ids::kTextCompanyLabel);
  const QString categoryText = LoadText(ids::kTextCategoryLabel);
  const QString cutoffText = LoadText(ids::kTextCutoffLabel);
  const QString accountText = LoadText(ids::kTextAccountLabel);
  const QString balanceText = LoadText(ids::kTextBalanceLabel);
  const QString selectedText = LoadText(ids::kTextAmountSelectedLabel);
  const QString newBalanceText = LoadText(ids::kTextNewBalanceLabel);
  companies_ = MakeList(this, ids::kCompany, companyText);
  categories_ = MakeList(this, ids::kCategory, categoryText);
  accounts_ = MakeList(this, ids::kAccount, accountText);
  cutoff_ =
      vor::form::MakeEdit(this, ids::kCutoffDate, vor::Plain(cutoffText), ids::kCutoffDateLength);
  balance_ = vor::form::MakeDisplay(this, ids::kBalance, vor::Plain(balanceText), true);
  amountSelected_ =
      vor::form::MakeDisplay(this, ids::kAmountSelected, vor::Plain(selectedText), true);
  newBalance_ = vor::form::MakeDisplay(this, ids::kNewBalance, vor::Plain(newBalanceText), true);

  auto* fields = new QGridLayout;
  int line = 0;
  auto add = [&](const QString& label, QWidget* field, bool buddy) {
    fields->addWidget(
        buddy ? vor::form::BuddyLabel(label, field, this) : new QLabel(vor::Plain(label), this),
        line, 0);
    fields->addWidget(field, line, 1);
    ++line;
  };
  add(companyText, companies_, true);
  add(categoryText, categories_, true);
  add(cutoffText, cutoff_, true);
  add(accountText, accounts_, true);
  add(balanceText, balance_, false);
  add(selectedText, amountSelected_, false);
  add(newBalanceText, newBalance_, false);

  const QString selectWords = LoadText(ids::kTextSelectButton);
  const QString payWords = LoadText(ids::kTextPayButton);
  const QString cancelWords = LoadText(vor::text::kButtonCancel);
  auto* select =
      vor::Named(new QPushButton(selectWords, this), ids::kSelect, vor::Plain(selectWords));
  auto* pay = vor::Named(new QPushButton(payWords, this), ids::kPay, vor::Plain(payWords));
  auto* cancel = vor::Named(new QPushButton(cancelWords, this), ids::kCancel, cancelWords);
  select->setDefault(true);
  connect(select, &QPushButton::clicked, this, &CVor20Form::Select);
  connect(pay, &QPushButton::clicked, this, &CVor20Form::Pay);
  connect(cancel, &QPushButton::clicked, this, &CVor20Form::CancelWindow);
  // activated reports a choice by the user, not setCurrentIndex, so code that sets the account
  // calls ShowAccount itself where the balance must follow.
  connect(accounts_, &QComboBox::activated, this, [this](int) { ShowAccount(); });

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(select);
  buttons->addWidget(pay);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);

  cutoff_->setText(FormatDate(TodayDayNumber()));
  FillLists();
  ShowAccount();

  // One transaction over the five files of a check run for the window's whole life: every mark
  // is undone by the store itself when the program ends before the window does.
  using LockFunction = int16_t (*)();
  static constexpr struct {
    LockFunction lock;
    int fileText;
  } kLocks[] = {{LOCKINVTBL, vor::text::kInvoiceFileError},
                {LOCKVENTBL, vor::text::kCompanyFileError},
                {LOCKCATTBL, vor::text::kCategoryFileError},
                {LOCKBNKTBL, vor::text::kBankFileError},
                {LOCKHSTTBL, vor::text::kHistoryFileError}};
  // Stops at the first file that cannot be locked, so one message appears and later files are not
  // tried.
  for (const auto& entry : kLocks) {
    if (entry.lock() != 0) {
      FileErrorMessage(this, vor::text::kFileLockError, entry.fileText);
      break;
    }
    // Set from the first successful lock on, so a failure further down the list still leaves the
    // destructor something to abort.
    transactionActive_ = true;
  }
  companies_->setFocus();
}

// EndWindow clears the flag before it ends the transaction; when it never ran, aborting here
// undoes the marks.
CVor20Form::~CVor20Form() {
  if (transactionActive_) (void)vor::store::AbortStoreTransaction();
}

void CVor20Form::FillLists() {
  companies_->clear();
  CompanyRecord company{};
  for (int16_t status = STARTVEN(&company, 0, 0); status == 0; status = NEXTVEN(&company, 0, 0)) {
    // Companies on hold are left out of the choices.
    if (company.onHold == 0) companies_->addItem(FromRecordText(company.name));
  }
  // The closing entry must come last, because InsertName and RemoveName treat the last position as
  // reserved. It is also the initial choice, as in the category list.
  companies_->addItem(LoadText(vor::text::kAllCompanies, "All Companies"));
  companies_->setCurrentIndex(companies_->count() - 1);

  categories_->clear();
  CategoryRecord category{};
  for (int16_t status = STARTCAT(&category, 0, 0); status == 0; status = NEXTCAT(&category, 0, 0)) {
    if (TakesCharges(category)) {
      categories_->addItem(FromRecordText(category.name));
    }
  }
  categories_->addItem(LoadText(vor::text::kAllCategories, "All Categories"));
  categories_->setCurrentIndex(categories_->count() - 1);

  accounts_->clear();
  BankRecord bank{};
  for (int16_t status = STARTBNK(&bank, 0, 0); status == 0; status = NEXTBNK(&bank, 0, 0)) {
    if (bank.accountType == 1) {
      accounts_->addItem(FormatBankChoice(bank.bankId, FromRecordText(bank.description)));
    }
  }
  // Prefers the document's current bank, then the first account; with no accounts the index is -1,
  // which ReadChosenAccount reports.
  const int current = accounts_->findText(document().currentBank);
  accounts_->setCurrentIndex(current >= 0 ? current : (accounts_->count() > 0 ? 0 : -1));
}

// Shows its own message for a missing choice or a failed read, so callers just return on false.
bool CVor20Form::ReadChosenAccount(BankRecord* bank) {
  if (accounts_->currentIndex() < 0) {
    InputErrorMessage(this, ids::kNoAccountText);
    accounts_->setFocus();
    return false;
  }
  const QString text = accounts_->currentText();
  *bank = BankRecord{};
  // The list holds texts, not records; the bank id is recovered from the chosen text and the
  // account read afresh, which gives the current balance.
  bank->bankId = BankIdFromChoice(text);
  if (READBNK(bank, 0) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kBankFileError, &text);
    return false;
  }
  return true;
}

// Clears all three figures first, so a missing account or a failed read leaves blanks rather than
// another account's numbers. No message appears here.
void CVor20Form::ShowAccount() {
  amountSelected_->clear();
  newBalance_->clear();
  balance_->clear();
  if (accounts_->currentIndex() < 0) return;
  BankRecord bank{};
  bank.bankId = BankIdFromChoice(accounts_->currentText());
  if (READBNK(&bank, 0) != 0) return;
  balance_->setText(FormatAmount(bank.balance));
  // Round 0 means nothing has been selected yet, so just the balance is shown. Afterwards a
  // balance of 1000.00 with 250.00 selected gives a new balance of 750.00.
  if (selection_.selectionRound != 0) {
    amountSelected_->setText(FormatAmount(selection_.amountSelected));
    newBalance_->setText(FormatAmount(RoundToCent(bank.balance - selection_.amountSelected)));
  }
}

void CVor20Form::Select() {
  // An index of -1 arises after ClearSelections, which empties the choices, including the closing
  // entry.
  if (companies_->currentIndex() < 0) {
    InputErrorMessage(this, ids::kNoCompanyText);
    companies_->setFocus();
    return;
  }
  if (categories_->currentIndex() < 0) {
    InputErrorMessage(this, ids::kNoCategoryText);
    categories_->setFocus();
    return;
  }
  DayNumber cutoff = 0;
  if (!ParseDate(cutoff_->text(), &cutoff)) {
    InputErrorMessage(this, ids::kBadCutoffText);
    cutoff_->setFocus();
    cutoff_->selectAll();
    return;
  }
  // Writes the date back in the standard format, so the user sees how the entry was understood.
  cutoff_->setText(FormatDate(cutoff));
  BankRecord bank{};
  if (!ReadChosenAccount(&bank)) return;
  selection_.companyFilter = companies_->currentText();
  selection_.categoryFilter = categories_->currentText();
  selection_.cutoffDate = cutoff;
  selection_.bankText = accounts_->currentText();
  selection_.bankBalance = bank.balance;
  selection_.lastCheckNumber = 0;
  selection_.runFailed = 0;
  // A new round number for this opening of the dialog, raised before it opens and kept after
  // Cancel, so the next Select gets a different one.
  selection_.selectionRound = static_cast<int16_t>(selection_.selectionRound + 1);
  CVor21Dialog dialog(document(), selection_, changeDialogs_, this);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // After Cancel the totals on screen stay as they were.
  if (!accepted) return;
  amountSelected_->setText(FormatAmount(selection_.amountSelected));
  newBalance_->setText(FormatAmount(RoundToCent(bank.balance - selection_.amountSelected)));
  companies_->setFocus();
}

// The account is read again because it or its balance may differ from the one used in Select.
void CVor20Form::Pay() {
  BankRecord bank{};
  if (!ReadChosenAccount(&bank)) return;
  if (selection_.billsSelected == 0) {
    InputErrorMessage(this, ids::kNothingSelectedText);
    companies_->setFocus();
    return;
  }
  // Paying out exactly the available funds is allowed; one cent more is refused.
  if (AmountGreater(selection_.amountSelected, vor::postings::AvailableFunds(bank))) {
    InputErrorMessage(this, ids::kExceedsBalanceText);
    accounts_->setFocus();
    return;
  }
  // The printing function gets the account chosen now, with its highest regular check number as
  // the last one used.
  selection_.bankText = accounts_->currentText();
  selection_.bankBalance = bank.balance;
  selection_.lastCheckNumber = bank.highRegularCheck;
  selection_.runFailed = 0;
  // An empty function object must not be called; the user gets a message, and window and marks
  // stay as they are.
  if (!printChecks_) {
    vor::MessageRequest request;
    request.owner = this;
    request.textNumber = ids::kTextCheckRunMissing;
    request.caption = LoadText(ids::kTextCheckRunCaption);
    request.text = LoadText(ids::kTextCheckRunMissing);
    request.icon = vor::MessageIcon::Information;
    (void)vor::CurrentPresenter().Show(request);
    return;
  }
  const PrintChecksOutcome outcome = printChecks_(document(), selection_, this);
  // Cancelled before anything failed: the window stays open with its marks, so Pay can be tried
  // again.
  if (outcome == PrintChecksOutcome::kCancelled && selection_.runFailed == 0) return;
  // A failed run takes back the marks, also when it was reported as cancelled. Otherwise the views
  // learn that the account's checks changed.
  if (selection_.runFailed != 0) {
    (void)vor::paying::ResetAllMarks(this, selection_);
  } else {
    CVorDocChkHint hint;
    hint.sender = ids::kSender;
    hint.bankId = bank.bankId;
    std::memcpy(hint.description, bank.description, sizeof hint.description);
    document().Broadcast(this, vor::hint::kChanged, hint);
  }
  (void)EndWindow(false);
  // EndWindow has set ended_, so a canClose call during closing returns true without asking or
  // resetting again.
  CloseFrame();
}

// Ends the window's work once; later calls return true at once. With askFirst the user may refuse,
// which returns false and leaves marks and transaction untouched. Pay passes false because its run
// has already dealt with the marks.
bool CVor20Form::EndWindow(bool askFirst) {
  if (ended_) return true;
  if (askFirst && selection_.billsSelected != 0) {
    if (ConfirmMessage(this, ids::kResetAllText, vor::MessageButtons::YesNo) != vor::kAnswerYes) {
      return false;
    }
  }
  // Must come before the unlocks, so that the marks are taken back inside the transaction that is
  // about to end.
  if (askFirst) (void)vor::paying::ResetAllMarks(this, selection_);
  if (transactionActive_) {
    // Cleared first, so the destructor does not abort a transaction that has been ended here.
    transactionActive_ = false;
    // The first unlock ends the one transaction; the others then have nothing to end.
    if (UNLOCKINVTBL() != 0) (void)vor::store::AbortStoreTransaction();
    (void)UNLOCKVENTBL();
    (void)UNLOCKCATTBL();
    (void)UNLOCKBNKTBL();
    (void)UNLOCKHSTTBL();
  }
  ended_ = true;
  return true;
}

// Closes the surrounding frame when there is one, since closing the view alone would leave an
// empty frame behind.
void CVor20Form::CloseFrame() {
  if (QWidget* frame = parentWidget()) {
    frame->close();
  } else {
    close();
  }
}

void CVor20Form::CancelWindow() {
  if (!EndWindow(true)) return;
  CloseFrame();
}

// Same path as Cancel; a refusal to give up the marks keeps the window open.
bool CVor20Form::canClose() { return EndWindow(true); }

// Takes back the marks but leaves the transaction open, so a new selection can start in the same
// window. Refusing the question changes nothing.
void CVor20Form::ClearSelections() {
  if (selection_.billsSelected != 0) {
    if (ConfirmMessage(this, ids::kResetAllText, vor::MessageButtons::YesNo) != vor::kAnswerYes) {
      return;
    }
    (void)vor::paying::ResetAllMarks(this, selection_);
  }
  // No choice at all, not the closing entry: Select asks for company, category and account again,
  // and needs a new date.
  companies_->setCurrentIndex(-1);
  categories_->setCurrentIndex(-1);
  accounts_->setCurrentIndex(-1);
  cutoff_->clear();
  balance_->clear();
  amountSelected_->clear();
  newBalance_->clear();
  // Back to round 0, so ShowAccount leaves out the selection figures until the next Select.
  selection_.selectionRound = 0;
  selection_.amountSelected = 0;
  selection_.billsSelected = 0;
}

bool CVor20Form::handlesCommand(int commandId) const {
  return commandId == ids::kClearSelectionsCommand;
}

bool CVor20Form::commandEnabled(int commandId) const {
  // Available even with nothing marked, as it also empties the fields; other commands are left to
  // the base class.
  if (handlesCommand(commandId)) return true;
  return CVorView::commandEnabled(commandId);
}

void CVor20Form::onCommand(int commandId) {
  if (commandId == ids::kClearSelectionsCommand) {
    ClearSelections();
    return;
  }
  CVorView::onCommand(commandId);
}

std::vector<CVorView::Menu> CVor20Form::windowMenus() const {
  Menu menu;
  menu.title = LoadText(ids::kTextSelectionMenu);
  menu.items.push_back({ids::kClearSelectionsCommand, LoadText(ids::kTextClearSelections),
                        QKeySequence(Qt::CTRL | Qt::Key_C)});
  return {menu};
}

// The type held by the hint decides which list is touched. Added and deleted names alter the
// lists; a changed company or category has no effect here.
void CVor20Form::OnUpdate(CVorView* sender, int code, const Hint& hint) {
  (void)sender;
  if (const auto* company = std::get_if<CVorDocVenHint>(&hint)) {
    const QString name = FromRecordText(company->name);
    if (code == vor::hint::kAdded) InsertName(companies_, name);
    if (code == vor::hint::kDeleted) RemoveName(companies_, name);
    return;
  }
  if (const auto* category = std::get_if<CVorDocCatHint>(&hint)) {
    const QString name = FromRecordText(category->name);
    if (code == vor::hint::kAdded) InsertName(categories_, name);
    if (code == vor::hint::kDeleted) RemoveName(categories_, name);
    return;
  }
  if (const auto* bank = std::get_if<CVorDocBnkHint>(&hint)) {
    const QString text = FormatBankChoice(bank->bankId, FromRecordText(bank->description));
    // The account list has no closing entry, so a new account goes to the end without InsertName.
    if (code == vor::hint::kAdded && accounts_->findText(text) < 0) accounts_->addItem(text);
    if (code == vor::hint::kDeleted) {
      const int index = accounts_->findText(text);
      if (index >= 0) accounts_->removeItem(index);
    }
    // Compared by id rather than text, because a changed description would no longer match the
    // list entry. Other accounts are not on display and need no refresh.
    if (code == vor::hint::kChanged && BankIdFromChoice(accounts_->currentText()) == bank->bankId) {
      ShowAccount();
    }
    return;
  }
  // A hint without content asks for a repaint; lists and balance are not read again.
  if (std::holds_alternative<std::monostate>(hint)) update();
}
