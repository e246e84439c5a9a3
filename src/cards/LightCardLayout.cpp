/*
 * Reads a saved card layout from JSON and works out the zooms, scales, offsets and count text for
 * drawing cards. The store loads the layout once, when it is constructed, and falls back to the
 * defaults when nothing usable is saved. Its methods called with QVariant turn loosely typed
 * values into optionals, then pass them to the free functions at the end, which hold the actual
 * rules and depend only on their arguments.
 */
#include "cards/LightCardLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include <QJSEngine>

#include "platform/Settings.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {
namespace {

// Reads every field or fails; a missing key or a value of another JSON type fails.
class Reader {
public:
  explicit Reader(QJsonObject object) : object_(std::move(object)) {}

  bool ok() const { return ok_; }

  // A missing key yields an undefined value, which fails the type test just as a wrong type does.
  // The flag only ever turns false, so one check after all the reads covers them all.
  void read(const char* key, bool& out) {
    const QJsonValue value = object_.value(QLatin1String(key));
    if (!value.isBool()) {
      ok_ = false;
      return;
    }
    out = value.toBool();
  }
  void read(const char* key, double& out) {
    const QJsonValue value = object_.value(QLatin1String(key));
    // Whole numbers in the JSON pass this test too, so 1 is as good as 1.0.
    if (!value.isDouble()) {
      ok_ = false;
      return;
    }
    out = value.toDouble();
  }
  void read(const char* key, QSizeF& out) {
    const QJsonValue value = object_.value(QLatin1String(key));
    const QJsonArray pair = value.toArray();
    // A value that is not an array converts to an empty one, and the size is tested before either
    // element is touched. The pair [0, -12.5] becomes width 0 and height -12.5.
    if (!value.isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble()) {
      ok_ = false;
      return;
    }
    out = QSizeF(pair[0].toDouble(), pair[1].toDouble());
  }

private:
  QJsonObject object_;
  bool ok_ = true;
};

// Undefined and null mean that no class is known. Of the rest, 1 is Regular and anything else is
// Compact, including text that is not a number, which converts to 0.
std::optional<HorizontalSizeClass> sizeClassOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  return value.toInt() == 1 ? HorizontalSizeClass::Regular : HorizontalSizeClass::Compact;
}

// Text that reads as a number is accepted, so "1.2" gives 1.2, while a value that does not convert
// counts as absent and not as 0.
std::optional<double> numberOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  bool ok = false;
  const double number = value.toDouble(&ok);
  return ok ? std::optional<double>(number) : std::nullopt;
}

}  // namespace

// All or nothing: the fields are filled into a local layout that is returned only if every read
// succeeded, so a half-read layout never gets out. Keys that are not asked for are ignored.
std::optional<LightCardLayout> LightCardLayout::decode(const QByteArray& json) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  LightCardLayout layout;
  Reader reader(document.object());
  reader.read("showRating", layout.showRating);
  reader.read("showName", layout.showName);
  reader.read("showBadges", layout.showBadges);
  reader.read("showStats", layout.showStats);
  reader.read("cardScale", layout.cardScale);
  reader.read("ratingOffset", layout.ratingOffset);
  reader.read("ratingScale", layout.ratingScale);
  reader.read("nameOffset", layout.nameOffset);
  reader.read("nameScale", layout.nameScale);
  reader.read("clubBadgeOffset", layout.clubBadgeOffset);
  reader.read("leagueBadgeOffset", layout.leagueBadgeOffset);
  reader.read("nationBadgeOffset", layout.nationBadgeOffset);
  reader.read("badgeScale", layout.badgeScale);
  if (!reader.ok()) return std::nullopt;
  return layout;
}

LightCardLayoutStore& LightCardLayoutStore::shared() {
  static LightCardLayoutStore* const store = new LightCardLayoutStore(Settings::standard());
  return *store;
}

LightCardLayoutStore* LightCardLayoutStore::create(QQmlEngine*, QJSEngine*) {
  LightCardLayoutStore* store = &shared();
  // Without this the QML engine would take ownership of the object and could delete it, though C++
  // code goes on using the same one through shared().
  QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
  return store;
}

