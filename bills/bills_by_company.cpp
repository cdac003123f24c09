// CVor14Form, Display Bills by Company: a company's unpaid bills and totals.
#include "bills/bills_by_company.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>
#include <cstring>

#include "bills/bill_categories_ids.h"
#include "bills/bill_detail.h"
#include "bills/bill_detail_ids.h"
#include "bills/bills_by_company_ids.h"
#include "masters/form_layout.h"
#include "masters/record_files.h"
#include "masters/record_window.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/grid_control.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "shell/wait_cursor.h"

namespace vor::bills {

// Lists one company's live bills and leads from a grid row to that bill's detail dialog. The free
// functions read the company's invoice records and settle each row's text and colours; the form
// shows them. A choice in the list, a move command, a new current company or a matching update
// hint leads to LoadSelected, which loads the company record into session_ and then fills totals
// and grid from it. rowKeys_ runs parallel to the grid rows, so the two must change together.
// loading_ is set while the code itself moves the list selection.
CompanyBills ReadCompanyBills(const char (&companyName)[31], int limit) {
  CompanyBills result;
  InvoiceRecord record{};
  std::memcpy(record.companyName, companyName, sizeof record.companyName);
  // Below every key of the company, so the search lands on its first record.
  record.dueDate = INT32_MIN;
  record.sequence = INT16_MIN;
  // Status 0 and 1 both count as a record delivered; any other value ends the walk and is judged
  // after the loop.
  int16_t status = SEARCHINV(&record, 0, 0);
  for (; status == 0 || status == 1; status = NEXTINV(&record, 0, 0)) {
    // The names are compared as text up to their terminating zero, so bytes behind it in the field
    // do not matter. Leaving here is a normal end, with failed still false.
    if (std::strncmp(record.companyName, companyName, sizeof record.companyName) != 0)
      return result;
    if (record.sequence <= 0) continue;  // a pending recurring copy: not a bill to show
    // Tested only when a further live bill is in hand, so exactly limit bills are no overflow.
    // With limit 100, the 101st live bill sets moreThanLimit; pending copies skipped above do not
    // count.
    if (static_cast<int>(result.bills.size()) >= limit) {
      result.moreThanLimit = true;
      return result;
    }
    result.bills.push_back(record);
  }
  // Status 2 is the ordinary end, reached when the company is the last one in the file. Bills read
  // before a failure stay in the result.
  if (status != 2) result.failed = true;
  return result;
}

// Strictly before today: a bill due today is not red yet, one due yesterday is.
bool DueDateIsRed(const InvoiceRecord& bill, DayNumber today) { return bill.dueDate < today; }

// A lateDate of 0 means there is none; without that test 0 would count as a day long past. With
// amountDue 100.00, lateAmount 105.00 and a lateDate of yesterday the row shows 105.00 in red; on
// the late date itself it still shows 100.00.
bool AmountIsRed(const InvoiceRecord& bill, DayNumber today) {
  return !AmountIsZero(bill.lateAmount) && bill.lateDate != 0 && bill.lateDate < today;
}

// The four texts must stay in the order of the columns set up in the form's constructor. The
// amount is chosen by AmountIsRed, the same test that colours the cell, so figure and colour
// agree.
QString BillRowText(const InvoiceRecord& bill, DayNumber today) {
  const double amount = AmountIsRed(bill, today) ? bill.lateAmount : bill.amountDue;
  return FormatDate(bill.dueDate) + QLatin1Char('\t') + FormatAmount(amount) + QLatin1Char('\t') +
         FormatAmount(bill.disputedAmount) + QLatin1Char('\t') + FromRecordText(bill.description);
}

}  // namespace vor::bills

namespace {

namespace ids = vor::bills_by_company;

// Grid columns count from 1, in the order of SetUpColumns; moving a column there means changing
// these numbers too.
constexpr int kDateColumn = 1;
constexpr int kAmountColumn = 2;
// Eleven average characters do not hold a whole "MM/DD/YYYY" in a proportional font, whose
// digits are wider than its average character: the date column is a little wider.
constexpr double kDateColumnWidth = 13;

using vor::WaitCursor;

RecordSessionSettings SessionSettings() {
  RecordSessionSettings settings;
  settings.sender = ids::kSender;
  settings.updateRight = vor::right::kCompany;
  settings.addsKeyOnAddedHint = true;
  settings.createsMissingRecord = false;
  return settings;
}

}  // namespace

