// The correction dialog: the item shown, the checks of OK with message and focus, the split
// question and the split dialog, and the correction handed to the postings library.
#include "register/correct_item.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "bills/bill_option_dialog.h"
#include "bills/payment_detail.h"
#include "masters/form_layout.h"
#include "postings/amounts.h"
#include "postings/periods.h"
#include "postings/register_entries.h"
#include "register/history_key.h"
#include "register/register_entry_ids.h"
#include "register/register_split.h"
#include "resources/command_ids.h"
#include "resources/commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/help_window.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "shell/wait_cursor.h"

namespace vor::reg {
namespace {

namespace ids = vor::correct_item;
namespace ptext = vor::postings::text;
using vor::postings::PostingResult;

// Edits the item's values in its widgets and overwrites item_ and bank_, which belong to the
// caller, only after the correction is saved. It closes with 1 when saved and with 2 when
// cancelled or when another workstation changed the item first.
class CorrectItemDialog : public QDialog {
 public:
  CorrectItemDialog(CVorDoc& document, HistoryRecord& item, BankRecord& bank, QWidget* parent);

  // OK: the checks, the split where it must change, the correction; closes with 1 when saved.
  void accept() override;
  // Cancel, Escape and the close box ask 9391 while something was typed.
  void reject() override;

 private:
  bool Refuse(int text, QWidget* field);
  // The item's split total over "No Category" and the categories that still exist.
  Amount SplitTotal() const;
  void Tell(const HistoryRecord& after);

  CVorDoc& document_;
  HistoryRecord& item_;
  BankRecord& bank_;
  const DayNumber today_;
  const QString noCategoryText_;
  // Set by textEdited and clicked, which Qt emits for the user's input but not for setText or
  // setChecked; filling the form or reformatting the amount in accept therefore does not count as
  // a change.
  bool changed_ = false;
  QLineEdit* amount_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* description_ = nullptr;
  QCheckBox* taxDeductible_ = nullptr;
  QCheckBox* changeCategories_ = nullptr;
};

CorrectItemDialog::CorrectItemDialog(CVorDoc& document, HistoryRecord& item, BankRecord& bank,
                                     QWidget* parent)
    : QDialog(parent),
      document_(document),
      item_(item),
      bank_(bank),
      today_(TodayDayNumber()),
      noCategoryText_(LoadText(vor::text::kNoCategory, "No Category")) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTemplate));
  setModal(true);

  // The dialog's menu holds I'm Stuck only.
  auto* menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("VOR%1MENU").arg(ids::kTemplate / 100));
  QAction* stuck = menuBar->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  stuck->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  connect(stuck, &QAction::triggered, this,
          [this] { vor::HelpWindow::Show(this, vor::window::HelpTopic(ids::kTemplate)); });
  auto* helpKey = new QAction(this);
  helpKey->setShortcuts(vor::command::CommandKeys(vor::command::kHelpThisWindow));
  // The shortcut sits on a second action added to the dialog itself and triggers the menu's
  // action, so both ways run the same handler.
  connect(helpKey, &QAction::triggered, stuck, &QAction::trigger);
  addAction(helpKey);

  auto* grid = new QGridLayout;
  int row = 0;
  // The three helpers share row by reference and fill one row per call, so the order of the calls
  // below is the order on the form.
  auto addDisplay = [&](int id, const QString& text) {
    const QString label = LoadText(id);
    QLineEdit* display = vor::form::MakeDisplay(this, id, label, false);
    display->setText(text);
    grid->addWidget(vor::form::BuddyLabel(label, display, this), row, 0);
    grid->addWidget(display, row, 1, Qt::AlignLeft);
    ++row;
  };
  auto addEdit = [&](int id, int limit, const QString& text) {
    QLabel* label = nullptr;
    QLineEdit* edit = vor::form::MakeLabelledEdit(this, id, LoadText(id), limit, &label);
    edit->setText(text);
    connect(edit, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    grid->addWidget(label, row, 0);
    // Fields with a limit below the name's keep their own width at the left; the others get an
    // empty alignment and fill the cell.
    grid->addWidget(edit, row, 1, limit < ids::kNameLimit ? Qt::AlignLeft : Qt::Alignment());
    ++row;
    return edit;
  };
  auto addBox = [&](int id, bool checked) {
    const QString text = LoadText(id);
    auto* box = vor::form::Named(new QCheckBox(text, this), id, vor::form::Plain(text));
    box->setChecked(checked);
    connect(box, &QCheckBox::clicked, this, [this] { changed_ = true; });
    grid->addWidget(box, row, 1);
    ++row;
    return box;
  };
  const ItemTypeTexts types;
  addDisplay(ids::kCheckNumber, item_.itemType == vor::postings::kItemManualCheck
                                    ? FormatCheckNumber(item_.checkNumber)
                                    : QString());
  addDisplay(ids::kType, types.Text(item_.itemType));
  amount_ = addEdit(ids::kAmount, ids::kAmountLimit, FormatAmount(item_.amount));
  amount_->setAlignment(Qt::AlignRight);
  addDisplay(ids::kDate, FormatDate(item_.itemDate));
  name_ = addEdit(ids::kName, ids::kNameLimit, FromRecordText(item_.payeeName));
  description_ =
      addEdit(ids::kDescription, ids::kDescriptionLimit, FromRecordText(item_.description));
  taxDeductible_ = addBox(ids::kTaxDeductible, item_.taxDeductible != 0);
  changeCategories_ = addBox(ids::kChangeCategories, false);
  // The tab order follows the form, the amount (entered between the displays) first.
  setTabOrder(amount_, name_);

  const QString okText = LoadText(vor::text::kButtonOk, "OK");
  auto* ok = vor::Named(new QPushButton(okText, this), 1, okText);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  const QString cancelText = LoadText(vor::text::kButtonCancel, "Cancel");
  auto* cancel = vor::Named(new QPushButton(cancelText, this), 2, cancelText);
  // Keeps Cancel from becoming the default button when it has the focus, so Enter goes on meaning
  // OK.
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  amount_->setFocus();
  amount_->selectAll();
}

