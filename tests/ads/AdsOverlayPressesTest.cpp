#include <gtest/gtest.h>

#include "support/OverlayPresses.h"

namespace ostrel {
namespace {

constexpr const char* kTestAd = R"(FullScreenCover {
  visible: true
  TestRewardedAdView {
    anchors.fill: parent
    provider: QtObject {
      readonly property bool isShowingRewardedAd: true
      readonly property bool rewardEarned: false
      readonly property int secondsRemaining: 5
      function closeRewardedAd() {}
    }
  }
})";

// The local provider's full-screen test ad, in the cover the root view shows it in.
TEST(AdsOverlayPresses, NoPressOnTheTestAdReachesTheScreenBeneath) {
  testing::expectNoPressReachesTheScreenBeneath(
      "import Ostrel.Ads\n", {{"test rewarded ad", kTestAd, false, {{20, 422}, {195, 422}}}});
}

}  // namespace
}  // namespace ostrel
