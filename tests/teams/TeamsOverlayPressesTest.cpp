/*
 * Checks that the formation picker and the card picker keep presses from reaching the squad
 * builder they cover. Each overlay goes as QML text, together with the points to press, to a
 * shared helper that does the pressing and the checking.
 */
#include <gtest/gtest.h>

#include "support/OverlayPresses.h"

namespace ostrel {
namespace {

// A plain object takes the place of the real model. Its functions do nothing, so a press that
// triggers one changes no state, and a single row is enough to fill the list.
constexpr const char* kPicker = R"(OwnedCardPickerView {
  anchors.fill: parent
  model: QtObject {
    readonly property var texts: ({cancel: "Cancel", clear: "Clear", loading: "",
                                   searchPrompt: "Search", title: "Pick"})
    readonly property string countLabel: "1"
    readonly property string headerText: "ST"
    readonly property bool isLoading: false
    property bool positionFilterEnabled: false
    readonly property string positionFilterLabel: "ST"
    property string searchText: ""
    property bool sortByRating: false
    readonly property string sortLabel: "Rating"
    readonly property var visibleRows: [{id: "c1", item: ({id: "c1", name: "A"})}]
    function appear() {}
    function disappear() {}
    function cancel() {}
    function clear() {}
    function select(id) {}
  }
})";

// The builder's formation overlay and its card picker, laid over the builder.
TEST(TeamsOverlayPresses, NoPressOnAnOverlayReachesTheBuilderBeneath) {
  testing::expectNoPressReachesTheScreenBeneath(
      "import Ostrel.Teams\n",
      {
          {"formation picker",
           "FormationPickerOverlay { anchors.fill: parent; current: '4-3-3';"
           " formationNames: ['4-3-3', '4-4-2'] }",
           true,
           {{20, 60}, {195, 422}}},
          {"owned card picker", kPicker, true, {{195, 800}}},
      });
}

}  // namespace
}  // namespace ostrel
