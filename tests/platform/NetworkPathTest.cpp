/*
 * Drives network path monitors that report to a handler on a SerialQueue, and records what arrives
 * and whether it ran on that queue. An empty sync on the queue is the barrier the tests use before
 * they read the record.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/NetworkPath.h"
#include "platform/SerialQueue.h"

namespace ostrel {
namespace {

// The handler keeps a pointer to this recorder and a reference to the queue, so both must outlive
// the deliveries.
struct Recorder {
  std::mutex mutex;
  std::vector<NetworkPathStatus> paths;
  std::vector<bool> onQueue;

  NetworkPathMonitor::Handler handler(SerialQueue& queue) {
    return [this, &queue](NetworkPathStatus status) {
      std::lock_guard lock(mutex);
      paths.push_back(status);
      onQueue.push_back(queue.isCurrent());
    };
  }
};

TEST(NetworkPath, TheManualMonitorDeliversEveryPathOnTheQueue) {
  SerialQueue queue("NetworkMonitor");
  Recorder recorder;
  ManualNetworkPathMonitor monitor(NetworkPathStatus::Unsatisfied);
  // Starting delivers the path given to the constructor, which is why Unsatisfied heads the
  // expected list although no deliver call names it.
  monitor.start(queue, recorder.handler(queue));
  monitor.deliver(NetworkPathStatus::RequiresConnection);
  monitor.deliver(NetworkPathStatus::Satisfied);
  monitor.deliver(NetworkPathStatus::Satisfied);  // an unchanged path is still delivered
  // The queue runs its work in order, so when this empty task has run, the deliveries queued
  // before it have run too.
  queue.sync([] {});
  EXPECT_EQ(recorder.paths,
            (std::vector<NetworkPathStatus>{
                NetworkPathStatus::Unsatisfied, NetworkPathStatus::RequiresConnection,
                NetworkPathStatus::Satisfied, NetworkPathStatus::Satisfied}));
  EXPECT_EQ(recorder.onQueue, std::vector<bool>(4, true));
}

TEST(NetworkPath, NothingIsDeliveredOnceCancelHasReturned) {
  SerialQueue queue("NetworkMonitor");
  Recorder recorder;
  ManualNetworkPathMonitor monitor;
  monitor.start(queue, recorder.handler(queue));
  // The cancel runs on the queue ahead of a path that is already queued behind it.
  queue.async([&] { monitor.cancel(); });
  monitor.deliver(NetworkPathStatus::Unsatisfied);
  queue.sync([] {});
  monitor.deliver(NetworkPathStatus::Unsatisfied);
  queue.sync([] {});
  // The queue holds Satisfied from the start, then the cancel, then Unsatisfied. The last one
  // finds the monitor cancelled and is dropped, as is the one delivered later.
  EXPECT_EQ(recorder.paths, std::vector<NetworkPathStatus>{NetworkPathStatus::Satisfied});
}

TEST(NetworkPath, TheSystemMonitorReportsTheCurrentPathAfterStart) {
  SerialQueue queue("NetworkMonitor");
  Recorder recorder;
  auto monitor = NetworkPathMonitor::makeSystem();
  monitor->start(queue, recorder.handler(queue));
  // The first report has to run before the cancel below, which would otherwise drop it.
  queue.sync([] {});
  monitor->cancel();
  ASSERT_EQ(recorder.paths.size(), 1u);  // whatever this machine's network is
  EXPECT_TRUE(recorder.onQueue.front());
}

}  // namespace
}  // namespace ostrel
