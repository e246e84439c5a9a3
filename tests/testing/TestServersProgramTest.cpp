/*
 * Runs the built test servers program as a child process and checks it from the outside, through
 * its output lines, exit code, written files and the servers it opens. A test starts the program,
 * waits for the ready line and only then reads the configuration file, whose ports belong to that
 * run. Channels are built from that file, so a passing test shows that the file is enough to reach
 * the servers. Other cases restart the program on one state file, give it broken state or bad
 * arguments, or check the generated ports without starting a process.
 */
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

#include "ServiceCall.h"
#include "messages/game.pb.h"
#include "messages/games.pb.h"
#include "messages/market.pb.h"
#include "messages/trading.pb.h"
#include "net/ConnectionSetup.h"
#include "platform/AppConfiguration.h"
#include "platform/Console.h"
#include "platform/HttpsSession.h"
#include "platform/OAuthIdentityProvider.h"
#include "support/AwaitTask.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestBrowser.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/TestServers.h"

namespace ostrel {
namespace {

using testing::TestServers;

const QString kProgram = QStringLiteral(OSTREL_TEST_SERVERS_PROGRAM);

// The program, run as scripts/run runs it. The waits are guards against a hang, not timings.
class TestServersProgram {
public:
  explicit TestServersProgram(const QStringList& arguments) {
    process_.start(kProgram, arguments);
    // False when the program cannot be launched, for example because the path is wrong;
    // waitUntilReady then returns at once instead of waiting for output that cannot come.
    started_ = process_.waitForStarted(30000);
  }

  // A failed ASSERT returns from the test before terminate() is reached, so a program still
  // running is killed here and leaves no process holding its ports. After terminate() has
  // succeeded there is nothing left to do.
  ~TestServersProgram() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(30000);
    }
  }

  // The port of the ready line, once it is printed; nothing when the program ends first.
  std::optional<int> waitUntilReady() {
    // Group 1 is the port actually in use, which a test that passed port 0 cannot know beforehand.
    // The pattern is anchored at the start of the line and is compiled once for the process.
    static const QRegularExpression ready(
        QStringLiteral("^Ready: game\\.GameService on localhost:(\\d+), "));
    while (started_) {
      // Takes whole lines only, as a read may end in the middle of one, and empties the buffer
      // before looking at the process state, so a ready line is still found when the program has
      // ended right after printing it. Lines that do not match are dropped.
      while (process_.canReadLine()) {
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        const QRegularExpressionMatch match = ready.match(line);
        if (match.hasMatch()) return match.captured(1).toInt();
      }
      if (process_.state() == QProcess::NotRunning || !process_.waitForReadyRead(60000)) break;
    }
    return std::nullopt;
  }

  // Stops it as the script's trap does (SIGTERM) and returns its exit code, or -1 when it did
  // not exit by itself.
  int terminate() {
    process_.terminate();
    // A process ended by the signal itself has the exit status CrashExit, so a program that does
    // not handle SIGTERM gives -1 here, not an exit code. A call on a program that has already
    // ended gives -1 too, because waitForFinished returns false then.
    if (!process_.waitForFinished(30000) || process_.exitStatus() != QProcess::NormalExit) {
      return -1;
    }
    return process_.exitCode();
  }

  int waitForExit() {
    // The state is asked first because waitForFinished returns false for a process that has
    // already ended, which is the usual case after waitUntilReady found no ready line. Unlike
    // terminate(), this does not tell a crash from a normal exit.
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(30000)) return -1;
    return process_.exitCode();
  }

  // Reading takes the text out of the process's buffer, so a later call returns only what has
  // arrived since. The test of the unreadable state file therefore reads it once into a list.
  QString errorOutput() { return QString::fromUtf8(process_.readAllStandardError()); }

private:
  QProcess process_;
  bool started_ = false;
};

std::shared_ptr<grpc::Channel> channelFor(const AppConfiguration& configuration,
                                          const ServerEndpoint& endpoint) {
  TransportTarget target;
  target.host = endpoint.host;
  target.port = endpoint.port;
  target.authority = target.host;
  target.systemTrustRootsPath = configuration.trustRootsFile();
  return buildTlsTransport(target);
}

