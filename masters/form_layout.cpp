// The form pieces of the master-file windows.
#include "masters/form_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace vor::form {

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, int id, const QString& label, int maxLength) {
  auto* edit = Named(new QLineEdit(parent), id, Plain(label));
  edit->setMaxLength(maxLength);
  return edit;
}

void ShowAsDisplay(QLineEdit* edit) {
  edit->setReadOnly(true);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  edit->setPalette(palette);
}

QLineEdit* MakeDisplay(QWidget* parent, int id, const QString& accessibleName, bool number) {
  auto* edit = Named(new QLineEdit(parent), id, accessibleName);
  ShowAsDisplay(edit);
  edit->setFocusPolicy(Qt::ClickFocus);
  if (number) edit->setAlignment(Qt::AlignRight);
  return edit;
}

QString CapitalsAtoZ(const QString& text) {
  QString result = text;
  for (QChar& c : result) {
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  }
  return result;
}

}  // namespace vor::form
