// CVor19Dialog: a payment's split, read-only.
#include "bills/payment_categories.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "bills/payment_detail_ids.h"
#include "masters/form_layout.h"
#include "resources/command_ids.h"
#include "resources/commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/help_window.h"
#include "shell/record_text.h"

namespace {

namespace ids = vor::payment_categories;

// Shows how a payment was split over up to four categories, for reading only. The constructor does
// the work: it builds a help menu, the amount paid and four rows of name and share, each field
// made by Display, and copies the texts out of the history record, which is not kept afterwards.
// The one button closes the dialog by reject, as does Escape, so there is no accepted result to
// act on.
QLineEdit* Display(QWidget* parent, int id, const QString& name, bool number) {
  auto* edit = vor::form::Named(new QLineEdit(parent), id, name);
  vor::form::ShowAsDisplay(edit);
  if (number) edit->setAlignment(Qt::AlignRight);
  return edit;
}

}  // namespace

CVor19Dialog::CVor19Dialog(const HistoryRecord& item, QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTextTitle, "Display Payments - Show Categories"));

  auto* menu = new QMenuBar(this);
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  // F1 is a shortcut of the menu's action, so key and menu entry both end in ShowHelp.
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this, &CVor19Dialog::ShowHelp);

  auto* grid = new QGridLayout;
  const QString amountText = LoadText(ids::kTextAmountPaid, "Amount Paid");
  QLineEdit* amount = Display(this, ids::kAmountPaid, amountText, true);
  amount->setText(FormatAmount(item.amount));
  grid->addWidget(vor::form::BuddyLabel(amountText, amount, this), 0, 0);
  grid->addWidget(amount, 0, 1);
  const QString categoryText = LoadText(ids::kTextCategory, "Category");
  const QString shareText = LoadText(ids::kTextAmount, "Amount");
  grid->addWidget(new QLabel(categoryText, this), 1, 0);
  grid->addWidget(new QLabel(shareText, this), 1, 1);
  // The slot number gives control ids, spoken numbers and grid row. Slot 0 becomes "Category 1"
  // and "Amount 1" in row 2, below the amount paid in row 0 and the headings in row 1; slot 3 ends
  // in row 5.
  for (int slot = 0; slot < 4; ++slot) {
    const CategorySplit& split = item.splits[slot];
    const QString number = QString::number(slot + 1);
    QLineEdit* name =
        Display(this, ids::kFirstName + slot, categoryText + QLatin1Char(' ') + number, false);
    // Room for about 31 average characters plus a small margin; longer text in wide letters still
    // scrolls inside the field.
    name->setMinimumWidth(name->fontMetrics().averageCharWidth() * 31 + 12);
    QLineEdit* share =
        Display(this, ids::kFirstAmount + slot, shareText + QLatin1Char(' ') + number, true);
    // A slot without an amount is empty, whatever name it still holds.
    if (!AmountIsZero(split.splitAmount)) {
      name->setText(FromRecordText(split.splitCategory));
      share->setText(FormatAmount(split.splitAmount));
    }
    grid->addWidget(name, slot + 2, 0);
    grid->addWidget(share, slot + 2, 1);
  }

  const QString cancelText = LoadText(vor::text::kButtonCancel);
  auto* cancel = vor::form::Named(new QPushButton(cancelText, this), 2, cancelText);
  cancel->setDefault(true);
  auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
  // The reject role makes the box send rejected on a click, which the connection below turns into
  // closing the dialog.
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &CVor19Dialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  cancel->setFocus();
}

// The topic is derived from the template number, the same one that names the dialog.
void CVor19Dialog::ShowHelp() {
  vor::HelpWindow::Show(this, vor::window::HelpTopic(ids::kTemplate));
}
