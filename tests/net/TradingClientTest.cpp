/*
 * Runs the trading client against a scripted TLS gRPC server and checks what it sends, what it
 * returns and when its session ends. The trading token lives in memory and in the keychain, apart
 * from the game client's token, which login sends as metadata. A test scripts replies, sets up one
 * or both sessions, makes calls, then inspects the received requests, the tokens or the posted
 * notifications. Rules shared by the session calls are tested over one table, and held replies let
 * a sign-out, another login or the client's release happen in mid-call.
 */
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <functional>

#include "GameClientFixture.h"
#include "net/GameClientKeys.h"
#include "net/GrpcCall.h"
#include "net/TradingGRPCService.h"
#include "platform/Console.h"

namespace ostrel {
namespace {

using testing::discard;
using testing::errorOf;
using testing::ScriptedGrpcServer;
using testing::valueOf;

// The server scripts its replies and records its requests under this full method path.
std::string tradingMethod(const std::string& name) {
  return "/trading.TradingService/" + name;
}

// The client is a parameter of run, so the static table holds no reference to the client of any
// one test.
struct TradingCall {
  const char* method;
  std::function<QCoro::Task<void>(TradingGRPCService&)> run;
};

// The thirteen operations that need the trading session.
const std::vector<TradingCall>& sessionCalls() {
  // Each name has to match the path its call uses, because replies are scripted and requests
  // looked up by it. Results are discarded to give the entries one common type; updateWishlist and
  // leaveRoom already return a task without a value.
  static const std::vector<TradingCall> calls = {
      {"EnsureProfile", [](auto& s) { return discard(s.ensureProfile("Cap", std::nullopt)); }},
      {"GetWishlist", [](auto& s) { return discard(s.getWishlist(std::nullopt)); }},
      {"UpdateWishlist", [](auto& s) { return s.updateWishlist({}); }},
      {"SendInvite", [](auto& s) { return discard(s.sendInvite("u2")); }},
      {"ListInvites", [](auto& s) { return discard(s.listInvites()); }},
      {"RespondInvite", [](auto& s) { return discard(s.respondInvite("i1", "accepted")); }},
      {"GetRoom", [](auto& s) { return discard(s.getRoom("r1")); }},
      {"UpdateOffer", [](auto& s) { return discard(s.updateOffer("r1", {}, {}, 0)); }},
      {"LeaveRoom", [](auto& s) { return s.leaveRoom("r1"); }},
      {"ConfirmTrade", [](auto& s) { return discard(s.confirmTrade("r1", true)); }},
      {"CompleteTrade", [](auto& s) { return discard(s.completeTrade("r1", true)); }},
      {"RandomTrade", [](auto& s) { return discard(s.randomTrade()); }},
      {"CancelRandomTrade", [](auto& s) { return discard(s.cancelRandomTrade()); }},
  };
  return calls;
}

// nullopt means that the request has no session message at all, which differs from a session whose
// token is empty.
std::optional<std::string> sessionOf(const std::string& requestBytes) {
  // Every session request has the session as field 1; the rest is kept as unknown fields.
  const auto request = decodeWireBytes<trading::ListInvitesRequest>(requestBytes);
  if (!request.has_session()) return std::nullopt;
  return request.session().session_token();
}

// The fields are set independently, so a refusal can still carry a token and an accepted login can
// still carry an error text.
trading::LoginResponse loginReply(bool ok, const std::string& token, bool usernameRequired = false,
                                  const std::string& error = {}) {
  trading::LoginResponse reply;
  reply.set_ok(ok);
  reply.set_session_token(token);
  reply.set_username_required(usernameRequired);
  reply.set_error(error);
  return reply;
}

class TradingClientTest : public testing::GameClientFixture {
protected:
  // The base fixture is fully built before this initializer runs, so makeTrading() can already use
  // its configuration, keychain and game client.
  std::unique_ptr<TradingGRPCService> trading_ = makeTrading();
  QObject defaultObserver_;
  int defaultCenterPosts_ = 0;

  // A post that went to the default center would not show in the fixture's own list of
  // invalidations, so it is counted separately here.
  TradingClientTest() {
    NotificationCenter::defaultCenter().addObserver(
        QString(NotificationName::authSessionDidInvalidate), &defaultObserver_,
        [this](const QVariantMap&) { ++defaultCenterPosts_; });
  }

