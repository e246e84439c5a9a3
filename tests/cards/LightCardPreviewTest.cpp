/*
 * Drives QML items in a real window with simulated clicks: a card tile with its preview sheet, and
 * a button. ItemInWindow compiles a snippet of QML, shows the item and offers clicks and lookups,
 * while the tests read the outcome from QML properties. A click first waits until the window is
 * laid out and then processes posted events, so the new state can be checked right after it.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "support/AwaitTask.h"
#include "support/VisualTree.h"
#include "support/WindowWaits.h"

namespace ostrel {
namespace {

constexpr const char* kCard = "item: ({id: \"id1\", cardId: \"1\", name: \"A\", color: \"gold\"})";

// One QML item made from `body` in a phone-sized window, with the kit's transitions off so that a
// sheet opens and closes at once.
class ItemInWindow {
public:
  explicit ItemInWindow(const QByteArray& body) {
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine_);
    component.setData("import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Cards\n" + body,
                      QUrl(QStringLiteral("inline:/item.qml")));
    // Creating from a component that is still loading gives no object, so loading has to finish
    // first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !component.isLoading(); }));
    object_.reset(component.create());
    EXPECT_TRUE(object_) << qPrintable(component.errorString());
    item_ = qobject_cast<QQuickItem*>(object_.get());
    // A constructor cannot use fatal assertions, so a failed build leaves item_ null and the tests
    // check item() before going on.
    if (!item_) return;
    window_.resize(390, 844);
    // This sets the visual parent only; object_ still owns the item.
    item_->setParentItem(window_.contentItem());
    window_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  QQuickItem* item() const { return item_; }
  QQuickWindow& window() { return window_; }
  // Clears item_ together with its owner so that it does not dangle. The preview lookups go
  // through item_ and must not be used afterwards.
  void destroyItem() {
    object_.reset();
    item_ = nullptr;
    testing::processPostedEvents();
  }

  // Takes window coordinates. The items sit at the window's origin, so (100, 145) is the centre of
  // a 200 by 290 tile.
  void click(QPointF scenePoint) {
    ASSERT_TRUE(testing::waitUntilLaidOut(&window_));
    QTest::mouseClick(&window_, Qt::LeftButton, {}, scenePoint.toPoint());
    testing::processPostedEvents();
  }
  // The centre is read once the window is laid out: a sheet that has just opened may not have
  // placed its content yet.
  void clickCentreOf(QQuickItem* target) {
    ASSERT_TRUE(testing::waitUntilLaidOut(&window_));
    click(target->mapToScene(QPointF(target->width() / 2, target->height() / 2)));
  }

  // findChild follows QObject parents, not the visual tree, so it can find the sheet although its
  // content is drawn elsewhere.
  QObject* preview() const { return item_->findChild<QObject*>("fullCardPreview"); }
  // An item inside the open preview sheet.
  QQuickItem* inPreview(const char* name) const {
    // The sheet must exist here, so tests assert previewOpen() first.
    return testing::findNamedItem(preview()->property("contentItem").value<QQuickItem*>(),
                                  QString::fromLatin1(name));
  }
  bool previewOpen() const { return preview() && preview()->property("visible").toBool(); }

private:
  // Searches the visual tree, where a sheet's content lives.

  QQmlEngine engine_;
  // Declared after the engine and so destroyed before it: a QML object must not outlive its
  // engine.
  std::unique_ptr<QObject> object_;
  QQuickItem* item_ = nullptr;
  QQuickWindow window_;
};

QByteArray tile(const char* properties) {
  return QByteArray("LightCardTile { width: 200; height: 290; isInteractive: true; ") + properties +
         "; Component.onCompleted: Motion.reduceMotion = true }";
}

TEST(LightCardPreview, CloseDismissesTheSheetAndTheNextTapOpensItAgain) {
  ItemInWindow tileWindow(tile(kCard));
  ASSERT_TRUE(tileWindow.item());
  // The second round catches a close that leaves showPreview true: the next tap would then change
  // nothing and open no sheet.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    tileWindow.click(QPointF(100, 145));
    ASSERT_TRUE(tileWindow.item()->property("showPreview").toBool());
    ASSERT_TRUE(tileWindow.previewOpen());
    QQuickItem* close = tileWindow.inPreview("fullCardPreviewClose");
    ASSERT_TRUE(close);
    tileWindow.clickCentreOf(close);
    EXPECT_FALSE(tileWindow.previewOpen());
    EXPECT_FALSE(tileWindow.item()->property("showPreview").toBool());
  }
}

TEST(LightCardPreview, ACardThatGoesAwayUnderTheOpenSheetShowsCardUnavailable) {
  ItemInWindow tileWindow(tile(kCard));
  ASSERT_TRUE(tileWindow.item());
  tileWindow.click(QPointF(100, 145));
  ASSERT_TRUE(tileWindow.previewOpen());
  // Looked up while still hidden and kept, since losing the card only makes this same item
  // visible.
  QQuickItem* unavailable = tileWindow.inPreview("fullCardPreviewUnavailable");
  ASSERT_TRUE(unavailable);
  EXPECT_FALSE(unavailable->isVisible());
  // Reaches QML as null, which the tile must take as having no card.
  tileWindow.item()->setProperty("item", QVariant::fromValue(nullptr));
  testing::processPostedEvents();
  EXPECT_TRUE(tileWindow.previewOpen());
  EXPECT_TRUE(unavailable->isVisible());
  EXPECT_EQ(unavailable->property("text").toString(), "Card unavailable");
  EXPECT_TRUE(tileWindow.inPreview("fullCardPreviewClose")->isVisible());
}

TEST(LightCardPreview, ATileRemovedUnderItsOpenSheetTakesTheSheetAlong) {
  ItemInWindow tileWindow(tile(kCard));
  ASSERT_TRUE(tileWindow.item());
  tileWindow.click(QPointF(100, 145));
  ASSERT_TRUE(tileWindow.previewOpen());
  tileWindow.destroyItem();
  // Nothing of the sheet is left over the window (the overlay holds the sheet and its dimming).
  for (QQuickItem* child : tileWindow.window().contentItem()->childItems()) {
    // Hidden items may stay behind; a visible one would still cover the window.
    EXPECT_FALSE(child->isVisible()) << child->metaObject()->className();
  }
}

TEST(ArenaCTAButton, DisabledIsDrawnAtPointFiftyFiveAndIgnoresTaps) {
  ItemInWindow buttonWindow(
      "ArenaCTAButton { width: 200; height: 60; text: \"Play\"; enabled: false }");
  QQuickItem* button = buttonWindow.item();
  ASSERT_TRUE(button);
  // The button's C++ type is not known here, so the signal is named by text and looked up at run
  // time.
  QSignalSpy clicks(button, SIGNAL(clicked()));
  EXPECT_DOUBLE_EQ(button->opacity(), 0.55);
  buttonWindow.click(QPointF(100, 30));
  EXPECT_EQ(clicks.count(), 0);
  button->setEnabled(true);
  EXPECT_DOUBLE_EQ(button->opacity(), 1.0);
  // The same point now counts, which proves that the earlier click did hit the button and was
  // ignored because it was disabled.
  buttonWindow.click(QPointF(100, 30));
  EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
}  // namespace ostrel
