#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace ostrel {
class Clock;
class RandomSource;
}  // namespace ostrel

namespace ostrel::testing {

class GameWorld;
class ScriptedGrpcServer;

// A small marketplace behind market.MarketplaceService, on the accounts of a GameWorld: the game
// session token of a request names its user. Its listings live in memory.
//
// - Rules: 5 % tax, listing durations of 1, 6 and 24 hours, at most 10 listings on sale per
//   seller. There is no outside price guide: every card's reference price is 1000 coins, and a
//   price must lie between half and five times of it.
// - A quote or listing outside the rules is refused in the reply (`ok` false and a reason), also
//   one without a price (0). A purchase of a sold listing is refused with "listing already
//   purchased", one the buyer cannot pay with "insufficient coins".
// - A listing holds its card: the card leaves the seller's holdings when it is listed (the card
//   is found among the seller's cards by its card key, so "id100001" names "100001"; a quote or
//   listing of a card without a free copy is refused) and goes back when the listing is cancelled
//   or its time runs out at its `expires_at`. Listings are seen by every signed-in user; buying one
//   is one transfer of the game world's ledger: the card to the buyer, the price less tax to the
//   seller and the tax to the world, all or nothing; the buyer's request sent again (its reply
//   lost) is answered as the first was, and nothing moves twice. Sellers cannot buy their own
//   listings; only they can cancel them. Ended listings can be kept over a restart
//   (`endedListings`); those on sale are not, and their cards are back with the sellers.
// - SubscribeMyListings sends the seller's whole lists at once and again whenever they change.
//   SubscribeMarketListings sends what is on sale at once, then only what changed: listings new
//   on sale, and each listing that ended, once, with its final status.
// - A signed-in call without a known session fails with UNAUTHENTICATED "Missing session" or
//   "Invalid session"; a subscription ends with that status.
//
// Thread-safe: the gRPC runtime calls it from its own threads.
class MarketWorld {
public:
  // `clock`, `random` and `game` must outlive every server that the world is served on.
  MarketWorld(Clock& clock, RandomSource& random, GameWorld& game);
  ~MarketWorld();
  MarketWorld(const MarketWorld&) = delete;
  MarketWorld& operator=(const MarketWorld&) = delete;

  // Answers the world's methods on `server`.
  void serveOn(ScriptedGrpcServer& server) const;

  // A listing that has ended (sold, cancelled or expired), as kept over a restart.
  struct EndedListing {
    std::string listing;  // the market.MarketListing, encoded
    QString seller;       // the accounts of its seller and of its buyer (empty: none)
    QString buyer;

    bool operator==(const EndedListing&) const = default;
  };
  // Every ended listing, oldest first.
  std::vector<EndedListing> endedListings() const;
  // Takes the place of the ended listings, before the world is served. Listings on sale are not
  // kept: their cards went back to their sellers when the game world's holds were released.
  // Entries that do not decode to an ended listing with an id are left out.
  void restoreEndedListings(const std::vector<EndedListing>& ended);

  static constexpr int kTaxBps = 500;
  static constexpr int kMinPriceBps = 5000;
  static constexpr int kMaxPriceBps = 50000;
  static constexpr int kMaxActiveListings = 10;
  static constexpr int kReferencePrice = 1000;
  static constexpr int kAllowedDurations[] = {3600, 21600, 86400};

  struct State;

private:
  std::shared_ptr<State> state_;
};

}  // namespace ostrel::testing
