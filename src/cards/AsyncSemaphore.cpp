#include "cards/AsyncSemaphore.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>

namespace ostrel {

bool AsyncSemaphore::Acquire::await_ready() const noexcept {
  if (semaphore_->available_ <= 0) return false;
  --semaphore_->available_;
  return true;
}

void AsyncSemaphore::Acquire::await_suspend(std::coroutine_handle<> waiter) const {
  semaphore_->waiters_.push_back(waiter);
}

void AsyncSemaphore::signal() {
  if (waiters_.empty()) {
    ++available_;
    return;
  }
  // The permit passes straight to the first waiter, which goes on at the next turn of the
  // event loop rather than inside the caller of `signal`.
  const std::coroutine_handle<> next = waiters_.front();
  waiters_.pop_front();
  QMetaObject::invokeMethod(
      QAbstractEventDispatcher::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}

}  // namespace ostrel
