#include <gtest/gtest.h>

#include <QSignalSpy>

#include "platform/NetworkPath.h"
#include "players/NetworkMonitor.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

// Paths travel through the monitor's own queue and then the main thread's event loop; wait for
// the assignments to arrive (the guard only stops a hang).
void waitForAssignments(QSignalSpy& spy, qsizetype count) {
  while (spy.count() < count) {
    if (!spy.wait(10000)) break;
  }
  ASSERT_EQ(spy.count(), count);
}

struct MonitorUnderTest {
  explicit MonitorUnderTest(NetworkPathStatus initial) {
    auto manual = std::make_unique<ManualNetworkPathMonitor>(initial);
    path = manual.get();
    monitor = std::make_unique<NetworkMonitor>(std::move(manual));
  }
  ManualNetworkPathMonitor* path;
  std::unique_ptr<NetworkMonitor> monitor;
};

TEST(NetworkMonitor, IsOnlineUntilThePathSaysOtherwise) {
  MonitorUnderTest under(NetworkPathStatus::Unsatisfied);
  QSignalSpy assigned(under.monitor.get(), &NetworkMonitor::isOnlineChanged);
  EXPECT_TRUE(under.monitor->isOnline());
  waitForAssignments(assigned, 1);
  EXPECT_FALSE(under.monitor->isOnline());
}

TEST(NetworkMonitor, OnlyASatisfiedPathIsOnline) {
  MonitorUnderTest under(NetworkPathStatus::Satisfied);
  QSignalSpy assigned(under.monitor.get(), &NetworkMonitor::isOnlineChanged);
  waitForAssignments(assigned, 1);
  EXPECT_TRUE(under.monitor->isOnline());

  under.path->deliver(NetworkPathStatus::RequiresConnection);
  waitForAssignments(assigned, 2);
  EXPECT_FALSE(under.monitor->isOnline());

  under.path->deliver(NetworkPathStatus::Satisfied);
  waitForAssignments(assigned, 3);
  EXPECT_TRUE(under.monitor->isOnline());
}

TEST(NetworkMonitor, EveryPathAssignsTheFlagEvenWhenItStaysTheSame) {
  MonitorUnderTest under(NetworkPathStatus::Satisfied);
  QSignalSpy assigned(under.monitor.get(), &NetworkMonitor::isOnlineChanged);
  under.path->deliver(NetworkPathStatus::Satisfied);
  under.path->deliver(NetworkPathStatus::Satisfied);
  waitForAssignments(assigned, 3);
  EXPECT_TRUE(under.monitor->isOnline());
}

TEST(NetworkMonitor, PathsThatArriveAfterTheMonitorIsGoneChangeNothing) {
  MonitorUnderTest under(NetworkPathStatus::Satisfied);
  under.path->deliver(NetworkPathStatus::Unsatisfied);
  under.path->deliver(NetworkPathStatus::Satisfied);
  // The paths may already be waiting for the main thread when the monitor goes.
  under.monitor.reset();
  testing::processPostedEvents();
  SUCCEED();
}

}  // namespace
}  // namespace ostrel
