#pragma once

// Keys, texts and timings of the ads, in one place.

#include <QLatin1StringView>
#include <chrono>

namespace ostrel {

// The app configuration keys of the ads ids.
namespace AdsConfigKey {
inline constexpr QLatin1StringView applicationID{"GADApplicationIdentifier"};
inline constexpr QLatin1StringView bannerUnitID{"AdMobBannerUnitID"};
inline constexpr QLatin1StringView rewardedUnitID{"AdMobRewardedUnitID"};
}  // namespace AdsConfigKey

namespace AdsText {
inline constexpr QLatin1StringView consoleTag{"Ads"};
inline constexpr QLatin1StringView rewardedLoadFailed{"Rewarded load failed: "};
}  // namespace AdsText

namespace AdsTiming {
using namespace std::chrono_literals;
// How long the local test ad runs before its reward is earned.
inline constexpr std::chrono::seconds testRewardedAdLength = 5s;
}  // namespace AdsTiming

}  // namespace ostrel
