#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cards/PlayerFaceItem.h"
#include "players/PlayerLookup.h"

namespace ostrel {

// One owned card of the filtered grid. `item` is shared between the copies that the filter, the
// pages and the image passes make, so none of them copies the card's texts.
struct FilteredCollectionCard {
  QString id;  // as the cache or the server gave it, not normalised
  std::int64_t count = 0;
  std::shared_ptr<const PlayerFaceItem> item;  // none: the player list has no record for `id`
  std::optional<QByteArray> imageData;

  // The item's rating, or 0 without an item or rating.
  std::int64_t rating() const { return item && item->rating ? *item->rating : 0; }
};

struct CardCount;

// One card per (card id, count) pair, in order, each described by the record the lookup finds
// for the id. Cards of one record share one item, and items of one colour share one colour text.
// Pure; any thread.
std::vector<FilteredCollectionCard> makeFilteredCollectionCards(const std::vector<CardCount>& pairs,
                                                                const PlayerLookup& lookup);

}  // namespace ostrel
