#pragma once

// The settings sheet's and the legal screens' keys and texts, in one place. The deletion's own
// failure texts are the game client's (net/GameClientKeys.h).

#include <QLatin1StringView>

namespace ostrel {

namespace SettingsKey {
// Read by the pack opener: whether a card rated 90 or more gets its walkout video.
inline constexpr QLatin1StringView enable90PlusVideos{"enable_90_plus_videos"};
inline constexpr bool enable90PlusVideosDefault = true;
}  // namespace SettingsKey

// The app configuration's key of the contact address that ends the legal texts.
inline constexpr QLatin1StringView kSupportEmailConfigKey{"SupportEmailAddress"};
inline constexpr QLatin1StringView kSupportEmailDefault{"support@kickvault.example"};

namespace SettingsText {
inline constexpr QLatin1StringView title{"Settings"};
inline constexpr QLatin1StringView gameplaySection{"Gameplay"};
inline constexpr QLatin1StringView legalSection{"Legal"};
inline constexpr QLatin1StringView accountSection{"Account"};
inline constexpr QLatin1StringView walkoutVideosTitle{"90+ Walkout Videos"};
inline constexpr QLatin1StringView walkoutVideosSubtitle{
    "Play the special video when you pack a 90+ rated card."};
inline constexpr QLatin1StringView performanceModeTitle{"Performance Mode"};
inline constexpr QLatin1StringView performanceModeSubtitle{
    "Reduce heavy effects for smoother gameplay on older devices."};
// UTF-8: the dash is an em dash.
inline constexpr const char* autoOptimizationNote =
    "Auto optimization active \u2014 Low Power Mode or older device detected.";
inline constexpr QLatin1StringView termsOfService{"Terms of Service"};
inline constexpr QLatin1StringView privacyPolicy{"Privacy Policy"};
inline constexpr QLatin1StringView logOut{"Log Out"};
inline constexpr QLatin1StringView deleteAccount{"Delete Account"};
inline constexpr QLatin1StringView deletingAccount{"Deleting Account..."};
inline constexpr QLatin1StringView deleteAccountSubtitle{
    "Deletes all server data permanently. Your email will be blocked and cannot be used again."};
inline constexpr QLatin1StringView footer{"Kickvault v1.0"};

inline constexpr QLatin1StringView logOutConfirmTitle{"Log Out?"};
inline constexpr QLatin1StringView logOutConfirmMessage{"Are you sure you want to log out?"};
inline constexpr QLatin1StringView cancel{"Cancel"};
inline constexpr QLatin1StringView deleteConfirmTitle{"Delete Account Permanently?"};
inline constexpr QLatin1StringView deleteConfirmMessage{
    "This permanently deletes your cards, packs, coins, SBC progress, saves, and account data. "
    "The email used on this account will be blocked and cannot be used again in Kickvault."};
inline constexpr QLatin1StringView deleteEverything{"Delete Everything"};
inline constexpr QLatin1StringView deleteFailedTitle{"Delete Account Failed"};
inline constexpr QLatin1StringView unknownError{"Unknown error"};
inline constexpr QLatin1StringView ok{"OK"};

inline constexpr QLatin1StringView done{"Done"};
inline constexpr QLatin1StringView lastUpdated{"Last updated: 17 February 2026"};
}  // namespace SettingsText

}  // namespace ostrel
