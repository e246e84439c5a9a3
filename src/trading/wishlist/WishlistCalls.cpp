/*
 * Supplies the calls behind the wishlist readers and turns their failures into plain values.
 * withDefaultCalls fills the gaps in a set of calls, and the two awaiting helpers run such a call
 * and catch whatever it throws. A screen can therefore await them without a try block and only has
 * to look at what came back.
 */
#include "trading/wishlist/WishlistCalls.h"

#include <utility>

#include "net/TradingGRPCService.h"
#include "platform/BlockingWork.h"
#include "players/PlayerDatabase.h"

#include "platform/AppError.h"
#include "trading/common/TradingErrors.h"

namespace ostrel {

bool isCancellationError(const std::exception_ptr& error) {
  // An exception_ptr does not reveal its type, so the error is rethrown and caught again; anything
  // other than an AppError counts as a real failure.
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
    // The list is moved into the closure and on into the builder, which avoids copying it;
    // `mutable` is what permits the second move.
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

WishlistReadCalls withDefaultCalls(WishlistReadCalls calls) {
  // Only empty functions are replaced, so a caller can supply one call and leave the other to its
  // default.
  if (!calls.getWishlist) calls.getWishlist = defaultWishlistReader(calls.tradingClient);
  if (!calls.loadPlayerLookup) calls.loadPlayerLookup = defaultPlayerLookupLoader(calls.players);
  return calls;
}

// `load` is taken by value, so the coroutine's frame keeps the function alive across the
// suspension.
QCoro::Task<std::optional<PlayerLookup>> loadPlayerLookupOrNone(
    std::function<QCoro::Task<PlayerLookup>()> load) {
  std::optional<PlayerLookup> lookup;
  try {
    lookup = co_await load();
  } catch (...) {
  }
  co_return lookup;
}

QCoro::Task<WishlistRead> readWishlist(
    std::function<QCoro::Task<trading::GetWishlistResponse>(QString)> getWishlist, QString userId) {
  WishlistRead read;
  std::exception_ptr failure;
  try {
    read.reply = co_await getWishlist(std::move(userId));
  } catch (...) {
    failure = std::current_exception();
  }
  // The cancellation check comes first, so leaving a screen does not produce an error text.
  if (failure && !isCancellationError(failure)) read.failureText = maskedFailureText(failure);
  co_return read;
}

QString wishlistPlayerName(const PlayerLookup& lookup, const QString& cardId) {
  const PlayerRecord* record = lookup.resolve(cardId.toStdString());
  // A record without a name is treated like an unknown card and shows the id.
  if (record && record->name) return QString::fromStdString(*record->name);
  return cardId;
}

}  // namespace ostrel