  // The environment takes plain pointers to the keychain and the game client. Both belong to the
  // base fixture, which is destroyed after trading_, so they outlive the client.
  std::unique_ptr<TradingGRPCService> makeTrading(TransportBuilder builder = {}) {
    TradingGRPCService::Environment environment;
    environment.connection = TradingGRPCService::connectionSpec(configuration());
    environment.transportBuilder = std::move(builder);
    environment.keychain = &keychain_;
    environment.gameClient = &service();
    return std::make_unique<TradingGRPCService>(std::move(environment));
  }

  TradingGRPCService& trading() { return *trading_; }

  // Zero bytes are a valid protobuf message with every field at its default, so one reply fits all
  // the methods; an ok flag in it reads as false.
  void answerAllWithEmptyReplies() {
    for (const TradingCall& call : sessionCalls()) {
      tls_.server.onUnary(tradingMethod(call.method),
                          [](const auto&) { return ScriptedGrpcServer::Reply::ok(""); });
    }
  }

  template <class Request>
  Request lastTradingRequest(const std::string& name) const {
    return lastRequestOf<Request>(tradingMethod(name));
  }

  // No "AuthSessionDidInvalidate" reached either notification center.
  void expectNothingPosted() {
    // Settling comes first, or a post still on its way could be missed.
    settle();
    EXPECT_TRUE(invalidations_.empty());
    EXPECT_EQ(defaultCenterPosts_, 0);
  }
};

// --- The trading session on the calls

TEST_F(TradingClientTest, EverySessionCallSendsTheTradingToken) {
  answerAllWithEmptyReplies();
  // The two sessions get different tokens, so a mix-up would show. The trading token travels
  // inside the message, and no authorization metadata goes with it.
  service().restoreSession("game-tok");
  trading().setSessionToken("trade-tok");
  for (const TradingCall& call : sessionCalls()) {
    SCOPED_TRACE(call.method);
    valueOf(call.run(trading()));
    const auto received = tls_.server.received(tradingMethod(call.method));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(sessionOf(received[0].request), "trade-tok");
    EXPECT_EQ(received[0].metadata.count("authorization"), 0u);
  }
  // An empty token counts as a session and is sent as it is.
  trading().setSessionToken(QString());
  valueOf(trading().listInvites());
  // The loop has already made one ListInvites call, so back() picks the request with the empty
  // token.
  EXPECT_EQ(sessionOf(tls_.server.received(tradingMethod("ListInvites")).back().request), "");
}

TEST_F(TradingClientTest, WithoutATradingSessionEveryCallFailsBeforeSending) {
  answerAllWithEmptyReplies();
  service().restoreSession("game-tok");  // the game session does not stand in for it
  const AppError missing("Trading", 1, "Missing trading session");
  for (const TradingCall& call : sessionCalls()) {
    SCOPED_TRACE(call.method);
    EXPECT_EQ(errorOf(call.run(trading())), missing);
  }
  // No method is named here, so a request of any kind would fail the test: the session check
  // happens before anything is sent.
  EXPECT_TRUE(tls_.server.received().empty());
}

TEST_F(TradingClientTest, RequestsCarryTheirArgumentsAndAlwaysAnOffer) {
  answerAllWithEmptyReplies();
  trading().setSessionToken("trade-tok");

  valueOf(trading().ensureProfile(" Cap ", std::nullopt));
  const auto profile = lastTradingRequest<trading::EnsureProfileRequest>("EnsureProfile");
  EXPECT_EQ(profile.display_name(), " Cap ");  // unchanged
  // An absent status message is sent as the field's default, the empty string.
  EXPECT_EQ(profile.status_message(), "");

  valueOf(trading().respondInvite("inv", "whatever"));
  // The answer is passed on as given, without a check against known words.
  EXPECT_EQ(lastTradingRequest<trading::RespondInviteRequest>("RespondInvite").response(),
            "whatever");

  valueOf(trading().updateOffer("room", {}, {}, 0));
  auto offer = lastTradingRequest<trading::UpdateOfferRequest>("UpdateOffer");
  EXPECT_EQ(offer.room_id(), "room");
  // The offer message is present even with no items, no packs and zero coins, and its user id
  // stays empty.
  EXPECT_TRUE(offer.has_offer());
  EXPECT_EQ(offer.offer().user_id(), "");

  trading::TradeOfferItem item;
  item.set_card_id("card-7");
  trading::TradeOfferPack pack;
  pack.set_pack_id("pack-2");
  // This is the lowest signed 32-bit value and still accepted; one less is refused in the next
  // test.
  valueOf(trading().updateOffer("room", {item}, {pack}, -2147483648LL));
  offer = lastTradingRequest<trading::UpdateOfferRequest>("UpdateOffer");
  ASSERT_EQ(offer.offer().items_size(), 1);
  EXPECT_EQ(offer.offer().items(0).card_id(), "card-7");
  ASSERT_EQ(offer.offer().packs_size(), 1);
  EXPECT_EQ(offer.offer().packs(0).pack_id(), "pack-2");
  EXPECT_EQ(offer.offer().coins(), -2147483648);
}

TEST_F(TradingClientTest, CoinsOutsideTheOfferRangeAreRefusedBeforeSending) {
  answerAllWithEmptyReplies();
  trading().setSessionToken("trade-tok");
  // The first two values lie one step outside the signed 32-bit range at either end. Cut to 32
  // bits, 2147483648 would become -2147483648, so the call is refused instead of sending a
  // different amount.
  for (const qint64 coins : {2147483648LL, -2147483649LL, 5000000000LL}) {
    SCOPED_TRACE(coins);
    EXPECT_EQ(errorOf(trading().updateOffer("room", {}, {}, coins)),
              AppError("Trading", 3, "The offered coins are out of range."));
  }
  EXPECT_TRUE(tls_.server.received(tradingMethod("UpdateOffer")).empty());
  // The session check comes first.
  trading().setSessionToken(std::nullopt);
  EXPECT_EQ(errorOf(trading().updateOffer("room", {}, {}, 5000000000LL)).message(),
            "Missing trading session");
}

TEST_F(TradingClientTest, MissingReplyPartsComeBackEmptyAndNoOkIsExamined) {
  answerAllWithEmptyReplies();
  trading().setSessionToken("trade-tok");
  // A message with no field set serializes to an empty string, so one comparison covers the whole
  // result.
  EXPECT_EQ(valueOf(trading().ensureProfile("Cap", {})).SerializeAsString(), "");
  EXPECT_EQ(valueOf(trading().sendInvite("u")).SerializeAsString(), "");
  EXPECT_EQ(valueOf(trading().getRoom("r")).SerializeAsString(), "");
  EXPECT_FALSE(valueOf(trading().cancelRandomTrade()));
  valueOf(trading().updateWishlist({}));  // ok false completes
  valueOf(trading().leaveRoom("r"));
  trading::GetRoomResponse room;
  room.mutable_room()->set_room_id("r9");
  // The caller gets the room itself and not the response around it. A filled reply also shows that
  // the empty results above come from the empty replies and not from a lost room.
  answer(tradingMethod("ConfirmTrade"), room);
  EXPECT_EQ(valueOf(trading().confirmTrade("r9", true)).room_id(), "r9");
}

// --- Login

TEST_F(TradingClientTest, LoginCarriesTheGameSessionAndHoldsTheTradingToken) {
  service().restoreSession("game-tok");
  // With ok true, neither the username flag nor the error text may turn the login into a failure;
  // both are set here to show it.
  trading::LoginResponse reply =
      loginReply(true, "trade-tok", /*usernameRequired=*/true, "ignored");
  reply.mutable_profile()->set_display_name("Cap");
  answer(tradingMethod("Login"), reply);

  const trading::Profile profile = valueOf(trading().login("player", std::nullopt, std::nullopt));
  EXPECT_EQ(profile.display_name(), "Cap");
  EXPECT_EQ(trading().sessionToken(), "trade-tok");
  // A successful login keeps its token in both places, in memory for the next calls and in the
  // keychain.
  EXPECT_EQ(keychainItem(KeychainAccount::tradingSessionToken), "trade-tok");

  const auto received = tls_.server.received(tradingMethod("Login"));
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].metadata.count("authorization"), 1u);
  EXPECT_EQ(received[0].metadata.find("authorization")->second, "Bearer game-tok");
  const auto request = decodeWireBytes<trading::LoginRequest>(received[0].request);
  EXPECT_EQ(request.user_id(), "player");
  EXPECT_EQ(request.display_name(), "");
  EXPECT_EQ(request.status_message(), "");
  // The game token travels only as metadata, never in the message.
  EXPECT_EQ(received[0].request.find("game-tok"), std::string::npos);
}

