/*
 * Turns pack data and view sizes into the values the opener's QML views draw: item maps, ribbon
 * colours, price text and layout numbers. The free functions hold the rules and keep no state, so
 * equal input gives equal output. The PackOpenerViewRules methods are the QML entry points; most
 * just forward to a free function, while the ones taking a QVariant or QObject first check what
 * they were given and answer with an empty value when it does not fit.
 */
#include "packs/opener/PackOpenerViewRules.h"

#include <algorithm>

#include "packs/PackCatalogue.h"
#include "packs/StoreRules.h"
#include "packs/opener/PackOpenerLayoutMetrics.h"
#include "packs/opener/PackOpenerViewModel.h"
#include "platform/NumberRanges.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {
namespace {

// An absent name and an empty one both fall back to the id, so a pack without a title still shows
// its id.
QString packTitle(const PackDefinition& pack) {
  return pack.name && !pack.name->isEmpty() ? *pack.name : pack.id;
}

// The stand-in entry of an empty tab: never opened, its slot not tappable.
bool isEmptyTabPack(const PackDefinition& pack) {
  return pack.id.startsWith(QLatin1String("empty_"));
}

}  // namespace

QColor openerChromeAccent() {
  return QColor::fromRgbF(0.74f, 0.94f, 0.76f);
}

// The order of the tests decides for keys that hold several words: "hero_blue" is orange because
// "hero" is tested before "blue". A key with none of the words, the empty key included, gets the
// yellow at the end.
QColor colorPickRibbonTint(const QString& colorKey) {
  const QString key = colorKey.toLower();
  if (key.contains(QLatin1String("icon"))) return QColor::fromRgbF(0.86f, 0.73f, 0.34f);
  if (key.contains(QLatin1String("captains"))) return QColor::fromRgbF(0.90f, 0.24f, 0.42f);
  if (key.contains(QLatin1String("hero"))) return QColor::fromRgbF(0.98f, 0.62f, 0.22f);
  if (key.contains(QLatin1String("blue")) || key.contains(QLatin1String("toty"))) {
    return QColor::fromRgbF(0.31f, 0.66f, 0.96f);
  }
  if (key.contains(QLatin1String("green"))) return QColor::fromRgbF(0.29f, 0.79f, 0.49f);
  return QColor::fromRgbF(0.95f, 0.82f, 0.22f);
}

// Blue, toty, green and unmatched keys share the near-black at the end.
QColor colorPickRibbonHighlight(const QString& colorKey) {
  const QString key = colorKey.toLower();
  if (key.contains(QLatin1String("captains")) || key.contains(QLatin1String("hero"))) {
    return QColor::fromRgbF(1, 1, 1);
  }
  if (key.contains(QLatin1String("icon"))) return QColor::fromRgbF(0.98f, 0.97f, 0.92f);
  return QColor::fromRgbF(0.12f, 0.12f, 0.12f);
}

// Between the limits the size is 46 % of the width: 150 gives 69. A width of 100 would give 46 and
// is raised to 50; 300 would give 138 and is cut to 96.
double colorPickRibbonFontSize(double width) {
  return std::min(std::max(0.46 * width, 50.0), 96.0);
}

QString packPriceLabel(std::int64_t price) {
  // The range test comes first, so a price it rejects gets kNoNumberText even when it is below 1.
  if (!priceInRange(price)) return QString(kNoNumberText);
  if (price < 1) return QStringLiteral("FREE");
  return priceText(price) + QStringLiteral(" COINS");
}

// A share of the container, held between two limits. On a phone, 850 gives 229.5, 700 gives 189
// and is raised to 218, and 1000 gives 270 and is cut to 248. On a pad, 1200 gives 360, inside its
// 320 to 380.
double revealStageHeight(bool isPad, double containerHeight) {
  const double height = containerHeight * (isPad ? 0.3 : 0.27);
  const double lo = isPad ? 320 : 218;
  const double hi = isPad ? 380 : 248;
  if (height <= lo) return lo;
  return std::min(height, hi);
}

