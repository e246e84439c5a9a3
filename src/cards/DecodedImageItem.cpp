#include "cards/DecodedImageItem.h"

#include <QPainter>
#include <algorithm>

namespace ostrel {

DecodedImageItem::DecodedImageItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void DecodedImageItem::setImage(const QImage& image) {
  if (image_ == image) return;
  image_ = image;
  Q_EMIT imageChanged();
  update();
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

void DecodedImageItem::paint(QPainter* painter) {
  if (image_.isNull()) return;
  const QRectF bounds(0, 0, width(), height());
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->setClipRect(bounds);
  painter->drawImage(targetRect(QSizeF(image_.size()), bounds, fillMode_), image_);
}

}  // namespace ostrel