// A sign-out, and the next account's sign-in, while the login was on its way.
TEST_F(TradingClientTest, ALoginWhoseGameSessionEndedMeanwhileHoldsNoToken) {
  service().restoreSession("game-tok");
  // A handler that returns nullopt leaves the call held until releaseHeld(), which gives the test
  // time to change the session.
  tls_.server.onUnary(tradingMethod("Login"), [](const auto&) { return std::nullopt; });
  testing::TaskWatcher<trading::Profile> login(trading().login("player", "Cap", std::nullopt));
  // Once the request is held, it has left under the first game session; signing out sooner could
  // change what is sent.
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  service().signOut();
  // A game session exists again when the reply arrives, so it is not enough for the client to
  // check that there is one: it must still be the session the login started with.
  service().restoreSession("next-game-tok");
  tls_.server.releaseHeld(
      ScriptedGrpcServer::Reply::ok(loginReply(true, "trade-tok").SerializeAsString()));
  // The server's reply was ok, yet the caller gets an error, and the token reaches neither memory
  // nor the keychain.
  EXPECT_TRUE(login.wait().error);
  EXPECT_FALSE(trading().sessionToken());
  EXPECT_FALSE(keychainItem(KeychainAccount::tradingSessionToken));
}

TEST_F(TradingClientTest, AnEmptyTokenFromLoginIsHeldButNotStored) {
  keychain_.save("earlier", QString(KeychainAccount::tradingSessionToken));
  trading().setSessionToken("earlier");
  answer(tradingMethod("Login"), loginReply(true, ""));
  valueOf(trading().login("player", "Cap", "hi"));
  // Memory and keychain differ from here on: the held token is now empty, while the stored item
  // keeps its earlier value.
  EXPECT_EQ(trading().sessionToken(), "");
  EXPECT_EQ(keychainItem(KeychainAccount::tradingSessionToken), "earlier");
  const auto request = lastTradingRequest<trading::LoginRequest>("Login");
  EXPECT_EQ(request.display_name(), "Cap");
  EXPECT_EQ(request.status_message(), "hi");
}

