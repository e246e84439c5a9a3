#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "app/ContentViewModel.h"
#include "app/OstrelApp.h"
#include "collection/CollectionCardsCache.h"
#include "menu/MainMenuViewModel.h"
#include "messages/game.pb.h"
#include "net/GameClientKeys.h"
#include "net/GrpcCall.h"
#include "net/SignedInAccount.h"
#include "net/TradingGRPCService.h"
#include "platform/AppConfiguration.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "sbc/screens/SbcSquadDrafts.h"
#include "support/AppAccount.h"
#include "support/AwaitTask.h"
#include "support/ChildProcessTest.h"
#include "support/WindowWaits.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/TestServers.h"
#include "trading/common/TradingHelpers.h"
#include "ui/NumberFormats.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;

// The walk's output is long, and a log's tail shows only the program's summary: this repeats
// where the walk stopped after that summary.
class WalkFailureEcho : public ::testing::EmptyTestEventListener {
public:
  explicit WalkFailureEcho(QStringList lines) : lines_(std::move(lines)) {}
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    std::fprintf(stderr, "The window walk stopped at:\n%s\n", qPrintable(lines_.join('\n')));
  }

private:
  QStringList lines_;
};

// A screen model that the walk reads across waits. One that goes while the walk still holds it
// reads as an object without properties, and the walk's waits then fail at once, naming it,
// instead of reading freed memory.
class HeldModel {
public:
  HeldModel(const char* what, QStringList& gone, QObject& empty)
      : what_(what), gone_(&gone), empty_(&empty) {}
  HeldModel& operator=(QObject* object) {
    object_ = object;
    held_ = object != nullptr;
    return *this;
  }
  QObject* get() const { return object_; }
  explicit operator bool() const { return !object_.isNull(); }
  QObject* operator->() const {
    if (object_) return object_;
    if (held_) {
      held_ = false;
      gone_->append(QStringLiteral("the %1 model went while the walk held it").arg(what_));
    }
    return empty_;
  }

private:
  QString what_;
  QPointer<QObject> object_;
  mutable bool held_ = false;
  QStringList* gone_;
  QObject* empty_;
};

// The app window on the local test servers. The app's shared objects are made once per process
// from the configuration named in the environment, so the test runs in a process of its own.
class SignInAppWindow : public ::testing::Test {
protected:
  QQuickWindow* window_ = nullptr;
  VirtualClock* clock_ = nullptr;
  QObject* root_ = nullptr;
  testing::TestServers* servers_ = nullptr;
  ConsoleCapture* console_ = nullptr;
  QTemporaryDir* dir_ = nullptr;
  // Calls that the walk holds at a server on purpose: time moves on past them.
  int heldCalls_ = 0;
  // What happened to the account and to the presented screens, with the times and the calls out
  // at that moment; a failed wait prints it, so that a screen that closed under the walk says
  // when and after what.
  QStringList journal_;
  QElapsedTimer sinceLaunch_;
  // Held models that went while the walk read them, and what they read as meanwhile.
  QStringList goneModels_;
  QObject noModel_;

  HeldModel held(const char* what) { return HeldModel(what, goneModels_, noModel_); }

  void note(const QString& event) {
    journal_.append(QStringLiteral("%1 ms (virtual %2): %3 unary calls out; %4")
                        .arg(sinceLaunch_.elapsed())
                        .arg(clock_->now().toString(Qt::ISODateWithMs))
                        .arg(unaryCallsInFlight())
                        .arg(event));
  }

  // Notes every sign-in and way out of the account, every menu and what it presents.
  void keepJournal() {
    sinceLaunch_.start();
    auto* root = qobject_cast<ContentViewModel*>(root_);
    ASSERT_TRUE(root);
    QObject::connect(root, &ContentViewModel::isLoggedInChanged, &noModel_, [this, root] {
      note(root->isLoggedIn() ? QStringLiteral("signed in")
                              : QStringLiteral("signed out, the form reading \"%1\"")
                                    .arg(root_->property("errorMessage").toString()));
    });
    QObject::connect(root, &ContentViewModel::mainMenuChanged, &noModel_, [this, root] {
      auto* menu = qobject_cast<MainMenuViewModel*>(root->property("mainMenu").value<QObject*>());
      note(menu ? QStringLiteral("a menu made") : QStringLiteral("the menu let go"));
      if (!menu) return;
      QObject::connect(menu, &MainMenuViewModel::presentationChanged, &noModel_, [this, menu] {
        note(QStringLiteral("presented: [%1]")
                 .arg(menu->property("presentedDestinations").toStringList().join(", ")));
      });
    });
  }

  // Ends the child's process however its walk ended, also at a failed assertion.
  struct EndsTheWalk {
    SignInAppWindow* walk;
    ~EndsTheWalk() { walk->endWalk(); }
  };

  // Runs this test again in a process of its own and reports how that went; true in that child,
  // where the walk itself runs.
  static bool runsInChild() {
    testing::ChildTestRun run;
    if (testing::runsInChildProcess(run)) return true;
    EXPECT_TRUE(run.finished);
    EXPECT_TRUE(run.normalExit) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    if (const QStringList failures = testing::failureReports(run.output, 5); !failures.isEmpty()) {
      ::testing::UnitTest::GetInstance()->listeners().Append(new WalkFailureEcho(failures));
    }
    return false;
  }

