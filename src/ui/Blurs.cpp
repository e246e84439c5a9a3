#include "ui/Blurs.h"

#include <algorithm>

namespace ostrel {
namespace {

// The largest kernel radius drawn: wider blurs cost much and look the same on a phone screen.
// The blur shader (shaders/gaussianblur.frag) reads at most this many points on each side.
constexpr double maximumKernelRadius = 96;

}  // namespace

double blurKernelRadius(double designRadius) {
  if (!(designRadius > 0)) return 0;
  return std::clamp(designRadius * 3.3333 - 1.0, 0.0, maximumKernelRadius);
}

double blurDeviation(double designRadius) {
  if (!(designRadius > 0)) return 0;
  return (blurKernelRadius(designRadius) + 1.0) / 3.3333;
}

}  // namespace ostrel
