#include <gtest/gtest.h>

#include <QQmlExtensionPlugin>

#include "support/QmlSmoke.h"

Q_IMPORT_QML_PLUGIN(Ostrel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_AdsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_MenuPlugin)

namespace ostrel {
namespace {

TEST(AppWindow, MainWindowIsPortraitPhoneSizedAndDark) {
  const auto result =
      testing::loadQmlSmoke("app_main_window", QUrl("qrc:/qt/qml/Ostrel/App/Main.qml"));
  ASSERT_QML_SMOKE_OK(result);
  const qreal ratio = result.image.devicePixelRatio();
  EXPECT_EQ(result.image.size(), QSize(390, 844) * ratio);
  EXPECT_EQ(result.image.pixelColor(2, 2), QColor(Qt::black));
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
