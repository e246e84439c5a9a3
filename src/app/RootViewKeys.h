#pragma once

// The root view's settings keys, texts and timings, in one place. Keys shared with the game
// client stay in net/GameClientKeys.h; the server switch keys in app/ServerSettingsKeys.h.

#include <QLatin1StringView>
#include <array>
#include <chrono>

namespace ostrel {

namespace RootSettingsKey {
inline constexpr QLatin1StringView tradingStatusMessage{"trading_status_message"};
inline constexpr QLatin1StringView overallPercentLastUsername{"overall_percent_last_username"};
inline constexpr QLatin1StringView overallPercentLastBps{"overall_percent_last_bps"};
inline constexpr QLatin1StringView lastSeenLevel{"last_seen_level"};
inline constexpr QLatin1StringView hidePlayerFaces{"hide_player_faces"};
inline constexpr QLatin1StringView reviewPlaceholderMode{"review_placeholder_mode"};
}  // namespace RootSettingsKey

namespace RootText {
inline constexpr QLatin1StringView sessionExpired{"Your session expired. Please sign in again."};
inline constexpr QLatin1StringView verificationCodeSentPrefix{"Enter the code sent to "};
inline constexpr QLatin1StringView verifyToContinue{"Verify your email to continue."};
inline constexpr QLatin1StringView loadingClub{"Loading your club..."};
inline constexpr QLatin1StringView pendingInviteStatus{"pending"};
inline constexpr QLatin1StringView offlineBanner{"No internet connection"};
inline constexpr QLatin1StringView levelPrefix{"Level "};
inline constexpr QLatin1StringView levelReachedSuffix{" reached"};
}  // namespace RootText

namespace RootTiming {
using namespace std::chrono_literals;
inline constexpr double sessionCheckTimeoutSeconds = 6.0;
inline constexpr double statusTimeoutSeconds = 4.0;
// A claim that gets no answer ends here, and the daily sheet offers its close button.
inline constexpr double claimTimeoutSeconds = 15.0;
inline constexpr std::chrono::milliseconds splashPause = 350ms;
inline constexpr std::chrono::milliseconds minimumLoadingOverlay = 600ms;
inline constexpr std::chrono::milliseconds levelUpToastDuration = 4200ms;
inline constexpr std::chrono::milliseconds tradingWarningToastDuration = 2500ms;

inline constexpr std::chrono::seconds inviteBackground = 5s;
inline constexpr std::chrono::seconds inviteNoDisplayName = 3s;
inline constexpr std::chrono::seconds invitePromptShown = 2s;
inline constexpr std::chrono::seconds inviteAfterListing = 2s;
inline constexpr std::chrono::seconds inviteOfflineCap = 30s;
inline constexpr std::chrono::seconds inviteFailureCap = 12s;
inline constexpr int inviteFailureLimit = 5;

inline constexpr std::chrono::seconds configBackground = 10s;
inline constexpr std::chrono::seconds configOffline = 15s;
inline constexpr std::chrono::seconds configInterval = 30s;

inline constexpr std::chrono::seconds playersBackground = 10s;
inline constexpr std::chrono::seconds playersOffline = 30s;
inline constexpr std::chrono::seconds playersInterval = 180s;
}  // namespace RootTiming

// Pictures of the app bundle that the launch warms ("png", no folder), in this order.
namespace RootBundleImage {
// The launch splash's picture (png).
inline constexpr QLatin1StringView splash{"SplashImage"};
inline constexpr std::array<QLatin1StringView, 5> launchImages{{
    QLatin1StringView{"MainMenuBackground"},
    QLatin1StringView{"latestPlayerBackground"},
    QLatin1StringView{"background"},
    QLatin1StringView{"cardViewBackground"},
    QLatin1StringView{"kickvaultlogo"},
}};
}  // namespace RootBundleImage

}  // namespace ostrel
