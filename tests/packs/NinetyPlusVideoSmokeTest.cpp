/*
 * Draws the finished walkout screen and its tuning screen at phone and tablet size with a scripted
 * player in place of real playback. The fixture supplies the clock, bundle, placeholders and
 * settings, and finishedVideo() packs pointers to them together with a factory for a player that
 * already holds a picture. For the walkout screen, a test builds the model, calls appeared(), ends
 * the player by hand and then loads the QML, so the screen opens in its finished state. The tuning
 * screen instead takes a player owned by the test and a sample card.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThreadPool>
#include <limits>

#include "ScriptedVideoPlayer.h"
#include "WalkoutClips.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "packs/reveal/NinetyPlusVideoViewModel.h"
#include "packs/reveal/TimewarpVideoDebugViewModel.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/InlineQml.h"
#include "support/QmlSmoke.h"
#include "support/WindowWaits.h"

namespace ostrel {
namespace {

using testing::ScriptedVideoPlayer;

QByteArray facePng() {
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(QColor(70, 90, 120));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Coordinates below are on a 200 by 200 grid, doubled to fill 400 pixels: the head, centred at
  // (100, 80) with radii 45 and 55, lands at pixel (200, 160) with radii 90 and 110. The lower
  // ellipse reaches y = 310 on that grid and is cut off at the bottom edge.
  painter.scale(2, 2);
  painter.setBrush(QColor(230, 200, 170));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(100, 80), 45, 55);
  painter.drawEllipse(QPointF(100, 230), 95, 80);
  // The painter must finish with the image before it is saved.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The timewarp clip's last frame, as the player shows it after the end.
QImage lastClipFrame() {
  const clips::WalkoutClip& clip = clips::walkoutClips().front();
  return clips::drawWalkoutFrame(clip, clips::kFrameCount - clips::kEndFrameCount - 3);
}

PlayerFaceItem sampleItem() {
  PlayerFaceItem item;
  item.name = "Ada Kovacs";
  item.color = "timewarp";
  item.position = "ST";
  item.rating = 93;
  item.pac = 94;
  item.sho = 91;
  item.pas = 85;
  item.dri = 92;
  item.def = 41;
  item.phy = 80;
  item.nationId = 1;
  item.leagueId = 1;
  item.clubId = 1001;
  return item;
}

class WalkoutScreensSmokeTest : public ::testing::Test {
protected:
  WalkoutScreensSmokeTest()
      : bundle(QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)),
        settings(dir.filePath("settings.ini")),
        placeholders(bundle, settings) {}
  // Work still running on the global pool may use the bundle, settings or placeholders, so the
  // destructor waits for it before those members are destroyed.
  ~WalkoutScreensSmokeTest() override { QThreadPool::globalInstance()->waitForDone(); }

  // The screen's services, with a player that shows the clip's last frame.
  NinetyPlusVideoViewModel::Environment finishedVideo() {
    return {.makePlayer = [](const QUrl&) -> std::unique_ptr<VideoPlayer> {
              auto player = std::make_unique<ScriptedVideoPlayer>();
              player->picture = lastClipFrame();
              return player;
            },
            .clock = &clock,
            .bundle = &bundle,
            .placeholders = &placeholders,
            .settings = &settings};
  }

  // The folder comes first because the settings file lives in it, and the placeholders come last
  // because they are built from the bundle and the settings.
  QTemporaryDir dir;
  VirtualClock clock;
  AppBundle bundle;
  Settings settings;
  ReviewPlaceholderAssets placeholders;
};

// Pairs each window size with the tuning meant for it, so a loop cannot lay out a tablet window
// with phone values.
const struct {
  const char* name;
  QSize size;
  NinetyPlusVideoTuning tuning;
} kSizes[] = {{"phone", {390, 844}, NinetyPlusVideoTuning::phone()},
              {"tablet", {1024, 1366}, NinetyPlusVideoTuning::pad()}};

TEST_F(WalkoutScreensSmokeTest, TheFinishedVideoOnPhoneAndTablet) {
  for (const auto& size : kSizes) {
    const NinetyPlusVideoViewModel::Environment environment = finishedVideo();
    NinetyPlusVideoViewModel model(
        sampleItem(), facePng(), QUrl(), size.tuning, [] {}, environment);
    // The screen has to appear before the player ends, so that the model goes through its usual
    // order. Both happen before the QML is loaded.
    model.appeared();
    // The cast is valid because the factory in finishedVideo() makes no other kind of player.
    static_cast<ScriptedVideoPlayer&>(model.player()).end();
    // The face and badge pictures may arrive after the screen is created, so the ready property
    // holds the run until the face and the third badge both have an image.
    const testing::QmlSmokeResult result = testing::loadQmlSmokeSource(
        QStringLiteral("packs_walkout_video_finished_%1").arg(QLatin1String(size.name)),
        "import QtQuick\nimport Ostrel.Packs\n"
        "Item {\n  id: root\n  property QtObject video\n"
        "  readonly property bool ready: video.hasFaceImage && video.badges[2].hasImage\n"
        "  NinetyPlusVideoView { anchors.fill: parent; model: root.video }\n}\n",
        {.properties = {{"video", QVariant::fromValue<QObject*>(&model)}},
         .size = size.size,
         .readyProperty = QStringLiteral("ready")});
    EXPECT_QML_SMOKE_OK(result);
  }
}

// A server's rating of ten digits is no rating: the face reads "--", within its width.
TEST_F(WalkoutScreensSmokeTest, AHugeRatingStaysWithinTheFacesWidth) {
  const NinetyPlusVideoViewModel::Environment environment = finishedVideo();
  PlayerFaceItem item = sampleItem();
  // The value is 2,147,483,647, ten digits; the rest of the sample stays ordinary, so the rating
  // alone is put to the test.
  item.rating = std::numeric_limits<std::int32_t>::max();
  NinetyPlusVideoViewModel model(
      item, facePng(), QUrl(), NinetyPlusVideoTuning::phone(), [] {}, environment);
  model.appeared();
  static_cast<ScriptedVideoPlayer&>(model.player()).end();
  QQuickWindow window;  // outlives the screen: its nodes leave the renderer first
  QQmlEngine engine;
  const std::unique_ptr<QObject> root = testing::createInlineQml(
      engine, "import QtQuick\nimport Ostrel.Packs\nNinetyPlusVideoView {}\n",
      QUrl(QStringLiteral("walkout.qml")), {{"model", QVariant::fromValue<QObject*>(&model)}});
  auto* view = qobject_cast<QQuickItem*>(root.get());
  // A root that is missing or is not an item gives null here, and the test stops before using it.
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(testing::showInWindow(window, *view, {390, 844}));
  ASSERT_TRUE(testing::waitUntilLaidOut(&window));
  auto* rating = view->findChild<QQuickItem*>(QStringLiteral("ratingText"));
  ASSERT_NE(rating, nullptr);
  EXPECT_EQ(rating->property("text").toString(), QStringLiteral("--"));
  // The item's own width is limited first; the mapping below then checks where it lands, since a
  // narrow item could still be placed past an edge.
  EXPECT_LE(rating->width(), 140);
  // The rectangle is mapped into the view's coordinates so that any offset or scale on the parents
  // counts when it is compared with the view's edges.
  const QRectF shown = rating->mapRectToItem(view, QRectF(0, 0, rating->width(), rating->height()));
  EXPECT_GE(shown.left(), 0);
  EXPECT_LE(shown.right(), view->width());
}

TEST_F(WalkoutScreensSmokeTest, TheTuningScreenOnPhoneAndTablet) {
  for (const auto& size : kSizes) {
    // The model takes this player by reference, so it is declared first and therefore destroyed
    // after the model.
    ScriptedVideoPlayer player;
    player.picture = lastClipFrame();
    PlayerRecord card;
    card.id = "tw_93";
    card.color = "timewarp";
    card.name = "Ada Kovacs";
    card.rating = 93;
    card.position = "ST";
    card.pac = 94;
    card.dri = 92;
    card.nationId = 1;
    card.leagueId = 1;
    card.clubId = 1001;
    TimewarpVideoDebugViewModel::Environment environment{
        .settings = &settings,
        .loadPlayers = [card]() -> QCoro::Task<std::vector<PlayerRecord>> {
          co_return std::vector<PlayerRecord>{card};
        },
        .loadPlayerFace = [](QString) -> QCoro::Task<QByteArray> { co_return facePng(); },
        .bundle = &bundle,
        .placeholders = &placeholders};
    TimewarpVideoDebugViewModel model(player, environment);
    // The reset comes before the setters, since afterwards it would undo them. Both rounds share
    // one Settings object, so it also gives them the same starting point.
    model.resetAllTuning();
    // Offsets are fractions of the window, so the layout keeps its proportions: the face moves up
    // by 844 * 0.12 = 101.28 on the phone and by 1366 * 0.12 = 163.92 on the tablet.
    model.setFaceTuning(0, -size.size.height() * 0.12, 1.6);
    model.setRatingTuning(-size.size.width() * 0.25, -size.size.height() * 0.32, 1);
    model.setStatsTuning(0, size.size.height() * 0.05, 0.9);
    model.setSelected("Rating");
    // The sample card is loaded before the view is made; the ready property then covers the face
    // and third badge images.
    testing::valueOf(model.loadSampleCard());
    const testing::QmlSmokeResult result = testing::loadQmlSmokeSource(
        QStringLiteral("packs_walkout_tuning_%1").arg(QLatin1String(size.name)),
        "import QtQuick\nimport Ostrel.Packs\n"
        "Item {\n  id: root\n  property QtObject tuning\n"
        "  readonly property bool ready: tuning.hasFaceImage && tuning.badges[2].hasImage\n"
        "  TimewarpVideoDebugView { anchors.fill: parent; model: root.tuning }\n}\n",
        {.properties = {{"tuning", QVariant::fromValue<QObject*>(&model)}},
         .size = size.size,
         .readyProperty = QStringLiteral("ready")});
    EXPECT_QML_SMOKE_OK(result);
  }
}

}  // namespace
}  // namespace ostrel
