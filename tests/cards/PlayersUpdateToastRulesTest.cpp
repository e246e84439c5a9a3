/*
 * Pins the pure rules behind the toast: its sizes for an offered width, the text of the count
 * badge, the initials of a player and the key of a player's image. They need no model, event loop
 * or files, so each test is a table of inputs and expected results.
 */
#include <gtest/gtest.h>

#include "cards/PlayersUpdateToastRules.h"

namespace ostrel {
namespace {

TEST(PlayersUpdateToastRulesTest, SizesFollowTheOfferedWidth) {
  struct Case {
    double width;
    bool wide;
    double cardWidth;
    double cardHeight;
    double tile;
    double badgeFont;
  };
  // A narrow card leaves 24 free, so 320 gives 296, but it stays between 280 and 404: 290 would
  // give 266 and is raised. Wide begins at exactly 700. The tile is 0.44 of the card height when
  // narrow and 0.40 when wide, for example 0.40 x 413.04 = 165.22.
  const std::vector<Case> cases = {
      {320, false, 296, 169.81, 74.72, 7.64},   {290, false, 280, 160.63, 70.68, 7.23},
      {699, false, 404, 231.76, 101.98, 10.43}, {700, true, 540, 309.78, 123.91, 11.77},
      {1024, true, 720, 413.04, 165.22, 15.70},
  };
  for (const Case& c : cases) {
    const auto metrics = PlayersUpdateToastMetrics::forWidth(c.width);
    EXPECT_EQ(metrics.wide, c.wide) << c.width;
    EXPECT_DOUBLE_EQ(metrics.cardWidth, c.cardWidth) << c.width;
    EXPECT_NEAR(metrics.cardHeight, c.cardHeight, 0.01) << c.width;
    EXPECT_NEAR(metrics.tileSize(), c.tile, 0.01) << c.width;
    EXPECT_NEAR(metrics.badgeFontSize(), c.badgeFont, 0.01) << c.width;
  }
  // These are the heights of the largest cards in the table, 720 wide and 404 wide. An absent size
  // class counts as the narrow layout.
  EXPECT_DOUBLE_EQ(playersUpdateToastFrameHeight(HorizontalSizeClass::Regular), 413.04347826086956);
  EXPECT_DOUBLE_EQ(playersUpdateToastFrameHeight(std::nullopt), 231.7632850241546);
}

TEST(PlayersUpdateToastRulesTest, CountBadgeCountsAtMostThree) {
  EXPECT_EQ(playersUpdateCountBadgeText(2), QStringLiteral("2 NEW"));
  EXPECT_EQ(playersUpdateCountBadgeText(7), QStringLiteral("3 NEW"));
}

TEST(PlayersUpdateToastRulesTest, InitialsOfTheFirstTwoWords) {
  struct Case {
    std::optional<std::string> name;
    std::string id;
    const char* initials;
  };
  // A blank name counts as none, and the id then supplies the letter, so "id123" gives "I".
  // Repeated spaces make one gap, a third word is ignored, and accented letters are upper-cased as
  // well.
  const std::vector<Case> cases = {
      {"  ", "", "?"},       {std::nullopt, " ", "?"},  {"kelvan marovi lorent", "", "KM"},
      {"  pelé  ", "", "P"}, {"émile  zola", "", "ÉZ"}, {std::nullopt, "id123", "I"},
  };
  for (const Case& c : cases) {
    PlayerRecord record;
    record.name = c.name;
    record.id = c.id;
    EXPECT_EQ(playerInitials(record), QString::fromUtf8(c.initials)) << c.id;
  }
}

TEST(PlayersUpdateToastRulesTest, ImageKeyFromTheCardImageElseTheId) {
  struct Case {
    std::optional<std::string> cardImage;
    std::string id;
    std::optional<QString> key;
  };
  // An empty key and no key are different results: "id" loses its prefix and leaves an empty key,
  // while a blank id yields none.
  const std::vector<Case> cases = {
      {" 20801_toty\n", "id5", QStringLiteral("20801_toty")},
      {"  ", "id20801", QStringLiteral("20801")},
      {std::nullopt, " 20801 ", QStringLiteral("20801")},
      {std::nullopt, "id", QString()},
      {std::nullopt, "  ", std::nullopt},
  };
  for (const Case& c : cases) {
    PlayerRecord record;
    record.cardImage = c.cardImage;
    record.id = c.id;
    EXPECT_EQ(playersUpdateImageKey(record), c.key) << c.id;
  }
}

}  // namespace
}  // namespace ostrel
