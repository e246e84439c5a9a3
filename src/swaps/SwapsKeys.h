/*
 * Fixed strings of the swaps code: SwapsKeys holds the names for storage, the queue and the
 * reported event, and SwapsText holds the English wording the views show. They are inline
 * constexpr views over literals, so including them costs no allocation and no start-up order, and
 * a caller builds a QString where it needs one. Each byte is read as one Latin-1 character, so
 * text beyond Latin-1 would need another string type.
 */
#pragma once

#include <QLatin1StringView>

namespace ostrel::SwapsKeys {

// Followed by the per-user part of the signed-in account: the cache file (with its suffix) in
// Caches, and the settings key earlier versions kept it under.
inline constexpr QLatin1StringView cachedSwapsPrefix{"cached_swaps_v1_"};
// Prefix and suffix together form the file name, so changing either leaves lists already on disk
// unread.
inline constexpr QLatin1StringView cacheFileSuffix{".json"};
inline constexpr QLatin1StringView cacheQueue{"SwapsCache.Persistence"};
// The device-wide value of earlier versions; removed at the first save.
inline constexpr QLatin1StringView deviceCachedSwaps{"cached_swaps_v1"};
// Given to submitEvent as the type after a successful swap.
inline constexpr QLatin1StringView swapCompleteEvent{"swap_complete"};

}  // namespace ostrel::SwapsKeys

namespace ostrel::SwapsText {

inline constexpr QLatin1StringView alertTitle{"Swaps"};
inline constexpr QLatin1StringView alertButton{"OK"};
inline constexpr QLatin1StringView title{"SWAPS"};
inline constexpr QLatin1StringView filterLabel{"Swaps Filter"};
// Labels only: the filter is chosen by separate values in the view model, so these can be reworded
// freely.
inline constexpr QLatin1StringView filterAll{"All"};
inline constexpr QLatin1StringView filterReady{"Ready"};
inline constexpr QLatin1StringView filterMissing{"Missing"};
inline constexpr QLatin1StringView noSwaps{"No swaps available."};
inline constexpr QLatin1StringView noneReady{"No swaps are ready right now."};
inline constexpr QLatin1StringView noneMissing{"You have everything needed for the current swaps."};
// Used when a refused swap comes back with an empty error text.
inline constexpr QLatin1StringView swapFailed{"Swap failed."};
inline constexpr QLatin1StringView shareComingSoon{"Sharing rewards is coming soon."};
inline constexpr QLatin1StringView noMissingCards{"No missing cards to add."};
inline constexpr QLatin1StringView wishlistHasAll{"Wishlist already has the missing cards."};
// The inner spaces belong to the wording: prefix, 3 and suffix give "Added 3 cards to wishlist."
inline constexpr QLatin1StringView addedPrefix{"Added "};
inline constexpr QLatin1StringView addedSuffix{" cards to wishlist."};
inline constexpr QLatin1StringView selectSwap{"Select a swap"};
inline constexpr QLatin1StringView defaultSubtitle{"Trade duplicate extras for premium rewards."};
inline constexpr QLatin1StringView iconExchange{"ICON EXCHANGE"};
inline constexpr QLatin1StringView readyCaption{"READY"};
inline constexpr QLatin1StringView missingCaption{"MISSING"};
// Why a swap is not ready whatever the cards: the server no longer takes it.
inline constexpr QLatin1StringView endedCaption{"ENDED"};
inline constexpr QLatin1StringView completedCaption{"COMPLETED"};
inline constexpr QLatin1StringView swapButton{"SWAP"};
inline constexpr QLatin1StringView swapNow{"SWAP NOW"};
inline constexpr QLatin1StringView swapping{"SWAPPING..."};
inline constexpr QLatin1StringView applyingEllipsis{"..."};
inline constexpr QLatin1StringView rewardsButton{"REWARDS"};
inline constexpr QLatin1StringView addMissing{"+ ADD MISSING"};
inline constexpr QLatin1StringView required{"REQUIRED"};
inline constexpr QLatin1StringView addMissingToWishlist{"ADD MISSING TO WISHLIST"};
inline constexpr QLatin1StringView requiredCardsTitle{"Required Cards"};
inline constexpr QLatin1StringView rewardsTitle{"Rewards"};
inline constexpr QLatin1StringView done{"Done"};
inline constexpr QLatin1StringView packRewards{"Pack Rewards"};
inline constexpr QLatin1StringView playerRewards{"Player Rewards"};
inline constexpr QLatin1StringView rewardClaimed{"REWARD CLAIMED"};
inline constexpr QLatin1StringView swapComplete{"Swap complete"};
inline constexpr QLatin1StringView collect{"COLLECT"};
inline constexpr QLatin1StringView onePack{"x1 pack"};

}  // namespace ostrel::SwapsText
