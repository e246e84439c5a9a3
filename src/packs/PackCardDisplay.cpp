/*
 * Turns the card ids and ratings of a pack opening into display records and picks the one card to
 * reveal. Both steps match ratings to ids by position and resolve players through a lookup, taken
 * from the database's cache or built from its player list. With an empty lookup, cards have no
 * item and no best card is picked.
 */
#include "packs/PackCardDisplay.h"

#include <exception>

#include "platform/BlockingWork.h"
#include "platform/NumberRanges.h"
#include "players/PlayerDatabase.h"
#include "players/PlayerLookup.h"

namespace ostrel {

std::vector<PackCardDisplay> buildRevealedCards(const QStringList& cardIds,
                                                const std::vector<std::int32_t>& ratings,
                                                const QSet<QString>& newIds,
                                                const PlayerLookup& lookup,
                                                const QHash<QString, QByteArray>* faceImages) {
  std::vector<PackCardDisplay> cards;
  cards.reserve(static_cast<std::size_t>(cardIds.size()));
  for (qsizetype i = 0; i < cardIds.size(); ++i) {
    const QString& id = cardIds[i];
    PackCardDisplay card;
    card.id = id;
    // Past the end of `ratings` the default 0 stays, while a kNoCardRating entry (-1) becomes
    // none.
    if (static_cast<std::size_t>(i) < ratings.size()) card.rating = ratingInRange(ratings[i]);
    if (!lookup.empty()) {
      if (const PlayerRecord* record = lookup.resolve(id.toStdString())) {
        card.item = PlayerFaceItem::initFromRecord(*record);
      }
    }
    if (faceImages) {
      const auto face = faceImages->constFind(id);
      if (face != faceImages->constEnd()) card.imageData = *face;
    }
    card.isNew = newIds.contains(id);
    cards.push_back(std::move(card));
  }
  return cards;
}

QCoro::Task<PlayerLookup> packResultsLookup(PlayerDatabase* database) {
  if (!database) database = &PlayerDatabase::shared();
  PlayerLookup cached = co_await database->cachedPlayerLookup();
  if (!cached.empty()) co_return cached;
  try {
    const PlayersFullPayload payload = co_await database->loadPlayers(false);
    PlayerList players = payload.players;
    // The closure owns a copy of the list, so the background work does not reach into this
    // coroutine's locals.
    auto build = [players] { return buildPlayerLookup(players); };
    co_return co_await runInBackground(std::move(build));
  } catch (const std::exception&) {
    co_return PlayerLookup();
  }
}

std::optional<BestPull> pickBestPull(const QStringList& cardIds,
                                     const std::vector<std::int32_t>& ratings,
                                     const PlayerLookup& lookup) {
  std::optional<BestPull> best;
  if (lookup.empty()) return best;
  for (qsizetype i = 0; i < cardIds.size(); ++i) {
    const PlayerRecord* record = lookup.resolve(cardIds[i].toStdString());
    if (!record) continue;
    std::optional<std::int64_t> rating;
    // A reply of 0 or -1 falls back to the record; one above 99, such as 120, gives none without
    // consulting it.
    if (static_cast<std::size_t>(i) < ratings.size() && ratings[i] > 0) {
      rating = ratingInRange(ratings[i]);
    } else {
      rating = record->rating ? ratingInRange(*record->rating) : std::int64_t{0};
    }
    // An empty optional compares below any value, and the strict > keeps the earlier card on a
    // tie: 88, 91, 91 picks the second.
    if (!best || rating > best->rating)
      best = BestPull{PlayerFaceItem::initFromRecord(*record), rating};
  }
  return best;
}

}  // namespace ostrel
