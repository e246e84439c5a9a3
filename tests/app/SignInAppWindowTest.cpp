#include <gtest/gtest.h>

#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/OstrelApp.h"
#include "net/GameClientKeys.h"
#include "platform/AppConfiguration.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/WindowWaits.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/TestServers.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;

constexpr const char* kChildVariable = "OSTREL_SIGN_IN_WINDOW_CHILD";

// The app window on the local test servers. The app's shared objects are made once per process
// from the configuration named in the environment, so the test runs in a process of its own.
class SignInAppWindow : public ::testing::Test {
protected:
  QQuickWindow* window_ = nullptr;
  VirtualClock* clock_ = nullptr;

  // Found through the item tree: screens that a Loader made are not QObject children.
  static QQuickItem* find(QQuickItem* from, const QString& name) {
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems()) {
      if (QQuickItem* found = find(child, name)) return found;
    }
    return nullptr;
  }

  QQuickItem* item(const QString& name) const { return find(window_->contentItem(), name); }

  bool shows(const QString& name) const {
    QQuickItem* found = item(name);
    return found && found->isVisible();
  }

  // Waits for the servers and the window; with `moveTime`, virtual time moves on meanwhile, for
  // the app's own pauses (the splash, "Verified!"). It moves on a timer rather than once per
  // poll: while the menu animates, one poll's event processing can last for seconds, and the
  // 600 ms loading pause then took longer than the guard under the sanitizers.
  bool waitUntil(const std::function<bool()>& done, bool moveTime = false) {
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [this] { clock_->advance(50ms); });
    if (moveTime) ticks.start(10ms);
    return testing::waitUntil(done);
  }

  // A screen that was just made is placed by its positioners in the next frame's polish; until
  // then its fields overlap, and a click at one lands on whatever lies on top.
  void click(const QString& name) {
    ASSERT_TRUE(testing::waitUntilLaidOut(window_));
    QQuickItem* target = item(name);
    ASSERT_TRUE(target) << name.toStdString();
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  }

  // Clicks an enabled item once it has stopped moving (covers slide in; lists fill).
  void clickWhenSteady(const QString& name) {
    QPointF last(-1, -1);
    int steadyPolls = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
          QQuickItem* target = item(name);
          if (!target || !target->isVisible() || !target->isEnabled()) return false;
          const QPointF at = target->mapToScene(QPointF(0, 0));
          steadyPolls = at == last ? steadyPolls + 1 : 0;
          last = at;
          return steadyPolls >= 2;
        },
        true))
        << name.toStdString();
    click(name);
  }

  void type(const QString& field, const QString& text) {
    click(field);
    ASSERT_TRUE(item(field)->hasActiveFocus()) << field.toStdString();
    for (const QChar character : text) QTest::keyClick(window_, character.toLatin1());
  }
};