TEST_F(TradingClientTest, ARefusedLoginThrowsAndKeepsTheSession) {
  struct Case {
    const char* name;
    trading::LoginResponse reply;
    AppError expected;
  };
  // Each refusal carries the token "t", so a client that took it despite ok false would fail the
  // checks below. The username flag outranks the server's text: the first case gives code 1
  // although "other text" is set. Without the flag the code is 2, with a fixed sentence when the
  // server sent no text.
  const std::vector<Case> cases = {
      {"username required", loginReply(false, "t", true, "other text"),
       AppError("Trading", 1, "Trading username required.")},
      {"server text", loginReply(false, "t", false, "Name taken"),
       AppError("Trading", 2, "Name taken")},
      {"no text", loginReply(false, "t", false, ""),
       AppError("Trading", 2, "Trading login failed.")},
  };
  keychain_.save("kept", QString(KeychainAccount::tradingSessionToken));
  trading().setSessionToken("kept");
  // The cases share one client, so a refusal that changed the session would also show in the cases
  // after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer(tradingMethod("Login"), c.reply);
    EXPECT_EQ(errorOf(trading().login("player", {}, {})), c.expected);
    EXPECT_EQ(trading().sessionToken(), "kept");
    EXPECT_EQ(keychainItem(KeychainAccount::tradingSessionToken), "kept");
  }
}

