// The pieces the master-file windows build their forms from: named controls, labels that lead to
// their fields, entry fields, read-only displays, and the capitals rule of typed keys.
#ifndef ORVANA_MASTERS_FORM_LAYOUT_H
#define ORVANA_MASTERS_FORM_LAYOUT_H

#include <QString>

#include "shell/control_names.h"

class QLabel;
class QCheckBox;
class QLineEdit;
class QWidget;

namespace vor::form {

// The control names every window uses (shell/control_names.h).
using vor::ControlName;
using vor::Named;
using vor::Plain;

// A label whose mnemonic puts the focus on buddy; parent may be null when a layout takes it.
QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent = nullptr);

// An entry field "c<id>" taking at most maxLength characters, named for screen readers by label
// (its mnemonic marker dropped).
QLineEdit* MakeEdit(QWidget* parent, int id, const QString& label, int maxLength);

// A field "c<id>" for at most maxLength characters (0: no limit) with room for that many average
// characters, named for screen readers by labelText without its mnemonic marker. When label is not
// null, a label of labelText is made as its buddy (its mnemonic puts the focus on the field).
QLineEdit* MakeLabelledEdit(QWidget* parent, int id, const QString& labelText, int maxLength,
                            QLabel** label);

// Fixes edit's width to show a whole entry of maxLength() characters, each as wide as the widest
// digit or capital letter, inside the frame and margins the style draws: a short code (a state, a
// zip) never scrolls inside its box.
void FitToEntryLength(QLineEdit* edit);

// Makes edit a display rather than an entry: read-only, in the window's colour, as read-only
// fields are on the desktop.
void ShowAsDisplay(QLineEdit* edit);

// A statistics display "c<id>": read-only (ShowAsDisplay), passed over by Tab and reached by a
// click, a number aligned on the right.
QLineEdit* MakeDisplay(QWidget* parent, int id, const QString& accessibleName, bool number);

// A detail display "c<id>" named by label: read-only (ShowAsDisplay), wide enough for width
// characters, a number aligned on the right.
QLineEdit* MakeDetailDisplay(QWidget* parent, int id, const QString& label, int width, bool number);

// A check box "c<id>" that shows a flag rather than takes one: checked as given, deaf to clicks,
// passed over by Tab.
QCheckBox* MakeDisplayBox(QWidget* parent, int id, const QString& label, bool checked);

// Letters a to z in capitals; every other character stays as typed.
QString CapitalsAtoZ(const QString& text);

}  // namespace vor::form

#endif  // ORVANA_MASTERS_FORM_LAYOUT_H
