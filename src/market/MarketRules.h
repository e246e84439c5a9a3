#pragma once

// The pure rules of the marketplace screens: card keys, listing texts, the sold test, the
// listing orders, the search with its sorts and pages, and the buy failure texts. Pure; the
// search key memo and the collator are main-thread objects.

#include <QCollator>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cards/PlayerFaceItem.h"
#include "messages/market.pb.h"

namespace ostrel {

// Display items of listed cards by normalised card key.
using ListingItemsByKey = std::unordered_map<std::string, PlayerFaceItem>;

// `normalizeCardKey` of the listing's card id.
std::string listingCardKey(const market::MarketListing& listing);
// The item stored under the listing's card key, or null.
const PlayerFaceItem* listingItem(const market::MarketListing& listing,
                                  const ListingItemsByKey& items);

// The item's trimmed name, or the card id as received when there is no item or no name.
QString listingDisplayName(const market::MarketListing& listing, const PlayerFaceItem* item);
// The colour chip: trimmed, "_" and "-" made spaces, words capitalised; "Unknown" when empty.
QString listingColorLabel(const PlayerFaceItem* item);
bool listingIsSbc(const PlayerFaceItem* item);
// The trimmed seller id; "Manager" when it is empty or an e-mail address.
QString listingSellerName(const QString& sellerUserID);
// "2h 5m", "12m 5s", "45s"; a past expiry gives "0s". The distance saturates instead of
// overflowing.
QString formatTimeRemaining(std::int64_t expiresAtMs, std::int64_t nowMs);
// Whether a count from the owned map means the card is owned (1 or more).
bool isOwnedCount(std::optional<std::int64_t> count);

// Status "ACTIVE" after trimming and upper-casing.
bool isActiveListingStatus(const std::string& status);
// Sold when `soldAt` is above 0 or the trimmed status is "sold" in any case ("unsold" is not).
bool isSoldListing(const market::MarketListing& listing);

// One listing per `listingID`: a repeated id keeps the later listing, at its own place.
std::vector<market::MarketListing> uniqueListingsLaterWins(
    std::vector<market::MarketListing> listings);

// Stable, by the larger of `soldAt` and `createdAt`, largest first.
void sortListingsNewestFirst(std::vector<market::MarketListing>& listings);
// Stable, by `createdAt`, largest first: the order the marketplace keeps its list in.
void sortListingsByCreatedAtDescending(std::vector<market::MarketListing>& listings);

enum class MarketplaceSortOption {
  timeOrder,
  newest,
  priceLowToHigh,
  priceHighToLow,
  nameAZ,
  colorAZ
};

// Every case, in the order of the sort menu.
const std::array<MarketplaceSortOption, 6>& marketplaceSortOptions();
QString marketplaceSortOptionRawValue(MarketplaceSortOption option);
std::optional<MarketplaceSortOption> marketplaceSortOptionFromRawValue(const QString& rawValue);
QString marketplaceSortOptionTitle(MarketplaceSortOption option);

// `foldSearchKey` of texts already seen, so that a keystroke folds only the query and the texts
// that are new. Bounded: it forgets everything when it grows past its limit. Main thread.
class SearchKeyMemo {
public:
  const QString& key(const QString& text);
  std::size_t size() const { return keys_.size(); }

private:
  std::unordered_map<QString, QString> keys_;
};

// The search of one listing against a folded query: the folded name, colour label and card id,
// the price in digits and the grouped price without commas, each by substring. An empty query
// matches everything.
bool listingMatchesSearch(const market::MarketListing& listing, const PlayerFaceItem* item,
                          const QString& searchKey, SearchKeyMemo& memo);

// The collator of name and colour keys: the user's locale, made once per thread.
const QCollator& marketplaceCollator();

// The listings that match `searchText`, in list order, then stably sorted by `sort`.
std::vector<const market::MarketListing*> filteredListings(
    const std::vector<market::MarketListing>& listings, const ListingItemsByKey& items,
    const QString& searchText, MarketplaceSortOption sort, SearchKeyMemo& memo);

// Pages of `pageSize`: at least 1; the clamped page; the slice of the page.
int marketplaceTotalPages(std::size_t count, int pageSize);
int marketplaceClampedPage(int page, int totalPages);
std::pair<std::size_t, std::size_t> marketplacePageRange(std::size_t count, int page, int pageSize);

// The text of a failed purchase: the cleaned server text, with the too-late and the
// insufficient-coins cases rewritten (the display name, else the name the server gave).
QString buyErrorMessage(const QString& failureText, const QString& tradingDisplayName);
// What the error alert says: the error text, or "Unknown market error" when it is empty or blank.
QString marketAlertMessage(const QString& errorMessage);

}  // namespace ostrel
