#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSize>

#include "cards/DecodedImageItem.h"

namespace ostrel {
namespace {

// Black and white stripes one pixel wide: any picture whose fine strokes a small drawing must
// keep, like a card's rating.
QImage stripes(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) image.setPixelColor(x, y, x % 2 ? Qt::white : Qt::black);
  }
  return image;
}

// A picture drawn at a fraction of its size averages what each drawn pixel covers, at the
// painter's pixel density: the stripes turn an even grey instead of some black and some white.
TEST(DecodedImageItemTest, APictureDrawnSmallAveragesThePixelsItCovers) {
  struct Case {
    const char* what;
    QSize picture, item;
    qreal pixelRatio;
  } cases[] = {
      {"a card at a twentieth of its size", {880, 1240}, {44, 62}, 1},
      {"the same on a screen of double density", {880, 1240}, {44, 62}, 2},
      {"at a quarter of its size", {176, 248}, {44, 62}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedImageItem item;
    item.setSize(QSizeF(c.item));
    item.setFillMode(DecodedImageItem::Stretch);
    item.setImage(stripes(c.picture));
    QImage drawn(c.item * c.pixelRatio, QImage::Format_ARGB32);
    drawn.setDevicePixelRatio(c.pixelRatio);
    drawn.fill(Qt::red);
    {
      QPainter painter(&drawn);
      item.paint(&painter);
    }
    int outside = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        const QColor pixel = drawn.pixelColor(x, y);
        if (pixel.red() < 90 || pixel.red() > 165 || pixel.green() != pixel.red()) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << "of " << drawn.width() * drawn.height() << " pixels";
  }
}

}  // namespace
}  // namespace ostrel
