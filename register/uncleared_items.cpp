// CVor9Dialog: the uncleared items of a reconciliation, their clearing and its undo, corrections
// and new entries made from the list, and the totals each of them moves.
#include "register/uncleared_items.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "masters/form_layout.h"
#include "postings/amounts.h"
#include "postings/register_entries.h"
#include "register/correct_item.h"
#include "register/reconcile_ids.h"
#include "register/register_items.h"
#include "resources/command_ids.h"
#include "resources/commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/grid_control.h"
#include "shell/help_window.h"
#include "shell/hints.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "shell/wait_cursor.h"

namespace vor::reg {
namespace {

namespace ids = vor::uncleared;
using vor::postings::AddCents;
using vor::postings::PostingResult;

// The types CorrectItem accepts; of these, ApplyToTotals counts 2 and 5 as checks and 9 as a
// deposit.
constexpr int16_t kItemManualCheck = 2;
constexpr int16_t kItemWithdrawal = 5;
constexpr int16_t kItemDeposit = 9;

bool IsDeposit(int16_t itemType) { return itemType == kItemDeposit; }
// Types outside this list and other than the deposit belong to neither side, and ApplyToTotals
// leaves every figure alone for them.
bool IsCheck(int16_t itemType) {
  return itemType == 1 || itemType == 2 || itemType == 4 || itemType == 5;
}

// The failure of a clearing or its undo: the file error the posting names.
void ShowFileFailure(QWidget* owner, const PostingResult& result) {
  // A refused posting is shown by its message alone, as an input error; the other failures also
  // name a file and, where the posting has one, a key.
  if (result.refused()) {
    InputErrorMessage(owner, result.messageText());
    return;
  }
  const QString key = QString::fromStdString(result.key());
  FileErrorMessage(owner, result.messageText(), result.fileText(), key.isEmpty() ? nullptr : &key);
}

}  // namespace

// Moves the totals by one item; amount is the unsigned figure and the type decides the sign. With
// an adjusted balance of 500.00, a check of 40.00 shown makes it 460.00 and adds 40.00 to the
// uncleared checks; clearing it brings both back. The account balance moves only when an item is
// entered or corrected away.
void ApplyToTotals(ReconcileTotals& totals, TotalsEvent event, int16_t itemType, Amount amount) {
  const bool deposit = IsDeposit(itemType);
  if (!deposit && !IsCheck(itemType)) return;
  // A deposit raises what the bank has still to show; a check lowers it.
  const Amount signedAmount = deposit ? amount : -amount;
  Amount& uncleared = deposit ? totals.unclearedDeposits : totals.unclearedChecks;
  switch (event) {
    case TotalsEvent::kShown:
    case TotalsEvent::kRestored:
      uncleared = AddCents(uncleared, amount);
      totals.adjustedBalance = AddCents(totals.adjustedBalance, signedAmount);
      break;
    // The account and the adjusted balance move by the same signed amount, so a new entry leaves
    // the difference that accept() tests as it was.
    case TotalsEvent::kEntered:
      uncleared = AddCents(uncleared, amount);
      totals.adjustedBalance = AddCents(totals.adjustedBalance, signedAmount);
      totals.accountBalance = AddCents(totals.accountBalance, signedAmount);
      break;
    case TotalsEvent::kCleared:
      uncleared = AddCents(uncleared, -amount);
      totals.adjustedBalance = AddCents(totals.adjustedBalance, -signedAmount);
      break;
    // The exact reverse of kEntered. CorrectItem uses the two as a pair, the old amount out and
    // the new one in.
    case TotalsEvent::kCorrectedAway:
      uncleared = AddCents(uncleared, -amount);
      totals.adjustedBalance = AddCents(totals.adjustedBalance, -signedAmount);
      totals.accountBalance = AddCents(totals.accountBalance, -signedAmount);
      break;
  }
}

// Builds the menus, the displays of the totals, the grid and the statement's group, then reads the
// items. The displays have to exist before ShowTotals writes to them. The three function members
// start with the standard dialogs for entering and correcting.
CVor9Dialog::CVor9Dialog(CVorDoc& document, BankRecord& bank, ReconcileTotals& totals,
                         QWidget* owner)
    : QDialog(owner),
      document_(document),
      bank_(bank),
      totals_(totals),
      enterItems_(RunRegisterEntry),
      correctItem_(RunCorrectItem),
      enterLine_(RunProposedEntry) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTextTitle, "Reconcile Uncleared Items"));

  auto* menu = new QMenuBar(this);
  auto command = [this](QMenu* popup, int id, int words, const char* fallback, auto slot) {
    QAction* action = popup->addAction(LoadText(words, fallback));
    action->setObjectName(vor::CommandName(id));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* edit = menu->addMenu(LoadText(ids::kTextEditMenu, "&Edit"));
  QAction* undo = command(edit, vor::command::kUndo, ids::kTextUndoLastClearMenu,
                          "&Undo Last Clear", &CVor9Dialog::UndoLastClear);
  undo->setShortcuts(vor::command::CommandKeys(vor::command::kUndo));
  QMenu* adjust = menu->addMenu(LoadText(ids::kTextAdjustMenu, "&Adjust"));
  command(adjust, ids::kCorrectItem, ids::kTextCorrectItemMenu, "&Correct Item...",
          &CVor9Dialog::CorrectItem);
  command(adjust, ids::kEnterCheck, ids::kTextEnterCheckMenu, "&Enter Check...",
          &CVor9Dialog::EnterCheck);
  command(adjust, ids::kEnterWithdrawal, ids::kTextEnterWithdrawalMenu, "Enter &Withdrawal...",
          &CVor9Dialog::EnterWithdrawal);
  command(adjust, ids::kEnterDeposit, ids::kTextEnterDepositMenu, "Enter &Deposit...",
          &CVor9Dialog::EnterDeposit);
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, &CVor9Dialog::ShowHelp);

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  auto display = [this, form](int id, int labelText, const char* fallback, bool number) {
    const QString label = LoadText(labelText, fallback);
    QLineEdit* shown = vor::form::MakeDisplay(this, id, label, number);
    shown->setMinimumWidth(shown->fontMetrics().averageCharWidth() * 16 + 12);
    form->addRow(label, shown);
    return shown;
  };
  QLineEdit* account =
      display(ids::kBankAccount, ids::kTextBankAccountLabel, "Bank Account", false);
  account->setMinimumWidth(account->fontMetrics().averageCharWidth() * 34 + 12);
  account->setText(FormatBankChoice(totals_.bankId, totals_.description));
  accountBalance_ =
      display(ids::kAccountBalance, ids::kTextAccountBalanceLabel, "Account Balance", true);
  adjustedBalance_ =
      display(ids::kAdjustedBalance, ids::kTextAdjustedBalanceLabel, "Adjusted Balance", true);
  unclearedDeposits_ = display(ids::kUnclearedDeposits, ids::kTextUnclearedDepositsLabel,
                               "Uncleared Deposits", true);
  unclearedChecks_ =
      display(ids::kUnclearedChecks, ids::kTextUnclearedChecksLabel, "Uncleared Checks", true);

  const QString groupTitle = LoadText(ids::kTextItemsGroup, "Uncleared Items");
  auto* group = new QGroupBox(groupTitle, this);
  grid_ = new GridControl(ids::kGrid, groupTitle, group);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(grid_);
  // The statement's side, shown once a statement is given.
  const QString unmatchedTitle =
      LoadText(ids::kTextUnmatchedGroup, "Statement Lines Not in the Register");
  statementGroup_ = new QGroupBox(unmatchedTitle, this);
  unmatchedLines_ = new QListWidget(statementGroup_);
  unmatchedLines_->setObjectName(QStringLiteral("c%1").arg(ids::kUnmatchedLines));
  unmatchedLines_->setAccessibleName(vor::Plain(unmatchedTitle));
  matchedCount_ = new QLabel(statementGroup_);
  const QString clearMatchedText = LoadText(ids::kTextClearMatched, "Clear &Matched");
  clearMatched_ = vor::form::Named(new QPushButton(clearMatchedText, statementGroup_),
                                   ids::kClearMatched, vor::Plain(clearMatchedText));
  // Push buttons in a QDialog are auto-default unless told otherwise and would become the default
  // button on taking the focus. It is switched off for each button made here.
  clearMatched_->setAutoDefault(false);
  connect(clearMatched_, &QPushButton::clicked, this, &CVor9Dialog::ClearMatched);
  const QString enterLineText = LoadText(ids::kTextEnterLine, "E&nter Line...");
  auto* enterLine = vor::form::Named(new QPushButton(enterLineText, statementGroup_),
                                     ids::kEnterLine, vor::Plain(enterLineText));
  enterLine->setAutoDefault(false);
  connect(enterLine, &QPushButton::clicked, this, &CVor9Dialog::EnterLine);
  connect(unmatchedLines_, &QListWidget::itemDoubleClicked, this, [this] { EnterLine(); });
  auto* statementLayout = new QVBoxLayout(statementGroup_);
  auto* matchedRow = new QHBoxLayout;
  matchedRow->addWidget(clearMatched_);
  matchedRow->addWidget(matchedCount_, 1);
  statementLayout->addLayout(matchedRow);
  statementLayout->addWidget(unmatchedLines_);
  statementLayout->addWidget(enterLine, 0, Qt::AlignLeft);
  statementGroup_->hide();
  // The row number of the signal is dropped because ClearItem asks the grid for its active row
  // itself, as it does for the button.
  connect(grid_, &GridControl::RowDoubleClicked, this, [this](int) { ClearItem(); });

  const QString okText = LoadText(vor::text::kButtonOk, "OK");
  const QString cancelText = LoadText(vor::text::kButtonCancel, "Cancel");
  const QString clearText = LoadText(ids::kTextClearItem, "Clear &Item");
  auto* ok = vor::form::Named(new QPushButton(okText, this), 1, okText);
  auto* cancel = vor::form::Named(new QPushButton(cancelText, this), 2, cancelText);
  auto* clear =
      vor::form::Named(new QPushButton(clearText, this), ids::kClearItem, vor::Plain(clearText));
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  clear->setAutoDefault(false);
  auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
  buttons->addButton(ok, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  buttons->addButton(clear, QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &CVor9Dialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CVor9Dialog::reject);
  connect(clear, &QPushButton::clicked, this, &CVor9Dialog::ClearItem);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(form);
  layout->addWidget(group, 3);
  layout->addWidget(statementGroup_, 1);
  layout->addWidget(buttons);
  // The columns come before the measuring below, since the dialog's width is taken from the
  // header's length.
  SetUpRegisterColumns(*grid_);
  // Ten rows of items however much room a statement's lines take below them.
  grid_->setMinimumHeight(grid_->sizeHint().height());
  // Wide enough for every column of the grid, with the room of its frame and scroll bar.
  resize(sizeHint().expandedTo(QSize(grid_->horizontalHeader()->length() + 80, 420)));

  vor::WaitCursor wait;
  // Fill adds the listed items to the totals, so the figures can be shown only after it.
  Fill();
  ShowTotals();
  grid_->setFocus();
}

