/*
 * Draws the collection home and group pages in QML over real view models and waits for a given
 * state before taking each picture. A test signs in, sets the fixture's scripted players, error or
 * art, makes a model, and passes it to a show helper with a QML condition for readiness. The
 * helpers wrap the view in a small root item whose ready property carries that condition. Some
 * tests add script to that root to inspect items or tap chips, reporting problems as console
 * warnings.
 */
#include <gtest/gtest.h>

#include <QQmlExtensionPlugin>
#include <memory>

#include "CollectionScreensFixture.h"
#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "support/QmlNamedItem.h"
#include "support/QmlSmoke.h"
#include "support/WindowWaits.h"

// The imports stand at global scope because the macros declare symbols defined there by the static
// plugins; inside a namespace they would name other symbols and fail to link.
Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CollectionPlugin)

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// The collection screens drawn over their real models on the local game world, at the phone
// size and a wide one, with the bundle's art.
class CollectionViewSmokeTest : public CollectionScreensFixture {
protected:
  // The icon cache pointer is shared beyond this object, so it is set in the constructor body,
  // when bundleImages_ is already built.
  CollectionViewSmokeTest() { BundleIcons::cache() = &bundleImages_; }
  ~CollectionViewSmokeTest() override {
    // Cleared before the members are destroyed, or the shared pointer would outlive bundleImages_.
    BundleIcons::cache() = nullptr;
    // Held loads end before the models go.
    holdPlayers_ = false;
    // Two hours pass the one-hour sleep of a held load, so settle can wait for the model's tasks
    // without hanging on the virtual clock.
    clock_.advance(2h);
    settle();
  }

  // The home screen over `model_`, pictured once `ready` (QML over `model`) holds.
  QmlSmokeResult showHome(const QString& name, QSize size, const char* ready) {
    return show(name, QVariant::fromValue<QObject*>(model_.get()), size, ready,
                "CollectionHomeView { anchors.fill: parent; model: root.model }");
  }
  // Takes the detail model separately because a test may show one that model_ does not own.
  QmlSmokeResult showDetail(const QString& name, QObject* detail, QSize size, const char* ready) {
    return show(name, QVariant::fromValue(detail), size, ready,
                "CollectionDetailView { anchors.fill: parent; model: root.model }");
  }
  // Both ready and body are spliced into the QML source as text. Ready becomes a binding on the
  // root, so it is evaluated again as the model changes; body lands inside the root item, where it
  // can use root and add handlers to it.
  QmlSmokeResult show(const QString& name, const QVariant& model, QSize size, const char* ready,
                      const char* body) {
    QmlSmokeOptions options;
    options.size = size;
    options.properties = {{QStringLiteral("model"), model}};
    options.readyProperty = QStringLiteral("ready");
    // The tiles are made over the frames, as in the app's window.
    options.incubateOverFrames = true;
    const QByteArray source =
        QByteArray(
            "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Collection\n"
            "Item {\n  id: root\n  property QtObject model\n  property bool ready: ") +
        ready +
        "\n  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n  " +
        body + "\n}\n";
    return loadQmlSmokeSource(name, source, options);
  }

  // The suffix keeps the two pictures of one screen apart: a width of 390 gives _phone, 1024 gives
  // _wide.
  static QString sized(const char* name, QSize size) {
    return QString::fromLatin1(name) + (size.width() > 700 ? "_wide" : "_phone");
  }

  // The order of these three matters: each later member takes the earlier ones by reference, and
  // destruction runs in reverse.
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache bundleImages_{bundle_, settings_, placeholders_};
  // The phone size comes first; tests that draw a single size take element 0.
  const QSize sizes_[2] = {{390, 844}, {1024, 1366}};
};

