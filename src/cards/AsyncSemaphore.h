#pragma once

#include <coroutine>
#include <cstddef>
#include <deque>

namespace ostrel {

// Bounds how many downloads run at once. `acquire` takes a free permit at once or waits for one;
// `signal` hands its permit to the longest waiter (first in, first out) or, with nobody waiting,
// makes it free again. The count is not capped at the initial number.
//
// Confined to one thread (the main thread); a waiter resumes there through its event loop.
class AsyncSemaphore {
public:
  explicit AsyncSemaphore(int permits) : available_(permits) {}
  AsyncSemaphore(const AsyncSemaphore&) = delete;
  AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

  class Acquire {
  public:
    explicit Acquire(AsyncSemaphore* semaphore) : semaphore_(semaphore) {}
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> waiter) const;
    void await_resume() const noexcept {}

  private:
    AsyncSemaphore* semaphore_;
  };

  // co_await acquire(): returns holding one permit.
  Acquire acquire() { return Acquire(this); }
  void signal();

  int available() const { return available_; }
  std::size_t waiterCount() const { return waiters_.size(); }

private:
  int available_;
  std::deque<std::coroutine_handle<>> waiters_;
};

}  // namespace ostrel
