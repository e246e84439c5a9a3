/*
 * Converts offer entries to and from the maps QML works with, and builds the string that
 * identifies an entry. Reading is tolerant: an unknown kind drops the entry, while a bad count
 * only becomes 0.
 */
#include "trading/room/TradeOfferEntry.h"

#include <limits>

namespace ostrel {

namespace {

// These words serve both as key prefix and as the map's kind, so writing and reading stay in step
// through them.
const QString kCard = QStringLiteral("card");
const QString kPack = QStringLiteral("pack");

}  // namespace

QString tradeOfferEntryKey(TradeOfferEntry::Kind kind, const QString& id) {
  return (kind == TradeOfferEntry::Kind::Card ? kCard : kPack) + QLatin1Char(':') + id;
}

QString TradeOfferEntry::key() const {
  return tradeOfferEntryKey(kind, id);
}

QVariantMap TradeOfferEntry::toVariant() const {
  // The key is a convenience for the receiver; fromVariant ignores it and key() derives it again
  // from kind and id.
  return {{QStringLiteral("kind"), kind == Kind::Card ? kCard : kPack},
          {QStringLiteral("id"), id},
          {QStringLiteral("count"), count},
          {QStringLiteral("key"), key()}};
}

std::optional<TradeOfferEntry> TradeOfferEntry::fromVariant(const QVariant& value) {
  if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
  const QVariantMap map = value.toMap();
  const QString kind = map.value(QStringLiteral("kind")).toString();
  if (kind != kCard && kind != kPack) return std::nullopt;
  TradeOfferEntry entry;
  entry.kind = kind == kCard ? Kind::Card : Kind::Pack;
  entry.id = map.value(QStringLiteral("id")).toString();
  bool ok = false;
  // Read as a double so that the range can be tested before the cast. 2.9 becomes 2; 3000000000,
  // NaN, text that is no number and a missing count become 0.
  const double count = map.value(QStringLiteral("count")).toDouble(&ok);
  // Counts that no int holds read as 0 (hidden), never as a wrapped number.
  entry.count =
      ok && count >= std::numeric_limits<int>::min() && count <= std::numeric_limits<int>::max()
          ? int(count)
          : 0;
  return entry;
}

QVariantList tradeOfferEntriesToVariant(const std::vector<TradeOfferEntry>& entries) {
  QVariantList list;
  list.reserve(qsizetype(entries.size()));
  for (const TradeOfferEntry& entry : entries) list.append(entry.toVariant());
  return list;
}

std::vector<TradeOfferEntry> tradeOfferEntriesFromVariant(const QVariantList& list) {
  std::vector<TradeOfferEntry> entries;
  entries.reserve(size_t(list.size()));
  for (const QVariant& value : list) {
    // Skipped elements leave no gap, so positions in the result can differ from those in the list.
    if (auto entry = TradeOfferEntry::fromVariant(value)) entries.push_back(*std::move(entry));
  }
  return entries;
}

}  // namespace ostrel
