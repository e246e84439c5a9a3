/*
 * Checks the lightning round's time, title and stock rules as plain functions, then the view model
 * that polls, opens a pack, plays the reveal and shows the results. A test scripts the server's
 * replies, builds a model through makeModel, acts on it and waits for the flow to settle. Two
 * kinds of time run side by side: the virtual clock moves by explicit advances and drives ticks,
 * polling and the reveal, while replies over loopback arrive in real time through the event loop.
 * The last fixture swaps the scripted replies for a simulated game world.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <limits>
#include <memory>

#include "messages/games.pb.h"
#include "net/CallDeadline.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientFixture.h"
#include "net/GameClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/SignedInAccount.h"
#include "packs/LightningRoundKeys.h"
#include "packs/LightningRoundRules.h"
#include "packs/LightningRoundViewModel.h"
#include "platform/ScenePhase.h"
#include "players/NewCardCache.h"
#include "players/PlayersTestEnvironment.h"
#include "support/AppAccount.h"
#include "support/WindowWaits.h"
#include "testing/standalone/GameWorld.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// Both are milliseconds. The window is 1,000,000 ms, or 1,000 s, which gives the "16m 40s" of the
// cases below: 16 x 60 + 40.
constexpr std::int64_t kStart = 1'000'000;
constexpr std::int64_t kEnd = 2'000'000;
// A balance that pays any offer: these cases are about the round, not the coins.
constexpr std::int64_t kRich = 1'000'000'000;

// Builds a reply with stock left and not sold out, so a case changes just the field it is about. A
// serverMs of 0 leaves the caller's nowMs in charge, because the later of the two times counts.
// Prices rise with the index, 1,250 for pack_0 and 2,500 for pack_1, so a title tells which offer
// is selected.
game::GetLightningRoundStatusResponse round(bool active, std::int64_t serverMs,
                                            std::int64_t startMs = kStart,
                                            std::int64_t endMs = kEnd, std::int64_t nextMs = 0,
                                            int offers = 2) {
  game::GetLightningRoundStatusResponse reply;
  reply.set_active(active);
  reply.set_server_time_ms(serverMs);
  reply.set_round_id(77);
  reply.set_round_start_time_ms(startMs);
  reply.set_round_end_time_ms(endMs);
  reply.set_next_round_time_ms(nextMs);
  reply.set_total_stock(50);
  reply.set_remaining_stock(12);
  for (int i = 0; i < offers; ++i) {
    game::PackSnapshot* pack = reply.add_packs()->mutable_pack();
    pack->set_pack_id("pack_" + std::to_string(i));
    pack->set_price(1250 * (i + 1));
    pack->set_count(3);
  }
  return reply;
}

// A round is live from its start up to, but not including, its end, and needs the active flag as
// well: kEnd - 1 is live, kEnd is not. Leftover milliseconds are cut, so that last live
// millisecond already reads "00m 00s". The line counts to the end while live and to the next round
// otherwise, stopping at zero once that time has passed.
TEST(LightningRoundRulesTest, LiveBoundsStatusLineAndActions) {
  struct Case {
    const char* name;
    std::optional<game::GetLightningRoundStatusResponse> status;
    std::int64_t nowMs;
    bool live;
    bool canOpen;
    QString line;
  };
  auto soldOut = round(true, 0);
  soldOut.set_sold_out(true);
  auto noStock = round(true, 0);
  noStock.set_remaining_stock(0);
  auto negativeStock = round(true, 0);
  negativeStock.set_remaining_stock(-4);
  // In the server time row the device says 0 and the reply says kStart + 500. The later one is
  // used: 2,000,000 - 1,000,500 = 999,500 ms, cut to 999 s, which is 16m 39s.
  const Case cases[] = {
      {"no status", std::nullopt, kStart, false, false, "Loading..."},
      {"at the start", round(true, 0), kStart, true, true, "Ends in 16m 40s"},
      {"just before the end", round(true, 0), kEnd - 1, true, true, "Ends in 00m 00s"},
      {"at the end", round(true, 0, kStart, kEnd, kEnd + 61'000), kEnd, false, false,
       "Starts in 01m 01s"},
      {"before the start", round(true, 0, kStart, kEnd, kStart), kStart - 1, false, false,
       "Starts in 00m 00s"},
      {"inactive inside the window", round(false, 0, kStart, kEnd, kStart + 3'600'000), kStart,
       false, false, "Starts in 01h 00m"},
      {"next round already past", round(false, 0, 0, 0, 5), kStart, false, false,
       "Starts in 00m 00s"},
      {"an hour left", round(true, 0, kStart, kStart + 3'600'000), kStart, true, true,
       "Ends in 01h 00m"},
      {"a millisecond under the hour", round(true, 0, kStart, kStart + 3'599'999), kStart, true,
       true, "Ends in 59m 59s"},
      {"server time makes it live", round(true, kStart + 500), 0, true, true, "Ends in 16m 39s"},
      {"sold out while live", soldOut, kStart, true, false, "Ends in 16m 40s"},
      {"no stock while live", noStock, kStart, true, false, "Ends in 16m 40s"},
      {"negative stock while live", negativeStock, kStart, true, false, "Ends in 16m 40s"},
      {"no offers while live", round(true, 0, kStart, kEnd, 0, 0), kStart, true, false,
       "Ends in 16m 40s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isLightningRoundLive(c.status, c.nowMs), c.live);
    EXPECT_EQ(canOpenLightningOffer(c.status, c.nowMs, 0, false, kRich), c.canOpen);
    // The flag alone refuses, even in the rows where everything else allows an opening.
    EXPECT_FALSE(canOpenLightningOffer(c.status, c.nowMs, 0, true, kRich));
    EXPECT_EQ(lightningRoundStatusLine(c.status, c.nowMs), c.line);
  }
  // The selection must name an offer.
  EXPECT_FALSE(canOpenLightningOffer(round(true, 0), kStart, 2, false, kRich));
  // With two offers the indexes 0 and 1 exist, so 2 above is one past the end and -1 is one before
  // the start.
  EXPECT_FALSE(canOpenLightningOffer(round(true, 0), kStart, -1, false, kRich));
}

// The save title shows twice the price, 1,250 giving "SAVE 2,500", and drops the amount when there
// is none to show. Zero and a missing pack both read as free, while a negative price gives a dash.
TEST(LightningRoundRulesTest, ButtonTitlesStockBarAndOffersWithoutAPack) {
  game::PackSnapshot priced;
  priced.set_price(1250);
  game::PackSnapshot free;
  free.set_price(0);
  game::PackSnapshot unpriced;
  unpriced.set_price(-5);
  EXPECT_EQ(lightningOpenTitle(priced, false), "OPEN 1,250");
  EXPECT_EQ(lightningSaveTitle(priced), "SAVE 2,500");
  EXPECT_EQ(lightningOpenTitle(priced, true), "OPENING...");
  EXPECT_EQ(lightningOpenTitle(free, false), "OPEN FREE");
  EXPECT_EQ(lightningSaveTitle(free), "SAVE");
  EXPECT_EQ(lightningOpenTitle(unpriced, false), "OPEN -") << "no price, never free";
  EXPECT_EQ(lightningSaveTitle(unpriced), "SAVE");
  EXPECT_EQ(lightningOpenTitle(std::nullopt, false), "OPEN FREE");
  EXPECT_EQ(lightningSaveTitle(std::nullopt), "SAVE");
  // Twice the largest price is held at the largest coin amount.
  game::PackSnapshot huge;
  // Doubling this value in signed 32-bit arithmetic would overflow, so the doubling has to happen
  // in a wider type, or be checked, before the cap applies.
  huge.set_price(std::numeric_limits<qint32>::max());
  EXPECT_EQ(lightningOpenTitle(huge, false), "OPEN 2,147,483,647");
  EXPECT_EQ(lightningSaveTitle(huge), "SAVE 2,147,483,647");
  // German groups digits with dots, so a formatter that followed the default locale would give
  // "1.234.567" and fail here. The default belongs to the whole process, so it is put back to C
  // for the code that runs next.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(formatCoinsGrouped(1234567), "1,234,567");
  QLocale::setDefault(QLocale::c());

  // An offer without a pack is the default snapshot: an empty id at no price.
  game::GetLightningRoundStatusResponse bare = round(true, 0, kStart, kEnd, 0, 0);
  bare.add_packs();
  const auto snapshot = lightningOfferSnapshot(bare, 0);
  ASSERT_TRUE(snapshot);
  EXPECT_TRUE(snapshot->pack_id().empty());
  EXPECT_EQ(snapshot->price(), 0);

  struct Case {
    int total;
    int remaining;
    double fraction;
    QString text;
  };
  // The total is raised to at least 1, which keeps the division defined, and the remaining count
  // is held between 0 and that total. So 12 of 50 gives 0.24, 40 of 10 becomes 10 of 10, and 1 of
  // -2 becomes 1 of 1.
  const Case cases[] = {
      {50, 12, 0.24, "12 / 50 remaining"},
      {0, 0, 0, "0 / 1 remaining"},
      {50, -3, 0, "0 / 50 remaining"},
      {10, 40, 1, "10 / 10 remaining"},  // no more left than the round had
      {-2, 1, 1, "1 / 1 remaining"},
      {2147483647, 2147483647, 1, "2.1B / 2.1B remaining"},  // shortened whole for the panel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    game::GetLightningRoundStatusResponse status;
    status.set_total_stock(c.total);
    status.set_remaining_stock(c.remaining);
    EXPECT_DOUBLE_EQ(lightningStockFraction(status), c.fraction);
    EXPECT_EQ(lightningStockText(status), c.text);
  }
}

// The screen's model over a scripted game server on loopback, a scripted player list, its own
// owned-card file, the virtual clock and a scene phase.
class LightningRoundViewModelTest : public GameClientFixture {
protected:
  // The account id is made of the test's name, so each test signs in as its own user. SubmitEvent
  // is answered here for all tests because an opening can report itself even where the test is
  // about something else.
  LightningRoundViewModelTest() {
    signIn();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    SignedInAccount::signIn(players_.settings, QString("u_") + test->name());
    shipPlayers({"p1", "p2", "p3", "p4"});
    answer("/games.GamesService/SubmitEvent", games::SubmitEventResponse{});
    games_ = makeGamesClient(configuration(), service(), center_);
  }
  ~LightningRoundViewModelTest() override {
    // Stops the loops first, then waits for a running refresh or opening, since both use clients
    // and callbacks that belong to this fixture. model_ can already be empty here: some tests drop
    // it themselves.
    if (model_) {
      model_->disappear();
      EXPECT_TRUE(eventually([&] { return !model_->isRefreshing() && !model_->isOpening(); }));
    }
    // The model goes before the games client it points to, and events still queued at that moment
    // run in between, while the client exists.
    model_.reset();
    processPostedEvents();
    games_.reset();
  }

  // Hands the model plain pointers to the clients, the database, the clock and the phase, so
  // these, including a client passed in, must outlive it. Each call replaces model_, which
  // destroys the previous model and leaves earlier references dangling; the loops over cases below
  // therefore take a new reference each time. Without an initial status the model starts at
  // "Loading...".
  LightningRoundViewModel& makeModel(
      std::optional<game::GetLightningRoundStatusResponse> initial = std::nullopt,
      GRPCLoginService* client = nullptr) {
    LightningRoundViewModel::Environment environment;
    environment.gameClient = client ? client : &service();
    environment.gamesClient = games_.get();
    environment.players = players_.database.get();
    environment.clock = &clock_;
    environment.scenePhase = &scene_;
    environment.newCardCache.emplace(ownedCards());
    environment.addOpenedCards = [this](QStringList ids, const PlayerLookup& lookup) {
      // Ids pile up over the openings of a test. The lookup is a borrowed reference, so just its
      // size is kept, enough to tell that a player list came along.
      addedToCollection_.append(ids);
      addedLookupKeys_ = lookup.size();
    };
    environment.cinematic.settings = &players_.settings;
    environment.cinematic.loadRarityImage = [](QString) -> QCoro::Task<QByteArray> {
      // The co_return after the throw is never reached, but it is what makes this lambda a
      // coroutine. The error is then held in the task and surfaces when the task is awaited;
      // without it the throw would leave the call itself.
      throw AppError(QStringLiteral("Images"), 1, QStringLiteral("no rarity art here"));
      co_return QByteArray();
    };
    environment.cinematic.shouldReduceEffects = [this] { return reduceEffects_; };
    LightningRoundViewModel::Inputs inputs;
    inputs.initialStatus = std::move(initial);
    // 5,000 coins cover either offer of the default round, 1,250 or 2,500, so money does not stand
    // in the way of an opening. The fifth offer of a longer round, at 6,250, is beyond it.
    inputs.coins = 5000;
    inputs.onClose = [this] { ++closes_; };
    inputs.onCollectionNeedsRefresh = [this] { ++collectionRefreshes_; };
    inputs.onStatsNeedsRefresh = [this] { ++statsRefreshes_; };
    model_ = std::make_unique<LightningRoundViewModel>(std::move(environment), std::move(inputs));
    return *model_;
  }
  NewCardCache ownedCards() { return NewCardCache(players_.settings, *players_.sealingKey); }

  // Bounded by the window guard: a window's first frame may compile shaders for many seconds.
  static bool eventually(const std::function<bool()>& done) {
    // Runs the event loop in real time until the condition holds; the virtual clock does not move
    // meanwhile. A timeout returns false instead of failing, so the caller has to assert on the
    // result. The extra pass over posted events lets work queued by the last change finish before
    // the caller looks.
    const bool reached = QTest::qWaitFor(done, int(windowHangGuard.count()));
    processPostedEvents();
    return reached;
  }
  std::size_t statusCalls() const { return received("GetLightningRoundStatus").size(); }
  // The games events the server received: (type, amount).
  std::vector<std::pair<std::string, int>> events() const {
    std::vector<std::pair<std::string, int>> sent;
    for (const auto& call : tls_.server.received("/games.GamesService/SubmitEvent")) {
      const auto request = decodeWireBytes<games::SubmitEventRequest>(call.request);
      sent.emplace_back(request.event().type(), request.event().amount());
    }
    return sent;
  }
  std::size_t openCalls() const { return received("OpenLightningPack").size(); }
  // The polling loop's sleeps asked for so far (the tick sleeps 1 s).
  std::size_t pollSleeps() const {
    // The clock keeps its list of requested sleeps for the whole test, so this count grows and
    // never falls. Callers compare it with an earlier value to learn that the loop has gone back
    // to sleep.
    return std::count_if(clock_.requestedSleeps().begin(), clock_.requestedSleeps().end(),
                         [](std::chrono::nanoseconds d) { return d == 5s || d == 10s; });
  }
  std::int64_t nowMs() const { return clock_.now().toMSecsSinceEpoch(); }
  // A live round around the virtual clock's now.
  game::GetLightningRoundStatusResponse liveRound(int offers = 2) {
    // The times are fixed when this is called. A reply scripted before an advance keeps its old
    // bounds, so a test may move the clock by up to 600 s before the round ends under it. The
    // server time equals the device's, which lets the countdown follow the device from the first
    // tick.
    return round(true, nowMs(), nowMs() - 60'000, nowMs() + 600'000, nowMs() + 3'600'000, offers);
  }
  void shipPlayers(const std::vector<std::string>& ids) {
    // The JSON is joined by hand without escaping, so ids must be free of quotes and backslashes.
    // Each player is rated 80 in the list, which differs from most ratings the tests script into
    // an opening and so shows where a displayed rating came from.
    std::string document = R"({"config_version":2,"players":[)";
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (i) document += ",";
      document += R"({"id":")" + ids[i] + R"(","date":1,"name":"Player )" + ids[i] +
                  R"(","color":"gold","rating":80})";
    }
    document += "]}";
    players_.ship(QByteArray::fromStdString(document));
  }
  void replyOpened(const std::vector<std::string>& ids, const std::vector<int>& ratings) {
    // Ids and ratings belong together by position, but the lists may differ in length: one case
    // sends three ids and two ratings to see what the third card gets.
    game::OpenLightningPackResponse reply;
    reply.set_ok(true);
    for (const std::string& id : ids) reply.add_opened_cards(id);
    for (int rating : ratings) reply.add_opened_card_ratings(rating);
    replyTo("OpenLightningPack", reply);
  }
  // Taps a button and waits for the flow and its status refresh to end.
  void tapAndWait(LightningRoundViewModel& model, bool save) {
    // The two checks right after the tap run without the event loop, so the opening flag must be
    // set before buyLightningPack returns; that is what refuses a second tap. A failed ASSERT
    // leaves this helper, not the test that called it.
    ASSERT_TRUE(model.canOpenSelectedPack());
    model.buyLightningPack(save);
    EXPECT_TRUE(model.isOpening());
    EXPECT_FALSE(model.canOpenSelectedPack());
    ASSERT_TRUE(eventually([&] { return !model.isOpening(); }));
  }

  ManualScenePhase scene_;
  PlayersTestEnvironment players_;
  std::unique_ptr<GamesGRPCService> games_;
  // Borrows from the members above and from the base fixture, and its callbacks write to the
  // members below. Those would be destroyed first in the usual reverse order, which is why the
  // destructor resets it by hand.
  std::unique_ptr<LightningRoundViewModel> model_;
  // This and the other counters run on through a test. Loops over several cases either set them
  // back to zero or compare them with a running total.
  int closes_ = 0;
  bool reduceEffects_ = false;
  int collectionRefreshes_ = 0;
  QStringList addedToCollection_;
  std::size_t addedLookupKeys_ = 0;
  int statsRefreshes_ = 0;
};

// The loop sends one request at once, then picks each sleep by the phase at that moment: in front,
// 5 s followed by a request; otherwise 10 s with none. A change of phase therefore takes effect at
// the next sleep. Going to the background mid-sleep still brings call 4, and coming back mid-sleep
// brings nothing until the 10 s are over and another 5 s have passed, which is call 5.
TEST_F(LightningRoundViewModelTest, PollsAtOnceThenEveryFiveSecondsOnlyWhileActive) {
  replyTo("GetLightningRoundStatus", liveRound());
  LightningRoundViewModel& model = makeModel(liveRound());
  model.appear();
  // Handed a status: only the polling loop's own first request.
  ASSERT_TRUE(eventually([&] { return pollSleeps() == 1 && !model.isRefreshing(); }));
  EXPECT_EQ(statusCalls(), 1u);

  struct Step {
    const char* name;
    ScenePhase phase;
    std::chrono::seconds advance;
    std::size_t calls;
  };
  const Step steps[] = {
      {"active: 5 s later", ScenePhase::Active, 5s, 2},
      {"active again", ScenePhase::Active, 5s, 3},
      {"background during the sleep: one last request", ScenePhase::Background, 5s, 4},
      {"background: 10 s rounds without a request", ScenePhase::Background, 10s, 4},
      {"inactive: the same", ScenePhase::Inactive, 10s, 4},
      {"back in front: the 10 s round ends first", ScenePhase::Active, 10s, 4},
      {"then every 5 s", ScenePhase::Active, 5s, 5},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Counted before the advance, so that the wait below ends when the loop has asked for its next
    // sleep. Advancing again before that would move the clock with no sleeper on it, and the steps
    // would drift apart.
    const std::size_t sleeps = pollSleeps();
    scene_.setPhase(step.phase);
    advance(step.advance);
    EXPECT_TRUE(eventually([&] { return pollSleeps() == sleeps + 1 && !model.isRefreshing(); }));
    EXPECT_EQ(statusCalls(), step.calls);
  }

  // Hidden: no request and no tick.
  model.disappear();
  EXPECT_FALSE(model.isPolling());
  const std::int64_t shownNow = model.displayNowMs();
  // 30 s is longer than any pause of the polling loop or the tick, so a loop that survived
  // disappear would wake here and change the request count or the shown time.
  advance(30s);
  processPostedEvents();
  EXPECT_EQ(statusCalls(), 5u);
  EXPECT_EQ(model.displayNowMs(), shownNow);
}

// With no status the screen cannot offer an opening, whatever the coins. The round's end is set 65
// s ahead, hence "01m 05s", and one tick later "01m 04s". That tick comes from the virtual clock
// alone: the next poll is due after 5 s.
TEST_F(LightningRoundViewModelTest, WithoutAStatusItLoadsOnAppearAndTheCountdownTicks) {
  auto reply = liveRound();
  reply.set_round_end_time_ms(nowMs() + 65'000);
  replyTo("GetLightningRoundStatus", reply);
  LightningRoundViewModel& model = makeModel();
  EXPECT_EQ(model.roundStatusLine(), "Loading...");
  EXPECT_FALSE(model.canOpenSelectedPack());
  QSignalSpy changes(&model, &LightningRoundViewModel::roundChanged);
  model.appear();
  ASSERT_TRUE(eventually([&] { return model.hasStatus(); }));
  EXPECT_EQ(statusCalls(), 1u);  // the appearance's and the loop's requests are one
  EXPECT_EQ(model.roundStatusLine(), "Ends in 01m 05s");
  EXPECT_TRUE(model.canOpenSelectedPack());
  EXPECT_EQ(model.openTitle(), "OPEN 1,250");
  EXPECT_EQ(model.saveTitle(), "SAVE 2,500");

  // Taken after the load, so the comparison below counts just the signals of the tick. Without a
  // signal the text would be right when asked for, but a bound view would not redraw.
  const qsizetype before = changes.size();
  advance(1s);
  ASSERT_TRUE(eventually([&] { return model.roundStatusLine() == "Ends in 01m 04s"; }));
  EXPECT_GT(changes.size(), before);
}

// Take the device's time as 0: the server says 30 s and the round ends at 90 s, so the line reads
// one minute. While the device is behind the server's last word, its own ticks change nothing on
// that line.
TEST_F(LightningRoundViewModelTest, ADeviceBehindTheServerShowsTheServersTimeUntilItPassesIt) {
  // The server's clock runs 30 s ahead of the device.
  auto reply = liveRound();
  reply.set_server_time_ms(nowMs() + 30'000);
  reply.set_round_end_time_ms(nowMs() + 90'000);
  replyTo("GetLightningRoundStatus", reply);
  LightningRoundViewModel& model = makeModel(reply);
  EXPECT_EQ(model.roundStatusLine(), "Ends in 01m 00s");
  model.appear();
  ASSERT_TRUE(eventually([&] { return statusCalls() == 1 && !model.isRefreshing(); }));
  // Ticks set the device time, but the server's time of the last reply still counts.
  for (int second = 1; second <= 4; ++second) {
    advance(1s);
    processPostedEvents();
    EXPECT_EQ(model.roundStatusLine(), "Ends in 01m 00s") << second;
  }
  // This value is the device's own time and does tick on; the server's lead enters when the status
  // line is worked out.
  EXPECT_EQ(model.displayNowMs(), nowMs());

  // The next reply moves it on by the time that passed.
  auto later = reply;
  // The device stands at 4 s, so this says 35 s. The advance below makes it 5 s, which wakes the
  // poll, and 90 - 35 leaves the 55 s expected.
  later.set_server_time_ms(nowMs() + 30'000 + 1'000);
  replyTo("GetLightningRoundStatus", later);
  advance(1s);
  ASSERT_TRUE(eventually([&] { return statusCalls() == 2 && !model.isRefreshing(); }));
  EXPECT_EQ(model.roundStatusLine(), "Ends in 00m 55s");
}

// A selection is an index into the offers, so it has to be checked again whenever the list
// changes: index 4 of five offers names nothing in a list of three and falls back to 0. An index
// that is out of range when set is ignored and the old one stays.
TEST_F(LightningRoundViewModelTest, FewerOffersResetTheSelectionAndFailuresKeepTheStatus) {
  LightningRoundViewModel& model = makeModel(liveRound(5));
  QSignalSpy offers(&model, &LightningRoundViewModel::offersChanged);
  QSignalSpy round(&model, &LightningRoundViewModel::roundChanged);
  model.setSelectedPackIndex(4);
  EXPECT_EQ(model.selectedPackIndex(), 4);
  EXPECT_EQ(model.openTitle(), "OPEN 6,250");
  model.setSelectedPackIndex(9);  // no such page
  EXPECT_EQ(model.selectedPackIndex(), 4);

  model.applyRoundStatus(liveRound(3));
  EXPECT_EQ(model.selectedPackIndex(), 0);
  EXPECT_EQ(model.openTitle(), "OPEN 1,250");
  EXPECT_EQ(model.offers().size(), 3);
  EXPECT_EQ(offers.size(), 1);
  EXPECT_GE(round.size(), 2);

  // The failed request must leave the last good status in place, so the three offers are still
  // there next to the error text.
  failWith("GetLightningRoundStatus", grpc::StatusCode::UNAVAILABLE, "down");
  awaitTask(model.refreshRoundStatus());
  EXPECT_EQ(model.errorMessage(), QString(GameText::unavailable));
  EXPECT_EQ(model.offers().size(), 3);
  // A later success does not clear the failure text; the next tap does.
  replyTo("GetLightningRoundStatus", liveRound(3));
  // Overlapping refreshes are merged into one request, so the failed one has to be over before the
  // next can fetch the new reply.
  ASSERT_TRUE(eventually([&] { return !model.isRefreshing(); }));
  awaitTask(model.refreshRoundStatus());
  EXPECT_EQ(model.errorMessage(), QString(GameText::unavailable));
  // An accepted opening with no cards is enough here: the tap itself clears the old text, and
  // success puts no new one in its place.
  replyOpened({}, {});
  tapAndWait(model, false);
  EXPECT_FALSE(model.errorMessage());
}

TEST_F(LightningRoundViewModelTest, SoldOutDisablesBothActions) {
  auto reply = liveRound();
  reply.set_sold_out(true);
  LightningRoundViewModel& model = makeModel(reply);
  EXPECT_TRUE(model.isRoundLive());
  EXPECT_FALSE(model.canOpenSelectedPack());
  // Called directly, past the disabled buttons, to show that the method checks for itself. Queued
  // events then get their turn, so a request started late would still be counted.
  model.buyLightningPack(false);
  model.buyLightningPack(true);
  processPostedEvents();
  EXPECT_FALSE(model.isOpening());
  EXPECT_EQ(openCalls(), 0u);
}

// The visible items named `name` under `from`, in the order of the visual tree.
void collectNamed(QQuickItem* from, const QString& name, std::vector<QQuickItem*>& found) {
  // In Qt Quick an item counts as visible only if its parents are too, so nothing under a hidden
  // item could match and the walk can stop there.
  if (!from || !from->isVisible()) return;
  if (from->objectName() == name) found.push_back(from);
  for (QQuickItem* child : from->childItems()) collectNamed(child, name, found);
}

// The screen as a player meets it: the opening's cover plays the reveal; taps before its prompt
// do nothing, its CONTINUE leads to the results. With effects reduced the finished card and the
// prompt are there at once.
TEST_F(LightningRoundViewModelTest, TheCoverPlaysTheRevealThenTheResultsInAWindow) {
  // The flag is read through a callback when the model asks for it, so it has to be set before the
  // tap that builds the reveal.
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced effects" : "effects");
    reduceEffects_ = reduced;
    replyTo("GetLightningRoundStatus", liveRound());
    replyOpened({"p1", "p2"}, {84, 91});
    LightningRoundViewModel& model = makeModel(liveRound());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // The view is wrapped so that WindowMetrics gets its window through a Binding. Window.window
    // is empty until the item is put into a window further down, and the Binding passes the value
    // on when it changes.
    component.setData(
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Packs\n"
        "Item {\n  id: root\n  property QtObject screen\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  LightningRoundView { anchors.fill: parent; model: root.screen }\n}\n",
        QUrl(QStringLiteral("inline:/lightning.qml")));
    ASSERT_TRUE(waitUntil([&] { return !component.isLoading(); }));
    ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
    // The model is given at creation, so the view's bindings do not first run against an empty
    // screen property.
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{QStringLiteral("screen"), QVariant::fromValue<QObject*>(&model)}}));
    ASSERT_TRUE(object) << qPrintable(component.errorString());
    QQuickWindow window;
    window.resize(390, 844);
    auto* item = qobject_cast<QQuickItem*>(object.get());
    // This sets the visual parent alone. The unique_ptr still owns the item and has to release it.
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(390, 844));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, int(windowHangGuard.count())));
    // Searches afresh on each call, because the cover and its button come and go with the reveal;
    // a stored pointer could outlive its item.
    auto find = [&](const char* name) {
      std::vector<QQuickItem*> found;
      collectNamed(window.contentItem(), QString::fromLatin1(name), found);
      return found.empty() ? nullptr : found.front();
    };
    auto tap = [&](QQuickItem* target) {
      // The reveal's effects move on every frame, so the window is never done polishing; the
      // targets themselves stand still.
      ASSERT_TRUE(target);
      processPostedEvents();
      const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
      QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
      processPostedEvents();
    };

    tapAndWait(model, false);
    ASSERT_TRUE(waitForTrueProperty(&model, "showCinematic"));
    PackOpeningCinematicViewModel* reveal = model.cinematicViewModel();
    ASSERT_TRUE(reveal);
    ASSERT_TRUE(waitUntil([&] { return find("revealTapArea") != nullptr; }));
    EXPECT_EQ(reveal->showContinue(), reduced);
    EXPECT_EQ(reveal->effectsAllowed(), !reduced);
    if (!reduced) {
      EXPECT_TRUE(reveal->showClubIntro());
      tap(find("revealTapArea"));
      EXPECT_TRUE(model.showCinematic());
      // The tap above left the reveal where it was, so time has to bring the prompt. The virtual
      // clock covers it in one jump instead of a real wait.
      clock_.advance(2700ms);
      processPostedEvents();
      ASSERT_TRUE(waitForTrueProperty(reveal, "showContinue"));
    }
    EXPECT_TRUE(reveal->showRating());
    ASSERT_TRUE(waitUntil([&] { return find("continueButton") != nullptr; }));
    tap(find("continueButton"));
    EXPECT_FALSE(model.showCinematic());
    EXPECT_TRUE(model.showResults());
    // The view goes first because its bindings read the model, then the events it left behind run,
    // and the model goes last. The next pass starts with neither.
    object.reset();
    processPostedEvents();
    model_.reset();
  }
}

// p3 is owned beforehand, so it is the one card not marked new. p2 and p4 tie at 91: the reveal
// takes the first in pack order, p2, while the results screen picks by id, p4. The two screens can
// therefore show different cards for the same pack.
TEST_F(LightningRoundViewModelTest, TheRevealShowsTheEarliestBestCardThenTheResults) {
  {
    // Written before the opening, since newness is judged against the owned cards as they were;
    // afterwards the file holds all four and every card would look owned.
    QSet<QString> owned{"p3"};
    awaitTask(ownedCards().save(owned));
  }
  replyTo("GetLightningRoundStatus", liveRound());
  replyOpened({"p1", "p2", "p3", "p4"}, {84, 91, 88, 91});
  LightningRoundViewModel& model = makeModel(liveRound());
  QSignalSpy presentation(&model, &LightningRoundViewModel::presentationChanged);
  model.setSelectedPackIndex(1);
  tapAndWait(model, false);

  const auto request = lastRequest<game::OpenLightningPackRequest>("OpenLightningPack");
  EXPECT_EQ(request.round_id(), 77);
  EXPECT_EQ(request.pack_id(), "pack_1");
  EXPECT_FALSE(request.save_for_later());
  ASSERT_EQ(model.openedCards().size(), 4u);
  const std::vector<std::int64_t> ratings = {84, 91, 88, 91};
  const std::vector<bool> fresh = {true, true, false, true};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(model.openedCards()[i].rating, ratings[i]);
    EXPECT_EQ(model.openedCards()[i].isNew, fresh[i]) << i;
    EXPECT_TRUE(model.openedCards()[i].item);
  }
  ASSERT_TRUE(model.cinematicItem());
  EXPECT_EQ(model.cinematicItem()->id, "p2");
  EXPECT_EQ(model.cinematicRating(), 91);
  EXPECT_TRUE(model.showCinematic());
  EXPECT_FALSE(model.showResults());
  EXPECT_GE(presentation.size(), 1);
  EXPECT_EQ(collectionRefreshes_, 1);
  EXPECT_EQ(statsRefreshes_, 1);
  EXPECT_EQ(statusCalls(), 1u);  // the refresh after the opening
  // Counted on the packs board like every other opening: once, with its cards.
  ASSERT_TRUE(eventually([&] { return !events().empty(); }));
  EXPECT_EQ(events(), (std::vector<std::pair<std::string, int>>{{"pack_open", 4}}));
  // The owned-card file now holds every pulled card.
  EXPECT_EQ(valueOf(ownedCards().load()), (QSet<QString>{"p1", "p2", "p3", "p4"}));

  // The reveal plays the best card on the screen's clock; its continue moves on to the results,
  // once however often it is tapped.
  PackOpeningCinematicViewModel* cinematic = model.cinematicViewModel();
  ASSERT_TRUE(cinematic);
  EXPECT_EQ(model.resultsViewModel(), nullptr);
  // Reads the property as QML would, through the meta-object system, to check that the same object
  // is exposed there.
  EXPECT_EQ(model.property("cinematicViewModel").value<QObject*>(), cinematic);
  EXPECT_EQ(cinematic->ratingText(), "91");
  EXPECT_EQ(cinematic->name(), model.cinematicItem()->name);
  cinematic->appear();
  cinematic->tapScreen();
  EXPECT_TRUE(model.showCinematic());
  clock_.advance(2700ms);
  processPostedEvents();
  ASSERT_TRUE(cinematic->showContinue());
  cinematic->tapScreen();
  // Goes through the same pointer after the tap above has already moved on, so the reveal's object
  // must survive its own continue for the rest of this turn.
  cinematic->pressContinue();
  EXPECT_FALSE(model.showCinematic());
  EXPECT_TRUE(model.showResults());
  // The results screen shows the four cards; its hero breaks the tie of the two new 91s by the
  // higher id, where the reveal took the earlier card.
  PackResultsViewModel* results = model.resultsViewModel();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(model.property("resultsViewModel").value<QObject*>(), results);
  EXPECT_EQ(results->displayCards().size(), 4u);
  EXPECT_EQ(results->bestPull()->id, QStringLiteral("p4"));
  // Closing the results drops their view model, so the pointer is not to be used after this. The
  // opened cards stay with the screen's model.
  results->close();
  EXPECT_FALSE(model.showResults());
  EXPECT_EQ(model.resultsViewModel(), nullptr);
  EXPECT_EQ(model.openedCards().size(), 4u);
}

// The reveal needs a card it can look up. In the second case x9 is best at 95 but not in the
// player list, so the rating is known while the item is missing, and p1 is not put forward in its
// place. p2 came without a rating and shows 0, not the 80 of the player list.
TEST_F(LightningRoundViewModelTest, UnknownBestCardsAndEmptyPacksGoStraightToTheResults) {
  struct Case {
    const char* name;
    std::vector<std::string> ids;
    std::vector<int> ratings;
    std::optional<std::int64_t> rating;
    std::vector<std::int64_t> shownRatings;
  };
  const Case cases[] = {
      {"no cards", {}, {}, std::nullopt, {}},
      {"the best card is not in the list", {"p1", "x9", "p2"}, {80, 95}, 95, {80, 95, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replyTo("GetLightningRoundStatus", liveRound());
    replyOpened(c.ids, c.ratings);
    LightningRoundViewModel& model = makeModel(liveRound());
    tapAndWait(model, false);
    EXPECT_FALSE(model.showCinematic());
    EXPECT_TRUE(model.showResults());
    EXPECT_FALSE(model.cinematicItem());
    EXPECT_EQ(model.cinematicRating(), c.rating);
    // The -1 stands in for an absent rating, which keeps it apart from the real 0 expected for p2.
    std::vector<std::int64_t> shown;
    for (const PackCardDisplay& card : model.openedCards())
      shown.push_back(card.rating.value_or(-1));
    EXPECT_EQ(shown, c.shownRatings);
    ASSERT_NE(model.resultsViewModel(), nullptr);
    EXPECT_EQ(model.resultsViewModel()->displayCards().size(), c.shownRatings.size());
    EXPECT_EQ(model.resultsViewModel()->hasBestPull(), !c.shownRatings.empty());
  }
}

// The reply to a save carries no cards, which would otherwise look like an empty pack and lead to
// the results; the saving path has to be told apart by the request. The owned cards do not change,
// so the collection is left alone.
TEST_F(LightningRoundViewModelTest, ASaveShowsItsNoticeAndRefreshesTheStatsOnly) {
  replyTo("GetLightningRoundStatus", liveRound());
  game::OpenLightningPackResponse saved;
  saved.set_ok(true);
  replyTo("OpenLightningPack", saved);
  LightningRoundViewModel& model = makeModel(liveRound());
  QSignalSpy messages(&model, &LightningRoundViewModel::messagesChanged);
  tapAndWait(model, true);
  EXPECT_TRUE(lastRequest<game::OpenLightningPackRequest>("OpenLightningPack").save_for_later());
  EXPECT_EQ(model.infoMessage(), QString("Saved to My Packs."));
  EXPECT_GE(messages.size(), 1);
  EXPECT_EQ(statsRefreshes_, 1);
  EXPECT_EQ(collectionRefreshes_, 0);
  EXPECT_FALSE(model.showCinematic());
  EXPECT_FALSE(model.showResults());
  EXPECT_EQ(statusCalls(), 1u);
  processPostedEvents();
  EXPECT_TRUE(events().empty()) << "a saved pack is not an opening";
}

// Here the call itself succeeds and the reply says no. The server's own words are shown, with a
// fixed sentence when they are empty, and the status is fetched since the refusal may mean it has
// changed.
TEST_F(LightningRoundViewModelTest, RefusalsShowTheirTextAndFetchTheStatusAgain) {
  struct Case {
    std::string error;
    QString shown;
  };
  const Case cases[] = {
      {"This lightning round is sold out.", "This lightning round is sold out."},
      {"", "Unable to open pack."},
  };
  // The server's record spans all cases, so the expected number grows by one per refusal.
  std::size_t calls = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    replyTo("GetLightningRoundStatus", liveRound());
    game::OpenLightningPackResponse refused;
    refused.set_ok(false);
    refused.set_error(c.error);
    replyTo("OpenLightningPack", refused);
    LightningRoundViewModel& model = makeModel(liveRound());
    tapAndWait(model, false);
    EXPECT_EQ(model.errorMessage(), c.shown);
    EXPECT_EQ(statusCalls(), ++calls);
    EXPECT_EQ(statsRefreshes_ + collectionRefreshes_, 0);
    EXPECT_TRUE(model.canOpenSelectedPack());
  }
}

// A thrown refusal shows its text and reads nothing again. An opening without an answer (a
// dropped connection, or a server that never answers, ended at the call's deadline) may have gone
// through: "OPENING..." holds while the coins, the cards and the round are read again, then the
// failure shows. The screen can be left all along.
TEST_F(LightningRoundViewModelTest, AFailedOpeningShowsItsTextAndReadsAgainWithoutAnAnswer) {
  // Puts the deadline of a call on the virtual clock for the length of this test, so the case
  // without an answer can run out at once.
  const ScopedCallDeadlineClock deadlines(clock_);
  struct Case {
    const char* name;
    grpc::StatusCode code;  // OK: the server never answers
    QString shown;
    bool readAgain;
  };
  const QString unavailable(GameText::unavailable);
  const Case cases[] = {
      {"a refusal", grpc::StatusCode::INTERNAL, "FAILURE internalError: gone", false},
      {"the connection drops", grpc::StatusCode::UNAVAILABLE, unavailable, true},
      {"the server never answers", grpc::StatusCode::OK, unavailable, true},
  };
  int closes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replyTo("GetLightningRoundStatus", liveRound());
    if (c.code == grpc::StatusCode::OK) {
      // An empty optional tells the scripted server to hold the call open without a reply, which
      // is what heldCount reports below.
      tls_.server.onUnary(gameMethod("OpenLightningPack"),
                          [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
    } else {
      failWith("OpenLightningPack", c.code, "gone");
    }
    statsRefreshes_ = 0;
    collectionRefreshes_ = 0;
    const std::size_t statuses = statusCalls();
    LightningRoundViewModel& model = makeModel(liveRound());
    ASSERT_TRUE(model.canOpenSelectedPack());
    model.buyLightningPack(false);
    EXPECT_TRUE(model.property("isOpening").toBool());
    EXPECT_EQ(model.property("openTitle").toString(), "OPENING...");
    if (c.code == grpc::StatusCode::OK) {
      // The call must have reached the server before the clock moves. The advance then stops 1 ms
      // short of the deadline, where the opening still holds, and the last millisecond ends it.
      ASSERT_TRUE(eventually([&] { return tls_.server.heldCount() == 1; }));
      clock_.advance(kUnaryCallDeadline - 1ms);
      processPostedEvents();
      EXPECT_TRUE(model.isOpening());
      clock_.advance(1ms);
    }
    ASSERT_TRUE(eventually([&] { return !model.property("isOpening").toBool(); }));
    EXPECT_EQ(model.property("errorMessage").toString(), c.shown);
    // Compared with the count taken at the start of the case, as requests of earlier cases are
    // still on record.
    EXPECT_EQ(statusCalls(), statuses + (c.readAgain ? 1 : 0));
    EXPECT_EQ(statsRefreshes_ + collectionRefreshes_, c.readAgain ? 2 : 0);
    EXPECT_TRUE(model.property("canOpenSelectedPack").toBool());
    model.close();
    EXPECT_EQ(closes_, ++closes);
  }
}

// The flow must not depend on the model living: the cards are paid for, so they still have to
// reach the owned-card file and the collection. After the reset the model reference is dead, and
// the test watches the fixture's counters instead.
TEST_F(LightningRoundViewModelTest, ClosingMidOpeningStillFinishesTheFlowAndCallsBack) {
  replyTo("GetLightningRoundStatus", liveRound());
  replyOpened({"p1", "p2"}, {70, 75});
  LightningRoundViewModel& model = makeModel(liveRound());
  model.appear();
  model.buyLightningPack(false);
  ASSERT_TRUE(model.isOpening());
  model.close();
  EXPECT_EQ(closes_, 1);
  // The presenter drops the screen while the call is on the wire.
  model_.reset();
  ASSERT_TRUE(eventually([&] { return statsRefreshes_ == 1 && collectionRefreshes_ == 1; }));
  EXPECT_EQ(valueOf(ownedCards().load()), (QSet<QString>{"p1", "p2"}));
  EXPECT_EQ(addedToCollection_, QStringList({"p1", "p2"}));
}

// The same screen against the local game world: an opening takes coins and stock, and a
// second account's screen sees the stock fall.
class LightningRoundWorldScreenTest : public LightningRoundViewModelTest {
protected:
  // The base constructor has already shipped four players; the world's own document replaces them
  // so that the ids it hands out can be looked up. The clock moves before a test makes a model, so
  // the first status already falls inside the round.
  LightningRoundWorldScreenTest() {
    world_.serveOn(tls_.server);
    players_.ship(GameWorld::builtInPlayersDocument());
    clock_.advance(6h + 15min);  // the daily round at 18:15 UTC
  }
  // The caller owns the client and must keep it for as long as a model made with it can call it.
  std::unique_ptr<GRPCLoginService> signedInClient(const QString& email) {
    auto client = makeService();
    EXPECT_TRUE(valueOf(client->login(email, QStringLiteral("correct horse"))));
    return client;
  }

  GameWorld world_{clock_, systemRandom()};
};

// Each account has its own client, but both talk to one world, so the stock is shared and the
// coins are not. Reading the balance back from the server checks the charge there, not the model's
// own figure.
TEST_F(LightningRoundWorldScreenTest, AnOpeningTakesStockThatASecondAccountSees) {
  auto ana = signedInClient("ana@example.com");
  auto ben = signedInClient("ben@example.com");
  LightningRoundViewModel& first = makeModel(std::nullopt, ana.get());
  awaitTask(first.refreshRoundStatus());
  ASSERT_TRUE(first.hasStatus());
  // The awaited refresh can return a moment before the flag falls; the tap needs a settled model.
  ASSERT_TRUE(eventually([&] { return !first.isRefreshing(); }));
  const int total = first.status()->total_stock();
  EXPECT_EQ(first.status()->remaining_stock(), total);
  tapAndWait(first, false);
  EXPECT_FALSE(first.errorMessage()) << first.errorMessage()->toStdString();
  EXPECT_FALSE(first.openedCards().empty());
  EXPECT_TRUE(first.showCinematic());
  // Nothing is refreshed by hand here: the lower stock comes from the status the opening flow
  // fetches at its end.
  EXPECT_EQ(first.status()->remaining_stock(), total - 1);
  // The opened cards go to the collection's owned cards, resolved through the player list.
  EXPECT_EQ(static_cast<std::size_t>(addedToCollection_.size()), first.openedCards().size());
  EXPECT_GT(addedLookupKeys_, 0u);
  EXPECT_EQ(valueOf(ana->getUserStats()).coins,
            GameWorld::kStartingCoins - first.status()->packs(0).pack().price());
  // Ends the first screen before the second is made, so the references to it, and the status read
  // through them, are not used below this point.
  model_.reset();

  LightningRoundViewModel& second = makeModel(std::nullopt, ben.get());
  awaitTask(second.refreshRoundStatus());
  ASSERT_TRUE(second.hasStatus());
  EXPECT_EQ(second.status()->remaining_stock(), total - 1);
  // The second client dies with this test's body, while the model stays until the fixture's
  // destructor, so no refresh may still be running on that client.
  ASSERT_TRUE(eventually([&] { return !second.isRefreshing(); }));
}

}  // namespace
}  // namespace ostrel::testing
