/*
 * Plays one whole player pick through the real screen: wait for the reveal, change the choice,
 * confirm it and continue. Mouse clicks go to items found by object name, and the results are read
 * from the view model's properties and its completion callback. Time stands still until the test
 * advances the fixture's clock, and the server's answer is set up before the model is built.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "net/GameClientFixture.h"
#include "packs/results/PlayerPickViewModel.h"
#include "support/AwaitTask.h"
#include "support/InlineQml.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// The pick screen in a phone-sized window, tapped as a player taps it.
class PickWindow {
public:
  explicit PickWindow(PlayerPickViewModel* model) {
    object_ = createInlineQml(
        engine_,
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Packs\n"
        "Item {\n  id: root\n  property QtObject model\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n"
        "  PlayerPickView { anchors.fill: parent; model: root.model }\n}\n",
        QUrl(QStringLiteral("inline:/pick.qml")),
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}});
    auto* item = qobject_cast<QQuickItem*>(object_.get());
    if (!item) return;
    // A constructor cannot use the ASSERT macros, so a failure is recorded and the test goes on.
    // If the QML did not load, the window stays empty and the first tap reports the missing item.
    EXPECT_TRUE(showInWindow(window_, *item, QSize(390, 844)));
  }
  // By member order the window would go first. Resetting the root item here destroys it while
  // window and engine still exist, and the event pass then handles what its destruction has
  // posted.
  ~PickWindow() {
    object_.reset();
    processPostedEvents();
  }

  QQuickItem* find(const QString& name) const { return find(window_.contentItem(), name); }
  // The layout has to be settled before the centre is computed, or the click could land beside the
  // item. A failed ASSERT leaves only this method, not the test that called it.
  void tap(const QString& name) {
    QQuickItem* target = find(name);
    ASSERT_TRUE(target) << qPrintable(name);
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
    processPostedEvents();
  }

private:
  // Searches depth first and skips hidden items with all their children, so a null result can mean
  // either absent or hidden. The tests use this to check that a button is not offered.
  static QQuickItem* find(QQuickItem* from, const QString& name) {
    if (!from || !from->isVisible()) return nullptr;
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems()) {
      if (QQuickItem* found = find(child, name)) return found;
    }
    return nullptr;
  }

  QQmlEngine engine_;
  std::unique_ptr<QObject> object_;
  QQuickWindow window_;
};

class PlayerPickViewInteractionTest : public GameClientFixture {
protected:
  PlayerPickViewInteractionTest() { signIn(); }
};

TEST_F(PlayerPickViewInteractionTest, ThePlayerWaitsForTheCardsPicksOneAndContinuesWithIt) {
  game::ConfirmPlayerPickResponse accepted;
  accepted.set_ok(true);
  replyTo("ConfirmPlayerPick", accepted);
  std::vector<PackCardDisplay> cards;
  for (const char* id : {"c0", "c1", "c2"}) {
    PackCardDisplay card;
    card.id = QString::fromLatin1(id);
    card.rating = 80;
    cards.push_back(card);
  }
  PlayerPickViewModel::Environment environment;
  environment.gameClient = &service();
  environment.clock = &clock_;
  environment.settings = &settings_;
  environment.reduceEffects = [] { return false; };
  environment.loadCardImage = [](QString) -> QCoro::Task<QByteArray> { co_return QByteArray(); };
  // The list tells apart no call, a call without a card and a call with one. It is declared before
  // the model, so it outlives the callback that refers to it.
  std::vector<std::optional<PackCardDisplay>> completions;
  PlayerPickViewModel::Callbacks callbacks;
  callbacks.onComplete = [&](std::optional<PackCardDisplay> card) { completions.push_back(card); };
  PlayerPickViewModel model(QStringLiteral("Pick"), QStringLiteral("s-1"), std::move(cards),
                            std::move(environment), std::move(callbacks));
  PickWindow window(&model);
  ASSERT_EQ(clock_.sleeperCount(), 1) << "the screen started its reveal when it appeared";

  window.tap(QStringLiteral("pickCard1"));
  EXPECT_EQ(model.property("selectedIndex").toInt(), -1) << "face down: no choice yet";
  // Wakes one sleeper after another until none is left, which plays the whole reveal without real
  // waiting.
  while (clock_.advanceToNextWake()) {
  }
  ASSERT_TRUE(waitForTrueProperty(&model, "isChoosing"));
  EXPECT_FALSE(window.find(QStringLiteral("pickContinueButton")));

  window.tap(QStringLiteral("pickCard1"));
  EXPECT_EQ(model.property("selectedIndex").toInt(), 1);
  // A second tap on the chosen card takes the choice back.
  window.tap(QStringLiteral("pickCard1"));
  EXPECT_EQ(model.property("selectedIndex").toInt(), -1);
  window.tap(QStringLiteral("pickCard2"));
  EXPECT_EQ(model.property("selectedIndex").toInt(), 2);

  window.tap(QStringLiteral("pickChooseButton"));
  ASSERT_TRUE(waitForTrueProperty(&model, "isConfirmed"));
  // The button may appear later than the property changes, so it is awaited rather than looked up
  // once.
  ASSERT_TRUE(waitUntil([&] { return window.find(QStringLiteral("pickContinueButton")); }));
  EXPECT_FALSE(window.find(QStringLiteral("pickChooseButton")));
  window.tap(QStringLiteral("pickContinueButton"));
  ASSERT_EQ(completions.size(), 1u);
  ASSERT_TRUE(completions[0].has_value());
  EXPECT_EQ(completions[0]->id, "c2");
}

}  // namespace
}  // namespace ostrel::testing
