// The real app, in this process, against the local test servers twice: once with their normal
// world, once with every list of their replies grown as long as the reply still fits under the
// 4 MiB receive limit (`--hostile huge-lists`, at most `kHugeListLength` entries), the largest
// reply a real server can send. Each run signs in, lets the main menu load, then taps through the
// store and its Saved tab, the pack opener and its MY PACKS tab, the collection, the SBC sets, the
// leaderboards, the head-to-head lobby with its bell and History, the marketplace, and the trading
// hub with its invites, each until its first load is done. Before the app starts, a second account
// lists a card, plays the bench account once and invites it to a match, and the servers' demo
// trader invites it to a trade, so that each of those lists has an entry to grow.
// It reports, per run and per screen, the peak heap (every allocation of the process, counted by
// HeapCounter) and the longest main-thread step (the longest wait of a probe event, with the
// longest single event named; the main thread's waits for the render thread's drawing, slow in
// software GL, are left out and shown apart), and the ratios of the two runs: the huge lists' peak
// heap against the normal one (goal: at most 2), their longest step (goal: under 100 ms) and each
// screen's time from its tap to its first load (goal: within 2 s).
//
// Each run is a process of its own (the app's shared objects are made once per process), with its
// own servers and folders. Run it inside the test session (a private D-Bus, keyring and X server):
//   dbus-run-session -- scripts/lib/in-test-session build/<preset>/bench/hostile/hostile_bench
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "HeapCounter.h"
#include "MainThreadSteps.h"
#include "SignedInSession.h"
#include "TestServersProcess.h"
#include "app/OstrelApp.h"
#include "menu/MainMenuViewModel.h"
#include "messages/games.pb.h"
#include "net/GamesGRPCService.h"
#include "net/MarketGRPCService.h"
#include "net/SbcSetsCache.h"
#include "platform/AppConfiguration.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"

Q_IMPORT_QML_PLUGIN(Ostrel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_AdsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_MenuPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CollectionPlugin)

namespace {

using ostrel::bench::HeapCounter;

constexpr double kHeapRatioGoal = 2;
constexpr double kLongestStepGoalMs = 100;
constexpr int kLoadGuardMs = 60000;
constexpr double kShownWithinMs = 2000;
// Each list at most this long, short of the receive limit (the largest, a catalogue).
constexpr int kHugeListLength = 50000;
// After a screen's first load, its follow-up work (images, counts, a stream's first message).
constexpr int kSettleMs = 2000;
const char* const kWorlds[] = {"normal", "huge-lists"};
const char* const kLaunchPhase = "launch";

// The servers of this run, stopped by a failure too.
QProcess* runningServers = nullptr;

[[noreturn]] void fail(const QString& message) {
  std::fprintf(stderr, "hostile_bench: %s\n", qPrintable(message));
  std::fflush(stderr);
  if (runningServers) ostrel::bench::stopTestServers(*runningServers);
  std::_Exit(1);
}

void runEventsFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// A screen whose main thread never comes back (a layout that lays itself out again forever) ends
// the run: the watchdog reports the phase as hung and stops the process, and the phases before it
// stand. `kHungAfterMs` is well past a phase's guard.
constexpr int kHungAfterMs = 3 * kLoadGuardMs;
std::atomic<const char*> watchedPhase{nullptr};
std::atomic<std::int64_t> phaseStartedMs{0};

std::int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void watchForHangs() {
  std::thread([] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const char* phase = watchedPhase.load();
      if (!phase || steadyMs() - phaseStartedMs.load() < kHungAfterMs) continue;
      std::printf(
          "phase %s heap_peak_bytes=0 longest_wait_ms=%d.0 longest_event_ms=%d.0 "
          "longest_frame_ms=0.0 load_ms=%d loaded=0 longest_event=hung (the main thread never "
          "came back)\n",
          phase, kHungAfterMs, kHungAfterMs, kHungAfterMs);
      std::fflush(stdout);
      if (runningServers) ::kill(pid_t(runningServers->processId()), SIGKILL);
      std::_Exit(3);
    }
  }).detach();
}

// Runs the event loop until `done` or the guard; whether it was reached.
bool runEventsUntil(const std::function<bool()>& done, int guardMs = kLoadGuardMs) {
  QElapsedTimer guard;
  guard.start();
  while (!done()) {
    if (guard.elapsed() > guardMs) return false;
    runEventsFor(20);
  }
  return true;
}

