// CVor15Dialog, Display Bills - Show Detail, and the changes and deletes of a bill with its
// company's figures.
#include "bills/bill_detail.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>
#include <cstring>

#include "bills/bill_categories.h"
#include "bills/bill_detail_ids.h"
#include "bills/bill_option_dialog.h"
#include "masters/form_layout.h"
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
#include "store/transaction.h"

namespace vor::bills {
namespace {

QString CompanyOf(const InvoiceRecord& bill) { return FromRecordText(bill.companyName); }

// The comparison stops at the terminating null or at the field's size, so a name that fills the
// field without a null still compares within bounds.
bool SameCompany(const InvoiceRecord& a, const char (&name)[31]) {
  return std::strncmp(a.companyName, name, sizeof a.companyName) == 0;
}

// Reads bill's company with a lock into *company.
bool ReadCompanyLocked(const InvoiceRecord& bill, CompanyRecord* company) {
  *company = CompanyRecord{};
  // The name is the whole key here. The fixed-size copy keeps the field's bytes as the bill holds
  // them, and the rest of the record stays zero until the read fills it.
  std::memcpy(company->name, bill.companyName, sizeof company->name);
  return READVEN(company, 1) == 0;
}

// Reads the stored bill of shown's key with a lock; it becomes the position's current record.
bool ReadBillLocked(const InvoiceRecord& shown, InvoiceRecord* stored) {
  *stored = InvoiceRecord{};
  // A bill's key has three parts: company name, due date and sequence. The sequence tells apart
  // bills of one company that are due on the same day, so it has to be copied along with the date.
  std::memcpy(stored->companyName, shown.companyName, sizeof stored->companyName);
  stored->dueDate = shown.dueDate;
  stored->sequence = shown.sequence;
  return READINV(stored, 1) == 0;
}

}  // namespace

// Gives one line of text, for example the operation text number, a slash, the file text number and
// then the company key. A result without error gives just "ok".
std::string BillResult::ToString() const {
  if (ok()) return "ok";
  return std::to_string(operationText_) + "/" + std::to_string(fileText_) + " " +
         key_.toStdString();
}

// A bill counts as split only when its second slot holds an amount. An unsplit bill keeps its full
// amount in slot 0, so a filled slot 0 says nothing. The amount is copied out bytewise, which
// makes the read independent of how the field is aligned in the record.
bool IsSplit(const InvoiceRecord& bill) {
  double slot1 = 0;
  std::memcpy(&slot1, &bill.splits[1].splitAmount, sizeof slot1);
  return !AmountIsZero(slot1);
}

bool IsDisputed(const InvoiceRecord& bill) {
  // Bill entry counts a bill as disputed by its dispute date, even with a disputed amount of 0.
  return bill.disputeDate != 0 || !AmountIsZero(bill.disputedAmount);
}

// Walks the company's bills in key order from below its first possible key and returns the due
// date of the first real bill that is not the given one. Because the order within a company is by
// due date, that first hit is the earliest. With bills due on days 10, 20 and 30 and the one of
// day 10 passed in, the result is 20. A result of 0 means the company has no other bill.
DayNumber EarliestOtherDueDate(const InvoiceRecord& bill, bool* failed) {
  if (failed != nullptr) *failed = false;
  InvoiceRecord record{};
  std::memcpy(record.companyName, bill.companyName, sizeof record.companyName);
  // Below every key of the company: its pending copies have negative sequences.
  record.dueDate = INT32_MIN;
  record.sequence = INT16_MIN;
  // Status 1 is accepted beside 0 because the start key is made up and normally matches no record,
  // so the search lands on the next greater one.
  for (int16_t status = SEARCHINV(&record, 0, 1); status == 0 || status == 1;
       status = NEXTINV(&record, 0, 1)) {
    // The walk has run into the next company's records, so this company has no other bill.
    if (!SameCompany(record, bill.companyName)) return 0;
    if (record.sequence <= 0) continue;  // a pending copy is no bill of the company yet
    if (record.dueDate == bill.dueDate && record.sequence == bill.sequence) continue;
    return record.dueDate;
  }
  // Status 2 is the end of the file; -1 a failure the store has shown.
  return 0;
}

// Reads through the bills of one due date, across all companies, and looks for another one of the
// same company. Pending copies and the bill itself do not count. ValidateInto uses it to ask about
// a possible duplicate before a bill is moved to a new date.
bool OtherBillDueOn(const InvoiceRecord& bill, DayNumber dueDate) {
  InvoiceRecord record{};
  record.dueDate = dueDate;
  for (int16_t status = READINVALT(&record, 0); status == 0 && record.dueDate == dueDate;
       status = NEXTINVALT(&record, 0, 0)) {
    if (record.sequence > 0 && SameCompany(record, bill.companyName) &&
        !(record.dueDate == bill.dueDate && record.sequence == bill.sequence)) {
      return true;
    }
  }
  return false;
}

namespace {

// One change's run inside the store transaction: the begin (or the join of a transaction the
// caller holds, as the Pay Bills window does), the commit or abandonment at the end, and the
// record locks still held then, released after the abandonment so that no other workstation
// reads a record this run had changed.
class BillRun {
 public:
  BillRun() = default;
  ~BillRun() { ReleaseLocks(); }
  BillRun(const BillRun&) = delete;
  BillRun& operator=(const BillRun&) = delete;

