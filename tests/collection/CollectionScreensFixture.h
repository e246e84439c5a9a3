#pragma once

#include <gtest/gtest.h>

#include <QHash>
#include <QImage>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "cards/ImageCache.h"
#include "collection/CollectionCacheFiles.h"
#include "collection/CollectionCardsCache.h"
#include "collection/CollectionGroupsCache.h"
#include "collection/CollectionGroupsViewModel.h"
#include "collection/CollectionImagePrefetcher.h"
#include "collection/PlayerCollectionViewModel.h"
#include "net/GameClientFixture.h"
#include "net/SignedInAccount.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "players/CacheSealingKey.h"
#include "players/NewCardCache.h"
#include "players/PlayersFullPayload.h"
#include "support/AwaitTask.h"
#include "testing/standalone/GameWorld.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
  *out << '[' << list.join(", ").toStdString() << ']';
}

namespace ostrel::testing {

// The collection screens' models over the local game world (real TLS on loopback) with the
// virtual clock, temporary Caches and Documents folders, the collection's real caches and a
// groups model of their own. `players_` is what a player-list load returns (`playersError_`
// what it throws); `failingGroup_` makes GetCollectionCards of that group fail; the image cache
// is one over a temporary folder.
class CollectionScreensFixture : public GameClientFixture {
protected:
  CollectionScreensFixture() {
    world_.serveOn(tls_.server);
    // The per-user names as a sign-in leaves them.
    settings_.setValue(QStringLiteral("current_username"), QStringLiteral("ana@example.com"));
    SignedInAccount::signIn(settings_, QStringLiteral("ana@example.com"));
    makeGroupsModel();
  }
  ~CollectionScreensFixture() override {
    model_.reset();
    processPostedEvents();
    groupsModel_.reset();
    processPostedEvents();
  }

  // A groups model that has shown nothing yet, over an emptied groups cache.
  void makeGroupsModel() {
    groupsModel_.reset();
    groupsCache_.clear();
    CollectionGroupsViewModel::Environment groups;
    groups.cache = &groupsCache_;
    groups.settings = &settings_;
    groups.clock = &clock_;
    groups.random = &systemRandom();
    groups.hasSessionToken = [this] { return service().sessionToken().has_value(); };
    groups.storedPlayersConfigVersion = [] { return std::optional<std::int64_t>(); };
    groupsModel_ = std::make_unique<CollectionGroupsViewModel>(std::move(groups));
  }

  void signIn() { ASSERT_TRUE(valueOf(service().login("ana@example.com", "correct horse"))); }

  CollectionGroupsCache::Environment groupsCacheEnvironment() {
    CollectionGroupsCache::Environment environment;
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.loadPlayers = [this](bool) -> QCoro::Task<PlayersFullPayload> {
      if (holdPlayers_) co_await clock_.sleep(std::chrono::hours(1));
      if (playersError_) throw *playersError_;
      co_return PlayersFullPayload{players_, 1};
    };
    environment.ownedCardFile = &ownedCardFile_;
    environment.hasSessionToken = [this] { return service().sessionToken().has_value(); };
    environment.getOwnedCards = [this] { return service().getOwnedCards(); };
    environment.imagePrefetcher = &prefetcher_;
    environment.cardsCache = &cards_;
    return environment;
  }

