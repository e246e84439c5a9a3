/*
 * Paints the reveal's backdrop and a generic card, and lists the names of the other card
 * backgrounds. The two painters share nothing and use constants alone, with even the uneven stand
 * lights coming from plain arithmetic. Both give every pixel a value before drawing, since a
 * QImage made from a size starts undefined: the backdrop with an opaque sky, the card with
 * transparency.
 */
#include "RevealArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace ostrel::art {

QImage packRevealBackground() {
  constexpr int kWidth = 780;
  constexpr int kHeight = 1688;
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, kHeight);
  sky.setColorAt(0, QColor(10, 16, 40));
  sky.setColorAt(0.55, QColor(22, 30, 70));
  sky.setColorAt(1, QColor(6, 8, 18));
  painter.fillRect(image.rect(), sky);
  // Beams of light fanning down from two floodlights.
  painter.setPen(Qt::NoPen);
  for (int side = 0; side < 2; ++side) {
    const QPointF source(side == 0 ? kWidth * 0.12 : kWidth * 0.88, kHeight * 0.06);
    for (int beam = 0; beam < 5; ++beam) {
      // An angle in radians from straight down. The left lamp's beams run from -0.04 to 0.40 and
      // the right lamp's from -0.40 to 0.04, so both fans lean towards the middle and cross.
      const double spread = (beam - 2) * 0.11 + (side == 0 ? 0.18 : -0.18);
      const QPointF end(source.x() + std::sin(spread) * kHeight, kHeight * 0.95);
      QLinearGradient light(source, end);
      light.setColorAt(0, QColor(170, 200, 255, 70));
      light.setColorAt(1, QColor(170, 200, 255, 0));
      painter.setBrush(light);
      const QPointF offset(28, 0);
      // A triangle with its tip at the lamp and a base of 168 pixels, 84 to each side of end.
      painter.drawPolygon(QPolygonF({source, end - offset * 3, end + offset * 3}));
    }
    // Painted after the beams, so the lamp's glow lies over the point where their tips meet.
    QRadialGradient lamp(source, 60);
    lamp.setColorAt(0, QColor(255, 255, 255, 230));
    lamp.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(lamp);
    painter.drawEllipse(source, 60, 60);
  }
  // The stands as rows of faint dots, the pitch below.
  for (int row = 0; row < 14; ++row) {
    const double y = kHeight * 0.52 + row * 22;
    for (int column = 0; column < 40; ++column) {
      // Gives shades from 40 to 99 that look uneven but stay fixed. 37 and 60 share no factor, so
      // the 40 dots of a row all differ: row 0 starts 40, 77, 54. The blue part reaches 139, well
      // within 255.
      const int shade = 40 + (column * 37 + row * 11) % 60;
      painter.setBrush(QColor(shade, shade + 10, shade + 40, 120));
      // Odd rows shift by 10, half the spacing of 20, so the dots sit in a staggered pattern.
      painter.drawEllipse(QPointF(column * 20 + (row % 2) * 10, y), 4, 4);
    }
  }
  QLinearGradient pitch(0, kHeight * 0.8, 0, kHeight);
  pitch.setColorAt(0, QColor(18, 70, 40));
  pitch.setColorAt(1, QColor(6, 30, 16));
  // The opaque grass starts at 0.8 of the height and the beams run on to 0.95, so it has to come
  // after them to hide their lower ends.
  painter.fillRect(QRectF(0, kHeight * 0.8, kWidth, kHeight * 0.2), pitch);
  return image;
}

QImage genericRevealCardBackground() {
  constexpr int kWidth = 500;
  constexpr int kHeight = 613;
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The 6 pixel outline is centred on this edge and reaches 3 pixels outside it, which the margins
  // of 40 and 8 leave room for.
  const QRectF body(40, 8, kWidth - 80, kHeight - 16);
  QLinearGradient fill(body.topLeft(), body.bottomRight());
  fill.setColorAt(0, QColor(120, 110, 170));
  fill.setColorAt(0.5, QColor(64, 52, 110));
  fill.setColorAt(1, QColor(24, 18, 48));
  painter.setPen(QPen(QColor(200, 190, 240), 6));
  painter.setBrush(fill);
  painter.drawRoundedRect(body, 36, 36);
  painter.setPen(QPen(QColor(255, 255, 255, 50), 3));
  // The brush is still the card's gradient, so this frame is filled too. The gradient is tied to
  // the body's corners, so the same colours land in the same places and only the thin outline
  // shows.
  painter.drawRoundedRect(body.adjusted(18, 18, -18, -18), 24, 24);
  return image;
}

// Each entry is one exact name: toty and toty_icon are separate entries, and a number after a
// space tells apart pictures of one key.
QStringList revealCardBackgroundNames() {
  // Keys of the sample list; "toty_hero" has only its second and third picture, and a few keys
  // have none, so that the CDN and the generic picture are seen too.
  return {
      QStringLiteral("gold"),
      QStringLiteral("rare_gold"),
      QStringLiteral("silver"),
      QStringLiteral("rare_silver"),
      QStringLiteral("bronze"),
      QStringLiteral("rare_bronze"),
      QStringLiteral("toty"),
      QStringLiteral("toty_icon"),
      QStringLiteral("toty_hero 2"),
      QStringLiteral("toty_hero 3"),
      QStringLiteral("icon"),
      QStringLiteral("hero"),
      QStringLiteral("totw_gold"),
      QStringLiteral("totw"),
      QStringLiteral("team_of_the_week"),
      QStringLiteral("icon_swaps"),
      QStringLiteral("squad_foundations"),
      QStringLiteral("future_stars"),
      QStringLiteral("future_stars_icon"),
      QStringLiteral("knockout_royalty_icon"),
      QStringLiteral("knockout_royalty_hero"),
      QStringLiteral("timewarp_icon"),
      QStringLiteral("fut_birthday_hero"),
      QStringLiteral("winter_wildcard"),
      QStringLiteral("flashback"),
      QStringLiteral("ucl"),
      QStringLiteral("uwcl_hero"),
      QStringLiteral("platinum"),
      QStringLiteral("chrome"),
      QStringLiteral("ice"),
      QStringLiteral("white"),
  };
}

}  // namespace ostrel::art
