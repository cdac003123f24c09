// CVor22Dialog, Select Bills To Pay - Show Details: one marked bill changed or deleted.
#include "paying/pay_bill_detail.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>
#include <cstring>

#include "masters/form_layout.h"
#include "paying/pay_bill_categories.h"
#include "paying/pay_bill_changes_ids.h"
#include "paying/pay_selection.h"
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

namespace {

namespace ids = vor::pay_bill_detail;

// Edits or deletes one bill in a modal dialog and keeps three records in step: the bill, its
// company's totals and the pending copy of a recurring bill, stored under the negated sequence.
// ChangeBill validates the fields and settles the payment, then Save writes company, bill and
// pending copy in that order; DeleteBill does its own writes. Both compare changeCount with the
// bill_ copy first, so bill_ has to be refreshed after a write, including one made by the category
// dialog. After a successful write Broadcast tells the open views, and the caller fetches the
// result through bill().
QCheckBox* Box(QWidget* parent, int id, int text) {
  const QString words = LoadText(text);
  return vor::Named(new QCheckBox(words, parent), id, vor::Plain(words));
}

// The due date of the company's first live bill in key order other than the one skipped; 0
// when it has none.
DayNumber FirstOtherDueDate(const InvoiceRecord& skipped) {
  InvoiceRecord record{};
  std::memcpy(record.companyName, skipped.companyName, sizeof record.companyName);
  // The lowest possible date and sequence place the search before all of the company's bills. Such
  // a key is hardly ever stored itself, so status 1 is accepted as well as 0 and the loop checks
  // the name on its own.
  record.dueDate = INT32_MIN;
  record.sequence = INT16_MIN;
  for (int16_t status = SEARCHINV(&record, 0, 0); status == 0 || status == 1;
       status = NEXTINV(&record, 0, 0)) {
    // Keys are ordered by company first, so another name means this company has no more bills.
    if (std::strncmp(record.companyName, skipped.companyName, sizeof record.companyName) != 0) {
      break;
    }
    // Pending copies of recurring bills carry negative sequences and are not yet due bills of
    // their own.
    if (record.sequence <= 0) continue;
    if (record.dueDate == skipped.dueDate && record.sequence == skipped.sequence) continue;
    return record.dueDate;
  }
  return 0;
}

// Sends two hints: the company is reported as changed in either case because its totals moved,
// while invoiceCode says whether the bill was changed or deleted.
void Broadcast(CVorDoc& document, int invoiceCode, const InvoiceRecord& bill) {
  CVorDocVenHint company;
  company.sender = ids::kSender;
  std::memcpy(company.name, bill.companyName, sizeof company.name);
  document.Broadcast(nullptr, vor::hint::kChanged, company);
  CVorDocInvHint invoice;
  invoice.sender = ids::kSender;
  std::memcpy(invoice.companyName, bill.companyName, sizeof invoice.companyName);
  invoice.dueDate = bill.dueDate;
  invoice.sequence = bill.sequence;
  document.Broadcast(nullptr, invoiceCode, invoice);
}

}  // namespace

