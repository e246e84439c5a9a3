/*
 * Tests how sold listings in a stream of market messages become toasts shown one at a time. Short
 * sale descriptions are built into listings and messages, and a fixture ties the centre to a
 * scripted server and a virtual clock. The first history after a start is only remembered, so a
 * test seeds that baseline before a new sale can raise a toast. Network steps are awaited for up
 * to 20 s of real time, while display times and retry waits pass only when a test advances the
 * clock.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QSignalSpy>
#include <chrono>
#include <memory>

#include "market/MarketListingFixtures.h"
#include "market/MarketSaleToastCenter.h"
#include "market/MarketSaleToastRules.h"
#include "market/ScriptedMarketServer.h"
#include "net/MarketClientKeys.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "players/PlayerLookup.h"
#include "support/AwaitTask.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;
using Step = ScriptedMarketServer::StreamStep;

// With only an id given this is a finished sale: both the status and the non-zero soldAt mark it
// sold. Designated initializers must name fields in the order declared here, so moving a field
// breaks the calls below.
struct Sale {
  std::string id;
  std::int64_t soldAt = 1;
  std::int32_t net = 95;
  std::string status = "SOLD";
  std::string cardId = "card";
  std::int64_t createdAt = 0;
};

market::MarketListing saleOf(const Sale& sale) {
  // The price follows from the net so that the amounts agree: net 95 and tax 5 give 100, and net
  // -5 gives 0, a sale without a price.
  market::MarketListing listing = makeListing({.id = sale.id,
                                               .cardId = sale.cardId,
                                               .price = sale.net + 5,
                                               .createdAt = sale.createdAt,
                                               .status = sale.status,
                                               .soldAt = sale.soldAt});
  listing.set_seller_net(sale.net);
  listing.set_tax_amount(5);
  return listing;
}

std::vector<market::MarketListing> historyOf(std::initializer_list<Sale> sales) {
  std::vector<market::MarketListing> history;
  for (const Sale& sale : sales) history.push_back(saleOf(sale));
  return history;
}

market::ListMyListingsResponse messageOf(std::initializer_list<Sale> sales,
                                         std::initializer_list<Sale> active = {}) {
  market::ListMyListingsResponse message;
  for (const Sale& sale : sales) *message.add_history() = saleOf(sale);
  for (const Sale& sale : active) *message.add_active() = saleOf(sale);
  return message;
}

PlayerLookup lookupOf(
    std::initializer_list<std::pair<std::string, std::optional<std::string>>> names) {
  std::vector<PlayerRecord> records;
  for (const auto& [id, name] : names) {
    PlayerRecord record;
    record.id = id;
    record.name = name;
    records.push_back(record);
  }
  return buildPlayerLookup(PlayerList(std::move(records)));
}

class MarketSaleToastCenterTest : public ::testing::Test {
protected:
  MarketSaleToastCenterTest() {
    // The expected texts such as 1,235,574 need the grouping commas of US English, whatever the
    // machine's own locale is.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  ~MarketSaleToastCenterTest() override {
    // The centre is given plain pointers to the clock and the market client, so it goes first;
    // events still posted are then run while those members exist.
    center_.reset();
    processPostedEvents();
    QLocale::setDefault(QLocale::c());
  }

  MarketSaleToastCenter& makeCenter(PlayerLookup lookup = {}) {
    MarketSaleToastCenter::Environment environment;
    environment.market = &market_.client();
    environment.clock = &clock_;
    // The coroutine reads lookup from the closure, not from a copy in its own frame, so the
    // closure must outlive any task it has started.
    environment.cachedPlayerLookup = [lookup]() -> QCoro::Task<PlayerLookup> { co_return lookup; };
    environment.makeId = [this] { return QStringLiteral("toast-%1").arg(++ids_); };
    center_ = std::make_unique<MarketSaleToastCenter>(std::move(environment));
    return *center_;
  }
  // Starts the centre and waits for its stream; the first message is then written.
  void startWithBaseline(MarketSaleToastCenter& center,
                         const market::ListMyListingsResponse& baseline, std::size_t held = 1) {
    center.start();
    // A message needs an open stream, so the subscription is awaited first. A failed ASSERT
    // returns from this helper only, not from the calling test.
    ASSERT_TRUE(waitUntil([&] { return market_.heldStreams() == held; }, 20s));
    market_.write(baseline);
    // The baseline raises no toast and so gives no toast signal to wait for; the seeded flag shows
    // that it has been taken in.
    ASSERT_TRUE(waitUntil([&] { return center.hasSeededSnapshot(); }, 20s));
  }
  void writeAndWaitForToast(MarketSaleToastCenter& center,
                            const market::ListMyListingsResponse& message) {
    QSignalSpy toast(&center, &MarketSaleToastCenter::currentToastChanged);
    market_.write(message);
    ASSERT_TRUE(waitUntil([&] { return toast.count() >= 1; }, 20s));
  }

  ConsoleCapture console_;
  VirtualClock clock_;
  ScriptedMarketServer market_{MarketMethod::subscribeMyListings};
  int ids_ = 0;
  std::unique_ptr<MarketSaleToastCenter> center_;
};

TEST_F(MarketSaleToastCenterTest, TheFirstMessageIsTheBaselineAndLaterSalesBecomeOneToastEach) {
  MarketSaleToastCenter& center = makeCenter(lookupOf({{"100", "  Mar Tesso "}, {"200", "  "}}));
  startWithBaseline(center, messageOf({{"s1"}, {"s2"}, {"s3"}, {"s4"}, {"s5"}}));
  EXPECT_FALSE(center.currentToast());
  EXPECT_EQ(center.knownSoldListingIDs().size(), 5u);

  // The same five and one more: one toast for one sale. The active list is never looked at.
  QSignalSpy visible(&center, &MarketSaleToastCenter::isVisibleChanged);
  writeAndWaitForToast(
      center,
      messageOf(
          {{"s1"}, {"s2"}, {"s3"}, {"s4"}, {"s5"}, {.id = "s6", .net = 300, .cardId = "id100"}},
          {{.id = "a1", .status = "SOLD"}}));
  ASSERT_TRUE(center.currentToast());
  EXPECT_EQ(center.currentToast()->totalSoldCount, 1);
  EXPECT_EQ(center.currentToast()->totalNetCoins, 300);
  ASSERT_EQ(center.currentToast()->items.size(), 1u);
  EXPECT_EQ(center.currentToast()->items[0].playerName, "Mar Tesso");
  EXPECT_TRUE(center.property("isVisible").toBool());
  EXPECT_EQ(visible.count(), 1);
  const QVariantMap shown = center.property("currentToast").toMap();
  EXPECT_EQ(shown.value("title"), "Player Sold");
  EXPECT_EQ(shown.value("totalNetText"), "300");

  // Four new sales at once, shown after the first: one payload, all four counted, the three
  // newest (by the later of sold and created) as items; names fall back to the card id.
  market_.write(messageOf(
      {{"s1"},
       {"s6"},
       {.id = "n1", .soldAt = 10, .net = 1000, .cardId = "200"},
       {.id = "n2", .soldAt = 0, .net = -5, .status = " sold ", .cardId = "9", .createdAt = 40},
       {.id = "n3", .soldAt = 30, .net = 1234567, .cardId = "300"},
       {.id = "n4", .soldAt = 20, .net = 7},
       {.id = "u1", .soldAt = 0, .status = "unsold"}}));
  // The first toast is still on show, so the batch changes the queue and not the current toast;
  // waiting for currentToastChanged here would time out.
  ASSERT_TRUE(waitUntil([&] { return center.queue().size() == 1; }, 20s));
  const MarketSaleToastPayload& batch = center.queue().front();
  EXPECT_EQ(batch.totalSoldCount, 4);
  // The net of -5 adds 0 and takes nothing away: the sum is 1,235,574, not 1,235,569.
  EXPECT_EQ(batch.totalNetCoins, 1000 + 0 + 1234567 + 7);
  ASSERT_EQ(batch.items.size(), 3u);
  // The sort keys are n2 = 40 (created, as soldAt is 0), n3 = 30, n4 = 20 and n1 = 10, so n1 drops
  // out of the items though it still counts in both totals.
  EXPECT_EQ(batch.items[0].listingID, "n2");
  EXPECT_EQ(batch.items[0].netCoins, -5) << "no price: drawn as none, not as 0";
  EXPECT_EQ(batch.items[0].playerName, "9");
  EXPECT_EQ(batch.items[1].listingID, "n3");
  EXPECT_EQ(batch.items[2].listingID, "n4");
  EXPECT_FALSE(center.knownSoldListingIDs().contains("u1")) << "unsold is not sold";

  // Shown 3.5 s, leaving 0.25 s, then the next one.
  clock_.advance(3500ms);
  // Hiding and clearing are two steps: after 3.5 s the banner is hidden, yet its payload stays
  // current for the 0.25 s of leaving.
  EXPECT_FALSE(center.isVisible());
  EXPECT_EQ(center.currentToast()->id, "toast-1");
  clock_.advance(250ms);
  ASSERT_TRUE(center.currentToast());
  EXPECT_EQ(center.currentToast()->id, "toast-2");
  EXPECT_TRUE(center.isVisible());
  const QVariantMap second = center.property("currentToast").toMap();
  EXPECT_EQ(second.value("title"), "4 Players Sold");
  EXPECT_EQ(second.value("totalNetText"), "1,235,574");
  const QVariantList rows = second.value("items").toList();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[1].toMap().value("netText"), "Net 1,234,567");
  EXPECT_EQ(rows[1].toMap().value("taxText"), "Tax 5");
  clock_.advance(3750ms);
  EXPECT_FALSE(center.currentToast());
  EXPECT_FALSE(center.isVisible());
}

TEST_F(MarketSaleToastCenterTest, TheQueueKeepsTheNewestTwentyWaiting) {
  MarketSaleToastCenter& center = makeCenter();
  // An empty history seeds too. Were it ignored, sale-0 would become the baseline and never be
  // shown.
  center.handleHistorySnapshot({});  // the baseline
  for (int i = 0; i < 25; ++i) {
    center.handleHistorySnapshot(historyOf({{.id = "sale-" + std::to_string(i)}}));
  }
  ASSERT_TRUE(center.currentToast());
  EXPECT_EQ(center.currentToast()->items[0].listingID, "sale-0");
  // sale-0 goes straight on show and 24 are left to wait. Each one past twenty pushes out the
  // oldest waiting, so sale-1 to sale-4 are lost and the queue runs from sale-5 to sale-24.
  ASSERT_EQ(center.queue().size(), 20u);
  EXPECT_EQ(center.queue().front().items[0].listingID, "sale-5");
  EXPECT_EQ(center.queue().back().items[0].listingID, "sale-24");

  // Each is shown 3.75 s after the one before it.
  clock_.advance(3750ms);
  EXPECT_EQ(center.currentToast()->items[0].listingID, "sale-5");
  clock_.advance(3749ms);
  EXPECT_EQ(center.currentToast()->items[0].listingID, "sale-5");
  clock_.advance(1ms);
  EXPECT_EQ(center.currentToast()->items[0].listingID, "sale-6");
}

TEST_F(MarketSaleToastCenterTest, StopClearsTheBannerAtOnceAndAStartSeedsAnewBaseline) {
  MarketSaleToastCenter& center = makeCenter();
  startWithBaseline(center, messageOf({}));
  writeAndWaitForToast(center, messageOf({{"s1"}}));
  ASSERT_TRUE(center.isVisible());
  center.handleHistorySnapshot(historyOf({{"s1"}, {"s2"}}));
  EXPECT_EQ(center.queue().size(), 1u);

  center.stop();
  EXPECT_FALSE(center.isRunning());
  EXPECT_FALSE(center.isVisible());
  EXPECT_FALSE(center.currentToast());
  EXPECT_TRUE(center.queue().empty());
  EXPECT_TRUE(center.knownSoldListingIDs().empty());
  clock_.advance(10s);
  EXPECT_FALSE(center.currentToast()) << "the stopped timer shows nothing";

  // A message of the stopped stream, still on its way, must not become the new baseline: each
  // start is a generation of its own.
  center.start();
  // Index 0 is the stream of the first start. Had old-1 been taken as the baseline, s1 to s3 would
  // count as new sales and raise a toast, and old-1 would be among the known ids below.
  market_.writeTo(0, messageOf({{"old-1"}}));
  ASSERT_TRUE(waitUntil([&] { return market_.heldStreams() == 2; }, 20s));
  market_.write(messageOf({{"s1"}, {"s2"}, {"s3"}}));
  ASSERT_TRUE(waitUntil([&] { return center.hasSeededSnapshot(); }, 20s));
  processPostedEvents();
  EXPECT_FALSE(center.currentToast()) << "sales before the start are never announced";
  EXPECT_EQ(center.knownSoldListingIDs(), (std::unordered_set<std::string>{"s1", "s2", "s3"}));
  writeAndWaitForToast(center, messageOf({{"s1"}, {"s2"}, {"s3"}, {"s4"}}));
  EXPECT_EQ(center.currentToast()->items[0].listingID, "s4");

  // A second start while running changes nothing.
  center.start();
  EXPECT_TRUE(center.isVisible());
  EXPECT_EQ(market_.subscriptions(), 2);
}

// The place in the table counts ended streams of either kind, but only a failure waits. Fail, end,
// fail gives 2 s, then no wait, then 8 s for the third end; three clean ends and a failure go
// straight to the fourth entry, 16 s.
TEST_F(MarketSaleToastCenterTest, BackOffTablesCountCleanEndsAndStopEndsTheWaits) {
  struct Case {
    const char* what;
    std::initializer_list<Step> plan;
    std::vector<std::chrono::nanoseconds> sleeps;
  };
  const Case cases[] = {
      {"failures only",
       {Step::fail, Step::fail, Step::fail, Step::fail, Step::fail},
       {2s, 4s, 8s, 16s, 16s}},
      {"three clean ends, then a failure", {Step::end, Step::end, Step::end, Step::fail}, {16s}},
      {"a clean end between failures", {Step::fail, Step::end, Step::fail}, {2s, 8s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedMarketServer market(MarketMethod::subscribeMyListings);
    market.planStreams(c.plan);
    VirtualClock clock;
    MarketSaleToastCenter center(
        {.market = &market.client(),
         .clock = &clock,
         .cachedPlayerLookup = []() -> QCoro::Task<PlayerLookup> { co_return {}; }});
    center.start();
    for (std::size_t i = 0; i < c.sleeps.size(); ++i) {
      ASSERT_TRUE(waitUntil([&] { return clock.sleeperCount() == 1; }, 20s));
      ASSERT_EQ(clock.requestedSleeps().size(), i + 1);
      EXPECT_EQ(clock.requestedSleeps()[i], c.sleeps[i]) << "wait " << i;
      // The last wait is left running, so that stop below has a wait to cut short and the
      // subscription count stays at the length of the plan.
      if (i + 1 < c.sleeps.size()) clock.advance(c.sleeps[i]);
    }
    EXPECT_EQ(market.subscriptions(), static_cast<int>(c.plan.size()));
    center.stop();
    ASSERT_TRUE(waitUntil([&] { return clock.sleeperCount() == 0; }, 20s));
    // This is longer than the longest wait of 16 s, so a retry that outlived stop would subscribe
    // now and raise the count.
    clock.advance(60s);
    processPostedEvents();
    EXPECT_EQ(market.subscriptions(), static_cast<int>(c.plan.size()));
  }
}

TEST_F(MarketSaleToastCenterTest, AMissingSessionIsRetriedWithTheSameWaits) {
  market_.setToken(std::nullopt);
  MarketSaleToastCenter& center = makeCenter();
  center.start();
  ASSERT_TRUE(waitUntil([&] { return clock_.sleeperCount() == 1; }, 20s));
  // A missing token counts as the first failure, so the wait is the table's 2 s although no
  // subscription was made.
  EXPECT_EQ(clock_.requestedSleeps().back(), 2s);
  EXPECT_EQ(market_.subscriptions(), 0) << "nothing is sent without a session";
  market_.setToken(QStringLiteral("game-token"));
  clock_.advance(2s);
  ASSERT_TRUE(waitUntil([&] { return market_.heldStreams() == 1; }, 20s));
}

TEST(MarketSaleToastRules, TitlesAndTheSoldTest) {
  EXPECT_EQ(saleToastTitle(1), "Player Sold");
  EXPECT_EQ(saleToastTitle(2), "2 Players Sold");
  EXPECT_EQ(saleToastTitle(1234), "1234 Players Sold");
  // A listing is sold when its status, trimmed and in either case, is exactly sold, or when its
  // soldAt is set. So b passes by status, c by soldAt 5 in spite of cancelled, and unsold fails
  // because the whole word must match.
  const std::vector<market::MarketListing> sold =
      soldListingsOf(historyOf({{.id = "a", .soldAt = 0, .status = "unsold"},
                                {.id = "b", .soldAt = 0, .status = " SOLD \n"},
                                {.id = "c", .soldAt = 5, .status = "cancelled"},
                                {.id = "d", .soldAt = 0, .status = "active"}}));
  std::vector<std::string> ids;
  for (const auto& listing : sold) ids.push_back(listing.listing_id());
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "c"}));
}

}  // namespace
}  // namespace ostrel::testing
