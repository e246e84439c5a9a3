/*
 * Holds the one ImageCacheReset that the whole process shares, made on first use.
 */
#include "app/ImageCacheReset.h"

namespace ostrel {

ImageCacheReset& ImageCacheReset::shared() {
  static ImageCacheReset reset;
  return reset;
}

}  // namespace ostrel
