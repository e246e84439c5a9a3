#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

namespace ostrel {

// What the root view empties when the app configuration changes how cards are drawn. The image
// cache and the collection screens register their parts at start-up; until they do, a reset
// has nothing to clear.
struct ImageCacheReset {
  std::function<QCoro::Task<void>()> removeAllImages;  // memory and disk
  std::function<void()> clearRarityImageTable;         // back on the main thread

  // The app's registrations.
  static ImageCacheReset& shared();
};

}  // namespace ostrel
