// The object and accessible names of controls and commands.
#include "shell/control_names.h"

namespace vor {

QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }

QString CommandName(int commandId) { return QStringLiteral("cmd%1").arg(commandId); }

QString Plain(const QString& text) { return QString(text).remove(QLatin1Char('&')); }

}  // namespace vor
