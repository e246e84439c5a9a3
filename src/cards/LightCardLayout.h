#pragma once

#include <QtQml/qqmlregistration.h>
#include <QByteArray>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <optional>

#include "ui/SizeClass.h"

class QQmlEngine;
class QJSEngine;

namespace ostrel {

class Settings;

// Display settings of the card tiles of the card grids. Only `cardScale` changes what is drawn
// (the base zoom of every tile); the other fields belong to the stored document and are kept.
struct LightCardLayout {
  bool showRating = true;
  bool showName = true;
  bool showBadges = true;
  bool showStats = false;
  double cardScale = 0.7;
  QSizeF ratingOffset{-61.5, -32.0};
  double ratingScale = 0.5;
  QSizeF nameOffset{5.0, -36.0};
  double nameScale = 0.89;
  QSizeF clubBadgeOffset{47.5, 3.1};
  QSizeF leagueBadgeOffset{-79.2, -146.6};
  QSizeF nationBadgeOffset{-46.3, -31.3};
  double badgeScale = 0.94;

  friend bool operator==(const LightCardLayout&, const LightCardLayout&) = default;

  // The stored JSON document: all thirteen keys required, other keys ignored, sizes as
  // [width, height]. Nothing when the bytes are not such a document.
  static std::optional<LightCardLayout> decode(const QByteArray& json);
};

// The layout of the tiles, read once from the settings key "light_card_layout_v1" (a data
// value); anything else there gives the default layout. Never writes. Main thread.
class LightCardLayoutStore : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(double cardScale READ cardScale CONSTANT)

public:
  static inline const QString storageKey = QStringLiteral("light_card_layout_v1");

  // Made on first use over the standard settings; kept until the process ends.
  static LightCardLayoutStore& shared();

  explicit LightCardLayoutStore(const Settings& settings, QObject* parent = nullptr);

  static std::optional<LightCardLayout> load(const Settings& settings, const QString& key);

  // QML's instance is the shared store.
  static LightCardLayoutStore* create(QQmlEngine*, QJSEngine*);

  const LightCardLayout& layout() const { return layout_; }
  double cardScale() const { return layout_.cardScale; }

  // The tile rules below for QML: an override or size class (WindowMetrics.SizeClass) that is
  // undefined counts as absent.
  Q_INVOKABLE double tileZoom(const QVariant& scaleMultiplierOverride,
                              const QVariant& sizeClass) const;
  Q_INVOKABLE double tileNameScale(const QVariant& sizeClass) const;
  Q_INVOKABLE QSizeF tileBadgeOffset(const QVariant& sizeClass) const;
  Q_INVOKABLE double previewZoom(double availableWidth, double availableHeight) const;
  // The owned-copies badge text, empty when no badge shows.
  Q_INVOKABLE QString countBadge(const QVariant& count) const;

private:
  LightCardLayout layout_;
};

// The zoom of a tile's card: the layout's card scale times the override, else 1.0 on regular
// width and 1.65 on compact or unknown width.
double lightCardTileZoom(double cardScale, std::optional<double> scaleMultiplierOverride,
                         std::optional<HorizontalSizeClass> sizeClass);

// The drawing zoom of the 320 x 464 card of the full preview in the space left for it: 1.5 x 0.82
// x width / 320, at most 1.6875, and never so large that the card leaves that space with
// `kFullCardPreviewMargin` on each side (the sheet's zoom draws the card 1.23 times as wide as the
// sheet).
double fullCardPreviewZoom(QSizeF space);
inline constexpr double kFullCardPreviewMargin = 16;

// Settings the tile gives the face card that follow the size class.
double lightCardTileNameScale(std::optional<HorizontalSizeClass> sizeClass);
QSizeF lightCardTileBadgeOffset(std::optional<HorizontalSizeClass> sizeClass);

// Whether the owned-copies badge shows, and its text ("x3", "x2.1B").
bool showsCountBadge(std::optional<int> count);
QString countBadgeText(int count);

}  // namespace ostrel
