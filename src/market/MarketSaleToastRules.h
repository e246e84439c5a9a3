#pragma once

// The pure rules of the sale toasts: which sold listings are new, the payload of one batch, the
// queue's bound, and the banner's texts. Pure; any thread.

#include <QString>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "messages/market.pb.h"
#include "players/PlayerLookup.h"

namespace ostrel {

// One sold listing in a toast. An amount below 0 is no price.
struct MarketSaleToastItem {
  QString listingID;
  QString cardID;
  QString playerName;  // the player's trimmed name, or the card id
  std::int64_t grossCoins = 0;
  std::int64_t taxCoins = 0;
  std::int64_t netCoins = 0;

  bool operator==(const MarketSaleToastItem&) const = default;
};

// One toast: a batch of new sales, with at most three of them, newest first.
struct MarketSaleToastPayload {
  QString id;
  std::int64_t totalSoldCount = 0;
  std::int64_t totalNetCoins = 0;
  std::vector<MarketSaleToastItem> items;

  bool operator==(const MarketSaleToastPayload&) const = default;
};

inline constexpr std::size_t kSaleToastQueueDepth = 20;
inline constexpr std::size_t kSaleToastItemLimit = 3;

// The sold listings of `history` (the sold test), in list order.
std::vector<market::MarketListing> soldListingsOf(
    const std::vector<market::MarketListing>& history);

// The sold listings whose ids are not in `known`, in list order; their ids join `known`.
std::vector<market::MarketListing> takeNewSales(const std::vector<market::MarketListing>& sold,
                                                std::unordered_set<std::string>& known);

// The payload of one batch of new sales (not empty), under the id `id`.
MarketSaleToastPayload makeSaleToastPayload(std::vector<market::MarketListing> newSales,
                                            const PlayerLookup& lookup, QString id);

// Appends `payload`; when the queue is full, the oldest waiting payloads go so that it holds at
// most `kSaleToastQueueDepth`.
void enqueueSaleToast(std::deque<MarketSaleToastPayload>& queue, MarketSaleToastPayload payload);

// The banner's title: "Player Sold" or "<n> Players Sold" (no grouping). Its amounts are
// `priceText`'s.
QString saleToastTitle(std::int64_t totalSoldCount);

}  // namespace ostrel
