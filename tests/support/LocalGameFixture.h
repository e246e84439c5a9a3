#pragma once

// Header-only: the programs that include it link the local servers and the network library.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/KeychainService.h"
#include "net/SbcSetsCache.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Random.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "support/AppAccount.h"
#include "support/AwaitTask.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/GamesWorld.h"

namespace ostrel::testing {

// The local game world on a loopback server (TLS), on a virtual clock, and one account of it:
// settings, a keychain in memory, caches and a notification center below a temporary folder, and
// the app's game client, signed in by `signIn`.
class LocalGameFixture : public ::testing::Test {
protected:
  // `players`: the list the world serves; empty: its built-in one.
  explicit LocalGameFixture(QByteArray players = {})
      : game_(clock_, systemRandom(), std::move(players)) {
    game_.serveOn(gameServer_);
    ca_.writeCertificate(caPath_);
    client_ = makeGameClient(loopbackConfiguration(caPath_, {{"GameServer", gameServer_.port()}}),
                             keychain_, settings_, clock_, sbcCache_, center_);
  }

  ~LocalGameFixture() override {
    client_.reset();
    processPostedEvents();
  }

  // Signs `user` in to the game and keeps them as the account's user.
  void signIn(const QString& user) {
    ASSERT_TRUE(valueOf(client_->login(user, QStringLiteral("correct horse"))));
    settings_.setValue(QString(GameSettingsKey::currentUsername), user);
  }

  VirtualClock clock_;
  TestCertificateAuthority ca_;
  QTemporaryDir dir_;
  QString caPath_ = dir_.path() + "/ca.pem";
  Settings settings_{dir_.path() + "/settings.ini"};
  InMemorySecretStore secrets_;
  KeychainService keychain_{secrets_, QStringLiteral("test.game.auth")};
  SbcSetsCache sbcCache_{clock_, dir_.path() + "/Caches"};
  NotificationCenter center_;
  GameWorld game_;
  TestCertificateAuthority::Identity identity_ = ca_.issue({"localhost"}, {"127.0.0.1"});
  ScriptedGrpcServer gameServer_{identity_};
  std::unique_ptr<GRPCLoginService> client_;
};

// The same with the local games world on a second loopback server and the app's games client.
class LocalGamesFixture : public LocalGameFixture {
protected:
  LocalGamesFixture() {
    games_.serveOn(gamesServer_);
    gamesClient_ = makeGamesClient(
        loopbackConfiguration(caPath_, {{"GamesServer", gamesServer_.port()}}), *client_, center_);
  }

  ~LocalGamesFixture() override {
    gamesClient_.reset();
    processPostedEvents();
  }

  GamesWorld games_{clock_, systemRandom(), game_};
  ScriptedGrpcServer gamesServer_{identity_};
  std::unique_ptr<GamesGRPCService> gamesClient_;
};

}  // namespace ostrel::testing
