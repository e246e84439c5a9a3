#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QString>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "players/PlayerRecord.h"

namespace ostrel {

class AppBundle;
class ReviewPlaceholderAssets;
class Settings;

// Pictures shipped in the app bundle (club, league and nation badges, backgrounds, icons),
// found by name, extension and folder, decoded once and kept in a memory cache of 400 entries.
// The badges of the club, league and nation folders have a 400-entry cache of their own, so that
// the launch's warm-up of the whole player list does not push the screens' pictures out.
// While "review_placeholder_mode" is on (read at each call), "png" club and league badges are
// answered with placeholder art, which is never cached. Misses are not remembered.
//
// Safe from any thread: one mutex guards the memory caches; decoding runs outside it, and a
// caller that asks for a key another thread is decoding waits for that decode.
class BundleImageCache {
public:
  static constexpr int kCountLimit = 400;

  // Over the app's own bundle, standard settings and placeholders.
  static BundleImageCache& shared();

  BundleImageCache(const AppBundle& bundle, Settings& settings,
                   const ReviewPlaceholderAssets& placeholders);
  BundleImageCache(const BundleImageCache&) = delete;
  BundleImageCache& operator=(const BundleImageCache&) = delete;

  // Looked up in the folder (the top level without one), then at the top level, then in
  // "Resources/" + the folder.
  std::optional<QImage> image(const QString& name, const QString& extension,
                              const std::optional<QString>& folder = std::nullopt);

  // What `image` would answer from memory alone, without touching the disk; nothing also when
  // the answer would be placeholder art.
  std::optional<QImage> cachedImage(const QString& name, const QString& extension,
                                    const std::optional<QString>& folder = std::nullopt);

  // How many files have been decoded so far.
  int decodeCount() const { return decodes_.load(); }

  // Decodes the club, league and nation badges of the records into the cache (run it off the
  // main thread; the images are not returned).
  void warmBadgeImages(const std::vector<PlayerRecord>& records);

private:
  using Decode = std::shared_future<std::optional<QImage>>;

  bool redirectsToPlaceholder(const QString& name, const QString& extension,
                              const std::optional<QString>& folder) const;
  QCache<QString, QImage>& cacheFor(const std::optional<QString>& folder);
  std::optional<QImage> locateAndDecode(const QString& name, const QString& extension,
                                        const QString& directory);

  const AppBundle& bundle_;
  Settings& settings_;
  const ReviewPlaceholderAssets& placeholders_;
  std::mutex mutex_;
  QCache<QString, QImage> cache_;
  QCache<QString, QImage> badges_;
  QHash<QString, Decode> decoding_;
  std::atomic<int> decodes_ = 0;
};

}  // namespace ostrel
