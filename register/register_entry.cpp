// The manual entry dialogs: their fields and category lists, the checks of OK with message and
// focus, the posting handed to the postings library, and the dialog made ready for the next entry.
#include "register/register_entry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>
#include <string>

#include "bills/bill_option_dialog.h"
#include "bills/payment_detail.h"
#include "masters/category_windows.h"
#include "masters/form_layout.h"
#include "postings/amounts.h"
#include "postings/register_entries.h"
#include "register/register_entry_ids.h"
#include "register/register_split.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "shell/settings.h"
#include "shell/wait_cursor.h"

namespace vor::reg {
namespace {

namespace ids = vor::register_entry;
namespace ptext = vor::postings::text;
using vor::postings::PostingResult;
using vor::postings::RegisterEntry;
using vor::postings::RegisterEntryKind;

// What tells the three dialogs apart.
struct EntryTraits {
  // Doubles as the base of the control numbers: in the withdrawal and deposit dialogs each field's
  // number is this plus an offset, while the check dialog has its own constants.
  int templateNumber;
  int sender;
  int unsavedText;
  int amountInvalid;
  int dateInvalid;
  int exceedsBalance;  // 0: a deposit is never refused for the balance
  int notEntered;
  // Selects the categories offered in the list and is passed on to the split dialog, so both work
  // with the same type: income for deposits, expense for checks and withdrawals.
  int16_t categoryType;
  RegisterEntryKind kind;
};

// The deposit case leaves the switch and shares the final return, so every path returns a value.
// Its zero for exceedsBalance is what makes Check skip the balance test.
EntryTraits TraitsOf(EntryKind kind) {
  switch (kind) {
    case EntryKind::kCheck:
      return {ids::kCheckTemplate,      ids::kCheckSender,
              ids::kTextCheckUnsaved,   ptext::kCheckAmountInvalid,
              ptext::kCheckDateInvalid, ptext::kCheckExceedsBalance,
              ptext::kCheckNotEntered,  vor::register_split::kExpense,
              RegisterEntryKind::kCheck};
    case EntryKind::kWithdrawal:
      return {ids::kWithdrawalTemplate,      ids::kWithdrawalSender,
              ids::kTextWithdrawalUnsaved,   ptext::kWithdrawalAmountInvalid,
              ptext::kWithdrawalDateInvalid, ptext::kWithdrawalExceedsBalance,
              ptext::kWithdrawalNotEntered,  vor::register_split::kExpense,
              RegisterEntryKind::kWithdrawal};
    case EntryKind::kDeposit:
      break;
  }
  return {ids::kDepositTemplate,        ids::kDepositSender,          ids::kTextDepositUnsaved,
          ptext::kDepositAmountInvalid, ptext::kDepositDateInvalid,   0,
          ptext::kDepositNotEntered,    vor::register_split::kIncome, RegisterEntryKind::kDeposit};
}

// One number serves as both the text's number in the string table and the control's number.
QCheckBox* MakeCheckBox(QWidget* parent, int id) {
  const QString text = LoadText(id);
  return vor::form::Named(new QCheckBox(text, parent), id, vor::form::Plain(text));
}

// One class serves all three dialogs. Controls that only checks have stay null in the other two,
// so code shared by the kinds must test those pointers before use. The bank record and the key
// list are held by reference and must outlive the dialog.
class RegisterEntryDialog : public vor::bills::BillOptionDialog {
 public:
  RegisterEntryDialog(CVorDoc& document, EntryKind kind, BankRecord& bank,
                      std::vector<HistoryKey>& newKeys, QWidget* parent);

  // OK: the checks in order, the split where its box is set, the posting; then the dialog closes
  // (the last of twenty keys) or is made ready for the next entry.
  void accept() override;
  void Propose(const EntryProposal& proposal);

 protected:
  void ClearInputs() override;

 private:
  // The checks of OK; false after the input error (or a Cancel of the split) with the dialog kept.
  bool Check(RegisterEntry* entry);
  bool Refuse(int text, QWidget* field);
  void ShowRefusal(const PostingResult& result);
  void Tell(const HistoryRecord& written);
  void ReadyForNext();
  void ChooseCategory();
  void ProposeCheckNumber();
  // The field that gets the focus when an entry begins: the check number where there is one,
  // otherwise the amount.
  QLineEdit* FirstField() const { return checkNumber_ ? checkNumber_ : amount_; }

