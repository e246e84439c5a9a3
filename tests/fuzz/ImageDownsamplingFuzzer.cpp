// Image bytes (card art and pack images from the CDN) through the downsampling decoder. Only the
// thumbnail path promises the 900-pixel bound (bytes it refuses are decoded whole), so the size
// of the result is not checked.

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
  if (image) fuzz::require(!image->isNull());
  return 0;
}
