// CVor17Form: the payments of one company, found through the store's payee lookup.
#include "bills/payments_by_company.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "bills/payment_detail.h"
#include "bills/payments_by_company_ids.h"
#include "masters/company_ids.h"
#include "masters/company_windows.h"
#include "masters/form_layout.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/grid_control.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "shell/wait_cursor.h"
#include "store/history_lookup.h"

namespace {

namespace ids = vor::payments_by_company;

// Lists the payments of the selected company beside its monthly and yearly totals, and opens one
// of them in a detail dialog that may void or delete it. The base record window chooses the
// company; ShowFields then writes the totals and has FillGrid read the company's history. FillGrid
// keeps rows_ parallel to the grid, with grid row 1 at index 0, and ShowDetail relies on that to
// find the selected item. After a reversal ShowDetail removes the row itself and reloads the
// totals alone, while history hints from elsewhere about the same company cause a full reload.
constexpr int16_t kItemCheck = 1;
constexpr int16_t kItemCash = 3;
constexpr int16_t kItemTransfer = 4;

// The detail and categories dialogs of this window send their hints as 18 and 19; the window
// follows their changes itself.
constexpr int16_t kDetailSender = 18;
// Hints with either sender are left out below, since ShowDetail already brings the window up to
// date after its dialog closes.
constexpr int16_t kCategoriesSender = 19;

using vor::WaitCursor;

// Starts from the company statistics window's settings and changes what differs: no OK button, a
// selector that takes no typing, and the pay-bills right in place of that window's own.
RecordWindowSettings PaymentsSettings() {
  RecordWindowSettings settings = CompanyWindowSettings(vor::window::kCompanyStatistics);
  settings.templateNumber = vor::window::kPaymentsByCompany;
  settings.titleText = ids::kTitleText;
  settings.updateRight = vor::right::kPayBills;
  settings.hasOkButton = false;
  settings.selectorAcceptsTyping = false;
  settings.addsKeyOnAddedHint = true;
  // Without this list, a bank hint sent by the window's own detail dialog would be treated like
  // one from another window.
  settings.ignoredBankSenders = {kDetailSender, kCategoriesSender};
  return settings;
}

// Compares the five key fields only, so a row is still recognised when other parts of its record
// have changed.
bool SameKey(const HistoryRecord& a, const HistoryRecord& b) {
  return a.itemDate == b.itemDate && a.bankId == b.bankId && a.checkNumber == b.checkNumber &&
         a.itemType == b.itemType && a.sequence == b.sequence;
}

}  // namespace

// Builds the window from the inside out: selector, totals, grid, buttons and then the layouts that
// hold them. The selector itself belongs to the base class and is only named and placed here.
CVor17Form::CVor17Form(CVorDoc& document, QWidget* parent)
    : RecordWindow(document, PaymentsSettings(), parent),
      checkText_(LoadText(vor::text::kTypeRegular, "Reg")),
      cashText_(LoadText(vor::text::kCash, "Cash")),
      transferText_(LoadText(vor::text::kTypeTransfer, "Xfer")) {
  using vor::form::BuddyLabel;
  using vor::form::Plain;
  const QString nameText = LoadText(ids::kTextNameLabel, "&Name");
  QComboBox* name = vor::form::Named(selector(), ids::kName, Plain(nameText));
  name->setMinimumWidth(name->fontMetrics().averageCharWidth() * 31 + 40);

  auto* select = new QGroupBox(LoadText(ids::kTextSelectGroup, "Select Company"), this);
  auto* selectLayout = new QHBoxLayout(select);
  selectLayout->addWidget(BuddyLabel(nameText, name, select));
  selectLayout->addWidget(name, 1);

  auto* totals = new QGroupBox(LoadText(ids::kTextTotalsGroup, "Total Payments"), this);
  auto* totalsLayout = new QHBoxLayout(totals);
  auto total = [this, totals, totalsLayout](int id, int text, const char* fallback) {
    const QString label = LoadText(text, fallback);
    QLineEdit* edit = vor::form::MakeDisplay(this, id, Plain(label), true);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 14 + 12);
    totalsLayout->addWidget(BuddyLabel(label, edit, totals));
    totalsLayout->addWidget(edit);
    return edit;
  };
  thisMonth_ = total(ids::kThisMonth, ids::kTextThisMonth, "Th&is Month");
  thisYear_ = total(ids::kThisYear, ids::kTextThisYear, "This &Year");
  totalsLayout->addStretch(1);

  const QString historyTitle = LoadText(ids::kTextHistoryGroup, "Payment History");
  auto* history = new QGroupBox(historyTitle, this);
  auto* historyLayout = new QVBoxLayout(history);
  grid_ = new GridControl(ids::kGrid, historyTitle, history);
  grid_->SetUpColumns({
      // A date's digits are wider than the font's average character: 12, not 11, shows it whole.
      {LoadText(vor::text::kHeadingDatePaid, "Date Paid"), 12, Qt::AlignLeft},
      {LoadText(vor::text::kHeadingPaymentAmount, "Amount Paid"), 13, Qt::AlignRight},
      {LoadText(vor::text::kHeadingCheckNumber, "Check #"), 10, Qt::AlignRight},
      {LoadText(vor::text::kHeadingType, "Type"), 5, Qt::AlignHCenter},
      {LoadText(vor::text::kHeadingDescription, "Description"), 31, Qt::AlignLeft},
  });
  historyLayout->addWidget(grid_);
  // The row number in the signal is dropped; ShowDetail asks the grid for its active row, so a
  // double-click and the button take the same path.
  connect(grid_, &GridControl::RowDoubleClicked, this, [this](int) { ShowDetail(); });

  QPushButton* cancel = MakeCancelButton();
  const QString detailText = LoadText(ids::kTextShowDetail, "Show &Detail...");
  auto* detail =
      vor::form::Named(new QPushButton(detailText, this), ids::kShowDetail, Plain(detailText));
  connect(detail, &QPushButton::clicked, this, &CVor17Form::ShowDetail);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cancel);
  buttons->addWidget(detail);
  buttons->addStretch(1);

  auto* fields = new QVBoxLayout;
  auto* top = new QHBoxLayout;
  top->addWidget(select, 1);
  top->addWidget(totals);
  fields->addLayout(top);
  fields->addWidget(history, 1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);

  // Must stay last: showing a company writes to thisMonth_, thisYear_ and grid_, which are null
  // until the code above has run.
  Open();
}

