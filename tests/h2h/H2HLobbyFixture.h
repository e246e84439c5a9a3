#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "h2h/H2HLobbyViewModel.h"
#include "messages/games.pb.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/KeychainService.h"
#include "net/SbcSetsCache.h"
#include "platform/AppConfiguration.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Random.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "players/PlayersKeys.h"
#include "support/AppAccount.h"
#include "support/AwaitTask.h"
#include "teams/MyTeamStore.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/GamesWorld.h"

namespace ostrel::testing {

// The cards every new account of the local game world owns.
inline const char* const kOwnedCards[] = {"100001", "100002", "100003"};

// One signed-in player of the local servers: its own settings, keychain, game and games clients,
// squad store and lobby.
struct H2HPlayer {
  QString email;
  QString displayName;
  std::unique_ptr<Settings> settings;
  std::unique_ptr<InMemorySecretStore> secrets;
  std::unique_ptr<KeychainService> keychain;
  std::unique_ptr<SbcSetsCache> sbcCache;
  std::unique_ptr<GRPCLoginService> client;
  std::unique_ptr<GamesGRPCService> gamesClient;
  std::unique_ptr<MyTeamStore> store;
  std::unique_ptr<H2HLobbyViewModel> lobby;
  int closes = 0;
};

// Two accounts (or more) on the local game and games worlds over TLS on loopback, a virtual
// clock, and the lobby of each.
class H2HLobbyFixture : public ::testing::Test {
protected:
  H2HLobbyFixture() {
    game_.serveOn(gameServer_);
    games_.serveOn(gamesServer_);
    ca_.writeCertificate(caPath_);
    configuration_.emplace(loopbackConfiguration(
        caPath_, {{"GameServer", gameServer_.port()}, {"GamesServer", gamesServer_.port()}}));
  }

  ~H2HLobbyFixture() override {
    for (auto& player : players_) player->lobby.reset();
    processPostedEvents();
    for (auto& player : players_) {
      player->store->waitForPendingWork();
      player->gamesClient.reset();
      player->client.reset();
    }
    processPostedEvents();
  }

  // A new account, signed in, with the trading display name `displayName`.
  H2HPlayer& addPlayer(const QString& email, const QString& displayName) {
    auto player = std::make_unique<H2HPlayer>();
    const QString folder = dir_.path() + QStringLiteral("/") + QString::number(players_.size());
    player->email = email;
    player->displayName = displayName;
    player->settings = std::make_unique<Settings>(folder + QStringLiteral("/settings.ini"));
    player->secrets = std::make_unique<InMemorySecretStore>();
    player->keychain = std::make_unique<KeychainService>(
        *player->secrets, QStringLiteral("test.h2h.") + QString::number(players_.size()));
    player->sbcCache = std::make_unique<SbcSetsCache>(clock_, folder + QStringLiteral("/Caches"));
    player->client = makeGameClient(*configuration_, *player->keychain, *player->settings, clock_,
                                    *player->sbcCache, center_);
    player->gamesClient = makeGamesClient(*configuration_, *player->client, center_);
    player->settings->setValue(QString(PlayersKeys::currentUsername), email);
    player->settings->setValue(QString(GameSettingsKey::currentUsername), email);
    MyTeamStore::Environment storeEnvironment;
    storeEnvironment.settings = player->settings.get();
    storeEnvironment.clock = &clock_;
    storeEnvironment.directory = folder + QStringLiteral("/Documents");
    player->store = std::make_unique<MyTeamStore>(std::move(storeEnvironment));
    EXPECT_TRUE(valueOf(player->client->login(email, QStringLiteral("correct horse"))));
    const std::optional<QString>& token = player->client->sessionToken();
    if (token) {
      const std::optional<GameWorld::User> user = game_.userForSession(token->toStdString());
      if (user && !displayName.isEmpty())
        game_.setTradingDisplayName(user->accountKey, displayName);
    }
    players_.push_back(std::move(player));
    return *players_.back();
  }

