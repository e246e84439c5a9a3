/*
 * Checks the pack store from its pure rules for grouping, prices, texts and layout up to the view
 * model that loads, buys, saves and opens packs. The view model runs against a local game world
 * over a real connection, so the tests can compare its state with the requests sent, the world's
 * ledger and the events the games server received. Flows are coroutines that begin when called: a
 * test can look at the busy flags first and then use `run` to finish them. Banners, toasts and
 * call deadlines follow the virtual clock, while replies arrive through the event loop.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

#include "messages/games.pb.h"
#include "net/CallDeadline.h"
#include "net/GameClientFixture.h"
#include "net/GameClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/SignedInAccount.h"
#include "packs/StoreKeys.h"
#include "packs/StoreRules.h"
#include "packs/StoreViewModel.h"
#include "platform/Random.h"
#include "players/NewCardCache.h"
#include "players/PlayersTestEnvironment.h"
#include "support/AppAccount.h"
#include "support/AwaitTask.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/HostileReplies.h"
#include "ui/ShownListLimit.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Without a `packId` the entry has no pack snapshot at all, which is different from a snapshot
// with an empty id. A `pickCount` above 0 marks the entry as a player pick.
game::OwnedPack owned(const std::string& ownedId, std::optional<std::string> packId, int quantity,
                      int pickCount = 0) {
  game::OwnedPack entry;
  entry.set_owned_id(ownedId);
  entry.set_quantity(quantity);
  if (packId) {
    entry.mutable_pack()->set_pack_id(*packId);
    entry.mutable_pack()->set_name(*packId + " name");
    entry.mutable_pack()->set_pick_count(pickCount);
  }
  return entry;
}

TEST(StoreRulesTest, SavedPacksGroupByPackIdLargestFirstThenByIdDescending) {
  struct Case {
    const char* name;
    std::vector<game::OwnedPack> packs;
    QStringList ids;
    std::vector<std::int64_t> quantities;
  };
  // Quantities are added for each pack id: the A entries give 1 + 2 + 1 = 4, a tie with B, and the
  // larger id goes first. Entries without a snapshot meet under the empty id with 1 + 2 = 3. The
  // player pick's quantity of 9 would lead the list if it were counted.
  const Case cases[] = {
      {"a tie goes to the larger id",
       {owned("a1", "A", 1), owned("b1", "B", 4), owned("a2", "A", 2), owned("a3", "A", 1)},
       {"B", "A"},
       {4, 4}},
      {"a larger quantity first whatever its id",
       {owned("a1", "A", 5), owned("b1", "B", 2)},
       {"A", "B"},
       {5, 2}},
      {"no snapshot forms the empty id",
       {owned("x", std::nullopt, 1), owned("y", std::nullopt, 2)},
       {""},
       {3}},
      {"player picks are left out", {owned("p", "pick", 9, 1), owned("a", "A", 1)}, {"A"}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<OwnedPackGroup> groups = ownedPackGroups(c.packs);
    QStringList ids;
    std::vector<std::int64_t> quantities;
    for (const OwnedPackGroup& group : groups) {
      ids.append(group.id);
      quantities.push_back(group.quantity);
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(quantities, c.quantities);
  }
  // Order within a group is separate from the order of the groups: the owned ids stay as received
  // even though the groups are sorted.
  const auto groups = ownedPackGroups(cases[0].packs);
  EXPECT_EQ(groups[1].ownedIds, QStringList({"a1", "a2", "a3"})) << "server order";
  EXPECT_EQ(groups[1].pack.name(), "A name") << "the first entry's snapshot";
}

// Saved packs of more kinds than a list shows: the groups of the first 1,000 pack ids, every
// entry of those counted, the rest left out; a sum is held at the largest count a reply carries.
TEST(StoreRulesTest, SavedPacksKeepTheGroupsOfTheFirstThousandIds) {
  std::vector<game::OwnedPack> packs;
  for (int i = 0; i < 5000; ++i) {
    // Entries i and i + 2500 share an id, so there are 2,500 ids with two entries each. Entries 1
    // and 2501 both belong to "k1" and carry the largest int, so their sum would pass the int
    // range and has to be held at its top.
    packs.push_back(owned("o" + std::to_string(i), "k" + std::to_string(i % 2500),
                          i == 1 || i == 2501 ? std::numeric_limits<int>::max() : 1));
  }
  const std::vector<OwnedPackGroup> groups = ownedPackGroups(packs);
  ASSERT_EQ(groups.size(), std::size_t(kShownListLimit));
  EXPECT_EQ(groups.front().id, "k1");
  EXPECT_EQ(groups.front().quantity, std::numeric_limits<int>::max());
  EXPECT_EQ(groups.front().ownedIds, QStringList({"o1", "o2501"}));
  // The ids are chosen by first appearance and sorted afterwards, so nothing from "k1000" upwards
  // may be present. "o2501" was still counted for "k1", although it comes long after the
  // thousandth id.
  for (const OwnedPackGroup& group : groups) {
    EXPECT_LT(group.id.mid(1).toInt(), kShownListLimit) << group.id.toStdString();
  }
}

TEST(StoreRulesTest, AffordabilityAndTotalsStayWithin64Bits) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> price;
    std::int64_t quantity;
    std::int64_t coins;
    bool affordable;
    std::optional<std::int64_t> total;
  };
  // A quantity below 1 is charged as one pack. A price of 0 or none is affordable even with -5
  // coins. `kMax / 2` times 5 leaves the 64-bit range, so there is no total and no purchase, while
  // `kMax / 5` times 5 still fits. A negative price gives a negative total but is never
  // affordable.
  const Case cases[] = {
      {"coins equal to the total", 100, 5, 500, true, 500},
      {"one coin short", 100, 5, 499, false, 500},
      {"quantity 0 costs one pack", 100, 0, 100, true, 100},
      {"a negative quantity costs one pack", 100, -3, 100, true, 100},
      {"ten packs", 100, 10, 250, false, 1000},
      {"free", std::nullopt, 15, 0, true, 0},
      {"price 0", 0, 15, -5, true, 0},
      {"beyond 64 bits", kMax / 2, 5, kMax, false, std::nullopt},
      {"the largest total that fits", kMax / 5, 5, kMax, true, kMax / 5 * 5},
      {"a negative price", -500, 1, 1000, false, -500},
      {"a negative price, many packs", -500, 3, 0, false, -1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(canAffordSelection(c.price, c.quantity, c.coins), c.affordable);
    EXPECT_EQ(selectionTotal(c.price, c.quantity), c.total);
  }
  // Saving asks for coins worth twice the price, so a price of 100 needs 200.
  EXPECT_TRUE(canAffordSave(100, 200));
  EXPECT_FALSE(canAffordSave(100, 199));
  // `kMax / 2 + 1` is 2^62, and its double, 2^63, is one more than `kMax`. The multiplication has
  // to be guarded, or it would overflow.
  EXPECT_FALSE(canAffordSave(kMax / 2 + 1, kMax)) << "twice the price beyond 64 bits";
  EXPECT_FALSE(canAffordSave(-500, 1000)) << "a negative price";
}

TEST(StoreRulesTest, TextsOfPricesQuantitiesCoinsAndChips) {
  // The expected texts use a comma between thousands, which depends on the default locale. The
  // setting holds for the whole process, so it is fixed here and not left to the machine.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(storePriceText(0), "FREE");
  EXPECT_EQ(storePriceText(999), "999");
  EXPECT_EQ(storePriceText(1000), "1,000");
  EXPECT_EQ(storeQuantityText(9), "x9");
  EXPECT_EQ(storeQuantityText(-3), "-");
  EXPECT_EQ(storeQuantityText(0), "-");
  // Below 10,000 the number is written out. From there thousands are cut and not rounded, so
  // 12,999 is "12k" and 999,999 stays "999k"; from a million on one decimal is kept.
  const std::pair<std::int64_t, QString> coins[] = {
      {9999, "9,999"},   {10000, "10k"},    {12999, "12k"}, {999999, "999k"},
      {1000000, "1.0m"}, {2340000, "2.3m"}, {-5, "-5"},     {0, "0"}};
  for (const auto& [value, text] : coins) EXPECT_EQ(storeCompactCoinText(value), text) << value;
  EXPECT_EQ(filterChipText("rare_gold"), "RARE GOLD");

  PackDefinition pack;
  // "gold" appears in two groups and the middle group has no colours. The result lists each colour
  // once, in alphabetical order.
  pack.filters = PackFilters{std::vector<PackFilterGroup>{
      {.colors = QStringList{"toty", "gold"}}, {}, {.colors = QStringList{"gold", "icon"}}}};
  EXPECT_EQ(packFilterColorKeys(pack), QStringList({"gold", "icon", "toty"}));
  EXPECT_TRUE(packFilterColorKeys(PackDefinition{}).isEmpty());
  game::PackSnapshot snapshot;
  // Filters come from the server as text, so an empty string, broken JSON and a value of the wrong
  // type must each give no chips and no error.
  for (const char* text : {"", "{not json", R"({"any_of":"gold"})"}) {
    snapshot.set_filters_json(text);
    EXPECT_TRUE(snapshotFilterColorKeys(snapshot).isEmpty()) << text;
  }
  snapshot.set_filters_json(R"({"any_of":[{"colors":["rare_gold","gold"]},{"rating_min":80}]})");
  EXPECT_EQ(snapshotFilterColorKeys(snapshot), QStringList({"gold", "rare_gold"}));

  EXPECT_EQ(storeTabRawValue(StoreTab::today), "TODAY'S PACKS");
  EXPECT_EQ(storeTabFromRawValue("MY PACKS"), StoreTab::mine);
  EXPECT_EQ(storeTabFromRawValue("TOKENS"), StoreTab::tokens);
  // The lookup is case-sensitive: "TOKENS" names a tab and "tokens" does not.
  EXPECT_FALSE(storeTabFromRawValue("tokens"));
}

TEST(StoreRulesTest, LayoutFollowsTheSpaceAndTheSizeClass) {
  struct Case {
    const char* name;
    double width, height;
    bool regular;
    bool wide;
    double margin, content, hero, spacing, close;
  };
  // The margins are taken off first: 390 - 2 * 14 = 362, and 700 - 2 * 36 = 628. The tablet's 952
  // is held at 760 and the 671 of the 699 case at 520, while 20 - 28 becomes 0. The hero is 16% of
  // the height within limits: 700 gives 112, raised to 128, and 1366 gives 218.56, lowered to 214.
  // At 1000 high the wide layout raises 160 to 180.
  const Case cases[] = {
      {"phone", 390, 844, false, false, 14, 362, 844 * 0.16, 13, 16},
      {"short window", 390, 700, false, false, 14, 362, 128, 13, 16},
      {"tablet", 1024, 1366, true, true, 36, 760, 214, 16, 38},
      {"compact 700 wide", 700, 1000, false, true, 36, 628, 180, 16, 38},
      {"compact 699 wide", 699, 1000, false, false, 14, 520, 160, 13, 16},
      {"narrower than its margins", 20, 844, false, false, 14, 0, 844 * 0.16, 13, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Insets of 47 at the top and 34 at the bottom are passed for all cases. The layout adds 8 or
    // 4 to the first, depending on `wide`, and 28 to the second.
    const StoreLayoutMetrics m = storeLayoutMetrics(c.width, c.height, 47, 34, c.regular);
    EXPECT_EQ(m.wide, c.wide);
    EXPECT_DOUBLE_EQ(m.sideMargin, c.margin);
    EXPECT_DOUBLE_EQ(m.contentWidth, c.content);
    EXPECT_DOUBLE_EQ(m.heroHeight, c.hero);
    EXPECT_DOUBLE_EQ(m.columnSpacing, c.spacing);
    EXPECT_DOUBLE_EQ(m.closeLeadingPadding, c.close);
    EXPECT_DOUBLE_EQ(m.topInset, (c.wide ? 8 : 4) + 47);
    EXPECT_DOUBLE_EQ(m.bottomPadding, 34 + 28);
  }
}

// The store over the local game world, served over TLS on loopback, with a scripted games
// server, the virtual clock, a shipped player list and an owned-card file in a temporary folder.
class StoreViewModelTest : public GameClientFixture {
protected:
  // The world has to be serving before the login that it answers. The signed-in names are stored
  // as well, since `events()` checks that each game event carries them.
  StoreViewModelTest() {
    world_.serveOn(tls_.server);
    answer("/games.GamesService/SubmitEvent", games::SubmitEventResponse{});
    players_.ship(GameWorld::builtInPlayersDocument());
    EXPECT_TRUE(valueOf(service().login("ana@example.com", "correct horse")));
    settings_.setValue(QString(GameSettingsKey::currentUsername), QStringLiteral("ana"));
    settings_.setValue(QString(GameSettingsKey::tradingDisplayName), QStringLiteral("Ana"));
    SignedInAccount::signIn(settings_, QStringLiteral("ana"));
    games_ = makeGamesClient(configuration(), service(), center_);
  }
  // The model holds a plain pointer to the games client, so it goes first. Events still posted are
  // delivered while that client exists, and then the client itself is released.
  ~StoreViewModelTest() override {
    model_.reset();
    processPostedEvents();
    games_.reset();
  }

  // Builds the model on first use with the default 1000 coins. A test that needs another balance
  // or its own catalogue must set that up before anything calls this.
  StoreViewModel& model() {
    if (!model_) makeModel();
    return *model_;
  }
  // `coins` is the number the screen starts with, not a booking in the world's ledger. Tests that
  // spend more also call `giveCoins`, so that the two agree: the starting 1000 plus 3000 is passed
  // as 4000.
  void makeModel(std::int64_t coins = 1000) {
    StoreViewModel::Environment environment;
    environment.gameClient = &service();
    environment.gamesClient = games_.get();
    environment.players = players_.database.get();
    environment.settings = &settings_;
    environment.sealingKey = players_.sealingKey.get();
    environment.clock = &clock_;
    // Looked at while the model is being built, so `catalogue_` has to be filled before. When it
    // is empty the model asks the server for its packs.
    if (!catalogue_.isEmpty()) {
      environment.getPacks = [this]() -> QCoro::Task<QByteArray> { co_return catalogue_; };
    }
    environment.loadFace = [this](QString cardId) -> QCoro::Task<QByteArray> {
      faceLoads_.append(cardId);
      co_return face();
    };
    // Gives a test a way into the middle of a purchase. The hook is taken out before it is called,
    // so a flow started inside it cannot run it again.
    environment.addOpenedCards = [this](QStringList, const PlayerLookup&) {
      if (!whileBuildingResults_) return;
      const std::function<void()> once = std::exchange(whileBuildingResults_, nullptr);
      once();
    };
    StoreViewModel::Callbacks callbacks;
    callbacks.onClose = [this] { ++closes_; };
    callbacks.onCollectionNeedsRefresh = [this] { ++collectionRefreshes_; };
    callbacks.onStatsNeedsRefresh = [this] { ++statsRefreshes_; };
    model_ = std::make_unique<StoreViewModel>(coins, std::move(environment), std::move(callbacks));
  }

  std::size_t ownedLoads() const { return received("GetOwnedPacks").size(); }
  QString account() const {
    return world_.userForSession(service_->sessionToken()->toStdString())->accountKey;
  }
  qint64 worldCoins() const { return world_.ledger().holdings(account())->coins; }
  // Books the coins directly in the world's ledger for the signed-in account, without a request
  // from the store.
  void giveCoins(qint64 coins) {
    ASSERT_TRUE(
        world_.ledger().transfer({{}, {{Ledger::Asset::coins, {}, coins, {}, account()}}}).ok());
  }
  static QByteArray face() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
  }
  // How many of the events sent so far are of `type` with `amount`.
  std::size_t eventCount(const std::string& type, int amount) const {
    // Counting matches leaves the order of arrival out of the comparison.
    const auto sent = events();
    return std::count(sent.begin(), sent.end(), std::make_pair(type, amount));
  }

  // Returns a copy, so the pack stays usable after a refresh replaces the model's list. An unknown
  // id fails the test but still returns an empty pack, as a helper with a result cannot use
  // `ASSERT`.
  PackDefinition catalogPack(const QString& id) {
    for (const PackDefinition& pack : model().packs()) {
      if (pack.id == id) return pack;
    }
    ADD_FAILURE() << "no pack " << id.toStdString();
    return {};
  }
  void load() { run(model().loadStoreOnAppear()); }
  // Waits for the task and fails the test if it ended with an exception.
  void run(QCoro::Task<void> task) { ASSERT_TRUE(awaitTask(std::move(task)).succeeded()); }
  // For things that happen after a flow has ended, such as events reaching the games server. It
  // gives up after 20 seconds of real time.
  static bool eventually(const std::function<bool()>& done) {
    const bool reached = QTest::qWaitFor(done, 20000);
    processPostedEvents();
    return reached;
  }

  // The store's game events as the games server received them: (type, amount).
  std::vector<std::pair<std::string, int>> events() const {
    std::vector<std::pair<std::string, int>> sent;
    for (const auto& call : tls_.server.received("/games.GamesService/SubmitEvent")) {
      const auto request = decodeWireBytes<games::SubmitEventRequest>(call.request);
      // The sender is checked for each event here, so tests that look at types and amounts also
      // cover the names and the session token.
      EXPECT_EQ(request.username(), "ana");
      EXPECT_EQ(request.display_name(), "Ana");
      EXPECT_EQ(request.session().session_token(), service_->sessionToken()->toStdString());
      sent.emplace_back(request.event().type(), request.event().amount());
    }
    return sent;
  }
  std::vector<game::PurchasePackRequest> purchases() const {
    std::vector<game::PurchasePackRequest> sent;
    for (const auto& call : received("PurchasePack")) {
      sent.push_back(decodeWireBytes<game::PurchasePackRequest>(call.request));
    }
    return sent;
  }
  QSet<QString> ownedCardFile() {
    // A new cache each time reads what was actually stored, for whichever account is signed in at
    // that moment.
    NewCardCache cache(settings_, *players_.sealingKey);
    return valueOf(cache.load());
  }

  // Declared before `games_` and `model_`, so the world is built earlier and destroyed later than
  // they are.
  GameWorld world_{clock_, systemRandom()};
  PlayersTestEnvironment players_;
  std::unique_ptr<GamesGRPCService> games_;
  std::unique_ptr<StoreViewModel> model_;
  QByteArray catalogue_;  // GetPacks' payload in place of the world's, when set
  QStringList faceLoads_;
  // Runs once the opened cards are known, before their result rows show.
  std::function<void()> whileBuildingResults_;
  int closes_ = 0;
  int collectionRefreshes_ = 0;
  int statsRefreshes_ = 0;
};

TEST_F(StoreViewModelTest, LoadsOnceWithoutPlayerPicksOrEndedPacks) {
  QSignalSpy loading(&model(), &StoreViewModel::loadingChanged);
  load();
  run(model().loadStoreOnAppear());  // shown again: nothing more
  EXPECT_TRUE(model().hasLoadedData());
  EXPECT_EQ(received("GetPacks").size(), 1u);
  EXPECT_EQ(ownedLoads(), 1u);
  // At least four changes: the catalogue and the saved packs each switch their loading flag on and
  // off.
  EXPECT_GE(loading.count(), 4);
  QStringList ids;
  for (const PackDefinition& pack : model().packs()) ids.append(pack.id);
  EXPECT_EQ(ids, QStringList({"starter_pack", "bronze_pack", "gold_pack", "rare_players_pack",
                              "totw_pack", "weekend_pack", "walkout_pack"}));
  ASSERT_EQ(model().ownedRows().size(), 1);
  const QVariantMap starter = model().ownedRows().front().toMap();
  EXPECT_EQ(starter.value("id"), "starter_pack");
  EXPECT_EQ(starter.value("quantityText"), "x1");

  // Two quick refreshes: the second skips the catalogue that the first is loading.
  QCoro::Task<void> first = model().refreshStore();
  QCoro::Task<void> second = model().refreshStore();
  // The flag is set as soon as the first refresh is called, which is how the second one can tell
  // that a catalogue load is already running.
  EXPECT_TRUE(model().isLoadingPacks());
  run(std::move(first));
  run(std::move(second));
  // One request from the first load and one from the two refreshes together.
  EXPECT_EQ(received("GetPacks").size(), 2u);
  EXPECT_FALSE(model().isLoadingPacks());
  EXPECT_FALSE(model().isLoadingOwned());
}

TEST_F(StoreViewModelTest, FailedLoadsKeepTheListsAndTheBannerLeavesAfterTwoAndAHalfSeconds) {
  load();
  const std::size_t packs = model().packs().size();
  // Both loads are made to fail, so two errors compete for a single banner.
  failWith("GetPacks", grpc::StatusCode::UNAVAILABLE, "down");
  failWith("GetOwnedPacks", grpc::StatusCode::UNAVAILABLE, "down");
  QSignalSpy banner(&model(), &StoreViewModel::errorMessageChanged);
  run(model().refreshStore());
  EXPECT_EQ(model().packs().size(), packs);
  EXPECT_EQ(model().ownedPacks().size(), 1u);
  EXPECT_FALSE(model().isLoadingPacks());
  EXPECT_FALSE(model().isLoadingOwned());
  // The second failure replaced the first text but not its timer.
  EXPECT_EQ(model().errorMessage(), QString(StoreKeys::failedToLoadOwnedPacks));
  EXPECT_EQ(banner.count(), 2);
  // The clock has not moved since the first failure, so 2499 + 1 ms reaches exactly the 2.5
  // seconds of its timer. The step of 1 ms proves the limit from both sides.
  clock_.advance(2499ms);
  EXPECT_TRUE(model().showsErrorBanner());
  clock_.advance(1ms);
  processPostedEvents();
  EXPECT_FALSE(model().showsErrorBanner());
  // Two texts and then the clearing of the banner.
  EXPECT_EQ(banner.count(), 3);
}

TEST_F(StoreViewModelTest, BuyingFivePacksReportsBothEventsAndShowsEveryCard) {
  // The booking has to come before the purchase, as the world checks its own ledger: five gold
  // packs cost 5 * 750 = 3750, and the account starts with 1000.
  giveCoins(3000);
  makeModel(4000);
  load();
  model().setPurchaseQuantity(5);
  QSignalSpy results(&model(), &StoreViewModel::resultsChanged);
  QCoro::Task<void> flow = model().buyPack(catalogPack("gold_pack"));
  // Read before the task is awaited: the busy flags must be up when `buyPack` returns to its
  // caller, or the buttons would accept another tap.
  EXPECT_TRUE(model().isRequestInFlight());
  EXPECT_TRUE(model().isBuyingPack());
  run(std::move(flow));
  EXPECT_FALSE(model().isRequestInFlight());
  EXPECT_FALSE(model().isBuyingPack());
  EXPECT_TRUE(model().showResults());
  EXPECT_EQ(results.count(), 1);
  // Five packs of nine cards each.
  EXPECT_EQ(model().openedCards().size(), 45u);
  ASSERT_NE(model().resultsViewModel(), nullptr);
  EXPECT_EQ(model().property("resultsViewModel").value<QObject*>(), model().resultsViewModel());
  EXPECT_EQ(model().resultsViewModel()->displayCards().size(), 45u);
  EXPECT_EQ(worldCoins(), 4000 - 5 * 750);
  EXPECT_EQ(statsRefreshes_, 1);
  EXPECT_EQ(collectionRefreshes_, 1);
  ASSERT_EQ(purchases().size(), 1u);
  EXPECT_EQ(purchases()[0].quantity(), 5);
  EXPECT_FALSE(purchases()[0].save_for_later());
  EXPECT_TRUE(eventually([&] { return events().size() == 2; }));
  // The two events count different things: `pack_buy` carries the number of packs and `pack_open`
  // the number of cards.
  EXPECT_EQ(eventCount("pack_buy", 5), 1u);
  EXPECT_EQ(eventCount("pack_open", 45), 1u);
  // The screen's own close button hides it; its model goes at the next turn of the event loop.
  QPointer<PackResultsViewModel> screen = model().resultsViewModel();
  QSignalSpy screens(&model(), &StoreViewModel::resultsViewModelChanged);
  // The close call runs inside the object that is to be removed. The store lets go of it at once
  // but leaves the deletion to the event loop, so the call can still return safely to a living
  // object.
  screen->close();
  EXPECT_FALSE(model().showResults());
  EXPECT_EQ(model().resultsViewModel(), nullptr);
  EXPECT_EQ(screens.count(), 1);
  processPostedEvents();
  EXPECT_TRUE(screen.isNull());
  EXPECT_EQ(model().openedCards().size(), 45u) << "kept after the cover closes";
}

TEST_F(StoreViewModelTest, AQuantityBelowTwoSendsOne) {
  load();
  // The stored quantity may be 0, but the request must carry at least one pack.
  for (const int quantity : {0, 1}) {
    SCOPED_TRACE(quantity);
    model().setPurchaseQuantity(quantity);
    EXPECT_EQ(model().purchaseQuantity(), quantity) << "stored as chosen";
    run(model().buyPack(catalogPack("starter_pack")));
    EXPECT_EQ(purchases().back().quantity(), 1);
  }
  // Two purchases with two events each. A starter pack has three cards, hence the amount of 3
  // below.
  EXPECT_TRUE(eventually([&] { return events().size() == 4; }));
  EXPECT_EQ(eventCount("pack_buy", 1), 2u);
  EXPECT_EQ(eventCount("pack_open", 3), 2u);
}

TEST_F(StoreViewModelTest, RefusalsAndFailuresEndTheFlowWithTheirBanner) {
  load();
  struct Case {
    const char* name;
    std::function<void()> script;
    QString banner;
  };
  // The first case needs no script, because the world itself refuses 7500 coins from an account
  // with 1000. The later cases replace the world's answer to `PurchasePack`.
  const Case cases[] = {
      {"not enough coins", [] {}, "Not enough coins."},
      {"a refusal without text",
       [this] {
         game::PurchasePackResponse reply;
         reply.set_ok(false);
         replyTo("PurchasePack", reply);
       },
       ""},
      {"a throw", [this] { failWith("PurchasePack", grpc::StatusCode::INTERNAL, "server broke"); },
       "FAILURE internalError: server broke"},
  };
  const qint64 coins = worldCoins();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.script();
    model().setPurchaseQuantity(10);  // 7500 coins of gold packs
    run(model().buyPack(catalogPack("gold_pack")));
    EXPECT_FALSE(model().isRequestInFlight());
    EXPECT_FALSE(model().isBuyingPack());
    EXPECT_FALSE(model().showResults());
    // "absent" keeps a missing message apart from an empty one. A refusal without text stores an
    // empty message, and that must not show a banner.
    EXPECT_EQ(model().errorMessage().value_or("absent"), c.banner);
    EXPECT_EQ(model().showsErrorBanner(), !c.banner.isEmpty());
    // Longer than the banner's 2.5 seconds, so the next case does not start with this one's text.
    clock_.advance(3s);
  }
  EXPECT_EQ(worldCoins(), coins);
  EXPECT_EQ(statsRefreshes_, 0);
  processPostedEvents();
  // None of the three purchases went through, so no game event may have been sent.
  EXPECT_TRUE(events().empty());
}

// A buy, a save or the opening of a saved pack without an answer (a dropped connection, or a
// server that never answers, ended at the call's deadline) may have gone through: the store stays
// busy until the coins, the cards and the saved packs it shows are asked for again, then the
// banner shows the unavailable text. Close works all along.
TEST_F(StoreViewModelTest, ARequestWithoutAnAnswerReadsAgainBeforeItsBanner) {
  // Ties call deadlines to the test clock for the length of this test, so a server that never
  // answers can be tested without waiting in real time.
  const ScopedCallDeadlineClock deadlines(clock_);
  load();
  ASSERT_FALSE(model().groups().empty());
  enum class Request { buy, save, openSaved };
  struct Case {
    const char* name;
    Request request;
    bool neverAnswers;  // else the connection drops
    int statsReads;
    int collectionReads;
    std::size_t savedPackReads;
  };
  // What is read again depends on what the request could have changed. A buy affects coins and
  // cards, a save affects coins and saved packs but opens nothing, and opening a saved pack can
  // change all three.
  const Case cases[] = {
      {"a buy whose connection drops", Request::buy, false, 1, 1, 0},
      {"a buy the server never answers", Request::buy, true, 1, 1, 0},
      {"a save the server never answers", Request::save, true, 1, 0, 1},
      {"a saved pack's opening the server never answers", Request::openSaved, true, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Saving uses the same call as buying, with a flag in the request, so two of the three kinds
    // share a method name.
    const std::string method = c.request == Request::openSaved ? "OpenOwnedPack" : "PurchasePack";
    if (c.neverAnswers) {
      tls_.server.onUnary(gameMethod(method),
                          [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
    } else {
      failWith(method, grpc::StatusCode::UNAVAILABLE, "recvmsg:Connection reset by peer");
    }
    statsRefreshes_ = 0;
    collectionRefreshes_ = 0;
    // The saved-pack reads add up over the cases, so each case compares with the number at its own
    // start.
    const std::size_t savedPackReads = received("GetOwnedPacks").size();
    TaskWatcher<void> running(c.request == Request::buy ? model().buyPack(catalogPack("gold_pack"))
                              : c.request == Request::save
                                  ? model().savePackForLater(catalogPack("gold_pack"))
                                  : model().openSavedGroup(model().groups().front()));
    EXPECT_TRUE(model().property("isRequestInFlight").toBool());
    EXPECT_EQ(model().property("isBuyingPack").toBool(), c.request == Request::buy);
    if (c.neverAnswers) {
      // The call has to be at the server before the clock moves, so that the deadline runs against
      // a request that was really sent.
      ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
      // One millisecond short of the deadline the flow must still be waiting and the store still
      // busy. The next step reaches the deadline itself.
      clock_.advance(kUnaryCallDeadline - 1ms);
      EXPECT_FALSE(running.settle());
      EXPECT_TRUE(model().property("isRequestInFlight").toBool());
      clock_.advance(1ms);
    }
    ASSERT_TRUE(eventually([&] { return running.isFinished(); }));
    EXPECT_FALSE(model().property("isBuyingPack").toBool());
    EXPECT_FALSE(model().property("isRequestInFlight").toBool());
    EXPECT_EQ(model().errorMessage().value_or("absent"), QString(GameText::unavailable));
    EXPECT_EQ(statsRefreshes_, c.statsReads);
    EXPECT_EQ(collectionRefreshes_, c.collectionReads);
    EXPECT_EQ(received("GetOwnedPacks").size(), savedPackReads + c.savedPackReads);
    EXPECT_FALSE(model().showResults());
    // Makes sure that the ended call is gone from the server, since the next case waits for
    // exactly one held call.
    EXPECT_TRUE(tls_.server.waitUntilNoneHeld());
    clock_.advance(3s);  // the banner goes
  }
  model().close();
  EXPECT_EQ(closes_, 1);
}

TEST_F(StoreViewModelTest, AFailedSaveOrOpenWhileAPurchaseBuildsItsResultsKeepsBuyDisabled) {
  load();
  // While the purchase builds its result rows, a save and a saved-pack open are tapped and fail.
  bool buyingMeanwhile = false;
  bool buyDisabledMeanwhile = false;
  // Runs inside the outer purchase, after its request has ended and before its results show.
  // `isRequestInFlight` is already false there, so the save and the opening are let through, and
  // their failures must not clear the purchase's own `isBuyingPack`.
  whileBuildingResults_ = [&] {
    ASSERT_FALSE(model().isRequestInFlight());
    // Replacing the answer now cannot harm the outer purchase, whose reply has already arrived.
    failWith("PurchasePack", grpc::StatusCode::UNAVAILABLE, "server down");
    run(model().savePackForLater(catalogPack("gold_pack")));
    failWith("OpenOwnedPack", grpc::StatusCode::UNAVAILABLE, "server down");
    run(model().openSavedGroup(model().groups().front()));
    buyingMeanwhile = model().property("isBuyingPack").toBool();
    buyDisabledMeanwhile = model()
                               .packRow(catalogPack("gold_pack"), clock_.now().toMSecsSinceEpoch())
                               .value("mainDisabled")
                               .toBool();
  };
  // The hook fires during this call, and the locals it writes by reference are still alive because
  // the flow is awaited here.
  run(model().buyPack(catalogPack("gold_pack")));
  EXPECT_TRUE(buyingMeanwhile);
  EXPECT_TRUE(buyDisabledMeanwhile);
  EXPECT_FALSE(model().property("isBuyingPack").toBool());
  EXPECT_TRUE(model().showResults());
}

TEST_F(StoreViewModelTest, APurchaseWithoutCardsEndsWithoutResults) {
  load();
  game::PurchasePackResponse reply;
  // An accepted purchase with an empty card list. The coins may have changed, so the stats are
  // refreshed, but the collection is not.
  reply.set_ok(true);
  replyTo("PurchasePack", reply);
  run(model().buyPack(catalogPack("gold_pack")));
  EXPECT_FALSE(model().isBuyingPack());
  EXPECT_FALSE(model().showResults());
  EXPECT_EQ(statsRefreshes_, 1);
  EXPECT_EQ(collectionRefreshes_, 0);
  EXPECT_TRUE(eventually([&] { return events().size() == 1; }));
  EXPECT_EQ(events()[0].first, "pack_buy");
}

// The check for a free pack comes before the check for a running request. In the other order the
// tap would be swallowed without a message.
TEST_F(StoreViewModelTest, SavingAFreePackIsRefusedAtOnceEvenWhileBusy) {
  load();
  QCoro::Task<void> buying = model().buyPack(catalogPack("gold_pack"));
  ASSERT_TRUE(model().isRequestInFlight());
  run(model().savePackForLater(catalogPack("starter_pack")));
  EXPECT_EQ(model().errorMessage(), StoreKeys::freePacksCannotBeSaved.toString());
  run(std::move(buying));
  ASSERT_EQ(purchases().size(), 1u) << "nothing sent for the free pack";
  // The one request sent belongs to the purchase, not to the save.
  EXPECT_FALSE(purchases()[0].save_for_later());
}

TEST_F(StoreViewModelTest, SavingWithFifteenSelectedSavesOneAndShowsTheToast) {
  giveCoins(1000);
  makeModel(2000);
  load();
  // The selected quantity applies to buying. A save must send 1 whatever is selected.
  model().setPurchaseQuantity(15);
  QSignalSpy toast(&model(), &StoreViewModel::savedPackToastChanged);
  run(model().savePackForLater(catalogPack("gold_pack")));
  ASSERT_EQ(purchases().size(), 1u);
  EXPECT_EQ(purchases()[0].quantity(), 1);
  EXPECT_TRUE(purchases()[0].save_for_later());
  EXPECT_FALSE(model().isBuyingPack());
  EXPECT_EQ(toast.count(), 1);
  EXPECT_EQ(model().savedPackToastVariant().value("title"), "Gold Pack");
  EXPECT_EQ(statsRefreshes_, 1);
  // One read from the first load and one after the save.
  EXPECT_EQ(ownedLoads(), 2u) << "the saved packs reload";
  // The gold pack joins the starter pack that the account already had.
  ASSERT_EQ(model().groups().size(), 2u);
  // The save is charged once, 750 coins, although the button asks for a balance of twice the
  // price.
  EXPECT_EQ(worldCoins(), 2000 - 750);
  EXPECT_TRUE(eventually([&] { return events().size() == 1; }));
  EXPECT_EQ(events()[0], std::make_pair(std::string("pack_save"), 1));
}

// A toast's timer clears the toast only if it still shows the timer's own pack. That protects a
// newer toast for another pack but not one for the same pack.
TEST_F(StoreViewModelTest, ANewerToastIsNotHiddenByTheTimerOfAnOlderOne) {
  giveCoins(100000);
  load();
  const auto toastId = [&] { return model().savedPackToastVariant().value("id").toString(); };
  // Gold, then totw a second later: gold's timer leaves totw, which goes 2.6 s after its save.
  run(model().savePackForLater(catalogPack("gold_pack")));
  clock_.advance(1s);
  run(model().savePackForLater(catalogPack("totw_pack")));
  // Now 2.6 seconds after the first save, when gold's timer ends and finds totw showing. Totw
  // began at 1 second and is due at 3.6, which the next two steps approach as 3.599 and then 3.6.
  clock_.advance(1600ms);
  EXPECT_EQ(toastId(), "totw_pack");
  clock_.advance(999ms);
  EXPECT_EQ(toastId(), "totw_pack");
  clock_.advance(1ms);
  EXPECT_EQ(toastId(), "");
  // The same pack twice a second apart: gone 2.6 s after the first save.
  run(model().savePackForLater(catalogPack("gold_pack")));
  clock_.advance(1s);
  run(model().savePackForLater(catalogPack("gold_pack")));
  // Again 2.6 seconds after the first of the two saves and just 1.6 after the second. Both toasts
  // have the same pack id, so the first timer takes the second toast away.
  clock_.advance(1600ms);
  EXPECT_EQ(toastId(), "");
}

TEST_F(StoreViewModelTest, ASecondTapWhileARequestRunsDoesNothing) {
  load();
  QCoro::Task<void> first = model().buyPack(catalogPack("starter_pack"));
  QCoro::Task<void> second = model().buyPack(catalogPack("starter_pack"));
  // The second task is awaited first, which shows that it ends by itself and does not queue up
  // behind the first.
  run(std::move(second));
  run(std::move(first));
  EXPECT_EQ(purchases().size(), 1u);

  // A copy, because the list it comes from is reloaded when the opening is done.
  const OwnedPackGroup starter = model().groups().front();
  QCoro::Task<void> opening = model().openSavedGroup(starter);
  QCoro::Task<void> again = model().openSavedGroup(starter);
  run(std::move(again));
  run(std::move(opening));
  EXPECT_EQ(received("OpenOwnedPack").size(), 1u);
  EXPECT_TRUE(model().groups().empty()) << "the saved packs reload after the opening";
  EXPECT_EQ(model().openedCards().size(), 3u);
  EXPECT_TRUE(model().showResults());
  // The purchase sends `pack_buy` and `pack_open`, and the saved pack adds one more `pack_open`.
  EXPECT_TRUE(eventually([&] { return events().size() == 3; }));
  EXPECT_EQ(eventCount("pack_open", 3), 2u) << "the purchase's and the saved pack's";
}

// Here an empty opening differs from an empty purchase: the results screen still appears, and the
// event reports an amount of 1 and not 0.
TEST_F(StoreViewModelTest, AnOpeningWithoutCardsStillShowsItsResults) {
  load();
  game::OpenOwnedPackResponse reply;
  reply.set_ok(true);
  replyTo("OpenOwnedPack", reply);
  run(model().openSavedGroup(model().groups().front()));
  EXPECT_TRUE(model().showResults());
  EXPECT_TRUE(model().openedCards().empty());
  EXPECT_TRUE(eventually([&] { return events().size() == 1; }));
  EXPECT_EQ(events()[0], std::make_pair(std::string("pack_open"), 1));
}

TEST_F(StoreViewModelTest, NewFlagsComeFromTheOwnedCardFileAndEveryRecordGetsItsFace) {
  load();
  // Three served cards, nine drawn: some card comes twice.
  QSignalSpy cards(&model(), &StoreViewModel::openedCardsChanged);
  // The flags are worked out against the file as it was before this opening, which is why both
  // copies of a repeated card count as new.
  run(model().buyPack(catalogPack("gold_pack")));
  const std::vector<PackCardDisplay>& first = model().openedCards();
  ASSERT_EQ(first.size(), 9u);
  QSet<QString> opened;
  for (const PackCardDisplay& card : first) {
    opened.insert(card.id);
    EXPECT_TRUE(card.isNew) << "no owned-card file yet";
    EXPECT_TRUE(card.item) << "resolved in the shipped list";
    EXPECT_TRUE(card.imageData) << "also the second record of a card pulled twice";
    EXPECT_GT(card.rating, 0);
  }
  // Nine draws from three different cards must repeat at least one, so the set is smaller than the
  // list.
  EXPECT_LT(opened.size(), 9);
  // One load for each record, including repeats of the same card.
  EXPECT_EQ(faceLoads_.size(), 9);
  // The opened cards are written to the file in this flow, so the next purchase sees them as
  // owned.
  EXPECT_EQ(ownedCardFile(), opened);
  // 1 + 9 = 10 changes.
  EXPECT_EQ(cards.count(), 10) << "the records, then one face at a time";
  // The shown screen keeps its list; the faces that arrived later only restart its prefetch.
  ASSERT_NE(model().resultsViewModel(), nullptr);
  EXPECT_EQ(model().resultsViewModel()->displayCards().size(), 9u);

  // From here on `first` must not be used, as it refers to the model's list and that list is
  // replaced. The ids needed for the comparison were saved in `opened`.
  run(model().buyPack(catalogPack("starter_pack")));
  for (const PackCardDisplay& card : model().openedCards()) {
    EXPECT_EQ(card.isNew, !opened.contains(card.id)) << card.id.toStdString();
  }
}

TEST_F(StoreViewModelTest, AFlowThatOutlivesTheScreenStillFinishesAndCallsBack) {
  load();
  QCoro::Task<void> flow = model().buyPack(catalogPack("gold_pack"));
  // The model goes while its request is running. The flow must from then on work without it, yet
  // still store the cards, send the events and call back.
  model_.reset();
  run(std::move(flow));
  EXPECT_EQ(statsRefreshes_, 1);
  EXPECT_EQ(collectionRefreshes_, 1);
  EXPECT_FALSE(ownedCardFile().isEmpty());
  EXPECT_TRUE(faceLoads_.isEmpty()) << "no screen to show faces in";
  EXPECT_TRUE(eventually([&] { return events().size() == 2; }));
  EXPECT_EQ(worldCoins(), 1000 - 750);
}

TEST_F(StoreViewModelTest, AReplyAfterItsUserSignedOutLeavesTheNextUsersCardsAlone) {
  load();
  QCoro::Task<void> flow = model().buyPack(catalogPack("gold_pack"));
  model_.reset();
  // Another user signs in between the request and its reply. The flow has to notice that the
  // account has changed before it writes or reports anything.
  SignedInAccount::signIn(settings_, QStringLiteral("bea"));
  run(std::move(flow));
  EXPECT_TRUE(ownedCardFile().isEmpty()) << "bea's file";
  // The cards file belongs to the account signed in, so looking at ana's means switching back to
  // her first.
  SignedInAccount::signIn(settings_, QStringLiteral("ana"));
  EXPECT_TRUE(ownedCardFile().isEmpty()) << "ana's reply came after she left";
  EXPECT_EQ(statsRefreshes_, 0);
  EXPECT_EQ(collectionRefreshes_, 0);
  EXPECT_TRUE(events().empty());
}

TEST_F(StoreViewModelTest, RowsFollowCoinsQuantityAndBusyFlags) {
  load();
  // Looks the pack up and builds the row anew on each call, so a later check sees the current
  // coins, quantity and flags.
  const auto row = [&](const QString& id) {
    return model().packRow(catalogPack(id), clock_.now().toMSecsSinceEpoch());
  };
  QVariantMap gold = row("gold_pack");
  EXPECT_EQ(gold.value("mainTitle"), "Buy");
  EXPECT_EQ(gold.value("mainSymbol"), "cart.fill");
  EXPECT_FALSE(gold.value("mainDisabled").toBool());
  EXPECT_TRUE(gold.value("showsSave").toBool());
  EXPECT_TRUE(gold.value("saveDisabled").toBool()) << "1000 coins are not twice 750";
  EXPECT_EQ(gold.value("countText"), "9 items");
  EXPECT_EQ(row("walkout_pack").value("countText"), "1 item");
  EXPECT_EQ(gold.value("chips").toList().size(), 2);
  // Exactly twice 750, the smallest balance at which saving is allowed.
  model().setCoins(1500);
  EXPECT_FALSE(row("gold_pack").value("saveDisabled").toBool());
  model().setPurchaseQuantity(5);
  // Five packs cost 3750, more than the 1500 coins, so the same balance that allows a save now
  // blocks the purchase.
  EXPECT_TRUE(row("gold_pack").value("mainDisabled").toBool());
  EXPECT_EQ(row("gold_pack").value("priceText"), QLocale().toString(3750));

  const QVariantMap starter = row("starter_pack");
  EXPECT_EQ(starter.value("mainTitle"), "Open");
  EXPECT_EQ(starter.value("mainSymbol"), "play.fill");
  EXPECT_EQ(starter.value("priceText"), "FREE");
  EXPECT_FALSE(starter.value("showsSave").toBool());
  // The remaining time is counted from the moment passed to `packRow`, here the virtual clock's,
  // so the text does not depend on the day the test runs. A pack without an end shows no text.
  EXPECT_EQ(row("weekend_pack").value("timeText"), "2d remaining");
  EXPECT_EQ(starter.value("timeText"), "");

  QSignalSpy rows(&model(), &StoreViewModel::rowsChanged);
  model().setPurchaseQuantity(1);
  QCoro::Task<void> buying = model().buyPack(catalogPack("starter_pack"));
  // At least one change from the quantity and one from the purchase that has started.
  EXPECT_GE(rows.count(), 2);
  // A request for one pack disables the buttons of the others too, and those of the saved packs.
  EXPECT_TRUE(row("gold_pack").value("mainDisabled").toBool());
  EXPECT_TRUE(row("gold_pack").value("saveDisabled").toBool());
  EXPECT_TRUE(model().ownedRows().front().toMap().value("openDisabled").toBool());
  run(std::move(buying));
  // Quantity 1 at 750 is within the 1500 coins, so the button returns once the request is over.
  EXPECT_FALSE(row("gold_pack").value("mainDisabled").toBool());
}

// Against a server that grows every list to 20,000 entries, each list shows its first 1,000 rows
// and a change of the selection updates those rows in place.
TEST_F(StoreViewModelTest, HugeListsShowTheirFirstThousandRowsUpdatedInPlace) {
  serveHostile(tls_.server, {.family = HostileFamily::hugeLists});
  // Grown so, the world's catalogue passes the receive limit: 5,000 packs that fit in one reply.
  catalogue_ = R"({"packs":[)";
  for (int i = 0; i < 5000; ++i) {
    if (i > 0) catalogue_ += ',';
    catalogue_ +=
        QStringLiteral(R"({"id":"p%1","name":"Pack %1","count":3,"price":100})").arg(i).toUtf8();
  }
  // Completed before `load()`, which builds the model; the model takes over this catalogue only if
  // the text is already there.
  catalogue_ += "]}";
  load();
  EXPECT_EQ(model().packs().size(), std::size_t(kShownListLimit))
      << "the catalogue keeps its first 1,000 packs";
  EXPECT_EQ(model().packRows().size(), kShownListLimit);
  QAbstractItemModel& shown = *model().packRowModel();
  EXPECT_EQ(shown.rowCount(), kShownListLimit);
  ASSERT_EQ(model().ownedRowModel()->rowCount(), 1);
  EXPECT_EQ(model().ownedRows().front().toMap().value("quantityText"), "x20000")
      << "the one saved pack, copied into 20,000 entries of one each";

  // The spies are attached after the load, so the rows' first insertion is not counted.
  QSignalSpy reset(&shown, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&shown, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&shown, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&shown, &QAbstractItemModel::dataChanged);
  model().setPurchaseQuantity(5);
  // A reset or a removal with a new insertion would make a list view build its rows again and
  // could lose the scroll position, so a new quantity must arrive as changed data alone.
  EXPECT_EQ(reset.count() + inserted.count() + removed.count(), 0);
  EXPECT_GT(changed.count(), 0) << "the totals of the priced packs";
}

TEST_F(StoreViewModelTest, CloseCallsTheCallersClose) {
  // Closing needs no load beforehand; the call goes straight to the caller's callback.
  model().close();
  EXPECT_EQ(closes_, 1);
  model().selectTab("mine");
  EXPECT_EQ(model().selectedTabName(), "mine");
  // An unknown tab name is ignored and the current tab stays selected.
  model().selectTab("nonsense");
  EXPECT_EQ(model().selectedTabName(), "mine");
}

}  // namespace
}  // namespace ostrel::testing
