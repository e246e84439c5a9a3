/*
 * Runs the launch warm-up and the player-list observer against the fixture's cards and groups
 * caches. The warm-up rebuilds the groups and asks the rarity store for one picture per group
 * name; a fake download notes each file name and answers 404, so the recorded list shows which
 * names were used and in what order. The observer is driven by refreshing a players database from
 * a scripted download, after which memory and files are checked.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "CollectionTestFixture.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "collection/CollectionCacheHooks.h"
#include "collection/CollectionKeys.h"
#include "collection/RarityImageStore.h"
#include "platform/AppBundle.h"
#include "players/PlayersTestEnvironment.h"

namespace ostrel::testing {
namespace {

// The launch warm-up and the player-list observer over the collection's caches; rarity art
// requests are recorded (and all fail).
class CollectionCacheHooksTest : public CollectionFixture {
protected:
  // Runs while rarity_ is being initialised, before artRequests_ is constructed, so the lambda may
  // only capture `this` here and touch the list later, when a download is made.
  RarityImageStore::Environment rarityEnvironment() {
    RarityImageStore::Environment environment;
    environment.placeholders = &placeholders_;
    environment.cdnBaseUrl = [] { return QStringLiteral("https://cdn.test"); };
    environment.download = [this](QUrl url) -> QCoro::Task<HttpResponse> {
      // Keeps only the last path segment, such as "gold.png", so the tests don't depend on the
      // folder part of the address.
      artRequests_.append(url.path().section('/', -1));
      co_return HttpResponse{404, {}};
    };
    return environment;
  }
  void warm() {
    // A failed ASSERT leaves only this helper; the calling test carries on with its own checks.
    ASSERT_TRUE(awaitTask(warmCollectionCaches(groups_, cards_, rarity_)).succeeded());
  }

  // Declaration order matters: placeholders_ takes bundle_, and rarity_ takes the address of
  // placeholders_.
  AppBundle bundle_{dir_.path() + QStringLiteral("/bundle")};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  RarityImageStore rarity_{rarityEnvironment()};
  CollectionGroupsCache groups_{groupsEnvironment()};
  QStringList artRequests_;
};

TEST_F(CollectionCacheHooksTest, TheWarmUpPrefetchesTheArtOfTheRebuiltGroups) {
  warm();
  EXPECT_EQ(playerLoads_, std::vector<bool>{false});
  EXPECT_EQ(artRequests_, QStringList({"gold.png", "rare_gold.png", "silver.png"}));
  EXPECT_TRUE(groups_.memoryCopy());
}

TEST_F(CollectionCacheHooksTest, AFailedRebuildFallsBackToTheCachedGroupsOrToNone) {
  const CollectionGroupsCachePayload cached{
      1, 9, 2, 1, {{"icon", 0, 5, 0}, {"totw_gold", 1, 4, 0}}};
  write(file(CollectionKeys::groupsFilePrefix), encodeCollectionGroupsPayload(cached));
  // With the player list failing, the rebuild has no input, so the names can come only from the
  // file just written.
  playersError_ = AppError("PlayerList", 1, "no list");
  warm();
  EXPECT_EQ(artRequests_, QStringList({"icon.png", "totw_gold.png"}));
  EXPECT_EQ(groups_.memoryCopy(), cached);  // the file became the memory copy

  // Marked stale: no names at all.
  artRequests_.clear();
  // playersError_ is still set, so the second warm-up fails to rebuild as well and now has no
  // cached names to fall back on.
  groups_.clear();
  warm();
  EXPECT_TRUE(artRequests_.isEmpty());
}

TEST_F(CollectionCacheHooksTest, ADownloadedPlayerListClearsBothCaches) {
  PlayersTestEnvironment players;
  clearCollectionCachesOnPlayerListChanges(*players.database, groups_, cards_);
  valueOf(groups_.rebuild(false));
  valueOf(cards_.storeGroup("gold", {{"100001", 1}}));
  // Without this check the stale flag expected after the download could have been set all along.
  ASSERT_FALSE(groups_.isStale());

  players.download->reply(GameWorld::builtInPlayersDocument());
  valueOf(players.database->refreshPlayersFromNetwork());
  EXPECT_TRUE(groups_.isStale());
  EXPECT_EQ(groups_.memoryCopy(), std::nullopt);
  EXPECT_EQ(valueOf(cards_.cardsInGroup("gold")), std::vector<CollectionCardEntry>{});
  // Memory is checked at once, but the files get up to 20 seconds to disappear while events are
  // processed.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return !QFile::exists(cards_.fileURL()) &&
               !QFile::exists(file(CollectionKeys::groupsFilePrefix));
      },
      20000));

  // A download that does not decode clears nothing.
  valueOf(groups_.rebuild(false));
  // The groups were rebuilt just before, so a flag that is still not stale shows that this refresh
  // left them alone.
  players.download->reply("not a player list");
  valueOf(players.database->refreshPlayersFromNetwork());
  EXPECT_FALSE(groups_.isStale());
}

}  // namespace
}  // namespace ostrel::testing
