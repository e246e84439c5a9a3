/*
 * Loads the games hub and the keepy-uppy screen in QML over real models, checking that they render
 * at phone and wide sizes, with and without art, and that taps move between them. The fixture owns
 * the settings, the virtual clock and the image caches that the models and views share. Smoke
 * cases go through show(), while the interaction tests keep a screen open in a ScreenWindow and
 * click it. A separate test needs no model and checks only the layout of a single game card.
 */
#include <gtest/gtest.h>

#include <QtQml/qqml.h>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "h2h/GamesKeys.h"
#include "h2h/GamesViewModel.h"
#include "h2h/KeepyUppyGame.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/InlineQml.h"
#include "support/QmlSmoke.h"
#include "support/VisualTree.h"
#include "support/WindowWaits.h"
#include "teams/MyTeamStore.h"

namespace ostrel::testing {
namespace {

// The games hub and the keepy-uppy screen over their real models on the virtual clock, with the
// bundle's art or without any.
class GamesViewsTest : public ::testing::Test {
protected:
  // The order matters. The models go first because they hold pointers to the store, settings and
  // clock; posted events then run what their teardown queued, and the store finishes its pending
  // work while its directory still exists. The shared cache pointer is cleared last, since it
  // points at a member that is about to be destroyed.
  ~GamesViewsTest() override {
    hub_.reset();
    game_.reset();
    processPostedEvents();
    if (store_) store_->waitForPendingWork();
    BundleIcons::cache() = nullptr;
  }

  // The pointer is shared by the whole process and does not own its target, so it must be set
  // before a view is loaded and cleared before the fixture goes.
  void useArt(bool withArt) { BundleIcons::cache() = withArt ? &images_ : &noImages_; }

  KeepyUppyGame::Environment environment() { return {.settings = &settings_, .clock = &clock_}; }
  // Creates the team store on first use and hands the same one to every later hub. The hub gets a
  // plain pointer, so the store must outlive it.
  GamesViewModel::Environment hubEnvironment() {
    if (!store_) {
      MyTeamStore::Environment store;
      store.settings = &settings_;
      store.clock = &clock_;
      store.directory = dir_.filePath("Documents");
      store_ = std::make_unique<MyTeamStore>(std::move(store));
    }
    return {.settings = &settings_, .clock = &clock_, .teamStore = store_.get()};
  }

  // Wraps the named view in an Item that passes the model on under the given property. With
  // "KeepyUppyGameView" and "game" the last line of the source reads: KeepyUppyGameView {
  // anchors.fill: parent; game: root.model }.
  QmlSmokeResult show(const QString& name, const char* view, const char* property, QObject* model,
                      QSize size) {
    QmlSmokeOptions options;
    options.size = size;
    options.properties = {{QStringLiteral("model"), QVariant::fromValue(model)}};
    const QByteArray source = QByteArray(
                                  "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.H2H\n"
                                  "Item {\n  id: root\n  property QtObject model\n"
                                  "  Binding { target: WindowMetrics; property: 'window'; value: "
                                  "Window.window }\n"
                                  "  Component.onCompleted: Motion.reduceMotion = true\n  ") +
                              view + " { anchors.fill: parent; " + property + ": root.model }\n}\n";
    return loadQmlSmokeSource(name, source, options);
  }

