#pragma once

// The pure rules of the marketplace screens: card keys, listing texts, the sold test, the
// listing orders, the card image plans, the search with its sorts and pages, and the buy failure
// texts. Pure; the search memo and the collator are main-thread objects.

#include <QByteArray>
#include <QCollator>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cards/PlayerFaceItem.h"
#include "messages/market.pb.h"

namespace ostrel {

// Display items of listed cards by normalised card key.
using ListingItemsByKey = std::unordered_map<std::string, PlayerFaceItem>;

// Card images of listed cards by normalised card key.
using ListingImagesByKey = std::unordered_map<std::string, QByteArray>;

// Whether a market request that failed got no answer (a transport status), so that it may have
// gone through: what it changes is read again before its failure shows.
bool marketRequestMayHaveGoneThrough(const std::exception& error);

// `normalizeCardKey` of the listing's card id.
std::string listingCardKey(const market::MarketListing& listing);
// The distinct, non-empty card keys of `listings`, in list order.
std::vector<std::string> uniqueListingCardKeys(const std::vector<market::MarketListing>& listings);
// The item stored under the listing's card key, or null.
const PlayerFaceItem* listingItem(const market::MarketListing& listing,
                                  const ListingItemsByKey& items);

// One card image to fetch: the name asked for first, then the ones the loader may try.
struct ListingImageLoadPlan {
  std::string cardKey;
  QString primaryCardID;        // the item's card id
  QStringList fallbackCardIDs;  // the key, then the item's id and base id when not empty
};
// The plans of the first `kMarketImagePlansPerLoad` keys, in key order: a key that has an image
// already or no display item gets none.
std::vector<ListingImageLoadPlan> listingImageLoadPlans(const std::vector<std::string>& keys,
                                                        const ListingItemsByKey& items,
                                                        const ListingImagesByKey& images);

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
// Whether the signed-in user (`ownUserID`, the signed-in account) is the listing's seller: both
// trimmed, neither empty, the same text.
bool isOwnListing(const market::MarketListing& listing, const QString& ownUserID);

// Status "ACTIVE" after trimming and upper-casing.
bool isActiveListingStatus(const std::string& status);

// Whether Buy Now is offered for a listing: it has an id, reads as active, has not expired at
// `nowMs` and its price is not negative. Other listings are shown but cannot be bought.
bool isBuyableListing(const market::MarketListing& listing, std::int64_t nowMs);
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

// The five search texts of a listing (folded name, colour label and card id, the price in
// digits and the grouped price without commas) and its name sort key.
struct ListingSearchKeys {
  QString name;
  QString color;
  QString card;
  QString price;
  QString groupedPrice;
  QString nameSort;  // the folded name, or the folded card id without an item
};

// The search keys of listings already seen, so that a keystroke folds only the query and what is
// new: an entry is reused while its listing's card, price and item name and colour are the same.
// Bounded: it forgets everything when it grows past its limit. Main thread.
class ListingSearchMemo {
public:
  const QString& fold(const QString& text);
  const std::string& cardKey(const std::string& cardID);
  const ListingSearchKeys& keys(const market::MarketListing& listing, const PlayerFaceItem* item);
  std::size_t foldedTexts() const { return folds_.size(); }

private:
  struct Entry {
    std::string cardID;
    std::int32_t price = 0;
    bool hasItem = false;
    QString itemName;
    QString itemColor;
    ListingSearchKeys keys;
  };
  std::unordered_map<QString, QString> folds_;
  std::unordered_map<std::string, std::string> cardKeys_;
  std::unordered_map<std::string, Entry> listings_;
};

// The keys of one listing, computed afresh.
ListingSearchKeys makeListingSearchKeys(const market::MarketListing& listing,
                                        const PlayerFaceItem* item, ListingSearchMemo& memo);

// Whether any of the five texts contains the folded query; an empty query matches everything.
bool listingMatchesSearch(const ListingSearchKeys& keys, const QString& searchKey);

// The collator of name and colour keys: the user's locale, made once per thread.
const QCollator& marketplaceCollator();

// The listings that match `searchText`, in list order, then stably sorted by `sort`.
std::vector<const market::MarketListing*> filteredListings(
    const std::vector<market::MarketListing>& listings, const ListingItemsByKey& items,
    const QString& searchText, MarketplaceSortOption sort, ListingSearchMemo& memo);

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
