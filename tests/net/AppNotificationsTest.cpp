/*
 * Checks how the session-end and level-reward notifications are posted: what each one carries,
 * which grants are left out, and that delivery waits for the event loop. The fixture records both
 * in posted_, so a test calls a post function, runs processPostedEvents and then reads the list in
 * order.
 */
#include <gtest/gtest.h>

#include "net/AppNotifications.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

class AppNotificationsTest : public ::testing::Test {
protected:
  NotificationCenter center_;
  QObject context_;
  QList<std::pair<QString, QVariantMap>> posted_;

  AppNotificationsTest() {
    for (QLatin1StringView name : {NotificationName::authSessionDidInvalidate,
                                   NotificationName::levelRewardEventsDidGrant}) {
      // Captures name by value, because the loop variable is gone by the time a notification
      // arrives.
      center_.addObserver(QString(name), &context_, [this, name](const QVariantMap& info) {
        posted_.append({QString(name), info});
      });
    }
  }
};

game::LevelRewardGrant grant(int level, int coins) {
  game::LevelRewardGrant g;
  g.set_level(level);
  g.set_coins(coins);
  return g;
}

// Four grants go in and one notification comes out: levels 0 and -2 are dropped, 5 and 6 keep
// their order.
TEST_F(AppNotificationsTest, OnlyGrantsAboveLevelZeroArePosted) {
  google::protobuf::RepeatedPtrField<game::LevelRewardGrant> grants;
  *grants.Add() = grant(0, 1);
  *grants.Add() = grant(5, 50);
  *grants.Add() = grant(-2, 3);
  *grants.Add() = grant(6, 60);
  postLevelRewardGrants(grants, center_);
  EXPECT_TRUE(posted_.isEmpty());  // delivered later, never inside the call
  testing::processPostedEvents();
  ASSERT_EQ(posted_.size(), 1);
  EXPECT_EQ(posted_[0].first, "LevelRewardEventsDidGrant");
  EXPECT_EQ(levelRewardGrantsOf(posted_[0].second),
            (LevelRewardGrants{grant(5, 50), grant(6, 60)}));

  posted_.clear();
  // With no grant left to report, nothing is posted at all, not a notification with an empty list.
  postLevelRewardGrants({}, center_);
  google::protobuf::RepeatedPtrField<game::LevelRewardGrant> levelZero;
  *levelZero.Add() = grant(0, 100);
  postLevelRewardGrants(levelZero, center_);
  testing::processPostedEvents();
  EXPECT_TRUE(posted_.isEmpty());
}

TEST_F(AppNotificationsTest, SessionEndCarriesItsMessage) {
  // Two posts made before the loop runs stay two notifications; the second neither merges with the
  // first nor replaces it.
  postAuthSessionDidInvalidate("Banned for a week", center_);
  postAuthSessionDidInvalidate("second", center_);
  testing::processPostedEvents();
  ASSERT_EQ(posted_.size(), 2);
  EXPECT_EQ(posted_[0].first, "AuthSessionDidInvalidate");
  EXPECT_EQ(posted_[0].second, (QVariantMap{{"message", "Banned for a week"}}));
  EXPECT_EQ(posted_[1].second.value("message"), "second");
}

}  // namespace
}  // namespace ostrel
