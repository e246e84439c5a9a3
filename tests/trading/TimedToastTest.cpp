#include "trading/common/TimedToast.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/Clock.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;

// A toast that goes while its hide is pending (its screen closed) neither hides nor calls back.
TEST(TimedToastTest, AToastDestroyedBeforeItsHideNeverCallsBack) {
  VirtualClock clock;
  int changes = 0;
  auto toast = std::make_unique<TimedToast>(2500ms, [&changes] { ++changes; });
  toast->show(clock, "Room not available.");
  ASSERT_EQ(changes, 1);
  toast.reset();
  clock.advance(3s);
  testing::processPostedEvents();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(clock.sleeperCount(), 0);
}

}  // namespace
}  // namespace ostrel