// The first eleven cards of `game`'s account, as a squad of eleven slots.
games::H2HTeam squadOf(ostrel::GRPCLoginService& game) {
  std::vector<ostrel::CardCount> cards;
  auto owned = [&]() -> QCoro::Task<void> { cards = co_await game.getOwnedCards(); };
  if (const auto error = ostrel::bench::runToEnd(owned())) {
    fail(QStringLiteral("owned cards: ") + *error);
  }
  games::H2HTeam team;
  team.set_team_name("Bench XI");
  team.set_formation("4-4-2");
  QStringList ids;
  for (const ostrel::CardCount& card : cards) {
    if (ids.size() == 11) break;
    if (ids.contains(card.cardId)) continue;
    games::H2HTeamSlot* slot = team.add_slots();
    slot->set_index(int(ids.size()));
    slot->set_card_id(card.cardId.toStdString());
    ids << card.cardId;
  }
  if (ids.size() < 11) fail(QStringLiteral("an account owns fewer than eleven cards"));
  return team;
}

// A second account that puts one card on sale, plays the bench account once (both quick-match)
// and invites it to another match, so that the marketplace, the lobby's History and its bell have
// a list to grow. The bench account is signed in already (the shared game client).
void seedLists(const ostrel::AppConfiguration& configuration, const QString& dir) {
  ostrel::InMemorySecretStore secrets;
  ostrel::KeychainService keychain(secrets, QStringLiteral("ostrel.bench.seller"));
  ostrel::Settings settings(dir + QStringLiteral("/seller.ini"));
  ostrel::SbcSetsCache sbcCache(ostrel::Clock::system(), dir + QStringLiteral("/seller-caches"));
  ostrel::NotificationCenter center;
  ostrel::GRPCLoginService game(ostrel::GRPCLoginService::Environment{
      .connection = ostrel::GRPCLoginService::connectionSpec(configuration),
      .keychain = &keychain,
      .settings = &settings,
      .clock = &ostrel::Clock::system(),
      .sbcSetsCache = &sbcCache,
      .notifications = &center});
  ostrel::MarketGRPCService market(ostrel::MarketGRPCService::Environment{
      .connection = ostrel::MarketGRPCService::connectionSpec(configuration, settings),
      .gameSession = [&game] { return game.heldSession(); },
      .notifications = &center});
  ostrel::GamesGRPCService sellerGames(ostrel::GamesGRPCService::Environment{
      .connection = ostrel::GamesGRPCService::connectionSpec(configuration),
      .gameClient = &game,
      .notifications = &center});
  ostrel::GamesGRPCService benchGames(ostrel::GamesGRPCService::Environment{
      .connection = ostrel::GamesGRPCService::connectionSpec(configuration),
      .gameClient = &ostrel::GRPCLoginService::shared(),
      .notifications = &center});
  using ostrel::bench::runToEnd;
  if (const auto error = runToEnd(
          game.login(QStringLiteral("seller@example.test"), QStringLiteral("seller-password")))) {
    fail(QStringLiteral("the seller's sign-in failed: ") + *error);
  }
  std::vector<ostrel::CardCount> cards;
  auto owned = [&]() -> QCoro::Task<void> { cards = co_await game.getOwnedCards(); };
  if (const auto error = runToEnd(owned())) fail(QStringLiteral("owned cards: ") + *error);
  if (cards.empty()) fail(QStringLiteral("the seller owns no card"));
  if (const auto error = runToEnd(market.createListing(cards.front().cardId, 1000, 86400))) {
    fail(QStringLiteral("the listing failed: ") + *error);
  }
  const games::H2HTeam sellerTeam = squadOf(game);
  const games::H2HTeam benchTeam = squadOf(ostrel::GRPCLoginService::shared());
  games::QuickH2HResponse played;
  auto match = [&]() -> QCoro::Task<void> {
    co_await sellerGames.quickH2H(sellerTeam);
    played = co_await benchGames.quickH2H(benchTeam);
  };
  if (const auto error = runToEnd(match())) fail(QStringLiteral("the quick match: ") + *error);
  if (played.queued() || played.match().away_user_id().empty()) {
    fail(QStringLiteral("the quick match was not played"));
  }
  const QString benchUser = QString::fromStdString(played.match().away_user_id());
  if (const auto error = runToEnd(sellerGames.sendH2HInvite(benchUser, sellerTeam))) {
    fail(QStringLiteral("the head-to-head invite: ") + *error);
  }
}

