// CVor21Dialog, Select Bills To Pay: the marking walk and the grid of marked bills.
#include "paying/select_bills.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "masters/form_layout.h"
#include "paying/pay_bills_ids.h"
#include "resources/command_ids.h"
#include "resources/commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/grid_control.h"
#include "shell/help_window.h"
#include "shell/messages.h"
#include "shell/presenter.h"
#include "shell/record_text.h"

namespace {

namespace ids = vor::select_bills;
using vor::paying::BillKey;

// A whole "MM/DD/YYYY" needs a little more than eleven average characters.
constexpr double kDateColumnWidth = 13;
// Seven average characters do not hold the heading "Disputed" in a proportional font.
constexpr double kDisputedColumnWidth = 9;

// Builds the tab-separated cells in the column order set up by the constructor: date, payment,
// disputed, company, description. The two orders must change together, or values land under the
// wrong heading.
QString RowText(const InvoiceRecord& bill) {
  const QString disputed =
      LoadText(AmountIsZero(bill.disputedAmount) ? vor::text::kNo : vor::text::kYes);
  return FormatDate(bill.dueDate) + QLatin1Char('\t') + FormatAmount(bill.amountToPay) +
         QLatin1Char('\t') + disputed + QLatin1Char('\t') + FromRecordText(bill.companyName) +
         QLatin1Char('\t') + FromRecordText(bill.description);
}

// The key holds no amounts, so later steps read the bill again from the file. ReadRowBill copies
// the name back by the record's field size, so both name fields must stay the same length.
BillKey KeyOf(const InvoiceRecord& bill) {
  BillKey key;
  std::memcpy(key.companyName, bill.companyName, sizeof key.companyName);
  key.dueDate = bill.dueDate;
  key.sequence = bill.sequence;
  return key;
}

QPushButton* Button(QWidget* parent, int id, int text) {
  const QString words = LoadText(text);
  return vor::Named(new QPushButton(words, parent), id, vor::Plain(words));
}

}  // namespace

// Opening the dialog already has effects on the files: the constructor runs MarkAndList, which
// marks bills before the user presses anything. That is why cancelling has to reset marks.
CVor21Dialog::CVor21Dialog(CVorDoc& document, vor::paying::PaySelection& selection,
                           BillChangeDialogs changeDialogs, QWidget* parent)
    : QDialog(parent),
      document_(document),
      selection_(selection),
      changeDialogs_(std::move(changeDialogs)) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTextTitle));
  auto* menu = new QMenuBar(this);
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this,
          [this] { vor::HelpWindow::Show(this, vor::window::HelpTopic(ids::kTemplate)); });

  const QString accountText = LoadText(ids::kTextAccountLabel);
  const QString selectedText = LoadText(vor::pay_bills::kTextAmountSelectedLabel);
  const QString newBalanceText = LoadText(vor::pay_bills::kTextNewBalanceLabel);
  QLineEdit* account = vor::form::MakeDisplay(this, ids::kAccount, accountText, false);
  account->setText(selection_.bankText);
  // Shows a long account text from its beginning instead of its end.
  account->setCursorPosition(0);
  amountSelected_ = vor::form::MakeDisplay(this, ids::kAmountSelected, selectedText, true);
  newBalance_ = vor::form::MakeDisplay(this, ids::kNewBalance, newBalanceText, true);
  auto* top = new QGridLayout;
  top->addWidget(new QLabel(accountText, this), 0, 0);
  top->addWidget(account, 0, 1);
  top->addWidget(new QLabel(selectedText, this), 0, 2);
  top->addWidget(amountSelected_, 0, 3);
  top->addWidget(new QLabel(newBalanceText, this), 0, 4);
  top->addWidget(newBalance_, 0, 5);

  auto* bills = new QGroupBox(LoadText(ids::kTextBillsGroup), this);
  grid_ = new GridControl(ids::kGrid, vor::Plain(bills->title()), bills);
  grid_->SetUpColumns({
      {LoadText(vor::text::kHeadingDateDue, "Date Due"), kDateColumnWidth, Qt::AlignLeft},
      {LoadText(vor::text::kHeadingPaymentAmount, "Payment Amt"), 13, Qt::AlignRight},
      {LoadText(vor::text::kHeadingDisputed, "Disputed"), kDisputedColumnWidth, Qt::AlignHCenter},
      {LoadText(vor::text::kHeadingCompany, "Company"), 31, Qt::AlignLeft},
      {LoadText(vor::text::kHeadingDescription, "Description"), 31, Qt::AlignLeft},
  });
  auto* billsLayout = new QVBoxLayout(bills);
  billsLayout->addWidget(grid_);

  const QString okText = LoadText(vor::text::kButtonOk);
  const QString cancelText = LoadText(vor::text::kButtonCancel);
  auto* ok = vor::Named(new QPushButton(okText, this), ids::kOk, okText);
  auto* cancel = vor::Named(new QPushButton(cancelText, this), ids::kCancel, cancelText);
  QPushButton* doNotPay = Button(this, ids::kDoNotPay, ids::kTextDoNotPayButton);
  QPushButton* details = Button(this, ids::kShowDetails, ids::kTextDetailsButton);
  QPushButton* categories = Button(this, ids::kCategories, ids::kTextCategoriesButton);
  ok->setDefault(true);
  // Without this, a button that gets the focus would become the default one, and Enter would press
  // it instead of OK.
  for (QPushButton* button : {cancel, doNotPay, details, categories}) button->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &CVor21Dialog::accept);
  connect(cancel, &QPushButton::clicked, this, &CVor21Dialog::reject);
  connect(doNotPay, &QPushButton::clicked, this, &CVor21Dialog::DoNotPay);
  connect(details, &QPushButton::clicked, this, &CVor21Dialog::ShowDetails);
  connect(categories, &QPushButton::clicked, this, &CVor21Dialog::ShowCategories);
  // The signal's row number is ignored; ShowDetails works on the grid's active row, as the button
  // does.
  connect(grid_, &GridControl::RowDoubleClicked, this, [this](int) { ShowDetails(); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  buttons->addWidget(doNotPay);
  buttons->addWidget(details);
  buttons->addWidget(categories);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(top);
  layout->addWidget(bills, 1);
  layout->addLayout(buttons);
  resize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 30);

  // The totals come from selection_, which the marking calls receive, so they are shown only after
  // the marking.
  MarkAndList();
  ShowTotals();
  grid_->setFocus();
}

