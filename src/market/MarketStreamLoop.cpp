#include "market/MarketStreamLoop.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/Clock.h"

namespace ostrel {

std::chrono::seconds streamBackOff(StreamBackOffTable table, int ends) {
  if (table.empty()) return std::chrono::seconds(0);
  const auto last = static_cast<int>(table.size());
  return table[static_cast<std::size_t>(std::clamp(ends, 1, last) - 1)];
}

QCoro::Task<void> runMarketStreamLoop(Clock& clock, StreamBackOffTable backOff,
                                      std::shared_ptr<const bool> alive, std::stop_token stop,
                                      StreamSubscription subscribe) {
  const auto running = [&] { return *alive && !stop.stop_requested(); };
  int ends = 0;
  while (running()) {
    bool failed = false;
    try {
      // Made before the await: GCC 12 mishandles temporaries inside a co_await expression.
      QCoro::Task<void> call = subscribe(stop);
      co_await std::move(call);
    } catch (const std::exception&) {
      failed = true;
    }
    if (!running()) co_return;
    ++ends;
    if (!failed) continue;
    try {
      QCoro::Task<void> wait = clock.sleep(streamBackOff(backOff, ends), stop);
      co_await std::move(wait);
    } catch (const std::exception&) {
      // A stop ends the wait early; the loop's head sees it.
    }
  }
}

}  // namespace ostrel
