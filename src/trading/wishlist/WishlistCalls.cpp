#include "trading/wishlist/WishlistCalls.h"

#include <utility>

#include "net/TradingGRPCService.h"
#include "platform/BlockingWork.h"
#include "players/PlayerDatabase.h"

#include "platform/AppError.h"

namespace ostrel {

bool isCancellationError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const AppError& appError) {
    return appError.isCancellation();
  } catch (...) {
  }
  return false;
}

std::function<QCoro::Task<PlayerLookup>()> defaultPlayerLookupLoader(PlayerDatabase* players) {
  return [players]() -> QCoro::Task<PlayerLookup> {
    if (!players) co_return PlayerLookup();
    PlayersFullPayload payload = co_await players->loadPlayers(false);
    auto build = [list = std::move(payload.players)]() mutable {
      return buildPlayerLookup(std::move(list));
    };
    co_return co_await runInBackground(std::move(build));
  };
}

std::function<QCoro::Task<trading::GetWishlistResponse>(QString)> defaultWishlistReader(
    TradingGRPCService* client) {
  return [client](QString userId) -> QCoro::Task<trading::GetWishlistResponse> {
    co_return co_await client->getWishlist(std::move(userId));
  };
}

QString wishlistPlayerName(const PlayerLookup& lookup, const QString& cardId) {
  const PlayerRecord* record = lookup.resolve(cardId.toStdString());
  if (record && record->name) return QString::fromStdString(*record->name);
  return cardId;
}

}  // namespace ostrel
