/*
 * Tests the pure functions that read rating texts, decide whether a filter is on, and filter and
 * sort collection cards. The cards are built in memory, so no cache, settings or event loop is
 * involved. Text bounds and an optional colour go in, and the result comes out as cards or as
 * positions in the input, highest rating first.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <limits>

#include "collection/CollectionFilters.h"

namespace ostrel {
namespace {

// The id doubles as the name, and a nullopt rating makes an unrated card. The count is always 1,
// as no test here depends on it.
FilteredCollectionCard card(const QString& id, std::optional<std::int64_t> rating,
                            const QString& color = QStringLiteral("gold")) {
  PlayerFaceItem item;
  item.id = id;
  item.name = id;
  item.color = color;
  item.rating = rating;
  return {id, 1, std::make_shared<const PlayerFaceItem>(item), std::nullopt};
}

// A card whose player is unknown: the null item leaves it without colour and rating, which the
// filters must handle.
FilteredCollectionCard cardWithoutRecord(const QString& id) {
  return {id, 1, nullptr, {}};
}

QStringList ids(const std::vector<FilteredCollectionCard>& cards) {
  QStringList list;
  for (const auto& c : cards) list.append(c.id);
  return list;
}

// The whole text must be a number: one optional sign, then ASCII digits, with no spaces. Leading
// zeros are fine, so "007" is 7. A value one past the 64-bit range gives no bound at all; it is
// not cut down to the limit.
TEST(CollectionFiltersTest, RatingTextsAreBoundsOnlyWhenTheyAreWholeSignedNumbers) {
  struct Case {
    QString text;
    std::optional<std::int64_t> bound;
  } cases[] = {
      {"", std::nullopt},
      {" ", std::nullopt},
      {"abc", std::nullopt},
      {" 80", std::nullopt},
      {"80 ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"8 0", std::nullopt},
      {"80", 80},
      {"+80", 80},
      {"-5", -5},
      {"007", 7},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {QString::fromUtf8("\xd9\xa8\xd9\xa0"), std::nullopt},  // Arabic-Indic digits
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseRatingBound(c.text), c.bound) << c.text.toStdString();
  }
}

TEST(CollectionFiltersTest, FiltersAreActiveWithAColourOrANumericText) {
  EXPECT_FALSE(filtersActive({}));
  EXPECT_FALSE(filtersActive({"abc", "", std::nullopt}));
  // Padded numbers are no bounds, so they must not switch the filters on either.
  EXPECT_FALSE(filtersActive({" 80", "80 ", std::nullopt}));
  EXPECT_TRUE(filtersActive({"80", "", std::nullopt}));
  EXPECT_TRUE(filtersActive({"", "-5", std::nullopt}));
  EXPECT_TRUE(filtersActive({"", "", QString()}));  // a chosen colour, even the empty one
}

TEST(CollectionFiltersTest, FilterAndSortKeepsColourAndInclusiveBoundsHighestFirstStable) {
  // Cards a, c and g tie at 80 and must keep their input order. Unrated e and f, which has no
  // record, count as 0 and so come after h with its rating of 1.
  const std::vector<FilteredCollectionCard> cards{
      card("a", 80, "gold"),  card("b", 90, "Gold "),  card("c", 80, "rare_gold"),
      card("d", 85, " GOLD"), card("e", std::nullopt), cardWithoutRecord("f"),
      card("g", 80, "gold"),  card("h", 1, "gold"),
  };
  // Bounds treat a missing rating as 0: from 0 upwards e and f stay, from 1 they drop out, and
  // from -5 to 0 only they remain. A blank colour folds to the empty text, which fits only f, the
  // card without a record.
  struct Case {
    const char* name;
    CollectionFilters filters;
    QStringList expected;
  } cases[] = {
      {"no filter sorts only", {}, {"b", "d", "a", "c", "g", "h", "e", "f"}},
      {"colour folds both sides",
       {"", "", QStringLiteral(" Gold")},
       {"b", "d", "a", "g", "h", "e"}},
      {"bounds inclusive", {"80", "85", std::nullopt}, {"d", "a", "c", "g"}},
      {"lowest above highest is empty", {"90", "80", std::nullopt}, {}},
      {"lowest 0 keeps unrated", {"0", "", std::nullopt}, {"b", "d", "a", "c", "g", "h", "e", "f"}},
      {"lowest 1 drops unrated", {"1", "", std::nullopt}, {"b", "d", "a", "c", "g", "h"}},
      {"signed bound", {"+85", "", std::nullopt}, {"b", "d"}},
      {"negative bound", {"-5", "0", std::nullopt}, {"e", "f"}},
      {"a text that is no number is no bound",
       {" 80", "80 ", std::nullopt},
       {"b", "d", "a", "c", "g", "h", "e", "f"}},
      {"blank colour never matches a card with a record colour",
       {"", "", QStringLiteral("  ")},
       {"f"}},
      {"unknown colour", {"", "", QStringLiteral("toty")}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ids(filterAndSort(cards, c.filters)), c.expected) << c.name;
  }
}

TEST(CollectionFiltersTest, PositionsAndCardsAgreeAndShareTheItems) {
  const std::vector<FilteredCollectionCard> cards{card("a", 70), card("b", 99)};
  const std::vector<std::size_t> positions = filterAndSortPositions(cards, {});
  // Positions index the input: b, rated 99, sits at 1 and comes first, then a at 0.
  EXPECT_EQ(positions, (std::vector<std::size_t>{1, 0}));
  const auto sorted = filterAndSort(cards, {});
  // Compares pointers, not contents: the sorted cards must share the input's items, not copy them.
  EXPECT_EQ(sorted.front().item.get(), cards[1].item.get());
  EXPECT_TRUE(filterAndSort({}, {"1", "2", QStringLiteral("gold")}).empty());
}

}  // namespace
}  // namespace ostrel