  // A 4-3-3 squad whose eleven slots hold `cards` in turn.
  MyTeam saveSquad(H2HPlayer& player, const QString& name,
                   std::vector<QString> cards = {kOwnedCards[0], kOwnedCards[1], kOwnedCards[2]},
                   int filled = 11) {
    MyTeam team = player.store->makeTeam(name, QStringLiteral("4-3-3"));
    for (std::size_t i = 0; i < team.slots.size() && static_cast<int>(i) < filled; ++i) {
      team.slots[i].cardId = cards[i % cards.size()];
    }
    player.store->upsert(team);
    return team;
  }

  // Ana and Bob, signed in with a squad saved each, and a lobby of each, not opened yet.
  struct AnaAndBob {
    H2HPlayer& ana;
    H2HPlayer& bob;
    H2HLobbyViewModel& anaLobby;
    H2HLobbyViewModel& bobLobby;
  };
  AnaAndBob anaAndBob(const QString& bobDisplayName = QStringLiteral("Bob")) {
    H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
    H2HPlayer& bob = addPlayer(QStringLiteral("bob@example.com"), bobDisplayName);
    saveSquad(ana, QStringLiteral("Ana XI"));
    saveSquad(bob, QStringLiteral("Bob XI"));
    return {ana, bob, makeLobby(ana), makeLobby(bob)};
  }

