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
  static BundleImageCache* cache = new BundleImageCache(AppBundle::main(), Settings::standard(),
                                                        ReviewPlaceholderAssets::shared());
  return *cache;
}

BundleImageCache::BundleImageCache(const AppBundle& bundle, Settings& settings,
                                   const ReviewPlaceholderAssets& placeholders)
    : bundle_(bundle), settings_(settings), placeholders_(placeholders) {
  cache_.setMaxCost(kCountLimit);
}

std::optional<QImage> BundleImageCache::image(const QString& name, const QString& extension,
                                              const std::optional<QString>& folder) {
  if (settings_.boolValue(kReviewPlaceholderModeKey).value_or(false) &&
      extension.toLower() == QLatin1String("png")) {
    if (const auto placeholder = ReviewPlaceholderAssets::badgeImageName(name, folder)) {
      if (auto picture = placeholders_.image(*placeholder)) return picture;
    }
  }

  const QString directory = folder.value_or(QString());
  const QString key = directory + QLatin1Char('/') + name + QLatin1Char('.') + extension;
  {
    const std::lock_guard lock(mutex_);
    if (const QImage* held = cache_.object(key)) return *held;
  }

  std::optional<QString> path = bundle_.path(name, extension, directory);
  if (!path) path = bundle_.path(name, extension);
  if (!path) path = bundle_.path(name, extension, QStringLiteral("Resources/") + directory);
  if (!path) return std::nullopt;

  std::optional<QImage> decoded = decodeFile(*path);
  if (!decoded) return std::nullopt;
  const std::lock_guard lock(mutex_);
  cache_.insert(key, new QImage(*decoded));
  return decoded;
}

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
