#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPainterPath>
#include <QSizeF>
#include <QString>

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

class ContinuousCornersSingleton : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ContinuousCorners)
  QML_SINGLETON

public:
  explicit ContinuousCornersSingleton(QObject* parent = nullptr) : QObject(parent) {}

  Q_INVOKABLE QString path(double width, double height, double radius) const;
  Q_INVOKABLE QString strokePath(double width, double height, double radius,
                                 double lineWidth) const;
};

}  // namespace ostrel
