/*
 * Holds the fixed texts the hub shows and the intervals and limits that pace its loops, as
 * compile-time constants shared by the hub's code.
 */
#pragma once

#include <QLatin1StringView>
#include <chrono>

// The hub's own texts and intervals.
namespace ostrel::TradingHubText {

inline constexpr QLatin1StringView searching{"Searching..."};
inline constexpr QLatin1StringView searchingForPartner{"Searching for a partner..."};
inline constexpr QLatin1StringView waitingForPartner{"Waiting for a partner..."};
inline constexpr QLatin1StringView matched{"Matched! Joining..."};
inline constexpr QLatin1StringView noInternet{"No internet connection."};
inline constexpr QLatin1StringView searchCanceled{"Search canceled."};
// This text and `usernameBeforeSearching` also serve as markers: after a successful login the view
// model compares the search status with them and replaces a match with `searching`.
inline constexpr QLatin1StringView logInAgain{"Log in again before trading."};
inline constexpr QLatin1StringView usernameBeforeSearching{
    "Set a trading username before searching."};
inline constexpr QLatin1StringView usernameBeforeMessage{
    "Set a trading username before updating your message."};
inline constexpr QLatin1StringView connecting{"Connecting to trading..."};
inline constexpr QLatin1StringView debugDisplayName{"Sample Trader"};
inline constexpr QLatin1StringView debugStatusMessage{"Open to clean swaps"};

}  // namespace ostrel::TradingHubText

namespace ostrel::TradingHubTiming {

using namespace std::chrono_literals;
inline constexpr std::chrono::seconds inviteInterval = 5s;
// Caps the failure counter of the invite poll; reaching it doesn't end the loop.
inline constexpr int inviteFailureLimit = 5;
inline constexpr std::chrono::seconds inviteWaitInterval = 2s;
inline constexpr std::chrono::seconds randomTradeInterval = 3s;
// Caps the counter of the random search in the same way.
inline constexpr int randomFailureLimit = 6;
inline constexpr std::chrono::milliseconds toastDuration = 2500ms;
inline constexpr int statusMessageLimit = 40;

}  // namespace ostrel::TradingHubTiming
