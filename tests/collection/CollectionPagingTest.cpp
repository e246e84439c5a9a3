/*
 * Table-driven checks of the paging arithmetic behind the collection grids. The first test feeds
 * card counts, requested indices and page sizes to collectionPage and compares the whole resulting
 * page. The second checks which index pageIndexAfterCountChange keeps when the card count changes
 * under a page already chosen.
 */
#include <gtest/gtest.h>

#include "collection/CollectionPaging.h"

namespace ostrel {
namespace {

// Both grids page through this one function.
TEST(CollectionPagingTest, PagesClampTheRequestedIndexAndNameTheirRange) {
  // Page indices and begin/end count from zero with end exclusive, while the two texts count from
  // one: 120 cards at index 1 give begin 50, end 100, "51-100 of 120" and "2/3". An empty
  // collection still has one page.
  struct Case {
    std::size_t count;
    int requested;
    int perPage;
    int totalPages;
    int current;
    std::size_t begin, end;
    const char* range;
    const char* page;
    bool previous, next;
    int previousIndex, nextIndex;
  } cases[] = {
      {0, 0, 50, 1, 0, 0, 0, "0-0 of 0", "1/1", false, false, 0, 0},
      {0, 4, 50, 1, 0, 0, 0, "0-0 of 0", "1/1", false, false, 0, 0},
      {1, 0, 50, 1, 0, 0, 1, "1-1 of 1", "1/1", false, false, 0, 0},
      {50, 0, 50, 1, 0, 0, 50, "1-50 of 50", "1/1", false, false, 0, 0},
      {51, 1, 50, 2, 1, 50, 51, "51-51 of 51", "2/2", true, false, 0, 1},
      {120, 0, 50, 3, 0, 0, 50, "1-50 of 120", "1/3", false, true, 0, 1},
      {120, 1, 50, 3, 1, 50, 100, "51-100 of 120", "2/3", true, true, 0, 2},
      {120, 2, 50, 3, 2, 100, 120, "101-120 of 120", "3/3", true, false, 1, 2},
      {120, 7, 50, 3, 2, 100, 120, "101-120 of 120", "3/3", true, false, 1, 2},
      {120, -3, 50, 3, 0, 0, 50, "1-50 of 120", "1/3", false, true, 0, 1},
      {3, 1, 0, 3, 1, 1, 2, "2-2 of 3", "2/3", true, true, 0, 2},  // below 1 counts as 1
  };
  for (const Case& c : cases) {
    const CollectionPage page = collectionPage(c.count, c.requested, c.perPage);
    SCOPED_TRACE(::testing::Message() << c.count << " cards, index " << c.requested);
    EXPECT_EQ(page.totalPages, c.totalPages);
    EXPECT_EQ(page.currentPage, c.current);
    EXPECT_EQ(page.begin, c.begin);
    EXPECT_EQ(page.end, c.end);
    EXPECT_EQ(page.rangeText, QString::fromLatin1(c.range));
    EXPECT_EQ(page.pageText, QString::fromLatin1(c.page));
    EXPECT_EQ(page.hasPrevious, c.previous);
    EXPECT_EQ(page.hasNext, c.next);
    // Neighbour indices are checked even where hasPrevious or hasNext is false: at either end they
    // stay on the current page, so they remain valid indices.
    EXPECT_EQ(page.previousIndex, c.previousIndex);
    EXPECT_EQ(page.nextIndex, c.nextIndex);
  }
}

// With 50 cards a page, 40 cards fill one page, so index 2 falls back to 0; 101 cards need three,
// so index 1 stays.
TEST(CollectionPagingTest, ACountChangeMovesAStaleIndexToTheLastPage) {
  struct Case {
    std::size_t count;
    int index;
    int expected;
  } cases[] = {
      {40, 2, 0},   // 120 shrank to 40 while on page 3
      {0, 2, 0},    // emptied
      {120, 2, 2},  // still there
      {120, 9, 2},  // past the end
      {101, 1, 1},  // unchanged
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pageIndexAfterCountChange(c.count, c.index, 50), c.expected) << c.count;
  }
}

}  // namespace
}  // namespace ostrel
