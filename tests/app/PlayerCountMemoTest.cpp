#include <gtest/gtest.h>

#include "RootViewFixture.h"
#include "app/PlayerCountMemo.h"

namespace ostrel::testing {
namespace {

// The collection total falls back to the size of the stored player list, counted once and kept
// until the list is downloaded again or a trade completes.
class PlayerCountMemoTest : public RootViewFixture {
protected:
  void SetUp() override { clearCachedTotalPlayerCount(); }
  void TearDown() override { clearCachedTotalPlayerCount(); }

  double refreshedPercent() {
    EXPECT_TRUE(awaitTask(model().refreshCollectionProgress()).succeeded());
    return model().collectionPercent();
  }
};

TEST_F(PlayerCountMemoTest, ZeroTotalUsesTheListSizeUntilTheListOrATradeChanges) {
  game::GetCollectionProgressResponse progress;
  progress.set_owned_count(50);
  progress.set_total_count(0);
  replyTo("GetCollectionProgress", progress);
  storeToken("tok-1");
  answerCheck(true);
  answerVerification(true);
  clearPlayerCountMemoOnChanges(*players_.database, center_, &observer_);
  launch();  // no stored list yet: the total counts as 0
  ASSERT_TRUE(model().isLoggedIn());
  ASSERT_TRUE(eventually([&] { return localPlayerCounts_ == 1; }));
  EXPECT_EQ(model().collectionPercent(), 0);

  localPlayerCount_ = 200;
  EXPECT_EQ(refreshedPercent(), 0);  // still the memo
  EXPECT_EQ(localPlayerCounts_, 1);

  players_.download->reply(R"({"config_version":4,"players":[{"id":"id1","name":"A"}]})");
  ASSERT_TRUE(awaitTask(players_.database->refreshPlayersFromNetwork()).succeeded());
  EXPECT_EQ(refreshedPercent(), 25.0);
  EXPECT_EQ(localPlayerCounts_, 2);

  localPlayerCount_ = 100;
  center_.post(QString(NotificationName::tradingRoomDidComplete));
  settle();
  EXPECT_EQ(refreshedPercent(), 50.0);
  EXPECT_EQ(refreshedPercent(), 50.0);
  EXPECT_EQ(localPlayerCounts_, 3);
}

}  // namespace
}  // namespace ostrel::testing
