#include "collection/CollectionOwnedCards.h"

#include <QCollator>
#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "net/GRPCLoginService.h"
#include "platform/NumberRanges.h"
#include "players/CardKeys.h"

namespace ostrel {

namespace {

std::string normalizedKey(const QString& id) {
  return normalizeCardKey(id.toStdString());
}

}  // namespace

std::vector<CollectionOwnedCard> mergeOwnedCards(const QString& groupName,
                                                 const PlayerLookup& lookup,
                                                 const std::vector<CardCount>& owned,
                                                 const QHash<QString, QByteArray>& images) {
  // Counts per key, remembering the order keys first came in.
  std::unordered_map<std::string, std::int64_t> counts;
  std::vector<std::string> countOrder;
  counts.reserve(owned.size());
  for (const CardCount& entry : owned) {
    std::string key = normalizedKey(entry.cardId);
    if (key.empty()) continue;
    auto [it, added] = counts.try_emplace(key, 0);
    if (added) countOrder.push_back(std::move(key));
    it->second = addCounts(it->second, entry.count);
  }

  const std::string groupKey = collectionGroupName(groupName.toStdString());
  // A player list has few distinct colours: each is grouped once.
  std::unordered_map<std::string, bool> colorInGroup;
  auto inGroup = [&](const PlayerRecord& record) {
    const std::string& color = record.color ? *record.color : std::string();
    auto it = colorInGroup.find(color);
    if (it == colorInGroup.end()) {
      it = colorInGroup.emplace(color, collectionGroupName(color) == groupKey).first;
    }
    return it->second;
  };
  auto imageFor = [&](const QString& key) -> std::optional<QByteArray> {
    const auto it = images.constFind(key);
    if (it == images.constEnd()) return std::nullopt;
    return *it;
  };

  std::vector<CollectionOwnedCard> cards;
  // Card keys shown, with their card's place; and every owned key a shown record answered for.
  std::unordered_map<std::string, std::size_t> shown;
  std::unordered_set<std::string> used;
  std::vector<std::string> recordKeys;
  for (const PlayerRecord& record : lookup.players()) {
    if (!inGroup(record)) continue;
    std::string key = normalizeCardKey(record.cardImage ? *record.cardImage : std::string());
    if (key.empty()) key = normalizeCardKey(record.id);
    if (key.empty()) continue;
    // Owned under the first of its keys in the counts, as the group's tile counts it: the server
    // may name a card by its id or by its art.
    recordKeys.clear();
    recordKeys.push_back(key);
    appendPlayerLookupKeys(record, recordKeys);
    std::int64_t owned = 0;
    for (const std::string& candidate : recordKeys) {
      const auto count = counts.find(candidate);
      if (count == counts.end()) continue;
      owned = count->second;
      break;
    }
    used.insert(recordKeys.begin(), recordKeys.end());
    const auto [place, added] = shown.try_emplace(key, cards.size());
    if (!added) {
      // A later record of a card already listed only lends it an owned count it lacks.
      CollectionOwnedCard& first = cards[place->second];
      if (first.count == 0) first.count = owned;
      continue;
    }
    CollectionOwnedCard card;
    card.id = QString::fromStdString(key);
    card.count = owned;
    card.item = std::make_shared<const PlayerFaceItem>(PlayerFaceItem::initFromRecord(record));
    card.imageData = imageFor(card.id);
    cards.push_back(std::move(card));
  }
  for (const std::string& key : countOrder) {
    if (used.contains(key)) continue;
    const PlayerRecord* record = lookup.resolve(key);
    if (record && !inGroup(*record)) continue;  // owned, but in another collection
    CollectionOwnedCard card;
    card.id = QString::fromStdString(key);
    card.count = counts[key];
    if (record) {
      card.item = std::make_shared<const PlayerFaceItem>(PlayerFaceItem::initFromRecord(*record));
    }
    card.imageData = imageFor(card.id);
    cards.push_back(std::move(card));
  }
  sortByOwnedCardOrder(cards);
  return cards;
}

void sortByOwnedCardOrder(std::vector<CollectionOwnedCard>& cards) {
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // One sort key per card instead of a folding comparison per pair.
  std::vector<QCollatorSortKey> names;
  names.reserve(cards.size());
  for (const CollectionOwnedCard& card : cards)
    names.push_back(collator.sortKey(card.displayName()));
  std::vector<std::size_t> order(cards.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const CollectionOwnedCard& x = cards[a];
    const CollectionOwnedCard& y = cards[b];
    if (x.rating() != y.rating()) return x.rating() > y.rating();
    if (x.isOwned() != y.isOwned()) return x.isOwned();
    return names[a].compare(names[b]) < 0;
  });
  std::vector<CollectionOwnedCard> sorted;
  sorted.reserve(cards.size());
  for (std::size_t position : order) sorted.push_back(std::move(cards[position]));
  cards = std::move(sorted);
}

CollectedCounts collectedCounts(const std::vector<CollectionOwnedCard>& cards,
                                std::int64_t groupOwned, std::int64_t groupTotal) {
  if (cards.empty()) return {groupOwned, std::max(groupTotal, groupOwned)};
  CollectedCounts counts;
  counts.total = static_cast<std::int64_t>(cards.size());
  counts.owned = std::count_if(cards.begin(), cards.end(),
                               [](const CollectionOwnedCard& card) { return card.isOwned(); });
  return counts;
}

}  // namespace ostrel
