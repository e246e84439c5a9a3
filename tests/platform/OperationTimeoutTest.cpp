/*
 * Checks the race between an operation and a time limit: the side that finishes first decides the
 * outcome, and the race ends only when the other side has ended too. Operations sleep on a
 * VirtualClock, which the tests often move to just below the limit and then exactly onto it. A
 * sleeperCount() of zero afterwards shows that neither side left a sleep behind. failAfterTimeout
 * is also run on its own, to show how a stop ends it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/OperationTimeout.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;
using testing::TaskWatcher;

// An operation that takes `duration` on the clock, honouring cancellation when `cooperative`.
struct SlowOperation {
  // Held by reference, so the clock must outlive every task started from this operation.
  VirtualClock& clock;
  nanoseconds duration;
  bool result = true;
  // When false, the sleep gets a default std::stop_token, which has no stop state, so no request
  // can cut the sleep short.
  bool cooperative = true;
  bool* cancelled = nullptr;

  // The coroutine reaches these fields through this object, not through copies in its frame, so
  // the object must stay alive until the task has ended.
  QCoro::Task<bool> operator()(std::stop_token stop) const {
    // Kept out of the co_await: GCC 12 destroys a temporary made by ?: there twice.
    const std::stop_token sleepStop = cooperative ? stop : std::stop_token();
    try {
      co_await clock.sleep(duration, sleepStop);
    } catch (const AppError& error) {
      // Noted before the rethrow, because the race reports the time-out and would otherwise hide
      // that the operation itself saw a cancellation. The flag keeps its old value when the sleep
      // completes.
      if (cancelled) *cancelled = error.isCancellation();
      throw;
    }
    co_return result;
  }
};

TEST(OperationTimeout, TheErrorValueIsExact) {
  const AppError error = timeoutError();
  EXPECT_EQ(error.domain(), "Timeout");
  EXPECT_EQ(error.code(), -1001);
  EXPECT_EQ(error.message(), "Operation timed out");
  EXPECT_FALSE(error.isCancellation());
}

TEST(OperationTimeout, DelayHasAFloorOfATenthAndDropsTheFraction) {
  struct Case {
    double seconds;
    nanoseconds delay;
  };
  // 1.0000000019 s is about 1,000,000,001.9 ns and becomes 1,000,000,001, so the fraction is cut
  // and not rounded. NaN fails every ordinary comparison, yet it must land on the floor like the
  // negative values. Values too large for nanoseconds stop at max(), since converting such a
  // double to an integer directly has no defined result.
  const Case cases[] = {
      {6.0, 6s},
      {4.0, 4s},
      {0.1, 100ms},
      {0.25, 250ms},
      {1.0000000019, nanoseconds(1'000'000'001)},
      {0.0, 100ms},
      {-3.0, 100ms},
      {0.05, 100ms},
      {std::nan(""), 100ms},
      {-std::numeric_limits<double>::infinity(), 100ms},
      {std::numeric_limits<double>::infinity(), nanoseconds::max()},
      {1e300, nanoseconds::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(timeoutDelay(c.seconds), c.delay);
  }
}

TEST(OperationTimeout, ALongerOperationEndsWithTheTimeoutErrorAfterTheLimit) {
  VirtualClock clock;
  bool operationCancelled = false;
  TaskWatcher<bool> race(
      withTimeout(clock, 6.0, SlowOperation{clock, 7s, true, true, &operationCancelled}));
  clock.advance(5999ms);
  EXPECT_FALSE(race.settle());
  clock.advance(1ms);
  ASSERT_TRUE(race.settle());
  EXPECT_EQ(race.outcome().error, timeoutError());
  EXPECT_TRUE(operationCancelled);
  EXPECT_EQ(clock.sleeperCount(), 0);
  // The race ended at 6 s, so the operation's 7 s sleep was cut short and its last second was not
  // waited for.
  EXPECT_EQ(clock.monotonicNow(), 6s);
}

TEST(OperationTimeout, TheRaceEndsOnlyWhenTheCancelledOperationHasEnded) {
  VirtualClock clock;
  TaskWatcher<bool> race(withTimeout(clock, 6.0, SlowOperation{clock, 7s, true, false}));
  clock.advance(6s);
  EXPECT_FALSE(race.settle());  // the operation ignores its cancellation
  // The sleep that took no notice of the stop at 6 s runs out at 7 s. Its result of true comes too
  // late and is discarded.
  clock.advance(1s);
  ASSERT_TRUE(race.settle());
  EXPECT_EQ(race.outcome().error, timeoutError());  // the first to finish decided
}

TEST(OperationTimeout, ZeroNegativeAndNaNLimitsStillWaitATenth) {
  for (const double seconds : {0.0, -1.0, std::nan("")}) {
    SCOPED_TRACE(seconds);
    VirtualClock clock;
    TaskWatcher<bool> race(withTimeout(clock, seconds, SlowOperation{clock, 1s}));
    clock.advance(99ms);
    EXPECT_FALSE(race.settle());
    clock.advance(1ms);
    ASSERT_TRUE(race.settle());
    EXPECT_EQ(race.outcome().error, timeoutError());
    // The operation's sleep is requested before that of the limit, and the limit reaches the clock
    // as the raised 100 ms, not as the value passed in.
    EXPECT_EQ(clock.requestedSleeps(), (std::vector<nanoseconds>{1s, 100ms}));
  }
}

TEST(OperationTimeout, AnOperationThatFinishesFirstPassesItsOutcomeThrough) {
  const AppError failure("Session", 1, "banned");
  struct Case {
    const char* name;
    nanoseconds duration;
    bool result;
    std::optional<AppError> error;
  };
  const Case cases[] = {
      {"true at once", 0s, true, {}},
      {"false after a while", 2s, false, {}},
      {"own error", 1s, true, failure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualClock clock;
    TaskWatcher<bool> race(
        withTimeout(clock, 6.0, [&clock, &c](std::stop_token stop) -> QCoro::Task<bool> {
          co_await clock.sleep(c.duration, stop);
          if (c.error) throw *c.error;
          co_return c.result;
        }));
    clock.advance(c.duration);
    ASSERT_TRUE(race.settle());
    // An error of the operation's own comes through as it was thrown and is not replaced by the
    // time-out error.
    if (c.error) {
      EXPECT_EQ(race.outcome().error, c.error);
    } else {
      EXPECT_EQ(race.outcome().value, c.result);
    }
    // The time-out child was cancelled and is gone; later time changes nothing.
    EXPECT_EQ(clock.sleeperCount(), 0);
  }
}

TEST(OperationTimeout, ACancelledTimeoutChildEndsWithTheCancellationError) {
  VirtualClock clock;
  std::stop_source stop;
  TaskWatcher<void> child(failAfterTimeout(clock, 6.0, stop.get_token()));
  clock.advance(3s);
  stop.request_stop();
  ASSERT_TRUE(child.settle());
  EXPECT_TRUE(child.outcome().cancelled());
  EXPECT_EQ(clock.monotonicNow(), 3s);

  // A stop requested before the sleep begins also gives the cancellation error.
  TaskWatcher<void> stoppedFirst(failAfterTimeout(clock, 6.0, stop.get_token()));
  // Asks isFinished() without settle() first: the token is already stopped, so the child has to be
  // over by the time its watcher is built.
  ASSERT_TRUE(stoppedFirst.isFinished());
  EXPECT_TRUE(stoppedFirst.outcome().cancelled());
}

TEST(OperationTimeout, AnOuterStopCancelsBoth) {
  VirtualClock clock;
  std::stop_source outer;
  bool operationCancelled = false;
  TaskWatcher<bool> race(withTimeout(
      clock, 6.0, SlowOperation{clock, 10s, true, true, &operationCancelled}, outer.get_token()));
  clock.advance(1s);
  // At 1 s neither the 6 s limit nor the 10 s operation is due, so the outcome must be the
  // cancellation and not the time-out.
  outer.request_stop();
  ASSERT_TRUE(race.settle());
  EXPECT_TRUE(race.outcome().cancelled());
  EXPECT_TRUE(operationCancelled);
  EXPECT_EQ(clock.sleeperCount(), 0);
}

TEST(OperationTimeout, WorksForAnyValueTypeAndOperationsWithoutAToken) {
  VirtualClock clock;
  // Must be in place before the call below, which passes no clock; the limit then runs on the same
  // virtual time as the operation's sleep.
  ScopedClock scoped(clock);
  TaskWatcher<QString> race(withTimeout(4.0, [&clock]() -> QCoro::Task<QString> {
    co_await clock.sleep(3s);
    co_return QStringLiteral("verified");
  }));
  clock.advance(3s);
  ASSERT_TRUE(race.settle());
  EXPECT_EQ(race.outcome().value, QStringLiteral("verified"));
}

}  // namespace
}  // namespace ostrel
