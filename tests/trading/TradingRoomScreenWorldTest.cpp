#include <gtest/gtest.h>

#include "TradingRoomFixture.h"
#include "support/QmlSmoke.h"

namespace ostrel::testing {
namespace {

// The screen over the real room of two traders against the local servers: it binds to every
// name the model offers without a warning.
class TradingRoomScreenWorldTest : public TradingRoomFixture {};

TEST_F(TradingRoomScreenWorldTest, TheScreenDrawsTheRoomOfTwoTraders) {
  const QString roomId = openRoom();
  Screen& ana = screenOf(this->ana(), roomId);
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
    const QmlSmokeResult result = loadQmlSmokeSource(
        size.width() < 700 ? "trade_room_world_phone" : "trade_room_world_tablet", source, options);
    EXPECT_QML_SMOKE_OK(result);
    EXPECT_EQ(ana.model->partnerColumnTitle(), "BobTrades");
  }
}

}  // namespace
}  // namespace ostrel::testing