double LightCardLayoutStore::tileZoom(const QVariant& scaleMultiplierOverride,
                                      const QVariant& sizeClass) const {
  return lightCardTileZoom(cardScale(), numberOf(scaleMultiplierOverride), sizeClassOf(sizeClass));
}

double LightCardLayoutStore::tileNameScale(const QVariant& sizeClass) const {
  return lightCardTileNameScale(sizeClassOf(sizeClass));
}

QSizeF LightCardLayoutStore::tileBadgeOffset(const QVariant& sizeClass) const {
  return lightCardTileBadgeOffset(sizeClassOf(sizeClass));
}

double LightCardLayoutStore::previewZoom(double availableWidth, double availableHeight) const {
  return fullCardPreviewZoom(QSizeF(availableWidth, availableHeight));
}

QString LightCardLayoutStore::countBadge(const QVariant& count) const {
  const std::optional<double> number = numberOf(count);
  if (!number) return {};
  // The fraction is cut off, not rounded: 1.9 becomes 1 and gives an empty text, and 2.9 counts as
  // 2.
  const int copies = static_cast<int>(*number);
  return showsCountBadge(copies) ? countBadgeText(copies) : QString();
}

// Missing data and data that does not decode look the same here: both give the default layout.
LightCardLayoutStore::LightCardLayoutStore(const Settings& settings, QObject* parent)
    : QObject(parent), layout_(load(settings, storageKey).value_or(LightCardLayout{})) {}

std::optional<LightCardLayout> LightCardLayoutStore::load(const Settings& settings,
                                                          const QString& key) {
  const std::optional<QByteArray> data = settings.dataValue(key);
  if (!data) return std::nullopt;
  return LightCardLayout::decode(*data);
}

double lightCardTileZoom(double cardScale, std::optional<double> scaleMultiplierOverride,
                         std::optional<HorizontalSizeClass> sizeClass) {
  // An override wins over the size class, and an override of 0 counts as given. An unknown class
  // compares unequal to Regular and so takes 1.65: a card scale of 0.4 gives 0.66, or 0.4 for
  // Regular.
  const double multiplier =
      scaleMultiplierOverride.value_or(sizeClass == HorizontalSizeClass::Regular ? 1.0 : 1.65);
  return cardScale * multiplier;
}

double fullCardPreviewZoom(QSizeF space) {
  // Grows with the width until 0.82 of it reaches 360, at a width of about 439, and stays at
  // 1.6875 from there on. A width of 400 gives 1.5 * 328 / 320 = 1.5375.
  const double sheetZoom = 1.5 * (std::min(0.82 * space.width(), 360.0) / 320.0);
  // The largest zoom at which 320 by 464 still fits with the margin on all four sides.
  const double fitting = std::min((space.width() - 2 * kFullCardPreviewMargin) / 320.0,
                                  (space.height() - 2 * kFullCardPreviewMargin) / 464.0);
  // The smaller zoom wins. A space narrower or lower than its two margins makes the fitting zoom
  // negative, which is raised to 0.
  return std::max(0.0, std::min(sheetZoom, fitting));
}

double lightCardTileNameScale(std::optional<HorizontalSizeClass> sizeClass) {
  // As in the tile zoom, an unknown size class is treated like Compact.
  return sizeClass == HorizontalSizeClass::Regular ? 1.5 : 1.7;
}

QSizeF lightCardTileBadgeOffset(std::optional<HorizontalSizeClass> sizeClass) {
  return sizeClass == HorizontalSizeClass::Regular ? QSizeF(0, -12.5) : QSizeF(0, -6.0);
}

bool showsCountBadge(std::optional<int> count) {
  // The presence test comes first, so an absent count is never dereferenced. Two copies are the
  // first to get a badge.
  return count && *count >= 2;
}

// Does not check the count itself; countBadge asks showsCountBadge before calling it.
QString countBadgeText(int count) {
  return QLatin1Char('x') + countText(count);
}

}  // namespace ostrel
