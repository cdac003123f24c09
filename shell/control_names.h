// The names every window and dialog gives its controls and commands, by which tests and screen
// readers find them.
#ifndef ORVANA_SHELL_CONTROL_NAMES_H
#define ORVANA_SHELL_CONTROL_NAMES_H

#include <QString>

namespace vor {

// The object name of the control with the given id: "c101".
QString ControlName(int id);

// The object name of the action of a command: "cmd57632".
QString CommandName(int commandId);

// A label's text without its mnemonic marker ("&Name" gives "Name"), for an accessible name.
QString Plain(const QString& text);

// Gives widget the object name of id (ControlName) and the accessible name; returns widget.
template <typename Widget>
Widget* Named(Widget* widget, int id, const QString& accessibleName) {
  widget->setObjectName(ControlName(id));
  widget->setAccessibleName(accessibleName);
  return widget;
}

}  // namespace vor

#endif  // ORVANA_SHELL_CONTROL_NAMES_H
