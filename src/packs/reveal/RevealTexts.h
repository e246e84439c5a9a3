#pragma once

#include <QLatin1StringView>

namespace ostrel::RevealText {

// The reveal's texts, as the player reads them.
inline constexpr QLatin1StringView continueTitle{"CONTINUE"};
inline constexpr QLatin1StringView tapAnywhere{"Tap anywhere to continue"};
inline constexpr QLatin1StringView clubCaption{"CLUB"};
inline constexpr QLatin1StringView nationCaption{"NATION"};
inline constexpr QLatin1StringView missingPosition{"--"};

}  // namespace ostrel::RevealText
