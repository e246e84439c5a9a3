#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "menu/LatestCardsCache.h"
#include "menu/MainMenuViewModel.h"
#include "menu/MenuKeys.h"
#include "packs/LightningRoundViewModel.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/ScenePhase.h"
#include "platform/Settings.h"
#include "players/PlayersTestEnvironment.h"
#include "support/QmlSmoke.h"

namespace ostrel::testing {
namespace {

// The dashboard with the pictures the build drew and a few cached latest cards, in a phone and a
// tablet window, on each page; and every drawn artwork kind in both sizes.
class MainMenuViewSmokeTest : public ::testing::Test {
protected:
  MainMenuViewSmokeTest() {
    BundleIcons::cache() = &images_;
    std::vector<LatestCardSnapshot> snapshots;
    for (int i = 0; i < 8; ++i) {
      LatestCardSnapshot s;
      s.id = "card" + std::to_string(i);
      s.name = "Player " + std::to_string(i);
      s.color = i % 2 ? "gold" : "toty";
      s.rating = 80 + i;
      s.position = "ST";
      snapshots.push_back(s);
    }
    PlayersTestEnvironment::writeFile(dir_.filePath("latest_cards.json"),
                                      encodeLatestCardSnapshots(snapshots));
    settings_.setValue(QString(MainMenuKeys::latestPreviewRefresh),
                       clock_.now().toMSecsSinceEpoch() / 1000.0);
  }
  ~MainMenuViewSmokeTest() override { BundleIcons::cache() = nullptr; }

