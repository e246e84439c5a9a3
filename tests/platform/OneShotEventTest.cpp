/*
 * Checks how coroutines that await one shared event end: they resume in arrival order when it is
 * set, or they all fail with the time-out error once its deadline passes. Each test starts join()
 * coroutines under a TaskWatcher and moves a VirtualClock by hand, so deadlines are reached
 * without real waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/OneShotEvent.h"
#include "platform/OperationTimeout.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using testing::TaskWatcher;

// A caller that joins the read: it holds the event only while it waits, as the readers do.
QCoro::Task<void> join(std::shared_ptr<OneShotEvent> event, std::vector<int>* order, int id) {
  co_await *event;
  // Reached only if the await returns normally; a time-out throws out of the line above, so its id
  // never appears in order.
  order->push_back(id);
}

TEST(OneShotEvent, WaitersResumeInTheOrderTheyCameAndLateOnesGoOnAtOnce) {
  VirtualClock clock;
  for (const bool withDeadline : {false, true}) {
    SCOPED_TRACE(withDeadline);
    auto event = std::make_shared<OneShotEvent>();
    if (withDeadline) event->startDeadline(clock, kJoinedReadTimeoutSeconds);
    std::vector<int> order;
    TaskWatcher<void> first(join(event, &order, 1));
    TaskWatcher<void> second(join(event, &order, 2));
    EXPECT_TRUE(order.empty());
    event->set();
    // Checked before any settle(), so set() has to resume the waiters within its own call.
    EXPECT_EQ(order, std::vector<int>({1, 2}));
    TaskWatcher<void> late(join(event, &order, 3));
    EXPECT_EQ(order, std::vector<int>({1, 2, 3}));
    for (TaskWatcher<void>* waiter : {&first, &second, &late}) {
      EXPECT_TRUE(waiter->settle());
      EXPECT_TRUE(waiter->outcome().succeeded());
    }
    // The deadline's timers ended with the event; passing it changes nothing.
    clock.advance(1h);
    EXPECT_EQ(clock.sleeperCount(), 0);
    EXPECT_FALSE(event->hasTimedOut());
  }
}

TEST(OneShotEvent, EveryWaiterGetsTheTimeOutAtTheDeadlineOfTheRead) {
  VirtualClock clock;
  auto event = std::make_shared<OneShotEvent>();
  event->startDeadline(clock, 6.0);
  std::vector<int> order;
  TaskWatcher<void> first(join(event, &order, 1));
  clock.advance(4s);
  TaskWatcher<void> second(join(event, &order, 2));
  // The clock now stands at 5.999 s. The second waiter joined at 4 s but shares the one deadline
  // counted from startDeadline(), rather than getting 6 s of its own.
  clock.advance(1999ms);
  EXPECT_FALSE(first.settle());
  EXPECT_FALSE(second.settle());
  EXPECT_FALSE(event->hasTimedOut());

  clock.advance(1ms);
  for (TaskWatcher<void>* waiter : {&first, &second}) {
    ASSERT_TRUE(waiter->settle());
    ASSERT_TRUE(waiter->outcome().error);
    EXPECT_EQ(*waiter->outcome().error, timeoutError());
  }
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(event->hasTimedOut());

  // Joined after the deadline: the error at once. The read ending late wakes nobody twice.
  TaskWatcher<void> late(join(event, &order, 3));
  ASSERT_TRUE(late.settle());
  ASSERT_TRUE(late.outcome().error);
  EXPECT_EQ(*late.outcome().error, timeoutError());
  event->set();
  // A set() after the deadline clears the timed-out state, so hasTimedOut() is no lasting record
  // of it.
  EXPECT_FALSE(event->hasTimedOut());
  EXPECT_TRUE(order.empty());
}

TEST(OneShotEvent, AWaiterThatTimesOutMayDropTheLastReference) {
  VirtualClock clock;
  std::vector<int> order;
  // Declared outside the block so that the watcher outlives the test's own reference to the event.
  // From then on the copy in the coroutine's parameter keeps the event alive, and it goes away
  // while the time-out is being delivered.
  std::optional<TaskWatcher<void>> waiter;
  {
    auto event = std::make_shared<OneShotEvent>();
    event->startDeadline(clock, 0.5);
    waiter.emplace(join(event, &order, 1));
  }
  clock.advance(500ms);
  ASSERT_TRUE(waiter->settle());
  EXPECT_TRUE(waiter->outcome().error);
  EXPECT_EQ(clock.sleeperCount(), 0);
}

}  // namespace
}  // namespace ostrel
