/*
 * Checks that a reply to a call sent by one account has no side effects once another account has
 * signed in. The fixture adds a games and a market client to the game client it inherits, all tied
 * to the same session and notification centre. For each case, the first account sends a call that
 * the server holds, the accounts change over, and only then is the reply released. The session,
 * the posts and the set cache must afterwards show nothing of it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "GameClientFixture.h"
#include "messages/GamesRecords.h"
#include "messages/MarketRecords.h"
#include "net/GamesGRPCService.h"
#include "net/MarketClientKeys.h"
#include "net/MarketGRPCService.h"
#include "net/SignedInAccount.h"

namespace ostrel {
namespace {

using testing::ScriptedGrpcServer;

// Replies that arrive after the account that sent their call has left and another signed in:
// whatever the game, games and market clients would do beyond returning them (a session verdict,
// a level-up post, the device's SBC cache) belongs to no one now.
class LateRepliesTest : public testing::GameClientFixture {
protected:
  // Initializers of this class run after the base fixture is built, so service(), configuration()
  // and center_ can be used here. The client keeps pointers to them and is destroyed before they
  // are.
  std::unique_ptr<GamesGRPCService> games_ = [this] {
    GamesGRPCService::Environment environment;
    environment.connection = GamesGRPCService::connectionSpec(configuration());
    environment.gameClient = &service();
    environment.notifications = &center_;
    return std::make_unique<GamesGRPCService>(std::move(environment));
  }();
  std::unique_ptr<MarketGRPCService> market_ = [this] {
    MarketGRPCService::Environment environment;
    environment.connection = MarketGRPCService::connectionSpec(configuration(), settings_);
    // Passed as a function, so the market client asks for the session held at that moment instead
    // of keeping the one from its construction.
    environment.gameSession = [this] { return service().heldSession(); };
    environment.notifications = &center_;
    return std::make_unique<MarketGRPCService>(std::move(environment));
  }();

  // Scripts the Login reply first, as login sends its call at once. A failed ASSERT here leaves
  // only this helper, and the caller goes on.
  void signInAs(const QString& user, const std::string& token) {
    game::LoginResponse reply;
    reply.set_session_token(token);
    replyTo("Login", reply);
    ASSERT_TRUE(testing::valueOf(service().login(user, QStringLiteral("secret"))));
  }
};

TEST_F(LateRepliesTest, AReplyToTheAccountThatLeftActsOnNoOne) {
  game::OpenPackResponse grant;
  game::LevelRewardGrant* level = grant.add_level_rewards();
  level->set_level(7);
  level->set_coins(500);
  game::GetSbcSetsResponse sets;
  sets.add_sets()->set_id("a-set");
  const auto invalid =
      ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAUTHENTICATED, "invalid session");
  struct Case {
    const char* name;
    std::string method;
    ScriptedGrpcServer::Reply reply;
    std::function<QCoro::Task<void>()> send;
  };
  // Reduces tasks with different result types to Task<void>, so all cases fit one signature. It
  // also suits the failure cases, whose outcome is not examined.
  auto discarded = [](auto task) { return testing::discard(std::move(task)); };
  const std::vector<Case> cases = {
      {"game failure", testing::gameMethod("GetOwnedCards"), invalid,
       [&] { return discarded(service().getOwnedCards()); }},
      {"games failure", "/games.GamesService/ListH2HInvites", invalid,
       [&] { return discarded(games_->listH2HInvites()); }},
      {"market failure", "/market.MarketplaceService/ListMyListings", invalid,
       [&] { return discarded(market_->listMyListings(false, 10)); }},
      {"level-up grant", testing::gameMethod("OpenPack"),
       ScriptedGrpcServer::Reply::ok(grant.SerializeAsString()),
       [&] { return discarded(service().openPack("gold")); }},
      {"SBC sets", testing::gameMethod("GetSbcSets"),
       ScriptedGrpcServer::Reply::ok(sets.SerializeAsString()),
       [&] { return discarded(service().getSbcSets(true)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // From the second pass on, the other account is still signed in from the pass before.
    service().signOut();
    signInAs("ann@example.com", "tok-a");
    tls_.server.onUnary(c.method, [](const auto&) { return std::nullopt; });
    // Sends the call now, while the first account's token is the current one.
    testing::TaskWatcher<void> sent(c.send());
    // Without this wait the accounts could change before the call had reached the server, and the
    // reply would not be a late one.
    ASSERT_TRUE(tls_.server.waitForHeld(1));

    service().signOut();
    signInAs("bob@example.com", "tok-b");
    // Drops whatever the change of accounts itself posted, so the checks below see only what the
    // late reply causes.
    invalidations_.clear();
    grantPosts_.clear();
    tls_.server.releaseHeld(c.method, c.reply);
    ASSERT_TRUE(testing::eventually([&] { return sent.isFinished(); }));
    // A finished task only shows that the reply was returned; this gives follow-up work the chance
    // to show itself before its absence is checked.
    settle();

    // An "invalid session" verdict on tok-a must not end the session that holds tok-b.
    EXPECT_EQ(service().sessionToken(), "tok-b");
    EXPECT_EQ(SignedInAccount::name(settings_), "bob@example.com");
    EXPECT_TRUE(invalidations_.isEmpty());
    EXPECT_TRUE(grantPosts_.isEmpty());
    // Read without regard to age, so an entry cannot escape the check by counting as expired.
    EXPECT_FALSE(testing::valueOf(cache_.cachedSetsIgnoringAge()).has_value());
  }
}

}  // namespace
}  // namespace ostrel
