/*
 * Runs the trading calls over one channel and holds the trading session that they send. Login
 * obtains the token; every other call starts by requiring it, fills a request and passes it to
 * `send`, which awaits the reply and maps failures. A generation counter moves whenever the token
 * is set or dropped, so a late failure can be matched to the session it was sent under. Login is
 * also tied to the game client's sign-in, because its result must not outlive that.
 */
#include "net/TradingGRPCService.h"

#include <limits>
#include <string>

#include "net/CallFailureText.h"
#include "net/EventLoopGroupManager.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/KeychainService.h"
#include "net/SessionExpiry.h"
#include "net/TradingClientKeys.h"
#include "net/WireText.h"
#include "platform/AppConfiguration.h"

namespace ostrel {

using namespace Qt::Literals::StringLiterals;

namespace {

using wire::setSession;
using wire::text;
using wire::utf8;

// Copies by length, since a Latin-1 view need not end in a null character.
std::string latin1(QLatin1StringView text) {
  return std::string(text.data(), text.size());
}

AppError tradingError(int code, QString message) {
  return AppError(QString(TradingErrorDomain::trading), code, std::move(message));
}

}  // namespace

ConnectionSpec TradingGRPCService::connectionSpec(const AppConfiguration& configuration) {
  return configuredConnectionSpec(configuration, configuration.tradingServer(),
                                  QString(TradingConsole::typeName),
                                  {QString(TradingConsole::primaryTransportFailed),
                                   QString(TradingConsole::primaryTransportFailedEnd),
                                   QString(TradingConsole::fallbackTransportFailed),
                                   QString(TradingConsole::fallbackTransportFailedEnd)});
}

TradingGRPCService& TradingGRPCService::shared() {
  static TradingGRPCService instance([] {
    Environment environment;
    environment.connection = connectionSpec(AppConfiguration::shared());
    environment.keychain = &KeychainService::shared();
    environment.gameClient = &GRPCLoginService::shared();
    return environment;
  }());
  return instance;
}

// Both pointers are dereferenced before the body runs, so neither may be null.
TradingGRPCService::TradingGRPCService(Environment environment)
    : keychain_(*environment.keychain), gameClient_(*environment.gameClient) {
  // The network thread is made first, so that it outlives the client at the process's end.
  EventLoopGroupManager::shared();
  const ClientConnection connection =
      makeClientConnection(environment.connection, environment.transportBuilder);
  channel_ = connection.channel;
  // A transport that could not be built does not fail the construction: the error is kept, and
  // `send` throws it for each call.
  if (!connection.isWorking()) startupError_ = makeUnavailableError(connection.startupFailure);
}

// The counter moves with every assignment, even of an equal token or none, which outdates the
// bindings of calls already under way. The keychain is not touched here; login and `dropSession`
// see to it.
void TradingGRPCService::setSessionToken(std::optional<QString> token) {
  ++*sessionGeneration_;
  sessionToken_ = std::move(token);
}

// --- Calls and errors

template <class Reply, class Request>
QCoro::Task<Reply> TradingGRPCService::send(QLatin1StringView method, const Request& request,
                                            CallMetadata metadata, std::stop_token stop) {
  // Not a gRPC failure: the mapping would hand it back unchanged.
  if (!channel_) throw startupError_.value_or(makeUnavailableError());
  // Taken before the first suspension. Read after the await, it could name a session that began
  // while the call was running, and an old failure would then end the new session.
  const SignInBinding sentUnder = currentSession();
  std::string path = "/" + latin1(kTradingServiceName) + "/" + latin1(method);
  // Kept apart from the combined token, so that the checks after the await can tell a release of
  // the client from the caller's own stop.
  const std::stop_token released = release_.token();
  const CallStop cancel(std::move(stop), released);
  Reply reply;
  try {
    // The call gets `request` by reference. That holds because each method here keeps its request
    // as a local and awaits `send`, so the object outlives the call.
    QCoro::Task<Reply> call =
        unaryCall<Reply>(channel_, std::move(path), request, cancel.token(), std::move(metadata));
    reply = co_await std::move(call);
  } catch (const GrpcCallFailure& failure) {
    // Checked before the mapping, so a call ended by the release reports the client as unavailable
    // and cannot drop the session. Exceptions other than GrpcCallFailure pass through unchanged.
    if (released.stop_requested()) throw makeUnavailableError(ClientRelease::releasedCause());
    throw mapFailure(failure, sentUnder);
  }
  // A reply that arrives once the release was requested is discarded too, so no caller acts on it.
  if (released.stop_requested()) throw makeUnavailableError(ClientRelease::releasedCause());
  co_return reply;
}

// Every method but login calls this first, so without a session the awaiting caller gets the error
// and nothing is sent. The token is returned as a copy, which a later `setSessionToken` or
// `dropSession` does not alter.
QString TradingGRPCService::requireSession() const {
  if (!sessionToken_) {
    throw tradingError(TradingErrorCode::missingSessionOrUsername,
                       QString(TradingText::missingTradingSession));
  }
  return *sessionToken_;
}

// Binds the failure to the session held at this moment, so an expiry status ends that one. `send`
// uses the binding it took at the start instead.
AppError TradingGRPCService::mapError(const GrpcCallFailure& failure) {
  return mapFailure(failure, currentSession());
}

// Has a side effect besides building the error: an expiry status of the current session drops it.
// For example, code 7 with "invalid token" clears the token if it is the one the call was sent
// under; after a newer login the same failure only becomes an error.
AppError TradingGRPCService::mapFailure(const GrpcCallFailure& failure,
                                        const SignInBinding& sentUnder) {
  const int code = failure.statusCode();
  // A failure of a call made with an earlier token cannot end the session held now.
  if (sentUnder.isCurrent() && isSessionExpiredError(code, failure.statusMessage())) {
    dropSession();
  }
  // Failed calls are reported under GameErrorDomain::failure; the "Trading" domain is kept for the
  // errors this class raises itself, such as a refused login.
  return callFailureError(GameErrorDomain::failure, failure, FailureCause::shown,
                          GameText::unavailable);
}

AppError TradingGRPCService::makeUnavailableError(std::optional<QString> cause) {
  return AppError(QString(TradingErrorDomain::unavailable), -1, QString(TradingText::unavailable),
                  std::move(cause));
}

// Forgets the token in memory and in the keychain. Since the counter moves, a second failure from
// the same session is no longer current, so several calls failing together drop it once.
void TradingGRPCService::dropSession() {
  ++*sessionGeneration_;
  sessionToken_.reset();
  keychain_.remove(QString(KeychainAccount::tradingSessionToken));
}

// --- Login

QCoro::Task<trading::Profile> TradingGRPCService::login(QString userID,
                                                        std::optional<QString> displayName,
                                                        std::optional<QString> statusMessage) {
  trading::LoginRequest request;
  request.set_user_id(utf8(userID));
  request.set_display_name(utf8(displayName.value_or(QString())));
  request.set_status_message(utf8(statusMessage.value_or(QString())));
  CallMetadata metadata;
  // Without a game token the metadata stays empty and Login is sent all the same.
  if (const std::optional<QString>& gameToken = gameClient_.sessionToken()) {
    metadata.emplace_back(latin1(kAuthorizationMetadataKey),
                          latin1(kBearerPrefix) + utf8(*gameToken));
  }
  // Bound to the game's sign-in as it stands, a session held or not.
  const SignInBinding gameSignIn = gameClient_.currentSignIn();
  // No stop token is passed, so only the release of the client can cancel a login.
  const trading::LoginResponse reply =
      co_await send<trading::LoginResponse>("Login"_L1, request, std::move(metadata));
  // A trading session for a game session that has ended since belongs to nobody signed in.
  if (!gameSignIn.isUnchanged()) throw AppError::cancellation();
  // Reached only when the game sign-in is unchanged, so an outdated reply stores no token, whether
  // it was accepted or refused. There is no suspension from that check to the storing, so the
  // sign-in cannot change in between on this thread.
  if (reply.ok()) {
    const QString token = text(reply.session_token());
    setSessionToken(token);
    // Only a non-empty token is written to the keychain.
    if (!token.isEmpty()) keychain_.save(token, QString(KeychainAccount::tradingSessionToken));
    // A reply without a profile yields an empty one, as protobuf getters return the default
    // message for an absent field. The other methods that return a part of their reply behave
    // alike.
    const trading::Profile profile = reply.profile();
    co_return profile;
  }
  // Tested before the general refusal, so this case keeps its own code 1 even when the reply also
  // carries an error text.
  if (reply.username_required()) {
    throw tradingError(TradingErrorCode::missingSessionOrUsername,
                       QString(TradingText::usernameRequired));
  }
  // With the reason "Banned" the caller gets ("Trading", 2, "Banned"); with an empty one the fixed
  // text takes its place.
  const QString error = text(reply.error());
  throw tradingError(TradingErrorCode::loginRefused,
                     error.isEmpty() ? QString(TradingText::loginFailed) : error);
}

// --- Profile and wishlist

QCoro::Task<trading::Profile> TradingGRPCService::ensureProfile(
    QString displayName, std::optional<QString> statusMessage, std::stop_token stop) {
  const QString token = requireSession();
  trading::EnsureProfileRequest request;
  setSession(request, token);
  request.set_display_name(utf8(displayName));
  // An absent status message is sent as the empty text, just like an empty one.
  request.set_status_message(utf8(statusMessage.value_or(QString())));
  const trading::EnsureProfileResponse reply = co_await send<trading::EnsureProfileResponse>(
      "EnsureProfile"_L1, request, {}, std::move(stop));
  const trading::Profile profile = reply.profile();
  co_return profile;
}

QCoro::Task<trading::GetWishlistResponse> TradingGRPCService::getWishlist(
    std::optional<QString> userID, std::stop_token stop) {
  const QString token = requireSession();
  trading::GetWishlistRequest request;
  setSession(request, token);
  // No user id goes out as the empty text rather than being rejected here.
  request.set_user_id(utf8(userID.value_or(QString())));
  co_return co_await send<trading::GetWishlistResponse>("GetWishlist"_L1, request, {},
                                                        std::move(stop));
}

QCoro::Task<void> TradingGRPCService::updateWishlist(std::vector<trading::WishlistItem> items,
                                                     std::stop_token stop) {
  const QString token = requireSession();
  trading::UpdateWishlistRequest request;
  setSession(request, token);
  // The items are moved out of the coroutine's own parameter, in their order; an empty list makes
  // a request without items.
  for (trading::WishlistItem& item : items) *request.add_items() = std::move(item);
  // The reply holds nothing the caller gets; awaiting it serves to surface a failure.
  co_await send<trading::UpdateWishlistResponse>("UpdateWishlist"_L1, request, {}, std::move(stop));
}

// --- Invites

QCoro::Task<trading::Invite> TradingGRPCService::sendInvite(QString toUserID) {
  const QString token = requireSession();
  trading::SendInviteRequest request;
  setSession(request, token);
  request.set_to_user_id(utf8(toUserID));
  const trading::SendInviteResponse reply =
      co_await send<trading::SendInviteResponse>("SendInvite"_L1, request);
  const trading::Invite invite = reply.invite();
  co_return invite;
}

QCoro::Task<trading::ListInvitesResponse> TradingGRPCService::listInvites() {
  const QString token = requireSession();
  trading::ListInvitesRequest request;
  setSession(request, token);
  // The whole reply is handed on, so the caller reads the lists from it directly.
  co_return co_await send<trading::ListInvitesResponse>("ListInvites"_L1, request);
}

QCoro::Task<trading::Invite> TradingGRPCService::respondInvite(QString inviteID, QString response) {
  const QString token = requireSession();
  trading::RespondInviteRequest request;
  setSession(request, token);
  request.set_invite_id(utf8(inviteID));
  // Passed on as given: no set of allowed answers is checked here.
  request.set_response(utf8(response));
  const trading::RespondInviteResponse reply =
      co_await send<trading::RespondInviteResponse>("RespondInvite"_L1, request);
  const trading::Invite invite = reply.invite();
  co_return invite;
}

// --- Trade rooms

QCoro::Task<trading::TradeRoom> TradingGRPCService::getRoom(QString roomID, std::stop_token stop) {
  const QString token = requireSession();
  trading::GetRoomRequest request;
  setSession(request, token);
  request.set_room_id(utf8(roomID));
  const trading::GetRoomResponse reply =
      co_await send<trading::GetRoomResponse>("GetRoom"_L1, request, {}, std::move(stop));
  const trading::TradeRoom room = reply.room();
  co_return room;
}

QCoro::Task<trading::TradeRoom> TradingGRPCService::updateOffer(
    QString roomID, std::vector<trading::TradeOfferItem> items,
    std::vector<trading::TradeOfferPack> packs, qint64 coins, std::stop_token stop) {
  // The session is checked before the amount, so with both wrong the caller sees the missing
  // session.
  const QString token = requireSession();
  // Narrowed silently, a large offer would reach the server as a different amount.
  if (coins < std::numeric_limits<qint32>::min() || coins > std::numeric_limits<qint32>::max()) {
    // 2147483647 still passes and 2147483648 ends here, before a request exists. Negative amounts
    // down to -2147483648 pass this check.
    throw tradingError(TradingErrorCode::coinsOutOfRange, QString(TradingText::coinsOutOfRange));
  }
  trading::UpdateOfferRequest request;
  setSession(request, token);
  request.set_room_id(utf8(roomID));
  // Creates the offer inside the request, which owns it; the pointer must not be used beyond the
  // request's life.
  trading::TradeOffer* offer = request.mutable_offer();
  // The offer names no user; of what is set here, only the session says whose it is.
  offer->set_user_id(std::string());
  for (trading::TradeOfferItem& item : items) *offer->add_items() = std::move(item);
  // Lossless only because of the range check above, so the two must stay together.
  offer->set_coins(static_cast<qint32>(coins));
  for (trading::TradeOfferPack& pack : packs) *offer->add_packs() = std::move(pack);
  const trading::UpdateOfferResponse reply =
      co_await send<trading::UpdateOfferResponse>("UpdateOffer"_L1, request, {}, std::move(stop));
  const trading::TradeRoom room = reply.room();
  co_return room;
}

QCoro::Task<void> TradingGRPCService::leaveRoom(QString roomID, std::stop_token stop) {
  const QString token = requireSession();
  trading::LeaveRoomRequest request;
  setSession(request, token);
  request.set_room_id(utf8(roomID));
  co_await send<trading::LeaveRoomResponse>("LeaveRoom"_L1, request, {}, std::move(stop));
}

QCoro::Task<trading::TradeRoom> TradingGRPCService::confirmTrade(QString roomID, bool confirmed,
                                                                 std::stop_token stop) {
  const QString token = requireSession();
  trading::ConfirmTradeRequest request;
  setSession(request, token);
  request.set_room_id(utf8(roomID));
  // Both answers travel through this call: false is sent as well, not treated as nothing to do.
  request.set_confirmed(confirmed);
  const trading::ConfirmTradeResponse reply =
      co_await send<trading::ConfirmTradeResponse>("ConfirmTrade"_L1, request, {}, std::move(stop));
  const trading::TradeRoom room = reply.room();
  co_return room;
}

// Keeps no record of an earlier `confirmTrade`, so the request is sent whatever that call
// returned; the room in the reply is the caller's only view of the outcome.
QCoro::Task<trading::TradeRoom> TradingGRPCService::completeTrade(QString roomID, bool completed,
                                                                  std::stop_token stop) {
  const QString token = requireSession();
  trading::CompleteTradeRequest request;
  setSession(request, token);
  request.set_room_id(utf8(roomID));
  request.set_completed(completed);
  const trading::CompleteTradeResponse reply = co_await send<trading::CompleteTradeResponse>(
      "CompleteTrade"_L1, request, {}, std::move(stop));
  const trading::TradeRoom room = reply.room();
  co_return room;
}

// --- Random trade

QCoro::Task<trading::RandomTradeResponse> TradingGRPCService::randomTrade() {
  const QString token = requireSession();
  trading::RandomTradeRequest request;
  setSession(request, token);
  co_return co_await send<trading::RandomTradeResponse>("RandomTrade"_L1, request);
}

QCoro::Task<bool> TradingGRPCService::cancelRandomTrade() {
  const QString token = requireSession();
  trading::CancelRandomTradeRequest request;
  setSession(request, token);
  const trading::CancelRandomTradeResponse reply =
      co_await send<trading::CancelRandomTradeResponse>("CancelRandomTrade"_L1, request);
  // A refusal is a plain false here, unlike in login, where a reply that is not ok throws;
  // exceptions are left for a missing session and failed calls.
  co_return reply.ok();
}

}  // namespace ostrel
