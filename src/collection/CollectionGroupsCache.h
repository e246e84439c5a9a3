#pragma once

#include <qcoro/qcorotask.h>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "collection/CollectionCacheFiles.h"
#include "players/AccountScope.h"
#include "players/PlayerRecord.h"
#include "players/PlayersFullPayload.h"

namespace ostrel {

class Clock;
class CollectionCardsCache;
class CollectionImagePrefetcher;
class NewCardCache;
class SerialQueue;
class Settings;
struct CardCount;

// What a rebuild made, with the player list it was made from and the file of the user it was
// made for.
struct CollectionGroupsRebuild {
  CollectionGroupsCachePayload payload;
  PlayerList players;
  QString file;
};

// The groups of `players` with their owned and total counts: owned ids are normalised (empty
// ones dropped), a record counts as owned when any of its lookup keys is owned, and the groups
// are sorted by newest card, then size (both largest first), then name (case-insensitive, in
// the user's locale). Pure; any thread.
CollectionGroupsCachePayload buildCollectionGroupsPayload(const PlayerList& players,
                                                          const QSet<QString>& ownedIds,
                                                          std::optional<std::int64_t> configVersion,
                                                          double timestamp);

// The collection groups of the signed-in user, cached in three places: the per-user file
// "collection_groups_v2_<user>.json" in Caches, a process-wide memory copy and a stale mark.
// `clear` marks the cache stale, which hides it from every reader until a rebuild started after
// that clear completes.
//
// The memory copy, the stale mark and the count of clears sit behind one mutex, so readers on
// any thread and rebuilds on the main thread never touch them at once. File work takes turns on
// the serial queue "collection_groups.cache" (a clear's delete cannot overtake a rebuild's
// write). The memory copy belongs to the user of its file: after "current_username" changes,
// readers see the new user's file, never the previous user's groups. A rebuild started before a
// clear returns its payload but stores nothing, so the clear wins.
class CollectionGroupsCache {
public:
  // Null pointers and empty functions take the app's shared instances and calls.
  struct Environment {
    Settings* settings = nullptr;
    Clock* clock = nullptr;
    // The player list and its config version (`PlayerDatabase::loadPlayers`).
    std::function<QCoro::Task<PlayersFullPayload>(bool forceRefresh)> loadPlayers;
    // The owned-card file of the player database (the device's owned ids).
    NewCardCache* ownedCardFile = nullptr;
    // Whether the game client holds a session token, and its owned cards.
    std::function<bool()> hasSessionToken;
    std::function<QCoro::Task<std::vector<CardCount>>()> getOwnedCards;
    CollectionImagePrefetcher* imagePrefetcher = nullptr;
    CollectionCardsCache* cardsCache = nullptr;
  };

  CollectionGroupsCache();
  explicit CollectionGroupsCache(Environment environment);
  ~CollectionGroupsCache();
  CollectionGroupsCache(const CollectionGroupsCache&) = delete;
  CollectionGroupsCache& operator=(const CollectionGroupsCache&) = delete;

  // The app's cache, made on first use (on the main thread).
  static CollectionGroupsCache& shared();

  // Loads the player list (forced when asked), takes the signed-in account's owned ids (the
  // server's when signed in and forced, when the device has none, or while the server has not
  // answered for this user since the launch or the last clear, else the device's; a failed
  // server call falls back to the device's), builds, stores and returns the payload. Throws only
  // what loading the player list throws. Main thread.
  QCoro::Task<CollectionGroupsRebuild> rebuild(bool forceRefresh);
  // Marks the cache stale, drops the memory copy and deletes the current user's file; the next
  // signed-in rebuild asks the server for the owned ids. Any thread.
  void clear();

  // The current user's file.
  QString cacheURL() const;
  // Whether the current user's owned ids were read from the server since the launch and the last
  // clear: until then the device's ids may be a last run's, behind what the group pages read.
  // Any thread.
  bool ownedIdsConfirmed() const;

  // The reading rule, without the file: none while stale or when the memory copy belongs to
  // another user's file. Any thread.
  bool isStale() const;
  std::optional<CollectionGroupsCachePayload> memoryCopy() const;
  // The reading rule: none while stale; else the memory copy; else the current user's file,
  // which then becomes the memory copy. The file is read on the cache's queue.
  QCoro::Task<std::optional<CollectionGroupsCachePayload>> readCachedPayload();

private:
  struct Memory {
    std::optional<CollectionGroupsCachePayload> copy;
    QString copyPath;  // the file the copy belongs to
    bool isStale = false;
    std::uint64_t clears = 0;
    // The file of the user whose owned ids the server answered with since the launch and the
    // last clear; empty before. A clear follows a change of the owned cards (a listing, a sale, a
    // trade) that the device's owned ids may not know of, and a launch may find the ids of a run
    // that ended before such a change reached them.
    QString ownedIdsConfirmedPath;
  };

  // Stores the payload for `path` unless a clear came after `clearsAtStart`.
  QCoro::Task<void> store(const CollectionGroupsCachePayload& payload, QString path,
                          std::uint64_t clearsAtStart);
  QCoro::Task<QSet<QString>> ownedIds(bool askServer, PlayerList players, AccountScope account,
                                      std::uint64_t clearsAtStart);

  Environment env_;
  std::unique_ptr<SerialQueue> queue_;
  mutable std::mutex mutex_;
  Memory memory_;  // under mutex_
};

// The app's cache, by the names the other screens use.
QCoro::Task<CollectionGroupsRebuild> rebuildCollectionGroupsCache(bool forceRefresh);
void clearCollectionGroupsCache();
QString collectionGroupsCacheURL();

}  // namespace ostrel
