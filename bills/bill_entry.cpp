// The Enter a Bill window: its lists that follow the company and category files, the company and
// category rules, the OK processing with its option dialogs, and the bill's write.
#include "bills/bill_entry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "bills/already_paid.h"
#include "bills/bill_entry_ids.h"
#include "bills/bill_option_dialog.h"
#include "bills/dispute_bill.h"
#include "bills/split_categories.h"
#include "masters/form_layout.h"
#include "masters/category_windows.h"
#include "masters/record_window.h"
#include "postings/amounts.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "shell/settings.h"
#include "store/transaction.h"

namespace ids = vor::bill_entry;

namespace vor::bills {
namespace {

// Bills of one company due on the same day are told apart by their sequence, so WriteBill has the
// numbers 1 to 99 to try for such a day.
constexpr int16_t kFirstSequence = 1;
constexpr int16_t kLastSequence = 99;
// The WRITEINV result that sends WriteBill on to the next sequence; any other result, success
// included, ends its search.
constexpr int16_t kDuplicateKey = 1;

}  // namespace

// Stores the bill and adds it to its company's due and disputed figures as one unit. The sequence
// is chosen here and left in bill, so the caller can name the stored record afterwards. The
// dispute fields must be settled before the call, because disputeDate decides whether the
// company's disputed figures move.
BillWriteResult WriteBill(InvoiceRecord& bill, DayNumber today) {
  BillWriteResult result;
  const QString companyName = FromRecordText(bill.companyName);
  // Fills the shared result and hands it back, so each failure is a single return. These returns
  // leave without reaching Commit.
  auto failed = [&](BillWriteResult::Step step, int operation, int file, QString key) {
    result.step = step;
    result.operationText = operation;
    result.fileText = file;
    result.key = std::move(key);
    return result;
  };
  // Inside the transaction another window holds (Pay Bills keeps one for its life) the bill joins
  // it, as the postings do: it is committed with that transaction, and a failure after the bill was
  // written abandons the whole of it, so no file keeps a bill without its company figures.
  const bool joined = vor::store::InStoreTransaction();
  vor::store::StoreTransaction transaction;
  // Begin is tried only when no outer transaction is open; when joined, the local transaction
  // object is never begun or committed.
  if (!joined && transaction.Begin() != 0) {
    return failed(BillWriteResult::Step::kTransaction, vor::text::kFileUpdateError,
                  vor::text::kFileErrorCaption, companyName);
  }
  CompanyRecord company{};
  std::memcpy(company.name, bill.companyName, sizeof company.name);
  // The company is read before the bill is written, so an unreadable company stops the work with
  // neither record touched.
  if (READVEN(&company, 1) != 0) {
    return failed(BillWriteResult::Step::kCompanyRead, vor::text::kFileReadError,
                  vor::text::kCompanyFileError, companyName);
  }
  // Starting from the duplicate status makes running out of numbers a failure by itself. With
  // sequences 1 and 2 taken, two writes report a duplicate, the third returns 0 and bill.sequence
  // stays 3. With all 99 taken, the loop ends with the status still duplicate and the test below
  // refuses the bill.
  int16_t status = kDuplicateKey;
  for (bill.sequence = kFirstSequence; bill.sequence <= kLastSequence; ++bill.sequence) {
    status = WRITEINV(&bill);
    if (status != kDuplicateKey) break;
  }
  // No bill was stored at this point, so a joined transaction is left standing and only the
  // company record is released. The due date joins the name in the error key, since the name alone
  // would not tell which bill failed.
  if (status != 0) {
    UNLOCKVEN(&company);
    return failed(BillWriteResult::Step::kInvoiceWrite, vor::text::kFileUpdateError,
                  vor::text::kInvoiceFileError, companyName + ' ' + FormatDate(bill.dueDate));
  }
  company.currentDueAmount = vor::postings::AddCents(company.currentDueAmount, bill.amountDue);
  ++company.currentDueCount;
  // A currentDueDate of 0 means the company had no due date yet; otherwise the earlier date stays.
  // A bill due on day 500 replaces 0 or 510 but leaves 490 alone.
  if (company.currentDueDate == 0 || company.currentDueDate > bill.dueDate) {
    company.currentDueDate = bill.dueDate;
  }
  // The dispute date, not the amount, marks a disputed bill. EnterBill sets it to 0 for a bill
  // without a dispute, which keeps these figures unchanged.
  if (bill.disputeDate != 0) {
    company.disputedAmount = vor::postings::AddCents(company.disputedAmount, bill.disputedAmount);
    ++company.disputedCount;
    company.disputedDate = today;
  }
  ++company.changeCount;
  if (UPDATEVEN(&company, 1) != 0) {
    // The bill already sits in the outer transaction, so returning alone would let its owner
    // commit it. The result of the abort is dropped because the failed update is what gets
    // reported.
    if (joined) (void)vor::store::AbortStoreTransaction();
    return failed(BillWriteResult::Step::kCompanyUpdate, vor::text::kFileUpdateError,
                  vor::text::kCompanyFileError, companyName);
  }
  // For a joined call, success means the records are written inside the outer transaction; they
  // become final only when its owner commits.
  if (!joined && transaction.Commit() != 0) {
    return failed(BillWriteResult::Step::kTransaction, vor::text::kFileUpdateError,
                  vor::text::kFileErrorCaption, companyName);
  }
  return result;
}

// Proposes the next date that falls on the company's usual day, counted from the given day. With a
// usual day of 15, 3 December gives 15 December, while 15 December gives 15 January of the next
// year. A result of 0 means no date could be formed, and ChooseCompany then leaves its date fields
// alone.
DayNumber ProposedDueDate(int16_t usuallyDueDay, int16_t month, int16_t day, int16_t year) {
  int16_t dueDay = usuallyDueDay;
  // Days past the end of the month are cut back to its length: a usual day of 31 on 10 April gives
  // 30 April. February is taken as 28 days in leap years too.
  if (month == 2 && dueDay > 28) dueDay = 28;
  if ((month == 4 || month == 6 || month == 9 || month == 11) && dueDay > 30) dueDay = 30;
  // The usual day itself already counts as passed, so the proposal always lies after the given
  // day.
  if (day >= dueDay) {
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  DayNumber proposed = 0;
  if (DATEENCODE(month, dueDay, year, &proposed) != 0) return 0;
  return proposed;
}

}  // namespace vor::bills

namespace {

QCheckBox* MakeCheckBox(QWidget* parent, int id, const QString& text) {
  return vor::form::Named(new QCheckBox(text, parent), id, vor::form::Plain(text));
}

QComboBox* MakeList(QWidget* parent, int id, const QString& label) {
  auto* list = vor::form::Named(new QComboBox(parent), id, vor::form::Plain(label));
  list->setEditable(false);
  list->setMaxVisibleItems(20);
  list->setMinimumWidth(list->fontMetrics().averageCharWidth() * 31 + 40);
  return list;
}

// Inserts name into the sorted entries of list (before a trailing entry that stays last when
// keepLast), unless it is listed already.
void InsertSorted(QComboBox* list, const QString& name, bool keepLast) {
  // The trailing entry is left out of both the search and the comparison, so a new name lands
  // before it at the latest.
  const int end = list->count() - (keepLast ? 1 : 0);
  int at = 0;
  for (; at < end; ++at) {
    const QString entry = list->itemText(at);
    if (entry == name) return;
    // This is the same case-sensitive order QStringList::sort gives when the lists are filled, so
    // added names fit in. Baker goes to position 1 between Adams and Clark.
    if (name < entry) break;
  }
  // Read before the insertion, because a combo box may set or shift its index itself when entries
  // arrive. With entry 2 chosen, a name inserted at 1 makes it 3, one inserted at 5 leaves it 2,
  // and no choice stays -1.
  const int chosen = list->currentIndex();
  list->insertItem(at, name);
  // The user's choice must not move with the entries.
  list->setCurrentIndex(chosen < 0 ? -1 : (chosen >= at ? chosen + 1 : chosen));
}

}  // namespace

// Builds the controls and layouts, then fills the lists and loads a company, so the window opens
// with that company's defaults in place. The filling has to come last, since it works on the
// finished controls.
CVor10Form::CVor10Form(CVorDoc& document, QWidget* parent)
    : CVorView(document, ids::kTemplate, parent),
      noCategoryText_(LoadText(vor::text::kNoCategory, "No Category")) {
  using vor::form::MakeLabelledEdit;
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(TitleText(ids::kTitleText));

  const QString companyText = LoadText(ids::kTextCompanyLabel, "&Company");
  const QString categoryText = LoadText(ids::kTextCategoryLabel, "Cate&gory");
  company_ = MakeList(this, ids::kCompany, companyText);
  category_ = MakeList(this, ids::kCategory, categoryText);
  QLabel* amountDueLabel = nullptr;
  QLabel* dateDueLabel = nullptr;
  QLabel* lateAmountLabel = nullptr;
  QLabel* lateDateLabel = nullptr;
  QLabel* descriptionLabel = nullptr;
  amountDue_ =
      MakeLabelledEdit(this, ids::kAmountDue, LoadText(ids::kTextAmountDueLabel, "&Amount Due"),
                       ids::kAmountLimit, &amountDueLabel);
  dateDue_ = MakeLabelledEdit(this, ids::kDateDue, LoadText(ids::kTextDateDueLabel, "&Date Due"),
                              ids::kDateLimit, &dateDueLabel);
  lateAmount_ =
      MakeLabelledEdit(this, ids::kLateAmount, LoadText(ids::kTextLateAmountLabel, "&Late Amount"),
                       ids::kAmountLimit, &lateAmountLabel);
  lateDate_ =
      MakeLabelledEdit(this, ids::kLateDate, LoadText(ids::kTextLateDateLabel, "Lat&e Date"),
                       ids::kDateLimit, &lateDateLabel);
  description_ = MakeLabelledEdit(this, ids::kDescription,
                                  LoadText(ids::kTextDescriptionLabel, "Descr&iption"),
                                  ids::kDescriptionLimit, &descriptionLabel);
  amountDue_->setAlignment(Qt::AlignRight);
  lateAmount_->setAlignment(Qt::AlignRight);
  recurring_ =
      MakeCheckBox(this, ids::kRecurring, LoadText(ids::kTextRecurringLabel, "&Recurring Bill"));
  taxDeductible_ = MakeCheckBox(this, ids::kTaxDeductible,
                                LoadText(ids::kTextTaxDeductibleLabel, "&Tax Deductable"));
  split_ = MakeCheckBox(this, ids::kSplitCategories,
                        LoadText(ids::kTextSplitLabel, "&Split Categories..."));
  alreadyPaid_ = MakeCheckBox(this, ids::kAlreadyPaid,
                              LoadText(ids::kTextAlreadyPaidLabel, "Already &Paid..."));
  dispute_ =
      MakeCheckBox(this, ids::kDisputeBill, LoadText(ids::kTextDisputeLabel, "Disp&ute Bill..."));

  // Every change of the texts counts, the company rule's among them; opening and clearing the
  // form clear the flag afterwards.
  for (QLineEdit* edit : {amountDue_, dateDue_, lateAmount_, lateDate_, description_}) {
    connect(edit, &QLineEdit::textChanged, this, [this] { changed_ = true; });
  }
  // The clicked signal comes from the user and not from setChecked, so the tax box set by
  // ChooseCategory does not count as an edit.
  for (QCheckBox* box : {recurring_, taxDeductible_}) {
    connect(box, &QCheckBox::clicked, this, [this] { changed_ = true; });
  }
  // The activated signal also comes from the user only. Code that moves the index itself must call
  // ChooseCompany or ChooseCategory afterwards, as MoveCompany does.
  connect(company_, &QComboBox::activated, this, [this] { ChooseCompany(); });
  connect(category_, &QComboBox::activated, this, [this] { ChooseCategory(); });

  auto* required = new QGroupBox(LoadText(ids::kTextRequiredGroup, "Required Fields"), this);
  auto* requiredGrid = new QGridLayout(required);
  requiredGrid->addWidget(vor::form::BuddyLabel(companyText, company_, this), 0, 0);
  requiredGrid->addWidget(company_, 0, 1);
  requiredGrid->addWidget(vor::form::BuddyLabel(categoryText, category_, this), 1, 0);
  requiredGrid->addWidget(category_, 1, 1);
  requiredGrid->addWidget(amountDueLabel, 2, 0);
  requiredGrid->addWidget(amountDue_, 2, 1, Qt::AlignLeft);
  requiredGrid->addWidget(dateDueLabel, 3, 0);
  requiredGrid->addWidget(dateDue_, 3, 1, Qt::AlignLeft);
  requiredGrid->setRowStretch(4, 1);

  auto* optional = new QGroupBox(LoadText(ids::kTextOptionalGroup, "Optional Fields"), this);
  auto* optionalGrid = new QGridLayout(optional);
  optionalGrid->addWidget(lateAmountLabel, 0, 0);
  optionalGrid->addWidget(lateAmount_, 0, 1, Qt::AlignLeft);
  optionalGrid->addWidget(lateDateLabel, 1, 0);
  optionalGrid->addWidget(lateDate_, 1, 1, Qt::AlignLeft);
  optionalGrid->addWidget(descriptionLabel, 2, 0);
  optionalGrid->addWidget(description_, 2, 1);
  optionalGrid->addWidget(recurring_, 3, 1);
  optionalGrid->addWidget(taxDeductible_, 4, 1);

  auto* special = new QGroupBox(LoadText(ids::kTextSpecialGroup, "Special Processing"), this);
  auto* specialLayout = new QVBoxLayout(special);
  specialLayout->addWidget(split_);
  specialLayout->addWidget(alreadyPaid_);
  specialLayout->addWidget(dispute_);
  specialLayout->addStretch(1);

  const QString okText = LoadText(vor::text::kButtonOk, "OK");
  const QString cancelText = LoadText(vor::text::kButtonCancel, "Cancel");
  auto* ok = vor::form::Named(new QPushButton(okText, this), 1, okText);
  ok->setDefault(true);
  auto* cancel = vor::form::Named(new QPushButton(cancelText, this), 2, cancelText);
  connect(ok, &QPushButton::clicked, this, [this] { EnterBill(); });
  // Only a user who may enter bills can press OK; the others may look.
  ok->setEnabled(document.CanUpdate(vor::right::kEnterBills));
  connect(cancel, &QPushButton::clicked, this, [this] { CloseWindow(); });
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch(1);

  auto* right = new QVBoxLayout;
  right->addWidget(optional);
  right->addWidget(special);
  auto* fields = new QHBoxLayout;
  fields->addWidget(required, 1);
  fields->addLayout(right, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);

  // Each call places its second widget behind its first, so a new field has to be linked in at its
  // position or the order breaks there.
  setTabOrder(company_, category_);
  setTabOrder(category_, amountDue_);
  setTabOrder(amountDue_, dateDue_);
  setTabOrder(dateDue_, lateAmount_);
  setTabOrder(lateAmount_, lateDate_);
  setTabOrder(lateDate_, description_);
  setTabOrder(description_, recurring_);
  setTabOrder(recurring_, taxDeductible_);
  setTabOrder(taxDeductible_, split_);
  setTabOrder(split_, alreadyPaid_);
  setTabOrder(alreadyPaid_, dispute_);
  setTabOrder(dispute_, ok);

  // The categories must be listed before a company is chosen, because ChooseCompany looks up the
  // company's default category in that list.
  FillCategoryList();
  FillCompanyList();
  int index =
      company_->findText(document.currentCompany, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // When the document's current company is not listed, the first one is taken; with an empty list
  // the index stays -1 and no defaults are loaded.
  if (index < 0 && company_->count() > 0) index = 0;
  company_->setCurrentIndex(index);
  if (index >= 0) ChooseCompany();
  company_->setFocus();
  // Must follow ChooseCompany, whose texts have just set the flag; otherwise an untouched form
  // would ask about unsaved entries on closing.
  changed_ = false;
}

CVor10Form::~CVor10Form() = default;

// ---- The lists -------------------------------------------------------------------------------

void CVor10Form::FillCategoryList() {
  category_->clear();
  CategoryRecord category{};
  QStringList names;
  for (int16_t result = STARTCAT(&category, 0, 0); result == 0; result = NEXTCAT(&category, 0, 0)) {
    if (TakesCharges(category)) names << FromRecordText(category.name);
  }
  // Sorted before the No Category entry is added, so that entry ends up last whatever its text.
  names.sort();
  category_->addItems(names);
  // The flag records whether the last entry is No Category. AddCategoryEntry passes it to
  // InsertSorted as keepLast, so it must match the list at all times.
  noCategoryListed_ =
      ReadSettingInt(vor::setting::kNoCategory, vor::setting::kDefaultNoCategory) != 0;
  if (noCategoryListed_) category_->addItem(noCategoryText_);
  // A combo box selects its first entry when an empty list is filled; this puts it back to no
  // choice, so EnterBill can insist on a deliberate one.
  category_->setCurrentIndex(-1);
}

void CVor10Form::FillCompanyList() {
  company_->clear();
  CompanyRecord company{};
  QStringList names;
  for (int16_t result = STARTVEN(&company, 0, 1); result == 0; result = NEXTVEN(&company, 0, 1)) {
    names << FromRecordText(company.name);
  }
  names.sort();
  company_->addItems(names);
  company_->setCurrentIndex(-1);
}

void CVor10Form::AddCompanyEntry(const QString& name) {
  if (!name.isEmpty()) InsertSorted(company_, name, false);
}

void CVor10Form::AddCategoryEntry(const QString& name) {
  if (name.isEmpty()) return;
  // No Category has no record to read, so it is handled before the file is consulted, and the flag
  // keeps it from being listed twice.
  if (name == noCategoryText_) {
    if (noCategoryListed_) return;
    category_->addItem(noCategoryText_);
    noCategoryListed_ = true;
    return;
  }
  CategoryRecord category{};
  ToRecordText(name, category.name);
  // Only the name is passed in, so the record is read to see whether the category takes charges.
  // One that cannot be read or takes none is left out without a message.
  if (READCAT(&category, 0) != 0 || !TakesCharges(category)) return;
  InsertSorted(category_, name, noCategoryListed_);
}

void CVor10Form::RemoveEntry(QComboBox* list, const QString& name) {
  const int index = list->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0) return;
  // The choice is worked out from the index before the removal, so it stays on the same entry:
  // with 4 chosen, removing 2 gives 3. Removing the chosen entry leaves no choice instead of
  // sliding to a neighbour.
  const int chosen = list->currentIndex();
  list->removeItem(index);
  list->setCurrentIndex(chosen == index ? -1 : (chosen > index ? chosen - 1 : chosen));
  // Without this, InsertSorted would treat the last ordinary category as the fixed trailing entry
  // and place new names before it.
  if (list == category_ && name == noCategoryText_) noCategoryListed_ = false;
}

QStringList CVor10Form::CategoryEntries() const {
  QStringList entries;
  for (int i = 0; i < category_->count(); ++i) entries << category_->itemText(i);
  return entries;
}

// ---- The company and category rules ----------------------------------------------------------

void CVor10Form::ChooseCompany() {
  // Loads the chosen company's defaults into the form, replacing the category and description
  // already there. Amounts and check boxes are kept, except the tax box when a default category is
  // found.
  if (company_->currentIndex() < 0) return;
  const QString name = company_->currentText();
  CompanyRecord company{};
  ToRecordText(name, company.name);
  // On a failed read the loaded company, the document's current company and the fields stay as
  // they were.
  if (READVEN(&company, 0) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kCompanyFileError, &name);
    return;
  }
  // Remembers whose defaults fill the form; OnUpdate compares a deleted company with this name to
  // decide whether to clear the fields.
  loadedCompany_ = name;
  document().currentCompany = name;
  const QString defaultCategory = FromRecordText(company.defaultCategory);
  const int categoryIndex =
      defaultCategory.isEmpty()
          ? -1
          : category_->findText(defaultCategory, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A default category that is empty or not listed clears the choice, so the previous company's
  // category does not carry over.
  category_->setCurrentIndex(categoryIndex);
  if (categoryIndex >= 0) ChooseCategory();
  description_->setText(FromRecordText(company.defaultDescription));
  int16_t month = 0, day = 0, year = 0;
  TodayParts(&month, &day, &year);
  const DayNumber due = vor::bills::ProposedDueDate(company.usuallyDueDay, month, day, year);
  // Without a usable proposal both dates keep their present text. The late date is counted in day
  // numbers from the due date, so it runs over month ends correctly.
  if (due != 0 && !FormatDate(due).isEmpty()) {
    dateDue_->setText(FormatDate(due));
    lateDate_->setText(FormatDate(due + ids::kLateDateDays));
  }
}

void CVor10Form::ChooseCategory() {
  if (category_->currentIndex() < 0) return;
  const QString name = category_->currentText();
  // No record stands behind this entry, so the tax box keeps its state.
  if (name == noCategoryText_) return;
  CategoryRecord category{};
  ToRecordText(name, category.name);
  if (READCAT(&category, 0) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kCategoryFileError, &name);
    return;
  }
  taxDeductible_->setChecked(category.taxDeductible != 0);
}

