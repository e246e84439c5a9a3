#include <gtest/gtest.h>

#include <memory>

#include "platform/CancellableTask.h"
#include "platform/Clock.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using testing::processPostedEvents;
using testing::TaskWatcher;

// A polling loop in the usual shape: interrupted sleeps are ignored, the test at the top of the
// next pass ends the loop.
struct Poller {
  VirtualClock clock;
  int passes = 0;
  bool sawCancellation = false;

  CancellableTask start() {
    return CancellableTask([this](std::stop_token stop) -> QCoro::Task<void> {
      while (!stop.stop_requested()) {
        ++passes;
        try {
          co_await clock.sleep(5s, stop);
        } catch (const AppError& error) {
          sawCancellation = error.isCancellation();
        }
      }
    });
  }
};

TEST(CancellableTask, StartsAtOnceAndEndsWhenCancelledDuringASleep) {
  Poller poller;
  CancellableTask task = poller.start();
  EXPECT_EQ(poller.passes, 1);  // ran up to its first sleep
  poller.clock.advance(12s);
  EXPECT_EQ(poller.passes, 3);
  EXPECT_FALSE(task.isFinished());

  task.cancel();
  EXPECT_TRUE(task.isCancelled());
  processPostedEvents();
  EXPECT_TRUE(task.isFinished());
  EXPECT_TRUE(poller.sawCancellation);
  EXPECT_EQ(poller.passes, 3);
  EXPECT_EQ(poller.clock.monotonicNow(), 12s);
  EXPECT_EQ(poller.clock.sleeperCount(), 0);
}

TEST(CancellableTask, DestroyingOrReplacingTheHandleCancels) {
  Poller first;
  Poller second;
  {
    CancellableTask task = first.start();
    task = second.start();  // the first loop is cancelled
    processPostedEvents();
    EXPECT_TRUE(first.sawCancellation);
    EXPECT_FALSE(second.sawCancellation);
  }
  processPostedEvents();
  EXPECT_TRUE(second.sawCancellation);
}

TEST(CancellableTask, TheBodyKeepsItsCapturesAfterTheHandleIsGone) {
  VirtualClock clock;
  auto owned = std::make_shared<int>(7);
  std::weak_ptr<int> watch = owned;
  int seen = 0;
  {
    CancellableTask task(
        [&clock, &seen, owned = std::move(owned)](std::stop_token) -> QCoro::Task<void> {
          co_await clock.sleep(1s);  // no token: this sleep ignores the cancel
          seen = *owned;
        });
  }
  EXPECT_FALSE(watch.expired());
  clock.advance(1s);
  EXPECT_EQ(seen, 7);
  EXPECT_TRUE(watch.expired());  // freed with the finished coroutine
}

TEST(CancellableTask, ErrorsEndTheTaskAndFinishedCanBeAwaited) {
  VirtualClock clock;
  CancellableTask task([&clock](std::stop_token stop) -> QCoro::Task<void> {
    co_await clock.sleep(1s, stop);
    throw AppError("Test", 1, "failed");
  });
  TaskWatcher<void> finished(task.finished());
  EXPECT_FALSE(finished.settle());
  clock.advance(1s);
  EXPECT_TRUE(finished.settle());
  EXPECT_TRUE(finished.outcome().succeeded());
  EXPECT_TRUE(task.isFinished());

  CancellableTask empty;
  EXPECT_TRUE(empty.isFinished());
  EXPECT_TRUE(testing::awaitTask(empty.finished()).succeeded());
}

TEST(CancellableTask, CheckCancellationThrowsOnceStopped) {
  std::stop_source stop;
  EXPECT_NO_THROW(checkCancellation(stop.get_token()));
  stop.request_stop();
  try {
    checkCancellation(stop.get_token());
    ADD_FAILURE();
  } catch (const AppError& error) {
    EXPECT_TRUE(error.isCancellation());
    EXPECT_EQ(error, AppError::cancellation());
  }
}

}  // namespace
}  // namespace ostrel
