/*
 * Checks the placeholder pictures and names: how a name is hashed to pick one, how rarity keys and
 * badge files map to picture names, where the files are looked up, and what a reference id is
 * called in either mode. The picks are static functions of their input, so fixed examples pin
 * them. Lookups go through a bundle folder and a settings file in a temporary directory. The mode
 * is a setting, which a test can switch between two calls on the same object.
 */
#include <gtest/gtest.h>

#include "CardTestSupport.h"
#include "cards/CardsKeys.h"
#include "cards/ReferenceNameTables.h"
#include "cards/ReviewPlaceholderAssets.h"

namespace ostrel {
namespace {

// The members are built in the order they are written, and each needs those before it: the bundle
// path comes from the temporary folder, and the assets are given the bundle and the settings.
// Moving one up would use another before it exists.
class ReviewPlaceholderAssetsTest : public ::testing::Test {
protected:
  QTemporaryDir dir_;
  QString root_ = dir_.path() + QStringLiteral("/bundle");
  Settings settings_{dir_.path() + QStringLiteral("/settings.ini")};
  AppBundle bundle_{root_};
  ReviewPlaceholderAssets assets_{bundle_, settings_};
};

TEST_F(ReviewPlaceholderAssetsTest, StableNameHashStartsFromItsOwnValue) {
  // An empty name mixes in no bytes, so the result is the starting value itself. Changing that
  // value would change the picture picked for a name.
  EXPECT_EQ(stableNameHash(QString()), 1469598103934665603ULL);
  EXPECT_EQ(stableNameHash(QStringLiteral("abc")), 16242233503745875709ULL);
  // The same number as above, written in hexadecimal.
  EXPECT_EQ(stableNameHash(QStringLiteral("abc")), 0xE16801510DB89EFDULL);
  // The accented letter takes two bytes in UTF-8, so three bytes are hashed for two letters.
  EXPECT_EQ(stableNameHash(QStringLiteral("Zé")), 10470656175731855475ULL) << "UTF-8 bytes";
}

TEST_F(ReviewPlaceholderAssetsTest, PictureNamesOfTheWorkedExamples) {
  EXPECT_EQ(ReviewPlaceholderAssets::faceImageName(QStringLiteral("abc")),
            QStringLiteral("review_player_outline_male"));
  EXPECT_EQ(ReviewPlaceholderAssets::cardImageName(QStringLiteral("abc")),
            QStringLiteral("review_card_placeholder_female"));
  EXPECT_EQ(ReviewPlaceholderAssets::placeholderRarityName(QStringLiteral("abc")),
            QStringLiteral("Auric"));
  // Different hashes can still lead to the same picture, so the example matters: with a tab in
  // front, this name lands on another picture than without it.
  EXPECT_NE(ReviewPlaceholderAssets::faceImageName(QStringLiteral("\tabc")),
            ReviewPlaceholderAssets::faceImageName(QStringLiteral("abc")))
      << "the name is hashed exactly as given";
}

TEST_F(ReviewPlaceholderAssetsTest, RarityPictureGroups) {
  struct Case {
    QString key;
    QString name;
  };
  // Keys are compared without regard to case, outer spaces, or a space in place of an underscore.
  // Gold is decided before the other part of a key: "totw_gold" belongs to group 01, although
  // "totw" alone is in 03. A key that matches no group, such as "abc", also gets 03.
  const std::vector<Case> cases = {
      {"rare_gold", "review_rarity_01"},
      {" Rare Gold ", "review_rarity_01"},
      {"totw_gold", "review_rarity_01"},
      {"toty_icon", "review_rarity_02"},
      {"PLATINUM", "review_rarity_02"},
      {"totw", "review_rarity_03"},
      {"squad_foundations", "review_rarity_04"},
      {"uwcl_hero", "review_rarity_05"},
      {"flashback", "review_rarity_06"},
      {"winter_wildcard", "review_rarity_03"},
      {"abc", "review_rarity_03"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReviewPlaceholderAssets::rarityImageName(c.key), c.name) << c.key.toStdString();
  }
}

TEST_F(ReviewPlaceholderAssetsTest, BadgePlaceholdersOnlyForClubsAndLeagues) {
  struct Case {
    QString file;
    std::optional<QString> folder;
    std::optional<QString> name;
  };
  // The file name loses its extension and its lower-case prefix before the pick, so "c_243.png"
  // and "243" agree. "C_243.png" picks another picture because case counts there. The folder is
  // compared more loosely, and "Clubs " is accepted. Without a folder there is no placeholder,
  // even if the prefix hints at a club.
  const std::vector<Case> cases = {
      {"c_243.png", QStringLiteral("clubs"), QStringLiteral("review_club_04")},
      {"243", QStringLiteral("Clubs "), QStringLiteral("review_club_04")},
      {"C_243.png", QStringLiteral("clubs"), QStringLiteral("review_club_06")},
      {"l_13", QStringLiteral("leagues"), QStringLiteral("review_league_04")},
      {"n_14", QStringLiteral("nations"), std::nullopt},
      {"c_243", std::nullopt, std::nullopt},
      {"c_243", QStringLiteral("appImages"), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReviewPlaceholderAssets::badgeImageName(c.file, c.folder), c.name)
        << c.file.toStdString();
  }
}

TEST_F(ReviewPlaceholderAssetsTest, PlaceholderFilesAreFoundInAppImagesThenAtTheTop) {
  // The same name exists in both places with different content, so the bytes show which place is
  // searched first.
  testing::writeFile(root_ + QStringLiteral("/appImages/review_rarity_01.png"), "in folder");
  testing::writeFile(root_ + QStringLiteral("/review_rarity_01.png"), "at top");
  testing::writeFile(root_ + QStringLiteral("/review_rarity_02.png"), "only at top");
  EXPECT_EQ(assets_.imageData(QStringLiteral("review_rarity_01")), QByteArray("in folder"));
  EXPECT_EQ(assets_.imageData(QStringLiteral("review_rarity_02")), QByteArray("only at top"));
  EXPECT_FALSE(assets_.imageData(QStringLiteral("review_rarity_03")));
  // Seen from the bundle's top folder this path leads to a file that does exist, so the empty
  // result shows that a name with path parts is refused.
  EXPECT_FALSE(assets_.imageData(QStringLiteral("../bundle/review_rarity_02")));
  // The file is found, as the check on its bytes shows, but it holds plain text, so no picture
  // comes of it.
  EXPECT_FALSE(assets_.image(QStringLiteral("review_rarity_01"))) << "not a decodable picture";
}

TEST_F(ReviewPlaceholderAssetsTest, ReferenceNamesInBothModes) {
  struct Case {
    QString kind;
    std::optional<std::int64_t> id;
    QString off;
    std::optional<QString> on;  // absent: the same as off
  };
  // An id of zero, a negative one or none gives "?" in both modes. An unknown kind gives the bare
  // number, and the kind is case-sensitive, so "NationId" is unknown. An unlisted club shows its
  // number normally and still gets an invented name in placeholder mode.
  const std::vector<Case> cases = {
      {"nationId", 14, "England", std::nullopt},
      {"nationId", 48, QStringLiteral("Türkiye"), std::nullopt},
      {"nationId", 41, "41", std::nullopt},
      {"leagueId", 13, "Premier League", QStringLiteral("Premier Circuit")},
      {"leagueId", 80, QStringLiteral("Österreichische Fußball-Bundesliga"), std::nullopt},
      {"clubId", 243, "Real Madrid", QStringLiteral("Northbridge FC")},
      {"clubId", 132680, "Beauleroix", std::nullopt},
      {"clubId", 999999, "999999", std::nullopt},
      {"clubId", 0, "?", QStringLiteral("?")},
      {"leagueId", -3, "?", QStringLiteral("?")},
      {"nationId", std::nullopt, "?", QStringLiteral("?")},
      {"position", 5, "5", QStringLiteral("5")},
      {"NationId", 14, "14", QStringLiteral("14")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.toStdString() + " " + (c.id ? std::to_string(*c.id) : "none"));
    // The mode is set anew for each half of a row on one shared object, so a result remembered
    // from the other mode would be noticed.
    settings_.setValue(kReviewPlaceholderModeKey, false);
    EXPECT_EQ(assets_.referenceDisplayName(c.kind, c.id), c.off);
    settings_.setValue(kReviewPlaceholderModeKey, true);
    const QString on = assets_.referenceDisplayName(c.kind, c.id);
    // Where a row names no text for placeholder mode, a nation must keep its real name, while for
    // a league or a club it is enough that the name comes from the list of invented ones.
    if (c.on) {
      EXPECT_EQ(on, *c.on);
    } else if (c.kind == QLatin1String("nationId")) {
      EXPECT_EQ(on, c.off) << "nation names are never replaced";
    } else if (c.kind == QLatin1String("leagueId")) {
      EXPECT_TRUE(ReviewPlaceholderAssets::leagueNames().contains(on));
    } else {
      EXPECT_TRUE(ReviewPlaceholderAssets::clubNames().contains(on));
    }
  }
}

TEST_F(ReviewPlaceholderAssetsTest, ReferenceTables) {
  // The sizes catch an entry lost or added by accident. The lookups below pick out single entries,
  // several with accents or a curly apostrophe that a wrong text encoding would damage.
  EXPECT_EQ(nationNamesById().size(), 141);
  EXPECT_EQ(leagueNamesById().size(), 58);
  EXPECT_EQ(nationNamesById().value(1), QStringLiteral("Albania"));
  EXPECT_EQ(nationNamesById().value(219), QStringLiteral("Kosovo"));
  EXPECT_EQ(leagueNamesById().value(2216), QStringLiteral("Barclays Women’s Super League"));
  EXPECT_EQ(leagueNamesById().value(2249), QStringLiteral("Liga Chile"));
  EXPECT_EQ(clubNamesById().value(11), QStringLiteral("Man Utd"));
  EXPECT_EQ(clubNamesById().value(31), QStringLiteral("1. FC Köln"));
  EXPECT_EQ(clubNamesById().value(131739), QStringLiteral("Auckland FC"));
}

}  // namespace
}  // namespace ostrel