// Reads the uncleared items and builds the grid together with keys_, amounts_ and changeCounts_,
// which run parallel to its rows: grid row 1 is index 0. It adds to the totals without resetting
// them, so a second run over the same totals would count each item twice.
void CVor9Dialog::Fill() {
  std::vector<HistoryRecord> items;
  const CollectStatus status = CollectUnclearedItems(totals_.bankId, kMaxRegisterRows, &items);
  // -1 has had the store's own box; another failure is named here. What was read is listed.
  if (status != 0 && status != -1) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kHistoryFileError);
  }
  GridControl::Batch batch(*grid_);
  // Kept whole and untouched by later clearings, because SetStatement hands this list to the
  // matcher and gets indexes into it back.
  filled_ = items;
  keys_.reserve(items.size());
  amounts_.reserve(items.size());
  changeCounts_.reserve(items.size());
  for (const HistoryRecord& item : items) {
    grid_->AppendRow(RegisterRowText(item, types_));
    keys_.push_back(KeyOf(item));
    amounts_.push_back(item.amount);
    changeCounts_.push_back(item.changeCount);
    ApplyToTotals(totals_, TotalsEvent::kShown, item.itemType, item.amount);
  }
}

void CVor9Dialog::ShowTotals() {
  accountBalance_->setText(FormatAmount(totals_.accountBalance));
  adjustedBalance_->setText(FormatAmount(totals_.adjustedBalance));
  unclearedDeposits_->setText(FormatAmount(totals_.unclearedDeposits));
  unclearedChecks_->setText(FormatAmount(totals_.unclearedChecks));
}