CVor14Form::CVor14Form(CVorDoc& document, QWidget* parent)
    : CVorView(document, ids::kTemplate, parent),
      session_(document, CompanyFile(), SessionSettings(), this) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(TitleText(vor::text::kBillsByCompanyTitle));

  auto* select = new QGroupBox(LoadText(ids::kTextSelectGroup), this);
  const QString nameText = LoadText(ids::kTextNameLabel);
  companies_ = vor::Named(new QComboBox(select), ids::kCompany, vor::Plain(nameText));
  keys_ = new RecordKeyListModel(!CompanyFile().keyOrderIsListOrder(), companies_);
  companies_->setModel(keys_);
  companies_->setMinimumWidth(companies_->fontMetrics().averageCharWidth() * 31 + 40);
  auto* selectLayout = new QHBoxLayout(select);
  selectLayout->addWidget(vor::form::BuddyLabel(nameText, companies_, select));
  selectLayout->addWidget(companies_, 1);

  auto* totals = new QGroupBox(LoadText(ids::kTextTotalsGroup), this);
  const QString dueText = LoadText(ids::kTextTotalDueLabel);
  const QString disputedText = LoadText(ids::kTextTotalDisputedLabel);
  totalDue_ = vor::form::MakeDisplay(totals, ids::kTotalDue, vor::Plain(dueText), true);
  totalDisputed_ =
      vor::form::MakeDisplay(totals, ids::kTotalDisputed, vor::Plain(disputedText), true);
  auto* totalsLayout = new QGridLayout(totals);
  totalsLayout->addWidget(new QLabel(dueText, totals), 0, 0);
  totalsLayout->addWidget(totalDue_, 0, 1);
  totalsLayout->addWidget(new QLabel(disputedText, totals), 1, 0);
  totalsLayout->addWidget(totalDisputed_, 1, 1);

  auto* bills = new QGroupBox(LoadText(ids::kTextBillsGroup), this);
  grid_ = new GridControl(ids::kGrid, vor::Plain(bills->title()), bills);
  grid_->SetUpColumns({
      {LoadText(vor::text::kHeadingDateDue, "Due Date"), kDateColumnWidth, Qt::AlignLeft},
      {LoadText(vor::text::kHeadingAmountDue, "Amount Due"), 13, Qt::AlignRight},
      {LoadText(vor::text::kHeadingDisputed, "Disputed"), 13, Qt::AlignRight},
      {LoadText(vor::text::kHeadingDescription, "Description"), 31, Qt::AlignLeft},
  });
  auto* billsLayout = new QVBoxLayout(bills);
  billsLayout->addWidget(grid_);

  const QString cancelText = LoadText(vor::text::kButtonCancel);
  auto* cancel = vor::Named(new QPushButton(cancelText, this), ids::kCancel, cancelText);
  const QString detailText = LoadText(ids::kTextShowDetailButton);
  auto* detail =
      vor::Named(new QPushButton(detailText, this), ids::kShowDetail, vor::Plain(detailText));
  detail->setDefault(true);
  // Inside a frame the parent has to be closed, since closing only the view would leave an empty
  // frame behind.
  connect(cancel, &QPushButton::clicked, this, [this] {
    if (QWidget* frame = parentWidget()) {
      frame->close();
    } else {
      close();
    }
  });
  connect(detail, &QPushButton::clicked, this, &CVor14Form::ShowDetail);
  connect(grid_, &GridControl::RowDoubleClicked, this, [this](int) { ShowDetail(); });
  // Qt sends activated for a user's choice, not for setCurrentIndex, and sends it even when the
  // same entry is picked again, which then reads the company afresh.
  connect(companies_, &QComboBox::activated, this, [this](int) {
    if (!loading_) LoadSelected();
  });

  auto* top = new QHBoxLayout;
  top->addWidget(select, 1);
  top->addWidget(totals);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(detail);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(bills, 1);
  layout->addLayout(buttons);

  // The list has to be filled first, because FollowCurrentCompany looks the name up in it and does
  // nothing when it is not found.
  FillCompanyList();
  FollowCurrentCompany();
  companies_->setFocus();
}

