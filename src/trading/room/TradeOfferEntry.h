#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace ostrel {

// One entry of an offer as the trade room shows it: a card or a pack with its count. Its
// identity is the kind and the id ("card:" or "pack:" followed by the id), never the count.
struct TradeOfferEntry {
  enum class Kind { Card, Pack };

  Kind kind = Kind::Card;
  QString id;
  int count = 0;

  QString key() const;
  bool operator==(const TradeOfferEntry&) const = default;

  // {kind: "card" | "pack", id, count}: how QML receives an entry.
  QVariantMap toVariant() const;
  // None for anything that is not such a map with a known kind.
  static std::optional<TradeOfferEntry> fromVariant(const QVariant& value);
};

QString tradeOfferEntryKey(TradeOfferEntry::Kind kind, const QString& id);

QVariantList tradeOfferEntriesToVariant(const std::vector<TradeOfferEntry>& entries);
// Unreadable elements are skipped.
std::vector<TradeOfferEntry> tradeOfferEntriesFromVariant(const QVariantList& list);

}  // namespace ostrel
