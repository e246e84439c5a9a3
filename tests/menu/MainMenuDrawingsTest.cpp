/*
 * Checks positions, sizes, turns and visible state of the main menu's drawn artwork, from card
 * fans and pack stacks to the collection ring and the preview thumb. make() builds a QML snippet
 * without a window, find() picks elements out of it by object name, and expectPlace() compares
 * centre and rotation. The fixture keeps one drawing at a time, so item pointers from one make()
 * call are dead after the next.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <memory>

#include "cards/DecodedImageItem.h"
#include "support/AwaitTask.h"
#include "support/VisualTree.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// The place of the dashboard's drawn artwork, each made from QML without a window: the centre of
// every element in the coordinates of the drawing it belongs to (whose origin is the drawing's
// centre), and its turn.
class MainMenuDrawingsTest : public ::testing::Test {
protected:
  // Puts the two imports in front of the body and returns an item that object_ owns. The result is
  // null when creation fails or the root is not a QQuickItem, so callers check it before use.
  QQuickItem* make(const QByteArray& body) {
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine_);
    component.setData("import QtQuick\nimport Ostrel.Menu\n" + body,
                      QUrl(QStringLiteral("inline:/drawing.qml")));
    // create() needs a component that has finished loading, and importing a module can take longer
    // than setData().
    EXPECT_TRUE(QTest::qWaitFor([&] { return !component.isLoading(); }));
    object_.reset(component.create());
    EXPECT_TRUE(object_) << qPrintable(component.errorString());
    return qobject_cast<QQuickItem*>(object_.get());
  }

  static QQuickItem* find(QQuickItem* from, const QString& name) {
    return findNamedItem(from, name);
  }

  // The centre of `item` in its parent's coordinates.
  static QPointF centre(const QQuickItem* item) {
    // Rotation does not alter x, y, width or height, so a turned card gives the same centre as an
    // upright one.
    return {item->x() + item->width() / 2, item->y() + item->height() / 2};
  }

  // ASSERT_TRUE leaves just this helper when the item is null, and the calling test goes on with
  // its other slots. The tolerance absorbs rounding in the halved sizes.
  static void expectPlace(QQuickItem* item, QPointF expected, double rotation) {
    ASSERT_TRUE(item);
    EXPECT_NEAR(centre(item).x(), expected.x(), 1e-6) << qPrintable(item->objectName());
    EXPECT_NEAR(centre(item).y(), expected.y(), 1e-6) << qPrintable(item->objectName());
    EXPECT_DOUBLE_EQ(item->rotation(), rotation) << qPrintable(item->objectName());
  }

  // Declared before object_, so the drawing is destroyed before its engine.
  QQmlEngine engine_;
  std::unique_ptr<QObject> object_;
};

constexpr const char* kTwoItems =
    "items: [{id: 'a', item: {id: 'a', cardId: 'a', name: 'A', color: 'gold'}},"
    " {id: 'b', item: {id: 'b', cardId: 'b', name: 'B', color: 'gold'}}]\n";

// Outer fan cards mirror each other and their offset follows the card width: 0.46 x 68 = 31.28 for
// a tile and 0.46 x 108 = 49.68 for a hero. The coins lie twice as far left as the first pack: 2 x
// 35.84 = 71.68 and 2 x 23.68 = 47.36.
TEST_F(MainMenuDrawingsTest, FanAndStackSlotsSitWhereTheyTurn) {
  struct Slot {
    const char* name;
    QPointF centre;
    double rotation;
  };
  struct Case {
    const char* what;
    QByteArray body;
    std::vector<Slot> slots;
  };
  const Case cases[] = {
      {"a tile fan of two cards and a back",
       QByteArray("MainMenuApprovedCardFan { isHero: false\n") + kTwoItems + "}",
       {{"fanCard0", {-31.28, 8}, -8}, {"fanCard1", {0, 0}, 0}, {"fanCard2", {31.28, 8}, 8}}},
      {"a hero fan",
       "MainMenuApprovedCardFan { isHero: true }",
       {{"fanCard0", {-49.68, 8}, -8}, {"fanCard2", {49.68, 8}, 8}}},
      {"a hero stack of one pack and two placeholders",
       "MainMenuApprovedPackStack { isHero: true; packs: [{id: 'p', name: 'P'}] }",
       {{"packCard0", {-35.84, 0}, -7},
        {"packCard1", {0, -5}, 0},
        {"packCard2", {35.84, -10}, 7},
        {"packCoins", {-71.68, 53.76}, 0}}},
      {"a tile stack",
       "MainMenuApprovedPackStack { isHero: false }",
       {{"packCard0", {-23.68, 0}, -7}, {"packCoins", {-47.36, 35.52}, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QQuickItem* drawing = make(c.body);
    ASSERT_TRUE(drawing);
    for (const Slot& slot : c.slots) {
      expectPlace(find(drawing, QString::fromLatin1(slot.name)), slot.centre, slot.rotation);
    }
  }
  // The sizes: a fan card 108 / 68 wide and 1.38 times as high.
  QQuickItem* fan = make("MainMenuApprovedCardFan { isHero: true }");
  EXPECT_DOUBLE_EQ(find(fan, "fanCard0")->width(), 108);
  EXPECT_DOUBLE_EQ(find(fan, "fanCard0")->height(), 108 * 1.38);
}

// The board is a hero, but its fan gets three of the five items and isHero false, then shrinks by
// 0.78. Places are shares of 260 by 170: x is 0.42 x 260 = 109.2 and y is 0.12 x 170 = 20.4.
TEST_F(MainMenuDrawingsTest, SquadBoardFansOnlyThreeCardsAtTheTileSize) {
  QQuickItem* board = make(
      "MainMenuApprovedSquadBoard { isHero: true\n"
      "  items: [1, 2, 3, 4, 5].map(i => ({id: 'c' + i, item: {id: 'c' + i, cardId: 'c' + i,"
      " name: 'C', color: 'gold'}}))\n}");
  ASSERT_TRUE(board);
  QQuickItem* fan = find(board, "squadFan");
  ASSERT_TRUE(fan);
  EXPECT_EQ(fan->property("items").toList().size(), 3);
  EXPECT_FALSE(fan->property("isHero").toBool());
  EXPECT_DOUBLE_EQ(fan->scale(), 0.78);
  EXPECT_DOUBLE_EQ(fan->x(), 109.2);
  EXPECT_DOUBLE_EQ(fan->y(), 20.4);
  QQuickItem* pitch = find(board, "miniPitch");
  EXPECT_DOUBLE_EQ(pitch->width(), 0.92 * 260);
  EXPECT_DOUBLE_EQ(pitch->height(), 0.86 * 170);
  EXPECT_DOUBLE_EQ(pitch->rotation(), -7);
}

TEST_F(MainMenuDrawingsTest, PitchMarkersAndCoinsKeepTheirPlaces) {
  QQuickItem* pitch = make("MainMenuApprovedMiniPitch { width: 200; height: 100 }");
  ASSERT_TRUE(pitch);
  expectPlace(find(pitch, "pitchMarker0"), {100, 14}, 0);
  expectPlace(find(pitch, "pitchMarker7"), {100, 80}, 0);
  EXPECT_DOUBLE_EQ(find(pitch, "pitchMarker0")->width(), 14);

  QQuickItem* coins = make("MainMenuApprovedCoinStack {}");
  ASSERT_TRUE(coins);
  // From one coin to the next the centre moves 16 right and 5 up.
  const QPointF places[] = {{-32, 0}, {-16, -5}, {0, -10}, {16, -15}};
  ASSERT_EQ(coins->childItems().size(), 5);  // the four coins and their repeater
  int coin = 0;
  for (QQuickItem* child : coins->childItems()) {
    // The repeater is a child too but has no width; counting it would shift the index into places.
    if (child->width() == 0) continue;
    EXPECT_EQ(centre(child), places[coin]) << coin;
    EXPECT_DOUBLE_EQ(child->width(), 50);
    EXPECT_DOUBLE_EQ(child->height(), 16);
    ++coin;
  }
  // Makes sure that the loop compared four coins and did not skip them as items without width.
  EXPECT_EQ(coin, 4);
}

// The text rounds but is not clamped, while the ring's progress is clamped to 0 to 1: 130 reads
// "130%" over a full ring, and -5 reads "-5%" over an empty one.
TEST_F(MainMenuDrawingsTest, CollectionRingRoundsItsTextAndClampsItsTrim) {
  struct Case {
    double percent;
    const char* text;
    double progress;
  };
  for (const Case& c : {Case{42.5, "43%", 0.425}, Case{130, "130%", 1}, Case{-5, "-5%", 0}}) {
    SCOPED_TRACE(c.text);
    QQuickItem* layer =
        make(QByteArray("MainMenuApprovedVisualLayer { width: 300; height: 200\n"
                        "  visual: 'collection'; isHero: true; collectionPercent: ") +
             QByteArray::number(c.percent) + " }");
    ASSERT_TRUE(layer);
    QQuickItem* ring = find(layer, "collectionRing");
    ASSERT_TRUE(ring);
    // At (-96, 40) from the layer's centre.
    EXPECT_EQ(ring->mapToItem(layer, QPointF(ring->width() / 2, ring->height() / 2)),
              QPointF(150 - 96, 100 + 40));
    // Track and label are found by position, so their order inside the ring matters to this test.
    QQuickItem* track = ring->childItems().at(0);
    QQuickItem* label = ring->childItems().at(1);
    EXPECT_DOUBLE_EQ(track->property("progress").toDouble(), c.progress);
    EXPECT_EQ(label->property("text").toString(), QString::fromLatin1(c.text));
  }
}

TEST_F(MainMenuDrawingsTest, APreviewCardShowsItsPictureOrIsDrawnFromItsData) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // Encoding an image in memory gives bytes that really decode, without a file on disk.
  QImage(4, 6, QImage::Format_ARGB32).save(&buffer, "PNG");
  struct Case {
    const char* what;
    QVariant bytes;
    bool picture;
  };
  const Case cases[] = {
      {"a picture", png, true},
      {"bytes that are no picture", QByteArray("not a picture"), false},
      {"no bytes", QVariant(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QQuickItem* thumb = make(
        "MainMenuPreviewCardThumb { width: 68; height: 94\n"
        "  item: ({id: 'a', cardId: 'a', name: 'A', color: 'gold'})\n}");
    ASSERT_TRUE(thumb);
    // Set as a property after creation, since raw bytes cannot be written into the QML text.
    thumb->setProperty("imageData", c.bytes);
    QQuickItem* picture = find(thumb, "thumbPicture");
    // The bytes decode off the main thread; until then neither is drawn.
    ASSERT_TRUE(waitUntil([picture] {
      // The second condition ends the wait for the two cases in which no picture will ever become
      // visible.
      return picture->isVisible() ||
             picture->property("status").toInt() != DecodedImageItem::Decoding;
    }));
    EXPECT_EQ(picture->isVisible(), c.picture);
    // Picture and drawn card exclude each other, so the thumb is neither blank nor drawn twice.
    EXPECT_EQ(find(thumb, "thumbCard")->isVisible(), !c.picture);
  }
}

}  // namespace
}  // namespace ostrel::testing
