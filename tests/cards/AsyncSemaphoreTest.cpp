/*
 * Checks how a coroutine semaphore hands out its permits and how the keyed image loader uses one
 * to limit and share its loads. The tests park coroutines on manual events, let the event loop run
 * until the expected ones are waiting, and then open events to see who moves next. The events are
 * declared ahead of the watchers that hold the tasks, so they outlive the coroutines waiting on
 * them.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "CardTestSupport.h"
#include "cards/AsyncSemaphore.h"
#include "cards/InFlightImageLoads.h"

namespace ostrel {
namespace {

using testing::ManualEvent;
using testing::TaskWatcher;

// The semaphore, log and event are references and must outlive the coroutine, while the name is a
// copy kept in its frame across the suspensions. Logging comes right after acquire, so the log
// shows the order in which permits were granted.
QCoro::Task<void> holdPermit(AsyncSemaphore& semaphore, QStringList& log, QString name,
                             ManualEvent& done) {
  co_await semaphore.acquire();
  log.append(name);
  co_await done.wait();
  semaphore.signal();
}

TEST(AsyncSemaphoreTest, WaitersAreServedFirstInFirstOut) {
  AsyncSemaphore semaphore(2);
  QStringList log;
  std::vector<std::unique_ptr<ManualEvent>> done;
  std::vector<std::unique_ptr<TaskWatcher<void>>> holders;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    done.push_back(std::make_unique<ManualEvent>());
    holders.push_back(std::make_unique<TaskWatcher<void>>(
        holdPermit(semaphore, log, QString::fromLatin1(name), *done.back())));
  }
  testing::processPostedEvents();
  EXPECT_EQ(log, (QStringList{"a", "b"}));
  EXPECT_EQ(semaphore.available(), 0);
  EXPECT_EQ(semaphore.waiterCount(), 3u);

  done[1]->open();  // b hands its permit to c, the longest waiter
  testing::processPostedEvents();
  EXPECT_EQ(log, (QStringList{"a", "b", "c"}));
  EXPECT_EQ(semaphore.available(), 0);

  // Opens b's event a second time, which has to be harmless. Five acquires and five signals cancel
  // out, so the count returns to the initial 2.
  for (const auto& event : done) event->open();
  for (const auto& holder : holders) EXPECT_TRUE(holder->wait().succeeded());
  EXPECT_EQ(log, (QStringList{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(semaphore.available(), 2);
}

TEST(AsyncSemaphoreTest, SignalsBeyondTheInitialCountAddPermits) {
  // The initial count is no ceiling: 1 permit and two signals give 3.
  AsyncSemaphore semaphore(1);
  semaphore.signal();
  semaphore.signal();
  EXPECT_EQ(semaphore.available(), 3);
}

// Six loaders at most run at once, whatever the network does.
TEST(InFlightImageLoadsTest, ASeventhLoaderStartsWhenTheFirstOneEnds) {
  QTemporaryDir dir;
  ImageCache cache(dir.path());
  InFlightImageLoads loads(cache, 6);
  std::vector<std::unique_ptr<ManualEvent>> finish;
  QStringList started;
  std::vector<std::unique_ptr<TaskWatcher<QByteArray>>> callers;
  for (int i = 0; i < 7; ++i) {
    finish.push_back(std::make_unique<ManualEvent>());
    ManualEvent* gate = finish.back().get();
    const QString key = QStringLiteral("k%1").arg(i);
    InFlightImageLoads::Loader loader = [&started, gate, key]() -> QCoro::Task<QByteArray> {
      // Captures live in the lambda object, not in the coroutine frame. Passing them as parameters
      // to a lambda without captures puts copies in the frame, so the load can go on after the
      // loader object is gone.
      return [](QStringList* log, ManualEvent* event, QString name) -> QCoro::Task<QByteArray> {
        log->append(name);
        co_await event->wait();
        co_return name.toUtf8();
      }(&started, gate, key);
    };
    callers.push_back(
        std::make_unique<TaskWatcher<QByteArray>>(loads.cachedLoad(key, std::move(loader))));
  }
  // Seven loads against six permits leave exactly one waiter, k6.
  ASSERT_TRUE(testing::waitUntil([&] { return loads.semaphore().waiterCount() == 1; }));
  EXPECT_EQ(started.size(), 6);

  // The end of k0 frees the permit that k6 is waiting for; the other five are still held at their
  // events.
  finish[0]->open();
  ASSERT_TRUE(testing::waitUntil([&] { return started.size() == 7; }));
  EXPECT_EQ(started.last(), QStringLiteral("k6"));
  for (const auto& gate : finish) gate->open();
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(callers[i]->wait().value, QStringLiteral("k%1").arg(i).toUtf8());
  }
}

TEST(InFlightImageLoadsTest, EveryWaiterGetsTheSameErrorAndNothingIsKept) {
  QTemporaryDir dir;
  ImageCache cache(dir.path());
  InFlightImageLoads loads(cache, 6);
  ManualEvent gate;
  int runs = 0;
  auto failing = [&gate, &runs]() -> QCoro::Task<QByteArray> {
    return [](ManualEvent* event, int* count) -> QCoro::Task<QByteArray> {
      ++*count;
      co_await event->wait();
      throw AppError(QStringLiteral("Images"), 404, QStringLiteral("gone"));
    }(&gate, &runs);
  };
  TaskWatcher<QByteArray> first(loads.cachedLoad(QStringLiteral("k"), failing));
  // The first loader must already be running, so that the second call finds the key in flight and
  // joins it instead of starting its own run.
  ASSERT_TRUE(testing::waitUntil([&] { return gate.waiterCount() == 1; }));
  TaskWatcher<QByteArray> second(loads.cachedLoad(QStringLiteral("k"), failing));
  // The cache answers in turn: once it has answered this, the second caller is waiting too.
  testing::awaitTask(cache.data(QStringLiteral("other")));
  gate.open();
  EXPECT_EQ(first.wait().error->message(), QStringLiteral("gone"));
  EXPECT_EQ(second.wait().error->message(), QStringLiteral("gone"));
  EXPECT_EQ(runs, 1);
  // A failure has to clean up like a success: the key is released for a new attempt, the permit
  // comes back to make six again, and no file is written.
  EXPECT_FALSE(loads.isInFlight(QStringLiteral("k")));
  EXPECT_EQ(loads.semaphore().available(), 6);
  EXPECT_FALSE(QFile::exists(cache.fileURL(QStringLiteral("k"))));
}

}  // namespace
}  // namespace ostrel