  [[nodiscard]] bool Begin() {
    // When the caller already has a transaction open, this run takes part in it and leaves the
    // commit to that caller. Otherwise the run begins its own and must end it in Finish.
    if (vor::store::InStoreTransaction()) {
      joined_ = true;
      return true;
    }
    return transaction_.Begin() == 0;
  }
  // Keeps a copy of the record, not a pointer: the record that was locked is a local of the
  // function doing the work and is gone by the time Finish releases the lock.
  void HoldInvoice(const InvoiceRecord& bill) {
    heldInvoice_ = bill;
    holdsInvoice_ = true;
  }
  void HoldCompany(const CompanyRecord& company) {
    heldCompany_ = company;
    holdsCompany_ = true;
  }
  // Called once an update or delete has succeeded, so that ReleaseLocks does not unlock a record
  // whose lock went with that write.
  void InvoiceReleased() { holdsInvoice_ = false; }
  void CompanyReleased() { holdsCompany_ = false; }
  // Set before the first write is tried, not after it succeeds, so that a write that fails halfway
  // also counts as something to abandon.
  void Wrote() { wrote_ = true; }

  // Commits when result is ok (a joined transaction is left to its caller), else abandons what
  // was written; then releases the locks still held.
  [[nodiscard]] BillResult Finish(BillResult result, int commitFailedText, const QString& key) {
    if (result.ok()) {
      // A failed commit turns the successful result into a failure, so the callers neither
      // broadcast the change nor close the dialog as if it had been stored.
      if (!joined_ && transaction_.Commit() != 0) {
        result = BillResult::Failed(commitFailedText, vor::text::kInvoiceFileError, key);
      }
    } else if (!joined_) {
      transaction_.Abort();
    } else if (wrote_) {
      // A half-made change may not stay in the caller's transaction either.
      (void)vor::store::AbortStoreTransaction();
    }
    // Has to stay after the commit or the abandonment. Unlocking earlier would let another
    // workstation read figures that may still be taken back.
    ReleaseLocks();
    return result;
  }

 private:
  void ReleaseLocks() {
    if (holdsInvoice_) (void)UNLOCKINV(&heldInvoice_);
    if (holdsCompany_) (void)UNLOCKVEN(&heldCompany_);
    // Clearing both flags makes a second call harmless, which matters because the destructor calls
    // this again after Finish.
    holdsInvoice_ = holdsCompany_ = false;
  }

