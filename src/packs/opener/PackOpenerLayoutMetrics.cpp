/*
 * Derives a complete set of layout numbers from the container in one pass. The device kind and
 * width pick a scale and a content width, the one-pane or two-pane branch then sizes panes and
 * artwork from them, and a shared tail fills in what both branches have in common. Order matters,
 * because later values read fields set earlier. A second function copies the result into a map for
 * QML.
 */
#include "packs/opener/PackOpenerLayoutMetrics.h"

#include <algorithm>
#include <cmath>

namespace ostrel {
namespace {

// The lower bound wins at or below it, as the layout rules are written.
double clamp(double x, double lo, double hi) {
  // Testing the lower bound first also settles crossed bounds, where std::clamp would be
  // undefined: with lo above hi, a small x still gives lo. NaN fails both tests and is returned
  // unchanged.
  if (x <= lo) return lo;
  if (x > hi) return hi;
  return x;
}

}  // namespace

PackOpenerLayoutMetrics packOpenerLayoutMetrics(bool isPad, double width, double height,
                                                double safeTop, double safeBottom) {
  PackOpenerLayoutMetrics m;
  m.size = QSizeF(width, height);
  m.safeTop = safeTop;
  m.safeBottom = safeBottom;
  m.isPad = isPad;

  // Width relative to 390 points. A phone of that width gets scale 1 and a content width of 358.
  const double g = width / 390;
  const bool widePad = isPad && width >= PackOpenerLayoutMetrics::kWidePadWidth;
  if (!isPad) {
    m.scale = clamp(g, 0.92, 1.35);
    m.contentWidth = clamp(width - 32, 0, 640);
  } else if (!widePad) {
    // Pad widths from about 484 points already reach the 1.24 cap, so a 744-point pad has scale
    // 1.24 and content width 710.
    m.scale = clamp(g, 1.14, 1.24);
    m.contentWidth = clamp(width - 34, 0, 790);
  } else {
    // At 980 points or more the ratio is above 2.5, so the scale here is always the 1.28 cap.
    m.scale = clamp(g, 1.14, 1.28);
    m.contentWidth = clamp(width - 34, 0, 1180);
  }
  const double s = m.scale;
  const double d = m.contentWidth;

  if (!widePad) {
    m.usesTwoPane = false;
    // With a single pane, browser and details each take the full content width.
    m.browserPaneWidth = d;
    m.sidePanelWidth = d;
    m.usesStackedDetailHeader = false;
    m.browserSpacing = 12;
    m.browserTileArtworkHeight = s * 154;
    m.mainSpacing = 18;
    m.summarySpacing = 10;
    m.summaryCorner = 22;
    m.closeButtonSize = 60;
    m.tabVerticalPadding = 14;
    m.catalogSpacing = 14;
    m.catalogCardPadding = 16;
    m.catalogCardCorner = 26;
    m.heroArtworkHeight = clamp(height * 0.30, 230, 390);
    m.phoneTileArtworkWidth = clamp(d * 0.24, 96, 130);
    const double c = std::max(d * 0.5, 240.0);
    // Past the width cap the height is fixed at 526.5, which is 390 x 1.35, so the proportions
    // hold across the switch. For d = 358, c is raised to 240 and the height is 324.
    m.detailArtworkWidth = c > 390 ? 390 : c;
    m.detailArtworkHeight = c > 390 ? 526.5 : clamp(c * 1.35, 320, 530);
    m.selectionArtworkCorner = 28;
    m.ctaCorner = 22;
  } else {
    m.usesTwoPane = true;
    // The browser takes about a third, and the side panel what remains after 18 points. For d =
    // 990, 316.8 is raised to 340 and the side panel gets 632.
    m.browserPaneWidth = clamp(d * 0.32, 340, 430);
    m.sidePanelWidth = std::max(d - m.browserPaneWidth - 18, 0.0);
    m.usesStackedDetailHeader = m.sidePanelWidth < 520;
    m.browserSpacing = 16;
    m.browserTileArtworkHeight = s * 164;
    m.mainSpacing = 16;
    m.summarySpacing = 14;
    m.summaryCorner = 24;
    m.closeButtonSize = 54;
    m.tabVerticalPadding = 12;
    m.catalogSpacing = 12;
    m.catalogCardPadding = 12;
    m.catalogCardCorner = 28;
    m.heroArtworkHeight = clamp(height * 0.34, 230, 390);
    // Based on the browser pane, not the full content width, as the tiles have only that pane: 340
    // x 0.24 = 81.6, raised to 84.
    m.phoneTileArtworkWidth = clamp(m.browserPaneWidth * 0.24, 84, 112);
    const double c = std::max(m.sidePanelWidth * 0.36, 220.0);
    m.detailArtworkWidth = c > 310 ? 310 : c;
    // 396.8 is 310 x 1.28. Below the cap the floor of 290 can take over: c = 220 would give 281.6.
    m.detailArtworkHeight = c > 310 ? 396.8 : clamp(c * 1.28, 290, 410);
    m.selectionArtworkCorner = 30;
    m.ctaCorner = 24;
  }

  m.browserColumnCount = 1;
  m.usesListBrowser = true;
  m.headerSpacing = 14;
  // Needs the tile width chosen in the branch above. A 96-point width gives 113.28, while 84 gives
  // 99.12 and is raised to 112.
  m.phoneTileArtworkHeight = clamp(m.phoneTileArtworkWidth * 1.18, 112, 154);
  // The floor of 310 applies even when the content is narrower, so a tile can be wider than d. For
  // d = 358 the result is 315.04.
  m.phoneCarouselTileWidth = std::min(isPad ? 380.0 : 360.0, std::max(d * 0.88, 310.0));
  m.phoneHeroArtworkHeight = clamp(height * 0.25, 220, 300);
  // Scaled control, font and corner sizes are rounded to whole points: at scale 1.24 this is 49.6,
  // so 50.
  m.iconButton = std::round(40 * s);
  m.hudTitle = std::round(32 * s);
  m.hudSubtitle = std::round(12 * s);
  m.chipFont = std::round(11 * s);
  m.ctaHeight = std::round(54 * s);
  m.panelCorner = std::round(28 * s);
  m.stageCorner = std::round(40 * s);
  m.stageMaxWidth = std::min(520 * s, d);
  // Takes 55% of the height between the insets, and 0 if the insets exceed the container.
  m.stageMaxHeight = std::max((height - safeTop - safeBottom) * 0.55, 0.0);
  return m;
}

QVariantMap packOpenerLayoutMetricsVariant(const PackOpenerLayoutMetrics& m) {
  // The keys are the names QML looks up, and a misspelt or absent one reads as undefined there. A
  // field added to the struct therefore needs its own entry here. The map is a copy, so it has to
  // be rebuilt after each new layout pass.
  return {
      {QStringLiteral("width"), m.size.width()},
      {QStringLiteral("height"), m.size.height()},
      {QStringLiteral("safeTop"), m.safeTop},
      {QStringLiteral("safeBottom"), m.safeBottom},
      {QStringLiteral("isPad"), m.isPad},
      {QStringLiteral("scale"), m.scale},
      {QStringLiteral("contentWidth"), m.contentWidth},
      {QStringLiteral("usesTwoPane"), m.usesTwoPane},
      {QStringLiteral("browserPaneWidth"), m.browserPaneWidth},
      {QStringLiteral("sidePanelWidth"), m.sidePanelWidth},
      {QStringLiteral("usesStackedDetailHeader"), m.usesStackedDetailHeader},
      {QStringLiteral("browserSpacing"), m.browserSpacing},
      {QStringLiteral("browserColumnCount"), m.browserColumnCount},
      {QStringLiteral("browserTileArtworkHeight"), m.browserTileArtworkHeight},
      {QStringLiteral("usesListBrowser"), m.usesListBrowser},
      {QStringLiteral("mainSpacing"), m.mainSpacing},
      {QStringLiteral("headerSpacing"), m.headerSpacing},
      {QStringLiteral("summarySpacing"), m.summarySpacing},
      {QStringLiteral("summaryCorner"), m.summaryCorner},
      {QStringLiteral("closeButtonSize"), m.closeButtonSize},
      {QStringLiteral("tabVerticalPadding"), m.tabVerticalPadding},
      {QStringLiteral("catalogSpacing"), m.catalogSpacing},
      {QStringLiteral("catalogCardPadding"), m.catalogCardPadding},
      {QStringLiteral("catalogCardCorner"), m.catalogCardCorner},
      {QStringLiteral("phoneTileArtworkWidth"), m.phoneTileArtworkWidth},
      {QStringLiteral("phoneTileArtworkHeight"), m.phoneTileArtworkHeight},
      {QStringLiteral("phoneCarouselTileWidth"), m.phoneCarouselTileWidth},
      {QStringLiteral("heroArtworkHeight"), m.heroArtworkHeight},
      {QStringLiteral("detailArtworkHeight"), m.detailArtworkHeight},
      {QStringLiteral("detailArtworkWidth"), m.detailArtworkWidth},
      {QStringLiteral("phoneHeroArtworkHeight"), m.phoneHeroArtworkHeight},
      {QStringLiteral("selectionArtworkCorner"), m.selectionArtworkCorner},
      {QStringLiteral("ctaCorner"), m.ctaCorner},
      {QStringLiteral("iconButton"), m.iconButton},
      {QStringLiteral("hudTitle"), m.hudTitle},
      {QStringLiteral("hudSubtitle"), m.hudSubtitle},
      {QStringLiteral("chipFont"), m.chipFont},
      {QStringLiteral("ctaHeight"), m.ctaHeight},
      {QStringLiteral("panelCorner"), m.panelCorner},
      {QStringLiteral("stageCorner"), m.stageCorner},
      {QStringLiteral("stageMaxWidth"), m.stageMaxWidth},
      {QStringLiteral("stageMaxHeight"), m.stageMaxHeight},
  };
}

}  // namespace ostrel
