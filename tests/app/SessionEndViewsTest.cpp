#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "RootViewFixture.h"
#include "app/SettingsSheetViewModel.h"
#include "app/UsernameSetupViewModel.h"
#include "platform/PowerState.h"

namespace ostrel::testing {
namespace {

// The root view's screens in a window, as a player meets them when one session ends and the next
// begins: the models are driven from here and the items read as they are drawn.
class SessionEndViewsTest : public RootViewFixture {
protected:
  ManualLowPowerMode lowPower_{false};
  std::unique_ptr<UsernameSetupViewModel> setup_;
  std::unique_ptr<SettingsSheetViewModel> settingsModel_;
  QQmlEngine engine_;
  QQuickWindow window_;
  std::unique_ptr<QObject> view_;

  SessionEndViewsTest() {
    UsernameSetupViewModel::Environment environment;
    environment.tradingClient = trading_.get();
    environment.keychain = &keychain_;
    environment.settings = &settings_;
    setup_ = std::make_unique<UsernameSetupViewModel>(environment);
    settingsModel_ = std::make_unique<SettingsSheetViewModel>(SettingsSheetViewModel::Environment{
        &service(), &settings_, &lowPower_, DeviceClass::current()});
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    window_.resize(390, 844);
  }

  ~SessionEndViewsTest() override {
    view_.reset();
    window_.close();
    setup_.reset();
    settingsModel_.reset();
    processPostedEvents();
  }

  // Shows the root view with motion reduced, so that covers and sheets open and close at once.
  void showRootView() {
    const QByteArray source = R"(
      import QtQuick
      import Ostrel.Ui
      import Ostrel.App
      Item {
        id: wrapper
        property ContentViewModel viewModel
        property UsernameSetupViewModel usernameSetupViewModel
        property SettingsSheetViewModel settingsViewModel
        readonly property bool settled: loader.item !== null && loader.item.settled
        anchors.fill: parent
        Component.onCompleted: Motion.reduceMotion = true
        Loader {
          id: loader
          anchors.fill: parent
          active: Motion.reduceMotion && Window.window !== null
          sourceComponent: ContentView {
            viewModel: wrapper.viewModel
            usernameSetupViewModel: wrapper.usernameSetupViewModel
            settingsViewModel: wrapper.settingsViewModel
          }
        }
      })";
    QQmlComponent component(&engine_);
    component.setData(source, QUrl(QStringLiteral("inline:/SessionEndViews.qml")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !component.isLoading(); }, 10000));
    ASSERT_FALSE(component.isError()) << qPrintable(component.errorString());
    view_.reset(component.createWithInitialProperties(
        {{"viewModel", QVariant::fromValue(static_cast<QObject*>(&model()))},
         {"usernameSetupViewModel", QVariant::fromValue(static_cast<QObject*>(setup_.get()))},
         {"settingsViewModel", QVariant::fromValue(static_cast<QObject*>(settingsModel_.get()))}}));
    ASSERT_TRUE(view_) << qPrintable(component.errorString());
    qobject_cast<QQuickItem*>(view_.get())->setParentItem(window_.contentItem());
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view_->property("settled").toBool(); }, 10000));
  }

  // Items and pop-ups by name, through the item tree: a Loader's screens are not QObject
  // children, and pop-ups live on the window's overlay.
  static QObject* find(QQuickItem* from, const QString& name) {
    if (from->objectName() == name) return from;
    if (QObject* direct = from->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) {
      return direct;
    }
    for (QQuickItem* child : from->childItems()) {
      if (QObject* found = find(child, name)) return found;
    }
    return nullptr;
  }

  QObject* object(const QString& name) { return find(window_.contentItem(), name); }

  // Whether the named item or pop-up is on screen now.
  bool shows(const QString& name) {
    QObject* found = object(name);
    if (auto* item = qobject_cast<QQuickItem*>(found)) return item->isVisible();
    return found && found->property("visible").toBool();
  }

  // Signs in a new account at the game client, as the sign-in screen does.
  void signInAccount(const QString& email, const std::string& token) {
    settings_.setValue(QString(GameSettingsKey::authUsername), email);
    signIn(token);
    model().setLoggedIn(true);
    processPostedEvents();
  }

  void expireSession() {
    center_.post(QString(NotificationName::authSessionDidInvalidate), {});
    settle();
  }
};

// The next account's username setup shows neither the previous account's name nor its error.
TEST_F(SessionEndViewsTest, TheNextAccountsUsernameSetupStartsEmpty) {
  launch();
  signInAccount("first@example.com", "tok-a");
  ASSERT_NO_FATAL_FAILURE(showRootView());
  ASSERT_TRUE(shows("usernameSetupCover"));
  answer("/trading.TradingService/Login", trading::LoginResponse());
  setup_->setDraft("FirstPlayer");
  setup_->saveUsername();
  ASSERT_TRUE(eventually([&] { return shows("usernameError"); }));
  expireSession();
  EXPECT_FALSE(shows("usernameSetupCover"));

  signInAccount("second@example.com", "tok-b");
  ASSERT_TRUE(shows("usernameSetupCover"));
  EXPECT_EQ(object("usernameField")->property("text").toString().toStdString(), "");
  EXPECT_FALSE(shows("usernameError"));
  EXPECT_FALSE(setup_->isSaving());
}

// Settings belong to the signed-in state: leaving it closes them, and the next sign-in does not
// bring them back.
TEST_F(SessionEndViewsTest, LeavingTheSignedInStateClosesTheSettings) {
  struct Case {
    const char* name;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"expiry", [&] { expireSession(); }},
      {"ban",
       [&] {
         center_.post(QString(NotificationName::authSessionDidInvalidate),
                      {{"message", QString("Banned: spam")}});
         settle();
       }},
      {"sign-out", [&] { model().signOut(); }},
  };
  settings_.setValue(QString(GameSettingsKey::tradingDisplayName), "Keeper");
  launch();
  ASSERT_NO_FATAL_FAILURE(showRootView());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    signInAccount("player@example.com", "tok-1");
    settings_.setValue(QString(GameSettingsKey::tradingDisplayName), "Keeper");
    settingsModel_->present();
    processPostedEvents();
    ASSERT_TRUE(shows("settingsSheet"));
    QSignalSpy presented(settingsModel_.get(), &SettingsSheetViewModel::isPresentedChanged);
    c.end();
    processPostedEvents();
    EXPECT_FALSE(shows("settingsSheet"));
    EXPECT_FALSE(settingsModel_->isPresented());
    EXPECT_EQ(presented.count(), 1);
    signInAccount("player@example.com", "tok-2");
    EXPECT_FALSE(shows("settingsSheet"));
    model().signOut();
  }
}

}  // namespace
}  // namespace ostrel::testing
