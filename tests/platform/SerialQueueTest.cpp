#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/AppError.h"
#include "platform/BlockingWork.h"
#include "platform/SerialQueue.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using testing::awaitTask;
using testing::onMainThread;

TEST(SerialQueue, RunsWorkOneAtATimeInSubmissionOrderOnItsOwnThread) {
  std::vector<int> order;
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::thread::id worker;
  {
    SerialQueue queue("players_full.lookup_cache");
    EXPECT_EQ(queue.label(), "players_full.lookup_cache");
    for (int i = 0; i < 200; ++i) {
      queue.async([&, i] {
        if (inside.fetch_add(1) != 0) overlapped = true;
        worker = std::this_thread::get_id();
        order.push_back(i);
        inside.fetch_sub(1);
      });
    }
  }  // destruction runs what is queued
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
  EXPECT_FALSE(overlapped);
  EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(SerialQueue, SyncWaitsForItsTurnAndPassesResultsAndErrors) {
  SerialQueue queue("MyTeamStore.Persistence");
  std::vector<int> order;
  queue.async([&] { order.push_back(1); });
  EXPECT_EQ(queue.sync([&] {
    order.push_back(2);
    return queue.isCurrent();
  }),
            true);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(queue.isCurrent());
  EXPECT_THROW(queue.sync([] { throw AppError("Test", 1, "x"); }), AppError);
  // From the queue's own thread, sync runs inline instead of waiting behind itself.
  EXPECT_EQ(queue.sync([&] { return queue.sync([] { return 5; }); }), 5);
}

TEST(SerialQueue, ThrowingAsyncWorkDoesNotStopTheQueue) {
  SerialQueue queue("test.errors");
  queue.async([] { throw std::runtime_error("dropped"); });
  EXPECT_EQ(queue.sync([] { return 1; }), 1);
}

TEST(SerialQueue, RunResumesTheAwaitingCoroutineOnTheMainThread) {
  SerialQueue queue("latest_cards_cache.update");
  auto task = [&]() -> QCoro::Task<std::pair<bool, bool>> {
    const bool workOffMain = co_await queue.run([] { return !onMainThread(); });
    co_return std::make_pair(workOffMain, onMainThread());
  };
  const auto outcome = awaitTask(task());
  ASSERT_TRUE(outcome.succeeded());
  EXPECT_TRUE(outcome.value->first);
  EXPECT_TRUE(outcome.value->second);

  const auto failed = awaitTask(queue.run([]() -> int { throw AppError("Decode", 3, "corrupt"); }));
  EXPECT_EQ(failed.error, AppError("Decode", 3, "corrupt"));
  EXPECT_TRUE(awaitTask(queue.run([] {})).succeeded());
}

// What the exit drops from a queue (everything not started) is never run, and a coroutine that
// awaited it ends with the cancellation error instead of waiting for ever.
TEST(SerialQueue, DroppedWorkNeverRunsAndItsAwaitEndsCancelled) {
  SerialQueue queue("test.dropped_work");
  std::promise<void> release;
  queue.async([held = release.get_future().share()] { held.wait(); });
  bool ran = false;
  auto work = [&ran] {
    ran = true;
    return 1;
  };
  testing::TaskWatcher<int> awaiting(queue.run(work));
  SerialQueue::dropQueuedWorkEverywhere();
  release.set_value();
  const auto& outcome = awaiting.wait();
  ASSERT_TRUE(outcome.finished);
  ASSERT_TRUE(outcome.error);
  EXPECT_TRUE(outcome.error->isCancellation());
  EXPECT_TRUE(awaitTask(queue.run([] {})).succeeded()) << "the queue goes on";
  EXPECT_FALSE(ran);
}

TEST(BlockingWork, RunInBackgroundHandsBackTheResultOnTheMainThread) {
  auto task = []() -> QCoro::Task<bool> {
    // Move-only work is fine. (The work is a named local: GCC 12 destroys a lambda that is
    // written inside a co_await expression twice.)
    auto work = [data = std::make_unique<int>(41)] {
      if (onMainThread()) throw AppError("Test", 1, "ran on the main thread");
      return *data + 1;
    };
    const int value = co_await runInBackground(std::move(work));
    co_return value == 42 && onMainThread();
  };
  const auto outcome = awaitTask(task());
  EXPECT_EQ(outcome.value, true) << (outcome.error ? outcome.error->message().toStdString() : "");

  const auto failed = awaitTask(runInBackground([]() -> int { throw std::runtime_error("io"); }));
  EXPECT_EQ(failed.otherError, "io");
}

// A capture of server length freed after the coroutine resumed would cost the main thread its
// teardown: whichever way the work is run and ends, it is destroyed where it ran.
TEST(BlockingWork, TheWorkAndItsCapturesAreDestroyedWhereTheyRan) {
  // Records whether the last copy of a capture died on the main thread.
  struct Capture {
    std::shared_ptr<std::atomic<int>> diedOnMain;
    Capture() = default;
    Capture(const Capture&) = default;
    Capture(Capture&& other) noexcept = default;
    ~Capture() {
      if (diedOnMain && diedOnMain.use_count() == 2) *diedOnMain = onMainThread() ? 1 : 0;
    }
  };
  SerialQueue queue("test.captures");
  struct Case {
    const char* what;
    bool onQueue;
    bool throws;
  };
  const Case cases[] = {
      {"thread pool, a result", false, false},
      {"thread pool, an exception", false, true},
      {"serial queue, a result", true, false},
      {"serial queue, an exception", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto diedOnMain = std::make_shared<std::atomic<int>>(-1);
    Capture capture;
    capture.diedOnMain = diedOnMain;
    auto work = [capture = std::move(capture), throws = c.throws] {
      if (throws) throw std::runtime_error("failed");
      return capture.diedOnMain->load();
    };
    const auto outcome = c.onQueue ? awaitTask(queue.run(std::move(work)))
                                   : awaitTask(runInBackground(std::move(work)));
    EXPECT_EQ(outcome.succeeded(), !c.throws);
    EXPECT_EQ(diedOnMain->load(), 0);
  }
}

}  // namespace
}  // namespace ostrel
