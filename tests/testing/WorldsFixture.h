#pragma once

#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>

#include "ServiceCall.h"
#include "messages/game.pb.h"
#include "messages/trading.pb.h"
#include "net/ConnectionSetup.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Random.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/GamesWorld.h"
#include "testing/standalone/MarketWorld.h"
#include "testing/standalone/TradingWorld.h"

namespace ostrel::testing {

// The game world and the three worlds on its accounts, each served over TLS on a loopback port
// of its own, as the local servers run them, and reached through the app's transport and calls.
class WorldsFixture : public ::testing::Test {
protected:
  WorldsFixture() {
    game_.serveOn(gameServer_);
    games_.serveOn(gamesServer_);
    market_.serveOn(marketServer_);
    trading_.serveOn(tradingServer_);
  }

  std::shared_ptr<grpc::Channel> channelTo(const ScriptedGrpcServer& server) const {
    TransportTarget target;
    target.host = "localhost";
    target.port = server.port();
    target.authority = "localhost";
    target.systemTrustRootsPath = caPath_;
    return buildTlsTransport(target);
  }

  // Registers (or signs into) a game account and returns its game session token.
  std::string signIn(const std::string& email, const std::string& password = "correct horse") {
    game::LoginRequest request;
    request.set_username(email);
    request.set_password(password);
    const auto reply = replyOf<game::LoginResponse>(gameChannel_, "Login", request);
    EXPECT_FALSE(reply.session_token().empty()) << "no game session for " << email;
    return reply.session_token();
  }

  qint64 coins(const std::string& gameToken) {
    game::GetUserStatsRequest request;
    request.mutable_session()->set_session_token(gameToken);
    return replyOf<game::GetUserStatsResponse>(gameChannel_, "GetUserStats", request).coins();
  }

  // Every card the account of `gameToken` owns, as GetOwnedCards reports it.
  std::map<std::string, int> ownedCards(const std::string& gameToken) {
    game::GetOwnedCardsRequest request;
    request.mutable_session()->set_session_token(gameToken);
    const auto reply = replyOf<game::GetOwnedCardsResponse>(gameChannel_, "GetOwnedCards", request);
    std::map<std::string, int> cards;
    for (int i = 0; i < reply.card_ids_size() && i < reply.counts_size(); ++i) {
      cards[reply.card_ids(i)] += reply.counts(i);
    }
    return cards;
  }

  // The ledger's holdings of the account of `gameToken`.
  Ledger::Holdings holdings(const std::string& gameToken) {
    const auto user = game_.userForSession(gameToken);
    if (!user) ADD_FAILURE() << "no account for that session";
    return user ? game_.ledger().holdings(user->accountKey).value_or(Ledger::Holdings{})
                : Ledger::Holdings{};
  }

  // Gives the account of `gameToken` `count` more copies of `cardId`, from the world.
  void giveCards(const std::string& gameToken, const std::string& cardId, qint64 count) {
    const auto user = game_.userForSession(gameToken);
    ASSERT_TRUE(user);
    const Ledger::Outcome given =
        game_.ledger().transfer({{}, {{Ledger::Asset::card, cardId, count, {}, user->accountKey}}});
    ASSERT_TRUE(given.ok()) << given.message;
  }

  // A trading login as the app makes it: the claimed user id, and the game session as bearer.
  CallOutcome<trading::LoginResponse> tradingLogin(const std::string& userId,
                                                   const std::string& gameToken,
                                                   const std::string& displayName = {}) {
    trading::LoginRequest request;
    request.set_user_id(userId);
    request.set_display_name(displayName);
    return callMethod<trading::LoginResponse>(tradingChannel_, "/trading.TradingService/Login",
                                              request, {{"authorization", "Bearer " + gameToken}});
  }

  // The trading session of a login that must succeed.
  std::string tradingSession(const std::string& userId, const std::string& gameToken,
                             const std::string& displayName) {
    const trading::LoginResponse reply = expectReply(tradingLogin(userId, gameToken, displayName));
    EXPECT_TRUE(reply.ok()) << "no trading login for " << userId << ": " << reply.error();
    return reply.session_token();
  }

  // Signs `email` into the game and then into trading under `displayName`; the trading token.
  std::string signInToTrading(const std::string& email, const std::string& displayName) {
    return tradingSession(email, signIn(email), displayName);
  }

  template <class Request>
  static Request withSession(const std::string& token) {
    Request request;
    request.mutable_session()->set_session_token(token);
    return request;
  }

  ConsoleCapture console_;  // keeps the worlds' log lines off the test output
  VirtualClock clock_;
  TestCertificateAuthority ca_;
  QTemporaryDir dir_;
  QString caPath_ = [this] {
    const QString path = dir_.path() + "/ca.pem";
    ca_.writeCertificate(path);  // before the channels below are built
    return path;
  }();
  GameWorld game_{clock_, systemRandom()};
  GamesWorld games_{clock_, systemRandom(), game_};
  MarketWorld market_{clock_, systemRandom(), game_};
  TradingWorld trading_{clock_, systemRandom(), game_};
  TestCertificateAuthority::Identity identity_ = ca_.issue({"localhost"}, {"127.0.0.1"});
  ScriptedGrpcServer gameServer_{identity_};
  ScriptedGrpcServer gamesServer_{identity_};
  ScriptedGrpcServer marketServer_{identity_};
  ScriptedGrpcServer tradingServer_{identity_};
  std::shared_ptr<grpc::Channel> gameChannel_ = channelTo(gameServer_);
  std::shared_ptr<grpc::Channel> gamesChannel_ = channelTo(gamesServer_);
  std::shared_ptr<grpc::Channel> marketChannel_ = channelTo(marketServer_);
  std::shared_ptr<grpc::Channel> tradingChannel_ = channelTo(tradingServer_);
};

}  // namespace ostrel::testing