  vor::store::StoreTransaction transaction_;
  bool joined_ = false;
  bool wrote_ = false;
  bool holdsInvoice_ = false, holdsCompany_ = false;
  InvoiceRecord heldInvoice_{};
  CompanyRecord heldCompany_{};
};

// The bill locked for its change, its changeCount compared with the loaded one.
BillResult LockBill(BillRun& run, const InvoiceRecord& shown, int concurrencyText,
                    InvoiceRecord* stored) {
  const QString key = CompanyOf(shown);
  if (!ReadBillLocked(shown, stored)) {
    return BillResult::Failed(vor::text::kFileReadError, vor::text::kInvoiceFileError, key);
  }
  // Noted before the changeCount is compared, so that a bill refused for a mismatch is unlocked by
  // Finish as well.
  run.HoldInvoice(*stored);
  // The count goes up with each stored change, so a difference means that somebody else stored the
  // bill after it was loaded. If the dialog loaded count 4 and the file now holds 5, the edit is
  // refused and does not overwrite that change.
  if (stored->changeCount != shown.changeCount) {
    return BillResult::Failed(concurrencyText, vor::text::kInvoiceFileError, key);
  }
  return BillResult::Ok();
}

BillResult LockCompany(BillRun& run, const InvoiceRecord& bill, CompanyRecord* company) {
  if (!ReadCompanyLocked(bill, company)) {
    return BillResult::Failed(vor::text::kFileReadError, vor::text::kCompanyFileError,
                              CompanyOf(bill));
  }
  run.HoldCompany(*company);
  return BillResult::Ok();
}

BillResult UpdateCompany(BillRun& run, CompanyRecord& company) {
  // The company record carries a change count of its own. Raising it lets anyone who loaded the
  // company earlier notice that its figures have moved.
  company.changeCount = static_cast<int16_t>(company.changeCount + 1);
  run.Wrote();
  if (UPDATEVEN(&company, 1) != 0) {
    return BillResult::Failed(vor::text::kFileUpdateError, vor::text::kCompanyFileError,
                              FromRecordText(company.name));
  }
  run.CompanyReleased();
  return BillResult::Ok();
}

// Stores an edited bill and carries the difference into the company's totals. The bill is locked
// first and the company second, as in DeleteBillIn; keep that order, since two runs that lock in
// opposite orders can each hold what the other needs. The company is written before the bill, and
// an error at any step is returned for Finish to abandon what was written.
BillResult ChangeBillIn(BillRun& run, const InvoiceRecord& shown, const InvoiceRecord& edited,
                        DayNumber today, InvoiceRecord* written) {
  using namespace vor::text;
  const QString key = CompanyOf(shown);
  const bool newDate = edited.dueDate != shown.dueDate;
  // Walked before the bill is read, since the walk moves the position the bill's update uses.
  bool walkFailed = false;
  // Only a new due date can move the company's earliest date, so the walk is left out when the
  // date stays the same.
  const DayNumber otherEarliest = newDate ? EarliestOtherDueDate(shown, &walkFailed) : 0;
  if (walkFailed) return BillResult::Failed(kFileReadError, kInvoiceFileError, key);

  InvoiceRecord stored{};
  BillResult result = LockBill(run, shown, kFileUpdateConcurrencyError, &stored);
  if (!result.ok()) return result;
  CompanyRecord company{};
  result = LockCompany(run, stored, &company);
  if (!result.ok()) return result;

  const double newAmount = RoundToCent(edited.amountDue);
  const double newDisputed = RoundToCent(edited.disputedAmount);
  // The old state is judged by IsDisputed, which also accepts a dispute date alone, but the new
  // state by the amount only. A bill entered as disputed with an amount of 0 therefore leaves the
  // company's count when it is stored without a disputed amount.
  const bool wasDisputed = IsDisputed(stored);
  const bool nowDisputed = !AmountIsZero(newDisputed);

  // Takes the stored amount out and puts the new one in. With a company total of 500.00 and a bill
  // going from 120.00 to 150.00, the total becomes 530.00. The stored amount is used because that
  // is what the total contains.
  company.currentDueAmount = RoundToCent(company.currentDueAmount - stored.amountDue + newAmount);
  if (newDate) {
    DayNumber earliest = otherEarliest;
    // The other bills' earliest date competes with the bill's new one, and 0 stands for no other
    // bill. If the bill moves from day 10 to day 30 and another is due on day 20, the company's
    // date becomes 20; without another bill it becomes 30.
    if (earliest == 0 || edited.dueDate < earliest) earliest = edited.dueDate;
    company.currentDueDate = earliest;
  }
  // The old dispute is taken out in full before the new one is added, so that one pair of steps
  // covers a dispute that starts, ends or changes. Going from 20.00 to 30.00 in a company with
  // 50.00 in 2 disputes gives 30.00 and 1, then 60.00 and 2.
  if (wasDisputed) {
    company.disputedAmount = RoundToCent(company.disputedAmount - stored.disputedAmount);
    company.disputedCount = static_cast<int16_t>(company.disputedCount - 1);
  }
  if (nowDisputed) {
    company.disputedAmount = RoundToCent(company.disputedAmount + newDisputed);
    company.disputedCount = static_cast<int16_t>(company.disputedCount + 1);
    // The date marks the start of a dispute, so a change to a running one leaves it alone.
    if (!wasDisputed) company.disputedDate = today;
  }
  result = UpdateCompany(run, company);
  if (!result.ok()) return result;

  // Starts from the stored record and takes over only the fields the dialog edits. What the dialog
  // does not handle keeps its value from the file.
  InvoiceRecord bill = stored;
  bill.amountDue = newAmount;
  bill.lateDate = edited.lateDate;
  bill.lateAmount = RoundToCent(edited.lateAmount);
  std::memcpy(bill.description, edited.description, sizeof bill.description);
  bill.recurring = edited.recurring;
  bill.taxDeductible = edited.taxDeductible;
  if (nowDisputed && !wasDisputed) bill.disputeDate = today;
  // The date must go together with the amount, since IsDisputed would go on counting the bill by
  // its date alone.
  if (!nowDisputed) bill.disputeDate = 0;
  bill.disputedAmount = newDisputed;
  std::memcpy(bill.disputeReason, edited.disputeReason, sizeof bill.disputeReason);
  if (!nowDisputed) std::memset(bill.disputeReason, 0, sizeof bill.disputeReason);
  bill.holdRemainder = nowDisputed ? edited.holdRemainder : 0;
  std::memcpy(bill.splits, edited.splits, sizeof bill.splits);
  // An unsplit bill carries its whole amount in slot 0, so that slot has to follow the amount: a
  // bill changed from 80.00 to 95.00 gets 95.00 there. It is tested after the splits are copied,
  // so a split reduced to one row is covered too.
  if (!IsSplit(bill)) bill.splits[0].splitAmount = newAmount;

  // The due date is part of the key, so the bill cannot be updated in place. The old record is
  // deleted and the bill written again as a new one, with its payment selection fields reset and
  // its count starting at 1.
  if (newDate) {
    if (DELETEINV(&stored) != 0)
      return BillResult::Failed(kFileDeleteError, kInvoiceFileError, key);
    run.InvoiceReleased();
    bill.dueDate = edited.dueDate;
    bill.enteredDate = today;
    bill.amountToPay = 0;
    bill.selectionRound = 0;
    bill.nextGenerated = 0;
    bill.changeCount = 1;
    int16_t status = 1;
    // Looks for a free sequence on the new date. Status 1 means the number is taken and the next
    // is tried: with 1 and 2 in use, the bill gets 3. Any other status ends the loop, and after 99
    // taken numbers the status is still 1, which is reported as a failed write.
    for (bill.sequence = 1; bill.sequence < 100; ++bill.sequence) {
      status = WRITEINV(&bill);
      if (status != 1) break;
    }
    if (status != 0) return BillResult::Failed(kFileWriteError, kInvoiceFileError, key);
  } else {
    bill.changeCount = static_cast<int16_t>(bill.changeCount + 1);
    if (UPDATEINV(&bill, 1) != 0)
      return BillResult::Failed(kFileUpdateError, kInvoiceFileError, key);
    run.InvoiceReleased();
  }
  if (written != nullptr) *written = bill;
  return BillResult::Ok();
}

BillResult DeleteBillIn(BillRun& run, const InvoiceRecord& shown) {
  using namespace vor::text;
  const QString key = CompanyOf(shown);
  bool walkFailed = false;
  // Done before LockBill, because the walk moves the position in the bill file that the delete
  // relies on.
  const DayNumber otherEarliest = EarliestOtherDueDate(shown, &walkFailed);
  if (walkFailed) return BillResult::Failed(kFileReadError, kInvoiceFileError, key);
  InvoiceRecord stored{};
  BillResult result = LockBill(run, shown, kFileDeleteConcurrencyError, &stored);
  if (!result.ok()) return result;
  CompanyRecord company{};
  result = LockCompany(run, stored, &company);
  if (!result.ok()) return result;
  company.currentDueAmount = RoundToCent(company.currentDueAmount - stored.amountDue);
  company.currentDueCount = static_cast<int16_t>(company.currentDueCount - 1);
  // With the bill gone, the earliest date of the others is the company's date; it becomes 0 when
  // this was the last one.
  company.currentDueDate = otherEarliest;
  if (IsDisputed(stored)) {
    company.disputedAmount = RoundToCent(company.disputedAmount - stored.disputedAmount);
    company.disputedCount = static_cast<int16_t>(company.disputedCount - 1);
  }
  result = UpdateCompany(run, company);
  if (!result.ok()) return result;
  // The company has been updated by now, so a failure here must reach Finish as an error;
  // otherwise the totals would lack a bill that still exists.
  if (DELETEINV(&stored) != 0) return BillResult::Failed(kFileDeleteError, kInvoiceFileError, key);
  run.InvoiceReleased();
  return BillResult::Ok();
}

BillResult ChangeSplitIn(BillRun& run, const InvoiceRecord& shown, const CategorySplit (&splits)[4],
                         InvoiceRecord* written) {
  InvoiceRecord stored{};
  BillResult result = LockBill(run, shown, vor::text::kFileUpdateConcurrencyError, &stored);
  if (!result.ok()) return result;
  // Only the split and the count change. The amount stays as it is, so no company total is
  // affected and the company needs no lock.
  std::memcpy(stored.splits, splits, sizeof stored.splits);
  stored.changeCount = static_cast<int16_t>(stored.changeCount + 1);
  run.Wrote();
  if (UPDATEINV(&stored, 1) != 0) {
    return BillResult::Failed(vor::text::kFileUpdateError, vor::text::kInvoiceFileError,
                              CompanyOf(shown));
  }
  run.InvoiceReleased();
  if (written != nullptr) *written = stored;
  return BillResult::Ok();
}

}  // namespace

BillResult ChangeBill(const InvoiceRecord& shown, const InvoiceRecord& edited, DayNumber today,
                      InvoiceRecord* written) {
  const QString key = CompanyOf(shown);
  BillRun run;
  if (!run.Begin()) {
    return BillResult::Failed(vor::text::kFileLockError, vor::text::kInvoiceFileError, key);
  }
  // The work runs while the arguments are evaluated, so Finish sees its outcome and ends the
  // transaction in either case. The commit text is used only when the work succeeded and the
  // commit did not.
  return run.Finish(ChangeBillIn(run, shown, edited, today, written), vor::text::kFileUpdateError,
                    key);
}

BillResult DeleteBill(const InvoiceRecord& shown) {
  const QString key = CompanyOf(shown);
  BillRun run;
  if (!run.Begin()) {
    return BillResult::Failed(vor::text::kFileLockError, vor::text::kInvoiceFileError, key);
  }
  return run.Finish(DeleteBillIn(run, shown), vor::text::kFileDeleteError, key);
}

BillResult ChangeSplit(const InvoiceRecord& shown, const CategorySplit (&splits)[4],
                       InvoiceRecord* written) {
  const QString key = CompanyOf(shown);
  BillRun run;
  if (!run.Begin()) {
    return BillResult::Failed(vor::text::kFileLockError, vor::text::kInvoiceFileError, key);
  }
  return run.Finish(ChangeSplitIn(run, shown, splits, written), vor::text::kFileUpdateError, key);
}

}  // namespace vor::bills

