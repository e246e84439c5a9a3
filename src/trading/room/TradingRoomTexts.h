#pragma once

#include <QLatin1StringView>
#include <chrono>

// The trade room model's texts, status values and timings (the screen's own texts are in
// TradeRoomKeys.h).
namespace ostrel::TradingRoomText {

inline constexpr QLatin1StringView roomNotAvailable{"Room not available."};
inline constexpr QLatin1StringView userLeftMarker{"user left"};
inline constexpr QLatin1StringView tradeEnded{"This trade has ended."};

inline constexpr QLatin1StringView completeTrade{"Complete Trade"};
inline constexpr QLatin1StringView waitingForPartner{"Waiting for Partner"};

inline constexpr QLatin1StringView ownTitleFallback{"You"};

inline constexpr QLatin1StringView notOwnedCard{"You don't own that card."};
inline constexpr QLatin1StringView keepOneCopy{"You must keep at least 1 copy."};
inline constexpr QLatin1StringView threeCardsOnly{"You can only add 3 cards."};
inline constexpr QLatin1StringView notOwnedPack{"You don't own that pack."};

// Room statuses the room acts on.
inline constexpr QLatin1StringView statusConfirmed{"confirmed"};
inline constexpr QLatin1StringView statusCompleted{"completed"};
inline constexpr QLatin1StringView statusClosed{"closed"};

}  // namespace ostrel::TradingRoomText

namespace ostrel::TradingRoomTiming {

using namespace std::chrono_literals;

inline constexpr std::chrono::nanoseconds refreshInterval = 1s;
inline constexpr std::chrono::nanoseconds offerPushDelay = 250ms;
inline constexpr std::chrono::nanoseconds toastDuration = 2500ms;
inline constexpr std::chrono::nanoseconds completionPause = 2800ms;
// A room with only the own user this much older than its creation has lost the partner.
inline constexpr std::int64_t partnerJoinGraceMs = 60000;
// Every trading call of the room is stopped after this long, so that no call holds the room.
inline constexpr double callTimeoutSeconds = 10;
inline constexpr int maxOfferedCards = 3;
inline constexpr int recentPartnersLimit = 20;

}  // namespace ostrel::TradingRoomTiming
