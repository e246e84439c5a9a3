/*
 * Loads the H2H match and lobby views from inline QML and checks the smoke result of each load.
 * For the match, show() picks an image cache, builds a model on the fixture's virtual clock and
 * hands QML a driver that replays the match to a named state once the component is complete. The
 * lobby test instead keeps one view model through three loads and saves a squad between the first
 * two. Both reach the art through BundleIcons::cache(), a global pointer that is set before
 * loading and cleared when the fixture goes.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "H2HMatchViewFixture.h"
#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "h2h/H2HLobbyViewModel.h"
#include "platform/AppBundle.h"
#include "platform/AppError.h"
#include "platform/Settings.h"
#include "players/PlayersKeys.h"
#include "support/QmlSmoke.h"
#include "teams/MyTeamStore.h"

namespace ostrel::testing {
namespace {

// The match screen at kick-off, on a key moment, at half time and at full time, in a phone and
// a tablet window, with the bundle's art and without any.
class H2HMatchViewSmokeTest : public ::testing::Test {
protected:
  // The pointer outlives the fixture while the caches are its members. A destructor body runs
  // before members are destroyed, so clearing here leaves the next test no dangling pointer.
  ~H2HMatchViewSmokeTest() override { BundleIcons::cache() = nullptr; }

  QmlSmokeResult show(const QString& name, const QString& state, QSize size, bool art) {
    // Without art the icons still get a cache, one over an empty temporary directory, so the
    // lookup runs and finds nothing instead of meeting a null pointer.
    BundleIcons::cache() = art ? &images_ : &noImages_;
    H2HMatchViewModel model(fixtureMatch(), H2HMatchViewModel::Environment{&clock_}, {});
    MatchClockDriver driver(clock_, model, state);
    QmlSmokeOptions options;
    options.size = size;
    options.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)},
                          {QStringLiteral("driver"), QVariant::fromValue<QObject*>(&driver)}};
    options.readyProperty = QStringLiteral("ready");
    // The replay waits for Qt.callLater so that the whole tree exists before the driver changes
    // the model. `ready` turns true even when run() fails: the failure shows as a console warning,
    // not as a property that never changes.
    const QByteArray source =
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.H2H\n"
        "Item {\n  id: root\n  property QtObject model\n  property QtObject driver\n"
        "  property bool ready: false\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  H2HMatchView { anchors.fill: parent; model: root.model; animated: false }\n"
        "  Component.onCompleted: Qt.callLater(() => {\n"
        "    if (!root.driver.run()) console.warn('the replay never reached its state')\n"
        "    root.ready = true\n  })\n}\n";
    QmlSmokeResult result = loadQmlSmokeSource(name, source, options);
    // QML was given bare pointers to the two locals, so playback is stopped before they leave
    // scope.
    model.stopPlaybackTimer();
    return result;
  }

  VirtualClock clock_;
  QTemporaryDir artDir_;
  QTemporaryDir emptyBundle_;
  // Declaration order matters from here on: members are built top to bottom and these take earlier
  // ones as arguments, so placeholders_ must follow bundle_ and artSettings_, and images_ must
  // follow all three.
  Settings artSettings_{artDir_.filePath("settings.ini")};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, artSettings_};
  BundleImageCache images_{bundle_, artSettings_, placeholders_};
  AppBundle missingBundle_{emptyBundle_.path()};
  ReviewPlaceholderAssets noPlaceholders_{missingBundle_, artSettings_};
  BundleImageCache noImages_{missingBundle_, artSettings_, noPlaceholders_};
};

TEST_F(H2HMatchViewSmokeTest, EachStateAtPhoneAndTabletSizesWithAndWithoutTheArt) {
  const QSize phone(390, 844);
  const QSize tablet(1024, 1366);
  // Four states by two sizes by two art settings make sixteen loads, each under its own name, such
  // as h2h_match_halfTime_tablet_no_art.
  for (const char* state : {"kickoff", "keyMoment", "halfTime", "fullTime"}) {
    const QString stateName = QString::fromLatin1(state);
    const QString base = QStringLiteral("h2h_match_") + stateName;
    EXPECT_QML_SMOKE_OK(show(base + QStringLiteral("_phone"), stateName, phone, true));
    EXPECT_QML_SMOKE_OK(show(base + QStringLiteral("_tablet"), stateName, tablet, true));
    EXPECT_QML_SMOKE_OK(show(base + QStringLiteral("_phone_no_art"), stateName, phone, false));
    EXPECT_QML_SMOKE_OK(show(base + QStringLiteral("_tablet_no_art"), stateName, tablet, false));
  }
}

TEST_F(H2HMatchViewSmokeTest, TheLobbyWithAndWithoutASavedSquad) {
  QTemporaryDir dir;
  Settings settings(dir.filePath("settings.ini"));
  settings.setValue(QString(PlayersKeys::currentUsername), QStringLiteral("ana@example.com"));
  MyTeamStore::Environment storeEnvironment;
  storeEnvironment.settings = &settings;
  storeEnvironment.clock = &clock_;
  storeEnvironment.directory = dir.filePath("Documents");
  MyTeamStore store(storeEnvironment);
  H2HLobbyViewModel::Environment environment;
  environment.store = &store;
  environment.clock = &clock_;
  environment.settings = &settings;
  // The lobby loads when shown: the squad check and the player list are not the app's own (the
  // games calls find no game session and send nothing).
  environment.teams.getOwnedCards = []() -> QCoro::Task<std::vector<CardCount>> {
    throw AppError(QStringLiteral("Test"), 1, QStringLiteral("offline"));
  };
  environment.teams.loadOwnedCardIdsFile = []() -> QCoro::Task<QSet<QString>> { co_return {}; };
  environment.teams.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
    co_return buildPlayerLookup({});
  };
  environment.cachedPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
    co_return buildPlayerLookup({});
  };
  H2HLobbyViewModel lobby(environment, {});
  // This test does not go through show(), so it has to choose the cache itself.
  BundleIcons::cache() = &images_;
  QmlSmokeOptions options;
  options.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(&lobby)}};
  const QByteArray source =
      "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.H2H\n"
      "Item {\n  id: root\n  property QtObject model\n"
      "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
      "  H2HLobbyView { anchors.fill: parent; model: root.model }\n}\n";
  EXPECT_QML_SMOKE_OK(loadQmlSmokeSource(QStringLiteral("h2h_lobby_no_squad"), source, options));
  // The same lobby object is loaded again after the save, so the second load shows it with a squad
  // in the store it was given.
  store.upsert(store.makeTeam(QStringLiteral("Night Owls"), QStringLiteral("4-3-3")));
  EXPECT_QML_SMOKE_OK(loadQmlSmokeSource(QStringLiteral("h2h_lobby_squad"), source, options));
  options.size = QSize(1024, 1366);
  EXPECT_QML_SMOKE_OK(loadQmlSmokeSource(QStringLiteral("h2h_lobby_tablet"), source, options));
  // The store writes below `dir`, which is removed when the test returns, so pending work has to
  // finish first.
  store.waitForPendingWork();
}

}  // namespace
}  // namespace ostrel::testing
