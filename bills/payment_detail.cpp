// CVor18Dialog: one payment's detail, and its void and delete through the postings library.
#include "bills/payment_detail.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "bills/payment_categories.h"
#include "bills/payment_detail_ids.h"
#include "masters/form_layout.h"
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

namespace {

namespace ids = vor::payment_detail;
using vor::postings::PostingFile;
using vor::postings::PostingOperation;
using vor::postings::PostingResult;
using vor::postings::Reversal;

// Shows one payment read-only and can take it back out of the books, either voiding it or deleting
// it. The constructor fills the fields from its own copy of the record, and both menu commands run
// through Reverse, which checks the right, compares the stored record, asks for confirmation,
// posts the reversal and only then broadcasts hints. Each of these steps can end the command early
// with the dialog still open. The copy in item_ is the shared state: the checks, the posting and
// the hints all work from it, so it must keep its values from before the reversal until the hints
// are sent.
constexpr int16_t kSender = ids::kTemplate / 100;

// Item types as stored in the history record. The type decides the Pay Type text, whether a check
// number is shown, whether a cleared item may be reversed and whether a bank hint is sent.
constexpr int16_t kItemCheck = 1;
constexpr int16_t kItemCash = 3;
constexpr int16_t kItemTransfer = 4;

using vor::WaitCursor;

}  // namespace

// Starts from the default words that PostingTexts carries and replaces only those the string table
// has, so a missing string leaves the posting with a usable word rather than a blank one.
vor::postings::PostingTexts PostingTextsFromTable() {
  vor::postings::PostingTexts texts;
  auto load = [](int number, std::string& into) {
    const QString text = LoadText(number);
    // An empty result counts as not found and keeps the default already in the field.
    if (!text.isEmpty()) into = text.toStdString();
  };
  load(vor::text::kBank, texts.bank);
  load(vor::text::kCash, texts.cash);
  load(vor::text::kNoCategory, texts.noCategory);
  load(vor::text::kVoided, texts.voided);
  load(vor::text::kDeleted, texts.deleted);
  load(vor::text::kWithdrawalPayee, texts.withdrawal);
  load(vor::text::kDepositPayee, texts.deposit);
  load(vor::text::kCorrected, texts.corrected);
  load(vor::text::kServiceChargePayee, texts.serviceCharge);
  load(vor::text::kMiscellaneousChargePayee, texts.miscellaneousCharge);
  load(vor::text::kInterestEarnedPayee, texts.interestEarned);
  load(vor::text::kStatementPayee, texts.statement);
  return texts;
}

