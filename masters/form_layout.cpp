// The form pieces of the master-file windows.
#include "masters/form_layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace vor::form {

// setBuddy does not take ownership of the field, so the label and the field are owned separately.
QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

// maxLength goes straight to Qt, so 0 here means a field that takes no characters, unlike in
// MakeLabelledEdit.
QLineEdit* MakeEdit(QWidget* parent, int id, const QString& label, int maxLength) {
  auto* edit = Named(new QLineEdit(parent), id, Plain(label));
  edit->setMaxLength(maxLength);
  return edit;
}

QLineEdit* MakeLabelledEdit(QWidget* parent, int id, const QString& labelText, int maxLength,
                            QLabel** label) {
  QLineEdit* edit = Named(new QLineEdit(parent), id, Plain(labelText));
  // With 0 both the limit and the minimum width are skipped and Qt's own defaults stay.
  if (maxLength > 0) {
    edit->setMaxLength(maxLength);
    // Room for the whole entry (plus a little for the frame), never narrower than a short number.
    const int characters = std::max(maxLength, 4) + 1;
    // A maxLength of 2 gives max(2, 4) + 1 = 5 average characters plus 12 pixels; 30 gives 31
    // characters plus 12.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * characters + 12);
  }
  if (label != nullptr) *label = BuddyLabel(labelText, edit, parent);
  return edit;
}

// Set the maximum length, font and text margins before this call: they are measured once, and Qt's
// default limit of 32767 characters would give an enormous width.
void FitToEntryLength(QLineEdit* edit) {
  const QFontMetrics metrics = edit->fontMetrics();
  int widest = 0;
  // The view stops before the literal's closing zero, so just the 36 digits and capitals are
  // measured.
  for (char c : QByteArrayView("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(c)));
  }
  // As QLineEdit sizes itself: two pixels either side of the text inside the frame, the text
  // margins, and room for the cursor at the end.
  constexpr int kInnerMargin = 2;
  const QMargins margins = edit->textMargins();
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.lineWidth = edit->hasFrame()
                         ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                         : 0;
  const int cursor = edit->style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, edit);
  // With a widest character of 9 pixels, a maxLength of 2, no text margins and a 1 pixel cursor
  // this is 18 + 4 + 0 + 1 + 1 = 24 pixels, still without the frame.
  const int text =
      widest * edit->maxLength() + 2 * kInnerMargin + margins.left() + margins.right() + cursor + 1;
  // The style adds its frame around the text size, which is why the option needs its lineWidth set
  // first.
  const QSize size = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                                     QSize(text, metrics.height()), edit);
  edit->setFixedWidth(size.width());
}

void ShowAsDisplay(QLineEdit* edit) {
  edit->setReadOnly(true);
  // A copy is changed and set back, because palette() gives read-only access to the widget's own.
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

// Unlike MakeDisplay this leaves the focus policy alone, so Tab still stops here; width sets the
// room, not a limit on the text.
QLineEdit* MakeDetailDisplay(QWidget* parent, int id, const QString& label, int width,
                             bool number) {
  auto* edit = Named(new QLineEdit(parent), id, Plain(label));
  ShowAsDisplay(edit);
  edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * width + 12);
  if (number) edit->setAlignment(Qt::AlignRight);
  return edit;
}

// The box is not disabled, so it keeps its normal colours, and code can still change it with
// setChecked.
QCheckBox* MakeDisplayBox(QWidget* parent, int id, const QString& label, bool checked) {
  auto* box = Named(new QCheckBox(label, parent), id, Plain(label));
  box->setChecked(checked);
  box->setAttribute(Qt::WA_TransparentForMouseEvents);
  box->setFocusPolicy(Qt::NoFocus);
  return box;
}

// The length never changes, whereas QString::toUpper would turn a German sharp s into two letters.
QString CapitalsAtoZ(const QString& text) {
  QString result = text;
  for (QChar& c : result) {
    // For 'c' this is 99 - 97 + 65 = 67, which is 'C'.
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  }
  return result;
}

}  // namespace vor::form
