#include "H2HArt.h"

#include "BundleArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

namespace ostrel::art {

QImage h2hPlaybackBackdrop() {
  const int width = 780;
  const int height = 1688;
  QImage image = canvas(width, height);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF r(image.rect());

  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, QColor(3, 8, 9));
  sky.setColorAt(0.4, QColor(5, 18, 15));
  sky.setColorAt(1, QColor(2, 6, 5));
  painter.fillRect(r, sky);

  // Four floodlight towers, two a side, each a cluster of lamps.
  for (const double x : {0.12, 0.34, 0.66, 0.88}) {
    const QPointF lamp(r.width() * x, r.height() * 0.07);
    drawGlow(painter, lamp, r.width() * 0.22, QColor(210, 235, 225, 70));
    drawGlow(painter, lamp, r.width() * 0.05, QColor(255, 255, 245, 160));
  }

  // The pitch in perspective: wider at the bottom, in alternating mown stripes.
  const double top = r.height() * 0.34;
  const double bottom = r.height() * 1.02;
  const double topHalf = r.width() * 0.30;
  const double bottomHalf = r.width() * 0.78;
  const double centre = r.width() / 2;
  const int stripes = 10;
  for (int stripe = 0; stripe < stripes; ++stripe) {
    const double t0 = double(stripe) / stripes;
    const double t1 = double(stripe + 1) / stripes;
    auto edge = [&](double t, double side) {
      const double half = topHalf + (bottomHalf - topHalf) * t;
      return QPointF(centre + side * half, top + (bottom - top) * t);
    };
    const QPolygonF band({edge(t0, -1), edge(t0, 1), edge(t1, 1), edge(t1, -1)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(stripe % 2 == 0 ? QColor(22, 74, 46) : QColor(26, 84, 52));
    painter.drawPolygon(band);
  }

  // Touchlines, halfway line and centre circle, faint.
  QPen line(QColor(230, 245, 235, 90), r.width() * 0.004);
  painter.setPen(line);
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(QPointF(centre - topHalf, top), QPointF(centre - bottomHalf, bottom));
  painter.drawLine(QPointF(centre + topHalf, top), QPointF(centre + bottomHalf, bottom));
  painter.drawLine(QPointF(centre - topHalf, top), QPointF(centre + topHalf, top));
  const double halfway = top + (bottom - top) * 0.42;
  const double halfwayHalf = topHalf + (bottomHalf - topHalf) * 0.42;
  painter.drawLine(QPointF(centre - halfwayHalf, halfway), QPointF(centre + halfwayHalf, halfway));
  painter.drawEllipse(QPointF(centre, halfway), halfwayHalf * 0.28, halfwayHalf * 0.12);

  // Mist under the lights and a dark stand above the pitch.
  drawGlow(painter, QPointF(centre, top), r.width() * 0.9, QColor(90, 200, 130, 40));
  const double standTop = r.height() * 0.18;
  const double standBottom = r.height() * 0.5;
  QLinearGradient stand(QPointF(0, standTop), QPointF(0, standBottom));
  stand.setColorAt(0, QColor(0, 0, 0, 0));
  stand.setColorAt((top - standTop) / (standBottom - standTop), QColor(0, 0, 0, 90));
  stand.setColorAt(1, QColor(0, 0, 0, 0));
  painter.fillRect(QRectF(0, standTop, r.width(), standBottom - standTop), stand);
  return image;
}

}  // namespace ostrel::art
