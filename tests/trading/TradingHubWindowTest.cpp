#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "TradingFixture.h"
#include "support/WindowWaits.h"
#include "trading/entry/TradingEntryViewModel.h"
#include "trading/hub/TradingMainMenuViewModel.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// The trading screen in a window over the local servers with their demo trader, tapped as a
// player taps it: Trading, then Quick, matched with the demo trader, then the room.
class TradingHubWindowTest : public TradingFixture {
protected:
  ~TradingHubWindowTest() override {
    object_.reset();
    entry_.reset();
    processPostedEvents();
  }

  void show(QSize size) {
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine_);
    component.setData(
        "import QtQuick\nimport Ostrel.Trading\n"
        "TradingEntryView { }",
        QUrl(QStringLiteral("inline:/entry.qml")));
    ASSERT_TRUE(waitUntil([&] { return !component.isLoading(); }));
    ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
    object_.reset(component.createWithInitialProperties(
        {{"model", QVariant::fromValue(static_cast<QObject*>(entry_.get()))}}));
    ASSERT_TRUE(object_) << qPrintable(component.errorString());
    auto* item = qobject_cast<QQuickItem*>(object_.get());
    ASSERT_TRUE(item);
    ASSERT_TRUE(showInWindow(window_, *item, size));
  }

  QQuickItem* find(const QString& name, QQuickItem* from = nullptr) const {
    if (!from) from = window_.contentItem();
    if (from->objectName() == name && from->isVisible()) return from;
    for (QQuickItem* child : from->childItems()) {
      if (QQuickItem* found = find(name, child)) return found;
    }
    return nullptr;
  }

  void tap(const QString& name) {
    QQuickItem* target = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (target = find(name)) != nullptr; }));
    ASSERT_TRUE(waitUntilLaidOut(&window_));
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
  }

  std::unique_ptr<TradingEntryViewModel> entry_;
  QQmlEngine engine_;
  QQuickWindow window_;
  std::unique_ptr<QObject> object_;
};

TEST_F(TradingHubWindowTest, QuickMatchesTheDemoTraderAndOpensTheRoom) {
  trading_.addDemoTrader();
  me().settings.setValue(QString(TradingKeys::displayName), "Ana");
  entry_ =
      std::make_unique<TradingEntryViewModel>(environment(), TradingEntryViewModel::Callbacks{});
  show({390, 844});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitUntil([&] { return entry_->hubViewModel() && !entry_->isLoading(); }));
  TradingMainMenuViewModel& hub = *entry_->hubViewModel();
  tap(QStringLiteral("quickTile"));
  ASSERT_TRUE(
      waitUntil([&] { return hub.shownRandomTradeStatus() == "Waiting for a partner..."; }));
  // The next round of the queue, 3 s later, finds the match the demo trader made.
  ASSERT_TRUE(waitUntil([&] {
    if (!hub.roomId().isEmpty()) return true;
    if (clock_.sleeperCount() >= 2) clock_.advance(3s);
    return false;
  }));
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("closeTradeRoom")) != nullptr; }));
  EXPECT_FALSE(hub.randomTradeLoading());
  // Tapped again until it takes: the search cover may still be on its way out over the room.
  ASSERT_TRUE(waitUntil([&] {
    if (QQuickItem* close = find(QStringLiteral("closeTradeRoom"))) {
      const QPointF centre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
      QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
    }
    QTest::qWait(200);
    return hub.roomId().isEmpty();
  }));
  EXPECT_TRUE(hub.isOnScreen());
}

}  // namespace
}  // namespace ostrel::testing
