#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSizeF>

namespace ostrel {

// One dot of the particle field.
struct TradeParticle {
  QPointF centre;
  double radius = 0;
  double opacity = 0;  // below 0: not drawn
  double hue = 0;      // 0 up to 1
};

// Dot `index` of the field at `phase` over `area`: a pure function of the three, so the same
// inputs always give the same picture.
TradeParticle tradeParticle(int index, double phase, QSizeF area);
// The dot's colour: hue `hue`, saturation 0.7, brightness 1, alpha the opacity (0 when below).
QColor tradeParticleColor(const TradeParticle& particle);

// The completion overlay's scatter of soft coloured dots, drawn over the item's own area (the
// overlay makes `bounds` the same size). Transparent between the dots; takes no touches.
class TradeParticleField : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY phaseChanged)
  Q_PROPERTY(QSizeF bounds READ bounds WRITE setBounds NOTIFY boundsChanged)
  Q_PROPERTY(
      int particleCount READ particleCount WRITE setParticleCount NOTIFY particleCountChanged)

public:
  explicit TradeParticleField(QQuickItem* parent = nullptr);

  double phase() const { return phase_; }
  void setPhase(double phase);
  QSizeF bounds() const { return bounds_; }
  void setBounds(QSizeF bounds);
  int particleCount() const { return particleCount_; }
  void setParticleCount(int count);

  void paint(QPainter* painter) override;

Q_SIGNALS:
  void phaseChanged();
  void boundsChanged();
  void particleCountChanged();

private:
  double phase_ = 0;
  QSizeF bounds_;
  int particleCount_ = 30;
};

}  // namespace ostrel