CVor21Dialog::~CVor21Dialog() = default;

void CVor21Dialog::MarkAndList() {
  // The candidates are read first, in due-date order up to the cut-off day, so that the marks and
  // pending copies written meanwhile never move the walk.
  std::vector<InvoiceRecord> candidates;
  InvoiceRecord record{};
  int16_t status = STARTINVALT(&record, 0, 0);
  for (; status == 0 && record.dueDate <= selection_.cutoffDate;
       status = NEXTINVALT(&record, 0, 0)) {
    // Records whose sequence is zero or negative are passed over and never become candidates.
    if (record.sequence > 0) candidates.push_back(record);
  }
  // Status 2 ends the walk without a message. Any other nonzero status is reported, yet the
  // candidates read up to then are still marked and listed.
  if (status != 0 && status != 2) {
    FileErrorMessage(this, vor::text::kFileRepositionError, vor::text::kInvoiceFileError);
  }
  const DayNumber today = TodayDayNumber();
  GridControl::Batch batch(*grid_);
  for (InvoiceRecord& bill : candidates) {
    // Only a bill in round 0 is offered for marking. One with a positive round is already marked
    // and is listed as it stands, and one with a negative round is neither marked nor listed.
    if (bill.selectionRound == 0) {
      const Amount amount = vor::paying::MarkingAmount(this, selection_, bill, today);
      if (!AmountIsZero(amount) && vor::paying::MarkBill(this, selection_, bill, amount)) {
        markedAny_ = true;
      }
    }
    // Tested after the marking attempt, so a bill that got a zero amount or could not be marked,
    // and so still has round 0, gets no row.
    if (bill.selectionRound <= 0) continue;
    if (static_cast<int>(rows_.size()) >= ids::kMaximumRows) break;
    AddRow(bill, grid_->RowCount() + 1, true);
  }
}