TEST_F(SignInAppWindow, NewAccountTypedIntoTheFormSignsInAfterVerification) {
  if (!qEnvironmentVariableIsSet(kChildVariable)) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SignInAppWindow.*")});
    ASSERT_TRUE(
        child.waitForFinished(int(std::chrono::milliseconds(std::chrono::minutes(12)).count())));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    return;
  }

  // The app runs on a virtual clock; the servers, on their own threads, keep real time. Both
  // live until the process ends.
  clock_ = new VirtualClock();
  new ScopedClock(*clock_);
  QTemporaryDir dir;
  testing::TestServers::Options options;
  options.gamePort = 0;
  options.outputDirectory = dir.path();
  ConsoleCapture console;
  auto* servers = new testing::TestServers(options, Clock::system(), systemRandom());
  qputenv(AppConfiguration::environmentVariable, servers->appConfigurationPath().toLocal8Bit());

  // The form starts with the stored account name; an earlier run's must not be typed over.
  Settings::standard().remove(QString(GameSettingsKey::authUsername));
  auto* app = new OstrelApp();
  ASSERT_TRUE(app->launch());
  window_ = qobject_cast<QQuickWindow*>(app->engine().rootObjects().constFirst());
  ASSERT_TRUE(window_);
  window_->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_, int(testing::windowHangGuard.count())));
  QObject* root = window_->property("contentViewModel").value<QObject*>();
  ASSERT_TRUE(root);

  // The screens under the splash are made after its first frame.
  ASSERT_TRUE(waitUntil([&] { return root->property("isAppReady").toBool(); }, true));
  ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("signInView")); }));
  EXPECT_FALSE(shows(QStringLiteral("mainMenu")));

  const QString email = QStringLiteral("new.player@gmail.com");
  type(QStringLiteral("emailField"), email);
  type(QStringLiteral("passwordField"), QStringLiteral("kick-off-2025"));
  EXPECT_EQ(root->property("usernameDraft").toString(), email);
  click(QStringLiteral("createAccountButton"));

  // The test game server mails the code to its console.
  const QRegularExpression codeLine(QStringLiteral("Verification code for ") +
                                    QRegularExpression::escape(email) +
                                    QStringLiteral(": (\\d{6})"));
  QString code;
  ASSERT_TRUE(waitUntil([&] {
    const QRegularExpressionMatch match = codeLine.match(console.lines().join('\n'));
    if (match.hasMatch()) code = match.captured(1);
    return !code.isEmpty() && shows(QStringLiteral("emailVerificationView")) &&
           !root->property("isLoading").toBool();
  }));
  EXPECT_EQ(root->property("verificationMessage").toString(),
            QStringLiteral("Code sent to ") + email);

  type(QStringLiteral("codeField"), code);
  click(QStringLiteral("verifyButton"));
  ASSERT_TRUE(
      waitUntil([&] { return root->property("verificationMessage").toString() == "Verified!"; }));
  ASSERT_TRUE(waitUntil([&] { return root->property("isLoggedIn").toBool(); }, true));
  EXPECT_TRUE(shows(QStringLiteral("mainMenu")));
  EXPECT_FALSE(shows(QStringLiteral("signedOutScreens")));

  // The day's first sign-in shows the daily reward; its claim adds the day's coins and closes it.
  int pollsAtRest = 0;
  ASSERT_TRUE(waitUntil(
      [&] {
        QQuickItem* button = item(QStringLiteral("claimButton"));
        if (!button || !button->isVisible() || !button->isEnabled()) return false;
        // The cover rises into place first; a click lands only once it rests at the top.
        QQuickItem* cover = button;
        while (cover->parentItem() && !cover->parentItem()->inherits("QQuickOverlay")) {
          cover = cover->parentItem();
        }
        pollsAtRest = cover->y() == 0 ? pollsAtRest + 1 : 0;
        return pollsAtRest >= 2 &&
               root->property("coins").toLongLong() == testing::GameWorld::kStartingCoins;
      },
      true));
  click(QStringLiteral("claimButton"));
  ASSERT_TRUE(
      waitUntil([&] { return !root->property("showsDailyLoginRewardSheet").toBool(); }, true));
  EXPECT_EQ(root->property("coins").toLongLong(),
            testing::GameWorld::kStartingCoins + testing::GameWorld::kDailyRewardCoins[0]);
  // The dashboard's HUD shows the coins.
  EXPECT_TRUE(shows(QStringLiteral("mainMenuHUD")));

  // The store, opened as the dashboard's store tile and cart open it, through the menu's model:
  // buying a pack shows its cards and takes its coins.
  const qint64 claimed =
      testing::GameWorld::kStartingCoins + testing::GameWorld::kDailyRewardCoins[0];
  QObject* menu = item(QStringLiteral("mainMenu"))->property("model").value<QObject*>();
  ASSERT_TRUE(menu);
  QMetaObject::invokeMethod(menu, "open", Q_ARG(QString, QStringLiteral("store")));
  ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("storeTodayList")); }, true));
  clickWhenSteady(QStringLiteral("storeBuy_bronze_pack"));
  ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("storeResults")); }, true));
  ASSERT_TRUE(
      waitUntil([&] { return root->property("coins").toLongLong() == claimed - 250; }, true));
  clickWhenSteady(QStringLiteral("storeResultsClose"));
  ASSERT_TRUE(waitUntil([&] { return !shows(QStringLiteral("storeResults")); }, true));
  // Saved for later, then opened from the saved packs.
  clickWhenSteady(QStringLiteral("storeSave_bronze_pack"));
  ASSERT_TRUE(
      waitUntil([&] { return root->property("coins").toLongLong() == claimed - 500; }, true));
  clickWhenSteady(QStringLiteral("storeTab_mine"));
  clickWhenSteady(QStringLiteral("storeOpen_bronze_pack"));
  ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("storeResults")); }, true));
  EXPECT_EQ(root->property("coins").toLongLong(), claimed - 500);
  // The app and the servers are still up (gRPC calls and streams in flight): the process ends
  // here rather than tearing them down.
  dir.remove();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

}  // namespace
}  // namespace ostrel