CVor14Form::~CVor14Form() = default;

// Ends with no entry selected, whatever the combo box did with its selection while the keys were
// replaced.
void CVor14Form::FillCompanyList() {
  loading_ = true;
  keys_->Assign(session_.ListKeys());
  companies_->setCurrentIndex(-1);
  loading_ = false;
}

// Runs at each activation of the window, so the comparison with shownCompany_ spares a file read,
// and a repeated row limit warning, when nothing has changed.
void CVor14Form::FollowCurrentCompany() {
  const QString current = document().currentCompany;
  if (current.isEmpty() || current == shownCompany_) return;
  if (keys_->list().IndexOfText(current) < 0) return;
  (void)ShowCompany(current);
}

// LoadSelected returns no result. It sets shownCompany_ only after a successful load, so when
// another company is asked for, the closing comparison tells whether it could be read.
bool CVor14Form::ShowCompany(const QString& name) {
  const int index = keys_->list().IndexOfText(name);
  if (index < 0) return false;
  loading_ = true;
  companies_->setCurrentIndex(index);
  loading_ = false;
  LoadSelected();
  return shownCompany_ == name;
}

// Works from the list's current index, so callers select the entry first. Index -1, no selection,
// is ignored.
void CVor14Form::LoadSelected() {
  const int index = companies_->currentIndex();
  if (index < 0 || index >= keys_->list().size()) return;
  const RecordKeyList::Entry& entry = keys_->list().at(index);
  WaitCursor wait;
  const RecordStatus status = session_.Load(entry.key);
  if (!status.ok()) {
    const QString key = entry.text;
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kCompanyFileError, &key);
    return;
  }
  // Reached only with the record loaded; ShowTotals and FillGrid both read it from session_, so
  // the load must come before them.
  shownCompany_ = entry.text;
  ShowTotals(session_.shown().as<CompanyRecord>());
  FillGrid();
}

// Empties session, name, totals, grid and row keys together. Once the session is cleared, isShown
// turns false, and OnUpdate and ShowDetail rely on that to know there is no company to work on.
void CVor14Form::ClearShown() {
  session_.Clear();
  shownCompany_.clear();
  totalDue_->clear();
  totalDisputed_->clear();
  grid_->Clear();
  rowKeys_.clear();
  loading_ = true;
  companies_->setCurrentIndex(-1);
  loading_ = false;
}

// The totals come from the company record, not from adding up the rows, so they do not depend on
// how many bills the grid holds.
void CVor14Form::ShowTotals(const CompanyRecord& company) {
  totalDue_->setText(FormatAmount(company.currentDueAmount));
  totalDisputed_->setText(FormatAmount(company.disputedAmount));
}

void CVor14Form::AppendBill(const InvoiceRecord& bill, DayNumber today) {
  const int row = grid_->AppendRow(vor::bills::BillRowText(bill, today));
  // Row 0 means that no row was added. Storing a key all the same would shift every later key:
  // grid row 3 must find its key at index 2.
  if (row == 0) return;
  rowKeys_.emplace_back(bill.dueDate, bill.sequence);
  if (vor::bills::DueDateIsRed(bill, today)) grid_->SetCellRed(row, kDateColumn, true);
  if (vor::bills::AmountIsRed(bill, today)) grid_->SetCellRed(row, kAmountColumn, true);
}

// Grid and keys are emptied before the isShown test, so without a company the grid ends up blank.
// The day is read once, which judges all rows by the same date even around midnight.
void CVor14Form::FillGrid() {
  GridControl::Batch batch(*grid_);
  grid_->Clear();
  rowKeys_.clear();
  if (!session_.isShown()) return;
  const DayNumber today = TodayDayNumber();
  const CompanyRecord& company = session_.shown().as<CompanyRecord>();
  const vor::bills::CompanyBills bills =
      vor::bills::ReadCompanyBills(company.name, ids::kMaximumRows);
  for (const InvoiceRecord& bill : bills.bills) AppendBill(bill, today);
  // The rows up to the limit are already in the grid and stay there; the warning only tells that
  // more exist.
  if (bills.moreThanLimit) {
    WarningMessage(this, ids::kTooManyBillsText, vor::MessageButtons::Ok, 0);
  }
}

