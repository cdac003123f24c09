// The Already Paid dialog: its account lists, its validations and the posting it hands to the
// postings library.
#include "bills/already_paid.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "bills/bill_entry_ids.h"
#include "masters/form_layout.h"
#include "postings/postings.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/messages.h"
#include "shell/record_text.h"

namespace vor::bills {
namespace {

namespace ids = vor::already_paid;
// The accountType value that admits a bank record to the check list; FillAccountLists puts records
// of any other type in the transfer list only.
constexpr int16_t kCheckingAccount = 1;

// The fixed words the posting writes, from the string table.
vor::postings::PostingTexts LoadPostingTexts() {
  // accept() loads these words before the posting and keeps them, because the noCategory text
  // given to the posting is compared with the written splits again when the category hints go out.
  vor::postings::PostingTexts texts;
  texts.bank = LoadText(vor::text::kBank, "Bank").toStdString();
  texts.cash = LoadText(vor::text::kCash, "Cash").toStdString();
  texts.noCategory = LoadText(vor::text::kNoCategory, "No Category").toStdString();
  return texts;
}

// The list is not editable, so its text is one of the added choices, or empty when nothing is
// selected; ChosenBank relies on this when it reads the bank number back from the text. The
// minimum width is 34 average characters plus 40 pixels: at 7 pixels a character, 7 * 34 + 40 =
// 278.
QComboBox* MakeList(QWidget* parent, int id, const QString& label) {
  auto* list = vor::form::Named(new QComboBox(parent), id, vor::form::Plain(label));
  list->setEditable(false);
  list->setMinimumWidth(list->fontMetrics().averageCharWidth() * 34 + 40);
  return list;
}

QRadioButton* MakeRadio(QWidget* parent, int id, const QString& text) {
  return vor::form::Named(new QRadioButton(text, parent), id, vor::form::Plain(text));
}

}  // namespace

// The dialog works on its own copy of the bill, but holds the document by reference, so the
// document must outlive it. The widget members are plain pointers to children of the dialog, which
// frees them.
CVor12Dialog::CVor12Dialog(CVorDoc& document, const InvoiceRecord& bill, QWidget* parent)
    : BillOptionDialog(ids::kTemplate, ids::kTextUnsaved, ids::kHelpTopic, parent),
      document_(document),
      bill_(bill) {
  const QString amountText = LoadText(ids::kTextAmountPaidLabel, "Amount Paid");
  auto* amountPaid = vor::form::MakeDisplay(this, ids::kAmountPaid, amountText, true);
  amountPaid->setText(FormatAmount(bill_.amountDue));
  QLabel* dateLabel = nullptr;
  datePaid_ = vor::form::MakeLabelledEdit(this, ids::kDatePaid,
                                          LoadText(ids::kTextDatePaidLabel, "&Date Paid"),
                                          ids::kDateLimit, &dateLabel);
  datePaid_->setText(FormatDate(TodayDayNumber()));
  cash_ = MakeRadio(this, ids::kCash, LoadText(ids::kTextCashLabel, "C&ash Payment"));
  check_ = MakeRadio(this, ids::kCheck, LoadText(ids::kTextCheckLabel, "C&heck"));
  transfer_ = MakeRadio(this, ids::kTransfer, LoadText(ids::kTextTransferLabel, "&Bank Transfer"));
  const QString checkAccountText = LoadText(ids::kTextCheckAccountLabel, "Acc&ount");
  const QString transferAccountText = LoadText(ids::kTextTransferAccountLabel, "Acco&unt");
  checkAccount_ = MakeList(this, ids::kCheckAccount, checkAccountText);
  transferAccount_ = MakeList(this, ids::kTransferAccount, transferAccountText);
  QLabel* numberLabel = nullptr;
  checkNumber_ = vor::form::MakeLabelledEdit(this, ids::kCheckNumber,
                                             LoadText(ids::kTextCheckNumberLabel, "Check &#"),
                                             ids::kCheckNumberLimit, &numberLabel);
  Watch(datePaid_);
  Watch(checkNumber_);
  for (QRadioButton* radio : {cash_, check_, transfer_}) Watch(radio);
  Watch(checkAccount_);
  Watch(transferAccount_);
  // clicked is not sent when code calls setChecked, so ClearInputs can uncheck the buttons without
  // running these handlers.
  connect(cash_, &QRadioButton::clicked, this, [this] { ChooseCash(); });
  connect(check_, &QRadioButton::clicked, this, [this] { ChooseCheck(); });
  connect(transfer_, &QRadioButton::clicked, this, [this] { ChooseTransfer(); });
  // activated reports a choice made by the user and not a setCurrentIndex call, which is why
  // ChooseCheck has to propose the number itself. Choosing an account here replaces whatever
  // number was typed before.
  connect(checkAccount_, &QComboBox::activated, this, [this] {
    ProposeCheckNumber();
    checkNumber_->setFocus();
  });

  auto* top = new QGridLayout;
  top->addWidget(vor::form::BuddyLabel(amountText, amountPaid, this), 0, 0);
  top->addWidget(amountPaid, 0, 1);
  top->addWidget(dateLabel, 1, 0);
  top->addWidget(datePaid_, 1, 1);
  top->setColumnStretch(2, 1);

  auto* type = new QGroupBox(LoadText(ids::kTextTypeGroup, "Payment Type"), this);
  auto* typeLayout = new QVBoxLayout(type);
  typeLayout->addWidget(cash_);
  typeLayout->addWidget(check_);
  typeLayout->addWidget(transfer_);
  typeLayout->addStretch(1);

  auto* checkGroup = new QGroupBox(LoadText(ids::kTextCheckGroup, "Check"), this);
  auto* checkGrid = new QGridLayout(checkGroup);
  checkGrid->addWidget(vor::form::BuddyLabel(checkAccountText, checkAccount_, this), 0, 0);
  checkGrid->addWidget(checkAccount_, 0, 1);
  checkGrid->addWidget(numberLabel, 1, 0);
  checkGrid->addWidget(checkNumber_, 1, 1, Qt::AlignLeft);

  auto* transferGroup = new QGroupBox(LoadText(ids::kTextTransferGroup, "Bank Transfer"), this);
  auto* transferGrid = new QGridLayout(transferGroup);
  transferGrid->addWidget(vor::form::BuddyLabel(transferAccountText, transferAccount_, this), 0, 0);
  transferGrid->addWidget(transferAccount_, 0, 1);

  auto* accounts = new QVBoxLayout;
  accounts->addWidget(checkGroup);
  accounts->addWidget(transferGroup);
  auto* middle = new QHBoxLayout;
  middle->addWidget(type);
  middle->addLayout(accounts, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton());
  buttons->addWidget(cancelButton());
  mainLayout()->addLayout(top);
  mainLayout()->addLayout(middle);
  mainLayout()->addLayout(buttons);

  // Each call puts its second widget directly after its first, so the chain has to be built from
  // front to back; a new field needs both its neighbours' calls changed.
  setTabOrder(datePaid_, cash_);
  setTabOrder(cash_, check_);
  setTabOrder(check_, transfer_);
  setTabOrder(transfer_, checkAccount_);
  setTabOrder(checkAccount_, checkNumber_);
  setTabOrder(checkNumber_, transferAccount_);
  FillAccountLists();
  datePaid_->setFocus();
}

// One pass over the bank file feeds both lists; the first result other than 0 ends it. A checking
// account lands in both lists, since it can pay by check or by transfer, while the other accounts
// are offered for transfers only.
void CVor12Dialog::FillAccountLists() {
  QStringList checking, every;
  BankRecord bank{};
  for (int16_t result = STARTBNK(&bank, 0, 0); result == 0; result = NEXTBNK(&bank, 0, 0)) {
    const QString text = FormatBankChoice(bank.bankId, FromRecordText(bank.description));
    every << text;
    if (bank.accountType == kCheckingAccount) checking << text;
  }
  // Both lists are sorted by their text, as the list boxes always sorted them.
  std::sort(checking.begin(), checking.end());
  std::sort(every.begin(), every.end());
  checkAccount_->addItems(checking);
  transferAccount_->addItems(every);
  // Adding items to an empty QComboBox selects the first one. The selection is taken away again so
  // that ChosenBank gives 0 until an account is really chosen.
  checkAccount_->setCurrentIndex(-1);
  transferAccount_->setCurrentIndex(-1);
}

// Gives 0 when nothing is selected, which accept() reads as "no account chosen"; otherwise the
// bank number is parsed back out of the text that FormatBankChoice made.
int16_t CVor12Dialog::ChosenBank(const QComboBox* list) const {
  return list->currentIndex() < 0 ? 0 : BankIdFromChoice(list->currentText());
}

// Reads the bank record afresh and proposes one more than its highest manual check: 1041 on file
// proposes 1042. Nothing is reserved by this, and the user may overtype the number, so accept()
// checks what the field finally holds. After a failed read the field keeps its old content.
void CVor12Dialog::ProposeCheckNumber() {
  if (checkAccount_->currentIndex() < 0) return;
  BankRecord bank{};
  bank.bankId = ChosenBank(checkAccount_);
  if (READBNK(&bank, 0) != 0) {
    const QString key = checkAccount_->currentText();
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kBankFileError, &key);
    return;
  }
  checkNumber_->setText(FormatCheckNumber(bank.highManualCheck + 1));
}

