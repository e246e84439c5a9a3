#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <chrono>

#include "CollectionTestFixture.h"
#include "collection/CollectionGroupsViewModel.h"
#include "collection/CollectionKeys.h"
#include "net/SignedInAccount.h"
#include "players/PlayersKeys.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

class CollectionGroupsViewModelTest : public CollectionFixture {
protected:
  CollectionGroupsViewModelTest() {
    settings_.setValue(QString(PlayersKeys::configVersion), 1);
    SignedInAccount::signIn(settings_, QStringLiteral("ana"));
  }
  ~CollectionGroupsViewModelTest() override {
    model_.reset();
    processPostedEvents();
  }

  CollectionGroupsViewModel& model() {
    if (!model_) makeModel();
    return *model_;
  }
  void makeModel() {
    CollectionGroupsViewModel::Environment environment;
    environment.cache = &cache_;
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.hasSessionToken = [this] { return service().sessionToken().has_value(); };
    model_ = std::make_unique<CollectionGroupsViewModel>(std::move(environment));
  }
  void load(bool force) {
    ASSERT_TRUE(awaitTask(model().load(force)).succeeded());
    ASSERT_TRUE(awaitTask(model().waitForBackgroundWork()).succeeded());
  }
  QStringList names() const {
    QStringList list;
    for (const CollectionGroup& group : model_->groups()) list.append(group.name);
    return list;
  }
  double now() const { return clock_.now().toMSecsSinceEpoch() / 1000.0; }
  // A cache file as an earlier launch left it.
  void writeCacheFile(double age, std::optional<std::int64_t> version, std::int64_t owned = 1) {
    const CollectionGroupsCachePayload payload{
        now() - age, 5, 2, version, {{"cached_a", owned, 3, 10}, {"cached_b", 0, 2, 5}}};
    write(file(CollectionKeys::groupsFilePrefix), encodeCollectionGroupsPayload(payload));
  }

  CollectionGroupsCache cache_{groupsEnvironment()};
  std::unique_ptr<CollectionGroupsViewModel> model_;
};

TEST_F(CollectionGroupsViewModelTest, AFreshInstallRebuildsWithoutForcingAndShowsLocal) {
  QSignalSpy groups(&model(), &CollectionGroupsViewModel::groupsChanged);
  QSignalSpy loading(&model(), &CollectionGroupsViewModel::isLoadingChanged);
  EXPECT_TRUE(model().isLoading());
  EXPECT_TRUE(model().groups().empty());
  load(false);
  EXPECT_EQ(playerLoads_, std::vector<bool>{false});
  EXPECT_EQ(names(), QStringList({"gold", "rare_gold", "silver"}));
  EXPECT_EQ(model().dataSourceLabel(), "local");
  EXPECT_FALSE(model().isLoading());
  EXPECT_EQ(model().playersCount(), 3);
  EXPECT_EQ(model().collectionCount(), 3);
  EXPECT_EQ(groups.count(), 1);
  EXPECT_EQ(loading.count(), 1);
  const QVariantMap first = model().groupsVariant().front().toMap();
  EXPECT_EQ(first.value("name"), "gold");
  EXPECT_EQ(first.value("owned"), 0);
  EXPECT_EQ(first.value("total"), 1);
  EXPECT_FALSE(first.value("id").toString().isEmpty());

  // A second unforced load does nothing, even with another file on disk.
  writeCacheFile(0, 1);
  load(false);
  EXPECT_EQ(playerLoads_.size(), 1u);
  EXPECT_EQ(groups.count(), 1);

  // A forced load always rebuilds, forced, and says "server"; every publish makes new ids.
  const QUuid before = model().groups().front().id;
  load(true);
  EXPECT_EQ(playerLoads_, (std::vector<bool>{false, true}));
  EXPECT_EQ(model().dataSourceLabel(), "server");
  EXPECT_NE(model().groups().front().id, before);
}

TEST_F(CollectionGroupsViewModelTest, ACachedPayloadShowsOnlyWhenItsVersionMatches) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> stored;
    std::optional<std::int64_t> fileVersion;
    bool shown;
  };
  const Case cases[] = {
      {"same version", 8, 8, true},
      {"older version", 8, 7, false},
      {"no version in the file", 8, std::nullopt, false},
      {"no stored version", std::nullopt, 7, true},
      {"neither", std::nullopt, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cache_.clear();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !QFile::exists(file(CollectionKeys::groupsFilePrefix)); }, 20000));
    // A rebuild resets the stale mark; then the earlier launch's file is what the next process
    // finds.
    valueOf(cache_.rebuild(false));
    if (c.stored) {
      settings_.setValue(QString(PlayersKeys::configVersion), qint64(*c.stored));
    } else {
      settings_.remove(QString(PlayersKeys::configVersion));
    }
    writeCacheFile(10, c.fileVersion);
    CollectionGroupsCache fresh(groupsEnvironment());
    CollectionGroupsViewModel::Environment environment;
    environment.cache = &fresh;
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.hasSessionToken = [] { return false; };
    CollectionGroupsViewModel model(std::move(environment));
    playerLoads_.clear();
    ASSERT_TRUE(awaitTask(model.load(false)).succeeded());
    ASSERT_TRUE(awaitTask(model.waitForBackgroundWork()).succeeded());
    // The file was read either way, and became the memory copy until the rebuild replaced it.
    EXPECT_EQ(model.dataSourceLabel(), c.shown ? "cache" : "local");
    EXPECT_EQ(model.groups().front().name, c.shown ? "cached_a" : "gold");
    EXPECT_EQ(playerLoads_, c.shown ? std::vector<bool>{} : std::vector<bool>{false});
    EXPECT_FALSE(model.isLoading());
  }
}

