#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <future>
#include <memory>

#include "app/QueuedWritesAtExit.h"
#include "platform/Clock.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"
#include "players/PlayersKeys.h"
#include "support/AwaitTask.h"
#include "teams/MyTeamStore.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// The exit waits for the stores' queued writes: a squad saved just before quitting is in its file
// when the exit ends, and a store whose disk never answers holds the exit no longer than the limit.
// What such a store still has queued is dropped then, so that its queue's destruction (at static
// destruction, for a function-static store) waits only for the write under way.
TEST(QueuedWritesAtExitTest, TheExitWaitsForQueuedWritesAtMostItsLimit) {
  QTemporaryDir dir;
  Settings settings(dir.filePath("settings.ini"));
  settings.setValue(QString(PlayersKeys::currentUsername), QStringLiteral("ana@example.com"));
  VirtualClock clock;
  auto makeStore = [&] {
    MyTeamStore::Environment environment;
    environment.settings = &settings;
    environment.clock = &clock;
    environment.directory = dir.path();
    return std::make_unique<MyTeamStore>(std::move(environment));
  };

  struct Case {
    const char* name;
    bool diskStuck;
  };
  for (const Case& c : {Case{"writes in time", false}, Case{"a disk that never answers", true}}) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<MyTeamStore> store = makeStore();
    auto otherStore = std::make_unique<SerialQueue>(QStringLiteral("test.other_store"));
    std::promise<void> disk;
    if (c.diskStuck) otherStore->async([answered = disk.get_future().share()] { answered.wait(); });
    std::atomic<bool> laterWriteRan = false;
    otherStore->async([&laterWriteRan] { laterWriteRan = true; });
    store->upsert(store->makeTeam(QStringLiteral("Last edit"), QStringLiteral("4-4-2")));

    // The stuck disk's limit passes on the virtual clock once the exit waits, inside its loop.
    const std::size_t sleepsBefore = clock.requestedSleeps().size();
    if (c.diskStuck) QTimer::singleShot(0, [&] { clock.advance(kQueuedWritesExitWait); });
    std::vector<QCoro::Task<void>> writes;
    writes.push_back(store->pendingWorkFinished());
    writes.push_back(otherStore->queuedWorkFinished());
    const bool finished = waitForQueuedWrites(clock, kQueuedWritesExitWait, std::move(writes));
    EXPECT_EQ(finished, !c.diskStuck);
    SerialQueue::dropQueuedWorkEverywhere();
    ASSERT_GT(clock.requestedSleeps().size(), sleepsBefore);
    EXPECT_EQ(clock.requestedSleeps().back(), kQueuedWritesExitWait);

    const std::unique_ptr<MyTeamStore> nextLaunch = makeStore();
    ASSERT_FALSE(nextLaunch->teams().empty()) << "the squad saved before the exit is kept";
    EXPECT_EQ(nextLaunch->teams().back().name, QStringLiteral("Last edit"));
    disk.set_value();
    otherStore.reset();
    EXPECT_EQ(laterWriteRan, !c.diskStuck);
    processPostedEvents();  // a wait for a dropped write ends, as cancelled, and frees itself
  }
}

}  // namespace
}  // namespace ostrel::testing
