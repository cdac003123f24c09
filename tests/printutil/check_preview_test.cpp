// check_preview_test.cpp: the check drawn at a preview's scale on an image, as the check form
// set-up window shows it.
#include <QImage>
#include <QPainter>

#include "printutil_test_support.h"

namespace vor::printutil::test {
namespace {

// The bounding box of the dark pixels of image inside area.
QRect InkIn(const QImage& image, const QRect& area) {
  QRect ink;
  for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
    for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
      if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

TEST(CheckPreview, DrawsEachFieldAtItsPlaceAtAnyScale) {
  for (const double pixelsPerInch : {40.0, 96.0}) {
    SCOPED_TRACE(pixelsPerInch);
    const CheckFormRecord form = InchForm(1);
    // A margin around the check, as a preview leaves.
    const QPointF origin(20, 10);
    QImage image(static_cast<int>(origin.x() * 2 + 8 * pixelsPerInch),
                 static_cast<int>(origin.y() * 2 + 3.5 * pixelsPerInch), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      DrawCheck(painter, origin, pixelsPerInch, form, Check(1001, "Acme Supply", 1234.56));
    }
    // The pay-to name starts at its place: ink begins just right of and below (1.00, 1.00).
    const auto place = [&](double inchesLeft, double inchesTop) {
      return QPoint(static_cast<int>(origin.x() + inchesLeft * pixelsPerInch),
                    static_cast<int>(origin.y() + inchesTop * pixelsPerInch));
    };
    const QRect payee = InkIn(image, QRect(place(0.9, 0.9), place(3.0, 1.2)));
    ASSERT_FALSE(payee.isEmpty());
    EXPECT_NEAR(place(1.0, 1.0).x(), payee.left(), 0.05 * pixelsPerInch);
    // Nothing is drawn outside the check.
    const QRect all = InkIn(image, image.rect());
    EXPECT_GE(all.left(), place(0, 0).x());
    EXPECT_GE(all.top(), place(0, 0).y());
    EXPECT_LE(all.right(), place(8.0, 0).x());
    EXPECT_LE(all.bottom(), place(0, 3.5).y());
    // The stars of the amount in words run to within a fifth of an inch of the right edge.
    const QRect words = InkIn(image, QRect(place(0.4, 1.45), place(8.0, 1.7)));
    EXPECT_GT(words.right(), place(7.7, 0).x());
  }
}

}  // namespace
}  // namespace vor::printutil::test
