#include <gtest/gtest.h>

#include "RootViewFixture.h"
#include "app/UsernameSetupViewModel.h"
#include "support/QmlSmoke.h"

// The username setup draws its backdrop with the cards module's bundle pictures; the program
// imports that plugin once, in AppWindowSmokeTest.cpp.

namespace ostrel::testing {
namespace {

class UsernameSetupViewSmokeTest : public RootViewFixture {
protected:
  std::unique_ptr<UsernameSetupViewModel> setup_;

  UsernameSetupViewSmokeTest() {
    UsernameSetupViewModel::Environment environment;
    environment.tradingClient = trading_.get();
    environment.keychain = &keychain_;
    environment.settings = &settings_;
    setup_ = std::make_unique<UsernameSetupViewModel>(environment);
  }

  ~UsernameSetupViewSmokeTest() override {
    setup_.reset();
    processPostedEvents();
  }

  QmlSmokeResult showScreen(const QString& name) {
    QmlSmokeOptions options;
    options.properties.insert("viewModel",
                              QVariant::fromValue(static_cast<QObject*>(setup_.get())));
    return loadQmlSmoke(name, QUrl("qrc:/qt/qml/Ostrel/App/UsernameSetupView.qml"), options);
  }
};

TEST_F(UsernameSetupViewSmokeTest, PrefilledWithAnError) {
  settings_.setValue(QString(GameSettingsKey::tradingDisplayName), "Keeper");
  setup_->setDraft("ab cd");
  setup_->saveUsername();
  setup_->setDraft("");
  const auto result = showScreen("username_setup_error");
  ASSERT_QML_SMOKE_OK(result);
  EXPECT_EQ(setup_->draft(), "Keeper");  // the screen's appearance filled the empty draft
}

TEST_F(UsernameSetupViewSmokeTest, Saving) {
  tls_.server.onUnary("/trading.TradingService/Login",
                      [](const auto&) { return std::optional<ScriptedGrpcServer::Reply>(); });
  setup_->setDraft("Keeper_01");
  setup_->saveUsername();
  ASSERT_TRUE(setup_->isSaving());
  const auto result = showScreen("username_setup_saving");
  EXPECT_QML_SMOKE_OK(result);
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAVAILABLE, "x"));
  ASSERT_TRUE(eventually([&] { return !setup_->isSaving(); }));
}

TEST_F(UsernameSetupViewSmokeTest, RootViewCoversTheSignedInScreens) {
  // A restored session of a user without a display name.
  settings_.setValue(QString(GameSettingsKey::authUsername), "player@example.com");
  storeToken("tok-1");
  answerCheck(true);
  answerVerification(true);
  launch();
  ASSERT_TRUE(model().showsUsernameSetup());
  // The root view is made once its wrapper is in the window, so that the cover finds the
  // window's overlay, and with motion reduced, so that the cover is drawn where it rests.
  const QByteArray source = R"(
    import QtQuick
    import Ostrel.Ui
    import Ostrel.App
    Item {
      id: wrapper
      property ContentViewModel viewModel
      property UsernameSetupViewModel usernameSetupViewModel
      readonly property bool loaded: loader.item !== null && loader.item.settled
      Component.onCompleted: Motion.reduceMotion = true
      Loader {
        id: loader
        anchors.fill: parent
        active: Motion.reduceMotion && Window.window !== null
        sourceComponent: ContentView {
          viewModel: wrapper.viewModel
          usernameSetupViewModel: wrapper.usernameSetupViewModel
        }
      }
    })";
  QmlSmokeOptions options;
  options.properties.insert("viewModel", QVariant::fromValue(static_cast<QObject*>(&model())));
  options.properties.insert("usernameSetupViewModel",
                            QVariant::fromValue(static_cast<QObject*>(setup_.get())));
  options.readyProperty = "loaded";
  const auto result = loadQmlSmokeSource("content_view_username_setup", source, options);
  ASSERT_QML_SMOKE_OK(result);
}

}  // namespace
}  // namespace ostrel::testing
