/*
 * Checks the life of a cancellable coroutine: it starts at once, is stopped through its handle or
 * its owner, and doesn't run on after a stop. Bodies sleep on a VirtualClock, so a test moves time
 * by hand and then runs posted events to let a cancellation arrive. Step counters and flags,
 * captured by reference, show how far a body got. The clock and those locals must therefore
 * outlive the coroutine, even where the handle is dropped early.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/CancellableTask.h"
#include "platform/Clock.h"
#include "platform/ScreenLife.h"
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
    // The body captures this, so the Poller has to stay in place until the loop has ended.
    return CancellableTask([this](std::stop_token stop) -> TaskBody {
      while (!stop.stop_requested()) {
        ++passes;
        try {
          co_await clock.sleep(5s, stop);
        } catch (const AppError& error) {
          // The error is swallowed here, so it is the loop condition that ends the body after a
          // cancel.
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
  // Passes begin at 0, 5 and 10 seconds, so 12 seconds gives three, with the next due at 15.
  EXPECT_EQ(poller.passes, 3);
  EXPECT_FALSE(task.isFinished());

  task.cancel();
  EXPECT_TRUE(task.isCancelled());
  // The cancelled sleep is resumed from the event loop, so the end of the task is checked only
  // after posted events have run.
  processPostedEvents();
  EXPECT_TRUE(task.isFinished());
  EXPECT_TRUE(poller.sawCancellation);
  EXPECT_EQ(poller.passes, 3);
  // The task ended without time moving on to the wake at 15 seconds.
  EXPECT_EQ(poller.clock.monotonicNow(), 12s);
  EXPECT_EQ(poller.clock.sleeperCount(), 0);
}

TEST(CancellableTask, DestroyingOrReplacingTheHandleCancels) {
  Poller first;
  Poller second;
  {
    CancellableTask task = first.start();
    // Assigning over a running handle cancels the task it held; the new one keeps running until
    // the end of the scope.
    task = second.start();  // the first loop is cancelled
    processPostedEvents();
    EXPECT_TRUE(first.sawCancellation);
    EXPECT_FALSE(second.sawCancellation);
  }
  processPostedEvents();
  EXPECT_TRUE(second.sawCancellation);
}

TEST(CancellableTask, TheBodyKeepsItsCapturesUntilItEndsAfterTheHandleIsGone) {
  VirtualClock clock;
  auto owned = std::make_shared<int>(7);
  // Watches the captured object without keeping it alive, so it expires when the last owner, the
  // body's capture, is destroyed.
  std::weak_ptr<int> watch = owned;
  {
    CancellableTask task([&clock, owned = std::move(owned)](std::stop_token) -> TaskBody {
      co_await clock.sleep(1s);  // no token: this sleep ignores the cancel
      (void)owned;
    });
  }
  // The handle is gone, but the body is still suspended in its sleep and may yet use its captures.
  EXPECT_FALSE(watch.expired());
  clock.advance(1s);
  EXPECT_TRUE(watch.expired());  // freed with the ended coroutine
}

// A body resumes after whatever it awaited ends, though its task was cancelled or its owner went
// meanwhile, and though what it awaited ignored the stop: it must not run on then.
TEST(CancellableTask, ABodyResumedAfterItsStopOrItsOwnersEndDoesNotRunOn) {
  enum class End { cancel, dropHandle, endOwner, stopBeforeAwait };
  struct Case {
    const char* name;
    End end;
    bool nested;  // awaits a coroutine of the owner's that ignores the stop, not a sleep
  };
  const Case cases[] = {
      {"cancelled during a sleep", End::cancel, false},
      {"handle gone during a sleep", End::dropHandle, false},
      {"owner gone during a sleep", End::endOwner, false},
      {"owner gone during a nested coroutine", End::endOwner, true},
      {"handle gone during a nested coroutine", End::dropHandle, true},
      {"stopped before its next await", End::stopBeforeAwait, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualClock clock;
    auto owner = std::make_unique<ScreenLife>();
    // Taken while the owner exists, because the flag is still read after the owner has been
    // destroyed.
    const std::shared_ptr<bool> life = owner->flag();
    int steps = 0;
    bool sawCancellation = false;
    auto nested = [&clock]() -> QCoro::Task<void> { co_await clock.sleep(1s); };
    auto body = [&](std::stop_token stop) -> TaskBody {
      ++steps;
      if (c.end == End::stopBeforeAwait) {
        co_await clock.sleep(1s);
        ++steps;  // runs: no stop yet
        // The body ends its own owner here, while running. The stop takes effect at its next
        // await, so the last step is not reached.
        owner.reset();
      }
      try {
        if (c.nested) {
          co_await nested();
        } else {
          co_await clock.sleep(1s);  // ignores the stop: only the body's await checks
        }
      } catch (const AppError& error) {
        sawCancellation = error.isCancellation() && stop.stop_requested();
        // Passed on so that the body ends here; without it, the step below would run after the
        // stop.
        throw;
      }
      ++steps;  // would touch the owner
    };
    std::optional<CancellableTask> task;
    // The first two ways need a handle to act on. In the others the owner holds the task, and
    // ending the owner stops it.
    if (c.end == End::cancel || c.end == End::dropHandle) {
      task.emplace(body);
    } else {
      owner->spawn(body);
    }
    EXPECT_EQ(steps, 1);
    if (c.end == End::cancel) task->cancel();
    if (c.end == End::dropHandle) task.reset();
    if (c.end == End::endOwner) owner.reset();
    clock.advance(1s);
    // This case sleeps twice in its body, so a second advance makes sure that the second sleep is
    // over too.
    if (c.end == End::stopBeforeAwait) clock.advance(1s);
    processPostedEvents();
    // The self-stopping body counts its start and the step after its first sleep, giving 2; the
    // others count only their start.
    EXPECT_EQ(steps, c.end == End::stopBeforeAwait ? 2 : 1);
    EXPECT_TRUE(sawCancellation);
    if (c.end != End::cancel && c.end != End::dropHandle) {
      EXPECT_TRUE(gone(life));
    }
    // Empty after dropHandle and in the owner cases, where no handle is left to ask.
    if (task) {
      EXPECT_TRUE(task->isFinished());
    }
  }
}

TEST(CancellableTask, ABodyThatIsNotStoppedRunsThroughItsAwaitsAndEnds) {
  VirtualClock clock;
  ScreenLife owner;
  int steps = 0;
  auto nested = [&clock]() -> QCoro::Task<int> {
    co_await clock.sleep(1s);
    co_return 2;
  };
  owner.spawn([&](std::stop_token) -> TaskBody {
    co_await clock.sleep(1s);
    // A nested coroutine's value comes through the body's await unchanged: 2 from here and 1 from
    // the last step make 3.
    steps += co_await nested();
    co_await std::suspend_never();
    ++steps;
  });
  clock.advance(1s);
  clock.advance(1s);
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(gone(owner.flag()));
}

TEST(CancellableTask, ErrorsEndTheTaskAndFinishedCanBeAwaited) {
  VirtualClock clock;
  CancellableTask task([&clock](std::stop_token stop) -> TaskBody {
    co_await clock.sleep(1s, stop);
    throw AppError("Test", 1, "failed");
  });
  TaskWatcher<void> finished(task.finished());
  EXPECT_FALSE(finished.settle());
  clock.advance(1s);
  EXPECT_TRUE(finished.settle());
  // The body's exception ends the task but doesn't come out of finished(), which reports only that
  // the task is over.
  EXPECT_TRUE(finished.outcome().succeeded());
  EXPECT_TRUE(task.isFinished());

  // A handle without a task counts as finished, so awaiting it returns instead of hanging.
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