// Takes one row out of the grid and the three parallel lists, which must always change together.
// The index counts from 0, the grid from 1. The totals are not touched, so a caller that needs the
// amount has to copy it first.
void CVor9Dialog::RemoveRow(size_t index) {
  grid_->RemoveRow(static_cast<int>(index) + 1);
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
  amounts_.erase(amounts_.begin() + static_cast<std::ptrdiff_t>(index));
  changeCounts_.erase(changeCounts_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Adds an item to the grid, the parallel lists and the totals. On entry *from is the index handed
// to InsertionRow, on return the index the item took. A full list gives false with rows, totals
// and *from unchanged.
bool CVor9Dialog::InsertItem(const HistoryRecord& item, TotalsEvent event, size_t* from) {
  if (keys_.size() >= static_cast<size_t>(kMaxRegisterRows)) return false;
  const HistoryKey key = KeyOf(item);
  const size_t row = InsertionRow(keys_, key, *from);
  grid_->InsertRow(static_cast<int>(row) + 1, RegisterRowText(item, types_));
  keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(row), key);
  amounts_.insert(amounts_.begin() + static_cast<std::ptrdiff_t>(row), item.amount);
  changeCounts_.insert(changeCounts_.begin() + static_cast<std::ptrdiff_t>(row), item.changeCount);
  ApplyToTotals(totals_, event, item.itemType, item.amount);
  *from = row;
  return true;
}

// Tells the document's other windows which item changed, by the fields of its key and its payee.
// ClearRow and UndoLastClear call it once their posting has succeeded.
void CVor9Dialog::BroadcastChanged(const HistoryRecord& item) {
  CVorDocHstHint hint;
  hint.sender = ids::kSender;
  hint.itemDate = item.itemDate;
  hint.bankId = item.bankId;
  hint.checkNumber = item.checkNumber;
  hint.itemType = item.itemType;
  hint.sequence = item.sequence;
  // The length is the hint's, so the record's name field must be at least as long.
  std::memcpy(hint.payeeName, item.payeeName, sizeof hint.payeeName);
  document_.Broadcast(nullptr, vor::hint::kChanged, hint);
}

void CVor9Dialog::ClearItem() {
  const int row = grid_->ActiveRow();
  if (row < 1 || row > static_cast<int>(keys_.size())) {
    InputErrorMessage(this, ids::kTextSelectItem);
    return;
  }
  if (!ClearRow(static_cast<size_t>(row) - 1)) return;
  // The next row takes the place of the one cleared, so that clearing runs down the list.
  grid_->SetActiveRow(std::min(row, grid_->RowCount()));
}

// Clears one listed item in the file first and only then in the list, the undo list and the
// totals, so a failure leaves these as they were; the exception is an item changed elsewhere,
// which is listed anew. ClearItem and ClearMatched both work through it.
bool CVor9Dialog::ClearRow(size_t index) {
  // A copy, not a reference: RemoveRow erases this element while the key is still needed below.
  const HistoryKey key = keys_[index];
  HistoryRecord listed = RecordOfKey(key);
  // The count seen when the item was listed lets the posting notice that the record has changed
  // since then.
  listed.changeCount = changeCounts_[index];
  HistoryRecord after{};
  PostingResult result;
  {
    vor::WaitCursor wait;
    result = vor::postings::MarkItemCleared(listed, /*cleared=*/true,
                                            /*checkChangeCount=*/true, &after);
  }
  if (!result.ok()) {
    ShowFileFailure(this, result);
    if (result.operation() == vor::postings::PostingOperation::kUpdateConcurrency) {
      RelistChangedItem(index);
    }
    return false;
  }
  // The amount that was counted when the row was listed is the one to take off again, and
  // RemoveRow is about to erase it.
  const Amount counted = amounts_[index];
  RemoveRow(index);
  // The newest clearing stands at the front, where UndoLastClear takes it. Beyond kUndoDepth the
  // oldest one drops off the back and can no longer be undone here.
  undo_.push_front(key);
  if (undo_.size() > static_cast<size_t>(ids::kUndoDepth)) undo_.pop_back();
  ApplyToTotals(totals_, TotalsEvent::kCleared, key.itemType, counted);
  ShowTotals();
  // An item cleared by hand also leaves the matched ones, so that their count and the Clear
  // Matched button stay right.
  std::erase(matched_, key);
  ShowMatched();
  BroadcastChanged(after);
  return true;
}

// Matches the statement with the items as Fill read them, not with the rows now shown; a match
// whose row has gone since is dropped by ClearMatched. Another call replaces the matched items and
// the unmatched lines of the one before.
void CVor9Dialog::SetStatement(const ImportedStatement& imported, const StatementServices& services,
                               int windowDays) {
  const vor::statement::MatchResult result =
      services.match(imported.statement, filled_, windowDays, imported.importedBefore);
  matched_.clear();
  for (const vor::statement::Match& match : result.matches) {
    // The matcher is replaceable, so its indexes are checked before use, here and for the lines
    // below.
    if (match.item >= filled_.size()) continue;
    const HistoryKey key = KeyOf(filled_[match.item]);
    // Each item is cleared once, whatever the matcher handed back.
    if (std::find(matched_.begin(), matched_.end(), key) == matched_.end()) {
      matched_.push_back(key);
    }
  }
  unmatchedLines_->clear();
  unmatched_.clear();
  const auto& lines = imported.statement.lines;
  for (size_t index : result.unmatchedLines) {
    if (index >= lines.size()) continue;
    const vor::statement::StatementLine& line = lines[index];
    QString text = QStringLiteral("%1  %2").arg(FormatDate(line.date), FormatAmount(line.amount));
    if (line.checkNumber != 0) text += QStringLiteral("  #%1").arg(line.checkNumber);
    // The memo stands in for an empty payee; with both empty the text ends after the amount or the
    // check number.
    const std::string& words = line.payee.empty() ? line.memo : line.payee;
    if (!words.empty()) text += QStringLiteral("  ") + QString::fromStdString(words);
    unmatchedLines_->addItem(text);
    // unmatched_ runs parallel to the rows of the list box, and EnterLine uses the current row as
    // its index.
    unmatched_.push_back(line);
  }
  // Enter Line... works on the first line at once.
  if (!unmatched_.empty()) unmatchedLines_->setCurrentRow(0);
  statementGroup_->show();
  ShowMatched();
}

void CVor9Dialog::ShowMatched() {
  const QString count = LoadText(ids::kTextMatchedCount, "%1 items").arg(matched_.size());
  matchedCount_->setText(count);
  clearMatched_->setEnabled(!matched_.empty());
}

void CVor9Dialog::ClearMatched() {
  if (matched_.empty()) {
    InputErrorMessage(this, ids::kTextNothingMatched);
    return;
  }
  const QString count = LoadText(ids::kTextMatchedCount, "%1 items").arg(matched_.size());
  if (ConfirmMessage(this, ids::kTextClearMatchedAsk, vor::MessageButtons::YesNo, &count) !=
      vor::kAnswerYes) {
    return;
  }
  // Each clearing is its own, as Clear Item's: the first failure stops the rest, what was
  // cleared before it stays cleared and can be undone.
  const std::vector<HistoryKey> wanted = matched_;
  // Runs over a copy because ClearRow and the erase below both take keys out of matched_ during
  // the loop.
  for (const HistoryKey& key : wanted) {
    // Looked up afresh for each key, since every clearing moves the rows after it up by one.
    const auto row = std::find(keys_.begin(), keys_.end(), key);
    // The item has left the list in the meantime or has a new key after a correction. That is no
    // failure: the match is dropped and the loop goes on.
    if (row == keys_.end()) {
      std::erase(matched_, key);
      continue;
    }
    if (!ClearRow(static_cast<size_t>(row - keys_.begin()))) break;
  }
  ShowMatched();
  // The first row, or 0 when the list is empty.
  grid_->SetActiveRow(std::min(1, grid_->RowCount()));
}

void CVor9Dialog::RelistChangedItem(size_t index) {
  // Another copy changed the item since it was listed (voided, corrected, cleared): the row and
  // the totals take it as it is now, so that the list never balances on figures the file no
  // longer holds.
  const int row = static_cast<int>(index) + 1;
  const HistoryKey key = keys_[index];
  // The old row goes out with the amount it was listed with; the stored record may hold another
  // one by now.
  ApplyToTotals(totals_, TotalsEvent::kCleared, key.itemType, amounts_[index]);
  RemoveRow(index);
  HistoryRecord stored = RecordOfKey(key);
  size_t from = index;
  // An item that can't be read, or that is no longer an uncleared one of this bank, stays off the
  // list. Otherwise it comes back as newly shown, with its present amount and change count. The
  // result can be ignored because RemoveRow has just made room for one row.
  if (READHST(&stored, 0) == 0 && IsUnclearedItemOf(bank_.bankId, stored)) {
    (void)InsertItem(stored, TotalsEvent::kShown, &from);
  }
  grid_->SetActiveRow(std::min(row, grid_->RowCount()));
  ShowTotals();
}

// Marks the last item cleared as uncleared again and puts it back into the list. It does not
// return to the matched items, so Clear Matched leaves it alone from then on.
void CVor9Dialog::UndoLastClear() {
  if (undo_.empty()) {
    InputErrorMessage(this, ids::kTextNothingToUndo);
    return;
  }
  const HistoryKey key = undo_.front();
  HistoryRecord after{};
  PostingResult result;
  {
    vor::WaitCursor wait;
    // The undo list holds keys only, without a change count, so there is nothing to compare the
    // stored record with.
    result = vor::postings::MarkItemCleared(RecordOfKey(key), /*cleared=*/false,
                                            /*checkChangeCount=*/false, &after);
  }
  if (!result.ok()) {
    ShowFileFailure(this, result);
    // An item gone from the file can never be taken back: it leaves the undo list, so that the
    // clearings before it can still be undone.
    if (result.operation() == vor::postings::PostingOperation::kRead && result.storeStatus() == 1) {
      undo_.pop_front();
    }
    return;
  }
  // Removed only after the posting has succeeded; after most failures the key stays and the undo
  // can be tried again.
  undo_.pop_front();
  size_t from = 0;
  // The search for its place starts at the top, as the rows may have changed since the clearing.
  // In a full list the item gets no row and is not counted in the totals, though the file already
  // has it as uncleared.
  if (InsertItem(after, TotalsEvent::kRestored, &from)) {
    grid_->SetActiveRow(static_cast<int>(from) + 1);
  } else {
    WarningMessage(this, ids::kTextMaximumItems, vor::MessageButtons::Ok, 0);
  }
  ShowTotals();
  BroadcastChanged(after);
}

// Corrects the active item through correctItem_ and puts the result back on the same row. The
// record is read from the file first because the list keeps only its key, amount and change count.
void CVor9Dialog::CorrectItem() {
  const int row = grid_->ActiveRow();
  if (row < 1 || row > static_cast<int>(keys_.size())) {
    InputErrorMessage(this, ids::kTextSelectItem);
    return;
  }
  const size_t index = static_cast<size_t>(row) - 1;
  HistoryRecord item = RecordOfKey(keys_[index]);
  if (READHST(&item, 0) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kHistoryFileError);
    return;
  }
  if (item.itemType != kItemManualCheck && item.itemType != kItemWithdrawal &&
      item.itemType != kItemDeposit) {
    InputErrorMessage(this, ids::kTextNotCorrectable);
    return;
  }
  // False means that no correction was made, and the list and the totals stay as they are.
  if (!correctItem_(document_, this, item, bank_)) return;

  const Amount counted = amounts_[index];
  RemoveRow(index);
  // The key is built from the item as it stands after the dialog, since a correction may have
  // changed a field of the key.
  HistoryRecord stored = RecordOfKey(KeyOf(item));
  if (READHST(&stored, 0) != 0) {
    // The correction is in the file; the list goes on with the item as the dialog handed it back.
    const QString payee = FromRecordText(item.payeeName);
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kHistoryFileError, &payee);
    stored = item;
  }
  // The old amount is taken off under the type of the corrected record, which relies on a
  // correction keeping the type. A deposit of 100.00 corrected to 120.00 takes off 100.00 here and
  // adds 120.00 below, so the uncleared deposits and both balances rise by 20.00.
  ApplyToTotals(totals_, TotalsEvent::kCorrectedAway, stored.itemType, counted);
  // Goes back to the row it had, without asking InsertionRow, so the user finds it where it was.
  grid_->InsertRow(row, RegisterRowText(stored, types_));
  keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(index), KeyOf(stored));
  amounts_.insert(amounts_.begin() + static_cast<std::ptrdiff_t>(index), stored.amount);
  changeCounts_.insert(changeCounts_.begin() + static_cast<std::ptrdiff_t>(index),
                       stored.changeCount);
  ApplyToTotals(totals_, TotalsEvent::kEntered, stored.itemType, stored.amount);
  grid_->SetActiveRow(row);
  ShowTotals();
}

