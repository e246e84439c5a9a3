/*
 * Draws the squad components one by one with fixed sample data and passes each result to the
 * shared smoke check. A component's QML body is wrapped by draw in a common root that supplies the
 * window, reduced motion and a sample card. The one test runs six bodies at two sizes with and
 * without art, 24 draws in all. Whether art is found depends on a process-wide cache pointer, so
 * useArt has to run before each draw, and the destructor resets the pointer.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "platform/Settings.h"
#include "support/QmlSmoke.h"

namespace ostrel::testing {
namespace {

// The squad screens' building blocks drawn alone with fixture data, at the phone size and the
// tablet size, with the bundle's art and without any (the drawn stand-ins).
class TeamsComponentsSmokeTest : public ::testing::Test {
protected:
  // The pointer outlives the fixture while the caches do not. Without this reset, a later test in
  // the same process could reach a destroyed cache.
  ~TeamsComponentsSmokeTest() override { BundleIcons::cache() = nullptr; }

  // BundleIcons::cache() hands out a reference to the shared pointer, so the assignment switches
  // the art for everything drawn afterwards, not just for this fixture.
  void useArt(bool withArt) { BundleIcons::cache() = withArt ? &images_ : &noImages_; }

  // The body lands inside the Rectangle, so it holds child items only and no imports, and it
  // reaches the sample card as root.card. The Binding gives WindowMetrics the window that
  // components measure themselves against.
  QmlSmokeResult draw(const QString& name, const QByteArray& body, QSize size) {
    const QByteArray source =
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Cards\nimport Ostrel.Teams\n"
        "Rectangle {\n  id: root\n  color: '#05080a'\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n"
        "  readonly property var card: ({id: 'c1', cardId: 'c1', name: 'Alex_Morgan', "
        "color: 'rare_gold', position: 'ST', rating: 88, pac: 90, sho: 87, pas: 78, dri: 85, "
        "phy: 70, clubId: 1, nationId: 2})\n" +
        body + "\n}\n";
    return loadQmlSmokeSource(name, source, {.size = size});
  }

  // The members below are built from the ones above them: settings and bundle first, then the
  // placeholders, then the image cache that takes all three. Keep this order, which also destroys
  // each user before what it uses.
  QTemporaryDir artDir_;
  QTemporaryDir emptyBundle_;
  Settings artSettings_{artDir_.filePath("settings.ini")};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, artSettings_};
  BundleImageCache images_{bundle_, artSettings_, placeholders_};
  // Its directory is empty, so no art can be found through it, and the components have to fall
  // back on what they draw themselves.
  AppBundle missingBundle_{emptyBundle_.path()};
  ReviewPlaceholderAssets noPlaceholders_{missingBundle_, artSettings_};
  BundleImageCache noImages_{missingBundle_, artSettings_, noPlaceholders_};
};

// A pitch of eleven slots in 4-3-3 places, some filled, one with a card the lookup lacks.
constexpr const char* kPitch = R"(
  MySquadBackdrop { anchors.fill: parent }
  MySquadPitchPanel {
    id: panel
    anchors.centerIn: parent
    width: Math.min(parent.width - 20, 430); height: width * 1.36
    isPad: parent.width >= 700
    readonly property var points: [[0.5,0.92],[0.14,0.72],[0.38,0.76],[0.62,0.76],[0.86,0.72],
                                   [0.25,0.48],[0.5,0.52],[0.75,0.48],[0.18,0.2],[0.5,0.14],
                                   [0.82,0.2]]
    readonly property var labels: ['GK','LB','CB','CB','RB','CM','CM','CM','LW','ST','RW']
    Repeater {
      model: 11
      PitchSlotView {
        required property int index
        width: 63.18; height: 89.72
        x: 38 + (panel.width - 76) * panel.points[index][0] - width / 2
        y: 46 + (panel.height - 92) * panel.points[index][1] - height / 2
        slot: ({id: index, position: panel.labels[index], cardId: index < 6 ? 'c' + index : undefined,
                filled: index < 5, item: index < 5 ? root.card : undefined})
      }
    }
  })";

constexpr const char* kPillsAndButtons = R"(
  MySquadBackdrop { anchors.fill: parent }
  Column {
    anchors.centerIn: parent; width: parent.width - 20; spacing: 12
    Row {
      width: parent.width; spacing: 8
      MySquadStatPill { width: (parent.width - 16) / 3; title: 'Squad'; value: '11/11';
                        detail: 'All cards owned'; icon: 'checkmark.shield.fill'; accent: '#30d158' }
      MySquadStatPill { width: (parent.width - 16) / 3; title: 'Rating'; value: '86';
                        detail: '\u2605\u2605\u2605\u2605\u2606'; icon: 'star.fill'; accent: '#ffd60a' }
      MySquadStatPill { width: (parent.width - 16) / 3; title: 'Chem'; value: '14/33';
                        detail: 'a very long detail that must shrink and then be cut'; icon: 'bolt.fill';
                        accent: '#ff9f0a' }
    }
    Row {
      width: parent.width; spacing: 12
      MySquadSecondaryButton { width: (parent.width - 12) / 2; text: 'Formation';
                               systemName: 'square.grid.3x3.middle.filled' }
      MySquadPrimaryButton { width: (parent.width - 12) / 2; text: 'Ready' }
    }
    MySquadPrimaryButton { width: parent.width; text: 'Check Squad'; enabled: false }
    Row {
      spacing: 8
      MySquadPositionBadge { text: 'CAM'; compact: true; width: implicitWidth; height: implicitHeight }
      MySquadPositionBadge { text: 'CAM'; width: implicitWidth; height: implicitHeight }
      MySquadEmptySlotHolder { width: 63; height: 88 }
      MySquadPitchFallback { width: 120; height: 163 }
    }
  })";

// The current formation is the middle one of five, so the marked row is drawn with unmarked rows
// above and below it.
constexpr const char* kFormationOverlay = R"(
  MySquadBackdrop { anchors.fill: parent }
  FormationPickerOverlay {
    anchors.fill: parent
    current: '4-2-3-1'
    formationNames: ['4-3-3', '4-4-2', '4-2-3-1', '3-5-2', '4-1-2-1-2']
  })";

// Four columns leave three gaps of 6, so a tile takes (width - 18) / 4. On the 390 phone the grid
// is 370 wide, and a tile is 88 by 88 * 29 / 20 = 127.6. The tiles go through a plain card, image
// data that cannot be decoded, the placeholder mode, and an item with no rating, an empty position
// and an unknown color.
constexpr const char* kTiles = R"(
  Grid {
    anchors.fill: parent; anchors.margins: 10; columns: 4; spacing: 6
    readonly property real tile: (width - 18) / 4
    OwnedCardPickerTile { width: parent.tile; height: width * 29 / 20; item: root.card }
    OwnedCardPickerTile { width: parent.tile; height: width * 29 / 20; item: root.card;
                          imageData: 'not an image' }
    OwnedCardPickerTile { width: parent.tile; height: width * 29 / 20; item: root.card;
                          reviewPlaceholderMode: true }
    OwnedCardPickerTile { width: parent.tile; height: width * 29 / 20;
                          item: ({id: 'x', cardId: 'x', name: 'No_Rating', color: 'unknown',
                                  position: ''}); reviewPlaceholderMode: true }
    ReviewOwnedCardDetailsOverlay { width: parent.tile * 2; height: width * 29 / 20; item: root.card }
  })";

// The undecodable image once more without neighbours, so the result rests on this tile alone and
// not on others that draw well. 120 by 174 keeps the 29:20 shape.
constexpr const char* kBadImageTile = R"(
  OwnedCardPickerTile { x: 20; y: 20; width: 120; height: 174; item: root.card;
                        imageData: 'not an image' })";

// The value is the second entry, so the wheel has to start away from its first position and show a
// neighbour on either side.
constexpr const char* kWheel = R"(
  WheelPicker {
    anchors.centerIn: parent; width: 300; height: 120
    model: ['4-3-3', '4-4-2', '4-2-3-1', '3-5-2', '4-1-2-1-2']
    value: '4-4-2'
  })";

TEST_F(TeamsComponentsSmokeTest, EveryBuildingBlockDrawsWithAndWithoutTheArt) {
  struct Case {
    const char* name;
    const char* body;
  };
  const Case cases[] = {
      {"teams_pitch", kPitch},
      {"teams_pills_buttons", kPillsAndButtons},
      {"teams_formation_overlay", kFormationOverlay},
      {"teams_picker_tiles", kTiles},
      {"teams_wheel_picker", kWheel},
      {"teams_picker_tile_bad_image", kBadImageTile},
  };
  for (const bool art : {true, false}) {
    for (const QSize size : {QSize(390, 844), QSize(1024, 1366)}) {
      for (const Case& c : cases) {
        // Each combination gets a name of its own, so a failure tells which draw it was:
        // "teams_pitch_wide_no_art" is the pitch at 1024 by 1366 without art.
        const QString name = QString::fromLatin1(c.name) + (size.width() > 700 ? "_wide" : "") +
                             (art ? "" : "_no_art");
        SCOPED_TRACE(name.toStdString());
        // Set again on every pass and before the draw, since the components look for their art
        // while they are loaded and drawn.
        useArt(art);
        const auto result = draw(name, c.body, size);
        EXPECT_QML_SMOKE_OK(result);
      }
    }
  }
}

}  // namespace
}  // namespace ostrel::testing
