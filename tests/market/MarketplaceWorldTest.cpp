/*
 * Plays a sale between two signed-in users against local game and marketplace servers, then feeds
 * the same screen hostile replies. Seller and buyer each have a client carrying their own session;
 * the buyer's drives the marketplace model and the seller's the sale toasts. Coins and card copies
 * are read before and after, so the checks rest on differences and not on starting amounts.
 * Streams finish on another thread, so tests wait for a state before the next step, and teardown
 * has to follow a fixed order.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <memory>

#include "../testing/WorldsFixture.h"
#include "market/MarketKeys.h"
#include "market/MarketSaleToastCenter.h"
#include "market/MarketplaceViewModel.h"
#include "net/GRPCLoginService.h"
#include "net/GrpcCall.h"
#include "net/MarketGRPCService.h"
#include "net/SignedInAccount.h"
#include "platform/AppConfiguration.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/WindowWaits.h"
#include "testing/standalone/HostileReplies.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

const std::string kCard = "100001";

// A seller and a buyer on the local game and marketplace worlds: the buyer's marketplace screen
// and the seller's sale toasts, each through a marketplace client of its own user.
class MarketplaceWorldTest : public WorldsFixture {
protected:
  // Both sign-ins come first because each client is built around its user's token. The settings
  // are shared by the two clients and name the buyer, whose screen is the one under test.
  MarketplaceWorldTest() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    seller_ = signIn("sam@example.com");
    buyer_ = signIn("bea@example.com");
    sellerMarket_ = makeClient(seller_);
    buyerMarket_ = makeClient(buyer_);
    SignedInAccount::signIn(settings_, QStringLiteral("bea@example.com"));
  }
  ~MarketplaceWorldTest() override {
    // The model and the toasts hold plain pointers to the clients, so they go before them. Events
    // are run once while the clients still exist and once more for what their own end has posted.
    model_.reset();
    toasts_.reset();
    // The feeds' cancelled streams end on the network thread; their coroutines go with them.
    EXPECT_TRUE(waitUntil([] { return streamingCallsInFlight() == 0; }, 20s));
    processPostedEvents();
    sellerMarket_.reset();
    buyerMarket_.reset();
    processPostedEvents();
    QLocale::setDefault(QLocale::c());
  }

  // Builds a client for the local marketplace server that acts as the user of the given token.
  std::unique_ptr<MarketGRPCService> makeClient(const std::string& token) {
    const QJsonObject config{{"MarketServerHost", "localhost"},
                             {"MarketServerPort", marketServer_.port()},
                             {"TrustRootsFile", caPath_}};
    MarketGRPCService::Environment environment;
    environment.connection = MarketGRPCService::connectionSpec(
        AppConfiguration::fromJson(QJsonDocument(config).toJson()), settings_);
    const QString session = QString::fromStdString(token);
    // The counter is created once, with the lambda, so each session this client asks for is bound
    // to the same sign-in. The token is held as a copy, as the caller's string may not live as
    // long.
    environment.gameSession = [session, signIn = std::make_shared<quint64>(0)] {
      return HeldSession{session, SignInBinding(signIn, true)};
    };
    environment.notifications = &center_;
    return std::make_unique<MarketGRPCService>(std::move(environment));
  }

  // A card missing from the collection counts as 0, so "one more than before" also works for a
  // buyer who had none.
  qint64 copies(const std::string& token, const std::string& card) {
    const auto cards = ownedCards(token);
    const auto found = cards.find(card);
    return found == cards.end() ? 0 : found->second;
  }

  // Replaces the previous model, so a reference from an earlier call must not be used again. The
  // player lookup is empty, while owned cards are read afresh from the game world at each request.
  MarketplaceViewModel& makeMarketplace() {
    MarketplaceViewModel::Environment environment;
    environment.market = buyerMarket_.get();
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.cachedPlayerLookup = []() -> QCoro::Task<PlayerLookup> { co_return {}; };
    environment.loadPlayers = []() -> QCoro::Task<void> { co_return; };
    environment.getOwnedCards = [this]() -> QCoro::Task<std::vector<CardCount>> {
      std::vector<CardCount> owned;
      for (const auto& [card, count] : ownedCards(buyer_)) {
        owned.push_back({QString::fromStdString(card), count});
      }
      co_return owned;
    };
    MarketplaceViewModel::Callbacks callbacks;
    // Both callbacks write to one log, which lets a test check their order as well as their
    // number.
    callbacks.onCollectionNeedsRefresh = [this] { log_.append("collection"); };
    callbacks.onStatsNeedsRefresh = [this] { log_.append("stats"); };
    model_ = std::make_unique<MarketplaceViewModel>(std::move(environment), std::move(callbacks));
    return *model_;
  }

  // Comes before settings_, which builds its path from it.
  QTemporaryDir settingsDir_;
  Settings settings_{settingsDir_.path() + "/settings.ini"};
  NotificationCenter center_;
  std::string seller_;
  std::string buyer_;
  std::unique_ptr<MarketGRPCService> sellerMarket_;
  std::unique_ptr<MarketGRPCService> buyerMarket_;
  std::unique_ptr<MarketplaceViewModel> model_;
  std::unique_ptr<MarketSaleToastCenter> toasts_;
  QStringList log_;
};

TEST_F(MarketplaceWorldTest, TheBuyerSeesANewListingBuysItAndTheSellerIsToldOnce) {
  MarketplaceViewModel& market = makeMarketplace();
  // The stream is started and the empty market loaded before anything is listed, so the listing
  // must reach the open screen later, through the feed.
  market.startStream();
  ASSERT_TRUE(waitUntil([&] { return !market.isLoading() && market.bodyState() == "empty"; }, 20s));

  toasts_ = std::make_unique<MarketSaleToastCenter>(MarketSaleToastCenter::Environment{
      .market = sellerMarket_.get(),
      .clock = &clock_,
      .cachedPlayerLookup = []() -> QCoro::Task<PlayerLookup> { co_return {}; }});
  toasts_->start();
  // The sale has to come after the toasts have their first snapshot, or it could be taken for
  // something already there at the start.
  ASSERT_TRUE(waitUntil([&] { return toasts_->hasSeededSnapshot(); }, 20s));

  const qint64 sellerCopies = copies(seller_, kCard);
  const qint64 buyerCopies = copies(buyer_, kCard);
  const qint64 sellerCoins = coins(seller_);
  const qint64 buyerCoins = coins(buyer_);
  const market::MarketListing listed = valueOf(sellerMarket_->createListing(
      QString::fromStdString(kCard), 1000, MarketWorld::kAllowedDurations[0]));
  ASSERT_FALSE(listed.listing_id().empty());
  EXPECT_EQ(copies(seller_, kCard), sellerCopies - 1) << "the listing holds the copy";

  // The feed brings the new listing to the open screen.
  ASSERT_TRUE(waitUntil([&] { return market.listings().size() == 1; }, 20s));
  // Read through the property, as QML does. On an empty list value(0) gives an empty map, so the
  // checks below fail without a crash.
  const QVariantMap row = market.property("pagedListings").toList().value(0).toMap();
  EXPECT_EQ(row.value("priceText"), "1,000");
  EXPECT_EQ(row.value("sellerName"), "Manager") << "the seller's e-mail is never shown";

  const QString id = QString::fromStdString(listed.listing_id());
  ASSERT_TRUE(awaitTask(market.buy(id)).succeeded());
  EXPECT_FALSE(market.hasError()) << market.alertMessage().toStdString();
  // Checked before the second purchase, because the log is never cleared and a further refresh
  // would add to it.
  EXPECT_EQ(log_, (QStringList{"collection", "stats"}));
  EXPECT_TRUE(market.isPurchasedOverlayShown());
  EXPECT_TRUE(market.listings().empty()) << "the reload after the purchase";
  // The buyer pays the full 1000; the 5 % tax, 50, comes off the seller's side, leaving 950.
  EXPECT_EQ(coins(buyer_), buyerCoins - 1000);
  EXPECT_EQ(coins(seller_), sellerCoins + 950) << "5 % tax";
  EXPECT_EQ(copies(buyer_, kCard), buyerCopies + 1);
  EXPECT_EQ(copies(seller_, kCard), sellerCopies - 1);

  // The same buyer's purchase sent again (as after a lost reply) gets the first answer: nothing
  // moves twice.
  ASSERT_TRUE(awaitTask(market.buy(id)).succeeded());
  EXPECT_FALSE(market.hasError()) << market.alertMessage().toStdString();
  EXPECT_EQ(coins(buyer_), buyerCoins - 1000) << "coins move once";
  EXPECT_EQ(copies(buyer_, kCard), buyerCopies + 1);

  // The seller's banner: one sale, the net coins.
  ASSERT_TRUE(waitUntil([&] { return toasts_->currentToast().has_value(); }, 20s));
  EXPECT_EQ(toasts_->currentToast()->totalSoldCount, 1);
  EXPECT_EQ(toasts_->currentToast()->totalNetCoins, 950);
  EXPECT_EQ(toasts_->property("currentToast").toMap().value("title"), "Player Sold");
  // Moves the virtual clock, so the toast runs out without a real wait. A second toast for the
  // same sale would now be showing or still be in the queue.
  clock_.advance(4s);
  processPostedEvents();
  EXPECT_FALSE(toasts_->currentToast()) << "one toast for one sale";
  EXPECT_TRUE(toasts_->queue().empty());
}

// The first load and the feed as a hostile server sends them, one family at a time: the screen
// loads, keeps no more listings than it asked for, and offers none it cannot read.
TEST_F(MarketplaceWorldTest, AHostileMarketStillLoadsWithinItsLimit) {
  // One genuine listing is put on the market first; it is the single listing that three of the
  // cases count.
  ASSERT_FALSE(valueOf(sellerMarket_->createListing(QString::fromStdString(kCard), 1000,
                                                    MarketWorld::kAllowedDurations[0]))
                   .listing_id()
                   .empty());
  // `listings` is the count the model must hold and `offered` whether its first row can be bought.
  // An unreadable listing still counts: the markup case expects 1 listing and no offer.
  struct Case {
    HostileFamily family;
    int listings;
    bool offered;
  };
  const Case cases[] = {
      {HostileFamily::hugeNumbers, 1, true},
      {HostileFamily::hugeLists, kMarketplaceListingsLimit, true},
      {HostileFamily::markup, 1, false},        // its status is no status the app knows
      {HostileFamily::malformedIds, 1, false},  // its id is empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.family));
    // The world's own answers are put back before the next family is laid over them, so the cases
    // do not mix.
    market_.serveOn(marketServer_);
    serveHostile(marketServer_, {.family = c.family});
    MarketplaceViewModel& market = makeMarketplace();
    market.startStream();
    ASSERT_TRUE(waitUntil([&] { return !market.isLoading(); }, 20s));
    // Waits for the feed as well as the first load, since both carry hostile data. Exactly one
    // stream is expected because no toasts are started in this test.
    ASSERT_TRUE(waitUntil([&] { return marketServer_.openStreamCount() == 1; }, 20s));
    processPostedEvents();
    EXPECT_FALSE(market.hasError());
    EXPECT_EQ(market.listingCount(), c.listings);
    const QVariantMap first = market.property("pagedListings").toList().value(0).toMap();
    EXPECT_EQ(first.value("canBuy").toBool(), c.offered);
    // Ends this case's feed and waits until it is really gone; a leftover stream would upset the
    // next case's count of one.
    model_.reset();
    ASSERT_TRUE(waitUntil([] { return streamingCallsInFlight() == 0; }, 20s));
  }
}

}  // namespace
}  // namespace ostrel::testing
