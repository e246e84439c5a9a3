/*
 * Draws the trade room's emoji picker, reactions and completion overlay from small QML sources,
 * and taps the picker in a window. For the drawings, a fixture wraps each body in a common root
 * and hands it a stepper; animated bodies use it to move the virtual clock once their components
 * exist, so a picture shows a chosen moment. The window test gives the view model callbacks that
 * record, sends mouse clicks and compares the record with the settings. The .moc include at the
 * end brings in the meta-object code of the Q_OBJECT class declared here.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>

#include "platform/Clock.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/QmlSmoke.h"
#include "support/WindowWaits.h"
#include "trading/common/TradingHelpers.h"
#include "trading/room/TradeRoomEmojiPickerRules.h"
#include "trading/room/TradeRoomEmojiPickerViewModel.h"

namespace ostrel::testing {

// Moves the test's virtual clock from QML, once the components under test exist.
class ClockStepper : public QObject {
  Q_OBJECT

public:
  explicit ClockStepper(VirtualClock& clock) : clock_(clock) {}
  // Invokable, so a QML body can move time between two of its own changes, as the reactions test
  // does.
  Q_INVOKABLE void advance(int milliseconds) {
    clock_.advance(std::chrono::milliseconds(milliseconds));
  }

private:
  VirtualClock& clock_;
};

namespace {

// The suffix ends a scene's name and keeps the sizes apart, as in trade_room_reactions_phone and
// trade_room_reactions_pad.
struct EffectsScreen {
  const char* suffix;
  QSize size;
};
const EffectsScreen kEffectsScreens[] = {{"phone", {390, 844}}, {"pad", {1024, 768}}};

// The trade room's sheets and overlays of reactions and completion, drawn with fixture data at
// the phone and the tablet size, at chosen moments of the virtual clock.
class TradeRoomEffectsSmokeTest : public ::testing::Test {
protected:
  // Puts `body` inside a root that supplies the imports, the background, `model` and `stepper`,
  // then loads it at `size`. Bodies reach both properties through the id `root`; `model` stays
  // null when none is passed.
  QmlSmokeResult draw(const QString& name, const QByteArray& body, QSize size,
                      QObject* model = nullptr) {
    const QByteArray source =
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Cards\nimport Ostrel.Trading\n"
        "Rectangle {\n  id: root\n  color: '#0b1020'\n  property QtObject model: null\n"
        "  property QtObject stepper: null\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n" +
        body + "\n}\n";
    QmlSmokeOptions options;
    options.size = size;
    // Wrapped as a QObject*, the type that the root declares for `stepper`.
    options.properties = {{"stepper", QVariant::fromValue<QObject*>(&stepper_)}};
    if (model) options.properties.insert("model", QVariant::fromValue(model));
    return loadQmlSmokeSource(name, source, options);
  }

  // clock_ must be declared before scopedClock_ and stepper_, which are built from it; members are
  // destroyed in reverse, so it also outlives them.
  VirtualClock clock_;
  ScopedClock scopedClock_{clock_};
  ClockStepper stepper_{clock_};
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
};

TEST_F(TradeRoomEffectsSmokeTest, EmojiPickerOpenFirstUseAndWithRecentEmoji) {
  QStringList many;
  for (const QString& flag : tradeRoomFlagEmojis()) many.append(flag);
  // '|' separates the stored emoji. The "recent" value has two bars in a row, so the picker also
  // meets an empty entry, and "many_recent" holds the whole list of flags.
  const struct {
    const char* name;
    QString stored;
  } cases[] = {
      {"first_use", ""},
      {"recent", QString::fromUtf8("\xF0\x9F\x94\xA5|\xF0\x9F\x98\x82||\xF0\x9F\x91\x80")},
      {"many_recent", many.join("|")},
  };
  for (const EffectsScreen& screen : kEffectsScreens) {
    for (const auto& c : cases) {
      // Written before the view model is made, so each scene starts from its own list. The empty
      // text matters too: on the pad, "first_use" follows the phone's "many_recent" and has to
      // replace it.
      settings_.setValue(signedInUserKey(settings_, kTradingRecentEmojisPrefix), c.stored);
      TradeRoomEmojiPickerViewModel picker(
          settings_, [](const QString&) {}, [] {});
      EXPECT_QML_SMOKE_OK(
          draw(QStringLiteral("trade_room_emoji_picker_%1_%2").arg(c.name, screen.suffix),
               "  Sheet {\n    visible: true\n    detents: ['medium', 'large']\n"
               "    NavigationStack {\n      anchors.fill: parent\n"
               "      initialItem: Component { TradeRoomEmojiPicker { model: root.model } }\n"
               "    }\n  }\n",
               screen.size, &picker));
      // Events that the scene left posted run here, while `picker` still exists; it is destroyed
      // at the end of this pass.
      processPostedEvents();
    }
  }
}

TEST_F(TradeRoomEffectsSmokeTest, ReactionsInFlightFromBothSides) {
  // The clock steps give the bubbles their ages: events 1 and 2 have been up for 1400 + 500 + 100
  // = 2000 ms, 3 and 4 for 600 ms, and 5 for 100 ms. Each step assigns a new array made by concat,
  // so the property itself changes.
  for (const EffectsScreen& screen : kEffectsScreens) {
    // Two early bubbles far up their path, then a partner one and two own ones just sent; one
    // with a long, two-line text shows on one line.
    EXPECT_QML_SMOKE_OK(draw(
        QStringLiteral("trade_room_reactions_%1").arg(screen.suffix),
        "  Rectangle { x: 16; y: parent.height * 0.2; width: parent.width / 2 - 24;\n"
        "    height: parent.height * 0.6; radius: 18; color: Qt.rgba(1, 1, 1, 0.06) }\n"
        "  Rectangle { x: parent.width / 2 + 8; y: parent.height * 0.2;\n"
        "    width: parent.width / 2 - 24; height: parent.height * 0.6; radius: 18;\n"
        "    color: Qt.rgba(1, 1, 1, 0.06) }\n"
        "  TradeRoomReactionsOverlay {\n    id: overlay\n    anchors.fill: parent\n"
        "    backdrop: root\n"
        "    youAnchor: Qt.point(root.width * 0.25, root.height * 0.2 - 30)\n"
        "    partnerAnchor: Qt.point(root.width * 0.75, root.height * 0.2 - 30)\n"
        "  }\n"
        "  Item { Component.onCompleted: {\n"
        "    overlay.events = [{id: 1, side: 'you', emoji: '\xF0\x9F\x94\xA5', timestampMs: 1},\n"
        "                      {id: 2, side: 'partner', emoji: '\xF0\x9F\xA4\x9D', timestampMs: "
        "1}];\n"
        "    root.stepper.advance(1400);\n"
        "    overlay.events = overlay.events.concat([\n"
        "      {id: 3, side: 'partner', emoji: '\xF0\x9F\x98\x82', timestampMs: 1},\n"
        "      {id: 4, side: 'you', emoji: 'GG\\nwell played, a very long reaction', timestampMs: "
        "1}]);\n"
        "    root.stepper.advance(500);\n"
        "    overlay.events = overlay.events.concat([\n"
        "      {id: 5, side: 'you', emoji: '\xF0\x9F\x92\xAF', timestampMs: 1}]);\n"
        "    root.stepper.advance(100);\n"
        "  } }\n",
        screen.size));
  }
}

TEST_F(TradeRoomEffectsSmokeTest, CompletionMomentsOnTheVirtualClock) {
  // The name repeats the step in seconds: "1_30s" is drawn after 1300 ms.
  const struct {
    const char* name;
    int at;
  } moments[] = {
      {"0_10s", 100}, {"0_50s", 500}, {"1_00s", 1000}, {"1_30s", 1300}, {"2_40s", 2400},
  };
  // Some entries have no details: packInfo gives null for mystery_pack, and playerName gives an
  // empty text for card 205. Card 102 has a name too long to fit.
  const QByteArray overlay =
      "  TradeCompletionOverlay {\n    anchors.fill: parent\n"
      "    leftEntries: [{kind: 'card', id: '101', count: 1}, {kind: 'card', id: '102', count: "
      "2},\n"
      "                  {kind: 'pack', id: 'gold_pack', count: 3}]\n"
      "    rightEntries: [{kind: 'pack', id: 'mystery_pack', count: 1},\n"
      "                   {kind: 'card', id: '205', count: 1}]\n"
      "    leftCoins: 1250\n    rightCoins: 40000\n"
      "    packInfo: id => id === 'gold_pack' ? {id: id, name: 'Gold Pack', imageUrl: ''} : null\n"
      "    playerName: id => id === '101' ? 'Alex River' : (id === '102' ? "
      "'A very long player name that is cut' : '')\n"
      "  }\n";
  for (const EffectsScreen& screen : kEffectsScreens) {
    for (const auto& moment : moments) {
      // The step is made from a completion handler, when the scene's objects exist. The clock is
      // not set back between scenes, so the step counts from the scene's own start and not from
      // zero.
      EXPECT_QML_SMOKE_OK(
          draw(QStringLiteral("trade_room_completion_%1_%2").arg(moment.name, screen.suffix),
               overlay + "  Item { Component.onCompleted: root.stepper.advance(" +
                   QByteArray::number(moment.at) + ") }\n",
               screen.size));
    }
    // Nothing offered on either side still plays the whole timeline.
    EXPECT_QML_SMOKE_OK(draw(QStringLiteral("trade_room_completion_empty_%1").arg(screen.suffix),
                             "  TradeCompletionOverlay { anchors.fill: parent }\n"
                             "  Item { Component.onCompleted: root.stepper.advance(2400) }\n",
                             screen.size));
  }
}

// The emoji page in a window, tapped as a player taps it.
class TradeRoomEmojiPickerWindowTest : public ::testing::Test {
protected:
  // The page goes first, while the view model, engine and window still exist, and the events it
  // leaves behind run before those members are destroyed.
  ~TradeRoomEmojiPickerWindowTest() override {
    object_.reset();
    processPostedEvents();
  }

  // Builds the page and shows it at the phone size. A failed ASSERT returns from this function
  // alone, so the caller has to check HasFatalFailure() before it goes on.
  void show() {
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine_);
    component.setData(
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Trading\n"
        "NavigationStack {\n  id: stack\n  property QtObject model\n"
        "  initialItem: Component { TradeRoomEmojiPicker { model: stack.model } }\n"
        "}\n",
        QUrl(QStringLiteral("inline:/picker.qml")));
    // The component may still be loading after setData, and a component that is not ready creates
    // no object.
    ASSERT_TRUE(waitUntil([&] { return !component.isLoading(); }));
    ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
    // Passing the model with the creation keeps the page's bindings from first running against a
    // null model.
    object_.reset(component.createWithInitialProperties(
        {{"model", QVariant::fromValue(static_cast<QObject*>(&picker_))}}));
    ASSERT_TRUE(object_) << qPrintable(component.errorString());
    auto* item = qobject_cast<QQuickItem*>(object_.get());
    ASSERT_TRUE(item);
    ASSERT_TRUE(showInWindow(window_, *item, QSize(390, 844)));
  }

  // Collects the visible items of that name, a parent before its children. An item under a hidden
  // parent reports itself as not visible, so hidden parts of the page add nothing.
  QList<QQuickItem*> findAll(const QString& name, QQuickItem* from = nullptr) const {
    if (!from) from = window_.contentItem();
    QList<QQuickItem*> found;
    if (from->objectName() == name && from->isVisible()) found.append(from);
    for (QQuickItem* child : from->childItems()) found += findAll(name, child);
    return found;
  }

  void tap(const QString& name) {
    ASSERT_TRUE(waitUntil([&] { return !findAll(name).isEmpty(); }));
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    // Looked up again after the layout wait, so the click uses the settled position. Where several
    // items match, the first in tree order is tapped.
    QQuickItem* target = findAll(name).front();
    // The click takes window coordinates, so the centre is mapped from the item's own coordinates
    // to the scene's.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
  }

  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  // picked_ and dismissals_ come before picker_, whose callbacks write to them, and so they
  // outlive it.
  QStringList picked_;
  int dismissals_ = 0;
  TradeRoomEmojiPickerViewModel picker_{settings_,
                                        [this](const QString& emoji) { picked_.append(emoji); },
                                        [this] { ++dismissals_; }};
  QQmlEngine engine_;
  QQuickWindow window_;
  // Declared after engine_, which must outlive the objects created through it.
  std::unique_ptr<QObject> object_;
};

TEST_F(TradeRoomEmojiPickerWindowTest, ATapSendsTheEmojiAndPutsItFirstAmongTheRecent) {
  const QString fire = QString::fromUtf8("\xF0\x9F\x94\xA5");
  const QString joy = QString::fromUtf8("\xF0\x9F\x98\x82");
  // With another emoji stored as the recent one, the one to be tapped starts with a single button.
  settings_.setValue(signedInUserKey(settings_, kTradingRecentEmojisPrefix), joy);
  show();
  if (HasFatalFailure()) return;
  EXPECT_EQ(findAll("emojiButton_" + fire).size(), 1) << "only under Reactions";
  tap("emojiButton_" + fire);
  // Sending an emoji also asks to close. The callback here just counts, so the page stays up and
  // its Recent part can be checked next.
  ASSERT_TRUE(waitUntil([&] { return dismissals_ == 1; }));
  EXPECT_EQ(picked_, QStringList{fire});
  EXPECT_EQ(settings_.stringValue(signedInUserKey(settings_, kTradingRecentEmojisPrefix)),
            fire + "|" + joy);
  ASSERT_TRUE(waitUntil([&] { return findAll("emojiButton_" + fire).size() == 2; }))
      << "the open page shows it under Recent too";

  // Closing adds a second dismissal, while the picked emoji and the stored text must stay as the
  // first tap left them.
  tap("emojiPickerCloseButton");
  ASSERT_TRUE(waitUntil([&] { return dismissals_ == 2; }));
  EXPECT_EQ(picked_, QStringList{fire}) << "Close sends nothing";
  EXPECT_EQ(settings_.stringValue(signedInUserKey(settings_, kTradingRecentEmojisPrefix)),
            fire + "|" + joy);
}

}  // namespace
}  // namespace ostrel::testing

#include "TradeRoomEffectsSmokeTest.moc"
