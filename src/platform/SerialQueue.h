#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#include "platform/BlockingWork.h"

namespace ostrel {

// A named serial queue for blocking work: one thread of its own (started on first use) runs the
// submitted work one item at a time, in submission order. Labels name an area and a role
// ("players_full.lookup_cache", "MyTeamStore.Persistence").
//
// Destroying the queue runs what is still queued, then ends the thread; the app's exit drops what
// every queue still holds first (`dropQueuedWorkEverywhere`).
class SerialQueue {
public:
  explicit SerialQueue(QString label);
  ~SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  const QString& label() const { return label_; }
  // True on the queue's own thread.
  bool isCurrent() const;

  // Queues `work` and returns at once. An exception thrown by `work` is dropped.
  void async(std::function<void()> work);

  // Runs `work` on the queue and blocks until it is done; its exception is rethrown here. Called
  // on the queue's own thread, `work` runs at once instead of waiting behind itself.
  template <typename Work>
  auto sync(Work&& work) -> std::invoke_result_t<Work&>;

  // Runs `work` on the queue; the awaiting coroutine resumes on its own thread with the result.
  // (Mind the GCC 12 note in BlockingWork.h when passing a lambda.)
  template <typename Work>
  auto run(Work work) -> QCoro::Task<std::invoke_result_t<Work&>>;

  // Completes once the work queued before it has run; the awaiting coroutine resumes on its own
  // thread.
  QCoro::Task<void> queuedWorkFinished();

  // Drops the work that has not started (at the app's exit, once the wait for it has passed);
  // the work under way runs on.
  void dropQueuedWork();
  // The same on every queue of the process, those of function-static objects too: what they
  // still hold would otherwise run at static destruction, past the exit's wait.
  static void dropQueuedWorkEverywhere();

private:
  void drain();
  std::deque<std::function<void()>> takeQueuedWork();

  const QString label_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::thread thread_;
  std::thread::id threadId_;
  bool stopping_ = false;
};

// The owner of the serial queues that objects without one of their own share by label (a
// store's file queue that every instance takes turns on). The app keeps one for its run, so that
// its exit ends the queues while the application object still lives; none drains at static
// destruction. While one lives, a later one replaces it until it goes (a test's own).
class SharedSerialQueues {
public:
  SharedSerialQueues();
  // Drops the work the queues have not started, waits for the work under way, ends the threads.
  ~SharedSerialQueues();
  SharedSerialQueues(const SharedSerialQueues&) = delete;
  SharedSerialQueues& operator=(const SharedSerialQueues&) = delete;

  // The queue of `label`, made on first use. Without a live owner (a test program, a benchmark)
  // it is made for the rest of the process. Any thread.
  static SerialQueue& named(const QString& label);

  struct Queues;

private:
  std::unique_ptr<Queues> queues_;
  Queues* previous_;
};

template <typename Work>
auto SerialQueue::sync(Work&& work) -> std::invoke_result_t<Work&> {
  using Result = std::invoke_result_t<Work&>;
  if (isCurrent()) return work();
  std::packaged_task<Result()> task(std::ref(work));
  std::future<Result> done = task.get_future();
  async([&task] { task(); });
  return done.get();
}

template <typename Work>
auto SerialQueue::run(Work work) -> QCoro::Task<std::invoke_result_t<Work&>> {
  co_return co_await detail::OffThreadAwaiter<Work>(
      [this](std::function<void()> job) { async(std::move(job)); }, std::move(work));
}

}  // namespace ostrel
