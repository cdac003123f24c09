// CVor23Dialog, Select Bills To Pay - Show Categories: the split of one payment.
#include "paying/pay_bill_categories.h"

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

#include "masters/form_layout.h"
#include "paying/pay_bill_changes_ids.h"
#include "masters/category_windows.h"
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
#include "shell/settings.h"

namespace {

namespace ids = vor::pay_bill_categories;


}  // namespace

// Builds the split editor over its own copy of the bill. The rows are filled from bill_.splits,
// Compute turns what the user enters into row.computed, and Change writes those amounts to the
// invoice file. payment_ serves both as the base for percentages and as the sum the rows must
// reach. Nothing is written before Change, so leaving through reject drops the edits.
CVor23Dialog::CVor23Dialog(CVorDoc& document, const InvoiceRecord& bill, Amount payment,
                           QWidget* parent)
    : QDialog(parent), document_(document), bill_(bill), payment_(payment) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTextTitle));

  auto* menu = new QMenuBar(this);
  auto* edit = menu->addMenu(LoadText(ids::kTextEditMenu));
  QAction* clear = edit->addAction(LoadText(ids::kTextClearFields));
  clear->setObjectName(vor::CommandName(ids::kClearFieldsCommand));
  clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(clear, &QAction::triggered, this, &CVor23Dialog::ClearFields);
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this,
          [this] { vor::HelpWindow::Show(this, vor::window::HelpTopic(ids::kTemplate)); });

  const QString paymentText = LoadText(ids::kTextPaymentLabel);
  const QString enteredText = LoadText(ids::kTextEnteredLabel);
  QLineEdit* paymentShown = vor::form::MakeDisplay(this, ids::kPayment, paymentText, true);
  paymentShown->setText(FormatAmount(payment_));
  entered_ = vor::form::MakeDisplay(this, ids::kEntered, enteredText, true);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(paymentText, this));
  top->addWidget(paymentShown);
  top->addWidget(new QLabel(enteredText, this));
  top->addWidget(entered_);

  const QStringList names = ChargeableCategoryNames();
  const QString categoryHeading = LoadText(ids::kTextCategoryHeading);
  const QString amountHeading = LoadText(ids::kTextAmountHeading);
  const QString percentHeading = LoadText(ids::kTextPercentHeading);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(categoryHeading, this), 0, 0);
  grid->addWidget(new QLabel(amountHeading, this), 0, 1);
  grid->addWidget(new QLabel(percentHeading, this), 0, 2);
  Amount total = 0;
  for (int r = 0; r < ids::kRows; ++r) {
    Row& row = rows_[static_cast<size_t>(r)];
    const QString rowName = LoadText(ids::kTextRowName).arg(r + 1);
    row.category = vor::Named(new QComboBox(this), ids::kFirstCategory + r,
                              categoryHeading + QLatin1Char(' ') + rowName);
    row.category->addItems(names);
    // Adding items to an empty combo box selects the first one, which Compute would take as a
    // chosen category. Index -1 marks the row as unused.
    row.category->setCurrentIndex(-1);
    row.amount =
        vor::form::MakeEdit(this, ids::kFirstAmount + r, amountHeading + QLatin1Char(' ') + rowName,
                            ids::kAmountLength);
    row.amount->setAlignment(Qt::AlignRight);
    row.percent =
        vor::form::MakeEdit(this, ids::kFirstPercent + r,
                            percentHeading + QLatin1Char(' ') + rowName, ids::kPercentLength);
    row.percent->setAlignment(Qt::AlignRight);
    grid->addWidget(row.category, r + 1, 0);
    grid->addWidget(row.amount, r + 1, 1);
    grid->addWidget(row.percent, r + 1, 2);
    // The first row gets no box, because a ticked box takes what the rows above leave of the
    // payment. row.rest must therefore be tested for null before use. The ids start with the
    // second row: r = 1 gets kFirstRest.
    if (r > 0) {
      const QString rest = LoadText(ids::kTextRestBox);
      row.rest = vor::Named(new QCheckBox(rest, this), ids::kFirstRest + r - 1,
                            vor::Plain(rest) + QLatin1Char(' ') + rowName);
      grid->addWidget(row.rest, r + 1, 3);
      connect(row.rest, &QCheckBox::clicked, this, [this] { changed_ = true; });
    }
    // These signals, like clicked above, follow the user's actions and not setCurrentIndex,
    // setText or setChecked. Filling the rows here or rewriting them in Compute therefore leaves
    // changed_ alone.
    connect(row.category, &QComboBox::activated, this, [this](int) { changed_ = true; });
    connect(row.amount, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    connect(row.percent, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    // Row r shows slot r, so bill_.splits needs at least kRows entries. A slot with a zero amount
    // counts as unused and its row stays blank.
    const CategorySplit& slot = bill_.splits[r];
    if (!AmountIsZero(slot.splitAmount)) {
      const QString name = FromRecordText(slot.splitCategory);
      // A stored category missing from the offered names is added to this row's list. Without that
      // the index would be -1 and Compute would empty the row, amount included.
      if (row.category->findText(name) < 0) row.category->addItem(name);
      row.category->setCurrentIndex(row.category->findText(name));
      row.amount->setText(FormatAmount(slot.splitAmount));
      total = RoundToCent(total + slot.splitAmount);
    }
  }
  entered_->setText(FormatAmount(total));

  const QString cancelText = LoadText(vor::text::kButtonCancel);
  const QString changeText = LoadText(ids::kTextChangeButton);
  const QString computeText = LoadText(ids::kTextComputeButton);
  auto* cancel = vor::Named(new QPushButton(cancelText, this), ids::kCancel, cancelText);
  auto* change =
      vor::Named(new QPushButton(changeText, this), ids::kChange, vor::Plain(changeText));
  auto* compute =
      vor::Named(new QPushButton(computeText, this), ids::kCompute, vor::Plain(computeText));
  change->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, &CVor23Dialog::reject);
  connect(change, &QPushButton::clicked, this, &CVor23Dialog::Change);
  connect(compute, &QPushButton::clicked, this, [this] { (void)Compute(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(change);
  buttons->addWidget(compute);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(top);
  layout->addLayout(grid);
  layout->addLayout(buttons);
}

CVor23Dialog::~CVor23Dialog() = default;

// Works in two passes, so that no amount is calculated until every row's text is accepted. On
// false a message has been shown and the focus is on the failing field, but row.computed may still
// hold results of an earlier run, so a caller must test the result before using them.
bool CVor23Dialog::Compute() {
  for (Row& row : rows_) {
    // A row without a category is emptied even when an amount was typed. computed is zeroed too,
    // because Change sums all rows. An empty name is also set to index -1, so later loops need to
    // test only the index.
    if (row.category->currentIndex() < 0 || row.category->currentText().isEmpty()) {
      row.category->setCurrentIndex(-1);
      row.amount->clear();
      row.percent->clear();
      if (row.rest) row.rest->setChecked(false);
      row.computed = 0;
      continue;
    }
    if (!row.amount->text().trimmed().isEmpty()) {
      double amount = 0;
      if (!ParseAmount(row.amount->text(), &amount)) {
        InputErrorMessage(this, ids::kBadAmountText);
        row.amount->setFocus();
        row.amount->selectAll();
        return false;
      }
    }
    if (!row.percent->text().trimmed().isEmpty()) {
      float percent = 0;
      if (!ParsePercent(row.percent->text(), &percent) || percent > 100.0f) {
        InputErrorMessage(this, ids::kBadPercentText);
        row.percent->setFocus();
        row.percent->selectAll();
        return false;
      }
    }
  }
  Amount total = 0;
  // Rows must be taken from top to bottom, as total holds only the rows above the current one. For
  // a payment of 100.00, a typed 30.00, then 25 percent, then a ticked box give 30.00, 25.00 and
  // 45.00.
  for (Row& row : rows_) {
    if (row.category->currentIndex() < 0) continue;
    float percent = 0;
    const bool hasPercent =
        !row.percent->text().trimmed().isEmpty() && ParsePercent(row.percent->text(), &percent);
    // A ticked box wins over a percentage, and a percentage over a typed amount. The box also
    // absorbs rounding: three rows of 33.33 percent of 100.00 make 99.99, which Change refuses,
    // while a ticked third row gets 33.34.
    if (row.rest && row.rest->isChecked()) {
      row.computed = RoundToCent(payment_ - total);
      row.percent->clear();
    } else if (hasPercent && percent != 0.0f) {
      row.computed = RoundToCent(static_cast<double>(percent) * 0.01 * payment_);
      row.percent->setText(QString::asprintf("%-.2f", static_cast<double>(percent)));
    } else {
      // A percentage of 0 also ends up here and counts as none. The first pass has accepted the
      // text, so the parse result can be ignored; a blank amount gives 0.
      double amount = 0;
      if (!row.amount->text().trimmed().isEmpty()) (void)ParseAmount(row.amount->text(), &amount);
      row.computed = RoundToCent(amount);
    }
    // The result replaces the typed amount, but a percentage or tick stays and is applied again at
    // the next run.
    row.amount->setText(FormatAmount(row.computed));
    total = RoundToCent(total + row.computed);
  }
  entered_->setText(FormatAmount(total));
  return true;
}

void CVor23Dialog::Change() {
  // The fields may have been edited since the last run, so the amounts are worked out again before
  // they are compared with the payment.
  if (!Compute()) return;
  Amount total = 0;
  for (const Row& row : rows_) total = RoundToCent(total + row.computed);
  if (!AmountsEqual(total, payment_)) {
    InputErrorMessage(this, ids::kUnbalancedText);
    rows_[0].amount->setFocus();
    return;
  }
  // The copy tells READINV which invoice to read. The record read then supplies the fields this
  // dialog does not edit, so the update writes them back as the file has them.
  InvoiceRecord stored = bill_;
  const QString key = vor::paying::BillKeyText(bill_);
  if (READINV(&stored, 1) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kInvoiceFileError, &key);
    GeneralErrorMessage(this, ids::kNotUpdatedText, vor::MessageButtons::Ok);
    return;
  }
  // A different count means the invoice was saved elsewhere after bill_ was loaded. The record is
  // unlocked before the messages, so it is not held while they are read. bill_ keeps its old
  // count, so pressing the button again is refused too.
  if (stored.changeCount != bill_.changeCount) {
    (void)UNLOCKINV(&stored);
    FileErrorMessage(this, vor::text::kFileUpdateConcurrencyError, vor::text::kInvoiceFileError,
                     &key);
    GeneralErrorMessage(this, ids::kNotUpdatedText, vor::MessageButtons::Ok);
    return;
  }
  // All slots are cleared first; otherwise, going from three categories to two would leave the
  // third one in the record.
  std::memset(stored.splits, 0, sizeof stored.splits);
  int slot = 0;
  for (const Row& row : rows_) {
    // Used rows are packed without gaps: if only rows 1 and 3 have amounts, they go to slots 0 and
    // 1. slot never passes the row's own index.
    if (row.category->currentIndex() < 0 || AmountIsZero(row.computed)) continue;
    ToRecordText(row.category->currentText(), stored.splits[slot].splitCategory);
    stored.splits[slot].splitAmount = row.computed;
    ++slot;
  }
  // The raised count makes any window still holding the old one fail the comparison above.
  stored.changeCount = static_cast<int16_t>(stored.changeCount + 1);
  if (UPDATEINV(&stored, 1) != 0) {
    (void)UNLOCKINV(&stored);
    FileErrorMessage(this, vor::text::kFileUpdateError, vor::text::kInvoiceFileError, &key);
    GeneralErrorMessage(this, ids::kNotUpdatedText, vor::MessageButtons::Ok);
    return;
  }
  // Replaced only after the update succeeded, so a failed save leaves bill_ as loaded. The hint
  // below is built from it.
  bill_ = stored;
  CVorDocInvHint hint;
  hint.sender = ids::kSender;
  std::memcpy(hint.companyName, bill_.companyName, sizeof hint.companyName);
  hint.dueDate = bill_.dueDate;
  hint.sequence = bill_.sequence;
  document_.Broadcast(nullptr, vor::hint::kChanged, hint);
  // Closes without passing through reject, so the question about unsaved changes is not asked.
  QDialog::accept();
}

// Empties the rows on screen only; the stored splits stay until Change. changed_ is set by hand
// because these setters do not trigger the signals that set it.
void CVor23Dialog::ClearFields() {
  for (Row& row : rows_) {
    row.category->setCurrentIndex(-1);
    row.amount->clear();
    row.percent->clear();
    if (row.rest) row.rest->setChecked(false);
    row.computed = 0;
  }
  entered_->setText(FormatAmount(0));
  changed_ = true;
}

// Escape and closing the window come here as well as the Cancel button. Once something was edited,
// any answer but Yes keeps the dialog open.
void CVor23Dialog::reject() {
  if (changed_ &&
      ConfirmMessage(this, ids::kChangedText, vor::MessageButtons::YesNo) != vor::kAnswerYes) {
    return;
  }
  QDialog::reject();
}
