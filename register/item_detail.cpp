// CVor31Dialog and CVor32Dialog: a register item's detail and split, and its void, delete,
// unclear and correction.
#include "register/item_detail.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "bills/payment_detail.h"
#include "masters/form_layout.h"
#include "register/correct_item.h"
#include "register/history_key.h"
#include "register/register_window_ids.h"
#include "resources/command_ids.h"
#include "resources/commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/help_window.h"
#include "shell/hints.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "shell/wait_cursor.h"

namespace {

namespace ids = vor::item_detail;
using vor::postings::PostingResult;
using vor::postings::Reversal;

// The register's detail sends its hints as 31; the register follows its changes itself.
constexpr int16_t kSender = ids::kTemplate / 100;

// These are the values stored in the history records, the same ones ItemTypeTexts::Text turns into
// "Reg", "Man", "Xfer", "With" and "Dep", so they cannot be renumbered on their own.
constexpr int16_t kItemCheck = 1;
constexpr int16_t kItemManual = 2;
constexpr int16_t kItemTransfer = 4;
constexpr int16_t kItemWithdrawal = 5;
constexpr int16_t kItemDeposit = 9;

// Both dialogs only display, so they have no OK: Cancel is the default button and Enter closes the
// window without starting a command.
QPushButton* CancelButton(QWidget* parent) {
  const QString text = LoadText(vor::text::kButtonCancel);
  auto* cancel = vor::form::Named(new QPushButton(text, parent), 2, text);
  cancel->setDefault(true);
  return cancel;
}

// The action comes back unconnected; each dialog connects it to its own ShowHelp, which opens the
// topic of that window.
QAction* HelpAction(QMenuBar* menu) {
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  return help;
}

}  // namespace

// ---- The detail -------------------------------------------------------------------------------

