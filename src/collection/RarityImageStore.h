#pragma once

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/HttpsSession.h"

namespace ostrel {

class ReviewPlaceholderAssets;

// The key of a rarity (a collection group or card colour) in the rarity art table: trimmed,
// lower-cased, with " ", "/" and "\" made "_". Unlike `collectionGroupName` there is no
// "unknown" and no folding of team-of-the-week names; not the card renderer's rarity key either.
QString collectionRarityImageKey(const QString& rarityName);

// The address of a rarity's art on the image CDN: base + "/rarityimages/" + key + ".png", the key
// keeping only [A-Za-z0-9_-]. None when nothing of the key is left or the address is not https.
std::optional<QUrl> collectionRarityImageUrl(const QString& cdnBaseUrl, const QString& key);

// The collection's rarity art: decoded pictures of group tiles, by rarity key, downloaded from
// the image CDN and kept in memory for the life of the process (placeholder art from the app
// bundle while review placeholder mode is on). Every failure (bad address, network error, a
// status other than 200, an empty or undecodable body) is no picture and stores nothing, so the
// next call tries again.
//
// The table sits behind one mutex: tiles read it on the main thread while a prefetch fills it.
// Downloads start on the main thread (the session lives there); decoding runs off it.
class RarityImageStore {
public:
  using Download = std::function<QCoro::Task<HttpResponse>(QUrl url)>;

  // Null pointers and empty functions take the app's shared instances.
  struct Environment {
    const ReviewPlaceholderAssets* placeholders = nullptr;
    std::function<QString()> cdnBaseUrl;
    Download download;
  };

  RarityImageStore();
  explicit RarityImageStore(Environment environment);
  ~RarityImageStore();
  RarityImageStore(const RarityImageStore&) = delete;
  RarityImageStore& operator=(const RarityImageStore&) = delete;

  static RarityImageStore& shared();

  // The table's picture (the placeholder in review mode); never downloads.
  std::optional<QImage> cachedRarityImage(const QString& rarityName) const;
  // The same for "world_tour", the tiles' last fallback.
  std::optional<QImage> worldTourRarityImage() const;
  // The table's picture, else downloaded and stored.
  QCoro::Task<std::optional<QImage>> loadRarityImageIfNeeded(QString rarityName);
  // Downloads, one after another, the keys of `rarityNames` missing from the table at the start
  // (nothing in review mode).
  QCoro::Task<void> prefetchRarityImages(QStringList rarityNames);
  std::optional<QImage> placeholderRarityImage(const QString& rarityName) const;
  QCoro::Task<std::optional<QImage>> downloadRarityImage(QString key);
  // Empties the table (the app configuration changed how cards are drawn).
  void reset();

private:
  bool isReviewMode() const;
  std::optional<QImage> tableImage(const QString& key) const;

  Environment env_;
  std::unique_ptr<HttpsSession> session_;  // made on first download
  mutable std::mutex mutex_;
  QHash<QString, QImage> rarityImageCache_;  // under mutex_
};

}  // namespace ostrel
