// CVor30Form: the check register window, its span of items, the detail and the manual entries.
#include "register/register_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "masters/bank_ids.h"
#include "masters/bank_windows.h"
#include "masters/form_layout.h"
#include "register/item_detail.h"
#include "register/register_window_ids.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/grid_control.h"
#include "shell/input_box.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "shell/settings.h"
#include "shell/wait_cursor.h"

namespace {

namespace ids = vor::check_register;
using vor::reg::EntryKind;
using vor::reg::HistoryKey;

// The senders of the register's own dialogs: the detail (31), the three entries (33, 34, 35) and
// the correction (37). The window follows their changes itself while it runs them; the same
// dialogs run from the uncleared-items list send the same numbers, and those changes the window
// follows as any other window's.
constexpr int16_t kOwnSenders[] = {31, 33, 34, 35, 37};

// The item types MergeNewKeys tests on a key alone, before it reads the record. They have to agree
// with RegisterListsItem, where 9 is the deposits' side and 2 and 5 belong to the other.
constexpr int16_t kItemManual = 2;
constexpr int16_t kItemWithdrawal = 5;
constexpr int16_t kItemDeposit = 9;

// The register starts from the settings of the bank account windows and changes what differs. The
// base class gives no OK button because the constructor makes its own, which fills the grid and
// stores nothing.
RecordWindowSettings RegisterSettings() {
  RecordWindowSettings settings = BankWindowSettings(vor::window::kBankAccountStatistics);
  settings.templateNumber = ids::kTemplate;
  settings.titleText = ids::kTitleText;
  settings.updateRight = vor::right::kCheckRegister;
  settings.hasOkButton = false;
  settings.selectorAcceptsTyping = false;
  settings.addsKeyOnAddedHint = true;
  return settings;
}

// The maximum number of days as typed: one to four digits, blanks anywhere ignored, 1 to 999.
bool ParseMaxDays(const QString& text, int* days) {
  // Works on a copy, so a refused text stays as typed and *days is left alone. " 1 2 0" becomes
  // "120" and gives 120. The length is tested after the blanks are gone, so "0090" passes as 90,
  // while "1000" passes here and fails the range test below. Four digits at most also keep toInt
  // from overflowing.
  QString digits = text;
  digits.remove(QLatin1Char(' '));
  if (digits.isEmpty() || digits.size() > 4) return false;
  for (QChar c : digits) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  const int value = digits.toInt();
  if (value < ids::kLeastMaxDays || value > ids::kMostMaxDays) return false;
  *days = value;
  return true;
}

// Error boxes about a history item name it by its date alone.
QString KeyText(const HistoryKey& key) { return FormatDate(key.itemDate); }

}  // namespace

