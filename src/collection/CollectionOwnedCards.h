#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cards/PlayerFaceItem.h"
#include "players/PlayerLookup.h"

namespace ostrel {

struct CardCount;

// One cell of a group's detail grid: every card of the group, owned or not.
struct CollectionOwnedCard {
  QString id;                                  // the normalised card key; unique within one list
  std::int64_t count = 0;                      // 0: not owned
  std::shared_ptr<const PlayerFaceItem> item;  // none: the player list has no record for `id`
  std::optional<QByteArray> imageData;

  bool isOwned() const { return count >= 1; }
  std::int64_t rating() const { return item && item->rating ? *item->rating : 0; }
  // The item's name, or the id without an item.
  const QString& displayName() const { return item ? item->name : id; }
};

// The group's cards: the records of the player list whose colour falls in `groupName`'s group
// (first record per card key), each owned by the first of its lookup keys in the owned counts,
// then the owned cards that no listed record answered for, of no record or of a record of that
// group; the owned counts summed per normalised key (a negative count counts 0) and the images
// held by card id; sorted by `ownedCardOrder`. Pure; any thread.
std::vector<CollectionOwnedCard> mergeOwnedCards(const QString& groupName,
                                                 const PlayerLookup& lookup,
                                                 const std::vector<CardCount>& owned,
                                                 const QHash<QString, QByteArray>& images);

// Higher rating first; then owned before not owned; then the display name ascending, compared
// case-insensitively in the locale's order. A stable sort keeps cards equal in all three.
void sortByOwnedCardOrder(std::vector<CollectionOwnedCard>& cards);

// The owned cards' counts on `cards`, the count of owned cards (>= 1 copies) and of all.
struct CollectedCounts {
  std::int64_t owned = 0;
  std::int64_t total = 0;
};
// From the cards once loaded, else the group's figures with the total at least `owned`.
CollectedCounts collectedCounts(const std::vector<CollectionOwnedCard>& cards,
                                std::int64_t groupOwned, std::int64_t groupTotal);

}  // namespace ostrel