// item_ is a copy, so the caller's record is not touched by a void; the changeCount it holds is
// what CheckStored later compares with the store. document_ is a reference and must outlive the
// dialog.
CVor18Dialog::CVor18Dialog(CVorDoc& document, const HistoryRecord& item, QWidget* owner)
    : QDialog(owner), document_(document), item_(item) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTextTitle, "Display Payments - Show Detail"));

  auto* menu = new QMenuBar(this);
  // Builds one menu action, named after its command number, and wires it straight to a member
  // function. The two reversing actions are kept in members because their enabled state is set
  // below; the help action needs no right.
  auto command = [this, menu](int id, int words, const char* fallback, auto slot) {
    QAction* action = menu->addAction(LoadText(words, fallback));
    action->setObjectName(vor::CommandName(id));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  void_ = command(ids::kVoidPayment, ids::kTextVoidPayment, "&Void Payment",
                  &CVor18Dialog::VoidPayment);
  delete_ = command(ids::kDeletePayment, ids::kTextDeletePayment, "&Delete Payment",
                    &CVor18Dialog::DeletePayment);
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, &CVor18Dialog::ShowHelp);
  // This only greys the actions. VoidPayment and DeletePayment are public and can be called
  // without the menu, so Reverse asks for the right again.
  const bool mayPay = document_.CanUpdate(vor::right::kPayBills);
  void_->setEnabled(mayPay);
  delete_->setEnabled(mayPay);

  QString type;
  // An item type other than 1, 3 or 4 leaves the text empty, and the Pay Type field is then shown
  // blank.
  switch (item_.itemType) {
    case kItemCheck:
      type = LoadText(vor::text::kTypeRegular, "Reg");
      break;
    case kItemCash:
      type = LoadText(vor::text::kCash, "Cash");
      break;
    case kItemTransfer:
      type = LoadText(vor::text::kTypeTransfer, "Xfer");
      break;
    default:
      break;
  }

  auto* form = new QFormLayout;
  // The label text serves twice, as the name of the display field and as the visible label tied to
  // it.
  auto row = [this, form](int id, int labelText, const char* fallback, int width, bool number,
                          const QString& value) {
    const QString label = LoadText(labelText, fallback);
    QLineEdit* edit = vor::form::MakeDetailDisplay(this, id, label, width, number);
    edit->setText(value);
    form->addRow(vor::form::BuddyLabel(label, edit, this), edit);
  };
  row(ids::kCompany, ids::kTextCompany, "Company", 31, false, FromRecordText(item_.payeeName));
  row(ids::kAmountPaid, ids::kTextAmountPaid, "Amount Paid", 14, true, FormatAmount(item_.amount));
  row(ids::kDatePaid, ids::kTextDatePaid, "Date Paid", 11, false, FormatDate(item_.itemDate));
  row(ids::kPayType, ids::kTextPayType, "Pay Type", 6, false, type);
  row(ids::kCheckNumber, ids::kTextCheckNumber, "Check #", 10, false,
      item_.itemType == kItemCheck ? FormatCheckKeyText(item_.bankId, item_.checkNumber)
                                   : QString());
  form->addRow(vor::form::MakeDisplayBox(
      this, ids::kCleared, LoadText(ids::kTextCleared, "Cleared"), item_.cleared != 0));
  row(ids::kDescription, ids::kTextDescription, "Description", 31, false,
      FromRecordText(item_.description));
  row(ids::kDateEntered, ids::kTextDateEntered, "Date Entered", 11, false,
      FormatDate(item_.enteredDate));
  form->addRow(vor::form::MakeDisplayBox(this, ids::kTaxDeductible,
                                         LoadText(ids::kTextTaxDeductible, "Tax Deductable"),
                                         item_.taxDeductible != 0));

  const QString cancelText = LoadText(vor::text::kButtonCancel);
  auto* cancel = vor::form::Named(new QPushButton(cancelText, this), 2, cancelText);
  // Enter then closes the dialog and changes nothing.
  cancel->setDefault(true);
  const QString categoriesText = LoadText(ids::kTextCategories, "&Categories...");
  auto* categories = vor::form::Named(new QPushButton(categoriesText, this), ids::kCategories,
                                      vor::Plain(categoriesText));
  auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
  // The reject role makes the box emit rejected, which closes the dialog; the action role on
  // Categories closes nothing, so its click is connected separately.
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  buttons->addButton(categories, QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &CVor18Dialog::reject);
  connect(categories, &QPushButton::clicked, this, &CVor18Dialog::ShowCategories);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(form);
  layout->addWidget(buttons);
  cancel->setFocus();
}

void CVor18Dialog::VoidPayment() { Reverse(Reversal::kVoid); }

void CVor18Dialog::DeletePayment() { Reverse(Reversal::kDelete); }

void CVor18Dialog::ShowCategories() {
  CVor19Dialog categories(item_, this);
  categories.exec();
}

void CVor18Dialog::ShowHelp() {
  vor::HelpWindow::Show(this, vor::window::HelpTopic(ids::kTemplate));
}

bool CVor18Dialog::CheckStored(Reversal reversal) {
  const bool isVoid = reversal == Reversal::kVoid;
  const QString payee = FromRecordText(item_.payeeName);
  // The copy gives the read the item's key and is then overwritten, which leaves item_ as it was
  // for the comparison below.
  HistoryRecord stored = item_;
  if (READHST(&stored, 0) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kHistoryFileError, &payee);
    return false;
  }
  // A different count means the record was written since it was shown. If it was read with count 4
  // and the store now has 5, the amounts on the screen may be out of date, so the user gets a
  // concurrency message instead of a reversal.
  if (stored.changeCount != item_.changeCount) {
    FileErrorMessage(
        this,
        isVoid ? vor::text::kFileUpdateConcurrencyError : vor::text::kFileDeleteConcurrencyError,
        vor::text::kHistoryFileError, &payee);
    return false;
  }
  // Only a void is stopped here; an item already voided can still be deleted.
  if (isVoid && stored.voidedDate != 0) {
    InputErrorMessage(this, ids::kTextAlreadyVoided);
    return false;
  }
  // The cleared mark is taken from the stored record, not from the one shown. Cash payments pass
  // even when marked cleared.
  if (stored.cleared != 0 && stored.itemType != kItemCash) {
    InputErrorMessage(this, ids::kTextItemCleared);
    return false;
  }
  return true;
}

