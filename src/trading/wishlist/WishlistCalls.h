#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include "messages/trading.pb.h"
#include "players/PlayerLookup.h"

namespace ostrel {

class PlayerDatabase;
class TradingGRPCService;

// What the trading list screens share of their calls and failures. Main thread.

// Whether the failure is the cancellation of the screen's own task.
bool isCancellationError(const std::exception_ptr& error);

// The player lookup of the database's list (built off the main thread); empty without a database.
std::function<QCoro::Task<PlayerLookup>()> defaultPlayerLookupLoader(PlayerDatabase* players);
// GetWishlist of the trading client for a user id.
std::function<QCoro::Task<trading::GetWishlistResponse>(QString)> defaultWishlistReader(
    TradingGRPCService* client);

// What a screen that shows another trader's wishlist calls.
struct WishlistReadCalls {
  TradingGRPCService* tradingClient = nullptr;
  PlayerDatabase* players = nullptr;
  // The calls; each left empty is the client's or the database's own (`withDefaultCalls`).
  std::function<QCoro::Task<trading::GetWishlistResponse>(QString)> getWishlist;
  std::function<QCoro::Task<PlayerLookup>()> loadPlayerLookup;
};

// `calls` with each empty call set to the default one.
WishlistReadCalls withDefaultCalls(WishlistReadCalls calls);

// The player lookup; none when it could not be loaded.
QCoro::Task<std::optional<PlayerLookup>> loadPlayerLookupOrNone(
    std::function<QCoro::Task<PlayerLookup>()> load);

// One GetWishlist: its reply, or the text to show for its failure (none for the cancellation of
// the screen's own task).
struct WishlistRead {
  std::optional<trading::GetWishlistResponse> reply;
  std::optional<QString> failureText;
};
QCoro::Task<WishlistRead> readWishlist(
    std::function<QCoro::Task<trading::GetWishlistResponse>(QString)> getWishlist, QString userId);

// The player's name for a card id (`normalizeCardKey` of it in the lookup), else the id.
QString wishlistPlayerName(const PlayerLookup& lookup, const QString& cardId);

}  // namespace ostrel