// Works on its own copy of the bill, so the caller's record stays as it was until it takes bill()
// after OK. The day is read once, so amounts and dispute dates agree even if the dialog stays open
// past midnight.
CVor22Dialog::CVor22Dialog(CVorDoc& document, const InvoiceRecord& bill, QWidget* parent)
    : QDialog(parent), document_(document), bill_(bill), today_(TodayDayNumber()) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTextTitle));

  auto* menu = new QMenuBar(this);
  auto* billMenu = menu->addMenu(LoadText(ids::kTextBillMenu));
  QAction* remove = billMenu->addAction(LoadText(ids::kTextDeleteMenu));
  remove->setObjectName(vor::CommandName(ids::kDeleteBillCommand));
  connect(remove, &QAction::triggered, this, &CVor22Dialog::DeleteBill);
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this,
          [this] { vor::HelpWindow::Show(this, vor::window::HelpTopic(ids::kTemplate)); });

  auto* form = new QFormLayout;
  auto display = [&](int id, int label, const QString& text, bool number) {
    QLineEdit* edit = vor::form::MakeDisplay(this, id, vor::Plain(LoadText(label)), number);
    edit->setText(text);
    form->addRow(LoadText(label), edit);
    return edit;
  };
  auto editable = [&](int id, int label, int length) {
    QLineEdit* edit = vor::form::MakeEdit(this, id, vor::Plain(LoadText(label)), length);
    form->addRow(vor::form::BuddyLabel(LoadText(label), edit, this), edit);
    // textEdited fires for typing but not for setText, so filling the fields below leaves changed_
    // false.
    connect(edit, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    return edit;
  };
  display(ids::kCompany, ids::kTextCompanyLabel, FromRecordText(bill_.companyName), false);
  display(ids::kDueDate, ids::kTextDueDateLabel, FormatDate(bill_.dueDate), false);
  payment_ = display(ids::kPayment, ids::kTextPaymentLabel, FormatAmount(bill_.amountToPay), true);
  amountDue_ = editable(ids::kAmountDue, ids::kTextAmountDueLabel, ids::kAmountLength);
  description_ = editable(ids::kDescription, ids::kTextDescriptionLabel, ids::kTextLength);
  recurring_ = Box(this, ids::kRecurring, ids::kTextRecurringBox);
  taxDeductible_ = Box(this, ids::kTaxDeductible, ids::kTextTaxBox);
  form->addRow(QString(), recurring_);
  form->addRow(QString(), taxDeductible_);
  disputed_ = editable(ids::kDisputed, ids::kTextDisputedLabel, ids::kAmountLength);
  payRemainder_ = Box(this, ids::kPayRemainder, ids::kTextPayRemainderBox);
  form->addRow(QString(), payRemainder_);
  reason_ = editable(ids::kReason, ids::kTextReasonLabel, ids::kTextLength);
  for (QCheckBox* box : {recurring_, taxDeductible_, payRemainder_}) {
    // clicked, unlike toggled, is not emitted by setChecked, so the initial ticks do not count as
    // edits.
    connect(box, &QCheckBox::clicked, this, [this] { changed_ = true; });
  }

  // Shows what is due today rather than the stored amountDue. ChangeBill reads this field back, so
  // the shown figure is what Save stores unless the user alters it.
  amountDue_->setText(FormatAmount(vor::paying::AmountCurrentlyDue(bill_, today_)));
  description_->setText(FromRecordText(bill_.description));
  recurring_->setChecked(bill_.recurring != 0);
  taxDeductible_->setChecked(bill_.taxDeductible != 0);
  // Without a dispute the amount stays blank instead of showing zero, and ChangeBill reads a blank
  // as no dispute.
  if (!AmountIsZero(bill_.disputedAmount)) {
    disputed_->setText(FormatAmount(bill_.disputedAmount));
    reason_->setText(FromRecordText(bill_.disputeReason));
    // The box states the opposite of the stored flag: holdRemainder 0 means the undisputed part is
    // paid.
    payRemainder_->setChecked(bill_.holdRemainder == 0);
  }

  const QString cancelText = LoadText(vor::text::kButtonCancel);
  const QString changeText = LoadText(ids::kTextChangeButton);
  const QString categoriesText = LoadText(ids::kTextCategoriesButton);
  auto* cancel = vor::Named(new QPushButton(cancelText, this), ids::kCancel, cancelText);
  auto* change =
      vor::Named(new QPushButton(changeText, this), ids::kChangeBill, vor::Plain(changeText));
  auto* categories = vor::Named(new QPushButton(categoriesText, this), ids::kCategories,
                                vor::Plain(categoriesText));
  change->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, &CVor22Dialog::reject);
  connect(change, &QPushButton::clicked, this, &CVor22Dialog::ChangeBill);
  connect(categories, &QPushButton::clicked, this, &CVor22Dialog::Categories);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(change);
  buttons->addWidget(categories);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(form);
  layout->addLayout(buttons);
  amountDue_->setFocus();
}

CVor22Dialog::~CVor22Dialog() = default;