// Each size starts with a new model, so the filter and open palette of the previous round do not
// carry over. Within a round, a minimum rating of 1 turns the groups into cards and 99 leaves
// none.
TEST_F(CollectionViewSmokeTest, GroupsGridAndFilteredGridWithTheChipsOpen) {
  signIn();
  for (const QSize size : sizes_) {
    SCOPED_TRACE(size.width());
    makeModel();
    EXPECT_QML_SMOKE_OK(
        showHome(sized("collection_groups", size), size, "model.contentState === 'groups'"));
    model_->setRatingMinText(QStringLiteral("1"));
    model_->togglePalette();
    settle();
    EXPECT_QML_SMOKE_OK(showHome(sized("collection_filtered_chips", size), size,
                                 "model.filteredState === 'cards' && "
                                 "model.availableColors.length > 0"));
    model_->setRatingMinText(QStringLiteral("99"));
    EXPECT_QML_SMOKE_OK(showHome(sized("collection_filtered_empty", size), size,
                                 "model.filteredState === 'empty'"));
  }
}

// The palette button covers no tile nor card, and a colour whose chip has no picture reads its
// name on the chip, also a blank colour.
TEST_F(CollectionViewSmokeTest, ThePaletteCoversNoCardAndEveryChipShowsItsColour) {
  signIn();
  std::vector<PlayerRecord> records(players_.begin(), players_.end());
  // An empty colour, not an absent one, gives the blank-colour case; the rating of 70 passes the
  // minimum of 1 set below. It joins the list before the model is made, so the first load already
  // includes it.
  records.push_back(record("100200", "", 70, "No Colour"));
  players_ = PlayerList(records);
  const QSize phone = sizes_[0];
  // Boxes are compared in home's coordinates with half a pixel of tolerance: a card ending at x
  // 300.4 does not overlap a button starting at 300, since 300 is not below 299.9. Finding no tile
  // or card also warns, so the overlap check cannot pass on an empty screen. The check is started
  // from two places because ready may turn true later or already hold when the root completes.
  const char* const checks = R"(
)" OSTREL_QML_NAMED_ITEM_FUNCTION R"(  function withPrefix(item, prefix, found) {
    if (item.objectName.startsWith(prefix) && item.visible) found.push(item);
    for (let i = 0; i < item.children.length; ++i) withPrefix(item.children[i], prefix, found);
    return found;
  }
  function boxOf(item) { return item.mapToItem(home, 0, 0, item.width, item.height); }
  function overlaps(a, b) {
    return a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 &&
           a.y < b.y + b.height - 0.5 && b.y < a.y + a.height - 0.5;
  }
  function check() {
    const button = boxOf(named(home, "paletteButton"));
    const covered = withPrefix(home, "groupTile_", []).concat(withPrefix(home, "filteredCard_", []));
    if (covered.length === 0) console.warn("no tile or card found");
    for (const item of covered) {
      if (overlaps(button, boxOf(item))) console.warn("the palette button covers " + item.objectName);
    }
    for (const chip of withPrefix(home, "chip_", [])) {
      if (chip.objectName === "chip_all") continue;
      const picture = named(chip, "chipPicture");
      const label = named(chip, "chipLabel");
      if (!(picture && picture.visible) && !(label && label.visible && label.text !== ""))
        console.warn(chip.objectName + " is blank");
    }
  }
  onReadyChanged: if (ready) Qt.callLater(check)
  Item { Component.onCompleted: if (root.ready) Qt.callLater(root.check) }
)";
  // The view gets the id home, which the script relies on. The temporary byte array lives until
  // show returns, so its constData pointer stays valid for the call.
  const auto home = [&](const QString& name, const char* ready) {
    return show(
        name, QVariant::fromValue<QObject*>(model_.get()), phone, ready,
        (QByteArray("CollectionHomeView { id: home; anchors.fill: parent; model: root.model }") +
         checks)
            .constData());
  };
  makeModel();
  EXPECT_QML_SMOKE_OK(home("collection_palette_groups", "model.contentState === 'groups'"));
  // The same model serves all three pictures, so each change adds to the last: groups, then
  // filtered cards, then cards with the chips open.
  model_->setRatingMinText(QStringLiteral("1"));
  settle();
  EXPECT_QML_SMOKE_OK(home("collection_palette_cards", "model.filteredState === 'cards'"));
  model_->togglePalette();
  settle();
  EXPECT_QML_SMOKE_OK(home("collection_palette_chips",
                           "model.filteredState === 'cards' && model.availableColors.length > 0"));
}

