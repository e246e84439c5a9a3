/*
 * Checks that what belongs to one account stays with it when another signs in on the same device.
 * The main tests start a flow as ana, let the scripted server hold its reply, sign her out and bea
 * in, take a picture of files, signals and root, and only then release the reply: nothing may
 * differ afterwards. The picture has to come after bea's sign-in, which changes the same state
 * itself. The other tests cover an opening that is answered in time, a keychain that answers late,
 * and the squads, drafts and unreadable values kept on the device.
 */
#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>

#include "RootViewFixture.h"
#include "collection/CollectionCardsCache.h"
#include "collection/CollectionDetailViewModel.h"
#include "collection/CollectionGroupsCache.h"
#include "collection/CollectionImagePrefetcher.h"
#include "market/MarketplaceViewModel.h"
#include "market/MyListingsViewModel.h"
#include "messages/games.pb.h"
#include "messages/market.pb.h"
#include "messages/trading.pb.h"
#include "net/MarketGRPCService.h"
#include "net/SignedInAccount.h"
#include "packs/LightningRoundViewModel.h"
#include "packs/StoreViewModel.h"
#include "players/LocalWishlist.h"
#include "players/PlayersKeys.h"
#include "sbc/screens/SbcSquadDrafts.h"
#include "swaps/SwapsViewModel.h"
#include "teams/MyTeamStore.h"
#include "trading/common/TradingHelpers.h"
#include "trading/common/TradingKeys.h"

namespace ostrel::testing {
namespace {

// The three cards tell the accounts apart: id1 is what ana owns, id2 what bea owns, and id3 what
// the scripted replies bring. An id3 in bea's files can therefore only come from a late reply.
QByteArray threePlayers() {
  return R"({"config_version":3,"players":[
    {"id":"id1","name":"Ada One","cardImage":"art1","date":1,"color":"gold","rating":80},
    {"id":"id2","name":"Bea Two","cardImage":"art2","date":2,"color":"gold","rating":81},
    {"id":"id3","name":"Cy Three","cardImage":"art3","date":3,"color":"gold","rating":82}]})";
}

// Ids and counts are parallel lists, matched by position: here id3 is owned twice. An id added
// without its count would put the two out of step.
std::string ownedCardsReply() {
  game::GetOwnedCardsResponse reply;
  reply.add_card_ids("id3");
  reply.add_counts(2);
  return reply.SerializeAsString();
}

// A pack reply of type `Reply` that gives one card.
template <class Reply>
std::string openedCardsReply() {
  // The purchase and lightning replies are separate message types with the same field names, so
  // one template fills both. Ratings run parallel to the card ids; 82 is id3's rating in
  // threePlayers().
  Reply reply;
  reply.set_ok(true);
  reply.add_opened_cards("id3");
  reply.add_opened_card_ratings(82);
  return reply.SerializeAsString();
}

std::string groupCardsReply() {
  game::GetCollectionCardsResponse reply;
  reply.add_card_ids("id3");
  reply.add_counts(1);
  return reply.SerializeAsString();
}

std::string swapReply() {
  game::ApplySwapResponse reply;
  reply.set_ok(true);
  reply.set_coins_delta(100);
  reply.add_new_card_ids("id3");
  return reply.SerializeAsString();
}

// The listing id is the one startMarketPurchase() buys, so the reply fits the request it answers.
std::string boughtListingReply() {
  market::BuyListingResponse reply;
  reply.set_ok(true);
  reply.mutable_listing()->set_listing_id("L1");
  reply.mutable_listing()->set_card_id("id3");
  return reply.SerializeAsString();
}

// A feed's next message: a listing of the marketplace, a sale in the seller's history.
std::string listingsFeedMessage() {
  market::ListMarketListingsResponse message;
  market::MarketListing* listing = message.add_listings();
  listing->set_listing_id("L9");
  listing->set_card_id("id3");
  listing->set_status("active");
  listing->set_buy_now_price(500);
  return message.SerializeAsString();
}

std::string myListingsFeedMessage() {
  market::ListMyListingsResponse message;
  market::MarketListing* sale = message.add_history();
  sale->set_listing_id("L7");
  sale->set_card_id("id3");
  sale->set_status("sold");
  sale->set_sold_at(5);
  return message.SerializeAsString();
}

// The encoder is a template argument, not a parameter, so that each instance is a plain function
// without arguments and fits the `reply` pointer of the case tables. The message is encoded when
// the reply is asked for.
template <std::string (*encode)()>
ScriptedGrpcServer::Reply okReply() {
  return ScriptedGrpcServer::Reply::ok(encode());
}

// Stands for the other way a late reply can do harm: it carries no data, but its message could
// still appear in the next account's error line.
ScriptedGrpcServer::Reply failedReply() {
  return ScriptedGrpcServer::Reply::failure(grpc::StatusCode::INTERNAL, "no stats now");
}

// Declared ahead because LateReplyCase holds a pointer to one of its member functions, while the
// class is defined further down.
class AccountDataTest;

// What the server holds back until the next account has signed in: a unary call's answer, or the
// next message of a feed that stays open.
enum class Held { answer, feedMessage };

// A flow started as the first account whose reply the server holds: the held method, the reply
// (or message) it gets once the next account has signed in, and the flow's start, which returns
// whether the flow has ended.
struct LateReplyCase {
  const char* name;
  const char* method;  // "/package.Service/Method"
  ScriptedGrpcServer::Reply (*reply)();
  // Called on the running test. The function it returns is polled until it says true, so it must
  // be cheap to call again and must not block.
  std::function<bool()> (AccountDataTest::*start)();
  Held held = Held::answer;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the bytes of the struct.
void PrintTo(const LateReplyCase& c, std::ostream* os) {
  *os << c.name;
}

// The root view's model with the real collection caches and pack screens of one device, on
// which "ana" and then "bea" sign in.
class AccountDataTest : public RootViewFixture {
protected:
  // The SubmitEvent answer is in place before any flow starts, so a pack event sent by a flow,
  // wanted or not, completes and is recorded for packEvents() to find. Ana is signed in last,
  // which leaves a test body to begin in her session.
  AccountDataTest() {
    players_.ship(threePlayers());
    answer("/games.GamesService/SubmitEvent", games::SubmitEventResponse{});
    signInAs("ana", "tok-ana");
  }

