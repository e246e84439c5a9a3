#pragma once

#include <QString>
#include <cstddef>

namespace ostrel {

// One page of a paged card grid (the group detail and the filtered cards alike). The requested
// index may be stale; every figure here goes through the clamp, so it never names an empty or
// missing page.
struct CollectionPage {
  int totalPages = 1;   // 1 for an empty list
  int currentPage = 0;  // the requested index clamped to 0 ... totalPages - 1
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last card shown
  QString rangeText;    // "51-100 of 120"; "0-0 of 0" for an empty list
  QString pageText;     // "2/3"
  bool hasPrevious = false;
  bool hasNext = false;
  int previousIndex = 0;  // the index "Previous" sets
  int nextIndex = 0;      // the index "Next" sets
};

// `perPage` below 1 counts as 1.
CollectionPage collectionPage(std::size_t cardCount, int requestedIndex, int perPage);

// The stored index after the number of cards changed: 0 for no cards, the last page when it
// points past it, else unchanged.
int pageIndexAfterCountChange(std::size_t cardCount, int pageIndex, int perPage);

}  // namespace ostrel