// ---- The dialog ---------------------------------------------------------------------------------

namespace {

namespace ids = vor::bill_detail;
using vor::bills::BillResult;

using vor::WaitCursor;

QCheckBox* MakeBox(QWidget* parent, int id, int textNumber) {
  const QString text = LoadText(textNumber);
  return vor::Named(new QCheckBox(text, parent), id, vor::Plain(text));
}

QPushButton* MakeButton(QWidget* parent, int id, const QString& text) {
  auto* button = vor::Named(new QPushButton(text, parent), id, vor::Plain(text));
  // Inside a dialog Qt makes push buttons auto-default, so Enter would press whichever button has
  // the focus or comes next. Turning this off leaves Enter to the one button set as default.
  button->setAutoDefault(false);
  return button;
}

void ShowFailure(QWidget* owner, const BillResult& result, int notDoneText) {
  const QString key = result.key();
  FileErrorMessage(owner, result.operationText(), result.fileText(), &key);
  GeneralErrorMessage(owner, notDoneText, vor::MessageButtons::Ok);
}

QString AmountText(double amount) { return FormatAmount(amount); }

}  // namespace

CVor15Dialog::CVor15Dialog(CVorDoc& document, const InvoiceRecord& bill, QWidget* owner)
    : QDialog(owner), document_(document), bill_(bill) {
  using vor::form::MakeLabelledEdit;
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTextTitle));
  // Needs the right to enter bills and a bill that is not in a selection round above 0. A negative
  // round still passes here, while MarkChanged counts edits only at round 0.
  canChange_ = document_.CanUpdate(vor::right::kEnterBills) && bill_.selectionRound <= 0;

  auto* menu = new QMenuBar(this);
  auto* edit = menu->addMenu(LoadText(vor::text::kRecordMenuEdit));
  clearAction_ = edit->addAction(LoadText(vor::text::kRecordMenuClearFields));
  clearAction_->setObjectName(vor::CommandName(vor::command::kClearFields));
  clearAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(clearAction_, &QAction::triggered, this, &CVor15Dialog::ClearFields);
  deleteAction_ = edit->addAction(LoadText(ids::kTextDeleteBillMenu));
  deleteAction_->setObjectName(vor::CommandName(ids::kDeleteBill));
  connect(deleteAction_, &QAction::triggered, this, &CVor15Dialog::DeleteBill);
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, &CVor15Dialog::ShowHelp);

  QLabel* companyLabel = nullptr;
  company_ =
      MakeLabelledEdit(this, ids::kCompany, LoadText(ids::kTextCompanyLabel), 0, &companyLabel);
  vor::form::ShowAsDisplay(company_);
  // Keeps the display-only company name out of the tab order, while its text can still be selected
  // with the mouse.
  company_->setFocusPolicy(Qt::ClickFocus);
  QLabel* amountLabel = nullptr;
  amountDue_ = MakeLabelledEdit(this, ids::kAmountDue, LoadText(ids::kTextAmountDueLabel),
                                ids::kAmountLimit, &amountLabel);
  QLabel* dateLabel = nullptr;
  dateDue_ = MakeLabelledEdit(this, ids::kDateDue, LoadText(ids::kTextDateDueLabel),
                              ids::kDateLimit, &dateLabel);
  QLabel* lateAmountLabel = nullptr;
  lateAmount_ = MakeLabelledEdit(this, ids::kLateAmount, LoadText(ids::kTextLateAmountLabel),
                                 ids::kAmountLimit, &lateAmountLabel);
  QLabel* lateDateLabel = nullptr;
  lateDate_ = MakeLabelledEdit(this, ids::kLateDate, LoadText(ids::kTextLateDateLabel),
                               ids::kDateLimit, &lateDateLabel);
  QLabel* descriptionLabel = nullptr;
  description_ = MakeLabelledEdit(this, ids::kDescription, LoadText(ids::kTextDescriptionLabel),
                                  ids::kTextLimit, &descriptionLabel);
  recurring_ = MakeBox(this, ids::kRecurring, ids::kTextRecurringBox);
  taxDeductible_ = MakeBox(this, ids::kTaxDeductible, ids::kTextTaxBox);

  auto* disputed = new QGroupBox(LoadText(ids::kTextDisputedGroup), this);
  QLabel* disputedLabel = nullptr;
  disputedAmount_ =
      MakeLabelledEdit(disputed, ids::kDisputedAmount, LoadText(ids::kTextDisputedLabel),
                       ids::kAmountLimit, &disputedLabel);
  payRemainder_ = MakeBox(disputed, ids::kPayRemainder, ids::kTextPayRemainderBox);
  QLabel* reasonLabel = nullptr;
  reason_ = MakeLabelledEdit(disputed, ids::kReason, LoadText(ids::kTextReasonLabel),
                             ids::kTextLimit, &reasonLabel);
  auto* disputedLayout = new QGridLayout(disputed);
  disputedLayout->addWidget(disputedLabel, 0, 0);
  disputedLayout->addWidget(disputedAmount_, 0, 1);
  disputedLayout->addWidget(payRemainder_, 0, 2);
  disputedLayout->addWidget(reasonLabel, 1, 0);
  disputedLayout->addWidget(reason_, 1, 1, 1, 2);

  auto* fields = new QGridLayout;
  int row = 0;
  fields->addWidget(companyLabel, row, 0);
  fields->addWidget(company_, row++, 1, 1, 3);
  fields->addWidget(amountLabel, row, 0);
  fields->addWidget(amountDue_, row, 1);
  fields->addWidget(dateLabel, row, 2);
  fields->addWidget(dateDue_, row++, 3);
  fields->addWidget(lateAmountLabel, row, 0);
  fields->addWidget(lateAmount_, row, 1);
  fields->addWidget(lateDateLabel, row, 2);
  fields->addWidget(lateDate_, row++, 3);
  fields->addWidget(descriptionLabel, row, 0);
  fields->addWidget(description_, row++, 1, 1, 3);
  fields->addWidget(recurring_, row, 1);
  fields->addWidget(taxDeductible_, row++, 3);

  auto* cancel = MakeButton(this, ids::kCancel, LoadText(vor::text::kButtonCancel));
  changeBill_ = MakeButton(this, ids::kChangeBill, LoadText(ids::kTextChangeBillButton));
  changeBill_->setDefault(true);
  auto* categories = MakeButton(this, ids::kCategories, LoadText(ids::kTextCategoriesButton));
  connect(cancel, &QPushButton::clicked, this, &CVor15Dialog::reject);
  connect(changeBill_, &QPushButton::clicked, this, &CVor15Dialog::ChangeBill);
  connect(categories, &QPushButton::clicked, this, &CVor15Dialog::ShowCategories);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(changeBill_);
  buttons->addWidget(categories);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(fields);
  layout->addWidget(disputed);
  layout->addLayout(buttons);

  changeBill_->setEnabled(canChange_);
  clearAction_->setEnabled(canChange_);
  deleteAction_->setEnabled(canChange_);

  for (QLineEdit* field :
       {amountDue_, dateDue_, lateAmount_, lateDate_, description_, disputedAmount_, reason_}) {
    // The signal also fires when the program sets the text, so ShowBill raises showing_ while it
    // fills the fields.
    connect(field, &QLineEdit::textChanged, this, &CVor15Dialog::MarkChanged);
  }
  for (QCheckBox* box : {recurring_, taxDeductible_, payRemainder_}) {
    // Unlike toggled, clicked reports only the user's own action, so setChecked does not mark the
    // bill as changed.
    connect(box, &QCheckBox::clicked, this, &CVor15Dialog::MarkChanged);
  }
  ShowBill();
  amountDue_->setFocus();
}