  // The app on a virtual clock over the local servers, which keep real time on their own
  // threads; both live until the process ends. Returns once the sign-in screen shows.
  void launchApp() {
    clock_ = new VirtualClock();
    new ScopedClock(*clock_);
    dir_ = new QTemporaryDir();
    testing::TestServers::Options options;
    options.gamePort = 0;
    options.outputDirectory = dir_->path();
    // The list scripts/run serves: a new account's cards fill a whole team.
    options.playersFile = QStringLiteral(OSTREL_SAMPLE_PLAYERS);
    console_ = new ConsoleCapture();
    servers_ = new testing::TestServers(options, Clock::system(), systemRandom());
    qputenv(AppConfiguration::environmentVariable, servers_->appConfigurationPath().toLocal8Bit());

    // The form starts with the stored account name; an earlier run's must not be typed over.
    Settings::standard().remove(QString(GameSettingsKey::authUsername));
    auto* app = new OstrelApp();
    ASSERT_TRUE(app->launch());
    window_ = qobject_cast<QQuickWindow*>(app->engine().rootObjects().constFirst());
    ASSERT_TRUE(window_);
    window_->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_, int(testing::windowHangGuard.count())));
    // A field takes the keyboard's focus only in the active window; on a loaded machine the
    // activation can come after the first click.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_, int(testing::windowHangGuard.count())));
    root_ = window_->property("contentViewModel").value<QObject*>();
    ASSERT_TRUE(root_);
    ASSERT_NO_FATAL_FAILURE(keepJournal());

    // The screens under the splash are made after its first frame.
    ASSERT_TRUE(waitUntil([&] { return root_->property("isAppReady").toBool(); }, true));
    ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("signInView")); }));
    EXPECT_FALSE(shows(QStringLiteral("mainMenu")));
    ASSERT_TRUE(waitUntil([&] { return !shows(QStringLiteral("splash")); }, true));
  }

  // A new account made in the sign-in form: its e-mail code typed, its trading name chosen and
  // the day's reward claimed, until the dashboard shows with nothing over it.
  void signUp(const QString& email, const QString& tradingName) {
    clear(QStringLiteral("emailField"));
    type(QStringLiteral("emailField"), email);
    type(QStringLiteral("passwordField"), QStringLiteral("kick-off-2025"));
    EXPECT_EQ(root_->property("usernameDraft").toString(), email);
    click(QStringLiteral("createAccountButton"));

    // The test game server mails the code to its console.
    const QRegularExpression codeLine(QStringLiteral("Verification code for ") +
                                      QRegularExpression::escape(email) +
                                      QStringLiteral(": (\\d{6})"));
    QString code;
    ASSERT_TRUE(waitUntil([&] {
      const QRegularExpressionMatch match = codeLine.match(console_->lines().join('\n'));
      if (match.hasMatch()) code = match.captured(1);
      return !code.isEmpty() && shows(QStringLiteral("emailVerificationView")) &&
             !root_->property("isLoading").toBool();
    }));
    EXPECT_EQ(root_->property("verificationMessage").toString(),
              QStringLiteral("Code sent to ") + email);

    type(QStringLiteral("codeField"), code);
    click(QStringLiteral("verifyButton"));
    ASSERT_TRUE(waitUntil(
        [&] { return root_->property("verificationMessage").toString() == "Verified!"; }));
    ASSERT_TRUE(waitUntil([&] { return root_->property("isLoggedIn").toBool(); }, true));
    // A new account chooses its trading name first, with nothing of the menu under it.
    EXPECT_TRUE(root_->property("showsUsernameSetup").toBool());
    EXPECT_FALSE(shows(QStringLiteral("mainMenu")));
    EXPECT_FALSE(shows(QStringLiteral("signedOutScreens")));

    // A first sign-in chooses the trading name first; the daily reward waits until that is done.
    // Typing waits until the username cover rests at the top.
    int usernamePollsAtRest = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
          if (shows(QStringLiteral("claimButton"))) return false;
          usernamePollsAtRest =
              restsAtTop(QStringLiteral("usernameField")) ? usernamePollsAtRest + 1 : 0;
          return usernamePollsAtRest >= 2;
        },
        true));
    type(QStringLiteral("usernameField"), tradingName);
    click(QStringLiteral("saveUsernameButton"));
    ASSERT_TRUE(waitUntil([&] { return !root_->property("showsUsernameSetup").toBool(); }, true));
    EXPECT_TRUE(shows(QStringLiteral("mainMenu")));

    // Then the day's first sign-in shows the daily reward; its claim adds the day's coins and
    // closes it, and nothing covers the dashboard.
    int pollsAtRest = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
          QQuickItem* button = item(QStringLiteral("claimButton"));
          if (!button || !button->isVisible() || !button->isEnabled()) return false;
          // The cover rises into place first; a click lands only once it rests at the top.
          pollsAtRest = restsAtTop(QStringLiteral("claimButton")) ? pollsAtRest + 1 : 0;
          return pollsAtRest >= 2 &&
                 root_->property("coins").toLongLong() == testing::GameWorld::kStartingCoins;
        },
        true));
    click(QStringLiteral("claimButton"));
    ASSERT_TRUE(
        waitUntil([&] { return !root_->property("showsDailyLoginRewardSheet").toBool(); }, true));
    ASSERT_TRUE(waitUntil([&] { return !showsPopup(); }, true));
    EXPECT_EQ(root_->property("coins").toLongLong(),
              testing::GameWorld::kStartingCoins + testing::GameWorld::kDailyRewardCoins[0]);
  }

  // The collection from the bottom bar, once its groups are listed.
  void openCollection(const HeldModel& menu, HeldModel& collection) {
    clickWhenSteady(QStringLiteral("nav_shield.fill"));
    collection = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
          collection = menu->property("collectionViewModel").value<QObject*>();
          return collection && collection->property("contentState").toString() == "groups" &&
                 !collection->property("groupTiles").toList().isEmpty();
        },
        true))
        << (collection ? (collection->property("contentState").toString() + " " +
                          collection->property("errorMessage").toString())
                             .toStdString()
                       : "no collection screen");
  }

  // Signs out from the settings sheet, back to the sign-in form.
  void logOut() {
    clickWhenSteady(QStringLiteral("nav_line.3.horizontal"));
    ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("settingsSheetContent")); }, true));
    clickWhenSteady(QStringLiteral("logOutRow"));
    ASSERT_TRUE(
        waitUntil([&] { return buttonTitled(QStringLiteral("Log Out")) != nullptr; }, true));
    clickButtonTitled(QStringLiteral("Log Out"));
    ASSERT_TRUE(waitUntil(
        [&] {
          return !root_->property("isLoggedIn").toBool() && shows(QStringLiteral("signInView"));
        },
        true));
  }

  // The app and the servers are still up (gRPC calls and streams in flight): the process ends
  // here rather than tearing them down.
  [[noreturn]] void endWalk() {
    dir_->remove();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  }

  // Found through the item tree: screens that a Loader made are not QObject children. What an
  // asynchronous Loader is still making is not there yet: its items lie unsized at its corner
  // until it is done, and on a loaded machine a click at the middle of such a group tile (of no
  // width) landed on the collection's back button beneath it and closed the collection.
  static bool isBeingMade(const QQuickItem* item) {
    constexpr int loaderReady = 1;
    return item->inherits("QQuickLoader") && item->property("status").toInt() != loaderReady;
  }
  static QQuickItem* find(QQuickItem* from, const QString& name) {
    if (isBeingMade(from)) return nullptr;
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems()) {
      if (QQuickItem* found = find(child, name)) return found;
    }
    return nullptr;
  }

  // From the top of the item tree, so that pop-ups in the window's overlay are found too.
  QQuickItem* item(const QString& name) const {
    QQuickItem* top = window_->contentItem();
    while (top->parentItem()) top = top->parentItem();
    return find(top, name);
  }

  bool shows(const QString& name) const {
    QQuickItem* found = item(name);
    return found && found->isVisible();
  }

  // Runs `wait` while virtual time moves on, for the app's own pauses (the splash, "Verified!").
  // It moves on a timer rather than once per poll: while the menu animates, one poll's event
  // processing can last for seconds, and the 600 ms loading pause then took longer than the
  // guard under the sanitizers. It stands still while a call is out: the servers keep real time,
  // and on a loaded machine a virtual clock running ahead timed out a status call the server was
  // still answering (the daily reward then never showed).
  template <typename Wait>
  auto whileTimeMoves(Wait wait) {
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [this] {
      if (unaryCallsInFlight() <= heldCalls_) clock_->advance(50ms);
    });
    ticks.start(10ms);
    return wait();
  }

  // Waits for the servers and the window; with `moveTime`, virtual time moves on meanwhile. A
  // wait ends at once when a model the walk holds has gone, and a failed one prints the journal.
  bool waitUntil(const std::function<bool()>& done, bool moveTime = false) {
    const auto doneOrGone = [&] { return done() || !goneModels_.isEmpty(); };
    const bool ended = moveTime ? whileTimeMoves([&] { return testing::waitUntil(doneOrGone); })
                                : testing::waitUntil(doneOrGone);
    if (ended && goneModels_.isEmpty()) return true;
    std::fprintf(stderr, "The wait failed%s%s. What the walk saw happen:\n%s\n",
                 goneModels_.isEmpty() ? "" : ": ", qPrintable(goneModels_.join("; ")),
                 qPrintable(journal_.join('\n')));
    return false;
  }

  // A screen that was just made is placed by its positioners in the next frame's polish; until
  // then its fields overlap, and a click at one lands on whatever lies on top.
  // `laysOut`: false over a screen whose effects ask for a polish with every frame (the reveal).
  void click(const QString& name, bool laysOut = true) {
    if (laysOut) {
      ASSERT_TRUE(testing::waitUntilLaidOut(window_));
    }
    QQuickItem* target = item(name);
    ASSERT_TRUE(target) << name.toStdString();
    ASSERT_TRUE(target->width() > 0 && target->height() > 0)
        << name.toStdString() << " has no size";
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    note(QStringLiteral("clicked %1 at %2, %3").arg(name).arg(centre.x()).arg(centre.y()));
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  }

  // Whether the cover or sheet holding the visible item `name` has risen into place.
  bool restsAtTop(const QString& name) const {
    QQuickItem* cover = item(name);
    if (!cover || !cover->isVisible()) return false;
    while (cover->parentItem() && !cover->parentItem()->inherits("QQuickOverlay")) {
      cover = cover->parentItem();
    }
    return cover->y() == 0;
  }

  // Whether a press at `target` reaches it. Every pop-up is modal: while one is up, or still on
  // its way out, only the topmost takes presses, and the screens under the covers take none.
  bool reachable(QQuickItem* target) const {
    QQuickItem* top = window_->contentItem();
    while (top->parentItem()) top = top->parentItem();
    QQuickItem* topmost = nullptr;
    bool inOverlay = false;
    for (QQuickItem* layer : top->childItems()) {
      if (!layer->inherits("QQuickOverlay")) continue;
      inOverlay = inOverlay || layer->isAncestorOf(target);
      // Stacked by z, then in the order of the overlay's children.
      for (QQuickItem* popup : layer->childItems()) {
        if (!popup->inherits("QQuickPopupItem") || !popup->isVisible()) continue;
        if (!topmost || popup->z() >= topmost->z()) topmost = popup;
      }
    }
    if (!topmost) return true;
    if (topmost == target || topmost->isAncestorOf(target)) return true;
    // The banners above the covers lie in the overlay but in no pop-up.
    QQuickItem* own = target;
    while (own && !own->inherits("QQuickPopupItem")) own = own->parentItem();
    return inOverlay && !own;
  }

  // Whether a cover or sheet is up (or still on its way out) in the window's overlay.
  bool showsPopup() const {
    QQuickItem* top = window_->contentItem();
    while (top->parentItem()) top = top->parentItem();
    for (QQuickItem* layer : top->childItems()) {
      if (!layer->inherits("QQuickOverlay")) continue;
      // The overlay also holds the layer of banners above the covers, which is no pop-up.
      for (QQuickItem* popup : layer->childItems()) {
        if (popup->inherits("QQuickPopupItem") && popup->isVisible()) return true;
      }
    }
    return false;
  }

  // A finger drawn across the window from `from` by `by`, in small steps, then lifted.
  void swipe(QPointF from, QPointF by) {
    constexpr int kSteps = 12;
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    for (int step = 1; step <= kSteps; ++step) {
      QTest::mouseMove(window_, (from + by * step / kSteps).toPoint(), 16);
    }
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, (from + by).toPoint(), 16);
  }

  // Clicks an enabled item once it has stopped moving (covers slide in; lists fill) with its
  // centre inside the window and no cover over it (one that slides out still takes presses).
  void clickWhenSteady(const QString& name, bool laysOut = true) {
    const QRectF inside(QPointF(0, 0), QSizeF(window_->size()));
    QQuickItem* steady = whileTimeMoves([&] {
      return testing::waitUntilSteady(*window_, [&]() -> QQuickItem* {
        QQuickItem* target = item(name);
        if (!target || !target->isVisible() || !target->isEnabled() || target->width() <= 0 ||
            target->height() <= 0 || !reachable(target)) {
          return nullptr;
        }
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        return inside.contains(centre) ? target : nullptr;
      });
    });
    ASSERT_TRUE(steady) << name.toStdString();
    click(name, laysOut);
  }

  // Swipes the list holding `name` until the item's centre lies inside the list's view.
  void scrollIntoView(const QString& name) {
    ASSERT_TRUE(waitUntil([&] { return shows(name); }, true)) << name.toStdString();
    for (int attempt = 0; attempt < 12; ++attempt) {
      ASSERT_TRUE(testing::waitUntilLaidOut(window_));
      QQuickItem* target = item(name);
      ASSERT_TRUE(target) << name.toStdString();
      QQuickItem* list = target->parentItem();
      while (list && !list->inherits("QQuickFlickable")) list = list->parentItem();
      if (!list) return;
      const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
      const double centre = target->mapToScene(QPointF(0, target->height() / 2)).y();
      if (centre > view.top() + 8 && centre < view.bottom() - 8) return;
      const double by = (centre < view.top() ? 0.4 : -0.4) * view.height();
      swipe(QPointF(view.center().x(), view.center().y() - by / 2), QPointF(0, by));
      ASSERT_TRUE(testing::waitUntilSteady(*window_, [&] { return item(name); }))
          << name.toStdString();
    }
    FAIL() << "never scrolled into view: " << name.toStdString();
  }

  // The visible button showing `title` (an alert's actions have no names), or null.
  QQuickItem* buttonTitled(const QString& title) const {
    QQuickItem* top = window_->contentItem();
    while (top->parentItem()) top = top->parentItem();
    const std::function<QQuickItem*(QQuickItem*)> search = [&](QQuickItem* from) -> QQuickItem* {
      if (!from->isVisible() || isBeingMade(from)) return nullptr;
      if (from->inherits("QQuickAbstractButton") && from->property("text").toString() == title) {
        return from;
      }
      for (QQuickItem* child : from->childItems()) {
        if (QQuickItem* found = search(child)) return found;
      }
      return nullptr;
    };
    return search(top);
  }

  // Clicks the button showing `title` once no other pop-up lies over it.
  void clickButtonTitled(const QString& title) {
    ASSERT_TRUE(testing::waitUntilLaidOut(window_));
    QQuickItem* target = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      target = buttonTitled(title);
      return target && reachable(target);
    })) << title.toStdString();
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    note(QStringLiteral("clicked \"%1\" at %2, %3").arg(title).arg(centre.x()).arg(centre.y()));
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  }

  void type(const QString& field, const QString& text) {
    clickWhenSteady(field);
    ASSERT_TRUE(item(field)->hasActiveFocus()) << field.toStdString();
    for (const QChar character : text) QTest::keyClick(window_, character.toLatin1());
  }

  // Empties a text field as a finger would: all of it selected, then deleted.
  void clear(const QString& field) {
    clickWhenSteady(field);
    ASSERT_TRUE(item(field)->hasActiveFocus()) << field.toStdString();
    QTest::keyClick(window_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window_, Qt::Key_Backspace);
    ASSERT_TRUE(item(field)->property("text").toString().isEmpty()) << field.toStdString();
  }
};