// ShowFields and ClearFieldValues use the fields and the grid without testing for null, so all of
// them are built before Open is called at the end.
CVor30Form::CVor30Form(CVorDoc& document, QWidget* parent)
    : RecordWindow(document, RegisterSettings(), parent),
      entryRunner_(&vor::reg::RunRegisterEntry) {
  using vor::form::BuddyLabel;
  using vor::form::Plain;
  const QString bankText = LoadText(ids::kTextBankAccount, "&Bank Account");
  QComboBox* bank = vor::form::Named(selector(), ids::kBankAccount, Plain(bankText));
  bank->setMinimumWidth(bank->fontMetrics().averageCharWidth() * 34 + 40);

  auto* select = new QGroupBox(LoadText(ids::kTextSelectGroup, "Select Account"), this);
  auto* selectLayout = new QGridLayout(select);
  selectLayout->addWidget(BuddyLabel(bankText, bank, select), 0, 0);
  selectLayout->addWidget(bank, 0, 1, 1, 3);
  QLabel* dateLabel = nullptr;
  startDate_ = vor::form::MakeLabelledEdit(this, ids::kStartingDate,
                                           LoadText(ids::kTextStartingDate, "&Starting Date"),
                                           ids::kStartingDateLength, &dateLabel);
  selectLayout->addWidget(dateLabel, 1, 0);
  selectLayout->addWidget(startDate_, 1, 1);
  auto box = [this](int id, int text, const char* fallback) {
    const QString label = LoadText(text, fallback);
    return vor::form::Named(new QCheckBox(label, this), id, Plain(label));
  };
  showDeposits_ = box(ids::kShowDeposits, ids::kTextShowDeposits, "Show &Deposits");
  showVoids_ = box(ids::kShowVoids, ids::kTextShowVoids, "Show &Voids");
  selectLayout->addWidget(showDeposits_, 1, 2);
  selectLayout->addWidget(showVoids_, 1, 3);

  auto* figures = new QFormLayout;
  auto display = [this, figures](int id, int text, const char* fallback) {
    const QString label = LoadText(text, fallback);
    QLineEdit* edit = vor::form::MakeDisplay(this, id, Plain(label), true);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 14 + 12);
    figures->addRow(BuddyLabel(label, edit, this), edit);
    return edit;
  };
  balance_ = display(ids::kBalance, ids::kTextBalance, "Balance");
  lastCheck_ = display(ids::kLastCheck, ids::kTextLastCheck, "Last Check #");

  const QString itemsTitle = LoadText(ids::kTextItems, "Register Items");
  auto* items = new QGroupBox(itemsTitle, this);
  auto* itemsLayout = new QVBoxLayout(items);
  grid_ = new GridControl(ids::kGrid, itemsTitle, items);
  // The columns set up here have to fit the cells RegisterRowText gives, since InsertItemRow
  // passes these to the grid unchanged.
  vor::reg::SetUpRegisterColumns(*grid_);
  itemsLayout->addWidget(grid_);
  // The row in the signal is dropped: ShowDetails asks the grid for its active row, so the double
  // click and the button take the same path.
  connect(grid_, &GridControl::RowDoubleClicked, this, [this](int) { ShowDetails(); });

  // OK shows the items: it writes nothing, so it is no update button.
  const QString okText = LoadText(vor::text::kButtonOk);
  auto* ok = vor::form::Named(new QPushButton(okText, this), 1, okText);
  ok->setDefault(true);
  ok->setAutoDefault(true);
  connect(ok, &QPushButton::clicked, this, &CVor30Form::ShowItems);
  QPushButton* cancel = MakeCancelButton();
  auto button = [this](int id, int text, const char* fallback) {
    const QString words = LoadText(text, fallback);
    return vor::form::Named(new QPushButton(words, this), id, Plain(words));
  };
  QPushButton* details = button(ids::kShowDetails, ids::kTextShowDetailsButton, "Show &Details...");
  connect(details, &QPushButton::clicked, this, &CVor30Form::ShowDetails);
  QPushButton* check = button(ids::kEnterCheck, ids::kTextEnterCheck, "Enter &Check...");
  connect(check, &QPushButton::clicked, this, [this] { EnterItem(EntryKind::kCheck); });
  QPushButton* withdrawal =
      button(ids::kEnterWithdrawal, ids::kTextEnterWithdrawal, "Enter &Withdrawal...");
  connect(withdrawal, &QPushButton::clicked, this, [this] { EnterItem(EntryKind::kWithdrawal); });
  QPushButton* deposit = button(ids::kEnterDeposit, ids::kTextEnterDeposit, "Enter D&eposit...");
  connect(deposit, &QPushButton::clicked, this, [this] { EnterItem(EntryKind::kDeposit); });
  // The three entries are handed to the base class as update buttons; OK and Show Details are not
  // among them.
  for (QPushButton* entry : {check, withdrawal, deposit}) AddUpdateButton(entry);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* each : {ok, cancel, details, check, withdrawal, deposit}) {
    buttons->addWidget(each);
  }
  buttons->addStretch(1);

  auto* top = new QHBoxLayout;
  top->addWidget(select, 1);
  top->addLayout(figures);
  auto* fields = new QVBoxLayout;
  fields->addLayout(top);
  fields->addWidget(items, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);

  maxDays_ = ReadSettingInt(ids::kMaxDaysSetting, ids::kDefaultMaxDays);
  // A value no box would have taken (edited by hand) counts as the default.
  if (maxDays_ < ids::kLeastMaxDays || maxDays_ > ids::kMostMaxDays) {
    maxDays_ = ids::kDefaultMaxDays;
  }
  Open();
  // Set after Open, so these starting values stand whatever Open did to the fields.
  startDate_->setText(FormatDate(TodayDayNumber() - ids::kDaysBeforeToday));
  showDeposits_->setChecked(false);
  showVoids_->setChecked(false);
}