  // The screens go before the market client, because marketplace_ and myListings_ hold a raw
  // pointer to it. The group page goes here too, while the collection cache its callback writes to
  // is still alive. Events already posted are then run while the fixture's members still exist.
  ~AccountDataTest() override {
    store_.reset();
    lightning_.reset();
    swaps_.reset();
    marketplace_.reset();
    myListings_.reset();
    market_.reset();
    groupPage_.reset();
    processPostedEvents();
  }

  // The login reply is scripted anew each time, so the next account gets its own token. An ASSERT
  // failing in here leaves only this function: the test that called it goes on, with the failure
  // recorded.
  void signInAs(const QString& user, const std::string& token) {
    game::LoginResponse reply;
    reply.set_session_token(token);
    replyTo("Login", reply);
    ASSERT_TRUE(valueOf(service().login(user, "secret")));
    EXPECT_EQ(SignedInAccount::name(settings_), user.trimmed());
  }

  // Every file below the device's folders, by path, with its bytes.
  std::map<QString, QByteArray> deviceFiles() const {
    std::map<QString, QByteArray> files;
    QDirIterator it(dir_.path() + "/paths", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) files[path] = file.readAll();
    }
    return files;
  }

  // The pack events the games server got, after one of our own that goes last.
  std::vector<std::string> packEvents() {
    const std::string events = "/games.GamesService/SubmitEvent";
    // Taken before the marker is sent, so the wait below is for one call more than now. With two
    // calls received so far, it waits for the third.
    const std::size_t before = tls_.server.received(events).size();
    EXPECT_TRUE(awaitTask(games_->submitEvent("tok-bea", "bea", "", "marker", 1)).succeeded());
    EXPECT_TRUE(tls_.server.waitForReceived(events, before + 1));
    std::vector<std::string> types;
    for (const auto& call : tls_.server.received(events)) {
      // Markers are filtered out again, this one and those of earlier calls, so an empty result
      // means that no flow reported a pack event.
      const auto request = decodeWireBytes<games::SubmitEventRequest>(call.request);
      if (request.event().type() != "marker") types.push_back(request.event().type());
    }
    return types;
  }

  // A screen's callbacks (or inputs) that count the refreshes it asks for.
  template <class Callbacks>
  Callbacks countingCallbacks() {
    Callbacks callbacks;
    callbacks.onCollectionNeedsRefresh = [this] { ++collectionRefreshes_; };
    callbacks.onStatsNeedsRefresh = [this] { ++statsRefreshes_; };
    return callbacks;
  }

  // The collection image prefetcher's hook, as the root view's records what it was given.
  PackFlowEnvironment::OwnedIdsRecord recordingImageIds() {
    // The lambda is a coroutine, and its captured `this` lives in the closure, not in the
    // coroutine's frame. That holds here because it finishes without suspending; an await put
    // before the push_back would need the closure kept alive.
    return [this](QSet<QString> ids) -> QCoro::Task<void> {
      recordedImageIds_.push_back(std::move(ids));
      co_return;
    };
  }

public:
  // The flows the table starts.
  std::function<bool()> startStorePurchase() {
    StoreViewModel::Environment environment;
    environment.gameClient = &service();
    environment.gamesClient = games_.get();
    environment.players = players_.database.get();
    environment.settings = &settings_;
    environment.sealingKey = &sealingKey_;
    environment.clock = &clock_;
    environment.loadFace = [](QString) -> QCoro::Task<QByteArray> { co_return QByteArray(); };
    environment.addOpenedCards = [this](QStringList ids, const PlayerLookup&) {
      addedCards_ += ids;
    };
    environment.recordCollectionImageIds = recordingImageIds();
    auto callbacks = countingCallbacks<StoreViewModel::Callbacks>();
    store_ = std::make_unique<StoreViewModel>(5000, std::move(environment), std::move(callbacks));
    // The spy is attached after the screen is built, so signals from its construction are not
    // counted. Those the flow sends before the sign-out are, which is why the test compares with
    // an earlier count instead of zero.
    screenSignals_ =
        std::make_unique<QSignalSpy>(store_.get(), &StoreViewModel::openedCardsChanged);
    PackDefinition pack;
    pack.id = "gold_pack";
    pack.price = 750;
    // Shared because std::function needs a callable it can copy: the copies all ask the same
    // watcher, which lives as long as one of them does.
    auto flowTask = std::make_shared<TaskWatcher<void>>(store_->buyPack(pack));
    return [flowTask] { return flowTask->settle(); };
  }