// Steps through the company list for the record navigation commands and loads the company reached.
// The ends do not wrap: a step beyond them shows a message and changes nothing.
void CVor10Form::MoveCompany(int commandId) {
  const int count = company_->count();
  if (count == 0) {
    InputErrorMessage(this, ids::kTextEmptyList);
    return;
  }
  const int current = company_->currentIndex();
  int target = current;
  switch (commandId) {
    case vor::command::kFirstRecord:
      target = 0;
      break;
    case vor::command::kLastRecord:
      target = count - 1;
      break;
    case vor::command::kPreviousRecord:
      // With no company chosen the index is -1, so Previous is refused here, while Next goes to -1
      // + 1 = 0, the first company.
      if (current <= 0) {
        InputErrorMessage(this, ids::kTextNoPrevious);
        return;
      }
      target = current - 1;
      break;
    case vor::command::kNextRecord:
      if (current >= count - 1) {
        InputErrorMessage(this, ids::kTextNoNext);
        return;
      }
      target = current + 1;
      break;
    default:
      return;
  }
  company_->setCurrentIndex(target);
  // Setting the index does not load anything by itself, so the defaults are fetched explicitly.
  ChooseCompany();
}

// ---- Clear, close, commands --------------------------------------------------------------------

void CVor10Form::ClearFields() {
  company_->setCurrentIndex(-1);
  category_->setCurrentIndex(-1);
  for (QLineEdit* edit : {amountDue_, dateDue_, lateAmount_, lateDate_, description_}) {
    edit->clear();
  }
  for (QCheckBox* box : {recurring_, taxDeductible_, split_, alreadyPaid_, dispute_}) {
    box->setChecked(false);
  }
  // With the name forgotten, a later delete of that company no longer clears what the user has
  // since typed.
  loadedCompany_.clear();
  company_->setFocus();
  // Comes last because emptying the texts above sets the flag.
  changed_ = false;
}