// ---- Commands ---------------------------------------------------------------------------------

bool CVor30Form::handlesCommand(int commandId) const {
  // This switch, commandEnabled and onCommand have to name the same commands: one added here alone
  // would be claimed by the window but run by the base class. Delete is refused in all three.
  switch (commandId) {
    case vor::command::kDeleteRecord:
      return false;
    case vor::command::kClearFields:
    case ids::kSetMaximumDays:
      return true;
    default:
      return RecordWindow::handlesCommand(commandId);
  }
}

bool CVor30Form::commandEnabled(int commandId) const {
  switch (commandId) {
    case vor::command::kDeleteRecord:
      return false;
    case vor::command::kClearFields:
    case ids::kSetMaximumDays:
      return true;
    default:
      return RecordWindow::commandEnabled(commandId);
  }
}

void CVor30Form::onCommand(int commandId) {
  switch (commandId) {
    // Swallowed here and not left to the default branch, which would hand it to the base class.
    case vor::command::kDeleteRecord:
      return;
    case vor::command::kClearFields:
      ClearWindow();
      return;
    case ids::kSetMaximumDays:
      SetMaximumDays();
      return;
    default:
      RecordWindow::onCommand(commandId);
  }
}

std::vector<CVorView::Menu> CVor30Form::windowMenus() const {
  Menu edit;
  edit.title = LoadText(vor::text::kRecordMenuEdit);
  edit.items.push_back({vor::command::kClearFields,
                        LoadText(ids::kTextClearFields, "&Clear Fields"),
                        QKeySequence(Qt::CTRL | Qt::Key_C)});
  edit.items.push_back({0, {}, {}});
  for (MenuItem& item : RecordNavigationItems(settings().menuNoun)) {
    edit.items.push_back(std::move(item));
  }
  edit.items.push_back({0, {}, {}});
  // The command's number is also the number of its menu text.
  edit.items.push_back(
      {ids::kSetMaximumDays, LoadText(ids::kSetMaximumDays, "&Set Maximum Days"), {}});
  return {edit};
}

// ---- The account and its figures --------------------------------------------------------------

int16_t CVor30Form::SelectedBankId() const {
  if (selector()->currentIndex() < 0) return 0;
  // The entry reads "id-description".
  const QString text = selector()->currentText();
  // The search starts at the second character, so a leading minus sign is not taken for the
  // separator. "12-Checking" has its dash at 2 and gives 12; further dashes in the description do
  // no harm, as the first one ends the id. Without a dash the whole text is tried as a number, and
  // text that is no number gives 0, the same as no selection.
  const int dash = text.indexOf(QLatin1Char('-'), 1);
  bool ok = false;
  const int id = text.left(dash < 0 ? text.size() : dash).trimmed().toInt(&ok);
  return ok ? static_cast<int16_t>(id) : 0;
}

bool CVor30Form::ReadSelectedBank() {
  const int16_t bankId = SelectedBankId();
  if (bankId == 0) {
    InputErrorMessage(this, ids::kTextNoBankSelected);
    selector()->setFocus();
    return false;
  }
  // Read into a local record, so a failed read leaves bank_ with the account read before.
  BankRecord stored{};
  stored.bankId = bankId;
  if (READBNK(&stored, 0) != 0) {
    const QString key = QString::number(bankId);
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kBankFileError, &key);
    return false;
  }
  bank_ = stored;
  return true;
}

bool CVor30Form::RequireShownAccount() {
  // The read comes first and refreshes bank_ from the file, so the callers go on with current
  // values. It happens even when the answer is then false because the grid shows no account or
  // another one.
  if (!ReadSelectedBank()) return false;
  if (shownBankId_ == 0 || bank_.bankId != shownBankId_) {
    InputErrorMessage(this, ids::kTextPressOkFirst);
    return false;
  }
  return true;
}

void CVor30Form::ShowBankFigures(bool withLastCheck) {
  balance_->setText(FormatAmount(bank_.balance));
  // Callers pass false where the last check number is to stay as displayed: after a detail, a
  // withdrawal or a deposit. A number of 0 or less is shown as blank.
  if (withLastCheck) {
    lastCheck_->setText(bank_.highManualCheck > 0 ? QString::number(bank_.highManualCheck)
                                                  : QString());
  }
}