// The servers' configuration with the built bundle's resources, for the app in this process,
// written into `dir`; its text.
QByteArray writeAppConfiguration(const QString& serversConfig, const QString& dir) {
  QFile in(serversConfig);
  if (!in.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read ") + serversConfig);
  QJsonObject configuration = QJsonDocument::fromJson(in.readAll()).object();
  configuration.insert(QStringLiteral("ResourcesDirectory"),
                       QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR));
  const QByteArray text = QJsonDocument(configuration).toJson();
  const QString path = dir + QStringLiteral("/app-config.json");
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
    fail(QStringLiteral("cannot write ") + path);
  }
  qputenv(ostrel::AppConfiguration::environmentVariable, QFile::encodeName(path));
  return text;
}

// One tap and what it shows: `tap` makes the tap (opens a screen from the menu, or acts on the
// screen before) and returns the model to watch, null when there is none; `loaded` says when its
// first load is done; `shown` names what it took from the servers (a list's length, a value);
// `leave` closes what no later phase uses.
struct Screen {
  const char* phase;
  std::function<QObject*(ostrel::MainMenuViewModel&)> tap;
  std::function<bool(QObject&)> loaded;
  std::vector<const char*> shown;
  std::function<void(ostrel::MainMenuViewModel&)> leave;
};

bool isFalse(const QObject& model, const char* property) {
  return !model.property(property).toBool();
}

QObject* child(const QObject* model, const char* property) {
  return model ? model->property(property).value<QObject*>() : nullptr;
}

std::function<QObject*(ostrel::MainMenuViewModel&)> opens(const char* destination,
                                                          const char* model) {
  return [destination, model](ostrel::MainMenuViewModel& menu) {
    menu.open(QString::fromLatin1(destination));
    return child(&menu, model);
  };
}

std::function<void(ostrel::MainMenuViewModel&)> closes(const char* destination) {
  return [destination](ostrel::MainMenuViewModel& menu) {
    menu.close(QString::fromLatin1(destination));
  };
}

// The opener's first visible pack is a real one (an empty tab shows a stand-in).
bool showsPacks(const QObject& opener) {
  const QVariantList packs = opener.property("visiblePacks").toList();
  return !packs.isEmpty() && !packs.front().toMap().value(QStringLiteral("isPlaceholder")).toBool();
}

