#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "h2h/H2HLobbyViewModel.h"
#include "messages/games.pb.h"
#include "net/GRPCLoginService.h"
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
#include "support/AwaitTask.h"
#include "teams/MyTeamStore.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/GamesWorld.h"

namespace ostrel::testing {
namespace {

const QString kUser = QStringLiteral("ana@example.com");

// The lobby's quick match over the local game and games worlds (TLS on loopback), through the
// app's two clients, with a virtual clock and a squad store of its own.
class H2HLobbyViewModelTest : public ::testing::Test {
protected:
  H2HLobbyViewModelTest() {
    game_.serveOn(gameServer_);
    games_.serveOn(gamesServer_);
    games_.setQuickMatchOpponent(true);
    ca_.writeCertificate(caPath_);
    QJsonObject config{{"TrustRootsFile", caPath_},
                       {"GameServerHost", "localhost"},
                       {"GameServerPort", gameServer_.port()},
                       {"GamesServerHost", "localhost"},
                       {"GamesServerPort", gamesServer_.port()}};
    const AppConfiguration configuration =
        AppConfiguration::fromJson(QJsonDocument(config).toJson());
    GRPCLoginService::Environment game;
    game.connection = GRPCLoginService::connectionSpec(configuration);
    game.keychain = &keychain_;
    game.settings = &settings_;
    game.clock = &clock_;
    game.sbcSetsCache = &sbcCache_;
    game.notifications = &center_;
    client_ = std::make_unique<GRPCLoginService>(std::move(game));
    GamesGRPCService::Environment games;
    games.connection = GamesGRPCService::connectionSpec(configuration);
    games.gameClient = client_.get();
    games.notifications = &center_;
    gamesClient_ = std::make_unique<GamesGRPCService>(std::move(games));
    settings_.setValue(QString(PlayersKeys::currentUsername), kUser);
    MyTeamStore::Environment storeEnvironment;
    storeEnvironment.settings = &settings_;
    storeEnvironment.clock = &clock_;
    storeEnvironment.directory = dir_.path() + "/Documents";
    store_ = std::make_unique<MyTeamStore>(std::move(storeEnvironment));
  }

  ~H2HLobbyViewModelTest() override {
    lobby_.reset();
    processPostedEvents();
    store_->waitForPendingWork();
    gamesClient_.reset();
    client_.reset();
    processPostedEvents();
  }

  void signIn() { ASSERT_TRUE(valueOf(client_->login(kUser, QStringLiteral("correct horse")))); }

  void saveSquad(const QString& name) {
    MyTeam team = store_->makeTeam(name, QStringLiteral("4-3-3"));
    const char* cards[] = {"100001", "100002", "100003"};
    for (std::size_t i = 0; i < team.slots.size(); ++i) team.slots[i].cardId = cards[i % 3];
    store_->upsert(team);
  }

  H2HLobbyViewModel& makeLobby() {
    H2HLobbyViewModel::Environment environment;
    environment.gamesClient = gamesClient_.get();
    environment.store = store_.get();
    environment.clock = &clock_;
    environment.random = &systemRandom();
    H2HLobbyViewModel::Callbacks callbacks;
    callbacks.onClose = [this] { ++closes_; };
    lobby_ = std::make_unique<H2HLobbyViewModel>(environment, callbacks);
    return *lobby_;
  }

  std::vector<games::QuickH2HRequest> quickRequests() const {
    std::vector<games::QuickH2HRequest> requests;
    for (const auto& call : gamesServer_.received("/games.GamesService/QuickH2H")) {
      games::QuickH2HRequest request;
      request.ParseFromString(call.request);
      requests.push_back(request);
    }
    return requests;
  }

