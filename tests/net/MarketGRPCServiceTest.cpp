/*
 * Checks the marketplace client from its endpoint settings up to its live streams. The first tests
 * call the override parsers, the connection builder and the error text cleaner directly. The rest
 * run a real client over TLS against a scripted gRPC server: a test installs a handler for a
 * method path, awaits the client's task, then compares the result with the request bytes the
 * server recorded. The fixture's token, settings and list of session notifications are shared
 * state that the client reads or causes to change. Settings have to be written before a client is
 * built, and queued events have to run before notifications are counted.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "messages/MarketRecords.h"
#include "net/GrpcCall.h"
#include "net/MarketClientKeys.h"
#include "net/MarketErrorText.h"
#include "net/MarketGRPCService.h"
#include "platform/AppConfiguration.h"
#include "platform/Console.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using testing::errorOf;
using testing::ScriptedGrpcServer;
using testing::valueOf;

// Used by the cleaner table and by each fixture client. The table expects "VALUO.GG" to become
// "market", so the whole name has to go and not just its "valuo" part.
const MarketTextRewrites kRewrites{{"valuo.gg", "valuo gg", "valuo"}, "VUT"};

// gRPC names a call by the path /package.Service/Method. Handlers are installed and recorded calls
// are looked up through this one helper, so both sides use the same key.
std::string marketMethod(QLatin1StringView name) {
  return "/market.MarketplaceService/" + std::string(name.data(), name.size());
}

// Builds the smallest listing the tests need. The id is what they compare; price and the other
// fields keep their protobuf defaults.
market::MarketListing listing(const std::string& id) {
  market::MarketListing item;
  item.set_listing_id(id);
  item.set_status("ACTIVE");
  return item;
}

// --- Endpoint overrides

TEST(MarketEndpointOverride, HostAndPortOfEachForm) {
  struct Case {
    std::optional<QString> text;
    // An empty host means there is no override. Absent, empty and blank text all give the same
    // result.
    QString host;
    std::optional<qint64> port;
  };
  const Case cases[] = {
      {std::nullopt, "", std::nullopt},
      {"", "", std::nullopt},
      {" \n\t ", "", std::nullopt},
      {"10.0.0.5:8443", "10.0.0.5", 8443},
      {"https://10.0.0.5:9443/some/path", "10.0.0.5", 9443},
      {" localhost\n", "localhost", std::nullopt},
      {"Market.Dev:abc", "Market.Dev", std::nullopt},
      {"market.dev:", "market.dev", std::nullopt},
      {":8443", "8443", std::nullopt},
      {"host:+8443", "host", 8443},
      {"host:99999999999999999999", "host", std::nullopt},
      {"host::8443", "host", std::nullopt},
      {"https://", "", std::nullopt},
      {"grpcs://:9443", "9443", std::nullopt},
      // Only a sign and digits make a port, the whole piece: no line break, no blank.
      {"10.0.0.5:8443\n/path", "10.0.0.5", std::nullopt},
      {"10.0.0.5:8443\r\n/path", "10.0.0.5", std::nullopt},
      {"host: 8443", "host", std::nullopt},
      {"host:-8443", "host", -8443},
  };
  for (const Case& c : cases) {
    // Tells an absent override from an empty one in the failure output, where both would otherwise
    // print as nothing.
    const std::string label = c.text ? c.text->toStdString() : "(absent)";
    EXPECT_EQ(parseMarketHostOverride(c.text), c.host) << label;
    EXPECT_EQ(parseMarketPortOverride(c.text), c.port) << label;
  }
}

// Covers how the two overrides combine with the configured endpoint, including the port range that
// the parser leaves unchecked.
TEST(MarketEndpointOverride, ConnectionSpecTakesTheSettings) {
  struct Case {
    std::optional<QString> host;
    std::optional<QString> authority;
    QString expectedHost;
    int expectedPort;
    QString expectedAuthority;
  };
  // Once a host is overridden, the configured port 7443 no longer applies: "localhost" without a
  // port gets 443. Ports 0 and 70000 lie outside the valid range and also end at 443. The
  // authority follows the chosen host unless its own override has text left after trimming.
  const Case cases[] = {
      {std::nullopt, std::nullopt, "market.example.test", 7443, "market.example.test"},
      {"  ", "", "market.example.test", 7443, "market.example.test"},
      {"10.0.0.5:8443", std::nullopt, "10.0.0.5", 8443, "10.0.0.5"},
      {"10.0.0.5:8443", "", "10.0.0.5", 8443, "10.0.0.5"},
      {"10.0.0.5:8443", " \tmarket.dev.test\n", "10.0.0.5", 8443, "market.dev.test"},
      {"localhost", std::nullopt, "localhost", 443, "localhost"},
      {":8443", std::nullopt, "8443", 443, "8443"},
      {"host:0", std::nullopt, "host", 443, "host"},
      {"host:70000", std::nullopt, "host", 443, "host"},
  };
  const AppConfiguration configuration = AppConfiguration::fromJson(
      R"({"MarketServerHost": "market.example.test", "MarketServerPort": 7443})");
  for (const Case& c : cases) {
    // Each row gets its own directory and settings file, so a value stored for one row can't leak
    // into the next.
    QTemporaryDir dir;
    Settings settings(dir.path() + "/settings.ini");
    // An absent override is left unset instead of being stored as empty text, which keeps the two
    // cases distinct.
    if (c.host) settings.setValue(QString(MarketSettingsKey::hostOverride), *c.host);
    if (c.authority) settings.setValue(QString(MarketSettingsKey::authorityOverride), *c.authority);
    const ConnectionSpec spec = MarketGRPCService::connectionSpec(configuration, settings);
    const std::string label = c.host.value_or("(absent)").toStdString();
    EXPECT_EQ(spec.host, c.expectedHost) << label;
    EXPECT_EQ(spec.port, c.expectedPort) << label;
    EXPECT_EQ(spec.authority, c.expectedAuthority) << label;
    // The built-in host stays the configured one even in the rows where the override replaces the
    // host.
    EXPECT_EQ(spec.builtInHost, "market.example.test");
    EXPECT_EQ(spec.typeName, "MarketGRPCService");
  }
}

// --- The text cleaner

TEST(SanitizeMarketErrorMessage, CleansStatusPrefixNamesAndAddresses) {
  struct Case {
    QString text;
    QString expected;
  };
  const Case cases[] = {
      {"NOT_FOUND: Listing is gone", "Listing is gone"},
      // Only one prefix goes: the code word stays for a second cleaning.
      {"FAILURE 9 FAILED_PRECONDITION: INVALID_PRICE: Price too low",
       "INVALID_PRICE: Price too low"},
      {"  failure 14   unavailable:\t later", "later"},
      {"error: word someone@mail.example.com", "word "},
      {"Denied: sorry", "sorry"},
      {"two words: stay", "two words: stay"},
      {"No colon here, nothing to change.", "No colon here, nothing to change."},
      {"Price from VALUO.GG is off", "Price from market is off"},
      {"Valuo GG and valuo agree", "market and market agree"},
      {"Below the vut Price today", "Below the market price today"},
      {"Ask a@b.cc or c@d.org now", "Ask  or  now"},
      {"", ""},
      {"  ", "  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sanitizeMarketErrorMessage(c.text, kRewrites), c.expected) << c.text.toStdString();
  }
}

TEST(SanitizeMarketErrorMessage, UsesTheConfiguredNames) {
  const AppConfiguration configuration = AppConfiguration::fromJson(
      R"({"MarketPriceGuideNames": ["pg.example", "PG"], "MarketGameModeAbbreviation": "XM"})");
  // The names come from the configuration here and not from kRewrites. Case is ignored in both
  // directions: "pg.example" matches "PG.EXAMPLE", and "PG" matches "pg".
  const MarketTextRewrites rewrites = MarketTextRewrites::fromConfiguration(configuration);
  EXPECT_EQ(sanitizeMarketErrorMessage("see PG.EXAMPLE, pg and the xm price", rewrites),
            "see market, market and the market price");
}

// --- The client against a scripted server over TLS

class MarketClientTest : public ::testing::Test {
protected:
  // Members are built in this order and destroyed in reverse. The settings need the directory's
  // path, and the client uses the server, settings and notification center, so it is declared
  // last.
  testing::TlsFixture tls_;
  QTemporaryDir dir_;
  Settings settings_{dir_.path() + "/settings.ini"};
  NotificationCenter center_;
  // Passed to the notification center along with the callback when the observer is registered.
  QObject observer_;
  // Holds the payload of each session notification received, so its size is the number of posts so
  // far in the test.
  QList<QVariantMap> invalidations_;
  // The client asks for this through a callback, so a test can change or clear it in the middle
  // without building a new client.
  std::optional<QString> gameToken_ = QStringLiteral("game-token-1");
  // The counter given to the sign-in binding of each held session. No test here raises it, so the
  // sign-in stays the same throughout.
  std::shared_ptr<quint64> gameSignIns_ = std::make_shared<quint64>(0);
  std::unique_ptr<MarketGRPCService> service_;

  // The observer is registered before the client exists, so no notification from the client can be
  // missed.
  MarketClientTest() {
    center_.addObserver(QString(NotificationName::authSessionDidInvalidate), &observer_,
                        [this](const QVariantMap& info) { invalidations_.append(info); });
    service_ = makeService(configuration());
  }

  // The client goes first, then the events it left behind run while the members they may touch
  // still exist. Leaving this to member destruction would skip that last round of events.
  ~MarketClientTest() override {
    service_.reset();
    testing::processPostedEvents();
  }

  // By default the client reaches the scripted server on localhost and accepts its test CA.
  AppConfiguration configuration(QJsonObject extra = {}) const {
    QJsonObject config{{"MarketServerHost", "localhost"},
                       {"MarketServerPort", tls_.server.port()},
                       {"TrustRootsFile", tls_.caPath}};
    // Inserting an existing key replaces its value, so extra entries win over the defaults. The
    // pinned certificate test swaps the host, port and trust roots this way.
    for (auto it = extra.begin(); it != extra.end(); ++it) config.insert(it.key(), it.value());
    return AppConfiguration::fromJson(QJsonDocument(config).toJson());
  }

  // Builds a client from the given configuration and the settings as they are now. The connection
  // is worked out here, so an override stored later takes effect only with another call to this
  // method.
  std::unique_ptr<MarketGRPCService> makeService(const AppConfiguration& configuration,
                                                 TransportBuilder builder = {}) {
    MarketGRPCService::Environment environment;
    environment.connection = MarketGRPCService::connectionSpec(configuration, settings_);
    environment.transportBuilder = std::move(builder);
    // Captures the fixture and reads the token when called, not when the client is built. The
    // client must therefore not outlive the fixture.
    environment.gameSession = [this] {
      return HeldSession{gameToken_, SignInBinding(gameSignIns_, gameToken_.has_value())};
    };
    environment.notifications = &center_;
    environment.rewrites = kRewrites;
    return std::make_unique<MarketGRPCService>(std::move(environment));
  }

  MarketGRPCService& service() { return *service_; }

  // Serializes the reply at once and stores the bytes in the handler, so the caller may change or
  // drop the message afterwards.
  void replyTo(QLatin1StringView name, const google::protobuf::Message& reply) {
    const std::string bytes = reply.SerializeAsString();
    tls_.server.onUnary(marketMethod(name),
                        [bytes](const auto&) { return ScriptedGrpcServer::Reply::ok(bytes); });
  }

  // Makes the call itself fail with a gRPC status. This differs from a reply that arrives normally
  // with ok set to false, which the refusal test covers.
  void failWith(QLatin1StringView name, grpc::StatusCode code, const std::string& message) {
    tls_.server.onUnary(marketMethod(name), [code, message](const auto&) {
      return ScriptedGrpcServer::Reply::failure(code, message);
    });
  }

  template <class Request>
  Request lastRequest(QLatin1StringView name) const {
    const auto calls = tls_.server.received(marketMethod(name));
    if (calls.empty()) {
      // A fatal assertion can't be used in a function that returns a value. Recording a failure
      // and returning an empty request lets the test go on without reading the back of an empty
      // list.
      ADD_FAILURE() << std::string(name.data(), name.size()) << " was not called";
      return Request{};
    }
    return decodeWireBytes<Request>(calls.back().request);
  }

  // Notifications arrive through posted events. Call this before checking invalidations_, also
  // when none is expected, because an unprocessed one would go unnoticed.
  void settle() { testing::processPostedEvents(); }
};

TEST_F(MarketClientTest, RequestsCarryTheGameTokenAndTheirArguments) {
  market::GetSellQuoteResponse quote;
  // The call succeeds at the gRPC level and only the quote is refused, so the caller gets the
  // whole response with its error text.
  quote.set_ok(false);
  quote.set_error("Price below the guide");
  replyTo(MarketMethod::getSellQuote, quote);
  const market::GetSellQuoteResponse gotQuote =
      valueOf(service().getSellQuote("card-7", -10, 3600));
  EXPECT_FALSE(gotQuote.ok());  // a refused quote is no error
  EXPECT_EQ(gotQuote.error(), "Price below the guide");
  auto quoteRequest = lastRequest<market::GetSellQuoteRequest>(MarketMethod::getSellQuote);
  EXPECT_EQ(quoteRequest.session().session_token(), "game-token-1");
  EXPECT_EQ(quoteRequest.card_id(), "card-7");
  // The price of -10 was raised to 0 before sending.
  EXPECT_EQ(quoteRequest.buy_now_price(), 0);
  EXPECT_EQ(quoteRequest.duration_seconds(), 3600);

  market::ListMarketListingsResponse listings;
  *listings.add_listings() = listing("l-1");
  *listings.add_listings() = listing("l-2");
  replyTo(MarketMethod::listMarketListings, listings);
  struct LimitCase {
    qint64 limit;
    std::optional<QString> cardID;
    // The limit expected on the wire, after the client has brought it into the range 1 to 200.
    int sent;
  };
  // Limits of 0 and -5 are sent as 1, 50 passes unchanged, and 500 is cut to 200.
  for (const LimitCase& c : {LimitCase{0, std::nullopt, 1}, LimitCase{-5, std::nullopt, 1},
                             LimitCase{50, "card-9", 50}, LimitCase{500, std::nullopt, 200}}) {
    const auto got = valueOf(service().listMarketListings(c.limit, c.cardID));
    // A reply keeps at most the listings asked for.
    ASSERT_EQ(got.size(), std::min<std::size_t>(2, c.sent));
    // The server answers with both listings whatever the limit. With 1 sent the client drops the
    // second, so the last one left is l-1; with 50 or 200 both stay and the last is l-2.
    EXPECT_EQ(got.back().listing_id(), c.sent == 1 ? "l-1" : "l-2");
    const auto request =
        lastRequest<market::ListMarketListingsRequest>(MarketMethod::listMarketListings);
    EXPECT_EQ(request.limit(), c.sent) << c.limit;
    EXPECT_EQ(request.card_id(), c.cardID.value_or("").toStdString());
    EXPECT_EQ(request.session().session_token(), "game-token-1");
  }
  // Without a card id the field is not on the wire at all: session and limit only.
  market::ListMarketListingsRequest expected;
  expected.mutable_session()->set_session_token("game-token-1");
  // Matches the last row of the loop, which asked for 500 and gave no card id. Comparing raw bytes
  // shows what a decoded message could hide: a field that was sent although it is empty.
  expected.set_limit(200);
  EXPECT_EQ(tls_.server.received(marketMethod(MarketMethod::listMarketListings)).back().request,
            expected.SerializeAsString());

  market::ListMyListingsResponse mine;
  *mine.add_active() = listing("a-1");
  *mine.add_history() = listing("h-1");
  *mine.add_history() = listing("h-2");
  replyTo(MarketMethod::listMyListings, mine);
  const MyListings gotMine = valueOf(service().listMyListings(true, 1000));
  ASSERT_EQ(gotMine.active.size(), 1u);
  ASSERT_EQ(gotMine.history.size(), 2u);
  EXPECT_EQ(gotMine.history[1].listing_id(), "h-2");
  const auto mineRequest = lastRequest<market::ListMyListingsRequest>(MarketMethod::listMyListings);
  EXPECT_TRUE(mineRequest.include_history());
  // The same upper bound applies here: 1000 was asked for and 200 is sent.
  EXPECT_EQ(mineRequest.limit(), 200);

  market::CreateListingResponse created;
  created.set_ok(true);
  *created.mutable_listing() = listing("new-1");
  replyTo(MarketMethod::createListing, created);
  EXPECT_EQ(valueOf(service().createListing("card-3", 2500, -1)).listing_id(), "new-1");
  const auto createRequest = lastRequest<market::CreateListingRequest>(MarketMethod::createListing);
  EXPECT_EQ(createRequest.session().session_token(), "game-token-1");
  EXPECT_EQ(createRequest.buy_now_price(), 2500);
  // The duration of -1 was raised to 0, as the negative price was above.
  EXPECT_EQ(createRequest.duration_seconds(), 0);

  market::CancelListingResponse cancelled;
  cancelled.set_ok(true);
  *cancelled.mutable_listing() = listing("l-5");
  replyTo(MarketMethod::cancelListing, cancelled);
  EXPECT_EQ(valueOf(service().cancelListing("l-5")).listing_id(), "l-5");
  EXPECT_EQ(lastRequest<market::CancelListingRequest>(MarketMethod::cancelListing).listing_id(),
            "l-5");

  // Bought, but the reply holds no listing: an empty one.
  market::BuyListingResponse bought;
  bought.set_ok(true);
  replyTo(MarketMethod::buyListing, bought);
  // Success depends on the ok flag alone. A missing listing reads as a default message, with an
  // empty id and price 0, and is not turned into an error.
  const market::MarketListing boughtListing = valueOf(service().buyListing("l-6"));
  EXPECT_EQ(boughtListing.listing_id(), "");
  EXPECT_EQ(boughtListing.buy_now_price(), 0);
  const auto buyRequest = lastRequest<market::BuyListingRequest>(MarketMethod::buyListing);
  EXPECT_EQ(buyRequest.session().session_token(), "game-token-1");
  EXPECT_EQ(buyRequest.listing_id(), "l-6");
  // Every call went out without metadata of its own.
  for (const auto& call : tls_.server.received()) {
    // The token travels in the session field of the request body, so no authorization header is
    // expected on these calls.
    EXPECT_EQ(call.metadata.count("authorization"), 0u) << call.method;
  }
}

TEST_F(MarketClientTest, MarketConfigNeedsNoSession) {
  // With no token held, a call that required a session would fail before reaching the server.
  gameToken_.reset();
  market::GetMarketConfigResponse config;
  config.set_tax_bps(500);
  config.add_allowed_durations(900);
  config.add_allowed_durations(3600);
  replyTo(MarketMethod::getMarketConfig, config);
  const market::GetMarketConfigResponse got = valueOf(service().getMarketConfig());
  EXPECT_EQ(got.tax_bps(), 500);
  EXPECT_EQ(got.allowed_durations_size(), 2);
  // A protobuf message with no fields set serializes to zero bytes, so an empty request shows that
  // no session was attached.
  EXPECT_EQ(tls_.server.received(marketMethod(MarketMethod::getMarketConfig)).back().request, "");
}

TEST_F(MarketClientTest, WithoutATokenEverySessionCallFailsAndSendsNothing) {
  // An empty token has to count as missing, just like an absent one; otherwise requests would go
  // out with a blank session.
  for (const std::optional<QString>& token :
       {std::optional<QString>(), std::optional<QString>("")}) {
    gameToken_ = token;
    std::vector<AppError> errors;
    errors.push_back(errorOf(service().getSellQuote("c", 1, 1)));
    errors.push_back(errorOf(service().listMarketListings(10)));
    // The streams report the missing session through their task, as the unary calls do, and not
    // through the update callback.
    errors.push_back(
        errorOf(service().subscribeMarketListings(10, std::nullopt, [](const auto&) {})));
    errors.push_back(errorOf(service().listMyListings(false, 10)));
    errors.push_back(errorOf(service().subscribeMyListings([](const auto&) {})));
    errors.push_back(errorOf(service().createListing("c", 1, 1)));
    errors.push_back(errorOf(service().cancelListing("l")));
    errors.push_back(errorOf(service().buyListing("l")));
    for (const AppError& error : errors) {
      EXPECT_EQ(error, AppError("Market", 4, "Missing session"));
    }
  }
  settle();
  // The server's record covers both rounds of the loop, so this holds for the absent and the empty
  // token alike.
  EXPECT_TRUE(tls_.server.received().empty());
  EXPECT_TRUE(invalidations_.empty());
}

TEST_F(MarketClientTest, FailedCallsBecomeMarketErrors) {
  struct Case {
    grpc::StatusCode code;
    std::string message;
    AppError expected;
  };
  const Case cases[] = {
      {grpc::StatusCode::NOT_FOUND, "NOT_FOUND: Listing l-1 is gone",
       AppError("Market", 5, "Listing l-1 is gone")},
      {grpc::StatusCode::UNAVAILABLE, "failed to connect to all addresses",
       AppError("Market", 14, "Marketplace is temporarily unavailable. Please try again.",
                QString("FAILURE unavailable: failed to connect to all addresses"))},
      {grpc::StatusCode::INTERNAL, "oops: ann@mail.example.com",
       AppError("Market", 13, "Market request failed.")},
      {grpc::StatusCode::FAILED_PRECONDITION, "The Valuo price moved",
       AppError("Market", 9, "The market price moved")},
  };
  for (const Case& c : cases) {
    failWith(MarketMethod::buyListing, c.code, c.message);
    EXPECT_EQ(errorOf(service().buyListing("l-1")), c.expected) << c.message;
  }
  settle();
  // None of these four statuses ends the session, so no notification may follow.
  EXPECT_TRUE(invalidations_.empty());
}

TEST_F(MarketClientTest, AnExpiredSessionOnlyPostsTheNotification) {
  // UNAUTHENTICATED while a token is held counts as the end of the session. The caller still gets
  // the mapped error, and the notification comes in addition to it.
  failWith(MarketMethod::listMyListings, grpc::StatusCode::UNAUTHENTICATED, "Session expired");
  EXPECT_EQ(errorOf(service().listMyListings(false, 10)),
            AppError("Market", 16, "Session expired"));
  settle();
  // Stops the test here if nothing was posted, since the next check reads the first entry.
  ASSERT_EQ(invalidations_.size(), 1);
  EXPECT_EQ(invalidations_[0].value("message").toString(),
            "Your session expired. Please sign in again.");
  EXPECT_EQ(gameToken_, "game-token-1");  // the game client's token is not touched

  // With no token held there is no session to end: the config read fails without a post.
  gameToken_.reset();
  failWith(MarketMethod::getMarketConfig, grpc::StatusCode::PERMISSION_DENIED, "invalid token");
  EXPECT_EQ(errorOf(service().getMarketConfig()), AppError("Market", 7, "invalid token"));
  settle();
  // Still the one from the first half: the count is never reset, so a second post would make it 2.
  EXPECT_EQ(invalidations_.size(), 1);
}

TEST_F(MarketClientTest, RefusedCreateCancelAndBuyThrowTheirOwnCodes) {
  struct Case {
    QLatin1StringView method;
    std::string reason;
    AppError expected;
  };
  // Create, cancel and buy have the fixed codes 1, 2 and 3, which are not gRPC status numbers.
  // Each also has its own text for an empty reason.
  const Case cases[] = {
      // The status prefix goes first, the code word with the mapping's second cleaning.
      {MarketMethod::createListing, "FAILURE 9 FAILED_PRECONDITION: INVALID_PRICE: Price too low",
       AppError("Market", 1, "Price too low")},
      {MarketMethod::createListing, "", AppError("Market", 1, "Create listing failed.")},
      {MarketMethod::cancelListing, "", AppError("Market", 2, "Cancel listing failed.")},
      {MarketMethod::cancelListing, "Already sold", AppError("Market", 2, "Already sold")},
      {MarketMethod::buyListing, "", AppError("Market", 3, "Buy listing failed.")},
      // Nothing left once cleaned: the fixed text.
      {MarketMethod::buyListing, "E: seller@mail.example.com",
       AppError("Market", 3, "Buy listing failed.")},
  };
  for (const Case& c : cases) {
    market::CreateListingResponse refused;  // the three replies share one wire form
    // The gRPC call succeeds and the reply even carries a listing, so the refusal is known from ok
    // alone. Unlike a refused quote, it reaches the caller as an error.
    refused.set_ok(false);
    refused.set_error(c.reason);
    *refused.mutable_listing() = listing("l-1");
    replyTo(c.method, refused);
    // Calls the client method that belongs to the row's path. Any other pairing would reach a
    // handler that this row did not install.
    const AppError error =
        c.method == MarketMethod::createListing ? errorOf(service().createListing("card", 10, 3600))
        : c.method == MarketMethod::cancelListing ? errorOf(service().cancelListing("l-1"))
                                                  : errorOf(service().buyListing("l-1"));
    EXPECT_EQ(error, c.expected) << c.reason;
  }
  settle();
  EXPECT_TRUE(invalidations_.empty());
}

TEST_F(MarketClientTest, ADisabledClientFailsWithItsUnavailableErrorAndSendsNothing) {
  // Has to exist before the client is built, because both warnings are written during
  // construction.
  ConsoleCapture console;
  service_ =
      makeService(configuration(), [](const TransportTarget&) -> std::shared_ptr<grpc::Channel> {
        // The builder throws on the first try and again on the fallback, which leaves the client
        // without a transport and explains the two warnings.
        throw TransportBuildError("no roots");
      });
  EXPECT_EQ(
      console.lines(),
      (QStringList{"[MarketGRPCService] Warning: primary transport creation failed: no roots. "
                   "Falling back to default TLS trust.",
                   "[MarketGRPCService] Warning: failed to create fallback transport: no roots. "
                   "Using direct fallback may still fail."}));
  ASSERT_TRUE(service().startupError());
  // The startup error names the client and keeps the cause "no roots". The error a call returns
  // has the domain "Market" and no cause, so the two do not compare equal.
  EXPECT_EQ(*service().startupError(),
            AppError("MarketGRPCService", -1,
                     "Marketplace is temporarily unavailable. Please try again.", "no roots"));

  const AppError unavailable("Market", -1,
                             "Marketplace is temporarily unavailable. Please try again.");
  EXPECT_EQ(errorOf(service().getMarketConfig()), unavailable);
  EXPECT_EQ(errorOf(service().buyListing("l-1")), unavailable);
  EXPECT_EQ(errorOf(service().subscribeMyListings([](const auto&) {})), unavailable);
  // The session check comes first.
  gameToken_.reset();
  EXPECT_EQ(errorOf(service().createListing("c", 1, 1)), AppError("Market", 4, "Missing session"));
  settle();
  EXPECT_TRUE(tls_.server.received().empty());
  EXPECT_TRUE(invalidations_.empty());
}

// The overridden endpoint is verified with the pinned certificate among the resources, and only
// with it; the configured host keeps the platform's roots.
TEST_F(MarketClientTest, OverriddenEndpointTrustsOnlyThePinnedCertificate) {
  // A second authority that did not sign the server's certificate. Each row can then tell which
  // set of roots the client really used.
  testing::TestCertificateAuthority otherCa;
  const QString otherCaPath = dir_.path() + "/other-ca.pem";
  otherCa.writeCertificate(otherCaPath);
  struct Case {
    const char* name;
    QString pinned;      // the CA written as server.cert.pem; empty: none
    QString trustRoots;  // the platform's roots
    bool succeeds;
    QStringList console;
  };
  // The first two rows give the pinned file and the platform roots opposite authorities. In the
  // second row the platform roots would accept the server, so its failure shows that they are not
  // consulted once a pinned certificate is present. Without one the client warns and uses the
  // platform roots.
  const Case cases[] = {
      {"pinned CA is the server's", tls_.caPath, otherCaPath, true, {}},
      {"pinned CA is another one", otherCaPath, tls_.caPath, false, {}},
      {"no pinned CA",
       "",
       tls_.caPath,
       true,
       {"[MarketGRPCService] Warning: Missing pinned cert. Falling back to default TLS trust "
        "roots."}},
  };
  market::GetMarketConfigResponse config;
  config.set_currency("coins");
  replyTo(MarketMethod::getMarketConfig, config);
  for (const Case& c : cases) {
    QTemporaryDir resources;
    // With no pinned CA the directory stays empty, and the missing file is what triggers the
    // fallback.
    if (!c.pinned.isEmpty()) QFile::copy(c.pinned, resources.path() + "/server.cert.pem");
    // The configured host is a different one on port 443, so a call that reaches the scripted
    // server must have used this override.
    settings_.setValue(QString(MarketSettingsKey::hostOverride),
                       QStringLiteral("127.0.0.1:%1").arg(tls_.server.port()));
    settings_.setValue(QString(MarketSettingsKey::authorityOverride),
                       QStringLiteral(" localhost\n"));
    ConsoleCapture console;
    // Built anew in each row, after the overrides are stored, since the connection and trust roots
    // are fixed when the client is made.
    service_ = makeService(configuration({{"MarketServerHost", "market.example.test"},
                                          {"MarketServerPort", 443},
                                          {"TrustRootsFile", c.trustRoots},
                                          {"ResourcesDirectory", resources.path()}}));
    EXPECT_EQ(console.lines(), c.console) << c.name;
    // The server's record grows across the rows, so each row compares with the count taken just
    // before its own call.
    const std::size_t before = tls_.server.received().size();
    if (c.succeeds) {
      EXPECT_EQ(valueOf(service().getMarketConfig()).currency(), "coins") << c.name;
      const auto calls = tls_.server.received();
      ASSERT_EQ(calls.size(), before + 1) << c.name;
      EXPECT_EQ(calls.back().authority, "localhost") << c.name;
    } else {
      // A failed TLS handshake shows up as UNAVAILABLE, code 14. The unchanged count shows that no
      // request got through.
      EXPECT_EQ(errorOf(service().getMarketConfig()).code(), 14) << c.name;
      EXPECT_EQ(tls_.server.received().size(), before) << c.name;
    }
  }
}

// --- The two live streams

class MarketStreamTest : public MarketClientTest {
protected:
  // One entry for each update delivered, holding the listing ids in the order received.
  std::vector<std::vector<std::string>> updates_;

  // The returned callback writes into the fixture, so a stream using it has to end before the
  // fixture goes.
  std::function<void(const std::vector<market::MarketListing>&)> collect() {
    return [this](const std::vector<market::MarketListing>& listings) {
      std::vector<std::string> ids;
      for (const auto& item : listings) ids.push_back(item.listing_id());
      updates_.push_back(ids);
    };
  }

  // Static, so that server handlers can call it without capturing the fixture.
  static std::string listingsMessage(std::vector<std::string> ids) {
    market::ListMarketListingsResponse message;
    for (const auto& id : ids) *message.add_listings() = listing(id);
    return message.SerializeAsString();
  }
};

TEST_F(MarketStreamTest, UpdatesArriveInOrderAndANormalEndReturns) {
  tls_.server.onServerStream(marketMethod(MarketMethod::subscribeMarketListings),
                             [](const auto&, auto stream) {
                               stream.write(listingsMessage({"a"}));
                               stream.write(listingsMessage({"a", "b"}));
                               stream.write(listingsMessage({}));
                               stream.finish();
                             });
  valueOf(service().subscribeMarketListings(500, QStringLiteral("card-1"), collect()));
  // The empty message is delivered as an empty update and not skipped; a listener needs it to
  // learn that the last listing is gone.
  EXPECT_EQ(updates_, (std::vector<std::vector<std::string>>{{"a"}, {"a", "b"}, {}}));
  const auto request = decodeWireBytes<market::ListMarketListingsRequest>(
      tls_.server.received(marketMethod(MarketMethod::subscribeMarketListings)).back().request);
  EXPECT_EQ(request.session().session_token(), "game-token-1");
  // Streams bound the limit as the unary call does: 500 becomes 200.
  EXPECT_EQ(request.limit(), 200);
  EXPECT_EQ(request.card_id(), "card-1");
}

TEST_F(MarketStreamTest, MyListingsStreamAsksForHistoryAndDeliversBothLists) {
  tls_.server.onServerStream(marketMethod(MarketMethod::subscribeMyListings),
                             [](const auto&, auto stream) {
                               market::ListMyListingsResponse first;
                               *first.add_active() = listing("a-1");
                               market::ListMyListingsResponse second;
                               *second.add_history() = listing("a-1");
                               stream.write(first.SerializeAsString());
                               stream.write(second.SerializeAsString());
                               stream.finish();
                             });
  // Filled by reference from the callback. This works because valueOf returns only after the
  // stream has ended.
  std::vector<std::pair<std::size_t, std::size_t>> sizes;
  valueOf(service().subscribeMyListings([&](const MyListings& mine) {
    sizes.emplace_back(mine.active.size(), mine.history.size());
  }));
  EXPECT_EQ(sizes, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 0}, {0, 1}}));
  const auto request = decodeWireBytes<market::ListMyListingsRequest>(
      tls_.server.received(marketMethod(MarketMethod::subscribeMyListings)).back().request);
  EXPECT_TRUE(request.include_history());
  // The caller can't pass a limit to this stream; the client asks for 100 itself.
  EXPECT_EQ(request.limit(), 100);
}

// A server that sends more listings than were asked for sizes nothing beyond the limit sent:
// every list keeps its first ones.
TEST_F(MarketStreamTest, RepliesLongerThanTheLimitAskedForKeepTheirFirstListings) {
  // Makes numbered ids: ids(3, "l") gives l0, l1 and l2. A shorter run is the start of a longer
  // one, so it can be compared directly with a list that was cut.
  const auto ids = [](int count, const std::string& prefix) {
    std::vector<std::string> made;
    for (int i = 0; i < count; ++i) made.push_back(prefix + std::to_string(i));
    return made;
  };
  const auto idsOf = [](const std::vector<market::MarketListing>& listings) {
    std::vector<std::string> got;
    for (const auto& item : listings) got.push_back(item.listing_id());
    return got;
  };
  tls_.server.onUnary(marketMethod(MarketMethod::listMarketListings), [&](const auto&) {
    return ScriptedGrpcServer::Reply::ok(listingsMessage(ids(5, "l")));
  });
  EXPECT_EQ(idsOf(valueOf(service().listMarketListings(3))), ids(3, "l"));

  market::ListMyListingsResponse mine;
  // 150 entries in each list exceed both the limit of 2 used next and the 100 that the stream asks
  // for.
  for (const auto& id : ids(150, "a")) *mine.add_active() = listing(id);
  for (const auto& id : ids(150, "h")) *mine.add_history() = listing(id);
  replyTo(MarketMethod::listMyListings, mine);
  // The limit applies to each list separately: two active and two history listings are kept, not
  // two in all.
  const MyListings listed = valueOf(service().listMyListings(true, 2));
  EXPECT_EQ(idsOf(listed.active), ids(2, "a"));
  EXPECT_EQ(idsOf(listed.history), ids(2, "h"));

  tls_.server.onServerStream(marketMethod(MarketMethod::subscribeMarketListings),
                             [&](const auto&, auto stream) {
                               stream.write(listingsMessage(ids(5, "s")));
                               stream.finish();
                             });
  valueOf(service().subscribeMarketListings(2, std::nullopt, collect()));
  // One message of five listings gives one update of two. The rest is dropped and does not arrive
  // as a further update.
  EXPECT_EQ(updates_, (std::vector<std::vector<std::string>>{ids(2, "s")}));

  const std::string mineBytes = mine.SerializeAsString();
  tls_.server.onServerStream(marketMethod(MarketMethod::subscribeMyListings),
                             [mineBytes](const auto&, auto stream) {
                               stream.write(mineBytes);
                               stream.finish();
                             });
  std::vector<MyListings> streamed;
  valueOf(service().subscribeMyListings([&](const MyListings& each) { streamed.push_back(each); }));
  ASSERT_EQ(streamed.size(), 1u);
  EXPECT_EQ(idsOf(streamed[0].active), ids(kMyListingsStreamLimit, "a"));
  EXPECT_EQ(idsOf(streamed[0].history), ids(kMyListingsStreamLimit, "h"));
}

TEST_F(MarketStreamTest, AFailureMidwayIsMappedLikeAUnaryOne) {
  tls_.server.onServerStream(
      marketMethod(MarketMethod::subscribeMarketListings), [](const auto&, auto stream) {
        stream.write(listingsMessage({"a"}));
        stream.write(listingsMessage({"b"}));
        // The status ends the stream after two good messages. Both stay delivered, and the code
        // word before the colon is cut from the error text.
        stream.finish(
            grpc::Status(grpc::StatusCode::UNAUTHENTICATED, "UNAUTHENTICATED: session expired"));
      });
  EXPECT_EQ(errorOf(service().subscribeMarketListings(10, std::nullopt, collect())),
            AppError("Market", 16, "session expired"));
  EXPECT_EQ(updates_, (std::vector<std::vector<std::string>>{{"a"}, {"b"}}));
  settle();
  // A stream that fails with an expired session posts the notification once, as a unary call does.
  EXPECT_EQ(invalidations_.size(), 1);
}

TEST_F(MarketStreamTest, CancellingEndsAStalledStreamWithTheCancellationError) {
  // Holds the server's side of the stream beyond the handler's return, so that the call stays open
  // until the client cancels it.
  std::optional<ScriptedGrpcServer::ServerStream> kept;
  tls_.server.onServerStream(marketMethod(MarketMethod::subscribeMarketListings),
                             [&](const auto&, auto stream) {
                               // Kept before the write: once the client has the message,
                               // the test may end and `kept` with it.
                               kept = stream;  // stalls: never finished by the server
                               stream.write(listingsMessage({"a"}));
                             });
  // The stop is requested from inside the update callback, so the stream is known to be open and
  // to have delivered a message when it is cancelled.
  std::stop_source stop;
  testing::TaskWatcher<void> watcher(service().subscribeMarketListings(
      10, std::nullopt,
      [&](const std::vector<market::MarketListing>& listings) {
        // Records the update before asking for the stop, so the check below finds exactly this
        // one.
        collect()(listings);
        stop.request_stop();
      },
      stop.get_token()));
  const auto& outcome = watcher.wait();
  // The outcome must hold an error: a stopped stream does not count as one that ended normally.
  // Checking first also protects the access on the next line.
  ASSERT_TRUE(outcome.error);
  EXPECT_TRUE(outcome.error->isCancellation());
  EXPECT_EQ(updates_, (std::vector<std::vector<std::string>>{{"a"}}));
  settle();
  // The user's own cancellation says nothing about the session, so no notification may be posted.
  EXPECT_TRUE(invalidations_.empty());
}

TEST_F(MarketStreamTest, AStreamStoppedBeforeItOpensIsCancelledToo) {
  // This handler never finishes the stream, so the server gives the call no reason to end; the
  // stop has to do it.
  tls_.server.onServerStream(marketMethod(MarketMethod::subscribeMyListings),
                             [](const auto&, auto) {});
  std::stop_source stop;
  // Requested before the call is made, so a client that only reacted to later stops would miss it.
  stop.request_stop();
  const AppError error =
      errorOf(service().subscribeMyListings([](const auto&) {}, stop.get_token()));
  EXPECT_TRUE(error.isCancellation());
}

// A released client cancels what it still runs, a stream too: the call ends with the unavailable
// error and touches nothing of the client.
TEST_F(MarketClientTest, AReleasedClientCancelsItsRunningCalls) {
  // Returning no reply makes the server hold the call open until releaseHeld is used.
  tls_.server.onUnary(marketMethod(MarketMethod::getMarketConfig),
                      [](const auto&) { return std::nullopt; });
  // A stream the server never finishes.
  tls_.server.onServerStream(marketMethod(MarketMethod::subscribeMyListings),
                             [](const auto&, auto) {});
  testing::TaskWatcher<market::GetMarketConfigResponse> config(service().getMarketConfig());
  testing::TaskWatcher<void> stream(service().subscribeMyListings([](const MyListings&) {}));
  // Waits until the held call has reached the server, so that the client is released while a
  // request is really in flight.
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  service_.reset();
  // Both calls must end with this same error, whose cause marks the release and sets it apart from
  // a client that never had a transport.
  const AppError released = MarketGRPCService::makeUnavailableError(ClientRelease::releasedCause());
  EXPECT_EQ(config.wait(std::chrono::seconds(10)).error, released);
  EXPECT_EQ(stream.wait(std::chrono::seconds(10)).error, released);
  // The server still holds the unary call after the client has gone, so it is answered before the
  // fixture is torn down.
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(""));
}

}  // namespace
}  // namespace ostrel
