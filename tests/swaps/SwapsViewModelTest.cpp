/*
 * Drives the swaps screen's view model through its public methods and QML properties, with a
 * virtual clock and a real client talking to local servers. Most tests build an environment,
 * replace a few of its functions to script replies or failures, make the model, load it, act, and
 * then compare what the model shows with the server's ledger and its received calls. The fixture
 * owns what the environment points to, and the model's callbacks append to its log, so the order
 * of refreshes can be checked even after a model is gone. Timed steps move only when a test
 * advances the clock, while network replies are waited for in real time.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>

#include "cards/CardImageLoader.h"
#include "cards/ImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "messages/games.pb.h"
#include "net/CallDeadline.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/KeychainService.h"
#include "net/SbcSetsCache.h"
#include "net/SignedInAccount.h"
#include "platform/AppBundle.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "players/LocalWishlist.h"
#include "players/OnceOnlyRequests.h"
#include "players/PlayersFullPayload.h"
#include "support/AwaitTask.h"
#include "support/LocalGameFixture.h"
#include "support/ScriptedRandom.h"
#include "swaps/SwapsCache.h"
#include "swaps/SwapsKeys.h"
#include "swaps/SwapsViewModel.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/CardArtCdn.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/GamesWorld.h"
#include "ui/ShownListLimit.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// The account that the cache key, the wishlist key and the submitted events are checked against; a
// test that signs in as someone else must not read the cache through cacheKey().
const QString kUser = QStringLiteral("ana@example.com");

// The swaps screen's model over the local game and games worlds (TLS on loopback), reached
// through the app's two clients, with the virtual clock and settings of its own.
class SwapsViewModelTest : public LocalGamesFixture {
protected:
  // Signs in before any model exists, so that a model finds the account when it is made. The
  // display name is what the swap_complete event is later expected to carry.
  SwapsViewModelTest() {
    signIn(kUser);
    settings_.setValue(QString(GameSettingsKey::tradingDisplayName), QStringLiteral("Ana"));
    // Sixteen bytes make one UUID, so this is enough for eight claims. Bytes of 0x11 with the
    // version and variant bits set give 11111111-1111-4111-9111-111111111111: the seventh byte
    // becomes 0x41 and the ninth 0x91.
    random_.append(QByteArray(16 * 8, '\x11'));  // the claims' UUIDs
  }

  // The model goes first, by hand: log_ is declared after model_ and would otherwise be destroyed
  // before it, while the callbacks still append to it. Handling the posted events here lets
  // deferred work finish while the fixture's members are alive.
  ~SwapsViewModelTest() override {
    model_.reset();
    processPostedEvents();
  }

  // The default wiring. It leaves getSwaps, getOwnedCards and applySwap unset, and the model then
  // goes through client_ to the local server; a test sets one of them to take over that single
  // step and keeps the rest real. The pointers are borrowed from the fixture, which must outlive
  // the model.
  SwapsViewModel::Environment environment() {
    SwapsViewModel::Environment environment;
    environment.gameClient = client_.get();
    environment.gamesClient = gamesClient_.get();
    environment.settings = &settings_;
    environment.random = &random_;
    environment.clock = &clock_;
    environment.onceOnly = &onceOnly_;
    environment.cache = &cache_;
    // The lookup is decoded from the built-in document and needs no request, so it cannot fail or
    // delay a load unless a test replaces it.
    environment.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
      co_return buildPlayerLookup(
          decodePlayersFullPayload(GameWorld::builtInPlayersDocument()).players);
    };
    return environment;
  }

  // Puts a new model in model_ and returns a reference that holds until the next makeModel or
  // model_.reset(). The new model is constructed before the old one is destroyed, so for a moment
  // both exist over the same cache and settings.
  SwapsViewModel& makeModel(std::optional<SwapsViewModel::Environment> env = std::nullopt,
                            bool preview = false) {
    SwapsViewModel::Callbacks callbacks;
    callbacks.onClose = [this] { log_.append("close"); };
    callbacks.onStatsNeedsRefresh = [this] { log_.append("stats"); };
    callbacks.onCollectionNeedsRefresh = [this] { log_.append("collection"); };
    // A given environment is moved in whole; it is not merged with the default one, so callers
    // start from environment() and change what they need.
    model_ = std::make_unique<SwapsViewModel>(env ? std::move(*env) : environment(),
                                              std::move(callbacks), preview);
    return *model_;
  }

  // Waits for one complete load. The task succeeds even when a source throws, since the model
  // turns the failure into its error text; tests of failures therefore use this too and read the
  // outcome from the model. A failed assertion here ends the helper, not the calling test.
  void load() { ASSERT_TRUE(awaitTask(model_->loadSwaps()).succeeded()); }
  // Awaits the whole claim, so on return the reply was handled and any reload and refresh
  // callbacks have run. The swap_complete event is outside that wait. The id must be in the loaded
  // list.
  void claim(const QString& id) {
    const std::optional<game::SwapDefinition> swap = swapNamed(id);
    ASSERT_TRUE(swap);
    ASSERT_TRUE(awaitTask(model_->claimSwap(*swap)).succeeded());
  }
  // Returns a copy, so the result stays usable after a reload replaces the list. An unknown id
  // gives nullopt; callers that dereference the result at once rely on the swap being loaded.
  std::optional<game::SwapDefinition> swapNamed(const QString& id) const {
    for (const game::SwapDefinition& swap : model_->swaps()) {
      if (QString::fromStdString(swap.id()) == id) return swap;
    }
    return std::nullopt;
  }
  QStringList ids(const std::vector<game::SwapDefinition>& swaps) const {
    QStringList list;
    for (const game::SwapDefinition& swap : swaps) list.append(QString::fromStdString(swap.id()));
    return list;
  }
  // The id of the player at this place in the built-in document, decoded again at each call. The
  // index is not checked, so it must lie inside the list; the tests use 0, the card the account
  // starts with two copies of.
  static std::string card(int index) {
    return decodePlayersFullPayload(GameWorld::builtInPlayersDocument()).players[index].id;
  }
  // Reads coins from the server's own ledger, not from the model, so a test sees what the server
  // really did. The client must hold a session token, as it is dereferenced; an unknown user or
  // one without an entry gives empty holdings.
  Ledger::Holdings holdings() const {
    const auto user = game_.userForSession(client_->sessionToken()->toStdString());
    return user ? game_.ledger().holdings(user->accountKey).value_or(Ledger::Holdings{})
                : Ledger::Holdings{};
  }
  // Decodes the SubmitEvent requests that reached the games server so far. Events are sent apart
  // from the claim, so a test expecting one has to wait for it instead of reading this once.
  std::vector<games::SubmitEventRequest> events() const {
    std::vector<games::SubmitEventRequest> requests;
    for (const auto& call : gamesServer_.received("/games.GamesService/SubmitEvent")) {
      games::SubmitEventRequest request;
      request.ParseFromString(call.request);
      requests.push_back(request);
    }
    return requests;
  }
  // Counts requests that reached the server, whatever the answer was. The count grows over the
  // whole test, so later steps compare against a total or a value taken earlier.
  std::size_t applyCalls() const {
    return gameServer_.received("/game.GameService/ApplySwap").size();
  }
  // The settings key of kUser's cached list, used to clear it between cases.
  QString cacheKey() const { return SwapsCache::storageKey(kUser); }

  ConsoleCapture console_;
  ScriptedRandom random_;
  OnceOnlyRequests onceOnly_;
  // Shares settings_ with the model and keeps its files in the fixture's directory, so a list
  // saved directly by a test is the one a model restores.
  SwapsCache cache_{{&settings_, dir_.filePath("Caches")}};
  // Declared after random_, onceOnly_ and cache_, so that it is destroyed before them, as it holds
  // pointers to all three.
  std::unique_ptr<SwapsViewModel> model_;
  // The callbacks in the order they ran, as "close", "stats" and "collection". Comparing the whole
  // list also catches a refresh that runs twice.
  QStringList log_;
};

// Follows one first load through every view of it: state, counts, lookup, focus, cache, filters
// and row details.
TEST_F(SwapsViewModelTest, FirstLoadShowsTheServersSwapsWithTheOwnedCountsAndCachesThem) {
  SwapsViewModel& model = makeModel();
  // Watches from before the load. The test asks for at least two signals, not an exact number, so
  // extra notifications during a load are allowed.
  QSignalSpy state(&model, &SwapsViewModel::stateChanged);
  EXPECT_TRUE(model.isLoading());
  EXPECT_EQ(model.contentState(), "loading");
  ASSERT_TRUE(awaitTask(model.restoreCachedSwaps()).succeeded());
  // Restoring an empty cache must not end the loading state, or the screen would show an empty
  // list before the first reply.
  EXPECT_TRUE(model.isLoading()) << "nothing cached";
  load();
  EXPECT_FALSE(model.isLoading());
  EXPECT_FALSE(model.isRefreshing());
  EXPECT_GE(state.count(), 2);
  EXPECT_EQ(model.contentState(), "list");
  ASSERT_EQ(model.swaps().size(), 8u);
  // Two copies mean one extra, since one copy of each card is kept. That single extra decides the
  // ready and covered values below.
  EXPECT_EQ(model.ownedCounts().value(QString::fromStdString(card(0))), 2);
  EXPECT_FALSE(model.lookup().empty());
  EXPECT_EQ(model.focusedSwapId(), QStringLiteral("swap_duplicate_coins"));
  EXPECT_TRUE(model.property("playerLookup").toMap().contains(QString::fromStdString(card(0))));
  EXPECT_EQ(cache_.loadNow(kUser).size(), 8u);

  // Ready by the starter duplicates; the card named twice needs two extras, and the server no
  // longer takes an ended swap or one at its completion limit, whatever the cards.
  QSignalSpy filtered(&model, &SwapsViewModel::filteredSwapsChanged);
  // Goes through the property, as QML does, so the text "ready" has to be mapped to the filter and
  // the change signal sent.
  ASSERT_TRUE(model.setProperty("selectedFilter", QStringLiteral("ready")));
  EXPECT_GE(filtered.count(), 1);
  EXPECT_EQ(model.property("filteredSwaps").toList().size(), 2);
  EXPECT_EQ(model.property("focusedSwap").toMap().value("id"), "swap_duplicate_coins");
  EXPECT_EQ(ids(model.filteredSwaps()),
            QStringList({"swap_duplicate_coins", "swap_pair_for_pack"}));
  model.setFilter(SwapsFilter::Missing);
  for (const char* id :
       {"swap_double_take", "swap_nothing_asked", "swap_season_opener", "swap_last_season"}) {
    EXPECT_TRUE(ids(model.filteredSwaps()).contains(id)) << id;
  }
  // The focused swap is ready and so not in the missing list; the focus must move to a swap the
  // filter still shows.
  EXPECT_EQ(model.focusedSwapId(), QStringLiteral("swap_for_a_star")) << "the first missing";

  // What the rows and the workspace read: the reason a swap is closed, and per requirement the
  // extras it can count on (the card named twice has one extra for two requirements).
  QHash<QString, QVariantMap> shown;
  // Indexes the rows by id from the property's maps, so the checks read the same values the QML
  // rows get and do not depend on their order.
  for (const QVariant& swap : model.property("swaps").toList())
    shown.insert(swap.toMap().value("id").toString(), swap.toMap());
  struct Row {
    const char* id;
    bool ready;
    const char* closedCaption;
    QVariantList covered;
  };
  // With two copies there is one extra: swap_double_take gives it to the first requirement and has
  // none for the second, hence 1 and 0. The two closed swaps have their card covered and are still
  // not ready, so being closed outweighs the cards.
  const Row rows[] = {
      {"swap_duplicate_coins", true, "", {1}},
      {"swap_double_take", false, "", {1, 0}},
      {"swap_season_opener", false, "COMPLETED", {1}},
      {"swap_last_season", false, "ENDED", {1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    const QVariantMap swap = shown.value(row.id);
    EXPECT_EQ(swap.value("ready").toBool(), row.ready);
    EXPECT_EQ(swap.value("closedCaption").toString(), row.closedCaption);
    QVariantList covered;
    for (const QVariant& card : swap.value("requiredCards").toList())
      covered.append(card.toMap().value("covered").toInt());
    EXPECT_EQ(covered, row.covered);
  }
}

// Checks the two stages of opening: the cached list is shown first with the refresh flag set, then
// the server's list replaces it.
TEST_F(SwapsViewModelTest, ACachedListShowsAtOnceAndTheLoadRunsAsARefresh) {
  game::SwapDefinition cached;
  cached.set_id("cached_swap");
  cached.set_name("From before");
  cache_.save({cached}, kUser);
  SwapsViewModel& model = makeModel();
  model.appear();
  // The stop condition is the end of loading, not of refreshing, so that the cached list is looked
  // at while the server's answer is still to come.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }, 10000))
      << "the cached list is shown once read";
  EXPECT_TRUE(model.isRefreshing());
  EXPECT_EQ(ids(model.swaps()), QStringList({"cached_swap"}));
  EXPECT_EQ(model.focusedSwapId(), QStringLiteral("cached_swap"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isRefreshing(); }, 10000));
  EXPECT_EQ(model.swaps().size(), 8u);
  // The focused cached_swap is not in the server's list, so the focus falls to the first swap of
  // the new one.
  EXPECT_EQ(model.focusedSwapId(), QStringLiteral("swap_duplicate_coins"));

  // Opening with a list does not read the cache again.
  cache_.save({cached}, kUser);
  // The cache again holds the single old swap. If restoring ran with a list already shown, the
  // count would drop from 8 to 1.
  ASSERT_TRUE(awaitTask(model.restoreCachedSwaps()).succeeded());
  EXPECT_EQ(model.swaps().size(), 8u);
}

// A swap that ends while the screen is shown stops being ready when its end passes: its row says
// ENDED, the ready filter drops it and the focus moves on, each through its change signal. A far
// end is waited for without overflow; a hidden screen watches nothing.
TEST_F(SwapsViewModelTest, ASwapThatEndsWhileShownIsNoLongerReady) {
  // The virtual clock's time, captured by value in the reply below, so the ends are fixed
  // distances from the start however often the list is loaded.
  const qint64 now = clock_.now().toMSecsSinceEpoch();
  SwapsViewModel::Environment env = environment();
  env.getSwaps = [now]() -> QCoro::Task<std::vector<game::SwapDefinition>> {
    std::vector<game::SwapDefinition> swaps;
    // An end of 0 means no end, so "open" stays ready throughout. INT64_MAX tests the wait's
    // arithmetic: turning such a distance into a finer unit, or adding to it, would overflow.
    const std::pair<const char*, qint64> ends[] = {
        {"soon", now + 60'000}, {"later", now + 120'000}, {"far", INT64_MAX}, {"open", 0}};
    for (const auto& [id, end] : ends) {
      game::SwapDefinition swap;
      swap.set_id(id);
      swap.set_expires_at(end);
      game::SwapCardRequirement* card = swap.add_required_cards();
      card->set_card_id("x");
      card->set_count(1);
      swaps.push_back(swap);
    }
    co_return swaps;
  };
  env.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> {
    // Two copies give one extra, which covers the one card each swap asks for. Each swap is judged
    // alone, so all four start ready and just their ends tell them apart.
    co_return std::vector<CardCount>{{"x", 2}};
  };
  SwapsViewModel& model = makeModel(std::move(env));
  // The filter is set before loading, so the first list and focus are already those of the ready
  // swaps.
  model.setSelectedFilter(QStringLiteral("ready"));
  model.appear();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }, 10000));
  const auto row = [&](const QString& id) {
    for (const QVariant& swap : model.property("swaps").toList()) {
      if (swap.toMap().value("id") == id) return swap.toMap();
    }
    return QVariantMap();
  };
  const auto filtered = [&] {
    QStringList list;
    for (const QVariant& swap : model.property("filteredSwaps").toList())
      list.append(swap.toMap().value("id").toString());
    return list;
  };
  EXPECT_EQ(filtered(), QStringList({"soon", "later", "far", "open"}));
  EXPECT_EQ(model.property("focusedSwapId"), QStringLiteral("soon"));

  // The spies start after loading, so they count just what the passing of time causes.
  QSignalSpy swapsSignal(&model, &SwapsViewModel::swapsChanged);
  QSignalSpy filteredSignal(&model, &SwapsViewModel::filteredSwapsChanged);
  QSignalSpy focusSignal(&model, &SwapsViewModel::focusChanged);
  // One millisecond short of the first end nothing may change. The next step lands exactly on the
  // end, which shows that a swap counts as ended at that moment and not one tick later.
  clock_.advance(59'999ms);
  EXPECT_EQ(swapsSignal.count(), 0);
  EXPECT_TRUE(row("soon").value("ready").toBool());
  clock_.advance(1ms);
  EXPECT_GE(swapsSignal.count(), 1);
  EXPECT_GE(filteredSignal.count(), 1);
  EXPECT_GE(focusSignal.count(), 1);
  EXPECT_FALSE(row("soon").value("ready").toBool());
  EXPECT_EQ(row("soon").value("closedCaption"), QStringLiteral("ENDED"));
  EXPECT_TRUE(row("later").value("ready").toBool());
  EXPECT_EQ(filtered(), QStringList({"later", "far", "open"}));
  EXPECT_EQ(model.property("focusedSwapId"), QStringLiteral("later"));

  // Adds up to 120,000 ms since the start, the end of "later". The wait for the second end must
  // therefore have been set up anew after the first one passed.
  clock_.advance(60s);
  EXPECT_EQ(filtered(), QStringList({"far", "open"}));
  swapsSignal.clear();
  // Two days on, the far swap is unchanged. If the long wait is cut into shorter ones, waking from
  // them must not signal a change.
  clock_.advance(48h);
  EXPECT_EQ(swapsSignal.count(), 0) << "the far end has not passed";
  EXPECT_TRUE(row("far").value("ready").toBool());

  // Hidden, the screen waits for no end.
  const qsizetype watching = clock_.sleeperCount();
  model.disappear();
  processPostedEvents();
  // Exactly one sleeper belongs to the screen, whatever others the clock has; hiding it must end
  // that one and leave the rest. The posted events are handled first so that the cancelled wait
  // can go.
  EXPECT_EQ(clock_.sleeperCount(), watching - 1);
}

// Fails one of the three sources at a time. Swaps and owned cards are both needed to judge a row,
// so either failure is an error; without players the list is still shown, just with an empty
// lookup.
TEST_F(SwapsViewModelTest, EachLoadFailureShowsItsTextOverTheList) {
  struct Case {
    const char* name;
    bool swapsFail;
    bool ownedFail;
    bool playersFail;
  };
  const Case cases[] = {
      {"GetSwaps", true, false, false},
      {"GetOwnedCards", false, true, false},
      {"the player list", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share settings_, so a list cached in one would be counted in the next. Each case
    // starts with no stored list.
    settings_.remove(cacheKey());
    SwapsViewModel::Environment env = environment();
    auto fails = [] {
      return AppError(QStringLiteral("Game"), 14, QStringLiteral("FAILURE UNAVAILABLE: down"));
    };
    if (c.swapsFail) {
      env.getSwaps = [fails]() -> QCoro::Task<std::vector<game::SwapDefinition>> {
        throw fails();
        // Not reached, but the co_return makes the lambda a coroutine. Its exception then travels
        // in the task and surfaces where the model awaits it, as a failed call's would; without it
        // the lambda would throw during the call itself.
        co_return {};
      };
    }
    if (c.ownedFail) {
      env.getOwnedCards = [fails]() -> QCoro::Task<std::vector<CardCount>> {
        throw fails();
        co_return {};
      };
    }
    if (c.playersFail) {
      env.loadPlayerLookup = [fails]() -> QCoro::Task<PlayerLookup> {
        throw fails();
        co_return {};
      };
    }
    SwapsViewModel& model = makeModel(std::move(env));
    load();
    EXPECT_FALSE(model.isLoading());
    EXPECT_FALSE(model.isRefreshing());
    if (c.playersFail) {
      EXPECT_FALSE(model.hasError());
      EXPECT_EQ(model.swaps().size(), 8u);
      EXPECT_TRUE(model.lookup().empty());
      EXPECT_TRUE(model.property("playerLookup").toMap().isEmpty());
      continue;
    }
    EXPECT_EQ(model.errorMessage(), QStringLiteral("FAILURE UNAVAILABLE: down"));
    EXPECT_EQ(model.contentState(), "error");
    // After a failed GetOwnedCards the swaps had already arrived, yet they are not shown: a list
    // without its counts would present wrong ready states.
    EXPECT_TRUE(model.swaps().empty());
    // The list was cached before the owned cards failed, and not after a failed GetSwaps.
    EXPECT_EQ(cache_.loadNow(kUser).size(), c.ownedFail ? 8u : 0u);
  }
}

// A refresh that fails after a good load changes the state to the error text but drops neither the
// swaps in memory nor those in the cache.
TEST_F(SwapsViewModelTest, AFailedRefreshPutsItsTextOverTheShownList) {
  SwapsViewModel::Environment env = environment();
  // Shared between the test and the lambda, which is moved into the model, so the test can switch
  // the failure on after the first load.
  auto failing = std::make_shared<bool>(false);
  GRPCLoginService* client = client_.get();
  env.getSwaps = [failing, client]() -> QCoro::Task<std::vector<game::SwapDefinition>> {
    if (*failing) throw AppError(QStringLiteral("Game"), 14, QStringLiteral("down"));
    co_return co_await client->getSwaps();
  };
  SwapsViewModel& model = makeModel(std::move(env));
  load();
  *failing = true;
  // The helper still succeeds here: the thrown error ends up in the model's state, not in the
  // awaited task.
  load();
  EXPECT_EQ(model.contentState(), "error");
  EXPECT_EQ(model.swaps().size(), 8u) << "kept behind the text";
  EXPECT_EQ(cache_.loadNow(kUser).size(), 8u) << "the cache stays as it was";
}

TEST_F(SwapsViewModelTest,
       ASuccessfulApplyShowsTheClaimBeforeTheReloadThenRefreshesStatsAndCollection) {
  SwapsViewModel& model = makeModel();
  load();
  const Ledger::Holdings before = holdings();
  QStringList order;
  // Both signals write to one list, which two separate spies could not do: their counts would not
  // show which came first. The claim has to appear without waiting for the reload's round trips.
  QObject::connect(&model, &SwapsViewModel::rewardClaimChanged, [&] { order.append("claim"); });
  QObject::connect(&model, &SwapsViewModel::swapsChanged, [&] { order.append("swaps"); });
  QSignalSpy applying(&model, &SwapsViewModel::applyingChanged);

  claim("swap_duplicate_coins");
  ASSERT_TRUE(model.rewardClaim());
  EXPECT_EQ(model.rewardClaim()->id, QStringLiteral("11111111-1111-4111-9111-111111111111"));
  EXPECT_EQ(model.rewardClaim()->swapName, QStringLiteral("Duplicate Exchange"));
  EXPECT_EQ(model.rewardClaim()->coins, 500);
  EXPECT_EQ(model.rewardClaim()->xp, 50);
  // One entry each, so the claim signal is not repeated by the reload and the reload changes the
  // swaps once.
  EXPECT_EQ(order, QStringList({"claim", "swaps"}));
  EXPECT_EQ(log_, QStringList({"stats", "collection"}));
  EXPECT_FALSE(model.applyingSwapId());
  // Two changes: the id is set when the apply starts and cleared when it is over.
  EXPECT_EQ(applying.count(), 2);
  // The reload took the count from 2 to 1. One copy is no extra, which is why the same swap is no
  // longer ready below.
  EXPECT_EQ(model.ownedCounts().value(QString::fromStdString(card(0))), 1) << "the copy is gone";
  EXPECT_EQ(holdings().coins, before.coins + 500);
  EXPECT_FALSE(isSwapReady(*swapNamed("swap_duplicate_coins"), model.ownedCounts(), 0));
  EXPECT_EQ(swapNamed("swap_duplicate_coins")->user_completions(), 1);

  // The event is sent after the claim without being awaited, so the test waits for it to arrive at
  // the games server.
  ASSERT_TRUE(QTest::qWaitFor([&] { return events().size() == 1; }, 10000));
  const games::SubmitEventRequest event = events().front();
  EXPECT_EQ(event.event().type(), "swap_complete");
  EXPECT_EQ(event.event().amount(), 1);
  EXPECT_EQ(event.username(), kUser.toStdString());
  EXPECT_EQ(event.display_name(), "Ana");

  model.shareReward();
  EXPECT_EQ(model.property("alertMessage"), QStringLiteral("Sharing rewards is coming soon."));
  model.collectReward();
  EXPECT_FALSE(model.rewardClaim());
  // A claim that is gone is read by QML as an invalid value, not as an empty map, so the overlay
  // can test for its presence.
  EXPECT_FALSE(model.property("rewardClaim").isValid());
}

// Here the reload empties the filtered list while the full list still has its swaps.
TEST_F(SwapsViewModelTest, UnderTheReadyFilterAnAppliedSwapLeavesAndTheFocusMovesOn) {
  SwapsViewModel& model = makeModel();
  load();
  model.setFilter(SwapsFilter::Ready);
  ASSERT_EQ(model.focusedSwapId(), QStringLiteral("swap_duplicate_coins"));
  claim("swap_duplicate_coins");
  // The first card's only extra went: the pair swap is missing it too, and no swap is left.
  EXPECT_TRUE(model.filteredSwaps().empty());
  EXPECT_FALSE(model.focusedSwapId());
  // Distinct from "empty", which is for a server without swaps: here the filter is what leaves
  // nothing to show.
  EXPECT_EQ(model.contentState(), "filteredEmpty");
}

// Separates an answer from a failure. A reply that says no settles that nothing was taken, so no
// reload follows; a thrown error leaves the outcome open, so the list, the counts and the coins
// are read again.
TEST_F(SwapsViewModelTest, RefusalsAndErrorsShowTheAlertAndNothingElse) {
  struct Case {
    const char* name;
    std::function<QCoro::Task<game::ApplySwapResponse>(QString)> apply;
    QString alert;
    bool rereads;  // a call that failed may have gone through: what it shows is read again
  };
  GRPCLoginService* client = client_.get();
  const Case cases[] = {
      {"the server's text", [client](QString id) { return client->applySwap(std::move(id)); },
       QStringLiteral("This swap takes no cards."), false},
      {"no text",
       [](QString) -> QCoro::Task<game::ApplySwapResponse> { co_return game::ApplySwapResponse{}; },
       QStringLiteral("Swap failed."), false},
      {"a thrown error",
       [](QString) -> QCoro::Task<game::ApplySwapResponse> {
         throw AppError(QStringLiteral("Game"), 14, QStringLiteral("FAILURE UNAVAILABLE: gone"));
         co_return {};
       },
       QStringLiteral("FAILURE UNAVAILABLE: gone"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    SwapsViewModel::Environment env = environment();
    env.applySwap = c.apply;
    SwapsViewModel& model = makeModel(std::move(env));
    load();
    // Attached after the load, so a count above zero can come just from a reload that the claim
    // itself started.
    QSignalSpy swaps(&model, &SwapsViewModel::swapsChanged);
    // This swap stands under the missing filter, and claimSwap sends it all the same: the decision
    // is left to the server, whose refusal text the first case expects.
    claim("swap_nothing_asked");
    EXPECT_EQ(model.alertMessage(), c.alert);
    EXPECT_FALSE(model.rewardClaim());
    EXPECT_FALSE(model.applyingSwapId());
    if (c.rereads) {
      EXPECT_GE(swaps.count(), 1) << "the list and counts are read again before the alert";
      EXPECT_EQ(log_, QStringList({"stats", "collection"})) << "and the coins";
    } else {
      EXPECT_EQ(swaps.count(), 0) << "no reload";
      EXPECT_TRUE(log_.isEmpty()) << "no callbacks";
    }
    model.dismissAlert();
    EXPECT_FALSE(model.alertMessage());
  }
  // Covers all three cases at once, since no refused or failed apply may report a completed swap.
  EXPECT_TRUE(events().empty());
}

TEST_F(SwapsViewModelTest, ASwapInFlightIsNotSentAgain) {
  SwapsViewModel& model = makeModel();
  load();
  // Starts the apply and returns without waiting, so the next line runs while the first request is
  // in flight.
  model.applySwap(QStringLiteral("swap_duplicate_coins"));
  model.applyFocusedSwap();  // the same swap, focused
  EXPECT_EQ(model.applyingSwapId(), QStringLiteral("swap_duplicate_coins"));
  // The two callbacks come at the end of an apply, so two log entries mean that it has finished
  // and a second request would have been sent by then.
  ASSERT_TRUE(QTest::qWaitFor([&] { return log_.size() == 2; }, 10000));
  EXPECT_EQ(applyCalls(), 1u);
  EXPECT_FALSE(model.applyingSwapId());
  EXPECT_EQ(holdings().coins, GameWorld::kStartingCoins + 500);

  // Another swap may go while one is in flight; the first to finish clears the id.
  log_.clear();
  model.applySwap(QStringLiteral("swap_nothing_asked"));
  model.applySwap(QStringLiteral("swap_last_season"));
  // The id shown is that of the latest apply started, although the earlier one is still running.
  EXPECT_EQ(model.applyingSwapId(), QStringLiteral("swap_last_season"));
  // Three calls in total: the single one from the first part and one for each of these two swaps.
  ASSERT_TRUE(QTest::qWaitFor([&] { return applyCalls() == 3 && !model.applyingSwapId(); }, 10000));
}

// The menu drops the screen's model while an apply runs on; the screen opened again shows the
// swap applying, sends nothing for it, and takes SWAP back only once the counts are read again.
struct ReopenCase {
  const char* name;
  // Decides on which side of the ten-second sleep the real request is made, and so whether the
  // server has applied the swap while the screen is being reopened.
  bool failsAfterGoingThrough;  // else it goes through late and answers
};

class SwapsReopenTest : public SwapsViewModelTest,
                        public ::testing::WithParamInterface<ReopenCase> {};

// The record of what is in flight must belong to onceOnly_, which both models share, and not to
// the model: the first model is destroyed with its apply unfinished, and the second must know of
// it.
TEST_P(SwapsReopenTest, AnApplyInFlightWhenTheScreenIsLeftAndReopenedReachesTheServerOnce) {
  const ReopenCase c = GetParam();
  {
    const std::size_t callsBefore = applyCalls();
    const QString swapId = QStringLiteral("swap_duplicate_coins");
    SwapsViewModel::Environment env = environment();
    GRPCLoginService* client = client_.get();
    VirtualClock* clock = &clock_;
    // Set while the scripted apply sleeps. The test leaves the screen once this is true, so the
    // model is dropped at a known point of the call.
    auto waiting = std::make_shared<bool>(false);
    const bool fails = c.failsAfterGoingThrough;
    // In the failing case the request is sent first and its good reply is thrown away, so the
    // server took the cards while the client sees an error. In the other case the request goes out
    // after the sleep and is answered normally. Each way makes one real request per run.
    env.applySwap = [client, clock, waiting,
                     fails](QString id) -> QCoro::Task<game::ApplySwapResponse> {
      std::optional<game::ApplySwapResponse> reply;
      if (fails) reply = co_await client->applySwap(id);
      *waiting = true;
      co_await clock->sleep(10s);
      *waiting = false;
      if (fails) throw AppError(QStringLiteral("Game"), 14, QStringLiteral("FAILURE UNAVAILABLE"));
      co_return co_await client->applySwap(id);
    };
    // The environment is copied, not moved, because the second model is made from the same one and
    // has to share its apply function and once-only record.
    SwapsViewModel& first = makeModel(env);
    first.appear();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !first.isLoading() && !first.isRefreshing(); }, 10000));
    ASSERT_TRUE(isSwapReady(*swapNamed(swapId), first.ownedCounts(), 0));
    first.applySwap(swapId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return *waiting; }, 10000));
    first.disappear();
    model_.reset();  // Back: the menu drops the model while the apply runs on
    // Cleared after the first model is gone, so the entries checked at the end stem from the rest
    // of the apply.
    log_.clear();

    SwapsViewModel& again = makeModel(env);
    QSignalSpy applying(&again, &SwapsViewModel::applyingChanged);
    again.appear();
    EXPECT_EQ(again.property("applyingSwapId").toString(), swapId) << "it reads as applying";
    EXPECT_GE(applying.count(), 1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !again.isLoading() && !again.isRefreshing(); }, 10000));
    // Tries both ways of applying, by id and by focus. Focus is set explicitly so that the second
    // attempt surely means the swap in flight.
    again.applySwap(swapId);
    again.setFocusedSwapId(swapId);
    again.applyFocusedSwap();
    load();  // a round trip: a second request would have reached the server by now
    // In the failing case the first apply's request is already counted, so one is expected; in the
    // late case it is still asleep, so none is. A higher number would mean that the reopened
    // screen had sent its own.
    EXPECT_EQ(applyCalls(), callsBefore + (c.failsAfterGoingThrough ? 1 : 0));
    EXPECT_EQ(again.applyingSwapId(), swapId) << "SWAP stays off until the first answer is in";

    // Wakes the sleeping apply. The second model, which did not start it, has to notice its end
    // and clear the id.
    clock_.advance(10s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !again.applyingSwapId(); }, 10000));
    EXPECT_EQ(applyCalls(), callsBefore + 1) << "one ApplySwap reached the server";
    EXPECT_FALSE(isSwapReady(*swapNamed(swapId), again.ownedCounts(), 0))
        << "the counts shown were read after the apply";
    EXPECT_EQ(log_, QStringList({"stats", "collection"})) << "the coins are read again too";
    again.disappear();
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, SwapsReopenTest,
                         ::testing::Values(ReopenCase{"answeredLate", false},
                                           ReopenCase{"failedAfterGoingThrough", true}),
                         [](const ::testing::TestParamInfo<ReopenCase>& info) {
                           // The name becomes part of the test's name, where GoogleTest accepts
                           // letters, digits and underscores; a case name with spaces would be
                           // rejected.
                           return std::string(info.param.name);
                         });

// The model is dropped right after the call starts, without waiting for the request to be seen.
// The callbacks and the event must not depend on the model, so the coroutine has to keep what it
// needs for itself.
TEST_F(SwapsViewModelTest, AnApplyThatOutlivesTheScreenStillReachesTheRootsRefreshes) {
  SwapsViewModel& model = makeModel();
  load();
  model.applySwap(QStringLiteral("swap_duplicate_coins"));
  model_.reset();  // the screen closes mid-apply
  ASSERT_TRUE(QTest::qWaitFor([&] { return log_.size() == 2; }, 10000));
  EXPECT_EQ(log_, QStringList({"stats", "collection"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return events().size() == 1; }, 10000));
  EXPECT_EQ(holdings().coins, GameWorld::kStartingCoins + 500);
}

// The server applies the swap at once but answers late: after the screen was left, or not before
// the call's deadline with the screen shown. Either way what the swap changed is read again: the
// roots refresh their coins and collection, and a screen still shown reads its swaps again, so
// that the swap whose cards were taken is not offered as ready.
TEST_F(SwapsViewModelTest, AnApplyTheServerAppliedEndsWhateverItsScreenDid) {
  enum class End { answerAfterLeaving, deadline };
  struct Case {
    const char* name;
    End end;
  };
  const Case cases[] = {{"screen left, late answer", End::answerAfterLeaving},
                        {"deadline with the screen shown", End::deadline}};
  const std::string method = "/game.GameService/ApplySwap";
  const QString swapId = QStringLiteral("swap_duplicate_coins");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh account each time: the last one's cards went to its swap.
    const QString user = QString::number(static_cast<int>(c.end)) + QStringLiteral("@example.com");
    signIn(user);
    log_.clear();
    // The server still carries out ApplySwap but keeps its reply, which opens the gap between
    // applied and answered that both cases need. Other methods answer as usual, so the load below
    // is not held up.
    gameServer_.keepAnswersOf(method, true);
    SwapsViewModel& model = makeModel();
    load();
    ASSERT_TRUE(isSwapReady(*swapNamed(swapId), model.ownedCounts(), 0));
    const std::int64_t coinsBefore = holdings().coins;
    // Puts call deadlines on the virtual clock just in the deadline case; otherwise advancing the
    // clock would not end the call. In the other case it stays empty.
    std::optional<ScopedCallDeadlineClock> deadlines;
    if (c.end == End::deadline) deadlines.emplace(clock_);

    model.applySwap(swapId);
    // A held reply proves that the request was processed, so the coins checked next have already
    // been paid.
    ASSERT_TRUE(gameServer_.waitForHeld(1));
    EXPECT_EQ(holdings().coins, coinsBefore + 500) << "the server applied it";
    if (c.end == End::deadline) {
      // Moves exactly one deadline ahead, which ends the held call as failed. The model must show
      // an alert and still read the counts again, as it cannot know that the swap went through.
      clock_.advance(kUnaryCallDeadline);
      ASSERT_TRUE(QTest::qWaitFor([&] { return log_.contains("collection"); }, 10000));
      EXPECT_TRUE(model.alertMessage().has_value());
      EXPECT_FALSE(isSwapReady(*swapNamed(swapId), model.ownedCounts(), 0))
          << "the cards it took are read as gone";
      // The call ends on the client's side, with no release by the test; waiting here keeps a held
      // reply from running into the cleanup.
      ASSERT_TRUE(gameServer_.waitUntilNoneHeld());
    } else {
      // The model is gone before the reply is let out, so the rest of the apply runs with no
      // screen to return to.
      model_.reset();  // Back leaves at once
      processPostedEvents();
      gameServer_.releaseKeptAnswers();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return log_.contains("collection"); }, 10000));
    EXPECT_EQ(log_, (QStringList{"stats", "collection"}));
    // The swap must be taken off the in-flight record in both cases. If it stayed there, a screen
    // opened later would show it as applying and refuse to send it.
    EXPECT_EQ(onceOnly_.inFlight(user, QLatin1StringView("ApplySwap")), QStringList{});
    // Undoes the case's setup: real deadlines, no model and replies no longer kept, so the next
    // case signs in and loads under normal conditions.
    deadlines.reset();
    model_.reset();
    gameServer_.keepAnswersOf(method, false);
    processPostedEvents();
  }
}

// Two loads overlap and the older one finishes last. The result of the latest started load must
// stand, whatever the order in which replies arrive.
TEST_F(SwapsViewModelTest, ALoadStartedBeforeTheLastWritesNothing) {
  SwapsViewModel::Environment env = environment();
  GRPCLoginService* client = client_.get();
  VirtualClock* clock = &clock_;
  auto delayNext = std::make_shared<bool>(true);
  // The first load's owned cards are read now and answered only after the clock moves.
  env.getOwnedCards = [client, clock, delayNext]() -> QCoro::Task<std::vector<CardCount>> {
    // The flag is read and cleared before the first co_await. Were it cleared later, the second
    // load could start while the first is suspended and be delayed as well.
    const bool delay = *delayNext;
    *delayNext = false;
    // Reads before sleeping, so the delayed answer carries the old count of 2 even though the swap
    // is applied during the sleep.
    std::vector<CardCount> owned = co_await client->getOwnedCards();
    if (delay) co_await clock->sleep(10s);
    co_return owned;
  };
  SwapsViewModel& model = makeModel(std::move(env));
  model.requestRefresh();  // the old counts: two copies of the first card
  // One sleeper means that the first load has read the old counts and is parked with them;
  // applying the swap earlier could give it the new ones.
  ASSERT_TRUE(QTest::qWaitFor([&] { return clock_.sleeperCount() == 1; }, 10000));
  // Sent straight through the client, so the model neither knows of the apply nor reloads because
  // of it. The next load alone brings in the new count.
  ASSERT_TRUE(valueOf(client_->applySwap(QStringLiteral("swap_duplicate_coins"))).ok());
  load();  // the newer load sees one copy
  EXPECT_EQ(model.ownedCounts().value(QString::fromStdString(card(0))), 1);
  clock_.advance(10s);
  processPostedEvents();
  // Nothing signals that a write was left out, so the test gives a late one a short real time to
  // appear before it checks again.
  QTest::qWait(50);
  EXPECT_EQ(model.ownedCounts().value(QString::fromStdString(card(0))), 1)
      << "the older counts would show the applied swap ready again";
  EXPECT_FALSE(isSwapReady(*swapNamed("swap_duplicate_coins"), model.ownedCounts(), 0));
}

// Covers both ways to the wishlist. From the workspace the answer goes to alertMessage, from the
// required sheet to requiredSheetFeedback, so that each appears where the tap was made.
TEST_F(SwapsViewModelTest, WishlistHandOff) {
  SwapsViewModel& model = makeModel();
  load();
  const QString key = wishlistStorageKey(kUser);
  // One copy of the second card is no extra: the star swap misses it.
  model.focusSwap(QStringLiteral("swap_for_a_star"));
  model.addFocusedMissingToWishlist();
  EXPECT_EQ(model.alertMessage(), QStringLiteral("Added 1 cards to wishlist."));
  model.addFocusedMissingToWishlist();
  // A repeated hand-off finds the card already stored and says so; the stored list keeps its
  // length of 1.
  EXPECT_EQ(model.alertMessage(), QStringLiteral("Wishlist already has the missing cards."));
  EXPECT_EQ(settings_.stringListValue(key)->size(), 1);

  // The card named twice is added once, through the sheet.
  model.selectSwap(QStringLiteral("swap_double_take"));
  // Opening the sheet by selecting a swap moves the focus too, so the sheet and the workspace show
  // the same swap.
  EXPECT_EQ(model.focusedSwapId(), QStringLiteral("swap_double_take"));
  ASSERT_TRUE(model.selectedSwap());
  EXPECT_FALSE(model.requiredSheetFeedback());
  model.addSelectedMissingToWishlist();
  EXPECT_EQ(model.requiredSheetFeedback(), QStringLiteral("Added 1 cards to wishlist."));
  // The star swap's card and the card named twice, stored once: 1 + 1 = 2.
  EXPECT_EQ(settings_.stringListValue(key)->size(), 2);
  model.dismissRequiredSheet();
  EXPECT_FALSE(model.selectedSwap());
  // The feedback goes with the sheet; left behind, it would greet the next swap opened.
  EXPECT_FALSE(model.requiredSheetFeedback());

  model.focusSwap(QStringLiteral("swap_duplicate_coins"));
  const QStringList before = *settings_.stringListValue(key);
  model.addFocusedMissingToWishlist();
  EXPECT_EQ(model.alertMessage(), QStringLiteral("No missing cards to add."));
  // With nothing missing the stored list keeps its content and order.
  EXPECT_EQ(*settings_.stringListValue(key), before);
}

TEST_F(SwapsViewModelTest, PreviewDataNeverReadsTheCacheNorCallsAServer) {
  game::SwapDefinition cached;
  cached.set_id("cached_swap");
  // Saved so that a preview model reading the cache by mistake would show a swap and fail the
  // empty check below.
  cache_.save({cached}, kUser);
  const std::size_t callsBefore = gameServer_.received().size();
  SwapsViewModel& model = makeModel(std::nullopt, /*preview=*/true);
  QSignalSpy state(&model, &SwapsViewModel::stateChanged);
  model.appear();
  model.requestRefresh();
  model.pullToRefresh();
  processPostedEvents();
  EXPECT_FALSE(model.isLoading());
  // One change, from loading to the empty state. The two refresh requests after appear must cause
  // no further ones.
  EXPECT_EQ(state.count(), 1);
  EXPECT_TRUE(model.swaps().empty());
  EXPECT_EQ(model.contentState(), "empty");
  EXPECT_EQ(model.emptyText(), QStringLiteral("No swaps available."));
  // Compares the calls to all methods of the game server, so a request of another kind would be
  // noticed too.
  EXPECT_EQ(gameServer_.received().size(), callsBefore);
}

