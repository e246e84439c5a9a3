#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "SamplePlayers.h"
#include "cards/CardFaceRules.h"
#include "cards/CardImageLoader.h"
#include "cards/ImageCache.h"
#include "cards/PlayerFaceItem.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "platform/Console.h"
#include "platform/Settings.h"
#include "players/PlayersFullPayload.h"
#include "support/AwaitTask.h"
#include "testing/TestCertificateAuthority.h"
#include "testing/standalone/CardArtCdn.h"

namespace ostrel {
namespace {

using testing::CardArtCdn;
using testing::TestCertificateAuthority;

// Cards in the forms that change the names the loader asks for: a card image name with a base
// id, an "id" prefix, an id long enough to be tried by its first 8 characters, colour keys that
// the rarity key rewrites, no colour, and a rating that cannot be drawn.
const QByteArray kPlayers = R"({"config_version": 1, "players": [
  {"id": "20000002", "cardImage": "p20000002", "baseId": "2", "color": "gold", "rating": 61},
  {"id": "id77", "color": " Icons ", "rating": 88},
  {"id": "123456789012", "color": "Rare Gold", "rating": 90},
  {"id": "5", "color": "", "rating": -3}
]})";

bool isPicture(const std::optional<QByteArray>& bytes) {
  return bytes && !QImage::fromData(*bytes, "PNG").isNull();
}

class CardArtCdnTest : public ::testing::Test {
protected:
  TestCertificateAuthority ca_;
  TestCertificateAuthority::Identity identity_ =
      ca_.issue({QStringLiteral("localhost")}, {QStringLiteral("127.0.0.1")});
};

TEST_F(CardArtCdnTest, ServesEachCardUnderTheNamesTheLoaderTries) {
  const CardArtCdn cdn(identity_, kPlayers);
  struct Case {
    const char* path;
    bool served;
  };
  const Case cases[] = {
      {"/playerfaces/p20000002.png", true},  // the card image name
      {"/playerfaces/2.png", true},          // its base id
      {"/playerfaces/20000002.png", true},   // its id
      {"/players/p20000002.png", true},
      {"/players/p20000002_small.png", true},
      {"/players/20000002.png", true},  // the id, as the players-update toast asks
      {"/playerfaces/77.png", true},    // "id" dropped
      {"/players/77_small.png", true},
      {"/playerfaces/123456789012.png", true},
      {"/playerfaces/12345678.png", true},  // its first 8
      {"/players/12345678.png", true},
      {"/playerfaces/5.png", true},  // a rating that is not drawn
      {"/rarityimages/gold.png", true},
      {"/rarityimages/icon.png", true},       // " Icons "
      {"/rarityimages/rare_gold.png", true},  // "Rare Gold"
      {"/rarityimages/.png", false},          // no colour: no background
      {"/playerfaces/p20000002.jpg", false},  // png only
      {"/playerfaces/99.png", false},         // no such card
      {"/players/../players/77.png", false},
      {"/faces/77.png", false},
      {"/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<QByteArray> picture = cdn.picture(QString::fromLatin1(c.path));
    EXPECT_EQ(isPicture(picture), c.served);
    if (c.served) {
      EXPECT_EQ(picture, cdn.picture(QString::fromLatin1(c.path))) << "drawn alike";
    }
  }
  // Recognisably different: each card, and each colour, in its own picture.
  const QSet<QByteArray> faces{
      *cdn.picture("/playerfaces/p20000002.png"), *cdn.picture("/playerfaces/77.png"),
      *cdn.picture("/playerfaces/123456789012.png"), *cdn.picture("/playerfaces/5.png")};
  EXPECT_EQ(faces.size(), 4);
  EXPECT_NE(cdn.picture("/rarityimages/gold.png"), cdn.picture("/rarityimages/icon.png"));
}

TEST_F(CardArtCdnTest, AListThatDoesNotDecodeServesNoArt) {
  for (const QByteArray& document : {QByteArray("not json"), QByteArray(R"({"players": 3})")}) {
    SCOPED_TRACE(document.toStdString());
    ConsoleCapture console;
    const CardArtCdn cdn(identity_, document);
    EXPECT_EQ(cdn.paintedPathCount(), 0);
    EXPECT_FALSE(cdn.picture("/playerfaces/9.png"));
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(
        console.lines().first().startsWith("[CardArtCdn] Warning: the player list does "
                                           "not decode"))
        << console.lines().first().toStdString();
  }
}

// The app's own loader, over HTTPS with the servers' CA, finds every picture it asks for of every
// card in the sample list (120 cards hold every form of record the sample writes).
TEST_F(CardArtCdnTest, TheLoaderFindsTheArtOfEverySampleCard) {
  const QByteArray document =
      QByteArray::fromStdString(sample::makeSamplePlayersDocument({.count = 120}));
  const CardArtCdn cdn(identity_, document);
  QTemporaryDir dir;
  const QString caPath = dir.filePath("ca.pem");
  ASSERT_TRUE(ca_.writeCertificate(caPath));
  Settings settings(dir.filePath("settings.ini"));
  ImageCache cache(dir.filePath("images"));
  AppBundle bundle(dir.filePath("bundle"));
  ReviewPlaceholderAssets placeholders(bundle, settings);
  CardImageLoader loader({.cdnBaseUrl = cdn.baseUrl(),
                          .trustRootsFile = caPath,
                          .settings = &settings,
                          .cache = &cache,
                          .placeholders = &placeholders});

  const PlayerList players = decodePlayersFullPayload(QByteArrayView(document)).players;
  ASSERT_EQ(players.size(), 120u);
  // All asked for at once, as a screen of cards does; the loader runs 6 at a time.
  std::vector<std::pair<QString, std::unique_ptr<testing::TaskWatcher<QByteArray>>>> loads;
  const auto load = [&loads](QString what, QCoro::Task<QByteArray> task) {
    loads.emplace_back(std::move(what),
                       std::make_unique<testing::TaskWatcher<QByteArray>>(std::move(task)));
  };
  QSet<QString> rarities;
  for (const PlayerRecord& record : players) {
    const PlayerFaceItem item = PlayerFaceItem::initFromRecord(record);
    load("face of " + item.id, loader.loadPlayerFace(item.cardId, alternativeFaceNames(item)));
    load("card of " + item.id, loader.loadCardImage(item.cardId));
    load("small card of " + item.id, loader.loadSmallCardImage(item.cardId));
    const QString rarity = rarityImageKey(item.color);
    if (rarity.isEmpty() || rarities.contains(rarity)) continue;
    rarities.insert(rarity);
    load("rarity " + rarity, loader.loadRarityImage(rarity));
  }
  for (auto& [what, watcher] : loads) {
    SCOPED_TRACE(what.toStdString());
    EXPECT_TRUE(isPicture(watcher->wait().value));
  }
  EXPECT_GT(rarities.size(), 10);
}

}  // namespace
}  // namespace ostrel
