#pragma once

#include <QtQml/qqmlregistration.h>

#include <QQuickPaintedItem>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace ostrel {

// One film-grain dot: white at `opacity`, filling the circle inscribed in `square`.
struct PackOpenerGrainDot {
  QRectF square;
  double opacity = 0;
};

// The grain of a layer of `size`: at least 120 dots and one per 9000 square points above that,
// placed, sized (1 to 5 points) and faded (2/255 to 11/255) by the dot's index alone, so the same
// size always gives the same dots.
std::vector<PackOpenerGrainDot> packOpenerGrainDots(QSizeF size);

// The scanline rows of a layer of `size`: 1-point rows at y = 0, 7, 14, ... below the height,
// none when the height is not above 0.
std::vector<QRectF> packOpenerScanlineRows(QSizeF size);

// White at 0.035 in every scanline row.
class PackOpenerScanlines : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT

public:
  explicit PackOpenerScanlines(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;
};

// The film grain of the layer's size.
class PackOpenerNoise : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT

public:
  explicit PackOpenerNoise(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;
};

}  // namespace ostrel