TEST(TestServersProgramTest, WritesAConfigurationThatReachesItsGameServer) {
  QTemporaryDir dir;
  const QString output = dir.path() + "/out/test-servers";  // made by the program
  const QString playersPath = dir.path() + "/players.json";
  const QByteArray players = R"({"config_version": 3, "players": [{"id": "9"}]})";
  {
    // The inner block closes the file, which flushes it to disk before the program is started and
    // reads it.
    QFile file(playersPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(players);
  }

  TestServersProgram program({"--port", "0", "--output", output, "--players", playersPath});
  const std::optional<int> port = program.waitUntilReady();
  ASSERT_TRUE(port) << program.errorOutput().toStdString();
  EXPECT_GT(*port, 0);

  ConsoleCapture console;
  const AppConfiguration configuration =
      AppConfiguration::fromFile(output + "/" + TestServers::appConfigFileName);
  EXPECT_TRUE(console.lines().isEmpty()) << console.lines().join('\n').toStdString();
  EXPECT_EQ(configuration.gameServer().host, "localhost");
  EXPECT_EQ(configuration.gameServer().port, *port);
  const QString caPath = QFileInfo(output + "/" + TestServers::caFileName).absoluteFilePath();
  EXPECT_EQ(configuration.trustRootsFile(), caPath);
  EXPECT_TRUE(QFileInfo(caPath).isFile());
  QList<int> ports{configuration.gameServer().port};
  for (const ServerEndpoint& other :
       {configuration.gamesServer(), configuration.marketServer(), configuration.tradingServer()}) {
    EXPECT_EQ(other.host, "localhost");
    EXPECT_FALSE(ports.contains(other.port)) << "each server has a port of its own";
    ports.append(other.port);
  }

  // The app's transport, built from that configuration alone, reaches the game world.
  const auto channel = channelFor(configuration, configuration.gameServer());
  game::LoginRequest login;
  login.set_username("ana@example.com");
  login.set_password("correct horse");
  const auto signedIn = testing::replyOf<game::LoginResponse>(channel, "Login", login);
  ASSERT_FALSE(signedIn.session_token().empty());
  game::GetPlayersFullRequest playersRequest;
  playersRequest.mutable_session()->set_session_token(signedIn.session_token());
  // The payload must equal the bytes written to players.json, spacing included, so the list has to
  // be served as it is, not parsed and written again in another form.
  EXPECT_EQ(
      testing::replyOf<game::GetPlayersFullResponse>(channel, "GetPlayersFull", playersRequest)
          .payload(),
      players.toStdString());

  // ... and the three worlds on its accounts, each at its own port.
  games::GetLeaderboardRequest board;
  board.set_limit(10);
  EXPECT_EQ(testing::callMethod<games::GetLeaderboardResponse>(
                channelFor(configuration, configuration.gamesServer()),
                "/games.GamesService/GetLeaderboard", board)
                .status,
            0);
  const auto rules = testing::replyOfMethod<market::GetMarketConfigResponse>(
      channelFor(configuration, configuration.marketServer()),
      "/market.MarketplaceService/GetMarketConfig", market::GetMarketConfigRequest{});
  EXPECT_GT(rules.allowed_durations_size(), 0);
  const auto trading = channelFor(configuration, configuration.tradingServer());
  trading::LoginRequest tradingLogin;
  // The same request is sent twice, first without metadata and then with the game session as a
  // bearer token. The refusal comes as a reply with ok false, not as a failed call, so both
  // answers can be read the same way.
  tradingLogin.set_user_id("ana@example.com");
  tradingLogin.set_display_name("AnaTrades");
  EXPECT_FALSE(testing::replyOfMethod<trading::LoginResponse>(
                   trading, "/trading.TradingService/Login", tradingLogin)
                   .ok())
      << "no game session sent";
  EXPECT_TRUE(testing::replyOfMethod<trading::LoginResponse>(
                  trading, "/trading.TradingService/Login", tradingLogin,
                  {{"authorization", "Bearer " + signedIn.session_token()}})
                  .ok());

  // Both sign-in providers are the program's OpenID provider, reached as the app reaches them.
  testing::TestBrowser browser(caPath);
  for (const SignInProviderEndpoints& endpoints :
       {configuration.googleSignIn(), configuration.appleSignIn()}) {
    SCOPED_TRACE(endpoints.clientId.toStdString());
    ASSERT_TRUE(endpoints.isConfigured());
    EXPECT_TRUE(endpoints.authorizationEndpoint.startsWith("http://127.0.0.1:"))
        << "a page that the system browser opens without knowing the test CA";
    // The lambda takes the place of opening the system browser: the provider hands it the sign-in
    // address and TestBrowser opens it. The browser is captured by reference and lives outside the
    // loop, so it outlasts the provider.
    OAuthIdentityProvider provider({QStringLiteral("Test"), QStringLiteral("TestSignIn"),
                                    QStringLiteral("Missing ID token"), endpoints, caPath},
                                   systemRandom(), [&browser](const QUrl& url) {
                                     browser.open(url);
                                     return true;
                                   });
    const IdentityCredential credential = testing::valueOf(provider.signIn(nullptr));
    EXPECT_EQ(credential.email, QStringLiteral("player@example.com"));
    EXPECT_FALSE(credential.identityToken.isEmpty());
  }

  // The image CDN has the art of the served list's card, trusted through the same CA.
  EXPECT_TRUE(configuration.imageCdnBaseUrl().startsWith("https://localhost:"));
  HttpsSession images(HttpsSession::Options{configuration.trustRootsFile()});
  // The served list has the single player id 9, so 9.png exists and decodes as a PNG image, while
  // 10.png, which no listed player has, must give 404.
  const HttpResponse face = testing::valueOf(
      images.get(QUrl(configuration.imageCdnBaseUrl() + "/playerfaces/9.png?v=2")));
  EXPECT_EQ(face.statusCode, 200);
  EXPECT_FALSE(QImage::fromData(face.body, "PNG").isNull());
  EXPECT_EQ(testing::valueOf(
                images.get(QUrl(configuration.imageCdnBaseUrl() + "/playerfaces/10.png?v=2")))
                .statusCode,
            404);

  EXPECT_EQ(program.terminate(), 0);
}

// The servers of a running program, reached through the configuration it wrote.
struct ProgramChannels {
  // Call it only after waitUntilReady() has returned a port: the file is read once, here, and its
  // ports belong to the run that wrote it. After a restart a new object is needed.
  explicit ProgramChannels(const QString& output)
      : configuration(AppConfiguration::fromFile(output + "/" + TestServers::appConfigFileName)),
        game(channelFor(configuration, configuration.gameServer())),
        market(channelFor(configuration, configuration.marketServer())),
        trading(channelFor(configuration, configuration.tradingServer())) {}

  template <class Request>
  static Request withSession(const std::string& token) {
    Request request;
    request.mutable_session()->set_session_token(token);
    return request;
  }

  std::map<std::string, int> ownedCards(const std::string& token) {
    const auto reply = testing::replyOf<game::GetOwnedCardsResponse>(
        game, "GetOwnedCards", withSession<game::GetOwnedCardsRequest>(token));
    std::map<std::string, int> cards;
    // Ids and counts are two parallel lists, so the loop stops at the end of the shorter one.
    // Counts are added up, so an id listed twice gives one entry with the sum.
    for (int i = 0; i < reply.card_ids_size() && i < reply.counts_size(); ++i) {
      cards[reply.card_ids(i)] += reply.counts(i);
    }
    return cards;
  }

  qint64 coins(const std::string& token) {
    return testing::replyOf<game::GetUserStatsResponse>(
               game, "GetUserStats", withSession<game::GetUserStatsRequest>(token))
        .coins();
  }

  // The user id is fixed, so the token must be a game session of that same user. An empty name
  // asks for a login under the name already stored.
  trading::LoginResponse tradingLogin(const std::string& token, const std::string& name) {
    trading::LoginRequest login;
    login.set_user_id("ana@example.com");
    login.set_display_name(name);
    return testing::replyOfMethod<trading::LoginResponse>(
        trading, "/trading.TradingService/Login", login, {{"authorization", "Bearer " + token}});
  }

  // Declared before the channels because members are initialised in declaration order and the
  // channels are built from it.
  AppConfiguration configuration;
  std::shared_ptr<grpc::Channel> game;
  std::shared_ptr<grpc::Channel> market;
  std::shared_ptr<grpc::Channel> trading;
};

TEST(TestServersProgramTest, WithAStateFileARestartKeepsAccountsSessionsHoldingsAndEndedListings) {
  QTemporaryDir dir;
  const QString statePath = dir.path() + "/state/world.json";
  const QStringList arguments{"--port", "0", "--output", dir.path(), "--state", statePath};
  ConsoleCapture console;
  std::string token;
  std::map<std::string, int> owned;
  std::string soldCard;
  std::string soldId;
  {
    TestServersProgram program(arguments);
    ASSERT_TRUE(program.waitUntilReady()) << program.errorOutput().toStdString();
    ProgramChannels servers(dir.path());
    game::LoginRequest login;
    login.set_username("ana@example.com");
    login.set_password("correct horse");
    token = testing::replyOf<game::LoginResponse>(servers.game, "Login", login).session_token();
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(testing::replyOf<game::ClaimDailyLoginRewardResponse>(
                  servers.game, "ClaimDailyLoginReward",
                  ProgramChannels::withSession<game::ClaimDailyLoginRewardRequest>(token))
                  .coins_awarded(),
              100);
    owned = servers.ownedCards(token);
    ASSERT_FALSE(owned.empty());
    ASSERT_TRUE(servers.tradingLogin(token, "AnaTrades").ok());

    // A card on sale when the servers stop is back with its seller after the restart.
    auto listing = ProgramChannels::withSession<market::CreateListingRequest>(token);
    listing.set_card_id(owned.begin()->first);
    listing.set_buy_now_price(1000);
    listing.set_duration_seconds(3600);
    ASSERT_TRUE(testing::replyOfMethod<market::CreateListingResponse>(
                    servers.market, "/market.MarketplaceService/CreateListing", listing)
                    .ok());
    // operator[] on the returned map gives 0 for a card that is absent, so the check also holds
    // when the listed copy was the only one.
    EXPECT_EQ(servers.ownedCards(token)[owned.begin()->first], owned.begin()->second - 1);

    // A sale made before the stop stays in the seller's history.
    login.set_username("bob@example.com");
    const std::string bob =
        testing::replyOf<game::LoginResponse>(servers.game, "Login", login).session_token();
    soldCard = std::next(owned.begin())->first;
    listing.set_card_id(soldCard);
    const auto sale = testing::replyOfMethod<market::CreateListingResponse>(
        servers.market, "/market.MarketplaceService/CreateListing", listing);
    ASSERT_TRUE(sale.ok()) << sale.error();
    soldId = sale.listing().listing_id();
    auto buy = ProgramChannels::withSession<market::BuyListingRequest>(bob);
    buy.set_listing_id(soldId);
    ASSERT_TRUE(testing::replyOfMethod<market::BuyListingResponse>(
                    servers.market, "/market.MarketplaceService/BuyListing", buy)
                    .ok());
    // owned now becomes what the seller must have after the restart: the sold copy is gone and the
    // unsold listing's copy is counted as returned. An entry that reaches 0 is erased, since the
    // maps are compared whole.
    if (--owned[soldCard] == 0) owned.erase(soldCard);
    EXPECT_EQ(program.terminate(), 0);
    EXPECT_FALSE(program.errorOutput().contains("Cannot")) << program.errorOutput().toStdString();
  }
  ASSERT_TRUE(QFileInfo(statePath).isFile());
  {
    QFile file(statePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(QByteArray::fromStdString(token)))
        << "a session is saved only as its digest";
  }

  TestServersProgram program(arguments);
  ASSERT_TRUE(program.waitUntilReady()) << program.errorOutput().toStdString();
  ProgramChannels servers(dir.path());
  const auto session = testing::replyOf<game::CheckSessionResponse>(
      servers.game, "CheckSession", ProgramChannels::withSession<game::CheckSessionRequest>(token));
  EXPECT_TRUE(session.valid());
  EXPECT_EQ(session.username(), "ana@example.com");
  EXPECT_EQ(session.trading_display_name(), "AnaTrades");
  // The account had 1100 coins after the reward of 100. The sale at 1000 brings the seller 950, as
  // 50 of the price is kept back, which gives 2050.
  EXPECT_EQ(servers.coins(token), 1100 + 950);
  EXPECT_EQ(servers.ownedCards(token), owned);
  auto mine = ProgramChannels::withSession<market::ListMyListingsRequest>(token);
  mine.set_include_history(true);
  mine.set_limit(100);
  const auto listings = testing::replyOfMethod<market::ListMyListingsResponse>(
      servers.market, "/market.MarketplaceService/ListMyListings", mine);
  EXPECT_EQ(listings.active_size(), 0) << "the listing on sale is not kept";
  ASSERT_EQ(listings.history_size(), 1);
  EXPECT_EQ(listings.history(0).listing_id(), soldId);
  EXPECT_EQ(listings.history(0).card_id(), soldCard);
  EXPECT_EQ(listings.history(0).status(), "SOLD");
  EXPECT_TRUE(servers.tradingLogin(token, "").ok()) << "the trading name is kept";
  // A first login in a new world succeeds and makes the account, as the first run showed, so this
  // refusal proves that the old account was loaded.
  game::LoginRequest wrong;
  wrong.set_username("ana@example.com");
  wrong.set_password("wrong horse");
  EXPECT_TRUE(
      testing::replyOf<game::LoginResponse>(servers.game, "Login", wrong).session_token().empty())
      << "the account, with its password, is the one made before";
  EXPECT_EQ(program.terminate(), 0);
}

TEST(TestServersProgramTest, AStateFileThatCannotBeReadStartsAnEmptyWorld) {
  QTemporaryDir dir;
  const QString statePath = dir.path() + "/world.json";
  {
    QFile file(statePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The JSON breaks off inside the accounts array, as a file does when writing it was cut short.
    file.write(R"({"version": 1, "accounts": [)");
  }
  TestServersProgram program({"--port", "0", "--output", dir.path(), "--state", statePath});
  ASSERT_TRUE(program.waitUntilReady()) << program.errorOutput().toStdString();
  EXPECT_EQ(program.terminate(), 0);
  // Read once after the exit, so the list holds the whole error output. The file must be reported
  // exactly once, and value(0) gives an empty string instead of failing when no line matched.
  const QStringList lines = program.errorOutput().split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines.filter("state file").size(), 1) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.filter("state file").value(0).contains("it is not JSON"));
  EXPECT_TRUE(QFileInfo(statePath + ".unreadable").isFile());
}

