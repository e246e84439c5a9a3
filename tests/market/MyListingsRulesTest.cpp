/*
 * Checks the rules behind the seller's listings screen and the duplicate card picker with plain
 * values, needing no server or clock. The first half feeds tables of input to the functions for
 * limits, labels, prices and history sections and compares exact results. The second half builds
 * owned cards and a player lookup, turns them into ordered candidates, and drives the picker
 * through paging, search, sorting and selection. Candidate order matters to both parts, because
 * the picker falls back on the order it was given when a sort finds a tie.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "MarketListingFixtures.h"
#include "market/DuplicateCardsFullViewModel.h"
#include "market/MyListingsRules.h"
#include "net/GRPCLoginService.h"
#include "players/PlayerLookup.h"

namespace ostrel::testing {
namespace {

using Listings = std::vector<market::MarketListing>;

// Each case starts again from the same limits, so a result that keeps 3600 or the three default
// durations shows that the reply left that part alone.
TEST(MyListingsRules, MarketConfigurationSetsDurationsSelectionAndLimit) {
  const ListingLimits start{defaultAllowedDurations(), 3600, 30};
  struct Case {
    const char* what;
    std::vector<int> durations;
    int maxActive;
    std::vector<int> offered;
    int selected;
    int limit;
  };
  // A selection that is still offered is kept, otherwise the smallest offered duration replaces
  // it: {1200, 600} sorts to {600, 1200}, 3600 is not there, so 600 is chosen. Durations of zero
  // or less are dropped, and a list with nothing left keeps the old durations. The active limit is
  // handled apart from them and is raised to at least 1, so 0 and -3 both give 1.
  const Case cases[] = {
      {"unsorted, selection offered", {3600, 900}, 10, {900, 3600}, 3600, 10},
      {"selection not offered moves to the smallest", {1200, 600}, 2, {600, 1200}, 600, 2},
      {"only zero and negative durations change nothing", {0, -5}, 0, {900, 3600, 14400}, 3600, 1},
      {"no durations, limit 1", {}, 1, {900, 3600, 14400}, 3600, 1},
      {"a negative limit gives 1", {60}, -3, {60}, 60, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    market::GetMarketConfigResponse reply;
    for (const int d : c.durations) reply.add_allowed_durations(d);
    reply.set_max_active_listings(c.maxActive);
    const ListingLimits limits = applyMarketConfig(reply, start);
    EXPECT_EQ(limits.allowedDurations, c.offered);
    EXPECT_EQ(limits.selectedDuration, c.selected);
    EXPECT_EQ(limits.maxActiveListings, c.limit);
  }
}

TEST(MyListingsRules, DurationLabelsPricesAndTabs) {
  // Labels use one unit and round down: 5400 seconds is an hour and a half but reads "1h", and
  // 3599 stays "59m". A negative time and the largest 32-bit value both give "-" in place of a
  // number.
  const std::pair<qint64, const char*> labels[] = {{900, "15m"},      {3600, "1h"},  {14400, "4h"},
                                                   {5400, "1h"},      {3599, "59m"}, {90, "1m"},
                                                   {2147483647, "-"}, {-60, "-"}};
  for (const auto& [seconds, label] : labels) EXPECT_EQ(durationLabel(seconds), label) << seconds;

  // Text that is not one whole number gives 0, and so does a number too large for 64 bits, while
  // the largest 64-bit value still parses. Spaces around the number are ignored but a space inside
  // it is not, and a sign is accepted, so "-7" stays negative here.
  const std::pair<const char*, qint64> prices[] = {{"1200", 1200},
                                                   {" +42 ", 42},
                                                   {"-7", -7},
                                                   {"", 0},
                                                   {"abc", 0},
                                                   {"12.5", 0},
                                                   {"1 000", 0},
                                                   {"+", 0},
                                                   {"99999999999999999999", 0},
                                                   {"9223372036854775807", 9223372036854775807}};
  for (const auto& [text, price] : prices) EXPECT_EQ(parsePriceText(text), price) << text;

  EXPECT_EQ(listingsTabFromText("Current Listings"), ListingsTab::current);
  EXPECT_EQ(listingsTabFromText("sold"), std::nullopt);
}

TEST(MyListingsRules, HistorySectionsUseTheSameSoldTest) {
  // The two sections leave out sold rows, whether the status says so or a sale time is set:
  // "soldAt" has status active and soldAt 4, and appears in neither. Status matching ignores case
  // and surrounding white space and accepts both spellings of cancelled. "unsold_expired" counts
  // as expired, while plain "unsold" must not be taken for "sold".
  const Listings history = {
      makeListing({.id = "canceled", .status = "Canceled"}),
      makeListing({.id = "cancelled", .status = "CANCELLED"}),
      makeListing({.id = "expired", .status = "  expired \n"}),
      makeListing({.id = "active", .status = "active"}),
      makeListing({.id = "empty", .status = ""}),
      makeListing({.id = "sold", .status = "sold"}),
      makeListing({.id = "soldAt", .status = "active", .soldAt = 4}),
      makeListing({.id = "unsold", .status = "unsold"}),
      makeListing({.id = "unsold_expired", .status = "unsold_expired"}),
  };
  EXPECT_EQ(idsOf(canceledOrExpiredListings(history)),
            (std::vector<std::string>{"canceled", "cancelled", "expired", "unsold_expired"}));
  EXPECT_EQ(idsOf(otherHistoryListings(history)),
            (std::vector<std::string>{"active", "empty", "unsold"}))
      << "\"unsold\" is not sold, so it stays under Other";
}

PlayerLookup lookupOf(std::vector<PlayerRecord> records) {
  return buildPlayerLookup(PlayerList(std::move(records)));
}

PlayerRecord record(const std::string& id, const std::string& name, std::int64_t rating) {
  PlayerRecord r;
  r.id = id;
  r.name = name;
  r.rating = rating;
  return r;
}

TEST(DuplicateCandidates, OnlyRepeatedCardsInRatingCountNameOrder) {
  // The order is rating down, then count down, then name without regard to case. Three cards are
  // rated 85: Cole comes first with 4 copies, then amber before Birch with 2 each, though a plain
  // byte comparison would put the capital B first.
  const PlayerLookup lookup =
      lookupOf({record("1", "Birch", 85), record("2", "amber", 85), record("3", "Cole", 85),
                record("4", "Dee", 90), record("5", "Zero", 70)});
  // Counts of 1 and 0 are left out, since nothing is repeated. "id5" has no record under that
  // exact id but still finds record "5", while "id999" finds none and is kept with its id as name
  // and a rating of 0.
  const std::vector<CardCount> owned = {{"1", 2}, {"2", 2},     {"3", 4},  {"4", 1},
                                        {"5", 0}, {"id999", 5}, {"id5", 3}};
  const auto cards = duplicateCandidates(owned, lookup);
  std::vector<QString> ids;
  for (const auto& card : cards) ids.push_back(card.cardID);
  EXPECT_EQ(ids, (std::vector<QString>{"3", "2", "1", "id5", "id999"}));
  ASSERT_EQ(cards.size(), 5u);
  EXPECT_EQ(cards[0].count, 4) << "the whole count, not the spare copies";
  EXPECT_EQ(cards[4].displayName(), "id999");
  EXPECT_EQ(cards[4].rating(), 0);
  EXPECT_EQ(duplicateRatingLine(cards[4]), QStringLiteral("OVR 0 \u2022 x5"));
  EXPECT_EQ(cards[3].displayName(), "Zero") << "found under its card key";

  // The result points into the cards vector, so it is valid only while that vector is unchanged.
  // The typed id is trimmed before it is compared.
  EXPECT_EQ(selectedDuplicateCandidate(cards, "  2 "), &cards[1]);
  EXPECT_EQ(selectedDuplicateCandidate(cards, "ID999"), nullptr) << "case matters";
  EXPECT_EQ(selectedDuplicateCandidate(cards, "   "), nullptr);
}

// Card i gets the id "id" plus 20800 + i, a rating that falls from 99 to 90 and starts over every
// ten cards, and 2, 3 or 4 copies in turn. The face item carries the number without the "id"
// prefix.
std::vector<DuplicateCardCandidate> numberedCandidates(int count) {
  std::vector<DuplicateCardCandidate> cards;
  for (int i = 0; i < count; ++i) {
    PlayerFaceItem item;
    item.id = item.cardId = QString::number(20800 + i);
    item.name = QStringLiteral("Player %1").arg(i);
    item.rating = 99 - i % 10;
    cards.push_back({QStringLiteral("id%1").arg(20800 + i), 2 + i % 3, item});
  }
  return cards;
}

TEST(DuplicatePicker, PagesOfSixtyWithSummaryAndLabel) {
  // 61 cards is one more than a page holds, so the second page has a single card and its summary
  // runs from 61 to 61.
  DuplicateCardsFullViewModel picker(numberedCandidates(61), {}, {});
  QSignalSpy changes(&picker, &DuplicateCardsFullViewModel::pageChanged);
  EXPECT_EQ(picker.countText(), "61 cards");
  EXPECT_EQ(picker.summary(), "Showing 1-60 of 61");
  EXPECT_EQ(picker.pageLabel(), "Page 1/2");
  EXPECT_FALSE(picker.canGoBack());
  EXPECT_TRUE(picker.canGoForward());
  picker.nextPage();
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(picker.summary(), "Showing 61-61 of 61");
  EXPECT_EQ(picker.pageLabel(), "Page 2/2");
  EXPECT_EQ(picker.pageCards().size(), 1);
  EXPECT_FALSE(picker.canGoForward());
  // Going forward from the last page leaves the index at 1.
  picker.nextPage();
  EXPECT_EQ(picker.pageIndex(), 1);

  // This text matches all 61 names, so a second page remains to move to before the sort is tried.
  picker.setSearchText(QStringLiteral("Player"));
  EXPECT_EQ(picker.pageIndex(), 0) << "a search returns to the first page";
  picker.nextPage();
  picker.selectSortMode(static_cast<int>(DupeSortMode::countDesc));
  EXPECT_EQ(picker.pageIndex(), 0) << "a sort returns to the first page";

  // Exactly 60 cards fill one page, and then neither a label nor paging controls are shown.
  DuplicateCardsFullViewModel sixty(numberedCandidates(60), {}, {});
  EXPECT_EQ(sixty.summary(), "Showing 1-60 of 60");
  EXPECT_TRUE(sixty.pageLabel().isEmpty());
  EXPECT_FALSE(sixty.showsPaging());
}

TEST(DuplicatePicker, SearchFoldsNamesAndIdsAndSortsKeepTheLoadersOrderOnTies) {
  std::vector<DuplicateCardCandidate> cards = numberedCandidates(3);
  // The accent is there so that the plain search "dalve" has something to fold.
  cards[1].item->name = QStringLiteral("Dalvé");
  DuplicateCardsFullViewModel picker(cards, {}, {});
  const auto shownIds = [&] {
    std::vector<QString> ids;
    for (const auto& card : picker.pageCandidates()) ids.push_back(card.cardID);
    return ids;
  };
  struct Case {
    const char* search;
    std::vector<QString> ids;
  };
  // Names are compared without accents, case or spaces, so "da lve" finds Dalvé. Text made only of
  // spaces and punctuation folds to nothing and filters nothing, and digits match the card id.
  const Case cases[] = {
      {"dalve", {"id20801"}}, {"da lve", {"id20801"}}, {" ,. ", {"id20800", "id20801", "id20802"}},
      {"20802", {"id20802"}}, {"nobody", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    picker.setSearchText(QString::fromUtf8(c.search));
    EXPECT_EQ(shownIds(), c.ids);
  }
  EXPECT_EQ(picker.emptyText(), "No cards match your search");
  // The search is cleared first, because "nobody" from the last case would hide the cards the
  // sorts below are checked on.
  picker.setSearchText({});

  cards = numberedCandidates(3);
  // With counts 3, 3 and 2 the first two tie, and they must stay in the order given. Ratings are
  // 99, 98 and 97, so sorting them upwards reverses the list.
  cards[0].count = 3;
  cards[1].count = 3;
  cards[2].count = 2;
  picker.setCards(cards);
  picker.selectSortMode(static_cast<int>(DupeSortMode::countDesc));
  EXPECT_EQ(shownIds(), (std::vector<QString>{"id20800", "id20801", "id20802"}));
  picker.selectSortMode(static_cast<int>(DupeSortMode::ratingAsc));
  EXPECT_EQ(shownIds(), (std::vector<QString>{"id20802", "id20801", "id20800"}));

  picker.setCards({});
  EXPECT_EQ(picker.emptyText(), "No duplicate cards");
  EXPECT_TRUE(picker.isEmpty());

  // The width left after 32 points of margins and 10 points between tiles is shared by 3 columns,
  // or 4 when the flag is true: (375 - 32 - 20) / 3 is about 107.7. A width of 10 would come out
  // negative, so it gives 0.
  EXPECT_DOUBLE_EQ(DuplicateCardsFullViewModel::itemWidth(375, false), (375.0 - 32 - 20) / 3);
  EXPECT_DOUBLE_EQ(DuplicateCardsFullViewModel::itemWidth(800, true), (800.0 - 32 - 30) / 4);
  EXPECT_DOUBLE_EQ(DuplicateCardsFullViewModel::itemWidth(10, true), 0);
}

TEST(DuplicatePicker, ATapHandsTheCardBackOnce) {
  int selections = 0;
  QString chosen;
  DuplicateCardsFullViewModel picker(numberedCandidates(2), {},
                                     {{}, [&](const DuplicateCardCandidate& card) {
                                        ++selections;
                                        chosen = card.cardID;
                                      }});
  picker.select(QStringLiteral("id20801"));
  EXPECT_EQ(selections, 1);
  EXPECT_EQ(chosen, "id20801");
  // An id that is not among the cards must not reach the callback, so the count stays at 1.
  picker.select(QStringLiteral("not-there"));
  EXPECT_EQ(selections, 1);
}

}  // namespace
}  // namespace ostrel::testing