// Feeds repeated ids, markup in a name, negative counts and an almost empty reply. The model keeps
// the first swap of an id, passes the name on unchanged and treats a negative requirement as none.
TEST_F(SwapsViewModelTest, BadRepliesGiveSafeDefaults) {
  SwapsViewModel::Environment env = environment();
  env.getSwaps = []() -> QCoro::Task<std::vector<game::SwapDefinition>> {
    game::SwapDefinition a;
    a.set_id("dup");
    a.set_name("<b>first</b>");
    game::SwapDefinition b;
    b.set_id("dup");
    b.set_name("second");
    game::SwapDefinition negative;
    negative.set_id("neg");
    negative.set_required_count(-1);
    game::SwapCardRequirement* card = negative.add_required_cards();
    card->set_card_id("x");
    card->set_count(-5);
    co_return std::vector<game::SwapDefinition>{a, b, negative};
  };
  env.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> {
    // The two entries for x add up to 1 + 2 = 3 rather than the later one replacing the earlier.
    co_return std::vector<CardCount>{{"x", 1}, {"x", 2}, {"y", -4}};
  };
  env.applySwap = [](QString) -> QCoro::Task<game::ApplySwapResponse> {
    game::ApplySwapResponse reply;
    reply.set_ok(true);
    for (int i = 0; i < 8; ++i) reply.add_new_card_ids("new" + std::to_string(i));
    co_return reply;
  };
  SwapsViewModel& model = makeModel(std::move(env));
  load();
  EXPECT_EQ(ids(model.swaps()), QStringList({"dup", "neg"})) << "the first of a repeated id";
  EXPECT_EQ(QString::fromStdString(model.swaps()[0].name()), QStringLiteral("<b>first</b>"));
  EXPECT_EQ(model.ownedCounts().value("x"), 3) << "a repeated card id: counts added";
  const QVariantList shown = model.property("swaps").toList();
  ASSERT_EQ(shown.size(), 2);
  // A required count of -1 must not be divided by as it stands: progress stays 0 instead of
  // turning negative.
  EXPECT_EQ(shown[1].toMap().value("progress").toDouble(), 0);
  EXPECT_TRUE(shown[1].toMap().value("ready").toBool()) << "a negative count asks for nothing";

  // An ok reply without anything, with eight new cards; no session token: no event. The session
  // is gone, the account not yet (an expiry the root has not acted on).
  client_->signOut();
  SignedInAccount::signIn(settings_, kUser);
  claim("neg");
  ASSERT_TRUE(model.rewardClaim());
  EXPECT_EQ(model.rewardClaim()->newCardIds.size(), 8);
  EXPECT_EQ(model.rewardClaim()->coins, 0);
  EXPECT_EQ(log_, QStringList({"stats", "collection"}));
  // Gives an event sent by mistake time to arrive, as its absence cannot be waited for.
  QTest::qWait(50);
  EXPECT_TRUE(events().empty());
}