// Choosing a colour chip and un-choosing it brings the groups back with their art: the tiles
// made again show the group's picture, not the bare dark disc.
TEST_F(CollectionViewSmokeTest, TheGroupsKeepTheirArtAfterAColourIsChosenAndUnchosen) {
  signIn();
  QImage art(96, 96, QImage::Format_ARGB32);
  art.fill(QColor(230, 20, 20));
  groupImage_ = art;
  // One step at most is taken per frame, and each waits for the state the previous tap or toggle
  // leads to. The tiles function gives null while tiles or their artwork items are missing, a
  // boolean for tiles(true), and the names of bare tiles for tiles(false). Steps 3 and 4 only
  // require the tiles to exist, so art still absent once the palette has closed is warned about
  // rather than waited for.
  const char* const roundTrip = R"(
)" OSTREL_QML_NAMED_ITEM_FUNCTION R"(  function withPrefix(item, prefix, found) {
    if (item.objectName.startsWith(prefix) && item.visible) found.push(item);
    for (let i = 0; i < item.children.length; ++i) withPrefix(item.children[i], prefix, found);
    return found;
  }
  // Every tile in view made (their art: `shown`, or the tiles without it).
  function tiles(shown) {
    const cells = withPrefix(home, "groupTile_", []);
    if (cells.length === 0) return null;
    const bare = [];
    for (const cell of cells) {
      const artwork = named(cell, "groupArtwork");
      if (!artwork) return null;
      if (!artwork.visible || artwork.status !== DecodedImage.Ready) bare.push(cell.objectName);
    }
    return shown ? bare.length === 0 : bare;
  }
  property int step: 0
  function advance() {
    if (step === 0 && model.contentState === "groups" && tiles(true)) {
      step = 1;
      model.togglePalette();
    } else if (step === 1 && named(home, "chip_gold")) {
      step = 2;
      named(home, "chip_gold").tapped();
    } else if (step === 2 && model.contentState === "filtered") {
      step = 3;
      named(home, "chip_gold").tapped();
    } else if (step === 3 && model.contentState === "groups" && tiles(false) !== null) {
      step = 4;
      model.togglePalette();
    } else if (step === 4 && !model.showColorPicker && tiles(false) !== null) {
      for (const name of tiles(false)) console.warn(name + " drawn without its art");
      step = 5;
    }
  }
  Connections {
    target: root.Window.window
    function onAfterAnimating() { root.advance() }
  }
)";
  makeModel();
  const QmlSmokeResult shown =
      show(QStringLiteral("collection_groups_after_colour_round_trip"),
           QVariant::fromValue<QObject*>(model_.get()), sizes_[0], "step === 5",
           (QByteArray("CollectionHomeView { id: home; anchors.fill: parent; model: root.model }") +
            roundTrip)
               .constData());
  EXPECT_QML_SMOKE_OK(shown);
  // The art's red shows through the tiles' shading.
  int red = 0;
  for (int y = 0; y < shown.image.height(); ++y) {
    for (int x = 0; x < shown.image.width(); ++x) {
      const QColor pixel = shown.image.pixelColor(x, y);
      // Testing ratios as well as brightness lets darkened art count: 230, 20, 20 at half strength
      // is 115, 10, 10 and still passes, while white or grey of any brightness does not.
      if (pixel.red() > 90 && pixel.red() > 3 * pixel.green() && pixel.red() > 3 * pixel.blue())
        ++red;
    }
  }
  EXPECT_GT(red, 20000) << "tiles without their art";
}

