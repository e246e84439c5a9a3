#include "collection/CollectionPaging.h"

#include <algorithm>

namespace ostrel {

namespace {

int pagesFor(std::size_t cardCount, int perPage) {
  if (cardCount == 0) return 1;
  const std::size_t per = static_cast<std::size_t>(perPage);
  return static_cast<int>((cardCount + per - 1) / per);
}

}  // namespace

CollectionPage collectionPage(std::size_t cardCount, int requestedIndex, int perPage) {
  perPage = std::max(perPage, 1);
  CollectionPage page;
  page.totalPages = pagesFor(cardCount, perPage);
  page.currentPage = page.totalPages == 1 ? 0 : std::clamp(requestedIndex, 0, page.totalPages - 1);
  if (cardCount > 0) {
    page.begin = static_cast<std::size_t>(page.currentPage) * static_cast<std::size_t>(perPage);
    page.end = std::min(cardCount, page.begin + static_cast<std::size_t>(perPage));
    page.rangeText = QStringLiteral("%1-%2 of %3").arg(page.begin + 1).arg(page.end).arg(cardCount);
  } else {
    page.rangeText = QStringLiteral("0-0 of 0");
  }
  page.pageText = QStringLiteral("%1/%2").arg(page.currentPage + 1).arg(page.totalPages);
  page.hasPrevious = page.currentPage > 0;
  page.hasNext = page.currentPage < page.totalPages - 1;
  page.previousIndex = std::max(page.currentPage - 1, 0);
  page.nextIndex = std::min(page.currentPage + 1, page.totalPages - 1);
  return page;
}

int pageIndexAfterCountChange(std::size_t cardCount, int pageIndex, int perPage) {
  if (cardCount == 0) return 0;
  const int last = std::max(pagesFor(cardCount, std::max(perPage, 1)) - 1, 0);
  return pageIndex > last ? last : pageIndex;
}

}  // namespace ostrel
