/*
 * Sends a leaderboard event in a coroutine that nobody awaits; `submit` swallows call failures,
 * since no caller is left to receive them.
 */
#include "packs/PackGameEvents.h"

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <exception>
#include <limits>

#include "net/GamesGRPCService.h"

namespace ostrel {

namespace {

// Texts are taken by value because the coroutine outlives its caller's variables.
QCoro::Task<void> submit(GamesGRPCService* games, QString token, QString username,
                         QString displayName, QString type, qint32 amount) {
  try {
    co_await games->submitEvent(std::move(token), std::move(username), std::move(displayName),
                                std::move(type), amount);
  } catch (const std::exception&) {
  }
}

}  // namespace

void reportPackGameEvent(GamesGRPCService& games, const std::optional<QString>& sessionToken,
                         QString username, QString displayName, QLatin1StringView type,
                         std::int64_t amount) {
  if (!sessionToken) return;
  // Dropping a QCoro task does not cancel it. The clamp sends 0 as 1 and 3000000000 as 2147483647.
  QCoro::Task<void> event = submit(
      &games, *sessionToken, std::move(username), std::move(displayName), QString(type),
      static_cast<qint32>(std::clamp<std::int64_t>(amount, 1, std::numeric_limits<qint32>::max())));
}

}  // namespace ostrel
