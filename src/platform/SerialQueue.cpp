#include "platform/SerialQueue.h"

#include <pthread.h>

#include <set>
#include <utility>
#include <vector>

namespace ostrel {

namespace {

// Every queue alive. Never destroyed: queues of function-static objects go at static
// destruction, in any order.
struct EveryQueue {
  std::mutex mutex;
  std::set<SerialQueue*> queues;
};

EveryQueue& everyQueue() {
  static auto* every = new EveryQueue;
  return *every;
}

}  // namespace

SerialQueue::SerialQueue(QString label) : label_(std::move(label)) {
  const std::lock_guard lock(everyQueue().mutex);
  everyQueue().queues.insert(this);
}

SerialQueue::~SerialQueue() {
  {
    const std::lock_guard lock(everyQueue().mutex);
    everyQueue().queues.erase(this);
  }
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

std::deque<std::function<void()>> SerialQueue::takeQueuedWork() {
  std::deque<std::function<void()>> taken;
  std::lock_guard lock(mutex_);
  taken.swap(queue_);
  return taken;
}

void SerialQueue::dropQueuedWork() {
  // Destroyed outside the lock: what the work holds may queue more when it goes.
  const std::deque<std::function<void()>> dropped = takeQueuedWork();
}

void SerialQueue::dropQueuedWorkEverywhere() {
  std::vector<std::deque<std::function<void()>>> dropped;
  {
    const std::lock_guard lock(everyQueue().mutex);
    for (SerialQueue* queue : everyQueue().queues) dropped.push_back(queue->takeQueuedWork());
  }
  // Destroyed outside the lock: what the work holds may own a queue of its own.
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

struct SharedSerialQueues::Queues {
  std::map<QString, std::unique_ptr<SerialQueue>> byLabel;
};

namespace {

std::mutex sharedQueuesMutex;
SharedSerialQueues::Queues* liveQueues = nullptr;

}  // namespace

SharedSerialQueues::SharedSerialQueues() : queues_(std::make_unique<Queues>()) {
  std::lock_guard lock(sharedQueuesMutex);
  previous_ = std::exchange(liveQueues, queues_.get());
}

SharedSerialQueues::~SharedSerialQueues() {
  {
    std::lock_guard lock(sharedQueuesMutex);
    if (liveQueues == queues_.get()) liveQueues = previous_;
  }
  for (auto& [label, queue] : queues_->byLabel) queue->dropQueuedWork();
  queues_->byLabel.clear();
}

SerialQueue& SharedSerialQueues::named(const QString& label) {
  // Made for the rest of the process only where no owner lives; never destroyed, so never drained.
  static auto* unowned = new Queues;
  std::lock_guard lock(sharedQueuesMutex);
  Queues& queues = liveQueues ? *liveQueues : *unowned;
  std::unique_ptr<SerialQueue>& queue = queues.byLabel[label];
  if (!queue) queue = std::make_unique<SerialQueue>(label);
  return *queue;
}

}  // namespace ostrel
