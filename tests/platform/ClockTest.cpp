/*
 * Checks sleeping, waking and cancelling on a clock moved by hand, and in part on the real one.
 * Small coroutines sleep and then log their name and the time, so the log shows who woke, in what
 * order and when. Advancing a VirtualClock resumes the sleepers that fall due, while a cancel is
 * delivered through the event loop, which settle() gives a chance to run. The last test swaps the
 * clock that is shared across the process and checks that it is put back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;
using testing::TaskWatcher;

// Sleeps, then notes who woke and when.
QCoro::Task<void> sleeper(Clock& clock, nanoseconds duration, QString name,
                          std::vector<std::pair<QString, nanoseconds>>& log,
                          std::stop_token stop = {}) {
  // A cancelled sleep throws here, so the log gets entries only from sleeps that ran to their end.
  co_await clock.sleep(duration, stop);
  log.emplace_back(name, clock.monotonicNow());
}

TEST(VirtualClock, AdvancingWakesDueSleepersInTimeOrder) {
  VirtualClock clock;
  std::vector<std::pair<QString, nanoseconds>> log;
  TaskWatcher<void> late(sleeper(clock, 3s, "late", log));
  TaskWatcher<void> early(sleeper(clock, 1s, "early", log));
  TaskWatcher<void> tie1(sleeper(clock, 2s, "tie 1", log));
  TaskWatcher<void> tie2(sleeper(clock, 2s, "tie 2", log));
  EXPECT_EQ(clock.sleeperCount(), 4);
  EXPECT_EQ(clock.timeUntilNextWake(), nanoseconds(1s));

  // One millisecond short of the first wake, so nobody may be resumed yet.
  clock.advance(999ms);
  EXPECT_TRUE(log.empty());
  clock.advance(1500ms);  // to 2.499 s: early, then both ties in the order they began
  ASSERT_EQ(log.size(), 3u);
  // The time logged is the sleeper's own due time, not the 2.499 seconds at which the advance
  // ends.
  EXPECT_EQ(log[0], std::make_pair(QString("early"), nanoseconds(1s)));
  EXPECT_EQ(log[1], std::make_pair(QString("tie 1"), nanoseconds(2s)));
  EXPECT_EQ(log[2], std::make_pair(QString("tie 2"), nanoseconds(2s)));
  EXPECT_EQ(clock.monotonicNow(), nanoseconds(2499ms));

  EXPECT_TRUE(clock.advanceToNextWake());
  EXPECT_EQ(log.back(), std::make_pair(QString("late"), nanoseconds(3s)));
  // With no sleeper left there is nothing to advance to, which is reported as false.
  EXPECT_FALSE(clock.advanceToNextWake());
  EXPECT_TRUE(late.settle() && early.settle() && tie1.settle() && tie2.settle());
  // Listed in the order the sleeps were asked for, not the order in which they ended.
  EXPECT_EQ(clock.requestedSleeps(), (std::vector<nanoseconds>{3s, 1s, 2s, 2s}));
}

TEST(VirtualClock, WallTimeMovesWithTheClock) {
  const QDateTime start(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
  VirtualClock clock(start);
  EXPECT_EQ(clock.now(), start);
  clock.advance(90s);
  EXPECT_EQ(clock.now(), start.addSecs(90));
}

// A polling loop: each pass sleeps, so one advance runs every pass that falls due within it.
QCoro::Task<void> loop(Clock& clock, int passes, std::vector<nanoseconds>& wakes) {
  for (int pass = 0; pass < passes; ++pass) {
    // Sleeps of 2, 3, 2 and 3 seconds put the wakes at 2, 5, 7 and 10 seconds.
    const nanoseconds duration = pass % 2 ? 3s : 2s;
    co_await clock.sleep(duration);
    wakes.push_back(clock.monotonicNow());
  }
}

TEST(VirtualClock, SleepsBegunWhileAdvancingAreWokenWithinTheSameAdvance) {
  VirtualClock clock;
  std::vector<nanoseconds> wakes;
  TaskWatcher<void> task(loop(clock, 4, wakes));
  // Each wake starts the next sleep from its own due time. Counting from the end of the advance
  // instead would lose the wakes at 5 and 7.
  clock.advance(9s);
  EXPECT_EQ(wakes, (std::vector<nanoseconds>{2s, 5s, 7s}));
  EXPECT_FALSE(task.settle());
  clock.advance(1s);
  EXPECT_EQ(wakes.back(), nanoseconds(10s));
  EXPECT_TRUE(task.settle());
}

TEST(VirtualClock, ACancelEndsASleepAtOnceWithTheCancellationError) {
  VirtualClock clock;
  std::stop_source stop;
  std::vector<std::pair<QString, nanoseconds>> log;
  TaskWatcher<void> cancelled(sleeper(clock, 10s, "cancelled", log, stop.get_token()));
  TaskWatcher<void> other(sleeper(clock, 20s, "other", log));
  clock.advance(4s);
  stop.request_stop();
  EXPECT_TRUE(cancelled.settle());  // no time passes
  EXPECT_TRUE(cancelled.outcome().cancelled());
  EXPECT_EQ(clock.monotonicNow(), nanoseconds(4s));
  EXPECT_EQ(clock.sleeperCount(), 1);
  EXPECT_TRUE(log.empty());
  // Moves from 4 to 24 seconds, past the other sleeper's wake at 20, and the cancelled one must
  // still not log.
  clock.advance(20s);
  EXPECT_TRUE(other.settle());
  EXPECT_EQ(log.size(), 1u);
}

TEST(VirtualClock, AStoppedSleeperThatFallsDueBeforeTheCancelIsDeliveredStillEndsCancelled) {
  VirtualClock clock;
  std::stop_source stop;
  std::vector<std::pair<QString, nanoseconds>> log;
  TaskWatcher<void> task(sleeper(clock, 1s, "x", log, stop.get_token()));
  stop.request_stop();
  // The stop is requested but not yet delivered when the sleep falls due at 1 second. The stop
  // must win, or the body would run on after its cancel.
  clock.advance(5s);  // before the event loop ran
  EXPECT_TRUE(task.settle());
  EXPECT_TRUE(task.outcome().cancelled());
  EXPECT_TRUE(log.empty());
}

TEST(VirtualClock, StopFromAnotherThreadEndsTheSleep) {
  VirtualClock clock;
  std::stop_source stop;
  std::vector<std::pair<QString, nanoseconds>> log;
  TaskWatcher<void> task(sleeper(clock, 1h, "x", log, stop.get_token()));
  // Joined at once, so the stop was requested on the other thread before settle() runs here.
  std::thread([&] { stop.request_stop(); }).join();
  EXPECT_TRUE(task.settle());
  EXPECT_TRUE(task.outcome().cancelled());
  EXPECT_EQ(clock.sleeperCount(), 0);
}

TEST(Clock, AStoppedTokenOrAZeroDurationDoesNotSuspend) {
  VirtualClock virtualClock;
  // Both clocks have to keep this rule, so that code tested on the virtual one acts the same on
  // the real one.
  for (Clock* clock : {static_cast<Clock*>(&virtualClock), &Clock::system()}) {
    std::stop_source stopped;
    stopped.request_stop();
    std::vector<std::pair<QString, nanoseconds>> log;
    TaskWatcher<void> cancelled(sleeper(*clock, 1s, "cancelled", log, stopped.get_token()));
    // Asked without settle(), so no event has been run: the coroutine must have ended within the
    // call that started it.
    EXPECT_TRUE(cancelled.isFinished());
    EXPECT_TRUE(cancelled.outcome().cancelled());
    TaskWatcher<void> zero(sleeper(*clock, 0s, "zero", log));
    TaskWatcher<void> negative(sleeper(*clock, -5s, "negative", log));
    EXPECT_TRUE(zero.isFinished() && negative.isFinished());
    // The zero and negative sleeps logged; the cancelled one did not, although it ended just as
    // quickly.
    EXPECT_EQ(log.size(), 2u);
  }
}

TEST(SystemClock, ACancelEndsALongSleepAtOnce) {
  std::stop_source stop;
  std::vector<std::pair<QString, nanoseconds>> log;
  // A hundred years is about 3.15e18 nanoseconds, which still fits the signed 64-bit limit of
  // about 9.22e18.
  TaskWatcher<void> task(sleeper(Clock::system(), 24h * 365 * 100, "x", log, stop.get_token()));
  EXPECT_FALSE(task.settle());
  stop.request_stop();
  EXPECT_TRUE(task.wait().cancelled());
  EXPECT_TRUE(log.empty());
}

TEST(ScopedClock, OverridesTheSharedClockWhileAlive) {
  EXPECT_EQ(&Clock::shared(), &Clock::system());
  VirtualClock clock;
  {
    ScopedClock scoped(clock);
    EXPECT_EQ(&Clock::shared(), &clock);
  }
  // The override ends with the scope, so later tests get the system clock again.
  EXPECT_EQ(&Clock::shared(), &Clock::system());
}

}  // namespace
}  // namespace ostrel
