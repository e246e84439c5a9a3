#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"

namespace ostrel {
class Clock;
class RandomSource;
}  // namespace ostrel

namespace ostrel::testing {

class ScriptedGrpcServer;

// The local servers that the app is run against: a throw-away CA and a certificate it issued for
// "localhost" and 127.0.0.1, game.GameService with the game world on 127.0.0.1, and, in an output
// folder, the two files the app needs to reach them: the CA certificate ("ca.pem") and an app
// configuration ("app-config.json") that names the servers and trusts that CA.
class TestServers {
public:
  static constexpr int kDefaultGamePort = 50443;
  static inline const QString caFileName = QStringLiteral("ca.pem");
  static inline const QString appConfigFileName = QStringLiteral("app-config.json");

  struct Options {
    int gamePort = kDefaultGamePort;  // 0: any free port
    QString outputDirectory;          // created when missing
    QString playersFile;              // the player list served; empty: the built-in one
  };

  // Starts serving and writes the output files (the configuration last). Throws
  // std::runtime_error with a readable reason when any of it fails.
  TestServers(const Options& options, Clock& clock, RandomSource& random);
  ~TestServers();
  TestServers(const TestServers&) = delete;
  TestServers& operator=(const TestServers&) = delete;

  int gamePort() const;
  QString caCertificatePath() const { return caPath_; }
  QString appConfigurationPath() const { return configPath_; }

  // The app configuration for a game server on localhost at `gamePort`. The games, marketplace
  // and trading servers get the next three ports (the three below when those run past 65535).
  static QByteArray appConfiguration(int gamePort, const QString& caPath);

private:
  TestCertificateAuthority ca_;
  std::unique_ptr<GameWorld> world_;
  std::unique_ptr<ScriptedGrpcServer> server_;
  QString caPath_;
  QString configPath_;
};

}  // namespace ostrel::testing
