/*
 * Checks that overlays keep mouse presses from the screen under them. For each case it generates a
 * QML scene in which a full-screen cover counts the presses it receives, then lays the overlay
 * inside or above that cover. A first scene finds where the overlay's controls are; after that
 * every point gets a scene of its own, one click and a look at the counter. The scenes share one
 * engine and one window, so each must be gone before the next is made.
 */
#include "support/OverlayPresses.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "support/AwaitTask.h"
#include "support/InlineQml.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// Both loaders stay inactive until the cover has opened, so the overlay is created last. The two
// flags are opposites: with `inScreen` true the conditions read `screenOpen && true` for `inside`
// and `screenOpen && false` for `above`, and `overlay` resolves to the one loader that has an
// item. The MouseArea and the TapHandler add to the same counter, so one leaked press may count
// more than once; just zero means none came through.
QByteArray scene(const QByteArray& imports, const OverlayCase& c) {
  const QByteArray inScreen = c.inScreen ? "true" : "false";
  const QByteArray above = c.inScreen ? "false" : "true";
  return "import QtQuick\nimport Ostrel.Ui\n" + imports + R"(
    Item {
      id: scene
      property int pressesBeneath: 0
      property bool screenOpen: false
      readonly property QtObject overlay: inside.item || above.item
      Component.onCompleted: Motion.reduceMotion = true
      Component { id: overlayComponent; )" +
         c.overlay + R"( }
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
         inScreen + R"(; sourceComponent: overlayComponent }
      }
      Loader { id: above; active: scene.screenOpen && )" +
         above + R"(; sourceComponent: overlayComponent }
    })";
}

// Matches by class name, subclasses included, which needs no private Qt headers. A TapHandler is
// not an Item: it is missing from childItems(), so it is looked for among the QObject children of
// the item it serves.
bool isControl(QQuickItem* item) {
  if (item->inherits("QQuickMouseArea") || item->inherits("QQuickAbstractButton")) return true;
  for (QObject* child : item->children()) {
    if (child->inherits("QQuickTapHandler")) return true;
  }
  return false;
}

// A hidden or disabled item ends the walk for its whole subtree. Otherwise children are visited
// even below a control, so nested controls are found too. An unscaled 100 x 40 button at scene
// position (20, 60) yields (70, 80); centres outside the window are dropped, since a click there
// could not hit the control.
void collectControls(QQuickItem* item, QQuickWindow& window, std::vector<QPoint>& points) {
  if (!item->isVisible() || !item->isEnabled()) return;
  if (isControl(item) && item->width() > 0 && item->height() > 0) {
    const QPoint centre =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    if (QRect(QPoint(0, 0), window.size()).contains(centre)) points.push_back(centre);
  }
  for (QQuickItem* child : item->childItems()) collectControls(child, window, points);
}

// The items a press lands on: a pop-up's item, or the overlay item itself.
QQuickItem* overlayItem(QObject* overlay, const char* presented) {
  // The recursive call passes null, so the lookup goes one level deep and then resolves the pop-up
  // like any other overlay.
  if (presented) {
    QObject* popup = overlay->findChild<QObject*>(QString::fromLatin1(presented));
    return popup ? overlayItem(popup, nullptr) : nullptr;
  }
  if (auto* item = qobject_cast<QQuickItem*>(overlay)) return item;
  // A pop-up is not an Item itself; the parent of its content item is the item that stands for the
  // whole pop-up in the scene.
  auto* content = overlay->property("contentItem").value<QQuickItem*>();
  return content ? content->parentItem() : nullptr;
}

// One scene at a time in a window and engine that the scenes share.
class OnePress {
public:
  OnePress(QQmlEngine& engine, QQuickWindow& window, const QByteArray& imports,
           const OverlayCase& c)
      : window_(window), presented_(c.presented) {
    object_ = createInlineQml(engine, scene(imports, c), QUrl(QStringLiteral("inline:/scene.qml")));
    root_ = qobject_cast<QQuickItem*>(object_.get());
    if (!root_) return;
    root_->setParentItem(window_.contentItem());
    root_->setSize(window_.size());
    EXPECT_TRUE(waitUntil([&] { return overlayShown(); }));
    EXPECT_TRUE(waitUntilLaidOut(&window_));
  }
  // The scene goes first, then its deferred deletes run, so that nothing of it is left in the
  // shared window when the next one is built.
  ~OnePress() {
    object_.reset();
    processPostedEvents();
  }

  bool overlayShown() const {
    QQuickItem* item = shownItem();
    return item && item->isVisible();
  }
  std::vector<QPoint> controls() {
    std::vector<QPoint> points;
    if (QQuickItem* item = shownItem()) collectControls(item, window_, points);
    return points;
  }
  // Call this after overlayShown() has returned true, which also proves that `root_` is set. The
  // result is the total since the scene was made, not the count of this click alone.
  int pressesBeneath(QPoint at) {
    QTest::mouseClick(&window_, Qt::LeftButton, {}, at);
    processPostedEvents();
    return root_->property("pressesBeneath").toInt();
  }

private:
  QQuickItem* shownItem() const {
    QObject* overlay = root_ ? root_->property("overlay").value<QObject*>() : nullptr;
    return overlay ? overlayItem(overlay, presented_) : nullptr;
  }

  QQuickWindow& window_;
  const char* presented_;
  std::unique_ptr<QObject> object_;
  QQuickItem* root_ = nullptr;
};

}  // namespace

void expectNoPressReachesTheScreenBeneath(const QByteArray& imports,
                                          const std::vector<OverlayCase>& cases) {
  QQmlEngine engine;
  // The smoke rule: a scene that warns fails.
  engine.setOutputWarningsToStandardError(false);
  QObject::connect(&engine, &QQmlEngine::warnings, [](const QList<QQmlError>& warnings) {
    for (const QQmlError& warning : warnings) ADD_FAILURE() << qPrintable(warning.toString());
  });
  QQuickWindow window;
  window.resize(390, 844);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, int(windowHangGuard.count())));
  for (const OverlayCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<QPoint> points = c.points;
    {
      // The probe lives in its own block so that it is destroyed before the first tap scene enters
      // the window.
      OnePress probe(engine, window, imports, c);
      ASSERT_TRUE(probe.overlayShown());
      const std::vector<QPoint> controls = probe.controls();
      points.insert(points.end(), controls.begin(), controls.end());
    }
    for (const QPoint& at : points) {
      SCOPED_TRACE(::testing::Message() << "at " << at.x() << "," << at.y());
      // A tap may close or change the overlay, so scenes are not reused: 2 listed points and 3
      // controls make 1 probe and 5 tap scenes.
      OnePress scene(engine, window, imports, c);
      ASSERT_TRUE(scene.overlayShown());
      EXPECT_EQ(scene.pressesBeneath(at), 0);
    }
  }
}

}  // namespace ostrel::testing
