#pragma once

// The game client's keys and texts, in one place: settings keys, keychain accounts, error domains
// and messages, notification user-info keys and the cache file name. The notification names
// themselves are the platform's (platform/NotificationCenter.h).

#include <QLatin1StringView>

namespace ostrel {

namespace GameSettingsKey {
inline constexpr QLatin1StringView authUsername{"auth_username"};
// The signed-in account (net/SignedInAccount.h).
inline constexpr QLatin1StringView currentUsername{"current_username"};
inline constexpr QLatin1StringView tradingDisplayName{"trading_display_name"};
inline constexpr QLatin1StringView hasSetUsername{"has_set_username"};
inline constexpr QLatin1StringView needsUsernameSetup{"needs_username_setup"};
}  // namespace GameSettingsKey

namespace KeychainAccount {
inline constexpr QLatin1StringView sessionToken{"sessionToken"};
inline constexpr QLatin1StringView tradingSessionToken{"tradingSessionToken"};
inline constexpr QLatin1StringView tradingDisplayName{"tradingDisplayName"};
}  // namespace KeychainAccount

// Appended to the app identifier: the keychain service of every item.
inline constexpr QLatin1StringView kKeychainServiceSuffix{".auth"};

namespace GameErrorDomain {
inline constexpr QLatin1StringView failure{"FAILURE"};
inline constexpr QLatin1StringView session{"Session"};
inline constexpr QLatin1StringView login{"Login"};
inline constexpr QLatin1StringView deleteAccount{"DeleteAccount"};
inline constexpr QLatin1StringView reward{"Reward"};
inline constexpr QLatin1StringView unavailable{"GRPCLoginService"};
}  // namespace GameErrorDomain

namespace GameText {
inline constexpr QLatin1StringView missingSession{"Missing session"};
inline constexpr QLatin1StringView sessionExpired{"Your session expired. Please sign in again."};
inline constexpr QLatin1StringView unavailable{
    "The Kickvault service is temporarily unavailable. Please try again."};
inline constexpr QLatin1StringView deleteAccountFailed{"Failed to delete account"};
inline constexpr QLatin1StringView googleTokenPrefix{"google:"};
inline constexpr QLatin1StringView appleTokenPrefix{"apple:"};
}  // namespace GameText

// The console tag and the transport failure lines of the game client.
namespace GameConsole {
inline constexpr QLatin1StringView typeName{"GRPCLoginService"};
inline constexpr QLatin1StringView primaryTransportFailed{
    "Warning: primary transport init failed: "};
inline constexpr QLatin1StringView fallbackTransportFailed{
    "Error: fallback transport init failed: "};
}  // namespace GameConsole

// User-info keys of the app-wide notifications.
namespace NotificationKey {
inline constexpr QLatin1StringView message{"message"};
inline constexpr QLatin1StringView grants{"grants"};
}  // namespace NotificationKey

inline constexpr QLatin1StringView kSbcSetsCacheFileName{"sbc_sets_cache_v1.json"};

// The gRPC service of the game server and the one method with a larger message limit.
inline constexpr QLatin1StringView kGameServiceName{"game.GameService"};
inline constexpr QLatin1StringView kPlayersFullMethod{"GetPlayersFull"};
inline constexpr int kPlayersFullMaxMessageBytes = 20971520;

}  // namespace ostrel