TEST_F(CollectionViewSmokeTest, LoadingAndErrorStatesOfTheGroups) {
  signIn();
  for (const QSize size : sizes_) {
    SCOPED_TRACE(size.width());
    holdPlayers_ = true;
    // The old screen model goes first because it holds a pointer to the groups model that
    // makeGroupsModel destroys. That call also empties the groups cache, so the second size cannot
    // show groups stored by the first.
    model_.reset();
    makeGroupsModel();
    makeModel();
    EXPECT_QML_SMOKE_OK(
        showHome(sized("collection_loading", size), size, "model.contentState === 'loading'"));
    holdPlayers_ = false;  // the loads after the held ones answer at once
    // Finishes this round's held load, so that no sleeping task is left when the next round
    // replaces the models.
    clock_.advance(2h);
    settle();
  }
  playersError_ = AppError(QStringLiteral("Players"), 1,
                           QStringLiteral("The player list could "
                                          "not be loaded."));
  for (const QSize size : sizes_) {
    SCOPED_TRACE(size.width());
    model_.reset();
    makeGroupsModel();
    makeModel();
    EXPECT_QML_SMOKE_OK(
        showHome(sized("collection_error", size), size, "model.contentState === 'error'"));
  }
}

TEST_F(CollectionViewSmokeTest, GroupPageWithNotOwnedCardsAndItsEmptyAndErrorStates) {
  signIn();
  // The gold group gains cards the account does not own.
  std::vector<PlayerRecord> records(players_.begin(), players_.end());
  // Ids 100100 to 100107 with ratings 84 down to 77 are added to the player list only, not to the
  // account's holdings.
  for (int i = 0; i < 8; ++i) {
    records.push_back(record(std::to_string(100100 + i), "gold", 84 - i,
                             "Missing Player " + std::to_string(i + 1)));
  }
  players_ = PlayerList(records);
  for (const QSize size : sizes_) {
    SCOPED_TRACE(size.width());
    makeModel();
    // No home view is drawn here, so the test calls appear itself and waits for the groups before
    // selecting one by index.
    model_->appear();
    settle();
    model_->selectGroup(0);
    CollectionDetailViewModel* detail = model_->detailViewModel();
    ASSERT_NE(detail, nullptr);
    EXPECT_QML_SMOKE_OK(showDetail(sized("collection_detail_not_owned", size), detail, size,
                                   "model.contentState === 'cards'"));
    model_->closeDetail();
    processPostedEvents();
  }
  for (const QSize size : sizes_) {
    CollectionDetailViewModel::Environment env;
    // The error is read when the loader runs, not when the environment is built, so one
    // environment serves both the empty and the failing model.
    env.loadPlayerLookup = [this]() -> QCoro::Task<PlayerLookup> {
      if (playersError_) throw *playersError_;
      co_return PlayerLookup();
    };
    env.getCollectionCards = [](QString) -> QCoro::Task<std::vector<CardCount>> {
      co_return std::vector<CardCount>{};
    };
    env.settings = &settings_;
    playersError_.reset();
    CollectionDetailViewModel empty({"icon", 0, 0}, env, [] {});
    // A lookup without players ends in the error state too, not in a state of its own. Reaching it
    // means the load is over, so setting playersError_ afterwards affects only the next model.
    EXPECT_QML_SMOKE_OK(showDetail(sized("collection_detail_empty", size), &empty, size,
                                   "model.contentState === 'error'"));
    playersError_ = AppError(QStringLiteral("Players"), 1, QStringLiteral("none"));
    CollectionDetailViewModel failed({"gold", 3, 5}, env, [] {});
    EXPECT_QML_SMOKE_OK(showDetail(sized("collection_detail_error", size), &failed, size,
                                   "model.contentState === 'error'"));
    // Both models are locals of this round, so their tasks must end before they go out of scope.
    ASSERT_TRUE(awaitTask(empty.waitForTasks()).succeeded());
    ASSERT_TRUE(awaitTask(failed.waitForTasks()).succeeded());
    playersError_.reset();
  }
}

}  // namespace
}  // namespace ostrel::testing