  CVorDoc& document_;
  const EntryTraits traits_;
  // The caller's own record, overwritten with the stored one after each posting, so the caller
  // sees the new state too.
  BankRecord& bank_;
  std::vector<HistoryKey>& newKeys_;
  // Taken once when the dialog opens; it fills the date field at the start and goes into each
  // entry as its current day.
  const DayNumber today_;
  const QString noCategoryText_;
  HistoryRecord record_{};            // the amount and the split the split dialog works on
  QLineEdit* checkNumber_ = nullptr;  // checks only
  QLineEdit* amount_ = nullptr;
  QLineEdit* date_ = nullptr;
  QLineEdit* name_ = nullptr;  // checks only
  QLineEdit* description_ = nullptr;
  QComboBox* category_ = nullptr;
  QCheckBox* taxDeductible_ = nullptr;  // checks only
  QCheckBox* split_ = nullptr;
  QCheckBox* void_ = nullptr;  // checks only
};

// The base class is built before traits_ exists, which is why its arguments call TraitsOf again
// instead of reading the member.
RegisterEntryDialog::RegisterEntryDialog(CVorDoc& document, EntryKind kind, BankRecord& bank,
                                         std::vector<HistoryKey>& newKeys, QWidget* parent)
    : BillOptionDialog(TraitsOf(kind).templateNumber, TraitsOf(kind).unsavedText,
                       vor::window::HelpTopic(TraitsOf(kind).templateNumber), parent),
      document_(document),
      traits_(TraitsOf(kind)),
      bank_(bank),
      newKeys_(newKeys),
      today_(TodayDayNumber()),
      noCategoryText_(LoadText(vor::text::kNoCategory, "No Category")) {
  const bool check = kind == EntryKind::kCheck;
  const int base = traits_.templateNumber;
  auto* grid = new QGridLayout;
  int row = 0;
  auto addEdit = [&](int id, int limit) {
    QLabel* label = nullptr;
    QLineEdit* edit = vor::form::MakeLabelledEdit(this, id, LoadText(id), limit, &label);
    Watch(edit);
    grid->addWidget(label, row, 0);
    // Short fields keep their own width at the left; those with a limit of kNameLimit or more get
    // no alignment and fill the column.
    grid->addWidget(edit, row, 1, limit < ids::kNameLimit ? Qt::AlignLeft : Qt::Alignment());
    ++row;
    return edit;
  };
  if (check) {
    checkNumber_ = addEdit(ids::kCheckNumber, ids::kCheckNumberLimit);
    amount_ = addEdit(ids::kCheckAmount, ids::kAmountLimit);
    date_ = addEdit(ids::kCheckDate, ids::kDateLimit);
    name_ = addEdit(ids::kCheckName, ids::kNameLimit);
    description_ = addEdit(ids::kCheckDescription, ids::kDescriptionLimit);
  } else {
    amount_ = addEdit(base + ids::kAmountOffset, ids::kAmountLimit);
    date_ = addEdit(base + ids::kDateOffset, ids::kDateLimit);
    description_ = addEdit(base + ids::kDescriptionOffset, ids::kDescriptionLimit);
  }
  amount_->setAlignment(Qt::AlignRight);
  const int categoryId = check ? ids::kCheckCategory : base + ids::kCategoryOffset;
  const QString categoryText = LoadText(categoryId);
  category_ = vor::form::Named(new QComboBox(this), categoryId, vor::form::Plain(categoryText));
  category_->setEditable(false);
  category_->setMaxVisibleItems(20);
  category_->setMinimumWidth(category_->fontMetrics().averageCharWidth() * 31 + 40);
  category_->addItems(PostableCategoryNames(traits_.categoryType));
  Watch(category_);
  // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the resets
  // made in code never read the category file or change the tax box.
  connect(category_, &QComboBox::activated, this, [this] { ChooseCategory(); });
  grid->addWidget(vor::form::BuddyLabel(categoryText, category_, this), row, 0);
  grid->addWidget(category_, row, 1);
  ++row;

  auto* boxes = new QVBoxLayout;
  if (check) {
    taxDeductible_ = MakeCheckBox(this, ids::kCheckTaxDeductible);
    Watch(taxDeductible_);
    boxes->addWidget(taxDeductible_);
  }
  split_ = MakeCheckBox(this, check ? ids::kCheckSplit : base + ids::kSplitOffset);
  Watch(split_);
  boxes->addWidget(split_);
  if (check) {
    void_ = MakeCheckBox(this, ids::kCheckVoid);
    Watch(void_);
    boxes->addWidget(void_);
  }
  grid->addLayout(boxes, row, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton());
  buttons->addWidget(cancelButton());
  mainLayout()->addLayout(grid);
  mainLayout()->addLayout(buttons);

  date_->setText(FormatDate(today_));
  ProposeCheckNumber();
  // "No Category" is the last entry when the setting lists it, and then the one chosen.
  category_->setCurrentIndex(
      ReadSettingInt(vor::setting::kNoCategory, vor::setting::kDefaultNoCategory) != 0
          ? category_->count() - 1
          : -1);
  FirstField()->setFocus();
  FirstField()->selectAll();
}

// Depends on a current bank_: with 1041 as the highest manual check it proposes 1042. Without a
// check number field it does nothing.
void RegisterEntryDialog::ProposeCheckNumber() {
  if (checkNumber_) checkNumber_->setText(FormatCheckNumber(bank_.highManualCheck + 1));
}

// Copies the chosen category's tax flag to the check box as a default that the user may still
// change. It applies to checks only, and "No Category" is left out before the file is read. If the
// read fails, the box keeps its state.
void RegisterEntryDialog::ChooseCategory() {
  if (!taxDeductible_ || category_->currentIndex() < 0) return;
  const QString name = category_->currentText();
  if (name == noCategoryText_) return;
  CategoryRecord category{};
  ToRecordText(name, category.name);
  if (READCAT(&category, 0) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kCategoryFileError, &name);
    return;
  }
  taxDeductible_->setChecked(category.taxDeductible != 0);
}

// The result is false in every case, so that a check can show its message, set the focus and leave
// Check in a single return statement.
bool RegisterEntryDialog::Refuse(int text, QWidget* field) {
  InputErrorMessage(this, text);
  if (field) field->setFocus();
  return false;
}

// Fills the entry while it tests the fields, and writes accepted values back in their standard
// format. After false the entry may be half filled and must not be posted; accept drops it. The
// first failing test ends the run, so the user sees one message at a time.
bool RegisterEntryDialog::Check(RegisterEntry* entry) {
  entry->kind = traits_.kind;
  entry->bankId = bank_.bankId;
  entry->today = today_;
  const bool voided = void_ && void_->isChecked();
  entry->voidCheck = voided;
  if (checkNumber_) {
    int32_t number = 0;
    if (!ParseCheckNumber(checkNumber_->text(), &number) || number < 1) {
      return Refuse(ptext::kCheckNumberInvalid, checkNumber_);
    }
    checkNumber_->setText(FormatCheckNumber(number));
    // Looked up here so that the user hears of it at once; the posting looks again.
    HistoryRecord probe{};
    FormatCheckKey(bank_.bankId, number, probe.checkKey);
    // Zero means that an item with this bank and number was found, so the number is taken. Any
    // other result lets the entry go on to the posting's own lookup.
    if (READHSTALT(&probe, 0) == 0) return Refuse(ptext::kCheckNumberUsed, checkNumber_);
    entry->checkNumber = number;
  }
  double amount = 0;
  // A voided check ignores whatever the amount field holds and is entered with zero; for all other
  // entries zero is refused with the same message as unreadable text.
  if (!voided) {
    if (!vor::bills::ParseBillAmount(amount_->text(), &amount) ||
        vor::postings::AmountIsZero(amount)) {
      return Refuse(traits_.amountInvalid, amount_);
    }
    amount_->setText(FormatAmount(amount));
  }
  entry->amount = vor::postings::RoundToCent(amount);
  int32_t date = 0;
  if (!ParseDate(date_->text(), &date)) return Refuse(traits_.dateInvalid, date_);
  date_->setText(FormatDate(date));
  entry->date = date;
  // The payee is trimmed only for the test: a name of blanks is refused, but " Smith" is kept with
  // its leading blank. A voided check takes the fixed text instead, whatever was typed.
  if (name_) {
    if (voided) {
      entry->payeeName = LoadText(vor::text::kVoided, "Voided").toStdString();
    } else if (name_->text().trimmed().isEmpty()) {
      return Refuse(ptext::kPayeeRequired, name_);
    } else {
      entry->payeeName = name_->text().toStdString();
    }
  }
  entry->description = description_->text().toStdString();
  entry->taxDeductible = taxDeductible_ && taxDeductible_->isChecked();

  // Each OK starts with empty splits, so nothing from an earlier entry or a refused attempt is
  // carried over. The amount must be set before the split dialog opens, because that dialog works
  // on this record.
  std::memset(record_.splits, 0, sizeof record_.splits);
  record_.amount = entry->amount;
  // A voided check is charged to no category: its splits stay all zero and both controls are reset
  // to show it. ReadyForNext leaves the category alone, so the list still has no choice when the
  // next check begins.
  if (voided) {
    split_->setChecked(false);
    category_->setCurrentIndex(-1);
  } else if (split_->isChecked()) {
    CVor36Dialog dialog(record_, traits_.categoryType, false, this);
    if (dialog.exec() != 1) return false;
  } else if (category_->currentIndex() < 0) {
    return Refuse(ptext::kCategoryRequired, category_);
  } else {
    // An entry without a split is stored as a single split for the whole amount: 125.50 charged to
    // one category gives splits[0] that name and 125.50, and the others stay empty.
    ToRecordText(category_->currentText(), record_.splits[0].splitCategory);
    record_.splits[0].splitAmount = entry->amount;
  }
  std::memcpy(entry->splits, record_.splits, sizeof entry->splits);

  // The account is read afresh because bank_ is only as recent as the last read, and other
  // workstations may have posted since. A failed read stops the entry, as the funds can't be
  // judged without it.
  if (traits_.exceedsBalance != 0) {
    BankRecord stored{};
    stored.bankId = bank_.bankId;
    if (READBNK(&stored, 0) != 0) {
      const QString key = FormatSmallNumber(bank_.bankId);
      FileErrorMessage(this, vor::text::kFileReadError, vor::text::kBankFileError, &key);
      return false;
    }
    if (vor::postings::AmountGreater(entry->amount, vor::postings::AvailableFunds(stored))) {
      return Refuse(traits_.exceedsBalance, amount_);
    }
  }
  return true;
}

// Finds the field to focus from the message number. Amount and balance refusals, and any message
// not listed here, go to the amount field.
void RegisterEntryDialog::ShowRefusal(const PostingResult& result) {
  // Another workstation got there between the checks and the posting.
  const int text = result.messageText();
  QWidget* field = amount_;
  if (text == ptext::kCheckNumberInvalid || text == ptext::kCheckNumberUsed) {
    field = checkNumber_;
  } else if (text == traits_.dateInvalid) {
    field = date_;
  } else if (text == ptext::kPayeeRequired) {
    field = name_;
  } else if (text == ptext::kCategoryRequired) {
    field = category_;
  }
  Refuse(text, field);
}

// A refusal or a failed posting returns with the dialog open and the input still in it, so the
// user can correct it or try again. Only a successful posting reaches the hints, the key list and
// the reset.
void RegisterEntryDialog::accept() {
  RegisterEntry entry;
  if (!Check(&entry)) return;
  HistoryRecord written{};
  PostingResult result;
  {
    // The inner block ends the wait cursor's life before any message box can open.
    vor::WaitCursor wait;
    result = vor::postings::EnterRegisterItem(entry, PostingTextsFromTable(), &written);
  }
  if (result.refused()) {
    ShowRefusal(result);
    return;
  }
  // Not a refusal of the input but a failure in the files: the first message names the file and
  // key, the second says that the item was not posted, using the dialog's own text when the result
  // brings none.
  if (!result.ok()) {
    const QString key = QString::fromStdString(result.key());
    FileErrorMessage(this, result.messageText(), result.fileText(), &key);
    GeneralErrorMessage(this,
                        result.notPostedText() != 0 ? result.notPostedText() : traits_.notEntered,
                        vor::MessageButtons::Ok);
    return;
  }
  BankRecord stored{};
  stored.bankId = bank_.bankId;
  // This must come before Tell and ReadyForNext, which take the description and the next check
  // number from bank_. If the read fails the old copy stays; the posting is already done either
  // way.
  if (READBNK(&stored, 0) == 0) bank_ = stored;
  Tell(written);
  InsertKeySorted(newKeys_, KeyOf(written));
  // The count includes keys the caller's list already held, so a list passed in partly filled
  // closes the dialog after fewer entries.
  if (static_cast<int>(newKeys_.size()) >= ids::kMostKeys) {
    done(1);
    return;
  }
  ReadyForNext();
}

// The item, its account and each category it was charged to, for the other windows.
void RegisterEntryDialog::Tell(const HistoryRecord& written) {
  CVorDocHstHint history;
  history.sender = static_cast<int16_t>(traits_.sender);
  history.itemDate = written.itemDate;
  history.bankId = written.bankId;
  history.checkNumber = written.checkNumber;
  history.itemType = written.itemType;
  history.sequence = written.sequence;
  std::memcpy(history.payeeName, written.payeeName, sizeof history.payeeName);
  document_.Broadcast(nullptr, vor::hint::kAdded, history);
  CVorDocBnkHint bank;
  bank.sender = static_cast<int16_t>(traits_.sender);
  bank.bankId = bank_.bankId;
  std::memcpy(bank.description, bank_.description, sizeof bank.description);
  document_.Broadcast(nullptr, vor::hint::kChanged, bank);
  // Unused splits have a zero amount or no name and are skipped, as is "No Category". Two splits
  // charged to the same category send two hints.
  for (const CategorySplit& split : written.splits) {
    const QString name = FromRecordText(split.splitCategory);
    if (vor::postings::AmountIsZero(split.splitAmount) || name.isEmpty() ||
        name == noCategoryText_) {
      continue;
    }
    CVorDocCatHint category;
    category.sender = static_cast<int16_t>(traits_.sender);
    std::memcpy(category.name, split.splitCategory, sizeof category.name);
    document_.Broadcast(nullptr, vor::hint::kChanged, category);
  }
}

// The date and the category are kept on purpose of the next entry, unlike in ClearInputs; the
// amount, name, description and boxes are emptied.
void RegisterEntryDialog::ReadyForNext() {
  for (QLineEdit* edit : {amount_, name_, description_}) {
    if (edit) edit->clear();
  }
  for (QCheckBox* box : {taxDeductible_, split_, void_}) {
    if (box) box->setChecked(false);
  }
  ProposeCheckNumber();
  // Follows the resets and the new check number, so that none of them counts as unsaved input.
  ClearChanged();
  FirstField()->setFocus();
  FirstField()->selectAll();
}

// Goes further than ReadyForNext: the check number, date and category are emptied too, and no new
// number or date is proposed.
void RegisterEntryDialog::ClearInputs() {
  for (QLineEdit* edit : {checkNumber_, amount_, date_, name_, description_}) {
    if (edit) edit->clear();
  }
  for (QCheckBox* box : {taxDeductible_, split_, void_}) {
    if (box) box->setChecked(false);
  }
  category_->setCurrentIndex(-1);
  FirstField()->setFocus();
}

// Zero for the amount, date or check number means that none is proposed, and the constructor's
// values stay: today's date and the next check number. The texts are set even when empty, cut to
// the fields' limits.
void RegisterEntryDialog::Propose(const EntryProposal& proposal) {
  if (proposal.amount != 0) amount_->setText(FormatAmount(proposal.amount));
  if (proposal.date != 0) date_->setText(FormatDate(proposal.date));
  if (checkNumber_ && proposal.checkNumber > 0) {
    checkNumber_->setText(FormatCheckNumber(proposal.checkNumber));
  }
  const int nameLimit = ids::kNameLimit;
  const int descriptionLimit = ids::kDescriptionLimit;
  if (name_) {
    name_->setText(proposal.payee.left(nameLimit));
    description_->setText(proposal.description.left(descriptionLimit));
  } else {
    // Withdrawals and deposits have no name field, so the payee goes into the description and
    // displaces the proposed one: payee "Acme" with description "Invoice 12" shows just "Acme".
    const QString words = proposal.payee.isEmpty() ? proposal.description : proposal.payee;
    description_->setText(words.left(descriptionLimit));
  }
  FirstField()->setFocus();
  FirstField()->selectAll();
}

}  // namespace

bool RunProposedEntry(CVorDoc& document, QWidget* parent, EntryKind kind, BankRecord& bank,
                      const EntryProposal& proposal, std::vector<HistoryKey>* newKeys) {
  // Stands in when the caller passes no list, and is dropped on return. It is declared before the
  // dialog because the dialog keeps a reference to it.
  std::vector<HistoryKey> ownKeys;
  RegisterEntryDialog dialog(document, kind, bank, newKeys ? *newKeys : ownKeys, parent);
  dialog.Propose(proposal);
  return dialog.exec() == 1;
}

// Same as RunProposedEntry but starting from the constructor's values. The result is true when the
// dialog ends with 1, as it does when the key list is full.
bool RunRegisterEntry(CVorDoc& document, QWidget* parent, EntryKind kind, BankRecord& bank,
                      std::vector<HistoryKey>* newKeys) {
  std::vector<HistoryKey> ownKeys;
  RegisterEntryDialog dialog(document, kind, bank, newKeys ? *newKeys : ownKeys, parent);
  return dialog.exec() == 1;
}

}  // namespace vor::reg
