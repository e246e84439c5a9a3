#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "TradingFixture.h"
#include "messages/trading.pb.h"
#include "platform/Clock.h"
#include "support/AwaitTask.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/Ledger.h"
#include "testing/standalone/TradingWorld.h"
#include "trading/room/TradingRoomViewModel.h"

namespace ostrel::testing {

using namespace std::chrono_literals;

// Two traders, Ana and Bob, each with their own client stack (game and trading clients,
// settings, notifications) against one local game world and trading world, on a virtual clock.
// The served player list has six cards, so that offers can hold more than three.
class TradingRoomFixture : public ::testing::Test {
protected:
  TradingRoomFixture() {
    game_.serveOn(gameServer_);
    trading_.serveOn(tradingServer_);
    ca_.writeCertificate(caPath_);
    configuration_ = loopbackConfiguration(
        caPath_, {{"GameServer", gameServer_.port()}, {"TradingServer", tradingServer_.port()}});
    ana_ = std::make_unique<TradingPlayer>(configuration_, clock_, dir_.path(), kAna);
    bob_ = std::make_unique<TradingPlayer>(configuration_, clock_, dir_.path(), kBob);
    valueOf(ana_->tradingClient->login(kAna, QStringLiteral("AnaTrades"), QString()));
    valueOf(bob_->tradingClient->login(kBob, QStringLiteral("BobTrades"), QString()));
    ana_->settings.setValue(QString(TradingKeys::displayName), QStringLiteral("AnaTrades"));
    bob_->settings.setValue(QString(TradingKeys::displayName), QStringLiteral("BobTrades"));
  }

  ~TradingRoomFixture() override {
    screens_.clear();
    processPostedEvents();
    ana_.reset();
    bob_.reset();
    processPostedEvents();
  }

  static inline const QString kAna = QStringLiteral("ana@example.com");
  static inline const QString kBob = QStringLiteral("bob@example.com");

  TradingPlayer& ana() { return *ana_; }
  TradingPlayer& bob() { return *bob_; }

  static QByteArray playersDocument() {
    QJsonArray players;
    const char* positions[] = {"ST", "CM", "GK", "CB", "LW", "RW"};
    for (int i = 0; i < 6; ++i) {
      const QString id = QString::number(200001 + i);
      players.append(QJsonObject{{"id", id},
                                 {"color", "gold"},
                                 {"cardImage", id},
                                 {"baseId", id},
                                 {"date", 1735689600},
                                 {"name", QStringLiteral("Player %1").arg(i + 1)},
                                 {"rating", 80 + i},
                                 {"position", positions[i]},
                                 {"pac", 70},
                                 {"sho", 70},
                                 {"pas", 70},
                                 {"dri", 70},
                                 {"def", 70},
                                 {"phy", 70},
                                 {"clubId", 1},
                                 {"leagueId", 1},
                                 {"nationId", 1},
                                 {"isSbc", false},
                                 {"sbcOnly", false}});
    }
    return QJsonDocument(QJsonObject{{"config_version", 1}, {"players", players}}).toJson();
  }

  // The room of an invite from Ana that Bob accepted.
  QString openRoom() {
    const trading::Invite sent = valueOf(ana().tradingClient->sendInvite(kBob));
    const trading::Invite accepted = valueOf(bob().tradingClient->respondInvite(
        QString::fromStdString(sent.invite_id()), QStringLiteral("accepted")));
    EXPECT_FALSE(accepted.room_id().empty());
    return QString::fromStdString(accepted.room_id());
  }

  // One trade room screen of a player, with what its callbacks saw.
  struct Screen {
    std::unique_ptr<TradingRoomViewModel> model;
    int closes = 0;
    int collectionRefreshes = 0;
    int statsRefreshes = 0;
    int completedNotifications = 0;
  };

  // What a trading screen of `player`'s app is given: their clients, notifications and settings.
  TradingEnvironment environmentOf(TradingPlayer& player) {
    TradingEnvironment environment;
    environment.tradingClient = player.tradingClient.get();
    environment.gameClient = player.gameClient.get();
    environment.notifications = &player.center;
    environment.settings = &player.settings;
    environment.clock = &clock_;
    return environment;
  }

  Screen& screenOf(TradingPlayer& player, const QString& roomId,
                   std::function<void(TradingEnvironment&)> adjust = {}) {
    auto screen = std::make_unique<Screen>();
    Screen* seen = screen.get();
    TradingEnvironment environment = environmentOf(player);
    if (adjust) adjust(environment);
    TradingRoomViewModel::Inputs inputs;
    inputs.roomId = roomId;
    inputs.onClose = [seen] { ++seen->closes; };
    inputs.onCollectionNeedsRefresh = [seen] { ++seen->collectionRefreshes; };
    inputs.onStatsNeedsRefresh = [seen] { ++seen->statsRefreshes; };
    screen->model = std::make_unique<TradingRoomViewModel>(std::move(environment), inputs);
    player.center.addObserver(QString(TradingKeys::tradingRoomDidComplete), screen->model.get(),
                              [seen](const QVariantMap&) { ++seen->completedNotifications; });
    screens_.push_back(std::move(screen));
    return *seen;
  }

  // Sleeps of the refresh loops so far (only they sleep 1 s): one per finished refresh.
  std::size_t loopSleeps() const {
    const auto& sleeps = clock_.requestedSleeps();
    return std::size_t(std::count(sleeps.begin(), sleeps.end(), std::chrono::nanoseconds(1s)));
  }

