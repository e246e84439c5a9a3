/*
 * Loads the app's QML out of the compiled-in resources and checks the rendered window's size and
 * corner colour, the palette that the window's first content item sees, and that the content view
 * loads without the window around it. The QML modules are linked in as static plugins, so they are
 * imported by macro before the engine can find them.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/QmlSmoke.h"

// The linker may drop a static plugin that nothing refers to; the macro refers to it and registers
// it. It stands at global scope, outside the namespaces below.
Q_IMPORT_QML_PLUGIN(Ostrel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_AdsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_MenuPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CollectionPlugin)

namespace ostrel {
namespace {

TEST(AppWindow, MainWindowIsPortraitPhoneSizedAndDark) {
  const auto result =
      testing::loadQmlSmoke("app_main_window", QUrl("qrc:/qt/qml/Ostrel/App/Main.qml"));
  ASSERT_QML_SMOKE_OK(result);
  const qreal ratio = result.image.devicePixelRatio();
  // The image is measured in device pixels: at a ratio of 2 the window must give 780 by 1688.
  EXPECT_EQ(result.image.size(), QSize(390, 844) * ratio);
  EXPECT_EQ(result.image.pixelColor(2, 2), QColor(Qt::black));
}

// The window is a plain Window: its dark palette must still reach the screens' controls.
TEST(AppWindow, TheWindowsPaletteReachesTheScreens) {
  QQmlApplicationEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/App/Main.qml")));
  ASSERT_FALSE(engine.rootObjects().isEmpty());
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
  ASSERT_TRUE(window);
  ASSERT_FALSE(window->contentItem()->childItems().isEmpty());
  QQuickItem* content = window->contentItem()->childItems().constFirst();
  // An item without such a property gives an invalid value, which turns into a null pointer and
  // stops the test at the next line.
  auto* palette = content->property("palette").value<QObject*>();
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette->property("placeholderText").value<QColor>(), QColor("#8e8e93"));
  EXPECT_EQ(palette->property("base").value<QColor>(), QColor("#1c1c1e"));
}

TEST(AppWindow, ContentViewLoads) {
  testing::QmlSmokeOptions options;
  options.readyProperty = "settled";
  const auto result = testing::loadQmlSmoke(
      "content_view", QUrl("qrc:/qt/qml/Ostrel/App/ContentView.qml"), options);
  EXPECT_QML_SMOKE_OK(result);
}

}  // namespace
}  // namespace ostrel