  VirtualClock clock_;
  TestCertificateAuthority ca_;
  QTemporaryDir dir_;
  QString caPath_ = dir_.path() + "/ca.pem";
  Settings settings_{dir_.path() + "/settings.ini"};
  InMemorySecretStore secrets_;
  KeychainService keychain_{secrets_, QStringLiteral("test.h2h.auth")};
  SbcSetsCache sbcCache_{clock_, dir_.path() + "/Caches"};
  NotificationCenter center_;
  GameWorld game_{clock_, systemRandom()};
  GamesWorld games_{clock_, systemRandom(), game_};
  TestCertificateAuthority::Identity identity_ = ca_.issue({"localhost"}, {"127.0.0.1"});
  ScriptedGrpcServer gameServer_{identity_};
  ScriptedGrpcServer gamesServer_{identity_};
  std::unique_ptr<GRPCLoginService> client_;
  std::unique_ptr<GamesGRPCService> gamesClient_;
  std::unique_ptr<MyTeamStore> store_;
  std::unique_ptr<H2HLobbyViewModel> lobby_;
  int closes_ = 0;
};

TEST_F(H2HLobbyViewModelTest, QuickMatchSendsTheFirstSquadAndPresentsTheReplayUntilItCloses) {
  signIn();
  saveSquad(QStringLiteral("First XI"));
  saveSquad(QStringLiteral("Second XI"));
  H2HLobbyViewModel& lobby = makeLobby();
  EXPECT_EQ(lobby.squadName(), QStringLiteral("First XI"));
  QSignalSpy presented(&lobby, &H2HLobbyViewModel::matchViewModelChanged);

  ASSERT_TRUE(awaitTask(lobby.quickMatch()).succeeded());
  ASSERT_EQ(quickRequests().size(), 1U);
  const games::H2HTeam sent = quickRequests()[0].team();
  EXPECT_EQ(sent.team_name(), "First XI");
  EXPECT_EQ(sent.slots_size(), 11);
  EXPECT_EQ(presented.count(), 1);
  ASSERT_NE(lobby.matchViewModel(), nullptr);
  EXPECT_EQ(lobby.errorText(), QString());
  EXPECT_FALSE(lobby.isStartingMatch());
  const H2HMatchViewModel& match = *lobby.matchViewModel();
  EXPECT_EQ(match.homeTeamName(), QStringLiteral("First XI"));
  EXPECT_GE(match.match().events.size(), 19U);

  // A second tap while the match is shown sends nothing.
  ASSERT_TRUE(awaitTask(lobby.quickMatch()).succeeded());
  EXPECT_EQ(quickRequests().size(), 1U);

  lobby.matchViewModel()->closeMatch();
  EXPECT_EQ(lobby.matchViewModel(), nullptr);
  EXPECT_EQ(presented.count(), 2);
  processPostedEvents();
  EXPECT_EQ(closes_, 0);
  lobby.close();
  EXPECT_EQ(closes_, 1);
}

TEST_F(H2HLobbyViewModelTest, WithoutASquadOrASessionTheErrorShowsAndNoMatchOpens) {
  H2HLobbyViewModel& lobby = makeLobby();
  EXPECT_FALSE(lobby.hasSquad());
  ASSERT_TRUE(awaitTask(lobby.quickMatch()).succeeded());
  EXPECT_EQ(lobby.errorText(), QStringLiteral("Select a valid 11-player owned squad first."));
  EXPECT_TRUE(quickRequests().empty());

  QSignalSpy squad(&lobby, &H2HLobbyViewModel::squadChanged);
  saveSquad(QStringLiteral("Late XI"));
  EXPECT_GE(squad.count(), 1);
  EXPECT_TRUE(lobby.hasSquad());
  // No game session: the client's own error, and the busy state ends.
  ASSERT_TRUE(awaitTask(lobby.quickMatch()).succeeded());
  EXPECT_EQ(lobby.errorText(), QStringLiteral("Missing game session"));
  EXPECT_FALSE(lobby.isStartingMatch());
  EXPECT_EQ(lobby.matchViewModel(), nullptr);
}

TEST_F(H2HLobbyViewModelTest, AReplyAfterTheLobbyClosedOrWentAwayOpensNothing) {
  signIn();
  saveSquad(QStringLiteral("First XI"));
  H2HLobbyViewModel& lobby = makeLobby();
  QSignalSpy presented(&lobby, &H2HLobbyViewModel::matchViewModelChanged);
  TaskWatcher<void> first(lobby.quickMatch());
  EXPECT_TRUE(lobby.isStartingMatch());
  lobby.startQuickMatch();  // in flight: nothing more is sent
  lobby.close();
  EXPECT_TRUE(first.wait().succeeded());
  EXPECT_EQ(quickRequests().size(), 1U);
  EXPECT_EQ(presented.count(), 0);
  EXPECT_EQ(lobby.matchViewModel(), nullptr);
  EXPECT_EQ(closes_, 1);

  H2HLobbyViewModel& again = makeLobby();
  TaskWatcher<void> second(again.quickMatch());
  lobby_.reset();
  EXPECT_TRUE(second.wait().succeeded());
  EXPECT_EQ(quickRequests().size(), 2U);
}

}  // namespace
}  // namespace ostrel::testing
