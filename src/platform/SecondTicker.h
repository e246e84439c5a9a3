#pragma once

#include <qcoro/qcorotask.h>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <utility>

#include "platform/AppError.h"
#include "platform/CancellableTask.h"
#include "platform/Clock.h"

namespace ostrel {

// A tick once a second on the injected clock, for texts that count down while they are shown
// (time left) without a reload. Main thread.
class SecondTicker {
public:
  // While `running`, calls `tick` each second on `clock`; otherwise stops. Following again while
  // it ticks keeps the rhythm it has.
  void follow(bool running, Clock& clock, std::function<void()> tick) {
    if (!running) {
      task_.reset();
      return;
    }
    if (task_ && !task_->isFinished()) return;
    task_.emplace([&clock, tick = std::move(tick)](std::stop_token stop) -> TaskBody {
      co_await everySecond(clock, tick, std::move(stop));
    });
  }

  void stop() { task_.reset(); }

private:
  static QCoro::Task<void> everySecond(Clock& clock, std::function<void()> tick,
                                       std::stop_token stop) {
    while (!stop.stop_requested()) {
      try {
        co_await clock.sleep(std::chrono::seconds(1), stop);
      } catch (const AppError&) {
        co_return;
      }
      tick();
    }
  }

  std::optional<CancellableTask> task_;
};

}  // namespace ostrel
