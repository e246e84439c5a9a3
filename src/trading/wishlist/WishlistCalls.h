#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <exception>
#include <functional>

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

// The player's name for a card id (`normalizeCardKey` of it in the lookup), else the id.
QString wishlistPlayerName(const PlayerLookup& lookup, const QString& cardId);

}  // namespace ostrel
