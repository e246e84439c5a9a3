/*
 * Works out the heights a sheet can rest at and which of them it goes to after a drag. QML first
 * calls `detentHeights`, which parses, measures, sorts and thins out the detents, then passes that
 * result to `detentAfterDrag`. The indices therefore refer to the sorted list, not to the order in
 * which the screen wrote its detents.
 */
#include "ui/SheetDetents.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ostrel {
namespace {

std::optional<SheetDetent> detentFromVariant(const QVariant& value) {
  if (value.typeId() == QMetaType::QString) {
    const QString name = value.toString().trimmed().toLower();
    if (name == QLatin1String("medium")) return SheetDetent{SheetDetent::Kind::Medium};
    if (name == QLatin1String("large")) return SheetDetent{SheetDetent::Kind::Large};
    // A string is only ever read as a name, so "300" is refused while the number 300 is accepted.
    return std::nullopt;
  }
  bool ok = false;
  const double height = value.toDouble(&ok);
  // NaN has to stop here, because the later sort needs values that can be ordered.
  if (!ok || !std::isfinite(height) || height <= 0) return std::nullopt;
  return SheetDetent{SheetDetent::Kind::Height, height};
}

}  // namespace

double sheetDetentHeight(const SheetDetent& detent, double containerHeight, double topInset) {
  // Held at 0 or above because `std::clamp` below requires its upper bound not to be under its
  // lower one.
  const double large = std::max(containerHeight - topInset - largeSheetTopGap, 0.0);
  switch (detent.kind) {
    case SheetDetent::Kind::Medium:
      return std::min(containerHeight / 2.0, large);
    case SheetDetent::Kind::Large:
      return large;
    case SheetDetent::Kind::Height:
      return std::clamp(detent.height, 0.0, large);
  }
  return large;
}

int sheetDetentAfterDrag(std::span<const double> detentHeights, int currentIndex,
                         double dragDistance, double velocity, bool dismissible) {
  // Without this, `last` would be -1 and both the clamp and `front()` would be invalid.
  if (detentHeights.empty()) return dismissible ? -1 : 0;
  const int last = static_cast<int>(detentHeights.size()) - 1;
  currentIndex = std::clamp(currentIndex, 0, last);
  // Speed is judged before distance, so a flick moves one detent however far the sheet was
  // dragged. Exactly 800 is not yet a flick.
  if (velocity > sheetFlickVelocity) {
    if (currentIndex > 0) return currentIndex - 1;
    return dismissible ? -1 : 0;
  }
  if (velocity < -sheetFlickVelocity) return std::min(currentIndex + 1, last);

  // With heights 400 and 790, a sheet at 790 dragged down 250 is released at 540: 140 from the
  // first and 250 from the second, so it goes to index 0. It would be dismissed below 200.
  const double released = detentHeights[currentIndex] - dragDistance;
  if (dismissible && released < detentHeights.front() / 2.0) return -1;
  int nearest = 0;
  for (int i = 1; i <= last; ++i) {
    // The strict comparison leaves a tie with the lower detent.
    if (std::abs(detentHeights[i] - released) < std::abs(detentHeights[nearest] - released)) {
      nearest = i;
    }
  }
  return nearest;
}

QVariantList SheetRules::detentHeights(const QVariantList& detents, double containerHeight,
                                       double topInset) const {
  std::vector<double> heights;
  for (const QVariant& value : detents) {
    if (const auto detent = detentFromVariant(value)) {
      heights.push_back(sheetDetentHeight(*detent, containerHeight, topInset));
    }
  }
  if (heights.empty()) {
    heights.push_back(sheetDetentHeight({SheetDetent::Kind::Large}, containerHeight, topInset));
  }
  std::sort(heights.begin(), heights.end());
  // `std::unique` drops only neighbouring equals, hence the sort first. "large" and an oversized
  // fixed height both become the large height and merge here.
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  QVariantList result;
  for (double height : heights) result.append(height);
  return result;
}

int SheetRules::detentAfterDrag(const QVariantList& detentHeights, int currentIndex,
                                double dragDistance, double velocity, bool dismissible) const {
  std::vector<double> heights;
  for (const QVariant& value : detentHeights) heights.push_back(value.toDouble());
  return sheetDetentAfterDrag(heights, currentIndex, dragDistance, velocity, dismissible);
}

}  // namespace ostrel
