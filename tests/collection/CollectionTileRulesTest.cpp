#include <gtest/gtest.h>

#include <limits>

#include "cards/ReviewPlaceholderAssets.h"
#include "collection/CollectionTileRules.h"

namespace ostrel {
namespace {

TEST(CollectionTileRulesTest, GridColumnsAndItemWidths) {
  struct Case {
    bool regular;
    double width;
    int columns;
    double itemWidth;
  } cases[] = {
      {true, 700, 4, 166}, {false, 358, 3, (358.0 - 24) / 3},
      {false, 24, 3, 0},   {false, 10, 3, 0},  // narrower than its gaps
      {true, 20, 4, 0},    {false, 0, 3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(collectionGridColumns(c.regular), c.columns);
    EXPECT_DOUBLE_EQ(collectionGridItemWidth(c.width, c.columns), c.itemWidth) << c.width;
  }
  EXPECT_DOUBLE_EQ(collectionGridItemWidth(100, 0), 0);
  EXPECT_DOUBLE_EQ(collectionContentWidth(390), 358);
  EXPECT_DOUBLE_EQ(collectionContentWidth(31), 0);
}

TEST(CollectionTileRulesTest, TileFigures) {
  struct Case {
    std::int64_t owned, total, percent;
    double ring;
  } cases[] = {
      {0, 0, 0, 0},
      {1, 3, 33, 1.0 / 3},
      {5, 4, 125, 1},
      {2, 3, 66, 2.0 / 3},
      {3, 3, 100, 1},
      {-1, 3, -33, 0},
      {4, 0, 0, 0},
      // Where a floating-point quotient falls just below the whole number.
      {29, 50, 58, 0.58},
      {29, 100, 29, 0.29},
      {57, 100, 57, 0.57},
      {116, 200, 58, 0.58},
      // Tampered counts: the percent is held at the ends of the range.
      {INT64_MAX, 1, INT64_MAX, 1},
      {INT64_MIN, 1, INT64_MIN, 0},
      {INT64_MAX, INT64_MAX, 100, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(collectionTilePercent(c.owned, c.total), c.percent) << c.owned << "/" << c.total;
    EXPECT_DOUBLE_EQ(collectionTileRingFraction(c.owned, c.total), c.ring);
  }
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(collectionTilePercent(most, 1), most) << "saturates";
  EXPECT_EQ(collectionTilePercent(most, most), 100);
}

TEST(CollectionTileRulesTest, GroupCaptionsAndDetailTitles) {
  struct Case {
    QString name, caption, title;
  } cases[] = {
      {"totw_gold", "TOTW", "TOTW GOLD"},
      {"time_warp_icon", "TW ICON", "TIME WARP ICON"},
      {"winter_wildcard", "WW", "WINTER WILDCARD"},
      {"winter_wildcard_icon", "WW ICON", "WINTER WILDCARD ICON"},
      {"toty_nominee", "TOTY NOM", "TOTY NOMINEE"},
      {"epl_potm", "POTM", "EPL POTM"},
      {"world_tour", "WORLD", "WORLD TOUR"},
      {"TOTW Gold ", "TOTW GOLD ", "TOTW GOLD "},
      {"rare_gold", "RARE GOLD", "RARE GOLD"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(groupDisplayName(c.name, false), c.caption) << c.name.toStdString();
    EXPECT_EQ(collectionDetailTitle(c.name, false), c.title) << c.name.toStdString();
  }
  for (const QString& name : {QStringLiteral("totw_gold"), QStringLiteral("rare_gold")}) {
    const QString placeholder = ReviewPlaceholderAssets::placeholderRarityName(name).toUpper();
    EXPECT_EQ(groupDisplayName(name, true), placeholder);
    EXPECT_EQ(collectionDetailTitle(name, true), placeholder);
  }
}

// A chip without a picture reads its colour; a blank colour reads the group its cards are in.
TEST(CollectionTileRulesTest, ChipLabels) {
  struct Case {
    QString colorKey, label;
  } cases[] = {
      {"rare_gold", "RARE GOLD"}, {"totw_gold", "TOTW GOLD"}, {"", "UNKNOWN"},
      {"  ", "UNKNOWN"},          {"_", "UNKNOWN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CollectionRules::colorChipLabel(c.colorKey), c.label) << c.colorKey.toStdString();
  }
}

TEST(CollectionTileRulesTest, ChipPictureNamesKeepOnlySafeCharacters) {
  EXPECT_EQ(colorChipImageNames(" Rare Gold "),
            QStringList({"rare_gold", "icon_rare_gold", "rare_gold_icon", "rarity_rare_gold"}));
  EXPECT_EQ(colorChipImageNames("../../etc/passwd").front(), "etcpasswd");
  EXPECT_EQ(colorChipImageNames("toty-2"),
            QStringList({"toty-2", "icon_toty-2", "toty-2_icon", "rarity_toty-2"}));
  EXPECT_TRUE(colorChipImageNames("  ").isEmpty());
  EXPECT_TRUE(colorChipImageNames("/.\\").isEmpty());
}

}  // namespace
}  // namespace ostrel
