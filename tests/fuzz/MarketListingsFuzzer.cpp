// Hostile marketplace replies through the screens' rules: the listings of a reply (and the same
// bytes as a search text and a refusal text) through the listing texts, the sold test, the
// orders, the search with every sort and its pages, the buy failure text and the sale toast.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "FuzzInput.h"
#include "market/MarketRules.h"
#include "market/MarketSaleToastRules.h"
#include "messages/market.pb.h"

// Reads the same bytes twice, as text and as a protobuf reply, and runs both through the market
// rules. Each listing first adds an item to a shared map, which the search then uses with the
// listings left after uniqueListingsLaterWins. The sort and the sale toast start again from the
// full list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const QByteArray bytes = fuzz::bytesOf(data, size);
  const QString text = QString::fromUtf8(bytes);
  market::ListMarketListingsResponse reply;
  // A failed parse can leave some fields filled, so the reply is emptied. The run goes on, because
  // the text steps still have input.
  if (!reply.ParseFromArray(bytes.constData(), static_cast<int>(bytes.size()))) reply.Clear();
  std::vector<market::MarketListing> listings(reply.listings().begin(), reply.listings().end());

  ListingItemsByKey items;
  for (const market::MarketListing& listing : listings) {
    PlayerFaceItem item;
    item.name = QString::fromStdString(listing.seller_user_id());
    item.color = QString::fromStdString(listing.status());
    items.emplace(listingCardKey(listing), item);
    const PlayerFaceItem* shown = listingItem(listing, items);
    // isNull is false for an empty but non-null text, so an empty name passes here. A null one is
    // accepted only without a card id.
    fuzz::require(!listingDisplayName(listing, nullptr).isNull() || listing.card_id().empty());
    fuzz::require(!listingColorLabel(shown).isEmpty());
    fuzz::require(!listingSellerName(QString::fromStdString(listing.seller_user_id())).isEmpty());
    fuzz::require(!formatTimeRemaining(listing.expires_at(), listing.created_at()).isEmpty());
    (void)isSoldListing(listing);
    (void)isActiveListingStatus(listing.status());
  }

  const std::vector<market::MarketListing> unique = uniqueListingsLaterWins(listings);
  // One memo serves every sort option, so anything it keeps from one pass meets the next.
  ListingSearchMemo memo;
  for (MarketplaceSortOption sort : marketplaceSortOptions()) {
    const auto kept = filteredListings(unique, items, text, sort, memo);
    fuzz::require(kept.size() <= unique.size());
    const int pages = marketplaceTotalPages(kept.size(), 50);
    // Asks for a page past the last: with 3 pages, page 6. The range must still lie within the
    // kept listings.
    const auto [start, end] = marketplacePageRange(kept.size(), pages + 3, 50);
    fuzz::require(start <= end && end <= kept.size());
  }
  // Sorted as a copy, since the sale steps below read listings in the reply's order.
  std::vector<market::MarketListing> sorted = listings;
  sortListingsNewestFirst(sorted);
  fuzz::require(sorted.size() == listings.size());

  fuzz::require(!marketAlertMessage(buyErrorMessage(text, text)).trimmed().isEmpty());

  // Starts empty, so no sale counts as already known.
  std::unordered_set<std::string> known;
  const std::vector<market::MarketListing> fresh = takeNewSales(soldListingsOf(listings), known);
  if (!fresh.empty()) {
    const MarketSaleToastPayload payload =
        makeSaleToastPayload(fresh, PlayerLookup(), QStringLiteral("id"));
    fuzz::require(payload.totalNetCoins >= 0 && payload.items.size() <= kSaleToastItemLimit);
  }
  return 0;
}
