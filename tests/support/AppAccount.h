#pragma once

// Header-only: the programs that include it link the network library themselves.

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>

#include "net/GRPCLoginService.h"
#include "net/GamesGRPCService.h"
#include "net/KeychainService.h"
#include "net/SbcSetsCache.h"
#include "platform/AppConfiguration.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"

namespace ostrel::testing {

// An app configuration that trusts `caPath` and finds each named server ("GameServer", ...) on
// localhost at its port.
inline AppConfiguration loopbackConfiguration(
    const QString& caPath, std::initializer_list<std::pair<const char*, int>> servers) {
  QJsonObject config{{"TrustRootsFile", caPath}};
  for (const auto& [server, port] : servers) {
    config.insert(QString(server) + "Host", "localhost");
    config.insert(QString(server) + "Port", port);
  }
  return AppConfiguration::fromJson(QJsonDocument(config).toJson());
}

// The app's game client for one account, as the app builds it.
inline std::unique_ptr<GRPCLoginService> makeGameClient(const AppConfiguration& configuration,
                                                        KeychainService& keychain,
                                                        Settings& settings, Clock& clock,
                                                        SbcSetsCache& sbcCache,
                                                        NotificationCenter& center) {
  return std::make_unique<GRPCLoginService>(
      GRPCLoginService::Environment{.connection = GRPCLoginService::connectionSpec(configuration),
                                    .keychain = &keychain,
                                    .settings = &settings,
                                    .clock = &clock,
                                    .sbcSetsCache = &sbcCache,
                                    .notifications = &center});
}

// The app's games client over `gameClient`'s session.
inline std::unique_ptr<GamesGRPCService> makeGamesClient(const AppConfiguration& configuration,
                                                         GRPCLoginService& gameClient,
                                                         NotificationCenter& center) {
  return std::make_unique<GamesGRPCService>(
      GamesGRPCService::Environment{.connection = GamesGRPCService::connectionSpec(configuration),
                                    .gameClient = &gameClient,
                                    .notifications = &center});
}

// One account of the local servers: its settings file and caches below `dir`, a keychain in
// memory, a notification center and the app's game client, not yet signed in.
struct AppAccount {
  AppAccount(const AppConfiguration& configuration, Clock& clock, const QString& dir,
             const QString& email, const QString& keychainService)
      : settings(dir + "/" + email + ".ini"),
        keychain{secrets, keychainService},
        sbcCache(clock, dir + "/Caches-" + email),
        gameClient(makeGameClient(configuration, keychain, settings, clock, sbcCache, center)) {}
  ~AppAccount() {
    gameClient.reset();
    processPostedEvents();
  }
  AppAccount(const AppAccount&) = delete;
  AppAccount& operator=(const AppAccount&) = delete;

  Settings settings;
  InMemorySecretStore secrets;
  KeychainService keychain;
  SbcSetsCache sbcCache;
  NotificationCenter center;
  std::unique_ptr<GRPCLoginService> gameClient;
};

}  // namespace ostrel::testing
