#pragma once

#include <QCache>
#include <QImage>
#include <QString>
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
// While "review_placeholder_mode" is on (read at each call), "png" club and league badges are
// answered with placeholder art, which is never cached. Misses are not remembered.
//
// Safe from any thread: one mutex guards the memory cache; decoding runs outside it.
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

  // Decodes the club, league and nation badges of the records into the cache (run it off the
  // main thread; the images are not returned).
  void warmBadgeImages(const std::vector<PlayerRecord>& records);

private:
  const AppBundle& bundle_;
  Settings& settings_;
  const ReviewPlaceholderAssets& placeholders_;
  std::mutex mutex_;
  QCache<QString, QImage> cache_;
};

}  // namespace ostrel
