// The Dispute Bill dialog.
#include "bills/dispute_bill.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bills/bill_entry_ids.h"
#include "masters/form_layout.h"
#include "postings/amounts.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/messages.h"
#include "shell/record_text.h"

namespace vor::bills {
namespace {
namespace ids = vor::dispute_bill;
}

// Takes the disputed part of a new bill and stores it in the caller's record. The constructor lays
// out the amount due, read-only, and three inputs whose edits set the base class's changed flag.
// OK runs accept, which checks the amount and then writes the dispute fields; closing with Cancel
// writes nothing. bill_ is a reference, so the record must outlive the dialog.
CVor13Dialog::CVor13Dialog(InvoiceRecord& bill, QWidget* parent)
    : BillOptionDialog(ids::kTemplate, ids::kTextUnsaved, ids::kHelpTopic, parent), bill_(bill) {
  const QString amountDueText = LoadText(ids::kTextAmountDueLabel, "Amount Due");
  auto* amountDue = vor::form::MakeDisplay(this, ids::kAmountDue, amountDueText, true);
  amountDue->setText(FormatAmount(bill_.amountDue));
  QLabel* disputedLabel = nullptr;
  QLabel* reasonLabel = nullptr;
  disputed_ = vor::form::MakeLabelledEdit(
      this, ids::kAmountDisputed, LoadText(ids::kTextAmountDisputedLabel, "Amount &Disputed"),
      ids::kAmountLimit, &disputedLabel);
  disputed_->setAlignment(Qt::AlignRight);
  reason_ = vor::form::MakeLabelledEdit(this, ids::kReason,
                                        LoadText(ids::kTextReasonLabel, "&Reason Disputed"),
                                        ids::kReasonLimit, &reasonLabel);
  const QString payText = LoadText(ids::kTextPayRemainderLabel, "&Pay Remainder");
  payRemainder_ =
      vor::form::Named(new QCheckBox(payText, this), ids::kPayRemainder, vor::form::Plain(payText));
  Watch(disputed_);
  Watch(reason_);
  Watch(payRemainder_);

  auto* grid = new QGridLayout;
  grid->addWidget(vor::form::BuddyLabel(amountDueText, amountDue, this), 0, 0);
  grid->addWidget(amountDue, 0, 1);
  grid->addWidget(disputedLabel, 1, 0);
  grid->addWidget(disputed_, 1, 1);
  grid->addWidget(reasonLabel, 2, 0);
  grid->addWidget(reason_, 2, 1);
  grid->addWidget(payRemainder_, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton());
  buttons->addWidget(cancelButton());
  mainLayout()->addLayout(grid);
  mainLayout()->addLayout(buttons);
  disputed_->setFocus();
}

void CVor13Dialog::accept() {
  double amount = 0;
  if (!ParseBillAmount(disputed_->text(), &amount)) {
    InputErrorMessage(this, ids::kTextAmountInvalid);
    disputed_->setFocus();
    return;
  }
  // The field is rewritten in standard form before the limit test, so if that fails the user sees
  // the amount as it was understood.
  disputed_->setText(FormatAmount(amount));
  // An amount equal to the amount due passes: of 50.00 due, 50.00 may be disputed, 50.01 may not.
  if (vor::postings::AmountGreater(amount, bill_.amountDue)) {
    InputErrorMessage(this, ids::kTextExceedsAmountDue);
    disputed_->setFocus();
    return;
  }
  // The record is written only from here on, after both checks, so a refused entry leaves it as it
  // was.
  bill_.disputeDate = TodayDayNumber();
  bill_.disputedAmount = vor::postings::RoundToCent(amount);
  ToRecordText(reason_->text(), bill_.disputeReason);
  // The field is the reverse of the check box: checked stores 0, unchecked 1. After Clear Fields
  // the box is unchecked, so the remainder is held.
  bill_.holdRemainder = payRemainder_->isChecked() ? 0 : 1;
  done(1);
}

void CVor13Dialog::ClearInputs() {
  disputed_->clear();
  reason_->clear();
  payRemainder_->setChecked(false);
  disputed_->setFocus();
}

}  // namespace vor::bills
