/*
 * Computes the dots and rows of two white overlay layers and paints them. Each paint call rebuilds
 * its geometry from the item's current size, so nothing is cached and a repaint at the same size
 * gives the same picture.
 */
#include "packs/opener/PackOpenerGrainLayers.h"

#include <QPainter>
#include <algorithm>

namespace ostrel {

std::vector<PackOpenerGrainDot> packOpenerGrainDots(QSizeF size) {
  const double w = size.width();
  const double h = size.height();
  // A 390 x 844 layer works out at 36 and is raised to 120; 1024 x 1366 gives 155.
  const auto count = static_cast<long long>(std::max(w * h / 9000.0, 120.0));
  std::vector<PackOpenerGrainDot> dots;
  dots.reserve(static_cast<std::size_t>(count));
  for (long long i = 0; i < count; ++i) {
    // Modular steps scatter the dots without a random generator. Dot 0 sits at the origin; dot 1
    // lies at about (0.073 w, 0.152 h) with diameter 5 and opacity 11/255.
    const double diameter = 1 + double((19 * i) % 5);
    const double x = w * double((73 * i) % 997) / 997.0;
    const double y = h * double((151 * i) % 991) / 991.0;
    const double opacity = double(2 + (29 * i) % 10) / 255.0;
    dots.push_back({QRectF(x, y, diameter, diameter), opacity});
  }
  return dots;
}

std::vector<QRectF> packOpenerScanlineRows(QSizeF size) {
  std::vector<QRectF> rows;
  // Written as a negated comparison so that a NaN height is turned away too.
  if (!(size.height() > 0)) return rows;
  for (double y = 0; y < size.height(); y += 7) rows.emplace_back(0, y, size.width(), 1);
  return rows;
}

PackOpenerScanlines::PackOpenerScanlines(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setOpaquePainting(false);
  setAntialiasing(true);
}

void PackOpenerScanlines::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  const QColor line = QColor::fromRgbF(1, 1, 1, 0.035f);
  for (const QRectF& row : packOpenerScanlineRows(size())) painter->fillRect(row, line);
}

PackOpenerNoise::PackOpenerNoise(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setOpaquePainting(false);
  setAntialiasing(true);
}

void PackOpenerNoise::paint(QPainter* painter) {
  // An empty size would still yield the minimum of 120 dots.
  if (size().isEmpty()) return;
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  for (const PackOpenerGrainDot& dot : packOpenerGrainDots(size())) {
    painter->setBrush(QColor::fromRgbF(1, 1, 1, static_cast<float>(dot.opacity)));
    painter->drawEllipse(dot.square);
  }
}

}  // namespace ostrel
