#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "TradingFixture.h"
#include "support/WindowWaits.h"
#include "testing/standalone/Ledger.h"
#include "trading/entry/TradingEntryViewModel.h"
#include "trading/hub/TradingMainMenuViewModel.h"
#include "trading/room/TradingRoomViewModel.h"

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

  // Trading on a phone-sized window, signed in, on its hub.
  void openHub() {
    TradingEnvironment environment = this->environment();
    environment.gameClient = me().gameClient.get();
    entry_ =
        std::make_unique<TradingEntryViewModel>(environment, TradingEntryViewModel::Callbacks{});
    show({390, 844});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitUntil([&] { return entry_->hubViewModel() && !entry_->isLoading(); }));
  }

  // One click on the named item, if it shows; nothing waits.
  void click(const QString& name) {
    if (QQuickItem* target = find(name)) {
      const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
      QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
    }
  }

  std::unique_ptr<TradingEntryViewModel> entry_;
  QQmlEngine engine_;
  QQuickWindow window_;
  std::unique_ptr<QObject> object_;
};

// Both of the hub's own ways into a room (Quick, and an invite by name that the demo trader
// accepts) open a room whose screen works: a card added through its picker reaches the server,
// and Back returns to the hub.
TEST_F(TradingHubWindowTest, TheHubsRoomsTakeAnAddedCardAndCanBeLeft) {
  trading_.addDemoTrader();
  me().settings.setValue(QString(TradingKeys::displayName), "Ana");
  const std::optional<QString>& session = me().gameClient->sessionToken();
  ASSERT_TRUE(session);
  const std::optional<GameWorld::User> user = game_.userForSession(session->toStdString());
  ASSERT_TRUE(user);
  // A card of the starter set that Ana owns twice, so that one copy may be offered.
  std::string card;
  const std::optional<Ledger::Holdings> held = game_.ledger().holdings(user->accountKey);
  ASSERT_TRUE(held);
  for (const auto& [id, count] : held->cards) {
    if (count >= 2 && card.empty()) card = id;
  }
  ASSERT_FALSE(card.empty());
  openHub();
  if (HasFatalFailure()) return;
  TradingMainMenuViewModel& hub = *entry_->hubViewModel();

  struct Way {
    const char* name;
    std::function<void()> open;
  };
  const Way ways[] = {
      {"quick",
       [&] {
         tap(QStringLiteral("quickTile"));
         // The next round of the queue, 3 s later, finds the match the demo trader made.
         ASSERT_TRUE(waitUntil([&] {
           if (!hub.roomId().isEmpty()) return true;
           if (hub.randomTradeLoading() && clock_.sleeperCount() >= 2) clock_.advance(3s);
           return false;
         }));
         EXPECT_FALSE(hub.randomTradeLoading());
       }},
      {"search",
       [&] {
         tap(QStringLiteral("searchTile"));
         QQuickItem* field = nullptr;
         ASSERT_TRUE(waitUntil([&] { return (field = find("searchUsernameField")) != nullptr; }));
         field->setProperty("text", QString::fromLatin1(TradingWorld::kDemoTraderName));
         tap(QStringLiteral("searchSendButton"));
         // The wait for the acceptance polls every few seconds.
         ASSERT_TRUE(waitUntil([&] {
           if (!hub.roomId().isEmpty()) return true;
           if (hub.isWaitingForInvite() && clock_.sleeperCount() >= 2) clock_.advance(3s);
           return false;
         }));
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    way.open();
    if (HasFatalFailure()) return;
    const std::string roomId = hub.roomId().toStdString();
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("addCardSlot")) != nullptr; }));
    const QString add = QStringLiteral("offerPickerAdd_") + QString::fromStdString(card);
    const auto room = [&] {
      return qobject_cast<TradingRoomViewModel*>(hub.property("roomViewModel").value<QObject*>());
    };
    // Tapped again until it takes: the hub's overlay may still be on its way out over the room.
    ASSERT_TRUE(waitUntil([&] {
      if (room() && room()->showPicker()) return true;
      click(QStringLiteral("addCardSlot"));
      QTest::qWait(200);
      return false;
    }));
    ASSERT_TRUE(waitUntil([&] { return find(add) != nullptr; }));
    tap(add);
    // The push waits a moment after the edit, then the server holds the card in Ana's offer.
    ASSERT_TRUE(waitUntil([&] {
      if (clock_.sleeperCount() > 0) clock_.advance(300ms);
      for (const auto& call : tradingServer_.received("/trading.TradingService/UpdateOffer")) {
        trading::UpdateOfferRequest request;
        if (request.ParseFromString(call.request) && request.room_id() == roomId &&
            request.offer().items_size() == 1 && request.offer().items(0).card_id() == card) {
          return true;
        }
      }
      return false;
    }));
    ASSERT_TRUE(waitUntil([&] {
      if (!find(add)) click(QStringLiteral("closeTradeRoom"));
      QTest::qWait(200);
      return hub.roomId().isEmpty();
    }));
    EXPECT_TRUE(hub.isOnScreen());
  }
}

// Every full-screen presentation of the hub has its way back to the hub.
TEST_F(TradingHubWindowTest, EveryFullScreenPresentationOfTheHubCanBeLeft) {
  me().settings.setValue(QString(TradingKeys::displayName), "Ana");
  openHub();
  if (HasFatalFailure()) return;
  TradingMainMenuViewModel& hub = *entry_->hubViewModel();
  struct Case {
    const char* open;
    const char* leave;
    std::function<bool()> shown;
  };
  const Case cases[] = {
      {"invitesTile", "navigationBack", [&] { return hub.showInvites(); }},
      {"wishlistPanel", "wishlistCloseButton", [&] { return hub.showWishlistFullScreen(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    tap(QString::fromLatin1(c.open));
    ASSERT_TRUE(waitUntil([&] { return c.shown() && find(QString::fromLatin1(c.leave)); }));
    tap(QString::fromLatin1(c.leave));
    ASSERT_TRUE(waitUntil([&] { return !c.shown(); }));
    EXPECT_TRUE(hub.isOnScreen());
  }
}

// The hub sits below the window's top safe area, and its search sheet is empty each time.
TEST_F(TradingHubWindowTest, TheHubKeepsClearOfTheSafeAreaAndTheSearchStartsEmpty) {
  me().settings.setValue(QString(TradingKeys::displayName), "Ana");
  openHub();
  if (HasFatalFailure()) return;
  QObject* metrics =
      engine_.singletonInstance<QObject*>(qmlTypeId("Ostrel.Ui", 1, 0, "WindowMetrics"));
  ASSERT_TRUE(metrics);
  metrics->setProperty("safeAreaTop", 47.0);
  QQuickItem* scroll = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (scroll = find(QStringLiteral("hubScroll"))) != nullptr; }));
  QQuickItem* hubView = scroll->parentItem()->parentItem();
  EXPECT_EQ(hubView->property("topInset").toDouble(), 47.0);

  tap(QStringLiteral("searchTile"));
  QQuickItem* field = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (field = find("searchUsernameField")) != nullptr; }));
  field->setProperty("text", QStringLiteral("Someone"));
  tap(QStringLiteral("searchCancelButton"));
  ASSERT_TRUE(waitUntil([&] { return !find("searchUsernameField"); }));
  tap(QStringLiteral("searchTile"));
  ASSERT_TRUE(waitUntil([&] { return (field = find("searchUsernameField")) != nullptr; }));
  EXPECT_EQ(field->property("text").toString(), QString());
}

}  // namespace
}  // namespace ostrel::testing
