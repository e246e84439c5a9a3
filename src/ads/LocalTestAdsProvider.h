#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

#include "platform/AdsProvider.h"
#include "platform/CancellableTask.h"

namespace ostrel {

class Clock;

// The ads of this platform while ads ids are configured: no network, a banner that says it is
// a test banner, and a full-screen test video that counts down and can be closed at any time.
// Closing it after the countdown has run out earns the reward. The root view draws the
// full-screen ad while `isShowingRewardedAd` is true. Main thread only.
class LocalTestAdsProvider : public QObject, public AdsProvider {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The app makes the ads provider")
  Q_PROPERTY(bool isShowingRewardedAd READ isShowingRewardedAd NOTIFY rewardedAdChanged)
  Q_PROPERTY(int secondsRemaining READ secondsRemaining NOTIFY rewardedAdChanged)
  Q_PROPERTY(bool rewardEarned READ rewardEarned NOTIFY rewardedAdChanged)

public:
  explicit LocalTestAdsProvider(Clock& clock, QObject* parent = nullptr);

  QCoro::Task<void> start() override;
  bool isBannerAvailable() const override { return true; }
  QCoro::Task<void> loadRewardedAd(QString adUnitID) override;
  bool hasRewardedAd() const override { return hasRewardedAd_; }
  QCoro::Task<RewardedAdOutcome> presentRewardedAd() override;

  bool isShowingRewardedAd() const { return isShowing_; }
  int secondsRemaining() const { return secondsRemaining_; }
  bool rewardEarned() const { return secondsRemaining_ <= 0; }

  // The close button of the full-screen ad.
  Q_INVOKABLE void closeRewardedAd();

Q_SIGNALS:
  void rewardedAdChanged();
  void rewardedAdClosed();

private:
  TaskBody countDown(std::stop_token stop);

  Clock& clock_;
  bool hasRewardedAd_ = false;
  bool isShowing_ = false;
  int secondsRemaining_ = 0;
  CancellableTask countdown_;
};

}  // namespace ostrel