  // Members are built in this order and destroyed in reverse, so each one may refer only to those
  // above it: the settings need the directory, and each image cache needs its bundle, the settings
  // and its placeholders.
  VirtualClock clock_;
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  // Left empty on purpose: a bundle rooted here finds no art, which gives the views their no-art
  // case.
  QTemporaryDir emptyBundle_;
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache images_{bundle_, settings_, placeholders_};
  AppBundle missingBundle_{emptyBundle_.path()};
  ReviewPlaceholderAssets noPlaceholders_{missingBundle_, settings_};
  BundleImageCache noImages_{missingBundle_, settings_, noPlaceholders_};
  std::unique_ptr<MyTeamStore> store_;
  std::unique_ptr<GamesViewModel> hub_;
  std::unique_ptr<KeepyUppyGame> game_;
};

TEST_F(GamesViewsTest, HubAndKeepyUppyReadyRunningAndOverAtEachSizeWithAndWithoutArt) {
  enum class Stage { Ready, Running, Over };
  struct Case {
    const char* name;
    Stage stage;
  };
  const Case stages[] = {
      {"keepy_uppy_ready", Stage::Ready},
      {"keepy_uppy_running", Stage::Running},
      {"keepy_uppy_over", Stage::Over},
  };
  for (const QSize size : {QSize(390, 844), QSize(1024, 1366)}) {
    for (const bool art : {true, false}) {
      useArt(art);
      // The suffix keeps the result names apart: 1024 wide without art gives "_wide_no_art", 390
      // with art gives "_phone".
      const QString suffix =
          QString(size.width() > 700 ? "_wide" : "_phone") + (art ? "" : "_no_art");
      SCOPED_TRACE(suffix.toStdString());
      hub_ = std::make_unique<GamesViewModel>(hubEnvironment(), [] {});
      EXPECT_QML_SMOKE_OK(show("games_hub" + suffix, "GamesView", "model", hub_.get(), size));
      EXPECT_TRUE(hub_->cardsVisible());

      for (const Case& c : stages) {
        SCOPED_TRACE(c.name);
        // Stored before the game is built, so the value is in place whenever the game reads it.
        settings_.setValue(keepyUppyBestKey(settings_), c.stage == Stage::Ready ? 0 : 4);
        game_ = std::make_unique<KeepyUppyGame>(environment(), [] {});
        // No screen exists yet to report its playfield, so the size is given by hand, and the game
        // can be brought to its stage before the view loads.
        game_->playfieldDidAppear(size.width() > 700 ? 660 : 350, 420);
        if (c.stage != Stage::Ready) {
          game_->startGame();
          game_->handleBallTap();
          // Twelve wakes of the virtual clock move the ball on without real waiting. The check
          // below confirms that the game has not ended by then.
          for (int i = 0; i < 12; ++i) clock_.advanceToNextWake();
        }
        if (c.stage == Stage::Over) {
          while (game_->isRunning()) clock_.advanceToNextWake();
        }
        EXPECT_EQ(game_->isRunning(), c.stage == Stage::Running);
        EXPECT_QML_SMOKE_OK(show(QString::fromLatin1(c.name) + suffix, "KeepyUppyGameView", "game",
                                 game_.get(), size));
        // Holds for all three stages, even for the Ready game that was never started: show() has
        // already torn the screen down when it returns.
        EXPECT_TRUE(game_->hasEnded()) << "the game ends with its screen";
      }
    }
  }
}

// One screen in a window, tapped as a player taps it.
class ScreenWindow {
public:
  // Unlike show(), this keeps the screen alive after loading so that a test can click it. A load
  // that fails is reported and leaves the window without the screen, so find() then returns null.
  ScreenWindow(const QByteArray& body, QObject* model, bool reduceMotion) {
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine_);
    component.setData(
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.H2H\nItem {\n  id: root\n"
        "  property QtObject model\n  Binding { target: WindowMetrics; property: 'window'; "
        "value: Window.window }\n" +
            body + "\n}\n",
        QUrl(QStringLiteral("inline:/screen.qml")));
    EXPECT_TRUE(waitUntil([&] { return !component.isLoading(); }));
    // The singleton belongs to this engine and is set before the screen is created, so entrance
    // animations see the right value from their start.
    QObject* motion = engine_.singletonInstance<QObject*>(qmlTypeId("Ostrel.Ui", 1, 0, "Motion"));
    if (motion) motion->setProperty("reduceMotion", reduceMotion);
    object_.reset(component.createWithInitialProperties(
        {{QStringLiteral("model"), QVariant::fromValue(model)}}));
    EXPECT_TRUE(object_) << qPrintable(component.errorString());
    auto* item = qobject_cast<QQuickItem*>(object_.get());
    if (!item) return;
    EXPECT_TRUE(showInWindow(window_, *item, QSize(390, 844)));
  }
  // The screen is deleted, and the events it posted are run, while the engine and window still
  // exist.
  ~ScreenWindow() {
    object_.reset();
    processPostedEvents();
  }

