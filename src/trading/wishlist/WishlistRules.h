#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "collection/CollectionFilters.h"  // parseRatingBound, the same bound rule
#include "messages/trading.pb.h"
#include "players/PlayerRecord.h"

namespace ostrel {

class Settings;

// The rules of the wishlist screens: the stored list's order and uniqueness, the upload of it,
// the add screen's filters and the partner picker's card keys. Pure unless a Settings is passed;
// any thread for the pure ones.

// A wishlist holds at most this many cards (more read from the store are shown, not added to).
inline constexpr qsizetype kWishlistLimit = 25;

// The ids, the first of each normalised card key kept unchanged, without ids whose key is empty,
// sorted by code point.
QStringList uniqueSortedCardIds(const QStringList& cardIds);

// What closing the own wishlist sends with UpdateWishlist: the stored list of `username` (the
// per-user key) as items with a desired count of 1, an empty stored list included; no value
// when nothing (or something that is not a list of texts) is stored, so nothing is sent.
std::optional<std::vector<trading::WishlistItem>> storedWishlistUpload(const Settings& settings,
                                                                       const QString& username);

// The add screen's ownership filter.
enum class WishlistOwnershipFilter { all, owned, missing };
QString wishlistOwnershipFilterName(WishlistOwnershipFilter filter);  // "All", "Owned", "Missing"
std::optional<WishlistOwnershipFilter> wishlistOwnershipFilterFromName(const QString& name);

// Owned count per normalised card key (`normalizeCardKey`); of several ids with one key the
// larger count counts.
using OwnedCountsByKey = QHash<QString, qint64>;

struct WishlistAddFilters {
  QString searchText;
  QString ratingMinText;
  QString ratingMaxText;
  WishlistOwnershipFilter ownership = WishlistOwnershipFilter::all;
  std::optional<QString> selectedColor;
};

// One player of the add screen with the keys its filter reads, made once per loaded list.
struct WishlistPlayerRow {
  const PlayerRecord* player = nullptr;
  QString cardKey;  // `normalizeCardKey` of the id
  QString nameSearchKey;
  QString idSearchKey;
  QString ratingText;
  QString trimmedColor;
};
// One row per player, in list order; the rows point into `players`, which must outlive them.
std::vector<WishlistPlayerRow> makeWishlistPlayerRows(const std::vector<PlayerRecord>& players);

// The add screen's tiles: the players that pass the filters, by rating high to low (equal ones
// in list order), the first 50 without a search key or bound, else the first 200.
std::vector<const PlayerRecord*> filteredWishlistPlayers(const std::vector<WishlistPlayerRow>& rows,
                                                         const OwnedCountsByKey& ownedCounts,
                                                         const WishlistAddFilters& filters);
// The same over players whose rows are made for this one call.
std::vector<const PlayerRecord*> filteredWishlistPlayers(const std::vector<PlayerRecord>& players,
                                                         const OwnedCountsByKey& ownedCounts,
                                                         const WishlistAddFilters& filters);
// Whether a player counts as owned on a tile.
qint64 ownedCountOf(const PlayerRecord& player, const OwnedCountsByKey& ownedCounts);

// The trimmed card colours of every player, without blanks and repeats, by code point.
QStringList wishlistColorOptions(const std::vector<PlayerRecord>& players);
// The rarity image key of a colour chip ("icons" reads "icon", "sliver" reads "silver").
QString wishlistColorChipImageKey(const QString& colorKey);

// The partner picker's key: `normalizeCardKey` of the trimmed, lower-cased id.
QString wishlistPickerCardKey(const QString& cardId);
struct OwnedCardCount {
  QString id;
  qint64 count = 0;
  bool operator==(const OwnedCardCount&) const = default;
};
// Owned count per picker key; of several ids with one key the larger count counts.
QHash<QString, qint64> wishlistPickerOwnedCounts(const std::vector<OwnedCardCount>& ownedCards);

}  // namespace ostrel
