#pragma once

#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace ostrel {

class BundleImageCache;

// What a reward row draws for an SF Symbol name: the app's coin or XP art, or the symbol.
enum class RewardIconKind { Coin, Xp, Symbol };
RewardIconKind rewardIconKind(const QString& systemName);

// The base picture of an arena backdrop: the name in the folder with each extension in turn,
// then the name as "png" with no folder. Nothing without a name or a hit.
std::optional<QImage> loadArenaBaseImage(BundleImageCache& cache,
                                         const std::optional<QString>& name,
                                         const std::optional<QString>& subdirectory,
                                         const QStringList& extensions);

// Pictures of the app bundle for QML: icons in "appImages" and arena backdrops.
class BundleIcons : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  enum Kind { Coin, Xp, Symbol };
  Q_ENUM(Kind)

  // The cache QML reads: the shared one unless the gallery puts its own in place.
  static BundleImageCache*& cache();
  static BundleIcons* create(QQmlEngine*, QJSEngine*);

  // The image, or undefined when the bundle lacks it.
  Q_INVOKABLE QVariant image(const QString& name, const QString& extension,
                             const QVariant& folder) const;
  Q_INVOKABLE QVariant arenaBaseImage(const QVariant& name, const QVariant& subdirectory,
                                      const QStringList& extensions) const;
  Q_INVOKABLE Kind rewardKind(const QString& systemName) const;
};

}  // namespace ostrel