// Runs the whole reversal for both commands. The stored record is checked before the question, so
// the user is not asked to confirm something that would be turned down at once.
void CVor18Dialog::Reverse(Reversal reversal) {
  if (!document_.CanUpdate(vor::right::kPayBills)) return;
  const bool isVoid = reversal == Reversal::kVoid;
  if (!CheckStored(reversal)) return;
  const QString detail = QStringLiteral("%1 %2 %3")
                             .arg(FromRecordText(item_.payeeName), FormatDate(item_.itemDate),
                                  FormatAmount(item_.amount));
  // Any answer but OK leaves the payment as it is and the dialog open.
  if (ConfirmMessage(this, isVoid ? ids::kTextConfirmVoid : ids::kTextConfirmDelete,
                     vor::MessageButtons::OkCancel, &detail) != vor::kAnswerOk) {
    return;
  }
  // Receives the record as the reversal leaves it; item_ keeps the earlier state, which the hints
  // still need.
  HistoryRecord after = item_;
  PostingResult result;
  {
    // The inner block ends the wait cursor before a failure message can appear.
    WaitCursor wait;
    result = vor::postings::ReverseItem(item_, reversal, TodayDayNumber(), PostingTextsFromTable(),
                                        &after);
  }
  if (!result.ok()) {
    ShowFailure(result);
    return;
  }
  // The hints must go out before item_ is replaced, because they take the bank, company, splits
  // and key from the payment as it was posted.
  BroadcastReversal(reversal, after);
  // After a void, item() returns the voided record; after a delete it still returns the record
  // that was removed.
  if (isVoid) item_ = after;
  accept();
}

// A refusal has a single message and no file or key. Other failures name the file and the key, and
// may add a second message about what was not posted.
void CVor18Dialog::ShowFailure(const PostingResult& result) {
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

// What the reversal changed, for the other windows: the bank account, the company, each split
// category that exists and the item, all with sender 18.
void CVor18Dialog::BroadcastReversal(Reversal reversal, const HistoryRecord& after) {
  // Cash payments and items without a bank number touch no bank account, so no bank hint is sent
  // for them.
  if (item_.itemType != kItemCash && item_.bankId != 0) {
    BankRecord bank{};
    bank.bankId = item_.bankId;
    CVorDocBnkHint hint;
    // The sender is the template number divided by 100, so 1800 gives 18. Receivers use it to
    // recognise hints from this dialog.
    hint.sender = kSender;
    hint.bankId = item_.bankId;
    // The description is only an extra: if the bank cannot be read, the hint still goes out with
    // the bank number.
    if (READBNK(&bank, 0) == 0)
      std::memcpy(hint.description, bank.description, sizeof hint.description);
    document_.Broadcast(nullptr, vor::hint::kChanged, hint);
  }
  CVorDocVenHint company;
  company.sender = kSender;
  std::memcpy(company.name, item_.payeeName, sizeof company.name);
  document_.Broadcast(nullptr, vor::hint::kChanged, company);
  for (const CategorySplit& split : item_.splits) {
    // Unused split slots have a zero amount and name no category to refresh. If two slots name the
    // same category, it is announced twice.
    if (AmountIsZero(split.splitAmount)) continue;
    CategoryRecord category{};
    std::memcpy(category.name, split.splitCategory, sizeof category.name);
    if (READCAT(&category, 0) != 0) continue;  // passed over by the reversal too
    CVorDocCatHint hint;
    hint.sender = kSender;
    std::memcpy(hint.name, split.splitCategory, sizeof hint.name);
    document_.Broadcast(nullptr, vor::hint::kChanged, hint);
  }
  CVorDocHstHint history;
  history.sender = kSender;
  history.itemDate = item_.itemDate;
  history.bankId = item_.bankId;
  history.checkNumber = item_.checkNumber;
  history.itemType = item_.itemType;
  history.sequence = item_.sequence;
  // A voided item still exists, so its hint carries the payee name as now stored; a deleted one
  // can only be named from the copy taken before.
  const HistoryRecord& named = reversal == Reversal::kVoid ? after : item_;
  std::memcpy(history.payeeName, named.payeeName, sizeof history.payeeName);
  document_.Broadcast(
      nullptr, reversal == Reversal::kVoid ? vor::hint::kChanged : vor::hint::kDeleted, history);
}