CVor31Dialog::CVor31Dialog(CVorDoc& document, const HistoryRecord& item, BankRecord& bank,
                           QWidget* owner)
    : QDialog(owner),
      document_(document),
      item_(item),
      bank_(bank),
      correctRunner_(&vor::reg::RunCorrectItem) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTextTitle, "Display Check Register - Show Detail"));

  auto* menu = new QMenuBar(this);
  QMenu* edit = menu->addMenu(LoadText(ids::kTextEditMenu, "&Edit"));
  // Adds one entry to the Edit menu and ties it to its slot. The object name comes from the
  // command id, so the entry can be found whatever its words are.
  auto command = [this, edit](int id, const QString& words, auto slot) {
    QAction* action = edit->addAction(words);
    action->setObjectName(vor::CommandName(id));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  // The right decides here whether the four commands are enabled. The slots test it again
  // themselves, so a direct call is refused as well. Help is added outside the loop and stays
  // available to everyone.
  const bool mayUpdate = document_.CanUpdate(vor::right::kCheckRegister);
  for (QAction* action :
       {command(ids::kVoidItem, LoadText(ids::kTextVoidItem, "&Void Item"),
                &CVor31Dialog::VoidItem),
        command(ids::kDeleteItem, LoadText(ids::kTextDeleteItem, "&Delete Item"),
                &CVor31Dialog::DeleteItem),
        command(ids::kCorrectItem, LoadText(ids::kCorrectItem, "&Correct Item..."),
                &CVor31Dialog::CorrectItem),
        command(ids::kUnclearItem, LoadText(ids::kUnclearItem, "&Unclear Item"),
                &CVor31Dialog::UnclearItem)}) {
    action->setEnabled(mayUpdate);
  }
  connect(HelpAction(menu), &QAction::triggered, this, &CVor31Dialog::ShowHelp);

  const bool isCheck = item_.itemType == kItemCheck || item_.itemType == kItemManual;
  auto* form = new QFormLayout;
  // Adds one labelled display field to the form. The values are put in once: void, delete and
  // correction close the dialog when they succeed, so no field has to be refreshed for them.
  auto row = [this, form](int id, int labelText, const char* fallback, int width, bool number,
                          const QString& value) {
    const QString label = LoadText(labelText, fallback);
    QLineEdit* shown = vor::form::MakeDetailDisplay(this, id, label, width, number);
    shown->setText(value);
    form->addRow(vor::form::BuddyLabel(label, shown, this), shown);
  };
  row(ids::kCheckNumber, ids::kTextCheckNumber, "Check #", 7, true,
      isCheck ? QString::number(item_.checkNumber) : QString());
  row(ids::kType, ids::kTextType, "Type", 5, false, vor::reg::ItemTypeTexts().Text(item_.itemType));
  row(ids::kAmount, ids::kTextAmount, "Amount", 14, true, FormatAmount(item_.amount));
  row(ids::kDate, ids::kTextDate, "Date", 11, false, FormatDate(item_.itemDate));
  row(ids::kName, ids::kTextName, "Name", 31, false, FromRecordText(item_.payeeName));
  row(ids::kDescription, ids::kTextDescription, "Description", 31, false,
      FromRecordText(item_.description));
  row(ids::kDateEntered, ids::kTextDateEntered, "Date Entered", 11, false,
      FormatDate(item_.enteredDate));
  // A voided date of 0 means the item was not voided, and the field stays blank.
  row(ids::kDateVoided, ids::kTextDateVoided, "Date Voided", 11, false,
      item_.voidedDate == 0 ? QString() : FormatDate(item_.voidedDate));
  form->addRow(vor::form::MakeDisplayBox(this, ids::kTaxDeductible,
                                         LoadText(ids::kTextTaxDeductible, "Tax Deductable"),
                                         item_.taxDeductible != 0));
  // The box is kept in a member because UnclearItem changes the mark while the dialog stays open.
  cleared_ = vor::form::MakeDisplayBox(this, ids::kCleared, LoadText(ids::kTextCleared, "Cleared"),
                                       item_.cleared != 0);
  form->addRow(cleared_);

  QPushButton* cancel = CancelButton(this);
  const QString categoriesText = LoadText(ids::kTextCategories, "C&ategories...");
  auto* categories = vor::form::Named(new QPushButton(categoriesText, this), ids::kCategories,
                                      vor::Plain(categoriesText));
  auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  // The action role keeps the dialog open when the button is pressed; the Cancel button's role
  // ends it through reject().
  buttons->addButton(categories, QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &CVor31Dialog::reject);
  connect(categories, &QPushButton::clicked, this, &CVor31Dialog::ShowCategories);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(form);
  layout->addWidget(buttons);
  cancel->setFocus();
}

void CVor31Dialog::ShowCategories() {
  CVor32Dialog categories(item_, this);
  categories.exec();
}

void CVor31Dialog::ShowHelp() {
  vor::HelpWindow::Show(this, vor::window::HelpTopic(ids::kTemplate));
}

int CVor31Dialog::AskWithDetail(int text, vor::MessageButtons buttons) {
  // The three texts go into one arg() call, which fills all the places in a single pass. With
  // chained calls a payee name containing "%2" would itself be taken for a place to fill.
  const QString detail = QStringLiteral("%1 %2 %3")
                             .arg(FromRecordText(item_.payeeName), FormatDate(item_.itemDate),
                                  FormatAmount(item_.amount));
  return ConfirmMessage(this, text, buttons, &detail);
}

// Reads the item again by its key and compares change counts, so that a command does not act on a
// record that changed since it was shown: with 3 on screen and 4 in the file it is refused.
// *stored starts as a copy of item_ to supply the key fields, and holds the file's state only when
// the result is true. The caller picks the message that fits an update or a delete.
bool CVor31Dialog::CheckStored(int concurrencyText, HistoryRecord* stored) {
  const QString payee = FromRecordText(item_.payeeName);
  *stored = item_;
  if (READHST(stored, 0) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kHistoryFileError, &payee);
    return false;
  }
  if (stored->changeCount != item_.changeCount) {
    FileErrorMessage(this, concurrencyText, vor::text::kHistoryFileError, &payee);
    return false;
  }
  return true;
}

