/*
 * Holds the wishlist rules that need no screen: which ids count as the same card, what gets
 * uploaded, and which players the add screen offers. Normalized card keys tie it together, as
 * duplicates, owned counts and player rows are all matched by them. For the add screen, players
 * are first turned into rows with their search texts prepared, and the rows are then filtered,
 * sorted by rating and cut to a limit. Results of the filter point into the caller's player
 * records, which have to outlive them.
 */
#include "trading/wishlist/WishlistRules.h"

#include <QSet>
#include <algorithm>

#include "platform/Settings.h"
#include "players/CardKeys.h"
#include "players/TextHelpers.h"
#include "trading/common/TradingHelpers.h"
#include "trading/common/TradingKeys.h"

namespace ostrel {
namespace {

QString cardKey(const QString& cardId) {
  return QString::fromStdString(normalizeCardKey(cardId.toStdString()));
}

QString text(const std::optional<std::string>& value) {
  return value ? QString::fromStdString(*value) : QString();
}

void sortByCodePoint(QStringList& texts) {
  std::stable_sort(texts.begin(), texts.end(), tradingTextLess);
}

}  // namespace

// The first spelling of a card wins and is kept unchanged, since the key serves only for
// comparison. Ids with an empty key are dropped. Sorting comes last, so input order decides which
// spelling stays but not where it ends up.
QStringList uniqueSortedCardIds(const QStringList& cardIds) {
  QSet<QString> seenKeys;
  QStringList kept;
  for (const QString& id : cardIds) {
    const QString key = cardKey(id);
    if (key.isEmpty() || seenKeys.contains(key)) continue;
    seenKeys.insert(key);
    kept.append(id);
  }
  sortByCodePoint(kept);
  return kept;
}

std::optional<std::vector<trading::WishlistItem>> storedWishlistUpload(const Settings& settings,
                                                                       const QString& username) {
  // The user part is trimmed and defaulted here too, so a blank name reads the "anonymous" list.
  QString user = trimmedText(username);
  if (user.isEmpty()) user = QStringLiteral("anonymous");
  const std::optional<QStringList> stored =
      settings.stringListValue(perUserDefaultsKey(TradingKeys::wishlistPrefix, user));
  // No stored list gives nullopt, while a stored empty one gives an empty vector; the caller
  // uploads only the latter.
  if (!stored) return std::nullopt;
  std::vector<trading::WishlistItem> items;
  // The stored list is cleaned again, so two spellings of one card become a single item.
  for (const QString& id : uniqueSortedCardIds(*stored)) {
    trading::WishlistItem& item = items.emplace_back();
    item.set_card_id(id.toStdString());
    item.set_desired_count(1);
  }
  return items;
}

QString wishlistOwnershipFilterName(WishlistOwnershipFilter filter) {
  switch (filter) {
    case WishlistOwnershipFilter::owned:
      return QStringLiteral("Owned");
    case WishlistOwnershipFilter::missing:
      return QStringLiteral("Missing");
    case WishlistOwnershipFilter::all:
      // `all` leaves the switch and shares the final return, which also gives a value outside the
      // enum a name.
      break;
  }
  return QStringLiteral("All");
}

std::optional<WishlistOwnershipFilter> wishlistOwnershipFilterFromName(const QString& name) {
  for (const auto filter : {WishlistOwnershipFilter::all, WishlistOwnershipFilter::owned,
                            WishlistOwnershipFilter::missing}) {
    // Comparing against the names produced above keeps both directions in step; the match is
    // exact, so "owned" in lower case gives nullopt.
    if (wishlistOwnershipFilterName(filter) == name) return filter;
  }
  return std::nullopt;
}

qint64 ownedCountOf(const PlayerRecord& player, const OwnedCountsByKey& ownedCounts) {
  if (ownedCounts.isEmpty()) return 0;
  return ownedCounts.value(cardKey(QString::fromStdString(player.id)), 0);
}

// Prepares each player's texts once, so that repeated filtering does not fold them again. A row
// holds a pointer to its player, so `players` must not be destroyed or reallocated while the rows
// are in use.
std::vector<WishlistPlayerRow> makeWishlistPlayerRows(const std::vector<PlayerRecord>& players) {
  std::vector<WishlistPlayerRow> rows;
  rows.reserve(players.size());
  for (const PlayerRecord& player : players) {
    const QString id = QString::fromStdString(player.id);
    rows.push_back({&player, cardKey(id), foldSearchKey(text(player.name)), foldSearchKey(id),
                    QString::number(player.rating.value_or(0)), trimmedText(text(player.color))});
  }
  return rows;
}

std::vector<const PlayerRecord*> filteredWishlistPlayers(const std::vector<WishlistPlayerRow>& rows,
                                                         const OwnedCountsByKey& ownedCounts,
                                                         const WishlistAddFilters& filters) {
  const QString searchKey = foldSearchKey(filters.searchText);
  const std::optional<qint64> minimum = parseRatingBound(filters.ratingMinText);
  const std::optional<qint64> maximum = parseRatingBound(filters.ratingMaxText);
  // A selected but empty colour means no colour filter, the same as none selected.
  const bool colourFilter = filters.selectedColor && !filters.selectedColor->isEmpty();

  std::vector<const PlayerRecord*> kept;
  for (const WishlistPlayerRow& row : rows) {
    // With no counts loaded each player counts as not owned, so the owned filter keeps nobody and
    // the missing filter keeps all of them.
    const qint64 owned = ownedCounts.isEmpty() ? 0 : ownedCounts.value(row.cardKey, 0);
    if (filters.ownership == WishlistOwnershipFilter::owned && owned < 1) continue;
    if (filters.ownership == WishlistOwnershipFilter::missing && owned > 0) continue;
    // A player without a rating is treated as 0 and falls out as soon as a minimum of 1 or more is
    // set.
    const qint64 rating = row.player->rating.value_or(0);
    // Both bounds are inclusive: a minimum of 80 and a maximum of 85 keep 80 and 85.
    if (minimum && rating < *minimum) continue;
    if (maximum && rating > *maximum) continue;
    if (colourFilter && row.trimmedColor != *filters.selectedColor) continue;
    // One hit in the name, the id or the rating digits is enough, so a search key of "87" finds
    // players rated 87 as well as ids containing it.
    if (!searchKey.isEmpty()) {
      const bool matches = row.nameSearchKey.contains(searchKey) ||
                           row.idSearchKey.contains(searchKey) ||
                           row.ratingText.contains(searchKey);
      if (!matches) continue;
    }
    kept.push_back(row.player);
  }
  // Highest rating first; the stable sort leaves equal ratings in the order of the rows.
  std::stable_sort(kept.begin(), kept.end(), [](const PlayerRecord* a, const PlayerRecord* b) {
    return a->rating.value_or(0) > b->rating.value_or(0);
  });
  // The unnarrowed list stops at 50, and a search text or a rating bound raises that to 200.
  // Colour and ownership filters alone do not raise it. The cut follows the sort, so the lowest
  // ratings are the ones lost.
  const std::size_t limit = searchKey.isEmpty() && !minimum && !maximum ? 50 : 200;
  if (kept.size() > limit) kept.resize(limit);
  return kept;
}

std::vector<const PlayerRecord*> filteredWishlistPlayers(const std::vector<PlayerRecord>& players,
                                                         const OwnedCountsByKey& ownedCounts,
                                                         const WishlistAddFilters& filters) {
  // The temporary rows die with this call, but the returned pointers refer to `players` and stay
  // valid as long as it does.
  return filteredWishlistPlayers(makeWishlistPlayerRows(players), ownedCounts, filters);
}

QStringList wishlistColorOptions(const std::vector<PlayerRecord>& players) {
  QSet<QString> seen;
  QStringList colours;
  for (const PlayerRecord& player : players) {
    if (!player.color) continue;
    // Colours are trimmed before comparison, the same way as in the rows, so a chosen option
    // equals a row's trimmedColor exactly. Case still counts: "Gold" and "gold" are two options.
    const QString colour = trimmedText(QString::fromStdString(*player.color));
    if (colour.isEmpty() || seen.contains(colour)) continue;
    seen.insert(colour);
    colours.append(colour);
  }
  sortByCodePoint(colours);
  return colours;
}

QString wishlistColorChipImageKey(const QString& colorKey) {
  // Trimming comes before the replacement, so outer spaces do not become underscores: " Deep Blue
  // " gives "deep_blue".
  QString key = trimmedText(colorKey).toLower();
  key.replace(QLatin1Char(' '), QLatin1Char('_'));
  if (key == QLatin1String("icons")) return QStringLiteral("icon");
  if (key == QLatin1String("sliver")) return QStringLiteral("silver");
  return key;
}

QString wishlistPickerCardKey(const QString& cardId) {
  // The picker trims and lowercases an id before normalizing it, which the other rules here do
  // not, so its keys belong only with counts built by wishlistPickerOwnedCounts.
  return cardKey(trimmedText(cardId).toLower());
}

QHash<QString, qint64> wishlistPickerOwnedCounts(const std::vector<OwnedCardCount>& ownedCards) {
  QHash<QString, qint64> counts;
  for (const OwnedCardCount& card : ownedCards) {
    const QString key = wishlistPickerCardKey(card.id);
    // Ids that share a key keep the largest count, so entries of 1 and 2 give 2, not 3.
    counts[key] = std::max(counts.value(key, 0), card.count);
  }
  return counts;
}

}  // namespace ostrel
