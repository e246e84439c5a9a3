/*
 * Paints a field of coloured dots whose place, size and colour come from sines of the dot's index
 * and the phase, with no random numbers or stored dots. Setters ask for a repaint only on a real
 * change, and paint() then computes each dot afresh.
 */
#include "trading/room/TradeParticleField.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel {
namespace {

// More dots than this are never drawn, whatever a caller asks for.
constexpr int kMaxParticles = 1000;

}  // namespace

TradeParticle tradeParticle(int index, double phase, QSizeF area) {
  const double i = index;
  const double p = std::isfinite(phase) ? phase : 0;
  constexpr double pi = std::numbers::pi;
  TradeParticle particle;
  // Sine and cosine run from -1 to 1, so adding 1 and halving spans the whole area. Dot 0 at phase
  // 0 sits at half the width on the bottom edge.
  particle.centre = {area.width() * (std::sin(2 * pi * p + 1.3 * i) + 1) / 2,
                     area.height() * (std::cos(1.4 * pi * p + 0.9 * i) + 1) / 2};
  particle.radius = 1.5 * std::sin(2.1 * i) + 2;
  // Ranges from -0.05 to 0.35, so a dot vanishes for part of its cycle.
  particle.opacity = 0.2 * std::sin(4 * pi * p + 1.7 * i) + 0.15;
  particle.hue = std::fmod(0.5 * p + 0.07 * i, 1.0);
  // fmod keeps the sign of its input: dot 0 at phase -0.5 gives -0.25, which becomes 0.75.
  if (particle.hue < 0) particle.hue += 1;
  return particle;
}

QColor tradeParticleColor(const TradeParticle& particle) {
  return QColor::fromHsvF(float(std::clamp(particle.hue, 0.0, 1.0)), 0.7f, 1.0f,
                          float(std::clamp(particle.opacity, 0.0, 1.0)));
}

TradeParticleField::TradeParticleField(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setOpaquePainting(false);
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptTouchEvents(false);
}

void TradeParticleField::setPhase(double phase) {
  if (phase == phase_) return;
  phase_ = phase;
  Q_EMIT phaseChanged();
  update();
}

void TradeParticleField::setBounds(QSizeF bounds) {
  if (bounds == bounds_) return;
  bounds_ = bounds;
  Q_EMIT boundsChanged();
  update();
}

void TradeParticleField::setParticleCount(int count) {
  if (count == particleCount_) return;
  particleCount_ = count;
  Q_EMIT particleCountChanged();
  update();
}

void TradeParticleField::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  const QSizeF area(width(), height());
  // The limit applies to drawing only; the property still reports the number that was set. A
  // negative count draws nothing.
  const int count = std::clamp(particleCount_, 0, kMaxParticles);
  for (int i = 0; i < count; ++i) {
    const TradeParticle particle = tradeParticle(i, phase_, area);
    if (!(particle.opacity > 0)) continue;
    painter->setBrush(tradeParticleColor(particle));
    painter->drawEllipse(particle.centre, particle.radius, particle.radius);
  }
}

}  // namespace ostrel
