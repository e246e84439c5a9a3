/*
 * Checks the easing curves at their ends, at known points between and for steady growth, then the
 * helper that turns elapsed time and duration into a point on a curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/TimingCurves.h"

namespace ostrel {
namespace {

TEST(TimingCurves, EndsAndShapes) {
  for (const TimingCurve curve :
       {TimingCurve::linear, TimingCurve::easeIn, TimingCurve::easeOut, TimingCurve::easeInOut}) {
    EXPECT_EQ(timingCurveValue(curve, -1), 0);
    EXPECT_EQ(timingCurveValue(curve, 0), 0);
    EXPECT_EQ(timingCurveValue(curve, 1), 1);
    EXPECT_EQ(timingCurveValue(curve, 7), 1);
    // NaN counts as finished here, whereas a NaN elapsed time in timedProgress counts as not
    // begun.
    EXPECT_EQ(timingCurveValue(curve, NAN), 1);
    double previous = 0;
    for (int i = 1; i <= 100; ++i) {
      const double value = timingCurveValue(curve, i / 100.0);
      EXPECT_GE(value, previous) << i;
      previous = value;
    }
  }
  EXPECT_EQ(timingCurveValue(TimingCurve::linear, 0.25), 0.25);
  EXPECT_NEAR(timingCurveValue(TimingCurve::easeInOut, 0.5), 0.5, 1e-9);
  // Known points of the cubic curves (the CSS ease-in, ease-out and ease-in-out).
  EXPECT_NEAR(timingCurveValue(TimingCurve::easeOut, 0.5), 0.6846, 1e-3);
  // Ease-in mirrors ease-out, so the two midpoints add up to 1: 0.3154 + 0.6846.
  EXPECT_NEAR(timingCurveValue(TimingCurve::easeIn, 0.5), 0.3154, 1e-3);
  EXPECT_NEAR(timingCurveValue(TimingCurve::easeInOut, 0.25), 0.1291, 1e-3);
}

TEST(TimingCurves, TimedProgress) {
  EXPECT_EQ(timedProgress(TimingCurve::easeOut, -0.1, 2), 0);
  EXPECT_EQ(timedProgress(TimingCurve::easeOut, 2, 2), 1);
  EXPECT_EQ(timedProgress(TimingCurve::linear, 0.5, 2), 0.25);
  // A zero duration is complete at once, with no division of 0 by 0.
  EXPECT_EQ(timedProgress(TimingCurve::linear, 0, 0), 1);
  EXPECT_EQ(timedProgress(TimingCurve::linear, NAN, 1), 0);
}

}  // namespace
}  // namespace ostrel
