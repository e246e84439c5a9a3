/*
 * Holds the table of walkout clips and draws any single frame of one from its index.
 * drawWalkoutFrame returns a plain end-colour image for the closing frames; for the others it
 * converts the index to seconds, lets drawMotion paint the scene and adds a fade near the end.
 * Nothing is carried over between frames, so they can be drawn in any order.
 */
#include "WalkoutClips.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace ostrel::clips {

const std::vector<WalkoutClip>& walkoutClips() {
  static const std::vector<WalkoutClip> clips = {
      {"timewarp90+", QColor(12, 30, 44), QColor(70, 230, 210), QColor(40, 170, 150)},
      {"timewarp_icon", QColor(40, 28, 10), QColor(255, 214, 110), QColor(200, 170, 60)},
      {"toty90+", QColor(8, 14, 48), QColor(110, 150, 255), QColor(40, 70, 180)},
      {"toty_icon90+", QColor(30, 10, 40), QColor(230, 140, 255), QColor(150, 60, 170)},
      {"winterwildcard90+", QColor(14, 30, 50), QColor(200, 240, 255), QColor(90, 170, 220)},
      {"futurestar_icon90+", QColor(44, 8, 24), QColor(255, 120, 180), QColor(220, 60, 120)},
      {"swaps90+", QColor(10, 36, 14), QColor(160, 255, 120), QColor(80, 180, 70)},
  };
  return clips;
}

namespace {

// Rays turning about a point below the centre, a ring that grows towards the viewer and a band
// of light sweeping down: enough motion that every frame differs from the one before.
void drawMotion(QPainter& painter, const WalkoutClip& clip, double t) {
  const QPointF centre(kWidth / 2.0, kHeight * 0.58);
  QRadialGradient glow(centre, kHeight * 0.7);
  glow.setColorAt(0, clip.accent.darker(250));
  glow.setColorAt(1, clip.base);
  painter.fillRect(QRectF(0, 0, kWidth, kHeight), glow);

  painter.setPen(Qt::NoPen);
  const int rays = 12;
  for (int i = 0; i < rays; ++i) {
    // Twelve rays stand 30 degrees apart and turn together by 0.9 radians a second; each is 0.18
    // radians wide, about 10 degrees.
    const double angle = (i * 2 * std::numbers::pi / rays) + t * 0.9;
    const double spread = 0.09;
    const double reach = kHeight * 1.2;
    QPainterPath ray;
    ray.moveTo(centre);
    ray.lineTo(centre + QPointF(std::cos(angle - spread), std::sin(angle - spread)) * reach);
    ray.lineTo(centre + QPointF(std::cos(angle + spread), std::sin(angle + spread)) * reach);
    ray.closeSubpath();
    QColor colour = clip.accent;
    colour.setAlphaF(0.10 + 0.06 * (i % 3));
    painter.fillPath(ray, colour);
  }

  const double ring = 40 + t * 160;
  QColor ringColour = clip.accent;
  // The ring's opacity reaches zero after three seconds, and the clamp stops it from going
  // negative in longer clips. At one second the radius is 200 and the opacity 0.6.
  ringColour.setAlphaF(std::max(0.0, 0.9 - t * 0.3));
  painter.setPen(QPen(ringColour, 10));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(centre, ring, ring);

  // The band's centre moves from 100 above the frame to 100 below it, then wraps. As the band
  // reaches only 80 to each side, it is fully out of view when it jumps.
  const double bandY = std::fmod(t * kHeight * 0.5, kHeight + 200.0) - 100.0;
  QLinearGradient band(0, bandY - 80, 0, bandY + 80);
  QColor light = clip.accent.lighter(130);
  // The ends keep the band's own colour at zero opacity, so the gradient varies only in
  // transparency.
  light.setAlphaF(0);
  band.setColorAt(0, light);
  light.setAlphaF(0.35);
  band.setColorAt(0.5, light);
  light.setAlphaF(0);
  band.setColorAt(1, light);
  painter.fillRect(QRectF(0, bandY - 80, kWidth, 160), band);
}

}  // namespace

QImage drawWalkoutFrame(const WalkoutClip& clip, int index) {
  QImage frame(kWidth, kHeight, QImage::Format_RGBA8888);
  const int firstEndFrame = kFrameCount - kEndFrameCount;
  if (index >= firstEndFrame) {
    frame.fill(clip.endColour);
    return frame;
  }
  frame.fill(clip.base);
  QPainter painter(&frame);
  painter.setRenderHint(QPainter::Antialiasing);
  drawMotion(painter, clip, static_cast<double>(index) / kFramesPerSecond);
  // The last moving frames blend into the end colour, so the cut to it is not abrupt.
  const int fadeFrames = 10;
  if (index >= firstEndFrame - fadeFrames) {
    QColor veil = clip.endColour;
    // The veil rises from 1/11 on the first fading frame to 10/11 on the tenth; the next frame is
    // the solid end colour, which completes the steps.
    veil.setAlphaF(static_cast<double>(index - (firstEndFrame - fadeFrames) + 1) /
                   (fadeFrames + 1));
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), veil);
  }
  return frame;
}

}  // namespace ostrel::clips
