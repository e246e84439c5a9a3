/*
 * Sizes a pitch slot from the pitch's width and fits a card into it.
 */
#include "sbc/screens/SbcPitchLayout.h"

#include <algorithm>

namespace ostrel {

QSizeF sbcPitchSlotSize(double pitchWidth, bool tablet, bool regularWidth) {
  if (tablet) {
    const double width = std::clamp(pitchWidth * 0.195, 88.0, 116.0);
    return {width, width * 1.42};
  }
  const double width = std::clamp(pitchWidth * (regularWidth ? 0.18 : 0.205), 76.0, 148.0);
  return {width, width * 1.52};
}

QSizeF sbcPitchCardSize(QSizeF slot) {
  // A slot of 100 by 152 allows 109.44 by height, so the width stays 100 and the height is about
  // 138.9.
  const double width = std::min(slot.height() * 0.72, slot.width());
  return {width, std::min(width / 0.72, slot.height())};
}

}  // namespace ostrel