void CVor31Dialog::VoidItem() { Reverse(Reversal::kVoid); }

void CVor31Dialog::DeleteItem() { Reverse(Reversal::kDelete); }

// Does the work of both void and delete. The order matters: the stored item is checked before the
// user is asked, and the bank is read back and the hints are sent only after the posting
// succeeded. Each early return leaves item_ and itemChanged_ alone and the dialog open.
void CVor31Dialog::Reverse(Reversal reversal) {
  if (!document_.CanUpdate(vor::right::kCheckRegister)) return;
  const bool isVoid = reversal == Reversal::kVoid;
  HistoryRecord stored{};
  if (!CheckStored(
          isVoid ? vor::text::kFileUpdateConcurrencyError : vor::text::kFileDeleteConcurrencyError,
          &stored)) {
    return;
  }
  // A void carries cleared 1 as well: the void's own message comes first.
  if (isVoid && stored.voidedDate != 0) {
    InputErrorMessage(this, ids::kTextAlreadyVoided);
    return;
  }
  // Delete has no test of its own for a voided item: one that still carries cleared 1 stops here,
  // one with cleared 0 goes on.
  if (stored.cleared != 0) {
    InputErrorMessage(this, ids::kTextItemCleared);
    return;
  }
  // Anything but OK counts as no, including closing the message.
  if (AskWithDetail(isVoid ? ids::kTextConfirmVoid : ids::kTextConfirmDelete,
                    vor::MessageButtons::OkCancel) != vor::kAnswerOk) {
    return;
  }
  // The hints need the state from before the posting, and item_ is overwritten below after a void,
  // so a copy is taken now.
  const HistoryRecord before = item_;
  HistoryRecord after = item_;
  PostingResult result;
  {
    // The inner block ends the wait cursor before a failure message can open.
    vor::WaitCursor wait;
    result = vor::postings::ReverseItem(item_, reversal, TodayDayNumber(), PostingTextsFromTable(),
                                        &after);
  }
  if (!result.ok()) {
    ShowFailure(result);
    return;
  }
  // After a delete there is no new state to take over, so item_ keeps the item as last shown.
  if (isVoid) item_ = after;
  itemChanged_ = true;
  // This comes before the hints because the bank hint takes its description from bank_.
  ReadBankBack();
  BroadcastReversal(reversal, before, after);
  accept();
}

// Sets the cleared mark either way, despite the name: Yes marks the item cleared, No marks it not
// cleared, and any other answer changes nothing. The dialog stays open afterwards and may still be
// left by Cancel, so itemChanged_, not the dialog's result, tells that something was written.
void CVor31Dialog::UnclearItem() {
  if (!document_.CanUpdate(vor::right::kCheckRegister)) return;
  HistoryRecord stored{};
  if (!CheckStored(vor::text::kFileUpdateConcurrencyError, &stored)) return;
  const int answer = AskWithDetail(ids::kTextAskCleared, vor::MessageButtons::YesNoCancel);
  if (answer != vor::kAnswerYes && answer != vor::kAnswerNo) return;
  HistoryRecord after = item_;
  PostingResult result;
  {
    vor::WaitCursor wait;
    result = vor::postings::MarkItemCleared(item_, answer == vor::kAnswerYes, true, &after);
  }
  if (!result.ok()) {
    ShowFailure(result);
    return;
  }
  // item_ has to follow the stored record, because the next command in this open dialog hands its
  // changeCount to CheckStored for the comparison.
  item_ = after;
  itemChanged_ = true;
  cleared_->setChecked(item_.cleared != 0);
  // Only the item's own hint goes out; the bank, company and category hints belong to a reversal.
  BroadcastItem(vor::hint::kChanged, item_);
}

