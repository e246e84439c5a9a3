/*
 * Paints the sheet's backdrop and its reward picture from gradients and simple shapes. The reward
 * picture is put together by three helpers for a coin, a gift and a pack, each placed by its
 * caller in image coordinates. Painting runs from back to front, so the order of the calls decides
 * what covers what. Both images start without a fill of their own and rely on an opaque first
 * gradient to set every pixel.
 */
#include "DailyRewardArt.h"
#include "Scatter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>

namespace ostrel::art {
namespace {

// `tilt` squashes the coin vertically about its centre: 1 is face-on, while 0.42 with radius 86
// gives a half height of about 36. Rim and inner ring are scaled along with it, so they thin out
// at top and bottom as on a real tilted disc. The save and restore pair keeps the shift and scale
// from reaching the next shape.
void drawCoin(QPainter& painter, QPointF centre, double radius, double tilt) {
  painter.save();
  painter.translate(centre);
  painter.scale(1, tilt);
  QRadialGradient body(QPointF(-radius * 0.3, -radius * 0.35), radius * 1.5);
  body.setColorAt(0, QColor(255, 242, 178));
  body.setColorAt(0.55, QColor(232, 182, 64));
  body.setColorAt(1, QColor(146, 96, 18));
  painter.setPen(QPen(QColor(118, 78, 12), radius * 0.08));
  painter.setBrush(body);
  painter.drawEllipse(QPointF(0, 0), radius, radius);
  painter.setPen(QPen(QColor(255, 228, 140), radius * 0.08));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(0, 0), radius * 0.74, radius * 0.74);
  painter.restore();
}

void drawGift(QPainter& painter, const QRectF& box) {
  const QColor green(124, 196, 132);
  const QColor dark(40, 98, 70);
  QLinearGradient side(box.topLeft(), box.bottomRight());
  side.setColorAt(0, green);
  side.setColorAt(1, dark);
  painter.setPen(QPen(QColor(20, 56, 40), 4));
  painter.setBrush(side);
  // The lid sticks out 6 % of the width on both sides. For the 220 x 200 box at (860, 250) it
  // spans x 846.8 to 1093.2 and y 250 to 302. The body starts 4 above the lid's lower edge and is
  // drawn first, so the lid hides the seam.
  const QRectF lid(box.left() - box.width() * 0.06, box.top(), box.width() * 1.12,
                   box.height() * 0.26);
  painter.drawRoundedRect(
      QRectF(box.left(), lid.bottom() - 4, box.width(), box.bottom() - lid.bottom() + 4), 10, 10);
  painter.drawRoundedRect(lid, 10, 10);
  // The ribbon and its bow.
  const QColor ribbon(246, 222, 140);
  painter.setBrush(ribbon);
  painter.setPen(Qt::NoPen);
  const double ribbonWidth = box.width() * 0.16;
  painter.drawRect(
      QRectF(box.center().x() - ribbonWidth / 2, lid.top(), ribbonWidth, box.bottom() - lid.top()));
  // Here `side` is a sign that mirrors the loop and hides the gradient of the same name. Each
  // curve starts and ends at the knot, and the ribbon brush set above still fills it. The bow
  // rises about 18 % of the box height above the box, so callers need to leave room there.
  for (const int side : {-1, 1}) {
    QPainterPath loop;
    const QPointF knot(box.center().x(), lid.top());
    loop.moveTo(knot);
    loop.cubicTo(knot + QPointF(side * box.width() * 0.45, -box.height() * 0.42),
                 knot + QPointF(side * box.width() * 0.5, box.height() * 0.02), knot);
    painter.setPen(QPen(QColor(150, 120, 40), 4));
    painter.drawPath(loop);
  }
}

void drawPack(QPainter& painter, const QRectF& box, double angle) {
  painter.save();
  painter.translate(box.center());
  painter.rotate(angle);
  // The origin now lies at the pack's centre, so the shape is laid out around (0, 0) and turns in
  // place. `box` gives the size before the turn; at a slant the corners reach outside it.
  const QRectF shape(-box.width() / 2, -box.height() / 2, box.width(), box.height());
  QLinearGradient foil(shape.topLeft(), shape.bottomRight());
  foil.setColorAt(0, QColor(255, 236, 170));
  foil.setColorAt(0.45, QColor(214, 172, 72));
  foil.setColorAt(1, QColor(110, 78, 22));
  painter.setPen(QPen(QColor(84, 58, 14), 5));
  painter.setBrush(foil);
  painter.drawRoundedRect(shape, 18, 18);
  // Crimped ends and a star in the middle.
  painter.setPen(QPen(QColor(255, 246, 210, 170), 4));
  for (const double y : {shape.top() + 26, shape.bottom() - 26}) {
    painter.drawLine(QPointF(shape.left() + 14, y), QPointF(shape.right() - 14, y));
  }
  QPolygonF star;
  // Ten points 36 degrees apart, starting straight up, alternate between an outer and an inner
  // radius to make five spikes. A pack 230 wide gets radii of 69 and 29.9.
  for (int i = 0; i < 10; ++i) {
    const double radius = (i % 2 == 0 ? 0.3 : 0.13) * shape.width();
    const double a = -M_PI / 2 + i * M_PI / 5;
    star << QPointF(radius * std::cos(a), radius * std::sin(a));
  }
  painter.setPen(QPen(QColor(120, 84, 18), 3));
  painter.setBrush(QColor(255, 250, 226));
  painter.drawPolygon(star);
  painter.restore();
}

}  // namespace

