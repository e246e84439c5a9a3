#pragma once

#include <qcoro/qcorotask.h>
#include <chrono>
#include <coroutine>
#include <memory>
#include <stop_token>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/OperationTimeout.h"
#include "platform/SaturatingMath.h"

namespace ostrel {

// Something that happens once, awaited by any number of coroutines of one thread: `set` resumes
// those waiting, in the order they came, and a coroutine that awaits later goes on at once. It
// holds no waiter alive: each waiter keeps the event alive (a shared_ptr in its frame) while it
// waits. Used to let a second caller wait for a read in flight instead of sending it again.
//
// `startDeadline` gives the event a deadline: a waiter still waiting then resumes with
// `timeoutError()` (an await after it throws at once), so that a read that stalls holds those who
// joined it no longer than that. Run it on the main thread (the clock's sleeps resume there).
class OneShotEvent {
public:
  OneShotEvent() = default;
  OneShotEvent(const OneShotEvent&) = delete;
  OneShotEvent& operator=(const OneShotEvent&) = delete;

  // The deadline is `timeoutSeconds` (as `withTimeout` takes them) from now on `clock`; call it
  // before anyone waits.
  void startDeadline(Clock& clock, double timeoutSeconds) {
    clock_ = &clock;
    deadline_ = std::chrono::nanoseconds(
        saturatingAdd(clock.monotonicNow().count(), timeoutDelay(timeoutSeconds).count()));
  }

  bool isSet() const { return set_; }
  // The deadline passed before the event was set: a new read should be sent instead of joining.
  bool hasTimedOut() const { return !set_ && clock_ && clock_->monotonicNow() >= deadline_; }

  void set() {
    set_ = true;
    // A resumed waiter may drop the last reference to this event.
    std::vector<std::shared_ptr<Waiter>> resuming = std::exchange(waiters_, {});
    for (const std::shared_ptr<Waiter>& waiter : resuming) {
      if (waiter->resumed) continue;
      waiter->resumed = true;
      waiter->deadline.request_stop();
      waiter->handle.resume();
    }
  }

  auto operator co_await() noexcept {
    struct Awaiter {
      OneShotEvent* event;
      std::shared_ptr<Waiter> waiter;
      bool await_ready() const noexcept { return event->set_ || event->hasTimedOut(); }
      void await_suspend(std::coroutine_handle<> handle) {
        waiter = std::make_shared<Waiter>();
        waiter->handle = handle;
        event->waiters_.push_back(waiter);
        if (event->clock_) {
          // Detached: it ends by itself when the deadline passes or the event is set.
          QCoro::Task<void> expiry =
              expireAt(*event->clock_, event->deadline_ - event->clock_->monotonicNow(), waiter);
        }
      }
      void await_resume() const {
        if (waiter ? waiter->timedOut : !event->set_) throw timeoutError();
      }
    };
    return Awaiter{this, nullptr};
  }

private:
  struct Waiter {
    std::coroutine_handle<> handle;
    bool resumed = false;
    bool timedOut = false;
    std::stop_source deadline;
  };

  // Left running on its own; it touches only the waiter, which it keeps alive.
  static QCoro::Task<void> expireAt(Clock& clock, std::chrono::nanoseconds left,
                                    std::shared_ptr<Waiter> waiter) {
    try {
      co_await clock.sleep(left, waiter->deadline.get_token());
    } catch (...) {
      co_return;  // the event was set first
    }
    if (waiter->resumed) co_return;
    waiter->resumed = true;
    waiter->timedOut = true;
    waiter->handle.resume();
  }

  bool set_ = false;
  Clock* clock_ = nullptr;
  std::chrono::nanoseconds deadline_{0};
  std::vector<std::shared_ptr<Waiter>> waiters_;
};

}  // namespace ostrel