CVor15Dialog::~CVor15Dialog() = default;

void CVor15Dialog::MarkChanged() {
  // Only a bill that is in no payment selection at all can be edited for real.
  if (!showing_ && canChange_ && bill_.selectionRound == 0) changed_ = true;
}

void CVor15Dialog::ShowBill() {
  showing_ = true;
  company_->setText(FromRecordText(bill_.companyName));
  amountDue_->setText(AmountText(bill_.amountDue));
  dateDue_->setText(FormatDate(bill_.dueDate));
  // The late date has a meaning only beside a late amount, so both fields stay empty when the
  // amount is 0.
  const bool late = !AmountIsZero(bill_.lateAmount);
  lateAmount_->setText(late ? AmountText(bill_.lateAmount) : QString());
  lateDate_->setText(late ? FormatDate(bill_.lateDate) : QString());
  description_->setText(FromRecordText(bill_.description));
  recurring_->setChecked(bill_.recurring != 0);
  taxDeductible_->setChecked(bill_.taxDeductible != 0);
  const bool disputed = !AmountIsZero(bill_.disputedAmount);
  disputedAmount_->setText(disputed ? AmountText(bill_.disputedAmount) : QString());
  reason_->setText(disputed ? FromRecordText(bill_.disputeReason) : QString());
  // The box is the reverse of the stored flag: ticked means the undisputed part is paid, which is
  // stored as holdRemainder 0. ValidateInto turns it round again.
  payRemainder_->setChecked(disputed && bill_.holdRemainder == 0);
  changed_ = false;
  showing_ = false;
}

