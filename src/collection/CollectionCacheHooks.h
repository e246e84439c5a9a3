#pragma once

#include <qcoro/qcorotask.h>

namespace ostrel {

class CollectionCardsCache;
class CollectionGroupsCache;
class PlayerDatabase;
class RarityImageStore;

// The launch warm-up of the collection caches: rebuild the groups (unforced), load the owned
// cards' file into memory, then prefetch the rarity art of the groups (those of the rebuild, else
// those the groups cache still shows). Never throws; nothing is reported.
QCoro::Task<void> warmCollectionCaches(CollectionGroupsCache& groups, CollectionCardsCache& cards,
                                       RarityImageStore& rarityImages);

// After a downloaded player list replaced the cache file: the groups cache is cleared and the
// owned cards' cache is cleared (not awaited).
void clearCollectionCachesOnPlayerListChanges(PlayerDatabase& players,
                                              CollectionGroupsCache& groups,
                                              CollectionCardsCache& cards);

}  // namespace ostrel
