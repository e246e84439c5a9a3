/*
 * Feeds a table of QML snippets to one shared check that presses given points over each overlay
 * and expects none to reach the screen beneath. Two snippets are assembled first because they
 * embed the same card literal; the rest are written in place.
 */
#include <gtest/gtest.h>

#include "support/OverlayPresses.h"

namespace ostrel {
namespace {

using testing::OverlayCase;

// The inner parentheses belong to the QML text: they make the braces an object literal, where a
// bare brace after a property name would open a block of statements.
constexpr const char* kCard = R"(({id: "id1", cardId: "1", name: "A", color: "gold"}))";

// The kit's covers, sheets, dialogs, menu and loading card, the card preview and the purchase
// overlay.
TEST(OverlayPresses, NoPressOnAnOverlayReachesTheScreenBeneath) {
  const QByteArray tile = QByteArray(
                              "LightCardTile { width: 390; height: 844; isInteractive: true; "
                              "showPreview: true; item: ") +
                          kCard + " }";
  // The tail added after the card closes two levels: "})" ends the purchase object and the last
  // brace ends the component.
  const QByteArray purchase =
      QByteArray(
          "MarketPurchasedOverlay { anchors.fill: parent; texts: ({done: \"Done\"}); "
          "purchase: ({listingID: \"l1\", title: \"A\", priceText: \"100\", item: ") +
      kCard + " }) }";
  // Points are chosen per overlay. The menu sits at 20, 20, so {30, 30} lands just inside its
  // corner and {195, 600} far below it.
  testing::expectNoPressReachesTheScreenBeneath(
      "import Ostrel.Cards\nimport Ostrel.Market\n",
      {
          {"sheet with a tap control",
           "Sheet { visible: true; detents: [\"medium\"]; Rectangle { width: 100; height: 60;"
           " TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds } } }",
           false,
           {{195, 100}, {300, 700}}},
          {"full-screen cover", "FullScreenCover { visible: true }", false, {{195, 400}}},
          {"alert",
           "AlertDialog { visible: true; title: \"T\"; actions: [{text: \"A\"}, {text: \"B\"}] }",
           false,
           {{20, 100}, {195, 400}}},
          {"confirmation dialog",
           "ConfirmationDialog { visible: true; title: \"T\"; actions: [{text: \"A\"}, {text: "
           "\"C\", role: \"cancel\"}] }",
           false,
           {{195, 100}}},
          {"action menu",
           "ActionMenu { visible: true; x: 20; y: 20; actions: [{text: \"A\"}] }",
           false,
           {{195, 600}, {30, 30}}},
          {"loading card",
           "Item { LoadingCard { anchors.centerIn: parent; caption: \"Loading\" } }",
           true,
           {{195, 422}, {160, 410}}},
          {"full card preview", tile, false, {{195, 60}, {195, 300}}, "fullCardPreview"},
          {"purchase overlay", purchase, true, {{20, 60}, {195, 300}}},
      });
}

}  // namespace
}  // namespace ostrel
