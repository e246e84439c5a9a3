/*
 * Draws the settings sheet and the screens around it with the QML engine and, in nearly every
 * test, checks the smoke result of the picture. A shared helper wraps a piece of QML in a loader,
 * hands it the models and waits until it reports ready. The tests bring the sheet's model into the
 * wanted state first, where needed through a scripted server reply, and draw afterwards. Two tests
 * put the sheet inside the root view, which needs a restored session before it is drawn.
 */
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "RootViewFixture.h"
#include "app/SettingsSheetViewModel.h"
#include "platform/PowerState.h"
#include "support/QmlSmoke.h"

namespace ostrel::testing {
namespace {

using Reply = ScriptedGrpcServer::Reply;

// Draws a view of the settings area with motion reduced, once the wrapper is in its window, so
// that its pop-ups find the window's overlay and are drawn where they rest.
QmlSmokeResult drawView(const QString& name, const QByteArray& view, QObject* model = nullptr,
                        QObject* rootModel = nullptr) {
  // The view text is spliced in after "sourceComponent:", so callers pass a whole "Component { ...
  // }" expression. In `shown`, a view without a settled property reads as undefined, and undefined
  // !== false is true, so it counts as ready once loaded, while the root view holds the picture
  // back until its settled is no longer false. The loader waits for reduceMotion, so nothing
  // inside it starts with motion on.
  const QByteArray source = QByteArrayLiteral(R"(
    import QtQuick
    import Ostrel.Ui
    import Ostrel.App
    Item {
      id: wrapper
      property QtObject model: null
      property QtObject rootModel: null
      Binding { target: WindowMetrics; property: "window"; value: Window.window }
      // The root view makes its screens after its first frame; the picture waits for them.
      readonly property bool shown: loader.item !== null && loader.item.settled !== false
      Component.onCompleted: Motion.reduceMotion = true
      Loader {
        id: loader
        anchors.fill: parent
        active: Motion.reduceMotion && Window.window !== null
        sourceComponent: )") +
                            view + QByteArrayLiteral(R"(
      }
    })");
  QmlSmokeOptions options;
  options.properties.insert("model", QVariant::fromValue(model));
  options.properties.insert("rootModel", QVariant::fromValue(rootModel));
  options.readyProperty = "shown";
  return loadQmlSmokeSource(name, source, options);
}

class SettingsSheetSmokeTest : public RootViewFixture {
protected:
  // Low Power Mode starts on, so the note shows whatever device the tests run on.
  ManualLowPowerMode lowPower_{true};
  std::unique_ptr<SettingsSheetViewModel> settingsModel_;

  // The model points at the service, the settings and lowPower_, so it goes first, and leftover
  // posted events run while the fixture still exists.
  ~SettingsSheetSmokeTest() override {
    settingsModel_.reset();
    processPostedEvents();
  }

  SettingsSheetViewModel& settingsModel() {
    if (!settingsModel_) {
      settingsModel_ = std::make_unique<SettingsSheetViewModel>(SettingsSheetViewModel::Environment{
          &service(), &settings_, &lowPower_, DeviceClass::current()});
    }
    return *settingsModel_;
  }

