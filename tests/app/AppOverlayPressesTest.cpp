#include <gtest/gtest.h>

#include "support/OverlayPresses.h"

namespace ostrel {
namespace {

// The root view's own overlays over the screens: the sign-in message pop-up and the post-login
// loading overlay.
TEST(AppOverlayPresses, NoPressOnAnOverlayReachesTheScreenBeneath) {
  testing::expectNoPressReachesTheScreenBeneath(
      "import Ostrel.App\n",
      {
          {"sign-in message",
           "Item { LoginMessagePopup { x: 16; y: 54; width: 358; message: 'Wrong password';"
           " isError: true } }",
           true,
           {{40, 70}, {195, 70}}},
          {"loading overlay",
           "LoginLoadingOverlay { anchors.fill: parent; caption: 'Loading' }",
           true,
           {{20, 60}, {195, 422}}},
      });
}

}  // namespace
}  // namespace ostrel
