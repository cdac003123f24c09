// The split dialogs and their computation.
#include "bills/split_categories.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstring>

#include "bills/bill_entry_ids.h"
#include "masters/form_layout.h"
#include "postings/amounts.h"
#include "resources/command_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/messages.h"
#include "shell/record_text.h"

namespace vor::bills {
namespace {

namespace ids = vor::split_categories;

// Divides an amount over up to four categories, by typed amounts, percentages or whatever is left,
// and stores the result only when it adds up to the total. ReadRows turns the controls into rows,
// ComputeSplit fills in the amounts and SplitBalances judges the sum to the cent. Compute shows
// that result and goes no further, while accept repeats the reading and computing and then has
// StoreSplits write to the caller's record. The dialog holds a reference to the caller's split
// array, so that array must outlive it, and it stays untouched until a balanced split is accepted.
QString TwelveTwo(Amount amount) {
  char text[64];
  std::snprintf(text, sizeof text, "%12.2f", amount);
  return QString::fromLatin1(text);
}

}  // namespace

// Works from top to bottom, so a row marked as rest takes what the rows above it leave. With
// 100.00 due, 30.00 typed in the first row, 25 percent in the second and rest in the third, the
// amounts become 30.00, 25.00 and 45.00. Rest wins over a percentage, and a percentage wins over a
// typed amount.
Amount ComputeSplit(SplitRows& rows, Amount amountDue) {
  Amount total = 0;
  for (SplitRow& row : rows) {
    if (row.rest) {
      row.amount = amountDue - total;
      // Clears a percentage typed beside the rest mark, so the row shows only the rule that was
      // used.
      row.percent = 0;
    } else if (row.percent != 0) {
      // The percent is applied in single precision, as the split has always been figured.
      row.amount = 0.01f * row.percent * amountDue;
    }
    total += row.amount;
  }
  return total;
}

// Compares the two amounts as text with two decimals, so differences that vanish at that precision
// do not matter: 99.996 and 100.00 both print as 100.00 and balance, while 99.99 does not.
bool SplitBalances(Amount total, Amount amountDue) {
  return TwelveTwo(total) == TwelveTwo(amountDue);
}

// Packs the used rows into the first slots, rounding each to the cent; rows without a category or
// amount leave no gap. The sum of the unrounded amounts is kept to decide whether the last slot
// may be corrected.
void StoreSplits(const SplitRows& rows, Amount amountDue, CategorySplit (&splits)[4]) {
  // Clears what an earlier split left behind, so unused slots end up with an empty name and a zero
  // amount.
  std::memset(splits, 0, sizeof splits);
  int slot = 0;
  Amount unrounded = 0;
  for (const SplitRow& row : rows) {
    if (row.category.isEmpty() || vor::postings::AmountIsZero(row.amount)) continue;
    ToRecordText(row.category, splits[slot].splitCategory);
    splits[slot].splitAmount = vor::postings::RoundToCent(row.amount);
    unrounded += row.amount;
    ++slot;
  }
  // With no slot filled there is no last slot to correct, and rows that do not balance keep their
  // rounded amounts instead of having the difference hidden in the last one.
  if (slot == 0 || !SplitBalances(unrounded, amountDue)) return;
  // Rows that balance before rounding may miss by a cent after it: the last slot takes it.
  Amount others = 0;
  for (int i = 0; i < slot - 1; ++i) {
    others = vor::postings::AddCents(others, splits[i].splitAmount);
  }
  // With 10.01 due and two rows of 50 percent, each row is about 5.005. If the first is stored as
  // 5.01, the last becomes 10.01 less 5.01, which is 5.00, and the slots add up exactly. A single
  // slot simply takes the whole amount due.
  splits[slot - 1].splitAmount = vor::postings::AddCents(amountDue, -others);
}

// Hands the bill's own split array to the base dialog, so accepting writes straight into the bill.
// It asks for no stored split to be shown, so the rows start empty even if the bill already has
// one.
CVor11Dialog::CVor11Dialog(InvoiceRecord& bill, const QStringList& categories, QWidget* parent)
    : SplitCategoriesDialog(ids::kTemplate, LoadText(ids::kTextAmountDueLabel, "Amount Due"),
                            bill.amountDue, bill.splits, categories, false, parent) {}

SplitCategoriesDialog::SplitCategoriesDialog(int templateNumber, const QString& totalLabel,
                                             Amount total, CategorySplit (&splits)[4],
                                             const QStringList& categories, bool showSplit,
                                             QWidget* parent)
    : BillOptionDialog(templateNumber, ids::kTextUnsaved, vor::window::HelpTopic(templateNumber),
                       parent),
      total_(total),
      splits_(splits) {
  using vor::form::Named;
  using vor::form::Plain;
  // Each control keeps its offset from the template number, as 1100's controls have.
  const int base = templateNumber - ids::kTemplate;
  const QString amountDueText = totalLabel;
  const QString enteredText = LoadText(ids::kTextEnteredLabel, "Entered");
  auto* amountDue = vor::form::MakeDisplay(this, base + ids::kAmountDue, amountDueText, true);
  amountDue->setText(FormatAmount(total_));
  entered_ = vor::form::MakeDisplay(this, base + ids::kEntered, enteredText, true);
  entered_->setText(FormatAmount(0));

  const QString categoryHeading = LoadText(ids::kTextCategoryHeading, "Category");
  const QString amountHeading = LoadText(ids::kTextAmountHeading, "Amount");
  const QString percentHeading = LoadText(ids::kTextPercentHeading, "Percent");
  const QString restHeading = LoadText(ids::kTextRestHeading, "Rest");
  const QString rowName = LoadText(ids::kTextRowName, "%1 %2");

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(categoryHeading, this), 0, 0);
  grid->addWidget(new QLabel(amountHeading, this), 0, 1);
  grid->addWidget(new QLabel(percentHeading, this), 0, 2);
  grid->addWidget(new QLabel(restHeading, this), 0, 3);
  for (int row = 0; row < ids::kRows; ++row) {
    const QString number = QString::number(row + 1);
    category_[row] = Named(new QComboBox(this), base + ids::kFirstCategory + row,
                           rowName.arg(categoryHeading, number));
    category_[row]->addItems(categories);
    // A combo box selects its first entry when it is filled; clearing the selection makes the row
    // count as unused until the user picks a category.
    category_[row]->setCurrentIndex(-1);
    category_[row]->setMinimumWidth(category_[row]->fontMetrics().averageCharWidth() * 31 + 40);
    amount_[row] = vor::form::MakeEdit(this, base + ids::kFirstAmount + row,
                                       rowName.arg(amountHeading, number), ids::kAmountLimit);
    amount_[row]->setAlignment(Qt::AlignRight);
    percent_[row] = vor::form::MakeEdit(this, base + ids::kFirstPercent + row,
                                        rowName.arg(percentHeading, number), ids::kPercentLimit);
    percent_[row]->setAlignment(Qt::AlignRight);
    Watch(amount_[row]);
    Watch(percent_[row]);
    grid->addWidget(category_[row], row + 1, 0);
    grid->addWidget(amount_[row], row + 1, 1);
    grid->addWidget(percent_[row], row + 1, 2);
    // The first row has no rest box, since nothing above it has been allotted yet. rest_[0]
    // therefore stays null, and code that uses the array must test for that.
    if (row > 0) {
      rest_[row] = Named(new QCheckBox(this), base + ids::kFirstRest + row,
                         rowName.arg(restHeading, number));
      Watch(rest_[row]);
      grid->addWidget(rest_[row], row + 1, 3, Qt::AlignCenter);
    }
  }

