/*
 * Turns each games operation into one request record, sends it over a single gRPC channel, and
 * hands back the decoded reply or an error. The submissions and head-to-head calls go through
 * send, which notes the sign-in in force, runs sendUnmapped and maps a call failure; the four
 * reads that need no session call sendUnmapped directly. The constructor settles whether there is
 * a working client, and later calls only read that outcome. All calls also share release_, whose
 * stop request ends those in flight and turns their results into the unavailable error.
 */
#include "net/GamesGRPCService.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "net/AppNotifications.h"
#include "net/CallFailureText.h"
#include "net/EventLoopGroupManager.h"
#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/GamesClientKeys.h"
#include "net/GrpcCall.h"
#include "net/KeepFirstEntries.h"
#include "net/SessionExpiry.h"
#include "net/WireText.h"
#include "platform/AppConfiguration.h"
#include "platform/NotificationCenter.h"

namespace ostrel {

namespace {

using wire::setSession;
using wire::utf8;

}  // namespace

// The four console texts are matched by position: start and end of the primary failure line, then
// start and end of the fallback one. All are plain strings, so a swapped pair would still compile.
ConnectionSpec GamesGRPCService::connectionSpec(const AppConfiguration& configuration) {
  return configuredConnectionSpec(configuration, configuration.gamesServer(),
                                  QString(GamesConsole::typeName),
                                  {QString(GamesConsole::primaryTransportFailed),
                                   QString(GamesConsole::primaryTransportFailedEnd),
                                   QString(GamesConsole::fallbackTransportFailed),
                                   QString(GamesConsole::fallbackTransportFailedEnd)});
}

GamesGRPCService& GamesGRPCService::shared() {
  // The lambda runs once, under the static's thread-safe initialization. It must fill both
  // pointers before returning, and it leaves transportBuilder empty, which selects the TLS
  // transport.
  static GamesGRPCService instance([] {
    Environment environment;
    environment.connection = connectionSpec(AppConfiguration::shared());
    environment.gameClient = &GRPCLoginService::shared();
    environment.notifications = &NotificationCenter::defaultCenter();
    return environment;
  }());
  return instance;
}

// Both pointers are dereferenced in the initializer list, so neither may be null, and the objects
// behind them are borrowed and must outlive this client.
GamesGRPCService::GamesGRPCService(Environment environment)
    : gameClient_(*environment.gameClient), notifications_(*environment.notifications) {
  // The network thread is made first, so that it outlives the client at the process's end.
  EventLoopGroupManager::shared();
  const ClientConnection connection =
      makeClientConnection(environment.connection, environment.transportBuilder);
  channel_ = connection.channel;
  // Either client_ or startupError_ is filled here and neither is assigned again, so an empty
  // client_ is all that later calls need to test for a failed start.
  if (connection.isWorking()) {
    client_.emplace(channel_);
  } else {
    startupError_ = makeUnavailableError(connection.startupFailure);
  }
}

// --- Calls and errors

template <class Reply, class Request>
QCoro::Task<Reply> GamesGRPCService::sendUnmapped(Operation<Reply, Request> operation,
                                                  Request request, std::stop_token stop) {
  if (!client_) throw startupError_.value_or(makeUnavailableError());
  // A local copy of the token shares ownership of the stop state, so the checks after the await
  // need no member of this object.
  const std::stop_token released = release_.token();
  // Joins the caller's stop and the client's release into the one token an operation accepts. It
  // stays in this coroutine's frame until the call is over.
  const CallStop cancel(std::move(stop), released);
  QCoro::Task<Reply> call = ((*client_).*operation)(request, cancel.token());
  Reply reply;
  try {
    reply = co_await std::move(call);
  } catch (const GrpcCallFailure&) {
    // A release reaches the call as a cancellation, which would look like the caller's own stop.
    // The release is therefore tested first, and any call failure seen after it becomes the
    // unavailable error; otherwise the failure goes on untouched.
    if (released.stop_requested()) throw makeUnavailableError(ClientRelease::releasedCause());
    throw;
  }
  // A reply can arrive just before the release and be resumed just after it. It is dropped, so
  // that a released client hands out no results.
  if (released.stop_requested()) throw makeUnavailableError(ClientRelease::releasedCause());
  co_return reply;
}

// Only GrpcCallFailure is caught here, so the unavailable error that sendUnmapped throws after a
// release passes through without being tested for an expired session.
template <class Reply, class Request>
QCoro::Task<Reply> GamesGRPCService::send(Operation<Reply, Request> operation, Request request,
                                          std::stop_token stop) {
  if (!client_) throw mapError(startupError_.value_or(makeUnavailableError()));
  // Taken before the request leaves, because the account may change while the call is suspended
  // and mapFailure needs to know whom the call was sent for.
  const SignInBinding sentUnder = gameClient_.currentSignIn();
  // Through sendUnmapped: a released client's calls end with the unavailable error.
  try {
    QCoro::Task<Reply> call = sendUnmapped(operation, std::move(request), std::move(stop));
    co_return co_await std::move(call);
  } catch (const GrpcCallFailure& failure) {
    throw mapFailure(failure, sentUnder);
  }
}

// Returns a copy, so a request under construction does not depend on the login service's own
// token. Only an absent token is refused; one that is present but empty passes. The callers are
// coroutines, so the error reaches whoever awaits them.
QString GamesGRPCService::requireGameSession() const {
  const std::optional<QString>& token = gameClient_.sessionToken();
  if (!token) {
    throw AppError(QString(GamesErrorDomain::games), 1, QString(GamesText::missingGameSession));
  }
  return *token;
}

void GamesGRPCService::postSessionExpired() {
  postAuthSessionDidInvalidate(QString(GameText::sessionExpired), notifications_);
}

AppError GamesGRPCService::mapFailure(const GrpcCallFailure& failure,
                                      const SignInBinding& sentUnder) {
  // Example: a call goes out under one account, another signs in, then the first call fails as
  // expired. isCurrent() is false, so nothing is posted, yet the caller still receives the mapped
  // error.
  const int code = failure.statusCode();
  // A failure of a call sent for an account that has left cannot end the next one's session.
  if (sentUnder.isCurrent() && isSessionExpiredError(code, failure.statusMessage())) {
    postSessionExpired();
  }
  return callFailureError(GamesErrorDomain::games, failure, FailureCause::leftOut,
                          GamesText::unavailable);
}

AppError GamesGRPCService::mapError(const AppError& error) {
  // No binding from the time of sending exists here, so the sign-in is read at the moment of
  // mapping. There is no status code either, which leaves the message alone to decide.
  if (gameClient_.currentSignIn().isCurrent() &&
      isSessionExpiredError(std::nullopt, error.message())) {
    postSessionExpired();
  }
  return error;
}

// The code -1 lies outside gRPC's status codes, which run from 0 to 16, and the domain differs
// from that of mapped failures, so the two kinds can be told apart.
AppError GamesGRPCService::makeUnavailableError(std::optional<QString> cause) {
  return AppError(QString(GamesErrorDomain::unavailable), -1, QString(GamesText::unavailable),
                  std::move(cause));
}

// --- Game events and the collection percentage

QCoro::Task<void> GamesGRPCService::submitEvent(QString sessionToken, QString username,
                                                QString displayName, std::optional<QString> type,
                                                qint32 amount) {
  games::SubmitEventRequest request;
  // The token comes from the caller and requireGameSession is not consulted, but send still judges
  // an expiry against the sign-in that is current when the call starts.
  setSession(request, sessionToken);
  request.set_username(utf8(username));
  request.set_display_name(utf8(displayName));
  // mutable_event() creates the nested event, so it is present even when the type is absent (sent
  // as empty text) and the amount is 0.
  games::Event* event = request.mutable_event();
  event->set_type(utf8(type.value_or(QString())));
  event->set_amount(amount);
  // The reply carries nothing for the caller and is dropped; the await is still needed, since it
  // is what delivers a failure.
  co_await send(&GamesServiceClient::submitEvent, std::move(request));
}

QCoro::Task<games::SubmitOverallCollectionPercentResponse>
GamesGRPCService::submitOverallCollectionPercent(QString sessionToken, QString username,
                                                 QString displayName) {
  games::SubmitOverallCollectionPercentRequest request;
  setSession(request, sessionToken);
  request.set_username(utf8(username));
  request.set_display_name(utf8(displayName));
  co_return co_await send(&GamesServiceClient::submitOverallCollectionPercent, std::move(request));
}

// --- Leaderboards

QCoro::Task<games::GetLeaderboardResponse> GamesGRPCService::getLeaderboard(
    std::optional<QString> day, qint32 limit) {
  games::GetLeaderboardRequest request;
  request.set_day(utf8(day.value_or(QString())));
  request.set_limit(limit);
  // Not send: this read has no session that could expire, so its failure skips the mapping and the
  // notification.
  games::GetLeaderboardResponse reply =
      co_await sendUnmapped(&GamesServiceClient::getLeaderboard, std::move(request));
  // The trim gets the same number that was sent, so a change to the limit in the request has to be
  // made here too.
  co_return co_await keepFirstEntries(std::move(reply),
                                      &games::GetLeaderboardResponse::mutable_entries, limit);
}

QCoro::Task<games::GetKeepyUppyLeaderboardResponse> GamesGRPCService::getKeepyUppyLeaderboard(
    std::optional<QString> day, qint32 limit) {
  games::GetKeepyUppyLeaderboardRequest request;
  request.set_day(utf8(day.value_or(QString())));
  request.set_limit(limit);
  games::GetKeepyUppyLeaderboardResponse reply =
      co_await sendUnmapped(&GamesServiceClient::getKeepyUppyLeaderboard, std::move(request));
  co_return co_await keepFirstEntries(
      std::move(reply), &games::GetKeepyUppyLeaderboardResponse::mutable_entries, limit);
}

QCoro::Task<games::GetLeaderboardResponse> GamesGRPCService::getOverallPercentageLeaderboard(
    qint32 limit) {
  // Shares its request and reply types with getLeaderboard, but leaves the day unset; the
  // operation passed below is what selects the board.
  games::GetLeaderboardRequest request;
  request.set_limit(limit);
  games::GetLeaderboardResponse reply = co_await sendUnmapped(
      &GamesServiceClient::getOverallPercentageLeaderboard, std::move(request));
  co_return co_await keepFirstEntries(std::move(reply),
                                      &games::GetLeaderboardResponse::mutable_entries, limit);
}

QCoro::Task<games::GetLeaderboardResponse> GamesGRPCService::getTradingProfitLeaderboard(
    qint32 limit) {
  games::GetLeaderboardRequest request;
  request.set_limit(limit);
  games::GetLeaderboardResponse reply =
      co_await sendUnmapped(&GamesServiceClient::getTradingProfitLeaderboard, std::move(request));
  co_return co_await keepFirstEntries(std::move(reply),
                                      &games::GetLeaderboardResponse::mutable_entries, limit);
}

// --- Head-to-head

QCoro::Task<games::H2HInvite> GamesGRPCService::sendH2HInvite(QString toUserID,
                                                              games::H2HTeam team) {
  // Comes before the request is built, so without a game session nothing is sent. The other
  // head-to-head calls start the same way.
  const QString token = requireGameSession();
  games::SendH2HInviteRequest request;
  setSession(request, token);
  request.set_to_user_id(utf8(toUserID));
  *request.mutable_team() = std::move(team);
  const games::SendH2HInviteResponse reply =
      co_await send(&GamesServiceClient::sendH2HInvite, std::move(request));
  // invite() refers into the reply, which dies with this frame, so the value is copied out. For an
  // unset field protobuf yields the default record, not a null.
  const games::H2HInvite invite = reply.invite();
  co_return invite;
}

QCoro::Task<games::ListH2HInvitesResponse> GamesGRPCService::listH2HInvites(std::stop_token stop) {
  const QString token = requireGameSession();
  games::ListH2HInvitesRequest request;
  setSession(request, token);
  co_return co_await send(&GamesServiceClient::listH2HInvites, std::move(request), std::move(stop));
}

QCoro::Task<games::RespondH2HInviteResponse> GamesGRPCService::respondH2HInvite(
    QString inviteID, bool accept, std::optional<games::H2HTeam> team) {
  const QString token = requireGameSession();
  games::RespondH2HInviteRequest request;
  setSession(request, token);
  request.set_invite_id(utf8(inviteID));
  request.set_accept(accept);
  // Without a team the field stays unset, which differs from sending an empty team. The accept
  // flag plays no part: a team given with a refusal is sent as well.
  if (team) *request.mutable_team() = std::move(*team);
  co_return co_await send(&GamesServiceClient::respondH2HInvite, std::move(request));
}

QCoro::Task<games::H2HMatchResult> GamesGRPCService::getH2HMatch(QString matchID) {
  const QString token = requireGameSession();
  games::GetH2HMatchRequest request;
  setSession(request, token);
  request.set_match_id(utf8(matchID));
  const games::GetH2HMatchResponse reply =
      co_await send(&GamesServiceClient::getH2HMatch, std::move(request));
  const games::H2HMatchResult match = reply.match();
  co_return match;
}

QCoro::Task<std::vector<games::H2HMatchResult>> GamesGRPCService::listH2HMatches(qint32 limit) {
  const QString token = requireGameSession();
  games::ListH2HMatchesRequest request;
  setSession(request, token);
  // Out-of-range limits are pulled in, not refused: 0 and -5 become 1, and 200 becomes 50.
  request.set_limit(std::clamp<qint32>(limit, 1, 50));
  // Read back before the request is moved away below. The trim needs the clamped number: for a
  // limit of 200 it keeps to 50.
  const qint32 asked = request.limit();
  games::ListH2HMatchesResponse reply =
      co_await send(&GamesServiceClient::listH2HMatches, std::move(request));
  // Matches carry their events: they are moved out, not copied.
  games::ListH2HMatchesResponse kept = co_await keepFirstEntries(
      std::move(reply), &games::ListH2HMatchesResponse::mutable_matches, asked);
  // The list belongs to kept, which must stay alive until the vector has taken the matches over.
  google::protobuf::RepeatedPtrField<games::H2HMatchResult>& list = *kept.mutable_matches();
  const std::vector<games::H2HMatchResult> matches(std::make_move_iterator(list.begin()),
                                                   std::make_move_iterator(list.end()));
  co_return matches;
}

QCoro::Task<games::QuickH2HResponse> GamesGRPCService::quickH2H(games::H2HTeam team,
                                                                std::stop_token stop) {
  const QString token = requireGameSession();
  games::QuickH2HRequest request;
  setSession(request, token);
  *request.mutable_team() = std::move(team);
  co_return co_await send(&GamesServiceClient::quickH2H, std::move(request), std::move(stop));
}

// Sends a request of its own and does not touch a quickH2H call still running here; that one ends
// through its stop token. A false result is the server's answer, whereas a failed call throws.
QCoro::Task<bool> GamesGRPCService::cancelQuickH2H() {
  const QString token = requireGameSession();
  games::CancelQuickH2HRequest request;
  setSession(request, token);
  const games::CancelQuickH2HResponse reply =
      co_await send(&GamesServiceClient::cancelQuickH2H, std::move(request));
  co_return reply.ok();
}

QCoro::Task<games::H2HUserStats> GamesGRPCService::getH2HStats(std::optional<QString> userID) {
  const QString token = requireGameSession();
  games::GetH2HStatsRequest request;
  setSession(request, token);
  if (userID && !userID->isEmpty()) request.set_user_id(utf8(*userID));
  const games::GetH2HStatsResponse reply =
      co_await send(&GamesServiceClient::getH2HStats, std::move(request));
  const games::H2HUserStats stats = reply.stats();
  co_return stats;
}

QCoro::Task<games::ListH2HLeaderboardResponse> GamesGRPCService::listH2HLeaderboard(qint32 limit) {
  const QString token = requireGameSession();
  games::ListH2HLeaderboardRequest request;
  setSession(request, token);
  // Same pattern as listH2HMatches with a higher ceiling: 0 becomes 1 and 250 becomes 100, and the
  // clamped value is read back before the request is moved.
  request.set_limit(std::clamp<qint32>(limit, 1, 100));
  const qint32 asked = request.limit();
  games::ListH2HLeaderboardResponse reply =
      co_await send(&GamesServiceClient::listH2HLeaderboard, std::move(request));
  co_return co_await keepFirstEntries(std::move(reply),
                                      &games::ListH2HLeaderboardResponse::mutable_entries, asked);
}

}  // namespace ostrel
