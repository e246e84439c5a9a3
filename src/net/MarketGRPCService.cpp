/*
 * Makes the marketplace's gRPC calls over one channel and turns their failures into errors fit to
 * show. An operation fills a request, with the session token where one is needed, and passes it to
 * `send` or `stream`, which call the server under a stop token tied to `release_`. Replies come
 * back cut to the requested limit or checked for a refusal. Failed calls go through `mapError`,
 * which can also announce that the session has expired. The channel, authority and text rewrites
 * are set in the constructor; the session is asked for anew by each operation that sends it.
 */
#include "net/MarketGRPCService.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "net/AppNotifications.h"
#include "net/CallFailureText.h"
#include "net/EventLoopGroupManager.h"
#include "net/GRPCLoginService.h"
#include "net/GrpcCall.h"
#include "net/MarketClientKeys.h"
#include "net/SessionExpiry.h"
#include "platform/AppConfiguration.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"

namespace ostrel {

namespace {

constexpr int kDefaultPort = 443;

// What follows the scheme separator, or the whole text when there is none.
QString withoutScheme(const QString& text) {
  const qsizetype separator = text.indexOf(QStringLiteral("://"));
  return separator < 0 ? text : text.mid(separator + 3);
}

QString firstPiece(const QString& text, QChar separator) {
  // Empty pieces are skipped, so leading separators do not count: "::host:1" split at a colon
  // gives "host". Text made only of separators gives an empty string.
  const QStringList pieces = text.split(separator, Qt::SkipEmptyParts);
  return pieces.isEmpty() ? QString() : pieces.first();
}

int amount(qint64 value) {
  // Clamped before the cast, which would otherwise change large values: -5 becomes 0 and
  // 3000000000 becomes 2147483647.
  return static_cast<int>(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

int listingsLimit(qint64 limit) {
  // A limit of 0 becomes 1 and 500 becomes 200, so a request never carries a limit outside that
  // range.
  return static_cast<int>(std::clamp<qint64>(limit, kListingsLimitMin, kListingsLimitMax));
}

// The first `limit` listings, the most the request asked for: a server that sends more does not
// size the screens' memory and work.
std::vector<market::MarketListing> listOf(
    const google::protobuf::RepeatedPtrField<market::MarketListing>& listings, int limit) {
  // The inner max keeps a negative limit from putting the end before the beginning; the outer min
  // keeps it within the list.
  const auto kept = std::min<std::ptrdiff_t>(listings.size(), std::max(limit, 0));
  return std::vector<market::MarketListing>(listings.begin(), listings.begin() + kept);
}

AppError marketError(int code, QString message) {
  return AppError(QString(MarketErrorDomain::market), code, std::move(message));
}

}  // namespace

QString parseMarketHostOverride(const std::optional<QString>& text) {
  // A missing setting and a blank one are treated alike: no override.
  const QString trimmed = text.value_or(QString()).trimmed();
  if (trimmed.isEmpty()) return QString();
  QString rest = trimmed;
  if (trimmed.contains(QStringLiteral("://"))) rest = firstPiece(withoutScheme(trimmed), u'/');
  return firstPiece(rest, u':');
}

std::optional<qint64> parseMarketPortOverride(const std::optional<QString>& text) {
  const QString trimmed = text.value_or(QString()).trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  // The path goes first, so a colon in it is not taken for the port's: "host:8443/a:b" leaves
  // "host:8443".
  const QString address = firstPiece(withoutScheme(trimmed), u'/');
  // One split at the first colon after any leading ones; what follows it is the port.
  qsizetype start = 0;
  while (start < address.size() && address[start] == u':') ++start;
  const qsizetype colon = address.indexOf(u':', start);
  if (colon < 0) return std::nullopt;
  // Everything after that colon has to be a number: "host:8443" gives "8443", but "host:1:2" gives
  // "1:2", which the pattern refuses.
  const QString port = address.mid(colon + 1);
  // The whole piece: "$" alone would also match before a final line break.
  static const QRegularExpression decimal(
      QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
  // Checked before converting, because toLongLong() would accept white space around the digits.
  if (!decimal.match(port).hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 value = port.toLongLong(&ok);
  // Digits beyond 64 bits end here. Other values are returned as they are, even 0 or 70000; the
  // caller checks the port range.
  if (!ok) return std::nullopt;
  return value;
}

ConnectionSpec MarketGRPCService::connectionSpec(const AppConfiguration& configuration,
                                                 const Settings& settings) {
  const ServerEndpoint endpoint = configuration.marketServer();
  const std::optional<QString> hostOverride =
      settings.stringValue(QString(MarketSettingsKey::hostOverride));
  const QString overrideHost = parseMarketHostOverride(hostOverride);
  const std::optional<qint64> overridePort = parseMarketPortOverride(hostOverride);

  ConnectionSpec spec =
      configuredConnectionSpec(configuration, endpoint, QString(MarketConsole::typeName),
                               {QString(MarketConsole::primaryTransportFailed),
                                QString(MarketConsole::primaryTransportFailedEnd),
                                QString(MarketConsole::fallbackTransportFailed),
                                QString(MarketConsole::fallbackTransportFailedEnd)});
  spec.host = overrideHost.isEmpty() ? endpoint.host : overrideHost;
  // An overridden host does not inherit the configured port: without a port of its own it gets
  // 443.
  spec.port = overrideHost.isEmpty() ? endpoint.port : kDefaultPort;
  // A port that no socket can have is ignored.
  if (overridePort && *overridePort >= 1 && *overridePort <= 65535) {
    // "host:8443" gives 8443, while "host:70000" stays at 443.
    spec.port = static_cast<int>(*overridePort);
  }
  const QString authority =
      settings.stringValue(QString(MarketSettingsKey::authorityOverride)).value_or(QString());
  // Without an authority override the authority follows the final host, so overriding the host
  // changes both.
  spec.authority = authority.trimmed().isEmpty() ? spec.host : authority.trimmed();
  return spec;
}

MarketGRPCService& MarketGRPCService::shared() {
  // The lambda runs on the first call only, which fixes the connection and the rewrites for the
  // process. The session is passed as a function instead, so a later sign-in is seen without
  // making a new client.
  static MarketGRPCService instance([] {
    const AppConfiguration& configuration = AppConfiguration::shared();
    Environment environment;
    environment.connection = connectionSpec(configuration, Settings::standard());
    environment.gameSession = [] { return GRPCLoginService::shared().heldSession(); };
    environment.notifications = &NotificationCenter::defaultCenter();
    environment.rewrites = MarketTextRewrites::fromConfiguration(configuration);
    return environment;
  }());
  return instance;
}

// `environment.notifications` must not be null, since it is dereferenced here. `gameSession` may
// be empty: operations that need a session then fail with "Missing session".
MarketGRPCService::MarketGRPCService(Environment environment)
    : gameSession_(std::move(environment.gameSession)),
      notifications_(*environment.notifications),
      rewrites_(std::move(environment.rewrites)) {
  // The network thread is made first, so that it outlives the client at the process's end.
  EventLoopGroupManager::shared();
  const ClientConnection connection =
      makeClientConnection(environment.connection, environment.transportBuilder);
  channel_ = connection.channel;
  authority_ = connection.authority.toStdString();
  // A connection failure is stored, not thrown, so the client can still be constructed. Calls made
  // while there is no channel report it through disabledError().
  if (!connection.isWorking()) startupError_ = makeUnavailableError(connection.startupFailure);
}

MarketGRPCService::~MarketGRPCService() = default;

// --- Calls and errors

market::SessionMetadata MarketGRPCService::sessionMetadata() const {
  // Asked anew for each request, so the token is the one held at that moment. A missing or empty
  // token throws before anything is sent.
  const std::optional<QString> token = gameSession_ ? gameSession_().token : std::nullopt;
  if (!token || token->isEmpty()) {
    throw marketError(MarketErrorCode::missingSession, QString(MarketText::missingSession));
  }
  market::SessionMetadata session;
  session.set_session_token(token->toStdString());
  return session;
}

SignInBinding MarketGRPCService::currentSignIn() const {
  return gameSession_ ? gameSession_().signIn : SignInBinding();
}

AppError MarketGRPCService::disabledError() const {
  // Both sources carry the unavailable code and text; mapError() then moves the error to the
  // market domain and leaves out its cause.
  return mapError(startupError_.value_or(makeUnavailableError()));
}

std::string MarketGRPCService::methodPath(QLatin1StringView method) const {
  // The views are copied by length, as they need not end in a null character. For buyListing the
  // result is "/market.MarketplaceService/BuyListing".
  return "/" + std::string(kMarketServiceName.data(), kMarketServiceName.size()) + "/" +
         std::string(method.data(), method.size());
}

template <class Reply, class Request>
QCoro::Task<Reply> MarketGRPCService::send(QLatin1StringView method, const Request& request) {
  if (!channel_) throw disabledError();
  // Taken before the call suspends, because another account may have signed in by the time a
  // failure arrives.
  const SignInBinding sentUnder = currentSignIn();
  // A local copy, so the checks after the wait do not go through the `release_` member.
  const std::stop_token released = release_.token();
  // Unary operations take no stop token from their caller, so release is the one source of
  // cancellation here.
  const CallStop cancel({}, released);
  // Made as a named task so that the temporary arguments are gone before the co_await below.
  QCoro::Task<Reply> call =
      unaryCall<Reply>(channel_, methodPath(method), request, cancel.token(), {}, authority_);
  Reply reply;
  try {
    reply = co_await std::move(call);
  } catch (const GrpcCallFailure& failure) {
    // Checked first: release also shows up as a failed call, and this path touches no member,
    // whereas mapError() reads the rewrites and may post a notification.
    if (released.stop_requested()) throw makeUnavailableError(ClientRelease::releasedCause());
    throw mapError(failure, sentUnder);
  }
  // A reply that arrives after release is dropped, and the caller gets the same error as for a
  // call that release cut short.
  if (released.stop_requested()) throw makeUnavailableError(ClientRelease::releasedCause());
  co_return reply;
}

// Runs until the server ends the stream, which returns without an error; a caller that wants
// further updates has to subscribe again.
template <class Message, class Request>
QCoro::Task<void> MarketGRPCService::stream(QLatin1StringView method, const Request& request,
                                            std::function<void(const Message&)> onMessage,
                                            std::stop_token stop) {
  if (!channel_) throw disabledError();
  const SignInBinding sentUnder = currentSignIn();
  const std::stop_token released = release_.token();
  // Either the caller's stop or the client's release cancels the stream.
  const CallStop cancel(stop, released);
  QCoro::Task<void> call = serverStreamingCall<Message>(
      channel_, methodPath(method), request, std::move(onMessage), cancel.token(), authority_);
  try {
    // GrpcCallFailure alone is translated here; other exceptions pass through unchanged.
    co_await std::move(call);
  } catch (const GrpcCallFailure& failure) {
    // Release is tested before the caller's stop, so when both have happened the caller gets the
    // unavailable error, not a cancellation.
    if (released.stop_requested()) throw makeUnavailableError(ClientRelease::releasedCause());
    // The caller ended it: no error to show, and no session verdict either.
    if (stop.stop_requested()) throw AppError::cancellation();
    throw mapError(failure, sentUnder);
  }
}

// Has a side effect besides building the error, so call it once per failed call.
AppError MarketGRPCService::mapError(const GrpcCallFailure& failure,
                                     const SignInBinding& sentUnder) const {
  const int code = failure.statusCode();
  // A failure of a call sent for an account that has left cannot end the next one's session.
  if (sentUnder.isCurrent() && isSessionExpiredError(code, failure.statusMessage())) {
    // Posting does not end the mapping: the caller still gets an error for its own call.
    postAuthSessionDidInvalidate(QString(MarketText::sessionExpired), notifications_);
  }
  // For transport failures the user sees a fixed text, and the status details travel in the cause.
  if (isTransportStatus(code)) {
    return AppError(QString(MarketErrorDomain::market), code, QString(MarketText::unavailable),
                    hiddenStatusLine(failure));
  }
  QString message = sanitizeMarketErrorMessage(failure.statusMessage(), rewrites_);
  // A status text may consist of its prefix alone: "INTERNAL: " cleans to nothing and becomes
  // "Market request failed."
  if (message.isEmpty()) message = QString(MarketText::requestFailed);
  return marketError(code, std::move(message));
}

// Keeps the code, cleans the message and sets the market domain. It makes no session check, unlike
// the overload for call failures.
AppError MarketGRPCService::mapError(const AppError& error) const {
  return marketError(error.code(), sanitizeMarketErrorMessage(error.message(), rewrites_));
}

AppError MarketGRPCService::makeUnavailableError(std::optional<QString> cause) {
  return AppError(QString(MarketErrorDomain::unavailable), MarketErrorCode::unavailable,
                  QString(MarketText::unavailable), std::move(cause));
}

AppError MarketGRPCService::refusal(int code, const std::string& reason,
                                    QLatin1StringView fallback) const {
  // Cleaned before the choice, so a reason that holds nothing but a prefix also falls back to the
  // operation's own text.
  const QString cleaned = sanitizeMarketErrorMessage(QString::fromStdString(reason), rewrites_);
  return mapError(marketError(code, cleaned.isEmpty() ? QString(fallback) : cleaned));
}

// --- Operations

QCoro::Task<market::GetMarketConfigResponse> MarketGRPCService::getMarketConfig() {
  // The one operation here that sends no session, so it does not fail for want of a token.
  const market::GetMarketConfigRequest request;
  co_return co_await send<market::GetMarketConfigResponse>(MarketMethod::getMarketConfig, request);
}

QCoro::Task<market::GetSellQuoteResponse> MarketGRPCService::getSellQuote(QString cardID,
                                                                          qint64 buyNowPrice,
                                                                          qint64 durationSeconds) {
  // As this is a coroutine, a missing session reaches the caller when it awaits the task.
  market::GetSellQuoteRequest request;
  *request.mutable_session() = sessionMetadata();
  request.set_card_id(cardID.toStdString());
  request.set_buy_now_price(amount(buyNowPrice));
  request.set_duration_seconds(amount(durationSeconds));
  co_return co_await send<market::GetSellQuoteResponse>(MarketMethod::getSellQuote, request);
}

QCoro::Task<std::vector<market::MarketListing>> MarketGRPCService::listMarketListings(
    qint64 limit, std::optional<QString> cardID) {
  market::ListMarketListingsRequest request;
  *request.mutable_session() = sessionMetadata();
  // Clamped once and read back from the request below, so the reply is cut to what was really
  // asked for: a limit of 500 asks for 200 and keeps at most 200.
  request.set_limit(listingsLimit(limit));
  if (cardID) request.set_card_id(cardID->toStdString());
  const market::ListMarketListingsResponse reply =
      co_await send<market::ListMarketListingsResponse>(MarketMethod::listMarketListings, request);
  co_return listOf(reply.listings(), request.limit());
}

QCoro::Task<void> MarketGRPCService::subscribeMarketListings(
    qint64 limit, std::optional<QString> cardID,
    std::function<void(const std::vector<market::MarketListing>&)> onUpdate, std::stop_token stop) {
  market::ListMarketListingsRequest request;
  *request.mutable_session() = sessionMetadata();
  request.set_limit(listingsLimit(limit));
  if (cardID) request.set_card_id(cardID->toStdString());
  // The limit is captured by value, so the callback does not depend on the request object.
  std::function<void(const market::ListMarketListingsResponse&)> deliver =
      [onUpdate = std::move(onUpdate),
       kept = request.limit()](const market::ListMarketListingsResponse& message) {
        // Each message gives one update holding that message's listings alone; nothing is merged
        // with earlier ones.
        onUpdate(listOf(message.listings(), kept));
      };
  // `request` is passed by reference and lives in this coroutine's frame, which stays alive until
  // the stream has ended.
  QCoro::Task<void> running = stream<market::ListMarketListingsResponse>(
      MarketMethod::subscribeMarketListings, request, std::move(deliver), std::move(stop));
  co_await std::move(running);
}

QCoro::Task<MyListings> MarketGRPCService::listMyListings(bool includeHistory, qint64 limit) {
  market::ListMyListingsRequest request;
  *request.mutable_session() = sessionMetadata();
  request.set_include_history(includeHistory);
  request.set_limit(listingsLimit(limit));
  const market::ListMyListingsResponse reply =
      co_await send<market::ListMyListingsResponse>(MarketMethod::listMyListings, request);
  // The limit applies to each list separately: a limit of 50 can give 50 active and 50 past
  // listings.
  MyListings listings{listOf(reply.active(), request.limit()),
                      listOf(reply.history(), request.limit())};
  co_return listings;
}

QCoro::Task<void> MarketGRPCService::subscribeMyListings(
    std::function<void(const MyListings&)> onUpdate, std::stop_token stop) {
  market::ListMyListingsRequest request;
  *request.mutable_session() = sessionMetadata();
  request.set_include_history(true);
  // The caller has no say in this limit; an update holds at most 100 active and 100 past listings.
  request.set_limit(kMyListingsStreamLimit);
  std::function<void(const market::ListMyListingsResponse&)> deliver =
      [onUpdate = std::move(onUpdate)](const market::ListMyListingsResponse& message) {
        onUpdate(MyListings{listOf(message.active(), kMyListingsStreamLimit),
                            listOf(message.history(), kMyListingsStreamLimit)});
      };
  QCoro::Task<void> running = stream<market::ListMyListingsResponse>(
      MarketMethod::subscribeMyListings, request, std::move(deliver), std::move(stop));
  co_await std::move(running);
}

QCoro::Task<market::MarketListing> MarketGRPCService::createListing(QString cardID,
                                                                    qint64 buyNowPrice,
                                                                    qint64 durationSeconds) {
  market::CreateListingRequest request;
  *request.mutable_session() = sessionMetadata();
  request.set_card_id(cardID.toStdString());
  request.set_buy_now_price(amount(buyNowPrice));
  request.set_duration_seconds(amount(durationSeconds));
  const market::CreateListingResponse reply =
      co_await send<market::CreateListingResponse>(MarketMethod::createListing, request);
  // A call can succeed at the gRPC level and still be refused in the reply. An empty reason then
  // reads "Create listing failed."
  if (!reply.ok()) {
    throw refusal(MarketErrorCode::listingNotCreated, reply.error(), MarketText::createFailed);
  }
  market::MarketListing listing = reply.listing();
  co_return listing;
}

QCoro::Task<market::MarketListing> MarketGRPCService::cancelListing(QString listingID) {
  market::CancelListingRequest request;
  *request.mutable_session() = sessionMetadata();
  request.set_listing_id(listingID.toStdString());
  const market::CancelListingResponse reply =
      co_await send<market::CancelListingResponse>(MarketMethod::cancelListing, request);
  // Must come before the listing is read, so that a refused cancellation never returns as a
  // result.
  if (!reply.ok()) {
    throw refusal(MarketErrorCode::listingNotCancelled, reply.error(), MarketText::cancelFailed);
  }
  market::MarketListing listing = reply.listing();
  co_return listing;
}

QCoro::Task<market::MarketListing> MarketGRPCService::buyListing(QString listingID) {
  market::BuyListingRequest request;
  *request.mutable_session() = sessionMetadata();
  request.set_listing_id(listingID.toStdString());
  // A failure such as a passed deadline does not prove that the purchase was not made, since the
  // server may have finished it already.
  const market::BuyListingResponse reply =
      co_await send<market::BuyListingResponse>(MarketMethod::buyListing, request);
  // Here, by contrast, the server has answered and said no; its reason, once cleaned, becomes the
  // message.
  if (!reply.ok()) {
    throw refusal(MarketErrorCode::listingNotBought, reply.error(), MarketText::buyFailed);
  }
  market::MarketListing listing = reply.listing();
  co_return listing;
}

}  // namespace ostrel
