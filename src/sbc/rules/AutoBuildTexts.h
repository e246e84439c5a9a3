/*
 * Fixed user-facing strings for the automatic builder, held as compile-time views so that using
 * them allocates nothing. Some are whole sentences; those whose names end in Prefix stop at a
 * trailing space, ready for a detail to be appended. The coroutines of the time-limited build copy
 * kFailed and kTimedOut into their results.
 */
#pragma once

#include <string_view>

// The user-visible texts of the automatic builder, exactly as the player reads them.
namespace ostrel::autobuildtext {

inline constexpr std::string_view kNoEligibleCards =
    "No eligible duplicate cards to use for this SBC.";
inline constexpr std::string_view kTimedOut =
    "Auto-build timed out. Try again or relax some constraints.";
inline constexpr std::string_view kFailed = "Auto-build failed.";
// The longer failure texts below repeat this wording literally instead of being built from it, so
// a change here has to be made in each of them too.
inline constexpr std::string_view kFailedPrefix = "Auto-build failed: ";
inline constexpr std::string_view kCountMinimumPrefix =
    "Auto-build failed: not enough cards to satisfy min ";
inline constexpr std::string_view kUniqueNationsPrefix =
    "Auto-build failed: cannot reach min unique nations ";
inline constexpr std::string_view kUniqueLeaguesPrefix =
    "Auto-build failed: cannot reach min unique leagues ";
inline constexpr std::string_view kUniqueClubsPrefix =
    "Auto-build failed: cannot reach min unique clubs ";
inline constexpr std::string_view kNotEnoughCards =
    "Auto-build failed: not enough cards that satisfy max/allowlist constraints.";
inline constexpr std::string_view kDuplicatePlayers =
    "Auto-build failed: duplicate players are not allowed.";
inline constexpr std::string_view kWrongPositions =
    "Auto-build failed: not enough cards for correct positions.";
// What the screen appends when the squad came from the closest-rating fallback.
inline constexpr std::string_view kClosestRatingSuffix = " Added closest possible rating squad.";

}  // namespace ostrel::autobuildtext
