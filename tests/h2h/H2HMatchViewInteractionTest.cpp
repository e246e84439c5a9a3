/*
 * Runs the QML match screen in a real window, clicks it by position and checks what the model and
 * its close callback report. The model's time is virtual and moves only when a test or the driver
 * advances it, while the screen's own animations, where switched on, need real waiting. Showing
 * the screen starts playback, so these tests never do so themselves. A model is declared before
 * the window that shows it, so the window goes first and its bindings never outlive the model.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <memory>

#include "H2HMatchViewFixture.h"
#include "messages/games.pb.h"
#include "platform/Random.h"
#include "support/AwaitTask.h"
#include "support/InlineQml.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// The match screen in a window over its model on a virtual clock, tapped as a player would.
class MatchWindow {
public:
  // `animated`: the screen's own animations run, on Qt's animation clock, as in the app.
  MatchWindow(H2HMatchViewModel* model, QSize size, bool animated = false) {
    // The Binding hands the window to WindowMetrics, which is shared by the whole engine; each
    // MatchWindow has an engine of its own, so one size does not leak into the next.
    object_ = createInlineQml(
        engine_,
        QByteArray("import QtQuick\nimport Ostrel.Ui\nimport Ostrel.H2H\n"
                   "Item {\n  id: root\n  property QtObject model\n"
                   "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
                   "  H2HMatchView { anchors.fill: parent; model: root.model; animated: ") +
            (animated ? "true" : "false") + " }\n}\n",
        QUrl(QStringLiteral("inline:/match.qml")),
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}});
    auto* item = qobject_cast<QQuickItem*>(object_.get());
    if (!item) return;
    // EXPECT, because googletest's ASSERT macros return from the function and cannot be used in a
    // constructor. After a failure here the lookups find nothing and the test stops at its own
    // checks.
    EXPECT_TRUE(showInWindow(window_, *item, size));
  }
  ~MatchWindow() {
    // The screen goes while its engine and window still exist; the posted events then let deferred
    // deletions finish before those two are destroyed.
    object_.reset();
    processPostedEvents();
  }

  QQuickItem* find(const char* name) const { return find(window_.contentItem(), name); }
  // Whether the screen holds an object of that name at all, shown or not.
  bool holds(const char* name) const { return holds(window_.contentItem(), name); }
  QRectF sceneRect(QQuickItem* item) const {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  }
  QRectF windowRect() const { return QRectF(0, 0, window_.width(), window_.height()); }
  void tap(QQuickItem* target) {
    // A failed ASSERT leaves only this method, not the calling test, so a missing target shows up
    // as a failure here and the test runs on without the click.
    ASSERT_TRUE(target);
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    const QPointF centre = sceneRect(target).center();
    // The click goes to the window at the target's centre, not to the item itself, so anything
    // lying on top that accepts clicks would take it.
    QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
    processPostedEvents();
  }
  bool laidOut() { return waitUntilLaidOut(&window_); }

private:
  // Walks hidden branches too, unlike find, so false means the object does not exist rather than
  // that it is not shown.
  static bool holds(QQuickItem* from, const char* name) {
    if (from->objectName() == QLatin1String(name)) return true;
    const QList<QQuickItem*> children = from->childItems();
    return std::any_of(children.begin(), children.end(),
                       [name](QQuickItem* child) { return holds(child, name); });
  }
  static QQuickItem* find(QQuickItem* from, const char* name) {
    // isVisible also reflects the ancestors, so a hidden branch is skipped whole. Opacity does not
    // count: a fully transparent item is still found.
    if (!from || !from->isVisible()) return nullptr;
    if (from->objectName() == QLatin1String(name)) return from;
    for (QQuickItem* child : from->childItems()) {
      if (QQuickItem* found = find(child, name)) return found;
    }
    return nullptr;
  }

  QQmlEngine engine_;
  std::unique_ptr<QObject> object_;
  QQuickWindow window_;
};

class H2HMatchViewInteractionTest : public ::testing::Test {
protected:
  // The callback and the environment point into this fixture, so the model must not outlive the
  // test body.
  std::unique_ptr<H2HMatchViewModel> makeModel(int extraGoals = 0) {
    H2HMatchViewModel::Callbacks callbacks;
    callbacks.onClose = [this] { ++closes_; };
    return std::make_unique<H2HMatchViewModel>(
        fixtureMatch(extraGoals), H2HMatchViewModel::Environment{&clock_}, std::move(callbacks));
  }

  VirtualClock clock_;
  int closes_ = 0;
};

TEST_F(H2HMatchViewInteractionTest, AFullTimeCardWithManyGoalsScrollsSoDoneStaysOnScreen) {
  // The clock and closes_ carry over from one size to the next while the model is new each time,
  // which is why the close count is compared with its value before the tap.
  for (const QSize size : {QSize(390, 844), QSize(390, 640), QSize(1024, 1366)}) {
    SCOPED_TRACE(size.height());
    std::unique_ptr<H2HMatchViewModel> model = makeModel(40);
    MatchWindow window(model.get(), size);
    ASSERT_TRUE(model->isTimerRunning());  // coming on screen started the replay
    MatchClockDriver driver(clock_, *model, QStringLiteral("fullTime"));
    ASSERT_TRUE(driver.run());
    ASSERT_TRUE(window.laidOut());
    QQuickItem* card = window.find("fullTimeCard");
    QQuickItem* done = window.find("doneButton");
    QQuickItem* goals = window.find("goalList");
    ASSERT_TRUE(card && done && goals);
    EXPECT_TRUE(window.windowRect().contains(window.sceneRect(card)));
    EXPECT_TRUE(window.windowRect().contains(window.sceneRect(done)));
    if (size.height() < 1000) {
      // Content taller than the list proves that it has to scroll on the two phone sizes; the 1366
      // high window may have room for all of it.
      EXPECT_GT(goals->property("contentHeight").toDouble(), goals->height());
    }
    const int before = closes_;
    window.tap(done);
    EXPECT_EQ(closes_, before + 1);
    EXPECT_FALSE(model->isTimerRunning());
  }
}

TEST_F(H2HMatchViewInteractionTest,
       WithItsAnimationsTheFullTimeCardComesUpAndThePanelSaysFullTime) {
  std::unique_ptr<H2HMatchViewModel> model = makeModel();
  MatchWindow window(model.get(), {390, 844}, true);
  MatchClockDriver driver(clock_, *model, QStringLiteral("fullTime"));
  ASSERT_TRUE(driver.run());
  // The card's springs run on Qt's own animation clock: wait (with a guard) until it is up.
  const bool up = testing::waitUntil([&] {
    QQuickItem* overlay = window.find("fullTimeOverlay");
    return overlay && overlay->opacity() > 0.99 && overlay->scale() > 0.99;
  });
  ASSERT_TRUE(up);
  QQuickItem* title = window.find("idleTitle");
  QQuickItem* hint = window.find("idleHint");
  ASSERT_TRUE(title && hint);
  EXPECT_EQ(title->property("text").toString(), QStringLiteral("Full time"));
  EXPECT_EQ(hint->property("text").toString(), QStringLiteral("The match has ended."));
  window.tap(window.find("doneButton"));
  EXPECT_EQ(closes_, 1);
}

TEST_F(H2HMatchViewInteractionTest, HeaderButtonsPauseAndCloseAndTheGoalFlashLetsTapsThrough) {
  std::unique_ptr<H2HMatchViewModel> model = makeModel();
  MatchWindow window(model.get(), {390, 844});
  window.tap(window.find("playPauseButton"));
  EXPECT_FALSE(model->isPlaying());
  window.tap(window.find("playPauseButton"));
  EXPECT_TRUE(model->isPlaying());

  MatchClockDriver driver(clock_, *model, QStringLiteral("keyMoment"));
  ASSERT_TRUE(driver.run());
  // The driver stops on the very tick that fired the goal, so the pulse is still on and the flash
  // lies over the screen when the close button is tapped.
  ASSERT_TRUE(model->pulseGoal());
  ASSERT_TRUE(window.laidOut());
  ASSERT_TRUE(window.find("goalFlash"));
  EXPECT_EQ(window.find("statusLabel")->property("text").toString(), QStringLiteral("LIVE MATCH"));
  window.tap(window.find("closeButton"));
  EXPECT_EQ(closes_, 1);
  EXPECT_FALSE(model->isTimerRunning());
}

TEST_F(H2HMatchViewInteractionTest, AMatchOfHalfAMillionGoalsOpensWithItsFirstThousandAndLeaves) {
  games::H2HMatchResult reply;
  reply.set_home_team_name("Home");
  reply.set_away_team_name("Away");
  reply.set_final_home_score(500000);
  // Built as a server reply rather than as a SimulatedMatch, because the limit under test is
  // applied while the reply is converted.
  for (int goal = 0; goal < 500000; ++goal) {
    games::H2HMatchEvent* event = reply.add_events();
    event->set_minute(goal % 90);
    event->set_kind("goal");
    event->set_is_home_team(true);
    event->set_player_name("Ada Hale");
    event->set_home_score(goal + 1);
  }
  SimulatedMatch match = SimulatedMatch::initFromProto(reply, systemRandom());
  EXPECT_EQ(match.events.size(), 1000u) << "the screen shows no more";
  H2HMatchViewModel::Callbacks callbacks;
  callbacks.onClose = [this] { ++closes_; };
  H2HMatchViewModel model(std::move(match), H2HMatchViewModel::Environment{&clock_},
                          std::move(callbacks));
  EXPECT_EQ(model.allEvents().size(), 1000u);
  EXPECT_LE(model.goalLines().size(), 1000);
  EXPECT_LE(model.majorEvents().size(), 1000);
  {
    // The inner scope destroys the window before the last checks, so they also show that taking
    // the screen down does not call onClose a second time.
    MatchWindow window(&model, {390, 844});
    ASSERT_TRUE(window.laidOut());
    EXPECT_TRUE(window.holds("fullTimeOverlay"));
    // find would return null for a card that exists but is hidden; only holds can tell that it was
    // not created.
    EXPECT_FALSE(window.holds("fullTimeCard")) << "the full-time card is made when shown";
    EXPECT_FALSE(window.holds("goalList"));
    window.tap(window.find("closeButton"));
  }
  EXPECT_EQ(closes_, 1);
  EXPECT_FALSE(model.isTimerRunning());
}

}  // namespace
}  // namespace ostrel::testing
