/*
 * Holds the opener's fixed texts, ids and event names as compile-time constants, so that code
 * sharing a string also shares its spelling. The views point at string literals and therefore stay
 * valid for the whole run. Texts must keep to Latin-1, which is why the ellipses are three full
 * stops: a character outside it would come out as several wrong ones.
 */
#pragma once

#include <QLatin1StringView>

namespace ostrel::PackOpenerKeys {

// Stand-in packs of empty tabs.
inline constexpr QLatin1StringView placeholderPrefix{"empty_"};
inline constexpr QLatin1StringView emptyPacksId{"empty_packs"};
inline constexpr QLatin1StringView emptyPacksName{"No Packs Available"};
inline constexpr QLatin1StringView emptyPacksDescription{
    "New packs will appear here when they are live."};
inline constexpr QLatin1StringView emptyPicksId{"empty_picks"};
inline constexpr QLatin1StringView emptyPicksName{"No Picks Available"};
inline constexpr QLatin1StringView emptyPicksDescription{
    "Player picks will appear here when available."};
inline constexpr QLatin1StringView emptyOwnedId{"empty_owned"};
inline constexpr QLatin1StringView emptyOwnedName{"No Packs Owned"};
inline constexpr QLatin1StringView emptyOwnedDescription{
    "Saved packs and rewards will show up here."};

// The screen's texts.
inline constexpr QLatin1StringView title{"Pack Opener"};
// The trailing space is part of the text and separates it from whatever is appended.
inline constexpr QLatin1StringView balancePrefix{"Balance "};
// Shares its name with the C library function, so qualify it; after a using-directive for this
// namespace, a bare free can become ambiguous.
inline constexpr QLatin1StringView free{"FREE"};
inline constexpr QLatin1StringView packDescriptionFallback{"Pack description"};
inline constexpr QLatin1StringView rewardPromptTitle{"Not enough coins"};
// Prefix and suffix wrap the reward text, and their inner spaces keep the words apart.
inline constexpr QLatin1StringView rewardPromptPrefix{"Watch an ad to get "};
inline constexpr QLatin1StringView rewardPromptSuffix{" and open this pack?"};
inline constexpr QLatin1StringView watchAd{"Watch Ad"};
inline constexpr QLatin1StringView cancel{"Cancel"};
inline constexpr QLatin1StringView loadingReward{"Loading reward..."};

// Progress labels.
inline constexpr QLatin1StringView preparingPack{"Preparing pack..."};
inline constexpr QLatin1StringView buildingCards{"Building cards..."};
inline constexpr QLatin1StringView finalizing{"Finalizing..."};
inline constexpr QLatin1StringView ready{"Ready"};
inline constexpr QLatin1StringView openingPack{"Opening pack..."};
inline constexpr QLatin1StringView requestingPick{"Requesting pick..."};

// The error line.
inline constexpr QLatin1StringView noPackSelected{"No pack selected."};
inline constexpr QLatin1StringView noOwnedPackSelected{"No owned pack selected."};
inline constexpr QLatin1StringView preparingPacksTryAgain{"Preparing packs... Try again."};
inline constexpr QLatin1StringView playerPickFailed{"Player pick failed"};
inline constexpr QLatin1StringView adNotReady{"Ad is not ready yet. Try again in a moment."};
// A rewarded ad closed before it earned its reward.
inline constexpr QLatin1StringView adClosedEarly{"Watch the whole ad to get the reward."};
inline constexpr QLatin1StringView notEnoughCoins{"not enough coins"};
// printf formats of the two timing lines, seconds with two decimals.
inline constexpr const char* openPackTiming = "gRPC openPack: %.2fs";
// A plain C string, as printf-style formatting needs, taking one double: 1.234 gives "Image cache
// fill: 1.23s".
inline constexpr const char* imageCacheTiming = "Image cache fill: %.2fs";

// Game events and the reward's placement.
inline constexpr QLatin1StringView packBuyEvent{"pack_buy"};
inline constexpr QLatin1StringView packOpenEvent{"pack_open"};
inline constexpr QLatin1StringView rewardPlacement{"pack_opener"};

// Stored settings.
inline constexpr QLatin1StringView enable90PlusVideos{"enable_90_plus_videos"};

}  // namespace ostrel::PackOpenerKeys
