#pragma once

#include <QString>
#include <vector>

#include "cards/PlayerFaceItem.h"

namespace ostrel {

// The size of one pick card for a geometry area `geometryWidth` points wide. `availableWidth`
// is that width less the side margins (48), taken as 1 below 1; the card keeps a 2:3 shape and
// grows with the width up to 150 points. Pure.
struct PlayerPickCardSize {
  double width = 1;
  double height = 1.5;
  double availableWidth = 1;
};
PlayerPickCardSize playerPickCardSize(double geometryWidth);

// The height of the card grid: three rows of cards, their spacing and the lift of a selection.
double playerPickGridHeight(const PlayerPickCardSize& size);

// How much the confirmed card is enlarged: 70 % of the available width, between 1 and 2.4.
double playerPickConfirmedScale(const PlayerPickCardSize& size);

// The candidates' indexes in the grid's three rows: 0 and 1; 2; then every other one.
std::vector<std::vector<int>> playerPickRows(int candidateCount);

// One stat column of the review overlay; `valueText` is the digits or "-".
struct ReviewStatInfo {
  QString id;
  QString label;
  QString valueText;
};
// The six columns PAC, SHO, PAS, DRI, DEF, PHY of `item`, in that order.
std::vector<ReviewStatInfo> reviewStatInfos(const PlayerFaceItem& item);

}  // namespace ostrel