TEST_F(SignInAppWindow, NewAccountTypedIntoTheFormSignsInAfterVerification) {
  if (!runsInChild()) return;
  const EndsTheWalk ends{this};
  ASSERT_NO_FATAL_FAILURE(launchApp());
  ASSERT_NO_FATAL_FAILURE(
      signUp(QStringLiteral("new.player@gmail.com"), QStringLiteral("newplayer1")));
  QObject* root = root_;
  // The dashboard's HUD shows the coins, the XP and the level.
  EXPECT_TRUE(shows(QStringLiteral("mainMenuHUD")));
  ASSERT_TRUE(waitUntil([&] {
    return item(QStringLiteral("hudCoins"))->property("value").toString() ==
               formatDecimalInteger(root->property("coins").toLongLong()) &&
           item(QStringLiteral("hudXp"))->property("value").toString() ==
               formatDecimalInteger(root->property("xp").toLongLong()) &&
           item(QStringLiteral("hudLevelCaption"))->property("text").toString() ==
               QStringLiteral("LVL ") + QString::number(root->property("level").toInt());
  }));
  EXPECT_EQ(item(QStringLiteral("hudCoins"))->property("value").toString(),
            formatDecimalInteger(testing::GameWorld::kStartingCoins +
                                 testing::GameWorld::kDailyRewardCoins[0]));

  // A swipe to the right brings the first page; the backdrop follows the finger on its way.
  HeldModel menu = held("menu");
  menu = root->property("mainMenu").value<QObject*>();
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->property("dashboardPage").toInt(), 1);
  const double middle = menu->property("backgroundProgress").toDouble();
  EXPECT_DOUBLE_EQ(middle, 0.5);
  QList<double> progress;
  QObject::connect(qobject_cast<MainMenuViewModel*>(menu.get()),
                   &MainMenuViewModel::backgroundProgressChanged, menu.get(),
                   [&] { progress.append(menu->property("backgroundProgress").toDouble()); });
  QQuickItem* pager = item(QStringLiteral("dashboardPager"));
  ASSERT_TRUE(pager);
  // Swipes the dashboard to the left, a page at a time, until it shows `page`.
  const auto swipeToPage = [&](int page) {
    while (menu->property("dashboardPage").toInt() < page) {
      const int next = menu->property("dashboardPage").toInt() + 1;
      ASSERT_TRUE(testing::waitUntilLaidOut(window_));
      // A cover still on its way out takes every press in its area, the swipe's too.
      ASSERT_TRUE(
          waitUntil([&] { return !showsPopup() && !pager->property("moving").toBool(); }, true));
      const QPointF from = pager->mapToScene(QPointF(pager->width() * 0.8, pager->height() / 2));
      swipe(from, QPointF(-pager->width() * 0.6, 0));
      ASSERT_TRUE(waitUntil([&] { return menu->property("dashboardPage").toInt() == next; }, true));
    }
  };
  // Leaves a screen by its `button` and waits until the dashboard is back and `gone` has left.
  const auto leaveToDashboard = [&](const QString& button, const QString& gone = {}) {
    clickWhenSteady(button);
    ASSERT_TRUE(waitUntil(
        [&] {
          return menu->property("presentedDestinations").toStringList().isEmpty() &&
                 (gone.isEmpty() || !shows(gone));
        },
        true))
        << button.toStdString();
  };
  ASSERT_TRUE(testing::waitUntilLaidOut(window_));
  const QPointF start = pager->mapToScene(QPointF(pager->width() * 0.2, pager->height() / 2));
  swipe(start, QPointF(pager->width() * 0.6, 0));
  ASSERT_TRUE(waitUntil([&] { return menu->property("dashboardPage").toInt() == 0; }, true));
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_TRUE(
      std::any_of(progress.begin(), progress.end(), [&](double p) { return p > 0 && p < middle; }));
  EXPECT_DOUBLE_EQ(progress.last(), 0.0);

  // Latest Cards opens from its tile on that page and closes by its back button.
  click(QStringLiteral("tile_Latest Cards"));
  ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("backButton")); }, true));
  EXPECT_EQ(menu->property("presentedDestinations").toStringList(),
            QStringList({QStringLiteral("latestCards")}));
  int latestPollsAtRest = 0;
  ASSERT_TRUE(waitUntil(
      [&] {
        latestPollsAtRest = restsAtTop(QStringLiteral("cardGrid")) ? latestPollsAtRest + 1 : 0;
        return latestPollsAtRest >= 2;
      },
      true));
  ASSERT_NO_FATAL_FAILURE(
      leaveToDashboard(QStringLiteral("backButton"), QStringLiteral("backButton")));

  // Games, from its tile on that page: Keepy Uppy played until the ball drops, then back out.
  clickWhenSteady(QStringLiteral("tile_Games"));
  clickWhenSteady(QStringLiteral("gameCard_keepyUppy"));
  clickWhenSteady(QStringLiteral("keepyStartButton"));
  ASSERT_TRUE(waitUntil(
      [&] {
        QQuickItem* status = item(QStringLiteral("keepyStatus"));
        return status && status->property("text").toString() == "Game over" &&
               shows(QStringLiteral("keepyStartButton"));
      },
      true));
  clickWhenSteady(QStringLiteral("keepyBackButton"));
  ASSERT_TRUE(waitUntil([&] { return !shows(QStringLiteral("keepyBall")); }, true));
  ASSERT_NO_FATAL_FAILURE(
      leaveToDashboard(QStringLiteral("gamesBackButton"), QStringLiteral("gamesHeader")));

  // The store, from the bottom bar's cart: buying a pack shows its cards and takes its coins.
  const qint64 claimed =
      testing::GameWorld::kStartingCoins + testing::GameWorld::kDailyRewardCoins[0];
  clickWhenSteady(QStringLiteral("nav_cart.fill"));
  ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("storeTodayList")); }, true));
  clickWhenSteady(QStringLiteral("storeBuy_bronze_pack"));
  ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("storeResults")); }, true));
  ASSERT_TRUE(
      waitUntil([&] { return root->property("coins").toLongLong() == claimed - 250; }, true));
  // The results screen: from the swipe view to the grid of every card, then closed.
  ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("swipeCard")); }, true));
  clickWhenSteady(QStringLiteral("showAllButton"));
  ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("bestPullHero")); }, true));
  clickWhenSteady(QStringLiteral("resultsClose"));
  ASSERT_TRUE(waitUntil([&] { return !shows(QStringLiteral("storeResults")); }, true));
  // Saved for later, then opened from the saved packs.
  clickWhenSteady(QStringLiteral("storeSave_bronze_pack"));
  ASSERT_TRUE(
      waitUntil([&] { return root->property("coins").toLongLong() == claimed - 500; }, true));
  clickWhenSteady(QStringLiteral("storeTab_mine"));
  clickWhenSteady(QStringLiteral("storeOpen_bronze_pack"));
  ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("storeResults")); }, true));
  EXPECT_EQ(root->property("coins").toLongLong(), claimed - 500);
  clickWhenSteady(QStringLiteral("resultsClose"));
  ASSERT_TRUE(waitUntil([&] { return !shows(QStringLiteral("storeResults")); }, true));
  ASSERT_NO_FATAL_FAILURE(
      leaveToDashboard(QStringLiteral("storeClose"), QStringLiteral("storeTodayList")));

  // The pack opener, from its tile on the last page: one pack and its coins, five free packs,
  // the coin alert for packs the balance cannot pay, and a saved pack from MY PACKS.
  ASSERT_NO_FATAL_FAILURE(swipeToPage(2));
  const qint64 beforeOpener = root->property("coins").toLongLong();
  clickWhenSteady(QStringLiteral("tile_Pack Opener"));
  ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("openerPackSlot_bronze_pack")); }, true));
  EXPECT_EQ(item(QStringLiteral("openerCoinText"))->property("text").toString(),
            formatDecimalInteger(beforeOpener));
  const auto openAndClose = [&] {
    clickWhenSteady(QStringLiteral("openerOpenButton"));
    // The best pull's cinematic or walkout clip, each left by its "Continue" once it offers it,
    // then the results.
    ASSERT_TRUE(waitUntil(
        [&] {
          return shows(QStringLiteral("revealTapArea")) || shows(QStringLiteral("videoOutput")) ||
                 shows(QStringLiteral("resultsClose"));
        },
        true));
    if (!shows(QStringLiteral("resultsClose"))) {
      clickWhenSteady(QStringLiteral("continueButton"), false);  // its effects never settle
      ASSERT_TRUE(waitUntil(
          [&] {
            return !shows(QStringLiteral("revealTapArea")) && !shows(QStringLiteral("videoOutput"));
          },
          true));
    }
    clickWhenSteady(QStringLiteral("resultsClose"));
    ASSERT_TRUE(waitUntil([&] { return !shows(QStringLiteral("resultsClose")); }, true));
  };
  // A slot beyond the strip's end is scrolled into view first, as a finger would.
  const auto selectSlot = [&](const QString& packId) {
    const QString name = QStringLiteral("openerPackSlot_") + packId;
    ASSERT_TRUE(waitUntil([&] { return shows(name); }, true)) << name.toStdString();
    ASSERT_TRUE(testing::waitUntilLaidOut(window_));
    QQuickItem* strip = item(QStringLiteral("openerStripScroller"));
    QQuickItem* slot = item(name);
    ASSERT_TRUE(strip && slot);
    const QPointF at = slot->mapToItem(strip, QPointF(0, 0));
    if (at.x() < 0 || at.x() + slot->width() > strip->width()) {
      const double contentX = strip->property("contentX").toDouble() + at.x();
      const double most = strip->property("contentWidth").toDouble() - strip->width();
      strip->setProperty("contentX", std::clamp(contentX, 0.0, std::max(most, 0.0)));
    }
    clickWhenSteady(name);
  };
  selectSlot(QStringLiteral("bronze_pack"));
  openAndClose();
  ASSERT_TRUE(
      waitUntil([&] { return root->property("coins").toLongLong() == beforeOpener - 250; }, true));
  ASSERT_TRUE(waitUntil(
      [&] {
        return item(QStringLiteral("openerCoinText"))->property("text").toString() ==
               formatDecimalInteger(beforeOpener - 250);
      },
      true));
  // Five Bronze Packs cost more than is left: the alert offers an ad, "Cancel" leaves it be.
  clickWhenSteady(QStringLiteral("openerQuantity_5"));
  clickWhenSteady(QStringLiteral("openerOpenButton"));
  ASSERT_TRUE(waitUntil([&] { return buttonTitled(QStringLiteral("Watch Ad")) != nullptr; }, true));
  EXPECT_EQ(root->property("coins").toLongLong(), beforeOpener - 250);
  clickButtonTitled(QStringLiteral("Cancel"));
  ASSERT_TRUE(waitUntil([&] { return buttonTitled(QStringLiteral("Watch Ad")) == nullptr; }, true));
  // Five free packs at once.
  selectSlot(QStringLiteral("starter_pack"));
  clickWhenSteady(QStringLiteral("openerQuantity_5"));
  openAndClose();
  EXPECT_EQ(root->property("coins").toLongLong(), beforeOpener - 250);
  // The new account's saved Starter Pack, from MY PACKS.
  clickWhenSteady(QStringLiteral("openerTab_MY PACKS"));
  selectSlot(QStringLiteral("starter_pack"));
  openAndClose();
  ASSERT_NO_FATAL_FAILURE(
      leaveToDashboard(QStringLiteral("openerCloseButton"), QStringLiteral("openerActionPanel")));
  // The collection, from the bottom bar: its groups, a group's page and back, then a rating
  // filter and a colour chip over the owned cards.
  HeldModel collection = held("collection");
  ASSERT_NO_FATAL_FAILURE(openCollection(menu, collection));
  const QVariantMap firstGroup = collection->property("groupTiles").toList().front().toMap();
  clickWhenSteady(QStringLiteral("groupTile_") + firstGroup.value("name").toString());
  HeldModel detail = held("collection group");
  ASSERT_TRUE(waitUntil(
      [&] {
        detail = collection->property("detailViewModel").value<QObject*>();
        return detail && detail->property("contentState").toString() == "cards" &&
               shows(QStringLiteral("detailBackButton"));
      },
      true));
  if (detail->property("hasNextPage").toBool()) {
    clickWhenSteady(QStringLiteral("nextButton"));
    ASSERT_TRUE(waitUntil([&] { return detail->property("pageIndex").toInt() == 1; }, true));
  }
  clickWhenSteady(QStringLiteral("detailBackButton"));
  ASSERT_TRUE(waitUntil(
      [&] { return collection->property("detailViewModel").value<QObject*>() == nullptr; }, true));
  type(QStringLiteral("ratingMinField"), QStringLiteral("1"));
  ASSERT_TRUE(
      waitUntil([&] { return collection->property("filteredState").toString() == "cards"; }, true));
  EXPECT_GT(collection->property("filteredCount").toInt(), 0);
  clickWhenSteady(QStringLiteral("paletteButton"));
  ASSERT_TRUE(waitUntil(
      [&] { return !collection->property("availableColors").toStringList().isEmpty(); }, true));
  const QString colour = collection->property("availableColors").toStringList().front();
  clickWhenSteady(QStringLiteral("chip_") + colour);
  ASSERT_TRUE(
      waitUntil([&] { return collection->property("selectedColor").toString() == colour; }, true));
  ASSERT_NO_FATAL_FAILURE(leaveToDashboard(QStringLiteral("collectionHomeBackButton")));

  // The leaderboards, from their tile on the last page: the keepy-uppy game played above (no
  // kick, so 0) lists on the Keepy board under the trading name, as "Your Rank"; the close
  // button ends them.
  ASSERT_NO_FATAL_FAILURE(swipeToPage(2));
  clickWhenSteady(QStringLiteral("tile_Leaderboards"));
  HeldModel boards = held("leaderboards");
  ASSERT_TRUE(waitUntil(
      [&] {
        boards = menu->property("leaderboardsViewModel").value<QObject*>();
        return boards && !boards->property("isLoading").toBool() &&
               shows(QStringLiteral("leaderboardTab_2"));
      },
      true));
  clickWhenSteady(QStringLiteral("leaderboardTab_2"));
  ASSERT_TRUE(waitUntil([&] { return boards->property("selectedScope").toInt() == 2; }, true));
  const QVariantMap keepyRow = boards->property("currentUserRow").toMap();
  EXPECT_EQ(keepyRow.value("name").toString(), "newplayer1");
  EXPECT_EQ(keepyRow.value("score").toString(), "0");
  EXPECT_EQ(keepyRow.value("rank").toInt(), 1);
  ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("leaderboardsYourRank")); }, true));
  ASSERT_NO_FATAL_FAILURE(leaveToDashboard(QStringLiteral("leaderboardsClose")));

  // My Team, from its tile on the first page: a new team, each of its eleven slots filled from
  // the picker, checked "Ready" by the server, then listed with its count and formation. The
  // bottom bar's home button brings the first page back.
  clickWhenSteady(QStringLiteral("nav_house.fill"));
  ASSERT_TRUE(waitUntil([&] { return menu->property("dashboardPage").toInt() == 0; }, true));
  clickWhenSteady(QStringLiteral("tile_My Team"));
  HeldModel teams = held("My Team");
  ASSERT_TRUE(waitUntil(
      [&] {
        teams = menu->property("myTeamViewModel").value<QObject*>();
        return teams && shows(QStringLiteral("teamListCreateTeam"));
      },
      true));
  clickWhenSteady(QStringLiteral("teamListCreateTeam"));
  clickWhenSteady(QStringLiteral("createSheetCreate"));
  HeldModel builder = held("team builder");
  ASSERT_TRUE(waitUntil(
      [&] {
        builder = teams->property("builder").value<QObject*>();
        return builder && !builder->property("isLoading").toBool() &&
               shows(QStringLiteral("builderBack"));
      },
      true));
  const QVariantList squadSlots = builder->property("slots").toList();
  ASSERT_EQ(squadSlots.size(), 11);
  for (const QVariant& slot : squadSlots) {
    const QString slotName =
        QStringLiteral("pitchSlot_") + QString::number(slot.toMap().value("id").toLongLong());
    clickWhenSteady(slotName);
    HeldModel picker = held("picker");
    ASSERT_TRUE(waitUntil(
        [&] {
          picker = builder->property("picker").value<QObject*>();
          return picker && !picker->property("isLoading").toBool() &&
                 !picker->property("visibleRows").toList().isEmpty() &&
                 shows(QStringLiteral("pickerGrid"));
        },
        true))
        << slotName.toStdString();
    const QString cardId =
        picker->property("visibleRows").toList().front().toMap().value("id").toString();
    clickWhenSteady(QStringLiteral("pickerTile_") + cardId);
    ASSERT_TRUE(waitUntil(
        [&] {
          return builder->property("picker").value<QObject*>() == nullptr &&
                 !shows(QStringLiteral("pickerGrid"));
        },
        true))
        << cardId.toStdString();
  }
  ASSERT_TRUE(waitUntil(
      [&] { return builder->property("checkButtonText").toString() == QStringLiteral("Ready"); },
      true));
  EXPECT_EQ(builder->property("filledSlotCount").toInt(), 11);
  clickWhenSteady(QStringLiteral("builderBack"));
  ASSERT_TRUE(waitUntil(
      [&] {
        return teams->property("builder").value<QObject*>() == nullptr &&
               shows(QStringLiteral("teamRowSubtitle")) && !shows(QStringLiteral("builderBack"));
      },
      true));
  EXPECT_EQ(item(QStringLiteral("teamRowName"))->property("text").toString(),
            QStringLiteral("My Squad"));
  EXPECT_EQ(item(QStringLiteral("teamRowSubtitle"))->property("text").toString(),
            QStringLiteral("11/11 Players  \u2022  4-3-3"));
  ASSERT_NO_FATAL_FAILURE(
      leaveToDashboard(QStringLiteral("teamListBack"), QStringLiteral("teamListBack")));

  // Head to Head, from the Games tile: the squad built above is the active one; Find Opponent
  // pairs it with the house side once nobody else has come, and its match plays in the match
  // screen; the match's close button brings the lobby back, the lobby's close button the hub.
  // It comes before the squad challenge: that challenge may consume a last copy, and so take a
  // card of this squad (the lobby then refuses it as not owned).
  clickWhenSteady(QStringLiteral("nav_house.fill"));
  ASSERT_TRUE(waitUntil([&] { return menu->property("dashboardPage").toInt() == 0; }, true));
  clickWhenSteady(QStringLiteral("tile_Games"));
  clickWhenSteady(QStringLiteral("gameCard_h2h"));
  QPointer<QObject> lobby;
  ASSERT_TRUE(waitUntil(
      [&] {
        QObject* games = menu->property("gamesViewModel").value<QObject*>();
        lobby = games ? games->property("lobbyViewModel").value<QObject*>() : nullptr;
        return lobby && lobby->property("canFindOpponent").toBool() &&
               shows(QStringLiteral("findOpponentButton"));
      },
      true))
      << (lobby ? lobby->property("validationMessage").toString().toStdString() : "no lobby");
  EXPECT_EQ(lobby->property("activeSquadSummary").toMap().value("name").toString(),
            QStringLiteral("My Squad"));
  clickWhenSteady(QStringLiteral("findOpponentButton"));
  ASSERT_TRUE(waitUntil(
      [&] {
        return lobby && lobby->property("showMatch").toBool() &&
               restsAtTop(QStringLiteral("playPauseButton"));
      },
      true));
  clickWhenSteady(QStringLiteral("closeButton"));
  ASSERT_TRUE(waitUntil(
      [&] {
        return !lobby || (!lobby->property("showMatch").toBool() &&
                          !shows(QStringLiteral("playPauseButton")) &&
                          !lobby->property("isSearchingRandom").toBool());
      },
      true));
  ASSERT_TRUE(lobby) << "the match's close button closed the lobby";
  clickWhenSteady(QStringLiteral("lobbyCloseButton"));
  ASSERT_TRUE(waitUntil([&] { return !shows(QStringLiteral("lobbyCloseButton")); }, true));
  ASSERT_NO_FATAL_FAILURE(
      leaveToDashboard(QStringLiteral("gamesBackButton"), QStringLiteral("gamesHeader")));

  // The squad challenges, from the first page's hero: a set with an open squad, that squad
  // built by "Auto", completed, its toast shown, then marked done in the set once the builder
  // has gone; its coin reward reaches the balance.
  const qint64 coinsBefore = root->property("coins").toLongLong();
  clickWhenSteady(QStringLiteral("heroPanel0"));
  HeldModel sbcs = held("SBC sets");
  ASSERT_TRUE(waitUntil(
      [&] {
        sbcs = menu->property("sbcsViewModel").value<QObject*>();
        return sbcs && !sbcs->property("isLoading").toBool() &&
               shows(QStringLiteral("sbcSet_sbc_rule_book"));
      },
      true));
  scrollIntoView(QStringLiteral("sbcSet_sbc_rule_book"));
  clickWhenSteady(QStringLiteral("sbcSet_sbc_rule_book"));
  HeldModel set = held("SBC set");
  ASSERT_TRUE(waitUntil(
      [&] {
        set = sbcs->property("setDetailViewModel").value<QObject*>();
        return set && shows(QStringLiteral("sbcSquad_squad_starter_five"));
      },
      true));
  EXPECT_FALSE(shows(QStringLiteral("squadDone_squad_starter_five")));
  scrollIntoView(QStringLiteral("sbcSquad_squad_starter_five"));
  clickWhenSteady(QStringLiteral("sbcSquad_squad_starter_five"));
  HeldModel squad = held("SBC squad builder");
  ASSERT_TRUE(waitUntil(
      [&] {
        squad = set->property("builder").value<QObject*>();
        return squad && !squad->property("isLoading").toBool() &&
               shows(QStringLiteral("autoButton"));
      },
      true))
      << (!squad                                  ? "the squad's tap opened no builder"
          : squad->property("isLoading").toBool() ? "the builder is still loading"
                                                  : "the builder shows no Auto button");
  EXPECT_FALSE(squad->property("canSubmit").toBool());
  // The build runs on its own thread against a virtual time limit: time stands still meanwhile.
  clickWhenSteady(QStringLiteral("autoButton"));
  ASSERT_TRUE(waitUntil([&] {
    return squad->property("canSubmit").toBool() && shows(QStringLiteral("completeButton"));
  }));
  EXPECT_EQ(squad->property("filledCount").toInt(), 5);
  const QString builtToast = squad->property("toastMessage").toString();
  clickWhenSteady(QStringLiteral("completeButton"));
  // Time stands still until the success toast is on screen; then the builder leaves by itself.
  ASSERT_TRUE(waitUntil([&] {
    return !squad->property("isSubmitting").toBool() &&
           squad->property("toastStyle").toString() == QStringLiteral("success") &&
           squad->property("toastMessage").toString() != builtToast &&
           shows(QStringLiteral("builderToast")) &&
           item(QStringLiteral("toastMessage"))->property("text").toString() ==
               squad->property("toastMessage").toString();
  }));
  ASSERT_TRUE(waitUntil(
      [&] {
        return set->property("builder").value<QObject*>() == nullptr &&
               !shows(QStringLiteral("autoButton")) &&
               shows(QStringLiteral("squadDone_squad_starter_five"));
      },
      true));
  ASSERT_TRUE(
      waitUntil([&] { return root->property("coins").toLongLong() == coinsBefore + 500; }, true));
  clickWhenSteady(QStringLiteral("sbcSetBackButton"));
  ASSERT_TRUE(waitUntil(
      [&] {
        return sbcs->property("setDetailViewModel").value<QObject*>() == nullptr &&
               !shows(QStringLiteral("sbcSetBackButton"));
      },
      true));
  ASSERT_NO_FATAL_FAILURE(
      leaveToDashboard(QStringLiteral("sbcsBackButton"), QStringLiteral("sbcsBackButton")));
  EXPECT_EQ(item(QStringLiteral("hudCoins"))->property("value").toString(),
            formatDecimalInteger(coinsBefore + 500));

  // The marketplace and the seller's listings, from their tiles on the middle page, each
  // loaded (an empty market says so) and closed by its back button.
  ASSERT_NO_FATAL_FAILURE(swipeToPage(1));
  for (const auto& [tile, property, shown] :
       {std::tuple{"tile_Marketplace", "marketplaceViewModel", "listingList"},
        std::tuple{"tile_My Listings", "myListingsViewModel", "tabPicker"}}) {
    clickWhenSteady(QString::fromLatin1(tile));
    ASSERT_TRUE(waitUntil(
        [&, property = property, shown = shown] {
          QObject* screen = menu->property(property).value<QObject*>();
          return screen && !screen->property("isLoading").toBool() &&
                 !screen->property("hasError").toBool() &&
                 (shows(QString::fromLatin1(shown)) || shows(QStringLiteral("emptyText")));
        },
        true))
        << tile;
    clickWhenSteady(QStringLiteral("backButton"));
    ASSERT_TRUE(waitUntil(
        [&, property = property] {
          return menu->property("presentedDestinations").toStringList().isEmpty() &&
                 menu->property(property).value<QObject*>() == nullptr;
        },
        true))
        << tile;
  }

  // The settings sheet, from the bottom bar, with the root view's settings in it.
  clickWhenSteady(QStringLiteral("nav_line.3.horizontal"));
  ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("settingsSheetContent")); }, true));
  EXPECT_EQ(menu->property("presentedDestinations").toStringList(),
            QStringList({QStringLiteral("settings")}));
  EXPECT_TRUE(shows(QStringLiteral("logOutRow")));
}

