/*
 * Drives the collection screen's view model through its methods and Qt properties, while the
 * fixture supplies the players, the caches, a virtual clock and a record in collectionCalls_ of
 * the groups fetched. The usual path is to sign in, build the model, call appear() and let
 * settle() finish the pending work, then set a filter and settle again. What the cards cache holds
 * between those two steps decides the route: cached cards answer the filter, while an empty cache
 * sends it to the server. A check with no settle() before it demands that the change shows at
 * once.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "CollectionScreensFixture.h"
#include "cards/CardImageLoader.h"
#include "collection/CollectionKeys.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

class PlayerCollectionViewModelTest : public CollectionScreensFixture {
protected:
  QStringList filteredIds() const {
    QStringList ids;
    for (const FilteredCollectionCard& card : model_->filteredCards()) ids.append(card.id);
    return ids;
  }
  QStringList groupNames() const {
    QStringList names;
    for (const QVariant& tile : model_->groupTilesVariant()) {
      names.append(tile.toMap().value("name").toString());
    }
    return names;
  }
  // A list of `count` gold cards rated 99 down, with the collection cards cache holding them.
  void holdGoldCards(int count) {
    // Ids run 510000, 510001 and so on. Ratings repeat every 40 cards, so i = 0, 40 and 80 are all
    // rated 99, and 120 cards hold each rating from 99 down to 60 three times.
    std::vector<PlayerRecord> records;
    std::vector<CollectionCardEntry> entries;
    for (int i = 0; i < count; ++i) {
      records.push_back(record("5" + std::to_string(10000 + i), "gold", 99 - i % 40));
      entries.push_back({QString::fromStdString(records.back().id), 1});
    }
    // The entries read their ids out of records, so the vector may be moved away only after the
    // loop.
    players_ = PlayerList(std::move(records));
    emptyCardsCache();
    // A failed ASSERT returns from this helper alone and the calling test runs on; the paging
    // test's own check for 120 cards stops it in that case.
    ASSERT_TRUE(awaitTask(cards_.storeGroup("gold", entries)).succeeded());
  }
};

TEST_F(PlayerCollectionViewModelTest, AppearingShowsTheGroupsAndWarmsTheColoursOnce) {
  signIn();
  PlayerCollectionViewModel& model = makeModel();
  QSignalSpy groups(&model, &PlayerCollectionViewModel::groupsChanged);
  QSignalSpy colours(&model, &PlayerCollectionViewModel::availableColorsChanged);
  EXPECT_EQ(model.property("contentState").toString(), "loading");
  model.appear();
  settle();
  EXPECT_GE(groups.count(), 1);
  EXPECT_EQ(model.property("contentState").toString(), "groups");
  EXPECT_EQ(groupNames(), QStringList({"gold", "rare_gold", "silver"}));
  const QVariantMap gold = model.groupTilesVariant().front().toMap();
  EXPECT_EQ(gold.value("displayName"), "GOLD");
  EXPECT_EQ(gold.value("percentText"), "100%");
  EXPECT_EQ(gold.value("countText"), "1/1");
  EXPECT_DOUBLE_EQ(gold.value("ringFraction").toDouble(), 1.0);
  EXPECT_EQ(colours.count(), 1);
  EXPECT_EQ(model.property("availableColors").toStringList(),
            QStringList({"gold", "rare_gold", "silver"}));
  EXPECT_TRUE(model.hasPreparedData());
  EXPECT_EQ(model.property("playerDataSource").toString(), "unknown");
  EXPECT_TRUE(collectionCalls_.isEmpty()) << "owned cards load only when a filter is used";

  // Read after the first appear() has settled, so a second load of the players would push the
  // counter past it.
  const int loads = playerLoads_;
  model.appear();
  settle();
  EXPECT_EQ(playerLoads_, loads) << "the warm-up and the colours run once per screen";
}

TEST_F(PlayerCollectionViewModelTest, AFirstFilterFetchesEveryGroupInOrderAndStoresEach) {
  signIn();
  PlayerCollectionViewModel& model = makeModel();
  model.appear();
  settle();
  // Emptied only after the warm-up has settled, so the filter below finds no cached cards and has
  // to fetch.
  emptyCardsCache();
  QSignalSpy filtered(&model, &PlayerCollectionViewModel::filteredChanged);
  QSignalSpy content(&model, &PlayerCollectionViewModel::contentStateChanged);
  // setProperty() returns true only for a declared property that takes the value, so this also
  // checks the name and type that the screen binds to.
  ASSERT_TRUE(model.setProperty("ratingMinText", QStringLiteral("75")));
  EXPECT_TRUE(model.filtersActive());
  // The screen switches to the filtered grid as soon as the text is set, before any card has
  // arrived.
  EXPECT_EQ(model.property("contentState").toString(), "filtered");
  settle();
  EXPECT_EQ(collectionCalls_, QStringList({"gold", "rare_gold", "silver"}));
  // A lower bound of 75 drops 100003, which does show up under a bound of 0 in the cache test
  // below.
  EXPECT_EQ(filteredIds(), QStringList({"100001", "100002"}));
  EXPECT_EQ(model.property("filteredState").toString(), "cards");
  EXPECT_EQ(model.property("filteredRangeText").toString(), "1-2 of 2");
  EXPECT_EQ(model.property("filteredPageText").toString(), "1/1");
  // Lower bounds, so extra change signals during the fetch do not fail the test.
  EXPECT_GE(filtered.count(), 1);
  EXPECT_GE(content.count(), 2);
  const QVariantList page = model.property("filteredPageCards").toList();
  ASSERT_EQ(page.size(), 2);
  EXPECT_EQ(page[0].toMap().value("count").toLongLong(), 2);
  EXPECT_EQ(page[0].toMap().value("item").toMap().value("name"), "Tomas Verlaan");
  // Each group went into the collection cards cache.
  for (const char* group : {"gold", "rare_gold", "silver"}) {
    EXPECT_EQ(valueOf(cards_.cardsInGroup(group)).size(), 1u) << group;
  }

  // A later filter answers from memory at once.
  ASSERT_TRUE(model.setProperty("ratingMaxText", QStringLiteral("82")));
  // There is no settle() before this check: the list is filtered again within the setter. The
  // count of three calls below shows that no group was fetched a second time.
  EXPECT_EQ(filteredIds(), QStringList({"100002"}));
  EXPECT_EQ(collectionCalls_.size(), 3);
}

TEST_F(PlayerCollectionViewModelTest, ASecondGroupFailingShowsTheErrorAndKeepsTheFirstStored) {
  signIn();
  failingGroup_ = QStringLiteral("rare_gold");
  PlayerCollectionViewModel& model = makeModel();
  model.appear();
  settle();
  emptyCardsCache();
  QSignalSpy state(&model, &PlayerCollectionViewModel::filterStateChanged);
  // The chosen colour narrows what is shown, not what is fetched: rare_gold is asked for although
  // only gold is selected. The failure ends the sequence, so silver is not asked for.
  model.setSelectedColor(QStringLiteral("gold"));
  settle();
  EXPECT_EQ(collectionCalls_, QStringList({"gold", "rare_gold"}));
  EXPECT_EQ(model.property("filterError").toString(),
            QString(CollectionKeys::failedToLoadCards) + "FAILURE UNAVAILABLE: down");
  EXPECT_EQ(model.property("filteredState").toString(), "error");
  EXPECT_FALSE(model.isFilterLoading());
  EXPECT_GE(state.count(), 2);
  // The gold cards that did arrive are not offered as a partial list; they stay in the cache only,
  // as the next check shows.
  EXPECT_TRUE(model.allOwnedCards().empty());
  EXPECT_EQ(valueOf(cards_.cardsInGroup("gold")).size(), 1u);
  EXPECT_TRUE(valueOf(cards_.cardsInGroup("rare_gold")).empty());
}

TEST_F(PlayerCollectionViewModelTest, FilterTextsThatAreNoNumbersLoadNothing) {
  signIn();
  PlayerCollectionViewModel& model = makeModel();
  model.appear();
  settle();
  // Spaces around a rating are not trimmed, so " 80" is no bound at all. The colour is more
  // lenient: " Gold" selects gold in the next test.
  for (const QString& text :
       {QStringLiteral("abc"), QStringLiteral(" 80"), QStringLiteral("80 ")}) {
    ASSERT_TRUE(model.setProperty("ratingMinText", text));
    settle();
    EXPECT_FALSE(model.filtersActive()) << text.toStdString();
    EXPECT_EQ(model.property("contentState").toString(), "groups");
  }
  EXPECT_TRUE(collectionCalls_.isEmpty());
}

TEST_F(PlayerCollectionViewModelTest, TheLocalCacheAnswersAndChipsToggle) {
  signIn();
  PlayerCollectionViewModel& model = makeModel();
  model.appear();
  settle();
  emptyCardsCache();
  // Only two of the three groups are cached. That is enough for the cache to answer: a missing
  // rare_gold does not cause a fetch.
  ASSERT_TRUE(awaitTask(cards_.storeGroup("gold", {{"100001", 2}})).succeeded());
  ASSERT_TRUE(awaitTask(cards_.storeGroup("silver", {{"100003", 1}})).succeeded());
  model.togglePalette();
  EXPECT_TRUE(model.showColorPicker());
  model.toggleColor(QStringLiteral("silver"));
  // Reading the cache is asynchronous, so the first filter needs this; later ones work on the list
  // in memory.
  settle();
  EXPECT_TRUE(collectionCalls_.isEmpty()) << "the cached cards answer";
  EXPECT_EQ(filteredIds(), QStringList({"100003"}));
  model.toggleColor(QStringLiteral("silver"));
  EXPECT_FALSE(model.selectedColor().has_value()) << "the same chip twice: all colours";
  EXPECT_FALSE(model.filtersActive());
  EXPECT_TRUE(model.filteredCards().empty());
  EXPECT_EQ(model.allOwnedCards().size(), 2u) << "clearing keeps the owned cards";
  EXPECT_TRUE(model.showColorPicker()) << "the chips stay open";

  // Filtering again works on the same list at once.
  ASSERT_TRUE(model.setProperty("selectedColor", QStringLiteral(" Gold")));
  EXPECT_EQ(filteredIds(), QStringList({"100001"}));
  model.chooseAllColors();
  // An invalid QVariant stands for no colour chosen, matching the empty optional of
  // selectedColor().
  EXPECT_EQ(model.property("selectedColor"), QVariant());

  // A pull on the filtered grid goes to the server even with cached cards.
  model.setRatingMinText(QStringLiteral("0"));
  model.refreshFiltered();
  settle();
  EXPECT_EQ(collectionCalls_, QStringList({"gold", "rare_gold", "silver"}));
  // 100002 was in neither cached group, so its presence shows that the server's answer replaced
  // the cached list.
  EXPECT_EQ(filteredIds(), QStringList({"100001", "100002", "100003"}));
}

TEST_F(PlayerCollectionViewModelTest, PagesOfFiftyFollowTheListAndFiltersGoBackToTheFirst) {
  signIn();
  PlayerCollectionViewModel& model = makeModel();
  model.appear();
  settle();
  // Swaps in the long list after the warm-up and before the first filter, which then reads these
  // cards from the cache.
  holdGoldCards(120);
  model.setRatingMinText(QStringLiteral("0"));
  settle();
  ASSERT_EQ(model.filteredCount(), 120);
  // Created after the filter has settled, so the single signal expected below comes from the page
  // turn alone.
  QSignalSpy page(&model, &PlayerCollectionViewModel::filteredChanged);
  EXPECT_FALSE(model.hasPreviousFilteredPage());
  model.goToNextFilteredPage();
  EXPECT_EQ(page.count(), 1);
  EXPECT_EQ(model.filteredPageIndex(), 1);
  // Page index 1 starts at 1 x 50 + 1 = 51 and ends at 100; 120 cards need three pages, the last
  // holding 120 - 100 = 20.
  EXPECT_EQ(model.property("filteredRangeText").toString(), "51-100 of 120");
  EXPECT_EQ(model.property("filteredPageText").toString(), "2/3");
  EXPECT_TRUE(model.property("hasPreviousFilteredPage").toBool());
  EXPECT_TRUE(model.property("hasNextFilteredPage").toBool());
  EXPECT_EQ(model.property("filteredPageCards").toList().size(), 50);
  model.goToNextFilteredPage();
  // Index 2 is already the last page, so this second call must change nothing.
  model.goToNextFilteredPage();
  EXPECT_EQ(model.filteredPageIndex(), 2);
  EXPECT_FALSE(model.hasNextFilteredPage());
  EXPECT_EQ(model.property("filteredPageCards").toList().size(), 20);

  // Ratings cycle 99 ... 60: a bound of 95 leaves 5 x 3 cards, one page.
  model.setRatingMinText(QStringLiteral("95"));
  // The model stood on index 2, which a one-page list does not have; a new filter returns to the
  // first page.
  EXPECT_EQ(model.filteredPageIndex(), 0);
  EXPECT_EQ(model.filteredCount(), 15);
  EXPECT_EQ(model.property("filteredPageText").toString(), "1/1");
  // The highest rating is 99, so nothing matches. The range text then starts at 0 instead of 1.
  model.setRatingMinText(QStringLiteral("100"));
  EXPECT_EQ(model.property("filteredState").toString(), "empty");
  EXPECT_EQ(model.property("filteredRangeText").toString(), "0-0 of 0");
}

TEST_F(PlayerCollectionViewModelTest, CachedFacesAreMergedIntoTheCurrentListByCard) {
  signIn();
  // Stored before the model exists, under the key the card image loader uses for this player, so
  // the face can only come from the image cache.
  ASSERT_TRUE(
      awaitTask(images_.store("face", CardImageLoader::playerFaceCacheKey("100001"))).succeeded());
  PlayerCollectionViewModel& model = makeModel();
  model.appear();
  settle();
  emptyCardsCache();
  ASSERT_TRUE(awaitTask(cards_.storeGroup("gold", {{"100001", 2}})).succeeded());
  model.setRatingMinText(QStringLiteral("1"));
  settle();
  ASSERT_EQ(model.filteredCards().size(), 1u);
  // The bytes are no real picture, which shows that the model hands them on without decoding them.
  EXPECT_EQ(model.filteredCards().front().imageData, QByteArray("face"));
  EXPECT_EQ(model.property("filteredPageCards").toList().front().toMap().value("imageData"),
            QByteArray("face"));
}

TEST_F(PlayerCollectionViewModelTest, AFetchThatEndsAfterTheFiltersWereClearedShowsNothing) {
  signIn();
  PlayerCollectionViewModel& model = makeModel();
  model.appear();
  settle();
  emptyCardsCache();
  model.setRatingMinText(QStringLiteral("1"));  // the server fetch starts
  model.setRatingMinText(QString());            // and the filter is gone before it ends
  // Lets the abandoned fetch run to its end. Its late result must neither bring the filtered grid
  // back nor leave the loading flag set.
  settle();
  EXPECT_FALSE(model.isFilterLoading());
  EXPECT_TRUE(model.filteredCards().empty());
  EXPECT_EQ(model.property("contentState").toString(), "groups");
}

TEST_F(PlayerCollectionViewModelTest, AGroupTileOpensItsDetailScreenAndItsBackButtonClosesIt) {
  signIn();
  PlayerCollectionViewModel& model = makeModel();
  model.appear();
  settle();
  QSignalSpy selected(&model, &PlayerCollectionViewModel::selectedGroupChanged);
  // There are three tiles, so valid indexes are 0 to 2. Any other index is ignored without a
  // signal.
  model.selectGroup(7);
  EXPECT_EQ(selected.count(), 0) << "no such tile";
  model.selectGroup(1);
  ASSERT_EQ(selected.count(), 1);
  auto* detail =
      qobject_cast<CollectionDetailViewModel*>(model.property("detailViewModel").value<QObject*>());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->group().name, "rare_gold");
  // The detail screen reports loading from the start, before its own appear() is called.
  EXPECT_TRUE(detail->isLoading());
  EXPECT_EQ(detail->pageIndex(), 0);
  // Closing the detail screen clears the selection in its parent, which emits the second signal
  // and drops detailViewModel().
  detail->close();
  EXPECT_EQ(selected.count(), 2);
  EXPECT_EQ(model.detailViewModel(), nullptr);
  processPostedEvents();

  model.close();
  // Exactly one call: closing the detail screen earlier did not close the collection as well.
  EXPECT_EQ(closes_, 1);
}

// After a restart the groups file and the device's owned ids are the last run's, while a group's
// page reads the server: the tiles move to the server's counts and agree with the page.
TEST_F(PlayerCollectionViewModelTest, AfterARestartTheTilesReadTheCountsTheGroupPagesRead) {
  signIn();
  // 100003 is the silver card, so by the device's record no gold card is owned.
  ASSERT_TRUE(awaitTask(ownedCardFile_.save({"100003"})).succeeded());
  // The clock gives milliseconds and the payload is dated in seconds, so the file below is ten
  // seconds old.
  const double now = clock_.now().toMSecsSinceEpoch() / 1000.0;
  QFile file(collectionCacheFilePath(CollectionKeys::groupsFilePrefix, settings_));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(encodeCollectionGroupsPayload(
      buildCollectionGroupsPayload(players_, {"100003"}, 1, now - 10)));
  file.close();

  // A new cache object has nothing in memory and must read the file just written, as after a
  // restart.
  CollectionGroupsCache restartedCache(groupsCacheEnvironment());
  CollectionGroupsViewModel::Environment groups;
  groups.cache = &restartedCache;
  groups.settings = &settings_;
  groups.clock = &clock_;
  groups.random = &systemRandom();
  groups.hasSessionToken = [this] { return service().sessionToken().has_value(); };
  // Returns the same version 1 that was passed when the groups file was built.
  groups.storedPlayersConfigVersion = [] { return std::optional<std::int64_t>(1); };
  CollectionGroupsViewModel restartedGroups(std::move(groups));
  PlayerCollectionViewModel::Environment env = environment();
  env.groups = &restartedGroups;
  model_ = std::make_unique<PlayerCollectionViewModel>(std::move(env), [] {});
  PlayerCollectionViewModel& model = *model_;
  QStringList goldCounts;
  // Records gold's count at every groupsChanged, so the order of the updates is checked and not
  // only the final state. With the model as context, the connection ends when the model is
  // destroyed.
  QObject::connect(&model, &PlayerCollectionViewModel::groupsChanged, &model, [&] {
    for (const QVariant& tile : model.property("groupTiles").toList()) {
      const QVariantMap map = tile.toMap();
      if (map.value("name") == "gold") goldCounts.append(map.value("countText").toString());
    }
  });
  model.appear();
  settle();
  // The file yields 0 of 1 gold cards; the server's answer then makes it 1 of 1. A third signal
  // would add an entry and fail this.
  EXPECT_EQ(goldCounts, QStringList({"0/1", "1/1"})) << "the last run's, then the server's";

  model.selectGroup(int(groupNames().indexOf("gold")));
  auto* detail =
      qobject_cast<CollectionDetailViewModel*>(model.property("detailViewModel").value<QObject*>());
  ASSERT_NE(detail, nullptr);
  detail->appear();
  settle();
  EXPECT_EQ(detail->property("collectedText").toString(), goldCounts.last());
  // The model points to restartedGroups, a local of this test, while model_ belongs to the fixture
  // and would outlive it. It has to go before the locals do.
  model_.reset();
  processPostedEvents();
}

TEST_F(PlayerCollectionViewModelTest, AFailedPlayerListLeavesTheColoursEmptyUntilTheNextTap) {
  signIn();
  playersError_ = AppError(QStringLiteral("Players"), 1, QStringLiteral("no list"));
  PlayerCollectionViewModel& model = makeModel();
  model.appear();
  settle();
  EXPECT_TRUE(model.availableColors().isEmpty());
  playersError_.reset();
  // Opening the palette with no colours loaded tries the player list again; no second appear() is
  // needed.
  model.togglePalette();
  settle();
  EXPECT_EQ(model.availableColors().size(), 3);
}

// A store of a group's cards that ends an hour of virtual time later; it holds nothing of the
// screen, which may be gone by then.
QCoro::Task<void> storeAfterAnHour(VirtualClock& clock) {
  co_await clock.sleep(std::chrono::hours(1));
}

TEST_F(PlayerCollectionViewModelTest, AGroupStoredAfterTheScreenWentAsksForNoFurtherGroup) {
  struct Case {
    const char* name;
    bool closeScreen;  // else the account signs out
  };
  const Case cases[] = {{"the collection closed", true}, {"the account signed out", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    signIn();
    int stores = 0;
    PlayerCollectionViewModel::Environment env = environment();
    // Replaces the cache write with one that stays pending, so the screen can go away between the
    // store of gold and the request for rare_gold.
    env.storeGroupCards = [this, &stores](QString, std::vector<CardCount>) {
      ++stores;
      return storeAfterAnHour(clock_);
    };
    model_ = std::make_unique<PlayerCollectionViewModel>(std::move(env), [] {});
    model_->appear();
    settle();
    emptyCardsCache();
    // The first case leaves "gold" in the list, which would otherwise be counted again in the
    // second.
    collectionCalls_.clear();
    model_->setRatingMinText(QStringLiteral("1"));
    // Runs the event loop for up to 20 seconds until gold's store has begun. At that point the
    // model is suspended in the store, waiting for the virtual hour.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stores == 1; }, 20000));
    if (c.closeScreen) {
      model_.reset();
    } else {
      service().signOut();
      settings_.remove(QStringLiteral("auth_username"));
      settings_.remove(QStringLiteral("current_username"));
    }
    // Ends the pending store. The work that resumes must notice that the screen or the account is
    // gone before it asks for rare_gold.
    clock_.advance(std::chrono::hours(1));
    settle();
    EXPECT_EQ(collectionCalls_, QStringList({"gold"}));
    EXPECT_EQ(stores, 1);
  }
}

}  // namespace
}  // namespace ostrel::testing
