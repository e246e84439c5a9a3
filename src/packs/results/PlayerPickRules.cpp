/*
 * Computes the pick screen's layout numbers, index rows and stat texts from plain arguments,
 * keeping no state. The card size is worked out first and then passed to the grid height and the
 * confirmed scale, so those agree with the cards only when they get the size made for the same
 * width.
 */
#include "packs/results/PlayerPickRules.h"

#include <algorithm>
#include <optional>

#include "packs/results/PlayerPickKeys.h"

namespace ostrel {

namespace {

constexpr double kSideMargins = 48;
constexpr double kWidthPerCard = 2.6;
constexpr double kMaxCardWidth = 150;
constexpr double kRowSpacings = 28;
constexpr double kSelectionLift = 40;

ReviewStatInfo stat(const char* id, const char* label, const std::optional<std::int64_t>& value) {
  return {QString::fromLatin1(id), QString::fromLatin1(label),
          value ? QString::number(*value) : QString(PlayerPickText::missingStat)};
}

}  // namespace

PlayerPickCardSize playerPickCardSize(double geometryWidth) {
  const double available = geometryWidth - kSideMargins;
  // Also catches NaN.
  if (!(available >= 1)) return {};
  // A width of 308 leaves 260, which gives a card of 100 by 150, a grid 3 * 150 + 28 + 40 = 518
  // high and a confirmed scale of 260 * 0.7 / 100 = 1.82.
  const double perCard = available / kWidthPerCard;
  const double width = perCard >= kMaxCardWidth ? kMaxCardWidth : std::max(perCard, 1.0);
  return {width, width * 1.5, available};
}

double playerPickGridHeight(const PlayerPickCardSize& size) {
  return 3 * size.height + kRowSpacings + kSelectionLift;
}

double playerPickConfirmedScale(const PlayerPickCardSize& size) {
  return std::max(std::min(size.availableWidth * 0.7 / size.width, 2.4), 1.0);
}

std::vector<std::vector<int>> playerPickRows(int candidateCount) {
  // The three rows exist even when empty: no candidates give three empty rows, five give {0, 1},
  // {2}, {3, 4}.
  std::vector<std::vector<int>> rows(3);
  for (int index = 0; index < candidateCount; ++index) {
    const std::size_t row = index < 2 ? 0 : index == 2 ? 1 : 2;
    rows[row].push_back(index);
  }
  return rows;
}

std::vector<ReviewStatInfo> reviewStatInfos(const PlayerFaceItem& item) {
  return {stat("pac", "PAC", item.pac), stat("sho", "SHO", item.sho), stat("pas", "PAS", item.pas),
          stat("dri", "DRI", item.dri), stat("def", "DEF", item.def), stat("phy", "PHY", item.phy)};
}

}  // namespace ostrel
