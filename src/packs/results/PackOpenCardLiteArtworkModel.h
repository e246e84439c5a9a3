#pragma once

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <stop_token>

#include <qcoro/qcorotask.h>

#include "platform/CancellableTask.h"

namespace ostrel {

class CardImageLoader;
class PackOpenCardArtworkCache;

// The light picture of one revealed card: the card's own image bytes decoded at once, and the
// small card image (else the full one) of the first candidate key that the CDN has, decoded off
// the main thread into the shared artwork cache. A new decode, a gone view or `active` turned off
// drops the result of the one before. Main thread only.
class PackOpenCardLiteArtworkModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // A card map of the results model (id, hasItem, cardId, baseId, hasBaseId, itemId, imageData).
  Q_PROPERTY(QVariantMap card READ card WRITE setCard NOTIFY cardChanged)
  // Whether the view is on screen; off drops the fetched picture and any running decode.
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
  // Off: only the card's own bytes are drawn, nothing is fetched.
  Q_PROPERTY(bool fetches READ fetches WRITE setFetches NOTIFY activeChanged)
  Q_PROPERTY(bool hasResolvedImage READ hasResolvedImage NOTIFY resolvedImageChanged)
  Q_PROPERTY(QImage resolvedImage READ resolvedImage NOTIFY resolvedImageChanged)
  Q_PROPERTY(bool hasOwnImage READ hasOwnImage NOTIFY ownImageChanged)
  Q_PROPERTY(QImage ownImage READ ownImage NOTIFY ownImageChanged)

public:
  using Decoder = std::function<std::optional<QImage>(const QByteArray&)>;

  explicit PackOpenCardLiteArtworkModel(QObject* parent = nullptr);
  ~PackOpenCardLiteArtworkModel() override;

  // For tests; the defaults are the shared loader, the shared cache and `makeDownsampledImage`.
  void setLoader(CardImageLoader* loader) { loader_ = loader; }
  void setCache(PackOpenCardArtworkCache* cache) { cache_ = cache; }
  void setDecoder(Decoder decoder) { decoder_ = std::move(decoder); }

  const QVariantMap& card() const { return card_; }
  void setCard(const QVariantMap& card);
  bool active() const { return active_; }
  void setActive(bool active);
  bool fetches() const { return fetches_; }
  void setFetches(bool fetches);
  bool hasResolvedImage() const { return resolved_.has_value(); }
  QImage resolvedImage() const { return resolved_.value_or(QImage()); }
  bool hasOwnImage() const { return ownImage_.has_value(); }
  QImage ownImage() const { return ownImage_.value_or(QImage()); }

  // "art:" and the item's cardId, else the card's id; untrimmed.
  QString taskKey() const;
  // The keys tried, in order: the trimmed cardId, then baseId and the item's id, each trimmed,
  // when not empty and not the cardId. Empty without an item or with a blank cardId.
  QStringList candidateKeys() const;

  // Decodes started by any model that have not yet come back to the main thread.
  static int decodesInFlight();

  // Made by QML, it starts loading once all its properties are set.
  void classBegin() override { completed_ = false; }
  void componentComplete() override;

Q_SIGNALS:
  void cardChanged();
  void ownImageChanged();
  void activeChanged();
  void resolvedImageChanged();

private:
  void restartLoad();
  static QCoro::Task<void> decodeOwnImage(QPointer<PackOpenCardLiteArtworkModel> self,
                                          quint64 generation, QByteArray bytes);
  void setOwnImage(const QImage& image);
  TaskBody loadArtwork(std::stop_token stop);
  void startDecode(QByteArray bytes, QString key);
  void finishDecode(std::optional<QImage> image, const QString& key);
  void setResolved(std::optional<QImage> image);
  PackOpenCardArtworkCache& cache() const;

  QVariantMap card_;
  QString loadedKey_;
  bool completed_ = true;
  bool active_ = true;
  bool fetches_ = true;
  std::optional<QImage> ownImage_;
  quint64 ownImageGeneration_ = 0;
  std::optional<QImage> resolved_;
  CardImageLoader* loader_ = nullptr;
  PackOpenCardArtworkCache* cache_ = nullptr;
  Decoder decoder_;
  std::stop_source loadStop_;
  std::stop_source decodeStop_;
};

}  // namespace ostrel
