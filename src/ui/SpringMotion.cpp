#include "ui/SpringMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel {
namespace {

// A response of zero or less would be an infinitely stiff spring; screens never ask for one,
// but a bad value must not produce NaNs in an animation.
constexpr double minimumResponse = 0.01;

double angularFrequency(const SpringCurve& curve) {
  return 2.0 * std::numbers::pi / std::max(curve.response, minimumResponse);
}

double dampingFraction(const SpringCurve& curve) {
  return std::max(curve.dampingFraction, 0.0);
}

}  // namespace

SpringCoefficients springCoefficients(const SpringCurve& curve) {
  const double omega = angularFrequency(curve);
  return {.stiffness = omega * omega, .damping = 2.0 * dampingFraction(curve) * omega};
}

QtSpringParameters qtSpringParameters(const SpringCurve& curve) {
  // Per step (unit mass) Qt maps the state (x, v) relative to the target with
  //   [[1 - h*s, h*(1 - d)], [-s, 1 - d]],
  // whose determinant is 1 - d and whose trace is 2 - d - h*s. The continuous spring sampled
  // every h has poles exp(lambda * h); matching determinant and trace to theirs gives d and s.
  const double h = qtSpringStepSeconds;
  const double omega = angularFrequency(curve);
  const double zeta = dampingFraction(curve);
  const double decay = std::exp(-zeta * omega * h);
  double trace = 0;
  if (zeta < 1.0) {
    trace = 2.0 * decay * std::cos(omega * std::sqrt(1.0 - zeta * zeta) * h);
  } else {
    trace = 2.0 * decay * std::cosh(omega * std::sqrt(zeta * zeta - 1.0) * h);
  }
  const double determinant = decay * decay;
  const double damping = 1.0 - determinant;
  const double spring = (2.0 - damping - trace) / h;
  return {.spring = spring, .damping = damping, .mass = 1.0};
}

double springStepResponse(const SpringCurve& curve, double t) {
  if (t <= 0) return 0;
  const double omega = angularFrequency(curve);
  const double zeta = dampingFraction(curve);
  const double decay = std::exp(-zeta * omega * t);
  if (zeta < 1.0) {
    const double omegaD = omega * std::sqrt(1.0 - zeta * zeta);
    return 1.0 - decay * (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t));
  }
  if (zeta == 1.0) return 1.0 - decay * (1.0 + omega * t);
  const double root = omega * std::sqrt(zeta * zeta - 1.0);
  return 1.0 - decay * (std::cosh(root * t) + zeta * omega / root * std::sinh(root * t));
}

double springSettlingSeconds(const SpringCurve& curve, double tolerance) {
  // Walk back from a time at which the envelope is surely below the tolerance to the last
  // moment the motion was outside it.
  const double omega = angularFrequency(curve);
  const double zeta = std::max(dampingFraction(curve), 0.05);
  const double slowest = zeta < 1.0 ? zeta * omega : omega * (zeta - std::sqrt(zeta * zeta - 1.0));
  const double limit = std::log(100.0 / tolerance) / slowest;
  const double step = 0.001;
  for (double t = limit; t > 0; t -= step) {
    if (std::abs(springStepResponse(curve, t) - 1.0) > tolerance) return t + step;
  }
  return 0;
}

}  // namespace ostrel