void CVor15Dialog::ClearFields() {
  if (!canChange_) return;
  for (QLineEdit* field :
       {amountDue_, dateDue_, lateAmount_, lateDate_, description_, disputedAmount_, reason_}) {
    field->clear();
  }
  for (QCheckBox* box : {recurring_, taxDeductible_, payRemainder_}) box->setChecked(false);
  amountDue_->setFocus();
  changed_ = false;
}

void CVor15Dialog::ShowHelp() {
  vor::HelpWindow::Show(this, vor::window::HelpTopic(ids::kTemplate));
}

// Escape and the window's close box arrive here as well as Cancel, so the question covers every
// way of leaving without storing. Accepting the dialog does not pass through here.
void CVor15Dialog::reject() {
  if (changed_ && ConfirmMessage(this, ids::kChangedQuestionText, vor::MessageButtons::YesNo) !=
                      vor::kAnswerYes) {
    return;
  }
  QDialog::reject();
}

void CVor15Dialog::ShowCategories() {
  // Works on the bill as stored, not on an amount typed but not yet stored. The split is written
  // at once and stays even if this dialog is cancelled afterwards.
  CVor16Dialog dialog(document_, bill_, CVor16Dialog::Mode::kStore, this);
  if (dialog.exec() == QDialog::Accepted) {
    // The split is stored; the bill's new changeCount is the one a change must now match.
    std::memcpy(bill_.splits, dialog.bill().splits, sizeof bill_.splits);
    bill_.changeCount = dialog.bill().changeCount;
  }
  amountDue_->setFocus();
}

