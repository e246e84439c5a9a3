#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace ostrel {

// Rounded rectangles with continuous corners: each corner eases into its edges over about 1.53
// times the radius instead of meeting them in a circular arc, the corner style of the design.
// A radius whose eased corner does not fit into half the shorter side gives circular corners of
// at most half that side, so a radius of half the height or more draws a capsule.
QPainterPath continuousRoundedRect(const QSizeF& size, double radius);

// The same outline as SVG path data, for a Shape's PathSvg.
QString continuousRoundedRectSvg(const QSizeF& size, double radius);

// The band between two outlines `lineWidth` apart, centred on the outline of `size` (the way a
// stroke is drawn), as SVG path data to be filled with the odd-even rule: strokes in gradients.
QString continuousRoundedRectStrokeSvg(const QSizeF& size, double radius, double lineWidth);

// The factor by which an eased corner reaches along each edge.
inline constexpr double continuousCornerExtent = 1.52866483;

// The outline of a ContinuousRectangle and the band of its stroke, as SVG path data for its
// Shape, and the area its stroke reaches. Read as properties, the paths reach the Shape as strings
// without a script value (and a garbage collection) for each, and are made again only when the
// size, the radius or the stroke's width changes.
class ContinuousOutline : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double width READ width WRITE setWidth NOTIFY outlineChanged)
  Q_PROPERTY(double height READ height WRITE setHeight NOTIFY outlineChanged)
  Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY outlineChanged)
  // 0 for no stroke.
  Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY outlineChanged)
  // For a gradient sized to the rectangle.
  Q_PROPERTY(QSizeF size READ size NOTIFY outlineChanged)
  Q_PROPERTY(QString path READ path NOTIFY outlineChanged)
  Q_PROPERTY(QString strokePath READ strokePath NOTIFY outlineChanged)
  // How far a stroke reaches outside the rectangle, antialiasing included.
  Q_PROPERTY(double outset READ outset NOTIFY outlineChanged)
  // The rectangle grown by the outset, in its own coordinates.
  Q_PROPERTY(QRectF bounds READ bounds NOTIFY outlineChanged)

public:
  explicit ContinuousOutline(QObject* parent = nullptr) : QObject(parent) {}

  double width() const { return width_; }
  double height() const { return height_; }
  double radius() const { return radius_; }
  double strokeWidth() const { return strokeWidth_; }
  QSizeF size() const { return QSizeF(width_, height_); }
  void setWidth(double width);
  void setHeight(double height);
  void setRadius(double radius);
  void setStrokeWidth(double width);

  QString path() const;
  QString strokePath() const;
  double outset() const;
  QRectF bounds() const;

Q_SIGNALS:
  void outlineChanged();

private:
  void assign(double& field, double value);

  double width_ = 0;
  double height_ = 0;
  double radius_ = 0;
  double strokeWidth_ = 0;
  // Made when first read after a change.
  mutable std::optional<QString> path_;
  mutable std::optional<QString> strokePath_;
};

}  // namespace ostrel
