/*
 * Turns owned card counts into the rows of a card picker. Raw entries are first merged to one per
 * id, then joined with their player records and given folded search keys; filtering and sorting
 * work on copies of finished rows and need no lookup. Nothing is kept between calls, so one built
 * list can be filtered again for another slot or search text.
 */
#include "teams/OwnedCardRows.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "net/GRPCLoginService.h"
#include "platform/NumberRanges.h"
#include "players/CardKeys.h"
#include "players/TextHelpers.h"
#include "teams/SlotPositionCompatibility.h"
#include "teams/TeamsKeys.h"

namespace ostrel {

std::vector<CardCount> sanitizedOwnedCards(const std::vector<CardCount>& entries) {
  std::vector<CardCount> merged;
  merged.reserve(entries.size());
  // Holds the index of an id in `merged`, so a repeat adds to the first entry and the first-seen
  // order stays.
  QHash<QString, std::size_t> placeOf;
  for (const CardCount& entry : entries) {
    if (entry.cardId.isEmpty()) continue;
    const auto found = placeOf.constFind(entry.cardId);
    if (found == placeOf.constEnd()) {
      placeOf.insert(entry.cardId, merged.size());
      merged.push_back(entry);
    } else {
      CardCount& kept = merged[found.value()];
      kept.count = addCounts(kept.count, entry.count);
    }
  }
  // Runs after the merge: an id listed with 0 and later with 2 stays, at its first place.
  std::erase_if(merged, [](const CardCount& entry) { return entry.count <= 0; });
  return merged;
}

std::vector<OwnedCardRow> makeOwnedCardRows(const std::vector<CardCount>& entries,
                                            const QSet<QString>& excludedCardIds,
                                            const PlayerLookup& lookup) {
  std::vector<OwnedCardRow> rows;
  const std::vector<CardCount> owned = sanitizedOwnedCards(entries);
  rows.reserve(owned.size());
  for (const CardCount& entry : owned) {
    if (excludedCardIds.contains(entry.cardId)) continue;
    // Only the lookup uses the normalized key. Exclusion above and `row.id` keep the listed
    // spelling, so ids must be excluded exactly as they were listed.
    const PlayerRecord* record = lookup.find(normalizeCardKey(entry.cardId.toStdString()));
    if (!record) continue;
    OwnedCardRow row;
    row.id = entry.cardId;
    row.item = PlayerFaceItem::initFromRecord(*record);
    row.count = entry.count;
    row.nameSearchKey = foldSearchKey(row.item.name);
    row.positionSearchKey = foldSearchKey(row.item.position);
    row.colorSearchKey = foldSearchKey(row.item.color);
    row.idSearchKey = foldSearchKey(row.id);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<OwnedCardRow> filterOwnedCardRows(const std::vector<OwnedCardRow>& rows,
                                              const OwnedCardFilter& filter) {
  std::vector<OwnedCardRow> kept;
  kept.reserve(rows.size());
  // Made once for the whole loop; with the position filter off the set stays empty and is not
  // consulted.
  const QSet<QString> accepted =
      filter.positionFilterEnabled ? acceptedCardPositions(filter.slotPosition) : QSet<QString>();
  for (const OwnedCardRow& row : rows) {
    if (filter.positionFilterEnabled && !cardFitsSlot(row.item.position, accepted)) continue;
    // One field containing the search key is enough. The key must already be folded like the row
    // keys, or a mere difference in spelling would hide a match.
    if (!filter.searchKey.isEmpty() && !row.nameSearchKey.contains(filter.searchKey) &&
        !row.positionSearchKey.contains(filter.searchKey) &&
        !row.colorSearchKey.contains(filter.searchKey) &&
        !row.idSearchKey.contains(filter.searchKey))
      continue;
    kept.push_back(row);
  }
  if (filter.sortByRating) {
    // Equal ratings keep their entry order, and a card without a rating sorts as 0.
    std::stable_sort(kept.begin(), kept.end(), [](const OwnedCardRow& a, const OwnedCardRow& b) {
      return a.item.rating.value_or(0) > b.item.rating.value_or(0);
    });
  }
  return kept;
}

QString ownedCardCountLabel(int visibleCount, int totalFilteredCount) {
  // 24 visible of 24 gives "24 shown"; 24 visible of 30 gives "24 shown of 30".
  if (totalFilteredCount < 25) return QString::number(visibleCount) + TeamsKeys::shownSuffix;
  return QString::number(visibleCount) + TeamsKeys::shownOfInfix +
         QString::number(totalFilteredCount);
}

std::vector<CardCount> ownedIdsAsEntries(const QSet<QString>& ids) {
  QStringList sorted(ids.begin(), ids.end());
  // QSet iterates in no fixed order; sorting gives the same list for the same ids.
  sorted.sort();
  std::vector<CardCount> entries;
  entries.reserve(static_cast<std::size_t>(sorted.size()));
  for (const QString& id : sorted) entries.push_back({id, 1});
  return entries;
}

}  // namespace ostrel
