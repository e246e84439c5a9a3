#pragma once

// The trading client's texts, in one place: error domains and messages, the console lines of its
// transport set-up and the metadata that carries the game session to its Login. Its keychain
// account is KeychainAccount::tradingSessionToken (net/GameClientKeys.h).

#include <QLatin1StringView>

namespace ostrel {

namespace TradingErrorDomain {
inline constexpr QLatin1StringView trading{"Trading"};
inline constexpr QLatin1StringView unavailable{"TradingGRPCService"};
}  // namespace TradingErrorDomain

namespace TradingText {
inline constexpr QLatin1StringView missingTradingSession{"Missing trading session"};
inline constexpr QLatin1StringView usernameRequired{"Trading username required."};
inline constexpr QLatin1StringView loginFailed{"Trading login failed."};
inline constexpr QLatin1StringView coinsOutOfRange{"The offered coins are out of range."};
inline constexpr QLatin1StringView unavailable{
    "Trading is temporarily unavailable. Please try again."};
}  // namespace TradingText

// Codes of the "Trading" domain.
namespace TradingErrorCode {
inline constexpr int missingSessionOrUsername = 1;
inline constexpr int loginRefused = 2;
inline constexpr int coinsOutOfRange = 3;
}  // namespace TradingErrorCode

namespace TradingConsole {
inline constexpr QLatin1StringView typeName{"TradingGRPCService"};
inline constexpr QLatin1StringView primaryTransportFailed{
    "Warning: primary transport creation failed: "};
inline constexpr QLatin1StringView primaryTransportFailedEnd{
    ". Falling back to default TLS trust."};
inline constexpr QLatin1StringView fallbackTransportFailed{
    "Warning: failed to create fallback transport: "};
inline constexpr QLatin1StringView fallbackTransportFailedEnd{"."};
}  // namespace TradingConsole

// The game session rides along with the trading Login so that the server can check the claimed
// user id: "authorization: Bearer <game session token>".
inline constexpr QLatin1StringView kAuthorizationMetadataKey{"authorization"};
inline constexpr QLatin1StringView kBearerPrefix{"Bearer "};

inline constexpr QLatin1StringView kTradingServiceName{"trading.TradingService"};

}  // namespace ostrel
