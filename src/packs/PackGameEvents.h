#pragma once

#include <QLatin1StringView>
#include <QString>
#include <cstdint>
#include <optional>

namespace ostrel {

class GamesGRPCService;

// Sends a pack event ("pack_buy", "pack_open") for the leaderboards while a session token is held;
// the amount goes as at least 1 and at most what the call carries. Runs on by itself: its failure
// shows nowhere. The client outlives the call (the app owns it).
void reportPackGameEvent(GamesGRPCService& games, const std::optional<QString>& sessionToken,
                         QString username, QString displayName, QLatin1StringView type,
                         std::int64_t amount);

}  // namespace ostrel
