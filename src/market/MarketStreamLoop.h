#pragma once

#include <qcoro/qcorotask.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>

namespace ostrel {

class Clock;

// The waits after failed subscriptions, by the number of ends so far (clean ones included): the
// n-th end waits entry n, counted from 1, and every end past the table waits its last entry.
using StreamBackOffTable = std::span<const std::chrono::seconds>;

// The two marketplace screens' feeds: 2 s, 4 s, then 8 s.
inline constexpr std::array<std::chrono::seconds, 3> kMarketScreenFeedBackOff{
    std::chrono::seconds(2), std::chrono::seconds(4), std::chrono::seconds(8)};
// The sale toast centre's feed: 2 s, 4 s, 8 s, then 16 s.
inline constexpr std::array<std::chrono::seconds, 4> kSaleToastFeedBackOff{
    std::chrono::seconds(2), std::chrono::seconds(4), std::chrono::seconds(8),
    std::chrono::seconds(16)};

// The wait before owned counts that failed are asked again when no feed message asks first.
inline constexpr std::chrono::seconds kOwnedCountsRetryDelay{3};

// The wait after the `ends`-th end when that end was a failure.
std::chrono::seconds streamBackOff(StreamBackOffTable table, int ends);

// One subscription of a feed: completes when the server ends the stream, throws when it fails.
using StreamSubscription = std::function<QCoro::Task<void>(std::stop_token)>;

// The loop of a market feed: subscribes, again at once after a clean end, after the table's wait
// after a failure. The count of ends is kept for the whole run and never reset. A stop request
// ends the loop at once, during the wait too; a wait that fails otherwise is over. Once `alive`
// is false the loop calls nothing more (it holds the owner's lifetime flag, not the owner);
// `clock` must outlive the loop.
// Subscription errors are dropped here: the client has already mapped them.
QCoro::Task<void> runMarketStreamLoop(Clock& clock, StreamBackOffTable backOff,
                                      std::shared_ptr<const bool> alive, std::stop_token stop,
                                      StreamSubscription subscribe);

}  // namespace ostrel
