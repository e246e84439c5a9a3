#include <gtest/gtest.h>

#include "RootViewFixture.h"
#include "app/PlayerCountMemo.h"
#include "messages/trading.pb.h"
#include "trading/common/TradingKeys.h"
#include "trading/room/TradingRoomViewModel.h"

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

// The trade room's after-trade work over the root's own services: an owned-card refresh whose
// player list cannot load still forgets the memo, and one whose owned cards cannot be fetched
// leaves it.
TEST_F(PlayerCountMemoTest, ATradeForgetsTheMemoUnlessTheOwnedCardsCannotBeFetched) {
  game::GetCollectionProgressResponse progress;
  progress.set_owned_count(50);
  replyTo("GetCollectionProgress", progress);
  replyTo("GetOwnedCards", game::GetOwnedCardsResponse());
  settings_.setValue(QString(TradingKeys::signedInAccount), QStringLiteral("player"));
  storeToken("tok-1");
  answerCheck(true);
  answerVerification(true);
  launch();  // no shipped list, no cache file and the download fails: no list at all
  ASSERT_TRUE(model().isLoggedIn());
  trading::GetRoomResponse room;
  room.mutable_room()->set_room_id("room-1");
  room.mutable_room()->add_user_ids("player");
  room.mutable_room()->add_user_ids("partner");
  trading_->setSessionToken(QStringLiteral("trading-token"));

  struct Case {
    const char* name;
    bool ownedCardsFail;
    bool forgotten;
  };
  for (const Case& c : {Case{"the player list cannot load", false, true},
                        Case{"GetOwnedCards fails", true, false}}) {
    SCOPED_TRACE(c.name);
    clearCachedTotalPlayerCount();
    localPlayerCount_ = 200;
    EXPECT_EQ(refreshedPercent(), 25.0);
    const int counted = localPlayerCounts_;
    if (c.ownedCardsFail) failWith("GetOwnedCards", grpc::StatusCode::UNAVAILABLE, "down");
    int collectionRefreshes = 0;
    TradingRoomViewModel::Inputs inputs;
    inputs.roomId = QStringLiteral("room-1");
    inputs.onCollectionNeedsRefresh = [&] { ++collectionRefreshes; };
    // The trade completes while the room is open.
    room.mutable_room()->set_status("open");
    answer("/trading.TradingService/GetRoom", room);
    TradingRoomViewModel trade(model().tradingEnvironment(), inputs);
    trade.appear();
    ASSERT_TRUE(eventually([&] { return trade.hasRoom(); }));
    room.mutable_room()->set_status("completed");
    answer("/trading.TradingService/GetRoom", room);
    ASSERT_TRUE(eventually([&] {
      clock_.advance(std::chrono::seconds(1));
      return collectionRefreshes == 1;
    }));

    localPlayerCount_ = 100;
    EXPECT_EQ(refreshedPercent(), c.forgotten ? 50.0 : 25.0);
    EXPECT_EQ(localPlayerCounts_, counted + (c.forgotten ? 1 : 0));
  }
}

}  // namespace
}  // namespace ostrel::testing
