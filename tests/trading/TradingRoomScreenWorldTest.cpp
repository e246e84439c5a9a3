/*
 * Loads the trading QML against view models that talk to the fixture's local servers, so that the
 * bindings, the models and the calls run together. One test draws a single room at a phone and a
 * tablet size; the other keeps one invites screen alive and sends it through a series of rooms,
 * each ended differently. Bob acts through his trading client alone, while Ana's side is driven
 * through her view models and checked there and in the window's item tree. Clock steps alternate
 * with settling, because Ana's screen learns of Bob's actions only as time passes.
 */
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "TradingRoomFixture.h"
#include "support/InlineQml.h"
#include "support/QmlSmoke.h"
#include "support/WindowWaits.h"
#include "trading/invites/TradingInvitesViewModel.h"

namespace ostrel::testing {
namespace {

// The screen over the real room of two traders against the local servers: it binds to every
// name the model offers without a warning.
class TradingRoomScreenWorldTest : public TradingRoomFixture {};

TEST_F(TradingRoomScreenWorldTest, TheScreenDrawsTheRoomOfTwoTraders) {
  const QString roomId = openRoom();
  Screen& ana = screenOf(this->ana(), roomId);
  // `ready` stays false while the model is null, the room is unread or the partner column still
  // has its fallback title "Partner", so the check covers a filled room and not its loading state.
  const QByteArray source =
      "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Trading\n"
      "Item {\n  id: root\n  property QtObject model: null\n"
      "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
      "  Component.onCompleted: Motion.reduceMotion = true\n"
      "  property bool ready: !!(model && model.hasRoom && model.partnerColumnTitle !== "
      "'Partner')\n"
      "  TradingRoomView { anchors.fill: parent; model: root.model }\n}\n";
  for (const QSize size : {QSize(390, 844), QSize(1024, 768)}) {
    SCOPED_TRACE(size.width());
    QmlSmokeOptions options;
    options.size = size;
    options.readyProperty = QStringLiteral("ready");
    options.properties = {{"model", QVariant::fromValue<QObject*>(ana.model.get())}};
    // The name follows the width: 390 is below 700 and gives the phone name, 1024 the tablet one.
    const QmlSmokeResult result = loadQmlSmokeSource(
        size.width() < 700 ? "trade_room_world_phone" : "trade_room_world_tablet", source, options);
    EXPECT_QML_SMOKE_OK(result);
    EXPECT_EQ(ana.model->partnerColumnTitle(), "BobTrades");
  }
}

// The visible items of `from` and below named `name`.
void collectVisible(QQuickItem* from, const QString& name, std::vector<QQuickItem*>& found) {
  // An invisible item ends the descent, so nothing below a hidden page is counted.
  if (!from || !from->isVisible()) return;
  if (from->objectName() == name) found.push_back(from);
  for (QQuickItem* child : from->childItems()) collectVisible(child, name, found);
}

// Friends & Invites in a window, over Ana's screen model: after a room ended in any way, the next
// accepted invite opens its room on the screen.
TEST_F(TradingRoomScreenWorldTest, FriendsAndInvitesOpensTheNextRoomHoweverTheLastOneEnded) {
  // Declared before the model, whose callback holds a reference to it.
  int screenCloses = 0;
  TradingInvitesViewModel::Environment environment;
  environment.settings = &ana().settings;
  environment.clock = &clock_;
  environment.notifications = &ana().center;
  environment.tradingClient = ana().tradingClient.get();
  environment.wishlistDetail.tradingClient = ana().tradingClient.get();
  environment.room = environmentOf(ana());
  TradingInvitesViewModel::Callbacks callbacks;
  callbacks.onClose = [&] { ++screenCloses; };
  TradingInvitesViewModel model(std::move(environment), std::move(callbacks));

  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QObject> view = createInlineQml(
      engine,
      "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Trading\n"
      "Item {\n  id: root\n  property QtObject model\n"
      "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
      "  Component.onCompleted: Motion.reduceMotion = true\n"
      "  NavigationStack { anchors.fill: parent\n"
      "    initialItem: Component { TradingInvitesView { model: root.model } } }\n}\n",
      QUrl(QStringLiteral("inline:/invites.qml")),
      {{QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)}});
  auto* item = qobject_cast<QQuickItem*>(view.get());
  ASSERT_TRUE(item);
  ASSERT_TRUE(showInWindow(window, *item, {390, 844}));
  const auto roomShown = [&] {
    std::vector<QQuickItem*> found;
    collectVisible(window.contentItem(), QStringLiteral("tradeRoomScaffold"), found);
    return !found.empty();
  };
  // Moves the clock a second at a time until `done`.
  const auto passUntil = [&](const std::function<bool()>& done) {
    // `done` is tested before each step, so a condition that already holds moves no time;
    // otherwise at most 30 seconds pass, and the last call judges the final step.
    for (int i = 0; i < 30 && !done(); ++i) {
      pass(1s);
      settle();
    }
    return done();
  };
  // Looked up anew on each call, since a pointer kept from one round would refer to an earlier
  // room; null while the model has no room.
  const auto room = [&] {
    return qobject_cast<TradingRoomViewModel*>(model.property("roomViewModel").value<QObject*>());
  };
  // Ana invites Bob from the field, Bob accepts: the room shows on Ana's screen.
  const auto openNextRoom = [&] {
    model.setInviteUserId(kBob);
    model.sendInviteFromField();
    ASSERT_TRUE(eventually([&] { return model.waitingInviteId().has_value(); }));
    valueOf(
        bob().tradingClient->respondInvite(*model.waitingInviteId(), QStringLiteral("accepted")));
    // Both halves matter: the id is dereferenced by the caller, and `room()` just below.
    ASSERT_TRUE(passUntil([&] { return model.activeRoomId().has_value() && room(); }));
    EXPECT_TRUE(waitUntil(roomShown));
    ASSERT_TRUE(passUntil([&] { return room()->hasRoom(); }));
  };
  model.appear();