  // Shows the screen and waits until its first refresh has ended.
  void show(Screen& screen) { show(*screen.model); }
  void show(TradingRoomViewModel& room) {
    const std::size_t before = loopSleeps();
    room.appear();
    EXPECT_TRUE(eventually([&] { return loopSleeps() > before; }));
  }

  // Both traders' screens of one room, shown one after the other.
  void showBoth(TradingRoomViewModel& ana, TradingRoomViewModel& bob) {
    show(ana);
    show(bob);
  }

  struct TwoScreens {
    Screen& ana;
    Screen& bob;
  };
  // The room of Ana's invite that Bob accepted, on both traders' screens; `adjustAna` as for
  // `screenOf`.
  TwoScreens openRoomOnBothScreens(std::function<void(TradingEnvironment&)> adjustAna = {}) {
    const QString roomId = openRoom();
    Screen& ana = screenOf(this->ana(), roomId, std::move(adjustAna));
    Screen& bob = screenOf(this->bob(), roomId);
    showBoth(*ana.model, *bob.model);
    return {ana, bob};
  }

  // The next `count` calls of `method` (as "UpdateOffer") fail at the server as a dropped
  // connection would; later ones reach the world again.
  void dropNextCalls(const std::string& method, int count) {
    const std::string path = "/trading.TradingService/" + method;
    auto drops = std::make_shared<std::atomic<int>>(count);
    tradingServer_.onUnary(
        path,
        [drops,
         world = tradingServer_.handlerFor(path)](const ScriptedGrpcServer::ReceivedCall& call)
            -> std::optional<ScriptedGrpcServer::Reply> {
          if (drops->fetch_sub(1) > 0) {
            return ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAVAILABLE, "dropped");
          }
          return world(call);
        });
  }

  // Moves the clock by `duration`, which ends the loops' sleeps, and waits until `screens`
  // refresh loops have finished their next refresh.
  void turn(int screens = 1, std::chrono::nanoseconds duration = 1s) {
    const std::size_t before = loopSleeps();
    pass(duration);
    EXPECT_TRUE(eventually([&] { return loopSleeps() >= before + std::size_t(screens); }));
  }

  std::optional<GameWorld::User> userOf(TradingPlayer& player) {
    const std::optional<QString>& token = player.gameClient->sessionToken();
    return token ? game_.userForSession(token->toStdString()) : std::nullopt;
  }

  void give(TradingPlayer& player, Ledger::Asset asset, const std::string& id, qint64 count) {
    const auto user = userOf(player);
    ASSERT_TRUE(user);
    const Ledger::Outcome given =
        game_.ledger().transfer({{}, {{asset, id, count, {}, user->accountKey}}});
    ASSERT_TRUE(given.ok()) << given.message;
  }

  void takeAway(TradingPlayer& player, Ledger::Asset asset, const std::string& id, qint64 count) {
    const auto user = userOf(player);
    ASSERT_TRUE(user);
    const Ledger::Outcome taken =
        game_.ledger().transfer({{}, {{asset, id, count, user->accountKey, {}}}});
    ASSERT_TRUE(taken.ok()) << taken.message;
  }

  Ledger::Holdings holdings(TradingPlayer& player) {
    const auto user = userOf(player);
    return user ? game_.ledger().holdings(user->accountKey).value_or(Ledger::Holdings{})
                : Ledger::Holdings{};
  }

  // Calls of `method` that the trading server received from `player`.
  std::size_t callsBy(TradingPlayer& player, const std::string& method) const {
    const std::optional<QString>& token = player.tradingClient->sessionToken();
    std::size_t count = 0;
    for (const auto& call : tradingServer_.received("/trading.TradingService/" + method)) {
      // Every request carries its session in field 1.
      trading::GetRoomRequest request;
      if (request.ParseFromString(call.request) && token &&
          request.session().session_token() == token->toStdString()) {
        ++count;
      }
    }
    return count;
  }

  template <typename Request>
  std::vector<Request> requestsBy(TradingPlayer& player, const std::string& method) const {
    const std::optional<QString>& token = player.tradingClient->sessionToken();
    std::vector<Request> requests;
    for (const auto& call : tradingServer_.received("/trading.TradingService/" + method)) {
      Request request;
      if (request.ParseFromString(call.request) && token &&
          request.session().session_token() == token->toStdString()) {
        requests.push_back(std::move(request));
      }
    }
    return requests;
  }

  // Lets replies in flight arrive without moving the clock.
  static void settle() {
    for (int i = 0; i < 20; ++i) {
      QTest::qWait(5);
      processPostedEvents();
    }
  }

  void pass(std::chrono::nanoseconds duration) {
    clock_.advance(duration);
    processPostedEvents();
  }

  VirtualClock clock_;
  TestCertificateAuthority ca_;
  QTemporaryDir dir_;
  QString caPath_ = dir_.path() + "/ca.pem";
  GameWorld game_{clock_, systemRandom(), playersDocument()};
  TradingWorld trading_{clock_, systemRandom(), game_};
  TestCertificateAuthority::Identity identity_ = ca_.issue({"localhost"}, {"127.0.0.1"});
  ScriptedGrpcServer gameServer_{identity_};
  ScriptedGrpcServer tradingServer_{identity_};
  AppConfiguration configuration_ = AppConfiguration::fromJson("{}");
  std::unique_ptr<TradingPlayer> ana_;
  std::unique_ptr<TradingPlayer> bob_;
  std::vector<std::unique_ptr<Screen>> screens_;
};

}  // namespace ostrel::testing