// A new selection (or the account changed elsewhere): its items are shown on OK only.
void CVor30Form::ShowFields(const RecordBuffer& record) {
  // From here bank_ is the new account while span_ may still describe the one shown before;
  // Refresh compares the two ids for that reason. The emptied grid makes the item commands refuse
  // until OK is pressed.
  bank_ = record.as<BankRecord>();
  balance_->clear();
  lastCheck_->clear();
  EmptyGrid();
}

void CVor30Form::ClearFieldValues() {
  // The starting date is left blank and does not go back to the date the window opened with.
  startDate_->clear();
  showDeposits_->setChecked(false);
  showVoids_->setChecked(false);
  balance_->clear();
  lastCheck_->clear();
  EmptyGrid();
}

// Nothing is copied, because no field of this window belongs to the bank record: the date and the
// boxes choose items, and the figures are display only.
void CVor30Form::CopyFieldsInto(RecordBuffer&) {}

void CVor30Form::ClearWindow() { ClearFields(); }

// ---- Showing the items ------------------------------------------------------------------------

void CVor30Form::EmptyGrid() {
  // Rows, keys and shownBankId_ are reset together, since rowKeys_ must match the grid row for
  // row. span_ is left as it is: FillGrid calls this first and then collects by span_.
  grid_->Clear();
  rowKeys_.clear();
  shownBankId_ = 0;
}

void CVor30Form::ShowItems() {
  if (!ReadSelectedBank()) return;
  DayNumber start = 0;
  // The date is checked before the span or the grid is touched, so a bad date leaves the items
  // shown as they were.
  if (!ParseDate(startDate_->text(), &start)) {
    InputErrorMessage(this, ids::kTextInvalidStartingDate);
    startDate_->setFocus();
    startDate_->selectAll();
    return;
  }
  startDate_->setText(FormatDate(start));
  document().currentBank = selector()->currentText();
  ShowBankFigures(true);
  // The boxes and the date are frozen in the span here. Later merges and refills go by it, so a
  // box ticked afterwards has no effect on the shown account until OK. Both ends are listed: day
  // 1000 with 90 days gives 1000 to 1090.
  span_ = {.bankId = bank_.bankId,
           .startDate = start,
           .endDate = start + maxDays_,
           .showDeposits = showDeposits_->isChecked(),
           .showVoids = showVoids_->isChecked()};
  FillGrid();
}

void CVor30Form::FillGrid() {
  vor::WaitCursor wait;
  EmptyGrid();
  std::vector<HistoryRecord> items;
  const vor::reg::CollectStatus status =
      vor::reg::CollectRegisterItems(span_, vor::reg::kMaxRegisterRows, &items);
  {
    // The inner block ends the batch before an error box can open below. The items arrive in key
    // order, so appending each one keeps rowKeys_ sorted, which the later searches for an
    // insertion row depend on.
    GridControl::Batch batch(*grid_);
    for (const HistoryRecord& item : items) InsertItemRow(rowKeys_.size(), item);
  }
  // Set even when the read failed: the rows collected before the failure stay, and the item
  // commands work on them.
  shownBankId_ = span_.bankId;
  if (status != 0) {
    const QString key = QString::number(span_.bankId);
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kHistoryFileError, &key);
  }
}

void CVor30Form::InsertItemRow(size_t at, const HistoryRecord& item) {
  // Grid rows count from 1 and rowKeys_ from 0, so at 0 means row 1. Both are inserted here
  // together to keep them in step.
  grid_->InsertRow(static_cast<int>(at) + 1, vor::reg::RegisterRowText(item, types_));
  rowKeys_.insert(rowKeys_.begin() + static_cast<std::ptrdiff_t>(at), vor::reg::KeyOf(item));
}

void CVor30Form::Refresh() {
  if (!isRecordShown()) return;
  BankRecord stored{};
  stored.bankId = bank_.bankId;
  if (READBNK(&stored, 0) != 0) {
    const QString key = QString::number(bank_.bankId);
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kBankFileError, &key);
    return;
  }
  // The account is the one read last, not the selector's text, and this also fills a grid that was
  // empty. When span_ already belongs to the account it is kept, so edits of the date or boxes not
  // yet confirmed with OK are not picked up.
  bank_ = stored;
  ShowBankFigures(true);
  // A grid never shown has no span yet: the one the fields give now.
  if (span_.bankId != bank_.bankId) {
    DayNumber start = 0;
    // Falls back without a message, because hints from other windows lead here and the user may
    // not be at this field.
    if (!ParseDate(startDate_->text(), &start)) start = TodayDayNumber() - ids::kDaysBeforeToday;
    span_ = {.bankId = bank_.bankId,
             .startDate = start,
             .endDate = start + maxDays_,
             .showDeposits = showDeposits_->isChecked(),
             .showVoids = showVoids_->isChecked()};
  }
  FillGrid();
}