// Reloads through the session, so its own copy is renewed as well. On failure the error is shown
// and company is left untouched.
bool CVor14Form::ReadShownCompany(CompanyRecord* company) {
  if (!session_.Reload().ok()) {
    const QString key = shownCompany_;
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kCompanyFileError, &key);
    return false;
  }
  *company = session_.shown().as<CompanyRecord>();
  return true;
}

void CVor14Form::ShowDetail() {
  const int row = grid_->ActiveRow();
  // Rows count from 1, so a value below 1 is no selection; the upper bound protects the index row
  // - 1 used below.
  if (row < 1 || row > static_cast<int>(rowKeys_.size()) || !session_.isShown()) {
    InputErrorMessage(this, ids::kNoBillSelectedText);
    grid_->setFocus();
    return;
  }
  // Company name, due date and sequence form the key. The bill is read again by it, so the dialog
  // opens on what the file holds now and not on the grid's texts.
  InvoiceRecord bill{};
  std::memcpy(bill.companyName, session_.shown().as<CompanyRecord>().name, sizeof bill.companyName);
  bill.dueDate = rowKeys_[static_cast<size_t>(row - 1)].first;
  bill.sequence = rowKeys_[static_cast<size_t>(row - 1)].second;
  if (READINV(&bill, 0) != 0) {
    const QString key = shownCompany_;
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kInvoiceFileError, &key);
    return;
  }
  CVor15Dialog dialog(document(), bill, this);
  if (dialog.exec() != QDialog::Accepted) return;
  {
    // The block ends the batch before the company is read again, so a file error box there does
    // not appear with the grid still in its batch.
    GridControl::Batch batch(*grid_);
    grid_->RemoveRow(row);
    // Later keys move up with their rows. With five bills and row 2 changed, rows 3 to 5 become 2
    // to 4 and the bill returns as row 5, at the end and not in due date order.
    rowKeys_.erase(rowKeys_.begin() + (row - 1));
    InvoiceRecord now = dialog.bill();
    // Read by the key in the dialog's bill, which may differ from the row's old key. A deleted
    // bill, or one that cannot be read, stays out of the grid.
    if (!dialog.deleted() && READINV(&now, 0) == 0) AppendBill(now, TodayDayNumber());
  }
  CompanyRecord company{};
  if (ReadShownCompany(&company)) ShowTotals(company);
}

// Without a selection current is -1: Next then gives index 0, and Previous is refused. In a list
// of three, Next from index 2 would give 3 and is refused; there is no wrapping round.
void CVor14Form::Navigate(int commandId) {
  const int count = keys_->list().size();
  if (count == 0) {
    InputErrorMessage(this, ids::kEmptyListText);
    companies_->setFocus();
    return;
  }
  const int current = companies_->currentIndex();
  int index = -1;
  switch (commandId) {
    case vor::command::kFirstRecord:
      index = 0;
      break;
    case vor::command::kLastRecord:
      index = count - 1;
      break;
    case vor::command::kPreviousRecord:
      if (current < 1) {
        InputErrorMessage(this, ids::kNoPreviousText);
        companies_->setFocus();
        return;
      }
      index = current - 1;
      break;
    case vor::command::kNextRecord:
      index = current + 1;
      if (index >= count) {
        InputErrorMessage(this, ids::kNoNextText);
        companies_->setFocus();
        return;
      }
      break;
    default:
      return;
  }
  loading_ = true;
  companies_->setCurrentIndex(index);
  loading_ = false;
  LoadSelected();
}

bool CVor14Form::handlesCommand(int commandId) const {
  return commandId == vor::command::kFirstRecord || commandId == vor::command::kPreviousRecord ||
         commandId == vor::command::kNextRecord || commandId == vor::command::kLastRecord;
}