bool CorrectItemDialog::Refuse(int text, QWidget* field) {
  InputErrorMessage(this, text);
  field->setFocus();
  return false;
}

// A category that can no longer be read drops out of the sum: with splits of 60 and 40 and the
// second category deleted, the total is 60, so accept finds that an unchanged amount of 100 does
// not match and asks about the split.
Amount CorrectItemDialog::SplitTotal() const {
  Amount total = 0;
  for (const CategorySplit& split : item_.splits) {
    if (vor::postings::AmountIsZero(split.splitAmount)) continue;
    const QString name = FromRecordText(split.splitCategory);
    CategoryRecord category{};
    ToRecordText(name, category.name);
    if (name != noCategoryText_ && READCAT(&category, 0) != 0) continue;
    total = vor::postings::AddCents(total, split.splitAmount);
  }
  return total;
}

// Runs in stages, each of which can return and leave the dialog open: the entries, the account's
// funds, the split, then the save. item_ and bank_ stay untouched until the save has succeeded.
void CorrectItemDialog::accept() {
  double amount = 0;
  if (!vor::bills::ParseBillAmount(amount_->text(), &amount) ||
      vor::postings::AmountIsZero(amount)) {
    Refuse(ptext::kCorrectionAmountInvalid, amount_);
    return;
  }
  // Rounded before it is compared, and put back in the field so the user sees the amount that will
  // be saved.
  amount = vor::postings::RoundToCent(amount);
  amount_->setText(FormatAmount(amount));
  if (name_->text().trimmed().isEmpty()) {
    Refuse(ptext::kNameRequired, name_);
    return;
  }
  // The account is read afresh because bank_ dates from before the dialog opened and its balance
  // may have moved since.
  BankRecord stored{};
  stored.bankId = item_.bankId;
  if (READBNK(&stored, 0) != 0) {
    const QString key = FormatSmallNumber(item_.bankId);
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kBankFileError, &key);
    return;
  }
  const bool takesFromAccount = item_.itemType == vor::postings::kItemManualCheck ||
                                item_.itemType == vor::postings::kItemWithdrawal;
  // The old amount is added back since the account has already paid it: with 50 available and an
  // item of 100, up to 150 passes and 150.01 is refused.
  if (takesFromAccount &&
      vor::postings::AmountGreater(
          amount, vor::postings::AddCents(vor::postings::AvailableFunds(stored), item_.amount))) {
    Refuse(ptext::kCorrectionExceedsBalance, amount_);
    return;
  }

  vor::postings::Correction correction;
  correction.shown = item_;
  correction.amount = amount;
  correction.payeeName = name_->text().toStdString();
  correction.description = description_->text().toStdString();
  correction.taxDeductible = taxDeductible_->isChecked();
  correction.today = today_;
  bool resplit = changeCategories_->isChecked();
  // A nonzero second entry marks an item split over several categories. With one entry the sum is
  // not compared and no question is asked.
  const bool split = !vor::postings::AmountIsZero(item_.splits[1].splitAmount);
  if (!resplit && split && !vor::postings::AmountsEqual(amount, SplitTotal())) {
    if (ConfirmTexts(this, ptext::kCorrectionSplitDoesNotBalance, vor::MessageButtons::OkCancel,
                     ids::kTextChangeSplit) != vor::kAnswerOk) {
      amount_->setFocus();
      return;
    }
    resplit = true;
  }
  if (resplit) {
    // The split dialog gets a copy holding the new amount, so cancelling it leaves item_ as it was
    // and returns to this dialog with the entries still in place.
    HistoryRecord working = item_;
    working.amount = amount;
    const int16_t type = item_.itemType == vor::postings::kItemDeposit
                             ? vor::register_split::kIncome
                             : vor::register_split::kExpense;
    CVor36Dialog dialog(working, type, true, this);
    if (dialog.exec() != 1) return;
    correction.changeSplits = true;
    std::memcpy(correction.splits, working.splits, sizeof correction.splits);
  }

  HistoryRecord after{};
  PostingResult result;
  {
    // The inner block ends the wait cursor before a message box can appear.
    vor::WaitCursor wait;
    result = vor::postings::CorrectItem(correction, PostingTextsFromTable(), &after);
  }
  // A refusal leaves the dialog open with the focus on the field to change: the name when the name
  // is missing, otherwise the amount.
  if (result.refused()) {
    const int text = result.messageText();
    Refuse(text, text == ptext::kNameRequired ? name_ : amount_);
    return;
  }
  if (!result.ok()) {
    const QString key = QString::fromStdString(result.key());
    FileErrorMessage(this, result.messageText(), result.fileText(), &key);
    GeneralErrorMessage(this, ptext::kCorrectionNotMade, vor::MessageButtons::Ok);
    // A copy that another workstation changed since it was shown can never be saved: the caller
    // reloads it. Any other failure may pass (a lock), so the dialog stays.
    if (result.operation() == vor::postings::PostingOperation::kUpdateConcurrency) done(2);
    return;
  }
  // Must come before item_ is overwritten, because Tell reads the old splits from item_ to notify
  // categories the correction has dropped.
  Tell(after);
  item_ = after;
  // stored still holds the account's id from the first read. If this read fails, bank_ keeps its
  // old values and the dialog still closes with 1, as the correction is already saved.
  if (READBNK(&stored, 0) == 0) bank_ = stored;
  done(1);
}

