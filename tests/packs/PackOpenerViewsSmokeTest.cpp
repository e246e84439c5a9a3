/*
 * Loads the pack opener's QML views at phone and tablet sizes and expects the smoke check to pass
 * for what each test shows. A test writes a fragment of QML as text, canvas() or screen() may wrap
 * it, and show() puts it into a root Rectangle that carries sample packs and the layout metrics.
 * The views get their pictures from process-wide sources, which the fixture replaces in its
 * constructor and puts back in its destructor, so nothing is downloaded. Control then passes to
 * the QML engine; the later tests also run script inside the loaded scene to check positions or to
 * set a model state.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>

#include "PackOpenerModelStub.h"
#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "packs/PackImageViewModel.h"
#include "packs/opener/ColorPickCardOverlayModel.h"
#include "platform/AppBundle.h"
#include "platform/AppError.h"
#include "platform/Settings.h"
#include "support/QmlNamedItem.h"
#include "support/QmlSmoke.h"

namespace ostrel::testing {
namespace {

// Encodes a one-colour picture in memory. The fill is needed because a new QImage has undefined
// pixels, and the buffer is declared after the array it writes to, so it is gone before the array
// is.
QByteArray png(QSize size, QColor color) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The opener's views with fixture packs: pack art for "packs/gold.png" only, colour art for
// "toty" and "icon" only (every other key keeps its placeholder panel).
class PackOpenerViewsSmokeTest : public ::testing::Test {
protected:
  // The members are built before this body runs, so the cache pointer set here refers to a
  // finished object. The fixed US English locale keeps number formats such as 12,340 the same on
  // every machine.
  PackOpenerViewsSmokeTest() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    BundleIcons::cache() = &cache_;
    // Copies of the shared sources are taken before their loaders are replaced below; in the other
    // order the destructor would put the fixtures back instead of the originals.
    savedImages_ = PackImageViewSources::shared();
    savedArt_ = ColorPickCardOverlaySources::shared();
    // The lambda captures nothing and takes the path by value, so the coroutine frame owns what it
    // uses even after the lambda object is gone.
    PackImageViewSources::shared().loadImage = [](QString path) -> QCoro::Task<QByteArray> {
      if (path != QStringLiteral("packs/gold.png")) {
        // Thrown inside a coroutine, the error is kept in the task and reaches the view code when
        // it awaits the result, as a failed load would.
        throw AppError(QStringLiteral("PackImageLoader"), 5, QStringLiteral("no such pack"));
      }
      co_return png({120, 160}, QColor(212, 175, 55));
    };
    ColorPickCardOverlaySources::shared().loadRarityImage =
        [](QString key) -> QCoro::Task<QByteArray> {
      // The comparison is exact: "toty" gets blue art, while a key handed over as "TOTY" would
      // fall through to the error.
      if (key == QStringLiteral("toty")) co_return png({100, 122}, QColor(40, 90, 220));
      if (key == QStringLiteral("icon")) co_return png({100, 122}, QColor(235, 225, 190));
      throw AppError(QStringLiteral("Images"), 404, QStringLiteral("no art"));
    };
  }
  // Runs before the members are destroyed, so the global cache pointer is cleared while the cache
  // still exists and no later test can find a dangling one.
  ~PackOpenerViewsSmokeTest() override {
    BundleIcons::cache() = nullptr;
    PackImageViewSources::shared() = savedImages_;
    ColorPickCardOverlaySources::shared() = savedArt_;
  }

  // `body` is QML inside an Item `root` with `metrics` for the window's size.
  QmlSmokeResult show(const QString& name, QSize size, const QByteArray& body,
                      const QString& readyProperty = {}) {
    // The body goes in just before the closing brace, so it can declare properties of the root as
    // well as children, and can name root.gold and the others. The sample packs differ on purpose:
    // gold has an image path, toty a colour key, picks is a player pick with an empty name, plain
    // has no art at all and empty is a placeholder entry.
    const QByteArray source =
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Packs\n"
        "Rectangle {\n  id: root\n  color: '#0b1014'\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  readonly property var metrics: PackOpenerViewRules.layoutMetrics(width >= 700, width,"
        " height, 47, 34)\n"
        "  readonly property var gold: ({id: 'gold', name: 'Gold Pack', displayName: 'Gold Pack',"
        " description: 'Nine gold players, one of them rare.', imageUrl: 'packs/gold.png',"
        " count: 9, price: 750})\n"
        "  readonly property var toty: ({id: 'toty', name: 'TOTY Pick', displayName: 'TOTY Pick',"
        " colorKey: 'toty', count: 3, price: 25000})\n"
        "  readonly property var picks: ({id: 'picks', name: '', displayName: 'picks',"
        " isPlayerPick: true, pickCount: 3, colorKey: 'icon', count: 1, price: 5000})\n"
        "  readonly property var plain: ({id: 'mystery', displayName: 'mystery', price: 0})\n"
        "  readonly property var empty: ({id: 'empty_owned', name: 'No saved packs',"
        " displayName: 'No saved packs', description: 'Packs you save for later show here.',"
        " isPlaceholder: true})\n" +
        body + "\n}\n";
    // Just the scenes made by screen() pass a ready property; the other calls keep the empty
    // default.
    QmlSmokeOptions options;
    options.size = size;
    options.readyProperty = readyProperty;
    return loadQmlSmokeSource(name, source, options);
  }

  // The extra lines land in the same object as the four settings here, so they must not set
  // anchors.fill, metrics, coins or accent again: QML refuses a property that is assigned twice in
  // one object.
  static QByteArray canvas(const QByteArray& extra) {
    return "  PackOpenerRedesignedCanvas {\n    anchors.fill: parent\n    metrics: root.metrics\n"
           "    coins: '12,340'\n    accent: Qt.rgba(0.28, 0.67, 0.98, 1)\n" +
           extra + "\n  }\n";
  }

  // Keeps the names of the two sizes apart and uses the same 700 limit as the metrics in show(): a
  // width of 390 gives "_phone", 1024 gives "_tablet".
  static QString suffixed(const char* name, QSize size) {
    return QLatin1String(name) +
           (size.width() >= 700 ? QStringLiteral("_tablet") : QStringLiteral("_phone"));
  }

  // The order of the members matters: the settings file lies in the temporary directory, and the
  // placeholders and the cache are built from the members above them. Destruction runs the other
  // way round.
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache cache_{bundle_, settings_, placeholders_};
  // Full copies, not references, so they keep the original loaders while the shared objects hold
  // the fixtures.
  PackImageViewSources savedImages_;
  ColorPickCardOverlaySources savedArt_;
};

// One width on either side of the 700 limit, so that a loop over both covers the phone and the
// tablet layout.
const QSize kSizes[] = {{390, 844}, {1024, 1366}};

TEST_F(PackOpenerViewsSmokeTest, CanvasOnBothTabs) {
  for (const QSize size : kSizes) {
    // The texts are given ready-made and fit the chosen quantity: 5 packs of 9 cards make 45, and
    // 5 times 750 makes 3,750.
    EXPECT_QML_SMOKE_OK(show(suffixed("opener_canvas_packs", size), size, canvas(R"(
    activeTab: 'PACKS'
    selectedPack: root.gold
    selectedPackId: 'gold'
    packs: [root.gold, root.toty, root.picks, root.plain]
    cards: '45'
    priceLabel: '3,750'
    selectedQuantity: 5
    oddsLines: ({mode: 'color', line1: 'At least one TOTY: 14.3%', line2: 'GOLD: 70.0% per card'})
)")));
    // The list repeats three of its packs to reach seven entries, so the strip also has to cope
    // with the same id appearing twice.
    EXPECT_QML_SMOKE_OK(show(suffixed("opener_canvas_my_packs", size), size, canvas(R"(
    activeTab: 'MY PACKS'
    selectedPack: root.toty
    selectedPackId: 'toty'
    packs: [root.gold, root.toty, root.picks, root.plain, root.gold, root.toty, root.plain]
    cards: '3'
    priceLabel: '25,000'
    hideQuantity: true
    oddsLines: ({mode: 'rarity', line1: 'Chance of highest-value player: 4.9%', line2: 'Epic: 4.0% per card  ·  Legendary: 1.00% per card'})
)")));
  }
}

TEST_F(PackOpenerViewsSmokeTest, EmptyTabAndNoPack) {
  for (const QSize size : kSizes) {
    // The placeholder pack stands in the list as an ordinary entry and is selected as well, which
    // is how an empty tab reaches the canvas.
    EXPECT_QML_SMOKE_OK(show(suffixed("opener_canvas_empty_tab", size), size, canvas(R"(
    activeTab: 'MY PACKS'
    selectedPack: root.empty
    selectedPackId: 'empty_owned'
    packs: [root.empty]
    cards: '0'
    priceLabel: 'FREE'
    hideQuantity: true
    isDisabled: true
)")));
    // No selected pack and no id are given, so the canvas has to load with its own defaults and an
    // empty list.
    EXPECT_QML_SMOKE_OK(show(suffixed("opener_canvas_no_pack", size), size, canvas(R"(
    activeTab: 'PICKS'
    packs: []
    cards: '0'
    priceLabel: 'FREE'
)")));
  }
}

TEST_F(PackOpenerViewsSmokeTest, OpeningWithProgressAndAnErrorLine) {
  for (const QSize size : kSizes) {
    // In a raw string the \n is passed on as two characters, and the QML engine turns it into the
    // line break, so the message really has two lines.
    EXPECT_QML_SMOKE_OK(show(suffixed("opener_canvas_opening", size), size, canvas(R"(
    activeTab: 'PACKS'
    selectedPack: root.gold
    selectedPackId: 'gold'
    packs: [root.gold, root.toty, root.picks]
    cards: '9'
    priceLabel: '750'
    isLoading: true
    isDisabled: true
    loadProgress: 0.6
    loadLabel: 'Loading card images...'
    errorMessage: 'gRPC openPack: 0.42s\nImage cache fill: 1.08s'
)")));
    // The progress is not a number here and isLoading is left out: the bindings have to survive a
    // value for which every ordered comparison is false.
    EXPECT_QML_SMOKE_OK(show(suffixed("opener_canvas_error", size), size, canvas(R"(
    activeTab: 'PACKS'
    selectedPack: root.plain
    selectedPackId: 'mystery'
    packs: [root.plain]
    cards: '0'
    priceLabel: 'FREE'
    loadProgress: NaN
    errorMessage: 'Preparing packs... Try again.'
)")));
  }
}

TEST_F(PackOpenerViewsSmokeTest, ArtworkKindsAndTheRibbonTints) {
  // Twelve tiles fill four rows of three. The widest row takes 3 x 110 + 2 x 14 = 358 of the 390
  // points, so nothing leaves the window. The last pick card is wider than tall and has a
  // two-digit pick count, and the overlay keys mix upper and lower case, underscores and keys the
  // loader refuses.
  EXPECT_QML_SMOKE_OK(show(QStringLiteral("opener_artwork_kinds"), {390, 844}, R"(
  readonly property var keys: ['icon', 'Hero_Icon', 'captains', 'TOTY', 'green', 'rare_gold']
  Grid {
    anchors.centerIn: parent
    columns: 3
    spacing: 14
    PackArtworkCard { width: 110; height: 150; pack: root.gold; accent: 'gold' }
    PackArtworkCard { width: 110; height: 150; pack: root.toty; accent: 'deepskyblue' }
    PackArtworkCard { width: 110; height: 150; pack: root.plain; accent: 'orchid' }
    PackArtworkCard { width: 110; height: 150; pack: root.picks; accent: 'gold'; showsPlayerPickLabels: true }
    PlayerPickArtworkCard { width: 60; height: 150; pack: root.picks; accent: 'tomato'; showsLabels: true }
    PlayerPickArtworkCard {
      width: 110; height: 70; accent: 'lime'; showsLabels: true
      pack: ({id: 'wide', displayName: 'wide', isPlayerPick: true, pickCount: 12, imageUrl: 'packs/gold.png'})
    }
    Repeater {
      model: root.keys
      ColorPickCardOverlay { required property string modelData; width: 110; height: 134; colorKey: modelData }
    }
  }
)"));
}

// At the strip's size the colour pick's "100%" and the placeholder's symbol and texts stay on
// their own tile: nothing reaches over a neighbour or past the tile's top.
TEST_F(PackOpenerViewsSmokeTest, AStripTilesArtStaysOnItsTile) {
  // The script cannot assert, so it reports with console.warn and relies on the smoke load to
  // treat a warning as a failure; a name that is not found warns too, so a renamed item cannot
  // pass unnoticed. mapToItem gives the item's box in the tile's coordinates, with half a point
  // allowed: on a tile 58 wide a right edge at 58.5 passes and 58.6 does not. The check waits for
  // Qt.callLater so that the first layout is done.
  EXPECT_QML_SMOKE_OK(show(QStringLiteral("opener_strip_tiles"), {390, 300}, R"(
  Row {
    anchors.centerIn: parent
    spacing: 8
    PackArtworkCard { id: colorTile; width: 58; height: 72; pack: root.toty; accent: 'deepskyblue' }
    PackArtworkCard { id: imageTile; width: 58; height: 72; pack: root.plain; accent: 'orchid' }
    PackArtworkCard { id: largeTile; width: 170; height: 211; pack: root.toty; accent: 'deepskyblue' }
  }
)" OSTREL_QML_NAMED_ITEM_FUNCTION R"(  function staysOn(tile, name) {
    const item = named(tile, name);
    if (!item) { console.warn(name + " not found"); return; }
    const box = item.mapToItem(tile, 0, 0, item.width, item.height);
    if (box.x < -0.5 || box.y < -0.5 || box.x + box.width > tile.width + 0.5 ||
        box.y + box.height > tile.height + 0.5)
      console.warn(name + " reaches past its tile: " + box.x + "," + box.y + " " + box.width +
                   "x" + box.height);
  }
  Component.onCompleted: Qt.callLater(() => {
    staysOn(colorTile, "colorPickRibbon");
    staysOn(largeTile, "colorPickRibbon");
    staysOn(imageTile, "packPlaceholderContent");
  })
)"));
}

TEST_F(PackOpenerViewsSmokeTest, InfoSheetAndPreviewCards) {
  for (const QSize size : kSizes) {
    // The sheet gets its description and price as plain values, so the price of 1234 need not
    // match the gold pack's 750.
    EXPECT_QML_SMOKE_OK(show(suffixed("opener_info_sheet", size), size, R"(
  PackInfoSheet { anchors.fill: parent; description: root.gold.description; price: 1234 }
)"));
  }
  // Three compact cards and a full one cover art, player pick, no art and colour art; just the
  // first also shows its description.
  EXPECT_QML_SMOKE_OK(show(QStringLiteral("opener_preview_cards"), {390, 844}, R"(
  Grid {
    anchors.centerIn: parent
    columns: 2
    spacing: 16
    PackPreviewCard { width: 170; height: 260; pack: root.gold; isCompact: true; showDescription: true }
    PackPreviewCard { width: 170; height: 260; pack: root.picks; isCompact: true }
    PackPreviewCard { width: 170; height: 260; pack: root.plain; isCompact: true }
    PackPreviewCard { width: 170; height: 260; pack: root.toty; isCompact: false }
  }
)"));
}

// The whole screen over a stand-in of its model; `state` is run on the stand-in (`stub`) once
// the screen is in its window, where popups open.
QByteArray screen(const QByteArray& state) {
  // The state is pasted into an arrow function, and the semicolon after it lets an empty state
  // work: what remains is an empty statement followed by root.ready = true. Setting ready last
  // means it turns true after the state has been applied. Motion is shared beyond this scene, so
  // reduceMotion is switched off again on destruction.
  return R"(
  property bool ready: false
  Component.onCompleted: Motion.reduceMotion = true
  Component.onDestruction: Motion.reduceMotion = false
  PackOpenerView {
    anchors.fill: parent
    readonly property bool inWindow: Window.window !== null
    onInWindowChanged: if (inWindow) Qt.callLater(() => { )" +
         state + R"(; root.ready = true })
    model: )" +
         packOpenerModelStub() + R"(
  }
)";
}

TEST_F(PackOpenerViewsSmokeTest, ScreenWithItsPresentations) {
  struct Scene {
    const char* name;
    const char* state;
  };
  const Scene scenes[] = {
      {"opener_screen", ""},
      {"opener_screen_empty_tab",
       "stub.packTab = 'MY PACKS'; stub.sections = [{id: 'owned', title: '',"
       " packs: [root.empty]}]; stub.displayedPack = root.empty; stub.selectedPack = root.empty;"
       " stub.isDisabled = true; stub.priceLabel = 'FREE'; stub.cardsText = '0';"
       " stub.oddsSummary = ({hasSummary: false})"},
      {"opener_screen_loading_tab",
       "stub.packTab = 'MY PACKS'; stub.sections = []; stub.displayedPack = null;"
       " stub.selectedPack = null; stub.isDisabled = true; stub.priceLabel = 'FREE';"
       " stub.cardsText = ''; stub.oddsSummary = ({hasSummary: false});"
       " stub.isLoadingPacks = true; stub.loadingText = 'Loading your packs...'"},
      {"opener_screen_opening",
       "stub.isOpening = true; stub.isRequestInFlight = true; stub.isDisabled = true;"
       " stub.packLoadProgress = 0.35; stub.packLoadLabel = 'Building cards...';"
       " stub.hasErrorMessage = true; stub.errorMessage = 'gRPC openPack: 0.31s'"},
      {"opener_screen_alert", "stub.showRewardPrompt = true"},
      {"opener_screen_reward", "stub.isRewarding = true"},
      {"opener_screen_info_sheet", "stub.showPackInfo = true"},
      {"opener_screen_odds_sheet", "stub.showOdds = true"},
  };
  // Eight scenes at two sizes make sixteen loads; the trace names the scene when one of them
  // fails.
  for (const QSize size : kSizes) {
    for (const Scene& scene : scenes) {
      SCOPED_TRACE(scene.name);
      EXPECT_QML_SMOKE_OK(
          show(suffixed(scene.name, size), size, screen(scene.state), QStringLiteral("ready")));
    }
  }
}

}  // namespace
}  // namespace ostrel::testing