// The move commands stay enabled even at the ends of the list; Navigate answers an impossible move
// with a message.
bool CVor14Form::commandEnabled(int commandId) const {
  if (handlesCommand(commandId)) return true;
  return CVorView::commandEnabled(commandId);
}

void CVor14Form::onCommand(int commandId) {
  if (handlesCommand(commandId)) {
    Navigate(commandId);
    return;
  }
  CVorView::onCommand(commandId);
}

std::vector<CVorView::Menu> CVor14Form::windowMenus() const {
  Menu edit;
  edit.title = LoadText(vor::text::kRecordMenuEdit);
  for (MenuItem& item : RecordNavigationItems(LoadText(vor::text::kRecordNounCompany))) {
    edit.items.push_back(std::move(item));
  }
  return {edit};
}

void CVor14Form::OnUpdate(CVorView* sender, int code, const Hint& hint) {
  (void)sender;
  if (const auto* invoice = std::get_if<CVorDocInvHint>(&hint)) {
    // This window's own dialogs keep the grid in step themselves.
    if (invoice->sender == vor::bill_detail::kSender ||
        invoice->sender == vor::bill_categories::kSender)
      return;
    // A bill of another company leaves the window alone. For the shown one the company is loaded
    // anew, since its totals may have changed along with its bills.
    if (session_.isShown() &&
        std::strncmp(invoice->companyName, session_.shown().as<CompanyRecord>().name,
                     sizeof invoice->companyName) == 0) {
      LoadSelected();
    }
    return;
  }
  // A batch job that changed the invoice file (a restore, a clearing) changes the shown bills.
  if (const auto* batch = std::get_if<CVorDocBatchHint>(&hint)) {
    // A batch hint that does not meet this test is not dropped but goes on to the session below.
    if (code == vor::hint::kChanged && batch->invoices != 0 && session_.isShown()) {
      LoadSelected();
      return;
    }
  }
  using Action = HintEffect::Action;
  const HintEffect effect = session_.ReadHint(code, hint);
  switch (effect.action) {
    case Action::kRepaint:
      update();
      break;
    case Action::kAddKey: {
      loading_ = true;
      const int shown = companies_->currentIndex();
      // The key is copied before the insertion because positions shift: with entry 3 selected and
      // a new name sorted before it, the same company is found again at 4.
      const RecordKey shownKey = shown >= 0 ? keys_->list().at(shown).key : RecordKey();
      keys_->Insert({effect.key, effect.text});
      if (shown >= 0) companies_->setCurrentIndex(keys_->list().IndexOf(shownKey));
      loading_ = false;
      break;
    }
    case Action::kRemoveKey:
      if (effect.namesShown) {
        ClearShown();
        companies_->setFocus();
      }
      // Set only now because ClearShown, which may have run just above, resets loading_ to false
      // at its end.
      loading_ = true;
      keys_->Remove(effect.key);
      // Removing a row can make the combo box select a neighbour, which would name a company whose
      // bills are not shown.
      if (!session_.isShown()) companies_->setCurrentIndex(-1);
      loading_ = false;
      break;
    case Action::kReloadShown:
      if (session_.isShown()) LoadSelected();
      break;
    default:
      break;
  }
}

void CVor14Form::showEvent(QShowEvent* event) {
  CVorView::showEvent(event);
  // The window follows the document's current company each time it becomes active again: in the
  // main window as its MDI child frame is activated, on its own as its window is.
  QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
  // A view can be shown many times; without this test each showing would add another connection,
  // and one activation would be handled repeatedly.
  if (frame == watchedFrame_) return;
  watchedFrame_ = frame;
  if (auto* child = qobject_cast<QMdiSubWindow*>(frame)) {
    connect(child, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
              // The signal also reports changes such as maximizing, so only the step from inactive
              // to active counts.
              if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive)) {
                FollowCurrentCompany();
              }
            });
  } else {
    frame->installEventFilter(this);
  }
}

// Only looks on: the event is passed to the base class and not consumed.
bool CVor14Form::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedFrame_ && event->type() == QEvent::WindowActivate) {
    FollowCurrentCompany();
  }
  return CVorView::eventFilter(watched, event);
}
