/*
 * Plays the market as an app would, over a gRPC channel: accounts sign in, list, buy and cancel,
 * and the tests compare the replies with coins, cards and subscription messages. Refusals under
 * the market's rules come back in the reply's ok and error fields, while a missing session ends
 * the call with a status. A subscription first sends the present state and then a message per
 * change, so the tests wait for a message count before they read or change more. Time moves when a
 * test advances clock_, and an overdue listing ends at the next call. The last tests replace or
 * rewrite what the server sends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "WorldPlayers.h"
#include "WorldsFixture.h"
#include "messages/market.pb.h"
#include "net/SessionExpiry.h"
#include "testing/standalone/HostileReplies.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using testing::CallOutcome;
using testing::StreamRecorder;

// Ends in a slash because the bare method name is appended: the path for buying is
// /market.MarketplaceService/BuyListing.
const std::string kMarketPath = "/market.MarketplaceService/";

// Wraps each market method in a short helper that fills in the session and the request. call keeps
// the status and its message, for tests of calls that fail; reply gives the message alone, which
// is enough where a refusal is part of the reply.
class MarketWorldTest : public testing::WorldsFixture {
protected:
  // Reply comes first because it can't be deduced and has to be named by the caller; Request
  // follows from the argument.
  template <class Reply, class Request>
  CallOutcome<Reply> call(const std::string& method, const Request& request) {
    return testing::callMethod<Reply>(marketChannel_, kMarketPath + method, request);
  }

  template <class Reply, class Request>
  Reply reply(const std::string& method, const Request& request) {
    return testing::replyOfMethod<Reply>(marketChannel_, kMarketPath + method, request);
  }

  // The default duration of 3600 seconds is one of those the market offers, so a test that does
  // not care about time gets a valid listing lasting one hour.
  market::CreateListingResponse createListing(const std::string& token, const std::string& cardId,
                                              int price, int duration = 3600) {
    auto request = withSession<market::CreateListingRequest>(token);
    request.set_card_id(cardId);
    request.set_buy_now_price(price);
    request.set_duration_seconds(duration);
    return reply<market::CreateListingResponse>("CreateListing", request);
  }

  // The request has no buyer in it: the server takes the buyer from the session token, as it does
  // the seller when cancelling.
  market::BuyListingResponse buy(const std::string& token, const std::string& listingId) {
    auto request = withSession<market::BuyListingRequest>(token);
    request.set_listing_id(listingId);
    return reply<market::BuyListingResponse>("BuyListing", request);
  }

  market::CancelListingResponse cancel(const std::string& token, const std::string& listingId) {
    auto request = withSession<market::CancelListingRequest>(token);
    request.set_listing_id(listingId);
    return reply<market::CancelListingResponse>("CancelListing", request);
  }

  market::ListMarketListingsResponse onSale(const std::string& token,
                                            const std::string& cardId = {}) {
    auto request = withSession<market::ListMarketListingsRequest>(token);
    request.set_limit(50);
    // An empty id means no filter, so by default the listings of all cards come back, up to the
    // limit.
    request.set_card_id(cardId);
    return reply<market::ListMarketListingsResponse>("ListMarketListings", request);
  }

  // With includeHistory false the reply has the active listings and an empty history.
  market::ListMyListingsResponse mine(const std::string& token, bool includeHistory = true) {
    auto request = withSession<market::ListMyListingsRequest>(token);
    request.set_include_history(includeHistory);
    request.set_limit(100);
    return reply<market::ListMyListingsResponse>("ListMyListings", request);
  }

  // The subscription as the app opens it for the user's own listings.
  std::unique_ptr<StreamRecorder<market::ListMyListingsResponse>> subscribeMine(
      const std::string& token) {
    auto request = withSession<market::ListMyListingsRequest>(token);
    request.set_include_history(true);
    request.set_limit(100);
    return std::make_unique<StreamRecorder<market::ListMyListingsResponse>>(
        marketChannel_, kMarketPath + "SubscribeMyListings", request);
  }
};

TEST_F(MarketWorldTest, RulesAreServedWithoutASessionAndQuotesFollowThem) {
  const auto config =
      reply<market::GetMarketConfigResponse>("GetMarketConfig", market::GetMarketConfigRequest{});
  // Tax is in basis points, hundredths of a percent, so 500 is 5 percent: a price of 1200 gives
  // 1200 * 500 / 10000 = 60.
  EXPECT_EQ(config.tax_bps(), 500);
  EXPECT_EQ(config.max_active_listings(), 10);
  ASSERT_EQ(config.allowed_durations_size(), 3);
  EXPECT_EQ(config.allowed_durations(0), 3600);
  EXPECT_EQ(config.currency(), "coins");

  // Signing in comes after the calls above on purpose, since the rules must be readable without a
  // session.
  const std::string ana = signIn(kAna);
  struct Case {
    const char* what;
    std::string cardId;
    int price;
    int duration;
    bool ok;
    int quotedPrice;
    int tax;
    const char* error;
  };
  // A refused quote still carries the price and its tax, so the numbers are filled in beside the
  // error. Tax is rounded down: 5 percent of 499 is 24.95 and gives 24, of 5001 it is 250.05 and
  // gives 250. The lowest price is itself allowed: 500 passes and 499 does not.
  const Case cases[] = {
      {"a price within the bounds", "100001", 1200, 3600, true, 1200, 60, ""},
      {"no price", "100001", 0, 3600, false, 0, 0, "The price must be between 500 and 5000 coins."},
      {"the lowest price", "100001", 500, 86400, true, 500, 25, ""},
      {"too cheap", "100001", 499, 3600, false, 499, 24,
       "The price must be between 500 and 5000 coins."},
      {"too dear", "100001", 5001, 3600, false, 5001, 250,
       "The price must be between 500 and 5000 coins."},
      {"a duration not on offer", "100001", 1000, 60, false, 1000, 50,
       "Choose one of the listing durations."},
      {"no card", "", 1000, 3600, false, 1000, 50, "Choose a card to sell."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto request = withSession<market::GetSellQuoteRequest>(ana);
    request.set_card_id(c.cardId);
    request.set_buy_now_price(c.price);
    request.set_duration_seconds(c.duration);
    const auto quote = reply<market::GetSellQuoteResponse>("GetSellQuote", request);
    EXPECT_EQ(quote.ok(), c.ok);
    EXPECT_EQ(quote.error(), c.error);
    EXPECT_EQ(quote.card_id(), c.cardId);
    // The base price and the bounds are the same in each row, also for the one without a card; the
    // bounds are half and five times the base price.
    EXPECT_EQ(quote.valuo_base_price(), 1000);
    EXPECT_EQ(quote.min_allowed_price(), 500);
    EXPECT_EQ(quote.max_allowed_price(), 5000);
    EXPECT_EQ(quote.buy_now_price(), c.quotedPrice);
    EXPECT_EQ(quote.tax_amount(), c.tax);
    EXPECT_EQ(quote.seller_net(), c.quotedPrice - c.tax);
  }
}

TEST_F(MarketWorldTest, SignedInCallsAndSubscriptionsNeedAKnownGameSession) {
  struct Case {
    const char* what;
    std::optional<std::string> token;
    const char* message;
  };
  const Case cases[] = {
      {"no session", std::nullopt, "Missing session"},
      {"an unknown token", "not-a-session", "Invalid session"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    market::ListMarketListingsRequest request;
    // mutable_session creates the session message, so it is called only when there is a token. For
    // "no session" the field stays unset, which is another case than a session with a wrong token.
    if (c.token) request.mutable_session()->set_session_token(*c.token);
    const auto outcome = call<market::ListMarketListingsResponse>("ListMarketListings", request);
    // 16 is gRPC's UNAUTHENTICATED.
    EXPECT_EQ(outcome.status, 16);
    EXPECT_EQ(outcome.statusMessage, c.message);
    // The app's own check gets both the number and the text, so rewording the server's message
    // could stop the app from noticing that its session is over.
    EXPECT_TRUE(isSessionExpiredError(outcome.status, outcome.statusMessage));

    // The same request on a subscription must end with the same status and text, and without
    // sending a single message first.
    StreamRecorder<market::ListMarketListingsResponse> stream(
        marketChannel_, kMarketPath + "SubscribeMarketListings", request);
    EXPECT_EQ(stream.waitForEnd(), 16);
    EXPECT_EQ(stream.statusMessage(), c.message);
    EXPECT_TRUE(stream.messages().empty());
  }
}

TEST_F(MarketWorldTest, ListingOfOneAccountIsSeenAndBoughtByAnotherAndTheSellerHearsOfIt) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  const auto anas = subscribeMine(ana);
  auto marketRequest = withSession<market::ListMarketListingsRequest>(bob);
  marketRequest.set_limit(50);
  StreamRecorder<market::ListMarketListingsResponse> bobsMarket(
      marketChannel_, kMarketPath + "SubscribeMarketListings", marketRequest);
  // Both first messages have to be in before Ana lists anything. Otherwise the listing could
  // already be part of a first message, and the message numbers used below would be off by one.
  ASSERT_TRUE(anas->waitForMessages(1));
  ASSERT_TRUE(bobsMarket.waitForMessages(1));
  EXPECT_EQ(anas->messages()[0].active_size(), 0);
  EXPECT_EQ(bobsMarket.messages()[0].listings_size(), 0);

  // The clock stands still until it is advanced, so creation and sale can be compared with this
  // exact value.
  const qint64 listedAt = clock_.now().toMSecsSinceEpoch();
  const auto created = createListing(ana, "100001", 800);
  ASSERT_TRUE(created.ok()) << created.error();
  const market::MarketListing& listing = created.listing();
  EXPECT_FALSE(listing.listing_id().empty());
  EXPECT_EQ(listing.seller_user_id(), kAna);
  EXPECT_EQ(listing.status(), "ACTIVE");
  EXPECT_EQ(listing.created_at(), listedAt);
  // Durations are in seconds and times in milliseconds, hence the factor of 1000.
  EXPECT_EQ(listing.expires_at(), listedAt + 3600 * 1000);
  // 5 percent of 800 is 40, which leaves 760 for the seller.
  EXPECT_EQ(listing.tax_amount(), 40);
  EXPECT_EQ(listing.seller_net(), 760);

  // Bob sees it, in the list and on his subscription; Ana's own subscription shows it on sale.
  ASSERT_TRUE(bobsMarket.waitForMessages(2));
  ASSERT_EQ(bobsMarket.messages()[1].listings_size(), 1);
  EXPECT_EQ(bobsMarket.messages()[1].listings(0).listing_id(), listing.listing_id());
  ASSERT_TRUE(anas->waitForMessages(2));
  ASSERT_EQ(anas->messages()[1].active_size(), 1);
  ASSERT_EQ(onSale(bob).listings_size(), 1);
  EXPECT_EQ(onSale(bob, "100001").listings_size(), 1);
  EXPECT_EQ(onSale(bob, "100002").listings_size(), 0);

  EXPECT_EQ(buy(ana, listing.listing_id()).error(), "You cannot buy your own listing.");
  const auto bought = buy(bob, listing.listing_id());
  ASSERT_TRUE(bought.ok()) << bought.error();
  EXPECT_EQ(bought.listing().status(), "SOLD");
  EXPECT_EQ(bought.listing().buyer_user_id(), kBob);
  EXPECT_EQ(bought.listing().sold_at(), listedAt);
  EXPECT_EQ(bought.listing().version(), 2);
  // Both accounts begin with 1000 coins. Bob pays the full 800, Ana receives 760, and the 40 of
  // tax goes to neither.
  EXPECT_EQ(coins(bob), 1000 - 800);
  EXPECT_EQ(coins(ana), 1000 + 760);

  // Ana's subscription gets the sale: nothing on sale, the sold listing in the history. Bob's
  // gets the sold listing once more, with its final status.
  ASSERT_TRUE(anas->waitForMessages(3));
  const market::ListMyListingsResponse& sold = anas->messages()[2];
  EXPECT_EQ(sold.active_size(), 0);
  ASSERT_EQ(sold.history_size(), 1);
  EXPECT_EQ(sold.history(0).status(), "SOLD");
  EXPECT_EQ(sold.history(0).buyer_user_id(), kBob);
  ASSERT_TRUE(bobsMarket.waitForMessages(3));
  ASSERT_EQ(bobsMarket.messages()[2].listings_size(), 1);
  EXPECT_EQ(bobsMarket.messages()[2].listings(0).status(), "SOLD");
  EXPECT_EQ(mine(ana, false).history_size(), 0);

  // A change that is not Ana's sends her nothing; an ended subscription is not written to.
  EXPECT_EQ(bobsMarket.stop(), 1);
  ASSERT_TRUE(createListing(bob, "100002", 600).ok());
  EXPECT_EQ(mine(bob).active_size(), 1);
  EXPECT_EQ(anas->stop(), 1);
  // Still three: the empty start, the listing on sale and the sale. Bob's new listing added none.
  EXPECT_EQ(anas->messages().size(), 3u);
}

TEST_F(MarketWorldTest, TheMarketFeedSendsWhatChangedAndEachEndedListingOnce) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  // Added to the one copy Ana starts with, which makes four, enough for the four listings of this
  // test.
  giveCards(ana, "100002", 3);
  // Made before the subscription opens, so it arrives in the first message and its later cancel is
  // a change of a listing the feed has already shown.
  const std::string cancelled = createListing(ana, "100002", 600).listing().listing_id();
  auto request = withSession<market::ListMarketListingsRequest>(bob);
  request.set_limit(50);
  StreamRecorder<market::ListMarketListingsResponse> feed(
      marketChannel_, kMarketPath + "SubscribeMarketListings", request);
  ASSERT_TRUE(feed.waitForMessages(1));
  ASSERT_EQ(feed.messages()[0].listings_size(), 1) << "first, everything on sale";

  std::string expiring;
  std::string sold;
  // The rows run in order and build on one another. id is a function and not a string because the
  // listing ids exist only once change has run; the lambdas share expiring, sold and cancelled by
  // reference. change returns void, as the ASSERT macros inside it require.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<std::string()> id;  // of the one listing the message carries
    const char* status;
  };
  const Case cases[] = {
      {"a new listing",
       [&] { expiring = createListing(ana, "100002", 700, 3600).listing().listing_id(); },
       [&] { return expiring; }, "ACTIVE"},
      {"another", [&] { sold = createListing(ana, "100002", 800, 86400).listing().listing_id(); },
       [&] { return sold; }, "ACTIVE"},
      {"a cancel", [&] { ASSERT_TRUE(cancel(ana, cancelled).ok()); }, [&] { return cancelled; },
       "CANCELLED"},
      {"a listing whose time ran out, at the next call",
       [&] {
         // One hour is exactly how long the expiring listing lasts, while the one in sold has a
         // whole day and stays on sale for the next row. Advancing the clock sends nothing by
         // itself: the call after it makes the market notice the expiry and tell the feed.
         clock_.advance(1h);
         onSale(ana);
       },
       [&] { return expiring; }, "EXPIRED"},
      {"a sale", [&] { ASSERT_TRUE(buy(bob, sold).ok()); }, [&] { return sold; }, "SOLD"},
      {"a new listing after them: the ended ones are not sent again",
       [&] { sold = createListing(ana, "100002", 900).listing().listing_id(); },
       [&] { return sold; }, "ACTIVE"},
  };
  // Counts the messages already handled, so each row waits for precisely one more than before.
  std::size_t seen = feed.messages().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    ASSERT_TRUE(feed.waitForMessages(seen + 1));
    seen = feed.messages().size();
    const market::ListMarketListingsResponse& message = feed.messages().back();
    // One listing per message shows that the feed sends the change alone and not the whole market
    // again, although others are on sale at the time.
    ASSERT_EQ(message.listings_size(), 1);
    EXPECT_EQ(message.listings(0).listing_id(), c.id());
    EXPECT_EQ(message.listings(0).status(), c.status);
  }
  mine(ana);  // a call that changes nothing sends nothing
  EXPECT_EQ(feed.stop(), 1);
  EXPECT_EQ(feed.messages().size(), seen);
}

TEST_F(MarketWorldTest, EndedListingsComeBackAsTheyEndedAndNothingElseDoes) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  const std::string sold = createListing(ana, "100001", 800).listing().listing_id();
  ASSERT_TRUE(buy(bob, sold).ok());
  const std::string cancelled = createListing(ana, "100002", 600).listing().listing_id();
  ASSERT_TRUE(cancel(ana, cancelled).ok());
  const std::string onSaleId = createListing(ana, "100003", 600).listing().listing_id();
  std::vector<testing::MarketWorld::EndedListing> ended = market_.endedListings();
  ASSERT_EQ(ended.size(), 2u) << "the one on sale is not among them";

  market::MarketListing active;
  active.set_listing_id("active-1");
  active.set_status("ACTIVE");
  market::MarketListing noId;
  noId.set_status("SOLD");
  // The two good entries plus four that must be dropped: a second entry with a known id, bytes
  // that do not parse, a listing that is still active, and one without an id. What remains has to
  // equal the original list, order included.
  std::vector<testing::MarketWorld::EndedListing> kept = ended;
  kept.push_back(ended[0]);  // the same id twice
  kept.push_back({"\xff\xff not a listing", "", ""});
  kept.push_back({active.SerializeAsString(), "", ""});
  kept.push_back({noId.SerializeAsString(), "", ""});
  market_.restoreEndedListings(kept);
  EXPECT_EQ(market_.endedListings(), ended);

  const auto history = mine(ana).history();
  ASSERT_EQ(history.size(), 2);
  EXPECT_EQ(mine(ana).active(0).listing_id(), onSaleId);
  // Taken before the purchase is sent again, to show that the repeat is answered from the restored
  // listing and charges nothing.
  const qint64 bobsCoins = coins(bob);
  EXPECT_TRUE(buy(bob, sold).ok()) << "the buyer's request sent again is still answered";
  EXPECT_EQ(coins(bob), bobsCoins);
  // A sold listing and a cancelled one are refused with different words, so the restored entries
  // must have kept how they ended.
  EXPECT_EQ(buy(signIn("carl@example.com"), sold).error(), "listing already purchased");
  EXPECT_EQ(cancel(ana, cancelled).error(), "This listing is no longer on sale.");

  // Restoring replaces the ended listings and does not add to them, so an empty list clears the
  // history.
  market_.restoreEndedListings({});
  EXPECT_EQ(mine(ana).history_size(), 0);
  EXPECT_EQ(mine(ana).active_size(), 1) << "listings on sale are not touched";
}

TEST_F(MarketWorldTest, RefusedCancelsAndPurchasesAreAnsweredInTheReply) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  // The highest price allowed, five times the 1000 coins Bob has, so his purchase can fail for
  // lack of money alone.
  const std::string pricey = createListing(ana, "100001", 5000).listing().listing_id();
  const std::string cheap = createListing(ana, "100002", 500).listing().listing_id();

  EXPECT_EQ(buy(bob, pricey).error(), "insufficient coins");
  EXPECT_EQ(buy(bob, "no-such-listing").error(), "This listing does not exist.");
  EXPECT_EQ(cancel(bob, cheap).error(), "Only the seller can cancel a listing.");
  // Neither failed purchase nor the failed cancel may cost Bob anything.
  EXPECT_EQ(coins(bob), 1000);

  const auto cancelled = cancel(ana, cheap);
  ASSERT_TRUE(cancelled.ok());
  EXPECT_EQ(cancelled.listing().status(), "CANCELLED");
  EXPECT_EQ(buy(bob, cheap).error(), "This listing is no longer on sale.");
  EXPECT_EQ(cancel(ana, cheap).error(), "This listing is no longer on sale.");
  const auto history = mine(ana);
  ASSERT_EQ(history.active_size(), 1);
  EXPECT_EQ(history.active(0).listing_id(), pricey);
  ASSERT_EQ(history.history_size(), 1);
  EXPECT_EQ(history.history(0).listing_id(), cheap);

  const auto refused = createListing(ana, "100003", 499);
  EXPECT_FALSE(refused.ok());
  // A refused reply leaves the listing field unset, so has_listing tells a refusal from a listing
  // with default values.
  EXPECT_FALSE(refused.has_listing());
  EXPECT_EQ(refused.error(), "The price must be between 500 and 5000 coins.");
}

TEST_F(MarketWorldTest, AListingHoldsItsCardUntilItIsSoldCancelledOrOver) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  const auto single = createListing(ana, "100002", 600);
  ASSERT_TRUE(single.ok()) << single.error();
  // Uses count because the entry disappears with the last copy; it does not stay with a 0.
  EXPECT_EQ(ownedCards(ana).count("100002"), 0u) << "the listing holds Ana's only copy";
  EXPECT_EQ(createListing(ana, "100002", 600).error(),
            "You have no free copy of card 100002 to sell.");
  // A card the game does not know gets the same answer as one Ana has no copy of.
  EXPECT_EQ(createListing(ana, "999", 600).error(), "You have no free copy of card 999 to sell.");
  EXPECT_EQ(mine(ana).active_size(), 1) << "a refused listing is not on sale";

  ASSERT_TRUE(cancel(ana, single.listing().listing_id()).ok());
  EXPECT_EQ(ownedCards(ana)["100002"], 1);

  ASSERT_TRUE(createListing(ana, "100003", 600, 3600).ok());
  EXPECT_EQ(ownedCards(ana)["100003"], 1);
  // Lands exactly on expires_at, 3600 seconds after creation, so the listing is already over at
  // that moment and not just after it.
  clock_.advance(1h);
  // This market call comes before the cards are counted, because an overdue listing is closed, and
  // its card returned, at the next call.
  EXPECT_EQ(mine(ana).active_size(), 0);
  EXPECT_EQ(ownedCards(ana)["100003"], 2) << "an expired listing gives its card back";

  const auto sold = createListing(ana, "100001", 800);
  ASSERT_TRUE(buy(bob, sold.listing().listing_id()).ok());
  EXPECT_EQ(ownedCards(ana)["100001"], 1);
  EXPECT_EQ(ownedCards(bob)["100001"], 3);
  // Of the 2000 coins the two had together, 1960 are left: 5 percent of 800 went to tax.
  EXPECT_EQ(coins(ana) + coins(bob), 2000 - 40) << "only the tax leaves the two";
  // Bob is already recorded as the buyer, so the repeat counts as the same purchase and succeeds
  // without moving coins or a card. Carl sends the same request further down and is refused.
  const auto again = buy(bob, sold.listing().listing_id());
  EXPECT_TRUE(again.ok()) << "Bob's request sent again gets the first answer";
  EXPECT_EQ(again.listing().buyer_user_id(), kBob);
  EXPECT_EQ(ownedCards(bob)["100001"], 3) << "and nothing moves twice";
  EXPECT_EQ(coins(bob), 1000 - 800);
  const std::string carl = signIn("carl@example.com");
  EXPECT_EQ(buy(carl, sold.listing().listing_id()).error(), "listing already purchased");
}

TEST_F(MarketWorldTest, QuotesAndListingsFindTheCardByItsKeyAndNeedAFreeCopy) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  const auto quote = [&](const std::string& cardId) {
    auto request = withSession<market::GetSellQuoteRequest>(ana);
    request.set_card_id(cardId);
    request.set_buy_now_price(800);
    request.set_duration_seconds(3600);
    return reply<market::GetSellQuoteResponse>("GetSellQuote", request);
  };
  struct Case {
    const char* what;
    std::string cardId;
    const char* error;
  };
  // The id in a request is matched by its key: id100002 and an id with spaces around it both find
  // the card 100002. When nothing matches, the error quotes the id as it was sent, so !! comes
  // back as !!.
  const Case cases[] = {
      {"the owned id", "100002", ""},
      {"its card key with the id prefix", "id100002", ""},
      {"spaces around it", " 100002 ", ""},
      {"a card Ana does not own", "100099", "You have no free copy of card 100099 to sell."},
      {"an id without any key", "!!", "You have no free copy of card !! to sell."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto answer = quote(c.cardId);
    EXPECT_EQ(answer.error(), c.error);
    // ok and an empty error must agree, so a reply can't succeed with an error or fail without
    // one.
    EXPECT_EQ(answer.ok(), std::string(c.error).empty());
  }

  const auto listed = createListing(ana, "id100002", 800);
  ASSERT_TRUE(listed.ok()) << listed.error();
  EXPECT_EQ(listed.listing().card_id(), "100002") << "listed under the id Ana owns";
  EXPECT_EQ(ownedCards(ana).count("100002"), 0u);
  EXPECT_EQ(quote("100002").error(), "You have no free copy of card 100002 to sell.")
      << "the listed copy is not free";

  // Taken while the card is on sale, so the held copy is already missing from it. If the sale took
  // a copy from Ana's account and not from the hold, or returned the held one, the maps would
  // differ.
  const std::map<std::string, int> anaBefore = ownedCards(ana);
  ASSERT_TRUE(buy(bob, listed.listing().listing_id()).ok());
  EXPECT_EQ(ownedCards(ana), anaBefore) << "the sale takes the held copy, not another";
  EXPECT_EQ(ownedCards(bob)["100002"], 2);
  EXPECT_EQ(coins(ana), 1000 + 760);
  EXPECT_EQ(coins(bob), 1000 - 800);
  // Copied into a local, so that begin and end belong to the same map. An account with a holder is
  // a hold, and a finished sale must have closed the one behind the listing.
  const auto accounts = game_.ledger().saved().accounts;
  EXPECT_TRUE(std::none_of(accounts.begin(), accounts.end(), [](const auto& entry) {
    return !entry.second.holder.isEmpty();
  })) << "no hold is left over after the sale";
}

TEST_F(MarketWorldTest, ListingsEndWhenTheirTimeIsUpAndASellerHasTenAtMost) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  // With the copy she already has this makes nine of 100002, one for each listing in the loop
  // below.
  giveCards(ana, "100002", 8);
  // The only one that lasts an hour; the nine from the loop run for a day. Together they fill the
  // limit of ten, and after an hour exactly one place is free again.
  const std::string first = createListing(ana, "100001", 1000, 3600).listing().listing_id();
  for (int i = 1; i < 10; ++i) ASSERT_TRUE(createListing(ana, "100002", 1000, 86400).ok());
  EXPECT_EQ(createListing(ana, "100003", 1000).error(), "You already have 10 listings on sale.");

  clock_.advance(1h);
  EXPECT_EQ(onSale(bob, "100001").listings_size(), 0);
  EXPECT_EQ(buy(bob, first).error(), "This listing is no longer on sale.");
  const auto history = mine(ana).history();
  ASSERT_EQ(history.size(), 1);
  EXPECT_EQ(history[0].status(), "EXPIRED");
  EXPECT_TRUE(createListing(ana, "100003", 1000).ok()) << "the expired one no longer counts";
}

TEST_F(MarketWorldTest, ACallCanBeScriptedOverTheWorld) {
  const std::string ana = signIn(kAna);
  ASSERT_TRUE(createListing(ana, "100001", 800).ok());

  // Two updates, then a failure midway.
  marketServer_.onServerStream(kMarketPath + "SubscribeMyListings", [](const auto&, auto stream) {
    // The same message object is written twice, first empty and then with one listing, so the two
    // updates can be told apart.
    market::ListMyListingsResponse update;
    stream.write(update.SerializeAsString());
    update.add_active()->set_listing_id("scripted");
    stream.write(update.SerializeAsString());
    stream.finish(grpc::Status(grpc::StatusCode::UNAVAILABLE, "node restarting"));
  });
  const auto failing = subscribeMine(ana);
  // 14 is gRPC's UNAVAILABLE. The messages written before the failure must still reach the app,
  // which the count below checks.
  EXPECT_EQ(failing->waitForEnd(), 14);
  EXPECT_EQ(failing->statusMessage(), "node restarting");
  ASSERT_EQ(failing->messages().size(), 2u);
  EXPECT_EQ(failing->messages()[1].active(0).listing_id(), "scripted");

  // A stalled stream: one update, then nothing until the app cancels.
  marketServer_.onServerStream(kMarketPath + "SubscribeMyListings", [](const auto&, auto stream) {
    // finish is not called, so the stream stays open after its first message and ends only when
    // the app stops it. This handler takes the place of the failing one above.
    stream.write(market::ListMyListingsResponse{}.SerializeAsString());
  });
  const auto stalled = subscribeMine(ana);
  ASSERT_TRUE(stalled->waitForMessages(1));
  EXPECT_EQ(stalled->stop(), 1);

  // The methods not scripted still answer from the world.
  EXPECT_EQ(mine(ana).active_size(), 1);
}

// The feed is a stream: a hostile world that left it alone would never show the market grown.
TEST_F(MarketWorldTest, AHostileWorldRewritesEveryMessageOfAStream) {
  const std::string ana = signIn(kAna);
  const std::string bob = signIn(kBob);
  // Listed before the server turns hostile, so the feed's first message has one real listing to
  // copy.
  ASSERT_TRUE(createListing(ana, "100001", 800).ok());
  testing::serveHostile(marketServer_, {.family = testing::HostileFamily::hugeLists});
  auto request = withSession<market::ListMarketListingsRequest>(bob);
  request.set_limit(50);
  StreamRecorder<market::ListMarketListingsResponse> feed(
      marketChannel_, kMarketPath + "SubscribeMarketListings", request);
  ASSERT_TRUE(feed.waitForMessages(1));
  const market::ListMarketListingsResponse first = feed.messages()[0];
  ASSERT_EQ(first.listings_size(), testing::kHugeListLength);
  // Copies are numbered as in a single reply: entry 5 has the first entry's id followed by ~5.
  EXPECT_EQ(first.listings(5).listing_id(), first.listings(0).listing_id() + "~5");

  // An update later on the same stream is rewritten as well.
  ASSERT_TRUE(createListing(ana, "100002", 900).ok());
  ASSERT_TRUE(feed.waitForMessages(2));
  // The update carries the one new listing, as the feed sends changes alone, and it is grown to
  // the full length in its own right.
  EXPECT_EQ(feed.messages()[1].listings_size(), testing::kHugeListLength);
  EXPECT_EQ(onSale(bob).listings_size(), testing::kHugeListLength) << "unary replies too";
}

}  // namespace
}  // namespace ostrel
