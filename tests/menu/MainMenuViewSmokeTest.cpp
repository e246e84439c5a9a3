#include <gtest/gtest.h>

#include <algorithm>

#include <QColor>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "menu/LatestCardsCache.h"
#include "menu/MainMenuRules.h"
#include "menu/MainMenuViewModel.h"
#include "menu/MenuKeys.h"
#include "packs/LightningRoundViewModel.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/ScenePhase.h"
#include "platform/Settings.h"
#include "players/PlayersTestEnvironment.h"
#include "support/AwaitTask.h"
#include "support/InlineQml.h"
#include "support/QmlSmoke.h"
#include "support/VisualTree.h"
#include "support/WindowWaits.h"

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

// The dashboard of `menu` in a window of `size`, for tests that read where its items are.
class ShownMainMenu {
public:
  ShownMainMenu(MainMenuViewModel& menu, QSize size) {
    view_ = createInlineQml(
        engine_,
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Menu\n"
        "MainMenuView {\n  coins: 1234567; xp: 98765; level: 12; levelProgressBps: 6500\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n}\n",
        QUrl(QStringLiteral("inline:/menu.qml")),
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(&menu)}});
    if (!view_) return;
    EXPECT_TRUE(showInWindow(window_, *root(), size));
    EXPECT_TRUE(waitUntilLaidOut(&window_));
  }
  ~ShownMainMenu() {
    view_.reset();
    processPostedEvents();
  }

  QQuickItem* root() const { return qobject_cast<QQuickItem*>(view_.get()); }
  QQuickItem* find(const QString& name) const { return findNamedItem(root(), name); }
  QRectF rectIn(const QQuickItem* item, const QQuickItem* in) const {
    return item->mapRectToItem(in, QRectF(0, 0, item->width(), item->height()));
  }

private:
  QQmlEngine engine_;
  std::unique_ptr<QObject> view_;
  QQuickWindow window_;
};

// The HUD bar is as wide as its seven items and centred: on a tablet it would otherwise run
// about 375 points of empty bar past its collection block.
TEST_F(MainMenuViewSmokeTest, TheHudBarIsAsWideAsItsItemsAndCentred) {
  struct Case {
    QSize size;
    double barWidth;  // level block, coins, XP, collection and three 1-point dividers
  };
  const Case cases[] = {{{390, 844}, 124 + 84 + 74 + 54 + 3},
                        {{1024, 1366}, 220 + 152 + 126 + 92 + 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.width());
    std::unique_ptr<MainMenuViewModel> model = makeModel();
    ShownMainMenu menu(*model, c.size);
    QQuickItem* hud = menu.find(QStringLiteral("mainMenuHUD"));
    QQuickItem* percent = menu.find(QStringLiteral("hudCollectionText"));
    ASSERT_TRUE(hud && percent);
    const QRectF bar = menu.rectIn(hud, menu.root());
    EXPECT_DOUBLE_EQ(bar.width(), c.barWidth);
    EXPECT_NEAR(bar.center().x(), c.size.width() / 2.0, 0.51);  // centring snaps to pixels
    // The collection block, the last item, ends at the bar's trailing end.
    EXPECT_NEAR(menu.rectIn(percent, hud).center().x(),
                bar.width() - (c.size.width() >= 700 ? 46 : 27), 1);
  }
}

// On a tablet the hero and tile heights follow the pager's height: a taller window lays the
// page out again, as QML sees it through the items' change signals.
TEST_F(MainMenuViewSmokeTest, HeroAndTileHeightsFollowANewPagerSize) {
  std::unique_ptr<MainMenuViewModel> model = makeModel();
  ShownMainMenu menu(*model, {1024, 1366});
  QQuickItem* hero = menu.find(QStringLiteral("heroPanel1"));
  QQuickItem* tile = menu.find(QStringLiteral("tile_My Cards"));
  ASSERT_TRUE(hero && tile);
  EXPECT_DOUBLE_EQ(hero->height(), model->heroPanelHeight(false));
  EXPECT_DOUBLE_EQ(tile->height(), model->tileHeight(false));
  const double heroBefore = hero->height();
  const double tileBefore = tile->height();

  QSignalSpy heroHeights(hero, &QQuickItem::heightChanged);
  QSignalSpy tileHeights(tile, &QQuickItem::heightChanged);
  menu.root()->setHeight(1500);
  ASSERT_TRUE(waitUntil([&] { return heroHeights.count() > 0 && tileHeights.count() > 0; }));
  EXPECT_GT(hero->height(), heroBefore);
  EXPECT_GT(tile->height(), tileBefore);
  EXPECT_DOUBLE_EQ(hero->height(), model->heroPanelHeight(false));
  EXPECT_DOUBLE_EQ(tile->height(), model->tileHeight(false));
}

