#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "players/PlayerLookup.h"
#include "trading/common/TradingHelpers.h"
#include "trading/wishlist/WishlistRules.h"

namespace ostrel {

// The rules of the trade room's offer picker: which owned cards can be offered, how they are
// named, sorted and filtered, and which colours the colour strip offers. Pure; any thread.

// The picker's tab, and the tab the room opens it on.
enum class PickerMode { cards, packs };

// Colour variants folded to one key ("gold_rare" reads "gold", "sliver" reads "silver"); the
// input is compared whole, other texts come back unchanged.
QString offerPickerColorKey(const QString& colorKey);
// A record colour as a chip key: trimmed, lower-cased, spaces as "_", then folded.
QString offerPickerRecordColorKey(const QString& recordColor);

// One entry per normalised card key: the first id of a key stays, counts are added; in no
// particular order.
std::vector<OwnedCardCount> mergeOwnedCards(const std::vector<OwnedCardCount>& ownedCards);

// The cards that can be offered (owned twice or more), named, rated and coloured from the
// lookup, best rated first, equal ratings by id.
std::vector<PreparedOwnedCard> buildPreparedCards(const std::vector<OwnedCardCount>& ownedCards,
                                                  const PlayerLookup& lookup);

// The cards shown: of the colour when one is selected, and matching the search key of
// `searchText` in the name's key or else the id's (a query that folds to "" filters nothing).
std::vector<const PreparedOwnedCard*> filterPreparedCards(
    const std::vector<PreparedOwnedCard>& cards, const QString& searchText,
    const std::optional<QString>& selectedColor);

// The distinct colour keys of the cards, without cards that have none, in plain string order.
std::vector<QString> preparedCardColors(const std::vector<PreparedOwnedCard>& cards);

}  // namespace ostrel