// Checks the fields in order and fills edited as it goes, writing each accepted value back in its
// standard form. On the first refusal it returns false with the focus on the field concerned.
// edited may be partly filled by then, so the caller must drop it.
bool CVor15Dialog::ValidateInto(InvoiceRecord& edited) {
  auto refuse = [this](int text, QLineEdit* field) {
    InputErrorMessage(this, text);
    field->setFocus();
    field->selectAll();
    return false;
  };
  double amount = 0;
  if (!vor::bills::ParseBillAmount(amountDue_->text(), &amount) || AmountIsZero(amount)) {
    return refuse(ids::kAmountDueInvalidText, amountDue_);
  }
  amount = RoundToCent(amount);
  amountDue_->setText(FormatAmount(amount));
  edited.amountDue = amount;

  DayNumber dueDate = 0;
  if (!ParseDate(dateDue_->text(), &dueDate)) return refuse(ids::kDateDueInvalidText, dateDue_);
  dateDue_->setText(FormatDate(dueDate));
  // A bill keeping its date is not asked about, even when a second one of the company is due that
  // day.
  if (dueDate != bill_.dueDate && vor::bills::OtherBillDueOn(bill_, dueDate) &&
      ConfirmTexts(this, ids::kDuplicateBillText, vor::MessageButtons::OkCancel,
                   ids::kDuplicateStillOkText) != vor::kAnswerOk) {
    dateDue_->setFocus();
    return false;
  }
  edited.dueDate = dueDate;

  double late = 0;
  if (!lateAmount_->text().trimmed().isEmpty()) {
    if (!vor::bills::ParseBillAmount(lateAmount_->text(), &late)) {
      return refuse(ids::kLateAmountInvalidText, lateAmount_);
    }
    late = RoundToCent(late);
    lateAmount_->setText(FormatAmount(late));
    // A late amount is the full sum due after the late date, so it must exceed the bill: for
    // 100.00, an entry of 100.00 is refused and 105.00 accepted. An entry of 0 counts as no late
    // amount.
    if (!AmountIsZero(late) && !AmountGreater(late, amount)) {
      return refuse(ids::kLateAmountNotGreaterText, lateAmount_);
    }
  }
  edited.lateAmount = late;
  if (AmountIsZero(late)) {
    edited.lateAmount = 0;
    edited.lateDate = 0;
    lateDate_->clear();
  } else {
    DayNumber lateDate = 0;
    if (!ParseDate(lateDate_->text(), &lateDate)) {
      return refuse(ids::kLateDateInvalidText, lateDate_);
    }
    lateDate_->setText(FormatDate(lateDate));
    // A late date equal to the due date is accepted.
    if (lateDate < dueDate) return refuse(ids::kLateDateBeforeDueText, lateDate_);
    edited.lateDate = lateDate;
  }

  double disputed = 0;
  if (!disputedAmount_->text().trimmed().isEmpty()) {
    if (!vor::bills::ParseBillAmount(disputedAmount_->text(), &disputed)) {
      return refuse(ids::kDisputeInvalidText, disputedAmount_);
    }
    disputed = RoundToCent(disputed);
  }
  if (!AmountIsZero(disputed)) {
    disputedAmount_->setText(FormatAmount(disputed));
    // The whole bill may be disputed, so only an amount above the bill's is refused.
    if (AmountGreater(disputed, amount)) return refuse(ids::kDisputeExceedsText, disputedAmount_);
  } else {
    disputed = 0;
    disputedAmount_->clear();
    reason_->clear();
    payRemainder_->setChecked(false);
  }
  edited.disputedAmount = disputed;
  ToRecordText(reason_->text(), edited.disputeReason);
  edited.holdRemainder = payRemainder_->isChecked() ? 0 : 1;
  ToRecordText(description_->text(), edited.description);
  edited.recurring = recurring_->isChecked() ? 1 : 0;
  edited.taxDeductible = taxDeductible_->isChecked() ? 1 : 0;

  if (vor::bills::IsSplit(bill_)) {
    // Only the slots that would still post count: a category deleted since is left out.
    const QString noCategory = LoadText(vor::text::kNoCategory);
    double total = 0;
    for (const CategorySplit& slot : bill_.splits) {
      double slotAmount = 0;
      std::memcpy(&slotAmount, &slot.splitAmount, sizeof slotAmount);
      // The slots are filled from the front, so the first one without an amount ends the split.
      if (AmountIsZero(slotAmount)) break;
      CategoryRecord category{};
      std::memcpy(category.name, slot.splitCategory, sizeof category.name);
      if (FromRecordText(slot.splitCategory) == noCategory || READCAT(&category, 0) == 0) {
        total += slotAmount;
      }
    }
    // For a bill of 100.00 split 60.00 and 40.00, where the second category no longer exists, the
    // total is 60.00, and the user is asked even though the amount did not change.
    if (!AmountsEqual(total, amount)) {
      const QString storedAmount = FormatAmount(bill_.amountDue);
      if (ConfirmTexts(this, ids::kSplitUnbalancedText, vor::MessageButtons::OkCancel,
                       ids::kChangeSplitText) != vor::kAnswerOk) {
        amountDue_->setText(storedAmount);
        amountDue_->setFocus();
        return false;
      }
      InvoiceRecord toSplit = bill_;
      toSplit.amountDue = amount;
      // Opened in the mode that stores nothing. The new split travels in edited and is written
      // with the amount in one transaction, so a failed change leaves the old pair in the file.
      CVor16Dialog dialog(document_, toSplit, CVor16Dialog::Mode::kBalanceOnly, this);
      if (dialog.exec() != QDialog::Accepted) {
        amountDue_->setText(storedAmount);
        amountDue_->setFocus();
        return false;
      }
      std::memcpy(edited.splits, dialog.bill().splits, sizeof edited.splits);
    }
  }
  return true;
}

