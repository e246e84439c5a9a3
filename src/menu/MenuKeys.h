#pragma once

// Keys and texts of the daily reward sheet and the menu, in one place.

#include <QLatin1StringView>

namespace ostrel {

namespace LatestCardsKeys {
// In the Caches directory; shared by every user of the device.
inline constexpr QLatin1StringView fileName{"latest_cards.json"};
inline constexpr QLatin1StringView updateQueueLabel{"latest_cards_cache.update"};
}  // namespace LatestCardsKeys

namespace LatestCardsText {
inline constexpr QLatin1StringView title{"Latest Cards"};
inline constexpr QLatin1StringView subtitle{"Latest 100 cards, newest first"};
inline constexpr QLatin1StringView loadFailedPrefix{"Failed to load latest cards: "};
}  // namespace LatestCardsText

namespace MainMenuKeys {
inline constexpr QLatin1StringView latestPreviewRefresh{"main_menu_latest_preview_refresh"};
// Followed by "_" and the per-user part of the signed-in user's name.
inline constexpr QLatin1StringView myCardsTop3{"main_menu_my_cards_top3"};
// Shared by every user of the device.
inline constexpr QLatin1StringView swapsPreviewCache{"main_menu_swaps_preview_cache"};
inline constexpr QLatin1StringView swapsPreviewRefresh{"main_menu_swaps_preview_refresh"};
}  // namespace MainMenuKeys

namespace MainMenuText {
inline constexpr QLatin1StringView dailySchedule{"Daily 18:15 UTC"};
inline constexpr QLatin1StringView statusUnavailable{"Status unavailable"};
inline constexpr QLatin1StringView soldOut{"Sold out"};
inline constexpr QLatin1StringView stockPrefix{"Stock "};
inline constexpr QLatin1StringView startsInPrefix{"Starts in "};
inline constexpr QLatin1StringView active{"ACTIVE"};
inline constexpr QLatin1StringView buyCards{"Buy cards"};
inline constexpr QLatin1StringView completeSuffix{"% complete"};
}  // namespace MainMenuText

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
inline constexpr QLatin1StringView pack{"Pack"};  // a day tile's amount when it gives a pack
// A rewarded ad that ended without its reward.
inline constexpr QLatin1StringView adClosedEarly{"Watch the whole ad to triple your reward."};
inline constexpr QLatin1StringView adFailed{"The ad could not be shown. Try again."};
}  // namespace DailyRewardText

}  // namespace ostrel
