/*
 * Runs a local marketplace in memory: players put cards on sale, cancel or buy listings, ask for
 * quotes and subscribe to changes. Listings live in one shared State behind its mutex, while cards
 * and coins live in the ledger, where an account opened for the listing keeps its card during the
 * sale. A signed-in call first ends the listings whose time is up, then runs its rule, then
 * publishes the differences to the subscribers, all under one lock. Ended listings stay in the
 * list as history and can be exported and restored, without those still on sale.
 */
#include "testing/standalone/MarketWorld.h"

#include <QString>
#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "messages/market.pb.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Random.h"
#include "players/CardKeys.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/standalone/GameWorld.h"
#include "testing/standalone/Ledger.h"
#include "testing/standalone/WorldCalls.h"
#include "testing/standalone/WorldState.h"

namespace ostrel::testing {
namespace {

using world::refuse;
using ReceivedCall = ScriptedGrpcServer::ReceivedCall;
using ServerStream = ScriptedGrpcServer::ServerStream;

const QString kTypeName = QStringLiteral("TestMarketServer");
const std::string kService = "/market.MarketplaceService/";

// These words go out in each record and into the bytes that endedListings returns, so a changed
// word would no longer match records kept earlier.
const std::string kActive = "ACTIVE";
const std::string kSold = "SOLD";
const std::string kCancelled = "CANCELLED";
const std::string kExpired = "EXPIRED";

// The refusals that the app words in its own way.
const std::string kAlreadyPurchased = "listing already purchased";
const std::string kInsufficientCoins = "insufficient coins";

constexpr int kListLimit = 50;
constexpr int kMaxListLimit = 200;

// The record is what clients receive and names people by user id; the account keys beside it are
// what ownership checks and ledger moves use.
struct Listing {
  market::MarketListing record;
  QString sellerAccount;
  QString hold;  // the ledger account that holds the card while the listing is on sale
  // Empty until the listing is sold; buyListing compares it to recognise a repeated purchase by
  // the same buyer.
  QString buyerAccount;
};

using Asset = Ledger::Asset;

// One open market stream with the request that filters it. Each update is worked out from `told`,
// so two subscribers with different filters or limits get different updates from the same change.
struct MarketSubscriber {
  market::ListMarketListingsRequest request;
  ServerStream stream;
  std::map<std::string, int> told;  // listing id -> version, of the listings it knows on sale
};

struct MySubscriber {
  QString account;
  market::ListMyListingsRequest request;
  ServerStream stream;
  // The exact bytes of the last reply written; publish compares new bytes with these to stay
  // silent when nothing changed for this account.
  std::string lastSent;
};

// Rounds down, so the fraction goes to the seller: at 500 basis points a price of 199 gives 9.95,
// hence a tax of 9 and a net of 190. The product is taken in 64 bits because a large 32-bit price
// times the rate could overflow an int.
int taxOf(int price) {
  return static_cast<int>(static_cast<qint64>(price) * MarketWorld::kTaxBps / 10000);
}

int minAllowedPrice() {
  return MarketWorld::kReferencePrice * MarketWorld::kMinPriceBps / 10000;
}

int maxAllowedPrice() {
  return MarketWorld::kReferencePrice * MarketWorld::kMaxPriceBps / 10000;
}

// Only an exact match counts, so a duration between two listed ones is refused rather than
// rounded.
bool allowedDuration(int seconds) {
  return std::find(std::begin(MarketWorld::kAllowedDurations),
                   std::end(MarketWorld::kAllowedDurations),
                   seconds) != std::end(MarketWorld::kAllowedDurations);
}

// Why a listing of this card at this price and duration would break the rules, if it would.
std::optional<std::string> ruleBroken(const std::string& cardId, int price, int duration) {
  // Trimmed first, so an id made only of spaces counts as no card. The checks run in a fixed order
  // and only the first broken rule is told.
  if (QString::fromStdString(cardId).trimmed().isEmpty()) return "Choose a card to sell.";
  if (!allowedDuration(duration)) return "Choose one of the listing durations.";
  // Both bounds are themselves allowed prices.
  if (price < minAllowedPrice() || price > maxAllowedPrice()) {
    return QStringLiteral("The price must be between %1 and %2 coins.")
        .arg(minAllowedPrice())
        .arg(maxAllowedPrice())
        .toStdString();
  }
  return std::nullopt;
}

}  // namespace

// None of these methods locks: the caller must hold `mutex` for the whole call, and for as long as
// it uses a Listing pointer or reference obtained here.
struct MarketWorld::State : world::WorldState {
  using WorldState::WorldState;

