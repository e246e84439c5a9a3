/*
 * Builds protobuf listings and face items from a few values, so that a test states only the fields
 * it is about.
 */
#pragma once

// Listings and display items for the marketplace tests.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "cards/PlayerFaceItem.h"
#include "messages/market.pb.h"

namespace ostrel::testing {

// Tests fill this with designated initialisers, which must follow the order of the members, so
// reordering them breaks callers. By default a listing is active and costs 100, but its expiry is
// 0, so a test that needs a live listing has to set expiresAt.
struct ListingSpec {
  std::string id;
  std::string cardId;
  std::int32_t price = 100;
  std::int64_t createdAt = 0;
  std::int64_t expiresAt = 0;
  std::string status = "ACTIVE";
  std::int64_t soldAt = 0;
  std::string seller = "seller-1";
};

inline market::MarketListing makeListing(const ListingSpec& spec) {
  market::MarketListing listing;
  listing.set_listing_id(spec.id);
  listing.set_card_id(spec.cardId);
  listing.set_buy_now_price(spec.price);
  listing.set_created_at(spec.createdAt);
  listing.set_expires_at(spec.expiresAt);
  listing.set_status(spec.status);
  listing.set_sold_at(spec.soldAt);
  listing.set_seller_user_id(spec.seller);
  return listing;
}

// The id also serves as the card id; a test that needs them to differ changes cardId afterwards.
inline PlayerFaceItem makeItem(const QString& id, const QString& name, const QString& color,
                               bool isSbc = false, bool sbcOnly = false) {
  PlayerFaceItem item;
  item.id = id;
  item.cardId = id;
  item.name = name;
  item.color = color;
  item.isSbc = isSbc;
  item.sbcOnly = sbcOnly;
  return item;
}

// The ids of `listings`, in their order.
inline std::vector<std::string> idsOf(const std::vector<market::MarketListing>& listings) {
  std::vector<std::string> ids;
  for (const auto& listing : listings) ids.push_back(listing.listing_id());
  return ids;
}

}  // namespace ostrel::testing