// ---- Commands: the company moves only; nothing of the company is changed here ----------------

bool CVor17Form::handlesCommand(int commandId) const {
  // Delete is turned off in four places that must agree: here, in commandEnabled, in onCommand and
  // in windowMenus. Other commands go to the base class unchanged.
  if (commandId == vor::command::kDeleteRecord) return false;
  return RecordWindow::handlesCommand(commandId);
}

bool CVor17Form::commandEnabled(int commandId) const {
  if (commandId == vor::command::kDeleteRecord) return false;
  return RecordWindow::commandEnabled(commandId);
}

void CVor17Form::onCommand(int commandId) {
  // Drops the command even if it arrives without passing through the menu, so the company cannot
  // be deleted from this window.
  if (commandId == vor::command::kDeleteRecord) return;
  RecordWindow::onCommand(commandId);
}

std::vector<CVorView::Menu> CVor17Form::windowMenus() const {
  // The base class's menus are changed in a local copy, so commands added to the base later appear
  // here as well.
  std::vector<Menu> menus = RecordWindow::windowMenus();
  for (Menu& menu : menus) {
    std::erase_if(menu.items, [](const MenuItem& item) {
      return item.commandId == vor::command::kDeleteRecord;
    });
    // The separator that followed Delete would now lead the menu.
    if (!menu.items.empty() && menu.items.front().commandId == 0 &&
        menu.items.front().submenu.empty()) {
      // An entry with command number 0 and no submenu is a separator. One that opens a submenu
      // also fails the command test but is kept, because its submenu is not empty.
      menu.items.erase(menu.items.begin());
    }
  }
  return menus;
}

// ---- Showing ----------------------------------------------------------------------------------

void CVor17Form::ShowTotals(const CompanyRecord& company) {
  thisMonth_->setText(FormatAmount(company.thisMonthTotal));
  thisYear_->setText(FormatAmount(company.thisYearTotal));
}

void CVor17Form::ShowFields(const RecordBuffer& record) {
  const CompanyRecord& company = record.as<CompanyRecord>();
  WaitCursor wait;
  ShowTotals(company);
  // The totals are written on every call, but the grid is left alone during the reload that
  // follows a reversal, where ShowDetail has already removed the one row that changed.
  if (!totalsOnly_) FillGrid(company);
}

