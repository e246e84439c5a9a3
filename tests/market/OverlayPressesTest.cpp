#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>
#include <vector>

#include "support/AwaitTask.h"
#include "support/InlineQml.h"
#include "support/WindowWaits.h"

namespace ostrel {
namespace {

// Every cover, sheet, dialog and overlay over a screen whose whole area is an active control (a
// MouseArea and a TapHandler, the two kinds the screens use): no press on the overlay, its dimmed
// area included, may reach that screen.
struct Case {
  const char* name;
  const char* overlay;  // QML of the overlay
  bool inScreen;        // laid inside the screen (an Item overlay) rather than presented above it
  std::vector<QPoint> points;  // the dim area and the panel; every control is found and tapped
};

constexpr const char* kCard = R"(({id: "id1", cardId: "1", name: "A", color: "gold"}))";

QByteArray scene(const Case& c) {
  QByteArray source = R"(
    import QtQuick
    import Ostrel.Ui
    import Ostrel.Cards
    import Ostrel.Market
    Item {
      id: scene
      property int pressesBeneath: 0
      property bool screenOpen: false
      readonly property QtObject overlay: inside.item || above.item
      Component.onCompleted: Motion.reduceMotion = true
      Component { id: overlayComponent; )" +
                      QByteArray(c.overlay) + R"( }
      FullScreenCover {
        id: screen
        visible: true
        onOpened: scene.screenOpen = true
        MouseArea { anchors.fill: parent; onPressed: scene.pressesBeneath += 1 }
        Item {
          anchors.fill: parent
          TapHandler { onPressedChanged: if (pressed) scene.pressesBeneath += 1 }
        }
        Loader { id: inside; anchors.fill: parent; active: scene.screenOpen && )" +
                      (c.inScreen ? "true" : "false") + R"(; sourceComponent: overlayComponent }
      }
      Loader { id: above; active: scene.screenOpen && )" +
                      (c.inScreen ? "false" : "true") + R"(; sourceComponent: overlayComponent }
    })";
  return source;
}

bool isControl(QQuickItem* item) {
  if (item->inherits("QQuickMouseArea") || item->inherits("QQuickAbstractButton")) return true;
  for (QObject* child : item->children()) {
    if (child->inherits("QQuickTapHandler")) return true;
  }
  return false;
}

void collectControls(QQuickItem* item, QQuickWindow& window, std::vector<QPoint>& points) {
  if (!item->isVisible() || !item->isEnabled()) return;
  if (isControl(item) && item->width() > 0 && item->height() > 0) {
    const QPoint centre =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    if (QRect(QPoint(0, 0), window.size()).contains(centre)) points.push_back(centre);
  }
  for (QQuickItem* child : item->childItems()) collectControls(child, window, points);
}

// The overlay's own items: a pop-up's item, or the overlay item itself.
QQuickItem* overlayItem(QObject* overlay) {
  if (auto* item = qobject_cast<QQuickItem*>(overlay)) {
    // A tile presents its preview sheet: the sheet is what is tapped.
    if (item->property("showPreview").isValid()) {
      return overlayItem(item->findChild<QObject*>(QStringLiteral("fullCardPreview")));
    }
    return item;
  }
  auto* content = overlay->property("contentItem").value<QQuickItem*>();
  return content ? content->parentItem() : nullptr;
}

// One scene at a time in a window and engine that the scenes share.
class OnePress {
public:
  OnePress(QQmlEngine& engine, QQuickWindow& window, const Case& c) : window_(window) {
    object_ = testing::createInlineQml(engine, scene(c), QUrl(QStringLiteral("inline:/scene.qml")));
    root_ = qobject_cast<QQuickItem*>(object_.get());
    if (!root_) return;
    root_->setParentItem(window_.contentItem());
    root_->setSize(window_.size());
    EXPECT_TRUE(testing::waitUntil([&] { return overlay() && overlayShown(); }));
    EXPECT_TRUE(testing::waitUntilLaidOut(&window_));
  }
  ~OnePress() {
    object_.reset();
    testing::processPostedEvents();
  }

  QObject* overlay() const {
    return root_ ? root_->property("overlay").value<QObject*>() : nullptr;
  }
  bool overlayShown() const {
    QQuickItem* item = overlay() ? overlayItem(overlay()) : nullptr;
    return item && item->isVisible();
  }
  std::vector<QPoint> controls() {
    std::vector<QPoint> points;
    if (QQuickItem* item = overlay() ? overlayItem(overlay()) : nullptr) {
      collectControls(item, window_, points);
    }
    return points;
  }
  int pressesBeneath(QPoint at) {
    QTest::mouseClick(&window_, Qt::LeftButton, {}, at);
    testing::processPostedEvents();
    return root_->property("pressesBeneath").toInt();
  }

private:
  QQuickWindow& window_;
  std::unique_ptr<QObject> object_;
  QQuickItem* root_ = nullptr;
};

TEST(OverlayPresses, NoPressOnAnOverlayReachesTheScreenBeneath) {
  const QByteArray tile = QByteArray(
                              "LightCardTile { width: 390; height: 844; isInteractive: true; "
                              "showPreview: true; item: ") +
                          kCard + " }";
  const QByteArray purchase =
      QByteArray(
          "MarketPurchasedOverlay { anchors.fill: parent; texts: ({done: \"Done\"}); "
          "purchase: ({listingID: \"l1\", title: \"A\", priceText: \"100\", item: ") +
      kCard + " }) }";
  const Case cases[] = {
      {"sheet with a tap control",
       "Sheet { visible: true; detents: [\"medium\"]; Rectangle { width: 100; height: 60;"
       " TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds } } }",
       false,
       {{195, 100}, {300, 700}}},
      {"full-screen cover", "FullScreenCover { visible: true }", false, {{195, 400}}},
      {"alert",
       "AlertDialog { visible: true; title: \"T\"; actions: [{text: \"A\"}, {text: \"B\"}] }",
       false,
       {{20, 100}, {195, 400}}},
      {"confirmation dialog",
       "ConfirmationDialog { visible: true; title: \"T\"; actions: [{text: \"A\"}, {text: \"C\", "
       "role: \"cancel\"}] }",
       false,
       {{195, 100}}},
      {"action menu",
       "ActionMenu { visible: true; x: 20; y: 20; actions: [{text: \"A\"}] }",
       false,
       {{195, 600}, {30, 30}}},
      {"full card preview", tile.constData(), false, {{195, 60}, {195, 300}}},
      {"purchase overlay", purchase.constData(), true, {{20, 60}, {195, 300}}},
  };
  QQmlEngine engine;
  QQuickWindow window;
  window.resize(390, 844);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<QPoint> points = c.points;
    {
      OnePress probe(engine, window, c);
      ASSERT_TRUE(probe.overlayShown());
      const std::vector<QPoint> controls = probe.controls();
      points.insert(points.end(), controls.begin(), controls.end());
    }
    for (const QPoint& at : points) {
      SCOPED_TRACE(::testing::Message() << "at " << at.x() << "," << at.y());
      OnePress scene(engine, window, c);
      ASSERT_TRUE(scene.overlayShown());
      EXPECT_EQ(scene.pressesBeneath(at), 0);
    }
  }
}

}  // namespace
}  // namespace ostrel
