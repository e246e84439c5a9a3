/*
 * Keeps isReady in step with the provider's rewarded ad. The task that load starts sets isReady
 * when it ends, and present shows the ad, clears isReady and loads again. The coroutines hold a
 * QPointer to the manager and check it after each wait, since its screen may have gone.
 */
#include "ads/RewardedAdManager.h"

#include <QPointer>

#include "ads/AdsKeys.h"
#include "platform/AppError.h"
#include "platform/Console.h"

namespace ostrel {

RewardedAdManager::RewardedAdManager(AdsProvider* provider, QString adUnitID, QObject* parent)
    : QObject(parent), provider_(provider), adUnitID_(std::move(adUnitID)) {}

void RewardedAdManager::setReady(bool ready) {
  if (isReady_ == ready) return;
  isReady_ = ready;
  Q_EMIT isReadyChanged();
}

void RewardedAdManager::load() {
  if (!provider_ || adUnitID_.isEmpty()) {
    setReady(false);
    return;
  }
  // Finished tasks are swept here, at the next load. A load that is still running stays in the
  // list, and the new one is added beside it.
  loads_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  loads_.emplace_back([this](std::stop_token) -> TaskBody { co_await runLoad(); });
}

QCoro::Task<void> RewardedAdManager::runLoad() {
  QPointer<RewardedAdManager> self(this);
  AdsProvider* provider = provider_;
  const QString id = adUnitID_;
  try {
    co_await provider->loadRewardedAd(id);
  } catch (const AppError& error) {
    if (!self) co_return;
    consoleLine(QString(AdsText::consoleTag),
                QString(AdsText::rewardedLoadFailed) + error.message());
    setReady(false);
    co_return;
  }
  if (!self) co_return;
  // The provider is asked again, because a load that ends without an error does not by itself
  // prove that an ad is there.
  setReady(provider->hasRewardedAd());
}

QCoro::Task<RewardedAdOutcome> RewardedAdManager::present() {
  QPointer<RewardedAdManager> self(this);
  if (!provider_ || !isReady_ || !provider_->hasRewardedAd()) {
    setReady(false);
    co_return RewardedAdOutcome::Failed;
  }
  const RewardedAdOutcome outcome = co_await provider_->presentRewardedAd();
  if (!self) co_return outcome;
  // The ad has closed: it is used up, and the next one is fetched.
  setReady(false);
  load();
  co_return outcome;
}

}  // namespace ostrel
