#pragma once

#include <QImage>

namespace ostrel::art {

// The coin store's pictures: its full-screen backdrop (a dark pitch-green hall under beams of
// light) and the hero banner's fan of card packs. The same pixels on every run.
QImage storeDenseBackdrop();
QImage storeHeroPacks();

}  // namespace ostrel::art