TEST_F(TradingClientTest, LoginWithoutAGameSessionSendsNoAuthorization) {
  answer(tradingMethod("Login"), loginReply(true, "trade-tok"));
  valueOf(trading().login("player", {}, {}));
  // Login works without a game session, and the metadata entry is then left out instead of being
  // sent empty.
  EXPECT_EQ(tls_.server.received(tradingMethod("Login")).back().metadata.count("authorization"),
            0u);
}

// --- Errors and the end of the trading session

TEST_F(TradingClientTest, AnExpiredTradingSessionIsDroppedWithoutANotification) {
  service().restoreSession("game-tok");
  // The token is put in both places, so the checks below show that the expiry clears each of them.
  keychain_.save("trade-tok", QString(KeychainAccount::tradingSessionToken));
  trading().setSessionToken("trade-tok");
  fail(tradingMethod("GetRoom"), grpc::StatusCode::UNAUTHENTICATED, "Invalid Session");

  EXPECT_EQ(errorOf(trading().getRoom("r")),
            AppError("FAILURE", 16, "FAILURE unauthenticated: Invalid Session"));
  EXPECT_EQ(trading().sessionToken(), std::nullopt);
  EXPECT_EQ(keychainItem(KeychainAccount::tradingSessionToken), std::nullopt);
  EXPECT_EQ(service().sessionToken(), "game-tok");  // the game session is not the trading one
  expectNothingPosted();
  // Until the next login, calls stop at the session check.
  EXPECT_EQ(errorOf(trading().getRoom("r")).message(), "Missing trading session");
  // Still one request in total: the second getRoom() never reached the server.
  EXPECT_EQ(tls_.server.received(tradingMethod("GetRoom")).size(), 1u);
}

TEST_F(TradingClientTest, OtherFailuresKeepTheSession) {
  keychain_.save("trade-tok", QString(KeychainAccount::tradingSessionToken));
  trading().setSessionToken("trade-tok");
  fail(tradingMethod("ListInvites"), grpc::StatusCode::UNAVAILABLE, "server restarting");
  // The message is the general text for an unavailable server, and the server's own wording is
  // kept in the last argument.
  EXPECT_EQ(errorOf(trading().listInvites()),
            AppError("FAILURE", 14, QString(GameText::unavailable),
                     QString("FAILURE unavailable: server restarting")));
  EXPECT_EQ(trading().sessionToken(), "trade-tok");
  EXPECT_EQ(keychainItem(KeychainAccount::tradingSessionToken), "trade-tok");
  expectNothingPosted();
}

TEST_F(TradingClientTest, TheMappingAddsTheCauseAndChangesNothingWithoutASession) {
  // The mapping is called directly, without a server. The failure's third argument ends up in
  // brackets after the status name and the message.
  EXPECT_EQ(trading().mapError(GrpcCallFailure(13, "Failed to parse the reply", "bad wire")),
            AppError("FAILURE", 13,
                     "FAILURE internalError: Failed to parse the reply (cause: bad wire)"));
  // A reply over the size limit gets a fixed text in place of the byte counts.
  EXPECT_EQ(trading()
                .mapError(GrpcCallFailure(8, "Received message larger than max (9 vs. 4)"))
                .message(),
            kReplyTooLargeText);
  // A stored item alone is not a session of this client. Since no token is held, an expiry failure
  // has nothing to end and must leave the item alone.
  keychain_.save("stored", QString(KeychainAccount::tradingSessionToken));
  EXPECT_EQ(trading().mapError(GrpcCallFailure(16, "session expired")).code(), 16);
  EXPECT_EQ(keychainItem(KeychainAccount::tradingSessionToken), "stored");  // no token held
}

TEST_F(TradingClientTest, AFailureOfACallWithAnEarlierTokenKeepsTheNewSession) {
  tls_.server.onUnary(tradingMethod("GetRoom"), [](const auto&) { return std::nullopt; });
  trading().setSessionToken("old-tok");
  // The call starts here and not when it is awaited, so it goes out with the old token before the
  // login below replaces it.
  QCoro::Task<trading::TradeRoom> pending = trading().getRoom("r");
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  // Meanwhile the trading hub logged in again.
  answer(tradingMethod("Login"), loginReply(true, "new-tok"));
  valueOf(trading().login("player", {}, {}));
  // The failure arrives when the new token is already held. Its caller still gets the error, but
  // it may end only the session the call was made with; otherwise a late answer would undo the new
  // login.
  tls_.server.releaseHeld(
      ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAUTHENTICATED, "session expired"));
  EXPECT_EQ(errorOf(std::move(pending)).code(), 16);
  EXPECT_EQ(trading().sessionToken(), "new-tok");
  EXPECT_EQ(keychainItem(KeychainAccount::tradingSessionToken), "new-tok");
}

