/*
 * Connects the calls of the squad screens to the app's shared client, caches and loaders.
 * `appTeamsServices` only stores callables, so nothing is loaded until a screen calls one, and
 * copies of the struct reach the same shared objects. The clock and settings pointers stay null,
 * which selects the shared defaults.
 */
#include "teams/TeamsServices.h"

#include "cards/CardImageLoader.h"
#include "cards/ImageCache.h"
#include "collection/CollectionCardsCache.h"
#include "net/GRPCLoginService.h"
#include "platform/BlockingWork.h"
#include "players/NewCardCache.h"
#include "players/PlayerDatabase.h"

namespace ostrel {

namespace {

QCoro::Task<std::vector<CardCount>> collectionOwnedCards() {
  const std::vector<CollectionCardEntry> entries =
      co_await CollectionCardsCache::shared().ownedCardEntries();
  std::vector<CardCount> cards;
  cards.reserve(entries.size());
  for (const CollectionCardEntry& entry : entries) cards.push_back({entry.id, entry.count});
  co_return cards;
}

QCoro::Task<PlayerLookup> loadPlayerLookup() {
  PlayerDatabase& database = PlayerDatabase::shared();
  // The load comes first, so its failure throws before a cached lookup is considered. A filled
  // cached lookup then saves building one from the payload.
  PlayersFullPayload payload = co_await database.loadPlayers(false);
  const PlayerLookup cached = co_await database.cachedPlayerLookup();
  if (!cached.empty()) co_return cached;
  // `mutable` lets the captured players be moved into the builder; the capture would otherwise be
  // const. The build runs in the background to keep the work off the calling thread.
  auto build = [players = std::move(payload.players)]() mutable {
    return buildPlayerLookup(std::move(players));
  };
  co_return co_await runInBackground(std::move(build));
}

QCoro::Task<QSet<QString>> loadOwnedCardIdsFile() {
  // One cache object serves all calls and is made at the first one.
  static NewCardCache cache;
  co_return co_await cache.load();
}

}  // namespace

TeamsServices appTeamsServices() {
  TeamsServices services;
  // `shared()` is reached when the call is made, not when the services are put together.
  services.getOwnedCards = [] { return GRPCLoginService::shared().getOwnedCards(); };
  services.loadOwnedCardIdsFile = loadOwnedCardIdsFile;
  services.collectionOwnedCards = collectionOwnedCards;
  services.replaceOwnedCards = [](std::vector<CardCount> owned, PlayerLookup lookup) {
    return CollectionCardsCache::shared().replaceOwnedCards(std::move(owned), std::move(lookup));
  };
  services.loadPlayerLookup = loadPlayerLookup;
  services.cachedImage = [](QString key) { return ImageCache::shared().data(std::move(key)); };
  services.loadSmallCardImage = [](QString cardId) {
    return CardImageLoader::shared().loadSmallCardImage(std::move(cardId));
  };
  return services;
}

}  // namespace ostrel