  PlayerCollectionViewModel::Environment environment() {
    PlayerCollectionViewModel::Environment env;
    env.groups = groupsModel_.get();
    env.loadPlayers = [this]() -> QCoro::Task<PlayerList> {
      ++playerLoads_;
      if (holdPlayers_) co_await clock_.sleep(std::chrono::hours(1));
      if (playersError_) throw *playersError_;
      const PlayerList players = players_;  // QCoro moves from a member named in co_return
      co_return players;
    };
    env.ownedCardEntries = [this]() -> QCoro::Task<std::vector<CardCount>> {
      const std::vector<CollectionCardEntry> entries = co_await cards_.ownedCardEntries();
      co_return counts(entries);
    };
    env.cachedGroupCards = [this](QString name) -> QCoro::Task<std::vector<CardCount>> {
      const std::vector<CollectionCardEntry> entries = co_await cards_.cardsInGroup(name);
      co_return counts(entries);
    };
    env.storeGroupCards = [this](QString name, std::vector<CardCount> pairs) -> QCoro::Task<void> {
      std::vector<CollectionCardEntry> entries;
      for (const CardCount& pair : pairs) entries.push_back({pair.cardId, pair.count});
      co_await cards_.storeGroup(name, std::move(entries));
    };
    env.getCollectionCards = [this](QString color) -> QCoro::Task<std::vector<CardCount>> {
      collectionCalls_.append(color);
      if (failingGroup_ && color == *failingGroup_) {
        throw AppError(QStringLiteral("GRPCLoginService"), 14,
                       QStringLiteral("FAILURE UNAVAILABLE: down"));
      }
      co_return co_await service().getCollectionCards(color);
    };
    env.recordImageIds = [this](QStringList ids) -> QCoro::Task<void> {
      co_await prefetcher_.record(QSet<QString>(ids.begin(), ids.end()));
    };
    env.cachedImages = [this](QStringList keys) { return images_.dataForKeys(std::move(keys)); };
    env.storeGroupImages = [this](QString name, QHash<QString, QByteArray> images) {
      storedImages_.append({name, images});
    };
    env.loadGroupImage = [this](QString) -> QCoro::Task<std::optional<QImage>> {
      const std::optional<QImage> image = groupImage_;
      co_return image;
    };
    env.settings = &settings_;
    return env;
  }

  PlayerCollectionViewModel& makeModel() {
    model_ = std::make_unique<PlayerCollectionViewModel>(environment(), [this] { ++closes_; });
    return *model_;
  }

  void settle() {
    if (model_) {
      ASSERT_TRUE(awaitTask(model_->waitForTasks()).succeeded());
    }
    processPostedEvents();
  }

  // The collection cards cache emptied (the groups' rebuild fills it from the owned cards), so
  // that the owned cards come from the server group by group.
  void emptyCardsCache() { ASSERT_TRUE(awaitTask(cards_.clear()).succeeded()); }

  // The groups cache rebuilt from the account's holdings, shown by the groups model.
  void loadGroups() {
    ASSERT_TRUE(awaitTask(groupsModel_->load(false)).succeeded());
    processPostedEvents();
  }

  static std::vector<CardCount> counts(const std::vector<CollectionCardEntry>& entries) {
    std::vector<CardCount> pairs;
    for (const CollectionCardEntry& entry : entries) pairs.push_back({entry.id, entry.count});
    return pairs;
  }

  static PlayerRecord record(std::string id, std::optional<std::string> color,
                             std::optional<std::int64_t> rating,
                             std::optional<std::string> name = std::nullopt) {
    PlayerRecord player;
    player.id = std::move(id);
    player.color = std::move(color);
    player.rating = rating;
    player.name = name ? std::move(name) : std::optional<std::string>(player.id);
    player.cardImage = player.id;
    return player;
  }

  ScopedPathsRoot paths_{dir_.path()};
  GameWorld world_{clock_, systemRandom()};
  CacheSealingKey sealingKey_{secrets_, QStringLiteral("test.caches")};
  NewCardCache ownedCardFile_{settings_, sealingKey_};
  CollectionImagePrefetcher prefetcher_{settings_};
  CollectionCardsCache cards_{CollectionCardsCache::Environment{&settings_, &clock_}};
  CollectionGroupsCache groupsCache_{groupsCacheEnvironment()};
  ImageCache images_{dir_.path() + "/card-images"};
  std::unique_ptr<CollectionGroupsViewModel> groupsModel_;
  PlayerList players_ =
      decodePlayersFullPayload(QByteArrayView(GameWorld::builtInPlayersDocument())).players;
  std::optional<AppError> playersError_;
  // Player-list loads wait an hour of virtual time.
  bool holdPlayers_ = false;
  std::optional<QString> failingGroup_;
  // Every group's tile art; none by default.
  std::optional<QImage> groupImage_;
  QStringList collectionCalls_;
  int playerLoads_ = 0;
  int closes_ = 0;
  QList<std::pair<QString, QHash<QString, QByteArray>>> storedImages_;
  std::unique_ptr<PlayerCollectionViewModel> model_;
};

}  // namespace ostrel::testing