// The drawing details a glance misses: where shades run, the hero title's shadow, the text
// widths and heights, the dots' frame and the stadium's grading and side shade.
TEST_F(MainMenuViewSmokeTest, TheDashboardsShadesTextsAndDotsAreDrawnWhereTheyBelong) {
  std::unique_ptr<MainMenuViewModel> model = makeModel();
  ShownMainMenu menu(*model, {390, 844});
  QQuickItem* hero = menu.find(QStringLiteral("heroPanel1"));
  ASSERT_TRUE(hero);

  // The subtitle takes the text column's whole width.
  QQuickItem* subtitle = menu.find(QStringLiteral("heroSubtitle"));
  ASSERT_TRUE(subtitle);
  EXPECT_DOUBLE_EQ(subtitle->width(), hero->width() - 48);

  // The title casts black 75 %, radius 8, 4 points down.
  QQuickItem* shadow = menu.find(QStringLiteral("heroTitleShadow"));
  ASSERT_TRUE(shadow);
  const QVariantList shadows = shadow->property("shadows").toList();
  ASSERT_EQ(shadows.size(), 1);
  const QVariantMap cast = shadows.front().toMap();
  EXPECT_NEAR(cast.value("color").value<QColor>().alphaF(), 0.75, 0.01);
  EXPECT_EQ(cast.value("radius").toDouble(), 8);
  EXPECT_EQ(cast.value("y").toDouble(), 4);

  // A title that fits one line is one line high; the tile's shade runs corner to corner.
  for (const char* name : {"tile_My Cards", "tile_Swaps", "tile_Marketplace", "tile_My Listings"}) {
    SCOPED_TRACE(name);
    QQuickItem* tile = menu.find(QString::fromLatin1(name));
    ASSERT_TRUE(tile);
    QQuickItem* title = findNamedItem(tile, QStringLiteral("tileTitle"));
    QQuickItem* shade = findNamedItem(tile, QStringLiteral("tileShade"));
    ASSERT_TRUE(title && shade);
    QQuickItem* label = findNamedItem(title, QStringLiteral("titleLabel"));
    ASSERT_TRUE(label);
    ASSERT_EQ(label->property("lineCount").toInt(), 1);
    EXPECT_NEAR(title->height(), label->height() / 2, 1.5) << "two lines' room for one";
    const QObject* gradient = shade->property("fillGradient").value<QObject*>();
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->property("startPoint").toPointF(), QPointF(0, 0));
    EXPECT_EQ(gradient->property("endPoint").toPointF(), QPointF(1, 1));
  }

  // The dots' frame is 4 points shorter at the top and 2 at the bottom than the dots.
  QQuickItem* dots = menu.find(QStringLiteral("pageDots1"));
  QQuickItem* row = menu.find(QStringLiteral("pageDotsRow"));
  ASSERT_TRUE(dots && row);
  EXPECT_DOUBLE_EQ(row->height(), 9);
  EXPECT_DOUBLE_EQ(dots->height(), 9 - 6);
  EXPECT_DOUBLE_EQ(menu.rectIn(row, dots).top(), -4);

  // The stadium picture is drawn graded, under a leading-to-trailing shade.
  QQuickItem* picture = menu.find(QStringLiteral("stadiumPicture"));
  QQuickItem* sideShade = menu.find(QStringLiteral("stadiumSideShade"));
  ASSERT_TRUE(picture && sideShade);
  const auto raw = images_.image(QStringLiteral("mainMenuApprovedBackdrop"), QStringLiteral("png"),
                                 QStringLiteral("appImages"));
  ASSERT_TRUE(raw);
  // Graded off the main thread: it is drawn once that is done.
  ASSERT_TRUE(waitUntil([&] { return !picture->property("image").value<QImage>().isNull(); }));
  EXPECT_TRUE(sideShade->isVisible());
  EXPECT_TRUE(picture->property("image").value<QImage>() ==
              MainMenuRules::gradedStadiumBackdrop(*raw));
}

