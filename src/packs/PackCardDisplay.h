#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "cards/PlayerFaceItem.h"
#include "platform/NumberRanges.h"

namespace ostrel {

class PlayerDatabase;
class PlayerLookup;

// One card revealed by a pack opening, in the order the server revealed it. `id` is the card id
// exactly as the reply sent it, so it is not unique within an opening: lists identify rows by
// position. `rating` is the reply's, never the item's, and none when the reply's is outside
// 0-99; `isNew` is decided on the device.
struct PackCardDisplay {
  QString id;
  // The encoded face once the flow has it.
  std::optional<QByteArray> imageData;
  // Absent when the id does not resolve in the player lookup.
  std::optional<PlayerFaceItem> item;
  bool isNew = false;
  std::optional<std::int64_t> rating = 0;
};

// In a list of an opening's ratings, a rating outside 0-99: none, never a low one.
inline constexpr std::int32_t kNoCardRating = -1;
// A rating as a list of an opening's ratings holds it.
inline std::int32_t openedCardRating(std::int64_t rating) {
  return ratingInRange(rating) ? static_cast<std::int32_t>(rating) : kNoCardRating;
}

// The records of one opening: reply order, no de-duplication or filtering. `ratings` runs
// parallel to `cardIds` and may be shorter (a missing rating is 0); `newIds` match raw ids
// exactly; `faceImages` are keyed by raw id. Pure.
std::vector<PackCardDisplay> buildRevealedCards(
    const QStringList& cardIds, const std::vector<std::int32_t>& ratings,
    const QSet<QString>& newIds, const PlayerLookup& lookup,
    const QHash<QString, QByteArray>* faceImages = nullptr);

// The lookup that resolves an opening's cards: the database's cached one, else one built from
// the player list (not forced); empty when there is no list. Null: the shared database.
QCoro::Task<PlayerLookup> packResultsLookup(PlayerDatabase* database);

// The card to reveal of an opening: among the ids the lookup knows, in order, the first of the
// highest rating (the reply's when above 0, else the record's when within 0-99); a card with a
// rating beats one without. None when no id is known.
struct BestPull {
  PlayerFaceItem item;
  std::optional<std::int64_t> rating;
};
std::optional<BestPull> pickBestPull(const QStringList& cardIds,
                                     const std::vector<std::int32_t>& ratings,
                                     const PlayerLookup& lookup);

}  // namespace ostrel