  std::vector<Listing> listings;  // oldest first
  std::vector<MarketSubscriber> marketSubscribers;
  std::vector<MySubscriber> mySubscribers;

  // Null when the id is unknown. The pointer goes into the `listings` vector, so adding or erasing
  // a listing makes it invalid; cancelListing and buyListing do neither while they hold one.
  Listing* find(const std::string& listingId) {
    const auto found = std::find_if(listings.begin(), listings.end(), [&](const Listing& listing) {
      return listing.record.listing_id() == listingId;
    });
    return found == listings.end() ? nullptr : &*found;
  }

  // Changes only the record. Callers settle the card in the ledger first. The version goes up with
  // the status, so a listing created as version 1 ends as version 2.
  void end(Listing& listing, const std::string& status) {
    listing.record.set_status(status);
    listing.record.set_version(listing.record.version() + 1);
  }

  // Gives the held card back to the seller (to the world when the seller is gone).
  void returnCard(Listing& listing) {
    // The transfer must come before the close, because closing an account gives whatever it still
    // holds to the world. With the seller's account gone, the transfer is refused as a whole and
    // the close is what moves the card.
    game.ledger().transfer(
        {"return:" + listing.record.listing_id(),
         {{Asset::card, listing.record.card_id(), 1, listing.hold, listing.sellerAccount}}});
    game.ledger().close(listing.hold);
  }

  // Ends the listings whose time is up; true when there were any.
  bool expireDue() {
    // No timer ends a listing here; it happens when a signed-in call or a new subscription
    // arrives. One clock reading serves the whole pass, so listings due at the same time end
    // together.
    const qint64 now = nowMs();
    bool expired = false;
    for (Listing& listing : listings) {
      // A listing ends at its expiry time, not after it: created at 1000000 ms for 60 seconds, it
      // is already over for a call at 1060000 ms.
      if (listing.record.status() == kActive && listing.record.expires_at() <= now) {
        returnCard(listing);
        end(listing, kExpired);
        expired = true;
      }
    }
    return expired;
  }

  // The id under which `account` holds a free copy of the card that `cardId` names (compared by
  // card key, the id itself first), or why there is none.
  std::pair<std::string, std::string> freeCopyOf(const QString& account,
                                                 const std::string& cardId) const {
    // In the returned pair a non-empty first part means success; otherwise the second part is the
    // refusal text. Callers test the first part.
    const std::string trimmed = QString::fromStdString(cardId).trimmed().toStdString();
    const std::string key = normalizeCardKey(trimmed);
    // Listed cards sit in their holds, not in the seller's account, so what is counted here is
    // free: with two copies and one on sale, the count is 1. An unknown account is treated as
    // holding nothing.
    const Ledger::Holdings held = game.ledger().holdings(account).value_or(Ledger::Holdings{});
    if (const auto exact = held.cards.find(trimmed); exact != held.cards.end()) {
      if (exact->second > 0) return {exact->first, {}};
    }
    // An empty key would match every held id whose key is also empty, and so could sell an
    // unrelated card.
    if (!key.empty()) {
      // When several held ids share the key, the first in id order is taken.
      for (const auto& [id, count] : held.cards) {
        if (count > 0 && normalizeCardKey(id) == key) return {id, {}};
      }
    }
    return {{}, "You have no free copy of card " + trimmed + " to sell."};
  }

  int activeCount(const QString& account) const {
    return static_cast<int>(std::count_if(listings.begin(), listings.end(), [&](const Listing& l) {
      return l.sellerAccount == account && l.record.status() == kActive;
    }));
  }