// Counts and tallies at the largest a reply carries reach QML as texts shortened whole, sums held
// there; a reward count below 1 shows nothing.
TEST_F(SwapsViewModelTest, HugeFiguresReachTheScreenShortenedWhole) {
  // 2,147,483,647, which is shortened to "2.1B". Two of them added exceed 32 bits, so a sum must
  // be held at this value: without that it would wrap round to a negative number or read as more
  // than 4 billion.
  static constexpr qint32 kMost = std::numeric_limits<qint32>::max();
  SwapsViewModel::Environment env = environment();
  env.getSwaps = []() -> QCoro::Task<std::vector<game::SwapDefinition>> {
    game::SwapDefinition swap;
    swap.set_id("huge");
    for (const char* id : {"x", "y"}) {
      game::SwapCardRequirement* card = swap.add_required_cards();
      card->set_card_id(id);
      card->set_count(kMost);
    }
    game::SwapRewards& rewards = *swap.mutable_rewards();
    rewards.set_coins(kMost);
    rewards.set_xp(kMost);
    // The count of -5 in the middle must vanish from the pack list and not lower the total, which
    // is why just two pack counts are expected further down.
    for (const auto& [id, count] : {std::pair{"gold", kMost}, {"rare", -5}, {"silver", kMost}}) {
      game::SwapPackReward* pack = rewards.add_packs();
      pack->set_pack_id(id);
      pack->set_count(count);
    }
    rewards.add_players()->set_count(kMost);
    rewards.add_players()->set_count(kMost);
    co_return std::vector<game::SwapDefinition>{swap};
  };
  env.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> {
    // The two entries for x are added and held at the largest value; less the copy that is kept,
    // that still reads "2.1B". For y, 3 copies leave 2 extras, shown as "2/2.1B".
    co_return std::vector<CardCount>{{"x", kMost}, {"x", kMost}, {"y", 3}};
  };
  SwapsViewModel& model = makeModel(std::move(env));
  QSignalSpy swapsSignal(&model, &SwapsViewModel::swapsChanged);
  model.appear();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading() && !model.isRefreshing(); }, 10000));
  EXPECT_GE(swapsSignal.count(), 1);
  const QVariantMap swap = model.property("swaps").toList().value(0).toMap();
  // The requirements add up to 4,294,967,294 and the extras to one more than a 32-bit value holds;
  // both sums are held at the largest value.
  EXPECT_EQ(swap.value("progressText"), "2.1B/2.1B");
  EXPECT_EQ(swap.value("extrasReadyText"), "2.1B of 2.1B extras ready");
  QStringList covers;
  for (const QVariant& card : swap.value("requiredCards").toList())
    covers.append(card.toMap().value("extrasText").toString());
  EXPECT_EQ(covers, QStringList({"2.1B/2.1B extras", "2/2.1B extras"}));
  QStringList pills;
  for (const QVariant& pill : swap.value("rewardPills").toList())
    pills.append(pill.toMap().value("text").toString());
  EXPECT_EQ(pills, QStringList({"2.1B", "2.1B XP", "2.1B Pack"}));
  const QVariantMap rewards = swap.value("rewards").toMap();
  EXPECT_EQ(rewards.value("coinsText"), "2.1B");
  EXPECT_EQ(rewards.value("xpText"), "2.1B");
  QStringList packCounts;
  for (const QVariant& pack : rewards.value("packs").toList())
    packCounts.append(pack.toMap().value("countText").toString());
  EXPECT_EQ(packCounts, QStringList({"2.1B", "2.1B"}));
  // Two packs and two players of the largest count each, so both totals would be about twice this
  // figure if the sums were not held.
  EXPECT_EQ(swap.value("packRewardCountText"), "2.1B");
  EXPECT_EQ(swap.value("playerRewardCountText"), "2.1B");
}