  std::unique_ptr<MainMenuViewModel> makeModel() {
    MainMenuViewModel::Environment environment;
    environment.latestCache = &latest_;
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.scenePhase = &scene_;
    return std::make_unique<MainMenuViewModel>(std::move(environment));
  }

  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache images_{bundle_, settings_, placeholders_};
  VirtualClock clock_;
  ManualScenePhase scene_;
  LatestCardsCache latest_{
      [this] { return std::optional<QString>(dir_.filePath("latest_cards.json")); }};
};

TEST_F(MainMenuViewSmokeTest, PagesAndHudOnPhoneAndTablet) {
  struct Case {
    const char* name;
    QSize size;
    int page;
  };
  const Case cases[] = {
      {"main_menu_phone_sbc", {390, 844}, 0},        {"main_menu_phone_trading", {390, 844}, 1},
      {"main_menu_phone_market", {390, 844}, 2},     {"main_menu_tablet_sbc", {1024, 1366}, 0},
      {"main_menu_tablet_trading", {1024, 1366}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<MainMenuViewModel> model = makeModel();
    QmlSmokeOptions options;
    options.size = c.size;
    options.properties = {{QStringLiteral("menu"), QVariant::fromValue<QObject*>(model.get())},
                          {QStringLiteral("page"), c.page}};
    options.readyProperty = QStringLiteral("ready");
    const auto result = loadQmlSmokeSource(
        QString::fromLatin1(c.name),
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Menu\n"
        "Item {\n  id: root\n  property QtObject menu\n  property int page\n"
        "  property bool ready: menu.latestPreview.length === 8 && menu.dashboardPage === page\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  onMenuChanged: Qt.callLater(() => menu.dashboardPage = page)\n"
        "  Component.onCompleted: Qt.callLater(() => menu.dashboardPage = page)\n"
        "  MainMenuView {\n    anchors.fill: parent\n    model: root.menu\n"
        "    coins: 1234567; xp: 98765; level: 12; levelProgressBps: 6500\n"
        "    collectionPercent: 42.5\n  }\n}\n",
        options);
    EXPECT_QML_SMOKE_OK(result);
    EXPECT_EQ(model->pageCount(), c.size.width() >= 700 ? 2 : 3);
  }
}

// The lightning tile's screen, presented by the dashboard over itself with the player's coins (in
// the picture the cover has only begun to rise).
TEST_F(MainMenuViewSmokeTest, TheLightningRoundScreenCoversTheDashboard) {
  std::unique_ptr<MainMenuViewModel> model = makeModel();
  model->open(QStringLiteral("lightningRound"));
  ASSERT_NE(model->lightningRoundViewModel(), nullptr);
  QmlSmokeOptions options;
  options.properties = {{QStringLiteral("menu"), QVariant::fromValue<QObject*>(model.get())}};
  options.readyProperty = QStringLiteral("ready");
  const auto result = loadQmlSmokeSource(
      QStringLiteral("main_menu_lightning_round_phone"),
      "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Menu\n"
      "Item {\n  id: root\n  property QtObject menu\n"
      "  property bool ready: menu.lightningRoundViewModel !== null &&\n"
      "                       menu.lightningRoundViewModel.coins === 4321\n"
      "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
      "  MainMenuView {\n    anchors.fill: parent\n    model: root.menu\n    coins: 4321\n  }\n}\n",
      options);
  EXPECT_QML_SMOKE_OK(result);
  EXPECT_EQ(model->lightningRoundViewModel()->coins(), 4321);
  model->lightningRoundViewModel()->close();
  EXPECT_EQ(model->lightningRoundViewModel(), nullptr);
}

TEST_F(MainMenuViewSmokeTest, EveryDrawnArtworkInBothSizes) {
  // The cached cards fill the fans (two in the plain fan, so that a card back shows too).
  struct Case {
    const char* name;
    QSize size;
    int columns;
    const char* panel;
    const char* kinds;
  };
  constexpr const char* kAll =
      "'packs', 'cards', 'squad', 'games', 'trading', 'market', 'lightning', 'collection', "
      "'settings'";
  constexpr const char* kTile = "MainMenuApprovedTile { height: 126\n";
  constexpr const char* kTabletTile = "MainMenuApprovedTile { height: 170\n";
  constexpr const char* kHero = "MainMenuApprovedHeroPanel { height: 214; actionTitle: 'Enter'\n";
  const Case cases[] = {
      {"main_menu_drawings_tiles", {390, 844}, 2, kTile, kAll},
      {"main_menu_drawings_tiles_tablet", {1024, 1366}, 3, kTabletTile, kAll},
      {"main_menu_drawings_heroes", {1024, 1366}, 2, kHero, kAll},
      {"main_menu_drawings_heroes_phone_1", {390, 844}, 1, kHero, "'packs', 'cards', 'squad'"},
      {"main_menu_drawings_heroes_phone_2", {390, 844}, 1, kHero, "'games', 'trading', 'market'"},
      {"main_menu_drawings_heroes_phone_3",
       {390, 844},
       1,
       kHero,
       "'lightning', 'collection', 'settings'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<MainMenuViewModel> model = makeModel();
    model->appear();
    QmlSmokeOptions options;
    options.size = c.size;
    options.properties = {{QStringLiteral("menu"), QVariant::fromValue<QObject*>(model.get())},
                          {QStringLiteral("columns"), c.columns}};
    options.readyProperty = QStringLiteral("ready");
    const QByteArray source =
        QByteArray(
            "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Menu\n"
            "Rectangle {\n  id: root\n  color: 'black'\n  property QtObject menu\n"
            "  property int columns\n"
            "  property bool ready: menu.latestPreview.length === 8\n"
            "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
            "  Grid {\n    id: grid\n    anchors.fill: parent; anchors.margins: 10\n"
            "    columns: root.columns; spacing: 10\n"
            "    Repeater {\n      model: [") +
        c.kinds + "]\n      " + c.panel +
        "        required property string modelData\n"
        "        width: (grid.width - (root.columns - 1) * 10) / root.columns\n"
        "        title: modelData; subtitle: 'drawn'; visual: modelData\n"
        "        latestItems: root.menu.latestPreview.slice(0, modelData === 'cards' ? 2 : 3)\n"
        "        collectionPercent: 42.5\n      }\n    }\n  }\n}\n";
    const auto result = loadQmlSmokeSource(QString::fromLatin1(c.name), source, options);
    EXPECT_QML_SMOKE_OK(result);
    model->disappear();
  }
}

}  // namespace
}  // namespace ostrel::testing