TEST(TestServersProgramTest, RefusesToStartWithAReason) {
  testing::TestCertificateAuthority ca;
  const testing::ScriptedGrpcServer taken(ca.issue({"localhost"}));
  QTemporaryDir dir;
  struct Case {
    const char* what;
    QStringList arguments;
    QString reason;
  };
  const Case cases[] = {
      {"port out of range", {"--port", "65536"}, "the port must be a number from 0 to 65535"},
      {"port not a number", {"--port", "first"}, "the port must be a number from 0 to 65535"},
      {"port in use",
       {"--port", QString::number(taken.port())},
       QString("cannot listen on 127.0.0.1:%1").arg(taken.port())},
      {"missing player list",
       {"--players", dir.path() + "/none.json"},
       "cannot read the player list"},
      {"unknown hostile family",
       {"--hostile", "loud"},
       "the hostile family must be one of huge-numbers, huge-lists, markup, malformed-ids, not "
       "loud"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestServersProgram program(QStringList{"--output", dir.path()} + c.arguments);
    EXPECT_EQ(program.waitUntilReady(), std::nullopt);
    EXPECT_EQ(program.waitForExit(), 1);
    EXPECT_TRUE(program.errorOutput().contains(c.reason)) << program.errorOutput().toStdString();
  }
  // The cases share one output directory, so a single look at the end covers them all: a refused
  // start writes no configuration.
  EXPECT_FALSE(QFileInfo::exists(dir.path() + "/" + TestServers::appConfigFileName));
}

TEST(TestServersConfiguration, EveryServerGetsAValidPortOfItsOwn) {
  // The game port needs three others beside it. After 65532 exactly 65533 to 65535 remain, after
  // 65533 only two, after 65535 none, so the rest cannot always lie above; 1 is the other end of
  // the range.
  for (const int gamePort : {1, 50443, 65532, 65533, 65535}) {
    SCOPED_TRACE(gamePort);
    const AppConfiguration configuration = AppConfiguration::fromJson(
        TestServers::appConfiguration(TestServers::Ports::after(gamePort), "/tmp/ca.pem"));
    QList<int> ports;
    for (const ServerEndpoint& endpoint :
         {configuration.gameServer(), configuration.gamesServer(), configuration.marketServer(),
          configuration.tradingServer()}) {
      EXPECT_EQ(endpoint.host, "localhost");
      EXPECT_GE(endpoint.port, 1);
      EXPECT_LE(endpoint.port, 65535);
      EXPECT_FALSE(ports.contains(endpoint.port));
      ports.append(endpoint.port);
    }
    EXPECT_EQ(configuration.gameServer().port, gamePort);
    EXPECT_EQ(configuration.trustRootsFile(), "/tmp/ca.pem");
  }
}

}  // namespace
}  // namespace ostrel
