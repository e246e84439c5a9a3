/*
 * Connects the collection caches to the launch warm-up and to rewrites of the player list file.
 * The warm-up awaits its steps one after another and carries the group names from the rebuild to
 * the art prefetch.
 */
#include "collection/CollectionCacheHooks.h"

#include <QStringList>
#include <optional>

#include "collection/CollectionCardsCache.h"
#include "collection/CollectionGroupsCache.h"
#include "collection/RarityImageStore.h"
#include "players/PlayerDatabase.h"

namespace ostrel {

namespace {

QStringList groupNames(const CollectionGroupsCachePayload& payload) {
  QStringList names;
  for (const CollectionGroupEntry& group : payload.groups) names.append(group.name);
  return names;
}

}  // namespace

QCoro::Task<void> warmCollectionCaches(CollectionGroupsCache& groups, CollectionCardsCache& cards,
                                       RarityImageStore& rarityImages) {
  // Unset means that the rebuild threw; a rebuild without groups gives an empty list and needs no
  // fallback. The fallback stands after the handler because `co_await` is not allowed inside a
  // catch block.
  std::optional<QStringList> names;
  try {
    const CollectionGroupsRebuild rebuilt = co_await groups.rebuild(false);
    names = groupNames(rebuilt.payload);
  } catch (const std::exception&) {
  }
  co_await cards.ownedCardEntries();
  if (!names) {
    const std::optional<CollectionGroupsCachePayload> cached = co_await groups.readCachedPayload();
    names = cached ? groupNames(*cached) : QStringList();
  }
  co_await rarityImages.prefetchRarityImages(*names);
}

void clearCollectionCachesOnPlayerListChanges(PlayerDatabase& players,
                                              CollectionGroupsCache& groups,
                                              CollectionCardsCache& cards) {
  // The observer holds references, so both caches must live as long as it can be called.
  players.addCacheFileRewrittenObserver([&groups, &cards] {
    groups.clear();
    // The clear takes its turn on the cache's queue; nobody waits for it (a dropped task runs on).
    QCoro::Task<void> pending = cards.clear();
  });
}

}  // namespace ostrel