bool CVor10Form::canClose() {
  if (!changed_) return true;
  // Any answer but No lets the window close.
  return ConfirmMessage(this, ids::kTextUnsaved, vor::MessageButtons::YesNo) != vor::kAnswerNo;
}

void CVor10Form::CloseWindow() { CloseFrame(); }

bool CVor10Form::handlesCommand(int commandId) const {
  switch (commandId) {
    case vor::command::kClearFields:
    case vor::command::kFirstRecord:
    case vor::command::kPreviousRecord:
    case vor::command::kNextRecord:
    case vor::command::kLastRecord:
      return true;
    default:
      return false;
  }
}

// The handled commands are never greyed out; MoveCompany answers an impossible step with a message
// instead.
bool CVor10Form::commandEnabled(int commandId) const { return handlesCommand(commandId); }

void CVor10Form::onCommand(int commandId) {
  if (commandId == vor::command::kClearFields) {
    ClearFields();
  } else if (handlesCommand(commandId)) {
    // Every handled command other than Clear Fields ends up here, so a new one added to
    // handlesCommand needs its own branch above; MoveCompany ignores numbers it does not know.
    MoveCompany(commandId);
  }
}

std::vector<CVorView::Menu> CVor10Form::windowMenus() const {
  Menu edit;
  edit.title = LoadText(vor::text::kRecordMenuEdit);
  edit.items.push_back({vor::command::kClearFields, LoadText(vor::text::kRecordMenuClearFields),
                        QKeySequence(Qt::CTRL | Qt::Key_C)});
  edit.items.push_back({0, {}, {}});
  for (MenuItem& item : RecordNavigationItems(LoadText(vor::text::kRecordNounCompany))) {
    edit.items.push_back(std::move(item));
  }
  return {edit};
}

