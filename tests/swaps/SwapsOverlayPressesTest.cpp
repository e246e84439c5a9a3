#include <gtest/gtest.h>

#include "support/OverlayPresses.h"

namespace ostrel {
namespace {

constexpr const char* kClaim = R"(SwapRewardClaimOverlay {
  anchors.fill: parent
  viewModel: QtObject {
    readonly property var texts: ({rewardClaimed: "REWARD CLAIMED", onePack: "1 PACK",
                                   swapComplete: "Done", collect: "COLLECT"})
    function rewardTileValueText(kind, value) { return String(value) }
  }
  claim: ({swapName: "Starter", coins: 100, xp: 10, packs: [{packID: "gold"}]})
})";

// The claim overlay laid over the swaps screen after a swap was applied.
TEST(SwapsOverlayPresses, NoPressOnTheClaimOverlayReachesTheScreenBeneath) {
  testing::expectNoPressReachesTheScreenBeneath(
      "import Ostrel.Swaps\n",
      {{"reward claim", kClaim, true, {{20, 60}, {195, 800}, {100, 422}}}});
}

}  // namespace
}  // namespace ostrel