  auto* totals = new QGridLayout;
  totals->addWidget(vor::form::BuddyLabel(amountDueText, amountDue, this), 0, 0);
  totals->addWidget(amountDue, 0, 1);
  totals->addWidget(vor::form::BuddyLabel(enteredText, entered_, this), 1, 0);
  totals->addWidget(entered_, 1, 1);
  totals->setColumnStretch(2, 1);

  const QString computeText = LoadText(ids::kTextComputeButton, "Co&mpute");
  auto* compute =
      Named(new QPushButton(computeText, this), base + ids::kCompute, Plain(computeText));
  // Keeps Enter from pressing Compute as an automatic default button.
  compute->setAutoDefault(false);
  connect(compute, &QPushButton::clicked, this, [this] { Compute(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton());
  buttons->addWidget(cancelButton());
  buttons->addWidget(compute);

  mainLayout()->addLayout(totals);
  mainLayout()->addLayout(grid);
  mainLayout()->addLayout(buttons);
  // Must come after the rows are built, as it writes to their controls and replaces the zero in
  // Entered.
  if (showSplit) ShowSplit();
  category_[0]->setFocus();
}

void SplitCategoriesDialog::ShowSplit() {
  Amount sum = 0;
  int row = 0;
  for (const CategorySplit& split : splits_) {
    // Empty slots are passed over without using up a row, so the stored categories appear together
    // at the top.
    if (vor::postings::AmountIsZero(split.splitAmount)) continue;
    const QString name = FromRecordText(split.splitCategory);
    int index = category_[row]->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
      // A category that left the lists since the split was stored still shows as stored.
      category_[row]->addItem(name);
      index = category_[row]->count() - 1;
    }
    category_[row]->setCurrentIndex(index);
    amount_[row]->setText(FormatAmount(split.splitAmount));
    // Summed in whole cents, so Entered shows the exact total of the stored amounts.
    sum = vor::postings::AddCents(sum, split.splitAmount);
    ++row;
  }
  entered_->setText(FormatAmount(sum));
}

// Returns false after a message, with the focus on the field that could not be read; the callers
// then stop. Rows before the faulty one have already had their text rewritten in standard form.
bool SplitCategoriesDialog::ReadRows(SplitRows* rows) {
  for (int row = 0; row < ids::kRows; ++row) {
    SplitRow& read = (*rows)[row];
    // Resetting first means a row without a category counts as zero, whatever is typed in its
    // other fields.
    read = SplitRow{};
    if (category_[row]->currentIndex() < 0) continue;
    read.category = category_[row]->currentText();
    read.rest = rest_[row] && rest_[row]->isChecked();
    const QString amountText = amount_[row]->text();
    if (!amountText.isEmpty()) {
      double amount = 0;
      if (!ParseBillAmount(amountText, &amount)) {
        InputErrorMessage(this, ids::kTextAmountInvalid);
        amount_[row]->setFocus();
        return false;
      }
      read.amount = amount;
    }
    const QString percentText = percent_[row]->text();
    if (!percentText.isEmpty()) {
      float percent = 0;
      if (!ParsePercent(percentText, &percent)) {
        InputErrorMessage(this, ids::kTextPercentInvalid);
        percent_[row]->setFocus();
        return false;
      }
      read.percent = percent;
    }
    amount_[row]->setText(FormatAmount(read.amount));
    percent_[row]->setText(FormatPercent(read.percent));
  }
  return true;
}

// Writes the rows back in full, so amounts typed in a row without a category are replaced by zero
// and its rest box is unchecked.
void SplitCategoriesDialog::ShowRows(const SplitRows& rows, Amount total) {
  entered_->setText(FormatAmount(total));
  for (int row = 0; row < ids::kRows; ++row) {
    amount_[row]->setText(FormatAmount(rows[row].amount));
    percent_[row]->setText(FormatPercent(rows[row].percent));
    if (rest_[row]) rest_[row]->setChecked(rows[row].rest);
  }
}

// Shows the result without storing it or requiring it to balance. Percentages and rest marks stay
// in place, so pressing it again after changing an amount works the split out afresh.
void SplitCategoriesDialog::Compute() {
  SplitRows rows;
  if (!ReadRows(&rows)) return;
  const Amount total = ComputeSplit(rows, total_);
  ShowRows(rows, total);
  category_[1]->setFocus();
}

void SplitCategoriesDialog::accept() {
  SplitRows rows;
  if (!ReadRows(&rows)) return;
  // Computed again here because the user may have changed fields since the last Compute, or never
  // pressed it.
  const Amount total = ComputeSplit(rows, total_);
  // An unbalanced split keeps the dialog open and leaves the caller's record unchanged.
  if (!SplitBalances(total, total_)) {
    InputErrorMessage(this, ids::kTextDoesNotBalance);
    amount_[0]->setFocus();
    return;
  }
  StoreSplits(rows, total_, splits_);
  // Closes with 1, the value of QDialog::Accepted.
  done(1);
}

// Removing the category is what takes a row out of the split, because ReadRows skips rows with no
// selection.
void SplitCategoriesDialog::ClearInputs() {
  for (int row = 0; row < ids::kRows; ++row) {
    category_[row]->setCurrentIndex(-1);
    amount_[row]->clear();
    percent_[row]->clear();
    if (rest_[row]) rest_[row]->setChecked(false);
  }
  category_[0]->setFocus();
}

}  // namespace vor::bills
