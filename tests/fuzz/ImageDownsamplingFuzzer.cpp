// Image bytes (card art and pack images from the CDN) through the downsampling decoder.

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzInput.h"
#include "cards/ImageDownsampling.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The image format plug-ins are found through the application.
  static QCoreApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const std::optional<QImage> image = makeDownsampledImage(fuzz::bytesOf(data, size));
  if (!image) return 0;
  fuzz::require(image->width() <= kDownsampledMaxPixelSize &&
                image->height() <= kDownsampledMaxPixelSize);
  return 0;
}