// Runs the entry dialog for one kind of item and lists what was entered. Checks are refused for an
// account that is not of type 1; deposits and withdrawals are open to the others too.
void CVor9Dialog::Enter(EntryKind kind) {
  constexpr int16_t kChecking = 1;
  if (kind == EntryKind::kCheck && bank_.accountType != kChecking) {
    InputErrorMessage(this, ids::kTextNotChecking);
    return;
  }
  std::vector<HistoryKey> newKeys;
  // Cancelled or not, what was entered before is in the file and comes into the list.
  (void)enterItems_(document_, this, kind, bank_, &newKeys);
  TakeEntered(newKeys);
}

// Enters the selected statement line as a register item, with the line's values proposed to the
// entry dialog. If nothing was entered, the line stays in the list and can be tried again.
void CVor9Dialog::EnterLine() {
  const int row = unmatchedLines_->currentRow();
  if (row < 0 || row >= static_cast<int>(unmatched_.size())) {
    InputErrorMessage(this, ids::kTextSelectItem);
    return;
  }
  constexpr int16_t kChecking = 1;
  const vor::statement::StatementLine& line = unmatched_[static_cast<size_t>(row)];
  EntryKind kind = EntryKind::kWithdrawal;
  // The sign chooses the kind: 250.00 is a deposit; -40.00 with check number 1234 is a check on a
  // checking account, but a withdrawal on another account or without the number.
  if (line.amount > 0) {
    kind = EntryKind::kDeposit;
  } else if (line.checkNumber > 0 && bank_.accountType == kChecking) {
    kind = EntryKind::kCheck;
  }
  EntryProposal proposal;
  // Register amounts carry no sign, so a line of -40.00 is proposed as 40.00; the kind holds the
  // direction.
  proposal.amount = vor::postings::RoundToCent(line.amount < 0 ? -line.amount : line.amount);
  proposal.date = line.date;
  proposal.payee = QString::fromStdString(line.payee);
  proposal.description = QString::fromStdString(line.memo);
  proposal.checkNumber = line.checkNumber;
  std::vector<HistoryKey> newKeys;
  (void)enterLine_(document_, this, kind, bank_, proposal, &newKeys);
  if (newKeys.empty()) return;
  // Entered: the line is in the register now and is no longer offered. The item entered with the
  // line's date and amount is on the statement, so it joins the items Clear Matched clears.
  const DayNumber lineDate = line.date;
  const Amount lineAmount = proposal.amount;
  // takeItem hands the row over to the caller, which has to delete it.
  delete unmatchedLines_->takeItem(row);
  // line refers into this vector and must not be used after the erase, hence the copies of its
  // date and amount above.
  unmatched_.erase(unmatched_.begin() + row);
  TakeEntered(newKeys);
  for (const HistoryKey& key : newKeys) {
    HistoryRecord item = RecordOfKey(key);
    // Read again because only keys come back from the entry. One entered as void is already
    // cleared and can't be matched.
    if (READHST(&item, 0) != 0 || !IsUnclearedItemOf(totals_.bankId, item)) continue;
    // One statement line stands for one item, so the search ends with the first that fits, even if
    // several were entered with the same date and amount.
    if (item.itemDate == lineDate && vor::postings::AmountsEqual(item.amount, lineAmount) &&
        std::find(matched_.begin(), matched_.end(), key) == matched_.end()) {
      matched_.push_back(key);
      break;
    }
  }
  ShowMatched();
  if (!unmatched_.empty())
    unmatchedLines_->setCurrentRow(std::min(row, unmatchedLines_->count() - 1));
}

