/*
 * Checks the function that turns a device kind, a window size and its safe insets into the pack
 * opener's layout metrics. A table of examples runs through one loop, where a row states just the
 * values it is about and the rest are skipped. Two further tests pin the constants, floors and
 * caps of the phone and pad layouts, and the map through which QML reads the fields by name.
 */
#include <gtest/gtest.h>

#include <optional>

#include "packs/opener/PackOpenerLayoutMetrics.h"

namespace ostrel {
namespace {

// The examples of the layout rules: the inputs and the values they name; an absent value is not
// part of the example.
struct Case {
  // The rows of the table fill these fields by position, so a field inserted in the middle shifts
  // every later column. One added at the end is simply absent from the rows that do not name it.
  const char* name;
  bool isPad;
  double width;
  double height;
  double safeTop;
  double safeBottom;
  std::optional<double> scale;
  std::optional<double> contentWidth;
  std::optional<bool> usesTwoPane;
  std::optional<double> browserPaneWidth;
  std::optional<double> sidePanelWidth;
  std::optional<bool> usesStackedDetailHeader;
  std::optional<double> detailArtworkWidth;
  std::optional<double> detailArtworkHeight;
  std::optional<double> heroArtworkHeight;
  std::optional<double> phoneTileArtworkWidth;
  std::optional<double> phoneTileArtworkHeight;
  std::optional<double> phoneCarouselTileWidth;
  std::optional<double> iconButton;
  std::optional<double> hudTitle;
  std::optional<double> stageMaxWidth;
  std::optional<double> stageMaxHeight;
};

void expectNear(const char* field, std::optional<double> expected, double actual) {
  // An absent value is skipped, not compared with 0. The tolerance is for products such as 0.36 x
  // 632, which need not be exact in a double.
  if (expected) {
    EXPECT_NEAR(actual, *expected, 1e-9) << field;
  }
}

TEST(PackOpenerLayoutMetricsTest, ExamplesOfEachLayout) {
  constexpr std::nullopt_t _ = std::nullopt;
  // The pad rows fit margins of 34: 1024 - 34 = 990, and 2000 is capped at 1180. With two panes,
  // the panes and a gap of 18 fill the content: 340 + 18 + 632 = 990. The browser pane fits 0.32
  // of the content with a floor of 340, so 1180 gives 377.6. The detail artwork is 0.36 x 632 =
  // 227.52 wide and 1.28 times as high. In the last row the insets exceed the height, 40 - 30 - 20
  // = -10, and the stage height stops at 0.
  const Case cases[] = {
      {"phone 390x844", false, 390, 844,   47, 34,     1.0,    358, false, 358, 358,
       false,           240,   324, 253.2, 96, 113.28, 315.04, 40,  32,    358, 419.65},
      {"phone 320", false, 320, 700, 0, 0, 0.92, 288, _, _, _, _, _, _, _, _, _, _, 37, _, _, _},
      {"phone 600", false, 600, 900, 0, 0, 1.35, 568, _, _, _, _, 284, _, _, _, _, _, _, _, _, _},
      {"phone narrower than its margins",
       false,
       20,
       500,
       0,
       0,
       0.92,
       0,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       310,
       _,
       _,
       0,
       _},
      {"pad narrower than its margins",
       true,
       30,
       500,
       0,
       0,
       1.14,
       0,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       310,
       _,
       _,
       0,
       _},
      {"narrow pad 820x1180",
       true,
       820,
       1180,
       24,
       20,
       1.24,
       786,
       false,
       786,
       786,
       false,
       _,
       _,
       _,
       _,
       _,
       380,
       _,
       _,
       _,
       _},
      {"wide pad 1024x1366",
       true,
       1024,
       1366,
       24,
       20,
       1.28,
       990,
       true,
       340,
       632,
       false,
       227.52,
       291.2256,
       390,
       _,
       _,
       _,
       _,
       _,
       _,
       _},
      {"pad 980", true, 980, 1200, 0, 0, _, 946, true, 340, 588, _, _, _, _, _, _, _, _, _, _, _},
      {"pad 2000", true,    2000, 1400, 0, 0, _, 1180, true, 377.6, 784.4,
       _,          282.384, _,    _,    _, _, _, _,    _,    _,     _},
      {"pad shorter than its insets",
       true,
       1024,
       40,
       30,
       20,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       _,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PackOpenerLayoutMetrics m =
        packOpenerLayoutMetrics(c.isPad, c.width, c.height, c.safeTop, c.safeBottom);
    // The inputs come back exactly as given, whatever the margins and floors do to the derived
    // fields.
    EXPECT_EQ(m.size, QSizeF(c.width, c.height));
    EXPECT_EQ(m.safeTop, c.safeTop);
    EXPECT_EQ(m.safeBottom, c.safeBottom);
    EXPECT_EQ(m.isPad, c.isPad);
    expectNear("scale", c.scale, m.scale);
    expectNear("contentWidth", c.contentWidth, m.contentWidth);
    if (c.usesTwoPane) {
      EXPECT_EQ(m.usesTwoPane, *c.usesTwoPane);
    }
    expectNear("browserPaneWidth", c.browserPaneWidth, m.browserPaneWidth);
    expectNear("sidePanelWidth", c.sidePanelWidth, m.sidePanelWidth);
    if (c.usesStackedDetailHeader) {
      EXPECT_EQ(m.usesStackedDetailHeader, *c.usesStackedDetailHeader);
    }
    expectNear("detailArtworkWidth", c.detailArtworkWidth, m.detailArtworkWidth);
    expectNear("detailArtworkHeight", c.detailArtworkHeight, m.detailArtworkHeight);
    expectNear("heroArtworkHeight", c.heroArtworkHeight, m.heroArtworkHeight);
    expectNear("phoneTileArtworkWidth", c.phoneTileArtworkWidth, m.phoneTileArtworkWidth);
    expectNear("phoneTileArtworkHeight", c.phoneTileArtworkHeight, m.phoneTileArtworkHeight);
    expectNear("phoneCarouselTileWidth", c.phoneCarouselTileWidth, m.phoneCarouselTileWidth);
    expectNear("iconButton", c.iconButton, m.iconButton);
    expectNear("hudTitle", c.hudTitle, m.hudTitle);
    expectNear("stageMaxWidth", c.stageMaxWidth, m.stageMaxWidth);
    expectNear("stageMaxHeight", c.stageMaxHeight, m.stageMaxHeight);
    // Fixed in every layout.
    EXPECT_EQ(m.browserColumnCount, 1);
    EXPECT_TRUE(m.usesListBrowser);
    EXPECT_EQ(m.headerSpacing, 14);
    // The stage's corner follows the button's rounded size, so both change together with the
    // scale.
    EXPECT_EQ(m.stageCorner, m.iconButton);
  }
}

// The constant fields of the two families of layouts, and the detail artwork caps.
TEST(PackOpenerLayoutMetricsTest, PhoneAndWidePadConstantsAndCaps) {
  // The same window as the first row of the table, so the two tests describe one layout between
  // them.
  const PackOpenerLayoutMetrics phone = packOpenerLayoutMetrics(false, 390, 844, 47, 34);
  EXPECT_EQ(phone.browserSpacing, 12);
  EXPECT_EQ(phone.mainSpacing, 18);
  EXPECT_EQ(phone.summaryCorner, 22);
  EXPECT_EQ(phone.closeButtonSize, 60);
  EXPECT_EQ(phone.tabVerticalPadding, 14);
  EXPECT_EQ(phone.catalogCardCorner, 26);
  EXPECT_EQ(phone.selectionArtworkCorner, 28);
  EXPECT_EQ(phone.ctaCorner, 22);
  EXPECT_EQ(phone.hudSubtitle, 12);
  EXPECT_EQ(phone.chipFont, 11);
  EXPECT_EQ(phone.ctaHeight, 54);
  EXPECT_EQ(phone.panelCorner, 28);
  EXPECT_NEAR(phone.browserTileArtworkHeight, 154, 1e-9);
  EXPECT_NEAR(phone.phoneHeroArtworkHeight, 220, 1e-9);

  const PackOpenerLayoutMetrics pad = packOpenerLayoutMetrics(true, 1024, 1366, 24, 20);
  EXPECT_EQ(pad.browserSpacing, 16);
  EXPECT_EQ(pad.mainSpacing, 16);
  EXPECT_EQ(pad.summarySpacing, 14);
  EXPECT_EQ(pad.closeButtonSize, 54);
  EXPECT_EQ(pad.tabVerticalPadding, 12);
  EXPECT_EQ(pad.catalogCardPadding, 12);
  EXPECT_EQ(pad.selectionArtworkCorner, 30);
  EXPECT_EQ(pad.ctaCorner, 24);
  EXPECT_EQ(pad.iconButton, 51);                     // round(51.2)
  EXPECT_NEAR(pad.phoneTileArtworkWidth, 84, 1e-9);  // 81.6 raised to the floor
  EXPECT_NEAR(pad.phoneHeroArtworkHeight, 300, 1e-9);

  // A narrow pad wide enough caps the detail artwork at 390 and its height at 526.5.
  const PackOpenerLayoutMetrics capped = packOpenerLayoutMetrics(true, 900, 1200, 0, 0);
  // 900 - 34 = 866 is held at 790. Half of that, 395, is over the artwork's cap of 390, and 390 x
  // 1.35 = 526.5.
  EXPECT_EQ(capped.contentWidth, 790);
  EXPECT_EQ(capped.detailArtworkWidth, 390);
  EXPECT_EQ(capped.detailArtworkHeight, 526.5);
}

TEST(PackOpenerLayoutMetricsTest, QmlSeesEveryFieldByName) {
  // The count catches a field that was added to the metrics but not to the map. A misspelt key
  // would read as 0, which the non-zero values below would show.
  const QVariantMap map =
      packOpenerLayoutMetricsVariant(packOpenerLayoutMetrics(false, 390, 844, 47, 34));
  // 41 fields, the size given as its width and height.
  EXPECT_EQ(map.size(), 42);
  EXPECT_EQ(map.value(QStringLiteral("width")).toDouble(), 390);
  EXPECT_EQ(map.value(QStringLiteral("height")).toDouble(), 844);
  EXPECT_EQ(map.value(QStringLiteral("contentWidth")).toDouble(), 358);
  EXPECT_EQ(map.value(QStringLiteral("isPad")).toBool(), false);
  EXPECT_EQ(map.value(QStringLiteral("browserColumnCount")).toInt(), 1);
}

}  // namespace
}  // namespace ostrel
