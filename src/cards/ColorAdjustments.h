#pragma once

#include <QImage>

namespace ostrel {

// The colour controls of a picture, applied in this order: saturation (1 keeps the colours, 0
// leaves the Rec. 709 luminance), contrast (1 keeps; each component is scaled about mid-grey)
// and brightness (added to each component). Components are kept within 0...1 after each step.
struct ColorAdjustments {
  double saturation = 1;
  double contrast = 1;
  double brightness = 0;
};

// A copy of `image` (alpha kept) with the adjustments applied. Any thread.
QImage adjustedColors(const QImage& image, const ColorAdjustments& adjustments);

}  // namespace ostrel
