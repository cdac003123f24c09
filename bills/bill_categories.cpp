// CVor16Dialog, Display Bills - Show Categories: the split of one unpaid bill over up to four
// categories. The store change itself (ChangeSplit) is in bill_detail.cpp with the bill's other
// changes.
#include "bills/bill_categories.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "bills/bill_categories_ids.h"
#include "masters/category_windows.h"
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
#include "shell/settings.h"

namespace {

namespace ids = vor::bill_categories;


// Copies the bytes of the stored amount into a local double, so the read does not depend on how
// the field is aligned in the record.
double SlotAmount(const CategorySplit& slot) {
  double amount = 0;
  std::memcpy(&amount, &slot.splitAmount, sizeof amount);
  return amount;
}

}  // namespace

// Two flags come from the bill's selectionRound, given the right to enter bills. Round 0 sets
// both; a negative round sets canChange_ only, so the buttons work but edits are not tracked for
// the question on closing; a positive round sets neither. The dialog edits its own copy of the
// bill, and document must outlive it.
CVor16Dialog::CVor16Dialog(CVorDoc& document, const InvoiceRecord& bill, Mode mode, QWidget* owner)
    : QDialog(owner), document_(document), bill_(bill), mode_(mode) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTextTitle));
  canChange_ = document_.CanUpdate(vor::right::kEnterBills) && bill_.selectionRound <= 0;
  changeable_ = canChange_ && bill_.selectionRound == 0;

  auto* menu = new QMenuBar(this);
  auto* edit = menu->addMenu(LoadText(vor::text::kRecordMenuEdit));
  clearAction_ = edit->addAction(LoadText(vor::text::kRecordMenuClearFields));
  clearAction_->setObjectName(vor::CommandName(vor::command::kClearFields));
  clearAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(clearAction_, &QAction::triggered, this, &CVor16Dialog::ClearFields);
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, &CVor16Dialog::ShowHelp);

  QLabel* amountDueLabel = nullptr;
  amountDue_ = vor::form::MakeLabelledEdit(this, ids::kAmountDue,
                                           LoadText(ids::kTextAmountDueLabel), 0, &amountDueLabel);
  vor::form::ShowAsDisplay(amountDue_);
  // The two totals are for display: they can be clicked into, for instance to select the text, but
  // Tab passes over them.
  amountDue_->setFocusPolicy(Qt::ClickFocus);
  QLabel* enteredLabel = nullptr;
  entered_ = vor::form::MakeLabelledEdit(this, ids::kEntered, LoadText(ids::kTextEnteredLabel), 0,
                                         &enteredLabel);
  vor::form::ShowAsDisplay(entered_);
  entered_->setFocusPolicy(Qt::ClickFocus);

  const QStringList names = ChargeableCategoryNames();
  auto* grid = new QGridLayout;
  const QString categoryHeading = LoadText(ids::kTextCategoryHeading);
  const QString amountHeading = LoadText(ids::kTextAmountHeading);
  const QString percentHeading = LoadText(ids::kTextPercentHeading);
  grid->addWidget(new QLabel(categoryHeading, this), 0, 0);
  grid->addWidget(new QLabel(amountHeading, this), 0, 1);
  grid->addWidget(new QLabel(percentHeading, this), 0, 2);
  for (int r = 0; r < ids::kRows; ++r) {
    Row& row = rows_[static_cast<size_t>(r)];
    const QString rowName = LoadText(ids::kTextRowName).arg(r + 1);
    row.category = vor::Named(new QComboBox(this), ids::kFirstCategory + r,
                              categoryHeading + QLatin1Char(' ') + rowName);
    row.category->addItems(names);
    row.category->setCurrentIndex(-1);
    row.amount = vor::form::MakeEdit(this, ids::kFirstAmount + r,
                                     amountHeading + QLatin1Char(' ') + rowName, ids::kAmountLimit);
    row.amount->setAlignment(Qt::AlignRight);
    row.percent =
        vor::form::MakeEdit(this, ids::kFirstPercent + r,
                            percentHeading + QLatin1Char(' ') + rowName, ids::kPercentLimit);
    row.percent->setAlignment(Qt::AlignRight);
    grid->addWidget(row.category, r + 1, 0);
    grid->addWidget(row.amount, r + 1, 1);
    grid->addWidget(row.percent, r + 1, 2);
    // The first row has no rest box, because a rest is what the rows above leave over. Its
    // row.rest is therefore tested for null wherever the rows are walked, and the control ids are
    // shifted by one: row index 1 gets kFirstRest.
    if (r > 0) {
      const QString rest = LoadText(ids::kTextRestBox);
      row.rest = vor::Named(new QCheckBox(rest, this), ids::kFirstRest + r - 1,
                            vor::Plain(rest) + QLatin1Char(' ') + rowName);
      grid->addWidget(row.rest, r + 1, 3);
      connect(row.rest, &QCheckBox::clicked, this, &CVor16Dialog::MarkChanged);
    }
    // These signals come from the user's own edits; setText and setCurrentIndex do not send them.
    connect(row.category, &QComboBox::activated, this, &CVor16Dialog::MarkChanged);
    connect(row.amount, &QLineEdit::textEdited, this, &CVor16Dialog::MarkChanged);
    connect(row.percent, &QLineEdit::textEdited, this, &CVor16Dialog::MarkChanged);
  }

  auto* totals = new QHBoxLayout;
  totals->addWidget(amountDueLabel);
  totals->addWidget(amountDue_);
  totals->addWidget(enteredLabel);
  totals->addWidget(entered_);

  auto makeButton = [this](int id, const QString& text) {
    auto* button = vor::Named(new QPushButton(text, this), id, vor::Plain(text));
    // Keeps a button that has the focus from becoming the default one, so Enter in the dialog goes
    // to Change.
    button->setAutoDefault(false);
    return button;
  };
  change_ = makeButton(ids::kChange, LoadText(ids::kTextChangeButton));
  change_->setDefault(true);
  compute_ = makeButton(ids::kCompute, LoadText(ids::kTextComputeButton));
  auto* cancel = makeButton(ids::kCancel, LoadText(vor::text::kButtonCancel));
  connect(change_, &QPushButton::clicked, this, &CVor16Dialog::Change);
  connect(compute_, &QPushButton::clicked, this, &CVor16Dialog::Compute);
  connect(cancel, &QPushButton::clicked, this, &CVor16Dialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(change_);
  buttons->addWidget(compute_);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(totals);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  change_->setEnabled(canChange_);
  compute_->setEnabled(canChange_);
  clearAction_->setEnabled(canChange_);

  // While showing_ is set MarkChanged does nothing, so filling the fields does not count as an
  // edit.
  showing_ = true;
  amountDue_->setText(FormatAmount(bill_.amountDue));
  double total = 0;
  for (int r = 0; r < ids::kRows; ++r) {
    const CategorySplit& slot = bill_.splits[r];
    const double amount = SlotAmount(slot);
    total += amount;
    Row& row = rows_[static_cast<size_t>(r)];
    // An empty slot leaves its row blank. Percents are not filled in here; they appear once
    // Compute has run.
    if (!AmountIsZero(amount)) {
      row.amount->setText(FormatAmount(amount));
      // A category deleted since the bill was entered is no longer listed: no selection.
      row.category->setCurrentIndex(row.category->findText(
          FromRecordText(slot.splitCategory), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
  }
  entered_->setText(FormatAmount(total));
  showing_ = false;
  changed_ = false;
  rows_[0].category->setFocus();
}

CVor16Dialog::~CVor16Dialog() = default;

// The flag serves only the question in reject(). It stays off while the dialog fills its own
// fields and for bills whose edits are not tracked.
void CVor16Dialog::MarkChanged() {
  if (!showing_ && changeable_) changed_ = true;
}

void CVor16Dialog::ShowHelp() {
  vor::HelpWindow::Show(this, vor::window::HelpTopic(ids::kTemplate));
}

// Escape and the window's close box end up here as well as the Cancel button. Any answer but Yes
// keeps the dialog open with its edits.
void CVor16Dialog::reject() {
  if (changed_ && ConfirmMessage(this, ids::kChangedQuestionText, vor::MessageButtons::YesNo) !=
                      vor::kAnswerYes) {
    return;
  }
  QDialog::reject();
}

// Empties the fields only; bill_ and the store keep their split until Change succeeds.
void CVor16Dialog::ClearFields() {
  if (!canChange_) return;
  for (Row& row : rows_) {
    row.category->setCurrentIndex(-1);
    row.amount->clear();
    row.percent->clear();
    if (row.rest != nullptr) row.rest->setChecked(false);
  }
  rows_[0].category->setFocus();
  changed_ = false;
}

// Works in two passes: the first reads and checks the fields of each row, the second turns
// percents and rest boxes into amounts from top to bottom. It returns false after showing a
// message and focusing a field, and the outputs must not be used then. The arrays have four
// places, so ids::kRows must not exceed 4.
bool CVor16Dialog::ComputeRows(bool balanceCheck, std::array<double, 4>* amounts, double* total) {
  std::array<float, 4> percents{};
  std::array<bool, 4> rests{};
  for (int r = 0; r < ids::kRows; ++r) {
    Row& row = rows_[static_cast<size_t>(r)];
    double amount = 0;
    float percent = 0;
    // A row without a category counts as 0, whatever its fields hold. If a bill of 100.00 has
    // 60.00 on a listed category and 40.00 on a deleted one, the total is 60.00 and Change refuses
    // until a category is chosen for the second row.
    if (row.category->currentText().isEmpty()) {
      if (row.rest != nullptr) row.rest->setChecked(false);
    } else {
      if (!row.amount->text().trimmed().isEmpty()) {
        if (!vor::bills::ParseBillAmount(row.amount->text(), &amount)) {
          InputErrorMessage(this, ids::kAmountInvalidText);
          row.amount->setFocus();
          return false;
        }
        row.amount->setText(FormatAmount(amount));
      }
      if (!row.percent->text().trimmed().isEmpty()) {
        if (!ParsePercent(row.percent->text(), &percent)) {
          InputErrorMessage(this, ids::kPercentInvalidText);
          row.percent->setFocus();
          return false;
        }
        row.percent->setText(FormatPercent(percent));
      }
      rests[static_cast<size_t>(r)] = row.rest != nullptr && row.rest->isChecked();
    }
    (*amounts)[static_cast<size_t>(r)] = amount;
    percents[static_cast<size_t>(r)] = percent;
  }
  *total = 0;
  // The order matters, since a rest sees only the total of the rows above it. With 200.00 due, a
  // first row of 50.00, a second of 25 percent (50.00) and a third marked as rest, the rest is
  // 200.00 - 100.00 = 100.00.
  for (size_t r = 0; r < 4; ++r) {
    // The rest box wins over a percent, and a percent wins over a typed amount. A second rest
    // directly below the first gets 0, because the first already brought the total up to the
    // amount due.
    if (rests[r]) {
      (*amounts)[r] = bill_.amountDue - *total;
      percents[r] = 0;
    } else if (percents[r] != 0) {
      (*amounts)[r] = 0.01f * percents[r] * static_cast<float>(bill_.amountDue);
    }
    *total += (*amounts)[r];
  }
  // Only Change asks for this check; Compute skips it so that a split still being worked out can
  // be shown with its current total.
  if (balanceCheck && !AmountsEqual(*total, bill_.amountDue)) {
    InputErrorMessage(this, ids::kUnbalancedText);
    rows_[0].amount->setFocus();
    return false;
  }
  return true;
}

// Writes the results back into the rows under showing_, so they are not taken for edits. A row
// that came to zero loses its category.
void CVor16Dialog::ShowComputed(const std::array<double, 4>& amounts, double total) {
  showing_ = true;
  entered_->setText(FormatAmount(total));
  for (size_t r = 0; r < 4; ++r) {
    Row& row = rows_[r];
    row.amount->setText(FormatAmount(amounts[r]));
    double percent = 0;
    // The percent stays 0 for a bill with nothing due, which avoids dividing by zero.
    if (!AmountIsZero(bill_.amountDue)) percent = 100.0 * amounts[r] / bill_.amountDue;
    row.percent->setText(FormatPercent(static_cast<float>(percent)));
    if (AmountIsZero(amounts[r])) row.category->setCurrentIndex(-1);
  }
  showing_ = false;
}

// Shows the figures without touching bill_ or the store.
void CVor16Dialog::Compute() {
  if (!canChange_) return;
  std::array<double, 4> amounts{};
  double total = 0;
  if (!ComputeRows(false, &amounts, &total)) return;
  ShowComputed(amounts, total);
  rows_[0].category->setFocus();
}

// Checks the rows, packs the used ones into a new split and then either keeps it in bill_ or
// stores it, depending on mode_. The dialog closes only when that succeeded.
void CVor16Dialog::Change() {
  if (!canChange_) return;
  std::array<double, 4> amounts{};
  double total = 0;
  if (!ComputeRows(true, &amounts, &total)) return;
  // Zeroed first, so the slots not reached below stay empty. With only the first and third rows in
  // use, they go to slots 0 and 1, and slots 2 and 3 remain blank.
  CategorySplit splits[4] = {};
  int slot = 0;
  for (size_t r = 0; r < 4; ++r) {
    // A named row without an amount is dropped; the used slots come first.
    if (AmountIsZero(amounts[r]) || rows_[r].category->currentText().isEmpty()) continue;
    ToRecordText(rows_[r].category->currentText(), splits[slot].splitCategory);
    // Amounts worked out from percents can carry fractions of a cent until this point; what is
    // stored is rounded slot by slot.
    splits[slot].splitAmount = RoundToCent(amounts[r]);
    ++slot;
  }
  // In this mode the new split is left in bill_ alone: no store change and no hint.
  if (mode_ == Mode::kBalanceOnly) {
    std::memcpy(bill_.splits, splits, sizeof bill_.splits);
    changed_ = false;
    accept();
    return;
  }
  InvoiceRecord written{};
  // ChangeSplit gets the bill as it was along with the new split. On failure bill_ and changed_
  // stay as they are, so the user can try again and is still asked before closing with tracked
  // edits.
  const vor::bills::BillResult result = vor::bills::ChangeSplit(bill_, splits, &written);
  if (!result.ok()) {
    const QString key = result.key();
    FileErrorMessage(this, result.operationText(), result.fileText(), &key);
    GeneralErrorMessage(this, ids::kNotUpdatedText, vor::MessageButtons::Ok);
    return;
  }
  // Taken over before the hint is built, so that the company name, due date and sequence sent out
  // are those of the stored record.
  bill_ = written;
  CVorDocInvHint hint;
  hint.sender = ids::kSender;
  std::memcpy(hint.companyName, bill_.companyName, sizeof hint.companyName);
  hint.dueDate = bill_.dueDate;
  hint.sequence = bill_.sequence;
  document_.Broadcast(nullptr, vor::hint::kChanged, hint);
  changed_ = false;
  accept();
}