// The first account buys a pack and signs out while the server still holds the purchase's
// answer; a second account signs up on the same device, and then the answer comes. The second
// account's collection holds only its own cards, in its caches and on its screen.
TEST_F(SignInAppWindow, APurchaseAnsweredAfterItsAccountSignedOutGivesTheNextAccountNoCards) {
  if (!runsInChild()) return;
  const EndsTheWalk ends{this};
  ASSERT_NO_FATAL_FAILURE(launchApp());
  ASSERT_NO_FATAL_FAILURE(
      signUp(QStringLiteral("first.buyer@gmail.com"), QStringLiteral("firstbuyer1")));
  HeldModel menu = held("menu");
  menu = root_->property("mainMenu").value<QObject*>();
  ASSERT_TRUE(menu);

  // The world sells the pack at once; only its answer is held back.
  const std::string purchaseMethod = "/game.GameService/PurchasePack";
  testing::ScriptedGrpcServer& game = servers_->gameServer();
  const testing::ScriptedGrpcServer::UnaryHandler sell = game.handlerFor(purchaseMethod);
  ASSERT_TRUE(sell);
  auto answer = std::make_shared<std::optional<testing::ScriptedGrpcServer::Reply>>();
  game.onUnary(purchaseMethod,
               [sell, answer](const testing::ScriptedGrpcServer::ReceivedCall& call)
                   -> std::optional<testing::ScriptedGrpcServer::Reply> {
                 *answer = sell(call);
                 return std::nullopt;
               });
  clickWhenSteady(QStringLiteral("nav_cart.fill"));
  ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("storeTodayList")); }, true));
  clickWhenSteady(QStringLiteral("storeBuy_bronze_pack"));
  ASSERT_TRUE(waitUntil([&] { return game.heldCount() == 1; }));
  heldCalls_ = 1;
  ASSERT_TRUE(answer->has_value());
  game::PurchasePackResponse sold;
  ASSERT_TRUE(sold.ParseFromString((*answer)->message));
  ASSERT_TRUE(sold.ok());
  ASSERT_GT(sold.opened_cards_size(), 0);

  // Out of the store while it waits, then signed out from the settings.
  clickWhenSteady(QStringLiteral("storeClose"));
  ASSERT_TRUE(waitUntil(
      [&] { return menu->property("presentedDestinations").toStringList().isEmpty(); }, true));
  ASSERT_NO_FATAL_FAILURE(logOut());

  const QString second = QStringLiteral("second.buyer@gmail.com");
  ASSERT_NO_FATAL_FAILURE(signUp(second, QStringLiteral("secondbuyer2")));
  const std::optional<testing::GameWorld::User> secondUser = servers_->gameWorld().findUser(second);
  ASSERT_TRUE(secondUser);
  std::set<QString> owned;
  for (const auto& [card, count] : servers_->gameWorld().cardsOwnedBy(secondUser->accountKey)) {
    if (count > 0) owned.insert(QString::fromStdString(card));
  }
  ASSERT_FALSE(owned.empty());
  std::set<QString> firstAccountsOnly;
  for (const std::string& card : sold.opened_cards()) {
    if (!owned.count(QString::fromStdString(card))) {
      firstAccountsOnly.insert(QString::fromStdString(card));
    }
  }
  menu = root_->property("mainMenu").value<QObject*>();
  ASSERT_TRUE(menu);
  // The second account's collection, opened once so that its caches are filled.
  HeldModel collection = held("collection");
  ASSERT_NO_FATAL_FAILURE(openCollection(menu, collection));
  clickWhenSteady(QStringLiteral("collectionHomeBackButton"));
  ASSERT_TRUE(waitUntil(
      [&] { return menu->property("presentedDestinations").toStringList().isEmpty(); }, true));

  // The first account's answer arrives now, and its store flow runs to its end.
  game.releaseHeld(**answer);
  heldCalls_ = 0;
  ASSERT_TRUE(waitUntil([&] { return game.heldCount() == 0 && unaryCallsInFlight() == 0; }));
  ASSERT_NO_FATAL_FAILURE(openCollection(menu, collection));
  type(QStringLiteral("ratingMinField"), QStringLiteral("1"));
  ASSERT_TRUE(
      waitUntil([&] { return collection->property("filteredState").toString() == "cards"; }, true));
  EXPECT_LE(collection->property("filteredCount").toInt(), int(owned.size()));
  for (const QVariant& card : collection->property("filteredPageCards").toList()) {
    const QString id = card.toMap().value("id").toString();
    EXPECT_TRUE(owned.count(id)) << "shown: " << id.toStdString();
    EXPECT_FALSE(firstAccountsOnly.count(id)) << id.toStdString();
  }
  // Read after the screen's own reads of the cache, which queue behind any write of the store's.
  for (const CollectionCardEntry& entry :
       testing::valueOf(CollectionCardsCache::shared().ownedCardEntries())) {
    EXPECT_TRUE(owned.count(entry.id)) << "cached: " << entry.id.toStdString();
  }
}

