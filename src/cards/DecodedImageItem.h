#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QVariant>
#include <optional>

namespace ostrel {

class ImageBytesDecoder;

// Draws an image that C++ has already decoded (a card face, a rarity background, a badge), or
// the picture in `imageData` (image bytes as QML holds them), decoded off the main thread.
class DecodedImageItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(DecodedImage)
  Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
  Q_PROPERTY(QVariant imageData READ imageData WRITE setImageData NOTIFY imageDataChanged)
  Q_PROPERTY(Status status READ status NOTIFY statusChanged)
  Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)

public:
  // Fit: whole picture, centred. FillTop: covers the item, top edges together, overflow cut.
  // Fill: covers the item, centred. Stretch: the item's shape.
  enum FillMode { Fit, FillTop, Fill, Stretch };
  Q_ENUM(FillMode)
  // NoPicture: no image, or bytes that do not decode (the caller draws its fallback).
  // Decoding: bytes are being decoded; nothing is drawn yet. Ready: a picture is drawn.
  enum Status { NoPicture, Decoding, Ready };
  Q_ENUM(Status)

  explicit DecodedImageItem(QQuickItem* parent = nullptr);

  // The decoder that `imageData` goes through: the shared one unless a test puts its own in place.
  static ImageBytesDecoder*& decoder();

  const QImage& image() const { return image_; }
  void setImage(const QImage& image);
  QVariant imageData() const { return bytes_ ? QVariant(*bytes_) : QVariant(); }
  void setImageData(const QVariant& value);
  Status status() const;
  FillMode fillMode() const { return fillMode_; }
  void setFillMode(FillMode mode);

  void paint(QPainter* painter) override;

  // Where a picture of `imageSize` goes in `bounds` under `mode`.
  static QRectF targetRect(QSizeF imageSize, QRectF bounds, FillMode mode);

Q_SIGNALS:
  void imageChanged();
  void imageDataChanged();
  void statusChanged();
  void fillModeChanged();

private:
  void show(const QImage& image, bool decoding);
  // `image_`, or a copy scaled down to `pixels` when it is drawn at half its size or less.
  const QImage& imageForPixels(QSize pixels);
  static QCoro::Task<> decodeBytes(QPointer<DecodedImageItem> self, quint64 generation,
                                   QByteArray bytes);

  QImage image_;
  QImage scaled_;  // painted on the render thread while the main thread waits
  qint64 scaledFrom_ = 0;
  std::optional<QByteArray> bytes_;
  bool decoding_ = false;
  quint64 generation_ = 0;
  FillMode fillMode_ = Fit;
};

}  // namespace ostrel
