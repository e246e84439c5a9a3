/*
 * Checks the rules that turn a pack and a size into what the opener views draw: ribbon colours and
 * font size, price text, stage height, strip layout and the item map. Each rule is called directly
 * on fixed inputs and compared with literal results, with no window or QML engine. The table tests
 * trace the row's key or name, so a failure says which case broke. Price text also depends on the
 * process-wide default locale, which its test sets before calling it.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "packs/PackCatalogue.h"
#include "packs/opener/PackOpenerViewRules.h"

namespace ostrel {
namespace {

QColor rgb(double r, double g, double b) {
  // The results are compared with ==, which allows no tolerance, so a component that is off by
  // 0.01 fails its row.
  return QColor::fromRgbF(float(r), float(g), float(b));
}

// A key matches by a word inside it, whatever its case. "Hero_Icon" holds two such words, so it
// takes its tint from the "icon" row and its highlight from the "hero" row.
TEST(PackOpenerViewRulesTest, RibbonColoursByColourKey) {
  struct Case {
    const char* key;
    QColor tint;
    QColor highlight;
  };
  const QColor dark = rgb(0.12, 0.12, 0.12);
  const Case cases[] = {
      // "icon" is tried first for the tint, "hero" first for the highlight.
      {"Hero_Icon", rgb(0.86, 0.73, 0.34), rgb(1, 1, 1)},
      {"icon", rgb(0.86, 0.73, 0.34), rgb(0.98, 0.97, 0.92)},
      {"CAPTAINS", rgb(0.90, 0.24, 0.42), rgb(1, 1, 1)},
      {"hero", rgb(0.98, 0.62, 0.22), rgb(1, 1, 1)},
      {"TOTY", rgb(0.31, 0.66, 0.96), dark},
      {"dark_blue", rgb(0.31, 0.66, 0.96), dark},
      {"green", rgb(0.29, 0.79, 0.49), dark},
      {"rare_gold", rgb(0.95, 0.82, 0.22), dark},
      {"", rgb(0.95, 0.82, 0.22), dark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(colorPickRibbonTint(QString::fromUtf8(c.key)), c.tint);
    EXPECT_EQ(colorPickRibbonHighlight(QString::fromUtf8(c.key)), c.highlight);
  }
}

// The three points agree with 0.46 of the input, held to the range: 150 gives 69, 80 would give
// 36.8 and is raised to 50, 300 would give 138 and is cut to 96.
TEST(PackOpenerViewRulesTest, RibbonFontSizeStaysBetween50And96) {
  EXPECT_EQ(colorPickRibbonFontSize(80), 50);
  EXPECT_NEAR(colorPickRibbonFontSize(150), 69, 1e-9);
  EXPECT_EQ(colorPickRibbonFontSize(300), 96);
}

TEST(PackOpenerViewRulesTest, PriceLabelIsFreeAtZeroCoinsAndNoPriceBelow) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(packPriceLabel(0), QStringLiteral("FREE"));
  EXPECT_EQ(packPriceLabel(-5), QStringLiteral("-"));
  EXPECT_EQ(packPriceLabel(1), QStringLiteral("1 COINS"));
  EXPECT_EQ(packPriceLabel(1234), QStringLiteral("1,234 COINS"));
  // The same 1234 now groups with a dot, which shows that the label follows the default locale at
  // call time. English is put back afterwards, since the setting outlives this test.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(packPriceLabel(1234), QStringLiteral("1.234 COINS"));
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// On the phone 844 * 0.27 = 227.88 lies inside 218 to 248. On the pad 1100 * 0.3 = 330 lies inside
// 320 to 380. The other rows land on a limit.
TEST(PackOpenerViewRulesTest, StageHeightIsClampedPerDevice) {
  EXPECT_DOUBLE_EQ(revealStageHeight(false, 844), 227.88);
  EXPECT_DOUBLE_EQ(revealStageHeight(false, 500), 218);
  EXPECT_DOUBLE_EQ(revealStageHeight(false, 2000), 248);
  EXPECT_DOUBLE_EQ(revealStageHeight(true, 1366), 380);
  EXPECT_DOUBLE_EQ(revealStageHeight(true, 1100), 330);
  EXPECT_DOUBLE_EQ(revealStageHeight(true, 600), 320);
}

TEST(PackOpenerViewRulesTest, StripFitsFewPacksAndScrollsMany) {
  struct Case {
    const char* name;
    bool isPad;
    int count;
    double contentWidth;
    PackStripLayout layout;
  };
  // Slots share the content width less 20 and less the gaps: five on a phone get (358 - 20 - 4 *
  // 6) / 5 = 62.8, six on a pad (990 - 20 - 5 * 10) / 6. A count of 0 is laid out like 1. Narrow
  // strips stop at 58 or 96 per slot and still count as fitted.
  const Case cases[] = {
      {"phone, none", false, 0, 358, {true, 338}},
      {"phone, one", false, 1, 358, {true, 338}},
      {"pad, one", true, 1, 990, {true, 970}},
      {"phone, five", false, 5, 358, {true, (338 - 24) / 5.0}},
      {"phone, six", false, 6, 358, {false, 0}},
      {"pad, six", true, 6, 990, {true, (970 - 50) / 6.0}},
      {"pad, seven", true, 7, 990, {false, 0}},
      {"phone, too narrow for five", false, 5, 200, {true, 58}},
      {"pad, too narrow for one", true, 1, 50, {true, 96}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PackStripLayout layout = packStripLayout(c.isPad, c.count, c.contentWidth);
    EXPECT_EQ(layout.fitted, c.layout.fitted);
    EXPECT_NEAR(layout.slotWidth, c.layout.slotWidth, 1e-9);
  }
}

TEST(PackOpenerViewRulesTest, PackItemCarriesWhatTheViewsRead) {
  PackDefinition pack;
  pack.id = QStringLiteral("empty_packs");
  pack.name = QString();
  pack.count = 0;
  QVariantMap item = packOpenerPackItem(pack);
  // An empty name falls back to the id, so a slot has text to show.
  EXPECT_EQ(item.value(QStringLiteral("displayName")).toString(), QStringLiteral("empty_packs"));
  EXPECT_TRUE(item.value(QStringLiteral("isPlaceholder")).toBool());
  // Unset values leave their key out of the map instead of storing a blank.
  EXPECT_FALSE(item.contains(QStringLiteral("price")));
  EXPECT_FALSE(item.contains(QStringLiteral("colorKey")));
  EXPECT_EQ(item.value(QStringLiteral("definition")).value<PackDefinition>(), pack);

  PackDefinition pick;
  pick.id = QStringLiteral("pick");
  pick.name = QStringLiteral("Icon Pick");
  pick.pickCount = 3;
  pick.displayColor = QStringLiteral("Icon");
  // This call takes the pack wrapped in a QVariant, while the one above takes the definition
  // itself; both give the same kind of map.
  item = PackOpenerViewRules::packItem(QVariant::fromValue(pick));
  EXPECT_EQ(item.value(QStringLiteral("displayName")).toString(), QStringLiteral("Icon Pick"));
  EXPECT_TRUE(item.value(QStringLiteral("isPlayerPick")).toBool());
  EXPECT_FALSE(item.value(QStringLiteral("isPlaceholder")).toBool());
  EXPECT_EQ(item.value(QStringLiteral("colorKey")).toString(), QStringLiteral("Icon"));
  EXPECT_EQ(item.value(QStringLiteral("pickCount")).toLongLong(), 3);

  // A map passes as it is; anything else is no pack.
  const QVariantMap given{{QStringLiteral("id"), QStringLiteral("x")}};
  EXPECT_EQ(PackOpenerViewRules::packItem(given), given);
  EXPECT_TRUE(PackOpenerViewRules::packItem(QVariant(42)).isEmpty());
  EXPECT_TRUE(PackOpenerViewRules::packItem(QVariant()).isEmpty());
}

}  // namespace
}  // namespace ostrel