  enum class End { partnerLeft, back, completion };
  struct Case {
    const char* name;
    End end;
  };
  const Case cases[] = {
      {"the partner left", End::partnerLeft},
      {"Back", End::back},
      {"a completion", End::completion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openNextRoom();
    // A failed ASSERT inside the lambda returns from the lambda only; without this check the next
    // line could dereference an empty id.
    if (HasFatalFailure()) return;
    const QString roomId = *model.activeRoomId();
    switch (c.end) {
      case End::partnerLeft:
        valueOf(bob().tradingClient->leaveRoom(roomId));
        // The alert must be up before it can be acknowledged, and it appears only once Ana's side
        // has noticed that Bob left.
        ASSERT_TRUE(passUntil([&] { return room()->showUserLeftAlert(); }));
        room()->acknowledgeUserLeft();  // the alert's OK
        break;
      case End::back:
        room()->back();
        break;
      case End::completion:
        // Bob confirms first, so Ana's tap and dialog choice supply the second confirmation, which
        // turns the room "confirmed"; only then does Bob complete.
        valueOf(bob().tradingClient->confirmTrade(roomId, true));
        room()->confirmBarTap();
        room()->confirmDialogChoice();
        ASSERT_TRUE(passUntil([&] { return room()->roomStatusValue() == "confirmed"; }));
        valueOf(bob().tradingClient->completeTrade(roomId, true));
        ASSERT_TRUE(passUntil([&] { return screenCloses > 0; }));
        break;
    }
    // Waits for both the id and the drawn room to go; a leftover of either could satisfy the next
    // round's waits with the old room.
    ASSERT_TRUE(passUntil([&] { return !model.activeRoomId() && !roomShown(); }));
  }
  // Each pass of the loop tests the ending before it, so the last ending needs one more room.
  openNextRoom();
  EXPECT_TRUE(roomShown()) << "the room after a completion";
  model.disappear();
  // The view holds a raw pointer to the model, so it is destroyed while the model, window and
  // engine still exist.
  view.reset();
  processPostedEvents();
}

}  // namespace
}  // namespace ostrel::testing
