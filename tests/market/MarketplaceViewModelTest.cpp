/*
 * Checks a marketplace screen model against a scripted gRPC server, with time held on a virtual
 * clock, so that back-off waits, retries and deadlines pass in steps the tests choose. A fixture
 * supplies the model with its server, settings, owned cards, player lookup and image loader, and
 * records its callbacks in a log. Tests first script the replies, then build the model, start a
 * load, the feed or a purchase, and wait for a signal or a counter before they read the model's
 * properties. Replies come over a real event loop, so waits pair a condition with a time limit,
 * and events are drained before a test asserts that nothing more happened.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <limits>
#include <memory>

#include "market/MarketKeys.h"
#include "market/MarketListingFixtures.h"
#include "market/MarketplaceViewModel.h"
#include "market/ScriptedMarketServer.h"
#include "net/CallDeadline.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/MarketClientKeys.h"
#include "net/SignedInAccount.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;
using Step = ScriptedMarketServer::StreamStep;

// Keeps the order of the specs and does not merge repeated ids, so a test can send the same
// listing twice in one message and see which one counts.
market::ListMarketListingsResponse listingsReply(const std::vector<ListingSpec>& specs) {
  market::ListMarketListingsResponse reply;
  for (const ListingSpec& spec : specs) *reply.add_listings() = makeListing(spec);
  return reply;
}

// Gives the ids in the model's own order, so comparing the result checks sorting as well as
// membership.
std::vector<std::string> idsOf(const std::vector<market::MarketListing>& listings) {
  std::vector<std::string> ids;
  for (const market::MarketListing& listing : listings) ids.push_back(listing.listing_id());
  return ids;
}

// The marketplace screen's model in front of a scripted marketplace server, with the virtual
// clock, settings of its own, no player list and no images.
class MarketplaceViewModelTest : public ::testing::Test {
protected:
  // The US English locale fixes how numbers are written, such as "1,234,567". The empty list reply
  // is the default for tests that script none, and any later reply() for the same method replaces
  // it. The signed-in account decides which listings count as the player's own.
  MarketplaceViewModelTest() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    market_.reply(MarketMethod::listMarketListings, listingsReply({}));
    SignedInAccount::signIn(settings_, QStringLiteral("ana@example.com"));
  }
  // The model goes first, while the clock, server and settings it points to still exist. Stopping
  // the image waits then lets their coroutines end, and the locale is put back for the tests that
  // follow in the same process.
  ~MarketplaceViewModelTest() override {
    model_.reset();
    // The image loads that never answered end, so that nothing of them outlives the test.
    facesStop_.request_stop();
    // Runs what the model's end and the stop request posted. The environment's functions capture
    // the fixture, so they have to finish before its members are destroyed.
    processPostedEvents();
    QLocale::setDefault(QLocale::c());
  }

  // Builds the model on the fixture's members, which the functions reach through `this` when they
  // are called. A test can therefore change owned_, ownedFail_ or the image flag after this call
  // and still affect the next request. The fixture owns the model: the reference is valid until
  // model_ is reset or this is called again.
  MarketplaceViewModel& makeModel() {
    MarketplaceViewModel::Environment environment;
    environment.market = &market_.client();
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.cachedPlayerLookup = [this]() -> QCoro::Task<PlayerLookup> { co_return lookup_; };
    environment.loadPlayers = []() -> QCoro::Task<void> { co_return; };
    // The call is counted before it fails or waits, so ownedCalls_ counts requests made and not
    // answers received. A test that needs the answer has to wait for something further.
    environment.getOwnedCards = [this]() -> QCoro::Task<std::vector<CardCount>> {
      ++ownedCalls_;
      if (ownedFail_) throw AppError(QStringLiteral("Game"), 14, QStringLiteral("unreachable"));
      std::vector<CardCount> owned = owned_;  // a copy, so that the member stays for the next call
      // The exchange uses the delay up, so one call is late and the next answers at once. The copy
      // above is taken before the wait, so a late answer carries the cards as they were when it
      // was asked.
      if (const auto delay = std::exchange(nextOwnedDelay_, std::nullopt)) {
        co_await clock_.sleep(*delay);
      }
      co_return owned;
    };
    // No path returns a picture: the load throws at once, or waits first when facesNeverAnswer_ is
    // set. Tests that use it therefore see the model without images.
    environment.loadPlayerFace = [this](QString, QStringList) -> QCoro::Task<QByteArray> {
      ++faceLoads_;
      // An image server whose name lookups fail: the answer is not in sight.
      if (facesNeverAnswer_) {
        // A year on the virtual clock is further than the tests advance, so the stop token is what
        // ends this wait.
        co_await clock_.sleep(std::chrono::hours(24 * 365), facesStop_.get_token());
      }
      throw AppError(QStringLiteral("Images"), 0, QStringLiteral("Player faces hidden"));
    };
    MarketplaceViewModel::Callbacks callbacks;
    callbacks.onClose = [this] { log_.append("close"); };
    callbacks.onCollectionNeedsRefresh = [this] { log_.append("collection"); };
    // The entry carries the number of list calls so far, which puts the callback in order with the
    // reload: after one load, "stats:1" means it ran before the second list call, and "stats:2"
    // would mean after it.
    callbacks.onStatsNeedsRefresh = [this] {
      log_.append("stats:" + QString::number(market_.calls(MarketMethod::listMarketListings)));
    };
    model_ = std::make_unique<MarketplaceViewModel>(std::move(environment), std::move(callbacks));
    return *model_;
  }

  // Starts the feed and waits until its subscription is open and held.
  void startHeld(MarketplaceViewModel& model, std::size_t held = 1) {
    model.startStream();
    // A failed ASSERT in a helper returns from the helper and not from the test. A caller that
    // must not go on wraps this in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(waitUntil([&] { return market_.heldStreams() == held; }, 20s));
  }
  // The spy exists before the message is written, so a quick answer is not missed. The model has
  // to signal for each message and not just for a changed list: a message that removes an unknown
  // listing also goes through here and would otherwise time out.
  void writeAndWait(MarketplaceViewModel& model, const std::vector<ListingSpec>& specs) {
    QSignalSpy changed(&model, &MarketplaceViewModel::listingsChanged);
    market_.write(listingsReply(specs));
    ASSERT_TRUE(waitUntil([&] { return changed.count() >= 1; }, 20s));
  }
  // Asks for exactly one sleeper. It suits tests where a single wait is expected: a second one,
  // such as the one-second tick of the times left, would keep this from coming true.
  bool waitForSleeper() {
    return waitUntil([&] { return clock_.sleeperCount() == 1; }, 20s);
  }
  // Looks at the rows of the current page. "no row" keeps a listing that is missing apart from one
  // that is there and reads "Not owned".
  QString ownedText(MarketplaceViewModel& model, const QString& listingID) {
    for (const QVariant& row : model.property("pagedListings").toList()) {
      if (row.toMap().value("listingID") == listingID) {
        return row.toMap().value("ownedText").toString();
      }
    }
    return QStringLiteral("no row");
  }

  ConsoleCapture console_;
  VirtualClock clock_;
  // Declared before settings_, whose initialiser reads the directory's path; members are built in
  // the order of declaration.
  QTemporaryDir dir_;
  Settings settings_{dir_.path() + "/settings.ini"};
  // The method named here is the one served as a stream. Planned steps answer its subscriptions in
  // order, and once the plan is used up a subscription is held open.
  ScriptedMarketServer market_{MarketMethod::subscribeMarketListings};
  // What the next owned-cards call answers. Card ids may be written in more than one way here,
  // since the model reduces them to keys itself.
  std::vector<CardCount> owned_;
  PlayerLookup lookup_;
  // Counts image requests when they start, so one that never answers is counted too.
  int faceLoads_ = 0;
  bool facesNeverAnswer_ = false;
  // One stop source serves every image wait of the fixture, and the destructor triggers it. It is
  // not renewed, so a stop holds for the rest of the test.
  std::stop_source facesStop_;
  int ownedCalls_ = 0;
  bool ownedFail_ = false;
  // The next owned-cards call answers after this long on the virtual clock.
  std::optional<std::chrono::nanoseconds> nextOwnedDelay_;
  // Callbacks in the order they came, so that comparing the whole list checks order and repeats
  // together.
  QStringList log_;
  std::unique_ptr<MarketplaceViewModel> model_;
};

TEST_F(MarketplaceViewModelTest, FirstLoadThenSnapshotsAndMergedUpdatesInArrivalOrder) {
  market_.reply(MarketMethod::listMarketListings,
                listingsReply({{.id = "old", .cardId = "9", .createdAt = 1}}));
  MarketplaceViewModel& model = makeModel();
  QSignalSpy state(&model, &MarketplaceViewModel::stateChanged);
  startHeld(model);
  // The spy was made before the feed started, so the change to loading is among the signals it
  // counted.
  EXPECT_GE(state.count(), 2);  // loading, then the list
  EXPECT_EQ(idsOf(model.listings()), std::vector<std::string>{"old"});
  EXPECT_EQ(model.property("bodyState").toString(), "list");

  // The first message of a subscription replaces everything, whatever the statuses say.
  writeAndWait(model, {{.id = "a", .cardId = "1", .createdAt = 10, .status = "SOLD"},
                       {.id = "b", .cardId = "2", .price = 1, .createdAt = 30},
                       {.id = "b", .cardId = "2", .price = 2, .createdAt = 30}});
  // "a" stays although its status is SOLD, because a snapshot is taken whole. Created times 30 and
  // 10 put "b" first, and the two entries for "b" become one.
  EXPECT_EQ(idsOf(model.listings()), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(model.listings()[0].buy_now_price(), 2) << "a repeated id: the later one";

  // Updates: active ones are added or replace, the others remove (unknown ids are ignored);
  // the later of two for one id decides; the list stays newest first.
  writeAndWait(model, {{.id = "c", .cardId = "3", .createdAt = 20, .status = " active\n"},
                       {.id = "a", .cardId = "1", .status = "sold"},
                       {.id = "zzz", .cardId = "4", .status = "cancelled"},
                       {.id = "b", .cardId = "2", .price = 777, .createdAt = 30},
                       {.id = "d", .cardId = "5", .createdAt = 40},
                       {.id = "d", .cardId = "5", .createdAt = 40, .status = "EXPIRED"}});
  // Traced from {b, a}: "c" is added, since " active\n" is trimmed and compared without case; "a"
  // is removed; "zzz" was never there; "b" is replaced with price 777; "d" is added and then
  // removed by its later entry. Created times 30 and 20 leave b, c.
  EXPECT_EQ(idsOf(model.listings()), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(model.listings()[0].buy_now_price(), 777);

  // A clean end subscribes again at once; its first message is a snapshot again.
  market_.finishHeld();
  // The count includes the stream that was just finished, so 2 means that one more has been opened
  // and not that two are open.
  ASSERT_TRUE(waitUntil([&] { return market_.heldStreams() == 2; }, 20s));
  const auto& sleeps = clock_.requestedSleeps();
  EXPECT_EQ(std::count_if(sleeps.begin(), sleeps.end(), [](auto wait) { return wait != 1s; }), 0)
      << "no back-off wait, only the times left's second";
  // An empty message tells the two kinds apart: as an update it would change nothing, and as a
  // snapshot it clears "b" and "c".
  writeAndWait(model, {});
  EXPECT_TRUE(model.listings().empty());
  EXPECT_EQ(model.property("bodyState").toString(), "empty");
  EXPECT_EQ(model.property("emptyText").toString(), MarketScreenText::noActiveListings);
}

// Nothing a player reads waits for a picture: with face images that never come, the feed opens
// after the first load and its first message shows at once, with the card's name.
TEST_F(MarketplaceViewModelTest, TheFeedOpensAndShowsItsMessagesWhileImagesNeverCome) {
  PlayerRecord record;
  record.id = "7";
  record.name = "Keeper";
  record.color = "gold";
  lookup_ = buildPlayerLookup(PlayerList({record}));
  // Set before the feed starts, because the image loader reads the flag at the moment a load asks
  // for a picture.
  facesNeverAnswer_ = true;
  market_.reply(MarketMethod::listMarketListings,
                listingsReply({{.id = "old", .cardId = "7", .createdAt = 1}}));
  MarketplaceViewModel& model = makeModel();
  // Opening the subscription is itself the check: if the first load waited for its picture, no
  // stream would be held and the test would stop here.
  ASSERT_NO_FATAL_FAILURE(startHeld(model));
  EXPECT_EQ(faceLoads_, 1) << "the image is asked for and still on its way";

  writeAndWait(model, {{.id = "new", .cardId = "7", .createdAt = 2},
                       {.id = "old", .cardId = "7", .createdAt = 1}});
  EXPECT_EQ(idsOf(model.listings()), (std::vector<std::string>{"new", "old"}));
  const QVariantMap first = model.property("pagedListings").toList().value(0).toMap();
  EXPECT_EQ(first.value("title"), "Keeper");
  // The absent picture is an invalid variant and not an empty byte array, so the screen can tell
  // that there is nothing to draw yet.
  EXPECT_FALSE(first.value("imageData").isValid());
}

// A price below 0 is no price: the card reads "-" and offers no Buy Now, never "0".
TEST_F(MarketplaceViewModelTest, AListingBelowZeroCoinsHasNoPriceAndNoBuyNow) {
  // An hour ahead of the virtual clock, so that no listing has run out and the price alone decides
  // whether Buy Now is offered.
  const std::int64_t later = clock_.now().toMSecsSinceEpoch() + 3600000;
  market_.reply(MarketMethod::listMarketListings,
                listingsReply({{.id = "free", .cardId = "1", .price = 0, .expiresAt = later},
                               {.id = "minus", .cardId = "2", .price = -1, .expiresAt = later},
                               {.id = "lowest",
                                .cardId = "3",
                                .price = std::numeric_limits<std::int32_t>::min(),
                                .expiresAt = later}}));
  MarketplaceViewModel& model = makeModel();
  // Loads once without starting the feed. Many tests do this when the subscription does not
  // matter, which also keeps its waits off the virtual clock.
  ASSERT_TRUE(awaitTask(model.loadListings(true)).succeeded());
  QStringList shown;
  for (const QVariant& row : model.property("pagedListings").toList()) {
    const QVariantMap map = row.toMap();
    shown.append(map.value("listingID").toString() + " " + map.value("priceText").toString() +
                 (map.value("canBuy").toBool() ? " buy" : ""));
  }
  // Sorted as text, so the check does not depend on how the page orders listings with the same
  // times.
  shown.sort();
  // Zero is a real price and can be bought. The smallest 32-bit value is included because it has
  // no positive counterpart, so code that changed its sign would go wrong there first.
  EXPECT_EQ(shown, (QStringList{"free 0 buy", "lowest -", "minus -"}));
}

// Each case plans how the subscriptions end, one step each, and lists the waits that should
// follow. Clean ends ask for no wait, so a case can have fewer waits than steps.
TEST_F(MarketplaceViewModelTest, BackOffTablesCountCleanEndsAndLeavingStopsRetries) {
  struct Case {
    const char* what;
    std::initializer_list<Step> plan;
    std::vector<std::chrono::nanoseconds> sleeps;
  };
  // The wait doubles with each attempt and stops at 8 s: 2, 4, 8, 8. A clean end subscribes again
  // at once but still counts as an attempt. After three of them the first failure is the fourth
  // attempt and waits 8 s; in fail, end, fail the second failure is the third attempt, so the
  // waits are 2 s and 8 s.
  const Case cases[] = {
      {"failures only",
       {Step::fail, Step::fail, Step::fail, Step::fail, Step::fail},
       {2s, 4s, 8s, 8s, 8s}},
      {"three clean ends, then failures",
       {Step::end, Step::end, Step::end, Step::fail, Step::fail},
       {8s, 8s}},
      {"a clean end between failures", {Step::fail, Step::end, Step::fail}, {2s, 8s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A server and clock for each case, so that subscriptions and recorded waits start from zero
    // and can be compared with the case's own numbers.
    ScriptedMarketServer market(MarketMethod::subscribeMarketListings);
    market.reply(MarketMethod::listMarketListings, listingsReply({}));
    market.planStreams(c.plan);
    VirtualClock clock;
    MarketplaceViewModel::Environment environment;
    environment.market = &market.client();
    environment.settings = &settings_;
    environment.clock = &clock;
    // This environment sets no functions for cards, players or images, and the list replies stay
    // empty, so no listing needs them. An empty list also keeps the one-second tick of the times
    // left out of the recorded waits.
    auto model =
        std::make_unique<MarketplaceViewModel>(environment, MarketplaceViewModel::Callbacks{});
    model->startStream();
    for (std::size_t i = 0; i < c.sleeps.size(); ++i) {
      ASSERT_TRUE(waitUntil([&] { return clock.sleeperCount() == 1; }, 20s));
      // The exact count shows that nothing else slept, and so that a clean end went by without a
      // wait of its own.
      ASSERT_EQ(clock.requestedSleeps().size(), i + 1);
      EXPECT_EQ(clock.requestedSleeps()[i], c.sleeps[i]) << "wait " << i;
      // The last wait is left unfinished on purpose: the model is still in it when the feed is
      // stopped below.
      if (i + 1 < c.sleeps.size()) clock.advance(c.sleeps[i]);
    }
    const int subscribed = market.subscriptions();
    EXPECT_EQ(subscribed, static_cast<int>(c.plan.size()));
    // Leaving ends the wait at once, and no later time brings another subscription.
    model->stopStream();
    ASSERT_TRUE(waitUntil([&] { return clock.sleeperCount() == 0; }, 20s));
    // Far beyond the longest back-off of 8 s, so a retry that had survived the stop would
    // subscribe now.
    clock.advance(60s);
    processPostedEvents();
    EXPECT_EQ(market.subscriptions(), subscribed);
    EXPECT_FALSE(model->isStreaming());
    // The model goes while this case's clock and server still exist, and the events that follow
    // let its remaining work end before they do.
    model.reset();
    processPostedEvents();
  }
}

TEST_F(MarketplaceViewModelTest, ComingBackStartsAgainWithALoadAndAttemptZero) {
  // Two failures bring the wait up to 4 s; the subscription after them finds the plan empty and is
  // held open.
  market_.planStreams({Step::fail, Step::fail});
  MarketplaceViewModel& model = makeModel();
  model.startStream();
  ASSERT_TRUE(waitForSleeper());
  clock_.advance(2s);
  ASSERT_TRUE(waitForSleeper());
  EXPECT_EQ(clock_.requestedSleeps().back(), 4s);
  // No events run between the stop and the start, so the ended run has to stay ended even though
  // the feed is already on again.
  model.stopStream();
  model.startStream();  // shown again
  ASSERT_TRUE(waitUntil([&] { return market_.heldStreams() == 1; }, 20s));
  // One load for each start: coming back reads the list afresh instead of going on with what was
  // shown before.
  EXPECT_EQ(market_.calls(MarketMethod::listMarketListings), 2u);
  market_.finishHeld(grpc::Status(grpc::StatusCode::UNAVAILABLE, "gone"));
  ASSERT_TRUE(waitForSleeper());
  // Had the attempts been carried over, this third failure would wait 8 s; 2 s is the wait of a
  // first one.
  EXPECT_EQ(clock_.requestedSleeps().back(), 2s);
}

TEST_F(MarketplaceViewModelTest, ListsLeaveTheErrorAloneAndOkClearsIt) {
  // A transport failure reads as the market's unavailable text, not the server's words.
  market_.fail(MarketMethod::listMarketListings, grpc::StatusCode::UNAVAILABLE,
               "UNAVAILABLE: market is down");
  MarketplaceViewModel& model = makeModel();
  // Made before the feed starts. Its count is compared further down with the count just before the
  // dismissal, so earlier signals do not matter.
  QSignalSpy state(&model, &MarketplaceViewModel::stateChanged);
  startHeld(model);
  EXPECT_TRUE(model.property("hasError").toBool());
  EXPECT_EQ(model.property("alertMessage").toString(), QString(MarketText::unavailable));
  // With nothing listed, the failure also takes the place of the usual empty text, so the screen
  // does not claim that there are no listings.
  EXPECT_EQ(model.property("emptyText").toString(), QString(MarketText::unavailable));
  EXPECT_EQ(model.property("bodyState").toString(), "empty");

  // A snapshot and an empty update arrive while the alert is up: it stays.
  writeAndWait(model, {{.id = "a", .cardId = "1"}});
  writeAndWait(model, {{.id = "a", .cardId = "1", .status = "SOLD"}});
  // The snapshot brought "a" and the update took it away, so the list has changed twice and is
  // empty again while the error still stands.
  EXPECT_TRUE(model.listings().empty());
  EXPECT_TRUE(model.property("hasError").toBool());
  EXPECT_EQ(model.property("alertMessage").toString(), QString(MarketText::unavailable));

  const int before = state.count();
  model.dismissAlert();
  EXPECT_GT(state.count(), before);
  EXPECT_FALSE(model.property("hasError").toBool());
  // The error text was what replaced the empty text; once it is cleared, the ordinary one returns
  // without another load.
  EXPECT_EQ(model.property("emptyText").toString(), MarketScreenText::noActiveListings);
}

TEST_F(MarketplaceViewModelTest, OwnedCountsAddUpUnderOneKey) {
  market_.reply(MarketMethod::listMarketListings, listingsReply({{.id = "a", .cardId = "id123"},
                                                                 {.id = "b", .cardId = "777"},
                                                                 {.id = "c", .cardId = "!!"}}));
  owned_ = {{"123", 1}, {"id123", 2}, {"777", -4}, {"555", 3}, {"", 9}};
  MarketplaceViewModel& model = makeModel();
  ASSERT_TRUE(awaitTask(model.loadListings(true)).succeeded());
  // "123" and "id123" are one key, so 1 + 2 = 3. A count of -4 is held as 0. "555" is dropped
  // because no listing has that card. "!!" leaves an empty key, which reads 0 even though the
  // answer had 9 for an empty id.
  const std::unordered_map<std::string, qint64> expected{{"123", 3}, {"777", 0}, {"", 0}};
  EXPECT_EQ(model.ownedCountsByCardKey(), expected);
  const QVariantList rows = model.property("pagedListings").toList();
  ASSERT_EQ(rows.size(), 3);
  QStringList owned;
  for (const QVariant& row : rows) owned.append(row.toMap().value("ownedText").toString());
  EXPECT_EQ(owned, (QStringList{"Owned", "Not owned", "Not owned"}));
}

// The counts of the feed's cards: a held count stays through failures and a card's absence, and a
// card whose count is not held is asked for.
TEST_F(MarketplaceViewModelTest, FeedListingsKeepTheCountsHeldAndAskForTheOthers) {
  market_.reply(MarketMethod::listMarketListings, listingsReply({{.id = "a", .cardId = "id123"}}));
  owned_ = {{"123", 1}, {"124", 2}, {"125", 1}, {"126", 1}};
  MarketplaceViewModel& model = makeModel();
  startHeld(model);
  writeAndWait(model, {{.id = "a", .cardId = "id123"}});  // the snapshot
  // The snapshot named a card that the first load had already counted, so it caused no call of its
  // own.
  ASSERT_EQ(ownedCalls_, 1) << "the first load's";

  // One message of the feed with what should follow. countsFail applies to counts asked for during
  // that message, moreCalls is the number of new calls, and ownedText is read for the row of
  // listingID.
  struct Case {
    const char* what;
    std::vector<ListingSpec> message;
    bool countsFail;
    int moreCalls;
    QString listingID;
    QString ownedText;
  };
  // The cases share one model, so their order matters. Card 125 is asked for twice because its
  // first call fails, while "b" keeps its count through that failure. Card 123 leaves the list
  // with "a" and "b" and is still held when "i" brings it back, so no call is made. Cards 126 and
  // 127 arrive together and share one call. "j" is already sold, so its card is not asked for.
  const Case cases[] = {
      {"a card already counted", {{.id = "b", .cardId = "123"}}, false, 0, "b", "Owned"},
      {"a card the feed brought first", {{.id = "c", .cardId = "124"}}, false, 1, "c", "Owned"},
      {"a failed counts call keeps the counts held",
       {{.id = "d", .cardId = "125"}},
       true,
       1,
       "b",
       "Owned"},
      {"then a listing of a held card: asked again",
       {{.id = "e", .cardId = "125"}},
       false,
       1,
       "e",
       "Owned"},
      {"two new cards in one message",
       {{.id = "f", .cardId = "126"}, {.id = "g", .cardId = "127"}},
       false,
       1,
       "f",
       "Owned"},
      {"a held card sold",
       {{.id = "a", .cardId = "id123", .status = "SOLD"},
        {.id = "b", .cardId = "123", .status = "SOLD"}},
       false,
       0,
       "b",
       "no row"},
      {"a new card while it is off the list",
       {{.id = "h", .cardId = "128"}},
       false,
       1,
       "h",
       "Not owned"},
      {"the held card listed again", {{.id = "i", .cardId = "123"}}, false, 0, "i", "Owned"},
      {"an ended listing of a new card",
       {{.id = "j", .cardId = "129", .status = "SOLD"}},
       false,
       0,
       "j",
       "no row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The virtual clock stands still in this test, so a timed retry of failed counts cannot add a
    // call; each call comes from a message.
    ownedFail_ = c.countsFail;
    const int calls = ownedCalls_ + c.moreCalls;
    QSignalSpy section(&model, &MarketplaceViewModel::sectionChanged);
    writeAndWait(model, c.message);
    // Waits for at least the expected calls; the equality after the events have run then catches
    // one too many. With no calls expected the wait ends at once.
    ASSERT_TRUE(waitUntil([&] { return ownedCalls_ >= calls; }, 20s));
    processPostedEvents();
    EXPECT_EQ(ownedCalls_, calls);
    EXPECT_GT(section.count(), 0);
    EXPECT_EQ(ownedText(model, c.listingID), c.ownedText);
  }
}

// Counts that failed are asked again a few seconds later, also while the feed stays quiet.
TEST_F(MarketplaceViewModelTest, FailedCountsAreAskedAgainWhileTheFeedIsQuiet) {
  market_.reply(MarketMethod::listMarketListings, listingsReply({{.id = "a", .cardId = "123"}}));
  owned_ = {{"123", 1}};
  ownedFail_ = true;
  MarketplaceViewModel& model = makeModel();
  startHeld(model);
  writeAndWait(model, {{.id = "a", .cardId = "123"}});  // the snapshot: its counts fail
  // Two failures: the first load's, and the snapshot's, which asks again because the card still
  // has no count.
  ASSERT_TRUE(waitUntil([&] { return ownedCalls_ == 2; }, 20s)) << "the first load's and its";
  processPostedEvents();
  ASSERT_EQ(ownedText(model, "a"), "Not owned");
  ownedFail_ = false;
  QSignalSpy section(&model, &MarketplaceViewModel::sectionChanged);
  // 2.9 s and then 0.1 s put the retry at 3 s and no sooner. The answer is made good before the
  // clock moves, so the retry is the call that succeeds.
  clock_.advance(std::chrono::milliseconds(2900));
  processPostedEvents();
  EXPECT_EQ(ownedCalls_, 2);
  clock_.advance(std::chrono::milliseconds(100));
  ASSERT_TRUE(waitUntil([&] { return ownedCalls_ == 3; }, 20s));
  // The third call is counted when it starts, so the section's signal is awaited before the text
  // is read.
  ASSERT_TRUE(waitUntil([&] { return section.count() > 0; }, 20s));
  EXPECT_EQ(ownedText(model, "a"), "Owned");
  // Held now: nothing more is asked.
  clock_.advance(std::chrono::seconds(10));
  // Ten more seconds would have room for three further retries if counts now held were still being
  // asked for.
  processPostedEvents();
  EXPECT_EQ(ownedCalls_, 3);
}

// While the feed's subscription keeps failing, counts that failed are asked again all the same.
TEST_F(MarketplaceViewModelTest, FailedCountsAreAskedAgainWhileTheFeedKeepsFailing) {
  using Step = ScriptedMarketServer::StreamStep;
  market_.reply(MarketMethod::listMarketListings, listingsReply({{.id = "a", .cardId = "123"}}));
  // No subscription ever opens, so the test cannot wait for a held stream; it starts the feed
  // directly and waits for the counts call of the load. Six failures outlast the few seconds that
  // are played below.
  market_.planStreams({Step::fail, Step::fail, Step::fail, Step::fail, Step::fail, Step::fail});
  owned_ = {{"123", 1}};
  ownedFail_ = true;
  MarketplaceViewModel& model = makeModel();
  model.startStream();
  ASSERT_TRUE(waitUntil([&] { return ownedCalls_ == 1; }, 20s)) << "the load's counts fail";
  processPostedEvents();
  ASSERT_EQ(ownedText(model, "a"), "Not owned");
  ownedFail_ = false;
  // The retry is due after 3 s, so four steps are enough. Steps of one second let the feed's
  // back-off and the retry both end a wait and start the next one in between, and the loop stops
  // as soon as the second call is seen.
  for (int i = 0; i < 4 && ownedCalls_ < 2; ++i) {
    clock_.advance(std::chrono::seconds(1));
    processPostedEvents();
    // Lets the event loop run in real time, because the failed subscriptions travel over the
    // server connection, which the virtual clock does not move.
    QTest::qWait(10);
  }
  ASSERT_TRUE(waitUntil([&] { return ownedCalls_ == 2; }, 20s));
  // The call is counted before its answer has been written to the rows, so the text needs a wait
  // of its own.
  EXPECT_TRUE(waitUntil([&] { return ownedText(model, "a") == "Owned"; }, 20s));
  model.stopStream();
}

// A bought card is counted again when the feed lists it again: the reload after the purchase no
// longer lists it, so its count was left as it was before.
TEST_F(MarketplaceViewModelTest, ABoughtCardReadsAsHeldWhenItIsListedAgain) {
  market_.reply(MarketMethod::listMarketListings, listingsReply({{.id = "a", .cardId = "7"}}));
  MarketplaceViewModel& model = makeModel();
  ASSERT_TRUE(awaitTask(model.loadListings(true)).succeeded());
  ASSERT_EQ(ownedText(model, "a"), "Not owned");
  market::BuyListingResponse ok;
  ok.set_ok(true);
  market_.reply(MarketMethod::buyListing, ok);
  // The reload after the purchase lists another card, so it refreshes the count of card 8 and not
  // of card 7, which still stands at none.
  market_.reply(MarketMethod::listMarketListings, listingsReply({{.id = "x", .cardId = "8"}}));
  owned_ = {{"7", 1}};
  ASSERT_TRUE(awaitTask(model.buy("a")).succeeded());
  // Taken after the purchase and its reload, so that the call awaited below is the one caused by
  // the new listing.
  const int calls = ownedCalls_;

  QSignalSpy section(&model, &MarketplaceViewModel::sectionChanged);
  // Hands the listing to the model directly, with no subscription running. Card 7 had been counted
  // as 0 before, so a plain "already counted" rule would skip it and show "Not owned".
  model.handleStreamListings({makeListing({.id = "n", .cardId = "7", .createdAt = 5})});
  ASSERT_TRUE(waitUntil([&] { return ownedCalls_ > calls; }, 20s));
  processPostedEvents();
  EXPECT_GT(section.count(), 0);
  EXPECT_EQ(ownedText(model, "n"), "Owned");
}

// The newest counts call wins: an older one that answers later writes nothing it answered first.
TEST_F(MarketplaceViewModelTest, AnOlderCountsAnswerDoesNotOverwriteANewerOne) {
  market_.reply(MarketMethod::listMarketListings, listingsReply({{.id = "a", .cardId = "1"}}));
  MarketplaceViewModel& model = makeModel();
  nextOwnedDelay_ = 5s;  // the first call answers "none held", late
  TaskWatcher<void> older(model.loadListings(true));
  // The first call has to be asleep with its empty copy before owned_ changes; otherwise it would
  // answer with the new cards and the test would show nothing.
  ASSERT_TRUE(waitForSleeper());
  owned_ = {{"1", 2}};
  // The delay was used up by the first call, so this one answers at once and becomes the newest.
  ASSERT_TRUE(awaitTask(model.loadListings(false)).succeeded());
  ASSERT_EQ(ownedText(model, "a"), "Owned");
  clock_.advance(5s);
  older.wait();
  processPostedEvents();
  // The late answer said that no copy is held. Had it been written, the count would have fallen
  // from 2 to 0.
  EXPECT_EQ(model.ownedCountsByCardKey().at("1"), 2);
  EXPECT_EQ(ownedText(model, "a"), "Owned");
}

// However many listings the feed's messages bring, the screen keeps the 200 it asked for: the
// newest.
TEST_F(MarketplaceViewModelTest, TheFeedKeepsAtMostTheListingsItAskedForAcrossMessages) {
  MarketplaceViewModel& model = makeModel();
  startHeld(model);
  // Ids and created times run from `first` to `first` + 199, so the three batches share no listing
  // and each is newer than the one before.
  const auto batch = [](int first) {
    std::vector<ListingSpec> specs;
    for (int i = first; i < first + kMarketplaceListingsLimit; ++i) {
      specs.push_back({.id = "l" + std::to_string(i), .cardId = "1", .createdAt = i});
    }
    return specs;
  };
  writeAndWait(model, batch(0));  // the snapshot
  // An update, so it is merged: 200 held and 200 new make 400, and the older half is cut off.
  writeAndWait(model, batch(1000));
  writeAndWait(model, batch(2000));
  ASSERT_EQ(model.listingCount(), kMarketplaceListingsLimit);
  // 2000 + 200 - 1 = 2199 is the newest and 2000 the oldest kept, so nothing of the earlier
  // batches is left. At 50 rows a page, 200 listings make 4 pages.
  EXPECT_EQ(model.listings().front().created_at(), 2000 + kMarketplaceListingsLimit - 1);
  EXPECT_EQ(model.listings().back().created_at(), 2000);
  EXPECT_EQ(model.property("resultsText").toString(), "200 results");
  EXPECT_EQ(model.property("pageText").toString(), "Page 1 / 4");
}

// The player's own listing offers no Buy Now and reads as held: the listing holds the copy.
TEST_F(MarketplaceViewModelTest, OwnListingsOfferNoBuyNowAndReadAsHeld) {
  // The fixture's account is ana@example.com.
  market_.reply(MarketMethod::listMarketListings, listingsReply({{.id = "mine",
                                                                  .cardId = "1",
                                                                  .createdAt = 2,
                                                                  .expiresAt = 4'000'000'000'000,
                                                                  .seller = " ana@example.com "},
                                                                 {.id = "theirs",
                                                                  .cardId = "2",
                                                                  .createdAt = 1,
                                                                  .expiresAt = 4'000'000'000'000,
                                                                  .seller = "bob@example.com"}}));
  MarketplaceViewModel& model = makeModel();
  ASSERT_TRUE(awaitTask(model.loadListings(true)).succeeded());
  // owned_ is empty here, so an "Owned" row cannot come from the counts. The seller is written
  // with blanks around it to show that they do not matter when it is compared with the account.
  const QVariantList rows = model.property("pagedListings").toList();
  ASSERT_EQ(rows.size(), 2);
  const QVariantMap mine = rows[0].toMap();
  const QVariantMap theirs = rows[1].toMap();
  EXPECT_TRUE(mine.value("isOwnListing").toBool());
  EXPECT_FALSE(mine.value("canBuy").toBool());
  EXPECT_EQ(mine.value("ownedText"), "Owned");
  EXPECT_TRUE(mine.value("isOwned").toBool());
  EXPECT_FALSE(theirs.value("isOwnListing").toBool());
  EXPECT_TRUE(theirs.value("canBuy").toBool());
  EXPECT_EQ(theirs.value("ownedText"), "Not owned");
}

// The listings are numbered so that each result can be worked out: listing i has card id 1000 + i,
// price 100 + i, and an expiry that comes earlier as i grows.
TEST_F(MarketplaceViewModelTest, SearchSortAndPagesFollowTheStateAndReturnToPageOne) {
  market_.reply(MarketMethod::listMarketListings, [] {
    market::ListMarketListingsResponse reply;
    for (int i = 0; i < 120; ++i) {
      *reply.add_listings() = makeListing({.id = "l" + std::to_string(i),
                                           .cardId = std::to_string(1000 + i),
                                           .price = 100 + i,
                                           .createdAt = i,
                                           .expiresAt = 1000 - i});
    }
    return reply;
  }());
  MarketplaceViewModel& model = makeModel();
  ASSERT_TRUE(awaitTask(model.loadListings(true)).succeeded());
  QSignalSpy section(&model, &MarketplaceViewModel::sectionChanged);
  // 120 listings at 50 a page make 3 pages, the last with 20 rows.
  EXPECT_EQ(model.property("resultsText").toString(), "120 results");
  EXPECT_EQ(model.property("pageText").toString(), "Page 1 / 3");
  EXPECT_FALSE(model.property("canGoToPreviousPage").toBool());
  EXPECT_EQ(model.property("pagedListings").toList().size(), 50);

  model.nextPage();
  model.nextPage();
  // One step more than there are pages: the page stays at 3 instead of running past the end.
  model.nextPage();
  EXPECT_EQ(model.property("pageText").toString(), "Page 3 / 3");
  EXPECT_FALSE(model.property("canGoToNextPage").toBool());
  EXPECT_EQ(model.property("pagedListings").toList().size(), 20);
  EXPECT_GE(section.count(), 2);

  // The same sort again keeps the page; another one returns to page 1.
  model.setProperty("selectedSort", "timeOrder");
  // The default sort was set again, which is no change, so the player is not moved.
  EXPECT_EQ(model.property("currentPage").toInt(), 3);
  model.setProperty("selectedSort", "priceHighToLow");
  EXPECT_EQ(model.property("currentPage").toInt(), 1);
  EXPECT_EQ(model.property("selectedSortTitle").toString(), "Price: High to Low");
  // The dearest listing is l119, at 100 + 119 = 219.
  EXPECT_EQ(model.property("pagedListings").toList().first().toMap().value("priceText"), "219");

  // Moves off page 1 first; otherwise the return to it after a search could not be seen.
  model.nextPage();
  model.setProperty("searchText", "1119");  // the card id of l119 alone
  EXPECT_EQ(model.property("currentPage").toInt(), 1);
  EXPECT_EQ(model.property("resultsText").toString(), "1 results");
  // A single page needs no buttons to turn it, so the row of page controls goes away.
  EXPECT_FALSE(model.property("showsPageRow").toBool());

  model.setProperty("searchText", "nothing like it");
  EXPECT_FALSE(model.property("hasMatches").toBool());
  EXPECT_EQ(model.property("resultsText").toString(), "0 results");
  // With no matches the count is still one page and not zero, so the text never reads "Page 1 /
  // 0".
  EXPECT_EQ(model.property("pageText").toString(), "Page 1 / 1");
}

TEST_F(MarketplaceViewModelTest, AShownTimeLeftIsTheTimeLeftNowWithoutAReload) {
  const std::int64_t now = clock_.now().toMSecsSinceEpoch();
  market_.reply(
      MarketMethod::listMarketListings,
      listingsReply({{.id = "a", .cardId = "1", .createdAt = 2, .expiresAt = now + 3600000},
                     {.id = "b", .cardId = "2", .createdAt = 1, .expiresAt = now + 61000}}));
  MarketplaceViewModel& model = makeModel();
  startHeld(model);
  // The same rows are offered twice, as a list property and as an item model that the view can
  // update row by row. This test reads both.
  QAbstractItemModel* rows = model.property("listingRows").value<QAbstractItemModel*>();
  ASSERT_TRUE(rows);
  const int role = rows->roleNames().key("modelData");
  // Puts the property's texts first and the item model's after them, so one comparison checks that
  // both follow the clock and agree.
  const auto shown = [&] {
    QStringList texts;
    for (const QVariant& row : model.property("pagedListings").toList())
      texts.append(row.toMap().value("timeLeftText").toString());
    for (int i = 0; i < rows->rowCount(); ++i)
      texts.append(rows->data(rows->index(i, 0), role).toMap().value("timeLeftText").toString());
    return texts;
  };
  // "b" has 61 s left and "a" an hour, so "b" comes first although it was created earlier: the
  // default order goes by expiry and not by age.
  EXPECT_EQ(shown(), (QStringList{"1m 1s", "1h 0m", "1m 1s", "1h 0m"})) << "the soonest first";
  QSignalSpy section(&model, &MarketplaceViewModel::sectionChanged);
  QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
  QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
  struct Step {
    std::chrono::seconds advance;
    QStringList texts;  // the property's rows, then the list's
  };
  // From 61 s and 3600 s: after 1 s they read 60 and 3599, after 2 s 59 and 3598, and after 122 s
  // "b" is past its end and stays at "0s" while "a" has 3478 s, that is 57m 58s. Minutes are
  // dropped below one minute, and seconds from one hour up.
  const Step steps[] = {
      {1s, {"1m 0s", "59m 59s", "1m 0s", "59m 59s"}},
      {1s, {"59s", "59m 58s", "59s", "59m 58s"}},
      {2min, {"0s", "57m 58s", "0s", "57m 58s"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.advance.count());
    // Counts are compared with their value before the step, since how many signals a step brings
    // is not fixed.
    const qsizetype sectionsBefore = section.count();
    const qsizetype changesBefore = changed.count();
    clock_.advance(step.advance);
    processPostedEvents();
    EXPECT_EQ(shown(), step.texts);
    EXPECT_GT(section.count(), sectionsBefore);
    EXPECT_GT(changed.count(), changesBefore);
  }
  EXPECT_EQ(resets.count(), 0) << "each row changes in place";
  EXPECT_EQ(market_.calls(MarketMethod::listMarketListings), 1u) << "no reload";

  // Off screen, nothing follows the clock.
  model.stopStream();
  // Taken after the stop, so a signal from stopping itself is not mistaken for one from the clock.
  const qsizetype sectionsBefore = section.count();
  clock_.advance(1min);
  processPostedEvents();
  EXPECT_EQ(section.count(), sectionsBefore);
}

TEST_F(MarketplaceViewModelTest, AStoredPageBeyondTheEndShowsTheLastPage) {
  market_.reply(MarketMethod::listMarketListings, [] {
    market::ListMarketListingsResponse reply;
    for (int i = 0; i < 200; ++i) {
      *reply.add_listings() = makeListing({.id = "l" + std::to_string(i), .cardId = "1"});
    }
    return reply;
  }());
  MarketplaceViewModel& model = makeModel();
  startHeld(model);
  // 200 listings make 4 pages, so three steps reach the last one.
  for (int i = 0; i < 3; ++i) model.nextPage();
  EXPECT_EQ(model.property("pageText").toString(), "Page 4 / 4");
  // The feed shrinks the list to two pages: page 2 shows, and Previous goes to page 1.
  writeAndWait(model, {});
  // The empty message before this was the snapshot and cleared the list, so these 60 arrive as an
  // update and make two pages.
  market::ListMarketListingsResponse smaller;
  for (int i = 0; i < 60; ++i) {
    *smaller.add_listings() = makeListing({.id = "m" + std::to_string(i), .cardId = "1"});
  }
  QSignalSpy changed(&model, &MarketplaceViewModel::listingsChanged);
  market_.write(smaller);
  ASSERT_TRUE(waitUntil([&] { return changed.count() >= 1; }, 20s));
  // The stored page is left at 4 and is limited to the last page when shown, so a list that grows
  // again could bring the player back to it.
  EXPECT_EQ(model.storedPage(), 4);
  EXPECT_EQ(model.property("pageText").toString(), "Page 2 / 2");
  EXPECT_FALSE(model.property("canGoToNextPage").toBool());
  // Previous counts from the shown page: 2 - 1 = 1. Counting from the stored 4 would give 3, which
  // would show as page 2 again, and the button would seem dead.
  model.previousPage();
  EXPECT_EQ(model.property("pageText").toString(), "Page 1 / 2");
}

TEST_F(MarketplaceViewModelTest, BuyFailuresShowTheirTextsAndKeepTheListing) {
  market_.reply(MarketMethod::listMarketListings, listingsReply({{.id = "a", .cardId = "1"}}));
  // The coins text names the player by this setting, so it has to be stored before the purchase is
  // refused.
  settings_.setValue(QString(GameSettingsKey::tradingDisplayName), QStringLiteral("Striker9"));
  struct Case {
    std::string serverError;
    QString shown;
  };
  // The known refusal is matched without case or surrounding blanks. An unknown one is shown in
  // the server's words, an empty one gets the general text, and one of blanks alone counts as
  // unknown.
  const Case cases[] = {
      {" LISTING ALREADY PURCHASED ", MarketScreenText::tooLate.toString()},
      {"insufficient coins", "Not enough coins for Striker9"},
      {"Seller is away", "Seller is away"},
      {"", "Buy listing failed."},
      // A refusal that says nothing: the alert still says something.
      {"  \n ", MarketScreenText::unknownError},
  };
  MarketplaceViewModel& model = makeModel();
  ASSERT_TRUE(awaitTask(model.loadListings(true)).succeeded());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serverError);
    market::BuyListingResponse refused;
    refused.set_ok(false);
    refused.set_error(c.serverError);
    market_.reply(MarketMethod::buyListing, refused);
    // The task succeeds even though the purchase was refused: a refusal is told through the alert
    // properties and is not thrown to the caller.
    ASSERT_TRUE(awaitTask(model.buy("a")).succeeded());
    EXPECT_TRUE(model.property("hasError").toBool());
    EXPECT_EQ(model.property("alertMessage").toString(), c.shown);
    EXPECT_TRUE(model.buyingListingIDs().isEmpty());
    EXPECT_FALSE(model.property("isPurchasedOverlayShown").toBool());
    EXPECT_EQ(model.listings().size(), 1u);
    // Clears the alert, so the next case has to raise its own and cannot pass on this one's.
    model.dismissAlert();
  }
  EXPECT_TRUE(log_.isEmpty()) << "no callbacks after a failure";
  EXPECT_EQ(market_.calls(MarketMethod::listMarketListings), 1u) << "no reload after a failure";
}

// A buy with no answer may have gone through: "Buying..." ends with its call (a server that never
// answers at the call's deadline), the coins, the cards and the listings are read again, and then
// the alert shows the market's unavailable text; the screen can be left all along.
TEST_F(MarketplaceViewModelTest, ABuyWithoutAnAnswerEndsReadsAgainAndShowsItsFailure) {
  // Puts call deadlines on the virtual clock for the length of this test, so a deadline passes
  // when the clock is advanced and not after real waiting.
  const ScopedCallDeadlineClock deadlines(clock_);
  market_.reply(MarketMethod::listMarketListings, listingsReply({{.id = "a", .cardId = "1"}}));
  struct Case {
    const char* name;
    bool neverAnswers;  // else the connection drops
  };
  const Case cases[] = {{"the server never answers", true}, {"the connection drops", false}};
  MarketplaceViewModel& model = makeModel();
  ASSERT_TRUE(awaitTask(model.loadListings(true)).succeeded());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    // The list calls before this purchase. The reload is measured against it, since the second
    // case starts with those of the first.
    const std::size_t reads = market_.calls(MarketMethod::listMarketListings);
    const bool neverAnswers = c.neverAnswers;
    // Returning no reply holds the call open, which is how the server never answers; the other
    // branch ends it at once with a dropped connection. The flag is copied because the handler
    // stays installed after this pass of the loop.
    market_.server().onUnary(marketPath(MarketMethod::buyListing), [neverAnswers](const auto&) {
      if (neverAnswers) return std::optional<ScriptedGrpcServer::Reply>();
      return std::optional(ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAVAILABLE,
                                                              "recvmsg:Connection reset by peer"));
    });
    QSignalSpy buying(&model, &MarketplaceViewModel::buyingChanged);
    TaskWatcher<void> buy(model.buy("a"));
    if (neverAnswers) {
      ASSERT_TRUE(market_.server().waitForHeld(1));
      // One millisecond short of the deadline the purchase still runs and its card is busy; the
      // last millisecond ends it.
      clock_.advance(kUnaryCallDeadline - 1ms);
      EXPECT_FALSE(buy.settle());
      EXPECT_TRUE(model.isBuying("a"));
      clock_.advance(1ms);
    }
    buy.wait();
    EXPECT_FALSE(model.isBuying("a"));
    // One signal for the start and one for the end, so the card does not flicker while the
    // listings are read again.
    EXPECT_EQ(buying.count(), 2);
    // The stats entry shows the count from before the purchase, so both callbacks ran ahead of the
    // reload.
    EXPECT_EQ(log_, (QStringList{"collection", "stats:" + QString::number(reads)}));
    EXPECT_EQ(market_.calls(MarketMethod::listMarketListings), reads + 1);
    EXPECT_TRUE(model.property("hasError").toBool());
    EXPECT_EQ(model.property("alertMessage").toString(), QString(MarketText::unavailable));
    EXPECT_FALSE(model.property("isPurchasedOverlayShown").toBool());
    model.dismissAlert();
  }
  model.close();
  EXPECT_EQ(log_.last(), "close");
}

TEST_F(MarketplaceViewModelTest, EachPurchaseKeepsItsOwnCardBusyUntilItsReplyComes) {
  market_.reply(MarketMethod::listMarketListings,
                listingsReply({{.id = "a", .cardId = "1", .price = 900},
                               {.id = "b", .cardId = "2", .price = 1200}}));
  MarketplaceViewModel& model = makeModel();
  ASSERT_TRUE(awaitTask(model.loadListings(true)).succeeded());
  // "a" waits for the test; "b" is answered at once.
  market::BuyListingResponse ok;
  ok.set_ok(true);
  const std::string okBytes = ok.SerializeAsString();
  // Answers by listing id: "a" is held until the test releases it, while "b" succeeds at once, so
  // two purchases overlap in a known order.
  market_.server().onUnary(marketPath(MarketMethod::buyListing),
                           [okBytes](const ScriptedGrpcServer::ReceivedCall& call)
                               -> std::optional<ScriptedGrpcServer::Reply> {
                             market::BuyListingRequest request;
                             request.ParseFromString(call.request);
                             if (request.listing_id() == "a") return std::nullopt;
                             return ScriptedGrpcServer::Reply::ok(okBytes);
                           });
  QSignalSpy section(&model, &MarketplaceViewModel::sectionChanged);
  TaskWatcher<void> first(model.buy("a"));
  ASSERT_TRUE(market_.server().waitForHeld(1));
  TaskWatcher<void> again(model.buy("a"));  // a second tap while "a" is in flight
  // The second tap ends at once without asking the server; the count of two buy calls further
  // down, one for "a" and one for "b", confirms it.
  EXPECT_TRUE(again.settle());
  const auto busyRows = [&] {
    QStringList busy;
    for (const QVariant& row : model.property("pagedListings").toList()) {
      const QVariantMap map = row.toMap();
      if (map.value("isBusy").toBool()) busy.append(map.value("listingID").toString());
    }
    return busy;
  };
  EXPECT_EQ(busyRows(), QStringList{"a"});
  EXPECT_GE(section.count(), 1);

  // "b" ends first: "a" stays busy while its request runs.
  TaskWatcher<void> second(model.buy("b"));
  second.wait();
  // The purchase of "b" also reloaded the list, so the busy mark has to outlast both another
  // purchase's end and new rows.
  EXPECT_EQ(busyRows(), QStringList{"a"});
  EXPECT_EQ(market_.calls(MarketMethod::buyListing), 2u);

  market_.server().releaseHeld(ScriptedGrpcServer::Reply::ok(okBytes));
  first.wait();
  EXPECT_TRUE(busyRows().isEmpty());
  EXPECT_TRUE(model.buyingListingIDs().isEmpty());
}

TEST_F(MarketplaceViewModelTest, APurchaseShowsTheOverlayCallsBackThenReloads) {
  market_.reply(MarketMethod::listMarketListings,
                listingsReply({{.id = "a", .cardId = "1", .price = 1234567}}));
  MarketplaceViewModel& model = makeModel();
  ASSERT_TRUE(awaitTask(model.loadListings(true)).succeeded());
  // The server's copy has price 5 and the screen's 1234567, so the price in the overlay tells
  // which of the two was used.
  market::BuyListingResponse ok;
  ok.set_ok(true);
  *ok.mutable_listing() = makeListing({.id = "a", .cardId = "1", .price = 5, .status = "SOLD"});
  market_.reply(MarketMethod::buyListing, ok);
  QSignalSpy overlay(&model, &MarketplaceViewModel::purchasedOverlayChanged);
  ASSERT_TRUE(awaitTask(model.buy("a")).succeeded());
  EXPECT_GE(overlay.count(), 1);
  // Both callbacks, in order, before the reload (the second load).
  EXPECT_EQ(log_, (QStringList{"collection", "stats:1"}));
  EXPECT_EQ(market_.calls(MarketMethod::listMarketListings), 2u);
  const QVariantMap shown = model.property("purchasedOverlay").toMap();
  EXPECT_EQ(shown.value("priceText"), "1,234,567") << "the listing as the screen had it";
  // The fixture's player lookup is empty, so the title falls back to the card id and there is no
  // player item.
  EXPECT_EQ(shown.value("title"), "1");
  EXPECT_FALSE(shown.value("item").isValid());

  // A listing the screen no longer holds: the server's copy.
  market_.reply(MarketMethod::listMarketListings, listingsReply({}));
  ASSERT_TRUE(awaitTask(model.loadListings(false)).succeeded());
  // The purchase goes to the server although the id is not in the list. The scripted reply is the
  // same as before, so its price of 5 must come from the server's listing.
  ASSERT_TRUE(awaitTask(model.buy("gone")).succeeded());
  EXPECT_EQ(model.property("purchasedOverlay").toMap().value("priceText"), "5");
  model.dismissPurchasedOverlay();
  EXPECT_FALSE(model.property("isPurchasedOverlayShown").toBool());
}

// The list the screen shows keeps each listing one item: a purchase starting or ending, or a new
// listing, changes rows in place and never rebuilds the list under the player's finger.
TEST_F(MarketplaceViewModelTest, TheShownListKeepsEachListingOneItemAcrossChanges) {
  market_.reply(MarketMethod::listMarketListings,
                listingsReply({{.id = "a", .cardId = "1", .createdAt = 2},
                               {.id = "b", .cardId = "2", .createdAt = 1}}));
  MarketplaceViewModel& model = makeModel();
  ASSERT_TRUE(awaitTask(model.loadListings(true)).succeeded());
  QAbstractItemModel* rows = model.property("listingRows").value<QAbstractItemModel*>();
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->rowCount(), 2);
  const int row = rows->roleNames().key("modelData");
  // A persistent index follows its row when others are inserted or moved and turns invalid on a
  // reset, so it shows whether "b" stayed the same item.
  const QPersistentModelIndex second(rows->index(1, 0));
  QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
  QSignalSpy changes(rows, &QAbstractItemModel::dataChanged);

  // Holding the reply keeps the purchase open, so the row can be read while busy and the list
  // reloaded during it.
  market_.hold(MarketMethod::buyListing);
  model.startBuy("b");
  ASSERT_TRUE(market_.server().waitForHeld(1));
  processPostedEvents();
  EXPECT_TRUE(rows->data(second, row).toMap().value("isBusy").toBool());
  EXPECT_GE(changes.count(), 1);

  market_.reply(MarketMethod::listMarketListings,
                listingsReply({{.id = "n", .cardId = "3", .createdAt = 3},
                               {.id = "a", .cardId = "1", .createdAt = 2},
                               {.id = "b", .cardId = "2", .createdAt = 1}}));
  ASSERT_TRUE(awaitTask(model.loadListings(false)).succeeded());
  EXPECT_EQ(resets.count(), 0);
  ASSERT_TRUE(second.isValid());
  // "n" went in at the front and moved "b" from row 1 to row 2; the index followed without a
  // reset.
  EXPECT_EQ(second.row(), 2);
  EXPECT_EQ(rows->data(second, row).toMap().value("listingID"), "b");
  // A reply left at its defaults is a refusal. It is sent to let the purchase end before the test
  // does.
  market::BuyListingResponse refused;
  market_.server().releaseHeld(ScriptedGrpcServer::Reply::ok(refused.SerializeAsString()));
  ASSERT_TRUE(waitUntil([&] { return model.buyingListingIDs().isEmpty(); }, 20s));
}

TEST_F(MarketplaceViewModelTest, TheNewestListingsLoadWinsOverAnOlderOneThatAnswersLater) {
  MarketplaceViewModel& model = makeModel();
  market_.hold(MarketMethod::listMarketListings);
  auto older = model.loadListings(true);
  // The older request must have reached the server before the reply is scripted again; otherwise
  // both loads would get the new answer.
  ASSERT_TRUE(market_.server().waitForHeld(1));
  market_.reply(MarketMethod::listMarketListings, listingsReply({{.id = "new", .cardId = "1"}}));
  ASSERT_TRUE(awaitTask(model.loadListings(false)).succeeded());
  ASSERT_EQ(model.listingCount(), 1);
  QSignalSpy listingsChanges(&model, &MarketplaceViewModel::listingsChanged);
  // Answers the older call with two listings, so if they were taken over both the count and the id
  // would change.
  market_.server().releaseHeld(ScriptedGrpcServer::Reply::ok(
      listingsReply({{.id = "old", .cardId = "2"}, {.id = "older", .cardId = "3"}})
          .SerializeAsString()));
  // A load that has been overtaken still ends normally; it drops its answer and raises no error.
  ASSERT_TRUE(awaitTask(std::move(older)).succeeded());
  EXPECT_EQ(listingsChanges.count(), 0);
  ASSERT_EQ(model.listingCount(), 1);
  EXPECT_EQ(model.listings()[0].listing_id(), "new");
  // Both loads are over, so the older one's late end must not leave the screen in its loading
  // state.
  EXPECT_FALSE(model.isLoading());
}

TEST_F(MarketplaceViewModelTest, APurchaseOutlivesTheScreenAndStillCallsBack) {
  market_.reply(MarketMethod::listMarketListings, listingsReply({{.id = "a", .cardId = "1"}}));
  MarketplaceViewModel& model = makeModel();
  ASSERT_TRUE(awaitTask(model.loadListings(true)).succeeded());
  market_.hold(MarketMethod::buyListing);
  model.startBuy("a");
  ASSERT_TRUE(market_.server().waitForHeld(1));
  // Destroys the model while its request is held. `model` refers to nothing from here on, so the
  // checks below use the fixture's log and server.
  model_.reset();  // the screen closed
  market::BuyListingResponse ok;
  ok.set_ok(true);
  market_.server().releaseHeld(ScriptedGrpcServer::Reply::ok(ok.SerializeAsString()));
  // Both callbacks still come. They write to the fixture's log and not to the model, so they can
  // run after it is gone.
  ASSERT_TRUE(waitUntil([&] { return log_.size() == 2; }, 20s));
  EXPECT_EQ(log_.first(), "collection");
  processPostedEvents();
  EXPECT_EQ(market_.calls(MarketMethod::listMarketListings), 1u) << "no reload without a screen";
}

TEST_F(MarketplaceViewModelTest, ItemsAndImagesForTheFirstEightyKeysInListingOrder) {
  std::vector<PlayerRecord> records;
  market::ListMarketListingsResponse reply;
  // 100 cards with their listings, more than the 80 whose images are asked for in one load.
  // Created times fall as i grows, so listing order is c0, c1, c2 and so on.
  for (int i = 0; i < 100; ++i) {
    PlayerRecord record;
    record.id = "c" + std::to_string(i);
    record.name = "Player " + std::to_string(i);
    record.color = "gold";
    records.push_back(record);
    // Newest first is the order of i; two listings share card c0.
    *reply.add_listings() = makeListing(
        {.id = "l" + std::to_string(i), .cardId = "c" + std::to_string(i), .createdAt = 1000 - i});
  }
  *reply.add_listings() = makeListing({.id = "again", .cardId = "c0", .createdAt = 0});
  *reply.add_listings() = makeListing({.id = "blank", .cardId = "", .createdAt = -1});
  market_.reply(MarketMethod::listMarketListings, reply);
  const PlayerLookup lookup = buildPlayerLookup(PlayerList(std::move(records)));
  // The functions below use these locals by reference, so they may be called only while this
  // test's body is running.
  std::vector<QStringList> asked;
  bool failC3 = true;
  int lookupReads = 0;

  MarketplaceViewModel::Environment environment;
  environment.market = &market_.client();
  environment.settings = &settings_;
  environment.clock = &clock_;
  environment.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> { co_return {}; };
  environment.cachedPlayerLookup = [&]() -> QCoro::Task<PlayerLookup> {
    ++lookupReads;
    co_return lookup;
  };
  // Records each request as the name followed by its alternatives; the first alternative is the
  // card key, which is why the checks read position 1.
  environment.loadPlayerFace = [&](QString name,
                                   QStringList alternatives) -> QCoro::Task<QByteArray> {
    asked.push_back(QStringList{name} + alternatives);
    if (failC3 && alternatives.value(0) == "c3") {
      throw AppError(QStringLiteral("Images"), 0, QStringLiteral("Face not found on CDN for c3"));
    }
    co_return QByteArray("face:") + alternatives.value(0).toUtf8();
  };
  model_ = std::make_unique<MarketplaceViewModel>(std::move(environment),
                                                  MarketplaceViewModel::Callbacks{});
  MarketplaceViewModel& model = *model_;
  QSignalSpy images(&model, &MarketplaceViewModel::imagesChanged);
  ASSERT_TRUE(awaitTask(model.loadListings(true)).succeeded());

  // 102 listings give 100 items: "again" shares the key of c0, and the blank card id yields none.
  EXPECT_EQ(model.playerItemsByCardKey().size(), 100u);
  ASSERT_EQ(asked.size(), 80u);
  for (int i = 0; i < 80; ++i) {
    EXPECT_EQ(asked[i].value(1), QString("c%1").arg(i)) << "keys in listing order";
  }
  EXPECT_EQ(model.playerImagesByCardKey().size(), 79u) << "c3 failed and keeps no entry";
  // One signal for each stored picture, 80 - 1 = 79, and none for the failure.
  EXPECT_EQ(images.count(), 79);
  const QVariantMap first = model.property("pagedListings").toList().first().toMap();
  EXPECT_EQ(first.value("title"), "Player 0");
  EXPECT_EQ(first.value("imageData").toByteArray(), "face:c0");

  // Again: known items are not rebuilt, stored images are not fetched, the failed one is tried
  // again; keys past the 80th wait for a call whose first 80 include them.
  failC3 = false;
  asked.clear();
  ASSERT_TRUE(awaitTask(model.loadListings(false)).succeeded());
  // The first 80 keys are chosen before the stored ones are left out. The 79 pictures already held
  // therefore do not make room for c80 and beyond, and c3 is the one request left.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].value(1), "c3");
  EXPECT_EQ(model.playerImagesByCardKey().size(), 80u);
  // One read of the lookup for each load, even when the items are already known.
  EXPECT_EQ(lookupReads, 2);
}

}  // namespace
}  // namespace ostrel::testing
