#pragma once

#include <QLatin1StringView>

namespace ostrel::PlayerPickText {

inline constexpr QLatin1StringView revealingTitle{"REVEALING PLAYERS..."};
inline constexpr QLatin1StringView choosingTitle{"CHOOSE YOUR PLAYER"};
inline constexpr QLatin1StringView confirmedTitle{"PLAYER ADDED"};
inline constexpr QLatin1StringView tapACard{"TAP A CARD"};
inline constexpr QLatin1StringView choosePlayer{"CHOOSE PLAYER"};
inline constexpr QLatin1StringView continueTitle{"CONTINUE"};
inline constexpr QLatin1StringView pickFailed{"Pick failed"};
// Shown for a review stat that has no value and for a missing position.
inline constexpr QLatin1StringView missingStat{"-"};
inline constexpr QLatin1StringView missingPosition{"--"};
inline constexpr QLatin1StringView newBadge{"NEW"};

}  // namespace ostrel::PlayerPickText
