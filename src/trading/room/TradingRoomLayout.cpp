/*
 * Computes what the trade room's QML needs for its offer sections, column widths, bubble anchors
 * and coin amounts. Plain functions do the work on typed values, and the TradeRoomLayout methods
 * convert QML maps and doubles to those types and back. Phone measures take a second route:
 * TradeRoomPhoneLayoutSettings reads them from a settings store, replaces unusable values by
 * defaults and announces real changes. The store pointer is the shared state, and it has to be set
 * before a settings object is constructed to have an effect on it.
 */
#include "trading/room/TradingRoomLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Settings.h"
#include "players/TextHelpers.h"
#include "trading/room/TradeRoomKeys.h"
#include "ui/NumberFormats.h"
#include "ui/ShownListLimit.h"

namespace ostrel {

namespace {

// Keeps not-a-number and infinities out of the size arithmetic, where they would spread to every
// derived width and anchor.
double finiteOrZero(double value) {
  return std::isfinite(value) ? value : 0.0;
}

// A value outside the range gives the fallback, not the nearest limit: with a range of 0 to 200,
// 250 yields the default and not 200.
double settingOrDefault(double value, double fallback, double low, double high) {
  return std::isfinite(value) && value >= low && value <= high ? value : fallback;
}

QString slotTypeName(TradeOfferSlot::Type type) {
  switch (type) {
    case TradeOfferSlot::Type::Entry:
      return QStringLiteral("entry");
    case TradeOfferSlot::Type::Empty:
      return QStringLiteral("empty");
    case TradeOfferSlot::Type::AddCard:
      return QStringLiteral("addCard");
    case TradeOfferSlot::Type::AddPack:
      return QStringLiteral("addPack");
  }
  return QStringLiteral("empty");
}

QVariantMap pointVariant(const QPointF& point) {
  return {{QStringLiteral("x"), point.x()}, {QStringLiteral("y"), point.y()}};
}

// An entry map as the model gives it; none without a known kind. A count that no int64 holds
// reads as 0 (hidden).
std::optional<TradeOfferEntry> entryFromVariant(const QVariant& value) {
  if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
  const QVariantMap map = value.toMap();
  const QString kind = map.value(QStringLiteral("kind")).toString();
  if (kind != QStringLiteral("card") && kind != QStringLiteral("pack")) return std::nullopt;
  TradeOfferEntry entry;
  entry.kind =
      kind == QStringLiteral("card") ? TradeOfferEntry::Kind::Card : TradeOfferEntry::Kind::Pack;
  entry.id = map.value(QStringLiteral("id")).toString();
  bool ok = false;
  const double count = map.value(QStringLiteral("count")).toDouble(&ok);
  // The bound lies inside the int64 range, where the conversion is defined. Not-a-number fails the
  // comparison and gives 0 as well; fractions are cut, so 2.7 counts as 2, and negative counts
  // pass through.
  entry.count = ok && std::abs(count) < 9.0e18 ? std::int64_t(count) : 0;
  return entry;
}

// Returns a reference to the pointer, so that the setter can assign through it. Null stands for
// the standard settings.
Settings*& layoutSettingsStore() {
  static Settings* store = nullptr;
  return store;
}

// Whole coins of a double without undefined conversions: not-a-number is 0, infinities and
// huge values stop at the qint64 range.
qint64 wholeCoins(double value) {
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  // The limit sits a little below 2^63, about 9.22e18, so each value that reaches the conversion
  // at the end fits a qint64.
  if (truncated >= 9.2e18) return std::numeric_limits<qint64>::max();
  if (truncated <= -9.2e18) return std::numeric_limits<qint64>::min();
  return qint64(truncated);
}

}  // namespace

std::vector<TradeOfferSlot> tradeOfferSlots(const std::vector<TradeOfferEntry>& entries,
                                            TradeOfferEntry::Kind kind, bool isEditable) {
  std::vector<TradeOfferSlot> slots;
  for (const TradeOfferEntry& entry : entries) {
    // The limit counts the entries already placed, so entries of the other kind use up none of it.
    if (slots.size() >= std::size_t(kShownListLimit)) break;
    if (entry.kind == kind) slots.push_back({TradeOfferSlot::Type::Entry, entry});
  }
  while (slots.size() < 3) slots.push_back({TradeOfferSlot::Type::Empty, {}});
  if (isEditable) {
    // Only the first empty place becomes the add place. One card in an editable card section gives
    // an entry, an addCard and an empty place; three cards leave no empty place and therefore no
    // add place.
    auto empty = std::find_if(slots.begin(), slots.end(), [](const TradeOfferSlot& slot) {
      return slot.type == TradeOfferSlot::Type::Empty;
    });
    if (empty != slots.end()) {
      empty->type = kind == TradeOfferEntry::Kind::Card ? TradeOfferSlot::Type::AddCard
                                                        : TradeOfferSlot::Type::AddPack;
    }
  }
  return slots;
}

QString tradeOfferCountBadge(const TradeOfferEntry& entry, bool phoneColumn) {
  if (entry.count < 1) return {};
  // The phone column shows a badge only on packs from two copies up, so a single pack reads "x1"
  // in the regular layout and has no badge here.
  if (phoneColumn && (entry.kind != TradeOfferEntry::Kind::Pack || entry.count < 2)) return {};
  return QStringLiteral("x") + QString::number(entry.count);
}

bool tradeOfferShowsBadge(const QString& badgeEmoji) {
  return !trimmedText(badgeEmoji).isEmpty();
}

// Below a width of 650 only the anchors are computed, one above the other on the centre line, and
// the other measures keep their defaults. From 650 on the anchors stand side by side at 28 and 72
// percent of the width.
TradeRoomRegularLayout tradeRoomRegularLayout(double width, double height) {
  const double w = std::max(0.0, finiteOrZero(width));
  const double h = std::max(0.0, finiteOrZero(height));
  TradeRoomRegularLayout layout;
  layout.isWide = w >= 650;
  if (!layout.isWide) {
    layout.youAnchor = {0.5 * w, 0.46 * h};
    layout.partnerAnchor = {0.5 * w, 0.62 * h};
    return layout;
  }
  const bool large = w >= 720;
  layout.spacing = large ? 24 : 14;
  layout.railWidth = large ? 92 : 74;
  const double smallest = large ? 320 : 220;
  const double largest = large ? 520 : 420;
  // What remains after the rail, the two gaps beside it and 28 points is shared by two equal
  // columns. A width of 1000 gives (1000 - 92 - 48 - 28) / 2 = 416; a width of 1300 gives 566,
  // which is cut to 520.
  const double column = (w - layout.railWidth - 2 * layout.spacing - 28) / 2;
  layout.columnWidth = std::min(std::max(column, smallest), largest);
  layout.youAnchor = {0.28 * w, 0.54 * h};
  layout.partnerAnchor = {0.72 * w, 0.54 * h};
  return layout;
}

// Each field is judged on its own, so one unusable value does not discard the others.
TradeRoomPhoneLayoutValues sanitizedPhoneLayoutValues(const TradeRoomPhoneLayoutValues& values) {
  const TradeRoomPhoneLayoutValues defaults;
  TradeRoomPhoneLayoutValues sane;
  sane.pad = settingOrDefault(values.pad, defaults.pad, 0, 200);
  sane.spacing = settingOrDefault(values.spacing, defaults.spacing, 0, 200);
  sane.railW = settingOrDefault(values.railW, defaults.railW, 0, 400);
  // Any finite ratio is taken: the geometry limits it to 0.35 ... 0.65.
  sane.ratio = settingOrDefault(values.ratio, defaults.ratio, -1e9, 1e9);
  sane.topPad = settingOrDefault(values.topPad, defaults.topPad, 0, 400);
  return sane;
}

TradeRoomPhoneLayoutValues tradeRoomPhoneLayoutValues(const Settings& settings) {
  const TradeRoomPhoneLayoutValues defaults;
  // A key without a stored number reads as its default, which then passes through the same range
  // check as stored values.
  const auto read = [&settings](QLatin1StringView key, double fallback) {
    return settings.doubleValue(QString(key)).value_or(fallback);
  };
  TradeRoomPhoneLayoutValues values;
  values.pad = read(TradeRoomKeys::phoneLayoutPad, defaults.pad);
  values.spacing = read(TradeRoomKeys::phoneLayoutSpacing, defaults.spacing);
  values.railW = read(TradeRoomKeys::phoneLayoutRailW, defaults.railW);
  values.ratio = read(TradeRoomKeys::phoneLayoutRatio, defaults.ratio);
  values.topPad = read(TradeRoomKeys::phoneLayoutTopPad, defaults.topPad);
  return sanitizedPhoneLayoutValues(values);
}

TradeRoomPhoneGeometry tradeRoomPhoneGeometry(double width, double leadingInset,
                                              double trailingInset,
                                              const TradeRoomPhoneLayoutValues& given) {
  // Checked here again because callers can pass values that did not come from the settings.
  const TradeRoomPhoneLayoutValues values = sanitizedPhoneLayoutValues(given);
  const double w = std::max(0.0, finiteOrZero(width));
  const double l = std::max(0.0, finiteOrZero(leadingInset));
  const double t = std::max(0.0, finiteOrZero(trailingInset));
  TradeRoomPhoneGeometry geometry;
  // With width 390, no insets, pad 10, rail 60 and spacing 8, the columns share 390 - 20 - 60 - 16
  // = 294. A screen too narrow for the fixed parts gives 0 instead of a negative width.
  geometry.columnSpace =
      std::max(0.0, w - l - t - 2 * values.pad - values.railW - 2 * values.spacing);
  geometry.ratio = std::clamp(values.ratio, 0.35, 0.65);
  // The left column is rounded down to whole points and the right one takes the rest, so together
  // they fill the space exactly: a ratio of 0.8 is limited to 0.65, and 294 splits into 191 and
  // 103.
  geometry.left = std::floor(geometry.ratio * geometry.columnSpace);
  geometry.right = std::max(0.0, geometry.columnSpace - geometry.left);
  const double start = l + values.pad;
  geometry.youAnchor = {start + 0.55 * geometry.left, 120};
  // The sum walks from the left edge over the left column, gap, rail and gap to the right column,
  // then 55 percent into it. In the example that is 10 + 191 + 8 + 60 + 8 + 56.65 = 333.65.
  geometry.partnerAnchor = {start + geometry.left + values.spacing + values.railW + values.spacing +
                                0.55 * geometry.right,
                            120};
  return geometry;
}

// A negative balance counts as 0, which also keeps the lower limit of the clamps from exceeding
// the upper one.
qint64 coinOfferCeiling(qint64 available) {
  return std::max<qint64>(available, 0);
}

qint64 clampedCoinOffer(double offer, qint64 available) {
  // Fractions are cut before the limits apply: 12.9 becomes 12, and with 10 available it becomes
  // 10.
  return std::clamp<qint64>(wholeCoins(offer), 0, coinOfferCeiling(available));
}

qint64 coinOfferAfterAdding(double offer, qint64 add, qint64 available) {
  const qint64 ceiling = coinOfferCeiling(available);
  const qint64 base = std::clamp<qint64>(wholeCoins(offer), 0, ceiling);
  // Comparing with the room left avoids a sum that could overflow. With 1000 available and 900
  // offered, adding 250 reaches the ceiling of 1000 and adding 50 gives 950.
  if (add >= ceiling - base) return ceiling;
  // A negative `add` lowers the offer, down to 0 at the least.
  return std::max<qint64>(base + add, 0);
}

bool runsAsPhoneAppOnMac() {
  return false;
}

void setTradeRoomLayoutSettingsStore(Settings* settings) {
  // The pointer is kept without ownership. Settings objects made earlier stay with the store they
  // picked when constructed.
  layoutSettingsStore() = settings;
}

QVariantList TradeRoomLayout::slots(const QVariantList& entries, const QString& kind,
                                    bool isEditable) {
  // Any kind other than "pack" is treated as the card section.
  const TradeOfferEntry::Kind sectionKind =
      kind == QStringLiteral("pack") ? TradeOfferEntry::Kind::Pack : TradeOfferEntry::Kind::Card;
  // Both lists grow together, so an index means the same entry in each. Values that are not
  // entries are left out of both, and the map keeps the fields that the typed entry does not
  // carry.
  std::vector<TradeOfferEntry> parsed;
  std::vector<QVariantMap> maps;
  for (const QVariant& value : entries) {
    if (auto entry = entryFromVariant(value)) {
      QVariantMap map = value.toMap();
      // The identity is read before the entry is moved away below.
      map.insert(QStringLiteral("key"), entry->identity());
      parsed.push_back(*std::move(entry));
      maps.push_back(std::move(map));
    }
  }
  QVariantList list;
  size_t entryIndex = 0;
  int placeIndex = 0;
  for (const TradeOfferSlot& slot : tradeOfferSlots(parsed, sectionKind, isEditable)) {
    const QString type = slotTypeName(slot.type);
    QVariantMap entry;
    QString key;
    if (slot.type == TradeOfferSlot::Type::Entry) {
      // Slots list their section's entries in offer order.
      while (entryIndex < parsed.size() && parsed[entryIndex].kind != sectionKind) ++entryIndex;
      // Each entry slot stems from one parsed entry of this kind, in the same order, so the walk
      // stays in range and finds the full map for the slot.
      entry = maps[entryIndex++];
      key = slot.entry.identity();
    } else {
      // Places keep their identity across redraws by position.
      key = type + QLatin1Char(':') + QString::number(placeIndex++);
    }
    // Places carry an empty map as "entry". An editable section with one card thus gets the
    // entry's own key, then "addCard:0" and "empty:1".
    list.append(QVariantMap{{QStringLiteral("type"), type},
                            {QStringLiteral("entry"), entry},
                            {QStringLiteral("key"), key}});
  }
  return list;
}

QString TradeRoomLayout::countBadge(const QVariantMap& entry, bool phoneColumn) {
  const auto parsed = entryFromVariant(entry);
  // A map without a known kind gives no badge text.
  return parsed ? tradeOfferCountBadge(*parsed, phoneColumn) : QString();
}

bool TradeRoomLayout::showsBadge(const QString& badgeEmoji) {
  return tradeOfferShowsBadge(badgeEmoji);
}

QVariantMap TradeRoomLayout::regularLayout(double width, double height) {
  const TradeRoomRegularLayout layout = tradeRoomRegularLayout(width, height);
  return {{QStringLiteral("isWide"), layout.isWide},
          {QStringLiteral("spacing"), layout.spacing},
          {QStringLiteral("railWidth"), layout.railWidth},
          {QStringLiteral("columnWidth"), layout.columnWidth},
          {QStringLiteral("youAnchor"), pointVariant(layout.youAnchor)},
          {QStringLiteral("partnerAnchor"), pointVariant(layout.partnerAnchor)}};
}

QVariantMap TradeRoomLayout::phoneGeometry(double width, double leadingInset, double trailingInset,
                                           double pad, double spacing, double railW, double ratio,
                                           double topPad) {
  const TradeRoomPhoneGeometry geometry = tradeRoomPhoneGeometry(
      width, leadingInset, trailingInset, {pad, spacing, railW, ratio, topPad});
  return {{QStringLiteral("columnSpace"), geometry.columnSpace},
          {QStringLiteral("ratio"), geometry.ratio},
          {QStringLiteral("left"), geometry.left},
          {QStringLiteral("right"), geometry.right},
          {QStringLiteral("youAnchor"), pointVariant(geometry.youAnchor)},
          {QStringLiteral("partnerAnchor"), pointVariant(geometry.partnerAnchor)}};
}

double TradeRoomLayout::coinCeiling(double available) {
  // Coins cross to QML as doubles, which hold whole numbers exactly up to 2^53; larger amounts are
  // rounded.
  return double(coinOfferCeiling(wholeCoins(available)));
}

double TradeRoomLayout::clampedOffer(double offer, double available) {
  return double(clampedCoinOffer(offer, wholeCoins(available)));
}

double TradeRoomLayout::offerAfterAdding(double offer, double add, double available) {
  // The added amount and the balance are cut to whole coins separately before the sum, so adding
  // 0.5 twice adds nothing.
  return double(coinOfferAfterAdding(offer, wholeCoins(add), wholeCoins(available)));
}

QString TradeRoomLayout::formatCoins(double coins) {
  return formatDecimalInteger(wholeCoins(coins));
}

bool TradeRoomLayout::isPhoneAppOnMac() {
  return runsAsPhoneAppOnMac();
}

QVariantMap TradeRoomLayout::texts() {
  using namespace TradeRoomKeys;
  return {{QStringLiteral("back"), QString(back)},
          {QStringLiteral("loadingRoom"), QString(loadingRoom)},
          {QStringLiteral("confirmDialogTitle"), QString(confirmDialogTitle)},
          {QStringLiteral("confirm"), QString(confirm)},
          {QStringLiteral("unconfirm"), QString(unconfirm)},
          {QStringLiteral("cancel"), QString(cancel)},
          {QStringLiteral("userLeftTitle"), QString(userLeftTitle)},
          {QStringLiteral("userLeftMessage"), QString(userLeftMessage)},
          {QStringLiteral("ok"), QString(ok)},
          {QStringLiteral("partnerMessageTitle"), QString(partnerMessageTitle)},
          {QStringLiteral("noMessageYet"), QString(noMessageYet)},
          {QStringLiteral("partnerFallbackTitle"), QString(partnerFallbackTitle)},
          {QStringLiteral("confirmTrade"), QString(confirmTrade)}};
}

TradeRoomPhoneLayoutSettings::TradeRoomPhoneLayoutSettings(QObject* parent)
    : QObject(parent),
      settings_(layoutSettingsStore() ? layoutSettingsStore() : &Settings::standard()) {
  if (settings_) {
    // With this object as the context, the connection ends when it is destroyed, so the lambda
    // never runs on a dead object.
    connect(settings_, &Settings::valueChanged, this, [this](const QString& key) {
      // Other settings are ignored by the key's prefix. Several changed measures cause one reload
      // each.
      if (key.startsWith(QStringLiteral("trade_room_phone_layout_"))) reload();
    });
  }
  reload();
}

void TradeRoomPhoneLayoutSettings::reload() {
  const TradeRoomPhoneLayoutValues values =
      settings_ ? tradeRoomPhoneLayoutValues(*settings_) : TradeRoomPhoneLayoutValues{};
  // The comparison uses the checked values, so replacing one unusable setting by another sends no
  // signal.
  if (values == values_) return;
  values_ = values;
  Q_EMIT changed();
}

}  // namespace ostrel