// ---- The detail -------------------------------------------------------------------------------

void CVor30Form::ShowDetails() {
  if (!RequireShownAccount()) return;
  const int row = grid_->ActiveRow();
  // A row below 1 or past the last key means that no item is active.
  if (row < 1 || row > static_cast<int>(rowKeys_.size())) {
    InputErrorMessage(this, ids::kTextNoItemSelected);
    grid_->setFocus();
    return;
  }
  const size_t index = static_cast<size_t>(row - 1);
  // A copy, not a reference: hints handled while the dialog runs may change rowKeys_.
  const HistoryKey key = rowKeys_[index];
  HistoryRecord item = vor::reg::RecordOfKey(key);
  if (READHST(&item, 0) != 0) {
    const QString text = KeyText(key);
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kHistoryFileError, &text);
    return;
  }
  CVor31Dialog detail(document(), item, bank_, this);
  bool accepted = false;
  {
    // While this scope lives, OnUpdate passes over bank hints from the register's own dialogs. It
    // ends before the row is put back.
    const OwnDialogScope own(ownDialogs_);
    accepted = detail.exec() == QDialog::Accepted;
  }
  // A cancelled detail still counts when the item was changed in it before.
  if (!accepted && !detail.itemChanged()) return;
  // The item's row goes and comes back as stored now, at the same place; hints of other windows
  // may have moved the rows meanwhile, so the key finds it.
  size_t at = index;
  const auto found = std::find(rowKeys_.begin(), rowKeys_.end(), key);
  if (found != rowKeys_.end()) {
    // The position is taken before the erase, which makes the iterator invalid. With the second of
    // three rows active, at is 1; the row goes, comes back at 1 and is made active again as row 2.
    at = static_cast<size_t>(found - rowKeys_.begin());
    grid_->RemoveRow(static_cast<int>(at) + 1);
    rowKeys_.erase(found);
  } else {
    at = vor::reg::InsertionRow(rowKeys_, key);
  }
  BankRecord stored{};
  stored.bankId = bank_.bankId;
  // If this read fails, the balance shown is the one already held, without a message.
  if (READBNK(&stored, 0) == 0) bank_ = stored;
  ShowBankFigures(false);
  HistoryRecord after = vor::reg::RecordOfKey(key);
  // A deleted item fails the read, and a voided one fails the listing test when voids are hidden.
  // Either way the removed row stays away.
  if (READHST(&after, 0) == 0 && vor::reg::RegisterListsItem(span_, after)) {
    InsertItemRow(std::min(at, rowKeys_.size()), after);
    grid_->SetActiveRow(static_cast<int>(std::min(at, rowKeys_.size() - 1)) + 1);
  }
}

// ---- The manual entries -----------------------------------------------------------------------

void CVor30Form::EnterItem(EntryKind kind) {
  // Tested here too, because the method is public and can be called without the buttons.
  if (!canUpdate()) return;
  if (!RequireShownAccount()) return;
  const bool isCheck = kind == EntryKind::kCheck;
  if (isCheck && bank_.accountType != vor::bank::kTypeChecking) {
    InputErrorMessage(this, ids::kTextNotChecking);
    return;
  }
  // SetEntryRunner may have stored an empty function, and calling that would throw.
  if (entryRunner_) {
    const OwnDialogScope own(ownDialogs_);
    // The result is ignored, because the keys of written items come back after a cancel as well.
    entryRunner_(document(), this, kind, bank_, &newKeys_);
  }
  ShowBankFigures(isCheck);
  MergeNewKeys();
  grid_->setFocus();
}

