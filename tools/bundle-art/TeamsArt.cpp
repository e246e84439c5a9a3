/*
 * Paints the squad pictures directly with QPainter, taking every shape and colour from constants
 * in the code. Each public function gets a fixed-size image from canvas(), paints it from back to
 * front and returns it by value. The two full-screen backdrops share drawStadium and differ only
 * in the tint they pass, while the pitch and the slot frame are drawn on their own. Later strokes
 * cover earlier ones, so the order of the calls is part of the picture.
 */
#include "TeamsArt.h"

#include "BundleArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

namespace ostrel::art {
namespace {

// Floodlights over a dark stand: a row of soft lamps along the top and a faint tier line.
void drawStadium(QPainter& painter, const QRectF& r, const QColor& tint) {
  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, QColor(4, 10, 12));
  sky.setColorAt(0.55, QColor(6, 22, 19));
  sky.setColorAt(1, QColor(0, 0, 0));
  painter.fillRect(r, sky);
  for (int lamp = 0; lamp < 6; ++lamp) {
    // Lamp centres run from 8% to 92% of the width (0.08 + 5 * 0.168 = 0.92), which leaves equal
    // margins on both sides. Changing the lamp count means changing the step too.
    const double x = r.left() + r.width() * (0.08 + lamp * 0.168);
    drawGlow(painter, QPointF(x, r.top() + r.height() * 0.08), r.width() * 0.16,
             QColor(220, 240, 230, 60));
  }
  QColor tier = tint;
  tier.setAlpha(40);
  painter.setPen(QPen(tier, r.width() * 0.004));
  for (int row = 0; row < 4; ++row) {
    // Each line climbs 2% of the height towards the right: on a 1688 high image the first goes
    // from y = 337.6 to about 303.8.
    const double y = r.top() + r.height() * (0.2 + row * 0.035);
    painter.drawLine(QPointF(r.left(), y), QPointF(r.right(), y - r.height() * 0.02));
  }
  drawGlow(painter, QPointF(r.center().x(), r.top() + r.height() * 0.6), r.width() * 0.7,
           QColor(tint.red(), tint.green(), tint.blue(), 46));
}

}  // namespace

QImage teamsListBackground() {
  QImage image = canvas(780, 1688);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawStadium(painter, QRectF(image.rect()), QColor(48, 209, 88));
  return image;
}

QImage mySquadBackdrop() {
  QImage image = canvas(780, 1688);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawStadium(painter, QRectF(image.rect()), QColor(56, 173, 148));
  return image;
}

QImage mySquadPitchPortrait() {
  const int width = 860;
  const int height = 1170;
  QImage image = canvas(width, height);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0, 0, width, height);
  QLinearGradient grass(r.topLeft(), r.bottomLeft());
  grass.setColorAt(0, QColor(10, 70, 40));
  grass.setColorAt(0.5, QColor(18, 104, 56));
  grass.setColorAt(1, QColor(10, 64, 38));
  painter.fillRect(r, grass);
  for (int band = 0; band < 12; ++band) {
    if (band % 2 != 0) continue;
    // Dividing by 12.0 keeps the stripe height at 97.5; whole-number division would give 97 and
    // leave a strip uncovered at the bottom.
    painter.fillRect(QRectF(0, band * height / 12.0, width, height / 12.0),
                     QColor(255, 255, 255, 12));
  }
  const QPen line(QColor(255, 255, 255, 110), 4);
  painter.setPen(line);
  painter.setBrush(Qt::NoBrush);
  const QRectF field = r.adjusted(40, 40, -40, -40);
  painter.drawRect(field);
  painter.drawLine(QPointF(field.left(), field.center().y()),
                   QPointF(field.right(), field.center().y()));
  painter.drawEllipse(field.center(), 110, 110);
  const double boxWidth = field.width() * 0.56;
  const double boxDepth = field.height() * 0.14;
  const double goalWidth = field.width() * 0.26;
  const double goalDepth = field.height() * 0.05;
  // The sign points into the field from either goal line, and std::min turns that into the
  // rectangle's upper edge. With a box depth of 152.6, the top box starts at 40 and the bottom one
  // at 1130 - 152.6 = 977.4, so both heights stay positive.
  for (const bool top : {true, false}) {
    const double edge = top ? field.top() : field.bottom();
    const double sign = top ? 1 : -1;
    painter.drawRect(QRectF(field.center().x() - boxWidth / 2,
                            std::min(edge, edge + sign * boxDepth), boxWidth, boxDepth));
    painter.drawRect(QRectF(field.center().x() - goalWidth / 2,
                            std::min(edge, edge + sign * goalDepth), goalWidth, goalDepth));
  }
  // The outlines above needed an empty brush; the centre spot is filled, so the brush is set only
  // now.
  painter.setBrush(QColor(255, 255, 255, 110));
  painter.drawEllipse(field.center(), 6, 6);
  drawGlow(painter, r.center(), width * 0.6, QColor(120, 255, 200, 30));
  return image;
}

QImage mySquadSlotHolder() {
  const int width = 200;
  const int height = 278;
  QImage image = canvas(width, height);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The 6 pixel inset leaves room for the outer half of the 4 pixel dashed outline, which would
  // otherwise be cut at the image edge.
  const QRectF r = QRectF(0, 0, width, height).adjusted(6, 6, -6, -6);
  QPainterPath shape;
  shape.addRoundedRect(r, 30, 30);
  QLinearGradient fill(r.topLeft(), r.bottomLeft());
  fill.setColorAt(0, QColor(20, 40, 36, 210));
  fill.setColorAt(1, QColor(4, 10, 10, 230));
  painter.fillPath(shape, fill);
  painter.setPen(QPen(QColor(255, 255, 255, 70), 4, Qt::DashLine));
  painter.drawPath(shape);
  painter.setPen(QPen(QColor(255, 255, 255, 150), 10, Qt::SolidLine, Qt::RoundCap));
  const QPointF centre = r.center();
  painter.drawLine(QPointF(centre.x() - 28, centre.y()), QPointF(centre.x() + 28, centre.y()));
  painter.drawLine(QPointF(centre.x(), centre.y() - 28), QPointF(centre.x(), centre.y() + 28));
  return image;
}

}  // namespace ostrel::art
