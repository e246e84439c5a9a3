/*
 * Renders the swaps screen in generated QML scenes and checks that each one loads and reaches the
 * state its case names. A case first picks the image cache with useArt, then builds a model, then
 * calls show, which wraps the screen in a small root item and waits for a QML condition. The cache
 * choice goes through a process-wide pointer, so it has to be made before the scene loads and is
 * cleared when the fixture goes away. Assertions on the model come after show returns.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "SwapsViewFixture.h"
#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "platform/Settings.h"
#include "support/QmlSmoke.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// The swaps screen over the real view model with fixture replies, in a phone window and in
// regular windows below and above 740 points, with the bundle's art or without any.
class SwapsViewSmokeTest : public ::testing::Test, public SwapsViewFixture {
protected:
  // The shared pointer refers to a member of this fixture. The destructor body runs before members
  // are destroyed, so clearing it here keeps it from dangling into the next test.
  ~SwapsViewSmokeTest() override { BundleIcons::cache() = nullptr; }

  // Stores an address only; both caches stay owned by the fixture.
  void useArt(bool withArt) { BundleIcons::cache() = withArt ? &images_ : &noImages_; }

  // Loads the screen and takes its picture once `ready` (QML over `model` and `view`) holds;
  // `setUp` runs on the model once the list is there.
  QmlSmokeResult show(const QString& name, SwapsViewModel* model, QSize size, const char* ready,
                      const char* setUp = "") {
    QmlSmokeOptions options;
    options.size = size;
    options.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}};
    options.readyProperty = QStringLiteral("ready");
    // `ready` is pasted in as a live binding, so it is evaluated again when a property it reads
    // changes. `setUp` becomes the body of a JavaScript function and must be valid statements,
    // with single quotes in keeping with the cases below. It waits for a filteredSwapsChanged
    // signal while the state is 'list'; didSetUp turns true before the deferred call, so signals
    // raised by `setUp` itself cannot queue it again. didSetUp therefore means scheduled, not
    // finished.
    const QByteArray source = QByteArray(
                                  "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Swaps\n"
                                  "Item {\n  id: root\n  property QtObject model\n"
                                  "  property bool ready: ") +
                              ready +
                              "\n"
                              "  Binding { target: WindowMetrics; property: 'window'; value: "
                              "Window.window }\n"
                              "  Component.onCompleted: Motion.reduceMotion = true\n"
                              "  Connections {\n    target: root.model\n"
                              "    function onFilteredSwapsChanged() {\n"
                              "      if (!root.didSetUp && model.contentState === 'list') {\n"
                              "        root.didSetUp = true; Qt.callLater(() => { " +
                              setUp +
                              " })\n      }\n    }\n  }\n"
                              "  property bool didSetUp: false\n"
                              "  SwapsView { id: view; anchors.fill: parent; model: root.model }\n"
                              "}\n";
    return loadQmlSmokeSource(name, source, options);
  }

  // Declaration order matters from here on: each object is built from ones above it, and
  // destruction runs in reverse. The second directory stays empty, which gives missingBundle_ no
  // files to find.
  QTemporaryDir artDir_;
  QTemporaryDir emptyBundle_;
  Settings artSettings_{artDir_.filePath("settings.ini")};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, artSettings_};
  BundleImageCache images_{bundle_, artSettings_, placeholders_};
  AppBundle missingBundle_{emptyBundle_.path()};
  ReviewPlaceholderAssets noPlaceholders_{missingBundle_, artSettings_};
  BundleImageCache noImages_{missingBundle_, artSettings_, noPlaceholders_};
};

TEST_F(SwapsViewSmokeTest, ListAndTwoPanesAtEachWidthWithAndWithoutTheArt) {
  struct Case {
    const char* name;
    QSize size;
    bool art;
    bool twoPanes;
  };
  const Case cases[] = {
      {"swaps_list_phone", {390, 844}, true, false},
      {"swaps_list_phone_no_art", {390, 844}, false, false},
      {"swaps_list_regular_720", {720, 1024}, true, false},
      {"swaps_two_panes_1024", {1024, 1366}, true, true},
      {"swaps_two_panes_1024_no_art", {1024, 1366}, false, true},
      {"swaps_two_panes_1400", {1400, 1024}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useArt(c.art);
    std::unique_ptr<SwapsViewModel> model = makeModel(Load::Fixture);
    // Waiting for didSetUp, even with no `setUp`, means the list signal has reached the scene, not
    // just that the state reads 'list'.
    const auto result = show(QString::fromLatin1(c.name), model.get(), c.size,
                             "model.contentState === 'list' && didSetUp");
    EXPECT_QML_SMOKE_OK(result);
    EXPECT_EQ(model->isWideLayout(), c.twoPanes);
  }
}

TEST_F(SwapsViewSmokeTest, LoadingErrorAndEmptyTexts) {
  struct Case {
    const char* name;
    Load load;
    const char* filter;
    const char* state;
  };
  // A filter is not the same as an empty load: the "ready" filter over fixture swaps must still
  // give 'list', while Load::Empty gives 'empty'.
  const Case cases[] = {
      {"swaps_loading", Load::Pending, "all", "loading"},
      {"swaps_error", Load::Failing, "all", "error"},
      {"swaps_empty", Load::Empty, "all", "empty"},
      {"swaps_none_ready", Load::Fixture, "ready", "list"},
  };
  for (const QSize size : {QSize(390, 844), QSize(1024, 1366)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      useArt(true);
      std::unique_ptr<SwapsViewModel> model = makeModel(c.load);
      model->setSelectedFilter(QString::fromLatin1(c.filter));
      // Each case runs at both sizes, so the suffix keeps the names apart: 390 gives "_phone",
      // 1024 gives "_wide".
      const QString name = QString::fromLatin1(c.name) + (size.width() > 700 ? "_wide" : "_phone");
      const auto result =
          show(name, model.get(), size,
               (QByteArray("model.contentState === '") + c.state + "'").constData());
      EXPECT_QML_SMOKE_OK(result);
      // open() comes after the picture, since the loading state has to last until then. The wait
      // lets loading end before the model is destroyed at the close of this iteration.
      if (c.load == Load::Pending) {
        open();
        EXPECT_TRUE(waitUntil([&] { return !model->isLoading(); }));
      }
    }
  }
}

TEST_F(SwapsViewSmokeTest, SheetsAndClaimOverlay) {
  struct Case {
    const char* name;
    QSize size;
    bool art;
    const char* setUp;
    const char* ready;
  };
  // Each condition tests what its `setUp` produces, as didSetUp alone would hold too early. The
  // claim cases also wait for applyingSwapId to clear, so the overlay is taken after applying has
  // ended.
  const Case cases[] = {
      {"swaps_required_sheet_phone",
       {390, 844},
       true,
       "model.selectSwap('golden'); model.addSelectedMissingToWishlist()",
       "model.selectedSwap !== undefined && model.requiredSheetFeedback !== undefined"},
      {"swaps_required_sheet_wide",
       {1024, 1366},
       false,
       "model.selectSwap('starter')",
       "model.selectedSwap !== undefined"},
      {"swaps_rewards_sheet_phone",
       {390, 844},
       true,
       "model.showRewards('starter')",
       "model.selectedRewardSwap !== undefined"},
      {"swaps_rewards_sheet_packs_wide",
       {1024, 1366},
       true,
       "model.showRewards('golden')",
       "model.selectedRewardSwap !== undefined"},
      {"swaps_claim_overlay_phone",
       {390, 844},
       true,
       "model.applySwap('starter')",
       "model.rewardClaim !== undefined && model.applyingSwapId === undefined"},
      {"swaps_claim_overlay_wide_no_art",
       {1400, 1024},
       false,
       "model.applySwap('starter')",
       "model.rewardClaim !== undefined && model.applyingSwapId === undefined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useArt(c.art);
    std::unique_ptr<SwapsViewModel> model = makeModel(Load::Fixture);
    // show takes the condition before the set-up, the reverse of the field order in Case. Both are
    // plain strings, so swapping them would still compile.
    const auto result = show(QString::fromLatin1(c.name), model.get(), c.size, c.ready, c.setUp);
    EXPECT_QML_SMOKE_OK(result);
  }
}

}  // namespace
}  // namespace ostrel::testing
