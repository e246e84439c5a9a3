#pragma once

#include <QByteArray>
#include <QString>
#include <QThread>
#include <memory>
#include <optional>
#include <vector>

#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/GamesWorld.h"
#include "testing/standalone/HostileReplies.h"
#include "testing/standalone/MarketWorld.h"
#include "testing/standalone/TradingWorld.h"
#include "testing/standalone/WorldStateFile.h"

namespace ostrel {
class Clock;
class RandomSource;
}  // namespace ostrel

namespace ostrel::testing {

class CardArtCdn;
class ScriptedGrpcServer;
class TestOpenIdProvider;

// The local servers that the app is run against: a throw-away CA and a certificate it issued for
// "localhost" and 127.0.0.1; game.GameService, games.GamesService, market.MarketplaceService and
// trading.TradingService on 127.0.0.1, each on a port of its own, with the game world and the
// three worlds on its accounts; and, in an output folder, the two files the app needs to reach
// them: the CA certificate ("ca.pem") and an app configuration ("app-config.json") that names the
// servers and trusts that CA. An OpenID provider (TestOpenIdProvider, on a thread of its own)
// stands for both sign-in providers, with the clients "ostrel-google-test" and "ostrel-apple-test";
// its authorization page is also served over plain http on 127.0.0.1 for a browser that does not
// know the CA. The image CDN (CardArtCdn) serves generated art for every card of the player list.
class TestServers {
public:
  static constexpr int kDefaultGamePort = 50443;
  static inline const QString caFileName = QStringLiteral("ca.pem");
  static inline const QString appConfigFileName = QStringLiteral("app-config.json");
  static inline const QString googleClientId = QStringLiteral("ostrel-google-test");
  static inline const QString appleClientId = QStringLiteral("ostrel-apple-test");

  struct Options {
    // The games, marketplace and trading servers take the next three ports (`Ports::after`);
    // 0: each server any free port.
    int gamePort = kDefaultGamePort;
    QString outputDirectory;  // created when missing
    QString playersFile;      // the player list served; empty: the built-in one
    // Where accounts, sessions, holdings and ended listings are kept over a restart
    // (WorldStateFile); empty: in memory only.
    QString stateFile;
    GameOffers::Options offers;
    // Made-up managers on the five leaderboards (GamesWorld::seedDemoBoards).
    bool demoBoards = false;
    bool demoTrader = false;  // TradingWorld::addDemoTrader
    // Every server's replies rewritten by one family of faults (serveHostile); none: as served.
    std::optional<HostileOptions> hostile;
  };

  struct Ports {
    int game = 0;
    int games = 0;
    int market = 0;
    int trading = 0;

    // The game port and the next three (the three below when those run past 65535).
    static Ports after(int gamePort);
  };

  // Where the app signs in with the local OpenID provider; empty: no sign-in providers.
  struct SignInEndpoints {
    QString authorizationEndpoint;
    QString tokenEndpoint;
  };

  // Starts serving and writes the output files (the configuration last). Throws
  // std::runtime_error with a readable reason when any of it fails.
  TestServers(const Options& options, Clock& clock, RandomSource& random);
  ~TestServers();
  TestServers(const TestServers&) = delete;
  TestServers& operator=(const TestServers&) = delete;

  int gamePort() const;
  Ports ports() const;
  QString caCertificatePath() const { return caPath_; }
  QString appConfigurationPath() const { return configPath_; }
  SignInEndpoints signInEndpoints() const { return signIn_; }
  QString imageCdnBaseUrl() const;

  // The game server and its world, for a test that holds a call's answer (wrap a method's
  // handler) or reads an account's holdings.
  ScriptedGrpcServer& gameServer() const { return *server_; }
  // The four servers, game first.
  std::vector<ScriptedGrpcServer*> servers() const {
    return {server_.get(), gamesServer_.get(), marketServer_.get(), tradingServer_.get()};
  }
  const GameWorld& gameWorld() const { return *world_; }

  // The app configuration for the servers on localhost at `ports`, the two sign-in providers at
  // `signIn` and the image CDN at `imageCdnBaseUrl` (empty: the app's own).
  static QByteArray appConfiguration(const Ports& ports, const QString& caPath,
                                     const SignInEndpoints& signIn = {},
                                     const QString& imageCdnBaseUrl = {});

private:
  void startOpenIdProvider(const TestCertificateAuthority::Identity& identity, Clock& clock,
                           RandomSource& random);
  void stopOpenIdProvider();

  TestCertificateAuthority ca_;
  // Declared before the servers, so that they outlive the servers that call them.
  std::unique_ptr<WorldStateFile> stateFile_;
  std::unique_ptr<GameWorld> world_;
  std::unique_ptr<GamesWorld> gamesWorld_;
  std::unique_ptr<MarketWorld> marketWorld_;
  std::unique_ptr<TradingWorld> tradingWorld_;
  std::unique_ptr<ScriptedGrpcServer> server_;
  std::unique_ptr<ScriptedGrpcServer> gamesServer_;
  std::unique_ptr<ScriptedGrpcServer> marketServer_;
  std::unique_ptr<ScriptedGrpcServer> tradingServer_;
  QThread openIdThread_;
  std::unique_ptr<TestOpenIdProvider> openId_;  // made, used and destroyed on openIdThread_
  std::unique_ptr<CardArtCdn> cardArt_;
  SignInEndpoints signIn_;
  QString caPath_;
  QString configPath_;
};

}  // namespace ostrel::testing
