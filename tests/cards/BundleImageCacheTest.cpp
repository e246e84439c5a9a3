/*
 * Checks where bundle pictures are looked up, which of them stay in memory and when review
 * placeholders replace club and league badges. Tests write small PNGs into a temporary bundle, and
 * the width of the picture that comes back tells which file was served. Removing a file after it
 * was loaded separates a kept picture from one read again. Placeholder mode is switched through
 * settings shared with the cache, which follows the change on its next answer.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "CardTestSupport.h"
#include "cards/BundleImageCache.h"
#include "cards/CardsKeys.h"

namespace ostrel {
namespace {

// A PNG whose width tells the pictures apart.
QByteArray png(int width) {
  QImage image(width, 4, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

class BundleImageCacheTest : public ::testing::Test {
protected:
  QTemporaryDir dir_;
  // Members are built in this order, each from ones above it, so the order matters. The bundle is
  // a subfolder so that a test can also place a file beside it, outside the bundle.
  QString root_ = dir_.path() + QStringLiteral("/bundle");
  Settings settings_{dir_.path() + QStringLiteral("/settings.ini")};
  AppBundle bundle_{root_};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache cache_{bundle_, settings_, placeholders_};

  void put(const QString& relativePath, int width) {
    testing::writeFile(root_ + QLatin1Char('/') + relativePath, png(width));
  }
  // Removing a file that is not there fails the test, so a picture served afterwards is known to
  // come from memory.
  void drop(const QString& relativePath) {
    ASSERT_TRUE(QFile::remove(root_ + QLatin1Char('/') + relativePath));
  }
  // Gives 0 for no image, which cannot be confused with a real picture because the tests write
  // widths of 1 and more.
  int widthOf(const QString& name, const QString& extension,
              const std::optional<QString>& folder = std::nullopt) {
    const auto image = cache_.image(name, extension, folder);
    return image ? image->width() : 0;
  }
};

TEST_F(BundleImageCacheTest, LooksInTheFolderThenTheTopLevelThenResources) {
  // Only c_1 exists twice, and 11 instead of 12 shows that the folder beats the top level. The
  // others sit in one place each and show which places are searched; under Resources the folder is
  // kept.
  put(QStringLiteral("clubs/c_1.png"), 11);
  put(QStringLiteral("c_1.png"), 12);
  put(QStringLiteral("c_2.png"), 22);
  put(QStringLiteral("Resources/clubs/c_3.png"), 33);
  put(QStringLiteral("Resources/top.png"), 44);
  EXPECT_EQ(widthOf(QStringLiteral("c_1"), QStringLiteral("png"), kClubBadgesFolder), 11);
  EXPECT_EQ(widthOf(QStringLiteral("c_2"), QStringLiteral("png"), kClubBadgesFolder), 22);
  EXPECT_EQ(widthOf(QStringLiteral("c_3"), QStringLiteral("png"), kClubBadgesFolder), 33);
  EXPECT_EQ(widthOf(QStringLiteral("top"), QStringLiteral("png")), 44);
  EXPECT_EQ(widthOf(QStringLiteral("c_4"), QStringLiteral("png"), kClubBadgesFolder), 0);
}

TEST_F(BundleImageCacheTest, DecodedImagesAreKeptAndMissesAreNot) {
  EXPECT_EQ(widthOf(QStringLiteral("logo"), QStringLiteral("png")), 0);
  put(QStringLiteral("logo.png"), 7);
  EXPECT_EQ(widthOf(QStringLiteral("logo"), QStringLiteral("png")), 7) << "misses are not kept";
  drop(QStringLiteral("logo.png"));
  // With the file gone, 7 can only come from the entry that was stored without a folder.
  EXPECT_EQ(widthOf(QStringLiteral("logo"), QStringLiteral("png"), QString()), 7)
      << "no folder and the empty folder share one key";
}

TEST_F(BundleImageCacheTest, AFileThatDoesNotDecodeIsNoImage) {
  testing::writeFile(root_ + QStringLiteral("/appImages/broken.png"), "not a picture");
  // The file is found but cannot be decoded, and the caller gets the same empty answer as for a
  // missing one.
  EXPECT_FALSE(
      cache_.image(QStringLiteral("broken"), QStringLiteral("png"), QStringLiteral("appImages")));
}

TEST_F(BundleImageCacheTest, NamesNeverLeaveTheBundle) {
  testing::writeFile(dir_.path() + QStringLiteral("/secret.png"), png(5));
  // Besides being the picture for the last check, this makes clubs a real directory, so that a
  // path such as clubs/../../secret.png would resolve to the file beside the bundle if it were
  // followed.
  put(QStringLiteral("clubs/ok.png"), 6);
  EXPECT_EQ(widthOf(QStringLiteral("../secret"), QStringLiteral("png")), 0);
  EXPECT_EQ(widthOf(QStringLiteral("secret"), QStringLiteral("png"), QStringLiteral("..")), 0);
  EXPECT_EQ(widthOf(QStringLiteral("../../secret"), QStringLiteral("png"), kClubBadgesFolder), 0);
  EXPECT_EQ(widthOf(QStringLiteral("secret"), QStringLiteral("png"), QStringLiteral("clubs/../..")),
            0);
  EXPECT_EQ(widthOf(dir_.path() + QStringLiteral("/secret"), QStringLiteral("png")), 0);
  // Slashes around the folder are tolerated: "/clubs/" means the bundle's clubs folder, not an
  // absolute path.
  EXPECT_EQ(widthOf(QStringLiteral("ok"), QStringLiteral("png"), QStringLiteral("/clubs/")), 6);
}

TEST_F(BundleImageCacheTest, ReviewModeRedirectsClubAndLeagueBadges) {
  put(QStringLiteral("clubs/c_243.png"), 10);
  put(QStringLiteral("clubs/c_243.PNG"), 11);
  put(QStringLiteral("clubs/c_243.jpg"), 12);
  put(QStringLiteral("leagues/l_13.png"), 13);
  put(QStringLiteral("nations/n_14.png"), 14);
  // clubs:243 hashes to the fourth club placeholder.
  put(QStringLiteral("appImages/review_club_04.png"), 40);
  // All six league placeholders have the same width, so the check holds whichever one l_13
  // selects, whereas the club check needs exactly the fourth.
  for (int n = 1; n <= 6; ++n) put(QStringLiteral("appImages/review_league_0%1.png").arg(n), 50);

  settings_.setValue(kReviewPlaceholderModeKey, true);
  // The redirect takes the png extension in either letter case; a jpg badge and the nations folder
  // are served as they are.
  EXPECT_EQ(widthOf(QStringLiteral("c_243"), QStringLiteral("png"), kClubBadgesFolder), 40);
  EXPECT_EQ(widthOf(QStringLiteral("c_243"), QStringLiteral("PNG"), kClubBadgesFolder), 40);
  EXPECT_EQ(widthOf(QStringLiteral("c_243"), QStringLiteral("jpg"), kClubBadgesFolder), 12);
  EXPECT_EQ(widthOf(QStringLiteral("l_13"), QStringLiteral("png"), kLeagueBadgesFolder), 50);
  EXPECT_EQ(widthOf(QStringLiteral("n_14"), QStringLiteral("png"), kNationBadgesFolder), 14);

  settings_.setValue(kReviewPlaceholderModeKey, false);
  EXPECT_EQ(widthOf(QStringLiteral("c_243"), QStringLiteral("png"), kClubBadgesFolder), 10)
      << "placeholders were never cached";
  EXPECT_EQ(widthOf(QStringLiteral("c_243"), QStringLiteral("PNG"), kClubBadgesFolder), 11);
}

TEST_F(BundleImageCacheTest, AMissingPlaceholderServesTheRealBadge) {
  // No placeholder picture is written, so the redirect finds nothing and has to fall back to the
  // badge's own 10.
  put(QStringLiteral("clubs/c_243.png"), 10);
  settings_.setValue(kReviewPlaceholderModeKey, true);
  EXPECT_EQ(widthOf(QStringLiteral("c_243"), QStringLiteral("png"), kClubBadgesFolder), 10);
}

TEST_F(BundleImageCacheTest, WarmingDecodesTheBadgesOfTheList) {
  put(QStringLiteral("clubs/c_5.png"), 5);
  put(QStringLiteral("leagues/l_6.png"), 6);
  put(QStringLiteral("nations/n_7.png"), 7);
  PlayerRecord withIds;
  withIds.id = "1";
  withIds.clubId = 5;
  withIds.leagueId = 6;
  withIds.nationId = 7;
  PlayerRecord withoutIds;
  withoutIds.id = "2";

  // A record without ids and a repeated record are part of the list, and warming has to get past
  // both.
  cache_.warmBadgeImages({withoutIds, withIds, withIds});
  drop(QStringLiteral("clubs/c_5.png"));
  drop(QStringLiteral("leagues/l_6.png"));
  drop(QStringLiteral("nations/n_7.png"));
  EXPECT_EQ(widthOf(QStringLiteral("c_5"), QStringLiteral("png"), kClubBadgesFolder), 5);
  EXPECT_EQ(widthOf(QStringLiteral("l_6"), QStringLiteral("png"), kLeagueBadgesFolder), 6);
  EXPECT_EQ(widthOf(QStringLiteral("n_7"), QStringLiteral("png"), kNationBadgesFolder), 7);
}

TEST_F(BundleImageCacheTest, HoldsAtMostFourHundredImagesAndAsManyBadges) {
  // The first folder is an ordinary one and the second holds badges; each is filled on its own to
  // show that both kinds have the same limit.
  for (const QString& folder : {QStringLiteral("n"), kClubBadgesFolder}) {
    SCOPED_TRACE(folder.toStdString());
    // Runs up to the limit inclusive, so with a limit of 400 it loads 401 pictures and the oldest,
    // 0, has to make room for the last, 400.
    for (int i = 0; i <= BundleImageCache::kCountLimit; ++i) {
      put(folder + QStringLiteral("/%1.png").arg(i), 1 + i % 3);
      ASSERT_TRUE(cache_.image(QString::number(i), QStringLiteral("png"), folder));
    }
    // Without the files an evicted picture cannot be read again, so only what is still in memory
    // answers.
    ASSERT_TRUE(QDir(root_ + QLatin1Char('/') + folder).removeRecursively());
    EXPECT_FALSE(cache_.image(QStringLiteral("0"), QStringLiteral("png"), folder));
    EXPECT_TRUE(cache_.image(QStringLiteral("400"), QStringLiteral("png"), folder));
  }
}

TEST_F(BundleImageCacheTest, WarmingTheBadgesKeepsTheScreensPictures) {
  put(QStringLiteral("appImages/backdrop.png"), 9);
  ASSERT_TRUE(
      cache_.image(QStringLiteral("backdrop"), QStringLiteral("png"), QStringLiteral("appImages")));
  std::vector<PlayerRecord> records;
  // Makes 401 clubs and 401 nations, 802 badges in all. That is more than enough to push the
  // backdrop out if badges and other pictures shared one limit.
  for (int i = 0; i <= BundleImageCache::kCountLimit; ++i) {
    put(QStringLiteral("clubs/c_%1.png").arg(i), 1);
    put(QStringLiteral("nations/n_%1.png").arg(i), 1);
    PlayerRecord record;
    record.id = std::to_string(i);
    record.clubId = i;
    record.nationId = i;
    records.push_back(record);
  }
  cache_.warmBadgeImages(records);
  drop(QStringLiteral("appImages/backdrop.png"));
  EXPECT_EQ(widthOf(QStringLiteral("backdrop"), QStringLiteral("png"), QStringLiteral("appImages")),
            9);
}

TEST_F(BundleImageCacheTest, TheMemoryAnswerNeverDecodes) {
  put(QStringLiteral("appImages/a.png"), 3);
  put(QStringLiteral("clubs/c_243.png"), 10);
  put(QStringLiteral("appImages/review_club_04.png"), 40);
  // The file exists but was never loaded, so the memory lookup answers with nothing and the decode
  // count stays at 0.
  EXPECT_FALSE(
      cache_.cachedImage(QStringLiteral("a"), QStringLiteral("png"), QStringLiteral("appImages")));
  EXPECT_EQ(cache_.decodeCount(), 0);
  ASSERT_TRUE(
      cache_.image(QStringLiteral("a"), QStringLiteral("png"), QStringLiteral("appImages")));
  ASSERT_TRUE(cache_.image(QStringLiteral("c_243"), QStringLiteral("png"), kClubBadgesFolder));
  EXPECT_EQ(
      cache_.cachedImage(QStringLiteral("a"), QStringLiteral("png"), QStringLiteral("appImages"))
          ->width(),
      3);
  // The real badge is in memory but its placeholder is not. The lookup therefore has to come back
  // empty, without decoding the placeholder, and the count stays at the 2 earlier loads.
  settings_.setValue(kReviewPlaceholderModeKey, true);
  EXPECT_FALSE(
      cache_.cachedImage(QStringLiteral("c_243"), QStringLiteral("png"), kClubBadgesFolder))
      << "the real badge is not the answer while placeholders are on";
  EXPECT_EQ(cache_.decodeCount(), 2);
}

}  // namespace
}  // namespace ostrel
