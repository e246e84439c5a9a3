#include "ui/Blurs.h"

#include <algorithm>
#include <cmath>

namespace ostrel {
namespace {

// The largest kernel radius drawn: wider blurs cost much and look the same on a phone screen.
constexpr double maximumKernelRadius = 96;

}  // namespace

double blurKernelRadius(double designRadius) {
  if (!(designRadius > 0)) return 0;
  return std::clamp(designRadius * 3.3333 - 1.0, 0.0, maximumKernelRadius);
}

int blurSamples(double designRadius) {
  return 2 * static_cast<int>(std::ceil(blurKernelRadius(designRadius))) + 1;
}

}  // namespace ostrel
