/*
 * Turns the app's game requests into unary gRPC calls and keeps the signed-in session that most of
 * them need. A typical method gets a token from ensureSession, fills in a request and hands it to
 * send, which runs call and turns a gRPC failure into an AppError, ending the session when the
 * failure says it has expired. Sign-in, session check, expiry and sign-out share the token, its
 * generation and the time of its last check. Since all of these can change while a coroutine
 * waits, a binding taken before the wait decides afterwards whether a reply may still touch the
 * session, the cache or the notifications.
 */
#include "net/GRPCLoginService.h"

#include <algorithm>
#include <limits>
#include <string>

#include "net/AppNotifications.h"
#include "net/CallFailureText.h"
#include "net/EventLoopGroupManager.h"
#include "net/GameClientKeys.h"
#include "net/GrpcCall.h"
#include "net/KeychainService.h"
#include "net/SessionExpiry.h"
#include "net/SignedInAccount.h"
#include "net/WireText.h"
#include "platform/AppConfiguration.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"

namespace ostrel {

using namespace Qt::Literals::StringLiterals;

namespace {

using wire::setSession;
using wire::text;
using wire::utf8;

// Five minutes: ensureSession uses a token checked more recently than this without asking the
// server again.
constexpr qint64 kRevalidationIntervalMs = 300 * 1000;

// For requests that may go out without a session: with no token held the field stays unset, where
// ensureSession would throw.
template <class Request>
void setSessionIfHeld(Request& request, const std::optional<QString>& token) {
  if (token) setSession(request, *token);
}

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647, where a plain cast would
// give -1,294,967,296.
int clampedToInt32(qint64 value) {
  return static_cast<int>(
      std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Thrown by ensureSession when no token is held, either at the start or after the check it ran.
AppError missingSession() {
  return AppError(QString(GameErrorDomain::session), 1, QString(GameText::missingSession));
}

template <class Reply>
std::vector<CardCount> cardCountsOf(const Reply& reply) {
  // The reply holds two parallel lists, paired by index up to the shorter one: ids a, b, c with
  // counts 2, 1 give (a, 2) and (b, 1), and c is left out.
  const int count = std::min(reply.card_ids_size(), reply.counts_size());
  std::vector<CardCount> counts;
  counts.reserve(count);
  for (int i = 0; i < count; ++i) counts.push_back({text(reply.card_ids(i)), reply.counts(i)});
  return counts;
}

// Moved out, not copied: the lists are of server length.
template <class Item>
std::vector<Item> listOf(google::protobuf::RepeatedPtrField<Item>* items) {
  // The reply keeps its elements in a moved-from state, so the caller must not read the list
  // again.
  return std::vector<Item>(std::make_move_iterator(items->begin()),
                           std::make_move_iterator(items->end()));
}

// Copies by length and not up to a zero byte, so binary content such as an image arrives whole.
// The result owns its bytes and stays valid after the reply is destroyed.
QByteArray bytesOf(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// After a suspension: once the client is released, nothing of it may be touched.
void throwIfReleased(const std::stop_token& released) {
  // Works on the caller's copy of the token and on static functions alone, so it can run when the
  // client itself is already gone.
  if (released.stop_requested()) {
    throw GRPCLoginService::makeUnavailableError(ClientRelease::releasedCause());
  }
}

}  // namespace

ConnectionSpec GRPCLoginService::connectionSpec(const AppConfiguration& configuration) {
  ConnectionSpec spec = configuredConnectionSpec(
      configuration, configuration.gameServer(), QString(GameConsole::typeName),
      {QString(GameConsole::primaryTransportFailed), QString(),
       QString(GameConsole::fallbackTransportFailed), QString()});
  // Without this entry gRPC would refuse a full player list above the 4 MiB default. The other
  // methods of the service keep that default.
  spec.methodLimits = {
      {QString(kGameServiceName), QString(kPlayersFullMethod), kPlayersFullMaxMessageBytes}};
  return spec;
}

GRPCLoginService& GRPCLoginService::shared() {
  // The function-local static builds the client once, on the first call. The constructor
  // dereferences all five service pointers, so each must be set here.
  static GRPCLoginService instance([] {
    Environment environment;
    environment.connection = connectionSpec(AppConfiguration::shared());
    environment.keychain = &KeychainService::shared();
    environment.settings = &Settings::standard();
    environment.clock = &Clock::shared();
    environment.sbcSetsCache = &SbcSetsCache::shared();
    environment.notifications = &NotificationCenter::defaultCenter();
    return environment;
  }());
  return instance;
}

// None of the five service pointers may be null, since the initialisers dereference them. The
// connection may fail, though, and the client is still constructed.
GRPCLoginService::GRPCLoginService(Environment environment)
    : keychain_(*environment.keychain),
      settings_(*environment.settings),
      clock_(*environment.clock),
      sbcSetsCache_(*environment.sbcSetsCache),
      notifications_(*environment.notifications) {
  // The network thread is made first, so that it outlives the client at the process's end.
  EventLoopGroupManager::shared();
  const ClientConnection connection =
      makeClientConnection(environment.connection, environment.transportBuilder);
  channel_ = connection.channel;
  // A transport that could not be built does not throw here. The error is kept, and call throws it
  // for each later request.
  if (!connection.isWorking()) startupError_ = makeUnavailableError(connection.startupFailure);
}

GRPCLoginService::~GRPCLoginService() = default;

// --- Calls and errors

template <class Reply, class Request>
QCoro::Task<Reply> GRPCLoginService::call(QLatin1StringView method, const Request& request,
                                          std::stop_token stop, std::chrono::nanoseconds deadline) {
  // A client without a channel fails here, before anything is sent. This is an AppError, so send
  // lets it through unmapped.
  if (!channel_) throw startupError_.value_or(makeUnavailableError());
  // A gRPC path has the form /service/method. Both views are copied by length because a string
  // view need not end in a zero byte.
  std::string path = "/" + std::string(kGameServiceName.data(), kGameServiceName.size()) + "/" +
                     std::string(method.data(), method.size());
  const std::stop_token released = release_.token();
  // Joins the caller's stop and the client's release into one token. It must stay a local that
  // lives across the await: its callbacks point at its own stop source, and once it is destroyed
  // neither request would reach the running call.
  const CallStop cancel(std::move(stop), released);
  std::stop_token callStop = cancel.token();
  Reply reply;
  try {
    reply = co_await unaryCall<Reply>(channel_, std::move(path), request, std::move(callStop), {},
                                      {}, deadline);
  } catch (const GrpcCallFailure&) {
    // A release cancels the call, which then fails like any cancelled one. Checking first reports
    // the release instead, and as an AppError it passes the catch in send, which would otherwise
    // run mapFailure on a client that is gone.
    throwIfReleased(released);
    throw;
  }
  // A reply can arrive although the client was released during the wait. It is refused, because
  // the callers go on to use members of the client.
  throwIfReleased(released);
  co_return reply;
}

template <class Reply, class Request>
QCoro::Task<Reply> GRPCLoginService::send(QLatin1StringView method, const Request& request,
                                          std::stop_token stop, std::chrono::nanoseconds deadline) {
  // Taken before the await. Taken in the catch block, it would describe whatever session is held
  // by then, and a late failure of an old session could end the new one.
  const SignInBinding sentUnder = currentSignIn();
  try {
    co_return co_await call<Reply>(method, request, std::move(stop), deadline);
  } catch (const GrpcCallFailure& failure) {
    // Only gRPC failures are mapped. The AppError of a disabled or released client leaves as it
    // was thrown.
    throw mapFailure(failure, sentUnder);
  }
}

// For a failure that comes without a binding: it is judged against the session held at this
// moment, so an expiry status ends that one.
AppError GRPCLoginService::mapError(const GrpcCallFailure& failure) {
  return mapFailure(failure, currentSignIn());
}

// Does more than build an error: for an expired session it also drops the session and posts the
// notification. Code that may still recover from a failure must therefore not map it yet, as
// getSbcSets shows.
AppError GRPCLoginService::mapFailure(const GrpcCallFailure& failure,
                                      const SignInBinding& sentUnder) {
  const int code = failure.statusCode();
  // A failure of a call made in an earlier session cannot end the one held now.
  if (sentUnder.isCurrent() && isSessionExpiredError(code, failure.statusMessage())) {
    expireSession(QString(GameText::sessionExpired));
  }
  return callFailureError(GameErrorDomain::failure, failure, FailureCause::shown,
                          GameText::unavailable);
}

// Static, because it is also used after a release, when there may be no client left to read from.
AppError GRPCLoginService::makeUnavailableError(std::optional<QString> cause) {
  return AppError(QString(GameErrorDomain::unavailable), -1, QString(GameText::unavailable),
                  std::move(cause));
}

// Callers take sentUnder before their first wait, so that a change of session during either the
// session check or the call itself keeps the grants from being posted.
void GRPCLoginService::postLevelRewards(
    const google::protobuf::RepeatedPtrField<game::LevelRewardGrant>& grants,
    const SignInBinding& sentUnder) {
  // A grant of an account that has left is not the next account's level.
  if (sentUnder.isCurrent()) postLevelRewardGrants(grants, notifications_);
}

// --- The session

void GRPCLoginService::restoreSession(QString token) {
  // The generation moves whenever a session starts or ends (here, in signIn and in dropSession),
  // even if the token happens to be the same text.
  ++*sessionGeneration_;
  sessionToken_ = std::move(token);
  // With no check time recorded, the first validating ensureSession asks the server about the
  // restored token before it is used.
  lastSessionRefreshCheckAt_.reset();
  // A session stored without its account is named by its check alone: the e-mail stored may be
  // another account's.
}

QCoro::Task<bool> GRPCLoginService::login(QString username, QString password) {
  // Copied before the call below moves username away: the same text serves as the request's user
  // name and as the name of the account.
  const QString authUsername = username;
  co_return co_await signIn(std::move(username), std::move(password), authUsername);
}

// The provider's token travels in the password field behind a prefix. A missing e-mail becomes an
// empty address, and signIn then lets the session check name the account.
QCoro::Task<bool> GRPCLoginService::loginWithGoogle(QString idToken, std::optional<QString> email) {
  const QString address = email.value_or(QString());
  co_return co_await signIn(address, QString(GameText::googleTokenPrefix) + idToken, address);
}

// Takes the same path as loginWithGoogle with a prefix of its own, including the empty address
// when no e-mail was given.
QCoro::Task<bool> GRPCLoginService::loginWithApple(QString identityToken,
                                                   std::optional<QString> email) {
  const QString address = email.value_or(QString());
  co_return co_await signIn(address, QString(GameText::appleTokenPrefix) + identityToken, address);
}

// Holds the new session in memory first, because checkSession needs a token, then names the
// account, and only then stores the token. False means that the server gave no token, that nobody
// could be named, or that the session changed during the waits. A ban or a failed call throws.
QCoro::Task<bool> GRPCLoginService::signIn(QString username, QString password,
                                           QString authUsername) {
  game::LoginRequest request;
  request.set_username(utf8(username));
  request.set_password(utf8(password));
  const game::LoginResponse reply = co_await send<game::LoginResponse>("Login"_L1, request);
  // Tested before the token, so that a banned account gets its reason and not a plain false,
  // whether or not a token came with the reply.
  if (reply.banned()) {
    throw AppError(QString(GameErrorDomain::login), 1, text(reply.ban_reason()));
  }
  // Nothing has been changed at this point, so a refused sign-in leaves an earlier session in
  // place.
  if (reply.session_token().empty()) co_return false;
  const QString token = text(reply.session_token());
  ++*sessionGeneration_;
  sessionToken_ = token;
  // A token just issued counts as checked, which spares the calls of the next five minutes a
  // CheckSession.
  lastSessionRefreshCheckAt_ = clock_.now();
  saveAuthUsername(authUsername);
  applyTradingDisplayName(text(reply.trading_display_name()));
  // The token reaches the keychain only once its account is named: a session kept that names
  // nobody would be named after whoever signed in before.
  const SignInBinding began = currentSignIn();
  bool named = false;
  try {
    // Sets cached for the previous account must be gone before this one reads any. The wait lies
    // inside the try, so a failure here drops the half-made session too.
    co_await sbcSetsCache_.clear();
    QString account = authUsername.trimmed();
    if (account.isEmpty()) {
      // The provider kept the e-mail to itself: the session check names the account (the stored
      // name may be the last account's).
      checkedUsername_.clear();
      // The result is not needed. checkSession leaves the name in checkedUsername_, which was
      // emptied just before, so an invalid session or a reply without a name leaves the account
      // empty and the sign-in returns false.
      co_await checkSession();
      account = checkedUsername_;
    }
    // A session that names nobody would file its data under no one's name.
    named = began.isCurrent() && !account.trimmed().isEmpty();
    if (named && SignedInAccount::name(settings_) != SignedInAccount::valueOf(account)) {
      SignedInAccount::signIn(settings_, account);
    }
  } catch (...) {
    // If the binding is no longer current, the session was ended or replaced during the waits. The
    // one held now then belongs to someone else's sign-in and must not be dropped here.
    if (began.isCurrent()) dropSession();
    throw;
  }
  if (!named) {
    if (began.isCurrent()) dropSession();
    co_return false;
  }
  // Saves the member and not the local token, because the session check above may have renewed it.
  // The member is set: named requires the binding to be current still.
  keychain_.save(*sessionToken_, QString(KeychainAccount::sessionToken));
  co_return true;
}

// True means the server confirmed the session. False covers three cases: no token was held, the
// session changed while the reply was on its way, or the server called it invalid, which also ends
// it. A ban ends the session and throws; a failed call throws without recording a check.
QCoro::Task<bool> GRPCLoginService::checkSession(std::stop_token stop) {
  if (!sessionToken_) co_return false;
  const SignInBinding checked = currentSignIn();
  game::CheckSessionRequest request;
  setSession(request, *sessionToken_);
  const game::CheckSessionResponse reply =
      co_await send<game::CheckSessionResponse>("CheckSession"_L1, request, std::move(stop));
  // A reply about a session that was ended or replaced meanwhile says nothing about the one
  // held now: it must neither renew nor end it.
  if (!checked.isCurrent()) co_return false;
  if (reply.banned()) {
    const QString reason = text(reply.ban_reason());
    // The session is dropped before the throw, so whoever catches the error already finds no
    // token. The notification falls back to the expiry text when the server gives no reason, while
    // the error keeps the empty one.
    expireSession(reason.isEmpty() ? QString(GameText::sessionExpired) : reason);
    throw AppError(QString(GameErrorDomain::session), 1, reason);
  }
  if (!reply.valid()) {
    expireSession(QString(GameText::sessionExpired));
    co_return false;
  }
  const QString renewed = text(reply.session_token());
  // A blank token in a valid reply means that the held one stays in use. A renewal leaves the
  // generation alone: it is still the same session, and calls under way keep their binding.
  if (!renewed.trimmed().isEmpty()) sessionToken_ = renewed;
  lastSessionRefreshCheckAt_ = clock_.now();
  applyTradingDisplayName(text(reply.trading_display_name()));
  const QString username = text(reply.username()).trimmed();
  // Written even when empty, because signIn reads it to learn whether the server named anybody.
  checkedUsername_ = username;
  if (!username.isEmpty()) {
    // This setting follows the server at each check, unlike the account's own name, which is set
    // below only when there is none.
    settings_.setValue(QString(GameSettingsKey::authUsername), username);
    // A session restored without its account is named by the server; a named account keeps the
    // name it signed in with, so its files don't move mid-session.
    if (!SignedInAccount::name(settings_)) SignedInAccount::signIn(settings_, username);
  }
  // Kept only for a named account: a sign-in that is still naming its account stores it then.
  if (!renewed.trimmed().isEmpty() && SignedInAccount::name(settings_)) {
    keychain_.save(renewed, QString(KeychainAccount::sessionToken));
  }
  co_return true;
}

// Returns a token to send, checking it first when validate is set and the last check is too old.
// Callers should take any binding before this call, since it may wait for the server and the
// session may change meanwhile.
QCoro::Task<QString> GRPCLoginService::ensureSession(bool validate, std::stop_token stop) {
  if (!sessionToken_) throw missingSession();
  // Due when this session has no recorded check or the last one is at least 300,000 ms old: after
  // 299,999 ms the token is used as it is, one millisecond later it is checked.
  const bool due =
      validate && (!lastSessionRefreshCheckAt_ ||
                   lastSessionRefreshCheckAt_->msecsTo(clock_.now()) >= kRevalidationIntervalMs);
  // An error of the check also ends the caller's request, which is then not sent. The check time
  // stays as it was, so the next call tries the check again.
  if (due) co_await checkSession(std::move(stop));
  // The check may have ended the session, or a sign-out may have come during the wait. Its result
  // is ignored on purpose: if another session took over, that session's token is the one to
  // return.
  if (!sessionToken_) throw missingSession();
  // A copy: QCoro moves from a non-const lvalue given to co_return, which would empty the member.
  const QString token = *sessionToken_;
  co_return token;
}

// Forgets the token in memory and in the keychain and empties the cached sets. The account's name
// stays, so after an expiry the device still knows whose data it holds; signOut clears the name as
// well.
void GRPCLoginService::dropSession() {
  ++*sessionGeneration_;
  sessionToken_.reset();
  lastSessionRefreshCheckAt_.reset();
  keychain_.remove(QString(KeychainAccount::sessionToken));
  // Started, not awaited: the cache runs its operations in the order they are called.
  sbcSetsCache_.clear();
}

// The session is dropped before the notification goes out, so an observer that asks for a session
// at once does not get the dead one.
void GRPCLoginService::expireSession(const QString& message) {
  dropSession();
  postAuthSessionDidInvalidate(message, notifications_);
}

// Posts no notification, unlike an expiry, and also forgets the account's name.
void GRPCLoginService::signOut() {
  dropSession();
  SignedInAccount::signOut(settings_);
}

// A blank name is skipped, not stored, so a sign-in without an e-mail leaves the previous setting
// as it was.
void GRPCLoginService::saveAuthUsername(const QString& username) {
  const QString trimmed = username.trimmed();
  if (!trimmed.isEmpty()) settings_.setValue(QString(GameSettingsKey::authUsername), trimmed);
}

// Makes the device follow the name the server last gave. The two flags are written as opposites,
// and the settings and the keychain change together: a name that is blank after trimming removes
// both copies and marks the user name as still to be set up.
void GRPCLoginService::applyTradingDisplayName(const QString& name) {
  const QString trimmed = name.trimmed();
  if (!trimmed.isEmpty()) {
    settings_.setValue(QString(GameSettingsKey::tradingDisplayName), trimmed);
    settings_.setValue(QString(GameSettingsKey::hasSetUsername), true);
    settings_.setValue(QString(GameSettingsKey::needsUsernameSetup), false);
    keychain_.save(trimmed, QString(KeychainAccount::tradingDisplayName));
  } else {
    settings_.remove(QString(GameSettingsKey::tradingDisplayName));
    settings_.setValue(QString(GameSettingsKey::hasSetUsername), false);
    settings_.setValue(QString(GameSettingsKey::needsUsernameSetup), true);
    keychain_.remove(QString(KeychainAccount::tradingDisplayName));
  }
}

// --- Packs, player picks, player list, catalogue, configuration, collection and swaps

QCoro::Task<game::OpenPackResponse> GRPCLoginService::openPack(QString packId) {
  // Taken before ensureSession, which may wait for a session check. Taken after it, the binding
  // could belong to an account that signed in during that wait, and the check before posting would
  // prove nothing about the one that asked.
  const SignInBinding sentUnder = currentSignIn();
  const QString token = co_await ensureSession(true);
  game::OpenPackRequest request;
  setSession(request, token);
  request.set_pack_id(utf8(packId));
  game::OpenPackResponse reply = co_await send<game::OpenPackResponse>("OpenPack"_L1, request);
  postLevelRewards(reply.level_rewards(), sentUnder);
  co_return reply;
}

QCoro::Task<std::vector<game::OwnedPack>> GRPCLoginService::getOwnedPacks(std::stop_token stop) {
  // The stop is copied here and moved only into the call below, so a request to stop ends
  // whichever of the two waits is running.
  const QString token = co_await ensureSession(true, stop);
  game::GetOwnedPacksRequest request;
  setSession(request, token);
  game::GetOwnedPacksResponse reply =
      co_await send<game::GetOwnedPacksResponse>("GetOwnedPacks"_L1, request, std::move(stop));
  co_return listOf(reply.mutable_packs());
}

QCoro::Task<game::PurchasePackResponse> GRPCLoginService::purchasePack(QString packId,
                                                                       qint64 quantity,
                                                                       bool saveForLater) {
  const SignInBinding sentUnder = currentSignIn();
  const QString token = co_await ensureSession(true);
  game::PurchasePackRequest request;
  setSession(request, token);
  request.set_pack_id(utf8(packId));
  // The lower bound is applied first, then the 32-bit range: 0 and -4 are sent as 1, and
  // 5,000,000,000 is sent as 2,147,483,647.
  request.set_quantity(clampedToInt32(std::max<qint64>(quantity, 1)));
  request.set_save_for_later(saveForLater);
  game::PurchasePackResponse reply =
      co_await send<game::PurchasePackResponse>("PurchasePack"_L1, request);
  postLevelRewards(reply.level_rewards(), sentUnder);
  co_return reply;
}

QCoro::Task<game::OpenOwnedPackResponse> GRPCLoginService::openOwnedPack(QString ownedPackId) {
  const SignInBinding sentUnder = currentSignIn();
  const QString token = co_await ensureSession(true);
  game::OpenOwnedPackRequest request;
  setSession(request, token);
  request.set_owned_pack_id(utf8(ownedPackId));
  game::OpenOwnedPackResponse reply =
      co_await send<game::OpenOwnedPackResponse>("OpenOwnedPack"_L1, request);
  postLevelRewards(reply.level_rewards(), sentUnder);
  co_return reply;
}

// Posts no level grants and so takes no binding. They come with the confirmation, in
// confirmPlayerPick.
QCoro::Task<game::RequestPlayerPickResponse> GRPCLoginService::requestPlayerPick(QString packId) {
  const QString token = co_await ensureSession(true);
  game::RequestPlayerPickRequest request;
  setSession(request, token);
  request.set_pack_id(utf8(packId));
  co_return co_await send<game::RequestPlayerPickResponse>("RequestPlayerPick"_L1, request);
}

QCoro::Task<game::ConfirmPlayerPickResponse> GRPCLoginService::confirmPlayerPick(
    QString pickSessionId, QString chosenCardId) {
  // Belongs to the account that confirms the pick: if it leaves before the reply comes, the reply
  // is still returned but its grants are not posted.
  const SignInBinding sentUnder = currentSignIn();
  const QString token = co_await ensureSession(true);
  game::ConfirmPlayerPickRequest request;
  setSession(request, token);
  request.set_pick_session_id(utf8(pickSessionId));
  request.set_chosen_card_id(utf8(chosenCardId));
  game::ConfirmPlayerPickResponse reply =
      co_await send<game::ConfirmPlayerPickResponse>("ConfirmPlayerPick"_L1, request);
  postLevelRewards(reply.level_rewards(), sentUnder);
  co_return reply;
}

// The caller cannot cancel this call: it passes an empty stop token, so only the client's release
// or the deadline, which is set apart from the default for this large document, cuts it short.
QCoro::Task<QByteArray> GRPCLoginService::getPlayersFull() {
  const QString token = co_await ensureSession(true);
  game::GetPlayersFullRequest request;
  setSession(request, token);
  // The larger message limit of this method comes with the channel's per-method configuration.
  const game::GetPlayersFullResponse reply = co_await send<game::GetPlayersFullResponse>(
      kPlayersFullMethod, request, {}, kLargeDocumentCallDeadline);
  co_return bytesOf(reply.payload());
}

QCoro::Task<QByteArray> GRPCLoginService::getPacks(std::stop_token stop) {
  game::GetPacksRequest request;
  // Sends the token as it is held, without the check of ensureSession, so the list can be asked
  // for before anyone has signed in. An expiry failure still ends the session held, through send.
  setSessionIfHeld(request, sessionToken_);
  const game::GetPacksResponse reply =
      co_await send<game::GetPacksResponse>("GetPacks"_L1, request, std::move(stop));
  co_return bytesOf(reply.payload());
}

QCoro::Task<QByteArray> GRPCLoginService::getAppConfig() {
  game::GetAppConfigRequest request;
  // As in getPacks, the session is optional and is not checked first, so the configuration can be
  // fetched while signed out.
  setSessionIfHeld(request, sessionToken_);
  const game::GetAppConfigResponse reply =
      co_await send<game::GetAppConfigResponse>("GetAppConfig"_L1, request);
  co_return bytesOf(reply.payload());
}

// Sends no token even when one is held, so the request does not say who is asking.
QCoro::Task<QByteArray> GRPCLoginService::getPreloadedPacks(QString packId) {
  game::GetPreloadedPacksRequest request;
  request.set_pack_id(utf8(packId));
  const game::GetPreloadedPacksResponse reply =
      co_await send<game::GetPreloadedPacksResponse>("GetPreloadedPacks"_L1, request);
  co_return bytesOf(reply.payload());
}

QCoro::Task<PackImage> GRPCLoginService::getPackImage(QString path) {
  game::GetPackImageRequest request;
  setSessionIfHeld(request, sessionToken_);
  request.set_path(utf8(path));
  const game::GetPackImageResponse reply =
      co_await send<game::GetPackImageResponse>("GetPackImage"_L1, request);
  // Both parts are copied out of the reply, which is destroyed when this coroutine ends.
  PackImage image;
  image.image = bytesOf(reply.image());
  image.mimeType = text(reply.mime_type());
  co_return image;
}

QCoro::Task<CollectionProgress> GRPCLoginService::getCollectionProgress() {
  const QString token = co_await ensureSession(true);
  game::GetCollectionProgressRequest request;
  setSession(request, token);
  const game::GetCollectionProgressResponse reply =
      co_await send<game::GetCollectionProgressResponse>("GetCollectionProgress"_L1, request);
  // The two counts are taken over as the server gives them. A total of zero is passed on too, so a
  // caller that works out a share must allow for it.
  CollectionProgress progress;
  progress.ownedCount = reply.owned_count();
  progress.totalCount = reply.total_count();
  co_return progress;
}

QCoro::Task<std::vector<CardCount>> GRPCLoginService::getCollectionCards(QString color) {
  const QString token = co_await ensureSession(true);
  game::GetCollectionCardsRequest request;
  setSession(request, token);
  request.set_color(utf8(color));
  const game::GetCollectionCardsResponse reply =
      co_await send<game::GetCollectionCardsResponse>("GetCollectionCards"_L1, request);
  co_return cardCountsOf(reply);
}

QCoro::Task<std::vector<CardCount>> GRPCLoginService::getOwnedCards(std::stop_token stop) {
  // The same stop covers the session check and the call after it, hence the copy here and the move
  // below.
  const QString token = co_await ensureSession(true, stop);
  game::GetOwnedCardsRequest request;
  setSession(request, token);
  const game::GetOwnedCardsResponse reply =
      co_await send<game::GetOwnedCardsResponse>("GetOwnedCards"_L1, request, std::move(stop));
  co_return cardCountsOf(reply);
}

QCoro::Task<std::vector<game::SwapDefinition>> GRPCLoginService::getSwaps() {
  const QString token = co_await ensureSession(true);
  game::GetSwapsRequest request;
  setSession(request, token);
  game::GetSwapsResponse reply = co_await send<game::GetSwapsResponse>("GetSwaps"_L1, request);
  // Moves the definitions out of the reply, which is why the reply is not const here.
  co_return listOf(reply.mutable_swaps());
}

QCoro::Task<game::ApplySwapResponse> GRPCLoginService::applySwap(QString swapId) {
  const SignInBinding sentUnder = currentSignIn();
  const QString token = co_await ensureSession(true);
  game::ApplySwapRequest request;
  setSession(request, token);
  request.set_swap_id(utf8(swapId));
  game::ApplySwapResponse reply = co_await send<game::ApplySwapResponse>("ApplySwap"_L1, request);
  // Reached only after a successful call. A failure has already left through send, so no grants
  // are posted for it.
  postLevelRewards(reply.level_rewards(), sentUnder);
  co_return reply;
}

// --- SBCs, user stats, e-mail verification, account deletion, daily login, lightning round and
// ad rewards

QCoro::Task<SbcSetsCache::Sets> GRPCLoginService::getSbcSets(bool forceRefresh) {
  // Tries up to three sources: a fresh cached list unless a refresh is forced, then the server,
  // then a cached list of any age. The release token is taken before the first wait because the
  // cache's waits, unlike call, do not test it themselves.
  const std::stop_token released = release_.token();
  const SignInBinding sentUnder = currentSignIn();
  // Needed even when the cache could answer: without a session, or when a check that is due fails,
  // this throws and no cached list is tried.
  const QString token = co_await ensureSession(true);
  if (!forceRefresh) {
    std::optional<SbcSetsCache::Sets> fresh = co_await sbcSetsCache_.freshSets();
    if (fresh) co_return std::move(*fresh);
    // Only the path that goes on needs the test. Returning the cached list above touches nothing
    // of the client.
    throwIfReleased(released);
  }
  game::GetSbcSetsRequest request;
  setSession(request, token);
  game::GetSbcSetsResponse reply;
  // The failure is kept in a local because C++ allows no co_await inside a catch handler, and the
  // cache has to be asked before anything is thrown.
  std::optional<GrpcCallFailure> failure;
  std::optional<AppError> unavailable;
  try {
    // Uses call and not send, because send would map the failure at once, and an expiry would end
    // the session although a cached list could still have served.
    reply = co_await call<game::GetSbcSetsResponse>("GetSbcSets"_L1, request);
  } catch (const GrpcCallFailure& error) {
    failure = error;
  } catch (const AppError& error) {
    // An AppError from call means a client that is released or has no transport. The first is
    // thrown on, while the second is remembered so that a cached list can still answer.
    throwIfReleased(released);
    unavailable = error;
  }
  if (failure || unavailable) {
    // A list of any age serves instead, and then the failure has no effect at all.
    std::optional<SbcSetsCache::Sets> cached = co_await sbcSetsCache_.cachedSetsIgnoringAge();
    if (cached) co_return std::move(*cached);
    throwIfReleased(released);
    // Only now, with no list of any age, does the failure take effect. The binding is the one from
    // the start of the method, so an expiry does not end a session that began since.
    if (failure) throw mapFailure(*failure, sentUnder);
    throw *unavailable;
  }
  SbcSetsCache::Sets sets = listOf(reply.mutable_sets());
  // The cache is the device's: a list of an account that has left must not serve the next one.
  if (!sentUnder.isCurrent()) co_return sets;
  co_return co_await sbcSetsCache_.store(std::move(sets));
}

QCoro::Task<game::ApplySbcSquadResponse> GRPCLoginService::applySbcSquad(QString setId,
                                                                         QString squadId,
                                                                         QStringList cardIds,
                                                                         std::stop_token stop) {
  const SignInBinding sentUnder = currentSignIn();
  const QString token = co_await ensureSession(true, stop);
  game::ApplySbcSquadRequest request;
  setSession(request, token);
  request.set_set_id(utf8(setId));
  request.set_squad_id(utf8(squadId));
  for (const QString& cardId : cardIds) request.add_card_ids(utf8(cardId));
  game::ApplySbcSquadResponse reply =
      co_await send<game::ApplySbcSquadResponse>("ApplySbcSquad"_L1, request, std::move(stop));
  // Taken while the client is known to live, since send has just tested that. The wait for the
  // cache below is one that call does not guard.
  const std::stop_token released = release_.token();
  // The cached sets may no longer match once a squad was handed in, so they are cleared after each
  // successful call, whatever the reply says. A failed call throws before this and leaves them.
  co_await sbcSetsCache_.clear();
  throwIfReleased(released);
  postLevelRewards(reply.level_rewards(), sentUnder);
  co_return reply;
}

QCoro::Task<UserProgressStats> GRPCLoginService::getUserStats(std::stop_token stop) {
  const QString token = co_await ensureSession(true, stop);
  game::GetUserStatsRequest request;
  setSession(request, token);
  const game::GetUserStatsResponse reply =
      co_await send<game::GetUserStatsResponse>("GetUserStats"_L1, request, std::move(stop));
  // Converts the reply while it is still alive, so the caller gets the app's own type and not the
  // message.
  co_return UserProgressStats::fromUserStats(reply);
}

QCoro::Task<game::GetEmailVerificationStatusResponse> GRPCLoginService::getEmailVerificationStatus(
    std::stop_token stop) {
  // Checking the session first means that a missing or expired one is reported as such before the
  // status is asked for.
  const QString token = co_await ensureSession(true, stop);
  game::GetEmailVerificationStatusRequest request;
  setSession(request, token);
  co_return co_await send<game::GetEmailVerificationStatusResponse>("GetEmailVerificationStatus"_L1,
                                                                    request, std::move(stop));
}

QCoro::Task<game::StartEmailVerificationResponse> GRPCLoginService::startEmailVerification(
    QString email) {
  const QString token = co_await ensureSession(true);
  game::StartEmailVerificationRequest request;
  setSession(request, token);
  request.set_email(utf8(email));
  co_return co_await send<game::StartEmailVerificationResponse>("StartEmailVerification"_L1,
                                                                request);
}

QCoro::Task<game::ResendEmailVerificationCodeResponse>
GRPCLoginService::resendEmailVerificationCode() {
  // The request holds nothing but the session, so the address is not passed again: the server has
  // to know it from the account.
  const QString token = co_await ensureSession(true);
  game::ResendEmailVerificationCodeRequest request;
  setSession(request, token);
  co_return co_await send<game::ResendEmailVerificationCodeResponse>(
      "ResendEmailVerificationCode"_L1, request);
}

QCoro::Task<game::VerifyEmailCodeResponse> GRPCLoginService::verifyEmailCode(QString code) {
  const QString token = co_await ensureSession(true);
  game::VerifyEmailCodeRequest request;
  setSession(request, token);
  // The code goes out as the caller gives it, with no trimming or check of its form in this
  // method.
  request.set_code(utf8(code));
  co_return co_await send<game::VerifyEmailCodeResponse>("VerifyEmailCode"_L1, request);
}

// Clears nothing on the device: the token, the account's name and the cached sets stay until
// signOut is called or the session is dropped.
QCoro::Task<DeletedAccount> GRPCLoginService::deleteAccount() {
  const QString token = co_await ensureSession(true);
  game::DeleteAccountRequest request;
  setSession(request, token);
  const game::DeleteAccountResponse reply =
      co_await send<game::DeleteAccountResponse>("DeleteAccount"_L1, request);
  // The call can succeed and still report a refusal. That becomes an error with the server's text,
  // or with a standard text when the server gives none, so that the user does not see an empty
  // message.
  if (!reply.ok()) {
    const QString error = text(reply.error());
    throw AppError(QString(GameErrorDomain::deleteAccount), 1,
                   error.isEmpty() ? QString(GameText::deleteAccountFailed) : error);
  }
  DeletedAccount deleted;
  deleted.deletedAtMs = reply.deleted_at_ms();
  for (const std::string& email : reply.blocked_emails()) deleted.blockedEmails.append(text(email));
  co_return deleted;
}

QCoro::Task<game::GetDailyLoginStatusResponse> GRPCLoginService::getDailyLoginStatus(
    std::stop_token stop) {
  // A stop during this check means that the status request is not sent at all.
  const QString token = co_await ensureSession(true, stop);
  game::GetDailyLoginStatusRequest request;
  setSession(request, token);
  co_return co_await send<game::GetDailyLoginStatusResponse>("GetDailyLoginStatus"_L1, request,
                                                             std::move(stop));
}

QCoro::Task<game::ClaimDailyLoginRewardResponse> GRPCLoginService::claimDailyLoginReward(
    bool tripleWithAd, QString placement, std::stop_token stop) {
  const SignInBinding sentUnder = currentSignIn();
  const QString token = co_await ensureSession(true, stop);
  game::ClaimDailyLoginRewardRequest request;
  setSession(request, token);
  request.set_triple_with_ad(tripleWithAd);
  request.set_placement(utf8(placement));
  // A stop or a time-out here does not tell whether the server has already granted the reward, as
  // it may have acted before the call ended. The grants of a lost reply are not posted.
  game::ClaimDailyLoginRewardResponse reply = co_await send<game::ClaimDailyLoginRewardResponse>(
      "ClaimDailyLoginReward"_L1, request, std::move(stop));
  postLevelRewards(reply.level_rewards(), sentUnder);
  co_return reply;
}

QCoro::Task<game::GetLightningRoundStatusResponse> GRPCLoginService::getLightningRoundStatus() {
  const QString token = co_await ensureSession(true);
  game::GetLightningRoundStatusRequest request;
  setSession(request, token);
  co_return co_await send<game::GetLightningRoundStatusResponse>("GetLightningRoundStatus"_L1,
                                                                 request);
}

QCoro::Task<game::OpenLightningPackResponse> GRPCLoginService::openLightningPack(
    qint64 roundId, QString packId, bool saveForLater) {
  // Covers both waits below, so the grants of a pack opened by an account that has left are not
  // posted for the next one.
  const SignInBinding sentUnder = currentSignIn();
  const QString token = co_await ensureSession(true);
  game::OpenLightningPackRequest request;
  setSession(request, token);
  request.set_round_id(roundId);
  request.set_pack_id(utf8(packId));
  request.set_save_for_later(saveForLater);
  game::OpenLightningPackResponse reply =
      co_await send<game::OpenLightningPackResponse>("OpenLightningPack"_L1, request);
  postLevelRewards(reply.level_rewards(), sentUnder);
  co_return reply;
}

QCoro::Task<qint64> GRPCLoginService::grantAdReward(qint64 coins, QString placement) {
  const QString token = co_await ensureSession(true);
  game::GrantAdRewardRequest request;
  setSession(request, token);
  // Only the range is fitted. Unlike the quantity in purchasePack, zero and negative amounts are
  // passed on for the server to judge.
  request.set_coins(clampedToInt32(coins));
  request.set_placement(utf8(placement));
  const game::GrantAdRewardResponse reply =
      co_await send<game::GrantAdRewardResponse>("GrantAdReward"_L1, request);
  // A refusal inside a successful reply is thrown with the server's text alone, which may be
  // empty, since there is no standard text as in deleteAccount.
  if (!reply.ok()) throw AppError(QString(GameErrorDomain::reward), 1, text(reply.error()));
  // Returns the server's number and not the amount asked for, which may have been clamped on the
  // way.
  co_return reply.coins();
}

}  // namespace ostrel
