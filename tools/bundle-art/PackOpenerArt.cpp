/*
 * Paints a tall night stadium in layers: sky, seat rows, camera flashes, pitch, light beams and a
 * central spotlight. The first fill is opaque and covers the whole image, which it must, because a
 * QImage made from a size starts with undefined pixels. Flashes supplies the scattered positions
 * and sizes from a fixed start value.
 */
#include "PackOpenerArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdint>

namespace ostrel::art {
namespace {

// A fixed sequence, so the crowd's flashes land in the same places on every run.
class Flashes {
public:
  double next() {
    // The multiplication wraps at 32 bits, which is well defined for unsigned values and part of
    // the sequence. The shift drops the low 8 bits, the least random ones in such a generator, and
    // the other 24 give a result from 0 up to but not including 1.
    state_ = state_ * 1664525U + 1013904223U;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1U << 24);
  }

private:
  std::uint32_t state_ = 0x9e3779bU;
};

}  // namespace

QImage packOpenerRevealBackdrop() {
  QImage image(1170, 2532, QImage::Format_ARGB32_Premultiplied);
  const double w = image.width();
  const double h = image.height();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient night(0, 0, 0, h);
  night.setColorAt(0, QColor(3, 8, 16));
  night.setColorAt(0.45, QColor(6, 22, 30));
  night.setColorAt(1, QColor(2, 6, 10));
  painter.fillRect(image.rect(), night);

  // The stands: rows of dim seats with camera flashes.
  painter.setPen(Qt::NoPen);
  for (int row = 0; row < 14; ++row) {
    const double y = h * 0.18 + row * 46;
    painter.setBrush(QColor(20, 40, 52, 70 + row * 4));
    painter.drawRect(QRectF(0, y, w, 30));
  }
  Flashes flashes;
  // Each flash uses three numbers, so one more call to next() in the loop would move all the
  // flashes after it.
  for (int i = 0; i < 140; ++i) {
    const QPointF at(flashes.next() * w, h * 0.18 + flashes.next() * 640);
    const double radius = 2 + flashes.next() * 6;
    QRadialGradient flash(at, radius * 3);
    flash.setColorAt(0, QColor(230, 245, 255, 170));
    flash.setColorAt(1, QColor(230, 245, 255, 0));
    painter.setBrush(flash);
    painter.drawEllipse(at, radius * 3, radius * 3);
  }

  // The pitch in perspective, with stripes and its centre circle.
  QPainterPath pitch;
  pitch.moveTo(w * 0.30, h * 0.46);
  pitch.lineTo(w * 0.70, h * 0.46);
  pitch.lineTo(w * 1.25, h);
  pitch.lineTo(w * -0.25, h);
  pitch.closeSubpath();
  QLinearGradient grass(0, h * 0.46, 0, h);
  grass.setColorAt(0, QColor(18, 70, 46));
  grass.setColorAt(1, QColor(6, 30, 20));
  painter.fillPath(pitch, grass);
  painter.save();
  // Bands and lines are drawn across the full width and cut to the pitch by this clip. The restore
  // below lifts it, or the beams and spotlight would be cut as well.
  painter.setClipPath(pitch);
  for (int band = 0; band < 10; ++band) {
    if (band % 2) continue;
    // Squaring the band number makes bands grow towards the viewer: band 0 takes 1 percent of the
    // pitch's height, band 8 takes 81 - 64 = 17 percent. Odd bands are skipped and show the plain
    // grass.
    const double top = h * 0.46 + (h * 0.54) * band * band / 100.0;
    const double bottom = h * 0.46 + (h * 0.54) * (band + 1) * (band + 1) / 100.0;
    painter.fillRect(QRectF(0, top, w, bottom - top), QColor(255, 255, 255, 10));
  }
  painter.setPen(QPen(QColor(210, 255, 230, 46), 5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(w / 2, h * 0.68), w * 0.30, h * 0.05);
  painter.drawLine(QPointF(0, h * 0.68), QPointF(w, h * 0.68));
  painter.restore();

  // Floodlight beams from the top corners and the reveal spotlight.
  painter.setPen(Qt::NoPen);
  for (const double side : {0.0, 1.0}) {
    QLinearGradient beam(side * w, 0, w / 2, h * 0.7);
    beam.setColorAt(0, QColor(200, 240, 255, 70));
    beam.setColorAt(1, QColor(200, 240, 255, 0));
    QPainterPath path;
    path.moveTo(side * w, 0);
    path.lineTo(side * w + (side > 0 ? -140 : 140), 0);
    path.lineTo(w / 2 + 260, h * 0.7);
    path.lineTo(w / 2 - 260, h * 0.7);
    path.closeSubpath();
    painter.fillPath(path, beam);
  }
  QRadialGradient spot(QPointF(w / 2, h * 0.55), w * 0.6);
  spot.setColorAt(0, QColor(120, 255, 200, 70));
  spot.setColorAt(1, QColor(120, 255, 200, 0));
  // Outside its radius the gradient keeps its last stop, which is fully clear, so filling the
  // whole picture leaves the rest unchanged.
  painter.fillRect(image.rect(), spot);
  return image;
}

}  // namespace ostrel::art