TEST_F(CollectionGroupsViewModelTest, TheBackgroundRefreshRunsAfterThreeHundredSeconds) {
  struct Case {
    const char* name;
    double age;
    std::int64_t owned;
    bool signedIn;
    // The refresh's player-list loads (forced or not); none when it does not refresh.
    std::vector<bool> loads;
  };
  const Case cases[] = {
      {"exactly 300 s", 300, 1, false, {}},
      {"300.001 s", 300.001, 1, false, {true}},
      {"fresh, all owned 0, signed in", 10, 0, true, {true}},
      {"fresh, all owned 0, signed out", 10, 0, false, {}},
      // The file's owned ids are a last run's: the server's are read, with the list as it is.
      {"fresh, signed in", 10, 1, true, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service().signOut();
    if (c.signedIn) signInToWorld();
    SignedInAccount::signIn(settings_, QStringLiteral("ana"));
    settings_.setValue(QStringLiteral("current_username"), QStringLiteral("ana"));
    writeCacheFile(c.age, 1, c.owned);
    CollectionGroupsCache fresh(groupsEnvironment());
    CollectionGroupsViewModel::Environment environment;
    environment.cache = &fresh;
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.hasSessionToken = [this] { return service().sessionToken().has_value(); };
    CollectionGroupsViewModel model(std::move(environment));
    QSignalSpy loading(&model, &CollectionGroupsViewModel::isLoadingChanged);
    // What the screen is shown, in turn: a busy machine may finish the refresh before the load's
    // own wait returns, so the states are recorded as they are announced.
    QStringList labels;
    QStringList firstGroups;
    QObject::connect(&model, &CollectionGroupsViewModel::dataSourceLabelChanged, &model,
                     [&] { labels.append(model.dataSourceLabel()); });
    QObject::connect(&model, &CollectionGroupsViewModel::groupsChanged, &model, [&] {
      firstGroups.append(model.groups().empty() ? QString() : model.groups().front().name);
    });
    playerLoads_.clear();
    ASSERT_TRUE(awaitTask(model.load(false)).succeeded());
    ASSERT_TRUE(awaitTask(model.waitForBackgroundWork()).succeeded());
    const bool refreshes = !c.loads.empty();
    EXPECT_EQ(playerLoads_, c.loads);
    EXPECT_EQ(labels, refreshes ? QStringList({"cache", "server"}) : QStringList({"cache"}));
    EXPECT_EQ(firstGroups,
              refreshes ? QStringList({"cached_a", "gold"}) : QStringList({"cached_a"}));
    EXPECT_EQ(loading.count(), 1);  // the refresh leaves the loading flag alone
  }
}

TEST_F(CollectionGroupsViewModelTest, AFailedRebuildShowsItsMessageAndKeepsTheGroups) {
  playersError_ = AppError("PlayerList", 3, "The player list is unavailable.");
  QSignalSpy errors(&model(), &CollectionGroupsViewModel::errorMessageChanged);
  load(false);
  EXPECT_EQ(model().errorMessageText(),
            "Failed to load collections: The player list is unavailable.");
  EXPECT_TRUE(model().hasError());
  EXPECT_FALSE(model().isLoading());
  EXPECT_EQ(model().dataSourceLabel(), "");
  EXPECT_EQ(errors.count(), 1);

  playersError_.reset();
  load(true);
  EXPECT_FALSE(model().hasError());
  ASSERT_EQ(model().groups().size(), 3u);
  playersError_ = AppError("PlayerList", 3, "down");
  load(true);
  EXPECT_EQ(model().errorMessageText(), "Failed to load collections: down");
  EXPECT_EQ(model().groups().size(), 3u);
  EXPECT_EQ(model().playersCount(), 3);
  EXPECT_EQ(model().dataSourceLabel(), "");

  // After a clear and a failed rebuild there is nothing to apply.
  cache_.clear();
  QSignalSpy groups(&model(), &CollectionGroupsViewModel::groupsChanged);
  EXPECT_FALSE(awaitTask(cache_.rebuild(false)).succeeded());
  model().applyCachedGroups();
  ASSERT_TRUE(awaitTask(model().waitForBackgroundWork()).succeeded());
  EXPECT_EQ(groups.count(), 0);
}

TEST_F(CollectionGroupsViewModelTest, GroupsThatLoadAfterAFailureReplaceItsMessage) {
  struct Case {
    const char* name;
    std::function<void()> recover;
  };
  const Case cases[] = {
      {"the screen shown again", [this] { load(false); }},
      {"the cache applied after another screen rebuilt it",
       [this] {
         valueOf(cache_.rebuild(false));
         model().applyCachedGroups();
         ASSERT_TRUE(awaitTask(model().waitForBackgroundWork()).succeeded());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cache_.clear();
    model_.reset();
    playersError_ = AppError("PlayerList", 3, "The player list is unavailable.");
    load(false);
    ASSERT_TRUE(model().hasError());
    playersError_.reset();
    QSignalSpy errors(&model(), &CollectionGroupsViewModel::errorMessageChanged);
    c.recover();
    EXPECT_EQ(model().property("errorMessage").toString(), "");
    EXPECT_FALSE(model().property("hasError").toBool());
    EXPECT_GE(errors.count(), 1);
    EXPECT_EQ(model().groups().size(), 3u);
  }
}

TEST_F(CollectionGroupsViewModelTest, ApplyShowsTheCacheAsItIsAndANewModelStartsFromIt) {
  valueOf(cache_.rebuild(false));
  QSignalSpy groups(&model(), &CollectionGroupsViewModel::groupsChanged);
  EXPECT_FALSE(model().isLoading());  // made after the cache was filled
  EXPECT_EQ(model().dataSourceLabel(), "cache");
  EXPECT_EQ(names(), QStringList({"gold", "rare_gold", "silver"}));
  model().applyCachedGroups();
  EXPECT_EQ(groups.count(), 1);

  // From the file when the memory copy is gone (a new process), off the main thread.
  CollectionGroupsCache fresh(groupsEnvironment());
  CollectionGroupsViewModel::Environment environment;
  environment.cache = &fresh;
  environment.settings = &settings_;
  environment.clock = &clock_;
  CollectionGroupsViewModel later(std::move(environment));
  EXPECT_TRUE(later.isLoading());
  QSignalSpy laterGroups(&later, &CollectionGroupsViewModel::groupsChanged);
  later.applyCachedGroups();
  EXPECT_EQ(laterGroups.count(), 0);
  ASSERT_TRUE(awaitTask(later.waitForBackgroundWork()).succeeded());
  EXPECT_EQ(laterGroups.count(), 1);
  EXPECT_EQ(later.groups().size(), 3u);
  EXPECT_FALSE(later.hasStartedCollectionsLoad());
}

TEST_F(CollectionGroupsViewModelTest, TheNextUserStartsOverAndALateReplyShowsNothing) {
  signInToWorld();
  load(false);
  ASSERT_EQ(model().groups().size(), 3u);
  EXPECT_EQ(model().groups().front().owned, 1);  // ana's starter cards

  // Ben signs in: ana's groups go at once (through the settings' change signal).
  QSignalSpy groups(&model(), &CollectionGroupsViewModel::groupsChanged);
  signInToWorld(QStringLiteral("ben@example.com"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return groups.count() == 1; }, 20000));
  EXPECT_TRUE(model().groups().empty());
  EXPECT_TRUE(model().isLoading());
  EXPECT_FALSE(model().hasStartedCollectionsLoad());
  EXPECT_EQ(model().playersCount(), 0);

  // Ben's load waits on the server while carol signs in: it publishes nothing.
  holdOwnedCards_ = true;
  TaskWatcher<void> loading(model().load(false));
  // Held on the virtual clock, just before GetOwnedCards goes out.
  ASSERT_TRUE(QTest::qWaitFor([&] { return clock_.sleeperCount() == 1; }, 20000));
  signInToWorld(QStringLiteral("carol@example.com"));
  processPostedEvents();
  clock_.advance(10s);
  ASSERT_TRUE(loading.wait().succeeded());
  EXPECT_EQ(groups.count(), 1);
  EXPECT_TRUE(model().groups().empty());
  EXPECT_EQ(model().dataSourceLabel(), "");
  EXPECT_TRUE(model().isLoading());

  // Carol's own load shows her groups; ben's were stored for ben alone.
  holdOwnedCards_ = false;
  load(false);
  EXPECT_EQ(model().dataSourceLabel(), "local");
  EXPECT_EQ(model().groups().size(), 3u);
}

TEST_F(CollectionGroupsViewModelTest, ALoadWithNobodySignedInShowsNobodysGroups) {
  // The last sign-in's e-mail is still in the form; no account is signed in.
  SignedInAccount::signOut(settings_);
  makeModel();
  load(false);
  EXPECT_FALSE(SignedInAccount::name(settings_));
  EXPECT_TRUE(model().groups().empty());
  // The account that signs in then sees its own.
  SignedInAccount::signIn(settings_, QStringLiteral("ana"));
  processPostedEvents();
  load(false);
  EXPECT_EQ(model().dataSourceLabel(), "local");
  EXPECT_EQ(model().groups().size(), 3u);
}

}  // namespace
}  // namespace ostrel::testing