// Lists of server length reach the screen as their first 1,000 entries; the counts stay the
// server's.
TEST_F(SwapsViewModelTest, HugeListsShowTheirFirstThousandEntries) {
  SwapsViewModel::Environment env = environment();
  env.getSwaps = []() -> QCoro::Task<std::vector<game::SwapDefinition>> {
    // More swaps than are shown, and a first swap whose cards, packs and players each exceed the
    // limit, so the outer list and the nested ones are cut in the same run.
    std::vector<game::SwapDefinition> swaps(1500);
    for (std::size_t i = 0; i < swaps.size(); ++i) swaps[i].set_id("s" + std::to_string(i));
    game::SwapDefinition& first = swaps.front();
    first.set_required_count(5000);
    for (int i = 0; i < 5000; ++i) {
      game::SwapCardRequirement* card = first.add_required_cards();
      card->set_card_id("c" + std::to_string(i));
      card->set_count(1);
      game::SwapPackReward* pack = first.mutable_rewards()->add_packs();
      pack->set_pack_id("p" + std::to_string(i));
      pack->set_count(1);
      game::SwapPlayerReward* player = first.mutable_rewards()->add_players();
      player->set_card_id("c" + std::to_string(i));
      player->set_count(1);
    }
    co_return swaps;
  };
  env.applySwap = [](QString) -> QCoro::Task<game::ApplySwapResponse> {
    game::ApplySwapResponse reply;
    reply.set_ok(true);
    for (int i = 0; i < 5000; ++i) {
      reply.add_new_card_ids("new" + std::to_string(i));
      reply.add_reward_packs()->set_pack_id("p" + std::to_string(i));
    }
    co_return reply;
  };
  SwapsViewModel& model = makeModel(std::move(env));
  load();
  // The C++ list keeps all 1,500 swaps; the cut is made just where the lists are handed to QML.
  EXPECT_EQ(model.swaps().size(), 1500u);
  for (const char* list : {"swaps", "filteredSwaps"}) {
    SCOPED_TRACE(list);
    const QVariantList shown = model.property(list).toList();
    ASSERT_EQ(shown.size(), kShownListLimit);
    const QVariantMap first = shown.front().toMap();
    EXPECT_EQ(first.value("requiredCards").toList().size(), kShownListLimit);
    // Reads 5000, not 1000: the total comes from the server's figure and not from the length of
    // the cut list.
    EXPECT_EQ(first.value("requiredCount").toInt(), 5000);
    const QVariantMap rewards = first.value("rewards").toMap();
    EXPECT_EQ(rewards.value("packs").toList().size(), kShownListLimit);
    EXPECT_EQ(rewards.value("players").toList().size(), kShownListLimit);
  }
  // s1 lies within the shown part and has no requirements, so the scripted reply alone decides
  // what the claim holds.
  claim("s1");
  ASSERT_TRUE(model.rewardClaim());
  // The claim, unlike the swaps, is already cut in the C++ value and not just in its property.
  EXPECT_EQ(model.rewardClaim()->newCardIds.size(), kShownListLimit);
  EXPECT_EQ(model.rewardClaim()->packs.size(), std::size_t(kShownListLimit));
}