TEST(MainMenuRulesTest, TheStadiumIsGradedInSaturationContrastAndBrightness) {
  struct Case {
    QColor in;
    QColor out;
  };
  // Grey keeps its saturation: (0.5 - 0.5) x 0.94 + 0.5 - 0.04 = 0.46. Red loses 12 % of its
  // distance from its luminance before the contrast and the brightness.
  const double redLuminance = 0.2126;
  auto graded = [](double c) { return std::clamp((c - 0.5) * 0.94 + 0.5 - 0.04, 0.0, 1.0); };
  const double red = graded(redLuminance + 0.88 * (1 - redLuminance));
  const double other = graded(redLuminance + 0.88 * (0 - redLuminance));
  const Case cases[] = {
      {QColor::fromRgbF(0.5, 0.5, 0.5), QColor::fromRgbF(0.46, 0.46, 0.46)},
      {QColor::fromRgbF(1, 0, 0), QColor::fromRgbF(red, other, other)},
  };
  for (const Case& c : cases) {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(c.in);
    const QColor out = MainMenuRules::gradedStadiumBackdrop(image).pixelColor(0, 0);
    EXPECT_NEAR(out.redF(), c.out.redF(), 1.0 / 255) << qPrintable(c.in.name());
    EXPECT_NEAR(out.greenF(), c.out.greenF(), 1.0 / 255) << qPrintable(c.in.name());
    EXPECT_NEAR(out.blueF(), c.out.blueF(), 1.0 / 255) << qPrintable(c.in.name());
  }
}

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

// A figure too wide for its box once shrunk is cut with an ellipsis inside it, never drawn past
// it: the HUD's XP between its dividers and a daily tile's amount inside the tile's border.
TEST_F(MainMenuViewSmokeTest, HugeFiguresAreCutInsideTheirBoxes) {
  const struct {
    const char* box;
    const char* figure;
    bool cut;  // too wide even at its smallest size
  } figures[] = {{"hudXp", "9,223,372,036,854,775,807", true}, {"dayTile", "2147483k", false}};
  QQuickWindow window;  // outlives the items: their nodes leave the renderer first
  QQmlEngine engine;
  const std::unique_ptr<QObject> view = createInlineQml(
      engine,
      "import QtQuick\nimport Ostrel.Menu\nItem {\n"
      "  MainMenuApprovedHUDValue {\n    objectName: 'hudXp'; width: 74; height: 44; icon: 'xp'\n"
      "    value: '9,223,372,036,854,775,807'\n  }\n"
      "  DailyRewardDayTile { objectName: 'dayTile'; y: 60; amountText: '2147483k' }\n}\n",
      QUrl(QStringLiteral("inline:/figures.qml")), {});
  auto* root = qobject_cast<QQuickItem*>(view.get());
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(showInWindow(window, *root, {390, 300}));
  ASSERT_TRUE(waitUntilLaidOut(&window));
  for (const auto& [name, figure, cut] : figures) {
    SCOPED_TRACE(name);
    QQuickItem* box = findNamedItem(root, QString::fromLatin1(name));
    ASSERT_NE(box, nullptr);
    QQuickItem* text = nullptr;
    for (QQuickItem* child : box->findChildren<QQuickItem*>()) {
      if (child->property("text").toString() == QLatin1String(figure)) text = child;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("truncated").toBool(), cut);
    EXPECT_LE(text->property("paintedWidth").toReal(), text->width() + 0.5);
    const QRectF shown = text->mapRectToItem(box, QRectF(0, 0, text->width(), text->height()));
    EXPECT_GE(shown.left(), -0.5);
    EXPECT_LE(shown.right(), box->width() + 0.5);
  }
}

}  // namespace
}  // namespace ostrel::testing