// Checks run from field to field and stop at the first failure with the focus on the field
// concerned. Nothing is written until they and the questions have passed, except that the split
// dialog saves its own result.
void CVor22Dialog::ChangeBill() {
  double amountDue = 0;
  if (!ParseAmount(amountDue_->text(), &amountDue) || AmountIsZero(amountDue)) {
    InputErrorMessage(this, ids::kBadAmountText);
    amountDue_->setFocus();
    amountDue_->selectAll();
    return;
  }
  // Once a next occurrence has been generated the recurring flag can no longer be switched, in
  // either direction.
  if (bill_.nextGenerated != 0 && recurring_->isChecked() != (bill_.recurring != 0)) {
    InputErrorMessage(this, ids::kRecurFixedText);
    recurring_->setFocus();
    return;
  }
  double disputed = 0;
  if (!disputed_->text().trimmed().isEmpty() && !ParseAmount(disputed_->text(), &disputed)) {
    InputErrorMessage(this, ids::kBadDisputeText);
    disputed_->setFocus();
    disputed_->selectAll();
    return;
  }
  // A dispute equal to the whole amount passes and leads to a payment of zero, which is asked
  // about further down.
  if (AmountGreater(disputed, amountDue)) {
    InputErrorMessage(this, ids::kDisputeTooLargeText);
    disputed_->setFocus();
    disputed_->selectAll();
    return;
  }
  // Disputing a part without paying the rest holds back the whole bill, so the user has to confirm
  // that it leaves the payment.
  if (!AmountIsZero(disputed) && !payRemainder_->isChecked() &&
      ConfirmTexts(this, ids::kNoRemainderText, vor::MessageButtons::OkCancel,
                   ids::kNoLongerPaidText) != vor::kAnswerOk) {
    payRemainder_->setFocus();
    return;
  }
  // Without a disputed amount the reason and the remainder box mean nothing; clearing them keeps
  // the screen in line with what Save stores.
  if (AmountIsZero(disputed)) {
    disputed_->clear();
    reason_->clear();
    payRemainder_->setChecked(false);
  }
  // With 250.00 due and 40.00 disputed the payment is 210.00.
  const Amount payment = RoundToCent(amountDue - disputed);
  payment_->setText(FormatAmount(payment));
  // Skipped when the remainder is held: Save then sets amountToPay to zero, so there is no payment
  // to confirm or to divide.
  if (payRemainder_->isChecked() || AmountIsZero(disputed)) {
    if (AmountIsZero(payment) &&
        ConfirmTexts(this, ids::kZeroPaymentText, vor::MessageButtons::OkCancel,
                     ids::kNoLongerPaidText) != vor::kAnswerOk) {
      amountDue_->setFocus();
      return;
    }
    // A second split that is not zero marks a bill divided over categories. An undivided bill
    // needs no question, because Save puts the whole payment into its first split.
    if (!AmountIsZero(bill_.splits[1].splitAmount) && !AmountIsZero(payment)) {
      Amount total = 0;
      for (const auto& slot : bill_.splits) total = RoundToCent(total + slot.splitAmount);
      // Splits of 150.00 and 100.00 add up to 250.00; if the payment is now 210.00 they no longer
      // fit and must be divided again before saving.
      if (!AmountsEqual(total, payment)) {
        if (ConfirmTexts(this, ids::kUnbalancedText, vor::MessageButtons::OkCancel,
                         ids::kChangeSplitText) != vor::kAnswerOk) {
          amountDue_->setFocus();
          return;
        }
        CVor23Dialog split(document_, bill_, payment, this);
        if (split.exec() != QDialog::Accepted) {
          amountDue_->setFocus();
          return;
        }
        // The split dialog has already written the bill and raised its changeCount. Without this
        // copy the comparison in Save would fail as if someone else had changed the record.
        bill_ = split.bill();
      }
    }
  }
  if (!Save(amountDue, disputed, payment)) {
    GeneralErrorMessage(this, ids::kNotUpdatedText, vor::MessageButtons::Ok);
    return;
  }
  Broadcast(document_, vor::hint::kChanged, bill_);
  QDialog::accept();
}

