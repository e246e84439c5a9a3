/*
 * Draws the games hub's pictures and the keepy-uppy pitch, each on a canvas of fixed size. The
 * scenes share one grass helper and one ball helper, with lines, players and glows layered between
 * them. Painter state carries over from step to step, so pen, brush and opacity have to be set
 * again wherever a step needs other values.
 */
#include "GamesArt.h"

#include "BundleArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

namespace ostrel::art {
namespace {

// Mown grass seen from above, striped across `r` in `bands` bands.
void drawGrass(QPainter& painter, const QRectF& r, int bands, bool vertical) {
  QLinearGradient grass(r.topLeft(), r.bottomRight());
  grass.setColorAt(0, QColor(22, 96, 52));
  grass.setColorAt(1, QColor(12, 64, 36));
  painter.fillRect(r, grass);
  // Only even bands get the lighter overlay; odd ones show the base gradient. The stadium's 12
  // bands over a height of 1632 are 136 each, with bands 0, 2, 4 and so on lightened. `vertical`
  // sets the bands side by side across the width. The products start from a double, so `band /
  // bands` is never cut to a whole number.
  for (int band = 0; band < bands; band += 2) {
    const QRectF stripe =
        vertical
            ? QRectF(r.left() + r.width() * band / bands, r.top(), r.width() / bands, r.height())
            : QRectF(r.left(), r.top() + r.height() * band / bands, r.width(), r.height() / bands);
    painter.fillRect(stripe, QColor(255, 255, 255, 16));
  }
}

// A lit football at `centre`: a white sphere with dark patches.
void drawBall(QPainter& painter, QPointF centre, double radius) {
  // The highlight sits up and to the left. The far rim is about 1.57 radii away from it, just
  // within the gradient's 1.6, so the shading runs nearly to its darkest tone there.
  QRadialGradient shine(centre - QPointF(radius * 0.4, radius * 0.4), radius * 1.6);
  shine.setColorAt(0, QColor(255, 255, 255));
  shine.setColorAt(1, QColor(170, 176, 168));
  painter.setPen(QPen(QColor(0, 0, 0, 60), radius * 0.05));
  painter.setBrush(shine);
  painter.drawEllipse(centre, radius, radius);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(30, 32, 34));
  QPainterPath patch;
  // Five corners 72 degrees apart form a pentagon. The first is at -90 degrees, which points up
  // because y grows downwards.
  for (int corner = 0; corner < 5; ++corner) {
    const double angle = -90 + corner * 72;
    const QPointF point = centre + QPointF(radius * 0.32 * std::cos(qDegreesToRadians(angle)),
                                           radius * 0.32 * std::sin(qDegreesToRadians(angle)));
    if (corner == 0) {
      patch.moveTo(point);
    } else {
      patch.lineTo(point);
    }
  }
  patch.closeSubpath();
  // The painter is left with no pen and the dark patch brush, so a caller that draws on afterwards
  // must set its own.
  painter.drawPath(patch);
}

}  // namespace

QImage gamesStadiumMenu() {
  QImage image = canvas(1170, 2532);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 2532);
  sky.setColorAt(0, QColor(4, 8, 18));
  sky.setColorAt(0.36, QColor(10, 26, 40));
  sky.setColorAt(0.38, QColor(16, 30, 34));
  sky.setColorAt(1, QColor(4, 22, 14));
  painter.fillRect(image.rect(), sky);
  // Tiers of seats under the lights.
  for (int row = 0; row < 18; ++row) {
    const QColor seats = row % 2 == 0 ? QColor(46, 62, 96, 70) : QColor(24, 36, 64, 70);
    painter.fillRect(QRectF(0, 420 + row * 26, 1170, 26), seats);
  }
  drawGrass(painter, QRectF(0, 900, 1170, 1632), 12, false);
  painter.setPen(QPen(QColor(230, 255, 235, 60), 6));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(90, 980, 990, 1460));
  painter.drawLine(QPointF(90, 1710), QPointF(1080, 1710));
  painter.drawEllipse(QPointF(585, 1710), 170, 170);
  for (const double x : {160.0, 585.0, 1010.0}) {
    // The glow goes down before the lamp, which keeps the white disc crisp on top. Dropping the
    // pen stops the pitch line pen from outlining the lamps.
    drawGlow(painter, QPointF(x, 200), 520, QColor(200, 240, 255, 120));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(245, 250, 255));
    painter.drawEllipse(QPointF(x, 200), 20, 20);
  }
  return image;
}

QImage gamesKeepyUppyArt() {
  QImage image = canvas(1200, 560);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawGrass(painter, QRectF(image.rect()), 10, true);
  drawGlow(painter, QPointF(860, 180), 420, QColor(120, 255, 160, 90));
  // The ball's arc of keepy-ups, fading towards the ground.
  for (int bounce = 0; bounce < 5; ++bounce) {
    const double x = 620 + bounce * 110;
    const double y = 140 + (bounce % 2) * 90 + bounce * 20;
    painter.setOpacity(0.25 + bounce * 0.15);
    drawBall(painter, QPointF(x, y), 46);
  }
  // Without this reset the large ball would keep the last 0.85 and let the grass and the ball
  // behind it show through.
  painter.setOpacity(1);
  drawBall(painter, QPointF(1000, 200), 86);
  return image;
}

QImage gamesH2HArt() {
  QImage image = canvas(1200, 560);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawGrass(painter, QRectF(image.rect()), 10, true);
  painter.setPen(QPen(QColor(230, 255, 235, 70), 5));
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(QPointF(840, 0), QPointF(840, 560));
  painter.drawEllipse(QPointF(840, 280), 120, 120);
  // Two squads facing each other: orange against white.
  for (int player = 0; player < 5; ++player) {
    const double y = 90 + player * 95;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 159, 10));
    painter.drawEllipse(QPointF(700 + (player % 2) * 50, y), 22, 22);
    painter.setBrush(QColor(235, 240, 245));
    painter.drawEllipse(QPointF(980 - (player % 2) * 50, y), 22, 22);
  }
  // Drawn after the players, so its warm tint falls on them too; the ball comes last and stays
  // untinted.
  drawGlow(painter, QPointF(840, 280), 360, QColor(255, 170, 60, 70));
  drawBall(painter, QPointF(840, 280), 30);
  return image;
}

// No outline: the playfield crops the picture to its own shape, phone or tablet.
QImage keepyUppyRealPitch() {
  QImage image = canvas(1200, 900);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawGrass(painter, QRectF(image.rect()), 12, true);
  painter.setPen(QPen(QColor(240, 255, 240, 90), 4));
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(QPointF(0, 648), QPointF(1200, 648));
  painter.drawEllipse(QPointF(600, 648), 110, 110);
  // The shade lies over grass and lines alike, darkest at the top and gone at the bottom. At the
  // line on y = 648 its alpha is down from 60 to about 17.
  QLinearGradient shade(0, 0, 0, 900);
  shade.setColorAt(0, QColor(0, 0, 0, 60));
  shade.setColorAt(1, QColor(0, 0, 0, 0));
  painter.fillRect(image.rect(), shade);
  return image;
}

}  // namespace ostrel::art
