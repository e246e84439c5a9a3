#include <gtest/gtest.h>

#include <chrono>

#include "MarketWorldFixture.h"
#include "market/MyListingsViewModel.h"
#include "market/SoldListingsHistory.h"
#include "messages/market.pb.h"
#include "net/ConnectionSetup.h"
#include "players/PlayerLookup.h"
#include "testing/ServiceCall.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

const std::string kBuy = "/market.MarketplaceService/BuyListing";

// A seller and two buyers at once: both purchases are in flight when the market server stops
// (their replies are lost, the seller's feed drops), the server starts again, and both buyers
// send their request again. A trade that offers the listed card cannot complete meanwhile.
class MarketReliabilityTest : public MarketWorldFixture {
protected:
  std::shared_ptr<grpc::Channel> channelTo(const ScriptedGrpcServer& server) const {
    TransportTarget target;
    target.host = "localhost";
    target.port = server.port();
    target.authority = "localhost";
    target.systemTrustRootsPath = caPath_;
    return buildTlsTransport(target);
  }

  Ledger::Holdings holdingsOf(MarketPlayer& who) const {
    const auto user = game_.userForSession(who.gameClient->sessionToken()->toStdString());
    if (!user) return {};
    return game_.ledger().holdings(user->accountKey).value_or(Ledger::Holdings{});
  }

  QString accountOf(MarketPlayer& who) const {
    const auto user = game_.userForSession(who.gameClient->sessionToken()->toStdString());
    return user ? user->accountKey : QString();
  }
};

TEST_F(MarketReliabilityTest, EveryCopyAndCoinEndsInOnePlace) {
  MarketPlayer& ana = player(QStringLiteral("ana@example.com"));
  MarketPlayer& bob = player(QStringLiteral("bob@example.com"));
  MarketPlayer& carl = player(QStringLiteral("carl@example.com"));
  ASSERT_EQ(holdingsOf(ana).cards.at("100002"), 1) << "Ana's only copy";
  const std::string listingId =
      valueOf(ana.marketClient->createListing(QStringLiteral("100002"), 800, 3600)).listing_id();

  // Ana watches her listings; her screen keeps the sales it hears of.
  MyListingsServices services;
  services.market = ana.marketClient.get();
  services.getOwnedCards = [&ana] { return ana.gameClient->getOwnedCards(); };
  services.playerLookup = []() -> QCoro::Task<PlayerLookup> { co_return PlayerLookup{}; };
  services.clock = &clock_;
  services.settings = &ana.settings;
  MyListingsViewModel screen(std::move(services), {});
  screen.appear();
  ASSERT_TRUE(eventually([&] {
    return screen.activeListings().size() == 1 && marketServer_->openStreamCount() == 1;
  }));

  // Both purchases reach the server, which holds them; the world serves them through a second
  // server, in the order they arrived.
  ScriptedGrpcServer world(identity_);
  market_.serveOn(world);
  const auto worldChannel = channelTo(world);
  marketServer_->onUnary(kBuy, [](const auto&) { return std::nullopt; });
  TaskWatcher<market::MarketListing> bobBuys(
      bob.marketClient->buyListing(QString::fromStdString(listingId)));
  TaskWatcher<market::MarketListing> carlBuys(
      carl.marketClient->buyListing(QString::fromStdString(listingId)));
  ASSERT_TRUE(marketServer_->waitForHeld(2));
  std::vector<std::string> answers;
  for (const auto& call : marketServer_->received(kBuy)) {
    market::BuyListingRequest request;
    ASSERT_TRUE(request.ParseFromString(call.request));
    const auto reply = replyOfMethod<market::BuyListingResponse>(worldChannel, kBuy, request);
    answers.push_back(reply.ok() ? request.session().session_token() : std::string());
  }
  ASSERT_EQ(answers.size(), 2u);
  const std::string winnerToken = answers[0];
  ASSERT_FALSE(winnerToken.empty()) << "the first to arrive bought it";
  EXPECT_TRUE(answers[1].empty()) << "the second was refused";

  // A trade that offers the listed card cannot complete: the listing holds it.
  MarketPlayer& winner = winnerToken == bob.gameClient->sessionToken()->toStdString() ? bob : carl;
  MarketPlayer& loser = &winner == &bob ? carl : bob;
  const Ledger::Outcome trade =
      game_.applyTrade({"trade:offer-with-listed-card",
                        {{Ledger::Asset::card, "100002", 1, accountOf(ana), accountOf(loser)}}});
  EXPECT_FALSE(trade.ok());

  // The server stops mid-sale: both replies are lost and Ana's feed drops.
  restartMarketServer();
  ASSERT_TRUE(bobBuys.wait().error.has_value());
  ASSERT_TRUE(carlBuys.wait().error.has_value());

  // Both buyers send their request again.
  const auto winnerAgain =
      awaitTask(winner.marketClient->buyListing(QString::fromStdString(listingId)));
  ASSERT_TRUE(winnerAgain.value.has_value()) << "the buyer hears of the purchase it made";
  EXPECT_EQ(winnerAgain.value->status(), "SOLD");
  const auto loserAgain =
      awaitTask(loser.marketClient->buyListing(QString::fromStdString(listingId)));
  ASSERT_TRUE(loserAgain.error.has_value());
  EXPECT_EQ(loserAgain.error->message(), "listing already purchased");

  // Ana's feed comes back after its back-off and hears of the sale once.
  ASSERT_TRUE(eventually([&] { return sleepCount() >= 1; }));
  clock_.advance(feedWaits().back());
  ASSERT_TRUE(eventually([&] { return screen.localSoldListings().size() == 1; }));
  EXPECT_TRUE(screen.activeListings().empty());
  screen.disappear();
  processPostedEvents();
  SoldListingsHistory::waitForQueuedWork();
  EXPECT_EQ(valueOf(SoldListingsHistory(&ana.settings).load()).size(), 1u);

  // Each copy and coin is in one place, and the coins moved once.
  EXPECT_EQ(holdingsOf(ana).cards.count("100002"), 0u);
  EXPECT_EQ(holdingsOf(winner).cards.at("100002"), 2);
  EXPECT_EQ(holdingsOf(loser).cards.at("100002"), 1);
  EXPECT_EQ(holdingsOf(ana).coins, 1000 + 760);
  EXPECT_EQ(holdingsOf(winner).coins, 1000 - 800);
  EXPECT_EQ(holdingsOf(loser).coins, 1000);
  const auto accounts = game_.ledger().saved().accounts;
  for (const auto& [key, account] : accounts) {
    EXPECT_TRUE(account.holder.isEmpty()) << "a hold is left: " << key.toStdString();
  }
}

}  // namespace
}  // namespace ostrel::testing