// Two accounts one after the other on one device, whose e-mails the plain replacement of
// characters once filed under one name: the second gets its own figures at once, its own trade
// invites and none of the first one's data; the first finds its own again.
TEST_F(SignInAppWindow, TheNextAccountGetsItsOwnCoinsInvitesAndFiles) {
  if (!runsInChild()) return;
  const EndsTheWalk ends{this};
  ASSERT_NO_FATAL_FAILURE(launchApp());
  Settings& settings = Settings::standard();
  const QString ana = QStringLiteral("ana.b@gmail.com");
  const QString bea = QStringLiteral("ana_b@gmail.com");
  ASSERT_NO_FATAL_FAILURE(signUp(ana, QStringLiteral("anab1")));
  ASSERT_EQ(SignedInAccount::name(settings), ana);
  // What the wishlist and a squad challenge leave on the device.
  saveLocalWishlist(settings, {QStringLiteral("wished-by-ana")}, ana);
  const QString anaDraft = squadDraftKey("set", "squad", ana);
  settings.setValue(anaDraft, QStringList{QStringLiteral("card-1")});
  ASSERT_NO_FATAL_FAILURE(logOut());
  EXPECT_FALSE(SignedInAccount::name(settings));
  EXPECT_FALSE(settings.contains(anaDraft));
  // No secret stays in the form for the next one to sign in with.
  EXPECT_TRUE(root_->property("password").toString().isEmpty());

  auto* root = qobject_cast<ContentViewModel*>(root_);
  ASSERT_TRUE(root);
  std::optional<QString> namedWhenSignedIn;
  std::optional<qint64> coinsWhenShown;
  bool preparing = false;
  const QMetaObject::Connection signedIn =
      QObject::connect(root, &ContentViewModel::isLoggedInChanged, [&] {
        if (root->isLoggedIn() && !namedWhenSignedIn) {
          namedWhenSignedIn = SignedInAccount::name(settings).value_or("<nobody>");
        }
      });
  // The figures shown when the loading overlay goes, before anything else could mend them.
  const QMetaObject::Connection shown =
      QObject::connect(root, &ContentViewModel::stateChanged, [&] {
        if (root->isPreparingPostLoginUI()) {
          preparing = true;
        } else if (preparing && !coinsWhenShown) {
          coinsWhenShown = root->coins();
        }
      });
  ASSERT_NO_FATAL_FAILURE(signUp(bea, QStringLiteral("anab2")));
  QObject::disconnect(signedIn);
  QObject::disconnect(shown);
  EXPECT_EQ(namedWhenSignedIn, bea);
  EXPECT_EQ(coinsWhenShown, testing::GameWorld::kStartingCoins);
  EXPECT_GE(root->level(), 1);
  EXPECT_TRUE(loadLocalWishlist(settings, bea).isEmpty());

  // Another trader invites her: the prompt comes.
  const AppConfiguration configuration =
      AppConfiguration::fromFile(servers_->appConfigurationPath());
  testing::AppAccount carla(configuration, Clock::system(), dir_->path(),
                            QStringLiteral("carla@gmail.com"), QStringLiteral("test.carla"));
  ASSERT_TRUE(testing::valueOf(
      carla.gameClient->login(QStringLiteral("carla@gmail.com"), QStringLiteral("kick-off-2025"))));
  TradingGRPCService carlaTrading(TradingGRPCService::Environment{
      .connection = TradingGRPCService::connectionSpec(configuration),
      .keychain = &carla.keychain,
      .gameClient = carla.gameClient.get()});
  ASSERT_TRUE(testing::awaitTask(carlaTrading.login(QStringLiteral("carla@gmail.com"),
                                                    QStringLiteral("carla9"), std::nullopt))
                  .succeeded());
  ASSERT_TRUE(testing::awaitTask(carlaTrading.sendInvite(bea)).succeeded());
  ASSERT_TRUE(waitUntil([&] { return root_->property("showsInvitePrompt").toBool(); }, true));
  EXPECT_EQ(root_->property("inviterName").toString(), "carla9");
  // The prompt is modal: she answers it before she can reach the settings.
  clickWhenSteady(QStringLiteral("declineButton"));
  ASSERT_TRUE(waitUntil([&] { return !root_->property("showsInvitePrompt").toBool(); }, true));

  // Ana again, through the form: her wishlist is where she left it.
  ASSERT_NO_FATAL_FAILURE(logOut());
  clear(QStringLiteral("emailField"));
  type(QStringLiteral("emailField"), ana);
  type(QStringLiteral("passwordField"), QStringLiteral("kick-off-2025"));
  click(QStringLiteral("logInButton"));
  ASSERT_TRUE(waitUntil([&] { return root_->property("isLoggedIn").toBool(); }, true));
  EXPECT_EQ(SignedInAccount::name(settings), ana);
  EXPECT_EQ(loadLocalWishlist(settings, ana), QStringList{QStringLiteral("wished-by-ana")});
}

