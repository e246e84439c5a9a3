#include <gtest/gtest.h>

#include <QSignalSpy>
#include <vector>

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
  explicit MonitorUnderTest(NetworkPathStatus initial,
                            NetworkMonitor::Start when = NetworkMonitor::Start::immediately) {
    auto manual = std::make_unique<ManualNetworkPathMonitor>(initial);
    path = manual.get();
    monitor = std::make_unique<NetworkMonitor>(std::move(manual), when);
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

// The app starts its monitor after the first frame: until then the flag stays online and no path
// is reported, and a second start reports nothing twice.
TEST(NetworkMonitor, AMonitorStartedOnRequestReportsOnlyFromItsStart) {
  MonitorUnderTest under(NetworkPathStatus::Unsatisfied, NetworkMonitor::Start::onRequest);
  std::vector<bool> assignedValues;
  QObject::connect(under.monitor.get(), &NetworkMonitor::isOnlineChanged, under.monitor.get(),
                   [&] { assignedValues.push_back(under.monitor->isOnline()); });
  QSignalSpy assigned(under.monitor.get(), &NetworkMonitor::isOnlineChanged);
  under.path->deliver(NetworkPathStatus::Satisfied);
  testing::processPostedEvents();
  EXPECT_TRUE(under.monitor->isOnline());
  EXPECT_EQ(assigned.count(), 0);

  under.monitor->start();
  under.monitor->start();
  under.path->deliver(NetworkPathStatus::Satisfied);
  waitForAssignments(assigned, 2);
  // A path from before the start, or a second initial path, would have come first.
  EXPECT_EQ(assignedValues, (std::vector<bool>{false, true}));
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