const std::vector<Screen>& screens() {
  static const std::vector<Screen> list{
      {"store",
       opens("store", "storeViewModel"),
       [](QObject& m) { return isFalse(m, "isLoadingPacks") && isFalse(m, "isLoadingOwned"); },
       {"packRowModel", "errorMessage"},
       {}},
      {"storeSaved",
       [](ostrel::MainMenuViewModel& menu) {
         QObject* store = child(&menu, "storeViewModel");
         if (store) store->setProperty("selectedTab", QStringLiteral("mine"));
         return store;
       },
       [](QObject& m) { return isFalse(m, "isLoadingOwned"); },
       {"ownedRowModel", "errorMessage"},
       closes("store")},
      {"packOpener",
       opens("packOpener", "packOpenerViewModel"),
       [](QObject& m) { return showsPacks(m) || m.property("hasErrorMessage").toBool(); },
       {"visiblePacks", "errorMessage"},
       {}},
      {"openerMyPacks",
       [](ostrel::MainMenuViewModel& menu) {
         QObject* opener = child(&menu, "packOpenerViewModel");
         if (opener) opener->setProperty("packTab", QStringLiteral("MY PACKS"));
         return opener;
       },
       [](QObject& m) { return showsPacks(m); },
       {"visiblePacks", "errorMessage"},
       closes("packOpener")},
      {"collection",
       opens("collection", "collectionViewModel"),
       [](QObject& m) { return isFalse(m, "isLoading"); },
       {"groupTiles", "errorMessage"},
       closes("collection")},
      {"sbcSets",
       opens("sbcs", "sbcsViewModel"),
       [](QObject& m) { return isFalse(m, "isLoading"); },
       {"setRowModel", "setCount", "errorMessage"},
       closes("sbcs")},
      {"leaderboards",
       opens("leaderboards", "leaderboardsViewModel"),
       [](QObject& m) { return isFalse(m, "isLoading"); },
       {"displayRows", "listedRows"},
       closes("leaderboards")},
      {"marketplace",
       opens("marketplace", "marketplaceViewModel"),
       [](QObject& m) { return isFalse(m, "isLoading"); },
       {"listingCount", "hasError"},
       closes("marketplace")},
      // The hub of a new trader: its first visit chooses a trading name.
      {"tradingHub",
       opens("trading", "tradingEntryViewModel"),
       [](QObject& m) {
         const QString screen = m.property("screen").toString();
         if (screen == QLatin1String("gate") && !m.property("isLoading").toBool() &&
             !m.property("benchNamed").toBool()) {
           m.setProperty("benchNamed", true);
           QMetaObject::invokeMethod(&m, "saveUsername",
                                     Q_ARG(QString, QStringLiteral("BenchTrader")));
         }
         return screen == QLatin1String("hub") || m.property("hasError").toBool();
       },
       {"screen", "errorMessage"},
       {}},
      {"tradeInvites",
       [](ostrel::MainMenuViewModel& menu) {
         QObject* hub = child(child(&menu, "tradingEntryViewModel"), "hubViewModel");
         if (hub) QMetaObject::invokeMethod(hub, "setInvitesShown", Q_ARG(bool, true));
         return child(hub, "invitesViewModel");
       },
       [](QObject& m) {
         return !m.property("incoming").toList().isEmpty() || m.property("errorMessage").isValid();
       },
       {"incoming", "errorMessage"},
       closes("trading")},
      // Last: a screen of this lobby has laid itself out forever on a loaded machine.
      {"h2hLobby",
       [](ostrel::MainMenuViewModel& menu) {
         menu.open(QStringLiteral("games"));
         QObject* games = child(&menu, "gamesViewModel");
         if (games) QMetaObject::invokeMethod(games, "openH2H");
         return child(games, "lobbyViewModel");
       },
       [](QObject& m) { return isFalse(m, "isLoadingDependencies"); },
       {"incomingInviteCount", "teams"},
       {}},
      {"h2hBell",
       [](ostrel::MainMenuViewModel& menu) {
         QObject* lobby = child(child(&menu, "gamesViewModel"), "lobbyViewModel");
         if (lobby) lobby->setProperty("showInvitesSheet", true);
         return lobby;
       },
       [](QObject& m) {
         return m.property("incomingInviteCount").toInt() > 0 ||
                m.property("incomingError").isValid();
       },
       {"incomingInvites", "incomingInviteCount", "incomingError"},
       {}},
      {"h2hHistory",
       [](ostrel::MainMenuViewModel& menu) {
         QObject* lobby = child(child(&menu, "gamesViewModel"), "lobbyViewModel");
         if (lobby) {
           lobby->setProperty("showInvitesSheet", false);
           QMetaObject::invokeMethod(lobby, "selectTab", Q_ARG(QString, QStringLiteral("history")));
         }
         return lobby;
       },
       [](QObject& m) {
         return isFalse(m, "historyLoading") && (!m.property("recentMatches").toList().isEmpty() ||
                                                 m.property("historyError").isValid());
       },
       {"recentMatches", "historyError"},
       [](ostrel::MainMenuViewModel& menu) {
         if (QObject* games = child(&menu, "gamesViewModel")) {
           QMetaObject::invokeMethod(games, "closeH2H");
         }
         menu.close(QStringLiteral("games"));
       }},
  };
  return list;
}

// One line per phase: "phase NAME heap_peak_bytes=N longest_wait_ms=W longest_event_ms=E
// longest_frame_ms=F load_ms=L loaded=0|1 longest_event=WHAT".
class PhaseReport {
public:
  PhaseReport(ostrel::bench::MainThreadLatencyProbe& probe,
              ostrel::bench::StepTimingApplication& application)
      : probe_(probe), application_(application) {}

  void begin() {
    HeapCounter::resetPeak();
    probe_.takeLongestMs();
    application_.takeLongestStep();
    application_.takeLongestFrameMs();
    timer_.start();
  }

  void end(const char* phase, double loadMs, bool loaded) {
    const auto step = application_.takeLongestStep();
    std::printf(
        "phase %s heap_peak_bytes=%zu longest_wait_ms=%.1f longest_event_ms=%.1f "
        "longest_frame_ms=%.1f load_ms=%.0f loaded=%d longest_event=%s\n",
        phase, HeapCounter::peakBytes(), probe_.takeLongestMs(), step.ms,
        application_.takeLongestFrameMs(), loadMs, loaded ? 1 : 0,
        step.what.isEmpty() ? "-" : step.what.constData());
    std::fflush(stdout);
  }

