// The OK and Cancel row that the program's modal dialogs share.
#ifndef ORVANA_SHELL_DIALOG_BUTTONS_H
#define ORVANA_SHELL_DIALOG_BUTTONS_H

class QDialog;
class QDialogButtonBox;
class QPushButton;

// OK ("c1", the default button) and Cancel ("c2") in one row under the dialog's fields, named by
// their texts for assistive technology and wired to the dialog's accept and reject. *ok and
// *cancel receive the buttons when not null.
QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog, QPushButton** ok = nullptr,
                                      QPushButton** cancel = nullptr);

#endif  // ORVANA_SHELL_DIALOG_BUTTONS_H
