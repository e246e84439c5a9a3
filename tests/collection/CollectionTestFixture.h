#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "collection/CollectionCardsCache.h"
#include "collection/CollectionGroupsCache.h"
#include "collection/CollectionImagePrefetcher.h"
#include "net/GameClientFixture.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "players/CacheSealingKey.h"
#include "players/NewCardCache.h"
#include "players/PlayersFullPayload.h"
#include "support/AwaitTask.h"
#include "testing/standalone/GameWorld.h"

namespace ostrel::testing {

// The collection's caches over the local game world (real TLS on loopback), the virtual clock,
// a temporary Caches and Documents folder, the owned-card file with its sealing key, and a
// scripted player list: `players_` is what a load returns, `playersError_` what it throws.
// `holdOwnedCards_` makes GetOwnedCards wait 10 s of virtual time before it is sent.
class CollectionFixture : public GameClientFixture {
protected:
  CollectionFixture() {
    world_.serveOn(tls_.server);
    settings_.setValue(QStringLiteral("current_username"), QStringLiteral("ana"));
  }
  ~CollectionFixture() override { processPostedEvents(); }

  // Signs in to the world as the sign-in flow does: the login names the signed-in account.
  void signInToWorld(const QString& email = QStringLiteral("ana@example.com")) {
    service().signOut();
    ASSERT_TRUE(valueOf(service().login(email, QStringLiteral("correct horse"))));
  }

  CollectionGroupsCache::Environment groupsEnvironment() {
    CollectionGroupsCache::Environment environment;
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.loadPlayers = [this](bool force) -> QCoro::Task<PlayersFullPayload> {
      playerLoads_.push_back(force);
      if (playersError_) throw *playersError_;
      co_return PlayersFullPayload{players_, configVersion_};
    };
    environment.ownedCardFile = &ownedCardFile_;
    environment.hasSessionToken = [this] { return service().sessionToken().has_value(); };
    environment.getOwnedCards = [this]() -> QCoro::Task<std::vector<CardCount>> {
      if (holdOwnedCards_) co_await clock_.sleep(std::chrono::seconds(10));
      co_return co_await service().getOwnedCards();
    };
    environment.imagePrefetcher = &prefetcher_;
    environment.cardsCache = &cards_;
    return environment;
  }

  std::size_t ownedCardCalls() const { return received("GetOwnedCards").size(); }
  QString file(QLatin1StringView prefix) const {
    return collectionCacheFilePath(prefix, settings_);
  }
  static std::optional<QByteArray> contents(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    return in.readAll();
  }
  static void write(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
  }

  static PlayerRecord record(std::string id, std::optional<std::string> color,
                             std::optional<std::int64_t> date = std::nullopt,
                             std::optional<std::string> cardImage = std::nullopt) {
    PlayerRecord player;
    player.id = std::move(id);
    player.color = std::move(color);
    player.date = date;
    player.cardImage = std::move(cardImage);
    return player;
  }

  ScopedPathsRoot paths_{dir_.path()};
  GameWorld world_{clock_, systemRandom()};
  CacheSealingKey sealingKey_{secrets_, QStringLiteral("test.caches")};
  NewCardCache ownedCardFile_{settings_, sealingKey_};
  CollectionImagePrefetcher prefetcher_{settings_};
  CollectionCardsCache cards_{CollectionCardsCache::Environment{&settings_, &clock_}};
  PlayerList players_ =
      decodePlayersFullPayload(QByteArrayView(GameWorld::builtInPlayersDocument())).players;
  std::optional<std::int64_t> configVersion_ = 1;
  std::optional<AppError> playersError_;
  std::vector<bool> playerLoads_;
  bool holdOwnedCards_ = false;
};

}  // namespace ostrel::testing
