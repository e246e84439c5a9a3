/*
 * Draws the sign-in screens from their compiled-in QML and checks that they load, lay out and
 * react to taps. The fixture tests put the view models into a chosen state first and then hand
 * them to the root view through showRoot, so the state is in place before any QML exists. Tests
 * that click build their own QQuickView, because they need a live window to send mouse events to.
 * The plain TESTs at the end use no view models: they create one QML file each time and read its
 * properties or signals. Pictures reach the fixture's views through the global pointer in
 * BundleIcons::cache(), which lives as long as the test object.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include "SignInFixture.h"
#include "app/SignInKeys.h"
#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "support/QmlSmoke.h"
#include "support/WindowWaits.h"
#include "ui/UiFonts.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// Takes a bare file name, so "SignInView.qml" becomes qrc:/qt/qml/Ostrel/App/SignInView.qml.
QUrl appQml(const QString& file) {
  return QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/App/") + file);
}

// The bundle that the build drew, in place of the app's own for the views' pictures.
class BundleArt {
public:
  BundleArt() { BundleIcons::cache() = &cache_; }
  // The destructor body runs before the members are destroyed, so the global pointer is cleared
  // while cache_ still exists. It is set to null, not to its earlier value, so two of these
  // objects must not overlap.
  ~BundleArt() { BundleIcons::cache() = nullptr; }

private:
  // Declaration order matters here: settings_ needs the directory's path, and cache_ is built from
  // the three members above it. Destruction runs in reverse, so the directory goes last.
  QTemporaryDir dir_;
  Settings settings_{dir_.path() + "/settings.ini"};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache cache_{bundle_, settings_, placeholders_};
};

class SignInViewsSmokeTest : public SignInFixture {
protected:
  // No test reads this member; it works through its constructor and destructor. It is built after
  // the SignInFixture base and destroyed before it.
  BundleArt art_;

  // Call this after the test has set its state. The models are passed as QObject pointers, so the
  // fixture keeps ownership and the QML sees the same objects that the test changes.
  QmlSmokeResult showRoot(const QString& name) {
    QmlSmokeOptions options;
    options.properties.insert("viewModel", QVariant::fromValue(static_cast<QObject*>(&model())));
    options.properties.insert("signInViewModel",
                              QVariant::fromValue(static_cast<QObject*>(&form())));
    options.properties.insert("emailVerificationViewModel",
                              QVariant::fromValue(static_cast<QObject*>(&verification())));
    options.readyProperty = "settled";
    return loadQmlSmoke(name, appQml("ContentView.qml"), options);
  }
};

TEST_F(SignInViewsSmokeTest, SignInFormWithAnErrorPopup) {
  launch();
  fillForm("player@gmail.com", "secret-pass");
  model().setErrorMessage(
      QStringLiteral("Only Gmail, iCloud, and Outlook email addresses are accepted."));
  const auto result = showRoot("sign_in_form_error");
  ASSERT_QML_SMOKE_OK(result);
}

TEST_F(SignInViewsSmokeTest, SignInFormBusyWithAnInfoPopup) {
  launch();
  fillForm("player@gmail.com", "secret-pass");
  model().setLoading(true);
  model().setInfoMessage(QStringLiteral("Signed in with Apple."));
  const auto result = showRoot("sign_in_form_busy");
  ASSERT_QML_SMOKE_OK(result);
}

// While the browser has a provider sign-in the form offers Cancel, and its tap ends the sign-in.
TEST_F(SignInViewsSmokeTest, CancelWhileTheBrowserHasTheSignIn) {
  launch();
  fillForm("player@gmail.com", "secret-pass");
  // The hold must be set before the sign-in starts. An hour keeps the sign-in pending for the
  // whole test, so only the tap on Cancel can end it.
  google_.holdFor = 1h;  // a browser tab the player closed
  form().startProviderSignIn(SignInViewModel::Google);
  settle();
  ASSERT_TRUE(form().canCancelSignIn());
  const auto result = showRoot("sign_in_form_browser");
  ASSERT_QML_SMOKE_OK(result);

  QQuickView view;
  view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
  // Import path and initial properties both come before setSource, since that call creates the
  // root object.
  view.setInitialProperties({{"model", QVariant::fromValue(static_cast<QObject*>(&form()))}});
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.setSource(appQml("SignInView.qml"));
  ASSERT_EQ(view.status(), QQuickView::Ready);
  view.resize(390, 1000);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  ASSERT_TRUE(waitUntilLaidOut(&view));
  auto* cancel = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("cancelSignInButton"));
  auto* google = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("googleButton"));
  ASSERT_TRUE(cancel && google);
  EXPECT_TRUE(cancel->isVisible());
  EXPECT_FALSE(google->isEnabled());
  // mouseClick wants window coordinates, so the item's own centre is mapped to the scene. This is
  // only right once the layout is done, hence the waits above.
  const QPointF centre = cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2));
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  ASSERT_TRUE(loadingEnds());
  EXPECT_EQ(model().errorMessage(), QString(SignInText::signInCancelled));
  // The same two items are read again after the tap, so the form has to keep them alive and change
  // only their visible and enabled state.
  EXPECT_FALSE(cancel->isVisible());
  EXPECT_TRUE(google->isEnabled());
}

TEST_F(SignInViewsSmokeTest, VerificationScreen) {
  launch();
  openVerification(10'000, 52'000);
  // Texts from outside show as they are, never as markup.
  model().setUsernameDraft(QStringLiteral("<i>Player</i>@Gmail.com"));
  // The tag is left unclosed, so this covers broken markup as well as the well-formed pair in the
  // draft above.
  model().setVerificationMessage(QStringLiteral("Code sent to <b>Player@Gmail.com"));
  model().setVerificationCode(QStringLiteral("12345"));
  const auto result = showRoot("email_verification");
  ASSERT_QML_SMOKE_OK(result);
  // The screen ran its timer while it was up, and stopped it when it went.
  EXPECT_GE(sleepsOf(1s), 1u);
  EXPECT_FALSE(verification().isTimerRunning());
}

TEST_F(SignInViewsSmokeTest, VerificationErrorLine) {
  launch();
  openVerification();
  model().setVerificationIsError(true);
  model().setVerificationMessage(QStringLiteral("Wrong code"));
  const auto result = showRoot("email_verification_error");
  ASSERT_QML_SMOKE_OK(result);
}

// There is no launch() call, so the root view is drawn from the model's state before launch.
TEST_F(SignInViewsSmokeTest, SplashWhileTheLaunchRuns) {
  const auto result = showRoot("splash_view");
  ASSERT_QML_SMOKE_OK(result);
}

TEST_F(SignInViewsSmokeTest, BackgroundAndPopupsAlone) {
  ASSERT_QML_SMOKE_OK(loadQmlSmoke("login_background", appQml("LoginBackgroundView.qml")));
  for (const bool isError : {true, false}) {
    QmlSmokeOptions options;
    options.size = QSize(358, 80);
    options.properties = {
        {"message", isError ? "Missing presentation window" : "Signed in with Google."},
        {"isError", isError}};
    ASSERT_QML_SMOKE_OK(loadQmlSmoke(isError ? "login_popup_error" : "login_popup_info",
                                     appQml("LoginMessagePopup.qml"), options));
  }
  QmlSmokeOptions logo;
  logo.size = QSize(330, 245);
  ASSERT_QML_SMOKE_OK(loadQmlSmoke("login_logo", appQml("LoginLogoOverlay.qml"), logo));
}

TEST(LoginLogoOverlay, ScaleIsClampedAndOffsetsScaledDown) {
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  QQmlComponent component(&engine, appQml("LoginLogoOverlay.qml"));
  struct Case {
    double scale;
    double drawn;
  };
  // The drawn scale is logoScale / 15.35, held between 0.92 and 1.08. So 0 is raised to 0.92, 30
  // (about 1.95) is cut to 1.08, and 16 passes through as about 1.04.
  for (const Case& c :
       {Case{0, 0.92}, Case{15.35, 1.0}, Case{30, 1.08}, Case{16.0, 16.0 / 15.35}}) {
    std::unique_ptr<QObject> logo(component.createWithInitialProperties(
        {{"logoScale", c.scale}, {"offsetX", 2}, {"offsetY", 32}}));
    ASSERT_TRUE(logo) << qPrintable(component.errorString());
    EXPECT_DOUBLE_EQ(logo->property("drawnScale").toDouble(), c.drawn) << c.scale;
    const QPointF offset = logo->property("drawnOffset").toPointF();
    // Offsets are multiplied by 0.08, whatever the scale: 2 gives 0.16 and 32 gives 2.56.
    EXPECT_DOUBLE_EQ(offset.x(), 0.16);
    EXPECT_DOUBLE_EQ(offset.y(), 2.56);
  }
}

TEST(LoginMessagePopup, CloseButtonDismissesOnce) {
  QQuickView view;
  view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
  view.setInitialProperties({{"message", "Nope"}, {"isError", true}});
  view.setSource(appQml("LoginMessagePopup.qml"));
  ASSERT_EQ(view.status(), QQuickView::Ready);
  view.resize(358, 80);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QQuickItem* root = view.rootObject();
  // The signal is declared in QML and has no C++ member to point at, so the spy finds it by its
  // signature string. It must be connected before the click.
  QSignalSpy dismissed(root, SIGNAL(dismiss()));
  auto* close = root->findChild<QQuickItem*>(QStringLiteral("popupClose"));
  ASSERT_TRUE(close);
  ASSERT_TRUE(waitUntilLaidOut(&view));
  const QPointF centre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  EXPECT_EQ(dismissed.count(), 1);
  auto* icon = root->findChild<QQuickItem*>(QStringLiteral("popupIcon"));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->property("systemName").toString(), "exclamationmark.triangle.fill");
  // The icon name is bound to isError, so it changes as soon as the property is set, with no need
  // to run the event loop.
  root->setProperty("isError", false);
  EXPECT_EQ(icon->property("systemName").toString(), "checkmark.circle.fill");
}

TEST(SignInTexts, PopupAndVerificationStatusLineUseTheAppFont) {
  struct Case {
    const char* file;
    const char* text;
  };
  for (const Case& c : {Case{"LoginMessagePopup.qml", "popupMessage"},
                        Case{"EmailVerificationView.qml", "verificationMessage"}}) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, appQml(QLatin1String(c.file)));
    // No initial properties are given, so both files must be able to load without a model or a
    // message.
    std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << qPrintable(component.errorString());
    auto* text = view->findChild<QObject*>(QLatin1String(c.text));
    ASSERT_TRUE(text) << c.text;
    // QFontInfo reports the font that was really matched, not the one asked for, so a family that
    // failed to load shows up here as its fallback.
    const QFontInfo drawn(text->property("font").value<QFont>());
    EXPECT_EQ(drawn.family(), uiFontFamilies().bold) << c.text;
    EXPECT_EQ(drawn.pixelSize(), 13) << c.text;
  }
}

}  // namespace
}  // namespace ostrel::testing
