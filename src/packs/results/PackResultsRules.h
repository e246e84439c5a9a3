#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <vector>

#include "packs/PackCardDisplay.h"

namespace ostrel {

// The pure rules of the pack results screen; the view model applies them to its list.

// The position of the best pull: highest rating, then new before not new, then the highest id;
// among equal cards the first in stored order. None for an empty list.
std::optional<std::size_t> bestPullPosition(const std::vector<PackCardDisplay>& cards);

// A colour key trimmed, lower-cased and with every space made "_" (absent: empty).
QString normalizedAccentKey(const std::optional<QString>& colorKey);
// The screen's accent for a card colour key; the first matching keyword decides, cyan when none.
QColor accentTint(const std::optional<QString>& colorKey);

// Positions in the swipe order (rating ascending) and the grid order (rating descending); then
// new first, id ascending and stored position ascending in both.
std::vector<std::size_t> swipeOrder(const std::vector<PackCardDisplay>& cards);
std::vector<std::size_t> gridOrder(const std::vector<PackCardDisplay>& cards);
// The grid's cells: the grid order without the hero's own position. Another copy of the best
// pull keeps its cell, so the cells and the hero add up to the TOTAL the hero shows.
std::vector<std::size_t> gridRest(const std::vector<PackCardDisplay>& cards);

// The show-all grid's figures for a container `width` points wide. Sizes never go below 0.
struct PackResultsGridLayout {
  double usableWidth = 0;
  int columns = 3;
  QSizeF heroSize;
  bool simplifiedCells = false;
  bool animatedCells = false;
};
PackResultsGridLayout packResultsGridLayout(double width, bool regularWidth, bool reducedEffects,
                                            bool olderIPad, std::size_t cardCount);

// The swiped card's size in a container `width` points wide.
QSizeF packResultsSwipeCardSize(double width, bool regularWidth);

// Limits of the face prefetch: on showing the page (or a change of its card ids), and when the
// grid opens.
enum class FacePrefetchTrigger { Shown, ShowAll };
int facePrefetchLimit(FacePrefetchTrigger trigger, bool olderIPad, bool reducedEffects,
                      std::size_t cardCount);
// Downloads at once in one window of the prefetch.
inline int facePrefetchWindow(bool reducedEffects) {
  return reducedEffects ? 2 : 4;
}

// One card whose face the prefetch asks for: its stored position, the preferred name and the
// other names to try.
struct FaceFetch {
  std::size_t position = 0;
  QString key;
  QStringList alternatives;

  bool operator==(const FaceFetch&) const = default;
};
// The work of one prefetch over the first `limit` cards: cards without a face whose key (the
// item's `cardId`, else the card's id, trimmed) is not empty.
std::vector<FaceFetch> faceFetchList(const std::vector<PackCardDisplay>& cards, int limit);

// Where a drag of (dx, dy) that ended in a container of `size` sends the card: a swipe goes
// right, up or down by more than 120 points (left alone is no swipe) and flies off by the
// container's size; anything else springs back.
struct DragEndOutcome {
  bool isSwipe = false;
  QPointF offset;  // where the card goes now
};
DragEndOutcome dragEndOutcome(double dx, double dy, QSizeF size);

// The identity of the swiped card view: a change of any part gives a new view.
QString swipeCardIdentity(std::size_t shownPosition, const PackCardDisplay& card);

}  // namespace ostrel
