/*
 * Tests the dashboard's view model: the lightning-round tile, the rotating hero, the preview
 * lists, pages and panel sizes, and the covers that open over the menu. Free functions are checked
 * with tables; the rest runs a MainMenuViewModel over scripted server replies, settings, a virtual
 * clock, a hand-set scene phase and scripted random draws. Replies, files, settings and random
 * bytes must be in place before the call that uses them. Virtual time moves through
 * clock_.advance(), and tests then wait for a visible result of the asynchronous work. Fixtures
 * let running work end before they drop a model, because its calls use objects that they own.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

#include "cards/CardImageLoader.h"
#include "cards/ImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "h2h/GamesViewModel.h"
#include "market/MarketplaceViewModel.h"
#include "menu/LatestCardsCache.h"
#include "menu/LatestCardsViewModel.h"
#include "menu/MainMenuRules.h"
#include "menu/MainMenuViewModel.h"
#include "menu/MenuKeys.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientFixture.h"
#include "net/GameClientKeys.h"
#include "net/SignedInAccount.h"
#include "packs/LightningRoundViewModel.h"
#include "packs/StoreViewModel.h"
#include "packs/opener/PackOpenerViewModel.h"
#include "platform/AppBundle.h"
#include "platform/ScenePhase.h"
#include "players/PlayersTestEnvironment.h"
#include "sbc/screens/SBCsViewModel.h"
#include "support/AwaitTask.h"
#include "support/ScriptedRandom.h"
#include "swaps/SwapsViewModel.h"
#include "teams/MyTeamListViewModel.h"
#include "testing/standalone/CardArtCdn.h"
#include "trading/entry/TradingEntryViewModel.h"
#include "ui/ShownListLimit.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

PlayerRecord record(std::string id, std::string color, std::optional<std::int64_t> rating) {
  PlayerRecord r;
  r.id = std::move(id);
  r.color = std::move(color);
  r.rating = rating;
  r.name = "Player " + r.id;
  return r;
}

QStringList idsOf(const std::vector<MainMenuLatestItem>& items) {
  QStringList ids;
  for (const MainMenuLatestItem& item : items) ids.append(item.id);
  return ids;
}

// All times are in milliseconds. The fixed stock of 37 out of 50 is what a live round's text shows
// as "Stock 37/50", and a next-round time of 0 gives the text no countdown.
game::GetLightningRoundStatusResponse status(bool active, bool soldOut, std::int64_t serverMs,
                                             std::int64_t startMs, std::int64_t endMs,
                                             std::int64_t nextMs) {
  game::GetLightningRoundStatusResponse reply;
  reply.set_active(active);
  reply.set_sold_out(soldOut);
  reply.set_server_time_ms(serverMs);
  reply.set_round_start_time_ms(startMs);
  reply.set_round_end_time_ms(endMs);
  reply.set_next_round_time_ms(nextMs);
  reply.set_total_stock(50);
  reply.set_remaining_stock(37);
  return reply;
}

// Takes the reply by value, so it changes a copy and can wrap status(...) inside a table row.
game::GetLightningRoundStatusResponse withStock(game::GetLightningRoundStatusResponse reply,
                                                std::int32_t remaining, std::int32_t total) {
  reply.set_remaining_stock(remaining);
  reply.set_total_stock(total);
  return reply;
}

// A round is live while it is active, not sold out, and the time is at or after its start and
// before its end. For a round from 1000 to 5000, 1000 is live and 5000 is not. The time compared
// is the later of nowMs and the server's time: server time 2000 with nowMs 0 counts as 2000, so
// that round is live.
TEST(MainMenuLightningTest, LiveRuleAndSubtitle) {
  struct Case {
    const char* name;
    std::optional<game::GetLightningRoundStatusResponse> status;
    // An error matters to the text just when there is no status, and an error that is present but
    // empty counts as none.
    std::optional<QString> error;
    std::int64_t nowMs;
    bool live;
    QString text;
  };
  // The countdown runs to the next round's time, not to the start of the current one: 59500 - 500
  // = 59000 ms gives "00m 59s". From hours on it switches units, so 11100 s gives "03h 05m". In
  // the stock text a negative remainder shows as 0, a total of -1 shows as 1, 12345 gets a
  // separator and 2147483647 is shortened to "2.1B".
  const Case cases[] = {
      {"no status", std::nullopt, std::nullopt, 0, false, "Daily 18:15 UTC"},
      {"no status after a failure", std::nullopt, QString("FAILURE UNAVAILABLE: down"), 0, false,
       "Status unavailable"},
      {"no status, empty error", std::nullopt, QString(), 0, false, "Daily 18:15 UTC"},
      {"live", status(true, false, 0, 1000, 5000, 90000), std::nullopt, 2000, true, "Stock 37/50"},
      {"live at the start", status(true, false, 0, 1000, 5000, 0), std::nullopt, 1000, true,
       "Stock 37/50"},
      {"ended at the end", status(true, false, 0, 1000, 5000, 0), std::nullopt, 5000, false,
       "Daily 18:15 UTC"},
      {"active but before the start", status(true, false, 0, 100000, 200000, 59000 + 500),
       std::nullopt, 500, false, "Starts in 00m 59s"},
      {"sold out during the round", status(true, true, 0, 1000, 5000, 90000), std::nullopt, 2000,
       false, "Sold out"},
      {"hours ahead", status(false, false, 0, 0, 0, (3 * 3600 + 5 * 60) * 1000LL), std::nullopt, 0,
       false, "Starts in 03h 05m"},
      {"server clock ahead of the device", status(false, false, 30000, 0, 0, 89000), std::nullopt,
       0, false, "Starts in 00m 59s"},
      {"server clock makes it live", status(true, false, 2000, 1000, 5000, 0), std::nullopt, 0,
       true, "Stock 37/50"},
      {"negative stock", withStock(status(true, false, 0, 1000, 5000, 0), -5, 2147483647),
       std::nullopt, 2000, true, "Stock 0/2.1B"},
      {"a stock no round holds",
       withStock(status(true, false, 0, 1000, 5000, 0), 2147483647, 12345), std::nullopt, 2000,
       true, "Stock 2.1B/12,345"},
      {"no total", withStock(status(true, false, 0, 1000, 5000, 0), 3, -1), std::nullopt, 2000,
       true, "Stock 3/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isLightningLive(c.status, c.nowMs), c.live);
    EXPECT_EQ(lightningStatusText(c.status, c.error, c.nowMs), c.text);
  }
}

// Zero and empty fields of an offer become absent values: a count of 0 and an unset description
// leave their optionals empty. An offer without a snapshot is not dropped; it becomes a pack with
// the id "lightning" and no name, so the number of packs still matches the number of offers.
TEST(MainMenuLightningTest, PreviewPacksFromTheOffers) {
  game::GetLightningRoundStatusResponse reply;
  game::PackSnapshot* full = reply.add_packs()->mutable_pack();
  full->set_pack_id("gold");
  full->set_name("Gold");
  full->set_image_url("packs/gold.png");
  full->set_price(500);
  full->set_count(0);
  reply.add_packs();  // no snapshot
  const std::vector<PackDefinition> packs = lightningPreviewPacks(reply);
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_EQ(packs[0].id, "gold");
  EXPECT_EQ(packs[0].name, QString("Gold"));
  EXPECT_EQ(packs[0].price, 500);
  EXPECT_FALSE(packs[0].count);
  EXPECT_FALSE(packs[0].description);
  EXPECT_EQ(packs[1].id, "lightning");
  EXPECT_FALSE(packs[1].name);
  EXPECT_TRUE(lightningPreviewPacks(std::nullopt).empty());
}

// Halves round away from zero: 49.5 gives 50 and -0.5 gives -1. NaN, both infinities and 1e300
// give "0%", because converting such a value to an integer type that cannot hold it is undefined
// in C++. Ordinary values above 100 are kept, so 120 reads "120%".
TEST(MainMenuRulesTest, PercentTextIsSafeForEveryNumber) {
  struct Case {
    double percent;
    QString text;
  };
  const Case cases[] = {
      {0, "0%"},
      {49.5, "50%"},
      {42.4, "42%"},
      {120, "120%"},
      {-0.5, "-1%"},
      {std::numeric_limits<double>::quiet_NaN(), "0%"},
      {std::numeric_limits<double>::infinity(), "0%"},
      {-std::numeric_limits<double>::infinity(), "0%"},
      {1e300, "0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    EXPECT_EQ(roundedPercentText(c.percent), c.text);
  }
  EXPECT_EQ(MainMenuRules::completionText(42.5), "43% complete");
  // Progress is clamped to 0 to 1. NaN needs its own row because it compares false with
  // everything, so a plain range check can let it through.
  EXPECT_EQ(MainMenuViewModel::unitProgress(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(MainMenuViewModel::unitProgress(-3), 0);
  EXPECT_EQ(MainMenuViewModel::unitProgress(0.5), 0.5);
  EXPECT_EQ(MainMenuViewModel::unitProgress(7), 1);
}

// TOTY cards come first in the order of the input, whatever their rating. The future stars are
// then ranked by rating: both 99, f7 91, f2 90, f5 90, f4 88. f2 and f5 tie and keep their input
// order. Colors match in spite of case, blanks and underscores, as " Future Stars " and
// "TOTY_icon" show.
TEST(MainMenuPreviewTest, HeroCandidatesAreTotyThenTheBestFiveFutureStars) {
  std::vector<PlayerRecord> players = {
      record("t1", "toty", 90),
      record("f1", "future_stars", 85),
      record("f2", " Future Stars ", 90),
      record("g1", "gold", 99),
      record("f3", "futurestars", std::nullopt),
      record("t2", "TOTY_icon", 80),
      record("f4", "future_stars", 88),
      record("f5", "future_stars", 90),
      record("f6", "future_stars", 70),
      record("f7", "future_stars", 91),
      record("f8", "future_stars", 86),
      record("t3", "toty", 70),
      record("both", "toty_future_stars", 99),
  };
  // "both" is the best of the future stars too: listed once, at its TOTY place, it leaves room
  // for four more.
  EXPECT_EQ(idsOf(heroCandidates(players)),
            QStringList({"t1", "t2", "t3", "both", "f7", "f2", "f5", "f4"}));
  // Other colors give no candidate, even when the list holds nothing else.
  EXPECT_TRUE(heroCandidates({record("g", "gold", 80)}).empty());
}

// The base id repeats the record's own id and adds no third name. Passing the same item twice to
// uniqueItemsById() leaves one.
TEST(MainMenuPreviewTest, ItemsAreKeyedByIdAndListTheirFaceNames) {
  PlayerRecord r = record("p1", "gold", 80);
  r.cardImage = "img";
  r.baseId = "p1";
  const MainMenuLatestItem item = MainMenuLatestItem::initFromRecord(r);
  EXPECT_EQ(item.previewImageCandidates(), QStringList({item.id, "img"}));
  EXPECT_EQ(idsOf(uniqueItemsById({item, item})), QStringList({item.id}));
}

// Encoding and decoding lose the name, the coins and the count: 500 coins come back as 0 and a
// count of 3 as 1. The card id keeps its blanks, so trimming is left to the reader of the preview.
// A swap without rewards stays in the list and comes back without a rewards message.
TEST(MainMenuPreviewTest, SwapsCacheKeepsIdsAndRewardCardsOnly) {
  game::SwapDefinition swap;
  swap.set_id("s1");
  swap.set_name("Swap one");
  swap.mutable_rewards()->set_coins(500);
  game::SwapPlayerReward* reward = swap.mutable_rewards()->add_players();
  reward->set_card_id(" p1 ");
  reward->set_count(3);
  game::SwapDefinition bare;
  bare.set_id("s2");
  const std::vector<game::SwapDefinition> back =
      decodeSwapsPreview(encodeSwapsPreview({swap, bare}));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].id(), "s1");
  EXPECT_TRUE(back[0].name().empty());
  EXPECT_EQ(back[0].rewards().coins(), 0);
  ASSERT_EQ(back[0].rewards().players_size(), 1);
  EXPECT_EQ(back[0].rewards().players(0).card_id(), " p1 ");
  EXPECT_EQ(back[0].rewards().players(0).count(), 1);
  EXPECT_FALSE(back[1].has_rewards());
  EXPECT_EQ(encodeSwapsPreview({}), "[]");

  // One bad entry makes the whole list empty; nothing is salvaged. The rows cover text that is no
  // list, an entry without its reward ids, a number where a string belongs, and text that is cut
  // off.
  for (const char* bad : {"", "{}", "[{\"id\":\"s1\"}]", "[{\"id\":1,\"rewardPlayerIds\":[]}]",
                          "[{\"id\":\"s\",\"rewardPlayerIds\":[1]}]", "[1]", "[{\"id\":\"s\""}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(decodeSwapsPreview(QByteArray(bad)).empty());
  }
}

// The swaps are walked in order and new, trimmed, non-empty ids are collected until there are
// twelve. A swap that adds none is dropped, so the stored cache stays small however many swaps the
// server sends.
TEST(MainMenuPreviewTest, SwapsCacheStoresOnlyTheSwapsAndIdsThatBringOneOfTheFirstTwelveRewardIds) {
  struct Case {
    std::vector<std::vector<std::string>> rewards;  // per swap, whose id is "s" and its index
    std::vector<std::vector<std::string>> kept;     // per kept swap: its id, then its reward ids
  };
  const std::vector<std::string> twelve{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
  std::vector<std::string> fourteen = twelve;
  fourteen.insert(fourteen.end(), {"m", "n"});
  std::vector<std::string> firstKept{"s0"};
  firstKept.insert(firstKept.end(), twelve.begin(), twelve.end());
  // In the fourth row s0 gives "a" and s1 gives "b" to "l", which makes 1 + 11 = 12, so "x" and
  // the whole of s2 are left out. In the second row "m" and "n" fall away for the same reason.
  const Case cases[] = {
      {{twelve, {"z"}}, {firstKept}},
      {{fourteen}, {firstKept}},
      // Repeats and empty ids add nothing, nor do swaps left without a new id.
      {{{"a", " a ", ""}, {}, {"b"}}, {{"s0", "a"}, {"s2", "b"}}},
      {{{"a", "a"}, {"b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "x"}, {"y"}},
       {{"s0", "a"}, {"s1", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}}},
      {{{"a"}, {"a", "a", "a"}, {"a"}}, {{"s0", "a"}}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<game::SwapDefinition> swaps;
    for (const auto& ids : c.rewards) {
      game::SwapDefinition swap;
      // The size before push_back is the index of this swap, so the ids run "s0", "s1" and on. The
      // third case relies on it: s1 has no ids, and the swap kept after s0 is s2.
      swap.set_id("s" + std::to_string(swaps.size()));
      swap.set_name("Swap");
      for (const std::string& id : ids) swap.mutable_rewards()->add_players()->set_card_id(id);
      swaps.push_back(swap);
    }
    std::vector<std::vector<std::string>> kept;
    for (const game::SwapDefinition& swap : usedSwapsPreview(swaps, 12)) {
      EXPECT_TRUE(swap.name().empty());
      std::vector<std::string> entry{swap.id()};
      for (const auto& reward : swap.rewards().players()) entry.push_back(reward.card_id());
      kept.push_back(entry);
    }
    EXPECT_EQ(kept, c.kept);
  }
}

// The dashboard over a scripted game server, a scripted player list, a latest-cards file in a
// temporary folder, the virtual clock, a scene phase and scripted randomness.
class MainMenuViewModelTest : public GameClientFixture {
protected:
  // By default the calls behind the previews and the lightning tile fail, so a test sees just the
  // data that it scripts itself with replyTo(). The four failures must be set before a model
  // exists, because its first appearance already calls the server.
  MainMenuViewModelTest() {
    failWith("GetPacks", grpc::StatusCode::UNIMPLEMENTED, "no packs");
    failWith("GetSwaps", grpc::StatusCode::UNIMPLEMENTED, "no swaps");
    failWith("GetSbcSets", grpc::StatusCode::UNIMPLEMENTED, "no sets");
    failWith("GetLightningRoundStatus", grpc::StatusCode::UNAVAILABLE, "down");
    signIn();
    // The sign-in named its own account; the menu's user is this one, also in the settings the
    // owned-card file is named from.
    SignedInAccount::signIn(settings_, QStringLiteral("alice"));
    SignedInAccount::signIn(players_.settings, QStringLiteral("alice"));
  }
  ~MainMenuViewModelTest() override {
    // Calls still on the wire answer into the client that this fixture owns.
    if (model_) {
      EXPECT_TRUE(eventually([&] { return !model_->hasWorkInFlight(); }));
    }
    // Resetting here, not by member destruction, matters: ownedCardFile_ is declared after model_
    // and would otherwise be destroyed while the model still points to it. Posted events are then
    // handled while the fixture's members exist.
    model_.reset();
    processPostedEvents();
  }

  // The model is built on first use, so a test can fill ownedCards_, catalogue_, files and
  // settings beforehand. Building it in the constructor would fix the environment too early.
  MainMenuViewModel& model() {
    if (!model_) makeModel();
    return *model_;
  }
  // Stands for the menu being made anew, after a sign-out for example. Settings and files stay,
  // which lets a test check what the next menu restores. A reference taken from model() earlier is
  // dead after this call.
  void makeModel() {
    if (model_) {
      EXPECT_TRUE(eventually([&] { return !model_->hasWorkInFlight(); }));
    }
    model_.reset();
    processPostedEvents();
    MainMenuViewModel::Environment environment;
    environment.gameClient = &service();
    environment.players = players_.database.get();
    environment.latestCache = &latest_;
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.scenePhase = &scene_;
    environment.random = &random_;
    // Both hooks append to one list, so a test can check their order as well as how often they
    // ran. They capture the fixture and not the model, and can still be called after the model is
    // gone.
    environment.onStatsNeedsRefresh = [this] { rootRefreshes_.append("stats"); };
    environment.onCollectionNeedsRefresh = [this] { rootRefreshes_.append("collection"); };
    environment.images = images_;
    // Whether a reader exists is settled here, but its list is read at each call. A test that
    // resets ownedCards_ must therefore build a new model before the next read, since the old
    // reader would dereference an empty optional.
    if (ownedCards_) {
      environment.ownedCardEntries = [this]() -> QCoro::Task<std::vector<CardCount>> {
        ++ownedCardCalls_;
        co_return *ownedCards_;
      };
    }
    environment.ownedCardCache = &ownedCardFile_;
    // A callback and not a number, so a test can change coins_ while a screen is open.
    environment.coins = [this] { return coins_; };
    // With an empty catalogue_ no reader is set and the model asks the server through GetPacks.
    if (!catalogue_.isEmpty()) {
      environment.getPacks = [this]() -> QCoro::Task<QByteArray> { co_return catalogue_; };
    }
    model_ = std::make_unique<MainMenuViewModel>(std::move(environment));
  }

  std::size_t statusCalls() const { return received("GetLightningRoundStatus").size(); }
  // The polling loop's sleeps asked for so far (the other timers sleep 4 s and 1 s).
  std::size_t pollSleeps() const {
    // A new sleep marks the end of a polling round, fetch included, so tests wait for this number
    // to grow instead of waiting for real time.
    return std::count_if(clock_.requestedSleeps().begin(), clock_.requestedSleeps().end(),
                         [](std::chrono::nanoseconds d) { return d == 5s || d == 10s; });
  }
  void run(QCoro::Task<void> task) { ASSERT_TRUE(awaitTask(std::move(task)).succeeded()); }
  // Dates are 1, 2, 3 in the order of the ids, so a later id is a newer card. Color and rating are
  // the same for all of them, which leaves owned counts and order to decide a preview.
  void shipPlayers(const std::vector<std::string>& ids) {
    std::string document = R"({"config_version":2,"players":[)";
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (i) document += ",";
      document += R"({"id":")" + ids[i] + R"(","date":)" + std::to_string(i + 1) +
                  R"(,"color":"gold","rating":80})";
    }
    document += "]}";
    players_.ship(QByteArray::fromStdString(document));
  }
  void writeLatest(const std::vector<std::string>& ids) {
    std::vector<LatestCardSnapshot> snapshots;
    for (const std::string& id : ids) {
      LatestCardSnapshot s;
      s.id = id;
      s.color = "gold";
      s.rating = 80;
      snapshots.push_back(s);
    }
    PlayersTestEnvironment::writeFile(latestFile(), encodeLatestCardSnapshots(snapshots));
  }
  QString latestFile() const { return dir_.filePath(QStringLiteral("latest_cards.json")); }
  // Seconds as a floating-point number, the form in which the refresh times are stored: now() -
  // 599 is a stamp made 599 s ago.
  double now() const { return clock_.now().toMSecsSinceEpoch() / 1000.0; }
  // Scripted randomness that keeps the order of a shuffle: each draw picks the last slot.
  void keepShuffleOrder(int draws) {
    // For three cards this queues two numbers, 2 and then 1, so each slot is swapped with itself.
    // The last remaining card needs no draw, so a count of one or zero queues nothing.
    for (int i = draws; i > 1; --i) {
      quint64 value = static_cast<quint64>(i - 1);
      random_.append(QByteArray(reinterpret_cast<const char*>(&value), sizeof value));
    }
  }

  ManualScenePhase scene_;
  ScriptedRandom random_;
  PlayersTestEnvironment players_;
  LatestCardsCache latest_{[this] { return std::optional<QString>(latestFile()); }};
  // No value means that the model gets no reader at all; an empty vector means a reader that finds
  // no cards. Tests use both.
  std::optional<std::vector<CardCount>> ownedCards_;
  QByteArray catalogue_;  // the pack catalogue, when not the server's
  int ownedCardCalls_ = 0;
  qint64 coins_ = 0;
  // Stays null in this fixture, so its previews load no pictures; the picture fixture below points
  // it at its loader.
  CardImageLoader* images_ = nullptr;
  std::unique_ptr<MainMenuViewModel> model_;
  QStringList rootRefreshes_;
  // Built from the settings and the sealing key of players_, which therefore has to be declared
  // above it.
  NewCardCache ownedCardFile_{players_.settings, *players_.sealingKey};
  int statsHooks() const { return int(rootRefreshes_.count("stats")); }
  int collectionHooks() const { return int(rootRefreshes_.count("collection")); }
};

// While the menu is active a round is a 5 s sleep, then a fetch unless a cover is open or the menu
// has left the front meanwhile. In background or inactive state a round is a 10 s sleep without a
// fetch. The first fetch comes at once, before any sleep.
TEST_F(MainMenuViewModelTest, PollsAtOnceThenEveryFiveSecondsOnlyWhileActiveAndUncovered) {
  replyTo("GetLightningRoundStatus", status(false, false, 0, 0, 0, 0));
  model().appear();
  ASSERT_TRUE(eventually([&] { return pollSleeps() == 1; }));
  EXPECT_EQ(statusCalls(), 1u);

  struct Step {
    const char* name;
    ScenePhase phase;
    bool covered;
    std::chrono::seconds advance;
    std::size_t calls;  // after the step
  };
  // A sleep that has begun keeps its length. Going to the background therefore still ends a 5 s
  // sleep, with no fetch. Coming back first ends a 10 s sleep, also without a fetch, so the count
  // stays at 4 and reaches 5 after the next 5 s.
  const Step steps[] = {
      {"active: after 5 s", ScenePhase::Active, false, 5s, 2},
      {"active: again", ScenePhase::Active, false, 5s, 3},
      {"covered: the loop runs, no fetch", ScenePhase::Active, true, 5s, 3},
      {"uncovered again", ScenePhase::Active, false, 5s, 4},
      {"background during the sleep", ScenePhase::Background, false, 5s, 4},
      {"background: 10 s rounds", ScenePhase::Background, false, 10s, 4},
      {"inactive: 10 s rounds", ScenePhase::Inactive, false, 10s, 4},
      {"back in front: one round of 10 s, then 5 s", ScenePhase::Active, false, 10s, 4},
      {"fetch after the 5 s round", ScenePhase::Active, false, 5s, 5},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    scene_.setPhase(step.phase);
    // Steps without a cover close the store whether or not it is open, so closing something that
    // is not open must not disturb the polling.
    if (step.covered) {
      model().open(QStringLiteral("store"));
    } else {
      model().close(QStringLiteral("store"));
    }
    // Counted before the clock moves. Taken afterwards, it could already include the new sleep,
    // and the wait would look for one more that does not come.
    const std::size_t sleeps = pollSleeps();
    clock_.advance(step.advance);
    // Every round ends in the next sleep, after its fetch when it made one.
    ASSERT_TRUE(eventually([&] { return pollSleeps() > sleeps; }));
    EXPECT_EQ(statusCalls(), step.calls);
  }

  model().disappear();
  EXPECT_FALSE(model().isPolling());
  // Long enough for six rounds of 5 s, none of which may call the server after disappear().
  clock_.advance(30s);
  processPostedEvents();
  EXPECT_EQ(statusCalls(), 5u);
  // Shown again: a new loop, beginning with one fetch.
  model().appear();
  ASSERT_TRUE(eventually([&] { return statusCalls() == 6 && !model().hasWorkInFlight(); }));
}

// The poll's fetch and the one after a purchase can overlap: the older one, held at the server,
// lands after the newer one is shown and changes nothing, as QML would see it.
TEST_F(MainMenuViewModelTest, AnOlderLightningStatusLandingAfterANewerOneWritesNothing) {
  // The handler keeps its own share of the counter, and it is atomic because the server may count
  // on another thread than the one reading it here.
  auto calls = std::make_shared<std::atomic<int>>(0);
  const std::string newer = withStock(status(true, false, 0, 0, 0, 0), 12, 50).SerializeAsString();
  tls_.server.onUnary(gameMethod("GetLightningRoundStatus"),
                      [calls, newer](const auto&) -> std::optional<ScriptedGrpcServer::Reply> {
                        if (calls->fetch_add(1) == 0) return std::nullopt;  // held
                        return ScriptedGrpcServer::Reply::ok(newer);
                      });
  // The task starts at once and is kept, not awaited, so that this call is on its way while the
  // second one runs.
  QCoro::Task<void> older = model().refreshLightningStatus();
  // Makes sure that the first call is the held one. Without this wait the second call could reach
  // the server first and the two would change roles.
  ASSERT_TRUE(eventually([&] { return calls->load() == 1; }));
  run(model().refreshLightningStatus());
  ASSERT_TRUE(model().lightningStatus().has_value());
  EXPECT_EQ(model().lightningStatus()->remaining_stock(), 12);

  // Starts counting after the newer status is shown, so a count of 0 belongs to the late reply
  // alone.
  QSignalSpy changed(&model(), &MainMenuViewModel::lightningChanged);
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(
      withStock(status(true, false, 0, 0, 0, 0), 40, 50).SerializeAsString()));
  // Awaiting the older task proves that its reply was handled; checking sooner could pass just
  // because it had not landed yet.
  ASSERT_TRUE(awaitTask(std::move(older)).succeeded());
  EXPECT_EQ(model().lightningStatus()->remaining_stock(), 12);
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(MainMenuViewModelTest, AFailedFetchKeepsTheLastStatusAndTheClockNeverRunsBack) {
  model().appear();
  ASSERT_TRUE(eventually([&] { return model().lightningStatusError().has_value(); }));
  EXPECT_EQ(model().lightningStatusText(), "Status unavailable");

  const std::int64_t start = model().lightningDisplayNowMs();
  game::GetLightningRoundStatusResponse reply =
      status(true, false, start + 60000, start, start + 120000, 0);
  // A reply can carry a status and an error text at once. Both are taken: the text becomes the
  // error, and the times and stock still apply.
  reply.set_error("round paused");
  model().applyLightningStatus(reply);
  EXPECT_EQ(model().lightningStatusError(), QString("round paused"));
  // The server's time is 60 s ahead, so the display clock jumps forward to it. The older server
  // time further down does not pull it back.
  EXPECT_EQ(model().lightningDisplayNowMs(), start + 60000);
  EXPECT_TRUE(model().isLightningLive());

  reply.set_error("");
  reply.set_server_time_ms(start);  // older than the display clock
  model().applyLightningStatus(reply);
  // An empty error text clears the error of the reply before.
  EXPECT_FALSE(model().lightningStatusError());
  EXPECT_EQ(model().lightningDisplayNowMs(), start + 60000);

  // The next failure keeps the status; its text stays that of the status.
  clock_.advance(5s);
  ASSERT_TRUE(eventually([&] { return model().lightningStatusError().has_value(); }));
  EXPECT_TRUE(model().lightningStatus().has_value());
  EXPECT_EQ(model().lightningStatusText(), "Stock 37/50");
}

// The tick updates the display clock only while the menu is shown, uncovered and active. The next
// allowed tick takes the time that has really passed and does not just add one second.
TEST_F(MainMenuViewModelTest, TheOneSecondTickMovesTheDisplayClockWhileShownAndUncovered) {
  model().applyLightningStatus(status(false, false, 0, 0, 0, 0));
  model().appear();
  const std::int64_t start = model().lightningDisplayNowMs();
  clock_.advance(1s);
  EXPECT_EQ(model().lightningDisplayNowMs(), start + 1000);
  model().open(QStringLiteral("games"));
  clock_.advance(1s);
  EXPECT_EQ(model().lightningDisplayNowMs(), start + 1000);
  model().close(QStringLiteral("games"));
  scene_.setPhase(ScenePhase::Background);
  clock_.advance(1s);
  EXPECT_EQ(model().lightningDisplayNowMs(), start + 1000);
  scene_.setPhase(ScenePhase::Active);
  clock_.advance(1s);
  // Four seconds have passed on the virtual clock, two of them unseen, and the one tick makes up
  // for both: 1000 becomes 4000.
  EXPECT_EQ(model().lightningDisplayNowMs(), start + 4000);
}

TEST_F(MainMenuViewModelTest, TheLightningTileAndItsScreenFollowOneStatusAndOneClock) {
  const std::int64_t start = clock_.now().toMSecsSinceEpoch();
  // A round that ends 30 s from now; the next one starts 3.5 minutes from now.
  model().applyLightningStatus(
      status(true, false, start, start - 60000, start + 30000, start + 210000));
  model().appear();
  ASSERT_TRUE(model().property("isLightningLive").toBool());
  QSignalSpy tile(&model(), &MainMenuViewModel::lightningChanged);

  // The round ends under a cover, where the tile's clock stands still: seen again, the tile
  // tells what the round's screen tells.
  model().open(QStringLiteral("store"));
  clock_.advance(45s);
  // Taken after the 45 s, so the rise that follows comes from close() itself. QML reads the tile's
  // properties again on this signal; without it the tile would go on showing a live round.
  const qsizetype before = tile.count();
  model().close(QStringLiteral("store"));
  EXPECT_GT(tile.count(), before);
  EXPECT_FALSE(model().property("isLightningLive").toBool());
  // The next round was 210 s away and 45 s have passed, which leaves 165 s, or 2 min 45 s.
  EXPECT_EQ(model().property("lightningStatusText").toString(), "Starts in 02m 45s");

  // The round's screen starts from the tile's status and polls its own; the tile goes on from
  // the screen's newest one.
  model().open(QStringLiteral("lightningRound"));
  LightningRoundViewModel* screen = model().lightningRoundViewModel();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->isRoundLive(), model().isLightningLive());
  const std::int64_t now = clock_.now().toMSecsSinceEpoch();
  // Given to the screen alone, as its own polling would do. When the screen closes, the tile shows
  // this status although the dashboard has fetched none itself.
  screen->applyRoundStatus(status(true, false, now, now - 1000, now + 60000, now + 600000));
  ASSERT_TRUE(screen->isRoundLive());
  model().close(QStringLiteral("lightningRound"));
  EXPECT_TRUE(model().property("isLightningLive").toBool());
  EXPECT_EQ(model().property("lightningStatusText").toString(), "Stock 37/50");
}

// The cards are all gold, so there are no special hero candidates and the cycle takes the whole
// preview. The stored refresh time of now keeps the test on the cached file, with no download.
TEST_F(MainMenuViewModelTest, HeroRotatesEveryFourSecondsThroughTheCachedCards) {
  writeLatest({"a", "b", "c"});
  settings_.setValue(QString(MainMenuKeys::latestPreviewRefresh), now());  // no refresh due
  keepShuffleOrder(3);
  model().appear();
  ASSERT_TRUE(eventually([&] { return model().heroCycleIds().size() == 3; }));
  const QStringList ids = model().heroCycleIds();
  EXPECT_EQ(ids, idsOf(model().latestPreview()));
  EXPECT_EQ(model().heroCardId(), ids[0]);
  EXPECT_FALSE(model().isLoadingLatest());

  clock_.advance(4s);
  EXPECT_EQ(model().heroCardId(), ids[1]);
  model().open(QStringLiteral("swaps"));
  clock_.advance(4s);
  EXPECT_EQ(model().heroCardId(), ids[1]);
  model().close(QStringLiteral("swaps"));
  scene_.setPhase(ScenePhase::Inactive);
  clock_.advance(4s);
  EXPECT_EQ(model().heroCardId(), ids[1]);
  scene_.setPhase(ScenePhase::Active);
  // Two turns go from ids[1] over ids[2] back to ids[0]. The turns missed under the cover and
  // while inactive are not made up, unlike the lightning tile's clock.
  clock_.advance(8s);
  EXPECT_EQ(model().heroCardId(), ids[0]);  // wrapped round
  // The scripted draws were used up, so the preview really went through the shuffle.
  EXPECT_EQ(random_.remaining(), 0);
}

// Three turns' worth of time passes and the hero stays. No random draws are queued, since a single
// card has no order to shuffle.
TEST_F(MainMenuViewModelTest, AHeroCycleOfOneCardDoesNotMove) {
  writeLatest({"a"});
  settings_.setValue(QString(MainMenuKeys::latestPreviewRefresh), now());
  model().appear();
  ASSERT_TRUE(eventually([&] { return model().heroCycleIds().size() == 1; }));
  const std::optional<QString> hero = model().heroCardId();
  clock_.advance(12s);
  EXPECT_EQ(model().heroCardId(), hero);
  EXPECT_EQ(model().heroCycleIds().size(), 1);
}

// Progress is the page divided by the number of pages less one. Page 1 is therefore 1 / 2 = 0.5 on
// a phone with three pages and 1 / 1 = 1 on a tablet with two.
TEST_F(MainMenuViewModelTest, PagesAndBackdropProgressOnPhoneAndTablet) {
  struct Case {
    const char* name;
    bool tablet;
    int pages;
    double initialProgress;
    double lastPageProgress;
  };
  for (const Case& c : {Case{"phone", false, 3, 0.5, 1.0}, Case{"tablet", true, 2, 1.0, 1.0}}) {
    SCOPED_TRACE(c.name);
    // A new model for each device, because the start page belongs to the pager's first appearance.
    // The reference is taken after this call, since the call destroys the model before it.
    makeModel();
    MainMenuViewModel& menu = model();
    menu.setTablet(c.tablet);
    QSignalSpy progress(&menu, &MainMenuViewModel::backgroundProgressChanged);
    menu.reportPageOffsets({{"0", -100.0}});  // before the pager has a size: ignored
    EXPECT_EQ(progress.count(), 0);
    menu.pagerAppeared(400, 800);
    EXPECT_EQ(menu.pageCount(), c.pages);
    EXPECT_EQ(menu.dashboardPage(), 1);  // the trading page first
    EXPECT_DOUBLE_EQ(menu.backgroundProgress(), c.initialProgress);
    // Page 5 does not exist, so it is clamped to the last one: 2 on a phone and 1 on a tablet.
    menu.setDashboardPage(5);
    EXPECT_EQ(menu.dashboardPage(), c.pages - 1);
    EXPECT_DOUBLE_EQ(menu.backgroundProgress(), c.lastPageProgress);
    menu.goHome();
    EXPECT_EQ(menu.dashboardPage(), 0);
    EXPECT_DOUBLE_EQ(menu.backgroundProgress(), 0);
    // Mid-swipe from page 0 to 1: the page nearest to its place leads.
    menu.reportPageOffsets({{"0", -100.0}, {"1", 300.0}});
    // Page 0 has moved 100 of 400 to the left, a quarter of a page. That is 0.25 / 2 = 0.125 on a
    // phone and 0.25 on a tablet.
    EXPECT_DOUBLE_EQ(menu.backgroundProgress(), 0.25 / (c.pages - 1));
    menu.reportPageOffsets({{"0", 50.0}});  // overscroll before the first page
    EXPECT_DOUBLE_EQ(menu.backgroundProgress(), 0);
    menu.goHome();
    EXPECT_EQ(menu.dashboardPage(), 0);
    // Coming back from a cover keeps the page; the jump to page 1 belongs to the first appearance
    // and not to each return.
    menu.open(QStringLiteral("collection"));
    menu.close(QStringLiteral("collection"));
    EXPECT_EQ(menu.dashboardPage(), 0);
    EXPECT_EQ(menu.gridColumns(), c.tablet ? 3 : 2);
  }
}

// Page 2 is the last of three on a phone, but a tablet has two pages. The page becomes 1 and the
// progress 1 / 1 = 1, and the signal tells QML about it.
TEST_F(MainMenuViewModelTest, ATabletClampsTheThirdPageWhenTheWindowWidens) {
  model().pagerAppeared(390, 700);
  model().setDashboardPage(2);
  QSignalSpy pages(&model(), &MainMenuViewModel::pagesChanged);
  model().setTablet(true);
  EXPECT_GE(pages.count(), 1);
  EXPECT_EQ(model().dashboardPage(), 1);
  EXPECT_DOUBLE_EQ(model().backgroundProgress(), 1);
}

// On a tablet the heights follow the pager between fixed ends: 1500 gives 0.3 x 1500 = 450 and
// 0.185 x 1500 = 277.5, while 1000 is lifted to 360 and 220, and 2000 is held at 470 and 308. A
// height of 0, before layout, gives the lower ends. The two phone rows share one height and differ
// by the compact flag.
TEST_F(MainMenuViewModelTest, PanelSizesFollowTheDevice) {
  struct Case {
    bool tablet;
    double pagerHeight;
    bool compact;
    double hero;
    double tile;
  };
  const Case cases[] = {
      {true, 0, false, 360, 220},      {true, 1000, false, 360, 220}, {true, 2000, false, 470, 308},
      {true, 1500, false, 450, 277.5}, {false, 800, false, 214, 126}, {false, 800, true, 150, 92},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pagerHeight);
    model().setTablet(c.tablet);
    model().setPagerSize(600, c.pagerHeight);
    EXPECT_DOUBLE_EQ(model().heroPanelHeight(c.compact), c.hero);
    EXPECT_DOUBLE_EQ(model().tileHeight(c.compact), c.tile);
  }
}

TEST_F(MainMenuViewModelTest, FlagsOpenAndCloseIndependently) {
  QSignalSpy changes(&model(), &MainMenuViewModel::presentationChanged);
  EXPECT_FALSE(model().isAnyCoverPresented());
  model().open(QStringLiteral("settings"));
  model().open(QStringLiteral("settings"));  // already open: nothing changes
  model().open(QStringLiteral("packOpener"));
  model().open(QStringLiteral("nowhere"));
  // Four calls but two signals: opening settings again and opening an unknown name both change
  // nothing.
  EXPECT_EQ(changes.count(), 2);
  EXPECT_EQ(model().presentedDestinations(), QStringList({"settings", "packOpener"}));
  model().close(QStringLiteral("settings"));
  EXPECT_TRUE(model().isAnyCoverPresented());
  EXPECT_TRUE(model().isPresented(QStringLiteral("packOpener")));

  model().open(QStringLiteral("latestCards"));
  ASSERT_NE(model().latestCardsViewModel(), nullptr);
  // Closing from inside the screen must also clear the dashboard's flag and drop the screen's
  // model, so the old pointer is of no use afterwards.
  model().latestCardsViewModel()->close();  // the screen's back button
  EXPECT_FALSE(model().isPresented(QStringLiteral("latestCards")));
  EXPECT_EQ(model().latestCardsViewModel(), nullptr);

  // Each presentation of the store makes its own model; its close button closes it.
  model().open(QStringLiteral("store"));
  StoreViewModel* store = model().storeViewModel();
  ASSERT_NE(store, nullptr);
  // The quantity of 5 marks this model. The next store starts at 1, which shows that nothing is
  // carried over from one presentation to the next.
  store->setPurchaseQuantity(5);
  store->close();
  EXPECT_FALSE(model().isPresented(QStringLiteral("store")));
  EXPECT_EQ(model().storeViewModel(), nullptr);
  model().open(QStringLiteral("store"));
  ASSERT_NE(model().storeViewModel(), nullptr);
  EXPECT_EQ(model().storeViewModel()->purchaseQuantity(), 1);
  model().close(QStringLiteral("store"));
}

// The trading screen shows the balance of now, not the one it opened with.
TEST_F(MainMenuViewModelTest, TheTradingScreenFollowsTheCoinBalance) {
  coins_ = 100;
  model().open(QStringLiteral("trading"));
  ASSERT_NE(model().tradingEntryViewModel(), nullptr);
  EXPECT_EQ(model().tradingEntryViewModel()->coins(), 100);
  coins_ = 250;
  // Changing coins_ alone tells nobody; refreshCoins() reads the balance again and passes it to
  // the open trading screen.
  model().refreshCoins();
  EXPECT_EQ(model().tradingEntryViewModel()->coins(), 250);
  model().close(QStringLiteral("trading"));
}

TEST_F(MainMenuViewModelTest, EachPresentationOfThePackOpenerMakesItsOwnModelAndItsCloseClosesIt) {
  model().open(QStringLiteral("packOpener"));
  PackOpenerViewModel* opener = model().packOpenerViewModel();
  ASSERT_NE(opener, nullptr);
  // Read through the property system, the way QML gets the model, to make sure that it is the same
  // object as the C++ accessor returns.
  EXPECT_EQ(model().property("packOpenerViewModel").value<QObject*>(), opener);
  // A quantity of 5 is left behind on purpose, so that the 1 read from the second opener proves it
  // to be a new model.
  opener->setSelectedOpenQuantity(5);
  opener->close();  // the header's close button
  EXPECT_FALSE(model().isPresented(QStringLiteral("packOpener")));
  EXPECT_EQ(model().packOpenerViewModel(), nullptr);
  model().open(QStringLiteral("packOpener"));
  ASSERT_NE(model().packOpenerViewModel(), nullptr);
  EXPECT_EQ(model().packOpenerViewModel()->selectedOpenQuantity(), 1);
  model().close(QStringLiteral("packOpener"));
  EXPECT_EQ(model().packOpenerViewModel(), nullptr);
}

// The list belongs to one presentation: its own close() clears the flag and the accessor, and
// opening again gives a model once more.
TEST_F(MainMenuViewModelTest, EachPresentationOfTheSbcsMakesItsOwnListThatItsBackButtonCloses) {
  model().open(QStringLiteral("sbcs"));
  SBCsViewModel* sbcs = model().sbcsViewModel();
  ASSERT_NE(sbcs, nullptr);
  EXPECT_EQ(model().property("sbcsViewModel").value<QObject*>(), sbcs);
  sbcs->close();
  EXPECT_FALSE(model().isPresented(QStringLiteral("sbcs")));
  EXPECT_EQ(model().sbcsViewModel(), nullptr);
  model().open(QStringLiteral("sbcs"));
  EXPECT_NE(model().sbcsViewModel(), nullptr);
  model().close(QStringLiteral("sbcs"));
}

TEST_F(MainMenuViewModelTest, TheSwapsScreenReachesTheRootsRefreshesAndClosesItsCover) {
  game::ApplySwapResponse applied;
  applied.set_ok(true);
  applied.set_coins_delta(500);
  replyTo("ApplySwap", applied);
  random_.append(QByteArray(16, '\x22'));
  model().open(QStringLiteral("swaps"));
  SwapsViewModel* swaps = model().swapsViewModel();
  ASSERT_NE(swaps, nullptr);
  EXPECT_EQ(model().property("swapsViewModel").value<QObject*>(), swaps);
  game::SwapDefinition swap;
  swap.set_id("s1");
  ASSERT_TRUE(awaitTask(swaps->claimSwap(swap)).succeeded());
  // One claim calls each hook once, first the figures and then the collection. The list would also
  // show a repeated call.
  EXPECT_EQ(rootRefreshes_, QStringList({"stats", "collection"}));
  ASSERT_TRUE(swaps->rewardClaim());
  EXPECT_EQ(swaps->rewardClaim()->coins, 500);

  swaps->close();  // the top bar's back button
  EXPECT_FALSE(model().isPresented(QStringLiteral("swaps")));
  EXPECT_EQ(model().swapsViewModel(), nullptr);
}

// The limit itself counts as due: 599 s is too early and 600 s is enough. A stamp from the future
// is due as well, so a device clock that was set back cannot hold off the refresh for long.
TEST_F(MainMenuViewModelTest, LatestRefreshIsDueAfterSixHundredSeconds) {
  struct Case {
    const char* name;
    std::optional<double> storedAgo;  // seconds before now; negative: in the future
    bool due;
  };
  const Case cases[] = {
      {"first launch", std::nullopt, true},
      {"599 s ago", 599, false},
      {"600 s ago", 600, true},
      {"stored after now", -3600, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.remove(QString(MainMenuKeys::latestPreviewRefresh));
    if (c.storedAgo)
      settings_.setValue(QString(MainMenuKeys::latestPreviewRefresh), now() - *c.storedAgo);
    // This question has a side effect: when the answer is yes it stores the current time as the
    // last refresh. Asking again straight away gives no, so a caller must act on the first answer.
    EXPECT_EQ(model().isLatestPreviewRefreshDue(), c.due);
    const double stored =
        settings_.doubleValue(QString(MainMenuKeys::latestPreviewRefresh)).value_or(0);
    EXPECT_DOUBLE_EQ(stored, c.due ? now() : now() - *c.storedAgo);
  }
}

// The preview first comes from the file and is then replaced by the download. Newest goes first,
// so n1 with date 9 leads, while the hero cycle holds just the TOTY card although it is older.
TEST_F(MainMenuViewModelTest, ADueRefreshReplacesTheCachedPreviewAndAFailedOneKeepsIt) {
  writeLatest({"a", "b"});
  players_.download->reply(
      R"({"config_version":2,"players":[{"id":"n1","date":9,"color":"gold","rating":80},)"
      R"({"id":"t1","date":1,"color":"toty","rating":90}]})");
  keepShuffleOrder(2);
  keepShuffleOrder(2);
  run(model().loadLatestPreview());
  EXPECT_EQ(players_.download->calls(), 1);
  ASSERT_EQ(model().latestPreview().size(), 2u);
  EXPECT_EQ(model().latestPreview()[0].cardId, "n1");
  EXPECT_EQ(model().heroCycleIds(), QStringList({model().latestPreview()[1].id}));  // the TOTY card

  // Within 600 s the cached file is shown without a download; a failure later keeps it.
  run(model().loadLatestPreview());
  EXPECT_EQ(players_.download->calls(), 1);
  clock_.advance(600s);
  keepShuffleOrder(2);
  run(model().loadLatestPreview());
  // The refresh is due again after 600 s and the second download fails. Loading still ends, and
  // the two cards stay.
  EXPECT_EQ(players_.download->calls(), 2);
  EXPECT_FALSE(model().isLoadingLatest());
  EXPECT_EQ(model().latestPreview().size(), 2u);
}

TEST_F(MainMenuViewModelTest, SwapsAreFetchedAfterThreeHundredSecondsAndCachedForEveryone) {
  shipPlayers({"p1", "p2", "p3", "p4"});
  game::GetSwapsResponse reply;
  for (const char* id : {"s1", "s2"}) {
    game::SwapDefinition* swap = reply.add_swaps();
    swap->set_id(id);
    // Blanks around " p2 " are trimmed and the empty id is skipped, which leaves four cards. The
    // preview shows three of them.
    for (const char* card : {"p1", " p2 ", "", "p3", "p4"}) {
      swap->mutable_rewards()->add_players()->set_card_id(card);
    }
  }
  replyTo("GetSwaps", reply);
  struct Case {
    const char* name;
    std::optional<double> refreshedAgo;
    std::optional<QByteArray> cache;
    std::size_t calls;  // GetSwaps calls after the load
    int shown;
  };
  const QByteArray cached = R"([{"id":"c1","rewardPlayerIds":["p4"]}])";
  // The number of calls runs on over all cases: 1, 1, 2, 2, 3. A cache that is fresh but cannot be
  // decoded is not fetched again; it shows nothing until its 300 s are over.
  const Case cases[] = {
      {"never fetched", std::nullopt, std::nullopt, 1, 3},
      {"299 s ago: the cache", 299, cached, 1, 1},
      {"300 s ago: fetched", 300, cached, 2, 3},
      {"fresh but undecodable: empty", 10, QByteArray("[{\"id\":\"c1\"}]"), 2, 0},
      {"stored after now: fetched", -100, cached, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both values are removed first, because a fetch in the case before has written them and would
    // make this one look fresh.
    settings_.remove(QString(MainMenuKeys::swapsPreviewRefresh));
    settings_.remove(QString(MainMenuKeys::swapsPreviewCache));
    if (c.refreshedAgo) {
      settings_.setValue(QString(MainMenuKeys::swapsPreviewRefresh), now() - *c.refreshedAgo);
    }
    if (c.cache) settings_.setValue(QString(MainMenuKeys::swapsPreviewCache), *c.cache);
    run(model().loadSwapsPreview());
    EXPECT_EQ(received("GetSwaps").size(), c.calls);
    EXPECT_EQ(static_cast<int>(model().swapsRewardPreview().size()), c.shown);
  }
  // The cache the last fetch wrote: shared, not per user.
  const std::optional<QByteArray> stored =
      settings_.dataValue(QString(MainMenuKeys::swapsPreviewCache));
  ASSERT_TRUE(stored);
  // "s2" brings no reward id that "s1" did not.
  EXPECT_EQ(decodeSwapsPreview(*stored).size(), 1u);
  EXPECT_DOUBLE_EQ(*settings_.doubleValue(QString(MainMenuKeys::swapsPreviewRefresh)), now());

  failWith("GetSwaps", grpc::StatusCode::UNAVAILABLE, "down");
  clock_.advance(300s);
  run(model().loadSwapsPreview());
  EXPECT_TRUE(model().swapsRewardPreview().empty());
  // A failed fetch empties the preview but leaves the old refresh time, so the next load is still
  // due and tries again without a new wait.
  EXPECT_DOUBLE_EQ(*settings_.doubleValue(QString(MainMenuKeys::swapsPreviewRefresh)), now() - 300);
}

// p1 comes twice, as the tile card and as a squad reward, and counts once. " p2 " is trimmed, and
// "missing" is not in the player list and falls out. That leaves two cards, which is also the
// number of cards the scripted shuffle is made for.
TEST_F(MainMenuViewModelTest, SbcHeroCollectsRewardCardsOnce) {
  shipPlayers({"p1", "p2", "p3"});
  game::GetSbcSetsResponse reply;
  game::SbcSetDefinition* set = reply.add_sets();
  set->set_id("set1");
  set->set_tile_card_id("p1");
  set->mutable_set_reward()->add_players()->set_card_id(" p2 ");
  set->add_squads()->mutable_rewards()->add_players()->set_card_id("p1");
  set->add_squads()->mutable_rewards()->add_players()->set_card_id("missing");
  replyTo("GetSbcSets", reply);
  keepShuffleOrder(2);
  run(model().loadSbcHero());
  EXPECT_EQ(model().sbcHeroItems().size(), 2u);
  EXPECT_EQ(model().sbcHeroCardId(), model().sbcHeroIds().first());
}

// The preview ranks owned cards by count: p2 with 3, p4 with 2, then p1, which ties with p3 at 1.
// The three are stored under a key that contains the user's name, and restoring reads just that
// key.
TEST_F(MainMenuViewModelTest, TheNextUserAfterASignOutSeesTheirOwnCards) {
  shipPlayers({"p1", "p2", "p3", "p4", "p5"});
  ownedCards_ = std::vector<CardCount>{{"p1", 1}, {"p2", 3}, {"p3", 1}, {"p4", 2}};
  run(model().loadMyCardsPreview());
  ASSERT_EQ(model().myCardsPreview().size(), 3u);
  EXPECT_EQ(model().myCardsPreview()[0].cardId, "p2");
  EXPECT_EQ(model().myCardsPreview()[1].cardId, "p4");
  EXPECT_EQ(model().myCardsPreview()[2].cardId, "p1");

  // Bob signs in on the same device: nothing of Alice's.
  settings_.setValue(QString(GameSettingsKey::currentUsername), QStringLiteral("bob"));
  // Without a reader the new model can show stored cards alone, so an empty preview proves that
  // nothing of Alice's was restored.
  ownedCards_.reset();
  makeModel();
  EXPECT_NE(model().myCardsTop3Key(), QStringLiteral("main_menu_my_cards_top3_alice"));
  run(model().restoreMyCardsPreview());
  EXPECT_TRUE(model().myCardsPreview().empty());
  // Gives Bob a stored card of his own, so the last part also shows that Alice does not get p5.
  settings_.setValue(model().myCardsTop3Key(), QStringList({"p5"}));

  // Alice again: her three, restored before any loading.
  settings_.setValue(QString(GameSettingsKey::currentUsername), QStringLiteral("alice"));
  makeModel();
  EXPECT_EQ(model().myCardsTop3Key(), QStringLiteral("main_menu_my_cards_top3_alice"));
  QSignalSpy previews(&model(), &MainMenuViewModel::previewsChanged);
  run(model().restoreMyCardsPreview());
  // One signal for the whole restored list, not one per card.
  EXPECT_EQ(previews.count(), 1);
  ASSERT_EQ(model().myCardsPreview().size(), 3u);
  EXPECT_EQ(model().myCardsPreview()[0].cardId, "p2");
}

// A list with one wrong entry is dropped whole, although "p1" in it would resolve. Ids that are no
// longer in the player list and an empty list end the same way. No signal is sent, so QML does not
// redraw for nothing.
TEST_F(MainMenuViewModelTest, UnreadableStoredValuesCountAsAbsent) {
  shipPlayers({"p1"});
  struct Case {
    const char* name;
    QVariant stored;
  };
  const Case cases[] = {
      {"a number", 42},
      {"a string", QStringLiteral("p1")},
      {"a list with a number", QVariantList{QStringLiteral("p1"), 7}},
      {"ids that no longer resolve", QStringList({"gone"})},
      {"an empty list", QStringList()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeModel();
    settings_.setValue(model().myCardsTop3Key(), c.stored);
    QSignalSpy previews(&model(), &MainMenuViewModel::previewsChanged);
    run(model().restoreMyCardsPreview());
    EXPECT_EQ(previews.count(), 0);
    EXPECT_TRUE(model().myCardsPreview().empty());
  }
  // A latest file that does not decode is no preview: the list is fetched.
  PlayersTestEnvironment::writeFile(latestFile(), "{not json");
  run(model().loadLatestPreview());
  EXPECT_EQ(players_.download->calls(), 1);
  // Loading ends even though neither the file nor the download gave a card; otherwise the tile
  // would wait for good.
  EXPECT_FALSE(model().isLoadingLatest());
  EXPECT_TRUE(model().latestPreview().empty());
}

TEST_F(MainMenuViewModelTest, EveryAppearanceReadsTheCollectionCardsEarly) {
  // An empty list, not an absent one: the reader must exist so that its calls can be counted.
  ownedCards_ = std::vector<CardCount>{};
  model().appear();  // the read ahead, and the my-cards preview
  ASSERT_TRUE(eventually([&] { return ownedCardCalls_ == 2 && !model().hasWorkInFlight(); }));
  model().disappear();
  model().appear();
  // The second appearance adds one call where the first made two, because the early read repeats
  // and the preview load does not.
  ASSERT_TRUE(eventually([&] { return ownedCardCalls_ == 3; }));
  model().disappear();
}

TEST_F(MainMenuViewModelTest, TheFirstAppearanceLoadsThePreviewsOnce) {
  model().appear();
  ASSERT_TRUE(eventually([&] {
    return received("GetPacks").size() == 1 && received("GetSwaps").size() == 1 &&
           received("GetSbcSets").size() == 1;
  }));
  EXPECT_TRUE(model().hasLoadedMainMenu());
  model().disappear();
  model().appear();
  // The second appearance polls at once, so a second status call shows that it has run. Without
  // this wait the counts below could be checked before a repeated load had a chance to show.
  ASSERT_TRUE(eventually([&] { return statusCalls() >= 2; }));
  EXPECT_EQ(received("GetPacks").size(), 1u);
  EXPECT_EQ(received("GetSwaps").size(), 1u);
  EXPECT_TRUE(model().packPreview().empty());
}

// A catalogue of thousands of packs keeps its first 1,000, and the tiles get the three packs that
// their stacks draw, made once when the catalogue arrives, not again on every read.
TEST_F(MainMenuViewModelTest, PackTilesGetTheFirstPacksOnly) {
  std::string document = R"({"packs":[)";
  for (int i = 0; i < 5000; ++i) {
    if (i) document += ",";
    document += R"({"id":"p)" + std::to_string(i) + R"(","name":"Pack"})";
  }
  catalogue_ = QByteArray::fromStdString(document + "]}");
  QSignalSpy changed(&model(), &MainMenuViewModel::previewsChanged);
  run(model().loadPackPreview());
  EXPECT_EQ(model().packPreview().size(), std::size_t(kShownListLimit));
  ASSERT_FALSE(changed.isEmpty());
  const QVariantList tiles = model().property("packPreview").toList();
  ASSERT_EQ(tiles.size(), 3);
  // The third and last tile holds "p2", so the tiles keep the catalogue's order.
  EXPECT_EQ(tiles[2].toMap().value("id"), QStringLiteral("p2"));
  // Qt lists share their data between copies, so equal addresses mean that both reads returned one
  // stored list. A list rebuilt on each read would have its own memory while tiles is still alive.
  EXPECT_EQ(model().property("packPreview").toList().constData(), tiles.constData());
}

// The previews' pictures from the local image CDN, which draws art only for the cards of its own
// list: "p1" is there; "p2" is, but not under its new card image name "new2" (the name the
// card's pictures are asked by first); "p3" is not at all.
class MainMenuPreviewImagesTest : public MainMenuViewModelTest {
protected:
  MainMenuPreviewImagesTest() {
    players_.ship(R"({"config_version":2,"players":[
      {"id":"p1","date":1,"color":"gold","rating":80},
      {"id":"p2","date":2,"color":"gold","rating":81,"cardImage":"new2"},
      {"id":"p3","date":3,"color":"gold","rating":82}]})");
    // Set in the constructor, before a test can call model(), because makeModel() copies the
    // pointer into the environment.
    images_ = loader_.get();
  }
  ~MainMenuPreviewImagesTest() override {
    // The loader goes before the base fixture drops the model.
    if (model_) {
      EXPECT_TRUE(eventually([&] { return !model_->hasWorkInFlight(); }));
    }
    // The base destructor then finds no model and skips its own wait.
    model_.reset();
    processPostedEvents();
  }
  // Pictures are keyed by the item's id and not by its cardId, so the shown items are searched
  // first to get from one to the other. The my-cards list goes before the latest one. No value
  // means that the card is not shown or has no picture.
  std::optional<QByteArray> imageOf(const QString& cardId) {
    const QVariantMap images = model().property("imageData").toMap();
    for (const auto* list : {&model().myCardsPreview(), &model().latestPreview()}) {
      for (const MainMenuLatestItem& item : *list) {
        if (item.cardId == cardId && images.contains(item.id)) {
          return images.value(item.id).toByteArray();
        }
      }
    }
    return std::nullopt;
  }
  void settle() {
    ASSERT_TRUE(eventually([&] { return !model().hasWorkInFlight(); }));
  }

  CardArtCdn cdn_{tls_.ca.issue({QStringLiteral("localhost")}, {QStringLiteral("127.0.0.1")}),
                  R"({"config_version":1,"players":[
                    {"id":"p1","color":"gold","rating":80},
                    {"id":"p2","color":"gold","rating":81}]})"};
  ImageCache imageCache_{dir_.path() + QStringLiteral("/card-images")};
  AppBundle bundle_{dir_.path() + QStringLiteral("/bundle")};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  // The last member, so it is destroyed first, while the CDN, the image cache and the placeholders
  // that it uses still exist.
  std::unique_ptr<CardImageLoader> loader_ =
      std::make_unique<CardImageLoader>(CardImageLoader::Options{
          cdn_.baseUrl(), tls_.caPath, &settings_, &imageCache_, &placeholders_});
};

TEST_F(MainMenuPreviewImagesTest, ACardTheCdnLacksFallsBackToAnotherNameOrShowsNone) {
  // The my-cards tiles: the small card image, else the full one, else a face by any name.
  ownedCards_ = std::vector<CardCount>{{"p1", 3}, {"p2", 2}, {"p3", 1}};
  QSignalSpy changes(&model(), &MainMenuViewModel::imageDataChanged);
  run(model().loadMyCardsPreview());
  settle();
  // One signal for each picture that arrived. p3 has none under any name, and its failure sends no
  // signal.
  EXPECT_EQ(changes.count(), 2);
  EXPECT_EQ(imageOf("p1"), cdn_.picture(QStringLiteral("/players/p1_small.png")));
  // p2 goes by its card image name "new2", for which the CDN has no card picture, so the tile ends
  // with the face stored under "p2".
  EXPECT_EQ(imageOf("new2"), cdn_.picture(QStringLiteral("/playerfaces/p2.png")));
  EXPECT_EQ(imageOf("p3"), std::nullopt);

  // The restored tiles of the next menu: faces only, by the card's id or its other names.
  ownedCards_.reset();
  makeModel();
  QSignalSpy restored(&model(), &MainMenuViewModel::imageDataChanged);
  run(model().restoreMyCardsPreview());
  settle();
  ASSERT_EQ(model().myCardsPreview().size(), 3u);
  EXPECT_EQ(restored.count(), 2);
  // The restored tile shows the face, where the loaded tile showed the small card image for the
  // same card.
  EXPECT_EQ(imageOf("p1"), cdn_.picture(QStringLiteral("/playerfaces/p1.png")));
  EXPECT_EQ(imageOf("new2"), cdn_.picture(QStringLiteral("/playerfaces/p2.png")));
  EXPECT_EQ(imageOf("p3"), std::nullopt);
}

// The screen is handed the dashboard's status when it opens, so a pack can be opened without
// waiting for a fetch of its own. Its callbacks go back to the dashboard and on to the root view.
TEST_F(MainMenuViewModelTest, TheLightningScreenStartsFromTheDashboardsStatusAndCallsBackPastIt) {
  const std::int64_t now = clock_.now().toMSecsSinceEpoch();
  game::GetLightningRoundStatusResponse live =
      status(true, false, now, now - 1000, now + 600000, 0);
  live.add_packs()->mutable_pack()->set_pack_id("gold");
  model().applyLightningStatus(live);
  model().open(QStringLiteral("lightningRound"));
  LightningRoundViewModel* screen = model().lightningRoundViewModel();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->status());
  EXPECT_EQ(screen->status()->round_end_time_ms(), now + 600000);
  EXPECT_TRUE(screen->canOpenSelectedPack());

  // A save refreshes the root view's figures and the dashboard's own status.
  game::GetLightningRoundStatusResponse after = live;
  after.set_remaining_stock(36);
  // Scripted before the purchase, because the dashboard asks for the status again as soon as the
  // save succeeds. A stock of 36 tells the new status from the old 37.
  replyTo("GetLightningRoundStatus", after);
  game::OpenLightningPackResponse saved;
  saved.set_ok(true);
  replyTo("OpenLightningPack", saved);
  screen->buyLightningPack(true);
  ASSERT_TRUE(eventually([&] {
    return statsHooks() == 1 && model().lightningStatus()->remaining_stock() == 36 &&
           !screen->isOpening();
  }));
  // This purchase changed the figures but opened no cards, so the collection is not refreshed. The
  // opening further down returns a card and runs both hooks.
  EXPECT_EQ(collectionHooks(), 0);

  screen->close();  // the screen's back button
  EXPECT_FALSE(model().isPresented(QStringLiteral("lightningRound")));
  EXPECT_EQ(model().lightningRoundViewModel(), nullptr);
  processPostedEvents();

  // An opening still running when the menu goes (a sign-out) still reaches the root view.
  model().open(QStringLiteral("lightningRound"));
  game::OpenLightningPackResponse opened;
  opened.set_ok(true);
  opened.add_opened_cards("p1");
  replyTo("OpenLightningPack", opened);
  model().lightningRoundViewModel()->buyLightningPack(false);
  // Drops the model without the usual wait, on purpose: the call is still running. The hooks
  // belong to the fixture, so they can be reached after the model is gone, and the counts rise to
  // 2 and 1.
  model_.reset();
  ASSERT_TRUE(eventually([&] { return statsHooks() == 2 && collectionHooks() == 1; }));
}

// The team list follows the same rules as the other covers: its own close() and the dashboard's
// close() both leave the accessor null, and opening again gives a model.
TEST_F(MainMenuViewModelTest, MyTeamOpensTheTeamListWhoseBackClosesIt) {
  model().open(QStringLiteral("myTeam"));
  MyTeamListViewModel* list = model().myTeamViewModel();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(model().property("myTeamViewModel").value<QObject*>(), list);
  list->close();  // the list's back button
  EXPECT_FALSE(model().isPresented(QStringLiteral("myTeam")));
  EXPECT_EQ(model().myTeamViewModel(), nullptr);
  model().open(QStringLiteral("myTeam"));
  EXPECT_NE(model().myTeamViewModel(), nullptr);
  model().close(QStringLiteral("myTeam"));
  EXPECT_EQ(model().myTeamViewModel(), nullptr);
}

// Opening and closing send one signal each, also when the close comes from the hub itself. A
// second signal for one action would make the count differ.
TEST_F(MainMenuViewModelTest, GamesOpensTheHubWhoseBackClosesIt) {
  QSignalSpy presentation(&model(), &MainMenuViewModel::presentationChanged);
  model().open(QStringLiteral("games"));
  GamesViewModel* hub = model().gamesViewModel();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(model().property("gamesViewModel").value<QObject*>(), hub);
  EXPECT_EQ(presentation.count(), 1);
  hub->close();  // the hub's back button
  EXPECT_FALSE(model().isPresented(QStringLiteral("games")));
  EXPECT_EQ(model().gamesViewModel(), nullptr);
  EXPECT_EQ(presentation.count(), 2);
  model().open(QStringLiteral("games"));
  // A hub that was kept from the first presentation could already have its cards visible and would
  // skip the entrance.
  EXPECT_FALSE(model().gamesViewModel()->cardsVisible()) << "a new hub, a new entrance";
  model().close(QStringLiteral("games"));
  EXPECT_EQ(model().gamesViewModel(), nullptr);
}

TEST_F(MainMenuViewModelTest, MarketplaceOpensTheScreenWhoseBackClosesIt) {
  QSignalSpy presentation(&model(), &MainMenuViewModel::presentationChanged);
  model().open(QStringLiteral("marketplace"));
  MarketplaceViewModel* market = model().marketplaceViewModel();
  ASSERT_NE(market, nullptr);
  EXPECT_EQ(model().property("marketplaceViewModel").value<QObject*>(), market);
  EXPECT_EQ(presentation.count(), 1);
  // Closing from the screen takes the same path as the other covers, so the flag, the accessor and
  // the second signal are checked together.
  market->close();  // the screen's back button
  EXPECT_FALSE(model().isPresented(QStringLiteral("marketplace")));
  EXPECT_EQ(model().marketplaceViewModel(), nullptr);
  EXPECT_EQ(presentation.count(), 2);
}

}  // namespace
}  // namespace ostrel::testing
