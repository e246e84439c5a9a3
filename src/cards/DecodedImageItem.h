#pragma once

#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QQuickPaintedItem>

namespace ostrel {

// Draws an image that C++ has already decoded (a card face, a rarity background, a badge).
class DecodedImageItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(DecodedImage)
  Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
  Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)

public:
  // Fit: whole picture, centred. FillTop: covers the item, top edges together, overflow cut.
  // Fill: covers the item, centred. Stretch: the item's shape.
  enum FillMode { Fit, FillTop, Fill, Stretch };
  Q_ENUM(FillMode)

  explicit DecodedImageItem(QQuickItem* parent = nullptr);

  const QImage& image() const { return image_; }
  void setImage(const QImage& image);
  FillMode fillMode() const { return fillMode_; }
  void setFillMode(FillMode mode);

  void paint(QPainter* painter) override;

  // Where a picture of `imageSize` goes in `bounds` under `mode`.
  static QRectF targetRect(QSizeF imageSize, QRectF bounds, FillMode mode);

Q_SIGNALS:
  void imageChanged();
  void fillModeChanged();

private:
  QImage image_;
  FillMode fillMode_ = Fit;
};

}  // namespace ostrel
