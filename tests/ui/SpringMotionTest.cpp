#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "ui/SpringMotion.h"

namespace ostrel {
namespace {

// The springs the screens animate with (response in seconds, damping fraction).
const std::vector<SpringCurve> screenSprings = {
    {0.35, 0.9}, {0.3, 0.88},  {0.34, 0.82}, {0.45, 0.9},  {0.22, 0.7},  {0.26, 0.86},
    {0.3, 0.5},  {0.22, 0.55}, {0.5, 0.55},  {0.4, 0.5},   {0.6, 0.85},  {0.38, 0.78},
    {0.55, 1.0}, {0.35, 1.0},  {0.32, 0.86}, {0.45, 0.65}, {0.55, 0.825}};

// Qt Quick's SpringAnimation stepper for a move from 0 to 1, as it runs on every frame: fixed
// 16 ms steps of velocity += (spring * error - damping * velocity) / mass, position += v * step.
std::vector<double> simulateQtSpring(const QtSpringParameters& p, int steps) {
  std::vector<double> positions;
  double x = 0;
  double v = 0;
  const double damping = std::min(p.damping, 1.0);  // SpringAnimation clamps its damping to 1
  for (int i = 0; i < steps; ++i) {
    v = v + (p.spring * (1.0 - x) - damping * v) / p.mass;
    x += v * qtSpringStepSeconds;
    positions.push_back(x);
  }
  return positions;
}

TEST(SpringMotion, CoefficientsFollowFromResponseAndDampingFraction) {
  struct Case {
    SpringCurve curve;
    double stiffness;
    double damping;
  };
  const double twoPi = 2 * std::numbers::pi;
  const Case cases[] = {
      {{1.0, 1.0}, twoPi * twoPi, 2 * twoPi},
      {{0.3, 0.88}, std::pow(twoPi / 0.3, 2), 4 * std::numbers::pi * 0.88 / 0.3},
      {{0.5, 0.0}, std::pow(twoPi / 0.5, 2), 0},
  };
  for (const Case& c : cases) {
    const SpringCoefficients k = springCoefficients(c.curve);
    EXPECT_NEAR(k.stiffness, c.stiffness, 1e-9) << c.curve.response;
    EXPECT_NEAR(k.damping, c.damping, 1e-9) << c.curve.response;
  }
}

// Qt's stepper updates the velocity before the position, which puts it about half a step ahead
// of the continuous spring; no choice of its two parameters removes that 8 ms lead, so the
// comparison allows for it.
TEST(SpringMotion, QtStepperFollowsTheContinuousSpring) {
  for (const SpringCurve& curve : screenSprings) {
    const QtSpringParameters p = qtSpringParameters(curve);
    EXPECT_GT(p.spring, 0);
    EXPECT_GT(p.damping, 0);
    EXPECT_LT(p.damping, 1) << "Qt would clamp it";
    const std::vector<double> qt = simulateQtSpring(p, 200);
    double worst = 0;
    for (std::size_t i = 0; i < qt.size(); ++i) {
      const double t = (static_cast<double>(i + 1) + 0.5) * qtSpringStepSeconds;
      worst = std::max(worst, std::abs(qt[i] - springStepResponse(curve, t)));
    }
    EXPECT_LT(worst, 0.02) << curve.response << " / " << curve.dampingFraction;
    EXPECT_NEAR(qt.back(), 1.0, 1e-3) << curve.response << " / " << curve.dampingFraction;
  }
}

TEST(SpringMotion, QtStepperKeepsTheOvershootOfTheDampingFraction) {
  for (const SpringCurve& curve : screenSprings) {
    if (curve.dampingFraction >= 1.0) continue;
    const double zeta = curve.dampingFraction;
    const double overshoot = std::exp(-zeta * std::numbers::pi / std::sqrt(1 - zeta * zeta));
    const std::vector<double> qt = simulateQtSpring(qtSpringParameters(curve), 200);
    const double peak = *std::max_element(qt.begin(), qt.end());
    EXPECT_NEAR(peak - 1.0, overshoot, 0.02) << curve.response << " / " << zeta;
  }
}

TEST(SpringMotion, CriticallyDampedSpringDoesNotOvershoot) {
  const std::vector<double> qt = simulateQtSpring(qtSpringParameters({0.5, 1.0}), 300);
  EXPECT_LE(*std::max_element(qt.begin(), qt.end()), 1.0 + 1e-9);
  const std::vector<double> over = simulateQtSpring(qtSpringParameters({0.5, 1.4}), 300);
  EXPECT_LE(*std::max_element(over.begin(), over.end()), 1.0 + 1e-9);
  EXPECT_NEAR(over.back(), 1.0, 1e-3);
}

TEST(SpringMotion, SettlingTimeIsWhenTheMotionStaysNearItsTarget) {
  for (const SpringCurve& curve : screenSprings) {
    const double settle = springSettlingSeconds(curve, 0.001);
    EXPECT_GT(settle, 0);
    for (double t = settle; t < settle + 2.0; t += 0.005) {
      ASSERT_LE(std::abs(springStepResponse(curve, t) - 1.0), 0.001 + 1e-9)
          << curve.response << " / " << curve.dampingFraction << " at " << t;
    }
    EXPECT_GT(std::abs(springStepResponse(curve, settle - 0.01) - 1.0), 0.001);
  }
  // A stiffer spring settles sooner.
  EXPECT_LT(springSettlingSeconds({0.3, 0.9}), springSettlingSeconds({0.6, 0.9}));
}

TEST(SpringMotion, BadFiguresGiveFiniteParameters) {
  const SpringCurve bad[] = {{0, 0.9}, {-1, 0.9}, {0.3, -2}, {0.3, 0}};
  for (const SpringCurve& curve : bad) {
    const QtSpringParameters p = qtSpringParameters(curve);
    EXPECT_TRUE(std::isfinite(p.spring) && std::isfinite(p.damping) && std::isfinite(p.mass));
    EXPECT_GE(p.damping, 0);
    EXPECT_TRUE(std::isfinite(springSettlingSeconds(curve)));
  }
}

}  // namespace
}  // namespace ostrel