PackStripLayout packStripLayout(bool isPad, int count, double contentWidth) {
  // A negative count is treated as 0, and the divisor below is never less than 1, so an empty
  // strip divides by nothing dangerous.
  const int n = std::max(count, 0);
  if (n > (isPad ? 6 : 5)) return {false, 0};
  const double gap = isPad ? 10 : 6;
  // Takes 20 off the width and one gap between neighbours, so n slots have n - 1 gaps. Five phone
  // slots in 370 leave 370 - 20 - 24 = 326, or 65.2 each. The outer max keeps a very narrow strip
  // from going negative.
  const double available = std::max(contentWidth - 20 - gap * (n > 1 ? n - 1 : 0), 0.0);
  const double minimum = isPad ? 96 : 58;
  return {true, std::max(minimum, available / (n > 1 ? n : 1))};
}

QVariantMap packOpenerPackItem(const PackDefinition& pack) {
  QVariantMap item{
      {QStringLiteral("id"), pack.id},
      {QStringLiteral("displayName"), packTitle(pack)},
      {QStringLiteral("isPlayerPick"), isPlayerPickPack(pack)},
      {QStringLiteral("isPlaceholder"), isEmptyTabPack(pack)},
      {QStringLiteral("definition"), QVariant::fromValue(pack)},
  };
  // Optional fields get a key only when they are set, so QML reads undefined for the rest. An
  // empty name is still passed on here, although displayName has already fallen back to the id.
  if (pack.name) item.insert(QStringLiteral("name"), *pack.name);
  if (pack.description) item.insert(QStringLiteral("description"), *pack.description);
  if (pack.imageUrl) item.insert(QStringLiteral("imageUrl"), *pack.imageUrl);
  if (pack.count) item.insert(QStringLiteral("count"), qint64(*pack.count));
  if (pack.price) item.insert(QStringLiteral("price"), qint64(*pack.price));
  if (pack.pickCount) item.insert(QStringLiteral("pickCount"), qint64(*pack.pickCount));
  if (const auto color = pack.resolvedDisplayColor(); color && !color->isEmpty()) {
    item.insert(QStringLiteral("colorKey"), *color);
  }
  return item;
}

QVariantMap PackOpenerViewRules::layoutMetrics(bool isPad, double width, double height,
                                               double safeTop, double safeBottom) {
  return packOpenerLayoutMetricsVariant(
      packOpenerLayoutMetrics(isPad, width, height, safeTop, safeBottom));
}

QVariantMap PackOpenerViewRules::packItem(const QVariant& pack) {
  // The stored type is compared exactly instead of converting, so a null or unrelated value falls
  // through to the empty map.
  if (pack.metaType() == QMetaType::fromType<PackDefinition>()) {
    return packOpenerPackItem(pack.value<PackDefinition>());
  }
  if (pack.metaType() == QMetaType::fromType<QVariantMap>()) return pack.toMap();
  return {};
}

QVariant PackOpenerViewRules::displayedPackItem(QObject* model) {
  const auto* opener = qobject_cast<PackOpenerViewModel*>(model);
  // qobject_cast gives null for a null object as well as for another type. Undefined also comes
  // back when the model has no displayed pack, so the caller cannot tell these cases apart.
  if (!opener) return {};
  const std::optional<PackDefinition> pack = opener->displayedPack();
  return pack ? QVariant(packOpenerPackItem(*pack)) : QVariant();
}

QVariant PackOpenerViewRules::selectedPackDefinition(QObject* model) {
  const auto* opener = qobject_cast<PackOpenerViewModel*>(model);
  if (!opener) return {};
  const std::optional<PackDefinition> pack = opener->selectedPack();
  return pack ? QVariant::fromValue(*pack) : QVariant();
}

QColor PackOpenerViewRules::ribbonTint(const QString& colorKey) {
  return colorPickRibbonTint(colorKey);
}

QColor PackOpenerViewRules::ribbonHighlight(const QString& colorKey) {
  return colorPickRibbonHighlight(colorKey);
}

double PackOpenerViewRules::ribbonFontSize(double width) {
  return colorPickRibbonFontSize(width);
}

QString PackOpenerViewRules::priceLabel(qint64 price) {
  return packPriceLabel(price);
}

double PackOpenerViewRules::stageHeight(bool isPad, double containerHeight) {
  return revealStageHeight(isPad, containerHeight);
}

QVariantMap PackOpenerViewRules::stripLayout(bool isPad, int count, double contentWidth) {
  const PackStripLayout layout = packStripLayout(isPad, count, contentWidth);
  return {{QStringLiteral("fitted"), layout.fitted},
          {QStringLiteral("slotWidth"), layout.slotWidth}};
}

}  // namespace ostrel
