/*
 * Draws rectangles with eased corners as a QPainterPath and turns them into SVG path data. One
 * corner is stored as constants in units of the radius, and a frame places it at each of the four
 * corners, clockwise from the top edge. Boxes too small for the easing get circular corners.
 * ContinuousOutline caches the resulting strings for QML: a changed property drops them, and the
 * next read makes them again.
 */
#include "ui/ContinuousCorners.h"

#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>

namespace ostrel {
namespace {

struct CornerPoint {
  double along;   // distance from the corner along the edge the outline comes from, in radii
  double across;  // distance from the corner along the edge the outline goes on to, in radii
};

// The eased corner: from where it leaves the incoming edge to where it joins the outgoing one,
// as three cubic segments joined by two short lines.
struct CornerSegment {
  CornerPoint control1;
  CornerPoint control2;
  CornerPoint end;
};

// The second half mirrors the first with along and across swapped, so the corner looks the same
// from either edge; a changed number needs its mirror changed too.
constexpr CornerPoint cornerStart{continuousCornerExtent, 0};
constexpr std::array<CornerSegment, 3> cornerSegments{{
    {{1.08849323, 0}, {0.86840689, 0.02229018}, {0.66993427, 0.06549600}},
    {{0.37282392, 0.16905899}, {0.16905899, 0.37282392}, {0.07491100, 0.63149399}},
    {{0.02229018, 0.86840689}, {0, 1.08849323}, {0, continuousCornerExtent}},
}};
// Join i leads from the end of segment i to the start of segment i + 1, so the last segment has
// none.
constexpr std::array<CornerPoint, 2> cornerJoins{
    {{0.63149399, 0.07491100}, {0.06549600, 0.66993427}}};

// Maps corner coordinates onto the rectangle for the corner at `corner`, whose incoming edge
// runs along `in` and outgoing edge along `out` (unit vectors pointing away from the corner).
struct CornerFrame {
  QPointF corner;
  QPointF in;
  QPointF out;
  double radius;

  // For the top right corner of a 100 by 40 box with radius 10, `in` is left and `out` is down:
  // cornerStart lands at about (84.71, 0) and the last end at (100, 15.29).
  QPointF map(const CornerPoint& p) const {
    return corner + in * (p.along * radius) + out * (p.across * radius);
  }
};

void addContinuousCorner(QPainterPath& path, const CornerFrame& frame) {
  // This line is also the straight edge from the previous corner, so the edges need no code of
  // their own.
  path.lineTo(frame.map(cornerStart));
  for (std::size_t i = 0; i < cornerSegments.size(); ++i) {
    const CornerSegment& s = cornerSegments.at(i);
    path.cubicTo(frame.map(s.control1), frame.map(s.control2), frame.map(s.end));
    if (i < cornerJoins.size()) path.lineTo(frame.map(cornerJoins.at(i)));
  }
}

QPainterPath continuousPath(const QRectF& rect, double radius) {
  const double w = rect.width();
  const double h = rect.height();
  QPainterPath path;
  if (w <= 0 || h <= 0) return path;
  const double half = std::min(w, h) / 2.0;
  radius = std::max(radius, 0.0);
  if (radius == 0) {
    path.addRect(rect);
    return path;
  }
  // In a 100 by 40 box, radius 10 reaches 15.29, within the half side of 20, and is eased. Radius
  // 14 would reach 21.4 and becomes a circular corner of 14; radius 30 is cut to 20, a capsule.
  if (radius * continuousCornerExtent > half) {
    const double circular = std::min(radius, half);
    path.addRoundedRect(rect, circular, circular);
    return path;
  }
  const QPointF right(1, 0), left(-1, 0), down(0, 1), up(0, -1);
  // Starts where the top left corner will end, so the fourth corner arrives back here and closes
  // the outline.
  path.moveTo(rect.left() + continuousCornerExtent * radius, rect.top());
  addContinuousCorner(path, {rect.topRight(), left, down, radius});
  addContinuousCorner(path, {rect.bottomRight(), up, left, radius});
  addContinuousCorner(path, {rect.bottomLeft(), right, up, radius});
  addContinuousCorner(path, {rect.topLeft(), down, right, radius});
  path.closeSubpath();
  return path;
}

QString svgNumber(double value) {
  // QString::number ignores the locale, so the decimal sign is a point, and 'f' keeps exponents
  // out.
  return QString::number(value, 'f', 3);
}

void appendSvg(QString& svg, const QPainterPath& path) {
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        svg += QStringLiteral("M%1 %2").arg(svgNumber(e.x), svgNumber(e.y));
        break;
      case QPainterPath::LineToElement:
        svg += QStringLiteral("L%1 %2").arg(svgNumber(e.x), svgNumber(e.y));
        break;
      case QPainterPath::CurveToElement: {
        // A curve takes three elements: this one holds the first control point, the next two the
        // second control point and the end. All three are consumed here.
        const QPainterPath::Element c2 = path.elementAt(i + 1);
        const QPainterPath::Element end = path.elementAt(i + 2);
        svg += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                   .arg(svgNumber(e.x), svgNumber(e.y), svgNumber(c2.x), svgNumber(c2.y),
                        svgNumber(end.x), svgNumber(end.y));
        i += 2;
        break;
      }
      case QPainterPath::CurveToDataElement:
        break;
    }
  }
  svg += QLatin1Char('Z');
}

}  // namespace

