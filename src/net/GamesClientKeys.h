#pragma once

// The games client's texts, in one place: error domains and messages and the console lines of its
// transport set-up.

#include <QLatin1StringView>

namespace ostrel {

namespace GamesErrorDomain {
inline constexpr QLatin1StringView games{"Games"};
inline constexpr QLatin1StringView unavailable{"GamesGRPCService"};
}  // namespace GamesErrorDomain

namespace GamesText {
inline constexpr QLatin1StringView missingGameSession{"Missing game session"};
inline constexpr QLatin1StringView unavailable{
    "Games are temporarily unavailable. Please try again."};
}  // namespace GamesText

namespace GamesConsole {
inline constexpr QLatin1StringView typeName{"GamesGRPCService"};
inline constexpr QLatin1StringView primaryTransportFailed{
    "Warning: primary transport creation failed: "};
inline constexpr QLatin1StringView primaryTransportFailedEnd{
    ". Falling back to default TLS trust."};
inline constexpr QLatin1StringView fallbackTransportFailed{
    "Warning: failed to create fallback transport: "};
inline constexpr QLatin1StringView fallbackTransportFailedEnd{". Disabling service requests."};
}  // namespace GamesConsole

}  // namespace ostrel
