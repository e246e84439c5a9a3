#pragma once

#include <QLatin1StringView>

namespace ostrel {

// The leaderboards screen's texts and settings keys.
namespace LeaderboardText {
inline constexpr QLatin1StringView openedToday{"Opened today"};
inline constexpr QLatin1StringView bestScore{"Best score"};
inline constexpr QLatin1StringView netCoins{"Net coins"};
inline constexpr QLatin1StringView completion{"Completion"};
inline constexpr QLatin1StringView signInToView{"Sign in to view this leaderboard."};
// Parts of a failure's text that mean the board needs a signed-in user.
inline constexpr QLatin1StringView missingGameSessionHint{"missing game session"};
inline constexpr QLatin1StringView invalidSessionHint{"invalid session"};
inline constexpr QLatin1StringView unauthenticatedHint{"unauthenticated"};
inline constexpr QLatin1StringView title{"Leaderboards"};
inline constexpr QLatin1StringView top100{"Top 100"};
inline constexpr QLatin1StringView standings{"STANDINGS"};
inline constexpr QLatin1StringView noScoresYet{"No scores yet."};
inline constexpr QLatin1StringView yourRank{"Your Rank"};
inline constexpr QLatin1StringView shownSuffix{" shown"};
}  // namespace LeaderboardText

// What each board asks the server for.
inline constexpr int kLeaderboardLimit = 100;
// How many rows the board card lists; the count label and the user's row use all of them.
inline constexpr int kLeaderboardListedRows = 25;

}  // namespace ostrel