QPainterPath continuousRoundedRect(const QSizeF& size, double radius) {
  return continuousPath(QRectF(QPointF(0, 0), size), radius);
}

QString continuousRoundedRectSvg(const QSizeF& size, double radius) {
  QString svg;
  const QPainterPath path = continuousRoundedRect(size, radius);
  // An empty path gives an empty string instead of a lone Z.
  if (!path.isEmpty()) appendSvg(svg, path);
  return svg;
}

QString continuousRoundedRectStrokeSvg(const QSizeF& size, double radius, double lineWidth) {
  QString svg;
  if (lineWidth <= 0 || size.isEmpty()) return svg;
  const double half = lineWidth / 2.0;
  const QRectF rect(QPointF(0, 0), size);
  // Width 2 on a 100 by 40 box with radius 10 gives an outer outline of 102 by 42 with radius 11
  // and an inner one of 98 by 38 with radius 9. Both run clockwise, so only the odd-even rule
  // leaves the inside open.
  appendSvg(svg, continuousPath(rect.adjusted(-half, -half, half, half), radius + half));
  const QRectF inner = rect.adjusted(half, half, -half, -half);
  // A stroke as wide as the shorter side leaves no inside, and the outer outline alone is filled.
  if (!inner.isEmpty()) appendSvg(svg, continuousPath(inner, std::max(radius - half, 0.0)));
  return svg;
}

// Both strings are dropped before the signal, because bindings read them again while it is being
// handled.
void ContinuousOutline::assign(double& field, double value) {
  if (field == value) return;
  field = value;
  path_.reset();
  strokePath_.reset();
  Q_EMIT outlineChanged();
}

void ContinuousOutline::setWidth(double width) {
  assign(width_, width);
}
void ContinuousOutline::setHeight(double height) {
  assign(height_, height);
}
void ContinuousOutline::setRadius(double radius) {
  assign(radius_, radius);
}
void ContinuousOutline::setStrokeWidth(double width) {
  assign(strokeWidth_, width);
}

QString ContinuousOutline::path() const {
  if (!path_) path_ = continuousRoundedRectSvg(size(), radius_);
  return *path_;
}

QString ContinuousOutline::strokePath() const {
  if (!strokePath_) strokePath_ = continuousRoundedRectStrokeSvg(size(), radius_, strokeWidth_);
  return *strokePath_;
}

double ContinuousOutline::outset() const {
  // A stroke of 3 reaches 1.5 outside, rounded up to 2, plus 1 for antialiasing: 3.
  return strokeWidth_ > 0 ? std::ceil(strokeWidth_ / 2) + 1 : 0;
}

QRectF ContinuousOutline::bounds() const {
  const double out = outset();
  return QRectF(-out, -out, width_ + 2 * out, height_ + 2 * out);
}

}  // namespace ostrel
