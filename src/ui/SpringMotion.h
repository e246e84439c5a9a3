#pragma once

namespace ostrel {

// A spring given the way the screens describe it: `response` is the period in seconds of the
// undamped oscillation, `dampingFraction` the ratio to critical damping (1 settles without
// overshoot, below 1 overshoots).
struct SpringCurve {
  double response = 0.55;
  double dampingFraction = 0.825;
};

// The physical spring of unit mass: x'' = -stiffness * x - damping * x'.
struct SpringCoefficients {
  double stiffness = 0;  // (2 pi / response)^2
  double damping = 0;    // 4 pi * dampingFraction / response
};

SpringCoefficients springCoefficients(const SpringCurve& curve);

// The parameters of Qt Quick's SpringAnimation. Its integrator advances in fixed steps of
// `qtSpringStepSeconds`: velocity += (spring * error - damping * velocity) / mass, then
// position += velocity * step. The values are chosen so that the two modes of that stepper decay
// and oscillate exactly like the continuous spring sampled at the same steps, so the animation
// keeps the spring's period and settling time.
struct QtSpringParameters {
  double spring = 0;
  double damping = 0;  // Qt clamps this to 1; the matched value always stays below
  double mass = 1;
};

inline constexpr double qtSpringStepSeconds = 0.016;

QtSpringParameters qtSpringParameters(const SpringCurve& curve);

// Position of the continuous spring that starts at rest at 0 and moves to 1, at time `t` seconds.
double springStepResponse(const SpringCurve& curve, double t);

// The time after which the spring of a unit move stays within `tolerance` of its target.
double springSettlingSeconds(const SpringCurve& curve, double tolerance = 0.001);

}  // namespace ostrel
