// The About box and the program icon it shows.
#include "shell/about_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "resources/command_ids.h"
#include "resources/strings.h"

namespace vor {
namespace {

constexpr char kVersionText[] = "The Orvana Version 3.10";
constexpr int kOkButton = 1;
constexpr int kIconSize = 48;

// Apart from the tile's inset, measures are fractions of side, so the sizes share one design: at
// 48 the ring's pen is 5.28 wide and its centre lies at (21.6, 23.04).
QPixmap DrawnIcon(int side) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset keeps the antialiased edge inside the pixmap; at 16 the tile runs from
  // 0.5 to 15.5.
  const QRectF tile(0.5, 0.5, side - 1.0, side - 1.0);
  QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
  fill.setColorAt(0.0, QColor(0x2f, 0x74, 0xc0));
  fill.setColorAt(1.0, QColor(0x1f, 0x4e, 0x79));
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(tile, side * 0.2, side * 0.2);
  // The ring of the name's first letter.
  QPen ring(Qt::white, side * 0.11);
  painter.setPen(ring);
  // Without this the tile's gradient brush, still set, would fill the ring.
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(side * 0.45, side * 0.48), side * 0.24, side * 0.26);
  // A paid bill's check mark across its lower right.
  QPen check(QColor(0x5c, 0xd6, 0x7a), side * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(check);
  const QPointF mark[] = {
      {side * 0.52, side * 0.66}, {side * 0.65, side * 0.79}, {side * 0.86, side * 0.50}};
  painter.drawPolyline(mark, 3);
  return pixmap;
}

}  // namespace

QIcon ProgramIcon() {
  const QIcon own = QApplication::windowIcon();
  // A non-null icon may still have no picture to give, as when its file is missing, so one without
  // sizes gives way to the drawn set.
  if (!own.isNull() && !own.availableSizes().isEmpty()) return own;
  // Drawn once, on the first call that needs it; the QApplication must exist by then, as pixmaps
  // depend on it. The application's own icon is read afresh on every call, so one set later still
  // wins.
  static const QIcon drawn = [] {
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128}) icon.addPixmap(DrawnIcon(side));
    return icon;
  }();
  return drawn;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("d%1").arg(window::kAbout));
  const QString caption = LoadText(window::kAbout);
  setWindowTitle(caption);
  setAccessibleName(caption);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(true);

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("programIcon"));
  icon->setAccessibleName(tr("Program Icon"));
  icon->setPixmap(ProgramIcon().pixmap(kIconSize, kIconSize));
  icon->setAlignment(Qt::AlignTop);

  auto* text = new QLabel(QString::fromLatin1(kVersionText), this);
  text->setObjectName(QStringLiteral("versionText"));
  text->setAccessibleName(QString::fromLatin1(kVersionText));
  QFont font = text->font();
  font.setPointSizeF(font.pointSizeF() * 1.15);
  font.setWeight(QFont::DemiBold);
  text->setFont(font);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("c%1").arg(kOkButton));
  ok->setAccessibleName(ok->text().remove(QLatin1Char('&')));
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  row->addWidget(icon);
  row->addWidget(text, 1);
  // Measured after setFont, because the larger, bolder font widens the hint.
  text->setMinimumWidth(text->sizeHint().width() + 40);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 22, 24, 16);
  layout->setSpacing(18);
  layout->addLayout(row);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

AboutDialog::~AboutDialog() = default;

// The base class may place the dialog itself, so the move follows it. Both rectangles include the
// window frame, as move() positions the frame too: an owner at (100, 100) of 800 by 600 puts a 300
// by 200 box at (350, 300).
void AboutDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QWidget* owner = parentWidget()) {
    const QRect area = owner->window()->frameGeometry();
    QRect box = frameGeometry();
    box.moveCenter(area.center());
    move(box.topLeft());
  }
}

}  // namespace vor
