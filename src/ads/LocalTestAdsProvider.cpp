/*
 * Runs a rewarded ad as a local countdown. Loading only sets a flag; presenting uses the flag up,
 * starts the countdown task and waits for the closed signal, and the seconds left at closing
 * decide the outcome.
 */
#include "ads/LocalTestAdsProvider.h"

#include <QCoroSignal>
#include <QPointer>

#include "ads/AdsKeys.h"
#include "platform/AppError.h"
#include "platform/Clock.h"

namespace ostrel {

using namespace std::chrono_literals;

LocalTestAdsProvider::LocalTestAdsProvider(Clock& clock, QObject* parent)
    : QObject(parent), clock_(clock) {}

QCoro::Task<void> LocalTestAdsProvider::start() {
  co_return;
}

QCoro::Task<void> LocalTestAdsProvider::loadRewardedAd(QString adUnitID) {
  Q_UNUSED(adUnitID);
  hasRewardedAd_ = true;
  co_return;
}

QCoro::Task<RewardedAdOutcome> LocalTestAdsProvider::presentRewardedAd() {
  if (!hasRewardedAd_ || isShowing_) co_return RewardedAdOutcome::Failed;
  QPointer<LocalTestAdsProvider> self(this);
  hasRewardedAd_ = false;
  isShowing_ = true;
  secondsRemaining_ = int(AdsTiming::testRewardedAdLength.count());
  Q_EMIT rewardedAdChanged();
  countdown_ =
      CancellableTask([this](std::stop_token stop) -> TaskBody { co_await countDown(stop); });
  co_await qCoro(this, &LocalTestAdsProvider::rewardedAdClosed);
  if (!self) co_return RewardedAdOutcome::Failed;
  co_return rewardEarned() ? RewardedAdOutcome::Rewarded : RewardedAdOutcome::ClosedEarly;
}

TaskBody LocalTestAdsProvider::countDown(std::stop_token stop) {
  QPointer<LocalTestAdsProvider> self(this);
  while (secondsRemaining_ > 0) {
    try {
      co_await clock_.sleep(1s, stop);
    } catch (const AppError&) {
      co_return;
    }
    // The ad may have closed during the sleep. One more second taken off then could turn an early
    // close into an earned reward.
    if (!self || !isShowing_) co_return;
    --secondsRemaining_;
    Q_EMIT rewardedAdChanged();
  }
}

void LocalTestAdsProvider::closeRewardedAd() {
  if (!isShowing_) return;
  // The countdown stops before the signals go out, so presentRewardedAd judges the seconds left at
  // closing: 2 gives ClosedEarly, 0 gives Rewarded.
  countdown_.cancel();
  isShowing_ = false;
  Q_EMIT rewardedAdChanged();
  Q_EMIT rewardedAdClosed();
}

}  // namespace ostrel
