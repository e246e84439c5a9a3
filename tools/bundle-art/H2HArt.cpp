/*
 * Paints four football scenes from constant colours and proportions. Each function stands alone,
 * with its own image and painter. Nearly every position is a fraction of r, the image rectangle
 * held as doubles, so a picture keeps its layout when width and height grow together. Painting
 * runs from back to front, and the translucent glows and shades tint whatever already lies below
 * them, so moving a block changes what is covered or tinted.
 */
#include "H2HArt.h"

#include "BundleArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace ostrel::art {

// The pitch hangs on four numbers, top, bottom, topHalf and bottomHalf. Stripes, touchlines and
// halfway line are all worked out from them, so the markings move along with the grass.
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
  // Ends 2 percent below the picture, at about 1722 for a height of 1688, so the near edge stays
  // out of sight.
  const double bottom = r.height() * 1.02;
  const double topHalf = r.width() * 0.30;
  // 608 pixels against 390 from the centre to the picture's side, so the touchlines leave the
  // picture at about t = 0.42.
  const double bottomHalf = r.width() * 0.78;
  const double centre = r.width() / 2;
  const int stripes = 10;
  for (int stripe = 0; stripe < stripes; ++stripe) {
    const double t0 = double(stripe) / stripes;
    const double t1 = double(stripe + 1) / stripes;
    // Turns t, 0 at the far end and 1 at the near end, and a side of -1 or 1 into a point on a
    // touchline. The half width grows evenly with t, which keeps both edges straight: t = 0.5
    // gives 234 + 374.4 * 0.5 = 421 pixels.
    auto edge = [&](double t, double side) {
      const double half = topHalf + (bottomHalf - topHalf) * t;
      return QPointF(centre + side * half, top + (bottom - top) * t);
    };
    // The corners go round the band: far left, far right, near right, near left. Swapping the last
    // two would cross the sides into a bow tie.
    const QPolygonF band({edge(t0, -1), edge(t0, 1), edge(t1, 1), edge(t1, -1)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(stripe % 2 == 0 ? QColor(22, 74, 46) : QColor(26, 84, 52));
    painter.drawPolygon(band);
  }

  // Touchlines, halfway line and centre circle, faint.
  QPen line(QColor(230, 245, 235, 90), r.width() * 0.004);
  // The stripes were painted with no pen and a green brush, so both are replaced before the lines;
  // a brush left in place would fill the centre circle.
  painter.setPen(line);
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(QPointF(centre - topHalf, top), QPointF(centre - bottomHalf, bottom));
  painter.drawLine(QPointF(centre + topHalf, top), QPointF(centre + bottomHalf, bottom));
  painter.drawLine(QPointF(centre - topHalf, top), QPointF(centre + topHalf, top));
  const double halfway = top + (bottom - top) * 0.42;
  // Uses the same 0.42 as the height above, which keeps the line's ends on the touchlines. The two
  // must change together.
  const double halfwayHalf = topHalf + (bottomHalf - topHalf) * 0.42;
  painter.drawLine(QPointF(centre - halfwayHalf, halfway), QPointF(centre + halfwayHalf, halfway));
  painter.drawEllipse(QPointF(centre, halfway), halfwayHalf * 0.28, halfwayHalf * 0.12);

  // Mist under the lights and a dark stand above the pitch.
  drawGlow(painter, QPointF(centre, top), r.width() * 0.9, QColor(90, 200, 130, 40));
  const double standTop = r.height() * 0.18;
  const double standBottom = r.height() * 0.5;
  QLinearGradient stand(QPointF(0, standTop), QPointF(0, standBottom));
  stand.setColorAt(0, QColor(0, 0, 0, 0));
  // Puts the darkest point on the pitch's far edge: (0.34 - 0.18) / (0.5 - 0.18) = 0.5. A gradient
  // stop has to lie from 0 to 1, so top must stay between standTop and standBottom.
  stand.setColorAt((top - standTop) / (standBottom - standTop), QColor(0, 0, 0, 90));
  stand.setColorAt(1, QColor(0, 0, 0, 0));
  painter.fillRect(QRectF(0, standTop, r.width(), standBottom - standTop), stand);
  return image;
}

QImage h2hMatchCentreTunnelPortrait() {
  const int width = 780;
  const int height = 1688;
  QImage image = canvas(width, height);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF r(image.rect());
  painter.fillRect(r, QColor(4, 7, 7));

  // The tunnel's walls narrow towards the bright mouth, ring by ring.
  const QPointF mouth(r.width() / 2, r.height() * 0.46);
  const int rings = 14;
  // Rings go from the outside in, each covering the inside of the one before and leaving a strip
  // of it. The reverse order would hide the smaller ones.
  for (int ring = 0; ring < rings; ++ring) {
    const double t = double(ring) / rings;
    // Runs from 0.62 of the width, wider than the picture, to about 0.17 at the last ring, where t
    // is 13/14 and not 1. That is still more than the mouth's 0.14, so the last ring frames it.
    const double halfWidth = r.width() * (0.62 - 0.48 * t);
    const double halfHeight = r.height() * (0.52 - 0.36 * t);
    // The top is fixed before the height is stretched by 1.35, so an arch reaches 1.7 half heights
    // below the mouth point but one above it.
    const QRectF arch(mouth.x() - halfWidth, mouth.y() - halfHeight, 2 * halfWidth,
                      2 * halfHeight * 1.35);
    const int shade = 10 + int(26 * t);
    painter.setPen(QPen(QColor(shade + 20, shade + 34, shade + 30, 120), r.width() * 0.003));
    painter.setBrush(QColor(shade, shade + 6, shade + 5));
    painter.drawRoundedRect(arch, halfWidth * 0.5, halfWidth * 0.5);
  }
  // Ceiling lamps down the middle.
  for (int lamp = 0; lamp < 7; ++lamp) {
    const double t = double(lamp) / 7;
    // Farther lamps hang lower in the picture and glow smaller. The last sits at about 0.32 of the
    // height, below the mouth's top at 0.30, so the mouth has to be painted after the lamps.
    const QPointF at(mouth.x(), r.height() * (0.06 + 0.3 * t));
    drawGlow(painter, at, r.width() * (0.12 - 0.1 * t), QColor(220, 240, 230, 90));
  }
  // The mouth: floodlit grass beyond.
  const QRectF opening(mouth.x() - r.width() * 0.14, mouth.y() - r.height() * 0.16,
                       r.width() * 0.28, r.height() * 0.3);
  QLinearGradient light(opening.topLeft(), opening.bottomLeft());
  light.setColorAt(0, QColor(200, 230, 215));
  light.setColorAt(0.55, QColor(120, 190, 140));
  light.setColorAt(1, QColor(40, 110, 66));
  painter.setPen(Qt::NoPen);
  painter.setBrush(light);
  // A corner radius of half the width makes the top and bottom half circles.
  painter.drawRoundedRect(opening, opening.width() * 0.5, opening.width() * 0.5);
  drawGlow(painter, opening.center(), r.width() * 0.55, QColor(150, 230, 180, 70));
  // The tunnel floor.
  QLinearGradient floor(QPointF(0, r.height() * 0.6), r.bottomLeft());
  floor.setColorAt(0, QColor(0, 0, 0, 0));
  floor.setColorAt(1, QColor(0, 0, 0, 200));
  // The shade starts at 0.6 of the height, exactly the mouth's lower edge: 0.46 - 0.16 + 0.30.
  painter.fillRect(QRectF(0, r.height() * 0.6, r.width(), r.height() * 0.4), floor);
  return image;
}

QImage h2hMatchCentreHeroWide() {
  const int width = 1400;
  const int height = 560;
  QImage image = canvas(width, height);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF r(image.rect());

  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, QColor(3, 9, 12));
  sky.setColorAt(0.55, QColor(8, 26, 22));
  sky.setColorAt(1, QColor(3, 10, 8));
  painter.fillRect(r, sky);

  // The far stand as tiers of seats, darker towards the top.
  for (int tier = 0; tier < 5; ++tier) {
    const double top = r.height() * (0.16 + 0.07 * tier);
    QPainterPath band;
    band.moveTo(0, top + r.height() * 0.08);
    // A quadratic curve's middle lies halfway between its control point and the midpoint of its
    // ends, so this edge crests at top + 0.015 of the height, against 0.08 at the sides. The lower
    // edge crests at 0.08, and with tiers 0.07 apart a thin gap stays between neighbours.
    band.quadTo(r.width() / 2, top - r.height() * 0.05, r.width(), top + r.height() * 0.08);
    band.lineTo(r.width(), top + r.height() * 0.14);
    band.quadTo(r.width() / 2, top + r.height() * 0.02, 0, top + r.height() * 0.14);
    band.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(14 + 6 * tier, 22 + 8 * tier, 24 + 7 * tier));
    painter.drawPath(band);
  }
  // Floodlights on both sides.
  for (const double x : {0.06, 0.22, 0.78, 0.94}) {
    const QPointF lamp(r.width() * x, r.height() * 0.1);
    drawGlow(painter, lamp, r.height() * 0.5, QColor(200, 235, 220, 60));
    drawGlow(painter, lamp, r.height() * 0.08, QColor(255, 255, 240, 170));
  }
  // The pitch below the stand, striped, with the halfway line.
  const double pitchTop = r.height() * 0.56;
  // The grass starts at 0.56 of the height while the lowest tier reaches 0.58 at its sides, so it
  // is painted after the stand to cover them.
  for (int stripe = 0; stripe < 12; ++stripe) {
    // 1400 / 12 is not whole, and antialiased edges that only just met would show as seams. The
    // extra pixel makes the stripes overlap, and the next stripe paints over it.
    const QRectF band(r.width() * stripe / 12.0, pitchTop, r.width() / 12.0 + 1,
                      r.height() - pitchTop);
    painter.fillRect(band, stripe % 2 == 0 ? QColor(24, 78, 48) : QColor(28, 88, 54));
  }
  painter.setPen(QPen(QColor(230, 245, 235, 110), r.height() * 0.006));
  painter.drawLine(QPointF(r.width() / 2, pitchTop), QPointF(r.width() / 2, r.height()));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(r.width() / 2, r.height() * 0.82), r.width() * 0.09,
                      r.height() * 0.12);
  drawGlow(painter, QPointF(r.width() / 2, pitchTop), r.width() * 0.5, QColor(90, 200, 130, 40));
  return image;
}

