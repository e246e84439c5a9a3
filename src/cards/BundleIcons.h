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

// Pictures of the app bundle for QML. Screens ask for theirs through `BundlePicture`, which
// decodes off the main thread; `image` decodes at once and is kept for badges that a card draws
// in its first frame (the launch has decoded them already).
class BundleIcons : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  enum Kind { Coin, Xp, Symbol };
  Q_ENUM(Kind)

  // The cache QML reads: the shared one unless the gallery puts its own in place.
  static BundleImageCache*& cache();
  // The cache in place.
  static BundleImageCache& images();
  static BundleIcons* create(QQmlEngine*, QJSEngine*);

  // The image, or undefined when the bundle lacks it.
  Q_INVOKABLE QVariant image(const QString& name, const QString& extension,
                             const QVariant& folder) const;
  Q_INVOKABLE Kind rewardKind(const QString& systemName) const;
};

}  // namespace ostrel
