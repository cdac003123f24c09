// The OK and Cancel row of the modal dialogs.
#include "shell/dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"

// Puts two push buttons in a button box and lets the roles they hold there, rather than their own
// clicks, decide whether the dialog is accepted or rejected.
QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog, QPushButton** ok, QPushButton** cancel) {
  const QString okText = LoadText(vor::text::kButtonOk, "OK");
  const QString cancelText = LoadText(vor::text::kButtonCancel, "Cancel");
  auto* okButton = vor::Named(new QPushButton(okText, dialog), 1, okText);
  auto* cancelButton = vor::Named(new QPushButton(cancelText, dialog), 2, cancelText);
  okButton->setDefault(true);
  auto* buttons = new QDialogButtonBox(Qt::Horizontal, dialog);
  // The role makes the box emit accepted or rejected when its button is clicked, which the
  // connections below depend on. The box also becomes the owner of the button and places it in the
  // platform's order.
  buttons->addButton(okButton, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancelButton, QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  if (ok != nullptr) *ok = okButton;
  if (cancel != nullptr) *cancel = cancelButton;
  return buttons;
}
