/*
 * Checks that the folder of built resources holds the pictures the app asks for, using the same
 * lookup classes as the app rather than looking at file names. The fixed names are listed by hand,
 * while the badge names are derived from the ids in a generated player list, so a change to that
 * generator can require new badges. A last test draws some pictures twice and compares them. The
 * resources have to be built before these tests run.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <set>

#include "BundleArt.h"
#include "CardTestSupport.h"
#include "SamplePlayers.h"
#include "cards/BundleImageCache.h"
#include "cards/CardsKeys.h"
#include "cards/ReviewPlaceholderAssets.h"

namespace ostrel {
namespace {

// The pictures drawn at build time into the folder that stands for the app bundle.
class BundleResourcesTest : public ::testing::Test {
protected:
  // Holds only the settings file, so the lookups run on fresh settings; the pictures come from the
  // build folder below.
  QTemporaryDir dir_;
  Settings settings_{dir_.path() + QStringLiteral("/settings.ini")};
  // The macro has to expand to a string literal, because QStringLiteral accepts nothing else.
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache images_{bundle_, settings_, placeholders_};
};

TEST_F(BundleResourcesTest, EveryPlaceholderAndIconIsShipped) {
  QStringList names = {"review_player_outline_female", "review_player_outline_male",
                       "review_card_placeholder_female", "review_card_placeholder_male"};
  // Three kinds times six numbers give 18 names, from "review_rarity_01" to "review_league_06".
  // The zero is part of the text, so a number of two digits would need another pattern.
  for (int n = 1; n <= 6; ++n) {
    for (const char* kind : {"rarity", "club", "league"}) {
      names.append(QStringLiteral("review_%1_0%2").arg(QLatin1String(kind)).arg(n));
    }
  }
  for (const QString& name : names) {
    EXPECT_TRUE(placeholders_.image(name)) << name.toStdString();
  }
  for (const char* icon : {"coinimage", "xpimage"}) {
    EXPECT_TRUE(images_.image(QString::fromLatin1(icon), QStringLiteral("png"),
                              QStringLiteral("appImages")))
        << icon;
  }
  // The daily reward sheet's backdrops in their screens' shapes, and its reward picture.
  const std::pair<const char*, QSize> dailyRewardPictures[] = {
      {"dailyRewardsBackdropPhone", {780, 1688}},
      {"dailyRewardsBackdropPad", {1024, 1366}},
      {"dailyRewardsObjects", {1200, 660}}};
  for (const auto& [name, size] : dailyRewardPictures) {
    const auto picture = images_.image(QString::fromLatin1(name), QStringLiteral("png"),
                                       QStringLiteral("appImages"));
    // Fatal, because the next line dereferences the picture.
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->size(), size) << name;
  }
  // Looked up as the toast asks for it: top level, no folder, in the toast's shape.
  const auto backdrop =
      images_.image(QStringLiteral("NewPlayersToastBackdrop"), QStringLiteral("png"));
  ASSERT_TRUE(backdrop);
  EXPECT_EQ(backdrop->size(), QSize(828, 475));
  // The swaps screens: the backdrop at the top level, the rest in "appImages".
  EXPECT_TRUE(images_.image(QStringLiteral("SwapsDarkBackground"), QStringLiteral("png")));
  for (const char* name :
       {"swapsPanelBackdrop", "swapsHeroStage", "swapsPackGold", "swapsRewardPopup"}) {
    EXPECT_TRUE(images_.image(QString::fromLatin1(name), QStringLiteral("png"),
                              QStringLiteral("appImages")))
        << name;
  }
}

// Reads an id the way the sample writes it: a number, or a number in a text.
std::optional<int> idOf(const QJsonValue& value) {
  // Accepts whole numbers only: 52 gives 52, while 52.5 fails the comparison and falls through to
  // the text branch.
  if (value.isDouble() && value.toDouble() == static_cast<int>(value.toDouble())) {
    return static_cast<int>(value.toDouble());
  }
  // toString gives an empty string for a value that is not text, and toInt rejects that. A missing
  // key, a null and a fraction therefore all end as no id.
  bool ok = false;
  const int number = value.toString().toInt(&ok);
  return ok ? std::optional<int>(number) : std::nullopt;
}

TEST_F(BundleResourcesTest, EveryBadgeOfTheSamplePlayerListIsShipped) {
  sample::SamplePlayersOptions options;
  // Enough players to bring in a wide spread of ids; the size check after the loop depends on it.
  options.count = 3000;
  const QJsonDocument document = QJsonDocument::fromJson(
      QByteArray::fromStdString(sample::makeSamplePlayersDocument(options)));
  // The set drops repeats, so a badge is looked up once however many players share it. The prefix
  // is part of the entry, which keeps club 5 and league 5 apart.
  std::set<std::pair<QString, int>> badges;
  const struct {
    QString folder;
    QString prefix;
    // Both spellings of a key are read, and a player without one of them adds nothing for it.
    QStringList keys;
  } kinds[] = {
      {kClubBadgesFolder, "c_", {"clubId", "club_id"}},
      {kLeagueBadgesFolder, "l_", {"leagueId", "league_id"}},
      {kNationBadgesFolder, "n_", {"nationId", "nation_id"}},
  };
  for (const QJsonValue& player : document.object().value(QStringLiteral("players")).toArray()) {
    for (const auto& kind : kinds) {
      for (const QString& key : kind.keys) {
        if (const auto id = idOf(player.toObject().value(key))) badges.emplace(kind.prefix, *id);
      }
    }
  }
  // Keeps the test from passing on an empty or tiny list, for example when the document fails to
  // parse or a key is renamed.
  ASSERT_GT(badges.size(), 500u);
  for (const auto& [prefix, id] : badges) {
    // Turns the prefix back into its folder. Anything that is neither "c_" nor "l_" counts as a
    // nation, so a fourth kind would need its own branch here.
    const QString folder = prefix == QLatin1String("c_")   ? kClubBadgesFolder
                           : prefix == QLatin1String("l_") ? kLeagueBadgesFolder
                                                           : kNationBadgesFolder;
    EXPECT_TRUE(images_.image(prefix + QString::number(id), QStringLiteral("png"), folder))
        << folder.toStdString() << " " << id;
  }
}

TEST_F(BundleResourcesTest, TheArtIsTheSameOnEveryRun) {
  const auto pictures = art::bundlePictures();
  ASSERT_FALSE(pictures.empty());
  // Samples indices 0, 97, 194 and so on to keep the run short. Each sample is drawn twice in this
  // process, so state carried over from one draw to the next would show as a difference.
  for (std::size_t i = 0; i < pictures.size(); i += 97) {
    EXPECT_EQ(pictures[i].draw(), pictures[i].draw()) << pictures[i].path.toStdString();
  }
}

}  // namespace
}  // namespace ostrel
