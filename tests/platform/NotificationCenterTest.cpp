/*
 * Exercises NotificationCenter with observers bound to a QObject: a post from any thread is
 * queued, and the handler runs later on the main thread. The tests post first, then call
 * processPostedEvents to let the queued calls run, and compare what was recorded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/NotificationCenter.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using testing::onMainThread;
using testing::processPostedEvents;

// One handler call as the test saw it. The name is a label written by the test's own handler, not
// something the center passes along.
struct Received {
  QString name;
  QVariantMap userInfo;
  bool onMain;
};

// The names do not share one style: the last starts with a small letter and the first two with a
// capital. Tidying one up would change its value.
TEST(NotificationCenter, TheAppWideNamesAreSpelledExactly) {
  EXPECT_EQ(NotificationName::authSessionDidInvalidate, QLatin1String("AuthSessionDidInvalidate"));
  EXPECT_EQ(NotificationName::levelRewardEventsDidGrant,
            QLatin1String("LevelRewardEventsDidGrant"));
  EXPECT_EQ(NotificationName::tradingRoomDidComplete, QLatin1String("tradingRoomDidComplete"));
}

TEST(NotificationCenter, ObserversGetTheirNameOnlyAfterThePosterHasMovedOn) {
  NotificationCenter center;
  QObject observer;
  std::vector<Received> received;
  center.addObserver(NotificationName::authSessionDidInvalidate, &observer,
                     [&](const QVariantMap& userInfo) {
                       received.push_back({"auth", userInfo, onMainThread()});
                     });
  center.addObserver(NotificationName::tradingRoomDidComplete, &observer,
                     [&](const QVariantMap& userInfo) {
                       received.push_back({"trade", userInfo, onMainThread()});
                     });

  center.post(NotificationName::authSessionDidInvalidate, {{"message", "Session expired"}});
  // Nobody observes this name, so three posts give two entries in received.
  center.post(NotificationName::levelRewardEventsDidGrant, {{"grants", QVariantList{1}}});
  // A post without user info reaches the handler with an empty map.
  center.post(NotificationName::tradingRoomDidComplete);
  EXPECT_TRUE(received.empty());  // queued, never inside post
  processPostedEvents();

  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].name, "auth");
  EXPECT_EQ(received[0].userInfo.value("message").toString(), "Session expired");
  EXPECT_EQ(received[1].name, "trade");
  EXPECT_TRUE(received[1].userInfo.isEmpty());
}

TEST(NotificationCenter, PostsFromAnotherThreadArriveOnTheMainThreadInOrder) {
  NotificationCenter center;
  QObject observer;
  std::vector<Received> received;
  center.addObserver(NotificationName::levelRewardEventsDidGrant, &observer,
                     [&](const QVariantMap& userInfo) {
                       received.push_back({"grant", userInfo, onMainThread()});
                     });
  std::thread poster([&] {
    for (int i = 0; i < 50; ++i)
      center.post(NotificationName::levelRewardEventsDidGrant, {{"i", i}});
  });
  // Joining first means all 50 posts are queued before any is handled. The handlers then run on
  // this thread, so received needs no lock.
  poster.join();
  processPostedEvents();
  ASSERT_EQ(received.size(), 50u);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(received[i].userInfo.value("i").toInt(), i);
    EXPECT_TRUE(received[i].onMain);
  }
}

TEST(NotificationCenter, AnObserverThatIsGoneGetsNothing) {
  NotificationCenter center;
  int calls = 0;
  auto observer = std::make_unique<QObject>();
  auto kept = std::make_unique<QObject>();
  // The two handlers add 1 and 10, so a wrong total tells which one ran: 1 for the destroyed
  // observer, 10 for the disconnected one, 11 for both.
  center.addObserver(NotificationName::tradingRoomDidComplete, observer.get(),
                     [&](auto&) { ++calls; });
  const auto connection = center.addObserver(NotificationName::tradingRoomDidComplete, kept.get(),
                                             [&](auto&) { calls += 10; });
  center.post(NotificationName::tradingRoomDidComplete);  // posted while the observer lived
  observer.reset();
  // Here the observer itself lives on and just the connection goes; the post already queued for it
  // must be dropped all the same.
  QObject::disconnect(connection);
  processPostedEvents();
  EXPECT_EQ(calls, 0);
}

// The default center is shared by the whole process, so this observer must not outlast the test;
// being a local, it takes its connection with it.
TEST(NotificationCenter, TheDefaultCenterDeliversOnTheMainThread) {
  bool delivered = false;
  QObject observer;
  // The flag takes the result of onMainThread, so true at the end proves both that the handler ran
  // and that it ran on the right thread.
  NotificationCenter::defaultCenter().addObserver(NotificationName::tradingRoomDidComplete,
                                                  &observer,
                                                  [&](auto&) { delivered = onMainThread(); });
  std::thread([] {
    NotificationCenter::defaultCenter().post(NotificationName::tradingRoomDidComplete);
  }).join();
  processPostedEvents();
  EXPECT_TRUE(delivered);
}

}  // namespace
}  // namespace ostrel
