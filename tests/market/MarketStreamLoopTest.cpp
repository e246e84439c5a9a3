/*
 * Tests the loop that subscribes again after a stream ends, without a server or a toast centre. A
 * scripted feed ends each subscription as planned and then holds one open, while its clock notes
 * the waits the loop asks for. Back-off waits and open subscriptions sleep on separate virtual
 * clocks, so a test can pass the first without ending the second.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "market/MarketStreamLoop.h"
#include "platform/AppError.h"
#include "platform/CancellableTask.h"
#include "platform/Clock.h"
#include "support/AwaitTask.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

// A virtual clock whose first `failing` sleeps fail at once with an error that is not a stop.
class FailingWaitsClock final : public Clock {
public:
  FailingWaitsClock(VirtualClock& inner, int failing) : inner_(inner), failing_(failing) {}

  QDateTime now() const override { return inner_.now(); }
  nanoseconds monotonicNow() const override { return inner_.monotonicNow(); }
  // The wait is noted before it can fail, so failed ones are in the list too. As this is a
  // coroutine, the error reaches the caller when it awaits the task, not at the call itself.
  QCoro::Task<void> sleep(nanoseconds duration, std::stop_token stop) override {
    waits.push_back(duration);
    if (failing_ > 0) {
      --failing_;
      throw AppError(QStringLiteral("Clock"), 1, QStringLiteral("timer failed"));
    }
    QCoro::Task<void> wait = inner_.sleep(duration, std::move(stop));
    co_await std::move(wait);
  }

  std::vector<nanoseconds> waits;  // every wait asked for, failed ones included

private:
  VirtualClock& inner_;
  int failing_;
};

enum class End { clean, failure };

// One loop over scripted subscriptions: each ends as its step says, at once; once the steps are
// used up a subscription stays open until the loop is stopped.
struct ScriptedFeed {
  ScriptedFeed(StreamBackOffTable table, std::vector<End> steps, int failingWaits)
      : steps(std::move(steps)), clock(time, failingWaits) {
    // The loop uses this feed's members by address, so the feed must not move while it runs. The
    // task is also the last member, which means it is destroyed before the clocks and the flag.
    task = CancellableTask([this, table](std::stop_token stop) -> TaskBody {
      auto each = [this](std::stop_token token) { return subscribe(token); };
      co_await runMarketStreamLoop(clock, table, alive, std::move(stop), std::move(each));
    });
  }

  QCoro::Task<void> subscribe(std::stop_token stop) {
    ++subscriptions;
    if (next < steps.size()) {
      const End end = steps[next++];
      if (end == End::failure) {
        throw AppError(QStringLiteral("Market"), 14, QStringLiteral("market is down"));
      }
      co_return;
    }
    // Nothing advances the held clock, so this sleep ends only through the stop token, however far
    // a test moves the other clock.
    QCoro::Task<void> open = held.sleep(24h, std::move(stop));
    co_await std::move(open);
  }
  qsizetype waiting() const { return time.sleeperCount() + held.sleeperCount(); }

  std::vector<End> steps;
  std::size_t next = 0;
  int subscriptions = 0;
  VirtualClock time;
  VirtualClock held;  // the open subscriptions
  FailingWaitsClock clock;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  CancellableTask task;
};

TEST(MarketStreamLoop, WaitsByItsTableCountingEveryEndAndStopsAtOnce) {
  const End ok = End::clean;
  const End no = End::failure;
  const StreamBackOffTable screens = kMarketScreenFeedBackOff;
  const StreamBackOffTable toasts = kSaleToastFeedBackOff;
  struct Case {
    const char* what;
    StreamBackOffTable table;
    std::vector<End> steps;
    std::vector<nanoseconds> waits;  // the last one is under way when the loop is stopped
    int failingWaits = 0;
  };
  const Case cases[] = {
      {"screens: failures only", screens, {no, no, no, no, no}, {2s, 4s, 8s, 8s, 8s}},
      {"screens: three clean ends count", screens, {ok, ok, ok, no, no}, {8s, 8s}},
      {"toast centre: failures only", toasts, {no, no, no, no, no}, {2s, 4s, 8s, 16s, 16s}},
      {"toast centre: a clean end between failures", toasts, {no, ok, no, no}, {2s, 8s, 16s}},
      {"clean ends subscribe again at once; stopped while subscribed", screens, {ok, ok}, {}},
      {"a failed wait is over and the count goes on", screens, {no, no}, {2s, 4s}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedFeed feed(c.table, c.steps, c.failingWaits);
    // Failed waits never reach the inner clock and leave no sleeper to wait for, so the count
    // starts after them. With one failed wait and waits of 2 s and 4 s, the first sleeper seen is
    // the 4 s one, and two waits are already noted.
    for (std::size_t i = static_cast<std::size_t>(c.failingWaits); i < c.waits.size(); ++i) {
      ASSERT_TRUE(waitUntil([&] { return feed.time.sleeperCount() == 1; }, 20s));
      ASSERT_EQ(feed.clock.waits.size(), i + 1);
      if (i + 1 < c.waits.size()) feed.time.advance(c.waits[i]);
    }
    ASSERT_TRUE(waitUntil([&] { return feed.waiting() == 1; }, 20s));
    EXPECT_EQ(feed.clock.waits, c.waits);
    // With waits, the loop stands in the last one and has subscribed once per step. Without any,
    // as after two clean ends, a third subscription is open: 2 + 1 = 3.
    const int subscribed = static_cast<int>(c.steps.size()) + (c.waits.empty() ? 1 : 0);
    EXPECT_EQ(feed.subscriptions, subscribed);

    // A stop ends the loop whether it waits or is subscribed; no later time brings it back.
    feed.task.cancel();
    ASSERT_TRUE(waitUntil([&] { return feed.task.isFinished(); }, 20s));
    EXPECT_EQ(feed.waiting(), 0);
    feed.time.advance(60s);
    processPostedEvents();
    EXPECT_EQ(feed.subscriptions, subscribed);
    EXPECT_EQ(feed.clock.waits, c.waits);
  }
}

TEST(MarketStreamLoop, AnOwnerGoneDuringTheWaitIsNotCalledAgain) {
  ScriptedFeed feed(kSaleToastFeedBackOff, {End::failure}, 0);
  ASSERT_TRUE(waitUntil([&] { return feed.time.sleeperCount() == 1; }, 20s));
  *feed.alive = false;
  // No stop is asked for here. The wait runs its full 2 s, and the cleared flag alone must make
  // the loop finish instead of subscribing a second time.
  feed.time.advance(2s);
  ASSERT_TRUE(waitUntil([&] { return feed.task.isFinished(); }, 20s));
  EXPECT_EQ(feed.subscriptions, 1);
  EXPECT_EQ(feed.clock.waits, std::vector<nanoseconds>{2s});
}

}  // namespace
}  // namespace ostrel::testing
