/*
 * Runs the trading view models against game and trading servers inside the test process, reached
 * over TLS on loopback. The fixture starts both servers, writes the certificate they are checked
 * against, builds a configuration with their ports and signs in one player, with others added on
 * request. environment() passes this player's client and storage to a view model, along with the
 * clock, scene phase and network path that the test controls. Time moves only through the virtual
 * clock, while network replies arrive in real time and are awaited with eventually().
 */
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>

#include "messages/trading.pb.h"
#include "net/TradingGRPCService.h"
#include "platform/AppConfiguration.h"
#include "platform/Clock.h"
#include "platform/NetworkPath.h"
#include "platform/Random.h"
#include "platform/ScenePhase.h"
#include "platform/Settings.h"
#include "players/NetworkMonitor.h"
#include "support/AppAccount.h"
#include "support/AwaitTask.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/TradingWorld.h"
#include "trading/common/TradingEnvironment.h"
#include "trading/common/TradingKeys.h"

namespace ostrel::testing {

// One player of the local game and trading worlds (TLS on loopback), signed in to the game,
// with a keychain and settings of their own.
struct TradingPlayer : AppAccount {
  TradingPlayer(const AppConfiguration& configuration, Clock& clock, const QString& dir,
                const QString& email)
      : AppAccount(configuration, clock, dir, email, QStringLiteral("test.trading")) {
    TradingGRPCService::Environment trading;
    trading.connection = TradingGRPCService::connectionSpec(configuration);
    trading.keychain = &keychain;
    trading.gameClient = gameClient.get();
    tradingClient = std::make_unique<TradingGRPCService>(std::move(trading));
    // ASSERT macros cannot be used in a constructor, so a failed login is recorded and
    // construction goes on.
    EXPECT_TRUE(valueOf(gameClient->login(email, QStringLiteral("correct horse"))));
    settings.setValue(QString(TradingKeys::signedInAccount), email);
  }
  // The trading client holds plain pointers to the keychain and game client of the base class, so
  // it has to go before them.
  ~TradingPlayer() { tradingClient.reset(); }

  std::unique_ptr<TradingGRPCService> tradingClient;
};

// The trading screens' models over the local servers, on the virtual clock, with a scene phase
// and a network path that the test sets.
class TradingFixture : public ::testing::Test {
protected:
  // The order is needed: both servers must be serving and the certificate written before the
  // configuration names them, and the player comes last because its constructor already logs in.
  TradingFixture() {
    game_.serveOn(gameServer_);
    trading_.serveOn(tradingServer_);
    ca_.writeCertificate(caPath_);
    configuration_ = loopbackConfiguration(
        caPath_, {{"GameServer", gameServer_.port()}, {"TradingServer", tradingServer_.port()}});
    me_ = std::make_unique<TradingPlayer>(configuration_, clock_, dir_.path(), kMe);
  }

  // Players go first, while the servers are still up; events they posted then run before the
  // members they may touch are destroyed.
  ~TradingFixture() override {
    others_.clear();
    me_.reset();
    processPostedEvents();
  }

  static inline const QString kMe = QStringLiteral("ana@example.com");

  TradingPlayer& me() { return *me_; }

  // Another player, signed in to the game and to trading as `displayName`.
  TradingPlayer& other(const QString& email, const QString& displayName) {
    others_.push_back(std::make_unique<TradingPlayer>(configuration_, clock_, dir_.path(), email));
    TradingPlayer& player = *others_.back();
    valueOf(player.tradingClient->login(email, displayName, QString()));
    return player;
  }

  // Holds plain pointers into the fixture, so a view model built from it must be destroyed before
  // me_ and the members below.
  TradingEnvironment environment() {
    TradingEnvironment environment;
    environment.tradingClient = me().tradingClient.get();
    environment.keychain = &me().keychain;
    environment.settings = &me().settings;
    environment.clock = &clock_;
    environment.scenePhase = &scene_;
    environment.network = &network_;
    return environment;
  }

  void setOnline(bool online) {
    path_->deliver(online ? NetworkPathStatus::Satisfied : NetworkPathStatus::Unsatisfied);
    EXPECT_TRUE(eventually([&] { return network_.isOnline() == online; }));
  }

  std::size_t sleepCount() const { return clock_.requestedSleeps().size(); }

  // The sleep a loop asked for at `index` (in asking order), once it has asked; the clock stays.
  std::chrono::nanoseconds sleepAt(std::size_t index) {
    EXPECT_TRUE(eventually([&] { return sleepCount() > index; }));
    // The expectation above does not end the function, so this keeps a sleep that never came from
    // being read past the end.
    if (sleepCount() <= index) return {};
    return clock_.requestedSleeps()[index];
  }

  // Waking a sleeper can post further work, which is run here so that the caller sees its effect.
  void pass(std::chrono::nanoseconds duration) {
    clock_.advance(duration);
    processPostedEvents();
  }

  // Counts the calls of every player on this server, not just those of me().
  std::size_t calls(const std::string& method) const {
    return tradingServer_.received("/trading.TradingService/" + method).size();
  }

  // Members are built in this order and destroyed in reverse, and several depend on it: the worlds
  // need the clock, the servers need the identity issued by ca_, and the players, declared last,
  // go before everything they use.
  VirtualClock clock_;
  TestCertificateAuthority ca_;
  QTemporaryDir dir_;
  QString caPath_ = dir_.path() + "/ca.pem";
  GameWorld game_{clock_, systemRandom()};
  TradingWorld trading_{clock_, systemRandom(), game_};
  TestCertificateAuthority::Identity identity_ = ca_.issue({"localhost"}, {"127.0.0.1"});
  ScriptedGrpcServer gameServer_{identity_};
  ScriptedGrpcServer tradingServer_{identity_};
  AppConfiguration configuration_ = AppConfiguration::fromJson("{}");
  ManualScenePhase scene_;
  // network_ takes ownership of this object in the next line; the plain pointer is kept so that
  // setOnline() can feed it, and is valid as long as network_ lives.
  ManualNetworkPathMonitor* path_ = new ManualNetworkPathMonitor();
  NetworkMonitor network_{std::unique_ptr<NetworkPathMonitor>(path_)};
  std::unique_ptr<TradingPlayer> me_;
  std::vector<std::unique_ptr<TradingPlayer>> others_;
};

}  // namespace ostrel::testing