void CVor15Dialog::ChangeBill() {
  if (!canChange_) return;
  InvoiceRecord edited = bill_;
  if (!ValidateInto(edited)) return;
  InvoiceRecord written{};
  BillResult result;
  {
    // The inner block ends the wait cursor before a failure message can appear.
    WaitCursor wait;
    result = vor::bills::ChangeBill(bill_, edited, TodayDayNumber(), &written);
  }
  if (!result.ok()) {
    ShowFailure(this, result, ids::kNotUpdatedText);
    return;
  }
  BroadcastCompany();
  // A new date gives the bill a new key, which other windows cannot match to the old one. They are
  // told of a delete under the old key and an addition under the new, so bill_ may be replaced
  // only after these broadcasts.
  if (written.dueDate != bill_.dueDate) {
    Broadcast(vor::hint::kDeleted, bill_);
    Broadcast(vor::hint::kAdded, written);
  } else {
    Broadcast(vor::hint::kChanged, written);
  }
  bill_ = written;
  changed_ = false;
  accept();
}

void CVor15Dialog::DeleteBill() {
  if (!canChange_) return;
  const QString key = FromRecordText(bill_.companyName);
  InvoiceRecord stored = bill_;
  // This read without a lock spares the user a question about a bill that is gone or has changed.
  // It guarantees nothing for the time the question is open, so DeleteBill compares the count
  // again under its lock.
  if (READINV(&stored, 0) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kInvoiceFileError, &key);
    return;
  }
  if (stored.changeCount != bill_.changeCount) {
    FileErrorMessage(this, vor::text::kFileDeleteConcurrencyError, vor::text::kInvoiceFileError,
                     &key);
    return;
  }
  const QString detail = key + QLatin1Char(' ') + FormatDate(bill_.dueDate);
  if (ConfirmMessage(this, ids::kDeleteQuestionText, vor::MessageButtons::OkCancel, &detail) !=
      vor::kAnswerOk) {
    return;
  }
  BillResult result;
  {
    WaitCursor wait;
    result = vor::bills::DeleteBill(bill_);
  }
  if (!result.ok()) {
    const QString failedKey = result.key();
    FileErrorMessage(this, result.operationText(), result.fileText(), &failedKey);
    return;
  }
  BroadcastCompany();
  Broadcast(vor::hint::kDeleted, bill_);
  // Lets the caller tell an accepted delete from an accepted change.
  deleted_ = true;
  changed_ = false;
  accept();
}

void CVor15Dialog::Broadcast(int code, const InvoiceRecord& bill) {
  CVorDocInvHint hint;
  hint.sender = ids::kSender;
  std::memcpy(hint.companyName, bill.companyName, sizeof hint.companyName);
  hint.dueDate = bill.dueDate;
  hint.sequence = bill.sequence;
  // The hint carries the bill's full key, so a receiving window can find the one bill concerned.
  document_.Broadcast(nullptr, code, hint);
}

void CVor15Dialog::BroadcastCompany() {
  CVorDocVenHint hint;
  hint.sender = ids::kSender;
  std::memcpy(hint.name, bill_.companyName, sizeof hint.name);
  document_.Broadcast(nullptr, vor::hint::kChanged, hint);
}
