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

// The menu's completion and a group tile read one share: a pair outside the counts' range reads
// as none or as the whole on both, never as a negative or a figure past 100%.
TEST(CollectionTileRulesTest, ShareOfACollection) {
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t int32Most = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t int32Least = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int64_t owned, total;
    double share;
    std::int64_t percent;
  } cases[] = {
      {0, 0, 0, 0},
      {1, 3, 1.0 / 3, 33},
      {2, 3, 2.0 / 3, 66},
      {3, 3, 1, 100},
      {4, 0, 0, 0},
      // Where a floating-point quotient falls just below the whole number.
      {29, 50, 0.58, 58},
      {29, 100, 0.29, 29},
      {57, 100, 0.57, 57},
      {116, 200, 0.58, 58},
      // Counts outside their range: no total has nothing to own, more than the total is all of it.
      {int32Most, int32Least, 0, 0},
      {int32Most, -5, 0, 0},
      {int32Most, 1000, 1, 100},
      {5, 4, 1, 100},
      {-1, 3, 0, 0},
      {int32Least, 31, 0, 0},
      {most, 1, 1, 100},
      {least, 1, 0, 0},
      {most, most, 1, 100},
      {most - 1, most, double(most - 1) / double(most), 99},
      {most / 2, most, 0.5, 49},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(collectionShare(c.owned, c.total), c.share) << c.owned << "/" << c.total;
    EXPECT_EQ(collectionSharePercent(c.owned, c.total), c.percent) << c.owned << "/" << c.total;
  }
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