  // Walks from the newest listing back and stops at the limit, so older ones drop out first. The
  // card filter compares ids exactly, without the card keys that freeCopyOf uses.
  market::ListMarketListingsResponse onSale(
      const market::ListMarketListingsRequest& request) const {
    market::ListMarketListingsResponse reply;
    const int limit = world::effectiveLimit(request.limit(), kListLimit, kMaxListLimit);
    for (auto listing = listings.rbegin(); listing != listings.rend(); ++listing) {
      if (reply.listings_size() >= limit) break;
      if (listing->record.status() != kActive) continue;
      if (!request.card_id().empty() && listing->record.card_id() != request.card_id()) continue;
      *reply.add_listings() = listing->record;
    }
    return reply;
  }

  market::ListMyListingsResponse mine(const QString& account,
                                      const market::ListMyListingsRequest& request) const {
    market::ListMyListingsResponse reply;
    // The limit applies to each list separately: with 50, a reply may carry 50 active and 50 ended
    // listings. That is why the loop runs to the end rather than stopping when one list is full.
    const int limit = world::effectiveLimit(request.limit(), kListLimit, kMaxListLimit);
    for (auto listing = listings.rbegin(); listing != listings.rend(); ++listing) {
      if (listing->sellerAccount != account) continue;
      if (listing->record.status() == kActive) {
        if (reply.active_size() < limit) *reply.add_active() = listing->record;
      } else if (request.include_history() && reply.history_size() < limit) {
        *reply.add_history() = listing->record;
      }
    }
    return reply;
  }

  // What a market subscriber has not been told since `told`: listings new or changed on sale,
  // then each one that has ended since, once, with its final status (the app removes a listing
  // only on such a word; one merely absent stays). `told` becomes what is on sale now.
  market::ListMarketListingsResponse marketUpdate(MarketSubscriber& subscriber) {
    // Example with a limit of 2 and listings A, B, C, oldest first: the subscriber knows C and B.
    // When B is sold, A moves within the limit, so the update carries A as new and then B as SOLD,
    // and `told` becomes A and C. The next update says nothing about B.
    market::ListMarketListingsResponse update;
    std::map<std::string, int> now;
    const market::ListMarketListingsResponse onSaleNow = onSale(subscriber.request);
    for (const market::MarketListing& listing : onSaleNow.listings()) {
      now.emplace(listing.listing_id(), listing.version());
      const auto known = subscriber.told.find(listing.listing_id());
      if (known == subscriber.told.end() || known->second != listing.version()) {
        *update.add_listings() = listing;
      }
    }
    for (const auto& [id, version] : subscriber.told) {
      if (now.count(id)) continue;
      const Listing* known = find(id);
      if (!known) continue;
      if (known->record.status() != kActive) {
        *update.add_listings() = known->record;
      } else {
        // Still on sale, past the request's limit: the app keeps it until it ends.
        now.emplace(id, version);
      }
    }
    subscriber.told = std::move(now);
    return update;
  }