void CVor10Form::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad modifier is masked out so that Enter on the number pad works like Return. With
  // Shift, Ctrl or Alt held, the key goes to the base class.
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    CVorView::keyPressEvent(event);
    return;
  }
  // Enter presses the button that has the focus, so on Cancel it closes the window; from any other
  // field it enters the bill.
  auto* focused = qobject_cast<QPushButton*>(focusWidget());
  event->accept();
  if (focused && focused->isEnabled()) {
    focused->click();
  } else {
    EnterBill();
  }
}

// ---- Hints -----------------------------------------------------------------------------------

void CVor10Form::OnUpdate(CVorView* sender, int code, const Hint& hint) {
  // A hint without a payload is left to the base class; only company and category hints are
  // handled here.
  if (std::holds_alternative<std::monostate>(hint)) {
    CVorView::OnUpdate(sender, code, hint);
    return;
  }
  if (const auto* company = std::get_if<CVorDocVenHint>(&hint)) {
    const QString name = FromRecordText(company->name);
    if (code == vor::hint::kAdded) {
      AddCompanyEntry(name);
    } else if (code == vor::hint::kDeleted) {
      const bool loaded = name == loadedCompany_;
      RemoveEntry(company_, name);
      // The texts on the form came from the deleted company, so they go with it. Deleting another
      // company only shortens the list.
      if (loaded) ClearFields();
    }
    return;
  }
  if (const auto* category = std::get_if<CVorDocCatHint>(&hint)) {
    const QString name = FromRecordText(category->name);
    // The two No Category codes report the setting being switched, so the fixed text is used in
    // place of the hint's name.
    if (code == vor::hint::kAdded || code == vor::hint::kNoCategoryOn) {
      AddCategoryEntry(code == vor::hint::kNoCategoryOn ? noCategoryText_ : name);
    } else if (code == vor::hint::kDeleted || code == vor::hint::kNoCategoryOff) {
      RemoveEntry(category_, code == vor::hint::kNoCategoryOff ? noCategoryText_ : name);
    }
  }
}