// Locks and checks the bill first, then the company, and releases what it holds when a step before
// the bill update fails. It reports the particular file error itself; ChangeBill adds the general
// message on false.
bool CVor22Dialog::Save(Amount amountDue, Amount disputed, Amount payment) {
  const QString key = vor::paying::BillKeyText(bill_);
  InvoiceRecord stored = bill_;
  if (READINV(&stored, 1) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kInvoiceFileError, &key);
    return false;
  }
  if (stored.changeCount != bill_.changeCount) {
    (void)UNLOCKINV(&stored);
    FileErrorMessage(this, vor::text::kFileUpdateConcurrencyError, vor::text::kInvoiceFileError,
                     &key);
    return false;
  }
  CompanyRecord company{};
  std::memcpy(company.name, bill_.companyName, sizeof company.name);
  const QString companyName = FromRecordText(bill_.companyName);
  if (READVEN(&company, 1) != 0) {
    (void)UNLOCKINV(&stored);
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kCompanyFileError, &companyName);
    return false;
  }
  const bool wasDisputed = !AmountIsZero(stored.disputedAmount);
  const bool disputedNow = !AmountIsZero(disputed);
  // Replaces the bill's old share of the company total: 1000.00 with a bill going from 250.00 to
  // 240.00 becomes 990.00.
  company.currentDueAmount = RoundToCent(company.currentDueAmount - stored.amountDue + amountDue);
  // The old dispute is taken out in full and the new one added in full, so one path serves a new,
  // altered or ended dispute. A bill that stays disputed leaves the count unchanged: 3 - 1 + 1 =
  // 3.
  if (wasDisputed) {
    company.disputedAmount = RoundToCent(company.disputedAmount - stored.disputedAmount);
    company.disputedCount = static_cast<int16_t>(company.disputedCount - 1);
  }
  if (disputedNow) {
    company.disputedAmount = RoundToCent(company.disputedAmount + disputed);
    company.disputedCount = static_cast<int16_t>(company.disputedCount + 1);
    // Moves to today for a newly disputed bill, not when an existing dispute merely changes its
    // amount.
    if (!wasDisputed) company.disputedDate = today_;
  }
  company.changeCount = static_cast<int16_t>(company.changeCount + 1);
  if (UPDATEVEN(&company, 1) != 0) {
    (void)UNLOCKVEN(&company);
    (void)UNLOCKINV(&stored);
    FileErrorMessage(this, vor::text::kFileUpdateError, vor::text::kCompanyFileError, &companyName);
    return false;
  }
  // Kept because the dispute date and the pending copy below need values that are about to be
  // overwritten.
  const InvoiceRecord old = stored;
  stored.amountToPay = payment;
  stored.amountDue = amountDue;
  // The amount entered already stands for everything due, so a late amount left in place could
  // replace or raise it later.
  stored.lateAmount = 0;
  stored.lateDate = 0;
  ToRecordText(description_->text(), stored.description);
  stored.recurring = recurring_->isChecked() ? 1 : 0;
  stored.taxDeductible = taxDeductible_->isChecked() ? 1 : 0;
  stored.disputeDate = disputedNow ? (wasDisputed ? old.disputeDate : today_) : 0;
  stored.disputedAmount = disputed;
  ToRecordText(disputedNow ? reason_->text() : QString(), stored.disputeReason);
  stored.holdRemainder = disputedNow && !payRemainder_->isChecked() ? 1 : 0;
  // An undivided bill keeps its single category at the full payment. Divided bills were balanced
  // in ChangeBill.
  if (AmountIsZero(stored.splits[1].splitAmount)) stored.splits[0].splitAmount = payment;
  const bool stillPaid = !AmountIsZero(payment) && stored.holdRemainder == 0;
  // Round 0 takes the bill out of the selection, together with its amount.
  if (!stillPaid) {
    stored.amountToPay = 0;
    stored.selectionRound = 0;
  }
  stored.changeCount = static_cast<int16_t>(stored.changeCount + 1);
  if (UPDATEINV(&stored, 1) != 0) {
    (void)UNLOCKINV(&stored);
    FileErrorMessage(this, vor::text::kFileUpdateError, vor::text::kInvoiceFileError, &key);
    return false;
  }
  // Gives bill() the stored values and the new changeCount, even if the pending copy fails below.
  bill_ = stored;
  // The pending next occurrence follows the mark and the recurrence.
  InvoiceRecord pending = stored;
  // Same company and due date with the sequence negated: bill 3 has its pending copy under -3.
  pending.sequence = static_cast<int16_t>(-stored.sequence);
  // The copy goes when recurrence is switched off or the bill is no longer paid. A failed read
  // counts as no copy and is passed over.
  if ((old.recurring != 0 && stored.recurring == 0) || !stillPaid) {
    const int16_t status = READINV(&pending, 1);
    if (status == 0 && DELETEINV(&pending) != 0) {
      FileErrorMessage(this, vor::text::kFileDeleteError, vor::text::kInvoiceFileError, &key);
      return false;
    }
  } else if (old.recurring == 0 && stored.recurring != 0 && stored.nextGenerated == 0) {
    // Recurrence was just switched on for a bill still being paid, so a copy is created. It takes
    // the amounts from before this change, since today's late figure or correction belongs to this
    // occurrence.
    pending.amountDue = old.amountDue;
    pending.lateAmount = old.lateAmount;
    pending.lateDate = old.lateDate;
    pending.amountToPay = 0;
    // Negated like the sequence, so a bill marked in round 2 has a copy carrying -2.
    pending.selectionRound = static_cast<int16_t>(-stored.selectionRound);
    pending.changeCount = 1;
    if (WRITEINV(&pending) != 0) {
      FileErrorMessage(this, vor::text::kFileWriteError, vor::text::kInvoiceFileError, &key);
      return false;
    }
  }
  return true;
}

