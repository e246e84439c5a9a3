#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <functional>
#include <optional>

namespace ostrel {

// Where the colour art comes from: the shared card image loader; tests put their own in place.
struct ColorPickCardOverlaySources {
  std::function<QCoro::Task<QByteArray>(QString colorKey)> loadRarityImage;

  static ColorPickCardOverlaySources& shared();
};

// The state behind one `ColorPickCardOverlay`: the background art of `colorKey` (loaded when the
// overlay is complete and again whenever the key changes, the placeholder showing meanwhile; a
// result for an earlier key is dropped), its decoded picture, and the ribbon's two colours. A
// failed load or bytes that are no picture leave the placeholder. Main thread.
class ColorPickCardOverlayModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString colorKey READ colorKey WRITE setColorKey NOTIFY colorKeyChanged)
  Q_PROPERTY(QColor ribbonTint READ ribbonTint NOTIFY colorKeyChanged)
  Q_PROPERTY(QColor ribbonHighlight READ ribbonHighlight NOTIFY colorKeyChanged)
  Q_PROPERTY(bool hasRemoteData READ hasRemoteData NOTIFY remoteDataChanged)
  Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
  Q_PROPERTY(QImage image READ image NOTIFY imageChanged)

public:
  explicit ColorPickCardOverlayModel(QObject* parent = nullptr);
  ColorPickCardOverlayModel(ColorPickCardOverlaySources sources, QObject* parent = nullptr);
  ~ColorPickCardOverlayModel() override;

  void classBegin() override;
  void componentComplete() override;

  const QString& colorKey() const { return colorKey_; }
  void setColorKey(const QString& key);
  QColor ribbonTint() const;
  QColor ribbonHighlight() const;
  bool hasRemoteData() const { return remoteData_.has_value(); }
  bool hasImage() const { return image_.has_value(); }
  QImage image() const { return image_.value_or(QImage()); }

Q_SIGNALS:
  void colorKeyChanged();
  void remoteDataChanged();
  void imageChanged();

private:
  void restart();
  void setRemoteData(std::optional<QByteArray> data);
  static QCoro::Task<> load(QPointer<ColorPickCardOverlayModel> self, quint64 generation,
                            QString key);
  static QCoro::Task<> decode(QPointer<ColorPickCardOverlayModel> self, quint64 generation,
                              QByteArray bytes);

  ColorPickCardOverlaySources sources_;
  QString colorKey_;
  std::optional<QByteArray> remoteData_;
  std::optional<QImage> image_;
  bool completed_ = true;
  // Each restart begins a new generation; results of an older one are dropped.
  quint64 generation_ = 0;
};

}  // namespace ostrel