  double elapsedMs() const { return double(timer_.nsecsElapsed()) / 1e6; }

private:
  ostrel::bench::MainThreadLatencyProbe& probe_;
  ostrel::bench::StepTimingApplication& application_;
  QElapsedTimer timer_;
};

// One run against servers of `world`, in this process; prints its phases.
int runWorld(int argc, char* argv[], const QString& world) {
  QTemporaryDir root;
  if (!root.isValid()) fail(QStringLiteral("no temporary folder"));
  // The app's files stay in the temporary folder, away from the user's own and the other run's.
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
    const QString dir = root.filePath(QString::fromLatin1(variable));
    QDir().mkpath(dir);
    qputenv(variable, QFile::encodeName(dir));
  }
  QCoreApplication::setApplicationName(QStringLiteral("ostrel-hostile-bench"));
  ostrel::bench::StepTimingApplication application(argc, argv);

  QProcess servers;
  runningServers = &servers;
  QStringList arguments{QStringLiteral("--port"),        QStringLiteral("0"),
                        QStringLiteral("--players"),     QStringLiteral(OSTREL_SAMPLE_PLAYERS),
                        QStringLiteral("--demo-boards"), QStringLiteral("--demo-trader")};
  if (world != QLatin1String("normal")) {
    arguments << QStringLiteral("--hostile") << world << QStringLiteral("--huge-list-length")
              << QString::number(kHugeListLength);
  }
  const std::optional<QString> serversConfig = ostrel::bench::startTestServers(
      servers, QStringLiteral(OSTREL_TEST_SERVERS_EXECUTABLE), root.path(), arguments);
  if (!serversConfig) fail(QStringLiteral("the test servers wrote no configuration"));
  const QByteArray config = writeAppConfiguration(*serversConfig, root.path());
  if (const auto error =
          ostrel::bench::signInAndKeepSession(QStringLiteral("hostile.bench@example.test"),
                                              QStringLiteral("google:hostile-bench-token"))) {
    fail(*error);
  }
  seedLists(ostrel::AppConfiguration::fromJson(config), root.path());

  ostrel::bench::MainThreadLatencyProbe probe(application.frameNanoseconds());
  PhaseReport report(probe, application);
  // The launch itself (the window's QML made before any event runs) is the startup bench's; it is
  // reported apart and left out of the goal.
  report.begin();
  // Made once and kept until the process ends, as the app keeps it.
  auto* app = new ostrel::OstrelApp();
  if (!app->launch()) fail(QStringLiteral("the app window could not be made"));
  auto* window = qobject_cast<QQuickWindow*>(app->engine().rootObjects().value(0));
  if (!window) fail(QStringLiteral("no app window"));
  application.watchFrames(*window);
  QObject* content = window->property("contentViewModel").value<QObject*>();
  const double launchMs = report.elapsedMs();
  runEventsFor(200);
  report.end(kLaunchPhase, launchMs, true);
  report.begin();
  QPointer<ostrel::MainMenuViewModel> menu;
  const bool menuLoaded = runEventsUntil([&] {
    if (!content->property("isLoggedIn").toBool()) return false;
    menu =
        qobject_cast<ostrel::MainMenuViewModel*>(content->property("mainMenu").value<QObject*>());
    return menu && menu->hasLoadedMainMenu() && !menu->hasWorkInFlight();
  });
  const double menuMs = report.elapsedMs();
  runEventsFor(kSettleMs);
  report.end("mainMenu", menuMs, menuLoaded);
  if (!menu) {
    fail(QStringLiteral("the main menu never came (ready %1, signed in %2, error \"%3\")")
             .arg(content->property("isAppReady").toBool())
             .arg(content->property("isLoggedIn").toBool())
             .arg(content->property("errorMessage").toString()));
  }

  watchForHangs();
  for (const Screen& screen : screens()) {
    phaseStartedMs = steadyMs();
    watchedPhase = screen.phase;
    report.begin();
    QObject* model = screen.tap(*menu);
    if (!model) {
      // A screen that cannot be reached (an earlier step failed) is reported as not loaded.
      report.end(screen.phase, report.elapsedMs(), false);
      std::printf("shown %s (no screen)\n", screen.phase);
      continue;
    }
    const QPointer<QObject> watched = model;
    // A model may read "not loading" for a moment before its load starts.
    runEventsFor(200);
    const bool loaded = runEventsUntil([&] { return watched && screen.loaded(*watched); });
    const double loadMs = report.elapsedMs();
    runEventsFor(kSettleMs);
    report.end(screen.phase, loadMs, loaded);
    QStringList shown;
    for (const char* name : screen.shown) {
      const QVariant value = watched ? watched->property(name) : QVariant();
      QString text;
      if (value.typeId() == QMetaType::QVariantList) {
        text = QString::number(value.toList().size());
      } else if (value.typeId() == QMetaType::QString) {
        text = QLatin1Char('"') + value.toString().left(80) + QLatin1Char('"');
      } else if (auto* rows = value.value<QAbstractItemModel*>()) {
        text = QString::number(rows->rowCount());
      } else if (auto* object = value.value<QObject*>();
                 object && value.typeId() != QMetaType::QVariantMap) {
        text = QString::fromLatin1(object->metaObject()->className());
      } else {
        text = value.toString();
      }
      shown << QString::fromLatin1(name) + QLatin1Char('=') + text;
    }
    std::printf("shown %s %s\n", screen.phase, qPrintable(shown.join(QLatin1Char(' '))));
    std::fflush(stdout);
    if (screen.leave) {
      screen.leave(*menu);
      runEventsFor(500);
    }
  }

  ostrel::bench::stopTestServers(servers);
  root.remove();
  std::fflush(stdout);
  // The app's shared objects are not torn down; the process ends here.
  std::_Exit(0);
}