// ---- OK --------------------------------------------------------------------------------------

bool CVor10Form::Refuse(int text, QWidget* field) {
  // Always returns false, so a check in EnterBill can show its message, place the focus and leave
  // in one statement.
  InputErrorMessage(this, text);
  field->setFocus();
  return false;
}

bool CVor10Form::DuplicateAccepted() {
  const QString company = company_->currentText();
  InvoiceRecord probe{};
  // EnterBill must have put the new due date into bill_ before this runs. The walk goes through
  // the due-date key and stops at the first other date or failed read, so it sees bills of all
  // companies for that day.
  probe.dueDate = bill_.dueDate;
  for (int16_t result = READINVALT(&probe, 0); result == 0 && probe.dueDate == bill_.dueDate;
       result = NEXTINVALT(&probe, 0, 0)) {
    if (FromRecordText(probe.companyName) != company) continue;
    // One matching bill is enough: the question is asked once and its answer decides, however many
    // more there are.
    return ConfirmTexts(this, ids::kTextDuplicateBill, vor::MessageButtons::OkCancel,
                        ids::kTextStillEnter) == vor::kAnswerOk;
  }
  return true;
}

// Checks the fields in order, copies them into bill_, runs the option dialogs that are ticked,
// then writes the bill and clears the form. A false return leaves the entries on the form, so the
// user can correct them and try again.
bool CVor10Form::EnterBill() {
  // Repeated here because the Enter key reaches this method through keyPressEvent even while the
  // OK button is disabled.
  if (!document().CanUpdate(vor::right::kEnterBills)) return false;
  const bool splitSet = split_->isChecked();
  const bool paidSet = alreadyPaid_->isChecked();
  const bool disputeSet = dispute_->isChecked();
  if (company_->currentIndex() < 0 || company_->currentText().isEmpty()) {
    return Refuse(ids::kTextCompanyRequired, company_);
  }
  const QString companyName = company_->currentText();
  // A split bill gets its categories from the split dialog, so the list may stay empty.
  if (category_->currentIndex() < 0 && !splitSet) {
    return Refuse(ids::kTextCategoryRequired, category_);
  }
  double amountDue = 0;
  if (!vor::bills::ParseBillAmount(amountDue_->text(), &amountDue) ||
      vor::postings::AmountIsZero(amountDue)) {
    return Refuse(ids::kTextAmountDueInvalid, amountDue_);
  }
  amountDue_->setText(FormatAmount(amountDue));
  int32_t dueDate = 0;
  // An already paid bill needs no due date here; dueDate stays 0, and any late date then passes
  // the comparison below.
  if (!paidSet) {
    if (!ParseDate(dateDue_->text(), &dueDate)) return Refuse(ids::kTextDateDueInvalid, dateDue_);
    dateDue_->setText(FormatDate(dueDate));
  }
  double lateAmount = 0;
  if (!lateAmount_->text().isEmpty()) {
    if (!vor::bills::ParseBillAmount(lateAmount_->text(), &lateAmount)) {
      return Refuse(ids::kTextLateAmountInvalid, lateAmount_);
    }
    // A late amount of zero means no late charge. Otherwise it must exceed the amount due: against
    // 100.00, a late amount of 100.00 is refused and 105.00 accepted.
    if (!vor::postings::AmountIsZero(lateAmount) &&
        !vor::postings::AmountGreater(lateAmount, amountDue)) {
      return Refuse(ids::kTextLateAmountNotGreater, lateAmount_);
    }
    lateAmount_->setText(FormatAmount(lateAmount));
  }
  int32_t lateDate = 0;
  // Without a late amount the late date has no meaning, so its text is dropped and 0 is stored.
  if (vor::postings::AmountIsZero(lateAmount)) {
    lateDate_->clear();
  } else {
    if (!ParseDate(lateDate_->text(), &lateDate)) {
      return Refuse(ids::kTextLateDateInvalid, lateDate_);
    }
    // The late date may equal the due date but not precede it.
    if (lateDate < dueDate) return Refuse(ids::kTextLateDateBeforeDue, lateDate_);
    lateDate_->setText(FormatDate(lateDate));
  }
  if (recurring_->isChecked() && paidSet) return Refuse(ids::kTextRecurringAndPaid, recurring_);
  if (paidSet && disputeSet) return Refuse(ids::kTextPaidAndDisputed, alreadyPaid_);

  // The checks' values go into the bill buffer the option dialogs work on.
  ToRecordText(companyName, bill_.companyName);
  bill_.amountDue = vor::postings::RoundToCent(amountDue);
  bill_.dueDate = dueDate;
  bill_.lateAmount = vor::postings::RoundToCent(lateAmount);
  bill_.lateDate = lateDate;
  ToRecordText(description_->text(), bill_.description);
  bill_.recurring = recurring_->isChecked() ? 1 : 0;
  bill_.taxDeductible = taxDeductible_->isChecked() ? 1 : 0;

  // Asked before the option dialogs, so a user who declines a duplicate has not filled them in for
  // nothing. A paid bill has no due date to compare.
  if (!paidSet && !DuplicateAccepted()) return false;
  if (splitSet) {
    vor::bills::CVor11Dialog dialog(bill_, CategoryEntries(), this);
    // 1 is the accepted result of a dialog; any other ends the entry before anything is written.
    if (dialog.exec() != 1) return false;
  } else {
    // bill_ outlives a refused attempt, so old split slots could still be in it. An amount left in
    // slot 1 would make this single-category bill count as split.
    std::memset(bill_.splits, 0, sizeof bill_.splits);
    ToRecordText(category_->currentText(), bill_.splits[0].splitCategory);
    bill_.splits[0].splitAmount = bill_.amountDue;
  }
  if (paidSet) {
    // Read afresh so that the hold is judged by the company's present state, not by what it was
    // when chosen.
    CompanyRecord company{};
    ToRecordText(companyName, company.name);
    if (READVEN(&company, 0) != 0) {
      FileErrorMessage(this, vor::text::kFileReadError, vor::text::kCompanyFileError, &companyName);
      return false;
    }
    if (company.onHold != 0) return Refuse(ids::kTextCompanyOnHold, alreadyPaid_);
    vor::bills::CVor12Dialog dialog(document(), bill_, this);
    if (dialog.exec() != 1) return false;
  }
  if (disputeSet) {
    vor::bills::CVor13Dialog dialog(bill_, this);
    if (dialog.exec() != 1) return false;
  } else {
    // Clears what an earlier attempt's dispute dialog may have left in bill_; a leftover date
    // would make WriteBill add to the company's disputed figures.
    bill_.disputeDate = 0;
    bill_.disputedAmount = 0;
    std::memset(bill_.disputeReason, 0, sizeof bill_.disputeReason);
    bill_.holdRemainder = 0;
  }
  // The ordinary write is skipped for an already paid bill. After a failed write the form keeps
  // its entries and its changed flag.
  if (!paidSet && !WriteAndTell(TodayDayNumber())) return false;
  ClearFields();
  return true;
}