// Cash uses neither account nor check number, so what an earlier choice of check or transfer left
// behind is removed.
void CVor12Dialog::ChooseCash() {
  checkAccount_->setCurrentIndex(-1);
  transferAccount_->setCurrentIndex(-1);
  checkNumber_->clear();
}

// Selects the first checking account and proposes its next number at once. With no checking
// account on file the list stays unselected, and accept() later refuses the payment for want of an
// account.
void CVor12Dialog::ChooseCheck() {
  transferAccount_->setCurrentIndex(-1);
  if (checkAccount_->count() == 0) return;
  checkAccount_->setCurrentIndex(0);
  checkAccount_->setFocus();
  ProposeCheckNumber();
}

void CVor12Dialog::ChooseTransfer() {
  checkAccount_->setCurrentIndex(-1);
  checkNumber_->clear();
  if (transferAccount_->count() == 0) return;
  transferAccount_->setCurrentIndex(0);
  transferAccount_->setFocus();
}

void CVor12Dialog::ClearInputs() {
  // Radio buttons exclude each other only while one is checked; clearing all needs them apart.
  for (QRadioButton* radio : {cash_, check_, transfer_}) {
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
  }
  checkAccount_->setCurrentIndex(-1);
  transferAccount_->setCurrentIndex(-1);
  checkNumber_->clear();
  cash_->setFocus();
}

