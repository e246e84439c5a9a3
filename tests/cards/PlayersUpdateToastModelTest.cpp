/*
 * Feeds player lists to the toast model and checks which images it asks for, which tiles get a
 * picture and which fall back to initials. The loader is a coroutine that answers at once with a
 * PNG, with bytes that are no image, or with an exception, depending on the key. The lambda around
 * it notes each key, so the tests see the order of the requests and notice repeated ones. Decoding
 * happens on the thread pool, so tiles are read after settle().
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QThreadPool>

#include "cards/PlayersUpdateToastModel.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

QByteArray png() {
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QCoro::Task<QByteArray> answer(QString key) {
  // The exception surfaces in the model where it awaits the task, so one bad key must not stop the
  // other tiles.
  if (key == QLatin1String("missing")) throw std::runtime_error("not on the CDN");
  if (key == QLatin1String("garbage")) co_return QByteArrayLiteral("not an image");
  co_return png();
}

PlayerRecord player(std::string id, std::optional<std::string> cardImage = std::nullopt,
                    std::optional<std::string> name = std::nullopt) {
  PlayerRecord record;
  record.id = std::move(id);
  record.cardImage = std::move(cardImage);
  record.name = std::move(name);
  return record;
}

void settle() {
  // A load, its decode and the delivery of the result follow one another, and each may start the
  // next, so several rounds are run instead of one.
  for (int round = 0; round < 8; ++round) {
    testing::processPostedEvents();
    QThreadPool::globalInstance()->waitForDone();
  }
  testing::processPostedEvents();
}

TEST(PlayersUpdateToastModelTest, LoadsTheFirstThreeImagesAndKeepsInitialsForTheRest) {
  QStringList asked;
  PlayersUpdateToastModel model(
      [&asked](QString key) {
        asked << key;
        return answer(std::move(key));
      },
      std::nullopt);
  model.setPlayers({player("id1", " 1_toty\n", "Kelvan Marovi"), player("id20801"),
                    player("3", "missing", "Sol Kell"), player("4", "4")});
  settle();
  // The first key is the trimmed card image, the second the id without its prefix. The fourth
  // player has a key but is beyond the three tiles, so it is not asked for.
  EXPECT_EQ(asked, (QStringList{"1_toty", "20801", "missing"}));
  // The load key joins the untouched ids of all four players, including the one without a tile.
  EXPECT_EQ(model.loadKey(), QStringLiteral("id1|id20801|3|4"));
  const QVariantList tiles = model.tiles();
  ASSERT_EQ(tiles.size(), 3);
  EXPECT_TRUE(tiles[0].toMap().value("hasImage").toBool());
  EXPECT_FALSE(tiles[2].toMap().value("hasImage").toBool());
  EXPECT_EQ(tiles[2].toMap().value("initials"), QStringLiteral("SK"));
  EXPECT_EQ(model.countText(), QStringLiteral("3 NEW"));

  // Another set of players loads only what it lacks.
  asked.clear();
  model.setPlayers({player("id20801"), player("5", "garbage")});
  settle();
  // The image for "20801" is still held from the first list, so "garbage" is the one key
  // requested.
  EXPECT_EQ(asked, (QStringList{"garbage"}));
  EXPECT_EQ(model.countText(), QStringLiteral("2 NEW"));
  // Bytes that are not an image leave the initials.
  EXPECT_FALSE(model.tiles()[1].toMap().value("hasImage").toBool());
  EXPECT_TRUE(model.tiles()[0].toMap().value("hasImage").toBool());
}

TEST(PlayersUpdateToastModelTest, APlayerWithoutAnyKeyIsSkipped) {
  QStringList asked;
  PlayersUpdateToastModel model(
      [&asked](QString key) {
        asked << key;
        return answer(std::move(key));
      },
      std::nullopt);
  model.setPlayers({player(" "), player("id")});
  settle();
  // A blank id gives no key and no request, while a bare "id" leaves an empty key, which is still
  // requested.
  EXPECT_EQ(asked, (QStringList{""}));
  EXPECT_EQ(model.tiles()[0].toMap().value("initials"), QStringLiteral("?"));
}

}  // namespace
}  // namespace ostrel
