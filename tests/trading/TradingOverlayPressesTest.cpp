#include <gtest/gtest.h>

#include "support/OverlayPresses.h"

namespace ostrel {
namespace {

// The trading screens' own overlays: the invite waiting overlay, the incoming invite prompt, the
// completion celebration and the random search's cover.
TEST(TradingOverlayPresses, NoPressOnAnOverlayReachesTheScreenBeneath) {
  testing::expectNoPressReachesTheScreenBeneath(
      "import Ostrel.Trading\n",
      {
          {"invite waiting",
           "TradingInviteWaitingView { anchors.fill: parent }",
           true,
           {{20, 60}, {195, 422}}},
          {"invite prompt",
           "TradingInvitePopupView { anchors.fill: parent; inviterName: 'K' }",
           true,
           {{20, 60}, {195, 422}}},
          {"completion",
           "TradeCompletionOverlay { anchors.fill: parent;"
           " leftEntries: [{kind: 'card', id: '101', count: 1}]; rightCoins: 100 }",
           true,
           {{20, 60}, {195, 422}}},
          {"random search",
           "FullScreenCover { visible: true; TradingRandomSearchOverlay {"
           " anchors.fill: parent; status: 'Searching' } }",
           false,
           {{195, 200}}},
      });
}

}  // namespace
}  // namespace ostrel
