#include <gtest/gtest.h>

#include "ads/RewardedAdManager.h"
#include "menu/DailyLoginRewardSheetModel.h"
#include "menu/MenuKeys.h"
#include "platform/Clock.h"
#include "support/AwaitTask.h"
#include "support/ScriptedAdsProvider.h"

namespace ostrel::testing {
namespace {

game::GetDailyLoginStatusResponse claimableStatus() {
  game::GetDailyLoginStatusResponse status;
  status.set_enabled(true);
  status.set_claimable(true);
  status.set_day(2);
  status.set_streak_day(2);
  status.set_ad_triple_enabled(true);
  auto* reward = status.add_rewards();
  reward->set_day(2);
  reward->set_coins(250);
  return status;
}

// The sheet with a claim that answers what the test sets and records its calls.
class SheetTest : public ::testing::Test {
protected:
  ScriptedAdsProvider ads_;
  std::vector<bool> claims_;  // tripleWithAd of each claim
  std::optional<QString> claimResult_;
  int completions_ = 0;
  VirtualClock clock_;
  bool slowClaim_ = false;  // the claim answers a second later

  std::unique_ptr<DailyLoginRewardSheetModel> makeSheet(
      game::GetDailyLoginStatusResponse status = claimableStatus()) {
    auto claim = [this](bool triple) -> QCoro::Task<std::optional<QString>> {
      claims_.push_back(triple);
      if (slowClaim_) co_await clock_.sleep(std::chrono::seconds(1));
      co_return claimResult_;
    };
    return std::make_unique<DailyLoginRewardSheetModel>(
        std::move(status), claim, [this] { ++completions_; }, &ads_, "unit");
  }
};

TEST_F(SheetTest, SuccessfulClaimCompletesOnce) {
  slowClaim_ = true;
  auto sheet = makeSheet();
  sheet->claim();
  sheet->claim();  // the second tap finds the claim under way
  processPostedEvents();
  EXPECT_TRUE(sheet->isClaiming());
  clock_.advance(std::chrono::seconds(1));
  processPostedEvents();
  EXPECT_EQ(claims_, std::vector<bool>{false});
  EXPECT_EQ(completions_, 1);
  EXPECT_FALSE(sheet->isClaiming());
  EXPECT_FALSE(sheet->errorMessage());
}

TEST_F(SheetTest, FailedClaimShowsTheMessageAndStaysOpen) {
  claimResult_ = "Claim failed.";
  auto sheet = makeSheet();
  sheet->claim();
  processPostedEvents();
  EXPECT_EQ(sheet->errorMessage(), QString("Claim failed."));
  EXPECT_FALSE(sheet->isClaiming());
  EXPECT_EQ(completions_, 0);
  claimResult_ = QString();  // an empty text counts as success
  sheet->claim();
  processPostedEvents();
  EXPECT_FALSE(sheet->errorMessage());
  EXPECT_EQ(completions_, 1);
}

TEST_F(SheetTest, NothingIsClaimedWhenTheStatusDoesNotAllowIt) {
  game::GetDailyLoginStatusResponse status = claimableStatus();
  status.set_claimed_today(true);
  auto sheet = makeSheet(status);
  sheet->claim();
  sheet->claimTripleWithAd();
  processPostedEvents();
  EXPECT_TRUE(claims_.empty());
  EXPECT_EQ(sheet->claimButtonText(), "Claimed");
}

TEST_F(SheetTest, TripledClaimRunsAfterTheWatchedAd) {
  auto sheet = makeSheet();
  sheet->appear();
  processPostedEvents();
  ASSERT_TRUE(sheet->isAdReady());
  sheet->claimTripleWithAd();
  processPostedEvents();
  EXPECT_EQ(ads_.presents, 1);
  EXPECT_EQ(claims_, std::vector<bool>{true});
  EXPECT_EQ(completions_, 1);
}

TEST_F(SheetTest, AdThatEndsWithoutRewardEndsTheBusyStateWithAMessage) {
  struct Case {
    RewardedAdOutcome outcome;
    QLatin1StringView message;
  };
  for (const Case& c : {Case{RewardedAdOutcome::ClosedEarly, DailyRewardText::adClosedEarly},
                        Case{RewardedAdOutcome::Failed, DailyRewardText::adFailed}}) {
    ads_.outcome = c.outcome;
    auto sheet = makeSheet();
    sheet->appear();
    processPostedEvents();
    sheet->claimTripleWithAd();
    processPostedEvents();
    EXPECT_FALSE(sheet->isClaiming());
    EXPECT_EQ(sheet->errorMessage(), QString(c.message));
    EXPECT_TRUE(claims_.empty());
    EXPECT_EQ(completions_, 0);
  }
}

TEST_F(SheetTest, AdNotReadyAsksForOneAndClaimsNothing) {
  ads_.loadError = AppError("Ads", 1, "No fill");
  auto sheet = makeSheet();
  sheet->claimTripleWithAd();
  processPostedEvents();
  EXPECT_EQ(sheet->errorMessage(), QString(DailyRewardText::adNotReady));
  EXPECT_EQ(ads_.loadedUnitIDs.size(), 1);
  EXPECT_FALSE(sheet->isClaiming());
  EXPECT_TRUE(claims_.empty());
}

TEST_F(SheetTest, RewardTexts) {
  struct Case {
    const char* name;
    int day;
    int coins;
    std::string packID;
    int packQty;
    std::string packName;
    bool claimedToday;
    QString headline, subline;
  };
  const Case cases[] = {
      {"coins and pack", 2, 250, "gold_pack", 1, "", false, "250 coins", "Gold Pack"},
      {"coins only", 2, 250, "", 0, "", false, "250 coins", "Today"},
      {"pack with name, several", 2, 0, "p1", 3, " Mega ", false, "Mega x3", "Today"},
      {"pack id of blanks", 2, 0, "  ", 2, "", false, "No reward", "Check again later"},
      {"no reward for today, claimed", 5, 250, "", 0, "", true, "Claimed", "Come back tomorrow"},
      {"day 0 means day 1", 0, 0, "rare-players_pack", 1, "", false, "Rare Players Pack", "Today"},
  };
  for (const Case& c : cases) {
    game::GetDailyLoginStatusResponse status;
    status.set_enabled(true);
    status.set_claimable(!c.claimedToday);
    status.set_claimed_today(c.claimedToday);
    status.set_day(c.day);
    auto* reward = status.add_rewards();
    reward->set_day(c.day == 0 ? 1 : 2);
    reward->set_coins(c.coins);
    reward->set_pack_id(c.packID);
    reward->set_pack_qty(c.packQty);
    reward->set_pack_name(c.packName);
    auto sheet = makeSheet(status);
    EXPECT_EQ(sheet->rewardHeadline(), c.headline) << c.name;
    EXPECT_EQ(sheet->rewardSubline(), c.subline) << c.name;
  }
}

}  // namespace
}  // namespace ostrel::testing