// --- The disabled client

TEST_F(TradingClientTest, ADisabledClientFailsWithItsUnavailableErrorAndSendsNothing) {
  // The capture has to start before the client is built, because both warnings are printed during
  // construction.
  ConsoleCapture console;
  int attempts = 0;
  // The builder runs twice, for the primary transport and then for the fallback, and the counter
  // shows which failure each text comes from.
  trading_ = makeTrading([&](const TransportTarget&) -> std::shared_ptr<grpc::Channel> {
    throw TransportBuildError(QString("attempt %1").arg(++attempts));
  });
  EXPECT_EQ(console.lines(),
            (QStringList{"[TradingGRPCService] Warning: primary transport creation failed: "
                         "attempt 1. Falling back to default TLS trust.",
                         "[TradingGRPCService] Warning: failed to create fallback transport: "
                         "attempt 2."}));
  // The error carries the cause of the fallback, the last attempt that failed.
  const AppError unavailable("TradingGRPCService", -1,
                             "Trading is temporarily unavailable. Please try again.",
                             QString("attempt 2"));
  EXPECT_EQ(trading().startupError(), unavailable);

  // The order of checks shows here: a session call looks for its token first and reports it
  // missing even on a disabled client, while login needs no token and reports the client as
  // unavailable.
  EXPECT_EQ(errorOf(trading().getRoom("r")).message(), "Missing trading session");
  EXPECT_EQ(errorOf(trading().login("player", {}, {})), unavailable);
  trading().setSessionToken("trade-tok");
  for (const TradingCall& call : sessionCalls()) {
    SCOPED_TRACE(call.method);
    EXPECT_EQ(errorOf(call.run(trading())), unavailable);
  }
  // The unavailable error does not count as an expired session, so the token stays.
  EXPECT_EQ(trading().sessionToken(), "trade-tok");
  EXPECT_TRUE(tls_.server.received().empty());
}

TEST(TradingConnectionSpec, TheConfiguredTradingServerIsReachedThroughTheConfiguredRoots) {
  const AppConfiguration configuration = AppConfiguration::fromJson(
      R"({"TradingServerHost": "Trading.Example.NET", "TradingServerPort": 9443,
          "TrustRootsFile": "/etc/roots.pem"})");
  const ConnectionSpec connection = TradingGRPCService::connectionSpec(configuration);
  EXPECT_EQ(connection.typeName, "TradingGRPCService");
  // The host keeps its capitals, as the spec passes the configured text on unchanged.
  EXPECT_EQ(connection.host, "Trading.Example.NET");
  EXPECT_EQ(connection.port, 9443);
  EXPECT_EQ(connection.systemTrustRootsPath, "/etc/roots.pem");
  // The configured roots travel in the spec's own path field; the transport security stays at its
  // default even with them set.
  EXPECT_EQ(makeTransportSecurity(connection), TransportSecurity{});
}

// A released client cancels what it still runs: the call ends with the unavailable error and
// touches nothing of the client.
TEST_F(TradingClientTest, AReleasedClientCancelsItsRunningCalls) {
  tls_.server.onUnary(tradingMethod("Login"), [](const auto&) { return std::nullopt; });
  testing::TaskWatcher<trading::Profile> login(trading().login("u1", std::nullopt, std::nullopt));
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  trading_.reset();
  // The server still holds its reply at this point, so only the cancellation can have ended the
  // call. Releasing the reply any earlier would let the login finish by itself and prove nothing.
  EXPECT_EQ(login.wait(std::chrono::seconds(10)).error,
            TradingGRPCService::makeUnavailableError(ClientRelease::releasedCause()));
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(""));
}

}  // namespace
}  // namespace ostrel
