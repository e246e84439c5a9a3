/*
 * Finds bundle images, decodes them and keeps them in two bounded caches, one for badges. `image`
 * answers from a cache, joins a decode of the same key that is already running, or decodes itself;
 * `cachedImage` only looks. `mutex_` guards the caches and the table of running decodes, and is
 * released while a file is decoded. In placeholder mode, badge requests are diverted before either
 * cache is consulted.
 */
#include "cards/BundleImageCache.h"

#include <QImageReader>
#include <set>

#include "cards/CardsKeys.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "platform/Settings.h"

namespace ostrel {
namespace {

std::optional<QImage> decodeFile(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  return image;
}

}  // namespace

BundleImageCache& BundleImageCache::shared() {
  // Allocated once and never deleted, so it stays usable while other static objects are torn down
  // at exit.
  static BundleImageCache* cache = new BundleImageCache(AppBundle::main(), Settings::standard(),
                                                        ReviewPlaceholderAssets::shared());
  return *cache;
}

BundleImageCache::BundleImageCache(const AppBundle& bundle, Settings& settings,
                                   const ReviewPlaceholderAssets& placeholders)
    : bundle_(bundle), settings_(settings), placeholders_(placeholders) {
  // Entries go in at the default cost of 1, so the maximum cost is a number of images, not bytes.
  cache_.setMaxCost(kCountLimit);
  badges_.setMaxCost(kCountLimit);
}

// All three conditions must hold. `image` relies on the last one when it dereferences
// `badgeImageName` without a check.
bool BundleImageCache::redirectsToPlaceholder(const QString& name, const QString& extension,
                                              const std::optional<QString>& folder) const {
  return settings_.boolValue(kReviewPlaceholderModeKey).value_or(false) &&
         extension.toLower() == QLatin1String("png") &&
         ReviewPlaceholderAssets::badgeImageName(name, folder).has_value();
}

// Call with `mutex_` held, and use the returned cache only under that lock. Separate caches keep a
// run of other pictures from evicting badges.
QCache<QString, QImage>& BundleImageCache::cacheFor(const std::optional<QString>& folder) {
  const bool badge = folder && (*folder == kClubBadgesFolder || *folder == kLeagueBadgesFolder ||
                                *folder == kNationBadgesFolder);
  return badge ? badges_ : cache_;
}

std::optional<QImage> BundleImageCache::locateAndDecode(const QString& name,
                                                        const QString& extension,
                                                        const QString& directory) {
  // Tries the given folder, then no folder, then the same folder below "Resources/"; the first hit
  // wins.
  std::optional<QString> path = bundle_.path(name, extension, directory);
  if (!path) path = bundle_.path(name, extension);
  if (!path) path = bundle_.path(name, extension, QStringLiteral("Resources/") + directory);
  if (!path) return std::nullopt;
  ++decodes_;
  return decodeFile(*path);
}

std::optional<QImage> BundleImageCache::cachedImage(const QString& name, const QString& extension,
                                                    const std::optional<QString>& folder) {
  if (redirectsToPlaceholder(name, extension, folder)) return std::nullopt;
  // Must be built as in `image`, or lookups would miss: "icons/coin.png" with a folder,
  // "/coin.png" without one.
  const QString key =
      folder.value_or(QString()) + QLatin1Char('/') + name + QLatin1Char('.') + extension;
  const std::lock_guard lock(mutex_);
  if (const QImage* held = cacheFor(folder).object(key)) return *held;
  return std::nullopt;
}

std::optional<QImage> BundleImageCache::image(const QString& name, const QString& extension,
                                              const std::optional<QString>& folder) {
  if (redirectsToPlaceholder(name, extension, folder)) {
    // Without a placeholder picture, the request falls through to the bundle's own badge.
    if (auto picture =
            placeholders_.image(*ReviewPlaceholderAssets::badgeImageName(name, folder))) {
      return picture;
    }
  }

  const QString directory = folder.value_or(QString());
  const QString key = directory + QLatin1Char('/') + name + QLatin1Char('.') + extension;
  std::promise<std::optional<QImage>> decoding;
  {
    std::unique_lock lock(mutex_);
    // Copies the image under the lock, as a later insert may evict and delete the held one.
    if (const QImage* held = cacheFor(folder).object(key)) return *held;
    if (const auto running = decoding_.constFind(key); running != decoding_.constEnd()) {
      // The future is copied before unlocking, since the entry may be removed at once. Waiting
      // with the lock held would deadlock: the decoding thread needs it to finish.
      const Decode other = *running;
      lock.unlock();
      return other.get();
    }
    // Registered under the same lock as the lookups, so two threads cannot both miss and decode
    // the same key.
    decoding_.insert(key, decoding.get_future().share());
  }

  std::optional<QImage> decoded;
  try {
    decoded = locateAndDecode(name, extension, directory);
  } catch (...) {
    // Those waiting get no image rather than an error they cannot handle.
  }
  {
    const std::lock_guard lock(mutex_);
    // Storing and unregistering share one lock, so another thread finds either the running decode
    // or its result. A failure is not cached; the next request tries again.
    if (decoded) cacheFor(folder).insert(key, new QImage(*decoded));
    decoding_.remove(key);
  }
  decoding.set_value(decoded);
  return decoded;
}

// The sets reduce the records to distinct ids, so thirty players of club 12 ask for "c_12.png"
// once. Decoding happens on the calling thread, and the results are wanted only for the cache.
void BundleImageCache::warmBadgeImages(const std::vector<PlayerRecord>& records) {
  std::set<std::int64_t> clubs;
  std::set<std::int64_t> leagues;
  std::set<std::int64_t> nations;
  for (const PlayerRecord& record : records) {
    if (record.clubId) clubs.insert(*record.clubId);
    if (record.leagueId) leagues.insert(*record.leagueId);
    if (record.nationId) nations.insert(*record.nationId);
  }
  const QString png = QStringLiteral("png");
  for (const std::int64_t id : clubs) {
    image(QStringLiteral("c_") + QString::number(id), png, kClubBadgesFolder);
  }
  for (const std::int64_t id : leagues) {
    image(QStringLiteral("l_") + QString::number(id), png, kLeagueBadgesFolder);
  }
  for (const std::int64_t id : nations) {
    image(QStringLiteral("n_") + QString::number(id), png, kNationBadgesFolder);
  }
}

}  // namespace ostrel
