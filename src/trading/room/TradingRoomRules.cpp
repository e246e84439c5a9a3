/*
 * Turns trade offers and rooms from protobuf messages into the values the trade room shows and
 * compares, and keeps no state between calls. Offers pass through completionEntries, which merges
 * repeated ids into entries keyed by identity(); sameShownOffer builds on that to decide whether
 * two offers look alike, and offerOfUser picks out the offer to feed in. The name and pack helpers
 * stand apart and fall back to a usable text for empty or unknown input.
 */
#include "trading/room/TradingRoomRules.h"

#include <QHash>
#include <algorithm>
#include <string>
#include <utility>

#include "players/TextHelpers.h"
#include "players/UnicodeText.h"
#include "trading/common/TradingKeys.h"

namespace ostrel {

namespace {

// Counted in grapheme clusters, so an emoji built of several code points is one character and is
// never cut apart.
constexpr std::size_t kShortNameLength = 12;

}  // namespace

// The prefix keeps a card and a pack that share an id apart, both in the merge below and in the
// sorted comparison.
QString TradeOfferEntry::identity() const {
  return (kind == Kind::Card ? QStringLiteral("card:") : QStringLiteral("pack:")) + id;
}

std::vector<TradeOfferEntry> completionEntries(const std::vector<trading::TradeOfferItem>& items,
                                               const std::vector<trading::TradeOfferPack>& packs) {
  std::vector<TradeOfferEntry> entries;
  // An id that an offer repeats is one entry, at its first place, with the counts added: both
  // copies move, and the screen keys its entries by id.
  QHash<QString, std::size_t> placeOf;
  const auto add = [&](TradeOfferEntry::Kind kind, const std::string& id, std::int32_t count) {
    if (count <= 0) return;
    TradeOfferEntry entry{kind, QString::fromStdString(id), count};
    const QString identity = entry.identity();
    if (const auto place = placeOf.constFind(identity); place != placeOf.cend()) {
      // Counts add in 64 bits, so two large 32-bit counts cannot overflow. Card "a" listed with 1
      // and later with 2 gives one entry "card:a" with 3.
      entries[*place].count += count;
      return;
    }
    placeOf.insert(identity, entries.size());
    entries.push_back(std::move(entry));
  };
  for (const trading::TradeOfferItem& item : items) {
    add(TradeOfferEntry::Kind::Card, item.card_id(), item.count());
  }
  for (const trading::TradeOfferPack& pack : packs) {
    add(TradeOfferEntry::Kind::Pack, pack.pack_id(), pack.count());
  }
  return entries;
}

std::vector<TradeOfferEntry> completionEntries(const trading::TradeOffer& offer) {
  const std::vector<trading::TradeOfferItem> items(offer.items().begin(), offer.items().end());
  const std::vector<trading::TradeOfferPack> packs(offer.packs().begin(), offer.packs().end());
  return completionEntries(items, packs);
}

QString shortTraderName(const QString& text) {
  QString name = trimmedText(text);
  if (name.isEmpty()) return QString(TradingKeys::fallbackTraderName);
  // "@anna@x" gives "anna". A text of nothing but "@" has no pieces and stays as it is.
  const QStringList pieces = name.split(QLatin1Char('@'), Qt::SkipEmptyParts);
  if (!pieces.isEmpty()) name = pieces.front();
  const std::string utf8 = name.toStdString();
  // The clusters are views into utf8, which therefore has to outlive them.
  const std::vector<std::string_view> characters = unicode::graphemeClusters(utf8);
  if (characters.size() <= kShortNameLength) return name;
  std::string kept;
  for (std::size_t i = 0; i < kShortNameLength; ++i) kept.append(characters[i]);
  return QString::fromStdString(kept) + QChar(0x2026);
}

TradingPackInfo packInfoForId(const QString& packId,
                              const std::vector<TradingOwnedPackGroup>& ownedPacks,
                              const std::vector<PackDefinition>& packDefinitions) {
  for (const TradingOwnedPackGroup& group : ownedPacks) {
    if (group.packId == packId) return {packId, group.name, group.imageUrl};
  }
  for (const PackDefinition& definition : packDefinitions) {
    if (definition.id != packId) continue;
    const QString name = definition.name && !definition.name->isEmpty() ? *definition.name : packId;
    return {packId, name, definition.imageUrl};
  }
  return {packId, packId, std::nullopt};
}

bool sameShownOffer(const std::optional<trading::TradeOffer>& a,
                    const std::optional<trading::TradeOffer>& b) {
  // A missing offer compares as an empty one, so none equals an offer with no entries and 0 coins.
  const trading::TradeOffer none;
  const trading::TradeOffer& left = a ? *a : none;
  const trading::TradeOffer& right = b ? *b : none;
  if (left.coins() != right.coins()) return false;
  // A server may list an offer's entries in another order: the same entries are the same offer.
  const auto sorted = [](std::vector<TradeOfferEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) {
      return std::pair(x.identity(), x.count) < std::pair(y.identity(), y.count);
    });
    return entries;
  };
  return sorted(completionEntries(left)) == sorted(completionEntries(right));
}

std::optional<trading::TradeOffer> offerOfUser(const trading::TradeRoom& room,
                                               const std::optional<QString>& userId) {
  if (!userId) return std::nullopt;
  const std::string id = userId->toStdString();
  for (const trading::TradeOffer& offer : room.offers()) {
    if (offer.user_id() == id) return offer;
  }
  return std::nullopt;
}

}  // namespace ostrel