// Inserts one bill at a 1-based row. With splitCheck true, used for the first listing, a
// single-category split may be corrected in the file; with false, used after a change, only the
// row's unbalanced state is worked out again.
void CVor21Dialog::AddRow(const InvoiceRecord& shown, int row, bool splitCheck) {
  InvoiceRecord bill = shown;
  BillKey key = KeyOf(bill);
  if (splitCheck) {
    // An amount in the second slot means the payment is divided. Splits of 60.00 and 30.00 against
    // a payment of 100.00 total 90.00, so the row is flagged and checkAtOk_ makes accept look at
    // it again.
    if (!AmountIsZero(bill.splits[1].splitAmount)) {
      key.unbalanced = !AmountsEqual(vor::paying::SplitTotal(bill), bill.amountToPay);
      if (key.unbalanced) checkAtOk_ = true;
    } else if (!AmountsEqual(bill.splits[0].splitAmount, bill.amountToPay)) {
      // A single category takes the whole payment, whatever part of the bill is paid.
      InvoiceRecord stored = bill;
      // The record is read afresh with mode 1 before it is written, so the update starts from the
      // stored fields and not from the copy made during the walk.
      if (READINV(&stored, 1) != 0) {
        const QString text = vor::paying::BillKeyText(bill);
        FileErrorMessage(this, vor::text::kFileReadError, vor::text::kInvoiceFileError, &text);
      } else {
        // For example, a split of 100.00 on a bill now paying 40.00 becomes 40.00. The amount is
        // taken from the fresh record.
        stored.splits[0].splitAmount = stored.amountToPay;
        stored.changeCount = static_cast<int16_t>(stored.changeCount + 1);
        // After a failed update the record must still be unlocked here. The bill is listed all the
        // same, since the failure only shows a message.
        if (UPDATEINV(&stored, 1) != 0) {
          (void)UNLOCKINV(&stored);
          const QString text = vor::paying::BillKeyText(bill);
          FileErrorMessage(this, vor::text::kFileUpdateError, vor::text::kInvoiceFileError, &text);
        }
      }
    }
  } else if (row >= 1 && row <= static_cast<int>(rows_.size()) + 1) {
    // A row rebuilt after a change keeps the state of its split check.
    key.unbalanced = !AmountIsZero(bill.splits[1].splitAmount) &&
                     !AmountsEqual(vor::paying::SplitTotal(bill), bill.amountToPay);
  }
  // The grid counts rows from 1 and rows_ from 0, so grid row 3 is rows_[2]. Every insert or
  // removal must be made in both, or the buttons would act on a different bill.
  grid_->InsertRow(row, RowText(bill));
  rows_.insert(rows_.begin() + (row - 1), key);
  // A bill due today is not red; only earlier due dates are.
  if (bill.dueDate < TodayDayNumber()) grid_->SetCellRed(row, ids::kDateColumn, true);
  if (key.unbalanced) grid_->SetCellRed(row, ids::kPaymentColumn, true);
}

// The new balance is only calculated, not checked: 500.00 in the bank with 620.00 selected shows
// as -120.00.
void CVor21Dialog::ShowTotals() {
  amountSelected_->setText(FormatAmount(selection_.amountSelected));
  newBalance_->setText(
      FormatAmount(RoundToCent(selection_.bankBalance - selection_.amountSelected)));
}

// Returns the 1-based active row, or 0 after showing a message. With four bills listed, 1 to 4
// pass; an empty list always gives 0, so callers must stop on 0 before indexing rows_.
int CVor21Dialog::ValidActiveRow() {
  const int row = grid_->ActiveRow();
  if (row < 1 || row > static_cast<int>(rows_.size())) {
    InputErrorMessage(this, ids::kNoBillText);
    grid_->setFocus();
    return 0;
  }
  return row;
}

// Fills in just the key fields and lets READINV find the rest. When the read fails, the bill still
// carries its key, which the callers use to name it in their message.
bool CVor21Dialog::ReadRowBill(int row, InvoiceRecord* bill) {
  const BillKey& key = rows_[static_cast<size_t>(row - 1)];
  *bill = InvoiceRecord{};
  std::memcpy(bill->companyName, key.companyName, sizeof bill->companyName);
  bill->dueDate = key.dueDate;
  bill->sequence = key.sequence;
  return READINV(bill, 0) == 0;
}

void CVor21Dialog::DoNotPay() {
  const int row = ValidActiveRow();
  if (row == 0) return;
  // The row goes only after DropBill succeeds; otherwise the bill stays listed.
  if (!vor::paying::DropBill(this, selection_, rows_[static_cast<size_t>(row - 1)])) return;
  grid_->RemoveRow(row);
  rows_.erase(rows_.begin() + (row - 1));
  ShowTotals();
}

