#include "platform/SerialQueue.h"

#include <pthread.h>

namespace ostrel {

SerialQueue::SerialQueue(QString label) : label_(std::move(label)) {}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

QCoro::Task<void> SerialQueue::queuedWorkFinished() {
  auto nothing = [] {};
  co_await run(nothing);
}

bool SerialQueue::isCurrent() const {
  std::lock_guard lock(mutex_);
  return thread_.joinable() && threadId_ == std::this_thread::get_id();
}

void SerialQueue::async(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    if (!thread_.joinable()) {
      thread_ = std::thread([this] { drain(); });
      threadId_ = thread_.get_id();
    }
  }
  wake_.notify_one();
}

void SerialQueue::drain() {
  // Thread names are limited to 15 bytes; the label's end is the more telling part.
  const QByteArray name = label_.right(15).toUtf8();
  pthread_setname_np(pthread_self(), name.constData());
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    std::function<void()> work = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    try {
      work();
    } catch (...) {
      // Nobody waits for the result of queued work.
    }
    lock.lock();
  }
}

}  // namespace ostrel