struct Phase {
  double heapPeak = 0;
  double longestWaitMs = 0;
  double longestEventMs = 0;
  double longestFrameMs = 0;
  double loadMs = 0;
  bool loaded = false;
  QString longestEvent;
};

using Run = std::map<QString, Phase>;

// Runs `world` in a child process and reads its phase lines.
Run runChild(const QString& world, std::vector<QString>& order) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--world"), world});
  if (!child.waitForFinished(30 * 60 * 1000)) {
    child.kill();
    fail(QStringLiteral("the run with the %1 world did not end").arg(world));
  }
  // A hung screen ends its run early (exit code 3) with the phases before it reported.
  if (child.exitCode() != 0 && child.exitCode() != 3) {
    fail(QStringLiteral("the run with the %1 world failed").arg(world));
  }
  static const QRegularExpression line(QStringLiteral(
      "^phase (\\S+) heap_peak_bytes=(\\d+) longest_wait_ms=([\\d.]+) longest_event_ms=([\\d.]+) "
      "longest_frame_ms=([\\d.]+) load_ms=(\\d+) loaded=([01]) longest_event=(.*)$"));
  Run run;
  for (const QString& text : QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n')) {
    if (text.startsWith(QLatin1String("shown "))) {
      std::printf("%s: %s\n", qPrintable(world), qPrintable(text.mid(6)));
    }
    const QRegularExpressionMatch match = line.match(text.trimmed());
    if (!match.hasMatch()) continue;
    const QString phase = match.captured(1);
    if (std::find(order.begin(), order.end(), phase) == order.end()) order.push_back(phase);
    run[phase] = {match.captured(2).toDouble(),
                  match.captured(3).toDouble(),
                  match.captured(4).toDouble(),
                  match.captured(5).toDouble(),
                  match.captured(6).toDouble(),
                  match.captured(7) == QLatin1String("1"),
                  match.captured(8)};
  }
  if (run.empty()) fail(QStringLiteral("the run with the %1 world reported nothing").arg(world));
  return run;
}

double mebibytes(double bytes) {
  return bytes / (1024.0 * 1024.0);
}