QImage dailyRewardsBackdrop(bool pad) {
  const int width = pad ? 1024 : 780;
  const int height = pad ? 1366 : 1688;
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient night(0, 0, 0, height);
  night.setColorAt(0, QColor(6, 22, 20));
  night.setColorAt(0.5, QColor(14, 48, 38));
  night.setColorAt(1, QColor(4, 12, 12));
  // This opaque fill must come first: a QImage made from a size and a format holds undefined
  // pixels, and the later layers are translucent.
  painter.fillRect(image.rect(), night);
  QRadialGradient glow(QPointF(width * 0.5, height * 0.36), width * 0.7);
  glow.setColorAt(0, QColor(150, 220, 150, 90));
  glow.setColorAt(1, QColor(150, 220, 150, 0));
  painter.fillRect(image.rect(), glow);
  // Soft lights drifting over the pitch.
  Scatter scatter;
  painter.setPen(Qt::NoPen);
  // A light uses four results of `scatter.next()`: two for its place, one for its radius and one
  // for its centre's opacity. The gradient reaches zero alpha exactly at the ellipse's edge, so no
  // rim shows.
  for (int i = 0; i < (pad ? 70 : 56); ++i) {
    const QPointF at(scatter.next() * width, scatter.next() * height);
    const double radius = 4 + scatter.next() * (pad ? 22 : 18);
    QRadialGradient light(at, radius);
    light.setColorAt(0, QColor(220, 246, 200, 60 + static_cast<int>(scatter.next() * 80)));
    light.setColorAt(1, QColor(220, 246, 200, 0));
    painter.setBrush(light);
    painter.drawEllipse(at, radius, radius);
  }
  // The pitch's centre circle, faint, low on the screen.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 26), pad ? 5 : 4));
  painter.drawLine(QPointF(0, height * 0.78), QPointF(width, height * 0.78));
  // Both radii come from the width, so the flattened shape is the same on phone and tablet: 187.2
  // x 70.2 against about 245.8 x 92.2.
  painter.drawEllipse(QPointF(width * 0.5, height * 0.78), width * 0.24, width * 0.09);
  return image;
}

QImage dailyRewardsObjects() {
  constexpr int kWidth = 1200;
  constexpr int kHeight = 660;
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient stage(0, 0, 0, kHeight);
  stage.setColorAt(0, QColor(20, 58, 46));
  stage.setColorAt(1, QColor(8, 22, 20));
  painter.fillRect(image.rect(), stage);
  QRadialGradient spot(QPointF(kWidth * 0.55, kHeight * 0.35), kWidth * 0.45);
  spot.setColorAt(0, QColor(255, 230, 160, 110));
  spot.setColorAt(1, QColor(255, 230, 160, 0));
  painter.fillRect(image.rect(), spot);
  // The second pack overlaps the first, and the gift goes over the first pack's right edge, so
  // these three calls can't be swapped without changing the picture.
  drawPack(painter, QRectF(700, 90, 230, 330), 12);
  drawPack(painter, QRectF(560, 120, 220, 320), -8);
  drawGift(painter, QRectF(860, 250, 220, 200));
  // A stack of coins and a few loose ones.
  for (int i = 0; i < 6; ++i) drawCoin(painter, QPointF(330, 400 - i * 26), 86, 0.42);
  drawCoin(painter, QPointF(200, 300), 60, 1);
  drawCoin(painter, QPointF(470, 250), 48, 0.8);
  drawCoin(painter, QPointF(1080, 150), 40, 0.9);
  return image;
}

}  // namespace ostrel::art
