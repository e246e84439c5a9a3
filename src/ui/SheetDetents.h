#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <span>

namespace ostrel {

// The heights a sheet can rest at: half the screen, the full height, or a fixed height.
struct SheetDetent {
  enum class Kind { Medium, Large, Height };
  Kind kind = Kind::Large;
  double height = 0;  // for Kind::Height
};

// The gap between the top safe-area edge and a sheet at its large detent.
inline constexpr double largeSheetTopGap = 10;

// The height of the sheet at `detent` in a container of `containerHeight` whose top safe-area
// inset is `topInset`. A fixed height is kept within 0 and the large height.
double sheetDetentHeight(const SheetDetent& detent, double containerHeight, double topInset);

// A flick faster than this (points per second) moves the sheet one detent on, or dismisses it.
inline constexpr double sheetFlickVelocity = 800;

// Where a sheet goes when the user lets go of it. `detentHeights` are ascending; the sheet was
// at `currentIndex`, was dragged `dragDistance` points down (negative: up) and released at
// `velocity` points per second (positive: down). Dismisses (returns -1) only when `dismissible`:
// on a downward flick from the lowest detent, or when less than half the lowest detent is left.
int sheetDetentAfterDrag(std::span<const double> detentHeights, int currentIndex,
                         double dragDistance, double velocity, bool dismissible);

// Sheet rules for QML. A detent is written "medium", "large" or a number of points.
class SheetRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  explicit SheetRules(QObject* parent = nullptr) : QObject(parent) {}

  // The heights of `detents`, ascending, with duplicates removed; ["large"] when none is valid.
  Q_INVOKABLE QVariantList detentHeights(const QVariantList& detents, double containerHeight,
                                         double topInset) const;
  Q_INVOKABLE int detentAfterDrag(const QVariantList& detentHeights, int currentIndex,
                                  double dragDistance, double velocity, bool dismissible) const;
};

}  // namespace ostrel