// A reply holds some 300,000 requirements: every rule that reads them takes them once, so the
// screen opens, draws its rows and sheets and hands its missing cards over, and can be left.
TEST_F(SwapsViewModelTest, ASwapOfTwoHundredThousandRequirementsOpensAndCanBeLeft) {
  constexpr int kRequirements = 200000;
  // Fewer than the requirements, so ids repeat: requirements 0 to 149,999 name each card once, and
  // the remaining 50,000 name c0 to c49999 again.
  constexpr int kDistinct = 150000;
  SwapsViewModel::Environment env = environment();
  env.getSwaps = []() -> QCoro::Task<std::vector<game::SwapDefinition>> {
    std::vector<game::SwapDefinition> swaps(2);
    swaps[0].set_id("huge");
    for (int i = 0; i < kRequirements; ++i) {
      game::SwapCardRequirement* card = swaps[0].add_required_cards();
      card->set_card_id("c" + std::to_string(i % kDistinct));
      card->set_count(1);
    }
    swaps[1].set_id("small");
    co_return swaps;
  };
  SwapsViewModel& model = makeModel(std::move(env));
  model.appear();
  // A longer limit than elsewhere, for the amount of data. Comparing every requirement with every
  // other would take some 40 billion steps and run past it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading() && !model.isRefreshing(); }, 60000));
  for (const char* list : {"swaps", "filteredSwaps"}) {
    const QVariantList shown = model.property(list).toList();
    ASSERT_EQ(shown.size(), 2);
    const QVariantMap huge = shown.front().toMap();
    EXPECT_EQ(huge.value("requiredCards").toList().size(), kShownListLimit);
    // The total counts all requirements, repeated cards and undrawn entries included; none of
    // these cards is owned, hence the progress of 0/200000.
    EXPECT_EQ(huge.value("total").toDouble(), kRequirements);
    EXPECT_EQ(huge.value("progressText").toString(), "0/200000");
    // A row names three cards, and 200,000 - 3 = 199,997 are left for this text.
    EXPECT_EQ(huge.value("moreRequiredText").toString(), "+199997") << "past the drawn ones too";
    EXPECT_FALSE(huge.value("ready").toBool());
  }
  EXPECT_EQ(model.property("focusedSwap").toMap().value("id"), "huge");
  model.selectSwap(QStringLiteral("huge"));
  EXPECT_TRUE(model.property("selectedSwap").isValid());
  model.showRewards(QStringLiteral("huge"));
  EXPECT_TRUE(model.property("selectedRewardSwap").isValid());
  // The result lists cards in the order of their first appearance, so it starts with c0 and ends
  // with c149999, although the last requirement read is for c49999.
  const QStringList missing = missingSwapCardKeys(*swapNamed("huge"), model.ownedCounts());
  ASSERT_EQ(missing.size(), kDistinct) << "each card once";
  EXPECT_EQ(missing.front(), "c0");
  EXPECT_EQ(missing.back(), "c" + QString::number(kDistinct - 1));
  // There are 150,000 missing cards, but the message must give the number really stored, which
  // stops at kWishlistLimit.
  model.addSelectedMissingToWishlist();
  EXPECT_EQ(
      model.requiredSheetFeedback(),
      QString(SwapsText::addedPrefix) + QString::number(kWishlistLimit) + SwapsText::addedSuffix)
      << "the stored list keeps its bound";
  model.setFilter(SwapsFilter::Missing);
  // The swap "small" names no card at all and still stands under missing, so both swaps are
  // listed.
  EXPECT_EQ(model.property("filteredSwaps").toList().size(), 2);
  model.disappear();
  model.close();
  EXPECT_EQ(log_.count("close"), 1);
}

