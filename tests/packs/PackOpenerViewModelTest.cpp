/*
 * Drives the pack opener's view model through whole openings and checks what QML reads, what
 * reaches the server and what ends up in the owned-card file. One pack is taken from the preload
 * cache, shown under a reveal cover and then confirmed by OpenPack, while several packs go through
 * PurchasePack and a saved one through OpenOwnedPack. Many tests hold a reply, look at the waiting
 * state and then release it. The virtual clock, the world's ledger and the fixture's counters are
 * shared by all steps of a test, so loops compare with values noted earlier or set the counters
 * back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

#include "ScriptedVideoPlayer.h"
#include "messages/games.pb.h"
#include "net/CallDeadline.h"
#include "net/GameClientFixture.h"
#include "net/GameClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/SignedInAccount.h"
#include "packs/PackImagePrefetcher.h"
#include "packs/opener/PackOpenerKeys.h"
#include "packs/opener/PackOpenerViewModel.h"
#include "packs/results/PackPreloadCache.h"
#include "packs/results/PackResultsViewModel.h"
#include "packs/results/PlayerPickViewModel.h"
#include "packs/reveal/NinetyPlusVideoViewModel.h"
#include "platform/AppBundle.h"
#include "platform/Random.h"
#include "players/NewCardCache.h"
#include "players/PlayersTestEnvironment.h"
#include "support/AppAccount.h"
#include "support/AwaitTask.h"
#include "support/ScriptedAdsProvider.h"
#include "support/ScriptedRandom.h"
#include "testing/standalone/GameWorld.h"
#include "ui/ShownListLimit.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// The opener over the local game world on loopback TLS, a scripted games server, the virtual
// clock (which the world's pre-rolled packs are dated by), a shipped player list, an owned-card
// file of its own and a scripted ad.
class PackOpenerViewModelTest : public GameClientFixture {
protected:
  PackOpenerViewModelTest() {
    // This gives the server the world's answers. Tests call it again after they held or failed a
    // method, which puts the world's own answer back in place.
    world_.serveOn(tls_.server);
    answer("/games.GamesService/SubmitEvent", games::SubmitEventResponse{});
    // The app knows the first card as a 91 TOTY; the world serves it as it is.
    players_.ship(GameWorld::builtInPlayersDocument()
                      .replace(R"("color": "gold")", R"("color": "toty")")
                      .replace(R"("rating": 86)", R"("rating": 91)"));
    QDir(bundleDir_.path()).mkpath("90videos");
    // The clip's file is empty, but it exists under the name the lookup expects, so a 91 TOTY can
    // be shown as a video when the setting allows it.
    QFile video(bundleDir_.filePath("90videos/toty90+.mp4"));
    EXPECT_TRUE(video.open(QIODevice::WriteOnly));
    EXPECT_TRUE(valueOf(service().login("ana@example.com", "correct horse")));
    settings_.setValue(QString(GameSettingsKey::currentUsername), QStringLiteral("ana"));
    settings_.setValue(QString(GameSettingsKey::tradingDisplayName), QStringLiteral("Ana"));
    SignedInAccount::signIn(settings_, QStringLiteral("ana"));
    games_ = makeGamesClient(configuration(), service(), center_);
    // The cache belongs to the fixture and not to the model, so packs returned to it can still be
    // inspected after the model is gone. It reads the virtual clock, which lets a test age its
    // packs.
    preload_ = std::make_unique<PackPreloadCache>(
        [this](QString packId) { return service().getPreloadedPacks(packId); }, clock_);
  }
  ~PackOpenerViewModelTest() override {
    // The model goes first because its environment holds plain pointers to other members. The
    // posted events then run, deferred deletions among them, while the games client still exists.
    model_.reset();
    processPostedEvents();
    games_.reset();
  }

  PackOpenerViewModel& model() {
    // The model is made on first use, so a test can still change the device idiom or script the
    // server before its first call to model().
    if (!model_) makeModel();
    return *model_;
  }
  // A second call replaces the model, so references, signal spies and connections made on the
  // earlier one no longer see anything. The coins given here are the number the screen starts
  // with; the world keeps its own balance.
  void makeModel(std::int64_t coins = 1000) {
    PackOpenerViewModel::Environment environment;
    environment.gameClient = &service();
    environment.gamesClient = games_.get();
    environment.players = players_.database.get();
    environment.settings = &settings_;
    environment.sealingKey = players_.sealingKey.get();
    environment.clock = &clock_;
    environment.preloadCache = preload_.get();
    environment.bundle = &bundle_;
    environment.imagePrefetcher = &prefetcher_;
    environment.ads = &ads_;
    environment.rewardedAdUnitID = QStringLiteral("ca-app-pub-1/2");
    environment.loadFace = [this](QString) -> QCoro::Task<QByteArray> {
      // The flag is read when a load starts. Setting it later does not hold up loads that are
      // already done, and clearing it does not free one that already sleeps.
      if (facesHang_) co_await hangingImageLoad();
      co_return QByteArray();
    };
    environment.loadCardImage = [this](QString cardId) -> QCoro::Task<QByteArray> {
      cardImageLoads_.append(cardId);
      co_return QByteArray();
    };
    environment.device.idiom = idiom_;
    environment.addOpenedCards = [this](QStringList ids, const PlayerLookup&) {
      mergedCards_.append(ids);
    };
    environment.clearCollectionGroupsCache = [this] { ++groupClears_; };
    environment.reduceEffects = [] { return false; };
    environment.video.makePlayer = [this](const QUrl&) -> std::unique_ptr<VideoPlayer> {
      auto scripted = std::make_unique<ScriptedVideoPlayer>();
      // The video's model owns the player, and the fixture keeps just a plain pointer to it. The
      // pointer is good while that video's model lives, and the next video overwrites it.
      player_ = scripted.get();
      return scripted;
    };
    PackOpenerViewModel::Callbacks callbacks;
    callbacks.onClose = [this] { ++closes_; };
    callbacks.onCollectionNeedsRefresh = [this] { ++collectionRefreshes_; };
    callbacks.onStatsNeedsRefresh = [this] { ++statsRefreshes_; };
    model_ =
        std::make_unique<PackOpenerViewModel>(coins, std::move(environment), std::move(callbacks));
  }

  void load() { run(model().loadTask()); }
  // A failed assertion in a void helper leaves the helper and not the test, so the lines after a
  // failed run still execute.
  void run(QCoro::Task<void> task) { ASSERT_TRUE(awaitTask(std::move(task)).succeeded()); }
  static bool eventually(const std::function<bool()>& done) {
    // The limit of 20 seconds is real time. The virtual clock does not move here, so a wait that
    // depends on it needs an advance by the test. The posted events run afterwards, so that
    // objects given up on the way are gone before the next check.
    const bool reached = QTest::qWaitFor(done, 20000);
    processPostedEvents();
    return reached;
  }
  void selectPack(const QString& id) {
    model().selectPack(id);
    ASSERT_EQ(model().selectedPackId(), id);
  }
  QString account() const {
    // The account is found through the session token, so this needs a signed-in service.
    return world_.userForSession(service_->sessionToken()->toStdString())->accountKey;
  }
  qint64 worldCoins() const { return world_.ledger().holdings(account())->coins; }
  QSet<QString> ownedCardFile() {
    // A cache object of its own reads the file, so the result is what was stored and not what the
    // model remembers.
    NewCardCache cache(settings_, *players_.sealingKey);
    return valueOf(cache.load());
  }
  std::vector<std::pair<std::string, int>> events() const {
    std::vector<std::pair<std::string, int>> sent;
    // The order is that of arrival at the server, which need not be the order in which the model
    // sent the events.
    for (const auto& call : tls_.server.received("/games.GamesService/SubmitEvent")) {
      const auto request = decodeWireBytes<games::SubmitEventRequest>(call.request);
      sent.emplace_back(request.event().type(), request.event().amount());
    }
    return sent;
  }
  // Sent at once and not awaited, so they may arrive in either order.
  using Events = std::vector<std::pair<std::string, int>>;
  Events sortedEvents() const {
    Events sent = events();
    std::sort(sent.begin(), sent.end());
    return sent;
  }
  static QStringList idsOf(const std::vector<PackCardDisplay>& cards) {
    QStringList ids;
    for (const PackCardDisplay& card : cards) ids.append(card.id);
    return ids;
  }
  // Holds every OpenPack; `releaseOpenPack` answers the held one.
  void holdOpenPack() {
    // An empty optional tells the server to keep the call open. It then counts in heldCount until
    // releaseHeld answers it or the client gives up.
    tls_.server.onUnary(gameMethod("OpenPack"), [](const ScriptedGrpcServer::ReceivedCall&) {
      return std::optional<ScriptedGrpcServer::Reply>();
    });
  }

  QString error() { return model().errorMessage().value_or(QString()); }
  std::size_t purchasesSent() const { return received("PurchasePack").size(); }
  // A pre-rolled pack of the best card, as the world would date it now.
  PreloadedPack topPull() const {
    PreloadedPack pack;
    // Cards and ratings run in parallel, and 100001 is the card the shipped list knows as a 91
    // TOTY, so it earns a reveal. The nonce and the signature are not the world's, which is why
    // the tests that use this pack script the reply to OpenPack themselves.
    pack.cards = QStringList{"100001", "100002"};
    pack.ratings = {91, 81};
    pack.issuedAt = clock_.now().toMSecsSinceEpoch();
    pack.nonce = QStringLiteral("n");
    pack.signature = QStringLiteral("s");
    return pack;
  }

  QTemporaryDir bundleDir_;
  AppBundle bundle_{bundleDir_.path()};
  GameWorld world_{clock_, systemRandom()};
  PlayersTestEnvironment players_;
  std::unique_ptr<GamesGRPCService> games_;
  std::unique_ptr<PackPreloadCache> preload_;
  ScriptedRandom random_;
  // An image address that does not resolve: a load that ends only when the test lets it.
  QCoro::Task<void> hangingImageLoad() {
    // The count goes up before the sleep, so a test can see that a load has begun. The sleep ends
    // after one virtual hour, or sooner if the waiting task is dropped.
    ++hangingLoads_;
    co_await clock_.sleep(std::chrono::hours(1));
  }
  QStringList cardImageLoads_;
  DeviceIdiom idiom_ = DeviceIdiom::Phone;
  bool warmUpHangs_ = false;
  bool facesHang_ = false;
  int hangingLoads_ = 0;
  // The prefetcher's player list: one card while its warm-up is to hang, else none.
  QCoro::Task<PlayerList> prefetchPlayers() {
    // With an empty list the warm-up has no face to fetch and ends at once. One card is enough to
    // make it reach the hanging load.
    if (!warmUpHangs_) co_return PlayerList();
    PlayerRecord player;
    player.id = "100001";
    player.rating = 80;
    co_return PlayerList({player});
  }
  QCoro::Task<void> prefetchFace() {
    if (warmUpHangs_) co_await hangingImageLoad();
  }
  PackImagePrefetcher prefetcher_{
      {[this] { return prefetchPlayers(); },
       [](QString) -> QCoro::Task<std::optional<QByteArray>> { co_return std::nullopt; },
       [this](QString) { return prefetchFace(); }},
      clock_,
      random_};
  ScriptedAdsProvider ads_;
  std::unique_ptr<PackOpenerViewModel> model_;
  ScriptedVideoPlayer* player_ = nullptr;
  QStringList mergedCards_;
  int groupClears_ = 0;
  int closes_ = 0;
  int collectionRefreshes_ = 0;
  int statsRefreshes_ = 0;
};

TEST_F(PackOpenerViewModelTest, LoadsTheCatalogueWithoutPicksThenTheSavedPacksThenAnAd) {
  QSignalSpy packs(&model(), &PackOpenerViewModel::packsChanged);
  EXPECT_TRUE(model().isLoadingPacks()) << "before the catalogue arrives";
  EXPECT_EQ(model().selectedPackId(), "") << "no empty tab before the catalogue arrives";
  load();
  EXPECT_FALSE(model().isLoadingPacks());
  // At least two changes are due, one for the catalogue and one for the saved packs, which arrive
  // in separate replies.
  EXPECT_GE(packs.count(), 2);
  EXPECT_EQ(ads_.loadedUnitIDs, QStringList({"ca-app-pub-1/2"}));
  QStringList ids;
  for (const PackDefinition& pack : model().visiblePacks()) ids.append(pack.id);
  EXPECT_FALSE(ids.contains("icon_player_pick"));
  EXPECT_TRUE(ids.contains("bronze_pack"));
  EXPECT_TRUE(model().browserSections().size() >= 1);

  QSignalSpy tab(&model(), &PackOpenerViewModel::packTabChanged);
  model().setSelectedOpenQuantity(5);
  // A change of tab starts the choice afresh: the quantity of 5 falls back to 1 and the selection
  // to the first row. Otherwise a number chosen for packs on sale would carry over to saved packs,
  // where the quantity is hidden.
  model().selectTab("MY PACKS");
  EXPECT_EQ(tab.count(), 1);
  EXPECT_EQ(model().selectedOpenQuantity(), 1);
  EXPECT_EQ(model().selectedPackId(), "starter_pack");
  EXPECT_TRUE(model().hideQuantity());
  EXPECT_EQ(model().visiblePacks().front().price, 0);
  model().setSelectedPackIndex(0);
  model().setSelectedOpenQuantity(3);
  model().selectTab("PICKS");
  EXPECT_EQ(model().packTabName(), "PACKS") << "the picks tab is never shown";
  EXPECT_EQ(model().selectedPackIndex(), 0);
  EXPECT_EQ(model().selectedOpenQuantity(), 1);
  // The index and the quantity are moved off their starting values, so that an unwanted reset by
  // the repeated tab would show.
  model().setSelectedPackIndex(2);
  model().setSelectedOpenQuantity(4);
  model().selectTab("PACKS");
  EXPECT_EQ(model().selectedPackIndex(), 2) << "the same tab again changes nothing";
  EXPECT_EQ(model().selectedOpenQuantity(), 4);
}

// 5,000 packs on sale and 5,000 kinds of saved pack: each tab keeps the first 1,000, worked out
// once per load, and a MY PACKS row carries its group's quantity.
TEST_F(PackOpenerViewModelTest, HugeListsKeepTheirFirstThousandDerivedOncePerLoad) {
  game::GetPacksResponse catalogue;
  std::string packs = R"({"packs":[)";
  for (int i = 0; i < 5000; ++i) {
    if (i > 0) packs += ',';
    packs += R"({"id":"p)" + std::to_string(i) + R"(","name":"Gold )" + std::to_string(i) +
             R"(","count":3,"price":100})";
  }
  catalogue.set_payload(packs + "]}");
  // From here GetPacks gives this payload and not the world's catalogue. The packs travel as JSON
  // text inside the message.
  replyTo("GetPacks", catalogue);
  game::GetOwnedPacksResponse owned;
  for (int i = 0; i < 5000; ++i) {
    game::OwnedPack* entry = owned.add_packs();
    entry->set_owned_id("o" + std::to_string(i));
    entry->mutable_pack()->set_pack_id("k" + std::to_string(i % 5000));
    entry->set_quantity(1);
  }
  // One group stands out, so the first row must become k7: the quantity decides and not the order
  // of arrival.
  owned.mutable_packs(7)->set_quantity(4);
  replyTo("GetOwnedPacks", owned);
  load();
  EXPECT_EQ(model().packs().size(), std::size_t(kShownListLimit));
  EXPECT_EQ(model().visiblePacks().size(), std::size_t(kShownListLimit));
  EXPECT_EQ(model().visiblePacksVariant().size(), kShownListLimit);
  // The strip's rows, as QML reads them, follow the visible packs one for one.
  auto* strip = model().property("stripPackModel").value<QAbstractItemModel*>();
  ASSERT_TRUE(strip);
  ASSERT_EQ(strip->rowCount(), kShownListLimit);
  // The strip is read as a QML delegate reads it, through the role called "modelData", so a
  // renamed role fails here too.
  auto stripRow = [strip](int row) {
    return strip->data(strip->index(row, 0), strip->roleNames().key("modelData")).toMap();
  };
  EXPECT_EQ(stripRow(0).value("id"), model().visiblePacks().front().id);
  EXPECT_EQ(stripRow(kShownListLimit - 1).value("displayName").toString(),
            model().visiblePacks().back().name.value_or(QString()));

  QSignalSpy packsChanged(&model(), &PackOpenerViewModel::packsChanged);
  model().selectTab("MY PACKS");
  EXPECT_EQ(packsChanged.count(), 1);
  EXPECT_EQ(stripRow(0).value("id"), "k7");
  ASSERT_EQ(model().visiblePacks().size(), std::size_t(kShownListLimit));
  EXPECT_EQ(model().selectedPackId(), "k7") << "the largest quantity first";
  const QVariantList rows = model().sectionsVariant().front().toMap().value("packs").toList();
  ASSERT_EQ(rows.size(), kShownListLimit);
  EXPECT_EQ(rows.front().toMap().value("quantity"), 4);
  EXPECT_EQ(rows.back().toMap().value("quantity"), 1);
}

// The stage's chips as QML reads them: a pack's cards are held at the 100 a pack holds before
// they are multiplied, and a total too long for its chip is shortened whole.
TEST_F(PackOpenerViewModelTest, TheStageChipsReadTheCardsAndTotalOfTheChosenQuantity) {
  struct Case {
    std::int64_t count;
    std::int64_t price;
    int quantity;
    const char* cards;
    const char* priceLabel;
  };
  // A count of 150 is held at 100 and then multiplied by 5, which gives 500 and not 750. The price
  // is not held: 5 x 250 = 1,250. A total of 999,999,999 still fits its chip, while 3 x
  // 1,000,000,000 becomes "3B". A count of 0 gives an empty text and no "0", although the total is
  // still shown.
  const Case cases[] = {
      {12, 250, 1, "12", "250"},
      {150, 250, 5, "500", "1,250"},
      {2147483647, 999'999'999, 1, "100", "999,999,999"},
      {2147483647, 1'000'000'000, 3, "300", "3B"},
      {0, 250, 2, "", "500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    game::GetPacksResponse catalogue;
    catalogue.set_payload(R"({"packs":[{"id":"p","name":"Gold","count":)" +
                          std::to_string(c.count) + R"(,"price":)" + std::to_string(c.price) +
                          "}]}");
    replyTo("GetPacks", catalogue);
    makeModel();
    load();
    selectPack("p");
    QSignalSpy panel(&model(), &PackOpenerViewModel::panelChanged);
    model().setSelectedOpenQuantity(c.quantity);
    // A new model already stands at quantity 1, so setting 1 again must not signal a change.
    EXPECT_EQ(panel.count(), c.quantity == 1 ? 0 : 1);
    EXPECT_EQ(model().property("cardsText").toString(), c.cards);
    EXPECT_EQ(model().property("priceLabel").toString(), c.priceLabel);
  }
}

// Saved packs that take long to come: MY PACKS shows, as QML reads it, that it loads and never
// that there are none, on each visit of the tab until they come; a later reload (after an
// opening) does not turn it back. A first load that fails ends in the empty tab, not a spinner.
TEST_F(PackOpenerViewModelTest, MyPacksShowsThatItLoadsUntilTheSavedPacksCome) {
  struct Case {
    const char* name;
    ScriptedGrpcServer::Reply reply;
    QString shownAfter;
  };
  game::GetOwnedPacksResponse owned;
  game::OwnedPack* saved = owned.add_packs();
  saved->set_owned_id("o1");
  saved->mutable_pack()->set_pack_id("gold_pack");
  saved->set_quantity(3);
  const Case cases[] = {
      {"the saved packs come", ScriptedGrpcServer::Reply::ok(owned.SerializeAsString()),
       "gold_pack"},
      {"their load fails",
       ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAVAILABLE, "down"),
       QString(PackOpenerKeys::emptyOwnedId)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeModel();
    // The hold is set after the model is made and before it appears, so the catalogue arrives
    // while the saved packs stay open.
    tls_.server.onUnary(gameMethod("GetOwnedPacks"), [](const ScriptedGrpcServer::ReceivedCall&) {
      return std::optional<ScriptedGrpcServer::Reply>();
    });
    QList<bool> loading;
    int listedWhileLoading = 0;
    // The model itself is the context object, so these connections end with it and cannot write to
    // the locals of a finished round.
    QObject::connect(&model(), &PackOpenerViewModel::loadingChanged, &model(),
                     [&] { loading.append(model().property("isLoadingPacks").toBool()); });
    QObject::connect(&model(), &PackOpenerViewModel::packsChanged, &model(), [&] {
      if (model().isLoadingPacks() && !model().visiblePacks().empty()) ++listedWhileLoading;
    });
    model().selectTab("MY PACKS");
    model().appear();
    ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
    EXPECT_TRUE(model().property("isLoadingPacks").toBool());
    EXPECT_EQ(model().property("loadingText").toString(), "Loading your packs...");
    EXPECT_EQ(model().selectedPackId(), "");
    model().selectTab("PACKS");
    EXPECT_FALSE(model().property("isLoadingPacks").toBool()) << "the catalogue came";
    model().selectTab("MY PACKS");
    EXPECT_TRUE(model().property("isLoadingPacks").toBool());

    tls_.server.releaseHeld(c.reply);
    ASSERT_TRUE(eventually([&] { return !model().isLoadingPacks(); }));
    EXPECT_EQ(model().selectedPackId(), c.shownAfter);
    // The first visit waits (true), the switch to PACKS ends that (false), the return to MY PACKS
    // waits again (true) and the reply or its failure ends it (false). A repeated or missing
    // signal would change this list.
    EXPECT_EQ(loading, QList<bool>({true, false, true, false}));
    EXPECT_EQ(listedWhileLoading, 0);
    model().disappear();

    // The world answers again before the reload, which must run to its end without touching the
    // loading state.
    world_.serveOn(tls_.server);
    loading.clear();
    run(model().loadTask());
    EXPECT_TRUE(loading.isEmpty()) << "a reload keeps what the tab shows";
  }
}

TEST_F(PackOpenerViewModelTest, AFailedFirstCatalogueStillLoadsTheSavedPacksAndTheAd) {
  failWith("GetPacks", grpc::StatusCode::UNAVAILABLE, "down");
  // An index set before the load would point past the end of the empty list, so the load has to
  // bring it back to 0.
  model().setSelectedPackIndex(3);
  load();
  EXPECT_TRUE(model().packs().empty());
  EXPECT_EQ(model().selectedPackIndex(), 0);
  EXPECT_EQ(model().selectedPackId(), "empty_packs");
  // The placeholder row has the price 0, which reads as "FREE". What keeps it from being opened is
  // the disabled state and, should the call come anyway, the check at the end of this test.
  EXPECT_EQ(model().priceLabel(), "FREE");
  EXPECT_EQ(model().cardsText(), "") << "no chip";
  EXPECT_TRUE(model().isDisabled());
  EXPECT_FALSE(model().errorMessage()) << "nothing shown";
  EXPECT_EQ(model().ownedPacks().size(), 1u);
  EXPECT_EQ(ads_.loadedUnitIDs.size(), 1);
  model().openSelectedPack();
  EXPECT_EQ(error(), "No pack selected.");
}

TEST_F(PackOpenerViewModelTest, PastTheListsEndThePackShownIsThePackOpened) {
  load();
  const std::vector<PackDefinition> visible = model().visiblePacks();
  ASSERT_GE(visible.size(), 2u);
  // An index beyond either end is held to the nearest pack: four past the end gives the last one,
  // and -1 the first. The shown pack, the selected pack and the id must agree, or the user would
  // open something other than what the screen displays.
  model().setSelectedPackIndex(static_cast<int>(visible.size()) + 4);
  EXPECT_EQ(model().displayedPack()->id, visible.back().id);
  EXPECT_EQ(model().selectedPack()->id, visible.back().id);
  EXPECT_EQ(model().selectedPackId(), visible.back().id) << "never a made-up id";
  model().setSelectedPackIndex(-1);
  EXPECT_EQ(model().selectedPackId(), visible.front().id);
}

TEST_F(PackOpenerViewModelTest, OnePackIsShownAtOnceThenConfirmedWithItsToken) {
  load();
  selectPack("bronze_pack");
  holdOpenPack();
  QSignalSpy presentation(&model(), &PackOpenerViewModel::presentationChanged);
  // The watcher starts the opening without waiting for it, so the test can look at the model while
  // the server is still silent.
  TaskWatcher<void> opening(model().openPack(1));
  ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
  EXPECT_TRUE(eventually([&] { return received("GetPreloadedPacks").size() == 2; }))
      << "one refill, then one behind the take";

  // Shown while the server has not answered; nothing is claimed yet.
  ASSERT_EQ(model().openedCards().size(), 3u);
  EXPECT_TRUE(model().isRequestInFlight());
  EXPECT_FALSE(model().revealCover().isEmpty());
  EXPECT_GE(presentation.count(), 1);
  EXPECT_DOUBLE_EQ(model().packLoadProgress(), 0.86);
  const QStringList shown = idsOf(model().openedCards());
  for (const QString& id : shown) EXPECT_FALSE(ownedCardFile().contains(id)) << "not yet claimed";
  EXPECT_TRUE(mergedCards_.isEmpty());
  EXPECT_EQ(groupClears_, 0);

  // The token is the pack id, the delimiter and the payload of the pre-rolled pack.
  const auto request = lastRequest<game::OpenPackRequest>("OpenPack");
  const QString token = QString::fromStdString(request.pack_id());
  ASSERT_TRUE(token.startsWith("bronze_pack::prefetch::"));
  // The prefix "bronze_pack::prefetch::" is 11 + 2 + 8 + 2 = 23 characters long, and the payload
  // starts after it. It is base64 in the URL alphabet without padding, so decoding needs the same
  // two options, and no "=" may appear in the token.
  const QByteArray json = QByteArray::fromBase64(
      token.mid(23).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  EXPECT_TRUE(json.startsWith(R"({"packId":"bronze_pack","cards":[")")) << json.toStdString();
  EXPECT_FALSE(token.contains('='));

  // The world's own answer to that token.
  world_.serveOn(tls_.server);
  // The held call stays open while the test sends the same token itself. That charges the account
  // for one bronze pack, 250 coins, and yields a genuine reply to hand to the waiting opening. The
  // second try shows that the world accepts a token just once.
  const qint64 coinsBefore = worldCoins();
  auto& service = this->service();
  game::OpenPackResponse confirmed = valueOf(service.openPack(token));
  EXPECT_EQ(worldCoins(), coinsBefore - 250);
  QStringList confirmedIds;
  for (const std::string& id : confirmed.cards()) confirmedIds.append(QString::fromStdString(id));
  EXPECT_EQ(confirmedIds, shown) << "the cards are the token's";
  EXPECT_FALSE(awaitTask(service.openPack(token)).succeeded()) << "a token opens once";

  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(confirmed.SerializeAsString()));
  opening.wait();
  EXPECT_EQ(idsOf(model().openedCards()), confirmedIds);
  // The message is set after a successful opening as well, so a non-empty message alone does not
  // mean that the opening failed.
  EXPECT_TRUE(model().errorMessage()->startsWith("gRPC openPack: "));
  EXPECT_FALSE(model().isRequestInFlight());
  EXPECT_DOUBLE_EQ(model().packLoadProgress(), 0);
  EXPECT_EQ(model().packLoadLabel(), "Ready");
  // The cards are merged and written after the confirmation and not when they are first shown. The
  // checks above found neither the file nor the merged list changed at that point.
  EXPECT_EQ(mergedCards_, confirmedIds);
  EXPECT_EQ(groupClears_, 1);
  for (const QString& id : confirmedIds) EXPECT_TRUE(ownedCardFile().contains(id));
  EXPECT_GE(collectionRefreshes_, 1);
  EXPECT_GE(statsRefreshes_, 1);
  ASSERT_TRUE(eventually([&] { return events().size() == 1; }));
  // The amount counts cards and not packs: one bronze pack holds 3.
  EXPECT_EQ(events().front(), std::make_pair(std::string("pack_open"), 3));
}

TEST_F(PackOpenerViewModelTest, UnreachableImagesHoldTheConfirmationForFiveSecondsAtMost) {
  struct Case {
    const char* name;
    bool warmUpHangs;
    bool facesHang;
  };
  const Case cases[] = {{"the pack's warm-up", true, false}, {"the best pull's face", false, true}};
  // The prefetcher draws its random numbers from this script. The 1 << 12 = 4,096 bytes are queued
  // once for both rounds.
  random_.append(QByteArray(1 << 12, '\0'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model_.reset();
    load();
    selectPack("bronze_pack");
    clock_.advance(31s);  // past the prefetcher's own spacing of one pack's warm-ups
    // The flags are set after the load and just before the opening, so that nothing but the
    // opening meets a hanging image.
    warmUpHangs_ = c.warmUpHangs;
    facesHang_ = c.facesHang;
    hangingLoads_ = 0;
    holdOpenPack();
    TaskWatcher<void> opening(model().openPack(1));
    // The clock may move only once a load is asleep on it. An advance made earlier would pass with
    // nobody waiting, and the limit would start to count afterwards.
    ASSERT_TRUE(eventually([&] { return hangingLoads_ > 0; }));
    clock_.advance(4s);
    processPostedEvents();
    EXPECT_EQ(tls_.server.heldCount(), 0u) << "still within the limit";
    EXPECT_EQ(model().packLoadLabel(), "Finalizing...");

    // This makes 4 + 1 = 5 seconds, the limit itself. The opening stops waiting for the image and
    // sends its confirmation.
    clock_.advance(1s);
    ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
    EXPECT_DOUBLE_EQ(model().packLoadProgress(), 0.86);
    EXPECT_FALSE(model().revealCover().isEmpty()) << "the best pull shows, face or not";
    tls_.server.releaseHeld(
        ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAVAILABLE, "server down"));
    opening.wait();
    EXPECT_FALSE(model().isRequestInFlight());

    // The flags are cleared first, so that loads started from now on end by themselves. The hour
    // matches the sleep in hangingImageLoad and so wakes the ones left behind.
    warmUpHangs_ = facesHang_ = false;
    clock_.advance(std::chrono::hours(1));  // the abandoned loads end and are dropped
    processPostedEvents();
  }
}

TEST_F(PackOpenerViewModelTest, ARefusedConfirmationUnderEitherCoverReturnsThePackUntouched) {
  load();
  selectPack("bronze_pack");
  struct Case {
    const char* name;
    bool video;
  };
  for (const Case c : {Case{"cinematic", false}, Case{"video", true}}) {
    SCOPED_TRACE(c.name);
    // The setting alone decides between the two covers here, since both rounds open the same
    // cards.
    settings_.setValue(QString(PackOpenerKeys::enable90PlusVideos), c.video);
    preload_->append("bronze_pack", topPull());
    holdOpenPack();
    const QSet<QString> owned = ownedCardFile();
    TaskWatcher<void> opening(model().openPack(1));
    ASSERT_TRUE(eventually([&] { return !model().openedCards().empty(); }));
    const QStringList shown = idsOf(model().openedCards());
    EXPECT_EQ(shown, QStringList({"100001", "100002"}));
    ASSERT_TRUE(eventually([&] { return !model().revealCover().isEmpty(); }));
    EXPECT_EQ(model().revealCover(), c.video ? "video" : "cinematic");
    EXPECT_EQ(model().cinematicRating(), 91);
    ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
    // The refusal puts the pack back at the front of the cache. Waiting for the refill first fixes
    // the order of the two, so the check of the front pack below does not depend on timing.
    run(preload_->settled());  // the refill behind the take has landed
    tls_.server.releaseHeld(
        ScriptedGrpcServer::Reply::failure(grpc::StatusCode::FAILED_PRECONDITION, "try later"));
    opening.wait();
    EXPECT_FALSE(model().showResults());
    EXPECT_FALSE(model().showCinematic());
    EXPECT_FALSE(model().showNinetyPlusVideo()) << "the video closes too";
    EXPECT_TRUE(model().errorMessage()->contains("try later"));
    EXPECT_FALSE(model().isRequestInFlight());
    EXPECT_EQ(ownedCardFile(), owned) << "nothing claimed";
    EXPECT_TRUE(mergedCards_.isEmpty());
    EXPECT_EQ(idsOf(model().openedCards()), shown) << "the rows stay";
    // A refused opening must not cost the user the cards already seen, so the next opening has to
    // offer the same ones.
    ASSERT_FALSE(preload_->cachedPacks("bronze_pack").empty());
    EXPECT_EQ(preload_->cachedPacks("bronze_pack").front().cards, shown)
        << "the same cards come next";
  }
  EXPECT_TRUE(events().empty());
}

// Each cover's screen has its model while it shows, and the next cover takes over when it ends.
TEST_F(PackOpenerViewModelTest, TheRevealCoversHandOnToTheResultsThenClose) {
  load();
  selectPack("bronze_pack");
  struct Case {
    const char* name;
    bool video;
  };
  for (const Case c : {Case{"cinematic", false}, Case{"video", true}}) {
    SCOPED_TRACE(c.name);
    settings_.setValue(QString(PackOpenerKeys::enable90PlusVideos), c.video);
    preload_->append("bronze_pack", topPull());
    QSignalSpy cinematicChanges(&model(), &PackOpenerViewModel::cinematicViewModelChanged);
    QSignalSpy videoChanges(&model(), &PackOpenerViewModel::videoViewModelChanged);
    QSignalSpy resultsChanges(&model(), &PackOpenerViewModel::resultsViewModelChanged);
    holdOpenPack();
    TaskWatcher<void> opening(model().openPack(1));
    ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
    run(preload_->settled());
    // The pre-rolled pack is a made-up one that the world did not sign, so the test builds the
    // confirmation from the same ids and ratings. The watcher then sees a plain success.
    game::OpenPackResponse confirmed;
    for (const QString& id : topPull().cards) confirmed.add_cards(id.toStdString());
    for (const std::int64_t rating : topPull().ratings) {
      confirmed.add_card_ratings(static_cast<std::int32_t>(rating));
    }
    tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(confirmed.SerializeAsString()));
    opening.wait();
    ASSERT_EQ(model().revealCover(), c.video ? "video" : "cinematic");
    EXPECT_EQ(model().cinematicViewModel() != nullptr, !c.video);
    EXPECT_EQ(model().videoViewModel() != nullptr, c.video);
    EXPECT_EQ(model().property("cinematicViewModel").value<QObject*>() != nullptr, !c.video);
    EXPECT_EQ(model().property("videoViewModel").value<QObject*>() != nullptr, c.video);
    EXPECT_EQ(model().resultsViewModel(), nullptr) << "the results wait for the reveal";
    // Exactly one change is due for the cover in use and none for the other. Creating both models
    // and choosing between them later would fail here.
    EXPECT_EQ(cinematicChanges.count(), c.video ? 0 : 1);
    EXPECT_EQ(videoChanges.count(), c.video ? 1 : 0);

    // A QPointer turns null when its object is deleted, so it shows that the old model is really
    // gone and not just unset.
    QPointer<QObject> reveal;
    if (c.video) {
      reveal = model().videoViewModel();
      // Without this check a missing player would crash the test in the next line instead of
      // failing it.
      ASSERT_NE(player_, nullptr);
      player_->end();
      model().videoViewModel()->continueTapped();  // the clip ended: the overlays' continue
    } else {
      reveal = model().cinematicViewModel();
      model().finishCinematic();
    }
    EXPECT_EQ(model().revealCover(), "results");
    EXPECT_EQ(model().cinematicViewModel(), nullptr);
    EXPECT_EQ(model().videoViewModel(), nullptr);
    // The second change is the model being dropped, which QML needs to hear so that it lets go of
    // the old object.
    EXPECT_EQ(cinematicChanges.count(), c.video ? 0 : 2);
    EXPECT_EQ(videoChanges.count(), c.video ? 2 : 0);
    ASSERT_NE(model().resultsViewModel(), nullptr);
    EXPECT_EQ(resultsChanges.count(), 1);
    EXPECT_EQ(model().resultsViewModel()->property("totalCount").toInt(), 2);
    // The model may still be on the call stack when its cover ends, so its deletion can wait for
    // the event loop. Running the posted events completes it.
    processPostedEvents();
    EXPECT_TRUE(reveal.isNull()) << "the ended screen's model is gone";

    QPointer<QObject> results = model().resultsViewModel();
    model().closeResults();
    EXPECT_TRUE(model().revealCover().isEmpty());
    EXPECT_EQ(model().resultsViewModel(), nullptr);
    EXPECT_EQ(resultsChanges.count(), 2);
    processPostedEvents();
    EXPECT_TRUE(results.isNull());
  }
}

TEST_F(PackOpenerViewModelTest, TheWalkoutOverlaysFollowThePhoneOrTabletTheCallerNames) {
  settings_.setValue(QString(PackOpenerKeys::enable90PlusVideos), true);
  for (const DeviceIdiom idiom : {DeviceIdiom::Phone, DeviceIdiom::Pad}) {
    SCOPED_TRACE(idiom == DeviceIdiom::Pad ? "tablet" : "phone");
    idiom_ = idiom;
    // The idiom is copied into the environment when a model is made, so the old model has to go
    // before the new value can count.
    model_.reset();
    load();
    selectPack("bronze_pack");
    preload_->append("bronze_pack", topPull());
    holdOpenPack();
    TaskWatcher<void> opening(model().openPack(1));
    ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
    ASSERT_NE(model().videoViewModel(), nullptr);
    const NinetyPlusVideoTuning expected =
        idiom == DeviceIdiom::Pad ? NinetyPlusVideoTuning::pad() : NinetyPlusVideoTuning::phone();
    EXPECT_EQ(model().videoViewModel()->faceScale(), expected.faceScale);
    EXPECT_EQ(model().videoViewModel()->ratingOffset(), expected.ratingOffset);
    // The opening is ended with a failure and awaited, so that no task or held call of this round
    // reaches into the next.
    tls_.server.releaseHeld(
        ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAVAILABLE, "server down"));
    opening.wait();
  }
}

TEST_F(PackOpenerViewModelTest, ARefusedOpeningDropsTheShowingCoversModel) {
  load();
  selectPack("bronze_pack");
  settings_.setValue(QString(PackOpenerKeys::enable90PlusVideos), false);
  preload_->append("bronze_pack", topPull());
  holdOpenPack();
  TaskWatcher<void> opening(model().openPack(1));
  ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
  ASSERT_EQ(model().revealCover(), "cinematic");
  const QPointer<QObject> cinematic = model().cinematicViewModel();
  ASSERT_FALSE(cinematic.isNull());
  // The spy starts once the cover is already up, so the single change it counts is the model being
  // dropped.
  QSignalSpy cinematicChanges(&model(), &PackOpenerViewModel::cinematicViewModelChanged);
  run(preload_->settled());
  tls_.server.releaseHeld(
      ScriptedGrpcServer::Reply::failure(grpc::StatusCode::FAILED_PRECONDITION, "try later"));
  opening.wait();
  EXPECT_TRUE(model().revealCover().isEmpty());
  EXPECT_EQ(model().cinematicViewModel(), nullptr);
  EXPECT_EQ(cinematicChanges.count(), 1);
  EXPECT_EQ(model().resultsViewModel(), nullptr);
  processPostedEvents();
  EXPECT_TRUE(cinematic.isNull());
}

TEST_F(PackOpenerViewModelTest, AStalePackIsDroppedAtTheAgeLimit) {
  load();
  selectPack("bronze_pack");
  run(preload_->prefetch("bronze_pack"));
  ASSERT_EQ(preload_->cachedPacks("bronze_pack").size(), 5u);
  // 240,000 ms are four minutes, and the packs must be gone at exactly that age and not a moment
  // later. The refill is made to fail, so fresh packs cannot take their place and hide the drop.
  advance(240000ms);
  failWith("GetPreloadedPacks", grpc::StatusCode::UNAVAILABLE, "down");
  run(model().openPack(1));
  EXPECT_EQ(error(), "Preparing packs... Try again.");
  EXPECT_FALSE(model().isRequestInFlight());
  EXPECT_DOUBLE_EQ(model().packLoadProgress(), 0.08) << "the bar keeps its value";
  EXPECT_TRUE(preload_->cachedPacks("bronze_pack").empty());
  EXPECT_TRUE(received("OpenPack").empty());
}

TEST_F(PackOpenerViewModelTest, SeveralPacksAreBoughtWithTheirEvents) {
  load();
  selectPack("bronze_pack");
  model().setSelectedOpenQuantity(2);
  const qint64 coins = worldCoins();
  model().openSelectedPack();
  ASSERT_TRUE(eventually([&] { return model().showResults(); }));
  // Two bronze packs cost 2 x 250 = 500 and give 2 x 3 = 6 cards. Of the events, the purchase
  // counts packs (2) and the opening counts cards (6).
  EXPECT_EQ(worldCoins(), coins - 500);
  EXPECT_EQ(model().openedCards().size(), 6u);
  EXPECT_FALSE(model().showCinematic()) << "no reveal for several packs";
  ASSERT_TRUE(eventually([&] { return events().size() == 2; }));
  EXPECT_EQ(sortedEvents(), (Events{{"pack_buy", 2}, {"pack_open", 6}}));
  EXPECT_EQ(mergedCards_.size(), 6);

  // Not enough coins: the offer of an ad, nothing sent.
  model().setSelectedOpenQuantity(5);
  // Five packs cost 1,250, more than the account ever held in this test. The check is made on the
  // device, so the number of purchases sent stays at 1.
  QSignalSpy reward(&model(), &PackOpenerViewModel::rewardChanged);
  model().openSelectedPack();
  EXPECT_TRUE(model().showRewardPrompt());
  EXPECT_EQ(reward.count(), 1);
  EXPECT_EQ(purchasesSent(), 1u);
  model().dismissRewardPrompt();

  // A refusal in the reply.
  model().setCoins(1'000'000);
  // The raised balance lets the request pass the device's own check, so that the server's refusal
  // is what ends it. It arrives in a successful reply with ok unset, and its text is shown as it
  // stands.
  game::PurchasePackResponse refused;
  refused.set_ok(false);
  refused.set_error("Sold out.");
  replyTo("PurchasePack", refused);
  run(model().openPack(5));
  EXPECT_EQ(error(), "Sold out.");
  EXPECT_FALSE(model().isRequestInFlight());
}

// A server that never answers while the opener waits: each wait ends at its call's deadline with
// its failure text. An opening or a buy, which may have gone through, first reads the coins and
// the cards again (and the saved packs, after a saved pack). Close works all along.
TEST_F(PackOpenerViewModelTest, EveryWaitOnAServerThatNeverAnswersEndsWithItsFailure) {
  // The deadlines of calls now follow the virtual clock too, so an unanswered call can run out
  // without real waiting.
  const ScopedCallDeadlineClock deadlines(clock_);
  struct Case {
    const char* name;
    const char* method;  // the call that is never answered
    std::function<void()> start;
    QString label;  // while it waits
    QString shown;
    int refreshes;  // of the stats and of the collection
    std::size_t savedPackReads;
  };
  const QString unavailable(GameText::unavailable);
  const Case cases[] = {
      {"preparing one pack", "GetPreloadedPacks",
       [this] {
         selectPack("bronze_pack");
         model().openSelectedPack();
       },
       QString(PackOpenerKeys::preparingPack), QString(PackOpenerKeys::preparingPacksTryAgain), 0,
       0},
      {"buying two packs", "PurchasePack",
       [this] {
         selectPack("bronze_pack");
         model().setSelectedOpenQuantity(2);
         model().openSelectedPack();
       },
       QString(PackOpenerKeys::preparingPack), unavailable, 2, 0},
      {"opening a saved pack", "OpenOwnedPack",
       [this] {
         model().selectTab("MY PACKS");
         model().openSelectedPack();
       },
       QString(PackOpenerKeys::openingPack), unavailable, 2, 1},
  };
  int closes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeModel();
    load();
    // The method goes silent after the load, which itself needs some of the same calls to be
    // answered.
    tls_.server.onUnary(gameMethod(c.method), [](const ScriptedGrpcServer::ReceivedCall&) {
      return std::optional<ScriptedGrpcServer::Reply>();
    });
    statsRefreshes_ = 0;
    collectionRefreshes_ = 0;
    // The server's record grows over all rounds, so each round measures from its own start.
    const std::size_t savedPackReads = received("GetOwnedPacks").size();
    c.start();
    EXPECT_TRUE(model().property("isRequestInFlight").toBool());
    ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
    EXPECT_EQ(model().property("packLoadLabel").toString(), c.label);
    // One millisecond before the deadline the opener must still be waiting. The next advance then
    // lands on the deadline itself, so a shorter or longer limit fails one of the two checks.
    clock_.advance(kUnaryCallDeadline - 1ms);
    processPostedEvents();
    EXPECT_TRUE(model().property("isOpening").toBool());
    clock_.advance(1ms);
    ASSERT_TRUE(eventually([&] { return !model().property("isRequestInFlight").toBool(); }));
    EXPECT_FALSE(model().property("isOpening").toBool());
    EXPECT_EQ(model().property("errorMessage").toString(), c.shown);
    // The table gives the sum: 2 stands for one refresh of the stats and one of the collection.
    // Preparing a pack spends nothing, so it needs neither.
    EXPECT_EQ(statsRefreshes_ + collectionRefreshes_, c.refreshes);
    EXPECT_EQ(received("GetOwnedPacks").size(), savedPackReads + c.savedPackReads);
    model().close();
    EXPECT_EQ(closes_, ++closes);
    // The abandoned call must have left the server before the next round, which waits for a held
    // count of exactly 1.
    EXPECT_TRUE(tls_.server.waitUntilNoneHeld());
  }
}

TEST_F(PackOpenerViewModelTest, ASavedPackOpensByItsFirstOwnedId) {
  load();
  model().selectTab("MY PACKS");
  model().openSelectedPack();
  // The second read of the saved packs follows the opening; the first belonged to the load.
  // Waiting for both conditions makes sure the request to open has been sent before it is
  // examined.
  ASSERT_TRUE(eventually(
      [&] { return !model().isRequestInFlight() && received("GetOwnedPacks").size() == 2; }));
  EXPECT_EQ(lastRequest<game::OpenOwnedPackRequest>("OpenOwnedPack").owned_pack_id(),
            "starter_pack");
  EXPECT_EQ(model().openedCards().size(), 3u);
  EXPECT_FALSE(model().revealCover().isEmpty());
  ASSERT_TRUE(eventually([&] { return events().size() == 1; }));
  EXPECT_EQ(events().front(), std::make_pair(std::string("pack_open"), 3));
  // The saved packs' refresh lands after the server saw it: wait for its reply to be shown.
  EXPECT_TRUE(eventually([&] { return model().selectedPackId() == "empty_owned"; }))
      << "the last saved pack is gone";
  model().openSelectedPack();
  EXPECT_EQ(error(), "No pack selected.");
}

TEST_F(PackOpenerViewModelTest, ARefusedPickShowsItsFallbackText) {
  load();
  game::RequestPlayerPickResponse refused;
  // The reply refuses without giving a text, so the opener has to supply its own.
  refused.set_ok(false);
  replyTo("RequestPlayerPick", refused);
  run(model().runPlayerPickRequest("icon_player_pick"));
  EXPECT_EQ(error(), "Player pick failed");
  EXPECT_FALSE(model().showPlayerPick());
  EXPECT_DOUBLE_EQ(model().packLoadProgress(), 0.1);

  // The world's pick: candidates are read against the file, only the confirmed one is written.
  world_.serveOn(tls_.server);
  // This changes the number on the device and not the world's balance of 1,000. The request
  // therefore goes out, and the refusal that follows is the world's.
  model().setCoins(1'000'000);
  const QSet<QString> owned = ownedCardFile();
  run(model().runPlayerPickRequest("icon_player_pick"));
  // A new account holds 1000 coins; the pick costs 5000.
  EXPECT_EQ(error(), "Not enough coins.");
  EXPECT_EQ(ownedCardFile(), owned);
}

TEST_F(PackOpenerViewModelTest, RewardedAdOutcomes) {
  struct Case {
    const char* name;
    bool ready;
    RewardedAdOutcome outcome;
    bool autoOpen;
    QString error;
    bool granted;
  };
  const Case cases[] = {
      {"not ready", false, RewardedAdOutcome::Rewarded, false,
       "Ad is not ready yet. Try again in a moment.", false},
      {"closed early", true, RewardedAdOutcome::ClosedEarly, true,
       QString(PackOpenerKeys::adClosedEarly), false},
      {"failed", true, RewardedAdOutcome::Failed, true,
       "Ad is not ready yet. Try again in a moment.", false},
      {"rewarded", true, RewardedAdOutcome::Rewarded, false, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A screen of its own, whose start-up load fetches an ad or fails to.
    if (!c.ready) ads_.loadError = AppError("ads", 1, "no fill");
    // The load error is in place before the start-up load and is cleared right after it. In the
    // first round the screen thus begins without an advert, yet the load started by the tap can
    // succeed.
    makeModel();
    load();
    ads_.loadError.reset();
    ASSERT_EQ(model().isAdReady(), c.ready);
    const qint64 coins = worldCoins();
    const int stats = statsRefreshes_;
    const int presents = ads_.presents;
    ads_.outcome = c.outcome;
    model().watchRewardAd(c.autoOpen);
    ASSERT_TRUE(eventually([&] { return !model().isRewarding(); }));
    EXPECT_EQ(ads_.presents - presents, c.ready ? 1 : 0);
    // The wish to open afterwards is dropped with each outcome. Left standing, it could open a
    // pack after a later advert that was watched for its coins alone.
    EXPECT_FALSE(model().pendingAutoOpen());
    EXPECT_EQ(worldCoins(), coins + (c.granted ? 40000 : 0));
    EXPECT_EQ(statsRefreshes_ > stats, c.granted);
    EXPECT_EQ(error(), c.error);
    EXPECT_FALSE(model().showResults()) << "nothing opens";
    if (!c.ready) {
      EXPECT_TRUE(eventually([&] { return model().isAdReady(); })) << "one is loading";
    }
  }
  selectPack("bronze_pack");
  // From the alert: the grant, then the selected pack opens without the coin check.
  model().setCoins(0);
  // The device knows of no coins, so the alert appears, and the open that follows must not repeat
  // that check. The world has been granted 40,000, which covers the two packs.
  model().setSelectedOpenQuantity(2);
  model().openSelectedPack();
  ASSERT_TRUE(model().showRewardPrompt());
  // The advert watched in the last round is used up, so the test waits until the next one is
  // loaded.
  ASSERT_TRUE(eventually([&] { return model().isAdReady(); }));
  ads_.outcome = RewardedAdOutcome::Rewarded;
  model().watchRewardAd(true);
  EXPECT_FALSE(model().showRewardPrompt());
  ASSERT_TRUE(eventually([&] { return model().showResults(); }));
  EXPECT_EQ(model().openedCards().size(), 6u);
  const auto grant = lastRequest<game::GrantAdRewardRequest>("GrantAdReward");
  EXPECT_EQ(grant.coins(), 40000);
  EXPECT_EQ(grant.placement(), "pack_opener");
  EXPECT_EQ(model().rewardPromptMessage(), "Watch an ad to get 40,000 and open this pack?");
}

// An advert's grant or a player pick's draw without an answer may have gone through: the coins
// are read again before its failure shows. A refusal reads nothing again.
TEST_F(PackOpenerViewModelTest, AGrantOrAPickWithoutAnAnswerReadsTheCoinsAgainBeforeItsFailure) {
  struct Case {
    const char* name;
    const char* method;
    grpc::StatusCode code;
    QString shown;
    int statsReads;
  };
  const QString unavailable(GameText::unavailable);
  // INTERNAL is an answer: the server refused, so nothing can have changed and nothing is read
  // again. UNAVAILABLE is the lack of one: the coins may have moved before the connection broke,
  // so the stats are read once.
  const Case cases[] = {
      {"a refused grant", "GrantAdReward", grpc::StatusCode::INTERNAL,
       "FAILURE internalError: gone", 0},
      {"a grant whose connection drops", "GrantAdReward", grpc::StatusCode::UNAVAILABLE,
       unavailable, 1},
      {"a refused pick", "RequestPlayerPick", grpc::StatusCode::INTERNAL,
       "FAILURE internalError: gone", 0},
      {"a pick whose connection drops", "RequestPlayerPick", grpc::StatusCode::UNAVAILABLE,
       unavailable, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeModel();
    load();
    failWith(c.method, c.code, "gone");
    statsRefreshes_ = 0;
    collectionRefreshes_ = 0;
    QSignalSpy errors(&model(), &PackOpenerViewModel::errorMessageChanged);
    // The two calls start differently. A grant needs an advert that is ready and watched to its
    // end, while the pick's request can be awaited directly.
    if (std::string(c.method) == "GrantAdReward") {
      ASSERT_TRUE(eventually([&] { return model().isAdReady(); }));
      ads_.outcome = RewardedAdOutcome::Rewarded;
      model().watchRewardAd(false);
      ASSERT_TRUE(eventually([&] { return !model().isRewarding(); }));
    } else {
      run(model().runPlayerPickRequest("icon_player_pick"));
      EXPECT_FALSE(model().isRequestInFlight());
      EXPECT_FALSE(model().showPlayerPick());
    }
    EXPECT_GE(errors.count(), 1);
    EXPECT_EQ(model().property("errorMessage").toString(), c.shown);
    EXPECT_EQ(statsRefreshes_, c.statsReads);
    EXPECT_EQ(collectionRefreshes_, 0);
  }
}

TEST_F(PackOpenerViewModelTest, WithoutASessionNoEventIsSent) {
  load();
  selectPack("bronze_pack");
  model().setSelectedOpenQuantity(2);
  // The session ends after the load, so there is a pack to open and just the purchase and its
  // events are left without one.
  service().signOut();
  run(model().openPack(2));
  EXPECT_FALSE(error().isEmpty());
  processPostedEvents();
  EXPECT_TRUE(events().empty());
}

TEST_F(PackOpenerViewModelTest, ALateReplyAfterTheScreenWentWritesNothingButReturnsThePack) {
  load();
  selectPack("bronze_pack");
  holdOpenPack();
  TaskWatcher<void> opening(model().openPack(1));
  ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
  const QStringList shown = idsOf(model().openedCards());
  run(preload_->settled());
  // The model goes while its call is still open, but the opening's task lives on in the watcher.
  // It may then reach the preload cache, which outlives the model, and nothing that belonged to
  // the screen.
  model_.reset();
  processPostedEvents();
  tls_.server.releaseHeld(
      ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAVAILABLE, "gone"));
  opening.wait();
  ASSERT_FALSE(preload_->cachedPacks("bronze_pack").empty());
  EXPECT_EQ(preload_->cachedPacks("bronze_pack").front().cards, shown);
  EXPECT_EQ(closes_, 0);
}

TEST_F(PackOpenerViewModelTest, APickClaimsOnlyTheConfirmedCard) {
  load();
  // The world's account gets 10,000 coins on top of its first 1,000, because the pick costs 5,000.
  // This goes straight to the ledger, so the refresh counters do not move.
  ASSERT_TRUE(
      world_.ledger().transfer({{}, {{Ledger::Asset::coins, {}, 10000, {}, account()}}}).ok());
  const QSet<QString> owned = ownedCardFile();
  const int stats = statsRefreshes_;
  run(model().runPlayerPickRequest("icon_player_pick"));
  ASSERT_TRUE(model().showPlayerPick()) << error().toStdString();
  EXPECT_EQ(model().revealCover(), "pick");
  EXPECT_EQ(worldCoins(), 11000 - 5000);
  EXPECT_EQ(statsRefreshes_, stats + 1);
  // The offered cards are known before any of them is owned, which is why the file and the merged
  // list must both be unchanged below.
  ASSERT_FALSE(model().playerPickCards().empty());
  EXPECT_FALSE(model().pickSessionId().isEmpty());
  EXPECT_EQ(ownedCardFile(), owned) << "candidates are not the user's";
  EXPECT_TRUE(mergedCards_.isEmpty());
  // The candidates are drawn as full cards.
  ASSERT_NE(model().pickViewModel(), nullptr);
  // The full card images are fetched when the pick's screen appears and not when the candidates
  // arrive.
  model().pickViewModel()->appear();
  ASSERT_TRUE(eventually([&] { return !cardImageLoads_.isEmpty(); }));
  EXPECT_TRUE(cardImageLoads_.contains(model().playerPickCards().front().id));

  // The world gives an offered card once and no other.
  const QString chosen = model().playerPickCards().back().id;
  // The test confirms with the server itself, because completePlayerPick handles what comes after
  // a confirmation. The last call shows that a session cannot be used for a second card.
  EXPECT_FALSE(valueOf(service().confirmPlayerPick(model().pickSessionId(), "not_offered")).ok());
  EXPECT_TRUE(valueOf(service().confirmPlayerPick(model().pickSessionId(), chosen)).ok());
  EXPECT_FALSE(valueOf(service().confirmPlayerPick(model().pickSessionId(), chosen)).ok());

  const int collection = collectionRefreshes_;
  model().completePlayerPick(chosen);
  EXPECT_FALSE(model().showPlayerPick());
  ASSERT_TRUE(eventually([&] { return collectionRefreshes_ == collection + 1; }));
  EXPECT_EQ(statsRefreshes_, stats + 2);
  EXPECT_EQ(mergedCards_, QStringList({chosen}));
  QSet<QString> expected = owned;
  expected.insert(chosen);
  EXPECT_EQ(ownedCardFile(), expected);

  // An empty id stands for a pick that was closed without a choice. It may still have cost coins,
  // so the refreshes run, but it must not be written as a card.
  model().completePlayerPick(QString());  // none chosen: both refreshes, nothing written
  EXPECT_EQ(collectionRefreshes_, collection + 2);
  EXPECT_EQ(ownedCardFile(), expected);
}

// The owned-card files take turns on one queue. A named pipe read by another user's file holds
// that queue until the test writes its end, so that the test decides what is queued behind it.
class OwnedCardQueueHold {
public:
  OwnedCardQueueHold(Settings& settings, CacheSealingKey& key) {
    // The file's path depends on the current username. The name is switched just long enough for
    // the path and the load to pick it up, and is then put back or removed, as it was before.
    const std::optional<QString> user = settings.stringValue(PlayersKeys::currentUsername);
    // Named for a moment only, past the account's own scopes.
    settings.setValue(PlayersKeys::currentUsername, QStringLiteral("queue_hold"));
    NewCardCache hold(settings, key);
    path_ = hold.fileURL().toStdString();
    EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    // Opening a named pipe for reading waits until someone opens it for writing. This load
    // therefore occupies the queue, and later work on the owned-card files lines up behind it.
    reading_.emplace(hold.load());
    if (user) {
      settings.setValue(PlayersKeys::currentUsername, *user);
    } else {
      settings.remove(PlayersKeys::currentUsername);
    }
    // The pipe opens for writing only once the queue is reading it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (writer_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }, 20000));
  }
  ~OwnedCardQueueHold() {
    // Without a release here the queue would stay blocked for the rest of the run. It comes before
    // the pipe is unlinked, so that the load has ended by then.
    release();
    ::unlink(path_.c_str());
  }
  void release() {
    // Closing the writing end gives the reader its end of file, so the load finishes and the queue
    // moves on. The descriptor is set to -1, so that a second call does not close a number that
    // may be in use again.
    if (writer_ >= 0) ::close(writer_);
    writer_ = -1;
    if (reading_) reading_->wait();
  }

private:
  std::string path_;
  int writer_ = -1;
  std::optional<TaskWatcher<QSet<QString>>> reading_;
};

TEST_F(PackOpenerViewModelTest, ACardPickedWhileTheStoreMarksItsOpeningKeepsBothOwned) {
  load();
  const QSet<QString> owned = ownedCardFile();
  ASSERT_TRUE(awaitTask(players_.database->cachedPlayerLookup()).succeeded());
  const int refreshes = collectionRefreshes_;
  // The watcher is declared outside the block because the store's write finishes only after the
  // hold has been released at the block's end.
  std::optional<TaskWatcher<NewCardMarks>> store;
  {
    OwnedCardQueueHold hold(settings_, *players_.sealingKey);
    model().completePlayerPick(QStringLiteral("picked"));
    // The pick reads the lookup before the file: once a lookup asked after it is back, the
    // pick's turn of the file is queued.
    ASSERT_TRUE(awaitTask(players_.database->cachedPlayerLookup()).succeeded());
    // The store's mark now queues behind the pick's. Both tasks were started before either could
    // touch the file, which is the order in which a read made too early would lose the other's
    // card.
    NewCardCache storeFile(settings_, *players_.sealingKey);
    store.emplace(storeFile.markNewCards(QStringList{QStringLiteral("stored")}));
  }
  ASSERT_TRUE(store->wait().succeeded());
  ASSERT_TRUE(eventually([&] { return collectionRefreshes_ == refreshes + 1; }));
  // The union proves that the second writer read the file after the first had written it. Had both
  // begun from the same old contents, one of the two new cards would be missing.
  EXPECT_EQ(ownedCardFile(), owned | QSet<QString>({"picked", "stored"}));
}

TEST_F(PackOpenerViewModelTest, TheWorldOpensOnlyItsOwnTokensAndGrantsItsOwnReward) {
  run(preload_->prefetch("bronze_pack"));
  std::optional<SignedPreloadedPack> taken = valueOf(preload_->takePack("bronze_pack"));
  ASSERT_TRUE(taken);
  // The forged payload keeps the genuine nonce and signature and changes just the ratings. Its
  // refusal shows that the signature covers them. The plain pack id without a payload is refused
  // as well.
  PreloadedPackPayload forged{"bronze_pack",         taken->pack.cards,  {99, 99, 99},
                              *taken->pack.issuedAt, *taken->pack.nonce, *taken->pack.signature};
  EXPECT_FALSE(awaitTask(service().openPack(*preloadedPackToken(forged))).succeeded());
  EXPECT_FALSE(awaitTask(service().openPack("bronze_pack")).succeeded());
  EXPECT_EQ(worldCoins(), 1000) << "nothing taken for a refused token";
  EXPECT_TRUE(awaitTask(service().openPack(taken->signedId)).succeeded());
  // The genuine token still opens after the two refusals: 1,000 - 250 = 750.
  EXPECT_EQ(worldCoins(), 750);
  for (const QString& card : taken->pack.cards) {
    EXPECT_GE(world_.ledger().holdings(account())->cards.count(card.toStdString()), 1u);
  }

  // The request asks for 5 coins, but the world grants its own 40,000: 750 + 40,000 = 40,750.
  EXPECT_EQ(valueOf(service().grantAdReward(5, "pack_opener")), 40750) << "the world's amount";
  run(preload_->settled());
}

// A pack yields at most 100 cards: a pre-rolled one of more is refused whole, before it lays
// out a row, picks a best card or loads a face, and it never reaches the cache to be offered on
// the next tap.
TEST_F(PackOpenerViewModelTest, APreRolledPackOfMoreCardsThanAPackYieldsIsRefused) {
  load();
  selectPack("bronze_pack");
  QByteArray payload = R"({"packs":[{"cards":[)";
  QByteArray ratings;
  // The pack has 100,001 cards where 100 are allowed. Its ratings match in number and its date is
  // fresh, so the size is the one reason left to refuse it.
  for (int i = 0; i < 100001; ++i) {
    if (i > 0) {
      payload += ',';
      ratings += ',';
    }
    payload += R"("100001")";
    ratings += "91";
  }
  payload += R"(],"ratings":[)" + ratings + R"(],"issuedAt":)" +
             QByteArray::number(clock_.now().toMSecsSinceEpoch()) +
             R"(,"nonce":"n","signature":"s"}]})";
  game::GetPreloadedPacksResponse reply;
  reply.set_payload(payload.toStdString());
  replyTo("GetPreloadedPacks", reply);
  // The second tap shows that the first left nothing in the cache, since a stored pack would be
  // taken there without asking the server.
  for (int tap = 0; tap < 2; ++tap) {
    SCOPED_TRACE(tap);
    run(model().openPack(1));
    EXPECT_EQ(error(), "Preparing packs... Try again.");
    EXPECT_TRUE(model().openedCards().empty());
    EXPECT_TRUE(model().revealCover().isEmpty());
    EXPECT_FALSE(model().isRequestInFlight());
    EXPECT_TRUE(preload_->cachedPacks("bronze_pack").empty());
  }
  run(preload_->settled());
  EXPECT_TRUE(cardImageLoads_.isEmpty());
  EXPECT_TRUE(received("OpenPack").empty());
  EXPECT_TRUE(mergedCards_.isEmpty());
}

TEST_F(PackOpenerViewModelTest, OddRepliesAndHugePrices) {
  load();
  selectPack("bronze_pack");
  model().setSelectedOpenQuantity(2);
  game::PurchasePackResponse empty;
  // The purchase succeeds but lists no cards. The results open all the same, empty, and the
  // opening event reports 1 and not 0.
  empty.set_ok(true);
  replyTo("PurchasePack", empty);
  run(model().openPack(2));
  EXPECT_TRUE(model().showResults());
  EXPECT_TRUE(model().openedCards().empty());
  ASSERT_TRUE(eventually([&] { return events().size() == 2; }));
  EXPECT_EQ(sortedEvents(), (Events{{"pack_buy", 2}, {"pack_open", 1}})) << "at least 1";

  // A price whose total is beyond 64 bits is never affordable, and its label does not wrap.
  game::GetPacksResponse catalogue;
  catalogue.set_payload(
      R"({"packs":[{"id":"huge_gold","name":"Huge Gold","count":3,"price":4611686018427387904}]})");
  replyTo("GetPacks", catalogue);
  model().closeResults();
  run(model().loadCatalogue());
  model().setCoins(std::numeric_limits<std::int64_t>::max());
  model().setSelectedOpenQuantity(3);
  ASSERT_EQ(model().selectedPackId(), "huge_gold");
  // The price is 2 to the power of 62, so three of them exceed a signed 64-bit number, and the
  // total is held at the largest one. The coins are set to that same number, yet the pack stays
  // out of reach: a total held at the limit does not count as a price that can be paid.
  EXPECT_EQ(model().panelPrice(), std::numeric_limits<std::int64_t>::max());
  model().openSelectedPack();
  EXPECT_TRUE(model().showRewardPrompt());
  EXPECT_FALSE(model().isRequestInFlight());

  // As the store's Buy, Open is not offered for a total that even the advert's reward cannot
  // pay; a shortfall the reward covers keeps the "Not enough coins" offer.
  struct Case {
    std::int64_t price;
    int quantity;
    std::int64_t coins;
    bool disabled;
  };
  // The reward is 40,000 coins, so 10,000 + 40,000 just pays 50,000 and Open stays on offer, while
  // 9,999 falls one short and disables it. Two packs at 50,000 are paid by 100,000 coins without
  // any advert. In the first two rows the total is beyond what coins and reward can reach.
  const Case cases[] = {
      {std::numeric_limits<std::int64_t>::max(), 1, std::numeric_limits<std::int32_t>::max(), true},
      {4611686018427387904, 3, std::numeric_limits<std::int64_t>::max(), true},
      {1000, 1, 0, false},
      {50000, 1, 10000, false},
      {50000, 1, 9999, true},
      {50000, 2, 100000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    game::GetPacksResponse priced;
    priced.set_payload(R"({"packs":[{"id":"huge_gold","name":"Huge Gold","count":3,"price":)" +
                       std::to_string(c.price) + "}]}");
    replyTo("GetPacks", priced);
    run(model().loadCatalogue());
    model().setSelectedOpenQuantity(c.quantity);
    // The spy starts after the quantity is set, so it sees the change of coins alone. QML must
    // hear of it, because the button's state depends on the balance.
    QSignalSpy panel(&model(), &PackOpenerViewModel::panelChanged);
    model().setCoins(c.coins);
    EXPECT_EQ(model().property("isDisabled").toBool(), c.disabled);
    EXPECT_GE(panel.count(), 1);
  }
}

}  // namespace
}  // namespace ostrel::testing
