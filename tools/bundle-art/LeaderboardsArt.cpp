/*
 * Paints one cup in a fixed 160 pixel square, with the metal choosing nothing but the three
 * shades. metalOf turns the enum value into those shades, and leaderboardTrophy builds one
 * horizontal gradient from them that handles, bowl, stem and base share.
 */
#include "LeaderboardsArt.h"

#include "BundleArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ostrel::art {
namespace {

struct Metal {
  QColor light;
  QColor mid;
  QColor dark;
};

// Shades are filled in by position: light, mid, dark. A value outside the three enumerators falls
// through to default, invalid colours, so a new metal needs a case here.
Metal metalOf(TrophyMetal metal) {
  switch (metal) {
    case TrophyMetal::gold:
      return {QColor(255, 236, 150), QColor(236, 182, 48), QColor(150, 96, 16)};
    case TrophyMetal::silver:
      return {QColor(250, 252, 255), QColor(192, 200, 212), QColor(104, 112, 126)};
    case TrophyMetal::bronze:
      return {QColor(246, 196, 150), QColor(196, 122, 66), QColor(112, 58, 24)};
  }
  return {};
}

}  // namespace

QImage leaderboardTrophy(TrophyMetal metal) {
  const int size = 160;
  QImage image = canvas(size, size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const Metal colours = metalOf(metal);

  // The gradient is fixed in picture coordinates, not per shape, so the highlight falls at x = 34
  // + 0.35 * 92 = 66 on every part. Beyond 34 and 126 the dark end colour continues.
  QLinearGradient shine(QPointF(34, 0), QPointF(126, 0));
  shine.setColorAt(0, colours.dark);
  shine.setColorAt(0.35, colours.light);
  shine.setColorAt(0.6, colours.mid);
  shine.setColorAt(1, colours.dark);

  drawGlow(painter, QPointF(80, 62), 70,
           QColor(colours.light.red(), colours.light.green(), colours.light.blue(), 70));

  // Handles behind the bowl.
  painter.setPen(QPen(QBrush(shine), 9, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock: from 90 through
  // 180 degrees gives the left half, from 270 the right half.
  painter.drawArc(QRectF(18, 30, 40, 44), 90 * 16, 180 * 16);
  painter.drawArc(QRectF(102, 30, 40, 44), 270 * 16, 180 * 16);

  // The bowl: a flat rim narrowing to the stem.
  QPainterPath bowl;
  bowl.moveTo(36, 24);
  bowl.lineTo(124, 24);
  // The two curves mirror each other about x = 80, so a control point moved on one side needs its
  // twin moved too, as 106 pairs with 54.
  bowl.cubicTo(124, 72, 106, 96, 80, 100);
  bowl.cubicTo(54, 96, 36, 72, 36, 24);
  painter.setPen(QPen(colours.dark, 2));
  painter.setBrush(shine);
  painter.drawPath(bowl);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 90));
  painter.drawEllipse(QRectF(50, 30, 14, 38));

  // Stem and base.
  painter.setBrush(shine);
  painter.setPen(QPen(colours.dark, 2));
  // Each part starts 2 pixels above the end of the one before, 98 against 100 and 116 against 118,
  // so no gap opens between them.
  painter.drawRect(QRectF(72, 98, 16, 20));
  painter.drawRoundedRect(QRectF(52, 116, 56, 12), 4, 4);
  painter.drawRoundedRect(QRectF(42, 126, 76, 18), 5, 5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 70));
  painter.drawRect(QRectF(58, 132, 44, 5));
  return image;
}

}  // namespace ostrel::art