  // Sends every market subscriber what changed and every own-listings subscriber its whole lists
  // when they differ from the last ones it got, and forgets the subscriptions that the app has
  // ended.
  void publish() {
    // Ended streams are dropped before any work, so no update is computed for them.
    std::erase_if(marketSubscribers, [](const auto& s) { return s.stream.cancelled(); });
    std::erase_if(mySubscribers, [](const auto& s) { return s.stream.cancelled(); });
    for (MarketSubscriber& subscriber : marketSubscribers) {
      // This call moves `told` forward, so its result has to be written now; a dropped update
      // would not be produced again.
      const market::ListMarketListingsResponse update = marketUpdate(subscriber);
      if (update.listings_size() > 0) subscriber.stream.write(update.SerializeAsString());
    }
    for (MySubscriber& subscriber : mySubscribers) {
      std::string lists = mine(subscriber.account, subscriber.request).SerializeAsString();
      if (lists == subscriber.lastSent) continue;
      subscriber.lastSent = lists;
      subscriber.stream.write(std::move(lists));
    }
  }
};

namespace {

using State = MarketWorld::State;

market::GetMarketConfigResponse marketConfig() {
  market::GetMarketConfigResponse reply;
  reply.set_tax_bps(MarketWorld::kTaxBps);
  reply.set_min_price_bps(MarketWorld::kMinPriceBps);
  reply.set_max_price_bps(MarketWorld::kMaxPriceBps);
  reply.set_max_active_listings(MarketWorld::kMaxActiveListings);
  for (const int duration : MarketWorld::kAllowedDurations) reply.add_allowed_durations(duration);
  reply.set_currency("coins");
  reply.set_source("local");
  return reply;
}

market::GetSellQuoteResponse sellQuote(const State& state, const GameWorld::User& seller,
                                       const market::GetSellQuoteRequest& request) {
  market::GetSellQuoteResponse reply;
  // No price is no guide: it is refused like any price outside the bounds, as a listing would be.
  const int price = request.buy_now_price();
  // A missing or negative duration is quoted as the first allowed one. createListing has no such
  // default and checks the duration as sent.
  const int duration = request.duration_seconds() > 0 ? request.duration_seconds()
                                                      : MarketWorld::kAllowedDurations[0];
  // The bounds, tax and net are filled in before the checks, so a refused quote still shows the
  // seller which prices are allowed.
  reply.set_card_id(request.card_id());
  reply.set_valuo_base_price(MarketWorld::kReferencePrice);
  reply.set_min_allowed_price(minAllowedPrice());
  reply.set_max_allowed_price(maxAllowedPrice());
  reply.set_buy_now_price(price);
  reply.set_duration_seconds(duration);
  reply.set_tax_amount(taxOf(price));
  reply.set_seller_net(price - taxOf(price));
  if (const auto broken = ruleBroken(request.card_id(), price, duration)) {
    reply.set_error(*broken);
    return reply;
  }
  if (const auto [owned, missing] = state.freeCopyOf(seller.accountKey, request.card_id());
      owned.empty()) {
    reply.set_error(missing);
    return reply;
  }
  reply.set_ok(true);
  return reply;
}

// Refuses within a normal reply: `ok` keeps its default of false and the text goes in `error`,
// while the call itself is not failed. Reply must be a message with an `error` field.
template <class Reply>
Reply refusedInReply(std::string error) {
  Reply reply;
  reply.set_error(std::move(error));
  return reply;
}

// The checks that change nothing come first. Then the hold is opened, the card moved into it, and
// only after both succeed does the listing join the list, so a listing on sale is always backed by
// a held card.
market::CreateListingResponse createListing(State& state, const GameWorld::User& seller,
                                            const market::CreateListingRequest& request) {
  using Reply = market::CreateListingResponse;
  const int price = request.buy_now_price();
  const int duration = request.duration_seconds();
  if (const auto broken = ruleBroken(request.card_id(), price, duration)) {
    return refusedInReply<Reply>(*broken);
  }
  // Listings whose time is up were ended just before this rule ran, so they no longer take up a
  // place.
  if (state.activeCount(seller.accountKey) >= MarketWorld::kMaxActiveListings) {
    return refusedInReply<Reply>(QStringLiteral("You already have %1 listings on sale.")
                                     .arg(MarketWorld::kMaxActiveListings)
                                     .toStdString());
  }
  const auto [cardId, missing] = state.freeCopyOf(seller.accountKey, request.card_id());
  if (cardId.empty()) return refusedInReply<Reply>(missing);
  const qint64 now = state.nowMs();
  Listing listing;
  listing.sellerAccount = seller.accountKey;
  market::MarketListing& record = listing.record;
  record.set_listing_id(world::newUuid(state.random));
  // The listing holds its card from now until it is sold, cancelled or expired.
  Ledger& ledger = state.game.ledger();
  listing.hold = QStringLiteral("listing:") + QString::fromStdString(record.listing_id());
  // Opened empty, with the seller as its holder, so Ledger::releaseHolds knows where the card
  // belongs. It fails when the seller has no account.
  if (!ledger.open(listing.hold, {}, seller.accountKey)) {
    return refusedInReply<Reply>("This card cannot be listed now.");
  }
  const Ledger::Outcome held = ledger.transfer(
      {"list:" + record.listing_id(), {{Asset::card, cardId, 1, seller.accountKey, listing.hold}}});
  if (!held.ok()) {
    // Without this a refused transfer would leave an empty hold with no listing to close it.
    ledger.close(listing.hold);
    return refusedInReply<Reply>(held.message);
  }
  // Takes the id found in the seller's holdings, which may be spelled differently from the
  // requested one; later ledger moves need the exact id.
  record.set_card_id(cardId);
  record.set_seller_user_id(seller.userId.toStdString());
  record.set_buy_now_price(price);
  record.set_valuo_base_price(MarketWorld::kReferencePrice);
  record.set_min_allowed_price(minAllowedPrice());
  record.set_max_allowed_price(maxAllowedPrice());
  record.set_duration_seconds(duration);
  record.set_created_at(now);
  // Durations are in seconds and times in milliseconds. Widening before the multiplication
  // matters: 30 days is 2592000 seconds, and 2592000000 milliseconds do not fit in a 32-bit int.
  record.set_expires_at(now + qint64{duration} * 1000);
  record.set_status(kActive);
  record.set_tax_amount(taxOf(price));
  record.set_seller_net(price - taxOf(price));
  record.set_version(1);
  // The vector gets a copy, so `record`, which refers to the local listing, remains valid for the
  // reply below.
  state.listings.push_back(listing);
  consoleLine(kTypeName, seller.userId + QStringLiteral(" listed card ") +
                             QString::fromStdString(cardId) +
                             QStringLiteral(" for %1 coins").arg(price));
  Reply reply;
  reply.set_ok(true);
  *reply.mutable_listing() = record;
  return reply;
}

market::CancelListingResponse cancelListing(State& state, const GameWorld::User& caller,
                                            const market::CancelListingRequest& request) {
  using Reply = market::CancelListingResponse;
  Listing* listing = state.find(request.listing_id());
  if (!listing) return refusedInReply<Reply>("This listing does not exist.");
  if (listing->sellerAccount != caller.accountKey) {
    return refusedInReply<Reply>("Only the seller can cancel a listing.");
  }
  if (listing->record.status() != kActive) {
    return refusedInReply<Reply>("This listing is no longer on sale.");
  }
  // Must run while the hold still has the card; the active check above ensures that it has been
  // neither sold nor returned.
  state.returnCard(*listing);
  state.end(*listing, kCancelled);
  Reply reply;
  reply.set_ok(true);
  *reply.mutable_listing() = listing->record;
  return reply;
}

market::BuyListingResponse buyListing(State& state, const GameWorld::User& buyer,
                                      const market::BuyListingRequest& request) {
  using Reply = market::BuyListingResponse;
  Listing* listing = state.find(request.listing_id());
  if (!listing) return refusedInReply<Reply>("This listing does not exist.");
  // A request sent again after its reply was lost gets the same answer; nothing moves twice.
  if (listing->record.status() == kSold && listing->buyerAccount == buyer.accountKey) {
    Reply reply;
    reply.set_ok(true);
    *reply.mutable_listing() = listing->record;
    return reply;
  }
  if (listing->record.status() == kSold) return refusedInReply<Reply>(kAlreadyPurchased);
  // Sold listings were answered above, so this catches the cancelled and expired ones.
  if (listing->record.status() != kActive) {
    return refusedInReply<Reply>("This listing is no longer on sale.");
  }
  if (listing->sellerAccount == buyer.accountKey) {
    return refusedInReply<Reply>("You cannot buy your own listing.");
  }
  const qint64 price = listing->record.buy_now_price();
  // An early check that gives the app the wording it recognises. An account without a balance
  // counts as having 0 coins.
  if (state.game.coins(buyer.accountKey).value_or(0) < price) {
    return refusedInReply<Reply>(kInsufficientCoins);
  }
  // Uses the net stored when the listing was made, so the seller receives the amount shown then.
  const qint64 net = listing->record.seller_net();
  // Card and coins go in one transfer, so neither side can move without the other. At a price of
  // 199 with a net of 190, the buyer pays 190 to the seller and 9 to the world, which together
  // make the price.
  Ledger::Transfer sale{
      "sale:" + listing->record.listing_id(),
      {{Asset::card, listing->record.card_id(), 1, listing->hold, buyer.accountKey}}};
  // A move must count at least 1, so a zero share is left out; including it would have the whole
  // sale refused.
  if (net > 0)
    sale.moves.push_back({Asset::coins, {}, net, buyer.accountKey, listing->sellerAccount});
  if (price > net) sale.moves.push_back({Asset::coins, {}, price - net, buyer.accountKey, {}});
  const Ledger::Outcome sold = state.game.applyTrade(sale);
  if (!sold.ok()) return refusedInReply<Reply>(sold.message);
  // The card has left the hold by now, so closing it gives nothing to the world. After a refused
  // sale the hold stays open and the listing stays on sale.
  state.game.ledger().close(listing->hold);
  listing->buyerAccount = buyer.accountKey;
  listing->record.set_buyer_user_id(buyer.userId.toStdString());
  listing->record.set_sold_at(state.nowMs());
  state.end(*listing, kSold);
  consoleLine(kTypeName, buyer.userId + QStringLiteral(" bought card ") +
                             QString::fromStdString(listing->record.card_id()) +
                             QStringLiteral(" for %1 coins").arg(price));
  Reply reply;
  reply.set_ok(true);
  *reply.mutable_listing() = listing->record;
  return reply;
}

std::string methodPath(const char* method) {
  return kService + method;
}

// A signed-in method: runs `rule` under the world's lock, after the listings whose time is up
// have ended, and sends the subscribers what changed.
template <class Request, class Response>
void serveSignedIn(ScriptedGrpcServer& server, const char* method,
                   const std::shared_ptr<State>& state,
                   Response (*rule)(State&, const GameWorld::User&, const Request&)) {
  // The handler captures its own shared_ptr to the state, so the state lives as long as the
  // handler does, even past the MarketWorld.
  world::serveUnary<Request, Response>(server, methodPath(method),
                                       [state, rule](const ReceivedCall&, const Request& request) {
                                         const GameWorld::User user = state->sessionUser(request);
                                         Response reply;
                                         {
                                           std::lock_guard lock(state->mutex);
                                           state->expireDue();
                                           reply = rule(*state, user, request);
                                           // Runs after the rule, so one round of updates covers
                                           // both the expired listings and the rule's own change,
                                           // and they are written before the caller's reply is
                                           // returned.
                                           state->publish();
                                         }
                                         // Called once the lock is released, and after plain lists
                                         // and refusals in the reply too, since any of these calls
                                         // may have ended overdue listings.
                                         state->game.noteChange();
                                         return reply;
                                       });
}

// Opens a subscription: checks the session, sends the current list and keeps the stream.
template <class Request>
void serveSubscription(ScriptedGrpcServer& server, const char* method,
                       const std::shared_ptr<State>& state,
                       void (*subscribe)(State&, const GameWorld::User&, const Request&,
                                         ServerStream)) {
  server.onServerStream(
      methodPath(method), [state, subscribe](const ReceivedCall& call, ServerStream stream) {
        Request request;
        if (!request.ParseFromString(call.request)) {
          stream.finish(grpc::Status(grpc::StatusCode::INVALID_ARGUMENT, "undecodable request"));
          return;
        }
        try {
          const GameWorld::User user = state->sessionUser(request);
          {
            std::lock_guard lock(state->mutex);
            state->expireDue();
            // Existing subscribers hear of the expiries first; the new one joins afterwards, and
            // its first list already reflects them.
            state->publish();
            subscribe(*state, user, request, stream);
          }
          // The stream is left open here; it is finished only for an undecodable request or a
          // refusal.
          state->game.noteChange();
        } catch (const world::Refusal& refusal) {
          stream.finish(grpc::Status(refusal.code, refusal.message));
        }
      });
}

void subscribeMarket(State& state, const GameWorld::User&,
                     const market::ListMarketListingsRequest& request, ServerStream stream) {
  const market::ListMarketListingsResponse snapshot = state.onSale(request);
  MarketSubscriber subscriber{request, stream, {}};
  // Records what the first list contained, so the next publish sends only differences. Listings
  // cut off by the limit are not recorded and count as new when they come within it.
  for (const market::MarketListing& listing : snapshot.listings()) {
    subscriber.told.emplace(listing.listing_id(), listing.version());
  }
  stream.write(snapshot.SerializeAsString());
  state.marketSubscribers.push_back(std::move(subscriber));
}

void subscribeMine(State& state, const GameWorld::User& user,
                   const market::ListMyListingsRequest& request, ServerStream stream) {
  // The first lists are stored as the last sent ones, so the next publish stays silent unless
  // something has changed.
  MySubscriber subscriber{user.accountKey, request, stream,
                          state.mine(user.accountKey, request).SerializeAsString()};
  stream.write(subscriber.lastSent);
  state.mySubscribers.push_back(std::move(subscriber));
}

}  // namespace

MarketWorld::MarketWorld(Clock& clock, RandomSource& random, GameWorld& game)
    : state_(std::make_shared<State>(clock, random, game)) {}

MarketWorld::~MarketWorld() = default;

std::vector<MarketWorld::EndedListing> MarketWorld::endedListings() const {
  std::lock_guard lock(state_->mutex);
  std::vector<EndedListing> ended;
  // Copies the records out under the lock, in list order, which restoreEndedListings preserves.
  for (const Listing& listing : state_->listings) {
    if (listing.record.status() == kActive) continue;
    ended.push_back(
        {listing.record.SerializeAsString(), listing.sellerAccount, listing.buyerAccount});
  }
  return ended;
}

// Replaces the history and leaves the listings on sale alone: ended listings absent from `ended`
// are dropped. Subscribers are not told here. Restored listings have no hold, which is fine as
// only active ones use it.
void MarketWorld::restoreEndedListings(const std::vector<EndedListing>& ended) {
  std::lock_guard lock(state_->mutex);
  std::erase_if(state_->listings,
                [](const Listing& listing) { return listing.record.status() != kActive; });
  std::vector<Listing> kept;
  std::set<std::string> ids;
  for (const Listing& listing : state_->listings) ids.insert(listing.record.listing_id());
  for (const EndedListing& entry : ended) {
    Listing listing;
    // The id is inserted last, so an entry rejected for another reason does not claim it. Of two
    // valid entries with the same id the first is kept, and a listing still on sale wins over
    // both.
    if (!listing.record.ParseFromString(entry.listing) || listing.record.listing_id().empty() ||
        listing.record.status() == kActive || !ids.insert(listing.record.listing_id()).second) {
      continue;
    }
    listing.sellerAccount = entry.seller;
    listing.buyerAccount = entry.buyer;
    kept.push_back(std::move(listing));
  }
  // Ended listings go in front of those on sale, so the lists, which are read from the back, show
  // the active ones first.
  state_->listings.insert(state_->listings.begin(), kept.begin(), kept.end());
}

void MarketWorld::serveOn(ScriptedGrpcServer& server) const {
  world::serveUnary<market::GetMarketConfigRequest, market::GetMarketConfigResponse>(
      server, methodPath("GetMarketConfig"),
      [](const ReceivedCall&, const market::GetMarketConfigRequest&) { return marketConfig(); });
  // A quote changes nothing, so it takes the lock only to read and skips the expiry pass and the
  // publishing.
  world::serveUnary<market::GetSellQuoteRequest, market::GetSellQuoteResponse>(
      server, methodPath("GetSellQuote"),
      [state = state_](const ReceivedCall&, const market::GetSellQuoteRequest& request) {
        const GameWorld::User seller = state->sessionUser(request);
        std::lock_guard lock(state->mutex);
        return sellQuote(*state, seller, request);
      });
  // The types are spelled out because they cannot be deduced from a lambda. These lambdas must
  // capture nothing, since `rule` is a plain function pointer.
  serveSignedIn<market::ListMarketListingsRequest, market::ListMarketListingsResponse>(
      server, "ListMarketListings", state_,
      [](State& state, const GameWorld::User&, const market::ListMarketListingsRequest& request) {
        return state.onSale(request);
      });
  serveSignedIn<market::ListMyListingsRequest, market::ListMyListingsResponse>(
      server, "ListMyListings", state_,
      [](State& state, const GameWorld::User& user, const market::ListMyListingsRequest& request) {
        return state.mine(user.accountKey, request);
      });
  serveSignedIn(server, "CreateListing", state_, &createListing);
  serveSignedIn(server, "CancelListing", state_, &cancelListing);
  serveSignedIn(server, "BuyListing", state_, &buyListing);
  serveSubscription(server, "SubscribeMarketListings", state_, &subscribeMarket);
  serveSubscription(server, "SubscribeMyListings", state_, &subscribeMine);
}

}  // namespace ostrel::testing
