/*
 * Keeps the reduce-motion flag and answers QML's spring questions by handing each response and
 * damping pair to the functions of `SpringMotion.h`; the three parameter getters solve the spring
 * separately, so values meant for one animation need the same pair.
 */
#include "ui/Motion.h"

#include <cmath>

#include "ui/SpringMotion.h"

namespace ostrel {

Motion::Motion(QObject* parent) : QObject(parent) {}

void Motion::setReduceMotion(bool reduce) {
  if (reduce == reduceMotion_) return;
  reduceMotion_ = reduce;
  Q_EMIT reduceMotionChanged();
}

double Motion::qtSpring(double response, double dampingFraction) const {
  return qtSpringParameters({response, dampingFraction}).spring;
}

double Motion::qtDamping(double response, double dampingFraction) const {
  return qtSpringParameters({response, dampingFraction}).damping;
}

double Motion::qtMass(double response, double dampingFraction) const {
  return qtSpringParameters({response, dampingFraction}).mass;
}

int Motion::settlingMilliseconds(double response, double dampingFraction) const {
  // Rounded up, so that a wait of this length never ends before the computed time: 0.4321 s gives
  // 433 ms.
  return static_cast<int>(std::ceil(springSettlingSeconds({response, dampingFraction}) * 1000.0));
}

}  // namespace ostrel