// Asks for one card's picture twice before the first request is answered, and expects one change
// signal and non-empty data under the id that was passed in.
TEST_F(SwapsViewModelTest, CardFacesLoadOnceByTheRawId) {
  const CardArtCdn cdn(identity_, GameWorld::builtInPlayersDocument());
  ImageCache cache(dir_.filePath("images"));
  AppBundle bundle(dir_.filePath("bundle"));
  ReviewPlaceholderAssets placeholders(bundle, settings_);
  // The loader borrows the settings, the cache and the placeholders, so these are declared above
  // it and outlive it.
  CardImageLoader images({.cdnBaseUrl = cdn.baseUrl(),
                          .trustRootsFile = caPath_,
                          .settings = &settings_,
                          .cache = &cache,
                          .placeholders = &placeholders});
  SwapsViewModel::Environment env = environment();
  env.images = &images;
  SwapsViewModel& model = makeModel(std::move(env));
  QSignalSpy changed(&model, &SwapsViewModel::imageDataChanged);
  const QString id = QString::fromStdString(card(0));
  model.requestCardImage(id);
  model.requestCardImage(id);  // asked again by another view: loaded once
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return model.property("imageData").toMap().contains(id); }, 10000));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FALSE(model.property("imageData").toMap().value(id).toByteArray().isEmpty());
  model_.reset();  // before the loader it used
}

