#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "cards/PlayerFaceItem.h"
#include "messages/market.pb.h"

namespace ostrel {

class PlayerLookup;
struct CardCount;

// The pure rules of the seller's listings screen and its duplicate picker. Any thread.

enum class ListingsTab { create, current, sold };
QString listingsTabLabel(ListingsTab tab);
// Exact comparison with the labels; anything else gives none.
std::optional<ListingsTab> listingsTabFromText(const QString& text);

inline constexpr int kDefaultSelectedDuration = 3600;
inline constexpr int kDefaultMaxActiveListings = 30;
std::vector<int> defaultAllowedDurations();

// What the market configuration leaves in force: durations above 0 (ascending) when there are
// any, else the current ones; the selection moved to the smallest when it is not offered; a limit
// of at least 1.
struct ListingLimits {
  std::vector<int> allowedDurations;
  int selectedDuration = kDefaultSelectedDuration;
  int maxActiveListings = kDefaultMaxActiveListings;

  bool operator==(const ListingLimits&) const = default;
};
ListingLimits applyMarketConfig(const market::GetMarketConfigResponse& reply,
                                const ListingLimits& current);

// "15m", "1h": whole hours from 3600 s up, else whole minutes.
QString durationLabel(qint64 seconds);

// The price of the form's text: trimmed, an optional sign and decimal digits within the 64-bit
// range; anything else gives 0.
qint64 parsePriceText(const QString& text);

// The history sections of the sold tab, in history order. "Other" holds what is neither sold
// (`isSoldListing`) nor cancelled or expired.
std::vector<market::MarketListing> canceledOrExpiredListings(
    const std::vector<market::MarketListing>& history);
std::vector<market::MarketListing> otherHistoryListings(
    const std::vector<market::MarketListing>& history);
inline constexpr int kSectionRows = 20;

// The kept sold listings with the sold ones of `history` merged in (the server's copy wins),
// newest first; none when `history` holds no sold listing.
std::optional<std::vector<market::MarketListing>> mergeSoldHistory(
    const std::vector<market::MarketListing>& kept,
    const std::vector<market::MarketListing>& history);

// One card owned two or more times.
struct DuplicateCardCandidate {
  QString cardID;  // as the game server sent it
  qint64 count = 0;
  std::optional<PlayerFaceItem> item;

  // The item's trimmed name, else the card id.
  QString displayName() const;
  qint64 rating() const;
};

// Owned cards with more than one copy, each resolved in `lookup`, highest rating first, then
// highest count, then name (localized, case-insensitive); ties keep the reply's order.
std::vector<DuplicateCardCandidate> duplicateCandidates(const std::vector<CardCount>& owned,
                                                        const PlayerLookup& lookup);

// The candidate whose id equals the trimmed input exactly, or null.
const DuplicateCardCandidate* selectedDuplicateCandidate(
    const std::vector<DuplicateCardCandidate>& cards, const QString& cardIDInput);

// "OVR 85 • x2".
QString duplicateRatingLine(const DuplicateCardCandidate& candidate);

// A sell quote's lines, its figures read as prices: "Range: 100 - 5,000" and
// "Tax: 50 | Net: 950".
QString sellQuoteRangeText(const market::GetSellQuoteResponse& quote);
QString sellQuoteTaxText(const market::GetSellQuoteResponse& quote);

inline constexpr int kStripCards = 10;
inline constexpr int kDuplicateImageFetches = 60;

}  // namespace ostrel

namespace ostrel {

// The duplicate picker's sorts, in chip order.
enum class DupeSortMode { ratingDesc, ratingAsc, countDesc, nameAsc };
inline constexpr DupeSortMode kDupeSortModes[] = {DupeSortMode::ratingDesc, DupeSortMode::ratingAsc,
                                                  DupeSortMode::countDesc, DupeSortMode::nameAsc};
QString dupeSortModeLabel(DupeSortMode mode);
std::optional<DupeSortMode> dupeSortModeFromLabel(const QString& label);

// The search keys and name order of one list of candidates, made once per list so that a
// keystroke only folds its query.
class DuplicateSearchIndex {
public:
  DuplicateSearchIndex() = default;
  explicit DuplicateSearchIndex(const std::vector<DuplicateCardCandidate>& cards);

  // Indices into the list: the cards whose name or id key contains the query's key (all of
  // them for an empty key), sorted by `mode` alone, ties in list order.
  std::vector<int> filtered(const std::vector<DuplicateCardCandidate>& cards,
                            const QString& searchText, DupeSortMode mode) const;

private:
  std::vector<QString> nameKeys_;
  std::vector<QString> idKeys_;
  std::vector<int> nameRank_;  // position in the localized, case-insensitive name order
};

// One page of the picker's filtered cards.
struct DuplicatePage {
  int totalPages = 1;
  int clampedPage = 0;
  int start = 0;  // first index in the filtered list
  int end = 0;    // one past the last
  QString summary;
  QString pageLabel;  // empty when there is one page
};
inline constexpr int kDuplicateCardsPerPage = 60;
DuplicatePage duplicatePage(int filteredCount, int pageIndex,
                            int cardsPerPage = kDuplicateCardsPerPage);

}  // namespace ostrel
