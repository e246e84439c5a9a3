#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "platform/Settings.h"

namespace ostrel {
namespace {

TEST(BundleIconsTest, CoinAndBoltSymbolsBecomeTheAppsArt) {
  const std::vector<std::pair<const char*, RewardIconKind>> cases = {
      {"bitcoinsign.circle.fill", RewardIconKind::Coin},
      {"c.circle.fill", RewardIconKind::Coin},
      {"dollarsign.circle.fill", RewardIconKind::Coin},
      {"bolt.fill", RewardIconKind::Xp},
      {"bolt.circle.fill", RewardIconKind::Xp},
      {"Bolt.fill", RewardIconKind::Symbol},
      {"gift.fill", RewardIconKind::Symbol},
      {"", RewardIconKind::Symbol},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(rewardIconKind(name), kind) << name;
}

class ArenaBaseImageTest : public ::testing::Test {
protected:
  void addPicture(const QString& relativePath, QColor colour) {
    const QString path = dir_.path() + QStringLiteral("/bundle/") + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path));
  }
  QColor colourOf(const std::optional<QImage>& image) {
    return image ? image->pixelColor(0, 0) : QColor();
  }

  QTemporaryDir dir_;
  Settings settings_{dir_.path() + QStringLiteral("/settings.ini")};
  AppBundle bundle_{dir_.path() + QStringLiteral("/bundle")};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache cache_{bundle_, settings_, placeholders_};
};

TEST_F(ArenaBaseImageTest, TriesTheFolderAndExtensionsThenAPngAtTheTop) {
  EXPECT_FALSE(loadArenaBaseImage(cache_, std::nullopt, QStringLiteral("arena"), {"jpg"}));
  EXPECT_FALSE(
      loadArenaBaseImage(cache_, QStringLiteral("lobby"), QStringLiteral("arena"), {"jpg", "png"}));

  addPicture(QStringLiteral("lobby.png"), Qt::red);
  EXPECT_EQ(colourOf(loadArenaBaseImage(cache_, QStringLiteral("lobby"), QStringLiteral("arena"),
                                        {"jpg"})),
            QColor(Qt::red));

  addPicture(QStringLiteral("arena/games.jpg"), Qt::blue);
  addPicture(QStringLiteral("arena/games.png"), Qt::green);
  // The first extension wins (a JPEG, so nearly the colour written).
  const QColor first = colourOf(
      loadArenaBaseImage(cache_, QStringLiteral("games"), QStringLiteral("arena"), {"jpg", "png"}));
  EXPECT_GT(first.blue(), 240);
  EXPECT_LT(first.green(), 20);
}

}  // namespace
}  // namespace ostrel
