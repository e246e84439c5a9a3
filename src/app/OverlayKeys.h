#pragma once

// Texts and values of the root view's app-wide overlays, prompts and the daily reward.

#include <QLatin1StringView>

namespace ostrel {

namespace OverlayText {
inline constexpr QLatin1StringView inviteAccepted{"accepted"};
inline constexpr QLatin1StringView inviteDeclined{"declined"};
inline constexpr QLatin1StringView dailyLoginPlacement{"daily_login"};
inline constexpr QLatin1StringView claimFailed{"Claim failed."};
inline constexpr QLatin1StringView defaultPackName{"Pack"};
inline constexpr QLatin1StringView coinsSuffix{" coins"};
inline constexpr QLatin1StringView xpSuffix{" XP"};
// A name that matches this, case-insensitively, is an e-mail address and never shown.
}  // namespace OverlayText

}  // namespace ostrel
