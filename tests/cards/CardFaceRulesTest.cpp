/*
 * Pins down the plain functions that decide how a card face looks: cutout, text colours, image
 * names, badges, load keys and the text for missing values. They are called directly with values,
 * with no window, network or files. Most tests are tables whose rows are chosen where two rules
 * meet, so a row often shows which rule is asked first. Colour names arrive as free text, and the
 * rows with odd case or spaces check that they are normalised before matching.
 */
#include <gtest/gtest.h>

#include "cards/CardFaceRules.h"

namespace ostrel {
namespace {

// QColor::fromRgbF takes floats in Qt 6, hence the casts. The expected colours are rounded to
// QColor's stored precision on the way in.
QColor rgb(double r, double g, double b, double a = 1.0) {
  return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                          static_cast<float>(a));
}

TEST(CardFaceRulesTest, FaceCutoutFollowsTheColourThenTheFaceSize) {
  struct Case {
    const char* color;
    // No value means there is no face at all; 0 means a face with no bytes. The two must stay
    // distinct.
    std::optional<qsizetype> bytes;
    bool cutout;
  };
  // The colour decides first: "bronze" keeps the cutout at 999999 bytes and "icon_swaps" is
  // refused at 10. Plain "hero" and "icons" keep it, while compounds such as "future_hero" and
  // "toty_icon" do not. Only a colour without such a rule goes by size: "toty" passes at 20480
  // bytes, fails at 20481 and fails without a face.
  const std::vector<Case> cases = {
      {"gold", std::nullopt, true},
      {" Rare_Gold\n", std::nullopt, true},
      {"squad_foundations", 999999, true},
      {"bronze", 999999, true},
      {"icon_swaps", 10, false},
      {"toty_icon", 10, false},
      {"future_hero", 10, false},
      {"hero", 999999, true},
      {"icons", 999999, true},
      {"toty", std::nullopt, false},
      {"toty", 20480, true},
      {"toty", 20481, false},
      {"", 0, true},
  };
  for (const Case& c : cases) {
    std::optional<QByteArray> face;
    // The content is filler, since only the length counts here.
    if (c.bytes) face = QByteArray(*c.bytes, 'x');
    EXPECT_EQ(usesFaceCutout(QString::fromUtf8(c.color), face), c.cutout)
        << c.color << " " << c.bytes.value_or(-1);
  }
}

TEST(CardFaceRulesTest, TextPaletteByColourKey) {
  const QColor dark = rgb(0.08, 0.10, 0.15);
  const QColor cream = rgb(0.95, 0.85, 0.60);
  struct Case {
    const char* color;
    bool review;
    CardTextPalette palette;
  };
  // The rows fix the order of the rules. The flag beats the colour, as "gold" shows. "Winter
  // Silver" is white, so winter is asked before silver. "totw_gold" stays cream although
  // "rare_gold" is dark, so containing "gold" is not enough. Silver and bronze share the dark text
  // and differ only in the second colour's alpha, 0.55 against 0.45.
  const std::vector<Case> cases = {
      {"gold", true, {rgb(0.98, 0.91, 0.72), rgb(0, 0, 0, 0.9)}},
      {"winter_wildcard", false, {rgb(1, 1, 1), rgb(0, 0, 0, 0.72)}},
      {"Winter Silver", false, {rgb(1, 1, 1), rgb(0, 0, 0, 0.72)}},
      {"rare_silver", false, {dark, rgb(1, 1, 1, 0.55)}},
      {"icon_swaps", false, {dark, rgb(1, 1, 1, 0.55)}},
      {"toty_icon", false, {dark, rgb(1, 1, 1, 0.55)}},
      {"ice", false, {dark, rgb(1, 1, 1, 0.55)}},
      {"totw_gold", false, {cream, rgb(0, 0, 0, 0.65)}},
      {"rare_bronze", false, {dark, rgb(1, 1, 1, 0.45)}},
      {" RARE_GOLD ", false, {dark, rgb(1, 1, 1, 0.45)}},
      {"toty", false, {cream, rgb(0, 0, 0, 0.65)}},
      {"hero", false, {cream, rgb(0, 0, 0, 0.65)}},
      {"unknown", false, {cream, rgb(0, 0, 0, 0.65)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textPalette(QString::fromUtf8(c.color), c.review), c.palette) << c.color;
  }
}

TEST(CardFaceRulesTest, RarityKeyIsNormalised) {
  // Trimming, lower case and underscores for inner spaces come from the general rule. "Icons" to
  // "icon" and "sliver" to "silver" are special cases on top of it. Text of spaces alone ends as
  // an empty key.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {" Icons ", "icon"},
      {"sliver", "silver"},
      {"Winter Wildcard", "winter_wildcard"},
      {"\tRare_Gold\n", "rare_gold"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& [color, key] : cases) {
    EXPECT_EQ(rarityImageKey(QString::fromUtf8(color)), QString::fromUtf8(key)) << color;
  }
}

TEST(CardFaceRulesTest, BadgesInClubLeagueNationOrder) {
  PlayerFaceItem item;
  EXPECT_TRUE(badgeList(item).empty());
  // The nation is set first and still comes last in the full list, so the order belongs to the
  // list and not to the calls. An id that is not set leaves no gap.
  item.nationId = 52;
  EXPECT_EQ(badgeList(item), (std::vector<BadgeInfo>{{"nation-52", "n_52", "nations"}}));
  item.clubId = 241;
  item.leagueId = 53;
  EXPECT_EQ(badgeList(item), (std::vector<BadgeInfo>{{"club-241", "c_241", "clubs"},
                                                     {"league-53", "l_53", "leagues"},
                                                     {"nation-52", "n_52", "nations"}}));
}

TEST(CardFaceRulesTest, AlternativeFaceNamesDropEmptyRepeatsAndTheCardId) {
  struct Case {
    const char* id;
    std::optional<QString> baseId;
    const char* cardId;
    QStringList names;
  };
  // The base id comes before the id, and both are trimmed. With base " 158023 ", id "20801" and
  // card "20801_toty" the result is 158023, then 20801. A base equal to the id appears once, and
  // one equal to the card id is dropped. "id20801" stays beside card "20801" because the names are
  // compared as written, prefix included.
  const std::vector<Case> cases = {
      {"id20801", std::nullopt, "20801", {"id20801"}},
      {"20801", QStringLiteral(" 158023 "), "20801_toty", {"158023", "20801"}},
      {"20801", QStringLiteral("20801"), "20801_toty", {"20801"}},
      {"20801", QStringLiteral("20801_toty"), "20801_toty", {"20801"}},
      {" ", QStringLiteral("  "), "x", {}},
      {"x", std::nullopt, "x", {}},
  };
  for (const Case& c : cases) {
    PlayerFaceItem item;
    item.id = QString::fromUtf8(c.id);
    item.baseId = c.baseId;
    item.cardId = QString::fromUtf8(c.cardId);
    EXPECT_EQ(alternativeFaceNames(item), c.names) << c.id;
  }
}

TEST(CardFaceRulesTest, LoadKeysNameWhatTheLoadsDependOn) {
  PlayerFaceItem item;
  item.cardId = QStringLiteral("20801");
  item.color = QStringLiteral(" gold ");
  // A missing base id leaves its place empty, hence the two bars in a row; without that place,
  // keys with and without a base id could run together. The last flag is written as 0 or 1, the
  // others as words.
  EXPECT_EQ(faceLoadKey(item, true, false, false), QStringLiteral("20801||true|false|0"));
  item.baseId = QStringLiteral("158023");
  EXPECT_EQ(faceLoadKey(item, false, true, true), QStringLiteral("20801|158023|false|true|1"));
  // The colour goes in untrimmed, so " gold " and "gold" give different background keys.
  EXPECT_EQ(backgroundLoadKey(item, true), QStringLiteral(" gold |true"));
}

TEST(CardFaceRulesTest, StatsAndMissingValuesShowDashes) {
  PlayerFaceItem item;
  item.pac = 91;
  const auto stats = statList(item);
  // All six entries exist even though only one value is set. The assertion is fatal because
  // entries 0 and 1 are indexed below.
  ASSERT_EQ(stats.size(), 6u);
  QStringList labels;
  for (const auto& stat : stats) labels << stat.label;
  EXPECT_EQ(labels, (QStringList{"PAC", "SHO", "PAS", "DRI", "DEF", "PHY"}));
  EXPECT_EQ(cardNumberText(stats[0].value), QStringLiteral("91"));
  EXPECT_EQ(cardNumberText(stats[1].value), QStringLiteral("--"));
  EXPECT_EQ(cardPositionText(QString()), QStringLiteral("--"));
  EXPECT_EQ(cardPositionText(QStringLiteral("CAM")), QStringLiteral("CAM"));
}

TEST(CardFaceRulesTest, FacesShowUnlessHiddenOutsideReviewMode) {
  // The first argument hides faces and the second is the review mode, which overrides it.
  EXPECT_TRUE(showsFaces(false, false));
  EXPECT_FALSE(showsFaces(true, false));
  EXPECT_TRUE(showsFaces(true, true));
}

}  // namespace
}  // namespace ostrel
