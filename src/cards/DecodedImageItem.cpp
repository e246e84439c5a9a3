#include "cards/DecodedImageItem.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "cards/ImageBytesDecoder.h"

namespace ostrel {

DecodedImageItem::DecodedImageItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

ImageBytesDecoder*& DecodedImageItem::decoder() {
  static ImageBytesDecoder* override = nullptr;
  return override;
}

DecodedImageItem::Status DecodedImageItem::status() const {
  if (decoding_) return Decoding;
  return image_.isNull() ? NoPicture : Ready;
}

void DecodedImageItem::show(const QImage& image, bool decoding) {
  const Status before = status();
  const bool changed = !(image_ == image);
  image_ = image;
  decoding_ = decoding;
  if (changed) {
    Q_EMIT imageChanged();
    update();
  }
  if (status() != before) Q_EMIT statusChanged();
}

void DecodedImageItem::setImage(const QImage& image) {
  // A picture set directly replaces the bytes and whatever they were decoding into.
  ++generation_;
  if (bytes_) {
    bytes_.reset();
    Q_EMIT imageDataChanged();
  }
  show(image, false);
}

void DecodedImageItem::setImageData(const QVariant& value) {
  std::optional<QByteArray> bytes;
  if (value.isValid() && !value.isNull()) {
    QByteArray data = value.toByteArray();
    if (!data.isEmpty()) bytes = std::move(data);
  }
  if (bytes == bytes_) return;
  bytes_ = bytes;
  Q_EMIT imageDataChanged();
  const quint64 generation = ++generation_;
  if (!bytes) {
    show(QImage(), false);
    return;
  }
  const ImageBytesDecoder& images = decoder() ? *decoder() : ImageBytesDecoder::shared();
  if (std::optional<QImage> memoized = images.memoized(*bytes)) {
    show(*memoized, false);
    return;
  }
  // The previous picture belongs to other bytes: it goes while these decode.
  show(QImage(), true);
  decodeBytes(this, generation, std::move(*bytes));
}

QCoro::Task<> DecodedImageItem::decodeBytes(QPointer<DecodedImageItem> self, quint64 generation,
                                            QByteArray bytes) {
  const ImageBytesDecoder images = decoder() ? *decoder() : ImageBytesDecoder::shared();
  auto decoding = images.decode(std::move(bytes));
  const QImage image = co_await std::move(decoding);
  // The item went, or its bytes changed while these decoded.
  if (!self || self->generation_ != generation) co_return;
  self->show(image, false);
}

void DecodedImageItem::setFillMode(FillMode mode) {
  if (fillMode_ == mode) return;
  fillMode_ = mode;
  Q_EMIT fillModeChanged();
  update();
}

QRectF DecodedImageItem::targetRect(QSizeF imageSize, QRectF bounds, FillMode mode) {
  if (imageSize.isEmpty() || bounds.isEmpty() || mode == Stretch) return bounds;
  const double sx = bounds.width() / imageSize.width();
  const double sy = bounds.height() / imageSize.height();
  const double scale = mode == Fit ? std::min(sx, sy) : std::max(sx, sy);
  const QSizeF size = imageSize * scale;
  const double x = bounds.x() + (bounds.width() - size.width()) / 2;
  const double y =
      mode == FillTop ? bounds.y() : bounds.y() + (bounds.height() - size.height()) / 2;
  return {QPointF(x, y), size};
}

const QImage& DecodedImageItem::imageForPixels(QSize pixels) {
  // The painter's smooth transform samples a few source pixels per drawn one: a picture drawn at
  // a fraction of its size (a card's rating on a thumbnail) loses its strokes. Scaled once here,
  // each drawn pixel averages all the pixels it covers.
  if (pixels.isEmpty() || pixels.width() * 2 > image_.width() ||
      pixels.height() * 2 > image_.height()) {
    return image_;
  }
  if (scaled_.size() != pixels || scaledFrom_ != image_.cacheKey()) {
    scaled_ = image_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaledFrom_ = image_.cacheKey();
  }
  return scaled_;
}

void DecodedImageItem::paint(QPainter* painter) {
  if (image_.isNull()) return;
  const QRectF bounds(0, 0, width(), height());
  const QRectF target = targetRect(QSizeF(image_.size()), bounds, fillMode_);
  const QTransform device = painter->deviceTransform();
  const QSize pixels(qCeil(target.width() * std::hypot(device.m11(), device.m12())),
                     qCeil(target.height() * std::hypot(device.m21(), device.m22())));
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->setClipRect(bounds);
  painter->drawImage(target, imageForPixels(pixels));
}

}  // namespace ostrel
