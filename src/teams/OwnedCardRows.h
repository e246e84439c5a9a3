#pragma once

#include <QSet>
#include <QString>
#include <cstdint>
#include <vector>

#include "cards/PlayerFaceItem.h"
#include "players/PlayerLookup.h"

namespace ostrel {

struct CardCount;

// One offerable card of the owned card picker, with its search keys made once.
struct OwnedCardRow {
  QString id;  // the owned-card id as listed
  PlayerFaceItem item;
  std::int64_t count = 0;
  QString nameSearchKey;
  QString positionSearchKey;
  QString colorSearchKey;
  QString idSearchKey;
};

// Owned cards as the screens use them: entries with an empty id or a count of 0 or less are
// dropped, and a repeated id counts once, at its first place, with the counts added.
std::vector<CardCount> sanitizedOwnedCards(const std::vector<CardCount>& entries);

// One row per entry that is not excluded and whose card the lookup holds, in entry order.
std::vector<OwnedCardRow> makeOwnedCardRows(const std::vector<CardCount>& entries,
                                            const QSet<QString>& excludedCardIds,
                                            const PlayerLookup& lookup);

struct OwnedCardFilter {
  QString slotPosition;
  bool positionFilterEnabled = true;
  QString searchKey;  // already a search key
  bool sortByRating = true;
};

// The rows that pass the filter, stably sorted by rating (missing counts 0) when asked.
std::vector<OwnedCardRow> filterOwnedCardRows(const std::vector<OwnedCardRow>& rows,
                                              const OwnedCardFilter& filter);

// The visible part of a filtered list: all of it below 25 rows, else its first 24.
inline constexpr int kMaxVisibleOwnedCards = 24;

// "<n> shown", or "<n> shown of <total>" from 25 filtered rows on.
QString ownedCardCountLabel(int visibleCount, int totalFilteredCount);

// The owned-card ids of the file fallback as entries of count 1, ids ascending.
std::vector<CardCount> ownedIdsAsEntries(const QSet<QString>& ids);

}  // namespace ostrel
