/*
 * Bridges QML to the bundle's image cache and sorts reward symbol names into coin, XP or plain
 * symbol. Optional values cross the border as variants, with an invalid one standing for "no
 * image".
 */
#include "cards/BundleIcons.h"

#include <QJSEngine>

#include "cards/BundleImageCache.h"

namespace ostrel {
namespace {

// Both `undefined` and `null` from QML mean that no folder was given.
std::optional<QString> textOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  return value.toString();
}

QVariant variantOf(const std::optional<QImage>& image) {
  return image ? QVariant(*image) : QVariant();
}

}  // namespace

// Names must match exactly: "bolt.fill" gives Xp, while "bolt" stays a Symbol.
RewardIconKind rewardIconKind(const QString& systemName) {
  if (systemName == QLatin1String("bitcoinsign.circle.fill") ||
      systemName == QLatin1String("c.circle.fill") ||
      systemName == QLatin1String("dollarsign.circle.fill")) {
    return RewardIconKind::Coin;
  }
  if (systemName == QLatin1String("bolt.fill") || systemName == QLatin1String("bolt.circle.fill")) {
    return RewardIconKind::Xp;
  }
  return RewardIconKind::Symbol;
}

// Returns the pointer by reference so that a caller can assign another cache; null brings back the
// shared one. `images` reads it on each call, so a change counts from the next lookup.
BundleImageCache*& BundleIcons::cache() {
  static BundleImageCache* cache = nullptr;
  return cache;
}

BundleImageCache& BundleIcons::images() {
  return cache() ? *cache() : BundleImageCache::shared();
}

BundleIcons* BundleIcons::create(QQmlEngine*, QJSEngine*) {
  return new BundleIcons;
}

QVariant BundleIcons::image(const QString& name, const QString& extension,
                            const QVariant& folder) const {
  return variantOf(images().image(name, extension, textOf(folder)));
}

BundleIcons::Kind BundleIcons::rewardKind(const QString& systemName) const {
  switch (rewardIconKind(systemName)) {
    case RewardIconKind::Coin:
      return Coin;
    case RewardIconKind::Xp:
      return Xp;
    case RewardIconKind::Symbol:
      break;
  }
  return Symbol;
}

}  // namespace ostrel