// The tests here use the item as shown. The runner gets item_ with the changeCount it was read
// with and, on success, leaves the stored item and account in item_ and bank_, so nothing is read
// back here.
void CVor31Dialog::CorrectItem() {
  if (!document_.CanUpdate(vor::right::kCheckRegister)) return;
  // This comes before the cleared test because a voided item is marked cleared too and would
  // otherwise get the wrong message.
  if (item_.voidedDate != 0) {
    InputErrorMessage(this, ids::kTextAlreadyVoided);
    return;
  }
  if (item_.cleared != 0) {
    InputErrorMessage(this, ids::kTextItemCleared);
    return;
  }
  // Types 2, 5 and 9 pass; a regular check (1) and a transfer (4) are turned away.
  if (item_.itemType != kItemManual && item_.itemType != kItemWithdrawal &&
      item_.itemType != kItemDeposit) {
    InputErrorMessage(this, ids::kTextNotCorrectable);
    return;
  }
  // An empty runner counts as a cancel. On false the dialog stays open with itemChanged_ as it
  // was.
  if (!correctRunner_ || !correctRunner_(document_, this, item_, bank_)) return;
  itemChanged_ = true;
  accept();
}

// A refusal gets one input message and ends there. A file error names the file and the record's
// key, and a second message follows when the result carries a text about what was not posted.
void CVor31Dialog::ShowFailure(const PostingResult& result) {
  if (result.refused()) {
    InputErrorMessage(this, result.messageText());
    return;
  }
  const QString key = QString::fromStdString(result.key());
  FileErrorMessage(this, result.messageText(), result.fileText(), &key);
  if (result.notPostedText() != 0) {
    GeneralErrorMessage(this, result.notPostedText(), vor::MessageButtons::Ok);
  }
}

// The register shows the account's balance from its buffer: it follows the files.
void CVor31Dialog::ReadBankBack() {
  // The read goes into a local record that holds only the bank id, so a failed read leaves bank_
  // with its former figures.
  BankRecord stored{};
  stored.bankId = item_.bankId;
  if (READBNK(&stored, 0) == 0) bank_ = stored;
}

void CVor31Dialog::BroadcastItem(int code, const HistoryRecord& item) {
  // The hint carries all five key fields, so a receiver can tell exactly which item is meant,
  // together with the payee name.
  CVorDocHstHint history;
  history.sender = kSender;
  history.itemDate = item.itemDate;
  history.bankId = item.bankId;
  history.checkNumber = item.checkNumber;
  history.itemType = item.itemType;
  history.sequence = item.sequence;
  // The length is that of the hint's field, so the record's field must be at least as long. The
  // same holds for the other name copies below.
  std::memcpy(history.payeeName, item.payeeName, sizeof history.payeeName);
  document_.Broadcast(nullptr, code, history);
}

// What the reversal changed, for the other windows: the bank account, the company of a bill
// payment, each split category that exists and the item, all with sender 31. An item voided
// before moved nothing when it was deleted: only the item's hint goes then.
void CVor31Dialog::BroadcastReversal(Reversal reversal, const HistoryRecord& before,
                                     const HistoryRecord& after) {
  // The date must come from before: a void that has just been posted did move the figures, though
  // its new state is that of a voided item.
  const bool movedFigures = before.voidedDate == 0;
  if (movedFigures) {
    CVorDocBnkHint bank;
    bank.sender = kSender;
    bank.bankId = before.bankId;
    std::memcpy(bank.description, bank_.description, sizeof bank.description);
    document_.Broadcast(nullptr, vor::hint::kChanged, bank);
    // Only types 1 and 4 pay a company; for manual checks, withdrawals and deposits the payee is
    // no reason for a company hint.
    if (before.itemType == kItemCheck || before.itemType == kItemTransfer) {
      CVorDocVenHint company;
      company.sender = kSender;
      std::memcpy(company.name, before.payeeName, sizeof company.name);
      document_.Broadcast(nullptr, vor::hint::kChanged, company);
    }
    for (const CategorySplit& split : before.splits) {
      // A split with a zero amount is an unused place and has no category to report.
      if (AmountIsZero(split.splitAmount)) continue;
      CategoryRecord category{};
      std::memcpy(category.name, split.splitCategory, sizeof category.name);
      if (READCAT(&category, 0) != 0) continue;  // passed over by the reversal too
      CVorDocCatHint hint;
      hint.sender = kSender;
      std::memcpy(hint.name, split.splitCategory, sizeof hint.name);
      document_.Broadcast(nullptr, vor::hint::kChanged, hint);
    }
  }
  // A void leaves the item in the file, so its new state is sent as changed. After a delete only
  // the state from before can say which item is gone.
  if (reversal == Reversal::kVoid) {
    BroadcastItem(vor::hint::kChanged, after);
  } else {
    BroadcastItem(vor::hint::kDeleted, before);
  }
}

