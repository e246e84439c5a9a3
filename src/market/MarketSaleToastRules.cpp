/*
 * Turns a seller's listing history into sale toasts in steps that the caller chains: the sold
 * listings are filtered out, those with ids already known are dropped, and the rest becomes one
 * payload that joins a bounded queue. No state is kept here between calls. The set of known ids
 * and the queue belong to the caller and are changed in place.
 */
#include "market/MarketSaleToastRules.h"

#include <algorithm>
#include <limits>

#include "market/MarketKeys.h"
#include "market/MarketRules.h"
#include "platform/NumberRanges.h"
#include "players/CardKeys.h"
#include "players/TextHelpers.h"

namespace ostrel {

namespace {

// Falls back to the card id as the listing spells it, not to its normalized key, when the card has
// no record, the record no name, or the name is blank after trimming.
QString playerNameOf(const market::MarketListing& listing, const PlayerLookup& lookup) {
  const QString cardID = QString::fromStdString(listing.card_id());
  const PlayerRecord* record = lookup.find(normalizeCardKey(listing.card_id()));
  if (record == nullptr || !record->name) return cardID;
  const QString name = trimmedText(QString::fromStdString(*record->name));
  return name.isEmpty() ? cardID : name;
}

}  // namespace

std::vector<market::MarketListing> soldListingsOf(
    const std::vector<market::MarketListing>& history) {
  std::vector<market::MarketListing> sold;
  for (const market::MarketListing& listing : history) {
    if (isSoldListing(listing)) sold.push_back(listing);
  }
  return sold;
}

std::vector<market::MarketListing> takeNewSales(const std::vector<market::MarketListing>& sold,
                                                std::unordered_set<std::string>& known) {
  std::vector<market::MarketListing> fresh;
  for (const market::MarketListing& listing : sold) {
    // `second` is true just for an id that was not in the set, so a repeat within one list counts
    // once too: known {a} and sold [a, b, b] give [b] and leave known {a, b}.
    if (known.insert(listing.listing_id()).second) fresh.push_back(listing);
  }
  return fresh;
}

MarketSaleToastPayload makeSaleToastPayload(std::vector<market::MarketListing> newSales,
                                            const PlayerLookup& lookup, QString id) {
  sortListingsNewestFirst(newSales);
  MarketSaleToastPayload payload;
  payload.id = std::move(id);
  payload.totalSoldCount = static_cast<std::int64_t>(newSales.size());
  for (const market::MarketListing& listing : newSales) {
    // A sale without a price adds nothing; 32-bit amounts: no overflow.
    payload.totalNetCoins += priceInRange(listing.seller_net()).value_or(0);
    // Skips the row but goes on with the loop, so that the total covers the whole batch: five
    // sales of 100 net give a count of 5, a total of 500 and three rows.
    if (payload.items.size() >= kSaleToastItemLimit) continue;
    payload.items.push_back({
        .listingID = QString::fromStdString(listing.listing_id()),
        .cardID = QString::fromStdString(listing.card_id()),
        .playerName = playerNameOf(listing, lookup),
        .grossCoins = listing.buy_now_price(),
        .taxCoins = listing.tax_amount(),
        .netCoins = listing.seller_net(),
    });
  }
  return payload;
}

void enqueueSaleToast(std::deque<MarketSaleToastPayload>& queue, MarketSaleToastPayload payload) {
  while (queue.size() >= kSaleToastQueueDepth) queue.pop_front();
  // With 20 payloads waiting, one was dropped above, and this brings the queue back to 20.
  queue.push_back(std::move(payload));
}

QString saleToastTitle(std::int64_t totalSoldCount) {
  if (totalSoldCount == 1) return QString(MarketToastText::playerSold);
  return QString::number(totalSoldCount) + MarketToastText::playersSoldSuffix;
}

}  // namespace ostrel
