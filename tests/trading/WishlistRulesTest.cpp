/*
 * Feeds small hand-built player lists, id lists and settings files to the wishlist rules and
 * compares the whole result, order included. The filter test is the centre: one shared player list
 * goes through a table of filter settings, each row changing just a field or two from the
 * defaults. The other tests cover the text rules around it, such as keys, bounds and colour names,
 * and what a stored wishlist turns into for upload.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "platform/Settings.h"
#include "trading/common/TradingHelpers.h"
#include "trading/wishlist/WishlistRules.h"

namespace ostrel {
namespace {

// The rating has no default, so a caller must pass std::nullopt to say that it is missing. Name
// and colour may be left off and are then absent, which is different from empty.
PlayerRecord player(std::string id, std::optional<std::int64_t> rating,
                    std::optional<std::string> name = std::nullopt,
                    std::optional<std::string> color = std::nullopt) {
  PlayerRecord record;
  record.id = std::move(id);
  record.rating = rating;
  record.name = std::move(name);
  record.color = std::move(color);
  return record;
}

// Keeps the order of the pointers, so comparing the result checks the sorting as well as the
// selection.
QStringList idsOf(const std::vector<const PlayerRecord*>& players) {
  QStringList ids;
  for (const PlayerRecord* p : players) ids.append(QString::fromStdString(p->id));
  return ids;
}

TEST(WishlistRulesTest, UniqueSortedCardIdsKeepsTheFirstIdOfAKeyAndSortsByCodePoint) {
  // "id100" has the same key as "100" and comes later, so it is dropped, and "!!" leaves no key at
  // all. The order is that of text, not numbers: "100" precedes "20" because '1' is below '2', and
  // "B" (66) precedes "a" (97).
  EXPECT_EQ(uniqueSortedCardIds({"20", "100", "id100", "b", "B", "!!", "a"}),
            (QStringList{"100", "20", "B", "a", "b"}));
}

TEST(WishlistRulesTest, RatingBoundsReadOnlyASignAndDigits) {
  struct Case {
    QString text;
    std::optional<qint64> bound;
  };
  // One bad character rejects the whole text: "8a" is not read as 8. The last row is a number of
  // twenty digits, more than a qint64 can hold, and gives no bound instead of a clamped one.
  const Case cases[] = {
      {"85", 85},           {"+85", 85},           {"-3", -3},
      {"", std::nullopt},   {" 85", std::nullopt}, {"8.5", std::nullopt},
      {"8a", std::nullopt}, {"+", std::nullopt},   {"99999999999999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(parseRatingBound(c.text), c.bound) << c.text.toStdString();
}

TEST(WishlistRulesTest, TheAddScreensFiltersAndLimits) {
  std::vector<PlayerRecord> players;
  // The ratings run from 40 to 89. There must be more than 200 such players, as the search for "p"
  // has to reach the higher limit and be cut by it.
  for (int i = 0; i < 230; ++i) players.push_back(player("p" + std::to_string(i), 40 + i % 50));
  players.push_back(player("1001", std::nullopt, "Éva Núñez", " gold "));
  players.push_back(player("1002", 85, "Bo", "Gold"));
  players.push_back(player("1003", 90, "Zed", "icons"));
  // The entry with a count of 0 shows that being listed is not enough to be owned.
  OwnedCountsByKey owned{{"1002", 2}, {"1003", 0}};

  struct Case {
    const char* what;
    WishlistAddFilters filters;
    // Left empty where the row is only about how many players come back.
    std::optional<QStringList> ids;  // exactly these, in order
    std::size_t count;
  };
  // Applies one change to default filters, so that a row of the table shows just what differs from
  // them.
  const auto with = [](auto change) {
    WishlistAddFilters filters;
    change(filters);
    return filters;
  };
  const Case cases[] = {
      {"no filter: the 50 best", {}, std::nullopt, 50},
      {"one letter raises the limit", with([](auto& f) { f.searchText = "p"; }), std::nullopt, 200},
      {"punctuation is no key", with([](auto& f) { f.searchText = " -!"; }), std::nullopt, 50},
      {"folded name search", with([](auto& f) { f.searchText = "eva"; }), QStringList{"1001"}, 1},
      {"owned only", with([](auto& f) { f.ownership = WishlistOwnershipFilter::owned; }),
       QStringList{"1002"}, 1},
      {"minimum above maximum", with([](auto& f) {
         f.ratingMinText = "90";
         f.ratingMaxText = "80";
       }),
       QStringList{}, 0},
      {"a missing rating is 0", with([](auto& f) { f.ratingMaxText = "0"; }), QStringList{"1001"},
       1},
      {"colour, exact after trimming",
       with([](auto& f) { f.selectedColor = QStringLiteral("gold"); }), QStringList{"1001"}, 1},
      {"rating text matches", with([](auto& f) {
         // The ids "p90" and "p190" contain 90 too, but both players are rated 80 (40 + 40), so
         // the minimum of 88 leaves only the player whose rating is 90.
         f.searchText = "90";
         f.ratingMinText = "88";
       }),
       QStringList{"1003"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto shown = filteredWishlistPlayers(players, owned, c.filters);
    EXPECT_EQ(shown.size(), c.count);
    if (c.ids) {
      EXPECT_EQ(idsOf(shown), *c.ids);
    }
  }
  // Sorted by rating, equal ratings in list order, a missing rating last.
  const std::vector<PlayerRecord> few{player("a", std::nullopt), player("b", 5), player("c", 5),
                                      player("d", 0)};
  // The missing rating of "a" ties with the 0 of "d", and "a" stays ahead because it comes first
  // in the list.
  EXPECT_EQ(idsOf(filteredWishlistPlayers(few, {}, {})), (QStringList{"b", "c", "a", "d"}));
  // Without owned counts nothing counts as owned.
  EXPECT_TRUE(filteredWishlistPlayers(
                  players, {}, with([](auto& f) { f.ownership = WishlistOwnershipFilter::owned; }))
                  .empty());
}

TEST(WishlistRulesTest, ColourOptionsAndChipKeys) {
  const std::vector<PlayerRecord> players{player("1", 1, {}, " gold "), player("2", 1, {}, "Gold"),
                                          player("3", 1, {}, "gold"), player("4", 1, {}, "  "),
                                          player("5", 1)};
  // " gold " and "gold" merge once trimmed, while "Gold" stays an option of its own. Blank and
  // missing colours offer nothing.
  EXPECT_EQ(wishlistColorOptions(players), (QStringList{"Gold", "gold"}));
  EXPECT_EQ(wishlistColorChipImageKey(" Rare Gold "), "rare_gold");
  EXPECT_EQ(wishlistColorChipImageKey("SLIVER"), "silver");
  EXPECT_EQ(wishlistColorChipImageKey("Icons"), "icon");
  EXPECT_EQ(wishlistOwnershipFilterFromName("Owned"), WishlistOwnershipFilter::owned);
  // Unlike the chip keys, the filter name must match in case.
  EXPECT_EQ(wishlistOwnershipFilterFromName("owned"), std::nullopt);
}

TEST(WishlistRulesTest, ThePickersKeyIgnoresCaseAndTheLargerOwnedCountCounts) {
  EXPECT_EQ(wishlistPickerCardKey(" ID123abc "), wishlistPickerCardKey("123ABC"));
  // Keys that differ only in case fall together here: "x" with 5 and "X" with 2 give 5, not 7.
  const auto counts = wishlistPickerOwnedCounts({{"abc", 1}, {"ABC", 1}, {"x", 5}, {"X", 2}});
  EXPECT_EQ(counts.value(wishlistPickerCardKey("abc")), 1) << "the larger, not the sum";
  EXPECT_EQ(counts.value(wishlistPickerCardKey("x")), 5);
}

TEST(WishlistRulesTest, TheUploadSendsAStoredEmptyListButNothingWhenNoneIsStored) {
  // Declared before the settings, so the directory outlives the object that uses a file in it.
  QTemporaryDir dir;
  Settings settings(dir.filePath("settings.ini"));
  EXPECT_FALSE(storedWishlistUpload(settings, "ana")) << "none stored: nothing to send";
  saveLocalWishlist(settings, {}, "ana");
  const auto empty = storedWishlistUpload(settings, "ana");
  // Stops the test here if there is no list, as the next line dereferences the optional.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  saveLocalWishlist(settings, {"200", "100"}, "ana");
  // Saved for "ana" and read for " ana ": spaces around the user name do not make another user.
  const auto items = storedWishlistUpload(settings, " ana ");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2u);
  // The ids were saved as 200, 100 and come back sorted.
  EXPECT_EQ((*items)[0].card_id(), "100");
  EXPECT_EQ((*items)[0].desired_count(), 1);
  // Writes under the user's key directly, since saveLocalWishlist() could not store a string
  // there.
  settings.setValue(perUserDefaultsKey(QLatin1StringView("wishlist_local_"), "bob"), "not a list");
  EXPECT_FALSE(storedWishlistUpload(settings, "bob")) << "a value of another type is no list";
}

}  // namespace
}  // namespace ostrel