  H2HLobbyViewModel& makeLobby(H2HPlayer& player, bool debugMode = false,
                               bool debugAutoOpenInvites = false) {
    H2HLobbyViewModel::Environment environment;
    environment.gamesClient = player.gamesClient.get();
    environment.store = player.store.get();
    environment.clock = &clock_;
    environment.random = &systemRandom();
    environment.settings = player.settings.get();
    GRPCLoginService* client = player.client.get();
    environment.teams.getOwnedCards = [client] { return client->getOwnedCards(); };
    environment.teams.loadOwnedCardIdsFile = []() -> QCoro::Task<QSet<QString>> { co_return {}; };
    environment.teams.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
      co_return buildPlayerLookup({});
    };
    environment.cachedPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
      co_return buildPlayerLookup({});
    };
    environment.debugMode = debugMode;
    environment.debugAutoOpenInvites = debugAutoOpenInvites;
    H2HLobbyViewModel::Callbacks callbacks;
    H2HPlayer* owner = &player;
    callbacks.onClose = [owner] { ++owner->closes; };
    player.lobby = std::make_unique<H2HLobbyViewModel>(environment, callbacks);
    return *player.lobby;
  }

  // Runs the event loop until `done` holds; a real-time guard against hangs only.
  static bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer guard;
    guard.start();
    while (!done()) {
      if (guard.elapsed() > 20000) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    processPostedEvents();
    return true;
  }

  // Waits until a sleep of `duration` has been asked for since the `mark`-th one.
  bool waitForSleep(std::size_t mark, std::chrono::nanoseconds duration) {
    return waitFor([&] {
      const auto& sleeps = clock_.requestedSleeps();
      for (std::size_t i = mark; i < sleeps.size(); ++i) {
        if (sleeps[i] == duration) return true;
      }
      return false;
    });
  }

  // Advances the clock by `by` (no further than the next wake the test expects, so that a
  // request's time limit never passes while its real reply is on its way) and waits until the
  // woken work has asked for a sleep of `next` again.
  bool advanceUntilSleep(std::chrono::nanoseconds by, std::chrono::nanoseconds next) {
    const std::size_t mark = clock_.requestedSleeps().size();
    clock_.advance(by);
    return waitForSleep(mark, next);
  }

  // Sends `lobby`'s challenge to bob@example.com and waits until its wait has asked for its
  // first poll; the challenge's id, "" when none is waited for.
  QString challengeBob(H2HLobbyViewModel& lobby) {
    lobby.setInviteUsername(QStringLiteral("bob@example.com"));
    const std::size_t mark = clock_.requestedSleeps().size();
    EXPECT_TRUE(awaitTask(lobby.sendInvite()).succeeded());
    processPostedEvents();
    EXPECT_TRUE(waitForSleep(mark, std::chrono::seconds(3)));
    return lobby.waitingInviteId().value_or(QString());
  }

  // The lobby's appearance, run until its first load has ended.
  // (The squad subscription's check may end after the appearance task's.)
  bool openLobby(H2HLobbyViewModel& lobby) {
    lobby.appear();
    return waitFor([&] {
      return !lobby.isLoadingDependencies() &&
             lobby.validationState().kind != H2HTeamValidationState::Kind::validating;
    });
  }

  std::size_t calls(const std::string& method) const {
    return gamesServer_.received("/games.GamesService/" + method).size();
  }
  std::size_t gameCalls(const std::string& method) const {
    return gameServer_.received("/game.GameService/" + method).size();
  }
  // Waits until `method` has been called `count` times in all.
  bool waitForCalls(const std::string& method, std::size_t count) {
    return waitFor([&] { return calls(method) >= count; });
  }

  // Waits until `count` calls are held by the games server, running the event loop meanwhile.
  bool waitForHeld(std::size_t count) {
    return waitFor([&] { return gamesServer_.heldCount() >= count; });
  }

  // The method answers with `code` the next `count` times, then as the world does.
  void failNext(const std::string& method, int count,
                grpc::StatusCode code = grpc::StatusCode::UNAVAILABLE) {
    const std::string path = "/games.GamesService/" + method;
    auto world = gamesServer_.handlerFor(path);
    auto left = std::make_shared<int>(count);
    gamesServer_.onUnary(path,
                         [world, left, code](const ScriptedGrpcServer::ReceivedCall& call)
                             -> std::optional<ScriptedGrpcServer::Reply> {
                           if (*left > 0) {
                             --*left;
                             return ScriptedGrpcServer::Reply::failure(code, "scripted failure");
                           }
                           return world(call);
                         });
  }

  // Records the order in which the given methods of both servers are called.
  std::shared_ptr<std::vector<std::string>> recordOrder(const std::vector<std::string>& paths) {
    auto order = std::make_shared<std::vector<std::string>>();
    auto lock = std::make_shared<std::mutex>();
    for (const std::string& path : paths) {
      ScriptedGrpcServer& server = path.rfind("/game.", 0) == 0 ? gameServer_ : gamesServer_;
      auto world = server.handlerFor(path);
      server.onUnary(path,
                     [world, order, lock, path](const ScriptedGrpcServer::ReceivedCall& call) {
                       {
                         std::lock_guard guard(*lock);
                         order->push_back(path.substr(path.rfind('/') + 1));
                       }
                       return world(call);
                     });
    }
    return order;
  }

  // The method's calls are held (never answered) from now on.
  void holdCalls(const std::string& method) {
    gamesServer_.onUnary(
        "/games.GamesService/" + method,
        [](const ScriptedGrpcServer::ReceivedCall&) -> std::optional<ScriptedGrpcServer::Reply> {
          return std::nullopt;
        });
  }

  // The method's next call is held; the ones after it go to the world.
  void holdNextCall(const std::string& method) {
    const std::string path = "/games.GamesService/" + method;
    auto world = gamesServer_.handlerFor(path);
    auto first = std::make_shared<bool>(true);
    gamesServer_.onUnary(path,
                         [world, first](const ScriptedGrpcServer::ReceivedCall& call)
                             -> std::optional<ScriptedGrpcServer::Reply> {
                           if (std::exchange(*first, false)) return std::nullopt;
                           return world(call);
                         });
  }

  // Replaces the method's reply by `reply` (the world does not see the call).
  template <class Reply>
  void answerWith(const std::string& method, Reply reply) {
    gamesServer_.onUnary("/games.GamesService/" + method,
                         [reply](const ScriptedGrpcServer::ReceivedCall&)
                             -> std::optional<ScriptedGrpcServer::Reply> {
                           return ScriptedGrpcServer::Reply::ok(reply.SerializeAsString());
                         });
  }

  VirtualClock clock_;
  TestCertificateAuthority ca_;
  QTemporaryDir dir_;
  QString caPath_ = dir_.path() + "/ca.pem";
  std::optional<AppConfiguration> configuration_;
  NotificationCenter center_;
  GameWorld game_{clock_, systemRandom()};
  GamesWorld games_{clock_, systemRandom(), game_};
  TestCertificateAuthority::Identity identity_ = ca_.issue({"localhost"}, {"127.0.0.1"});
  ScriptedGrpcServer gameServer_{identity_};
  ScriptedGrpcServer gamesServer_{identity_};
  std::vector<std::unique_ptr<H2HPlayer>> players_;
};

}  // namespace ostrel::testing