void CVor21Dialog::ShowDetails() {
  const int row = ValidActiveRow();
  if (row == 0) return;
  InvoiceRecord bill{};
  if (!ReadRowBill(row, &bill)) {
    const QString text = vor::paying::BillKeyText(bill);
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kInvoiceFileError, &text);
    return;
  }
  if (!changeDialogs_.details) {
    InputErrorMessage(this, ids::kTextNotAvailable);
    return;
  }
  // Kept from before the change dialog runs, because this is the amount that has to come out of
  // the total afterwards.
  const Amount before = bill.amountToPay;
  if (!changeDialogs_.details(document_, bill, this)) return;
  grid_->RemoveRow(row);
  rows_.erase(rows_.begin() + (row - 1));
  // The old payment is taken out first and the new one added below. With 500.00 selected, a bill
  // changed from 100.00 to 80.00 gives 400.00 and then 480.00, and the count drops by one and
  // returns.
  selection_.amountSelected = RoundToCent(selection_.amountSelected - before);
  selection_.billsSelected = static_cast<int16_t>(selection_.billsSelected - 1);
  InvoiceRecord now = bill;
  // A bill that can't be read, is no longer marked or now pays nothing is not put back, so its
  // row, amount and count stay removed.
  if (READINV(&now, 0) == 0 && now.selectionRound > 0 && !AmountIsZero(now.amountToPay)) {
    AddRow(now, row, false);
    grid_->SetActiveRow(row);
    selection_.amountSelected = RoundToCent(selection_.amountSelected + now.amountToPay);
    selection_.billsSelected = static_cast<int16_t>(selection_.billsSelected + 1);
  }
  ShowTotals();
}

void CVor21Dialog::ShowCategories() {
  const int row = ValidActiveRow();
  if (row == 0) return;
  InvoiceRecord bill{};
  if (!ReadRowBill(row, &bill)) {
    const QString text = vor::paying::BillKeyText(bill);
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kInvoiceFileError, &text);
    return;
  }
  if (!changeDialogs_.categories) {
    InputErrorMessage(this, ids::kTextNotAvailable);
    return;
  }
  if (!changeDialogs_.categories(document_, bill, this)) return;
  // Read before the row is touched, unlike in ShowDetails, so a failed read leaves the old row in
  // place. The totals are not adjusted here.
  InvoiceRecord now = bill;
  if (READINV(&now, 0) != 0) return;
  grid_->RemoveRow(row);
  rows_.erase(rows_.begin() + (row - 1));
  AddRow(now, row, false);
  grid_->SetActiveRow(row);
}

// Flagged rows are read again, so the test uses the amounts now in the file. The first unreadable
// or unbalanced bill shows its message and keeps the dialog open with the list intact.
void CVor21Dialog::accept() {
  if (checkAtOk_) {
    for (const BillKey& key : rows_) {
      if (!key.unbalanced) continue;
      InvoiceRecord bill{};
      std::memcpy(bill.companyName, key.companyName, sizeof bill.companyName);
      bill.dueDate = key.dueDate;
      bill.sequence = key.sequence;
      if (READINV(&bill, 0) != 0) {
        const QString text = vor::paying::BillKeyText(bill);
        FileErrorMessage(this, vor::text::kFileReadError, vor::text::kInvoiceFileError, &text);
        return;
      }
      Amount total = 0;
      // Adding stops at the first empty slot: 60.00, 40.00, 0, 25.00 totals 100.00.
      for (const auto& slot : bill.splits) {
        if (AmountIsZero(slot.splitAmount)) break;
        total = RoundToCent(total + slot.splitAmount);
      }
      if (!AmountsEqual(total, bill.amountToPay)) {
        const QString text = vor::paying::BillKeyText(bill);
        InputErrorMessage(this, ids::kUnbalancedText, &text);
        return;
      }
    }
  }
  grid_->Clear();
  rows_.clear();
  QDialog::accept();
}

// Escape and the window's close button arrive here too, as QDialog routes both to reject. The
// question is asked only if this dialog marked a bill itself, and any answer but Yes keeps it
// open; without new marks the reset runs unasked.
void CVor21Dialog::reject() {
  if (markedAny_ && ConfirmMessage(this, ids::kResetSelectionText, vor::MessageButtons::YesNo) !=
                        vor::kAnswerYes) {
    return;
  }
  (void)vor::paying::ResetSelectionMarks(this, selection_);
  QDialog::reject();
}
