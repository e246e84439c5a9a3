#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "cards/InFlightImageLoads.h"
#include "platform/HttpsSession.h"

namespace ostrel {

class ImageCache;
class ReviewPlaceholderAssets;
class Settings;

// The encoded bytes (exactly as the image CDN serves them) of card art: the full and the small
// card image of a card, the photo of a player's face, and the rarity background of a card
// colour. Each request takes the first source that has the picture: review placeholder art
// shipped in the app (while "review_placeholder_mode" is on), the image cache, the image CDN
// over HTTPS. Concurrent requests of one picture share one download; at most 6 downloads run at
// once; each tries a fixed list of addresses, one request at a time.
//
// The flags "review_placeholder_mode" and "hide_player_faces" are read at each call. Failures
// are errors of the domain "Images". Confined to the main thread.
class CardImageLoader {
public:
  struct Options {
    // "https://" and the image host; a trailing "/" is dropped. Empty: the app configuration's.
    QString cdnBaseUrl;
    // Empty: the app configuration's trust roots.
    QString trustRootsFile;
    // Null: the shared instances.
    Settings* settings = nullptr;
    ImageCache* cache = nullptr;
    const ReviewPlaceholderAssets* placeholders = nullptr;
  };

  static constexpr int kDownloadPermits = 6;
  static inline const QString playerFaceCdnVersion = QStringLiteral("2");
  // The image cache's key of the face that `loadPlayerFace` loads for `preferredName`.
  static QString playerFaceCacheKey(const QString& preferredName);

  static CardImageLoader& shared();

  explicit CardImageLoader(Options options);
  CardImageLoader(const CardImageLoader&) = delete;
  CardImageLoader& operator=(const CardImageLoader&) = delete;

  // The face under the preferred name, else under the first alternative the CDN has.
  QCoro::Task<QByteArray> loadPlayerFace(QString preferredName, QStringList alternativeNames);
  // The full card image, else the small one of the same card.
  QCoro::Task<QByteArray> loadCardImage(QString cardId);
  QCoro::Task<QByteArray> loadSmallCardImage(QString cardId);
  // Served also while player faces are hidden.
  QCoro::Task<QByteArray> loadRarityImage(QString rarityName);

  // One CDN lookup in `folder` ("players", "playerfaces", "rarityimages"); caches nothing.
  QCoro::Task<QByteArray> fetchCardImage(QString folder, QString name);
  QCoro::Task<QByteArray> fetchSmallCardImage(QString name);

  QCoro::Task<QByteArray> cachedLoad(QString key, InFlightImageLoads::Loader loader);

  // The CDN file names tried for a name: only [A-Za-z0-9_-] kept, a leading "id" dropped; a
  // result of 10 or more characters is also tried by its first 8. Full name first.
  static QStringList candidateNames(const QString& name);

  const QString& cdnBase() const { return cdnBase_; }
  const InFlightImageLoads& loads() const { return loads_; }

private:
  bool flag(const QString& key) const;
  QCoro::Task<std::optional<QByteArray>> placeholderData(QString name);
  QCoro::Task<std::optional<QByteArray>> tryAddress(QString address);
  QCoro::Task<QByteArray> fetchFace(QStringList names, QString trimmedName);

  const QString cdnBase_;
  Settings& settings_;
  const ReviewPlaceholderAssets& placeholders_;
  HttpsSession session_;
  InFlightImageLoads loads_;
};

}  // namespace ostrel