// Lists the items just entered and counts them in the totals. It stops at the first that can't be
// read or no longer fits; those before it stay listed.
void CVor9Dialog::TakeEntered(const std::vector<HistoryKey>& newKeys) {
  if (newKeys.empty()) return;
  bool readFailed = false;
  bool full = false;
  {
    vor::WaitCursor wait;
    GridControl::Batch batch(*grid_);
    // InsertItem writes back the place of each item, and the next search begins there.
    size_t from = 0;
    for (const HistoryKey& key : newKeys) {
      HistoryRecord item = RecordOfKey(key);
      if (READHST(&item, 0) != 0) {
        readFailed = true;
        break;
      }
      // A check entered as void is cleared at once: it has nothing left to clear.
      if (!IsUnclearedItemOf(totals_.bankId, item)) continue;
      if (!InsertItem(item, TotalsEvent::kEntered, &from)) {
        full = true;
        break;
      }
    }
  }
  ShowTotals();
  // The boxes come after the wait cursor has gone; the items not listed are in the file.
  if (readFailed) FileErrorMessage(this, vor::text::kFileReadError, vor::text::kHistoryFileError);
  if (full) WarningMessage(this, ids::kTextMaximumItems, vor::MessageButtons::Ok, 0);
}

// Drops the listed items and the undo list before the dialog closes. The totals keep their
// figures.
void CVor9Dialog::Empty() {
  grid_->Clear();
  keys_.clear();
  amounts_.clear();
  changeCounts_.clear();
  undo_.clear();
  filled_.clear();
  matched_.clear();
}

// Closes only when the book agrees with the bank. From an adjusted balance of 1000.00, an
// uncleared deposit of 100.00 and an uncleared check of 40.00 make 1060.00, and OK is refused
// unless the account balance is 1060.00 too.
void CVor9Dialog::accept() {
  if (!vor::postings::AmountsEqual(totals_.accountBalance, totals_.adjustedBalance)) {
    InputErrorMessage(this, ids::kTextOutOfBalance);
    return;
  }
  Empty();
  QDialog::accept();
}

// Cancel takes nothing back: each clearing, correction and entry was written to the file when it
// was made.
void CVor9Dialog::reject() {
  Empty();
  QDialog::reject();
}

void CVor9Dialog::ShowHelp() {
  vor::HelpWindow::Show(this, vor::window::HelpTopic(ids::kTemplate));
}

// Runs the dialog without a statement, so the group of its lines stays hidden. True means that the
// user pressed OK with the balances equal.
bool RunUnclearedItems(CVorDoc& document, QWidget* owner, BankRecord& bank,
                       ReconcileTotals& totals) {
  CVor9Dialog dialog(document, bank, totals, owner);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace vor::reg