  QQuickItem* find(const QString& name) const { return findNamedItem(window_.contentItem(), name); }
  // Waits until the item `name` is shown and has stopped moving (covers rise into place).
  QQuickItem* steady(const QString& name) {
    // The name is looked up again on each try, because the item may not exist until a tap has
    // opened its cover. A hidden item counts as not found.
    QQuickItem* found = waitUntilSteady(window_, [&]() -> QQuickItem* {
      QQuickItem* named = find(name);
      return named && named->isVisible() ? named : nullptr;
    });
    EXPECT_TRUE(found) << name.toStdString();
    return found;
  }
  void tap(QQuickItem* target) {
    // A failed assertion here returns from tap() only; the calling test carries on and fails at
    // its next wait.
    ASSERT_TRUE(target);
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    // A click takes window coordinates, so the item's own centre is mapped through its parents to
    // the scene first.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
  }

private:
  QQmlEngine engine_;
  QQuickWindow window_;
  std::unique_ptr<QObject> object_;
};

constexpr const char* kHub = "GamesView { anchors.fill: parent; model: root.model }";

// The cards are read straight after the window is shown, with no wait for an animation, so any
// entrance still under way would fail the test.
TEST_F(GamesViewsTest, WithReduceMotionTheCardsAreThereAtOnce) {
  hub_ = std::make_unique<GamesViewModel>(hubEnvironment(), [] {});
  ScreenWindow window(kHub, hub_.get(), true);
  for (const char* name : {"gameCard_keepyUppy", "gameCard_h2h"}) {
    QQuickItem* card = window.find(QString::fromLatin1(name));
    ASSERT_TRUE(card) << name;
    EXPECT_DOUBLE_EQ(card->opacity(), 1) << name;
    EXPECT_DOUBLE_EQ(card->property("appearance").toDouble(), 1) << name;
  }
}

TEST_F(GamesViewsTest, TheCardsRiseIntoPlaceOnceAndAGameOpensFromItsCard) {
  hub_ = std::make_unique<GamesViewModel>(hubEnvironment(), [] {});
  ScreenWindow window(kHub, hub_.get(), false);
  QQuickItem* keepy = window.find(QStringLiteral("gameCard_keepyUppy"));
  QQuickItem* h2h = window.find(QStringLiteral("gameCard_h2h"));
  ASSERT_TRUE(keepy && h2h);
  EXPECT_LT(h2h->opacity(), 1) << "the second card comes later";
  // Both entrances must finish before the first tap, and the full opacity reached here is what the
  // check after the return compares with.
  ASSERT_TRUE(waitUntil([&] { return keepy->opacity() == 1 && h2h->opacity() == 1; }));

  window.tap(keepy);
  ASSERT_TRUE(waitForTrueProperty(hub_.get(), "showKeepyUppy"));
  QObject* game = hub_->keepyUppyGame();
  ASSERT_TRUE(game);
  window.tap(window.steady(QStringLiteral("keepyBall")));
  ASSERT_TRUE(waitForTrueProperty(game, "isRunning"));
  window.tap(window.steady(QStringLiteral("keepyBackButton")));
  ASSERT_TRUE(waitUntil([&] { return !hub_->showKeepyUppy(); }));
  // Runs queued events first, so that an entrance restarted by the return would have begun to show
  // in the values below.
  processPostedEvents();
  EXPECT_EQ(keepy->opacity(), 1) << "no second entrance";
  EXPECT_EQ(keepy->property("appearance").toDouble(), 1);

  // The head-to-head card opens the lobby, whose close returns to the hub.
  window.tap(window.steady(QStringLiteral("gameCard_h2h")));
  ASSERT_TRUE(waitForTrueProperty(hub_.get(), "showH2H"));
  ASSERT_TRUE(hub_->lobbyViewModel());
  window.tap(window.steady(QStringLiteral("lobbyCloseButton")));
  ASSERT_TRUE(waitUntil([&] { return !hub_->showH2H(); }));
  // Closing the lobby also drops its model, not only the flag that shows it.
  EXPECT_EQ(hub_->lobbyViewModel(), nullptr);
}

// A card given more height than its content keeps its state row and pill at its foot and is laid
// out once: a spacer that read its column's own height had laid the column out again forever.
TEST(GameModeCardLayout, ACardTallerThanItsContentLaysOutOnceWithItsFooterAtTheBottom) {
  // A height of 420 is forced on the card; 0 makes the binding fall back to the card's implicit
  // height.
  for (const double height : {420.0, 0.0}) {
    SCOPED_TRACE(height);
    QQuickWindow window;  // outlives the card: its nodes leave the renderer first
    QQmlEngine engine;
    const std::unique_ptr<QObject> object = createInlineQml(
        engine,
        "import QtQuick\nimport Ostrel.H2H\nItem {\n  property alias card: card\n"
        "  GameModeCard {\n    id: card\n    width: parent.width\n"
        "    height: root.cardHeight > 0 ? root.cardHeight : implicitHeight\n"
        "    title: 'Head to Head'; subtitle: 'Play a friend'; primaryLabel: 'Play'\n"
        "    chips: [{label: 'Wins', value: '12'}, {label: 'Rank', value: '#3'}]\n  }\n"
        "  id: root\n  property real cardHeight\n}\n",
        QUrl(QStringLiteral("inline:/card.qml")), {{QStringLiteral("cardHeight"), height}});
    auto* item = qobject_cast<QQuickItem*>(object.get());
    ASSERT_TRUE(item);
    ASSERT_TRUE(showInWindow(window, *item, {390, 844}));
    // A layout that never settles shows up here as a failed wait, not as a hung test.
    ASSERT_TRUE(waitUntilLaidOut(&window, std::chrono::seconds(20)));
    auto* card = item->property("card").value<QQuickItem*>();
    QQuickItem* footer = findNamedItem(card, QStringLiteral("gameModeFooter"));
    ASSERT_TRUE(card && footer);
    const double natural = card->implicitHeight();
    EXPECT_GE(natural, 184);
    EXPECT_LT(natural, 420) << "the tall case must be taller than the content";
    // The footer ends 16 above the card's lower edge: at 404 in the tall case, and at the natural
    // height less 16 in the other.
    EXPECT_DOUBLE_EQ(footer->y() + footer->height(), card->height() - 16);
    processPostedEvents();
    EXPECT_TRUE(waitUntilLaidOut(&window, std::chrono::seconds(20)));
    EXPECT_DOUBLE_EQ(card->implicitHeight(), natural) << "the content does not grow with the card";
  }
}

}  // namespace
}  // namespace ostrel::testing