bool CVor10Form::WriteAndTell(const DayNumber today) {
  // Sets the bookkeeping fields of a new bill, overwriting whatever an earlier entry left in
  // bill_. A selectionRound of 0 puts it in no payment selection, and later changes are detected
  // by comparing changeCount, which starts at 1.
  bill_.enteredDate = today;
  bill_.amountToPay = 0;
  bill_.selectionRound = 0;
  bill_.nextGenerated = 0;
  bill_.changeCount = 1;
  const vor::bills::BillWriteResult written = vor::bills::WriteBill(bill_, today);
  if (!written.ok()) {
    // Two messages follow each other: the first names the file and key that failed, the second
    // says that the bill was not entered.
    FileErrorMessage(this, written.operationText, written.fileText, &written.key);
    GeneralErrorMessage(this, ids::kTextNotEntered, vor::MessageButtons::Ok);
    return false;
  }
  // Built after the write, because the sequence in the bill's key is only known once WriteBill has
  // found a free one.
  CVorDocInvHint invoice;
  invoice.sender = ids::kSender;
  std::memcpy(invoice.companyName, bill_.companyName, sizeof invoice.companyName);
  invoice.dueDate = bill_.dueDate;
  invoice.sequence = bill_.sequence;
  document().Broadcast(this, vor::hint::kAdded, invoice);
  CVorDocVenHint company;
  company.sender = ids::kSender;
  std::memcpy(company.name, bill_.companyName, sizeof company.name);
  // The company is announced as changed as well, since its due totals moved with the new bill and
  // other windows may be showing them.
  document().Broadcast(this, vor::hint::kChanged, company);
  return true;
}
