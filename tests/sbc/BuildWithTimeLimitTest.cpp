#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Clock.h"
#include "sbc/SbcTestCards.h"
#include "sbc/rules/AutoBuildTexts.h"
#include "sbc/rules/BuildWithTimeLimit.h"
#include "support/AwaitTask.h"
#include "support/WindowWaits.h"

namespace ostrel {
namespace {

using namespace SBCAutoBuilder;
using namespace std::chrono_literals;
using sbctest::CardSpec;
using testing::waitUntil;

const AutoBuildResult kTimedOutResult{std::nullopt, std::string(autobuildtext::kTimedOut), false};

// Three cards that need chemistry 3. The fallback squad reaches 0, so a solved result without the
// fallback flag must come from a further search.
AutoBuildInputs exactCase() {
  const auto cards = sbctest::twoSwapsAway();
  return AutoBuildInputs::of(
      SbcConstraints::decode(R"({"squad_size": 3, "min_total_chemistry": 3})"),
      sbctest::ownedAll(cards, 2), sbctest::lookupOf(cards));
}

TEST(BuildWithTimeLimit, AFinishedBuildIsDeliveredAtOnce) {
  VirtualClock clock;
  testing::TaskWatcher<AutoBuildResult> watcher(buildWithTimeLimit(exactCase(), clock));
  const auto& outcome = watcher.wait();
  ASSERT_TRUE(outcome.value);
  EXPECT_TRUE(outcome.value->cardIds);
  EXPECT_FALSE(outcome.value->fromFallback);
  // The clock is never advanced here, so the result can't have waited for a timer, and no sleeper
  // may be left behind.
  EXPECT_EQ(clock.monotonicNow(), 0ns);
  EXPECT_EQ(clock.sleeperCount(), 0);
}

TEST(BuildWithTimeLimit, AHeldBuildTimesOutAtFiveSecondsAndItsLateResultIsDropped) {
  VirtualClock clock;
  // The flags are shared and captured by copy, so they live as long as the builder that writes
  // them from its own thread.
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  auto budgetSeen = std::make_shared<std::atomic<bool>>(false);
  auto started = std::make_shared<std::atomic<bool>>(false);
  const AutoBuilderFunction held = [cancelled, budgetSeen, started](const AutoBuildInputs&,
                                                                    const AutoBuildStops& stops) {
    started->store(true);
    while (!stops.cancel.stop_requested()) std::this_thread::yield();
    // Read only after cancel is seen, to show that the exact budget had been stopped by then.
    budgetSeen->store(stops.exactBudget.stop_requested());
    cancelled->store(true);
    // A recognisable squad: if the late result leaked through, the comparison with the time-out
    // result would fail.
    return AutoBuildResult{Squad{"late"}, std::nullopt, false};
  };
  testing::TaskWatcher<AutoBuildResult> watcher(buildWithTimeLimit(exactCase(), clock, held));
  // The clock moves only once the builder is running; otherwise the limit could pass before it had
  // started.
  waitUntil([&] { return started->load(); });
  // One millisecond short of five seconds the task must still be pending; the next step reaches
  // the limit exactly.
  clock.advance(4999ms);
  EXPECT_FALSE(watcher.settle());
  clock.advance(1ms);
  const auto& outcome = watcher.wait();
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(*outcome.value, kTimedOutResult);
  EXPECT_TRUE(cancelled->load());
  EXPECT_TRUE(budgetSeen->load());
  EXPECT_EQ(clock.monotonicNow(), 5s);
}

TEST(BuildWithTimeLimit, AnExactStageCutAtItsBudgetStillYieldsTheFallbackSquad) {
  VirtualClock clock;
  auto started = std::make_shared<std::atomic<bool>>(false);
  // Holds the build until the budget passes, as a search that runs long would.
  const AutoBuilderFunction slow = [started](const AutoBuildInputs& inputs,
                                             const AutoBuildStops& stops) {
    started->store(true);
    // Cancel is watched too, so the thread still ends if the budget stop doesn't come first.
    while (!stops.exactBudget.stop_requested() && !stops.cancel.stop_requested())
      std::this_thread::yield();
    // The real builder starts with its budget already spent, so it has to answer with the
    // fallback.
    return autoBuild(inputs, stops);
  };
  testing::TaskWatcher<AutoBuildResult> watcher(buildWithTimeLimit(exactCase(), clock, slow));
  waitUntil([&] { return started->load(); });
  clock.advance(4s);
  const auto& outcome = watcher.wait();
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(*outcome.value,
            (AutoBuildResult{Squad{"c", "b", "a"},
                             "Auto-build failed: Min total chemistry (Need 3, got 0).", true}));
  EXPECT_EQ(clock.monotonicNow(), 4s);
}

TEST(BuildWithTimeLimit, AStoppedRunEndsWithTheTimeOutResult) {
  VirtualClock clock;
  const AutoBuilderFunction held = [](const AutoBuildInputs&, const AutoBuildStops& stops) {
    while (!stops.cancel.stop_requested()) std::this_thread::yield();
    return AutoBuildResult{Squad{"late"}, std::nullopt, false};
  };
  std::stop_source stop;
  testing::TaskWatcher<AutoBuildResult> watcher(
      buildWithTimeLimit(exactCase(), clock, held, stop.get_token()));
  // Doesn't wait for the builder to start, so the stop may land before or during the build; both
  // must give the time-out result. The clock stands still, so no limit can end the run instead.
  stop.request_stop();
  const auto& outcome = watcher.wait();
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(*outcome.value, kTimedOutResult);
}

}  // namespace
}  // namespace ostrel
