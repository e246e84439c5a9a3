/*
 * Paints the store's tall backdrop and its wide banner. The backdrop layers beams, floor lines and
 * small glows over an opaque gradient, with Glints giving the glows fixed places. The banner calls
 * drawPack five times to lay out a fan of packs, one foil colour each. Both images start with
 * undefined pixels, so the opening full fill has to stay first.
 */
#include "StoreArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>

namespace ostrel::art {
namespace {

// A fixed sequence, so the glints land in the same places on every run.
class Glints {
public:
  double next() {
    // Unsigned arithmetic wraps at 32 bits by design, and the top 24 bits are scaled to a value
    // from 0 up to but not including 1.
    state_ = state_ * 1664525U + 1013904223U;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1U << 24);
  }

private:
  std::uint32_t state_ = 0x57a4e11U;
};

// Moves the origin to the pack's centre and turns it by angle degrees, clockwise when positive, so
// all shapes below are laid out around (0, 0). Sizes follow the pack's width and height. The save
// and restore pair keeps the turn, pen and brush from reaching the caller's next drawing.
void drawPack(QPainter& painter, QPointF centre, QSizeF size, double angle, QColor foil) {
  painter.save();
  painter.translate(centre);
  painter.rotate(angle);
  const QRectF shape(-size.width() / 2, -size.height() / 2, size.width(), size.height());
  QLinearGradient body(shape.topLeft(), shape.bottomRight());
  // Qt takes these factors as percentages: lighter(150) is one and a half times as bright,
  // darker(220) divides the brightness by 2.2.
  body.setColorAt(0, foil.lighter(150));
  body.setColorAt(0.5, foil);
  body.setColorAt(1, foil.darker(220));
  painter.setPen(QPen(QColor(255, 255, 255, 150), size.width() * 0.03));
  painter.setBrush(body);
  painter.drawRoundedRect(shape, size.width() * 0.1, size.width() * 0.1);
  // The crimped ends and a badge in the middle.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 60));
  const double crimp = size.height() * 0.08;
  painter.drawRect(QRectF(shape.left(), shape.top(), shape.width(), crimp));
  painter.drawRect(QRectF(shape.left(), shape.bottom() - crimp, shape.width(), crimp));
  QRadialGradient badge(QPointF(0, 0), size.width() * 0.3);
  badge.setColorAt(0, QColor(255, 255, 255, 230));
  badge.setColorAt(1, QColor(255, 255, 255, 0));
  painter.setBrush(badge);
  painter.drawEllipse(QPointF(0, 0), size.width() * 0.3, size.width() * 0.3);
  painter.setBrush(foil.darker(160));
  QPainterPath star;
  const double r = size.width() * 0.12;
  // Ten points, 36 degrees apart, alternate between the full radius and 0.45 of it, which makes
  // five tips. Starting at -90 degrees puts the first tip at the top, as y grows downwards. For a
  // pack 150 wide the radii are 18 and 8.1.
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 ? r * 0.45 : r;
    const double a = (i * 36.0 - 90) * 3.14159265358979 / 180;
    const QPointF point(radius * std::cos(a), radius * std::sin(a));
    if (i == 0) {
      star.moveTo(point);
    } else {
      star.lineTo(point);
    }
  }
  star.closeSubpath();
  painter.drawPath(star);
  painter.restore();
}

}  // namespace

QImage storeDenseBackdrop() {
  QImage image(780, 1688, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient hall(0, 0, image.width(), image.height());
  hall.setColorAt(0, QColor(4, 14, 12));
  hall.setColorAt(0.5, QColor(8, 38, 30));
  hall.setColorAt(1, QColor(2, 8, 8));
  painter.fillRect(image.rect(), hall);
  // Beams from the top edge.
  painter.setPen(Qt::NoPen);
  for (int beam = 0; beam < 5; ++beam) {
    const double x = image.width() * (0.1 + beam * 0.2);
    QLinearGradient light(x, 0, x, image.height() * 0.8);
    light.setColorAt(0, QColor(190, 255, 200, 60));
    light.setColorAt(1, QColor(190, 255, 200, 0));
    painter.setBrush(light);
    QPainterPath path;
    path.moveTo(x - 20, 0);
    path.lineTo(x + 20, 0);
    // The foot is 200 pixels wide against 40 at the top, and moves 60 further left with each beam.
    // Beam 0 leans right by 60, beam 1 falls straight and beam 4 leans left by 180.
    path.lineTo(x + 160 - beam * 60, image.height() * 0.8);
    path.lineTo(x - 40 - beam * 60, image.height() * 0.8);
    path.closeSubpath();
    painter.drawPath(path);
  }
  // Pitch lines at the floor.
  painter.setPen(QPen(QColor(200, 255, 210, 40), 4));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(image.width() / 2.0, image.height() * 0.86), 300, 90);
  painter.drawLine(QPointF(0, image.height() * 0.86),
                   QPointF(image.width(), image.height() * 0.86));
  Glints glints;
  for (int i = 0; i < 90; ++i) {
    const QPointF at(glints.next() * image.width(), glints.next() * image.height());
    const double radius = 1.5 + glints.next() * 4;
    QRadialGradient glow(at, radius * 3);
    glow.setColorAt(0, QColor(255, 240, 170, 150));
    glow.setColorAt(1, QColor(255, 240, 170, 0));
    // The floor lines left a visible pen set, which would draw a ring round each glow.
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(at, radius * 3, radius * 3);
  }
  return image;
}

QImage storeHeroPacks() {
  QImage image(1040, 420, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, image.width(), image.height());
  sky.setColorAt(0, QColor(6, 40, 30));
  sky.setColorAt(1, QColor(2, 12, 10));
  painter.fillRect(image.rect(), sky);
  QRadialGradient halo(QPointF(image.width() * 0.62, image.height() * 0.5), image.height() * 0.9);
  halo.setColorAt(0, QColor(200, 255, 190, 120));
  halo.setColorAt(1, QColor(200, 255, 190, 0));
  painter.fillRect(image.rect(), halo);
  const QSizeF pack(150, 220);
  // One foil for each turn of the loop below; a sixth pack would need a sixth colour.
  const QColor foils[] = {QColor(90, 150, 220), QColor(214, 172, 72), QColor(70, 160, 110),
                          QColor(200, 90, 200), QColor(230, 120, 60)};
  for (int i = 0; i < 5; ++i) {
    // Runs from -2 to 2 and drives the whole fan: steps of 110 pixels sideways, 16 down and 12
    // degrees of turn, with the middle pack upright and highest. Packs are 150 wide, so neighbours
    // overlap, and each lies over the one to its left.
    const double offset = i - 2;
    drawPack(
        painter,
        QPointF(image.width() * 0.62 + offset * 110, image.height() * 0.52 + std::abs(offset) * 16),
        pack, offset * 12, foils[i]);
  }
  return image;
}

}  // namespace ostrel::art