// ---- The categories ---------------------------------------------------------------------------

CVor32Dialog::CVor32Dialog(const HistoryRecord& item, QWidget* owner) : QDialog(owner) {
  namespace cats = vor::item_categories;
  setObjectName(QStringLiteral("d%1").arg(cats::kTemplate));
  setWindowTitle(LoadText(cats::kTextTitle, "Display Check Register - Show Categories"));

  auto* menu = new QMenuBar(this);
  connect(HelpAction(menu), &QAction::triggered, this, &CVor32Dialog::ShowHelp);

  // Makes one display-only field, with numbers set to the right. The name is built from the column
  // heading and row number, such as "Amount 2", since these fields have no labels of their own.
  auto display = [this](int id, const QString& name, bool number) {
    auto* edit = vor::form::Named(new QLineEdit(this), id, name);
    vor::form::ShowAsDisplay(edit);
    if (number) edit->setAlignment(Qt::AlignRight);
    return edit;
  };
  auto* grid = new QGridLayout;
  const QString totalText = LoadText(cats::kTextTotalAmount, "Total Amount");
  QLineEdit* total = display(cats::kTotalAmount, totalText, true);
  total->setText(FormatAmount(item.amount));
  grid->addWidget(vor::form::BuddyLabel(totalText, total, this), 0, 0);
  grid->addWidget(total, 0, 1);
  const QString categoryText = LoadText(cats::kTextCategory, "Category");
  const QString amountText = LoadText(cats::kTextAmount, "Amount");
  grid->addWidget(new QLabel(categoryText, this), 1, 0);
  grid->addWidget(new QLabel(amountText, this), 1, 1);
  // Only used splits are listed, in stored order and without gaps: amounts of 0, 25.00, 0 and
  // 10.00 fill rows 1 and 2. The pointers lead into item.splits and are used only within this
  // constructor, so the dialog does not depend on item later.
  std::vector<const CategorySplit*> shares;
  for (const CategorySplit& split : item.splits) {
    if (!AmountIsZero(split.splitAmount)) shares.push_back(&split);
  }
  // Four rows are made however many shares there are; those left over stay blank.
  for (int row = 0; row < 4; ++row) {
    const QString number = QString::number(row + 1);
    QLineEdit* name =
        display(cats::kFirstName + row, categoryText + QLatin1Char(' ') + number, false);
    name->setMinimumWidth(name->fontMetrics().averageCharWidth() * 31 + 12);
    QLineEdit* share =
        display(cats::kFirstAmount + row, amountText + QLatin1Char(' ') + number, true);
    if (row < static_cast<int>(shares.size())) {
      name->setText(FromRecordText(shares[static_cast<size_t>(row)]->splitCategory));
      share->setText(FormatAmount(shares[static_cast<size_t>(row)]->splitAmount));
    }
    // Grid rows 0 and 1 hold the total and the headings, so the shares take rows 2 to 5.
    grid->addWidget(name, row + 2, 0);
    grid->addWidget(share, row + 2, 1);
  }

  QPushButton* cancel = CancelButton(this);
  auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &CVor32Dialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  cancel->setFocus();
}

void CVor32Dialog::ShowHelp() {
  vor::HelpWindow::Show(this, vor::window::HelpTopic(vor::item_categories::kTemplate));
}
