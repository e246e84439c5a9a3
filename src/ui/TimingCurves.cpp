#include "ui/TimingCurves.h"

#include <cmath>

namespace ostrel {
namespace {

struct Bezier {
  double x1, y1, x2, y2;
};

double coordinate(double a, double b, double s) {
  // A cubic from 0 to 1 with inner control values a and b, at parameter s.
  const double u = 1 - s;
  return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
}

double bezierValue(const Bezier& curve, double x) {
  // x grows with s on these curves, so bisection finds the parameter of x.
  double low = 0;
  double high = 1;
  for (int i = 0; i < 60; ++i) {
    const double mid = (low + high) / 2;
    if (coordinate(curve.x1, curve.x2, mid) < x) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return coordinate(curve.y1, curve.y2, (low + high) / 2);
}

}  // namespace

double timingCurveValue(TimingCurve curve, double timeFraction) {
  if (!(timeFraction < 1)) return 1;
  if (timeFraction <= 0) return 0;
  switch (curve) {
    case TimingCurve::linear:
      return timeFraction;
    case TimingCurve::easeIn:
      return bezierValue({0.42, 0, 1, 1}, timeFraction);
    case TimingCurve::easeOut:
      return bezierValue({0, 0, 0.58, 1}, timeFraction);
    case TimingCurve::easeInOut:
      break;
  }
  return bezierValue({0.42, 0, 0.58, 1}, timeFraction);
}

double timedProgress(TimingCurve curve, double elapsed, double seconds) {
  if (!(elapsed >= 0)) return 0;
  if (!(seconds > 0)) return 1;
  return timingCurveValue(curve, elapsed / seconds);
}

}  // namespace ostrel
