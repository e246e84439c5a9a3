/*
 * Builds the list of collection groups with owned and total counts, and keeps the latest one in
 * memory and in a file. rebuild() loads the players, settles the owned ids, counts in the
 * background and stores the result; readCachedPayload() answers from memory, else from the file.
 * clear() makes the cache stale until a later store(). mutex_ guards memory_, and queue_ puts file
 * reads, writes and deletes in order. Work that spans an await compares the clears counter with
 * the value it started from, and the file path ties the copy in memory to the account it was made
 * for.
 */
#include "collection/CollectionGroupsCache.h"

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <string>
#include <unordered_map>

#include "collection/CollectionCardsCache.h"
#include "collection/CollectionImagePrefetcher.h"
#include "collection/CollectionKeys.h"
#include "net/GRPCLoginService.h"
#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/NumberRanges.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/CardKeys.h"
#include "players/NewCardCache.h"
#include "players/PlayerDatabase.h"
#include "players/PlayerLookup.h"
#include "players/TextHelpers.h"

namespace ostrel {

namespace {

// Running counts of one group. The lookup maps refer to a tally by its index in the vector, which
// stays valid when the vector grows.
struct Tally {
  std::string name;
  std::int64_t owned = 0;
  std::int64_t total = 0;
  std::int64_t newest = 0;
};

}  // namespace

CollectionGroupsCachePayload buildCollectionGroupsPayload(const PlayerList& players,
                                                          const QSet<QString>& ownedIds,
                                                          std::optional<std::int64_t> configVersion,
                                                          double timestamp) {
  OwnedCardKeys ownedKeys;
  ownedKeys.reserve(static_cast<std::size_t>(ownedIds.size()));
  for (const QString& id : ownedIds) {
    std::string key = normalizeCardKey(id.toStdString());
    if (!key.empty()) ownedKeys.insert(std::move(key));
  }

  std::vector<Tally> tallies;
  std::unordered_map<std::string, std::size_t> groupOfName;
  // Colours repeat across the list: each is folded once.
  std::unordered_map<std::string, std::size_t> groupOfColor;
  // Kept apart from the map because a missing colour is not the same as an empty one, which is an
  // ordinary key there.
  std::optional<std::size_t> groupOfNoColor;
  // Finds a group in two steps: a colour seen before gives its index directly, a new one is turned
  // into a group name first. Different colours with the same group name thus share one tally.
  auto groupIndex = [&](const std::optional<std::string>& color) -> std::size_t {
    if (color) {
      const auto known = groupOfColor.find(*color);
      if (known != groupOfColor.end()) return known->second;
    } else if (groupOfNoColor) {
      return *groupOfNoColor;
    }
    std::string name = collectionGroupName(color);
    // The index is taken before the tally is added: with two tallies held, a new name gets 2 and
    // the push_back fills tallies[2]. try_emplace copies the name, so it can still be moved into
    // the tally.
    auto [it, isNew] = groupOfName.try_emplace(name, tallies.size());
    if (isNew) tallies.push_back({std::move(name)});
    if (color) {
      groupOfColor.emplace(*color, it->second);
    } else {
      groupOfNoColor = it->second;
    }
    return it->second;
  };

  // A card the list repeats counts once, under the key its group's page lists it by; it is owned
  // when any of its records is.
  std::unordered_map<std::string, bool> ownedOfCard;
  for (const PlayerRecord& record : players) {
    const std::size_t group = groupIndex(record.color);
    // The reference holds for this pass of the loop, since only groupIndex() grows the vector and
    // it has already run.
    Tally& tally = tallies[group];
    std::string key = normalizeCardKey(record.cardImage ? *record.cardImage : std::string());
    if (key.empty()) key = normalizeCardKey(record.id);
    // A record with no usable key is not counted and its date is ignored, but its group exists by
    // now and is listed even if its total stays 0.
    if (key.empty()) continue;
    // The group index is part of the key, so a card "a1" in groups 0 and 1 is held as "0/a1" and
    // "1/a1" and counts once in each.
    const auto [card, added] = ownedOfCard.try_emplace(std::to_string(group) + '/' + key, false);
    if (added) ++tally.total;
    // If a card has three records and only the second is owned, the first adds 1 to the total, the
    // second adds 1 to owned, and the third adds nothing.
    if (!card->second && recordIsOwned(record, ownedKeys)) {
      card->second = true;
      ++tally.owned;
    }
    // newest starts at 0, so a group without dated records keeps 0 and sorts after those with a
    // later date.
    if (record.date && *record.date >= tally.newest) tally.newest = *record.date;
  }

  CollectionGroupsCachePayload payload;
  payload.timestamp = timestamp;
  payload.playersCount = static_cast<std::int64_t>(players.size());
  payload.configVersion = configVersion;
  payload.groups.reserve(tallies.size());
  for (const Tally& tally : tallies) {
    payload.groups.push_back(
        {QString::fromStdString(tally.name), tally.owned, tally.total, tally.newest});
  }
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(payload.groups.begin(), payload.groups.end(),
            [&collator](const CollectionGroupEntry& a, const CollectionGroupEntry& b) {
              if (a.newest != b.newest) return a.newest > b.newest;
              if (a.total != b.total) return a.total > b.total;
              const int order = collator.compare(a.name, b.name);
              if (order != 0) return order < 0;
              // The collator ignores case and can call "gold" and "Gold" equal. std::sort keeps no
              // order among equals, so the exact comparison settles their places.
              return a.name < b.name;
            });
  payload.collectionCount = static_cast<std::int64_t>(payload.groups.size());
  return payload;
}

CollectionGroupsCache::CollectionGroupsCache() : CollectionGroupsCache(Environment{}) {}

CollectionGroupsCache::CollectionGroupsCache(Environment environment)
    : env_(std::move(environment)),
      queue_(std::make_unique<SerialQueue>(QString(CollectionKeys::groupsCacheQueue))) {
  // Dependencies the caller left unset get the app's own, so the other methods use them without
  // checking for null.
  if (!env_.settings) env_.settings = &Settings::standard();
  if (!env_.clock) env_.clock = &Clock::shared();
  if (!env_.loadPlayers) {
    env_.loadPlayers = [](bool force) { return PlayerDatabase::shared().loadPlayers(force); };
  }
  if (!env_.ownedCardFile) {
    static NewCardCache* appOwnedCards = new NewCardCache();
    env_.ownedCardFile = appOwnedCards;
  }
  if (!env_.hasSessionToken) {
    env_.hasSessionToken = [] { return GRPCLoginService::shared().sessionToken().has_value(); };
  }
  if (!env_.getOwnedCards) {
    env_.getOwnedCards = [] { return GRPCLoginService::shared().getOwnedCards(); };
  }
  if (!env_.imagePrefetcher) env_.imagePrefetcher = &CollectionImagePrefetcher::shared();
  if (!env_.cardsCache) env_.cardsCache = &CollectionCardsCache::shared();
}

// Defined here, where SerialQueue is a complete type, as destroying the owned queue requires.
CollectionGroupsCache::~CollectionGroupsCache() = default;

CollectionGroupsCache& CollectionGroupsCache::shared() {
  // Allocated once and never deleted, so it outlives static destruction at exit.
  static CollectionGroupsCache* cache = new CollectionGroupsCache();
  return *cache;
}

QString CollectionGroupsCache::cacheURL() const {
  return collectionCacheFilePath(CollectionKeys::groupsFilePrefix, *env_.settings);
}

bool CollectionGroupsCache::ownedIdsConfirmed() const {
  const QString path = cacheURL();
  const std::lock_guard lock(mutex_);
  // The confirmation is a path rather than a flag: it stops applying as soon as the settings lead
  // to another file.
  return memory_.ownedIdsConfirmedPath == path;
}

bool CollectionGroupsCache::isStale() const {
  const std::lock_guard lock(mutex_);
  return memory_.isStale;
}

std::optional<CollectionGroupsCachePayload> CollectionGroupsCache::memoryCopy() const {
  const QString path = cacheURL();
  const std::lock_guard lock(mutex_);
  // Only memory is consulted; a copy made for another path counts as none, and the file is not
  // read.
  if (memory_.isStale || memory_.copyPath != path) return std::nullopt;
  return memory_.copy;
}

QCoro::Task<std::optional<CollectionGroupsCachePayload>>
CollectionGroupsCache::readCachedPayload() {
  const QString path = cacheURL();
  std::uint64_t clearsAtStart = 0;
  {
    const std::lock_guard lock(mutex_);
    // Staleness is tested before anything else because the delete queued by clear() may not have
    // run, and the old file could still be readable.
    if (memory_.isStale) co_return std::nullopt;
    if (memory_.copy && memory_.copyPath == path) {
      const std::optional<CollectionGroupsCachePayload> copy = memory_.copy;
      co_return copy;
    }
    // Noted under the lock, which is then released: the mutex must not be held across the await
    // below.
    clearsAtStart = memory_.clears;
  }
  auto read = [path]() -> std::optional<CollectionGroupsCachePayload> {
    const std::optional<QByteArray> data = readCollectionCacheFile(path);
    if (!data) return std::nullopt;
    return decodeCollectionGroupsPayload(*data);
  };
  std::optional<CollectionGroupsCachePayload> payload = co_await queue_->run(std::move(read));
  // A missing or undecodable file leaves memory as it was, so the next call tries the file again.
  if (!payload) co_return std::nullopt;
  const std::lock_guard lock(mutex_);
  // A clear while the file was read hides what was read.
  if (memory_.isStale || memory_.clears != clearsAtStart) co_return std::nullopt;
  // A store or another read may have filled the copy meanwhile. That one wins, since the bytes
  // just read may be older.
  if (memory_.copy && memory_.copyPath == path) {
    const std::optional<CollectionGroupsCachePayload> copy = memory_.copy;
    co_return copy;
  }
  memory_.copy = payload;
  memory_.copyPath = path;
  co_return payload;
}

void CollectionGroupsCache::clear() {
  const QString path = cacheURL();
  const std::lock_guard lock(mutex_);
  memory_.isStale = true;
  memory_.copy.reset();
  memory_.copyPath.clear();
  // Makes reads and rebuilds already under way drop their results, even if a newer store has
  // lifted the stale mark by the time they finish.
  ++memory_.clears;
  memory_.ownedIdsConfirmedPath.clear();
  // The path was taken when clear() was called, so a later change of account does not redirect the
  // delete. Queuing under the lock keeps file order equal to memory order.
  queue_->async([path] { QFile::remove(path); });
}

QCoro::Task<CollectionGroupsRebuild> CollectionGroupsCache::rebuild(bool forceRefresh) {
  std::uint64_t clearsAtStart = 0;
  {
    // Read before the first await, so a clear at any later point of the rebuild is noticed.
    const std::lock_guard lock(mutex_);
    clearsAtStart = memory_.clears;
  }
  // The payload and every file the rebuild writes belong to the user it was started for, also
  // when another signs in meanwhile.
  const AccountScope started(*env_.settings);
  const QString startedPath = cacheURL();
  PlayersFullPayload list = co_await env_.loadPlayers(forceRefresh);
  // The account changed while the list loaded: the caller gets the players and the starting path
  // with an empty payload, and nothing is stored.
  if (!started.isCurrent()) {
    CollectionGroupsRebuild left{{}, std::move(list.players), startedPath};
    co_return left;
  }
  const AccountScope account(*env_.settings);
  const QString path = cacheURL();
  // The server is asked on a forced refresh or while the ids are unconfirmed for this path. After
  // a confirmed answer, an ordinary rebuild uses the local ids unless there are none.
  const QSet<QString> owned =
      co_await ownedIds(forceRefresh || !ownedIdsConfirmed(), list.players, account, clearsAtStart);
  const double timestamp = static_cast<double>(env_.clock->now().toMSecsSinceEpoch()) / 1000.0;
  // Captures its own players because the list is still needed for the result.
  auto build = [players = list.players, owned, version = list.configVersion, timestamp] {
    return buildCollectionGroupsPayload(players, owned, version, timestamp);
  };
  CollectionGroupsCachePayload payload = co_await runInBackground(std::move(build));
  // The payload is returned even when it is not stored; the path beside it tells which file it
  // belongs to.
  if (account.isCurrent()) co_await store(payload, path, clearsAtStart);
  CollectionGroupsRebuild result{std::move(payload), std::move(list.players), path};
  co_return result;
}

QCoro::Task<QSet<QString>> CollectionGroupsCache::ownedIds(bool askServer, PlayerList players,
                                                           AccountScope account,
                                                           std::uint64_t clearsAtStart) {
  if (!account.isCurrent()) co_return {};
  const QSet<QString> local = co_await env_.ownedCardFile->load();
  if (!env_.hasSessionToken() || (!askServer && !local.isEmpty())) co_return local;
  std::vector<CardCount> cards;
  bool answered = false;
  try {
    cards = co_await env_.getOwnedCards();
    answered = true;
  } catch (const std::exception&) {
  }
  // A failed request falls back to the local ids, whereas a successful but empty answer goes on
  // and is saved as owning nothing.
  if (!answered) co_return local;
  QSet<QString> fetched;
  // A count below 1 is no card owned.
  for (const CardCount& card : cards) {
    if (countInRange(card.count)) fetched.insert(card.cardId);
  }
  // Each write names its file when it starts: none once the account has signed out.
  if (!account.isCurrent()) co_return fetched;
  {
    QString path = cacheURL();
    const std::lock_guard lock(mutex_);
    // A clear during the request withdrew the confirmation, and this late answer must not bring it
    // back. The ids themselves are still saved.
    if (memory_.clears == clearsAtStart) memory_.ownedIdsConfirmedPath = std::move(path);
  }
  const QSet<QString> ids = co_await env_.ownedCardFile->saveFetchedCards(fetched, local);
  if (!account.isCurrent()) co_return ids;
  co_await env_.imagePrefetcher->record(ids);
  // The lambda is mutable so that the captured players can be moved into the lookup; in a const
  // one the move would copy.
  auto buildLookup = [players = std::move(players)]() mutable {
    return buildPlayerLookup(std::move(players));
  };
  PlayerLookup lookup = co_await runInBackground(std::move(buildLookup));
  if (!account.isCurrent()) co_return ids;
  // The cache gets the server's full card entries with their counts, not just the ids; this is
  // their last use, so they are moved.
  co_await env_.cardsCache->replaceOwnedCards(std::move(cards), std::move(lookup));
  co_return ids;
}

QCoro::Task<void> CollectionGroupsCache::store(const CollectionGroupsCachePayload& payload,
                                               QString path, std::uint64_t clearsAtStart) {
  {
    const std::lock_guard lock(mutex_);
    // After a clear, the result is dropped whole: memory stays stale and no file is written.
    if (memory_.clears != clearsAtStart) co_return;
    memory_.copy = payload;
    memory_.copyPath = path;
    memory_.isStale = false;
    // Queued under the lock, so that a later clear's delete comes after this write.
    queue_->async([path, data = encodeCollectionGroupsPayload(payload)] {
      // A failed write is swallowed: the copy in memory still answers, and only the file lacks the
      // new payload.
      try {
        AtomicFile::write(path, data);
      } catch (const AppError&) {
      }
    });
  }
  // The queue runs its jobs in order, so when this empty one has run, the write queued before it
  // has ended.
  auto written = [] {};
  co_await queue_->run(std::move(written));
}

QCoro::Task<CollectionGroupsRebuild> rebuildCollectionGroupsCache(bool forceRefresh) {
  co_return co_await CollectionGroupsCache::shared().rebuild(forceRefresh);
}

// Acts on the same shared instance as the rebuild function above, so it also voids a rebuild
// started there.
void clearCollectionGroupsCache() {
  CollectionGroupsCache::shared().clear();
}

QString collectionGroupsCacheURL() {
  return CollectionGroupsCache::shared().cacheURL();
}

}  // namespace ostrel
