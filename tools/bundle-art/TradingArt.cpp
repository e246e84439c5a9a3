/*
 * Paints the trading pictures on top of one shared floor, drawTradeFloor, whose arguments choose
 * the tint, the number of card outlines and whether arrows and outlines appear at all. The menu
 * and wishlist pictures end their painter and pass through opaque() to lose the alpha channel; the
 * hub pictures are returned in the format canvas() gave them. The hero picture adds a desk and two
 * filled cards over the floor. Sizes on the floor are fractions of the rectangle, so the same code
 * serves phone and pad shapes.
 */
#include "TradingArt.h"

#include "BundleArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace ostrel::art {
namespace {

// A dark market floor: a diagonal wash, two crossing arrows of light and a few card outlines;
// without `linework` only the wash and its glows.
void drawTradeFloor(QPainter& painter, const QRectF& r, const QColor& tint, int cards,
                    bool linework = true) {
  QLinearGradient wash(r.topLeft(), r.bottomRight());
  wash.setColorAt(0, QColor(2, 6, 8));
  wash.setColorAt(0.5, QColor(6, 20, 18));
  wash.setColorAt(1, QColor(0, 0, 0));
  painter.fillRect(r, wash);
  drawGlow(painter, QPointF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.3),
           r.width() * 0.55, QColor(tint.red(), tint.green(), tint.blue(), 50));
  drawGlow(painter, QPointF(r.left() + r.width() * 0.8, r.top() + r.height() * 0.7),
           r.width() * 0.45, QColor(255, 200, 90, 30));
  // Returning here skips the card loop as well, so `cards` has no effect when `linework` is false.
  if (!linework) return;
  QColor line = tint;
  line.setAlpha(70);
  painter.setPen(QPen(line, r.width() * 0.006, Qt::SolidLine, Qt::RoundCap));
  // The upper arrow points right and the lower one left. Each has a single barb, on its outer
  // side: above the upper shaft and below the lower one.
  const double y1 = r.top() + r.height() * 0.42;
  const double y2 = r.top() + r.height() * 0.58;
  painter.drawLine(QPointF(r.left() + r.width() * 0.15, y1),
                   QPointF(r.right() - r.width() * 0.15, y1));
  painter.drawLine(QPointF(r.right() - r.width() * 0.22, y1 - r.height() * 0.03),
                   QPointF(r.right() - r.width() * 0.15, y1));
  painter.drawLine(QPointF(r.right() - r.width() * 0.15, y2),
                   QPointF(r.left() + r.width() * 0.15, y2));
  painter.drawLine(QPointF(r.left() + r.width() * 0.22, y2 + r.height() * 0.03),
                   QPointF(r.left() + r.width() * 0.15, y2));
  QColor outline(255, 255, 255, 28);
  painter.setPen(QPen(outline, r.width() * 0.004));
  painter.setBrush(Qt::NoBrush);
  for (int i = 0; i < cards; ++i) {
    const double w = r.width() * 0.16;
    // Card centres spread evenly from 10% to 90% of the width: four cards sit at about 10%, 37%,
    // 63% and 90%. std::max keeps a single card from dividing by zero and puts it at 10%.
    const double x = r.left() + r.width() * (0.1 + 0.8 * i / std::max(1, cards - 1)) - w / 2;
    const double y = r.top() + r.height() * (i % 2 == 0 ? 0.16 : 0.74);
    QPainterPath card;
    card.addRoundedRect(QRectF(x, y, w, w * 1.45), w * 0.12, w * 0.12);
    painter.drawPath(card);
  }
}

// Format_RGB32 carries no alpha, which suits pictures saved as JPEG, a format without
// transparency.
QImage opaque(QImage image) {
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QImage tradingMenuBackground() {
  QImage image = canvas(780, 1688);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The trade room draws its two columns over it: arrows and card outlines there read as
  // stray frames and lines across the offers.
  drawTradeFloor(painter, QRectF(image.rect()), QColor(90, 230, 190), 0, false);
  // Painting ends here so that the image is complete and no longer in use by the painter when
  // opaque() converts it.
  painter.end();
  return opaque(image);
}

QImage wishlistBackground() {
  QImage image = canvas(780, 1688);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawTradeFloor(painter, QRectF(image.rect()), QColor(255, 204, 51), 6);
  painter.end();
  return opaque(image);
}

QImage tradingHubBackdrop(bool pad) {
  QImage image = pad ? canvas(1536, 2048) : canvas(780, 1688);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawTradeFloor(painter, QRectF(image.rect()), QColor(120, 220, 170), pad ? 6 : 4);
  return image;
}

QImage tradingHubHeroDesk() {
  QImage image = canvas(1040, 640);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF r(image.rect());
  // Zero cards with the default `linework` keeps the two arrows but draws no outlines, leaving
  // room for the filled cards below.
  drawTradeFloor(painter, r, QColor(180, 220, 160), 0);
  // A desk edge and two cards facing each other across it.
  QLinearGradient desk(QPointF(0, r.height() * 0.7), QPointF(0, r.height()));
  desk.setColorAt(0, QColor(40, 30, 20));
  desk.setColorAt(1, QColor(8, 6, 4));
  // The desk covers y = 460.8 to 640. The cards end near y = 382, so they float above its edge and
  // the drawing order of desk and cards does not matter.
  painter.fillRect(QRectF(0, r.height() * 0.72, r.width(), r.height() * 0.28), desk);
  for (int side = 0; side < 2; ++side) {
    const double w = r.width() * 0.16;
    const double x = side == 0 ? r.width() * 0.56 : r.width() * 0.76;
    QPainterPath card;
    card.addRoundedRect(QRectF(x, r.height() * 0.22, w, w * 1.45), 14, 14);
    QLinearGradient face(QPointF(x, 0), QPointF(x + w, 0));
    face.setColorAt(0, side == 0 ? QColor(210, 170, 60) : QColor(190, 195, 205));
    face.setColorAt(1, side == 0 ? QColor(120, 90, 30) : QColor(90, 95, 110));
    painter.fillPath(card, face);
  }
  return image;
}

}  // namespace ostrel::art
