/*
 * Checks rewarded ads from the configured unit id up to the outcome of a showing, with no ad
 * network behind them. The manager runs over a scripted provider that records its calls, the local
 * provider over a virtual clock. Loads and countdown ticks take effect through posted events, so a
 * test calls processPostedEvents() after load() or advance() before it looks at the state.
 */
#include <gtest/gtest.h>

#include "ads/AdsConfiguration.h"
#include "ads/AdsKeys.h"
#include "ads/LocalTestAdsProvider.h"
#include "ads/RewardedAdManager.h"
#include "platform/AppConfiguration.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "support/AwaitTask.h"
#include "support/ScriptedAdsProvider.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

TEST(AdsConfiguration, IdsAreTrimmedAndPlaceholdersCountAsUnset) {
  struct Case {
    const char* json;  // the value of "AdMobBannerUnitID"
    QString id;
  };
  const Case cases[] = {
      {R"("  ca-app-pub-1/2 \n")", "ca-app-pub-1/2"},
      {R"("REPLACE_ME")", ""},
      {R"("ca-app-pub-ToDo")", ""},
      {R"("my PlaceHolder id")", ""},
      {R"("   ")", ""},
      {"42", ""},
      {"null", ""},
  };
  // The JSON value is spliced in as it stands, so a case also picks its type: 42 and null arrive
  // as a number and a null, and both read as unset.
  for (const Case& c : cases) {
    const QByteArray json = QByteArray(R"({"AdMobBannerUnitID":)") + c.json + "}";
    EXPECT_EQ(readAdID(AppConfiguration::fromJson(json), AdsConfigKey::bannerUnitID), c.id)
        << c.json;
  }
  EXPECT_EQ(readAdID(AppConfiguration::fromJson("{}"), AdsConfigKey::bannerUnitID), "");
}

TEST(RewardedAdManager, WithoutIdOrBeforeLoadingNothingIsShown) {
  ScriptedAdsProvider ads;
  RewardedAdManager unset(&ads, "");
  unset.load();
  EXPECT_TRUE(ads.loadedUnitIDs.isEmpty());
  RewardedAdManager fresh(&ads, "unit");
  // Nothing was loaded, so the manager fails by itself; the provider's count of presentations
  // stays at 0.
  EXPECT_EQ(valueOf(fresh.present()), RewardedAdOutcome::Failed);
  EXPECT_FALSE(fresh.isReady());
  EXPECT_EQ(ads.presents, 0);
}

TEST(RewardedAdManager, WatchedAdIsReportedThenTheNextOneLoads) {
  ScriptedAdsProvider ads;
  RewardedAdManager manager(&ads, "unit");
  manager.load();
  processPostedEvents();
  ASSERT_TRUE(manager.isReady());
  EXPECT_EQ(valueOf(manager.present()), RewardedAdOutcome::Rewarded);
  processPostedEvents();
  // The test loads once; the second "unit" is the load the manager starts after the showing.
  EXPECT_EQ(ads.loadedUnitIDs, (QStringList{"unit", "unit"}));
  EXPECT_TRUE(manager.isReady());
}

TEST(RewardedAdManager, AdClosedEarlyIsReportedAsSuch) {
  ScriptedAdsProvider ads;
  ads.outcome = RewardedAdOutcome::ClosedEarly;
  RewardedAdManager manager(&ads, "unit");
  manager.load();
  processPostedEvents();
  EXPECT_EQ(valueOf(manager.present()), RewardedAdOutcome::ClosedEarly);
}

TEST(RewardedAdManager, LoadFailureLogsAndDropsTheEarlierAd) {
  ScriptedAdsProvider ads;
  RewardedAdManager manager(&ads, "unit");
  manager.load();
  processPostedEvents();
  ASSERT_TRUE(manager.isReady());
  // The error is set only once an ad is ready, so the second load fails while an earlier ad is
  // still held.
  ads.loadError = AppError("Ads", 3, "No fill");
  ConsoleCapture console;
  manager.load();
  processPostedEvents();
  EXPECT_FALSE(manager.isReady());
  EXPECT_EQ(console.lines(), QStringList{"[Ads] Rewarded load failed: No fill"});
  EXPECT_EQ(valueOf(manager.present()), RewardedAdOutcome::Failed);
}

class LocalTestAdsProviderTest : public ::testing::Test {
protected:
  // Declared before ads_, whose initializer takes it: members are built in declaration order.
  VirtualClock clock_;
  LocalTestAdsProvider ads_{clock_};
};

TEST_F(LocalTestAdsProviderTest, ClosingBeforeTheCountdownEndsEarnsNothing) {
  EXPECT_EQ(valueOf(ads_.presentRewardedAd()), RewardedAdOutcome::Failed);  // nothing loaded
  valueOf(ads_.loadRewardedAd("unit"));
  TaskWatcher<RewardedAdOutcome> showing(ads_.presentRewardedAd());
  EXPECT_TRUE(ads_.isShowingRewardedAd());
  // Presenting uses up the loaded ad, so another load is needed before the next showing.
  EXPECT_FALSE(ads_.hasRewardedAd());
  // Four seconds leave one on the countdown, so the close comes just before the reward is earned.
  clock_.advance(4s);
  processPostedEvents();
  EXPECT_EQ(ads_.secondsRemaining(), 1);
  ads_.closeRewardedAd();
  ASSERT_TRUE(showing.settle());
  EXPECT_EQ(showing.outcome().value, RewardedAdOutcome::ClosedEarly);
  EXPECT_FALSE(ads_.isShowingRewardedAd());
}

TEST_F(LocalTestAdsProviderTest, ClosingAfterTheCountdownEarnsTheReward) {
  valueOf(ads_.loadRewardedAd("unit"));
  TaskWatcher<RewardedAdOutcome> showing(ads_.presentRewardedAd());
  clock_.advance(AdsTiming::testRewardedAdLength);
  processPostedEvents();
  EXPECT_TRUE(ads_.rewardEarned());
  EXPECT_TRUE(ads_.isShowingRewardedAd());  // it stays until closed
  ads_.closeRewardedAd();
  ASSERT_TRUE(showing.settle());
  EXPECT_EQ(showing.outcome().value, RewardedAdOutcome::Rewarded);
}

}  // namespace
}  // namespace ostrel::testing
