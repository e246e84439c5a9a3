#pragma once

#include <coroutine>
#include <utility>
#include <vector>

namespace ostrel {

// Something that happens once, awaited by any number of coroutines of one thread: `set` resumes
// those waiting, in the order they came, and a coroutine that awaits later goes on at once. It
// holds no waiter alive: each waiter keeps the event alive (a shared_ptr in its frame) while it
// waits. Used to let a second caller wait for a read in flight instead of sending it again.
class OneShotEvent {
public:
  bool isSet() const { return set_; }

  void set() {
    set_ = true;
    // A resumed waiter may drop the last reference to this event.
    std::vector<std::coroutine_handle<>> resuming = std::exchange(waiters_, {});
    for (std::coroutine_handle<> waiter : resuming) waiter.resume();
  }

  auto operator co_await() noexcept {
    struct Awaiter {
      OneShotEvent* event;
      bool await_ready() const noexcept { return event->set_; }
      void await_suspend(std::coroutine_handle<> waiter) { event->waiters_.push_back(waiter); }
      void await_resume() const noexcept {}
    };
    return Awaiter{this};
  }

private:
  bool set_ = false;
  std::vector<std::coroutine_handle<>> waiters_;
};

}  // namespace ostrel
