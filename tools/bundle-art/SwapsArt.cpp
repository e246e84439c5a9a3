/*
 * Paints five pictures for the swaps screens, each in its own function with its own canvas. Each
 * begins with a gradient over the full image and then adds glows or shapes, so that fill has to
 * come first. drawSwapSign is shared by the panel and the hero stage. Scatter, seeded with a
 * constant in each function that uses it, supplies the irregular values, so one picture's sequence
 * does not depend on another's.
 */
#include "SwapsArt.h"

#include "BundleArt.h"
#include "Scatter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>

namespace ostrel::art {
namespace {

// Two interlocking arrows, the swap sign, faint over the art.
void drawSwapSign(QPainter& painter, QPointF centre, double size, QColor colour) {
  // Works around an origin at centre, with every length a fraction of size, and gives the painter
  // back as it was.
  painter.save();
  painter.translate(centre);
  QPen pen(colour, size * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // side sets both the height and the direction: -1 is the upper arrow pointing left, 1 the lower
  // one pointing right. For a size of 150 the shafts lie 27 pixels above and below the centre and
  // the tips 60 to either side.
  for (const int side : {-1, 1}) {
    const double y = side * size * 0.18;
    painter.drawLine(QPointF(-size * 0.4, y), QPointF(size * 0.4, y));
    const double tip = side * size * 0.4;
    for (const int wing : {-1, 1}) {
      // Subtracting side * size * 0.14 leads back from the tip towards the middle for both arrows,
      // and wing picks the stroke above or below the shaft.
      painter.drawLine(QPointF(tip, y), QPointF(tip - side * size * 0.14, y + wing * size * 0.12));
    }
  }
  painter.restore();
}

}  // namespace

QImage swapsDarkBackground() {
  constexpr int kWidth = 780;
  constexpr int kHeight = 1688;
  QImage image = canvas(kWidth, kHeight);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient night(0, 0, 0, kHeight);
  night.setColorAt(0, QColor(4, 18, 24));
  night.setColorAt(0.55, QColor(8, 30, 40));
  night.setColorAt(1, QColor(3, 8, 12));
  painter.fillRect(image.rect(), night);
  drawGlow(painter, QPointF(kWidth * 0.2, kHeight * 0.12), kWidth * 0.8, QColor(20, 150, 180, 90));
  drawGlow(painter, QPointF(kWidth * 0.9, kHeight * 0.7), kWidth * 0.6, QColor(200, 150, 50, 50));
  // Diagonal light streaks.
  Scatter scatter(0x5a95eedU);
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < 14; ++i) {
    const double x = scatter.next() * kWidth * 1.4 - kWidth * 0.2;
    const double width = 6 + scatter.next() * 30;
    QLinearGradient streak(x, 0, x + width, 0);
    streak.setColorAt(0, QColor(120, 220, 240, 0));
    // The cast drops the fraction, so the alpha runs from 14 to 35.
    streak.setColorAt(0.5, QColor(120, 220, 240, 14 + static_cast<int>(scatter.next() * 22)));
    streak.setColorAt(1, QColor(120, 220, 240, 0));
    painter.save();
    painter.translate(x, 0);
    painter.rotate(18);
    painter.fillRect(QRectF(0, -kHeight * 0.2, width, kHeight * 1.4), streak);
    painter.restore();
  }
  return image;
}

QImage swapsPanelBackdrop() {
  constexpr int kWidth = 720;
  constexpr int kHeight = 320;
  QImage image = canvas(kWidth, kHeight);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient panel(0, 0, kWidth, kHeight);
  panel.setColorAt(0, QColor(14, 40, 48));
  panel.setColorAt(0.6, QColor(10, 22, 30));
  panel.setColorAt(1, QColor(28, 20, 12));
  painter.fillRect(image.rect(), panel);
  drawGlow(painter, QPointF(90, 80), 240, QColor(40, 190, 210, 70));
  drawGlow(painter, QPointF(kWidth - 60, kHeight - 40), 220, QColor(230, 180, 70, 45));
  // White at alpha 9 of 255 is under 4 percent, so the sign barely lifts the panel behind it.
  drawSwapSign(painter, QPointF(kWidth * 0.82, kHeight * 0.38), 150, QColor(255, 255, 255, 9));
  return image;
}

QImage swapsHeroStage() {
  constexpr int kWidth = 1200;
  constexpr int kHeight = 620;
  QImage image = canvas(kWidth, kHeight);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient stage(0, 0, 0, kHeight);
  stage.setColorAt(0, QColor(12, 34, 46));
  stage.setColorAt(1, QColor(6, 12, 18));
  painter.fillRect(image.rect(), stage);
  // A spotlight over a round podium on the right, where the reward stands.
  drawGlow(painter, QPointF(kWidth * 0.78, kHeight * 0.35), kWidth * 0.38,
           QColor(255, 226, 150, 90));
  // The gradient is a circle of radius 240, but the ellipse that shows it is about 50 high from
  // its centre. It fades out fully at the left and right ends, while the front and back are cut a
  // fifth of the way out and keep a crisp edge.
  QRadialGradient podium(QPointF(kWidth * 0.78, kHeight * 0.86), kWidth * 0.2);
  podium.setColorAt(0, QColor(240, 200, 110, 150));
  podium.setColorAt(1, QColor(120, 90, 30, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(podium);
  painter.drawEllipse(QPointF(kWidth * 0.78, kHeight * 0.86), kWidth * 0.2, kHeight * 0.08);
  // The sign is centred at a quarter of the width and the podium at 0.78, so the two stay apart.
  drawSwapSign(painter, QPointF(kWidth * 0.25, kHeight * 0.5), 320, QColor(80, 200, 230, 22));
  return image;
}

QImage swapsPackGold() {
  constexpr int kSize = 400;
  QImage image = canvas(kSize, kSize);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient back(0, 0, kSize, kSize);
  back.setColorAt(0, QColor(60, 44, 14));
  back.setColorAt(1, QColor(20, 14, 4));
  painter.fillRect(image.rect(), back);
  // Gives a pack of 240 by 336 at (80, 32), centred in the square. The lines and the star are
  // placed from it and follow if it moves.
  const QRectF pack(kSize * 0.2, kSize * 0.08, kSize * 0.6, kSize * 0.84);
  QLinearGradient foil(pack.topLeft(), pack.bottomRight());
  foil.setColorAt(0, QColor(255, 238, 170));
  foil.setColorAt(0.45, QColor(216, 174, 72));
  foil.setColorAt(1, QColor(112, 80, 22));
  painter.setPen(QPen(QColor(86, 60, 14), 6));
  painter.setBrush(foil);
  painter.drawRoundedRect(pack, 22, 22);
  painter.setPen(QPen(QColor(255, 246, 210, 170), 5));
  for (const double y : {pack.top() + 30, pack.bottom() - 30}) {
    painter.drawLine(QPointF(pack.left() + 16, y), QPointF(pack.right() - 16, y));
  }
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    // Even points are tips at 72 pixels and odd ones notches at about 31. The angle starts at
    // -M_PI / 2, straight up, and steps by 36 degrees; drawPolygon joins the last point to the
    // first.
    const double radius = (i % 2 == 0 ? 0.3 : 0.13) * pack.width();
    const double a = -M_PI / 2 + i * M_PI / 5;
    star << pack.center() + QPointF(radius * std::cos(a), radius * std::sin(a));
  }
  painter.setPen(QPen(QColor(120, 84, 18), 4));
  painter.setBrush(QColor(255, 250, 226));
  painter.drawPolygon(star);
  return image;
}

QImage swapsRewardPopup() {
  constexpr int kWidth = 1120;
  constexpr int kHeight = 1000;
  QImage image = canvas(kWidth, kHeight);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient card(0, 0, kWidth, kHeight);
  card.setColorAt(0, QColor(18, 44, 56));
  card.setColorAt(0.5, QColor(10, 20, 28));
  card.setColorAt(1, QColor(40, 28, 10));
  painter.fillRect(image.rect(), card);
  drawGlow(painter, QPointF(kWidth * 0.5, kHeight * 0.2), kWidth * 0.55, QColor(255, 220, 130, 80));
  // Confetti.
  Scatter scatter(0xc1a1e5U);
  painter.setPen(Qt::NoPen);
  const QColor colours[] = {QColor(240, 190, 70), QColor(70, 210, 230), QColor(255, 255, 255)};
  // Each piece takes five numbers from scatter, for alpha, place, turn and length. Another call
  // inside the loop would change every later piece.
  for (int i = 0; i < 90; ++i) {
    // A copy, so that the alpha set next belongs to this piece alone. The three colours take
    // turns, 30 pieces each, with alpha from 40 to 129.
    QColor colour = colours[i % 3];
    colour.setAlpha(40 + static_cast<int>(scatter.next() * 90));
    // Without a save and restore for each piece the moves and turns would add up, carrying later
    // pieces out of the picture.
    painter.save();
    painter.translate(scatter.next() * kWidth, scatter.next() * kHeight);
    painter.rotate(scatter.next() * 180);
    painter.setBrush(colour);
    // The extra length, up to 10 pixels, goes to the right only, so a piece turns about a point 6
    // pixels from its left end.
    painter.drawRect(QRectF(-6, -3, 12 + scatter.next() * 10, 6));
    painter.restore();
  }
  return image;
}

}  // namespace ostrel::art
