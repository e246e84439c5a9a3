/*
 * Checks the SBC list's model twice over: against scripted answers on a virtual clock, and against
 * the local game server with the detail and builder screens behind it. In the scripted fixture a
 * fetch takes the next Answer and records its force flag, and advancing the clock decides when a
 * delayed one ends. Loads run asynchronously, so a test waits for a flag, signal or count to
 * change before it reads rows. Both fixtures destroy the model first and then run the deletions it
 * may have queued.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <thread>

#include "SamplePlayers.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/KeychainService.h"
#include "net/SbcSetsCache.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "players/PlayersFullPayload.h"
#include "sbc/screens/SBCSetDetailViewModel.h"
#include "sbc/screens/SBCsViewModel.h"
#include "support/AwaitTask.h"
#include "support/LocalGameFixture.h"
#include "support/WindowWaits.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/GameWorld.h"
#include "ui/ShownListLimit.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;
using Sets = std::vector<game::SbcSetDefinition>;

const QString kUser = QStringLiteral("ana@example.com");

// Marks the first `completed` squads as done and leaves the rest open: setNamed("S2", 2, 1) has
// S2_squad0 done and S2_squad1 open. Zero squads gives a set with none. The theme colour is the
// one the backdrop check reads back.
game::SbcSetDefinition setNamed(const std::string& id, int squads = 1, int completed = 0) {
  game::SbcSetDefinition set;
  set.set_id(id);
  set.set_name("Set " + id);
  set.set_theme_color("#123456");
  for (int i = 0; i < squads; ++i) {
    game::SbcSquadDefinition* squad = set.add_squads();
    squad->set_id(id + "_squad" + std::to_string(i));
    squad->set_user_completed(i < completed);
  }
  return set;
}

// Keeps the row order, so comparing the result checks the order as well as the ids.
QStringList idsOf(const QVariantList& rows) {
  QStringList ids;
  for (const QVariant& row : rows) ids.append(row.toMap().value("id").toString());
  return ids;
}

// One scripted answer of the set fetch: the sets or a failure, after a virtual delay.
struct Answer {
  // Virtual time. Zero skips the sleep, so such a fetch ends without the clock moving.
  std::chrono::seconds delay{0};
  // Nothing here makes the fetch throw, whereas an empty list would be a successful answer without
  // sets.
  std::optional<Sets> sets;
};

// The list's model over scripted fetches on a virtual clock.
class SBCsViewModelTest : public ::testing::Test {
protected:
  ~SBCsViewModelTest() override {
    // The model's callbacks capture this fixture and its environment points at clock_, so it has
    // to go while those members still exist.
    model_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // `cached` is what the cache lookup returns, and by default it finds nothing. A second call
  // destroys the earlier model, so references returned before it are no longer valid.
  SBCsViewModel& makeModel(std::optional<Sets> cached = std::nullopt) {
    SBCsViewModel::Environment env;
    env.clock = &clock_;
    env.getSbcSets = [this](bool force) -> QCoro::Task<Sets> {
      forced_.push_back(force);
      // A fetch beyond the scripted ones fails like any other instead of reading from an empty
      // queue.
      if (answers_.empty()) throw AppError(QStringLiteral("Game"), 1, QStringLiteral("no answer"));
      // Copied and popped before the sleep, so answers pair with fetches in the order they start,
      // not the order they end. After the sleep only this copy is read, which lets a fetch finish
      // even when the model that asked is gone.
      const Answer answer = answers_.front();
      answers_.pop_front();
      if (answer.delay.count() > 0) co_await clock_.sleep(answer.delay);
      if (!answer.sets) {
        throw AppError(QStringLiteral("Game"), 14,
                       QStringLiteral("FAILURE UNAVAILABLE: failed to connect to all addresses"));
      }
      co_return *answer.sets;
    };
    env.cachedSetsIgnoringAge = [cached]() -> QCoro::Task<std::optional<Sets>> {
      co_return cached;
    };
    SBCsViewModel::Callbacks callbacks;
    callbacks.onClose = [this] { log_.append("close"); };
    model_ = std::make_unique<SBCsViewModel>(std::move(env), std::move(callbacks));
    return *model_;
  }

  VirtualClock clock_;
  std::deque<Answer> answers_;
  std::vector<bool> forced_;
  QStringList log_;
  std::unique_ptr<SBCsViewModel> model_;
};

// A server's list of any length draws its first 1,000 sets, and a reload that renames one updates
// that set's tile alone.
TEST_F(SBCsViewModelTest, AHugeListDrawsItsFirstThousandSetsUpdatedInPlace) {
  Sets sets;
  for (int i = 0; i < 5000; ++i) sets.push_back(setNamed("S" + std::to_string(i), 2));
  // The queue gets its own copy, so the rename below reaches the second answer only. The two
  // replies then differ in one name, that of S2 at row 2.
  answers_.push_back({0s, sets});
  sets[2].set_name("Renamed");
  answers_.push_back({0s, sets});
  SBCsViewModel& model = makeModel();
  model.appear();
  waitUntil([&] { return !model.isLoading(); });
  QAbstractItemModel& shown = *model.setRowModel();
  EXPECT_EQ(shown.rowCount(), kShownListLimit);
  EXPECT_EQ(model.shownSets().size(), kShownListLimit);

  // The spies start after the first load, so they count the reload's changes alone.
  QSignalSpy reset(&shown, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&shown, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&shown, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&shown, &QAbstractItemModel::dataChanged);
  QSignalSpy refreshing(&model, &SBCsViewModel::refreshingChanged);
  model.pullToRefresh();
  // The flag changes once when the refresh starts and once when it ends, so the second signal
  // marks the end.
  waitUntil([&] { return refreshing.count() >= 2; });
  // Counts can't be negative, so a sum of zero means there was no reset, insertion or removal.
  EXPECT_EQ(reset.count() + inserted.count() + removed.count(), 0);
  ASSERT_EQ(changed.count(), 1);
  // The first argument of dataChanged is the top-left index of the changed range.
  EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 2);
}

TEST_F(SBCsViewModelTest, FirstShowLoadsFromTheServerIntoSegments) {
  // One set for each state: S1 has no squads and counts as active, S2 has one of two done, and S3
  // has both done.
  answers_.push_back({0s, Sets{setNamed("S1", 0), setNamed("S2", 2, 1), setNamed("S3", 2, 2)}});
  SBCsViewModel& model = makeModel();
  EXPECT_TRUE(model.isLoading());
  EXPECT_EQ(model.segment(), SBCSegment::active);
  QSignalSpy loading(&model, &SBCsViewModel::loadingChanged);
  QSignalSpy shown(&model, &SBCsViewModel::shownSetsChanged);
  model.appear();
  // The second call must not start another fetch, which is why forced_ holds a single entry below.
  model.appear();
  waitUntil([&] { return !model.isLoading(); });
  EXPECT_EQ(forced_, std::vector<bool>{true});
  // The model is loading from the moment it is made, so the end of the load is the one change to
  // signal.
  EXPECT_EQ(loading.count(), 1);
  EXPECT_GE(shown.count(), 1);
  EXPECT_FALSE(model.property("isLoading").toBool());
  EXPECT_EQ(idsOf(model.setRowModel()->rows()), QStringList{"S1"}) << "as the list draws them";
  model.setProperty("segment", QStringLiteral("In Progress"));
  EXPECT_EQ(idsOf(model.shownSets()), QStringList{"S2"});
  model.setProperty("segment", QStringLiteral("Completed"));
  EXPECT_EQ(idsOf(model.shownSets()), QStringList{"S3"});
  model.setProperty("segment", QStringLiteral("completed"));
  EXPECT_EQ(model.segment(), SBCSegment::completed);
  // None of the three sets has a pack reward, so this segment is empty and shows its own text.
  model.setProperty("segment", QStringLiteral("Packs"));
  EXPECT_TRUE(model.shownSets().isEmpty());
  EXPECT_EQ(model.property("emptyText").toString(),
            QStringLiteral("No SBC reward packs available yet."));

  const QVariantMap row = [&] {
    model.setSegment(SBCSegment::inProgress);
    return model.shownSets().front().toMap();
  }();
  // S2 again: one of its two squads is done, so the progress is 1 / 2 = 0.5.
  EXPECT_EQ(row.value("completedCount").toInt(), 1);
  EXPECT_EQ(row.value("total").toInt(), 2);
  EXPECT_DOUBLE_EQ(row.value("progress").toDouble(), 0.5);
  // setNamed sets neither a subtitle nor a reward, so the tile falls back on this sentence.
  EXPECT_EQ(row.value("tileSubtitle").toString(),
            QStringLiteral("Complete SBCs to earn this special player reward."));
  model.close();
  EXPECT_EQ(log_, QStringList{"close"});
}

// A set whose squads repeat an id counts each id once on its tile, and sits in the segment of
// what it lists: its one squad done, the set is complete.
TEST_F(SBCsViewModelTest, ATileCountsARepeatedSquadIdOnce) {
  game::SbcSetDefinition repeated = setNamed("R", 1, 1);
  *repeated.add_squads() = repeated.squads(0);
  // The copy keeps the id R_squad0 but is open. Counting both entries would give 1 of 2 and place
  // the set in progress; counting the id once, by its first entry, gives 1 of 1 and completes it.
  repeated.mutable_squads(1)->set_user_completed(false);
  answers_.push_back({0s, Sets{repeated}});
  SBCsViewModel& model = makeModel();
  model.appear();
  waitUntil([&] { return !model.isLoading(); });
  model.setSegment(SBCSegment::completed);
  ASSERT_EQ(idsOf(model.shownSets()), QStringList{"R"});
  const QVariantMap row = model.shownSets().front().toMap();
  EXPECT_EQ(row.value("completedCount").toInt(), 1);
  EXPECT_EQ(row.value("total").toInt(), 1);
  EXPECT_TRUE(row.value("complete").toBool());
}

TEST_F(SBCsViewModelTest, RefreshReplacesTheListAndIgnoresFailuresWhileSetsShow) {
  answers_.push_back({0s, Sets{setNamed("A")}});
  answers_.push_back({0s, Sets{setNamed("B"), setNamed("C")}});
  // The third fetch fails while B and C are on screen.
  answers_.push_back({0s, std::nullopt});
  SBCsViewModel& model = makeModel();
  model.appear();
  waitUntil([&] { return !model.isLoading(); });
  ASSERT_TRUE(awaitTask(model.loadSets(true)).succeeded());
  EXPECT_EQ(idsOf(model.shownSets()), (QStringList{"B", "C"}));
  QSignalSpy errors(&model, &SBCsViewModel::errorMessageChanged);
  // The load handles the failed fetch itself, so its task still succeeds and the list stays as it
  // was.
  ASSERT_TRUE(awaitTask(model.loadSets(true)).succeeded());
  EXPECT_EQ(idsOf(model.shownSets()), (QStringList{"B", "C"}));
  EXPECT_FALSE(model.errorMessage().has_value());
  EXPECT_EQ(errors.count(), 0);
}

TEST_F(SBCsViewModelTest, FailureWithoutAnythingToShowIsTheErrorUntilARefreshSucceeds) {
  // With no cached sets and no earlier list, this failure has nothing to hide behind.
  answers_.push_back({0s, std::nullopt});
  SBCsViewModel& model = makeModel();
  QSignalSpy errors(&model, &SBCsViewModel::errorMessageChanged);
  model.appear();
  waitUntil([&] { return !model.isLoading(); });
  EXPECT_EQ(model.property("errorMessage").toString(),
            QStringLiteral("FAILURE UNAVAILABLE: failed to connect to all addresses"));
  EXPECT_TRUE(model.property("hasError").toBool());
  EXPECT_EQ(errors.count(), 1);

  // The refresh clears the error at once and shows the list when it comes.
  answers_.push_back({5s, Sets{setNamed("A")}});
  model.refresh();
  waitUntil([&] { return !model.errorMessage().has_value(); });
  EXPECT_FALSE(model.property("hasError").toBool());
  // The fetch is still waiting on the clock, yet a refresh doesn't bring back the first-load
  // state.
  EXPECT_FALSE(model.isLoading());
  clock_.advance(5s);
  waitUntil([&] { return model.setCount() == 1; });
  EXPECT_EQ(idsOf(model.shownSets()), QStringList{"A"});
}

TEST_F(SBCsViewModelTest, AReloadShowsTheCachedSetsFirst) {
  // The long delay holds the server's answer back, so the cached sets can be seen on their own.
  answers_.push_back({30s, Sets{setNamed("fresh")}});
  SBCsViewModel& model = makeModel(Sets{setNamed("cached")});
  QSignalSpy loading(&model, &SBCsViewModel::loadingChanged);
  // Not awaited here, because the task can't end until the clock is advanced below.
  auto reload = model.loadSets(false);
  waitUntil([&] { return model.setCount() == 1; });
  EXPECT_EQ(idsOf(model.shownSets()), QStringList{"cached"});
  // Cached sets are enough to end the loading state, and the fresh ones arriving later don't
  // signal it again.
  EXPECT_FALSE(model.isLoading());
  EXPECT_EQ(loading.count(), 1);
  clock_.advance(30s);
  waitUntil([&] { return idsOf(model.shownSets()) == QStringList{"fresh"}; });
  EXPECT_EQ(idsOf(model.shownSets()), QStringList{"fresh"});
  // loadSets passes its argument on to the fetch, unlike the first show, which forces it.
  EXPECT_EQ(forced_, std::vector<bool>{false});
}

TEST_F(SBCsViewModelTest, AFailedReloadKeepsTheCachedSetsWithoutAnError) {
  answers_.push_back({0s, std::nullopt});
  SBCsViewModel& model = makeModel(Sets{setNamed("cached")});
  // The cached sets count as something to show, so the failure is swallowed and the task succeeds.
  ASSERT_TRUE(awaitTask(model.loadSets(false)).succeeded());
  EXPECT_EQ(idsOf(model.shownSets()), QStringList{"cached"});
  EXPECT_FALSE(model.errorMessage().has_value());
  EXPECT_FALSE(model.isLoading());
}

// Two loads overlap, and the one started later must win whichever ends first. Set X is open in the
// first answer and done in the second, so finding it under Completed shows that the second answer
// stands.
TEST_F(SBCsViewModelTest, ALoadStartedBeforeTheLastAppliedOneWritesNothing) {
  struct Case {
    const char* name;
    std::chrono::seconds first;
    std::chrono::seconds second;
    std::optional<Sets> firstSets;
    QStringList shown;
  };
  // The first load holds the squad open; the second was started after the squad was done.
  const Case cases[] = {
      {"older ends last", 20s, 10s, Sets{setNamed("X", 1, 0)}, {"X"}},
      {"older ends first", 10s, 20s, Sets{setNamed("X", 1, 0)}, {"X"}},
      {"older fails last", 20s, 10s, std::nullopt, {"X"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the whole queue. appear() starts first and takes the older answer, and refresh()
    // takes the newer one.
    answers_ = {{c.first, c.firstSets}, {c.second, Sets{setNamed("X", 1, 1)}}};
    SBCsViewModel& model = makeModel();
    model.appear();
    model.refresh();
    // At 10s the shorter load ends and at 20s the longer one. With 20s and 10s the newer answer is
    // applied first and the older must then be dropped. With 10s and 20s the older shows for a
    // while and is replaced.
    clock_.advance(10s);
    waitUntil([&] { return !model.isLoading(); });
    clock_.advance(10s);
    // The expected outcome may be that nothing changes, which leaves no condition to wait for, so
    // pending events get a fixed number of turns.
    for (int i = 0; i < 100; ++i) QCoreApplication::processEvents();
    model.setSegment(SBCSegment::completed);
    EXPECT_EQ(idsOf(model.shownSets()), c.shown);
    // In the third case the older load fails after the newer one was applied, and that failure
    // must stay silent too.
    EXPECT_FALSE(model.errorMessage().has_value());
  }
}

TEST_F(SBCsViewModelTest, AScreenClosedMidLoadIsLeftAlone) {
  answers_.push_back({10s, Sets{setNamed("A")}});
  makeModel().appear();
  // The model goes while its fetch is pending. The advance then lets the fetch end with nobody
  // waiting, and nothing may touch the destroyed model.
  model_.reset();
  clock_.advance(10s);
  for (int i = 0; i < 100; ++i) QCoreApplication::processEvents();
  // Getting this far without a crash is the whole check.
  SUCCEED();
}

TEST_F(SBCsViewModelTest, ATappedSetOpensItsDetailUntilItIsDismissed) {
  answers_.push_back({0s, Sets{setNamed("A"), setNamed("B")}});
  SBCsViewModel& model = makeModel();
  model.appear();
  waitUntil([&] { return !model.isLoading(); });
  // With no detail open, the backdrop has its default colour.
  EXPECT_EQ(model.backdropAccent(), QColor(Qt::cyan));
  QSignalSpy detail(&model, &SBCsViewModel::setDetailViewModelChanged);
  model.selectSet(QStringLiteral("nope"));
  EXPECT_EQ(model.property("setDetailViewModel").value<QObject*>(), nullptr);
  model.selectSet(QStringLiteral("B"));
  auto* opened =
      qobject_cast<SBCSetDetailViewModel*>(model.property("setDetailViewModel").value<QObject*>());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->setId(), QStringLiteral("B"));
  // The accent now follows the opened set, whose theme colour is #123456.
  EXPECT_EQ(model.backdropAccent(), QColor::fromRgb(0x12, 0x34, 0x56));
  // One signal in all, so the unknown id changed nothing and announced nothing.
  EXPECT_EQ(detail.count(), 1);

  // A reload keeps the set the detail was opened with.
  answers_.push_back({0s, Sets{setNamed("B", 3)}});
  // The new reply drops A and gives B three squads, but the open detail stays the same object with
  // its one squad.
  ASSERT_TRUE(awaitTask(model.loadSets(true)).succeeded());
  EXPECT_EQ(model.setDetailViewModel(), opened);
  EXPECT_EQ(opened->set().squads_size(), 1);

  opened->dismiss();
  EXPECT_EQ(model.setDetailViewModel(), nullptr);
  EXPECT_EQ(detail.count(), 2);
  // Runs a deletion that dismissing may have queued, so `opened` must not be used from here on.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The list over the local world: a set's squad is auto-built and completed through the detail
// screen, the callbacks run in order and the list reloads from the server.
class SBCsViewModelWorldTest : public LocalGameFixture {
protected:
  // The base class needs the document before this class's members exist, hence the static
  // function. Signing in here gives each test an account before it makes a list.
  SBCsViewModelWorldTest() : LocalGameFixture(samplePlayers()) { signIn(kUser); }

  ~SBCsViewModelWorldTest() override {
    // The list uses the base fixture's client, clock and settings, and its callbacks write to
    // members here, so it goes before them.
    list_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Built once and shared by the server and the builder's player lookup, so both know the same 300
  // players.
  static const QByteArray& samplePlayers() {
    static const QByteArray document = QByteArray::fromStdString(
        sample::makeSamplePlayersDocument(sample::SamplePlayersOptions{.count = 300}));
    return document;
  }

  SBCsViewModel& makeList() {
    SBCsViewModel::Environment environment;
    environment.gameClient = client_.get();
    environment.clock = &clock_;
    environment.detail.clock = &clock_;
    // A reference into `environment`, so the builder's fields must be filled before the move
    // below.
    SBCSquadBuilderViewModel::Environment& builder = environment.detail.builder;
    builder.gameClient = client_.get();
    builder.settings = &settings_;
    builder.clock = &clock_;
    builder.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
      co_return buildPlayerLookup(decodePlayersFullPayload(samplePlayers()).players);
    };
    builder.recordRewardCards = [this](QStringList cards) { recorded_.append(cards); };
    SBCsViewModel::Callbacks callbacks;
    callbacks.onStatsNeedsRefresh = [this] { calls_.append("stats"); };
    callbacks.onCollectionNeedsRefresh = [this] { calls_.append("collection"); };
    list_ = std::make_unique<SBCsViewModel>(std::move(environment), std::move(callbacks));
    return *list_;
  }

  ConsoleCapture console_;
  std::unique_ptr<SBCsViewModel> list_;
  QStringList calls_;
  QStringList recorded_;
};

TEST_F(SBCsViewModelWorldTest, ACompletedSquadMovesItsSetOnAfterTheReload) {
  SBCsViewModel& list = makeList();
  list.appear();
  waitUntil([&] { return !list.isLoading(); });
  ASSERT_FALSE(list.errorMessage().has_value()) << list.errorMessage()->toStdString();
  ASSERT_TRUE(idsOf(list.shownSets()).contains("sbc_rule_book"));
  list.selectSet("sbc_rule_book");
  SBCSetDetailViewModel* detail = list.setDetailViewModel();
  ASSERT_NE(detail, nullptr);
  detail->openSquad("squad_starter_five");
  SBCSquadBuilderViewModel* builder = detail->builder();
  ASSERT_NE(builder, nullptr);
  // The builder needs its draft and the club's players before it can auto-build, and the filled
  // squad before it can submit. Each asynchronous step is waited out before the next one starts.
  builder->restoreDraftIfNeeded();
  ASSERT_TRUE(awaitTask(builder->loadClub()).succeeded());
  builder->startAutoBuild();
  waitUntil([builder] { return !builder->isAutoBuilding(); });
  builder->submitSquad();
  waitUntil([builder] { return !builder->isSubmitting(); });
  // Completing the squad asks for the stats first and the collection second.
  EXPECT_EQ(calls_, (QStringList{"stats", "collection"}));
  EXPECT_FALSE(recorded_.isEmpty());
  // The request count so far, so that only a request arriving later can end the wait below.
  const std::size_t requests = gameServer_.received("/game.GameService/GetSbcSets").size();
  waitUntil([&] { return gameServer_.received("/game.GameService/GetSbcSets").size() > requests; });
  // A request received is not yet a list applied, so this waits for the rows themselves. Requiring
  // some sets keeps an empty list from passing as one the set has left.
  waitUntil([&] {
    return list.sets().size() > 0 && idsOf(list.shownSets()).contains("sbc_rule_book") == false;
  });
  // One squad is done and others remain, so the set is now in progress instead of active.
  list.setSegment(SBCSegment::inProgress);
  EXPECT_TRUE(idsOf(list.shownSets()).contains("sbc_rule_book"));
}

// A list of sets beyond the channel's receive limit reads as one plain text, not gRPC's words.
TEST_F(SBCsViewModelWorldTest, AReplyBeyondTheReceiveLimitReadsAsTooLarge) {
  game::GetSbcSetsResponse huge;
  game::SbcSetDefinition* set = huge.add_sets();
  set->set_id("big");
  // One field of 5 * 1024 * 1024 = 5,242,880 characters makes the reply oversized with a single
  // set in it.
  set->set_subtitle(std::string(5 * 1024 * 1024, 's'));
  const std::string bytes = huge.SerializeAsString();
  // Scripts this one method, and the handler keeps its own copy of the serialized reply.
  gameServer_.onUnary("/game.GameService/GetSbcSets",
                      [bytes](const auto&) { return ScriptedGrpcServer::Reply::ok(bytes); });
  SBCsViewModel& list = makeList();
  list.appear();
  waitUntil([&] { return !list.isLoading(); });
  ASSERT_TRUE(list.errorMessage().has_value());
  EXPECT_EQ(*list.errorMessage(), "The server's reply is too large.");
}

}  // namespace
}  // namespace ostrel::testing
