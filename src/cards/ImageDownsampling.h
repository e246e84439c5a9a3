#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace ostrel {

inline constexpr int kDownsampledMaxPixelSize = 900;

// Decodes encoded image bytes (PNG, JPEG, any format the image readers know) into a bitmap of at
// most 900 pixels on its longer side (a smaller picture is not enlarged), turned upright by its
// orientation tag and decoded at the reduced size where the format allows. Bytes that the
// scaled reader refuses are decoded whole; nothing comes back only when the bytes hold no image.
// Never throws; touches no shared state; any thread.
std::optional<QImage> makeDownsampledImage(const QByteArray& bytes);

}  // namespace ostrel