// The item, its account and the categories of its old and new split, for the other windows.
void CorrectItemDialog::Tell(const HistoryRecord& after) {
  CVorDocHstHint history;
  history.sender = ids::kSender;
  history.itemDate = after.itemDate;
  history.bankId = after.bankId;
  history.checkNumber = after.checkNumber;
  history.itemType = after.itemType;
  history.sequence = after.sequence;
  std::memcpy(history.payeeName, after.payeeName, sizeof history.payeeName);
  document_.Broadcast(nullptr, vor::hint::kChanged, history);
  CVorDocBnkHint bank;
  bank.sender = ids::kSender;
  bank.bankId = after.bankId;
  std::memcpy(bank.description, bank_.description, sizeof bank.description);
  document_.Broadcast(nullptr, vor::hint::kChanged, bank);
  // Both splits are walked because a category that lost its share has changed as much as one that
  // gained it; a category in both is announced twice. The cast gives the two pointers one type,
  // which the braced list needs.
  for (const HistoryRecord* record : {static_cast<const HistoryRecord*>(&item_), &after}) {
    for (const CategorySplit& split : record->splits) {
      const QString name = FromRecordText(split.splitCategory);
      if (vor::postings::AmountIsZero(split.splitAmount) || name.isEmpty() ||
          name == noCategoryText_) {
        continue;
      }
      CVorDocCatHint category;
      category.sender = ids::kSender;
      std::memcpy(category.name, split.splitCategory, sizeof category.name);
      document_.Broadcast(nullptr, vor::hint::kChanged, category);
    }
  }
}

void CorrectItemDialog::reject() {
  // The answer No keeps the dialog open; after a different answer, or with nothing changed, it
  // closes.
  if (changed_ &&
      ConfirmMessage(this, ids::kTextUnsaved, vor::MessageButtons::YesNo) == vor::kAnswerNo) {
    return;
  }
  done(2);
}

}  // namespace

// On true, item holds the record as saved, and bank the account if it could be read again; on
// false both are as passed in. False does not tell a cancel from an item changed elsewhere, so a
// caller that needs current data must reload in either case.
bool RunCorrectItem(CVorDoc& document, QWidget* parent, HistoryRecord& item, BankRecord& bank) {
  CorrectItemDialog dialog(document, item, bank, parent);
  return dialog.exec() == 1;
}

}  // namespace vor::reg