  QmlSmokeResult drawSheet(const QString& name) {
    return drawView(name, "Component { SettingsSheet { viewModel: wrapper.model } }",
                    &settingsModel());
  }
};

TEST_F(SettingsSheetSmokeTest, SheetWithTheNoteUnderPerformanceMode) {
  settingsModel().present();
  ASSERT_TRUE(settingsModel().showsAutoOptimizationNote());
  const auto result = drawSheet("settings_sheet");
  EXPECT_QML_SMOKE_OK(result);
}

TEST_F(SettingsSheetSmokeTest, SymbolSizesOfTheCloseButtonAndTheRowBadges) {
  settingsModel().present();
  // A QQuickView gives access to the items by object name. Its initial properties have to be set
  // before setSource(), since that call starts creating the root object.
  QQuickView view;
  view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
  view.setInitialProperties(
      {{"viewModel", QVariant::fromValue(static_cast<QObject*>(&settingsModel()))}});
  view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/App/SettingsSheet.qml")));
  ASSERT_EQ(view.status(), QQuickView::Ready) << qPrintable(view.errors().value(0).toString());
  view.resize(390, 844);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  struct Case {
    const char* symbol;
    double size;
  };
  for (const Case& c : {Case{"settingsCloseSymbol", 20}, Case{"settingsBadgeSymbol", 15}}) {
    const auto symbols = view.rootObject()->findChildren<QQuickItem*>(QLatin1String(c.symbol));
    // An empty list would let the loop below pass without comparing a single size.
    ASSERT_FALSE(symbols.isEmpty()) << c.symbol;
    for (const QQuickItem* symbol : symbols) {
      EXPECT_EQ(symbol->property("size").toDouble(), c.size) << c.symbol;
    }
  }
}

TEST_F(SettingsSheetSmokeTest, SheetWhileDeleting) {
  signIn();
  // An empty optional leaves the call unanswered, so the model is still deleting while the picture
  // is drawn.
  tls_.server.onUnary(gameMethod("DeleteAccount"),
                      [](const auto&) { return std::optional<Reply>(); });
  lowPower_.setEnabled(false);
  settingsModel().present();
  settingsModel().setEnable90PlusVideos(false);
  settingsModel().deleteAccount();
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  const auto result = drawSheet("settings_sheet_deleting");
  EXPECT_QML_SMOKE_OK(result);
  // A default response has ok false, so the held call ends as a refusal. Releasing it and waiting
  // leaves no deletion running when the fixture is torn down.
  game::DeleteAccountResponse refused;
  tls_.server.releaseHeld(Reply::ok(refused.SerializeAsString()));
  ASSERT_TRUE(eventually([&] { return !settingsModel().isDeletingAccount(); }));
}

TEST_F(SettingsSheetSmokeTest, DeletionFailedAlert) {
  signIn();
  game::DeleteAccountResponse refused;
  replyTo("DeleteAccount", refused);
  settingsModel().present();
  settingsModel().deleteAccount();
  ASSERT_TRUE(eventually([&] { return settingsModel().showDeleteAccountFailed(); }));
  const auto result = drawSheet("settings_delete_failed_alert");
  EXPECT_QML_SMOKE_OK(result);
}

TEST_F(SettingsSheetSmokeTest, DeletionConfirmation) {
  settingsModel().present();
  settingsModel().setShowDeleteAccountConfirm(true);
  const auto result = drawSheet("settings_delete_confirmation");
  EXPECT_QML_SMOKE_OK(result);
  // Opening the confirmation alone must not send the request.
  EXPECT_TRUE(received("DeleteAccount").empty());
}

TEST_F(SettingsSheetSmokeTest, TermsOfServiceOverTheSheet) {
  settingsModel().present();
  settingsModel().setShowTermsOfService(true);
  const auto result = drawSheet("settings_terms_sheet");
  EXPECT_QML_SMOKE_OK(result);
}

TEST_F(SettingsSheetSmokeTest, LegalScreens) {
  for (const char* view : {"TermsOfServiceView", "PrivacyPolicyView"}) {
    // "TermsOfServiceView" is drawn under the name "settings_termsofserviceview". These screens
    // take no model, so both model properties stay null.
    const auto result = drawView(QStringLiteral("settings_") + QString::fromLatin1(view).toLower(),
                                 QByteArray("Component { ") + view + " {} }");
    EXPECT_QML_SMOKE_OK(result);
  }
}

TEST_F(SettingsSheetSmokeTest, RootViewPresentsTheSheet) {
  // The replies are scripted before launch() because the restore asks for them: a stored token, a
  // valid session and a verified email lead to the signed-in state.
  storeToken("tok-1");
  answerCheck(true);
  answerVerification(true);
  launch();
  ASSERT_TRUE(model().isLoggedIn());
  settingsModel().present();
  const auto result = drawView("content_view_settings_sheet",
                               "Component { ContentView { viewModel: wrapper.rootModel; "
                               "settingsViewModel: wrapper.model } }",
                               &settingsModel(), &model());
  EXPECT_QML_SMOKE_OK(result);
}

// The root view hands the sheet's results to its model: a log out signs out locally, a deletion
// also forgets the account (and signs out of the identity providers). The sheet comes with the
// root view's screens, once they are made.
TEST_F(SettingsSheetSmokeTest, RootViewSignsOutBehindTheSheetsResults) {
  const struct {
    const char* trigger;
    int providerSignOuts;
  } cases[] = {{"confirmLogout()", 0}, {"accountDeleted()", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    storeToken("tok-1");
    answerCheck(true);
    answerVerification(true);
    // Dropping the model makes launch() build a new one, which restores a session again after the
    // previous round signed out. The counter restarts too, so a round compares its own sign-outs
    // only.
    model_.reset();
    providerSignOuts_ = 0;
    launch();
    ASSERT_TRUE(model().isLoggedIn());
    settingsModel().present();
    // The trigger text becomes a QML call, for example wrapper.model.accountDeleted(), that runs
    // once ContentView reports loaded.
    const auto result =
        drawView("content_view_after_settings",
                 QByteArray("Component { ContentView { viewModel: wrapper.rootModel; "
                            "settingsViewModel: wrapper.model; "
                            "onLoadedChanged: if (loaded) wrapper.model.") +
                     c.trigger + " } }",
                 &settingsModel(), &model());
    EXPECT_QML_SMOKE_OK(result);
    EXPECT_FALSE(model().isLoggedIn());
    EXPECT_EQ(providerSignOuts_, c.providerSignOuts);
  }
}

}  // namespace
}  // namespace ostrel::testing
