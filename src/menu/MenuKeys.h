#pragma once

// Keys, texts and timings of the daily reward sheet and the ads, in one place.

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

namespace DailyRewardText {
inline constexpr QLatin1StringView dayPrefix{"Day "};
inline constexpr QLatin1StringView streakSuffix{"-day streak"};
inline constexpr QLatin1StringView coinsSuffix{" coins"};
inline constexpr QLatin1StringView claimed{"Claimed"};
inline constexpr QLatin1StringView claim{"Claim"};
inline constexpr QLatin1StringView unavailable{"Unavailable"};
inline constexpr QLatin1StringView noReward{"No reward"};
inline constexpr QLatin1StringView today{"Today"};
inline constexpr QLatin1StringView comeBackTomorrow{"Come back tomorrow"};
inline constexpr QLatin1StringView checkAgainLater{"Check again later"};
inline constexpr QLatin1StringView adNotReady{"Ad is not ready yet."};
// A rewarded ad that ended without its reward.
inline constexpr QLatin1StringView adClosedEarly{"Watch the whole ad to triple your reward."};
inline constexpr QLatin1StringView adFailed{"The ad could not be shown. Try again."};
}  // namespace DailyRewardText

}  // namespace ostrel