// field may be null, and then the focus stays where it is. The message comes first, so the focus
// is set once the user has answered it.
bool CVor12Dialog::Refuse(int text, QWidget* field) {
  InputErrorMessage(this, text);
  if (field) field->setFocus();
  return false;
}

// payment is filled step by step as the checks pass, and nothing is written to the store before
// PayBillAlreadyPaid. Each refusal returns without closing, so the user can correct the field and
// press OK again.
void CVor12Dialog::accept() {
  using vor::postings::PaymentMethod;
  vor::postings::AlreadyPaidBill payment;
  payment.bill = bill_;
  payment.today = TodayDayNumber();

  int32_t datePaid = 0;
  if (!ParseDate(datePaid_->text(), &datePaid)) {
    Refuse(ids::kTextDateInvalid, datePaid_);
    return;
  }
  // The accepted date is shown back in the standard format, so the user sees how the input was
  // understood before the question is asked.
  datePaid_->setText(FormatDate(datePaid));
  // Dates are compared as day numbers: today passes, tomorrow (today + 1) is refused.
  if (datePaid > payment.today) {
    Refuse(ids::kTextDateInFuture, datePaid_);
    return;
  }
  payment.datePaid = datePaid;
  if (!cash_->isChecked() && !check_->isChecked() && !transfer_->isChecked()) {
    Refuse(ids::kTextTypeRequired, cash_);
    return;
  }
  // The check above made sure that one button is on, so the last branch can only mean a transfer.
  payment.method = cash_->isChecked()    ? PaymentMethod::kCash
                   : check_->isChecked() ? PaymentMethod::kCheck
                                         : PaymentMethod::kTransfer;
  // Stays null for cash. That skips the bank read and the funds check below; otherwise it is the
  // list that gets the focus when the funds do not suffice.
  QComboBox* account = nullptr;
  const vor::postings::PostingTexts texts = LoadPostingTexts();
  if (payment.method == PaymentMethod::kCheck) {
    account = checkAccount_;
    payment.bankId = ChosenBank(checkAccount_);
    if (payment.bankId == 0) {
      Refuse(ids::kTextCheckBankRequired, checkAccount_);
      return;
    }
    int32_t number = 0;
    if (!ParseCheckNumber(checkNumber_->text(), &number)) {
      Refuse(ids::kTextCheckNumberInvalid, checkNumber_);
      return;
    }
    checkNumber_->setText(FormatCheckNumber(number));
    payment.checkNumber = number;
    // The number is looked up here so that the user hears of it before the question; the posting
    // looks again inside its transaction.
    HistoryRecord probe{};
    // The key joins the account and the number, so the same number on another account does not
    // count as used. A result of 0 means a history record with this key was found.
    FormatCheckKey(payment.bankId, number, probe.checkKey);
    if (READHSTALT(&probe, 0) == 0) {
      Refuse(ids::kTextCheckNumberUsed, checkNumber_);
      return;
    }
  } else if (payment.method == PaymentMethod::kTransfer) {
    account = transferAccount_;
    payment.bankId = ChosenBank(transferAccount_);
    if (payment.bankId == 0) {
      Refuse(ids::kTextTransferBankRequired, transferAccount_);
      return;
    }
  }
  if (account) {
    BankRecord bank{};
    bank.bankId = payment.bankId;
    // The record is read now, not remembered from when the lists were filled, so the funds are
    // compared with the balance currently on file.
    if (READBNK(&bank, 0) != 0) {
      const QString key = FormatSmallNumber(payment.bankId);
      FileErrorMessage(this, vor::text::kFileReadError, vor::text::kBankFileError, &key);
      return;
    }
    if (vor::postings::AmountGreater(bill_.amountDue, vor::postings::AvailableFunds(bank))) {
      Refuse(ids::kTextExceedsBalance, account);
      return;
    }
  }
  if (ConfirmMessage(this, ids::kTextConfirm, vor::MessageButtons::OkCancel) != vor::kAnswerOk) {
    return;
  }

  HistoryRecord written{};
  // The wait cursor covers the posting alone and is restored before any result is examined, so no
  // message box below appears under it.
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  const vor::postings::PostingResult result =
      vor::postings::PayBillAlreadyPaid(payment, texts, &written);
  QApplication::restoreOverrideCursor();
  // A refusal is tested before ok() because it is handled like a failed input check, with a
  // message and a focused field, whereas the failure after it is reported as a file error.
  if (result.refused()) {
    // Another workstation got there between the checks above and the posting.
    QWidget* field = datePaid_;
    switch (result.messageText()) {
      case ids::kTextTypeRequired:
        field = cash_;
        break;
      case ids::kTextCheckBankRequired:
        field = checkAccount_;
        break;
      case ids::kTextTransferBankRequired:
        field = transferAccount_;
        break;
      case ids::kTextCheckNumberInvalid:
      case ids::kTextCheckNumberUsed:
        field = checkNumber_;
        break;
      case ids::kTextExceedsBalance:
        field = account;
        break;
      default:
        break;
    }
    Refuse(result.messageText(), field);
    return;
  }
  if (!result.ok()) {
    const QString key = QString::fromStdString(result.key());
    FileErrorMessage(this, result.messageText(), result.fileText(), &key);
    GeneralErrorMessage(this, ids::kTextNotEntered, vor::MessageButtons::Ok);
    return;
  }

  // The hints are sent only after the posting succeeded, and the history hint is taken from the
  // record as written, including its sequence.
  CVorDocHstHint history;
  history.sender = ids::kSender;
  history.itemDate = written.itemDate;
  history.bankId = written.bankId;
  history.checkNumber = written.checkNumber;
  history.itemType = written.itemType;
  history.sequence = written.sequence;
  std::copy(std::begin(written.payeeName), std::end(written.payeeName), history.payeeName);
  document_.Broadcast(nullptr, vor::hint::kAdded, history);
  CVorDocVenHint company;
  company.sender = ids::kSender;
  std::copy(std::begin(bill_.companyName), std::end(bill_.companyName), company.name);
  document_.Broadcast(nullptr, vor::hint::kChanged, company);
  if (written.bankId != 0) {
    BankRecord bank{};
    bank.bankId = written.bankId;
    CVorDocBnkHint bankHint;
    bankHint.sender = ids::kSender;
    bankHint.bankId = written.bankId;
    // The bank is read again only for its description. The payment is already posted, so if this
    // read fails the hint still goes out with the bank number.
    if (READBNK(&bank, 0) == 0) {
      std::copy(std::begin(bank.description), std::end(bank.description), bankHint.description);
    }
    document_.Broadcast(nullptr, vor::hint::kChanged, bankHint);
  }
  // Unused slots, slots without a name and the "No Category" words name no category record, so
  // they send no hint.
  for (const CategorySplit& split : written.splits) {
    const QString name = FromRecordText(split.splitCategory);
    if (vor::postings::AmountIsZero(split.splitAmount) || name.isEmpty() ||
        name.toStdString() == texts.noCategory) {
      continue;
    }
    CVorDocCatHint category;
    category.sender = ids::kSender;
    std::copy(std::begin(split.splitCategory), std::end(split.splitCategory), category.name);
    document_.Broadcast(nullptr, vor::hint::kChanged, category);
  }
  // Closes through done(), because calling accept() here would enter this override again and post
  // the payment a second time.
  done(1);
}

}  // namespace vor::bills
