#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include "RootViewFixture.h"
#include "app/FirstFrame.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// A window that is already up draws again only on a change: a watcher given it then must still
// learn of a frame, as must one that watches a window from before its first frame.
TEST(FirstFrame, TurnsShownOnceAfterTheWindowsNextFrame) {
  for (const bool alreadyDrawn : {false, true}) {
    SCOPED_TRACE(alreadyDrawn ? "window already drawn" : "window not yet drawn");
    QQuickView window;
    window.resize(100, 100);
    if (alreadyDrawn) {
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, int(windowHangGuard.count())));
      QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
      window.update();
      ASSERT_TRUE(swapped.wait(int(windowHangGuard.count())));
    }
    FirstFrame watcher;
    QSignalSpy shown(&watcher, &FirstFrame::shownChanged);
    watcher.setWindow(&window);
    EXPECT_FALSE(watcher.shown());
    if (!alreadyDrawn) window.show();
    ASSERT_TRUE(waitForTrueProperty(&watcher, "shown"));
    window.update();
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    ASSERT_TRUE(swapped.wait(int(windowHangGuard.count())));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 1);
    watcher.setWindow(nullptr);
    EXPECT_TRUE(watcher.shown());
  }
}

class ContentViewLaunchTest : public RootViewFixture {};

// The splash covers the root view until the model is ready and the screens under it are made,
// whichever comes last.
TEST_F(ContentViewLaunchTest, SplashStaysUntilTheScreensUnderItAreMade) {
  launch();
  QQuickView view;
  view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
  view.setInitialProperties({{"viewModel", QVariant::fromValue(static_cast<QObject*>(&model()))}});
  view.setSource(QUrl("qrc:/qt/qml/Ostrel/App/ContentView.qml"));
  ASSERT_EQ(view.status(), QQuickView::Ready);
  QQuickItem* root = view.rootObject();
  auto* splash = root->findChild<QQuickItem*>(QStringLiteral("splash"));
  ASSERT_TRUE(splash);
  ASSERT_TRUE(model().isAppReady());
  EXPECT_FALSE(root->property("loaded").toBool());
  EXPECT_EQ(splash->opacity(), 1.0);
  EXPECT_TRUE(splash->isVisible());
  view.resize(390, 844);
  view.show();
  ASSERT_TRUE(waitForTrueProperty(root, "loaded"));
  ASSERT_TRUE(waitUntil([&] { return !splash->isVisible(); }));
}

}  // namespace
}  // namespace ostrel::testing
