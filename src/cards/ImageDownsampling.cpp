/*
 * Decodes picture bytes in two attempts: first through a reader that is told the reduced size
 * before it decodes, then, if that gives nothing, by a plain decode at full size.
 */
#include "cards/ImageDownsampling.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace ostrel {
namespace {

// Limits the longer side and keeps the shape: 1800 by 1200 becomes 900 by 600. A very thin picture
// would round to nothing, as 5000 by 2 gives 900 by 0, so each side is held at 1 or more.
QSize boundedSize(QSize size) {
  if (std::max(size.width(), size.height()) <= kDownsampledMaxPixelSize) return size;
  return size.scaled(kDownsampledMaxPixelSize, kDownsampledMaxPixelSize, Qt::KeepAspectRatio)
      .expandedTo(QSize(1, 1));
}

std::optional<QImage> thumbnail(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  if (!reader.canRead()) return std::nullopt;
  const QSize stored = reader.size();
  // The stored size is the one before the orientation turn. The limit is the same for both sides,
  // so 4000 by 3000 scaled to 900 by 675 still fits once turned to 675 by 900.
  if (stored.isValid()) reader.setScaledSize(boundedSize(stored));
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  // A reader that could not tell the size beforehand gave the whole picture.
  const QSize bounded = boundedSize(image.size());
  if (bounded != image.size()) {
    image = image.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

}  // namespace

std::optional<QImage> makeDownsampledImage(const QByteArray& bytes) {
  if (bytes.isEmpty()) return std::nullopt;
  if (auto image = thumbnail(bytes)) return image;
  QImage whole = QImage::fromData(bytes);
  if (whole.isNull()) return std::nullopt;
  return whole;
}

}  // namespace ostrel
