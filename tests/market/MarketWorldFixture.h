#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "net/MarketGRPCService.h"
#include "platform/AppConfiguration.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "players/PlayersKeys.h"
#include "support/AppAccount.h"
#include "support/AwaitTask.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/MarketWorld.h"

namespace ostrel::testing {

// One player of the local game and market worlds (TLS on loopback), signed in to the game, with
// settings, a keychain and the app's two clients of their own.
struct MarketPlayer : AppAccount {
  MarketPlayer(const AppConfiguration& configuration, Clock& clock, const QString& dir,
               const QString& email)
      : AppAccount(configuration, clock, dir, email, QStringLiteral("test.market")) {
    MarketGRPCService::Environment market;
    market.connection = MarketGRPCService::connectionSpec(configuration, settings);
    market.gameSession = [this] { return gameClient->heldSession(); };
    market.notifications = &center;
    marketClient = std::make_unique<MarketGRPCService>(std::move(market));
    EXPECT_TRUE(valueOf(gameClient->login(email, QStringLiteral("correct horse"))));
    settings.setValue(PlayersKeys::currentUsername, email);
  }
  ~MarketPlayer() { marketClient.reset(); }

  std::unique_ptr<MarketGRPCService> marketClient;
};

// The game and market worlds on loopback servers, on a virtual clock, with the app's paths below
// a temporary folder.
class MarketWorldFixture : public ::testing::Test {
protected:
  MarketWorldFixture() {
    game_.serveOn(gameServer_);
    market_.serveOn(*marketServer_);
    ca_.writeCertificate(caPath_);
    configuration_ = loopbackConfiguration(
        caPath_, {{"GameServer", gameServer_.port()}, {"MarketServer", marketServer_->port()}});
  }

  ~MarketWorldFixture() override {
    players_.clear();
    processPostedEvents();
  }

  MarketPlayer& player(const QString& email) {
    players_.push_back(std::make_unique<MarketPlayer>(configuration_, clock_, dir_.path(), email));
    return *players_.back();
  }

  // The feeds' waits, without the one-second ticks of the times left on screen.
  std::vector<std::chrono::nanoseconds> feedWaits() const {
    std::vector<std::chrono::nanoseconds> waits;
    for (const std::chrono::nanoseconds wait : clock_.requestedSleeps()) {
      if (wait != std::chrono::seconds(1)) waits.push_back(wait);
    }
    return waits;
  }
  std::size_t sleepCount() const { return feedWaits().size(); }

  // The market server stops (its calls and streams end) and starts again on its port, serving
  // the same world.
  void restartMarketServer() {
    const int port = marketServer_->port();
    marketServer_.reset();
    marketServer_ = std::make_unique<ScriptedGrpcServer>(identity_, port);
    market_.serveOn(*marketServer_);
  }

  ConsoleCapture console_;
  VirtualClock clock_;
  QTemporaryDir dir_;
  ScopedPathsRoot paths_{dir_.path() + "/home"};
  QString caPath_ = dir_.path() + "/ca.pem";
  TestCertificateAuthority ca_;
  GameWorld game_{clock_, systemRandom()};
  MarketWorld market_{clock_, systemRandom(), game_};
  TestCertificateAuthority::Identity identity_ = ca_.issue({"localhost"}, {"127.0.0.1"});
  ScriptedGrpcServer gameServer_{identity_};
  std::unique_ptr<ScriptedGrpcServer> marketServer_ =
      std::make_unique<ScriptedGrpcServer>(identity_);
  AppConfiguration configuration_;
  std::vector<std::unique_ptr<MarketPlayer>> players_;
};

}  // namespace ostrel::testing
