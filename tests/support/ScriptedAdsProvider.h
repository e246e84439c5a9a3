#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/AdsProvider.h"
#include "platform/AppError.h"

namespace ostrel::testing {

// An ads provider whose loads and showings end as the test says, counting the calls.
class ScriptedAdsProvider : public AdsProvider {
public:
  int starts = 0;
  int presents = 0;
  QStringList loadedUnitIDs;  // every load, in order
  bool banners = true;
  // The next loads fail with this while it is set.
  std::optional<AppError> loadError;
  // How the next showing ends.
  RewardedAdOutcome outcome = RewardedAdOutcome::Rewarded;

  QCoro::Task<void> start() override {
    ++starts;
    co_return;
  }
  bool isBannerAvailable() const override { return banners; }
  QCoro::Task<void> loadRewardedAd(QString adUnitID) override {
    loadedUnitIDs.append(adUnitID);
    if (loadError) {
      loaded_ = false;
      throw *loadError;
    }
    loaded_ = true;
    co_return;
  }
  bool hasRewardedAd() const override { return loaded_; }
  QCoro::Task<RewardedAdOutcome> presentRewardedAd() override {
    ++presents;
    if (!loaded_) co_return RewardedAdOutcome::Failed;
    loaded_ = false;
    co_return outcome;
  }

private:
  bool loaded_ = false;
};

}  // namespace ostrel::testing
