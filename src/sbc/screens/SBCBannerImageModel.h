#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <functional>
#include <optional>

namespace ostrel {

// Where banner pictures come from; tests put their own in place.
struct SBCBannerImageSources {
  using Load = std::function<QCoro::Task<QByteArray>(QString)>;
  // An absolute https address.
  Load remoteImage;
  // A pack artwork path of the game server.
  Load packImage;
  // A card id's full card image.
  Load cardImage;

  static SBCBannerImageSources& shared();
};

// The state behind one `SBCBannerImage`: the banner of `url` (an https address, or a pack
// artwork path of the game server when it has no "://"), else the card image of
// `fallbackCardId`, else nothing (the view's placeholder). An address of another scheme is not
// fetched and counts as a failed banner. A banner that loads but is no picture keeps the
// placeholder. Each change of either input starts over and drops what an earlier one brings.
// Main thread.
class SBCBannerImageModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY inputChanged)
  Q_PROPERTY(QString fallbackCardId READ fallbackCardId WRITE setFallbackCardId NOTIFY inputChanged)
  Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
  Q_PROPERTY(QImage image READ image NOTIFY imageChanged)
  // The picture is the fallback card (drawn fitted, a banner is drawn filled).
  Q_PROPERTY(bool isFallbackCard READ isFallbackCard NOTIFY imageChanged)

public:
  explicit SBCBannerImageModel(QObject* parent = nullptr);
  SBCBannerImageModel(SBCBannerImageSources sources, QObject* parent = nullptr);
  ~SBCBannerImageModel() override;

  void classBegin() override;
  void componentComplete() override;

  const QString& url() const { return url_; }
  void setUrl(const QString& url);
  const QString& fallbackCardId() const { return fallbackCardId_; }
  void setFallbackCardId(const QString& cardId);

  const std::optional<QByteArray>& data() const { return data_; }
  bool hasImage() const { return image_.has_value(); }
  QImage image() const { return image_.value_or(QImage()); }
  bool isFallbackCard() const { return isFallbackCard_; }
  // Whether the latest load has ended.
  bool isSettled() const { return settled_; }

Q_SIGNALS:
  void inputChanged();
  void imageChanged();
  void settledChanged();

private:
  void restart();
  static QCoro::Task<> load(QPointer<SBCBannerImageModel> self, quint64 generation, QString url,
                            QString fallback);
  static QCoro::Task<std::optional<QByteArray>> tryLoad(const SBCBannerImageSources::Load& load,
                                                        QString reference);
  void show(quint64 generation, std::optional<QByteArray> bytes, bool isFallbackCard);

  SBCBannerImageSources sources_;
  QString url_;
  QString fallbackCardId_;
  std::optional<QByteArray> data_;
  std::optional<QImage> image_;
  bool isFallbackCard_ = false;
  bool settled_ = true;
  bool completed_ = true;
  quint64 generation_ = 0;
};

}  // namespace ostrel