// Each screen of the menu left by its Back while what it asked first is still unanswered, at
// servers that did what was asked and answer late: the screen and its model go at once, and
// the late answers touch nothing of them (a model used after it went faults under the
// sanitizers, and its dying view writes TypeErrors).
TEST_F(SignInAppWindow, EveryScreenLeftBeforeItsFirstAnswersArriveLeavesNothingBehind) {
  if (!runsInChild()) return;
  const EndsTheWalk ends{this};
  ASSERT_NO_FATAL_FAILURE(launchApp());
  ASSERT_NO_FATAL_FAILURE(signUp(QStringLiteral("leaver@gmail.com"), QStringLiteral("leaver1")));
  HeldModel menu = held("menu");
  menu = root_->property("mainMenu").value<QObject*>();
  ASSERT_TRUE(menu);
  QStringList faults;
  QObject::connect(qmlEngine(window_), &QQmlEngine::warnings, &noModel_,
                   [&faults](const QList<QQmlError>& warnings) {
                     for (const QQmlError& warning : warnings) faults << warning.toString();
                   });
  const auto heldAnswers = [this] {
    std::size_t held = 0;
    for (const testing::ScriptedGrpcServer* server : servers_->servers())
      held += server->heldCount();
    return held;
  };

  // The call each screen makes first, when it makes one at once.
  struct Screen {
    const char* destination;
    const char* model;
    const char* firstCall;
  };
  const Screen screens[] = {
      {"latestCards", "latestCardsViewModel", "/game.GameService/GetPlayersFull"},
      {"swaps", "swapsViewModel", "/game.GameService/GetSwaps"},
      {"lightningRound", "lightningRoundViewModel", "/game.GameService/GetLightningRoundStatus"},
      {"store", "storeViewModel", "/game.GameService/GetPacks"},
      {"packOpener", "packOpenerViewModel", "/game.GameService/GetPacks"},
      {"collection", "collectionViewModel", "/game.GameService/GetOwnedCards"},
      {"sbcs", "sbcsViewModel", "/game.GameService/GetSbcSets"},
      {"myTeam", "myTeamViewModel", nullptr},
      {"games", "gamesViewModel", nullptr},
      {"leaderboards", "leaderboardsViewModel", "/games.GamesService/GetLeaderboard"},
      {"trading", "tradingEntryViewModel", "/trading.TradingService/ListInvites"},
      {"myListings", "myListingsViewModel", "/market.MarketplaceService/ListMyListings"},
      {"marketplace", "marketplaceViewModel", "/market.MarketplaceService/ListMarketListings"},
  };
  const auto callsOf = [this](const char* method) {
    std::size_t calls = 0;
    for (const testing::ScriptedGrpcServer* server : servers_->servers())
      calls += server->received(method).size();
    return calls;
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.destination);
    for (testing::ScriptedGrpcServer* server : servers_->servers()) server->keepAnswersBack(true);
    const std::size_t callsBefore = screen.firstCall ? callsOf(screen.firstCall) : 0;
    QMetaObject::invokeMethod(menu.get(), "open",
                              Q_ARG(QString, QString::fromLatin1(screen.destination)));
    QPointer<QObject> model;
    ASSERT_TRUE(waitUntil([&] {
      model = menu->property(screen.model).value<QObject*>();
      return model && (!screen.firstCall || callsOf(screen.firstCall) > callsBefore);
    }));
    // Left at once: a screen that waits animates, so it is never still enough to count as laid out.
    note(QStringLiteral("%1 left with %2 answers held").arg(screen.destination).arg(heldAnswers()));
    QMetaObject::invokeMethod(menu.get(), "close",
                              Q_ARG(QString, QString::fromLatin1(screen.destination)));
    ASSERT_TRUE(waitUntil([&] { return model.isNull(); }));
    for (testing::ScriptedGrpcServer* server : servers_->servers()) {
      server->keepAnswersBack(false);
      server->releaseKeptAnswers();
    }
    ASSERT_TRUE(waitUntil([&] { return heldAnswers() == 0 && unaryCallsInFlight() == 0; }, true));
    EXPECT_EQ(faults, QStringList{});
    faults.clear();
  }
}

}  // namespace
}  // namespace ostrel
