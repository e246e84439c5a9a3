/*
 * Lays the full-time card over another screen and checks that presses at two points do not get
 * through to what lies beneath.
 */
#include <gtest/gtest.h>

#include "support/OverlayPresses.h"

namespace ostrel {
namespace {

// A plain QtObject with fixed values stands in for the match model, and its empty closeMatch()
// lets the card call it without effect.
constexpr const char* kFullTimeCard = R"(MatchFullTimeCard {
  anchors.fill: parent
  model: QtObject {
    readonly property string homeTeamName: "Home"
    readonly property string awayTeamName: "Away"
    readonly property string finalHomeScoreText: "2"
    readonly property string finalAwayScoreText: "1"
    readonly property string manOfTheMatch: "A"
    readonly property var goalLines: [{isHomeTeam: true, text: "12' A"}]
    function closeMatch() {}
  }
})";

// The match's full-time card laid over the match screen.
TEST(H2HOverlayPresses, NoPressOnTheFullTimeCardReachesTheMatchBeneath) {
  testing::expectNoPressReachesTheScreenBeneath(
      "import Ostrel.H2H\n", {{"full-time card", kFullTimeCard, true, {{20, 60}, {195, 422}}}});
}

}  // namespace
}  // namespace ostrel
