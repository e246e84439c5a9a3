#pragma once

#include <QSizeF>

namespace ostrel {

// One pitch slot's size for a pitch `pitchWidth` wide: on a tablet 19.5 % of it within 88...116
// points, 1.42 times as high; elsewhere 18 % (regular width) or 20.5 % within 76...148, 1.52
// times as high.
QSizeF sbcPitchSlotSize(double pitchWidth, bool tablet, bool regularWidth);

// The card area inside a slot of `slot` size: the largest 0.72 wide-to-high area that fits.
QSizeF sbcPitchCardSize(QSizeF slot);

}  // namespace ostrel