QImage h2hSquadPitchPhotoreal() {
  const int width = 1280;
  const int height = 740;
  QImage image = canvas(width, height);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF r(image.rect());

  // Mown stripes across the pitch, with a soft light from the top.
  const int stripes = 12;
  for (int stripe = 0; stripe < stripes; ++stripe) {
    const QRectF band(0, r.height() * stripe / stripes, r.width(), r.height() / stripes + 1);
    painter.fillRect(band, stripe % 2 == 0 ? QColor(26, 92, 54) : QColor(32, 104, 62));
  }
  drawGlow(painter, QPointF(r.width() * 0.5, r.height() * 0.05), r.width() * 0.9,
           QColor(200, 255, 210, 40));
  const QRectF field =
      r.adjusted(r.width() * 0.05, r.height() * 0.04, -r.width() * 0.05, -r.height() * 0.04);
  painter.setPen(QPen(QColor(235, 250, 240, 150), r.width() * 0.005));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(field);
  painter.drawLine(QPointF(field.left(), field.center().y()),
                   QPointF(field.right(), field.center().y()));
  // Both radii come from the width, which keeps the circle round for a view from straight above.
  painter.drawEllipse(field.center(), field.width() * 0.14, field.width() * 0.14);
  // At the bottom goal sign is -1, so the second corner lies above the first, about 601 against
  // 710 for the larger box. normalized() swaps them to give a positive height.
  for (const bool top : {true, false}) {
    const double boxHeight = field.height() * 0.16;
    const double goalHeight = field.height() * 0.06;
    const double y = top ? field.top() : field.bottom();
    const double sign = top ? 1 : -1;
    painter.drawRect(QRectF(QPointF(field.center().x() - field.width() * 0.3, y),
                            QPointF(field.center().x() + field.width() * 0.3, y + sign * boxHeight))
                         .normalized());
    painter.drawRect(
        QRectF(QPointF(field.center().x() - field.width() * 0.13, y),
               QPointF(field.center().x() + field.width() * 0.13, y + sign * goalHeight))
            .normalized());
  }
  return image;
}

}  // namespace ostrel::art