int compareWorlds(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  std::vector<QString> order;
  // A first run fills the shader cache of the session, so that neither measured run compiles
  // the scene's shaders.
  runChild(QString::fromLatin1(kWorlds[0]), order);
  const Run normal = runChild(QString::fromLatin1(kWorlds[0]), order);
  const Run huge = runChild(QString::fromLatin1(kWorlds[1]), order);
  Phase normalMost, hugeMost;
  bool allLoaded = true;
  double slowestShownMs = 0;
  QString slowestShown;
  std::printf("\n%-13s %9s %9s %6s %9s %9s %8s %8s %9s %9s  %s\n", "phase", "heap MiB", "huge MiB",
              "ratio", "step ms", "huge step", "load ms", "huge ld", "draw wait", "huge wait",
              "longest event: normal | huge lists");
  for (const QString& phase : order) {
    const Phase n = normal.count(phase) ? normal.at(phase) : Phase{};
    const Phase h = huge.count(phase) ? huge.at(phase) : Phase{};
    std::printf(
        "%-13s %9.1f %9.1f %6.2f %9.1f %9.1f %8.0f %8.0f %9.1f %9.1f  %.1f ms %s | %.1f ms %s%s\n",
        qPrintable(phase), mebibytes(n.heapPeak), mebibytes(h.heapPeak),
        n.heapPeak > 0 ? h.heapPeak / n.heapPeak : 0.0, n.longestWaitMs, h.longestWaitMs, n.loadMs,
        h.loadMs, n.longestFrameMs, h.longestFrameMs, n.longestEventMs, qPrintable(n.longestEvent),
        h.longestEventMs, qPrintable(h.longestEvent),
        n.loaded && h.loaded ? "" : "  (a first load did not finish)");
    if (phase == QLatin1String(kLaunchPhase)) continue;
    QStringList missed;
    if (n.heapPeak > 0 && h.heapPeak / n.heapPeak > kHeapRatioGoal)
      missed << QStringLiteral("heap");
    if (h.longestWaitMs >= kLongestStepGoalMs) missed << QStringLiteral("step");
    if (phase != QLatin1String("mainMenu") && h.loadMs > kShownWithinMs) {
      missed << QStringLiteral("shown");
    }
    if (!h.loaded) missed << QStringLiteral("not loaded");
    if (!missed.isEmpty()) {
      std::printf("  %s misses: %s\n", qPrintable(phase), qPrintable(missed.join(u", ")));
    }
    for (auto [most, each] : {std::pair{&normalMost, &n}, std::pair{&hugeMost, &h}}) {
      most->heapPeak = std::max(most->heapPeak, each->heapPeak);
      most->longestWaitMs = std::max(most->longestWaitMs, each->longestWaitMs);
      most->longestEventMs = std::max(most->longestEventMs, each->longestEventMs);
      most->longestFrameMs = std::max(most->longestFrameMs, each->longestFrameMs);
    }
    allLoaded = allLoaded && n.loaded && h.loaded;
    if (phase != QLatin1String("mainMenu") && h.loadMs > slowestShownMs) {
      slowestShownMs = h.loadMs;
      slowestShown = phase;
    }
  }
  const double ratio = normalMost.heapPeak > 0 ? hugeMost.heapPeak / normalMost.heapPeak : 0;
  std::printf("\npeak heap: normal %.1f MiB, huge lists %.1f MiB, ratio %.2f (goal <= %.0f): %s\n",
              mebibytes(normalMost.heapPeak), mebibytes(hugeMost.heapPeak), ratio, kHeapRatioGoal,
              ratio <= kHeapRatioGoal ? "met" : "MISSED");
  std::printf(
      "longest main-thread step, waits for drawing left out: normal %.1f ms, huge lists %.1f ms "
      "(goal < "
      "%.0f ms): %s; longest single event: normal %.1f ms, huge lists %.1f ms\n",
      normalMost.longestWaitMs, hugeMost.longestWaitMs, kLongestStepGoalMs,
      hugeMost.longestWaitMs < kLongestStepGoalMs ? "met" : "MISSED", normalMost.longestEventMs,
      hugeMost.longestEventMs);
  std::printf(
      "longest wait for drawing (software GL): normal %.1f ms, huge lists %.1f ms, ratio %.2f\n",
      normalMost.longestFrameMs, hugeMost.longestFrameMs,
      normalMost.longestFrameMs > 0 ? hugeMost.longestFrameMs / normalMost.longestFrameMs : 0.0);
  std::printf(
      "slowest screen from its tap to its first load, huge lists: %s %.0f ms (goal <= %.0f "
      "ms): %s\n",
      qPrintable(slowestShown), slowestShownMs, kShownWithinMs,
      slowestShownMs <= kShownWithinMs ? "met" : "MISSED");
  if (!allLoaded) {
    std::printf("a screen's first load did not finish within %d s\n", kLoadGuardMs / 1000);
  }
  return allLoaded ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (QByteArray(argv[i]) == "--world")
      return runWorld(argc, argv, QString::fromLocal8Bit(argv[i + 1]));
  }
  return compareWorlds(argc, argv);
}
