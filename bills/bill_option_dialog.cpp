// The option dialogs' shared menu, changed flag and closing question.
#include "bills/bill_option_dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "resources/command_ids.h"
#include "resources/commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/help_window.h"
#include "shell/messages.h"

namespace vor::bills {

// Counts digits after the first point and refuses a third before ParseAmount sees the text:
// "12.50" goes on to it, "12.345" returns false with out untouched.
bool ParseBillAmount(const QString& text, double* out) {
  const int point = text.indexOf(QLatin1Char('.'));
  if (point >= 0) {
    int decimals = 0;
    for (int i = point + 1; i < text.size(); ++i) {
      // Other characters after the point are not counted here; ParseAmount judges them.
      if (text.at(i).isDigit()) ++decimals;
    }
    if (decimals > 2) return false;
  }
  return ParseAmount(text, out);
}

BillOptionDialog::BillOptionDialog(int templateNumber, int unsavedText, int helpTopic,
                                   QWidget* parent)
    : QDialog(parent), unsavedText_(unsavedText) {
  setObjectName(QStringLiteral("d%1").arg(templateNumber));
  setWindowTitle(LoadText(templateNumber));
  setModal(true);

  // The dialog's own menu ("VOR11MENU" for 1100): its two commands right on the bar.
  auto* menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("VOR%1MENU").arg(templateNumber / 100));
  QAction* clear = menuBar->addAction(vor::command::CommandWords(vor::command::kClearFields));
  clear->setObjectName(vor::CommandName(vor::command::kClearFields));
  connect(clear, &QAction::triggered, this, [this] { ClearFields(); });
  // The shortcuts sit on a second action, added to the dialog itself, that triggers the bar's
  // action, so key and menu run the same handler.
  auto* clearKey = new QAction(this);
  clearKey->setShortcuts(vor::command::CommandKeys(vor::command::kClearFields));
  connect(clearKey, &QAction::triggered, clear, &QAction::trigger);
  addAction(clearKey);
  QAction* stuck = menuBar->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  stuck->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  connect(stuck, &QAction::triggered, this,
          [this, helpTopic] { vor::HelpWindow::Show(this, helpTopic); });
  auto* helpKey = new QAction(this);
  helpKey->setShortcuts(vor::command::CommandKeys(vor::command::kHelpThisWindow));
  connect(helpKey, &QAction::triggered, stuck, &QAction::trigger);
  addAction(helpKey);

  layout_ = new QVBoxLayout(this);
  layout_->setMenuBar(menuBar);
}

// Creates the button on the first call and returns the same one afterwards, so it is connected
// only once; the dialog owns it as parent.
QPushButton* BillOptionDialog::okButton() {
  if (!ok_) {
    const QString text = LoadText(vor::text::kButtonOk, "OK");
    ok_ = vor::Named(new QPushButton(text, this), 1, text);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    // accept is virtual, so a derived dialog's override runs on this click.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  }
  return ok_;
}

QPushButton* BillOptionDialog::cancelButton() {
  if (!cancel_) {
    const QString text = LoadText(vor::text::kButtonCancel, "Cancel");
    cancel_ = vor::Named(new QPushButton(text, this), 2, text);
    // Without this, Cancel would become the default button when focused, and Return would press it
    // instead of OK.
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  }
  return cancel_;
}

void BillOptionDialog::Watch(QLineEdit* edit) {
  // textEdited reports typing but not setText, so values filled in by code do not count as
  // changes.
  connect(edit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
}

void BillOptionDialog::Watch(QAbstractButton* button) {
  connect(button, &QAbstractButton::clicked, this, [this] { MarkChanged(); });
}

void BillOptionDialog::Watch(QComboBox* combo) {
  // activated fires on the user's choice, even of the entry already shown, but not when code sets
  // the index.
  connect(combo, &QComboBox::activated, this, [this] { MarkChanged(); });
}

void BillOptionDialog::ClearFields() {
  ClearInputs();
  // Reset after ClearInputs, so a mark made while clearing does not survive.
  changed_ = false;
}

// Cancel, Escape and the window's close button all arrive here; answering No keeps the dialog open
// with its input.
void BillOptionDialog::reject() {
  if (changed_ &&
      ConfirmMessage(this, unsavedText_, vor::MessageButtons::YesNo) == vor::kAnswerNo) {
    return;
  }
  // Result 2 is neither Accepted (1) nor Rejected (0), so finished is emitted but rejected is not;
  // callers must not test for Rejected.
  done(2);
}

}  // namespace vor::bills
