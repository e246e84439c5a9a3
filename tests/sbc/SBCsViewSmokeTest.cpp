/*
 * Draws the SBC list and its smaller views at three window sizes and checks that each drawing
 * passes the QML smoke check. The fixture swaps the shared picture sources for generated images or
 * failures, and useArt points the shared icon cache at the bundle's art or at an empty folder. The
 * list goes through showList with a model, while loose parts are pasted into a small scene by
 * drawParts. One further test counts the tiles made for a huge list instead of judging a drawing.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "packs/PackImageViewModel.h"
#include "platform/AppBundle.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "sbc/screens/SBCBannerImageModel.h"
#include "sbc/screens/SBCsViewModel.h"
#include "support/InlineQml.h"
#include "support/QmlSmoke.h"
#include "support/VisualTree.h"
#include "support/WindowWaits.h"
#include "ui/ShownListLimit.h"

namespace ostrel::testing {
namespace {

using Sets = std::vector<game::SbcSetDefinition>;

// Returns an encoded file rather than pixels, since the picture sources hand out bytes to be
// decoded. The buffer writes straight into `bytes`.
QByteArray png(QSize size, QColor color) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

void addPack(game::SwapRewards& rewards, const std::string& id, int count) {
  game::SwapPackReward* pack = rewards.add_packs();
  pack->set_pack_id(id);
  pack->set_count(count);
}

// Sets over every tile state: open, in progress, done, expired, pack rewards, players only,
// a long hostile name and banners by address, path, http and none.
Sets fixtureSets(std::int64_t nowMs) {
  Sets sets;
  // Returns a reference into the vector, which the next call may move when the vector grows. Each
  // set must therefore be finished before the next one is made.
  const auto make = [&sets](const std::string& id, const std::string& name, int squads,
                            int completed) -> game::SbcSetDefinition& {
    game::SbcSetDefinition& set = sets.emplace_back();
    set.set_id(id);
    set.set_name(name);
    set.set_subtitle("Build the squad \u2022 Console: 12,500 \u2022 PC: 11,900");
    // The size already counts the new set, so the first gets the colour with a leading # and the
    // second the one without. Both spellings get drawn.
    set.set_theme_color(sets.size() % 2 ? "#E0A526" : "2FA8FF");
    for (int i = 0; i < squads; ++i) {
      game::SbcSquadDefinition* squad = set.add_squads();
      squad->set_id(id + std::to_string(i));
      // The first `completed` squads are done: make("progress", ..., 2, 1) has progress0 done and
      // progress1 open.
      squad->set_user_completed(i < completed);
      squad->set_constraints_json(R"({"minAvgRating": 85})");
      // Rewards alternate by index: gold for squads 0 and 2, rare for squad 1.
      addPack(*squad->mutable_rewards(), i % 2 ? "rare" : "gold", 1);
    }
    return set;
  };
  game::SbcSetDefinition& open = make("open", "Starter Challenge", 3, 0);
  open.set_banner_image_url("https://cdn.example.com/banner.png");
  open.mutable_set_reward()->set_coins(12500);
  open.mutable_set_reward()->set_xp(150);
  addPack(*open.mutable_set_reward(), "premium_gold_pack", 2);
  game::SbcSetDefinition& expired = make("expired", "<b>Expired</b> & Gone", 2, 0);
  // One millisecond before the given time, which is just enough to have expired.
  expired.set_expires_at(nowMs - 1);
  expired.set_banner_image_url("http://cdn.example.com/banner.png");
  expired.set_tile_card_id("card1");
  // The same card is both the tile's picture and the player reward, here with a count of three.
  expired.mutable_set_reward()->add_players()->set_card_id("card1");
  expired.mutable_set_reward()->mutable_players(0)->set_count(3);
  game::SbcSetDefinition& progress = make("progress", "Halfway There", 2, 1);
  progress.set_banner_image_url("/packs/pack_bg_4.png");
  progress.mutable_set_reward()->set_xp(300);
  game::SbcSetDefinition& done =
      make("done", "A Very Long Set Name That Keeps Going Well Past The Edge Of Any Tile", 2, 2);
  // Replaces the usual three-part subtitle with one that starts at the bullet and has no text
  // before it.
  done.set_subtitle("\u2022 PC: 5");
  // Added without make(), so it has no squads, subtitle, theme colour or reward.
  sets.push_back(game::SbcSetDefinition());
  sets.back().set_id("empty");
  sets.back().set_name("No Squads Yet");
  return sets;
}

// The SBC list and its building blocks over fixture data: a phone, a phone window of regular
// width and the tablet idiom, with the bundle's art and without it.
class SBCsViewSmokeTest : public ::testing::Test {
protected:
  SBCsViewSmokeTest() {
    // The sources are shared by the whole process, so the earlier ones are kept here and put back
    // by the destructor.
    savedPackImages_ = PackImageViewSources::shared();
    savedBanners_ = SBCBannerImageSources::shared();
    PackImageViewSources::shared().loadImage = [](QString path) -> QCoro::Task<QByteArray> {
      // A single pack picture exists and any other path fails, so packs are drawn both with a
      // picture and without one.
      if (!path.endsWith(QStringLiteral("pack_gold_v12.png")))
        throw AppError(QStringLiteral("PackImageLoader"), 5, QStringLiteral("no such pack"));
      co_return png({120, 160}, QColor(212, 175, 55));
    };
    // The co_return after the throw makes this lambda a coroutine, so the error is carried by the
    // task it returns.
    const auto fail = [](QString) -> QCoro::Task<QByteArray> {
      throw AppError(QStringLiteral("RemoteImage"), 404, QStringLiteral("HTTP 404"));
      co_return QByteArray();
    };
    // Remote banners and card pictures load while banners from a pack path fail, so a banner's
    // picture and its fallback both appear.
    SBCBannerImageSources::shared().remoteImage = [](QString) -> QCoro::Task<QByteArray> {
      co_return png({90, 124}, QColor(40, 160, 220));
    };
    SBCBannerImageSources::shared().packImage = fail;
    SBCBannerImageSources::shared().cardImage = [](QString) -> QCoro::Task<QByteArray> {
      co_return png({100, 140}, QColor(220, 190, 90));
    };
  }
  ~SBCsViewSmokeTest() override {
    // The shared pointer refers to a cache owned by this fixture, so it is cleared before the
    // members are destroyed.
    BundleIcons::cache() = nullptr;
    PackImageViewSources::shared() = savedPackImages_;
    SBCBannerImageSources::shared() = savedBanners_;
  }

  // Takes effect for the whole process until the next call or the destructor, so it belongs before
  // the views are created.
  void useArt(bool withArt) { BundleIcons::cache() = withArt ? &images_ : &noImages_; }

  // Passing no sets makes the fetch throw, which gives the error state; an empty list gives the
  // empty state. The callbacks are left unset, as nothing here presses a button.
  std::unique_ptr<SBCsViewModel> makeList(DeviceIdiom idiom, std::optional<Sets> sets) {
    SBCsViewModel::Environment env;
    env.clock = &clock_;
    env.device.idiom = idiom;
    // The list is captured by value, so the model can fetch again and get the same sets.
    env.getSbcSets = [sets](bool) -> QCoro::Task<Sets> {
      if (!sets) {
        throw AppError(QStringLiteral("Game"), 14,
                       QStringLiteral("FAILURE UNAVAILABLE: failed to connect to all addresses"));
      }
      co_return *sets;
    };
    return std::make_unique<SBCsViewModel>(std::move(env), SBCsViewModel::Callbacks{});
  }

  QmlSmokeResult showList(const QString& name, SBCsViewModel& model, QSize size) {
    QmlSmokeOptions options;
    options.size = size;
    options.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)}};
    // The scene counts as ready once the model stops loading. Nothing here calls appear(), so the
    // view itself has to start the load.
    options.readyProperty = QStringLiteral("ready");
    // The Binding follows Window.window because that is null until the item is inside a window.
    return loadQmlSmokeSource(
        name,
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Sbc\n"
        "Item {\n  id: root\n  property QtObject model\n"
        "  property bool ready: !model.isLoading\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n"
        "  SBCsView { anchors.fill: parent; model: root.model }\n}\n",
        options);
  }

  // `body` goes inside a Rectangle with the id root, so it can refer to root and root.pad. The pad
  // flag comes from the width alone: 390 leaves it false, while 820 and 1024 set it, although 820
  // belongs to a phone.
  QmlSmokeResult drawParts(const QString& name, const QByteArray& body, QSize size) {
    const QByteArray source =
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Sbc\n"
        "Rectangle {\n  id: root\n  color: '#05080a'\n"
        "  readonly property bool pad: width >= 700\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n" +
        body + "\n}\n";
    return loadQmlSmokeSource(name, source, {.size = size});
  }

  // Members are built in this order and destroyed in reverse. The folders come before the settings
  // and bundles that use their paths, and those come before the caches that refer to them.
  VirtualClock clock_;
  QTemporaryDir artDir_;
  QTemporaryDir emptyBundle_;
  Settings artSettings_{artDir_.filePath("settings.ini")};
  // The resource folder's path is fixed when the test is built.
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, artSettings_};
  BundleImageCache images_{bundle_, artSettings_, placeholders_};
  // A bundle over an empty temporary folder, so looking up art in it finds nothing.
  AppBundle missingBundle_{emptyBundle_.path()};
  ReviewPlaceholderAssets noPlaceholders_{missingBundle_, artSettings_};
  BundleImageCache noImages_{missingBundle_, artSettings_, noPlaceholders_};
  PackImageViewSources savedPackImages_;
  SBCBannerImageSources savedBanners_;
};

// The suffix ends up in the name of each drawing, so it has to differ between devices.
struct Device {
  const char* suffix;
  DeviceIdiom idiom;
  QSize size;
};
// The middle entry is a phone by idiom but as wide as a tablet, which separates layout by width
// from layout by device.
constexpr Device kDevices[] = {
    {"_390", DeviceIdiom::Phone, {390, 844}},
    {"_regular", DeviceIdiom::Phone, {820, 1180}},
    {"_pad", DeviceIdiom::Pad, {1024, 1366}},
};

TEST_F(SBCsViewSmokeTest, TheListInEverySegmentOnEveryDevice) {
  // Time comes from the virtual clock the models also use, so the expired set has expired for them
  // too.
  const Sets sets = fixtureSets(clock_.now().toMSecsSinceEpoch());
  for (const bool art : {true, false}) {
    useArt(art);
    for (const Device& device : kDevices) {
      // One model serves all four segments of a device. The first drawing loads it, and the later
      // ones start with the sets already there.
      const auto model = makeList(device.idiom, sets);
      for (const char* segment : {"Active", "In Progress", "Completed", "Packs"}) {
        model->setProperty("segment", QString::fromLatin1(segment));
        // Art, device and segment all go into the name: "In Progress" on the small phone without
        // art becomes sbc_list_in_progress_390_no_art. That keeps the 2 * 3 * 4 = 24 drawings
        // apart.
        const QString name = QStringLiteral("sbc_list_") +
                             QString::fromLatin1(segment).toLower().replace(' ', '_') +
                             device.suffix + (art ? "" : "_no_art");
        SCOPED_TRACE(name.toStdString());
        const auto result = showList(name, *model, device.size);
        EXPECT_QML_SMOKE_OK(result);
      }
    }
  }
}

// Thousands of sets make tiles (with their glass and glow) only for the rows in view, on one
// column and on several.
TEST_F(SBCsViewSmokeTest, AHugeListMakesTilesOnlyForTheRowsInView) {
  // Every set has one open squad, so all 5,000 belong to the segment shown first.
  Sets sets;
  for (int i = 0; i < 5000; ++i) {
    game::SbcSetDefinition& set = sets.emplace_back();
    set.set_id("s" + std::to_string(i));
    set.set_name("Set " + std::to_string(i));
    set.add_squads()->set_id("q" + std::to_string(i));
  }
  for (const Device& device : kDevices) {
    SCOPED_TRACE(device.suffix);
    const auto model = makeList(device.idiom, sets);
    // The window outlives the screen, so that the screen's nodes leave its renderer first.
    QQuickWindow window;
    // Locals are destroyed in reverse, so the screen goes first, then its engine, then the window.
    QQmlEngine engine;
    const std::unique_ptr<QObject> object = createInlineQml(
        engine,
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Sbc\n"
        "Item {\n  id: root\n  property QtObject model\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  SBCsView { anchors.fill: parent; model: root.model }\n}\n",
        QUrl(QStringLiteral("inline:/sbc-huge.qml")),
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model.get())}});
    auto* item = qobject_cast<QQuickItem*>(object.get());
    ASSERT_TRUE(item);
    ASSERT_TRUE(showInWindow(window, *item, device.size));
    // The load starts once the view is up, so the tiles can be counted only after it ends and the
    // layout has settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isLoading(); }));
    ASSERT_TRUE(waitUntilLaidOut(&window));
    // The model offers its full 1,000 rows, so a low tile count below comes from the view and not
    // from a short list.
    ASSERT_EQ(model->setRowModel()->rowCount(), kShownListLimit);
    const int made = countItemsOfType(item, QStringLiteral("SBCSetTile"));
    // Without a lower bound, a view that drew nothing would pass the check below.
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 80) << "tiles made for 1,000 rows";
  }
}

TEST_F(SBCsViewSmokeTest, TheListsEmptyErrorAndLoadingStates) {
  useArt(true);
  for (const Device& device : kDevices) {
    const auto empty = makeList(device.idiom, Sets{});
    // No sets means the fetch throws, and with no cached list either, the error is what the view
    // shows.
    const auto failing = makeList(device.idiom, std::nullopt);
    // Both states run through the same drawing code and differ only in their model and name, as in
    // sbc_list_error_pad.
    for (const auto& [state, model] :
         {std::pair{"empty", empty.get()}, std::pair{"error", failing.get()}}) {
      const QString name = QStringLiteral("sbc_list_") + state + device.suffix;
      SCOPED_TRACE(name.toStdString());
      const auto result = showList(name, *model, device.size);
      EXPECT_QML_SMOKE_OK(result);
    }
  }
  // Read from a model that was never shown, so the text for the starting segment needs no load.
  EXPECT_EQ(makeList(DeviceIdiom::Phone, Sets{})->property("emptyText").toString(),
            QStringLiteral("No active SBCs available."));
}

// Reward views over full, partial and odd data: a pack count of zero, a pack id the views may not
// know, and an id that is a single space. Items inside a Row reach the sample data through
// parent.parent, which is the Column, while the Column's direct children use parent. The player
// rewards are drawn with a fallback card and without. The pack tile's address ends in the one file
// name the fixture's loader answers.
constexpr const char* kRewards = R"(
  Column {
    anchors.fill: parent; anchors.margins: 16; spacing: 14
    readonly property var full: ({coins: 12500, xp: 150, packs: [{packId: 'gold', count: 2},
        {packId: 'premium_gold_pack', count: 0}, {packId: 'mystery', count: 1}],
        players: [{cardId: 'p1', count: 2}]})
    readonly property var players: ({coins: 0, xp: 0, packs: [], players: [{cardId: 'p1', count: 3}]})
    readonly property var xpOnly: ({coins: 0, xp: 150, packs: [], players: []})
    readonly property var blankPacks: ({coins: 0, xp: 0, packs: [{packId: ' ', count: 3}], players: []})
    Row {
      spacing: 16
      SBCRewardStack { width: 56; rewards: parent.parent.full; accent: 'gold'; compact: true }
      SBCRewardStack { width: 70; rewards: parent.parent.full; accent: 'gold'; isPad: root.pad }
      SBCRewardStack { width: 56; rewards: parent.parent.players; fallbackCardId: 'p1'; accent: 'teal' }
      SBCRewardStack { width: 56; rewards: parent.parent.players; accent: 'teal' }
      SBCRewardStack { width: 56; rewards: parent.parent.xpOnly; accent: 'teal' }
    }
    SBCRewardBadges { rewards: parent.full; isPad: root.pad }
    SBCRewardBadges { rewards: parent.blankPacks }
    SBCRewardSummary { rewards: parent.full }
    SBCRewardPackSetTile {
      width: parent.width
      set: ({name: 'Pack Paradise', subtitle: 'Packs galore', packTotalText: '1'})
      accent: '#E0A526'
      packs: [{packId: 'gold', count: 1, countText: '1', name: 'Gold Pack',
               imageURL: 'https://cdn/packs/pack_gold_v12.png'}]
      oddsSummary: 'High odds: boosted high-rated pulls'
    }
    Row {
      spacing: 8
      SBCBannerImage { width: 72; height: 100; url: 'https://cdn/banner.png' }
      SBCBannerImage { width: 72; height: 100; url: 'http://cdn/banner.png'; fallbackCardId: 'c1' }
      SBCBannerImage { width: 72; height: 100 }
    }
  })";

// Several values are out of range on purpose: 7 of 6 conditions, a total of -3, and progress of
// 1.7 and -0.2. Widths are shared out after the gaps: at 390 the column is 390 - 32 = 358 wide, so
// three chips with two gaps of 8 get (358 - 16) / 3 = 114 each, and two buttons with one gap of 10
// get 174.
constexpr const char* kPitchAndButtons = R"(
  SBCMySquadBackdrop { anchors.fill: parent; accent: 'cyan' }
  Column {
    anchors.fill: parent; anchors.margins: 16; spacing: 12
    SBCPitchAssetPanel {
      width: parent.width; height: 300; accent: 'gold'; isPad: root.pad
      SBCPositionBadge { x: 20; y: 20; text: 'CAM' }
      SBCPositionBadge { x: 80; y: 20; text: 'CAM'; compact: true }
      SBCEmptySlotHolder { x: 140; y: 20; width: 60; height: 84; accent: 'gold' }
    }
    Row {
      width: parent.width; spacing: 8
      SBCBuilderStatChip { width: (parent.width - 16) / 3; title: 'Rating'; value: '84'
                           icon: 'star.fill'; accent: 'gold'; isPad: root.pad }
      SBCBuilderStatChip { width: (parent.width - 16) / 3; title: 'Chemistry'
                           value: 'a very long value that shrinks'; icon: 'bolt.fill'; accent: 'cyan' }
      SBCBuilderStatChip { width: (parent.width - 16) / 3; title: 'Players'; value: '7/11'
                           icon: 'person.3.fill'; accent: 'green' }
    }
    SBCConditionsButtonLabel { width: parent.width; completed: 4; total: 6; accent: 'gold'; isPad: root.pad }
    SBCConditionsButtonLabel { width: parent.width; completed: 7; total: 6; accent: 'gold' }
    SBCConditionsButtonLabel { width: parent.width; completed: 0; total: -3; accent: 'gold' }
    Row {
      width: parent.width; spacing: 10
      SBCCompleteButtonLabel { width: (parent.width - 10) / 2; accent: 'teal' }
      SBCCompleteButtonLabel { width: (parent.width - 10) / 2; accent: 'teal'; isSubmitting: true }
    }
    Row {
      width: parent.width; spacing: 10
      SBCSecondaryButtonStyle { width: (parent.width - 10) / 2; text: 'Auto'; systemName: 'bolt.fill'; accent: 'gold' }
      SBCSecondaryButtonStyle { width: (parent.width - 10) / 2; text: 'Reset'; systemName: 'arrow.counterclockwise'; accent: 'gold' }
    }
    Row {
      spacing: 10
      SBCPitchFallback { width: 120; height: 200; accent: 'gold' }
      SBCProgressBar { width: 100; height: 6; progress: 1.7; tint: 'green' }
      SBCProgressBar { width: 100; height: 6; progress: -0.2; tint: 'gold' }
    }
  })";

// Draws both bodies on each device with and without art, 2 * 3 * 2 = 12 drawings in all. No model
// is involved, so the values written into the bodies are all that these views receive.
TEST_F(SBCsViewSmokeTest, TheRewardViewsPitchPanelsAndButtons) {
  for (const bool art : {true, false}) {
    useArt(art);
    for (const Device& device : kDevices) {
      for (const auto& [name, body] : {std::pair{"sbc_reward_views", kRewards},
                                       std::pair{"sbc_pitch_and_buttons", kPitchAndButtons}}) {
        // The art suffix comes last, as in the list's drawings, and keeps the two passes from
        // sharing a name.
        const QString file = QString::fromLatin1(name) + device.suffix + (art ? "" : "_no_art");
        SCOPED_TRACE(file.toStdString());
        const auto result = drawParts(file, body, device.size);
        EXPECT_QML_SMOKE_OK(result);
      }
    }
  }
}

}  // namespace
}  // namespace ostrel::testing