// Divides the stored payment, not an amount typed but not yet saved. The split is on file as soon
// as that dialog closes with OK, which splitChanged_ records for reject.
void CVor22Dialog::Categories() {
  CVor23Dialog split(document_, bill_, bill_.amountToPay, this);
  if (split.exec() != QDialog::Accepted) return;
  bill_ = split.bill();
  splitChanged_ = true;
}

void CVor22Dialog::DeleteBill() {
  const QString key = vor::paying::BillKeyText(bill_);
  InvoiceRecord stored = bill_;
  // Read without a lock, so no record is held while the question waits for an answer.
  if (READINV(&stored, 0) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kInvoiceFileError, &key);
    return;
  }
  if (stored.changeCount != bill_.changeCount) {
    FileErrorMessage(this, vor::text::kFileDeleteConcurrencyError, vor::text::kInvoiceFileError,
                     &key);
    return;
  }
  if (ConfirmMessage(this, ids::kDeleteText, vor::MessageButtons::OkCancel, &key) !=
      vor::kAnswerOk) {
    return;
  }
  CompanyRecord company{};
  std::memcpy(company.name, bill_.companyName, sizeof company.name);
  const QString companyName = FromRecordText(bill_.companyName);
  if (READVEN(&company, 1) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kCompanyFileError, &companyName);
    return;
  }
  company.currentDueAmount = RoundToCent(company.currentDueAmount - stored.amountDue);
  company.currentDueCount = static_cast<int16_t>(company.currentDueCount - 1);
  // The bill is still on file at this point, so it has to be skipped by key. With other bills due
  // on days 120 and 135 the result is 120; with none it is 0.
  company.currentDueDate = FirstOtherDueDate(stored);
  if (!AmountIsZero(stored.disputedAmount)) {
    company.disputedAmount = RoundToCent(company.disputedAmount - stored.disputedAmount);
    company.disputedCount = static_cast<int16_t>(company.disputedCount - 1);
  }
  company.changeCount = static_cast<int16_t>(company.changeCount + 1);
  if (UPDATEVEN(&company, 1) != 0) {
    (void)UNLOCKVEN(&company);
    FileErrorMessage(this, vor::text::kFileUpdateError, vor::text::kCompanyFileError, &companyName);
    return;
  }
  // Read again, this time with the lock, as the first read took none.
  if (READINV(&stored, 1) != 0 || DELETEINV(&stored) != 0) {
    FileErrorMessage(this, vor::text::kFileDeleteError, vor::text::kInvoiceFileError, &key);
    return;
  }
  if (stored.recurring != 0) {
    InvoiceRecord pending = stored;
    pending.sequence = static_cast<int16_t>(-stored.sequence);
    // A missing pending copy is no error; a copy that is found but cannot be deleted is reported.
    if (READINV(&pending, 1) == 0 && DELETEINV(&pending) != 0) {
      FileErrorMessage(this, vor::text::kFileDeleteError, vor::text::kInvoiceFileError, &key);
    }
  }
  Broadcast(document_, vor::hint::kDeleted, bill_);
  QDialog::accept();
}

void CVor22Dialog::reject() {
  if (changed_ && ConfirmMessage(this, ids::kFieldsChangedText, vor::MessageButtons::YesNo) !=
                      vor::kAnswerYes) {
    return;
  }
  // Categories has already saved a split, so even Cancel must end with OK; otherwise the caller
  // would keep a record with an outdated changeCount.
  if (splitChanged_) {
    QDialog::accept();
    return;
  }
  QDialog::reject();
}

// Both functions overwrite the caller's bill after OK and leave it alone on false.
BillChangeDialogs StandardBillChangeDialogs() {
  BillChangeDialogs dialogs;
  dialogs.details = [](CVorDoc& document, InvoiceRecord& bill, QWidget* owner) {
    CVor22Dialog dialog(document, bill, owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    bill = dialog.bill();
    return true;
  };
  dialogs.categories = [](CVorDoc& document, InvoiceRecord& bill, QWidget* owner) {
    CVor23Dialog dialog(document, bill, bill.amountToPay, owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    bill = dialog.bill();
    return true;
  };
  return dialogs;
}
