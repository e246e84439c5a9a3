#include "collection/CollectionTileRules.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "collection/CollectionChipKey.h"
#include "collection/CollectionKeys.h"
#include "platform/SaturatingMath.h"
#include "players/CardKeys.h"

namespace ostrel {

namespace {

constexpr double kGridSpacing = 12;

QString spacedUpper(const QString& name) {
  QString spaced = name;
  spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
  return spaced.toUpper();
}

std::optional<QImage> bundleImage(const QString& name, const std::optional<QString>& folder) {
  BundleImageCache* cache = BundleIcons::cache();
  if (!cache) cache = &BundleImageCache::shared();
  return cache->image(name, QStringLiteral("png"), folder);
}

}  // namespace

int collectionGridColumns(bool regularWidth) {
  return regularWidth ? 4 : 3;
}

double collectionGridItemWidth(double availableWidth, int columns) {
  if (columns < 1) return 0;
  const double width = (availableWidth - (columns - 1) * kGridSpacing) / columns;
  return width > 0 ? width : 0;
}

double collectionContentWidth(double geometryWidth) {
  return std::max(geometryWidth - 32, 0.0);
}

double collectionShare(std::int64_t owned, std::int64_t total) {
  if (total < 1 || owned < 1) return 0;
  if (owned >= total) return 1;
  return static_cast<double>(owned) / static_cast<double>(total);
}

std::int64_t collectionSharePercent(std::int64_t owned, std::int64_t total) {
  if (total < 1 || owned < 1) return 0;
  if (owned >= total) return 100;
  // In whole numbers: in floating point 29 / 100 * 100 is 28.999... and would read 28.
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  if (total <= most / 100) return owned * 100 / total;
  const auto percent = static_cast<std::int64_t>(static_cast<long double>(owned) * 100 / total);
  return std::min<std::int64_t>(percent, 99);
}

QString groupDisplayName(const QString& name, bool reviewPlaceholderMode) {
  if (reviewPlaceholderMode) return ReviewPlaceholderAssets::placeholderRarityName(name).toUpper();
  static const std::array<std::pair<QLatin1StringView, QLatin1StringView>, 7> labels{{
      {QLatin1StringView("TOTW GOLD"), QLatin1StringView("TOTW")},
      {QLatin1StringView("TOTY NOMINEE"), QLatin1StringView("TOTY NOM")},
      {QLatin1StringView("TIME WARP ICON"), QLatin1StringView("TW ICON")},
      {QLatin1StringView("WINTER WILDCARD ICON"), QLatin1StringView("WW ICON")},
      {QLatin1StringView("WINTER WILDCARD"), QLatin1StringView("WW")},
      {QLatin1StringView("EPL POTM"), QLatin1StringView("POTM")},
      {QLatin1StringView("WORLD TOUR"), QLatin1StringView("WORLD")},
  }};
  const QString label = spacedUpper(name);
  for (const auto& [long_, short_] : labels) {
    if (label == long_) return QString(short_);
  }
  return label;
}

QString collectionDetailTitle(const QString& name, bool reviewPlaceholderMode) {
  if (reviewPlaceholderMode) return ReviewPlaceholderAssets::placeholderRarityName(name).toUpper();
  return spacedUpper(name);
}

QStringList colorChipImageNames(const QString& colorKey) {
  const QString safe = colorChipKey(colorKey);
  if (safe.isEmpty()) return {};
  return {safe, QStringLiteral("icon_") + safe, safe + QStringLiteral("_icon"),
          QStringLiteral("rarity_") + safe};
}

QVariant CollectionRules::colorChipImage(const QString& colorKey) {
  for (const QString& name : colorChipImageNames(colorKey)) {
    std::optional<QImage> image = bundleImage(name, QString(CollectionKeys::appImagesFolder));
    if (!image) image = bundleImage(name, std::nullopt);
    if (image) return QVariant::fromValue(*image);
  }
  return {};
}

QString CollectionRules::colorChipLabel(const QString& colorKey) {
  const QString title = collectionDetailTitle(colorKey, false);
  if (!title.trimmed().isEmpty()) return title;
  return collectionDetailTitle(
      QString::fromUtf8(kUnknownCollectionGroup.data(), qsizetype(kUnknownCollectionGroup.size())),
      false);
}

QVariant CollectionRules::cardViewBackground() {
  std::optional<QImage> image = bundleImage(QString(CollectionKeys::cardViewBackground),
                                            QString(CollectionKeys::appImagesFolder));
  if (!image) return {};
  return QVariant::fromValue(*image);
}

}  // namespace ostrel