  std::function<bool()> startLightningOpening() {
    // The round is laid around the virtual clock: it began 60'000 ms, one minute, ago and ends in
    // 600'000 ms, ten minutes. It is open when the pack is bought, and still open after the one
    // second the late-reply test adds.
    const std::int64_t now = clock_.now().toMSecsSinceEpoch();
    game::GetLightningRoundStatusResponse round;
    round.set_active(true);
    round.set_server_time_ms(now);
    round.set_round_id(77);
    round.set_round_start_time_ms(now - 60'000);
    round.set_round_end_time_ms(now + 600'000);
    round.set_total_stock(50);
    round.set_remaining_stock(12);
    game::PackSnapshot* pack = round.add_packs()->mutable_pack();
    pack->set_pack_id("pack_0");
    pack->set_price(1250);
    pack->set_count(1);
    // The same round is both the server's answer and the screen's initial status, so a refresh of
    // the status during the flow changes nothing about the offer.
    replyTo("GetLightningRoundStatus", round);
    LightningRoundViewModel::Environment environment;
    environment.gameClient = &service();
    environment.players = players_.database.get();
    environment.clock = &clock_;
    environment.scenePhase = &scene_;
    environment.newCardCache.emplace(settings_, sealingKey_);
    environment.addOpenedCards = [this](QStringList ids, const PlayerLookup&) {
      addedCards_ += ids;
    };
    environment.recordCollectionImageIds = recordingImageIds();
    auto inputs = countingCallbacks<LightningRoundViewModel::Inputs>();
    inputs.initialStatus = round;
    inputs.coins = 5000;
    lightning_ =
        std::make_unique<LightningRoundViewModel>(std::move(environment), std::move(inputs));
    screenSignals_ = std::make_unique<QSignalSpy>(lightning_.get(),
                                                  &LightningRoundViewModel::presentationChanged);
    // States what the purchase relies on: an open round, stock left (12 of 50) and 5000 coins
    // against a price of 1250. If one of them stops holding, the failure is reported here and not
    // only later, as a call that never arrived.
    EXPECT_TRUE(lightning_->canOpenSelectedPack());
    lightning_->buyLightningPack(false);
    // buyLightningPack() gives no task to watch, so the end of the flow is read from the screen's
    // own opening state. The closure uses `this`, so it must not outlive the fixture.
    return [this] { return !lightning_->isOpening(); };
  }

  std::function<bool()> startCollectionRebuild() {
    // The card cache and the prefetcher are made before the environment, which takes raw pointers
    // to both. The groups cache that uses them is declared after them as a member and is therefore
    // destroyed first.
    collectionCards_ = std::make_unique<CollectionCardsCache>(
        CollectionCardsCache::Environment{&settings_, &clock_});
    imagePrefetcher_ = std::make_unique<CollectionImagePrefetcher>(settings_);
    CollectionGroupsCache::Environment environment;
    environment.settings = &settings_;
    environment.clock = &clock_;
    // The list shipped with the app: this device has no download.
    environment.loadPlayers = [this](bool) { return players_.database->loadPlayers(false); };
    environment.ownedCardFile = &ownedCards_;
    environment.hasSessionToken = [this] { return service().sessionToken().has_value(); };
    environment.getOwnedCards = [this] { return service().getOwnedCards(); };
    environment.imagePrefetcher = imagePrefetcher_.get();
    environment.cardsCache = collectionCards_.get();
    groups_ = std::make_unique<CollectionGroupsCache>(std::move(environment));
    auto flowTask = std::make_shared<TaskWatcher<CollectionGroupsRebuild>>(groups_->rebuild(true));
    return [flowTask] { return flowTask->settle(); };
  }

  // A group's page, whose server cards replace the group's entries in the collection cache.
  std::function<bool()> startGroupPage() {
    collectionCards_ = std::make_unique<CollectionCardsCache>(
        CollectionCardsCache::Environment{&settings_, &clock_});
    CollectionDetailViewModel::Environment environment;
    environment.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> { co_return PlayerLookup(); };
    environment.cachedGroupCards = [](QString) -> QCoro::Task<std::vector<CardCount>> {
      co_return {};
    };
    // Also a coroutine lambda with its `this` in the closure. The entries are built and
    // collectionCards_ is read before the await can suspend, and nothing captured is used after
    // it.
    environment.storeGroupCards = [this](QString name,
                                         std::vector<CardCount> cards) -> QCoro::Task<void> {
      std::vector<CollectionCardEntry> entries;
      for (const CardCount& card : cards) entries.push_back({card.cardId, card.count});
      co_await collectionCards_->storeGroup(std::move(name), std::move(entries));
    };
    environment.getCollectionCards = [this](QString color) {
      return service().getCollectionCards(std::move(color));
    };
    environment.settings = &settings_;
    groupPage_ = std::make_unique<CollectionDetailViewModel>(CollectionDetailGroup{"gold", 0, 3},
                                                             std::move(environment), [] {});
    screenSignals_ =
        std::make_unique<QSignalSpy>(groupPage_.get(), &CollectionDetailViewModel::cardsChanged);
    auto flowTask = std::make_shared<TaskWatcher<void>>(groupPage_->load());
    return [flowTask] { return flowTask->settle(); };
  }

  // The flow runs on the root's model and has no screen of its own, so screenSignals_ stays null
  // and the test leaves out the signal comparison.
  std::function<bool()> startHubRefresh() {
    auto flowTask = std::make_shared<TaskWatcher<void>>(model().refreshOwnedCards());
    return [flowTask] { return flowTask->settle(); };
  }

  std::function<bool()> startSwapClaim() {
    SwapsViewModel::Environment environment;
    environment.gameClient = &service();
    environment.gamesClient = games_.get();
    environment.settings = &settings_;
    auto callbacks = countingCallbacks<SwapsViewModel::Callbacks>();
    swaps_ = std::make_unique<SwapsViewModel>(std::move(environment), std::move(callbacks));
    screenSignals_ =
        std::make_unique<QSignalSpy>(swaps_.get(), &SwapsViewModel::rewardClaimChanged);
    game::SwapDefinition swap;
    swap.set_id("s1");
    swap.set_name("Swap");
    auto flowTask = std::make_shared<TaskWatcher<void>>(swaps_->claimSwap(swap));
    return [flowTask] { return flowTask->settle(); };
  }

  void makeMarketClient() {
    MarketGRPCService::Environment marketEnvironment;
    marketEnvironment.connection = MarketGRPCService::connectionSpec(configuration(), settings_);
    // Asks for the session when the client needs it instead of copying ana's token now. The client
    // thus sees the session change at the sign-out and at bea's sign-in.
    marketEnvironment.gameSession = [this] { return service().heldSession(); };
    marketEnvironment.notifications = &center_;
    market_ = std::make_unique<MarketGRPCService>(std::move(marketEnvironment));
  }

  void makeMarketplace() {
    makeMarketClient();
    MarketplaceViewModel::Environment environment;
    environment.market = market_.get();
    environment.gameClient = &service();
    environment.settings = &settings_;
    environment.clock = &clock_;
    // This loader and those below finish at once with nothing. That leaves the held market call as
    // the one thing the flow can be waiting for, and the listings as the one source of card ids.
    environment.cachedPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
      co_return PlayerLookup();
    };
    environment.loadPlayers = []() -> QCoro::Task<void> { co_return; };
    environment.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> { co_return {}; };
    environment.loadPlayerFace = [](QString, QStringList) -> QCoro::Task<QByteArray> {
      co_return QByteArray();
    };
    auto callbacks = countingCallbacks<MarketplaceViewModel::Callbacks>();
    marketplace_ =
        std::make_unique<MarketplaceViewModel>(std::move(environment), std::move(callbacks));
  }

  std::function<bool()> startMarketPurchase() {
    makeMarketplace();
    screenSignals_ = std::make_unique<QSignalSpy>(marketplace_.get(),
                                                  &MarketplaceViewModel::purchasedOverlayChanged);
    auto flowTask = std::make_shared<TaskWatcher<void>>(marketplace_->buy("L1"));
    return [flowTask] { return flowTask->settle(); };
  }

  // A feed has taken in the held message once it has given up its stream.
  std::function<bool()> feedEnded() {
    // False until the server has handed over a stream, so polling it early is harmless. Once the
    // late message is written, it turns true when the client cancels.
    return [this] { return heldFeed() && heldFeed()->cancelled(); };
  }

  std::function<bool()> startMarketplaceFeed() {
    // The plain list call is answered with no rows, so a row on the screen can only come from the
    // held feed's message. The answer has to be in place before startStream().
    answer("/market.MarketplaceService/ListMarketListings", market::ListMarketListingsResponse());
    makeMarketplace();
    screenSignals_ =
        std::make_unique<QSignalSpy>(marketplace_.get(), &MarketplaceViewModel::listingsChanged);
    marketplace_->startStream();
    return feedEnded();
  }

  std::function<bool()> startMyListingsFeed() {
    // Both unary calls are answered empty before appear() starts the screen, which leaves the
    // subscription as the only call still open.
    answer("/market.MarketplaceService/ListMyListings", market::ListMyListingsResponse());
    answer("/market.MarketplaceService/GetMarketConfig", market::GetMarketConfigResponse());
    makeMarketClient();
    MyListingsServices services;
    services.market = market_.get();
    services.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> { co_return {}; };
    services.playerLookup = []() -> QCoro::Task<PlayerLookup> { co_return PlayerLookup(); };
    services.clock = &clock_;
    services.settings = &settings_;
    auto callbacks = countingCallbacks<MyListingsViewModel::Callbacks>();
    myListings_ = std::make_unique<MyListingsViewModel>(std::move(services), std::move(callbacks));
    screenSignals_ =
        std::make_unique<QSignalSpy>(myListings_.get(), &MyListingsViewModel::listingsChanged);
    myListings_->appear();
    return feedEnded();
  }

  // The root's stats refresh that a purchase asks for, on a signed-in root whose sign-in reads
  // were answered.
  std::function<bool()> startStatsRefresh() {
    // The test has already told the server to hold GetUserStats, but the root's sign-in reads the
    // same method. The holding handler is set aside, the sign-in's read is answered, and the
    // handler is put back once that one call has been received. Without the exchange, the held
    // call would be the sign-in's and not the refresh under test.
    const ScriptedGrpcServer::UnaryHandler held =
        tls_.server.handlerFor(gameMethod("GetUserStats"));
    replyTo("GetUserStats", game::GetUserStatsResponse());
    model().setLoggedIn(true);
    EXPECT_TRUE(eventually([&] { return received("GetUserStats").size() == 1; }));
    tls_.server.onUnary(gameMethod("GetUserStats"), held);
    auto flowTask = std::make_shared<TaskWatcher<void>>(model().refreshUserStats(true));
    return [flowTask] { return flowTask->settle(); };
  }

  // Returns a copy, so the lock is released before the caller writes to the stream or asks whether
  // it was cancelled. The server's handler can then add a stream in the meantime without waiting
  // for the test.
  std::optional<ScriptedGrpcServer::ServerStream> heldFeed() {
    const std::lock_guard lock(feedsMutex_);
    if (heldFeeds_.empty()) return std::nullopt;
    return heldFeeds_.front();
  }

protected:
  std::unique_ptr<StoreViewModel> store_;
  std::unique_ptr<SwapsViewModel> swaps_;
  std::unique_ptr<MarketGRPCService> market_;
  std::unique_ptr<MarketplaceViewModel> marketplace_;
  std::unique_ptr<MyListingsViewModel> myListings_;
  std::unique_ptr<LightningRoundViewModel> lightning_;
  std::unique_ptr<CollectionCardsCache> collectionCards_;
  std::unique_ptr<CollectionImagePrefetcher> imagePrefetcher_;
  std::unique_ptr<CollectionGroupsCache> groups_;
  std::unique_ptr<CollectionDetailViewModel> groupPage_;
  // Null for flows that run without a screen of their own, such as the hub and stats refreshes.
  std::unique_ptr<QSignalSpy> screenSignals_;
  // The feeds the server keeps open (its handlers run on the server's thread).
  std::mutex feedsMutex_;
  std::vector<ScriptedGrpcServer::ServerStream> heldFeeds_;
  // Filled by the screens' addOpenedCards hooks. Like the two counters below, it records what a
  // flow asks of the app around it, which leaves no trace in the device's files.
  QStringList addedCards_;
  int collectionRefreshes_ = 0;
  int statsRefreshes_ = 0;
};

class AccountBoundReplyTest : public AccountDataTest,
                              public ::testing::WithParamInterface<LateReplyCase> {};

TEST_P(AccountBoundReplyTest, AReplyAfterItsAccountSignedOutWritesShowsAndReportsNothing) {
  const LateReplyCase& c = GetParam();
  valueOf(ownedCards_.save({"id1"}));  // ana's card on this device
  if (c.held == Held::answer) {
    // A handler that returns no reply leaves the call open: it counts in heldCount() until
    // releaseHeld() answers it.
    tls_.server.onUnary(c.method,
                        [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  } else {
    tls_.server.onServerStream(c.method,
                               [this](const auto&, ScriptedGrpcServer::ServerStream feed) {
                                 const std::lock_guard lock(feedsMutex_);
                                 heldFeeds_.push_back(std::move(feed));
                               });
  }
  // Runs after the handler is installed; the other way round, the call could reach the server
  // before it knows to hold it.
  const std::function<bool()> ended = (this->*c.start)();
  // Waits until the server really has the call. If ana signed out earlier, the request might never
  // be sent and the test would pass without a late reply.
  ASSERT_TRUE(eventually([&] {
    return c.held == Held::answer ? tls_.server.heldCount() == 1 : heldFeed().has_value();
  }));

  model().signOut();
  signInAs("bea", "tok-bea");
  // The owned cards are kept per account, so this does not touch ana's {"id1"}. A late write would
  // show here as id3 next to id2 or in its place.
  valueOf(ownedCards_.save({"id2"}));
  // Taken only now, because signing out, signing in and the save above all change files and may
  // send signals. From here on, a difference comes from the released reply.
  const std::map<QString, QByteArray> before = deviceFiles();
  const int signalsBefore = screenSignals_ ? int(screenSignals_->count()) : 0;
  const QString rootError = model().errorMessageText();

  if (c.held == Held::answer) {
    tls_.server.releaseHeld(c.reply());
  } else {
    heldFeed()->write(c.reply().message);
  }
  ASSERT_TRUE(eventually(ended));
  // Moves the virtual clock on, so that work the flow may have put off by up to a second runs
  // before the checks and cannot be missed.
  clock_.advance(std::chrono::seconds(1));
  settle();

  EXPECT_EQ(deviceFiles(), before) << "bea's files and caches";
  EXPECT_EQ(valueOf(ownedCards_.load()), QSet<QString>{"id2"});
  // Only the recorded account name changes, without a login, so that the same store now reads
  // ana's file. It comes after the comparison of the device's files, which must see bea's state
  // untouched.
  SignedInAccount::signIn(settings_, QStringLiteral("ana"));
  EXPECT_EQ(valueOf(ownedCards_.load()), QSet<QString>{"id1"}) << "nor into ana's";
  EXPECT_TRUE(addedCards_.isEmpty());
  EXPECT_TRUE(recordedImageIds_.empty());
  EXPECT_TRUE(replacedOwnedCards_.empty());
  EXPECT_TRUE(collectionSteps_.empty());
  // Asking for a refresh counts as a leak as well: it would make the root reload data on behalf of
  // an account that is gone.
  EXPECT_EQ(collectionRefreshes_, 0);
  EXPECT_EQ(statsRefreshes_, 0);
  if (screenSignals_) {
    EXPECT_EQ(screenSignals_->count(), signalsBefore) << "the screen shows nothing";
  }
  EXPECT_EQ(model().errorMessageText(), rootError) << "nor does the root";
  EXPECT_TRUE(packEvents().empty());
  // A feed that loses its stream could subscribe again, and would then do so within bea's session.
  // One request in all shows that it stopped for good.
  if (c.held == Held::feedMessage) {
    EXPECT_EQ(tls_.server.received(c.method).size(), 1u) << "the feed ends with its account";
  }
}

// The first two rows are used a second time, by index, in OpeningOwnedIdsTest: they have to stay
// the two pack openings, and new rows go after them. The feed rows name Held::feedMessage, since
// the default treats a case as a unary call and would wait for heldCount() in vain.
const LateReplyCase kLateReplies[] = {
    {"StorePurchase", "/game.GameService/PurchasePack",
     okReply<openedCardsReply<game::PurchasePackResponse>>, &AccountDataTest::startStorePurchase},
    {"LightningRound", "/game.GameService/OpenLightningPack",
     okReply<openedCardsReply<game::OpenLightningPackResponse>>,
     &AccountDataTest::startLightningOpening},
    {"CollectionRebuild", "/game.GameService/GetOwnedCards", okReply<ownedCardsReply>,
     &AccountDataTest::startCollectionRebuild},
    {"CollectionGroupPage", "/game.GameService/GetCollectionCards", okReply<groupCardsReply>,
     &AccountDataTest::startGroupPage},
    {"HubOwnedCardRefresh", "/game.GameService/GetOwnedCards", okReply<ownedCardsReply>,
     &AccountDataTest::startHubRefresh},
    {"SwapClaim", "/game.GameService/ApplySwap", okReply<swapReply>,
     &AccountDataTest::startSwapClaim},
    {"MarketPurchase", "/market.MarketplaceService/BuyListing", okReply<boughtListingReply>,
     &AccountDataTest::startMarketPurchase},
    {"FailedStatsRefresh", "/game.GameService/GetUserStats", failedReply,
     &AccountDataTest::startStatsRefresh},
    {"MarketplaceFeed", "/market.MarketplaceService/SubscribeMarketListings",
     okReply<listingsFeedMessage>, &AccountDataTest::startMarketplaceFeed, Held::feedMessage},
    {"MyListingsFeed", "/market.MarketplaceService/SubscribeMyListings",
     okReply<myListingsFeedMessage>, &AccountDataTest::startMyListingsFeed, Held::feedMessage},
};

// The case's name becomes part of the test's name, so it has to be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Flows, AccountBoundReplyTest, ::testing::ValuesIn(kLateReplies),
                         [](const auto& info) { return std::string(info.param.name); });

// What the root shows of an account: its error line, the statuses that open its sheets and
// banners, the trade room it opens, its trading toast and its invite prompt.
struct RootShows {
  QString error;
  std::string dailyStatus;
  std::string verificationStatus;
  QString tradeRoom;
  QString toast;
  bool invitePrompt = false;

  // An absent status becomes "none" and not an empty string, because a message with only default
  // values also serializes to nothing. Without that, a status arriving with all fields at their
  // defaults would look the same as no status.
  static RootShows of(const ContentViewModel& root) {
    return {root.errorMessageText(),
            root.dailyLoginStatus() ? root.dailyLoginStatus()->SerializeAsString() : "none",
            root.emailVerificationStatus() ? root.emailVerificationStatus()->SerializeAsString()
                                           : "none",
            root.activeTradeRoomIdText(),
            root.tradingWarningToastText(),
            root.showsInvitePrompt()};
  }
  bool operator==(const RootShows&) const = default;
};

// Enabled and claimable together, so that the reply gives the root something to show; a status
// with nothing to claim could be let through without a visible difference.
std::string claimableDailyStatus() {
  game::GetDailyLoginStatusResponse status;
  status.set_enabled(true);
  status.set_claimable(true);
  status.set_streak_day(3);
  return status.SerializeAsString();
}

std::string pendingVerification() {
  game::GetEmailVerificationStatusResponse status;
  status.set_verified(false);
  status.set_pending_email("ana@example.test");
  return status.SerializeAsString();
}

// The invite is incoming and still pending, the kind a prompt can ask about. If the reply were let
// through to bea's root, RootShows would catch it in invitePrompt.
std::string pendingInvites() {
  trading::ListInvitesResponse reply;
  trading::Invite* invite = reply.add_incoming();
  invite->set_invite_id("I9");
  invite->set_status("pending");
  return reply.SerializeAsString();
}

// Answers the invite I1 that the table's start functions accept. The room id is what would appear
// as the root's active trade room.
std::string acceptedInvite() {
  trading::RespondInviteResponse reply;
  reply.mutable_invite()->set_invite_id("I1");
  reply.mutable_invite()->set_room_id("R1");
  return reply.SerializeAsString();
}

class RootAccountTest;

// A root flow started as "ana": by `start`, or, without one, by her sign-in itself (the invite
// polling), whose call is held from the launch on.
struct LateRootReplyCase {
  const char* name;
  const char* method;
  ScriptedGrpcServer::Reply (*reply)();
  // A plain function pointer, which the table's lambdas convert to because they capture nothing.
  // Null marks the flow that starts with the sign-in itself, and the test branches on it in
  // several places.
  QCoro::Task<void> (*start)(ContentViewModel&) = nullptr;
};

void PrintTo(const LateRootReplyCase& c, std::ostream* os) {
  *os << c.name;
}

// The root signed in as "ana" (a restored session), which then signs out; "bea" signs in on the
// same root.
class RootAccountTest : public AccountDataTest,
                        public ::testing::WithParamInterface<LateRootReplyCase> {
protected:
  // Used for both accounts, so bea's root is set up exactly as ana's was and a difference in
  // RootShows cannot come from the setup.
  void signInRoot() {
    game::GetUserStatsResponse stats;
    stats.set_coins(900);
    replyTo("GetUserStats", stats);
    // A display name: no username setup stands in front of the sheets.
    settings_.setValue(QString(GameSettingsKey::tradingDisplayName), "Keeper");
    trading_->setSessionToken(QString("trade-tok"));
  }
};

TEST_P(RootAccountTest, AReplyAfterItsAccountSignedOutShowsNothingOnTheNextAccountsRoot) {
  const LateRootReplyCase& c = GetParam();
  // Kept as a function because the moment of holding differs. Polling starts during the launch, so
  // its method is held before it. The other flows hold theirs only afterwards: the sign-in may
  // read the same method, and that read must be answered or heldCount() would not be 1 for the
  // right call.
  const auto hold = [&] {
    tls_.server.onUnary(c.method,
                        [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  };
  storeToken("tok-ana");
  answerCheck(true, false, {}, "Keeper");
  answerVerification(true);
  signInRoot();
  if (!c.start) {
    setOnline(true);
    hold();
  }
  launch();
  ASSERT_TRUE(model().isLoggedIn());
  // The 900 coins come from the scripted stats, so seeing them means that the sign-in's stats read
  // was answered and applied before a flow is started on top of it.
  ASSERT_TRUE(eventually([&] { return model().coins() == 900; }));
  std::unique_ptr<TaskWatcher<void>> flow;
  if (c.start) {
    hold();
    flow = std::make_unique<TaskWatcher<void>>(c.start(model()));
  }
  ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));

  model().signOut();
  // Bea's own calls of the method are answered, with nothing of hers to show.
  if (!c.start) answer(c.method, trading::ListInvitesResponse());
  signInAs("bea", "tok-bea");
  signInRoot();
  // The server's record still contains ana's calls, so bea's read is recognized by growth: with
  // one call so far, the wait ends at the second. The count must be taken before setLoggedIn()
  // sends it.
  const auto statsCalls = received("GetUserStats").size();
  model().setLoggedIn(true);
  ASSERT_TRUE(eventually([&] { return received("GetUserStats").size() > statsCalls; }));
  // A later call on the same connection comes back after bea's sign-in reads.
  valueOf(service().getAppConfig());
  settle();
  // Taken after bea's sign-in has settled. An earlier picture would lack what her own replies
  // change, and the comparison would fail for a reason unrelated to ana.
  const RootShows before = RootShows::of(model());

  tls_.server.releaseHeld(c.reply());
  // A started flow has a task that tells when the late reply has been dealt with. Polling offers
  // none, so a second call has to mark that point.
  if (flow) {
    ASSERT_TRUE(eventually([&] { return flow->settle(); }));
  } else {
    // A later call on the same connection comes back after the released one.
    awaitTask(trading_->getRoom("R0"));
  }
  settle();
  EXPECT_TRUE(RootShows::of(model()) == before);
  EXPECT_TRUE(model().isLoggedIn());
}

// RespondInvite appears twice, because success and failure reach different parts of the root: an
// accepted invite could open room R1, a failed one could put its message into the error line.
// InvitePolling has no start function and relies on the sign-in.
const LateRootReplyCase kLateRootReplies[] = {
    {"DailyLoginStatus", "/game.GameService/GetDailyLoginStatus", okReply<claimableDailyStatus>,
     [](ContentViewModel& root) { return root.refreshDailyLoginStatus(); }},
    {"EmailVerificationStatus", "/game.GameService/GetEmailVerificationStatus",
     okReply<pendingVerification>,
     [](ContentViewModel& root) { return root.refreshEmailVerificationStatus({}); }},
    {"AcceptedInvite", "/trading.TradingService/RespondInvite", okReply<acceptedInvite>,
     [](ContentViewModel& root) {
       trading::Invite invite;
       invite.set_invite_id("I1");
       return root.acceptInvite(invite);
     }},
    {"InvitePolling", "/trading.TradingService/ListInvites", okReply<pendingInvites>},
    {"FailedInviteAccept", "/trading.TradingService/RespondInvite", failedReply,
     [](ContentViewModel& root) {
       trading::Invite invite;
       invite.set_invite_id("I1");
       return root.acceptInvite(invite);
     }},
};

INSTANTIATE_TEST_SUITE_P(RootFlows, RootAccountTest, ::testing::ValuesIn(kLateRootReplies),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the late replies: the same openings, answered while their account is still
// signed in. It shows that the hooks do record something in that case, so the empty records
// demanded above are not empty merely because nothing is connected.
class OpeningOwnedIdsTest : public AccountDataTest,
                            public ::testing::WithParamInterface<LateReplyCase> {};

// The prefetcher draws the images of every card the account owns, so it is given the cards owned
// before the opening together with the opened ones, not the opened ones alone.
TEST_P(OpeningOwnedIdsTest, AnOpeningRecordsTheOwnedAndOpenedIdsWithTheImagePrefetcher) {
  const LateReplyCase& c = GetParam();
  valueOf(ownedCards_.save({"id1"}));
  // Built once on the test's thread and captured by value, so the handler, which runs on the
  // server's thread, uses nothing that belongs to the test's stack.
  const ScriptedGrpcServer::Reply reply = c.reply();
  tls_.server.onUnary(c.method, [reply](const auto&) { return std::optional(reply); });
  const std::function<bool()> ended = (this->*c.start)();
  ASSERT_TRUE(eventually(ended));
  settle();

  // One record holding both ids: id1 was saved before the opening and id3 came with the reply.
  // Recording {"id3"} alone, or the two ids in separate calls, would fail.
  EXPECT_EQ(recordedImageIds_, (std::vector<QSet<QString>>{{"id1", "id3"}}));
  EXPECT_EQ(valueOf(ownedCards_.load()), (QSet<QString>{"id1", "id3"}));
}

INSTANTIATE_TEST_SUITE_P(Flows, OpeningOwnedIdsTest,
                         ::testing::Values(kLateReplies[0], kLateReplies[1]),
                         [](const auto& info) { return std::string(info.param.name); });

// A secret store whose reads answer with what they found when asked, but only once the test
// lets them go: a keychain that answers late.
class LateSecretStore final : public QObject, public SecretStore {
  Q_OBJECT
public:
  // Keeps a reference to the wrapped store, which must outlive this one.
  explicit LateSecretStore(SecretStore& inner) : inner_(inner) {}
  QCoro::Task<std::optional<QByteArray>> load(QString service, QString account) override {
    // The value is read before the wait, so the caller later receives what was stored when it
    // asked, even if the entry has since been removed or replaced. Waiting first would hand it the
    // state at release instead.
    std::optional<QByteArray> found = co_await inner_.load(service, account);
    ++waiting_;
    co_await qCoro(this, &LateSecretStore::released);
    co_return found;
  }
  // Writes and removals go straight through, so a sign-out can clear its secrets while a read is
  // still held back.
  QCoro::Task<void> save(QString service, QString account, QByteArray data) override {
    co_await inner_.save(std::move(service), std::move(account), std::move(data));
  }
  QCoro::Task<void> remove(QString service, QString account) override {
    co_await inner_.remove(std::move(service), std::move(account));
  }
  int waiting() const { return waiting_; }
  // The count is cleared before the signal, because a resumed reader may ask again at once. That
  // new read then counts as waiting; clearing afterwards would lose it.
  void release() {
    waiting_ = 0;
    Q_EMIT released();
  }

Q_SIGNALS:
  void released();

private:
  SecretStore& inner_;
  int waiting_ = 0;
};

TEST_F(AccountDataTest, ATradingTokenReadForTheLastAccountIsNotTheNextOnes) {
  LateSecretStore late(secrets_);
  KeychainService rootKeychain(late, QStringLiteral("test.game.auth"));
  rootKeychain_ = &rootKeychain;
  keychain_.save("trade-ana", QString(KeychainAccount::tradingSessionToken));
  settings_.setValue(QString(GameSettingsKey::tradingDisplayName), QStringLiteral("Ana"));
  // Ana's invite polling asks for her stored trading token; the keychain is slow to answer.
  model().setLoggedIn(true);
  // Makes sure that ana's read is under way before she signs out; otherwise there would be no late
  // answer to test.
  ASSERT_TRUE(eventually([&] { return late.waiting() > 0; }));
  model().signOut();
  signInAs("bea", "tok-bea");
  model().setLoggedIn(true);
  // Released only when bea is signed in, so the token read for ana comes back within bea's
  // session.
  late.release();
  settle();
  ASSERT_TRUE(eventually([&] { return late.waiting() == 0; }));
  settle();
  // This test stores no trading token for bea, so one held here could only be ana's.
  EXPECT_FALSE(trading_->sessionToken());
}

// A relaunch that never opened a squad screen makes the app's squad store only at the sign-out.
TEST_F(AccountDataTest, SignOutRemovesTheSquadsOfAStoreMadeOnlyThen) {
  const QString documents = dir_.path() + "/squads";
  const auto makeStore = [&] {
    MyTeamStore::Environment environment;
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.directory = documents;
    return std::make_unique<MyTeamStore>(std::move(environment));
  };
  QString anaSquads;
  {
    // The first store lives only in this block. When it is gone, its file is all that is left of
    // it, as after a restart of the app.
    const std::unique_ptr<MyTeamStore> earlierLaunch = makeStore();
    earlierLaunch->upsert(earlierLaunch->makeTeam("Mine", "4-3-3"));
    // The squads are written in the background, so the file is certain to be there only after this
    // wait.
    earlierLaunch->waitForPendingWork();
    anaSquads = earlierLaunch->fileURL();
  }
  ASSERT_TRUE(QFile::exists(anaSquads));
  std::unique_ptr<MyTeamStore> lazyStore;
  // The hook builds its store during the sign-out, from the settings as they stand at that moment.
  // The file disappears only if this store points to the same path as the one before it. Waiting
  // for its work makes the removal finish before the check.
  resetSquads_ = [&] {
    if (!lazyStore) lazyStore = makeStore();
    lazyStore->reset();
    lazyStore->waitForPendingWork();
  };
  model().signOut();
  EXPECT_FALSE(QFile::exists(anaSquads));
}

TEST(SquadDraftsTest, SignOutRemovesTheUsersDraftsAndTheirCopiesOnly) {
  QTemporaryDir dir;
  Settings settings(dir.path() + "/settings.ini");
  const QString ana = squadDraftKey("set", "squad", QString("ana"));
  const QString anaOther = squadDraftKey("set2", "squad", QString("ana"));
  const QString bea = squadDraftKey("set", "squad", QString("bea"));
  // "xana" ends in "ana", so a removal that only compared the end of the key, without the
  // separator before the name, would take this draft as well.
  const QString anaLong = squadDraftKey("set", "squad", QString("xana"));
  for (const QString& key : {ana, anaOther, bea, anaLong})
    settings.setValue(key, QStringList{"id1"});
  // A numbered copy of an unreadable draft. Its value is a number and not a list, so the removal
  // has to go by the key and cannot depend on reading the value.
  settings.setValue(ana + "::unreadable-2", 7);
  removeSquadDraftsOf(settings, QString("ana"));
  EXPECT_FALSE(settings.contains(ana));
  EXPECT_FALSE(settings.contains(anaOther));
  EXPECT_FALSE(settings.contains(ana + "::unreadable-2"));
  EXPECT_TRUE(settings.contains(bea));
  EXPECT_TRUE(settings.contains(anaLong)) << "another user whose name ends like hers";
}

// A value that cannot be read where the player keeps a list of their own is moved aside before a
// new list is written there: a second one does not take the first one's place.
TEST(MovedAsideCopiesTest, TwoUnreadableValuesInARowLeaveTwoCopies) {
  struct Case {
    const char* name;
    QString key;
    std::function<void(Settings&)> write;
  };
  const Case cases[] = {
      {"squad draft", squadDraftKey("set", "squad", QString("ana")),
       [](Settings& settings) {
         SbcSquadDrafts(settings).save(squadDraftKey("set", "squad", QString("ana")), {"id1"}, 1);
       }},
      {"swaps wishlist", wishlistStorageKey("ana"),
       [](Settings& settings) { mergeIntoWishlist(settings, "ana", {"id1"}); }},
      {"trading wishlist", perUserDefaultsKey(TradingKeys::wishlistPrefix, "ana"),
       [](Settings& settings) { saveLocalWishlist(settings, {"id1"}, "ana"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh directory for each case, so copies left by one kind of list cannot be taken for
    // those of the next.
    QTemporaryDir dir;
    Settings settings(dir.path() + "/settings.ini");
    // The first pass puts {7} under the key; the write moves it to the copy and leaves ["id1"].
    // The second replaces that list with {8}, which has to go to the copy ending in "-2", since
    // the first name is taken. Both values are then still there to be recovered.
    for (int value : {7, 8}) {
      settings.setValue(c.key, QVariantMap{{"unreadable", value}});
      c.write(settings);
      // Exactly the new id: nothing of the unreadable map is carried over into the list.
      EXPECT_EQ(settings.stringListValue(c.key), QStringList{"id1"});
    }
    const QString copy = c.key + QString(PlayersKeys::unreadableSuffix);
    EXPECT_EQ(settings.dictionaryValue(copy), (QVariantMap{{"unreadable", 7}}));
    EXPECT_EQ(settings.dictionaryValue(copy + "-2"), (QVariantMap{{"unreadable", 8}}));
  }
}

}  // namespace
}  // namespace ostrel::testing

#include "AccountDataTest.moc"