// Leaving Swaps while its cached list is still read: the read ends, and nothing of the model that
// went runs after it (the load would ask the server for the swaps).
TEST_F(SwapsViewModelTest, AModelLeftWhileItsCachedListIsReadDoesNothingAfterTheRead) {
  SwapsViewModel& model = makeModel();
  model.appear();
  // Dropped before the event loop runs again, so the cache read started by appear has not come
  // back to the model yet.
  model_.reset();
  // Waits for the read itself to be over. Without this the check for no GetSwaps could pass simply
  // because the read had not ended.
  ASSERT_TRUE(awaitTask(cache_.queue().queuedWorkFinished()).succeeded());
  processPostedEvents();
  EXPECT_TRUE(gameServer_.received("/game.GameService/GetSwaps").empty());
}

// Content is the width less 32, at most 560 in a narrow class and 1240 when wide, and not below 0.
// The workspace is the content less the sidebar less 18: for a width of 1400, 1240 - 410 - 18 =
// 812; for a width of 10 it is held at 0.
TEST_F(SwapsViewModelTest, LayoutValues) {
  SwapsViewModel& model = makeModel();
  QSignalSpy layout(&model, &SwapsViewModel::layoutChanged);
  struct Case {
    bool regular;
    double width;
    bool wide;
    double content;
    double sidebar;
    double workspace;
  };
  // The pair 739 and 740 marks the edge of the wide layout, which also needs the regular class:
  // 1400 without it stays narrow.
  const Case cases[] = {
      {false, 390, false, 358, 330, 10},  {false, 1400, false, 560, 330, 212},
      {true, 739, false, 707, 330, 359},  {true, 740, true, 708, 330, 360},
      {true, 1400, true, 1240, 410, 812}, {true, 1000, true, 968, 330, 620},
      {true, 10, false, 0, 330, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // Both inputs are set before anything is read, because the class and the width together decide
    // the layout.
    model.setRegularWidth(c.regular);
    model.setAvailableWidth(c.width);
    EXPECT_EQ(model.property("isWideLayout").toBool(), c.wide);
    EXPECT_DOUBLE_EQ(model.property("contentWidth").toDouble(), c.content);
    EXPECT_DOUBLE_EQ(model.property("sidebarWidth").toDouble(), c.sidebar);
    EXPECT_DOUBLE_EQ(model.property("workspaceWidth").toDouble(), c.workspace);
  }
  // At least one signal for each of the seven cases; a case that changes both inputs may send two.
  EXPECT_GE(layout.count(), 7);
}

}  // namespace
}  // namespace ostrel::testing