// Refills the grid and rows_ together. Each accepted item is added to both, and nothing may be
// added to one alone, or ShowDetail would open the wrong payment.
void CVor17Form::FillGrid(const CompanyRecord& company) {
  GridControl::Batch batch(*grid_);
  grid_->Clear();
  rows_.clear();
  // The name field may be filled to its last byte with no terminator, so the length is bounded by
  // the field's size.
  const std::string name(company.name, strnlen(company.name, sizeof company.name));
  bool exceeded = false;
  // The store gives the company's items in key order, so those after its latest activity come
  // last: the first of them ends the list.
  const int16_t status = vor::store::ForEachHistoryOfPayee(name, [&](const HistoryRecord& item) {
    // Returning false ends the walk through the history; returning true moves on to the next item.
    if (item.itemDate > company.lastActivityDate) return false;
    const bool payment =
        item.itemType == kItemCheck || item.itemType == kItemCash || item.itemType == kItemTransfer;
    // Other item types and voided payments are passed over without counting towards the row limit.
    if (!payment || item.voidedDate != 0) return true;
    // The test comes before the row is added: with 200 rows shown, the next payment that qualifies
    // sets the flag and stops, while exactly 200 payments give no warning.
    if (static_cast<int>(rows_.size()) == ids::kMaximumRows) {
      exceeded = true;
      return false;
    }
    QString type;
    if (item.itemType == kItemCheck) {
      type = LoadText(vor::text::kTypeRegular, "Reg");
    } else if (item.itemType == kItemCash) {
      type = LoadText(vor::text::kCash, "Cash");
    } else {
      // Only transfers are left here, as the test above let through just the three payment types.
      type = LoadText(vor::text::kTypeTransfer, "Xfer");
    }
    // Tabs separate the cells, in the order of the columns set up in the constructor.
    grid_->AppendRow(FormatDate(item.itemDate) + QLatin1Char('\t') + FormatAmount(item.amount) +
                     QLatin1Char('\t') + FormatCheckKeyText(item.bankId, item.checkNumber) +
                     QLatin1Char('\t') + type + QLatin1Char('\t') +
                     FromRecordText(item.description));
    rows_.push_back(item);
    return true;
  });
  // After a read error the rows found so far stay in the grid, and the warning about too many
  // payments is not shown.
  if (status != 0) {
    const QString key = FromRecordText(company.name);
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kHistoryFileError, &key);
    return;
  }
  // Not a failure: the user is warned that the list stops short.
  if (exceeded) WarningMessage(this, ids::kTextTooManyPayments, vor::MessageButtons::Ok, 0);
}

void CVor17Form::ClearFieldValues() {
  thisMonth_->clear();
  thisYear_->clear();
  grid_->Clear();
  rows_.clear();
}

// The totals and the grid are display only, so there is nothing to copy back into the company
// record.
void CVor17Form::CopyFieldsInto(RecordBuffer&) {}

// ---- The detail -------------------------------------------------------------------------------

void CVor17Form::ShowDetail() {
  const int row = grid_->ActiveRow();
  // Grid rows count from 1. With three payments, row 3 is rows_[2], and rows 0 and 4 are both
  // answered with the message.
  if (row < 1 || row > static_cast<int>(rows_.size())) {
    InputErrorMessage(this, ids::kTextNoPaymentSelected);
    grid_->setFocus();
    return;
  }
  // The item is read afresh, so the dialog shows its present state and starts from its present
  // changeCount, not the one from when the grid was filled. The copy supplies the key.
  HistoryRecord item = rows_[static_cast<size_t>(row - 1)];
  if (READHST(&item, 0) != 0) {
    const QString key = FromRecordText(rows_[static_cast<size_t>(row - 1)].payeeName);
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kHistoryFileError, &key);
    return;
  }
  CVor18Dialog detail(document(), item, this);
  // The detail dialog closes with Accepted only after a successful reversal; after Cancel nothing
  // needs refreshing.
  if (detail.exec() != QDialog::Accepted) return;
  // The payment was voided or deleted: it leaves the list (found again by its key, since hints
  // may have changed the rows meanwhile) and the company's totals went back.
  for (size_t index = 0; index < rows_.size(); ++index) {
    if (!SameKey(rows_[index], item)) continue;
    // The grid row and its entry in rows_ go together, which keeps the later rows matched.
    grid_->RemoveRow(static_cast<int>(index) + 1);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    break;
  }
  // The flag covers just this one reload. Left set, it would keep the grid from being refilled
  // when another company is chosen.
  totalsOnly_ = true;
  ReloadShown();
  totalsOnly_ = false;
}

// ---- Hints ------------------------------------------------------------------------------------

void CVor17Form::OnOtherHint(CVorView*, int, const Hint& hint) {
  const auto* history = std::get_if<CVorDocHstHint>(&hint);
  // Bank, company and other hints are not handled here; only history hints from outside this
  // window's own dialogs go on.
  if (!history || history->sender == kDetailSender || history->sender == kCategoriesSender) return;
  if (!isRecordShown()) return;
  const CompanyRecord& company = shownRecord().as<CompanyRecord>();
  // The comparison is bounded by the field's size because a full-length name may have no
  // terminator. A payment to another company leaves this window as it is.
  if (std::strncmp(history->payeeName, company.name, sizeof company.name) == 0) ReloadShown();
}
