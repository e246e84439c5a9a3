/*
 * Checks the marketplace rules that work on plain listings: display texts, status and ownership
 * tests, search and sorting, paging, buy failure messages and the memo of folded search keys.
 * Items are looked up by normalised card key, and a listing without an item must still be shown,
 * found and sorted. filteredListings() brings most of this together, taking listings, items,
 * search text, sort option and a memo that can be reused from call to call. The current time is
 * passed in as a number, so no test depends on the clock.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <limits>

#include "market/MarketKeys.h"
#include "market/MarketListingFixtures.h"
#include "market/MarketRules.h"

namespace ostrel {
namespace {

using testing::ListingSpec;
using testing::makeItem;
using testing::makeListing;

// The default locale is shared by the whole process and decides how numbers are written by code
// that uses it. It is fixed to US English for these tests and set to the C locale afterwards, so
// the choice does not reach tests that run later.
class MarketRulesTest : public ::testing::Test {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// Takes pointers because filteredListings() hands out pointers to listings, not copies. The
// listings must therefore outlive the result.
std::vector<std::string> idsOf(const std::vector<const market::MarketListing*>& listings) {
  std::vector<std::string> ids;
  for (const market::MarketListing* listing : listings) ids.push_back(listing->listing_id());
  return ids;
}

TEST_F(MarketRulesTest, TimeRemainingTexts) {
  constexpr std::int64_t now = 1'700'000'000'000;
  // The two extremes lie too far apart for their difference to fit in 64 bits, so the function has
  // to cope with them without a plain subtraction overflowing.
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
  struct Case {
    std::int64_t expiresAt;
    std::int64_t now;
    const char* text;
  };
  // Whole seconds are rounded down: 59,999 ms is 59s and 999 ms is 0s. Only the two largest units
  // appear, so 7,500,000 ms, or 7500 seconds, is 2h 5m, and hours are never turned into days.
  // Times already past show 0s. The limit of 366 days is inclusive: 366 times 24 gives 8784h, and
  // one second more gives a dash.
  const Case cases[] = {
      {now + 59'999, now, "59s"},
      {now + 60'000, now, "1m 0s"},
      {now + 3'600'000, now, "1h 0m"},
      {now + 7'500'000, now, "2h 5m"},
      {now + 725'000, now, "12m 5s"},
      {now + 30 * 3'600'000LL, now, "30h 0m"},
      {now - 500, now, "0s"},
      {now - 86'400'000, now, "0s"},
      {now + 999, now, "0s"},
      {now + 366 * 86'400'000LL, now, "8784h 0m"},
      // Further away than any listing runs: no time left to show.
      {now + 366 * 86'400'000LL + 1000, now, "-"},
      {max, min, "-"},
      {min, max, "0s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatTimeRemaining(c.expiresAt, c.now), QString::fromLatin1(c.text)) << c.text;
  }
}

TEST_F(MarketRulesTest, CardTexts) {
  struct ColorCase {
    const char* color;
    const char* label;
  };
  // Underscores and hyphens become spaces, and each word gets one capital with the rest in lower
  // case, so "TOTY" becomes "Toty". A colour with no word left in it reads as unknown, the same as
  // a missing item.
  const ColorCase colors[] = {{"rare_gold", "Rare Gold"},
                              {"TOTY", "Toty"},
                              {"team-of-the-week", "Team Of The Week"},
                              {"   ", "Unknown"},
                              {"_", "Unknown"}};
  for (const ColorCase& c : colors) {
    const PlayerFaceItem item = makeItem("1", "A", QString::fromLatin1(c.color));
    EXPECT_EQ(listingColorLabel(&item), QString::fromLatin1(c.label)) << c.color;
  }
  EXPECT_EQ(listingColorLabel(nullptr), MarketScreenText::unknownColor);

  struct SellerCase {
    const char* seller;
    const char* shown;
  };
  // A seller name that as a whole looks like an email address is replaced, so the address is not
  // shown. The pattern needs a dot in the domain and no text around it: "bob@localhost" and a
  // sentence containing an address stay as they are. Other names are only trimmed.
  const SellerCase sellers[] = {{"", "Manager"},
                                {"  \n", "Manager"},
                                {"  Bob@Example.COM ", "Manager"},
                                {" striker9 ", "striker9"},
                                {"bob@localhost", "bob@localhost"},
                                {"mail me at bob@example.com", "mail me at bob@example.com"}};
  for (const SellerCase& c : sellers) {
    EXPECT_EQ(listingSellerName(QString::fromLatin1(c.seller)), QString::fromLatin1(c.shown))
        << c.seller;
  }

  const market::MarketListing listing = makeListing({.id = "l", .cardId = " id123 "});
  const PlayerFaceItem blank = makeItem("123", "   ", "gold");
  const PlayerFaceItem named = makeItem("123", " Mar Tesso ", "gold");
  // Without a usable name the card id is shown exactly as stored, spaces included. A name made of
  // spaces counts as missing, while a real name is trimmed.
  EXPECT_EQ(listingDisplayName(listing, nullptr), QStringLiteral(" id123 "));
  EXPECT_EQ(listingDisplayName(listing, &blank), QStringLiteral(" id123 "));
  EXPECT_EQ(listingDisplayName(listing, &named), QStringLiteral("Mar Tesso"));

  // sbcOnly alone is enough here, as isSbc is false on this item.
  const PlayerFaceItem sbcOnly = makeItem("1", "A", "gold", false, true);
  EXPECT_TRUE(listingIsSbc(&sbcOnly));
  EXPECT_FALSE(listingIsSbc(&named));
  EXPECT_FALSE(listingIsSbc(nullptr));

  EXPECT_FALSE(isOwnedCount(std::nullopt));
  EXPECT_FALSE(isOwnedCount(0));
  EXPECT_FALSE(isOwnedCount(-2));
  EXPECT_TRUE(isOwnedCount(1));

  struct OwnCase {
    const char* seller;
    const char* own;
    bool isOwn;
  };
  // Both sides are trimmed before comparing, but blank never equals blank. Otherwise a listing
  // without a seller would count as one's own whenever the user's id is empty.
  const OwnCase owners[] = {{"ana@example.com", "ana@example.com", true},
                            {" ana@example.com\n", "ana@example.com ", true},
                            {"bob@example.com", "ana@example.com", false},
                            {"", "", false},
                            {"  ", " ", false},
                            {"ana@example.com", "", false}};
  for (const OwnCase& c : owners) {
    EXPECT_EQ(
        isOwnListing(makeListing({.id = "l", .seller = c.seller}), QString::fromLatin1(c.own)),
        c.isOwn)
        << c.seller << " / " << c.own;
  }
}

TEST_F(MarketRulesTest, StatusesAndTheSoldTest) {
  struct Case {
    const char* status;
    std::int64_t soldAt;
    bool active;
    bool sold;
  };
  // The status is trimmed and compared as a whole word in any case, so "inactive" is not active
  // and "sold out" is not sold. A positive sold time is enough by itself: "cancelled" with soldAt
  // 5 counts as sold.
  const Case cases[] = {
      {"ACTIVE", 0, true, false},    {" active\n", 0, true, false}, {"inactive", 0, false, false},
      {"SOLD", 0, false, true},      {"  sold ", 0, false, true},   {"unsold", 0, false, false},
      {"sold out", 0, false, false}, {"cancelled", 5, false, true}, {"", 0, false, false},
  };
  for (const Case& c : cases) {
    const market::MarketListing listing =
        makeListing({.id = "l", .cardId = "1", .status = c.status, .soldAt = c.soldAt});
    EXPECT_EQ(isActiveListingStatus(listing.status()), c.active) << c.status;
    EXPECT_EQ(isSoldListing(listing), c.sold) << c.status;
  }
}

TEST_F(MarketRulesTest, NewestFirstOrdersByTheLaterTimeAndKeepsTies) {
  std::vector<market::MarketListing> listings{
      makeListing({.id = "a", .createdAt = 10}),
      makeListing({.id = "b", .createdAt = 5, .soldAt = 30}),
      makeListing({.id = "c", .createdAt = 30}),
      makeListing({.id = "d", .createdAt = 20, .soldAt = 0}),
      makeListing({.id = "e", .createdAt = -4}),
  };
  // Each listing is ranked by the later of its created and sold times: b was created at 5 but sold
  // at 30, so it ties with c. The tie keeps the order of the input, b before c.
  sortListingsNewestFirst(listings);
  std::vector<std::string> ids;
  for (const auto& l : listings) ids.push_back(l.listing_id());
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "c", "d", "a", "e"}));

  // Starts from the order left by the first sort and looks at creation time alone, so b falls back
  // to 5 and lands between a and e.
  sortListingsByCreatedAtDescending(listings);
  ids.clear();
  for (const auto& l : listings) ids.push_back(l.listing_id());
  EXPECT_EQ(ids, (std::vector<std::string>{"c", "d", "a", "b", "e"}));
}

TEST_F(MarketRulesTest, ARepeatedListingIdKeepsTheLaterListing) {
  std::vector<market::MarketListing> listings{
      makeListing({.id = "a", .price = 1}), makeListing({.id = "b", .price = 2}),
      makeListing({.id = "a", .price = 3}), makeListing({.id = "", .price = 4}),
      makeListing({.id = "", .price = 5})};
  std::vector<std::pair<std::string, int>> kept;
  // The survivor stays at the place of its last appearance: a moves behind b with price 3. The
  // empty id is treated like any other, so only the second of the two such listings is left.
  for (const auto& l : uniqueListingsLaterWins(listings)) {
    kept.emplace_back(l.listing_id(), l.buy_now_price());
  }
  EXPECT_EQ(kept, (std::vector<std::pair<std::string, int>>{{"b", 2}, {"a", 3}, {"", 5}}));
}

TEST_F(MarketRulesTest, SortOptionsRoundTripTheirRawValues) {
  // Titles stand in the order of marketplaceSortOptions() and are read with a running index, so a
  // new option needs its title here at the same place.
  const char* titles[] = {"Time Order",         "Newest",   "Price: Low to High",
                          "Price: High to Low", "Name A-Z", "Color A-Z"};
  int index = 0;
  for (MarketplaceSortOption option : marketplaceSortOptions()) {
    EXPECT_EQ(marketplaceSortOptionFromRawValue(marketplaceSortOptionRawValue(option)), option);
    EXPECT_EQ(marketplaceSortOptionTitle(option), QString::fromLatin1(titles[index++]));
  }
  // An unknown raw value, even one differing only in case, gives no option rather than a default.
  EXPECT_FALSE(marketplaceSortOptionFromRawValue(QStringLiteral("NameAZ")));
}

TEST_F(MarketRulesTest, SearchFindsNamesColoursIdsAndPrices) {
  const std::vector<market::MarketListing> listings{
      makeListing({.id = "elio", .cardId = "101", .price = 15000}),
      makeListing({.id = "gold", .cardId = "102", .price = 1500}),
      makeListing({.id = "bare", .cardId = "id20801", .price = 99}),
      makeListing({.id = "blank", .cardId = "103", .price = -20}),
  };
  // The keys are normalised card keys. Card "id20801" deliberately has no entry, which makes
  // "bare" a listing without an item.
  ListingItemsByKey items{
      {"101", makeItem("101", QStringLiteral("\u00C9lio Santan\u00E8"), "rare_gold")},
      {"102", makeItem("102", "O'Brien-Kay", "Rare-Gold")},
      {"103", makeItem("103", "Third", "  ")},
  };
  struct Case {
    QString search;
    std::vector<std::string> ids;
  };
  // Query and listing texts are folded alike: accents, case, spaces and punctuation disappear, so
  // "eli-o" finds "Élio" and "15 000" finds the price 15000. A query that folds to nothing, such
  // as "  -- ", matches everything. A match may start anywhere in a text: "NKNO" finds the unknown
  // colour label, and "150" finds both 1500 and 15000.
  const Case cases[] = {
      {"", {"elio", "gold", "bare", "blank"}},
      {"  -- ", {"elio", "gold", "bare", "blank"}},
      {"elio", {"elio"}},
      {"SANTANE", {"elio"}},
      {"elio santane", {"elio"}},
      {"eli-o", {"elio"}},
      {"obrienkay", {"gold"}},
      {"o brien", {"gold"}},
      {"rare gold", {"elio", "gold"}},
      {"RARE GOLD", {"elio", "gold"}},
      {"unknown", {"bare", "blank"}},
      {"NKNO", {"bare", "blank"}},
      {"15,000", {"elio"}},
      {"15 000", {"elio"}},
      {"150", {"elio", "gold"}},
      {"id20801", {"bare"}},
      {"20", {"bare", "blank"}},  // the card id, and "-20" in digits
      {"zzz", {}},
  };
  // One memo serves all the searches, so keys stored for one query must be right for the next.
  ListingSearchMemo memo;
  for (const Case& c : cases) {
    // The listings share one creation time, so this sort leaves them in input order and the
    // expected ids can be written that way.
    EXPECT_EQ(
        idsOf(filteredListings(listings, items, c.search, MarketplaceSortOption::newest, memo)),
        c.ids)
        << c.search.toStdString();
  }
}

TEST_F(MarketRulesTest, SortsOrderTheMatchesStably) {
  const std::vector<market::MarketListing> listings{
      makeListing({.id = "a", .cardId = "1", .price = 500, .createdAt = 10, .expiresAt = 300}),
      makeListing({.id = "b", .cardId = "2", .price = 500, .createdAt = 30, .expiresAt = 200}),
      makeListing(
          {.id = "c", .cardId = "id20801", .price = 100, .createdAt = 30, .expiresAt = 300}),
      makeListing({.id = "d", .cardId = "4", .price = 900, .createdAt = 20, .expiresAt = 100}),
      makeListing({.id = "e", .cardId = "5", .price = 100, .createdAt = 5, .expiresAt = 250}),
  };
  const ListingItemsByKey items{
      {"1", makeItem("1", "Zed", "rare_gold")},
      {"2", makeItem("2", "ivan", "bronze")},
      {"4", makeItem("4", "", "gold")},
      {"5", makeItem("5", "Jo", "")},
  };
  struct Case {
    MarketplaceSortOption sort;
    std::vector<std::string> ids;
  };
  // Ties are settled by further keys. For timeOrder, a and c both expire at 300 and the newer c
  // comes first. For either price order, equal prices go by earlier expiry: b (200) before a
  // (300), and e (250) before c (300). So priceHighToLow is not simply the reverse of
  // priceLowToHigh. The unknown colours e and c follow the same expiry rule.
  const Case cases[] = {
      {MarketplaceSortOption::timeOrder, {"d", "b", "e", "c", "a"}},
      {MarketplaceSortOption::newest, {"b", "c", "d", "a", "e"}},
      {MarketplaceSortOption::priceLowToHigh, {"e", "c", "b", "a", "d"}},
      {MarketplaceSortOption::priceHighToLow, {"d", "b", "a", "e", "c"}},
      // The empty name first; the bare card id sorts among the names beginning with i.
      {MarketplaceSortOption::nameAZ, {"d", "c", "b", "e", "a"}},
      // bronze, gold, rare gold, then "Unknown" for the bare id and the empty colour.
      {MarketplaceSortOption::colorAZ, {"b", "d", "a", "e", "c"}},
  };
  ListingSearchMemo memo;
  for (const Case& c : cases) {
    EXPECT_EQ(idsOf(filteredListings(listings, items, QString(), c.sort, memo)), c.ids)
        << marketplaceSortOptionRawValue(c.sort).toStdString();
  }
}

// A listing without a price is no bargain: it comes after every priced one in both orders.
TEST_F(MarketRulesTest, AListingWithoutAPriceSortsLast) {
  // A negative price means no price, while 0 is a real one and sorts as the cheapest. The smallest
  // 32-bit value is included because negating it would overflow; it is written as a subtraction
  // since 2147483648 does not fit in an int.
  const std::vector<market::MarketListing> listings{
      makeListing({.id = "none", .cardId = "1", .price = -1, .expiresAt = 100}),
      makeListing({.id = "dear", .cardId = "2", .price = 900, .expiresAt = 300}),
      makeListing({.id = "lowest", .cardId = "3", .price = -2147483647 - 1, .expiresAt = 200}),
      makeListing({.id = "cheap", .cardId = "4", .price = 0, .expiresAt = 400}),
  };
  ListingSearchMemo memo;
  // The two unpriced listings are not ordered by their numbers: "none" expires at 100 and "lowest"
  // at 200, so they stand in that order in both directions.
  EXPECT_EQ(
      idsOf(filteredListings(listings, {}, QString(), MarketplaceSortOption::priceLowToHigh, memo)),
      (std::vector<std::string>{"cheap", "dear", "none", "lowest"}));
  EXPECT_EQ(
      idsOf(filteredListings(listings, {}, QString(), MarketplaceSortOption::priceHighToLow, memo)),
      (std::vector<std::string>{"dear", "cheap", "none", "lowest"}));
}

// More distinct listings than the memo keeps: it forgets its entries in the middle of the pass,
// while the sort still compares the keys of the listings seen before.
TEST_F(MarketRulesTest, SortsMoreListingsThanTheMemoKeeps) {
  constexpr int count = 16'500;
  std::vector<market::MarketListing> listings;
  listings.reserve(count);
  for (int i = 0; i < count; ++i) {
    // Ranks run against the index: the first listing gets "c16500" and the last "c00001". Padding
    // to five digits makes text order equal number order. With no items given, the name sort falls
    // back on these card ids.
    const std::string rank = QString::number(count - i).rightJustified(5, u'0').toStdString();
    listings.push_back(makeListing({.id = "l" + std::to_string(i), .cardId = "c" + rank}));
  }
  std::vector<std::string> reversed;
  for (int i = count - 1; i >= 0; --i) reversed.push_back("l" + std::to_string(i));
  ListingSearchMemo memo;
  for (int pass = 0; pass < 2; ++pass) {  // the second pass meets a memo that forgot
    EXPECT_EQ(idsOf(filteredListings(listings, {}, QString(), MarketplaceSortOption::nameAZ, memo)),
              reversed);
  }
}

TEST_F(MarketRulesTest, OnlyLiveWellFormedListingsOfferBuyNow) {
  constexpr std::int64_t now = 1'700'000'000'000;
  struct Case {
    const char* name;
    ListingSpec spec;
    bool buyable;
  };
  // The expiry must lie strictly after now, so a listing that expires at this very millisecond is
  // refused, and so is one whose expiry was left at 0. Price 0 can be bought but a negative price
  // cannot. The status ignores case and outer spaces, while an id of only white space counts as
  // empty.
  const Case cases[] = {
      {"live", {.id = "l", .price = 500, .expiresAt = now + 1}, true},
      {"free", {.id = "l", .price = 0, .expiresAt = now + 1}, true},
      {"status in any case", {.id = "l", .expiresAt = now + 1, .status = " active\n"}, true},
      {"expires now", {.id = "l", .expiresAt = now}, false},
      {"no expiry", {.id = "l"}, false},
      {"negative price", {.id = "l", .price = -500, .expiresAt = now + 1}, false},
      {"empty id", {.id = "", .expiresAt = now + 1}, false},
      {"blank id", {.id = " \n", .expiresAt = now + 1}, false},
      {"empty status", {.id = "l", .expiresAt = now + 1, .status = ""}, false},
      {"unknown status", {.id = "l", .expiresAt = now + 1, .status = "PENDING"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isBuyableListing(makeListing(c.spec), now), c.buyable) << c.name;
  }
}

TEST_F(MarketRulesTest, PagesAreClampedIntoRange) {
  struct Case {
    std::size_t count;
    int page;
    int totalPages;
    int clamped;
    std::size_t start;
    std::size_t end;
  };
  // Pages count from 1, and an empty market still has one page. The range is half open: 51
  // listings on page 2 give 50 to 51, a single listing. Pages outside the range move to the
  // nearest one, so page 4 of 2 becomes 2 and page -7 becomes 1.
  const Case cases[] = {
      {0, 1, 1, 1, 0, 0},      {50, 1, 1, 1, 0, 50},  {51, 1, 2, 1, 0, 50},   {51, 2, 2, 2, 50, 51},
      {100, 4, 2, 2, 50, 100}, {120, 0, 3, 1, 0, 50}, {120, -7, 3, 1, 0, 50},
  };
  for (const Case& c : cases) {
    const int total = marketplaceTotalPages(c.count, kMarketplacePageSize);
    EXPECT_EQ(total, c.totalPages) << c.count;
    EXPECT_EQ(marketplaceClampedPage(c.page, total), c.clamped) << c.count << " " << c.page;
    // The page goes in unclamped, so marketplacePageRange() has to clamp it itself: 100 listings
    // and page 4 give 50 to 100.
    EXPECT_EQ(marketplacePageRange(c.count, c.page, kMarketplacePageSize),
              std::make_pair(c.start, c.end))
        << c.count << " " << c.page;
  }
}

TEST_F(MarketRulesTest, BuyFailureTexts) {
  struct Case {
    const char* server;
    const char* displayName;
    QString shown;
  };
  const QString tooLate = MarketScreenText::tooLate.toString();
  // A known message is recognised after trimming, in any case and behind a status prefix, but a
  // closing full stop makes it unknown and it is shown unchanged. For missing coins the trimmed
  // display name is used first, then the name in the server's text. Either is skipped if it is an
  // email address, and with neither left the text names nobody. Unknown messages keep even their
  // outer spaces.
  const Case cases[] = {
      {"listing already purchased", "", tooLate},
      {"  LISTING ALREADY PURCHASED\n", "", tooLate},
      {"FAILED_PRECONDITION: listing already purchased", "", tooLate},
      {"listing already purchased.", "", "listing already purchased."},
      {"insufficient coins", "Striker9", "Not enough coins for Striker9"},
      {"insufficient coins", "", "Not enough coins"},
      {"insufficient coins for bob@example.com", "Keeper1", "Not enough coins for Keeper1"},
      {"insufficient coins for bob@example.com", "", "Not enough coins"},
      {"insufficient coins for bob@example.com", "me@example.com", "Not enough coins"},
      {"insufficient coins for Striker9", "", "Not enough coins for Striker9"},
      {"insufficient coins for Striker9", " Keeper1 ", "Not enough coins for Keeper1"},
      {"insufficient coins for Striker9", "me@example.com", "Not enough coins for Striker9"},
      {"Insufficient Coins.", "Keeper1", "Insufficient Coins."},
      {" Listing expired ", "", " Listing expired "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(buyErrorMessage(QString::fromLatin1(c.server), QString::fromLatin1(c.displayName)),
              c.shown)
        << c.server;
  }
  // A blank alert would tell the user nothing, so empty or white-space text is replaced; other
  // text passes through.
  EXPECT_EQ(marketAlertMessage(QString()), MarketScreenText::unknownError);
  EXPECT_EQ(marketAlertMessage(QStringLiteral(" \n ")), MarketScreenText::unknownError);
  EXPECT_EQ(marketAlertMessage(QStringLiteral("Boom")), QStringLiteral("Boom"));
}

TEST_F(MarketRulesTest, MemoFoldsEachTextOnceAndFollowsTheItems) {
  ListingSearchMemo memo;
  EXPECT_EQ(memo.fold(QStringLiteral("Mar Tesso")), QStringLiteral("martesso"));
  EXPECT_EQ(memo.fold(QStringLiteral("Mar Tesso")), QStringLiteral("martesso"));
  // Two requests for the same text leave one entry, so the second was answered from the memo.
  EXPECT_EQ(memo.foldedTexts(), 1u);

  // A listing's keys follow its item: a name that arrives later is searched and sorted by.
  const market::MarketListing listing = makeListing({.id = "l", .cardId = "id7", .price = 1500});
  // Without an item the name to sort by is the folded card id, still with its "id" prefix.
  EXPECT_EQ(memo.keys(listing, nullptr).nameSort, QStringLiteral("id7"));
  EXPECT_EQ(memo.keys(listing, nullptr).groupedPrice, QStringLiteral("1500"));
  const PlayerFaceItem item = makeItem("7", QStringLiteral("\u00C9lio"), "gold");
  // The listing is the same as before but now has an item, so keys stored for the listing alone
  // would be out of date and must be built again.
  EXPECT_EQ(memo.keys(listing, &item).nameSort, QStringLiteral("elio"));
  EXPECT_EQ(memo.keys(listing, &item).color, QStringLiteral("gold"));
  // The prefix is dropped here, which gives the form of key that the item map uses.
  EXPECT_EQ(memo.cardKey("id7"), "7");
}

}  // namespace
}  // namespace ostrel
