#pragma once

#include <QSizeF>
#include <QVariantMap>

namespace ostrel {

// Every size, spacing, corner radius and font size of the pack opener's views, worked out from
// the container on each layout pass. Three layouts: phone, narrow pad (the phone's formulas at a
// larger scale) and wide pad (a pad container of 980 points or more).
struct PackOpenerLayoutMetrics {
  QSizeF size;
  double safeTop = 0;
  double safeBottom = 0;
  bool isPad = false;
  double scale = 1;
  double contentWidth = 0;
  bool usesTwoPane = false;
  double browserPaneWidth = 0;
  double sidePanelWidth = 0;
  bool usesStackedDetailHeader = false;
  double browserSpacing = 0;
  int browserColumnCount = 1;
  double browserTileArtworkHeight = 0;
  bool usesListBrowser = true;
  double mainSpacing = 0;
  double headerSpacing = 0;
  double summarySpacing = 0;
  double summaryCorner = 0;
  double closeButtonSize = 0;
  double tabVerticalPadding = 0;
  double catalogSpacing = 0;
  double catalogCardPadding = 0;
  double catalogCardCorner = 0;
  double phoneTileArtworkWidth = 0;
  double phoneTileArtworkHeight = 0;
  double phoneCarouselTileWidth = 0;
  double heroArtworkHeight = 0;
  double detailArtworkHeight = 0;
  double detailArtworkWidth = 0;
  double phoneHeroArtworkHeight = 0;
  double selectionArtworkCorner = 0;
  double ctaCorner = 0;
  double iconButton = 0;
  double hudTitle = 0;
  double hudSubtitle = 0;
  double chipFont = 0;
  double ctaHeight = 0;
  double panelCorner = 0;
  double stageCorner = 0;
  double stageMaxWidth = 0;
  double stageMaxHeight = 0;

  static constexpr double kWidePadWidth = 980;
};

// Pure arithmetic: `width` x `height` is the container, `safeTop` and `safeBottom` its insets.
PackOpenerLayoutMetrics packOpenerLayoutMetrics(bool isPad, double width, double height,
                                                double safeTop, double safeBottom);

// The same fields by name, for QML (the size as `width` and `height`).
QVariantMap packOpenerLayoutMetricsVariant(const PackOpenerLayoutMetrics& metrics);

}  // namespace ostrel