void CVor30Form::MergeNewKeys() {
  std::vector<HistoryKey> keys;
  // The swap empties newKeys_ at once, so no key is merged a second time, whichever return is
  // taken below.
  keys.swap(newKeys_);
  // A grid emptied meanwhile (another account chosen by a hint) takes nothing.
  if (shownBankId_ == 0) return;
  // Both lists are in key order, so the search for each key starts just after the last one
  // inserted: after an insertion at 3 the next search begins at 4. Keys out of order would break
  // this.
  size_t from = 0;
  for (const HistoryKey& key : keys) {
    // These tests need only the key and spare a read for items the span can't list.
    if (key.bankId != span_.bankId) continue;
    if (key.itemDate < span_.startDate || key.itemDate > span_.endDate) continue;
    if (key.itemType == kItemDeposit && !span_.showDeposits) continue;
    if ((key.itemType == kItemManual || key.itemType == kItemWithdrawal) && span_.showDeposits) {
      continue;
    }
    // Tested after the span tests, so entries that would not be shown anyway raise no warning.
    // Returning ends the merge, which keeps the warning to one.
    if (rowKeys_.size() >= static_cast<size_t>(vor::reg::kMaxRegisterRows)) {
      WarningMessage(this, ids::kTextTooManyItems, vor::MessageButtons::Ok, 0);
      return;
    }
    HistoryRecord item = vor::reg::RecordOfKey(key);
    if (READHST(&item, 0) != 0) {
      const QString text = KeyText(key);
      FileErrorMessage(this, vor::text::kFileReadError, vor::text::kHistoryFileError, &text);
      return;
    }
    // The key does not settle everything, such as whether the item is voided, so the stored record
    // has the last word.
    if (!vor::reg::RegisterListsItem(span_, item)) continue;
    const size_t at = vor::reg::InsertionRow(rowKeys_, key, from);
    InsertItemRow(at, item);
    from = at + 1;
  }
}

// ---- Maximum days -----------------------------------------------------------------------------

void CVor30Form::SetMaximumDays() {
  // Kept outside the loop, so after a refused number the box opens again with the text it left.
  // Cancelling returns before maxDays_ or the setting is touched.
  QString text = QString::number(maxDays_);
  int days = 0;
  for (;;) {
    if (InputBox(this, ids::kTextMaxDaysCaption, ids::kTextMaxDaysPrompt, &text,
                 ids::kMaxDaysInputLength) != vor::kAnswerOk) {
      return;
    }
    if (ParseMaxDays(text, &days)) break;
    InputErrorMessage(this, ids::kTextInvalidMaxDays);
  }
  maxDays_ = days;
  // Kept for the next windows and runs; a settings file that cannot be written loses only that.
  (void)WriteSettingInt(ids::kMaxDaysSetting, days);
  if (shownBankId_ != 0) {
    // Counted from the start of the span shown, not from the date field, which may have been
    // edited since. A span from day 1000 cut from 90 to 30 days now ends at 1030. With no account
    // shown, the new number waits for the next OK.
    span_.endDate = span_.startDate + maxDays_;
    FillGrid();
  }
}

// ---- Hints ------------------------------------------------------------------------------------

void CVor30Form::OnUpdate(CVorView* sender, int code, const Hint& hint) {
  // Without this, a change the register's own dialog makes to the account would empty the grid,
  // while ShowDetails and MergeNewKeys still have rows to put into it.
  if (const auto* bank = std::get_if<CVorDocBnkHint>(&hint); bank && ownDialogs_ > 0) {
    if (std::find(std::begin(kOwnSenders), std::end(kOwnSenders), bank->sender) !=
        std::end(kOwnSenders)) {
      return;
    }
  }
  // The check run and the batch operations change the account's items: the grid is filled again
  // for the account read last.
  if (const auto* checks = std::get_if<CVorDocChkHint>(&hint)) {
    if (code == vor::hint::kChanged && isRecordShown() && checks->bankId == bank_.bankId) {
      Refresh();
    }
    // Check hints end here even when they concern another account; the base class does not get
    // them.
    return;
  }
  if (const auto* batch = std::get_if<CVorDocBatchHint>(&hint)) {
    // No account is compared here, so any batch change to the bank or history file refills the
    // grid. Refresh itself does nothing when no account is shown.
    if (code == vor::hint::kChanged && (batch->bankAccounts != 0 || batch->history != 0)) {
      Refresh();
    }
    return;
  }
  RecordWindow::OnUpdate(sender, code, hint);
}
