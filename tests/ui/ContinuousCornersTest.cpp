/*
 * Tests the eased corner outline in its three forms, and the blur radius conversion. The
 * QPainterPath is probed with grids of points, because its exact curve elements matter less than
 * which points it covers. The SVG strings are checked for their structure, and the
 * ContinuousOutline object must then agree with the free functions that make those strings after
 * each property change. The blur test runs the conversion from design radius to kernel and back.
 */
#include <gtest/gtest.h>

#include <QPainterPath>
#include <QSignalSpy>
#include <cmath>
#include <functional>

#include "ui/Blurs.h"
#include "ui/ContinuousCorners.h"

namespace ostrel {
namespace {

struct ShapeCase {
  QSizeF size;
  double radius;
};

// The 40 high shapes sit around the limit of half the height: 16 leaves 8 units of straight side,
// 20 leaves none, and 500 is far beyond it. A radius of 0 covers the plain rectangle.
const ShapeCase shapeCases[] = {
    {{100, 100}, 20}, {{320, 120}, 22}, {{140, 40}, 12}, {{60, 200}, 18},
    {{100, 40}, 20},  {{100, 40}, 16},  {{80, 80}, 0},   {{100, 40}, 500},
};

// How far below the top edge the outline runs at `x`.
double depthBelowTopEdge(const QPainterPath& path, double x) {
  double outside = 0;
  double inside = 10;
  // Bisects between 0 and 10, assuming the outline lies in that range at `x`. Forty halvings
  // narrow it to about 1e-11, far below the 0.001 the callers compare with.
  for (int i = 0; i < 40; ++i) {
    const double middle = (outside + inside) / 2;
    (path.contains(QPointF(x, middle)) ? inside : outside) = middle;
  }
  return inside;
}

TEST(ContinuousCorners, OutlineFillsItsRectangleAndIsSymmetric) {
  for (const ShapeCase& c : shapeCases) {
    const QPainterPath path = continuousRoundedRect(c.size, c.radius);
    const QRectF bounds = path.boundingRect();
    EXPECT_NEAR(bounds.left(), 0, 1e-6) << c.size.width() << "x" << c.size.height();
    EXPECT_NEAR(bounds.top(), 0, 1e-6);
    EXPECT_NEAR(bounds.right(), c.size.width(), 1e-6);
    EXPECT_NEAR(bounds.bottom(), c.size.height(), 1e-6);
    EXPECT_TRUE(path.contains(QPointF(c.size.width() / 2, c.size.height() / 2)));
    // A mistake in one corner breaks the mirror symmetry of the outline.
    const double w = c.size.width();
    const double h = c.size.height();
    // A grid of 23 by 19 points. The start at 0.25 keeps them off the edges, where contains()
    // could go either way.
    for (double x = 0.25; x < w; x += w / 23) {
      for (double y = 0.25; y < h; y += h / 19) {
        const bool inside = path.contains(QPointF(x, y));
        // An assertion rather than an expectation, so one bad corner reports its first point and
        // not hundreds.
        ASSERT_EQ(inside, path.contains(QPointF(w - x, y))) << x << "," << y << " r " << c.radius;
        ASSERT_EQ(inside, path.contains(QPointF(x, h - y))) << x << "," << y << " r " << c.radius;
      }
    }
  }
}

TEST(ContinuousCorners, CornersAreCutByTheRadius) {
  const QPainterPath square = continuousRoundedRect({100, 100}, 0);
  EXPECT_TRUE(square.contains(QPointF(0.5, 0.5)));
  const QPainterPath rounded = continuousRoundedRect({100, 100}, 20);
  // Even a circular corner leaves this point out: it is about 25.5 from the centre at (20, 20),
  // more than the radius of 20.
  EXPECT_FALSE(rounded.contains(QPointF(2, 2)));
  EXPECT_FALSE(rounded.contains(QPointF(98, 98)));
  // The eased corner leaves the edge earlier than a circular one of the same radius: 24 points
  // from the corner a circular corner of 20 is still on the straight edge.
  QPainterPath circular;
  circular.addRoundedRect(QRectF(0, 0, 100, 100), 20, 20);
  EXPECT_LT(depthBelowTopEdge(circular, 24), 0.001);
  EXPECT_GT(depthBelowTopEdge(rounded, 24), 0.01);
  // Halfway along the side the easing has ended, so the outline is back on the edge.
  EXPECT_LT(depthBelowTopEdge(rounded, 50), 0.001);
}

TEST(ContinuousCorners, LargeRadiiMakeACapsule) {
  QPainterPath capsule;
  capsule.addRoundedRect(QRectF(0, 0, 100, 40), 20, 20);
  // Half of the shorter side is 20, so the larger radii must give the same shape as 20 does.
  for (double radius : {20.0, 30.0, 500.0}) {
    const QPainterPath path = continuousRoundedRect({100, 40}, radius);
    for (double x = 0.5; x < 100; x += 3.7) {
      for (double y = 0.5; y < 40; y += 2.3) {
        ASSERT_EQ(path.contains(QPointF(x, y)), capsule.contains(QPointF(x, y)))
            << x << "," << y << " r " << radius;
      }
    }
  }
}

TEST(ContinuousCorners, SvgPathsForShapes) {
  const QString outline = continuousRoundedRectSvg({100, 50}, 12);
  EXPECT_TRUE(outline.startsWith(QLatin1Char('M')));
  EXPECT_TRUE(outline.endsWith(QLatin1Char('Z')));
  EXPECT_EQ(outline.count(QLatin1Char('C')), 12);  // three curves per corner
  // A size without area gives no path at all instead of a degenerate one.
  EXPECT_TRUE(continuousRoundedRectSvg({0, 50}, 12).isEmpty());
  EXPECT_TRUE(continuousRoundedRectSvg({-5, 50}, 12).isEmpty());

  const QString stroke = continuousRoundedRectStrokeSvg({100, 50}, 12, 2);
  EXPECT_EQ(stroke.count(QLatin1Char('M')), 2);  // outer and inner outline
  EXPECT_TRUE(continuousRoundedRectStrokeSvg({100, 50}, 12, 0).isEmpty());
}

// What a ContinuousRectangle's Shape and layer read, after each change its bindings make.
TEST(ContinuousOutline, FollowsSizeRadiusAndStrokeAndSignalsOnlyChanges) {
  ContinuousOutline outline;
  QSignalSpy changed(&outline, &ContinuousOutline::outlineChanged);
  EXPECT_TRUE(outline.path().isEmpty());

  // The expected values are the full state after the step, not just what it changed. Each step
  // builds on the ones before, so their order matters.
  struct Step {
    const char* what;
    std::function<void()> change;
    QSizeF size;
    double radius;
    double strokeWidth;
    int signals;
  };
  // The first step signals although the path is still empty, because the size has changed. Setting
  // the radius to 12 again changes nothing and must stay silent.
  const Step steps[] = {
      {"width alone", [&] { outline.setWidth(100); }, {100, 0}, 0, 0, 1},
      {"height", [&] { outline.setHeight(40); }, {100, 40}, 0, 0, 1},
      {"radius", [&] { outline.setRadius(12); }, {100, 40}, 12, 0, 1},
      {"the same radius", [&] { outline.setRadius(12); }, {100, 40}, 12, 0, 0},
      {"a stroke", [&] { outline.setStrokeWidth(3); }, {100, 40}, 12, 3, 1},
      {"a new width", [&] { outline.setWidth(80); }, {80, 40}, 12, 3, 1},
      {"no stroke", [&] { outline.setStrokeWidth(0); }, {80, 40}, 12, 0, 1},
  };
  for (const Step& step : steps) {
    // Forgets the signals of earlier steps, so the count belongs to this one alone.
    changed.clear();
    step.change();
    EXPECT_EQ(changed.count(), step.signals) << step.what;
    EXPECT_EQ(outline.size(), step.size) << step.what;
    // The fill path takes no account of the stroke width.
    EXPECT_EQ(outline.path(), continuousRoundedRectSvg(step.size, step.radius)) << step.what;
    EXPECT_EQ(outline.strokePath(),
              continuousRoundedRectStrokeSvg(step.size, step.radius, step.strokeWidth))
        << step.what;
    // The stroke is centred on the outline and antialiased: half its width and a pixel.
    const double outset = step.strokeWidth > 0 ? std::ceil(step.strokeWidth / 2) + 1 : 0;
    // A stroke of 3 gives ceil(1.5) + 1 = 3, so the bounds of an 80 by 40 outline run from (-3,
    // -3) to (83, 43).
    EXPECT_EQ(outline.outset(), outset) << step.what;
    EXPECT_EQ(outline.bounds(),
              QRectF(QPointF(0, 0), step.size).adjusted(-outset, -outset, outset, outset))
        << step.what;
  }
}

TEST(Blurs, KernelRadiusGivesTheDesignRadiusAsDeviation) {
  for (double radius : {1.0, 2.0, 8.0, 12.0, 18.0, 22.0}) {
    // The kernel is 3.3333 times the radius, less 1: a radius of 8 gives about 25.67. The largest
    // radius here, 22, needs about 72.3 and stays below the cap tested further down.
    const double kernel = blurKernelRadius(radius);
    EXPECT_NEAR((kernel + 1.0) / 3.3333, radius, 1e-9) << radius;
    EXPECT_NEAR(blurDeviation(radius), radius, 1e-9) << radius;
  }
  // The formula alone would give -1 for a radius of 0, so radii of 0 or less are handled apart.
  EXPECT_EQ(blurKernelRadius(0), 0);
  EXPECT_EQ(blurKernelRadius(-4), 0);
  EXPECT_EQ(blurDeviation(0), 0);
  // A capped kernel weighs what it reads with a narrower Gaussian.
  EXPECT_LE(blurKernelRadius(1000), 96);
  // Uncapped, this radius would need a kernel of about 3332. With at most 96 the deviation is at
  // most 97 / 3.3333, about 29.1.
  EXPECT_NEAR(blurDeviation(1000), (blurKernelRadius(1000) + 1.0) / 3.3333, 1e-9);
}

}  // namespace
}  // namespace ostrel
