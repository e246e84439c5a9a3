/*
 * Draws the demos of the cards gallery and small inline QML components, then checks either the
 * smoke result or the geometry, colours and state of items found by object name. The gallery tests
 * share one fixture: it installs the gallery's card sources once and clears the two settings the
 * tests write, since those live in the standard settings store. The last test stands apart: it
 * starts local servers, checks the loader's bytes against the CDN's, and lends that loader to the
 * shared card sources for one drawing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "cards/CardFaceRules.h"
#include "cards/CardImageLoader.h"
#include "cards/CardsKeys.h"
#include "cards/ImageCache.h"
#include "cards/PlayerFaceCardModel.h"
#include "cards/PlayerFaceItem.h"
#include "cards/gallery/GalleryCardArt.h"
#include "platform/AppConfiguration.h"
#include "platform/Clock.h"
#include "platform/HttpsSession.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "players/PlayersFullPayload.h"
#include "support/AwaitTask.h"
#include "support/InlineQml.h"
#include "support/QmlSmoke.h"
#include "support/VisualTree.h"
#include "support/WindowWaits.h"
#include "testing/standalone/TestServers.h"

// Statically linked QML modules are found by the engine only when their plugins are imported into
// the executable; without these lines the imports of Ostrel modules in the QML could fail to
// resolve.
Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_Cards_GalleryPlugin)

namespace ostrel {
namespace {

class CardsGallery : public ::testing::Test {
protected:
  // Runs once before the first gallery test, so every demo and inline card in this suite finds the
  // card sources already installed.
  static void SetUpTestSuite() {
    installGalleryCardSources(QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR));
  }
  // Also runs after a failed ASSERT, so a test that leaves a setting on cannot hide the faces or
  // change the palette of the tests that follow.
  void TearDown() override {
    Settings::standard().remove(kHidePlayerFacesKey);
    Settings::standard().remove(kReviewPlaceholderModeKey);
  }

  // Takes the bare name of the demo: "FaceCardsDemo" gives
  // qrc:/qt/qml/Ostrel/Cards/Gallery/FaceCardsDemo.qml.
  static QUrl demoUrl(const char* demo) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/Cards/Gallery/") + QLatin1String(demo) +
                QStringLiteral(".qml"));
  }
  // The name labels the result and must differ between tests, while several tests may draw the
  // same demo with other properties. The demo has to offer a property called "ready", which is
  // handed on as the sign that it can be judged.
  static testing::QmlSmokeResult draw(const char* name, const char* demo,
                                      QVariantMap properties = {}, QSize size = {400, 580}) {
    return testing::loadQmlSmoke(
        QString::fromLatin1(name), demoUrl(demo),
        {.properties = std::move(properties), .size = size, .readyProperty = "ready"});
  }
};

TEST_F(CardsGallery, FaceCardsInEveryColour) {
  EXPECT_QML_SMOKE_OK(draw("cards_face_colours", "FaceCardsDemo"));
}

TEST_F(CardsGallery, FaceCardsWithStats) {
  EXPECT_QML_SMOKE_OK(draw("cards_face_stats", "FaceCardsDemo", {{"showStats", true}}));
}

TEST_F(CardsGallery, HiddenFaces) {
  // Written before the demo is created, so that its cards start out with hidden faces; expectFaces
  // is false to match.
  Settings::standard().setValue(kHidePlayerFacesKey, true);
  EXPECT_QML_SMOKE_OK(draw("cards_face_hidden", "FaceCardsDemo", {{"expectFaces", false}}));
}

TEST_F(CardsGallery, ReviewPlaceholderMode) {
  Settings::standard().setValue(kReviewPlaceholderModeKey, true);
  EXPECT_QML_SMOKE_OK(draw("cards_face_placeholders", "FaceCardsDemo"));
}

TEST_F(CardsGallery, LightCardTilesOnAPhone) {
  EXPECT_QML_SMOKE_OK(draw("cards_tiles_compact", "LightCardTilesDemo"));
}

TEST_F(CardsGallery, LightCardTilesOnATablet) {
  // Size class 1 stands for the tablet here; the phone test passes none and so keeps the demo's
  // own default.
  EXPECT_QML_SMOKE_OK(draw("cards_tiles_regular", "LightCardTilesDemo", {{"sizeClass", 1}}));
}

// The card drawn large stays on the screen, clear of its Close button, with its badge row below
// the stats, on a phone as on a tablet.
TEST_F(CardsGallery, TheFullPreviewKeepsItsCardOnTheScreenAndItsBadgesBelowTheStats) {
  struct Case {
    const char* picture;
    QSize size;
  };
  const Case cases[] = {{"cards_full_preview_phone", {390, 844}},
                        {"cards_full_preview_tablet", {1024, 1366}}};
  // Each size is drawn twice: first as a smoke test, which hands back only a result, then in a
  // window held here whose items can be measured.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_QML_SMOKE_OK(draw(c.picture, "FullCardPreviewDemo", {}, c.size));

    QQuickWindow window;  // outlives the screen: its nodes leave the renderer first
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, demoUrl("FullCardPreviewDemo"));
    // A component that is still loading cannot create its object, so the load has to end first.
    ASSERT_TRUE(testing::waitUntil([&] { return !component.isLoading(); }));
    // Declared after the engine and the component, so it is destroyed before both of them.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << qPrintable(component.errorString());
    ASSERT_TRUE(testing::showInWindow(window, *qobject_cast<QQuickItem*>(object.get()), c.size));
    ASSERT_TRUE(testing::waitForTrueProperty(object.get(), "ready"));
    // Positions are read only from here on; before the layout has settled the items could still
    // have other places or sizes.
    ASSERT_TRUE(testing::waitUntilLaidOut(&window));
    // The demo hands out its preview through a property, and the named parts are searched from
    // that preview's contentItem, not from the demo's root.
    QObject* preview = object->property("preview").value<QObject*>();
    ASSERT_TRUE(preview);
    auto* sheet = preview->property("contentItem").value<QQuickItem*>();
    QQuickItem* card = testing::findNamedItem(sheet, QStringLiteral("fullCardPreviewCard"));
    QQuickItem* close = testing::findNamedItem(sheet, QStringLiteral("fullCardPreviewClose"));
    QQuickItem* stats = testing::findNamedItem(sheet, QStringLiteral("cardStats"));
    QQuickItem* badges = testing::findNamedItem(sheet, QStringLiteral("cardBadges"));
    // All four lookups are checked before any is measured, so a renamed item ends the test here
    // instead of being dereferenced as null.
    ASSERT_TRUE(card && close && stats && badges);

    // The window's scene starts at 0,0, so on the phone the screen is the rectangle from 0,0 to
    // 390,844, and the item rectangles can be compared with it directly. An item that exactly
    // touches an edge still counts as contained.
    const QRectF screen(QPointF(0, 0), QSizeF(c.size));
    const QRectF drawn = testing::sceneRectOf(card);
    EXPECT_TRUE(screen.contains(drawn))
        << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
    EXPECT_TRUE(screen.contains(testing::sceneRectOf(close)));
    // y grows downwards, so "above" means that one item's bottom is at most the other's top; items
    // that just touch pass.
    EXPECT_LE(drawn.bottom(), testing::sceneRectOf(close).top()) << "the card covers Close";
    EXPECT_LE(testing::sceneRectOf(stats).bottom(), testing::sceneRectOf(badges).top())
        << "the badges cover the stats";
    // Together with the check before it, this keeps the badge row between the stats and the card's
    // lower edge.
    EXPECT_LE(testing::sceneRectOf(badges).bottom(), drawn.bottom());
  }
}

TEST_F(CardsGallery, FullCardPreviewWithoutACard) {
  EXPECT_QML_SMOKE_OK(
      draw("cards_full_preview_unavailable", "FullCardPreviewDemo", {{"withItem", false}}));
}

TEST_F(CardsGallery, PlayersUpdateToastOnAPhone) {
  EXPECT_QML_SMOKE_OK(draw("cards_toast_compact", "PlayersUpdateToastDemo"));
}

TEST_F(CardsGallery, PlayersUpdateToastOnATablet) {
  // Calls the loader directly with a wide, low view of 1024 by 520 in place of the default size in
  // draw().
  EXPECT_QML_SMOKE_OK(testing::loadQmlSmoke(
      QStringLiteral("cards_toast_regular"),
      QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/Cards/Gallery/PlayersUpdateToastDemo.qml")),
      {.properties = {{"sizeClass", 1}}, .size = {1024, 520}, .readyProperty = "ready"}));
}

TEST_F(CardsGallery, IconsAndArenaStyles) {
  EXPECT_QML_SMOKE_OK(draw("cards_icons_arena", "IconsArenaDemo"));
}

TEST_F(CardsGallery, GalleryWindowLoads) {
  // Gives no properties, size or ready property, so the whole gallery window is loaded with the
  // loader's defaults.
  EXPECT_QML_SMOKE_OK(testing::loadQmlSmoke(
      QStringLiteral("cards_gallery_window"),
      QUrl(QStringLiteral("qrc:/qt/qml/Ostrel/Cards/Gallery/CardsGallery.qml"))));
}

// Makes a component of the cards module from inline QML; null (with a failure) when it fails.
std::unique_ptr<QObject> makeInline(QQmlEngine& engine, const QByteArray& body) {
  // The imports are put in front of the body, so the body holds just one root element. The object
  // belongs to the caller and must go before the engine, which is why callers declare the engine
  // first.
  return testing::createInlineQml(engine,
                                  QByteArrayLiteral("import QtQuick\nimport Ostrel.Cards\n") + body,
                                  QUrl(QStringLiteral("inline:/card.qml")));
}

TEST_F(CardsGallery, ACardMadeWhileASettingIsOnDrawsItsTextsInThatSettingsPalette) {
  // Both starting values are tried, so a card that ignored the setting and used one fixed palette
  // would fail in one of the rounds.
  for (const bool review : {true, false}) {
    // Set before the card exists, to test the palette it picks when it is made; the change further
    // down tests the update.
    Settings::standard().setValue(kReviewPlaceholderModeKey, review);
    QQmlEngine engine;
    auto card = makeInline(engine,
                           "PlayerFaceCardView { width: 200; height: 290; item: "
                           "({id: \"id1\", cardId: \"1\", name: \"A\", color: \"gold\"}) }");
    ASSERT_TRUE(card);
    auto* name = card->findChild<QObject*>(QStringLiteral("cardName"));
    ASSERT_TRUE(name);
    // Compares the packed rgba values because QColor's own equality also compares the colour spec,
    // so the same visible colour could count as different.
    EXPECT_EQ(name->property("color").value<QColor>().rgba(),
              textPalette(QStringLiteral("gold"), review).foreground.rgba())
        << review;

    // Switched while the card is shown: the texts follow.
    Settings::standard().setValue(kReviewPlaceholderModeKey, !review);
    // No events are processed between the change and this read, so the card has to follow the
    // setting synchronously.
    EXPECT_EQ(name->property("color").value<QColor>().rgba(),
              textPalette(QStringLiteral("gold"), !review).foreground.rgba())
        << review;
  }
}

TEST_F(CardsGallery, TheCountBadgeAndThePlaceholderFollowTheCardFrameOfTheirCell) {
  // The expected zoom depends on the size class alone: 1.155 when none is given and 0.7 for class
  // 1, whatever the shape of the cell.
  struct Case {
    QSizeF cell;
    int sizeClass;  // -1: none given
    double zoom;
  };
  const Case cases[] = {
      {{150, 200}, -1, 1.155},  // wider than 20 : 29
      {{150, 200}, 1, 0.7},
      {{100, 300}, -1, 1.155},  // taller
      {{145, 210.25}, 1, 0.7},  // exactly 20 : 29
  };
  for (const Case& c : cases) {
    // For -1 the property is left out of the QML altogether, which tests the tile's own default
    // and not the value -1.
    const QByteArray sizeClass = c.sizeClass < 0
                                     ? QByteArray()
                                     : "; horizontalSizeClass: " + QByteArray::number(c.sizeClass);
    QQmlEngine engine;
    auto withCard = makeInline(
        engine, "LightCardTile { width: " + QByteArray::number(c.cell.width()) +
                    "; height: " + QByteArray::number(c.cell.height()) + sizeClass +
                    "; count: 3; item: ({id: \"id1\", cardId: \"1\", name: \"A\", color: "
                    "\"gold\"}) }");
    auto empty = makeInline(engine, "LightCardTile { width: " + QByteArray::number(c.cell.width()) +
                                        "; height: " + QByteArray::number(c.cell.height()) +
                                        sizeClass + "; item: null }");
    ASSERT_TRUE(withCard && empty);
    auto* tile = qobject_cast<QQuickItem*>(withCard.get());
    auto* badge = tile->findChild<QQuickItem*>(QStringLiteral("countBadge"));
    ASSERT_TRUE(badge);
    // The largest 20 : 29 card that fits the cell, centred in it. A cell of 150 x 200 is limited
    // by its height: the width is 200 * 20 / 29 = 137.93, leaving about 6.03 at each side. A cell
    // of 100 x 300 is limited by its width: the card is 145 high and starts at y = 77.5.
    const double cardWidth = std::min(c.cell.width(), c.cell.height() * 20 / 29);
    const double cardHeight = cardWidth * 29 / 20;
    const QRectF frame((c.cell.width() - cardWidth) / 2, (c.cell.height() - cardHeight) / 2,
                       cardWidth, cardHeight);
    // Mapped into the tile's coordinates, the ones the expected frame is computed in, so the
    // badge's parents do not matter.
    const QRectF drawn = badge->mapRectToItem(tile, QRectF(0, 0, badge->width(), badge->height()));
    // Centring snaps the frame to whole pixels.
    EXPECT_NEAR(drawn.right(), frame.right() - 6, 0.51) << c.cell.width() << "x" << c.cell.height();
    // The badge sits 6 inside the frame's top and right edges, not the cell's: in the 100 x 300
    // cell its top is expected near 83.5. The tolerance is half a pixel plus a little for
    // rounding.
    EXPECT_NEAR(drawn.top(), frame.top() + 6, 0.51) << c.cell.width() << "x" << c.cell.height();

    auto* placeholder = empty->findChild<QQuickItem*>(QStringLiteral("placeholderCard"));
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_NEAR(placeholder->scale(), c.zoom, 1e-9) << c.sizeClass;
    // Mapping to the parent applies the item's scale, which its own width leaves out. In the 150 x
    // 200 cell the placeholder should therefore measure 137.93 * 1.155 = 159.31, wider than the
    // cell itself.
    const QRectF shown =
        placeholder->mapRectToItem(qobject_cast<QQuickItem*>(empty.get()),
                                   QRectF(0, 0, placeholder->width(), placeholder->height()));
    EXPECT_NEAR(shown.width(), cardWidth * c.zoom, 0.01);
    EXPECT_NEAR(shown.center().x(), c.cell.width() / 2, 0.51);
  }
}

// Taps a tile in a window and tells whether its preview sheet opened.
bool tapOpensPreview(const char* tileProperties) {
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  QQmlComponent component(&engine);
  component.setData(QByteArrayLiteral("import QtQuick\nimport Ostrel.Cards\n"
                                      "LightCardTile { width: 200; height: 290; ") +
                        tileProperties + " }",
                    QUrl(QStringLiteral("inline:/tile.qml")));
  // EXPECT is used because ASSERT returns without a value, which a function returning bool does
  // not allow; the null object therefore needs its own return below.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !component.isLoading(); }));
  std::unique_ptr<QObject> object(component.create());
  EXPECT_TRUE(object) << qPrintable(component.errorString());
  if (!object) return false;
  QQuickWindow window;
  window.resize(200, 290);
  auto* tile = qobject_cast<QQuickItem*>(object.get());
  // Sets only the visual parent, which puts the tile on the window; the unique_ptr still owns it.
  tile->setParentItem(window.contentItem());
  window.show();
  // The click needs a window that is on the screen and laid out, otherwise it might not reach the
  // tile.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(testing::waitUntilLaidOut(&window));
  // The centre of the 200 x 290 tile.
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(100, 145));
  // Lets events queued by the click run before the property is read.
  QCoreApplication::processEvents();
  return tile->property("showPreview").toBool();
}

TEST_F(CardsGallery, ATapOnAnInteractiveTileWithACardOpensThePreview) {
  const char* card = "item: ({id: \"id1\", cardId: \"1\", name: \"A\", color: \"gold\"})";
  // The joined string is a temporary that lives until the end of the full expression, so its
  // c_str() stays valid throughout the call.
  EXPECT_TRUE(tapOpensPreview((std::string("isInteractive: true; ") + card).c_str()));
  // Each of the two conditions is then dropped in turn: a card without isInteractive, and an
  // interactive tile without a card.
  EXPECT_FALSE(tapOpensPreview(card));
  EXPECT_FALSE(tapOpensPreview("isInteractive: true; item: null"));
}

// A face card of the list that scripts/run serves, drawn with the art of the local servers'
// image CDN, reached through nothing but the configuration the servers write.
TEST(CardArtFromTheTestServers, AFaceCardShowsItsFaceAndBackgroundFromTheirCdn) {
  // Declared first, so the folder outlives the servers, settings and cache that use it.
  QTemporaryDir dir;
  const testing::TestServers servers(
      {.gamePort = 0, .outputDirectory = dir.path(), .playersFile = OSTREL_SAMPLE_PLAYERS},
      Clock::system(), systemRandom());
  const AppConfiguration configuration = AppConfiguration::fromFile(servers.appConfigurationPath());
  Settings settings(dir.filePath("settings.ini"));
  ImageCache cache(dir.filePath("images"));
  // The loader is given pointers to the settings and the cache, so both are declared before it and
  // destroyed after it.
  CardImageLoader loader({.cdnBaseUrl = configuration.imageCdnBaseUrl(),
                          .trustRootsFile = configuration.trustRootsFile(),
                          .settings = &settings,
                          .cache = &cache});

  QFile players(QStringLiteral(OSTREL_SAMPLE_PLAYERS));
  ASSERT_TRUE(players.open(QIODevice::ReadOnly));
  const PlayerList list = decodePlayersFullPayload(players.readAll()).players;
  // The test draws the first record, so an empty list has to stop it here.
  ASSERT_FALSE(list.empty());
  const PlayerFaceItem item = PlayerFaceItem::initFromRecord(list[0]);

  // The loader's bytes are the CDN's own.
  const QByteArray face =
      testing::valueOf(loader.loadPlayerFace(item.cardId, alternativeFaceNames(item)));
  const QByteArray background =
      testing::valueOf(loader.loadRarityImage(rarityImageKey(item.color)));
  // A second path to the same pictures that goes around the loader and its cache, using the same
  // trust roots. Equal bodies show that the loader returned the picture named by the card's id and
  // the one for its colour, unchanged.
  HttpsSession session(HttpsSession::Options{configuration.trustRootsFile()});
  const QString base = configuration.imageCdnBaseUrl();
  EXPECT_EQ(testing::valueOf(session.get(QUrl(base + "/playerfaces/" + item.cardId + ".png"))).body,
            face);
  EXPECT_EQ(testing::valueOf(
                session.get(QUrl(base + "/rarityimages/" + rarityImageKey(item.color) + ".png")))
                .body,
            background);

  PlayerFaceCardSources& sources = PlayerFaceCardSources::shared();
  // A copy of the process-wide sources, taken before they are changed, so that they can be put
  // back.
  const PlayerFaceCardSources previous = sources;
  // Captures the local loader by reference, so this function must not stay in the shared sources
  // after the test ends.
  sources.loadPlayerFace = [&loader](QString name, QStringList alternatives) {
    return loader.loadPlayerFace(std::move(name), std::move(alternatives));
  };
  sources.loadRarityImage = [&loader](QString key) {
    return loader.loadRarityImage(std::move(key));
  };
  sources.settings = &settings;
  // The item reports ready only when both the face and the background have arrived, so one missing
  // picture is enough to keep it from becoming ready.
  const testing::QmlSmokeResult result = testing::loadQmlSmokeSource(
      QStringLiteral("cards_face_from_test_servers"),
      "import QtQuick\nimport Ostrel.Cards\n"
      "Item {\n"
      "  property var card: ({})\n"
      "  readonly property bool ready: view.model.hasFaceImage && view.model.hasBackgroundImage\n"
      "  PlayerFaceCardView { id: view; anchors.centerIn: parent; width: 320; height: 450;\n"
      "                       item: parent.card }\n"
      "}\n",
      {.properties = {{"card", playerFaceItemToVariant(item)}},
       .size = {400, 520},
       .readyProperty = "ready"});
  // Restored before the result is judged. No ASSERT stands between the change and this line, so no
  // early return can leave the shared sources pointing at the dead loader and settings.
  sources = previous;
  EXPECT_QML_SMOKE_OK(result);
}

}  // namespace
}  // namespace ostrel
