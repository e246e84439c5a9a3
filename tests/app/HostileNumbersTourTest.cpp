// Every screen the menu opens, over local servers that send every number at its type's extreme
// (some negative): no text of any screen shows such a value raw, a negative figure, "+-", a
// duration no game holds, or digits cut by the text's own eliding.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/OstrelApp.h"
#include "menu/MainMenuViewModel.h"
#include "messages/game.pb.h"
#include "messages/games.pb.h"
#include "net/AppNotifications.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/GrpcCall.h"
#include "net/KeychainService.h"
#include "net/MarketGRPCService.h"
#include "platform/AppConfiguration.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "support/AppAccount.h"
#include "support/AwaitTask.h"
#include "support/ChildProcessTest.h"
#include "support/WindowWaits.h"
#include "testing/standalone/TestServers.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;

// What a text shows that no range of the app lets through; empty when it reads right.
QString faultOf(const QString& text, bool truncated) {
  static const QRegularExpression digit(QStringLiteral("\\d"));
  // An elided text is judged first, because cut digits may read as another number: "29d remai" is
  // a fault, while "Remaining" holds no digit and passes even when truncated.
  if (truncated && text.contains(digit)) return QStringLiteral("figure elided");
  // Both the ASCII hyphen and U+2212 count as the minus. Looking for the bare pair also catches a
  // "+-" with no digit after it, which the negative pattern further down lets through.
  if (text.contains(QLatin1String("+-")) || text.contains(QStringLiteral("+\u2212")))
    return QStringLiteral("\"+-\"");
  // Grouping separators between digits are left out, so that "2,147,483,647" reads as one run.
  QString digits = text;
  // The digits on both sides are looked at but not consumed, so each separator of "2,147,483,647"
  // matches in turn. "2.1B" keeps its point because three digits do not follow it.
  static const QRegularExpression grouping(QStringLiteral("(?<=\\d)[,.\u00a0\u202f](?=\\d{3})"));
  digits.replace(grouping, QString());
  // A sign after a letter or digit is a separator ("4-4-2", "3W-1D"), not a minus.
  static const QRegularExpression negative(QStringLiteral("(?<![\\w.])[-\u2212]\\d"));
  // The sign must stand directly before a digit: "2 - 1" passes and "0/-5 extras" fails.
  // "x-2147483648" also passes here, as its sign follows a letter, and is caught below by its
  // length.
  if (digits.contains(negative)) return QStringLiteral("negative figure");
  // The runs compared with these hold digits alone, so mid(1) drops the minus sign of the two
  // minimums, leaving for example 2147483648.
  static const QStringList extremes{
      QString::number(std::numeric_limits<std::int32_t>::max()),
      QString::number(std::numeric_limits<std::uint32_t>::max()),
      QString::number(std::numeric_limits<std::int64_t>::max()),
      QString::number(std::numeric_limits<std::int64_t>::min()).mid(1),
      QString::number(std::numeric_limits<std::uint64_t>::max()),
      QString::number(std::numeric_limits<std::int32_t>::min()).mid(1)};
  static const QRegularExpression run(QStringLiteral("\\d+"));
  for (auto match = run.globalMatch(digits); match.hasNext();) {
    const QString figure = match.next().captured();
    // Beyond any count a reply can carry, or the start of an extreme cut off.
    if (figure.size() >= 10) return QStringLiteral("raw extreme");
    // Six to nine digits may be an ordinary figure, so they count as a fault only when an extreme
    // begins with them: "2147483k" gives 2147483, the start of 2147483647. Shorter runs are let
    // through, since a few leading digits would match by chance.
    if (figure.size() >= 6) {
      for (const QString& extreme : extremes) {
        if (extreme.startsWith(figure)) return QStringLiteral("extreme cut short");
      }
    }
  }
  // An extreme that was divided into hours no longer starts like one. The largest int32 taken as
  // seconds is 2147483647 / 3600 = 596523 whole hours: six digits, no prefix of an extreme, so it
  // is the unit after four or more digits that gives it away. "4h 20m" stays below that.
  static const QRegularExpression farAway(QStringLiteral("(\\d{4,})\\s*[hd]\\b"));
  if (digits.contains(farAway)) return QStringLiteral("duration no game holds");
  // In "1e+308" the digit runs are 1 and 308, too short for the checks above, so the exponent form
  // is matched by itself. The word boundaries keep "inf" and "nan" from matching inside longer
  // words.
  static const QRegularExpression huge(QStringLiteral("\\de[+]?\\d{2,}|\\binf\\b|\\bnan\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
  if (digits.contains(huge)) return QStringLiteral("raw floating extreme");
  return {};
}

// Guards the tour's own judge: a pattern that is too loose would let the tour pass over bad texts,
// and one that is too strict would fail it on ordinary ones. When a pattern in faultOf() changes,
// add a row for each side of it here.
TEST(HostileNumbersFaults, ReadsEachFaultAndLetsOrdinaryFiguresBe) {
  struct Case {
    const char* text;
    bool truncated;
    bool fault;
  };
  const Case cases[] = {
      {"LVL 12", false, false},         {"4-4-2", false, false},
      {"2 - 1", false, false},          {"12,345", false, false},
      {"2.1B", false, false},           {"2.1B-0-0", false, false},
      {"Ends in 4h 20m", false, false}, {"-", false, false},
      {"LVL 2147483647", false, true},  {"2,147,483,647", false, true},
      {"x-2147483648", false, true},    {"0/-5 extras", false, true},
      {"+-5 coins", false, true},       {"LVL 2147483\u2026", false, true},
      {"2147483k", false, true},        {"29d remai", true, true},
      {"Remaining", true, false},       {"Ends in 2562047288395h 50m", false, true},
      {"596523h", false, true},         {"1e+308", false, true},
  };
  for (const Case& c : cases) {
    // Compares only whether a fault was found, not which one, so the order of the checks in
    // faultOf() may change without touching the table.
    EXPECT_EQ(!faultOf(QString::fromUtf8(c.text), c.truncated).isEmpty(), c.fault) << c.text;
  }
}

// Holds one running app with its servers and the faults read so far. launch() must come first, as
// it fills the pointers the other methods use; seedLists() then gives the lists entries, and each
// visit() opens a screen, waits for it and adds to findings_. The objects behind the pointers last
// until EndsTheTour ends the process.
class HostileNumbersTour : public ::testing::Test {
protected:
  QQuickWindow* window_ = nullptr;
  VirtualClock* clock_ = nullptr;
  QObject* root_ = nullptr;
  MainMenuViewModel* menu_ = nullptr;
  testing::TestServers* servers_ = nullptr;
  QTemporaryDir* dir_ = nullptr;
  // Faults gather here over the whole tour and are checked once at its end, so that one run
  // reports all screens instead of stopping at the first bad text.
  QStringList findings_;
  QSet<QString> seen_;

  // Leaves the process from a destructor, so that an ASSERT returning early from the test body
  // passes through it too. _Exit runs no destructors of static objects and flushes no streams,
  // hence the two flushes. The test runner never gets to return its own result, so the exit code
  // carries it: 1 after any failure, 0 otherwise, which runsInChild() checks in the parent.
  struct EndsTheTour {
    ~EndsTheTour() {
      std::fflush(stdout);
      std::fflush(stderr);
      std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
  };

  // The app's shared objects are made once per process: the tour runs in a child of its own.
  static bool runsInChild() {
    // The test body is entered in both processes. The child gets true and goes on with the tour;
    // the parent gets false once the child's result is checked, and must return at once. The
    // checks are EXPECTs because ASSERT cannot be used in a function that returns a value, and so
    // that the child's output is printed even when they fail.
    testing::ChildTestRun run;
    if (testing::runsInChildProcess(run)) return true;
    EXPECT_TRUE(run.finished);
    EXPECT_TRUE(run.normalExit) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << testing::failureReports(run.output, 40).join('\n').toStdString();
    std::fprintf(stderr, "%s\n", qPrintable(run.output));
    return false;
  }

  // Virtual time moves on while no call is out (the servers keep real time).
  bool waitUntil(const std::function<bool()>& done) {
    // Each real 10 ms adds 50 ms of virtual time, five times real speed, so the app's delays pass
    // quickly. Holding the clock while a call is out keeps virtual time from running ahead of a
    // reply that comes in real time. The timer is local: virtual time stands still again once the
    // wait returns.
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [this] {
      if (unaryCallsInFlight() == 0) clock_->advance(50ms);
    });
    ticks.start(10ms);
    return testing::waitUntil(done);
  }

  // A screen's own word that a list of it has loaded: `property` of the model at `path` (a chain
  // of model properties from the menu's model; empty for the menu's own) reads `value`.
  struct Loaded {
    // The default fits flags such as "isLoading", which end at false; flags such as "hasStatus",
    // which end at true, must say so.
    std::vector<const char*> path;
    const char* property;
    bool value = false;
  };

  // A null at any step is carried to the end by child(), so callers test just the result. An empty
  // path gives the menu's model itself.
  QObject* modelAt(const std::vector<const char*>& path) const {
    QObject* model = menu_;
    for (const char* step : path) model = child(model, step);
    return model;
  }

  // Until the screen's lists say they have loaded, then no call is out over a few virtual seconds
  // and the window is laid out: a load that is no call (a file, the player list) is waited for by
  // its screen's word, and the follow-ups the loads start are done.
  void settle(const std::vector<Loaded>& loaded = {}) {
    for (const Loaded& list : loaded) {
      // The path is walked anew on every poll, because a screen's model may appear, or be
      // replaced, only after the step that opened it. A model that is not there yet counts as not
      // loaded.
      ASSERT_TRUE(waitUntil([&] {
        QObject* model = modelAt(list.path);
        return model && model->property(list.property).toBool() == list.value;
      })) << "a list never said it has loaded: "
          << list.property;
    }
    // Both conditions are needed. A run of 20 quiet polls alone could end before a delayed
    // follow-up starts, and the three virtual seconds alone could add up from short gaps between
    // calls. Any call seen out sets the count back to 0.
    int quietPolls = 0;
    const QDateTime until = clock_->now().addSecs(3);
    ASSERT_TRUE(waitUntil([&] {
      quietPolls = unaryCallsInFlight() == 0 ? quietPolls + 1 : 0;
      return quietPolls >= 20 && clock_->now() >= until;
    }));
    ASSERT_TRUE(testing::waitUntilLaidOut(window_));
  }

  // A second account lists a card, plays this one and invites it, so that the marketplace, the
  // lobby's history and its bell have an entry.
  void seedLists() {
    const AppConfiguration configuration =
        AppConfiguration::fromFile(servers_->appConfigurationPath());
    // The rival gets secrets, settings and caches of its own, so that its login does not replace
    // the session of the tour's account, which lives in GRPCLoginService::shared().
    InMemorySecretStore secrets;
    KeychainService keychain(secrets, QStringLiteral("ostrel.tour.rival"));
    Settings settings(dir_->filePath(QStringLiteral("rival.ini")));
    SbcSetsCache sbcCache(Clock::system(), dir_->filePath(QStringLiteral("rival-caches")));
    NotificationCenter center;
    auto game = testing::makeGameClient(configuration, keychain, settings, Clock::system(),
                                        sbcCache, center);
    auto games = testing::makeGamesClient(configuration, *game, center);
    auto tourGames = testing::makeGamesClient(configuration, GRPCLoginService::shared(), center);
    MarketGRPCService market(MarketGRPCService::Environment{
        .connection = MarketGRPCService::connectionSpec(configuration, settings),
        .gameSession = [&game] { return game->heldSession(); },
        .notifications = &center});
    ASSERT_TRUE(testing::TaskWatcher(game->login(QStringLiteral("rival@example.test"),
                                                 QStringLiteral("google:rival-token")))
                    .wait()
                    .succeeded());
    // Fills the slots with the first eleven different cards the account owns. A failed fetch gives
    // back a team with no slots, since a lambda that returns a value cannot ASSERT; the size
    // checks after the two calls turn that, or a lack of different cards, into a failure.
    const auto squadOf = [](GRPCLoginService& client) {
      testing::TaskWatcher owned(client.getOwnedCards());
      games::H2HTeam team;
      team.set_team_name("Rival XI");
      team.set_formation("4-4-2");
      if (!owned.wait().succeeded()) return team;
      QStringList ids;
      for (const CardCount& card : *owned.outcome().value) {
        if (ids.size() == 11) break;
        if (ids.contains(card.cardId)) continue;
        games::H2HTeamSlot* slot = team.add_slots();
        // Read before the card joins ids, so the slots are numbered 0 to 10 in the order they are
        // added.
        slot->set_index(int(ids.size()));
        slot->set_card_id(card.cardId.toStdString());
        ids << card.cardId;
      }
      return team;
    };
    const games::H2HTeam rivalTeam = squadOf(*game);
    const games::H2HTeam tourTeam = squadOf(GRPCLoginService::shared());
    ASSERT_EQ(rivalTeam.slots_size(), 11);
    ASSERT_EQ(tourTeam.slots_size(), 11);
    testing::TaskWatcher owned(game->getOwnedCards());
    ASSERT_TRUE(owned.wait().succeeded());
    ASSERT_FALSE(owned.outcome().value->empty());
    // The listing, the rival's match and the invite are EXPECTs: when one fails, the others still
    // seed their own list.
    EXPECT_TRUE(testing::TaskWatcher(
                    market.createListing(owned.outcome().value->front().cardId, 1000, 86400))
                    .wait()
                    .succeeded());
    // The rival plays first, and the tour's account then gets the match between them. The invite
    // needs the tour account's user id, which is taken from the away side of that match.
    EXPECT_TRUE(testing::TaskWatcher(games->quickH2H(rivalTeam)).wait().succeeded());
    testing::TaskWatcher played(tourGames->quickH2H(tourTeam));
    ASSERT_TRUE(played.wait().succeeded());
    const QString tourUser = QString::fromStdString(played.outcome().value->match().away_user_id());
    EXPECT_TRUE(testing::TaskWatcher(games->sendH2HInvite(tourUser, rivalTeam)).wait().succeeded());
  }

  void launch() {
    // From the servers' own time, so that their expiries read as they would.
    clock_ = new VirtualClock(QDateTime::currentDateTimeUtc());
    // Kept by no local variable, so that the virtual clock stays in place after launch() returns
    // and until the process ends.
    new ScopedClock(*clock_);
    dir_ = new QTemporaryDir();
    testing::TestServers::Options options;
    options.gamePort = 0;
    options.outputDirectory = dir_->path();
    options.playersFile = QStringLiteral(OSTREL_SAMPLE_PLAYERS);
    options.demoBoards = true;
    options.demoTrader = true;
    options.hostile = testing::HostileOptions{.family = testing::HostileFamily::hugeNumbers};
    servers_ = new testing::TestServers(options, Clock::system(), systemRandom());
    // Must stay ahead of the first use of the shared services below: they are made once per
    // process, so a configuration path set later would come too late for them.
    qputenv(AppConfiguration::environmentVariable, servers_->appConfigurationPath().toLocal8Bit());

    // Signed in before the launch, as a returning player: the app restores the session.
    testing::TaskWatcher signIn(GRPCLoginService::shared().login(
        QStringLiteral("tour@example.test"), QStringLiteral("google:tour-token")));
    ASSERT_TRUE(signIn.wait().succeeded());
    // A finished login does not yet prove that the token is stored, and the app restores its
    // session from the keychain, so launching too early could find none. A load may also succeed
    // and hold no value, hence the second test.
    ASSERT_TRUE(testing::waitUntil([] {
      testing::TaskWatcher token(
          KeychainService::shared().load(QString(KeychainAccount::sessionToken)));
      return token.wait().succeeded() && token.outcome().value->has_value();
    }));
    auto* app = new OstrelApp();
    ASSERT_TRUE(app->launch());
    window_ = qobject_cast<QQuickWindow*>(app->engine().rootObjects().constFirst());
    ASSERT_TRUE(window_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_, int(testing::windowHangGuard.count())));
    root_ = window_->property("contentViewModel").value<QObject*>();
    ASSERT_TRUE(root_);
    // menu_ is set inside the poll and read by everything after it. The menu's model is asked for
    // only once the login shows, and the wait goes on until it reports its content loaded.
    ASSERT_TRUE(waitUntil([&] {
      if (!root_->property("isLoggedIn").toBool()) return false;
      menu_ = qobject_cast<MainMenuViewModel*>(root_->property("mainMenu").value<QObject*>());
      return menu_ && menu_->hasLoadedMainMenu();
    }));
    // A new account chooses its trading name before the menu shows.
    QObject* setup = nullptr;
    // Ends in one of two ways: no name is asked for and setup stays null, or the cover has been
    // built and setup is its model. While the flag is up but the view is not found yet, polling
    // goes on.
    ASSERT_TRUE(waitUntil([&] {
      if (!root_->property("showsUsernameSetup").toBool()) return true;
      setup = usernameSetup();
      return setup != nullptr;
    }));
    if (setup) {
      setup->setProperty("draft", QStringLiteral("tourist1"));
      QMetaObject::invokeMethod(setup, "saveUsername");
      // The cover goes once the name is accepted; without this wait the first visits would read
      // the window with the setup still over the menu.
      ASSERT_TRUE(waitUntil([&] { return !root_->property("showsUsernameSetup").toBool(); }));
    }
  }

  // The username setup's model, as its cover holds it.
  QObject* usernameSetup() const {
    QQuickItem* top = window_->contentItem();
    while (top->parentItem()) top = top->parentItem();
    // Depth first through the whole item tree. The engine adds a suffix to the class name of a QML
    // type, so only the start is compared. A match without a model yet does not end the search.
    const std::function<QObject*(QQuickItem*)> search = [&](QQuickItem* from) -> QObject* {
      if (QString::fromLatin1(from->metaObject()->className()).startsWith("UsernameSetupView")) {
        if (auto* model = from->property("viewModel").value<QObject*>()) return model;
      }
      for (QQuickItem* child : from->childItems()) {
        if (QObject* found = search(child)) return found;
      }
      return nullptr;
    };
    return search(top);
  }

  // Names at most three levels, outermost first. The text itself is always named, by its class if
  // it has no object name; ancestors with neither an object name nor a QML type are skipped.
  // Cutting at the first underscore turns "UsernameSetupView_QMLTYPE_12" into "UsernameSetupView".
  static QString describe(QQuickItem* item) {
    QStringList path;
    for (QQuickItem* at = item; at && path.size() < 3; at = at->parentItem()) {
      if (!at->objectName().isEmpty()) {
        path.prepend(at->objectName());
      } else if (at == item || QString::fromLatin1(at->metaObject()->className())
                                   .contains(QLatin1String("_QML"))) {
        path.prepend(
            QString::fromLatin1(at->metaObject()->className()).section(QLatin1Char('_'), 0, 0));
      }
    }
    return path.join(QLatin1Char('/'));
  }

  // An item's opacity() is its own value alone, while the scene multiplies it down the tree: 0.5
  // inside a parent at 0.5 is drawn at 0.25.
  static double shownOpacity(QQuickItem* item) {
    double opacity = 1;
    for (QQuickItem* at = item; at; at = at->parentItem()) opacity *= at->opacity();
    return opacity;
  }

  // Every text drawn in the window, from the top of the item tree (pop-ups included).
  void collect(const QString& screen) {
    QQuickItem* top = window_->contentItem();
    while (top->parentItem()) top = top->parentItem();
    const QRectF inside(QPointF(0, 0), QSizeF(window_->size()));
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      // Returning here leaves out the children as well, which are not drawn under a hidden or
      // fully transparent parent.
      if (!item->isVisible() || item->opacity() <= 0) return;
      // Compared by name because the class behind Text is private to Qt; inherits() also accepts
      // QML types built on Text.
      if (item->inherits("QQuickText")) {
        const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QString text = item->property("text").toString();
        // The rectangle is in scene coordinates, so texts scrolled out of the window, and those
        // with no width or height, are left out. Nothing here tests whether another item covers
        // the text: a screen left open beneath the current one is still read.
        if (at.intersects(inside) && shownOpacity(item) > 0.01 && !text.isEmpty()) {
          const QString fault = faultOf(text, item->property("truncated").toBool());
          if (!fault.isEmpty()) note(screen, describe(item), text, fault);
        }
      }
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(top);
  }

  void note(const QString& screen, const QString& where, const QString& text,
            const QString& fault) {
    // A cover that stays up over the next screens is reported once, at the first.
    const QString seen = where + QLatin1Char('\n') + text;
    if (seen_.contains(seen)) return;
    seen_.insert(seen);
    // The four values go in with one arg() call, which fills all places in a single pass; with
    // chained calls, a "%1" inside a shown text would be taken for a place to fill.
    findings_ << QStringLiteral("%1: %2 \"%3\" (%4)").arg(screen, where, text, fault);
  }

  // Runs `step`, lets what it opened load, and reads the window.
  void visit(const QString& screen, const std::function<void()>& step,
             const std::vector<Loaded>& loaded = {}) {
    step();
    // A fatal failure returns only from the function it happens in. Checking here keeps collect()
    // from reading a half-loaded screen, and callers wrap visit() in the same macro so that the
    // tour itself stops.
    ASSERT_NO_FATAL_FAILURE(settle(loaded));
    collect(screen);
  }

  // Null in gives null out, so lookups can be nested without a test at each level.
  QObject* child(QObject* of, const char* property) const {
    return of ? of->property(property).value<QObject*>() : nullptr;
  }

  // The "id" of the first row of a list model of maps.
  static QString firstRowId(QObject* model) {
    // Gives an empty id when the model is missing, is no item model or has no rows.
    auto* rows = qobject_cast<QAbstractItemModel*>(model);
    if (!rows || rows->rowCount() == 0) return {};
    return rows->index(0, 0).data(Qt::UserRole).toMap().value(QStringLiteral("id")).toString();
  }

  void open(const char* destination) { menu_->open(QString::fromLatin1(destination)); }
  void close(const char* destination) { menu_->close(QString::fromLatin1(destination)); }
};

TEST_F(HostileNumbersTour, NoScreenShowsANumberOutsideItsRange) {
  if (!runsInChild()) return;
  // Declared only after the parent has returned, as it ends whichever process it is in, and before
  // launch(), so that a failed launch also leaves through it.
  const EndsTheTour ends;
  ASSERT_NO_FATAL_FAILURE(launch());
  ASSERT_NO_FATAL_FAILURE(seedLists());

  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("menu"), [] {}, {{{}, "isLoadingLatest", false}}));
  // The toast needs no server reply: a grant made here, with both ends of the int32 range, is
  // posted straight to the app. The default empty list leaves just the quiet wait before the
  // window is read.
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("levelUpToast"), [] {
    google::protobuf::RepeatedPtrField<game::LevelRewardGrant> grants;
    game::LevelRewardGrant* grant = grants.Add();
    grant->set_level(std::numeric_limits<std::int32_t>::max());
    grant->set_coins(std::numeric_limits<std::int32_t>::max());
    grant->set_pack_id("gold");
    grant->set_pack_qty(std::numeric_limits<std::int32_t>::min());
    postLevelRewardGrants(grants);
  }));
  // Page 0 was read by the "menu" visit, so the loop starts at 1. The dashboard goes back to page
  // 0 before the screens are opened.
  for (int page = 1; page < menu_->pageCount(); ++page) {
    ASSERT_NO_FATAL_FAILURE(
        visit(QStringLiteral("menu page %1").arg(page), [&] { menu_->setDashboardPage(page); }));
  }
  menu_->setDashboardPage(0);

  const std::vector<Loaded> store{{{"storeViewModel"}, "isLoadingPacks", false},
                                  {{"storeViewModel"}, "isLoadingOwned", false}};
  ASSERT_NO_FATAL_FAILURE(visit(
      QStringLiteral("store"), [&] { open("store"); }, store));
  // The tab changes within the open store, which is why both of its lists are waited for again and
  // the store is closed only afterwards.
  ASSERT_NO_FATAL_FAILURE(visit(
      QStringLiteral("store Saved"),
      [&] {
        if (QObject* model = child(menu_, "storeViewModel"))
          model->setProperty("selectedTab", QStringLiteral("mine"));
      },
      store));
  close("store");
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("pack opener"), [&] { open("packOpener"); }));
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("opener MY PACKS"), [&] {
    if (QObject* opener = child(menu_, "packOpenerViewModel"))
      opener->setProperty("packTab", QStringLiteral("MY PACKS"));
  }));
  close("packOpener");
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("collection"), [&] { open("collection"); },
                                {{{"collectionViewModel"}, "isLoading", false}}));
  // The detail model is reached through the collection's model and looked up on each poll, so the
  // wait also covers the time until selecting group 0 has made it.
  ASSERT_NO_FATAL_FAILURE(
      visit(QStringLiteral("collection group"),
            [&] {
              if (QObject* collection = child(menu_, "collectionViewModel"))
                QMetaObject::invokeMethod(collection, "selectGroup", Q_ARG(int, 0));
            },
            {{{"collectionViewModel", "detailViewModel"}, "isLoading", false}}));
  close("collection");
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("SBC sets"), [&] { open("sbcs"); },
                                {{{"sbcsViewModel"}, "isLoading", false}}));
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("SBC set"), [&] {
    QObject* sbcs = child(menu_, "sbcsViewModel");
    if (sbcs)
      QMetaObject::invokeMethod(sbcs, "selectSet",
                                Q_ARG(QString, firstRowId(child(sbcs, "setRowModel"))));
  }));
  // Builds on the visit before it: the set selected there provides the detail model whose first
  // squad is opened here, so the order of the two matters.
  ASSERT_NO_FATAL_FAILURE(
      visit(QStringLiteral("SBC builder"),
            [&] {
              QObject* set = child(child(menu_, "sbcsViewModel"), "setDetailViewModel");
              if (set)
                QMetaObject::invokeMethod(set, "openSquad",
                                          Q_ARG(QString, firstRowId(child(set, "squadRowModel"))));
            },
            {{{"sbcsViewModel", "setDetailViewModel", "builder"}, "isLoading", false}}));
  close("sbcs");
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("swaps"), [&] { open("swaps"); },
                                {{{"swapsViewModel"}, "isLoading", false}}));
  close("swaps");
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("my team"), [&] { open("myTeam"); }));
  close("myTeam");
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("games"), [&] { open("games"); }));
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("keepy uppy"), [&] {
    if (QObject* games = child(menu_, "gamesViewModel"))
      QMetaObject::invokeMethod(games, "openKeepyUppy");
  }));
  if (QObject* games = child(menu_, "gamesViewModel"))
    QMetaObject::invokeMethod(games, "closeKeepyUppy");
  // The lobby reads its stats, history and invites after the player list, which is no call.
  const std::vector<const char*> lobbyPath{"gamesViewModel", "lobbyViewModel"};
  // Three flags fall to false when their lists are in, while the invites flag rises to true. The
  // lobby's later visits reuse the same list, as opening a sheet or a tab may start a load again.
  const std::vector<Loaded> lobby{{lobbyPath, "isLoadingDependencies", false},
                                  {lobbyPath, "statsLoading", false},
                                  {lobbyPath, "historyLoading", false},
                                  {lobbyPath, "hasLoadedIncomingInvites", true}};
  ASSERT_NO_FATAL_FAILURE(visit(
      QStringLiteral("head-to-head lobby"),
      [&] {
        if (QObject* games = child(menu_, "gamesViewModel"))
          QMetaObject::invokeMethod(games, "openH2H");
      },
      lobby));
  ASSERT_NO_FATAL_FAILURE(visit(
      QStringLiteral("head-to-head invites"),
      [&] {
        if (QObject* model = modelAt(lobbyPath)) model->setProperty("showInvitesSheet", true);
      },
      lobby));
  ASSERT_NO_FATAL_FAILURE(visit(
      QStringLiteral("head-to-head history"),
      [&] {
        if (QObject* model = modelAt(lobbyPath)) {
          // The sheet is put away first, so that the history is read without it on top.
          model->setProperty("showInvitesSheet", false);
          QMetaObject::invokeMethod(model, "selectTab", Q_ARG(QString, QStringLiteral("history")));
        }
      },
      lobby));
  // Relies on the match played in seedLists(). With no match in the list nothing is opened,
  // "showMatch" stays false and the wait reports it.
  ASSERT_NO_FATAL_FAILURE(visit(
      QStringLiteral("head-to-head replay"),
      [&] {
        QObject* model = modelAt(lobbyPath);
        const QVariantList matches =
            model ? model->property("recentMatches").toList() : QVariantList();
        if (!matches.isEmpty())
          QMetaObject::invokeMethod(
              model, "openReplay",
              Q_ARG(QString, matches.front().toMap().value(QStringLiteral("matchID")).toString()));
      },
      {{lobbyPath, "showMatch", true}}));
  // Closed from the inside out: the match cover, then the lobby, then the games screen that holds
  // them.
  if (QObject* model = modelAt(lobbyPath)) QMetaObject::invokeMethod(model, "matchCoverDismissed");
  if (QObject* games = child(menu_, "gamesViewModel")) QMetaObject::invokeMethod(games, "closeH2H");
  close("games");
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("leaderboards"), [&] { open("leaderboards"); },
                                {{{"leaderboardsViewModel"}, "isLoading", false}}));
  close("leaderboards");
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("lightning round"), [&] { open("lightningRound"); },
                                {{{"lightningRoundViewModel"}, "hasStatus", true}}));
  close("lightningRound");
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("marketplace"), [&] { open("marketplace"); },
                                {{{"marketplaceViewModel"}, "isLoading", false}}));
  close("marketplace");
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("my listings"), [&] { open("myListings"); },
                                {{{"myListingsViewModel"}, "isLoading", false},
                                 {{"myListingsViewModel"}, "isLoadingDuplicates", false}}));
  close("myListings");
  // The step waits by itself because whether the entry shows its gate is known only after it has
  // loaded. At the gate a name is saved to go on; otherwise that is skipped. Either way the visit
  // then waits for the hub's model to appear and finish loading.
  ASSERT_NO_FATAL_FAILURE(
      visit(QStringLiteral("trading hub"),
            [&] {
              open("trading");
              QObject* entry = child(menu_, "tradingEntryViewModel");
              ASSERT_TRUE(entry);
              ASSERT_TRUE(waitUntil([&] { return !entry->property("isLoading").toBool(); }));
              if (entry->property("screen").toString() == QLatin1String("gate"))
                QMetaObject::invokeMethod(entry, "saveUsername",
                                          Q_ARG(QString, QStringLiteral("Tourist")));
            },
            {{{"tradingEntryViewModel", "hubViewModel"}, "isLoading", false}}));
  ASSERT_NO_FATAL_FAILURE(visit(QStringLiteral("trade invites"), [&] {
    if (QObject* hub = child(child(menu_, "tradingEntryViewModel"), "hubViewModel"))
      QMetaObject::invokeMethod(hub, "setInvitesShown", Q_ARG(bool, true));
  }));
  close("trading");

  // Runs before the destructor of ends, which turns a failure here into the child's exit code.
  EXPECT_TRUE(findings_.isEmpty()) << findings_.size() << " texts out of range:\n"
                                   << findings_.join('\n').toStdString();
}

}  // namespace
}  // namespace ostrel
