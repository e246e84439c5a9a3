#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

namespace ostrel {

// How a rewarded ad ended for the screen that asked for it. A screen grants its reward only for
// `Rewarded`; the other two end its busy state with a message.
enum class RewardedAdOutcome {
  Rewarded,     // watched to the end, then closed
  ClosedEarly,  // closed before the reward was earned
  Failed,       // nothing loaded, or it could not be shown
};

// The mobile ads network: start-up, banners and rewarded ads. One process-wide provider; the
// screens decide from the configured ids whether they use it at all. Main thread only.
class AdsProvider {
public:
  virtual ~AdsProvider() = default;

  // Starts the ads library; returns once it is ready.
  virtual QCoro::Task<void> start() = 0;
  // Whether banners can be shown at all (a banner id must still be configured).
  virtual bool isBannerAvailable() const = 0;
  // Loads one rewarded ad for `adUnitID`; throws AppError when none can be loaded. A loaded ad
  // replaces the one held before.
  virtual QCoro::Task<void> loadRewardedAd(QString adUnitID) = 0;
  virtual bool hasRewardedAd() const = 0;
  // Shows the loaded ad full screen and returns when it has closed; the ad is used up either way.
  // Without a loaded ad it returns `Failed` at once.
  virtual QCoro::Task<RewardedAdOutcome> presentRewardedAd() = 0;
};

}  // namespace ostrel
