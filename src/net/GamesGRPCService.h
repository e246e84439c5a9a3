#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "messages/GamesRecords.h"
#include "net/ClientRelease.h"
#include "net/ConnectionSetup.h"
#include "net/GamesServiceClient.h"
#include "net/SignInBinding.h"
#include "platform/AppError.h"

namespace ostrel {

class AppConfiguration;
class GRPCLoginService;
class GrpcCallFailure;
class NotificationCenter;

// The app's client of the games server (games.GamesService): game events, the overall collection
// percentage, four leaderboards and the head-to-head calls. It borrows the game session of
// GRPCLoginService, reading its token at the start of each call, and never signs in, revalidates,
// stores or clears it.
//
// Use it on the main thread. Calls throw AppError: "Games" 1 "Missing game session" before
// anything is sent when an H2H call finds no game session; the unavailable error
// ("GamesGRPCService", -1) for every call of a client whose transport could not be built; and the
// mapped call failures ("Games", code = status code, "FAILURE <status name>: <message>"). A mapped
// failure that means an expired session posts "AuthSessionDidInvalidate"; the game session itself
// is left to whoever observes it. The four leaderboard reads map nothing: their call failures
// reach the caller as the GrpcCallFailure itself.
class GamesGRPCService {
public:
  // What the client is built from; the shared instance uses the app's own.
  struct Environment {
    ConnectionSpec connection;
    TransportBuilder transportBuilder;       // empty: the TLS transport
    GRPCLoginService* gameClient = nullptr;  // the holder of the game session
    NotificationCenter* notifications = nullptr;
  };

  // The configured games server, trusted through the platform's roots.
  static ConnectionSpec connectionSpec(const AppConfiguration& configuration);

  // Made on first use from the app configuration; lives until the process ends.
  static GamesGRPCService& shared();
  // The app's exit: cancels every call the client runs (its streams too), and fails each one it
  // is asked for afterwards with the unavailable error.
  void release() { release_.release(); }

  explicit GamesGRPCService(Environment environment);
  GamesGRPCService(const GamesGRPCService&) = delete;
  GamesGRPCService& operator=(const GamesGRPCService&) = delete;

  const std::optional<AppError>& startupError() const { return startupError_; }

  // The submissions take the game session token as an argument.
  QCoro::Task<void> submitEvent(QString sessionToken, QString username, QString displayName,
                                std::optional<QString> type, qint32 amount);
  QCoro::Task<games::SubmitOverallCollectionPercentResponse> submitOverallCollectionPercent(
      QString sessionToken, QString username, QString displayName);

  // The leaderboards need no session; their limits are sent unchanged.
  QCoro::Task<games::GetLeaderboardResponse> getLeaderboard(std::optional<QString> day,
                                                            qint32 limit);
  QCoro::Task<games::GetKeepyUppyLeaderboardResponse> getKeepyUppyLeaderboard(
      std::optional<QString> day, qint32 limit);
  QCoro::Task<games::GetLeaderboardResponse> getOverallPercentageLeaderboard(qint32 limit);
  QCoro::Task<games::GetLeaderboardResponse> getTradingProfitLeaderboard(qint32 limit);

  // Head-to-head, with the game session. A missing part of a reply comes back empty. A stop
  // request on `stop` ends a call in flight with its cancellation failure.
  QCoro::Task<games::H2HInvite> sendH2HInvite(QString toUserID, games::H2HTeam team);
  QCoro::Task<games::ListH2HInvitesResponse> listH2HInvites(std::stop_token stop = {});
  QCoro::Task<games::RespondH2HInviteResponse> respondH2HInvite(QString inviteID, bool accept,
                                                                std::optional<games::H2HTeam> team);
  QCoro::Task<games::H2HMatchResult> getH2HMatch(QString matchID);
  // At least 1 and at most 50 are asked for.
  QCoro::Task<std::vector<games::H2HMatchResult>> listH2HMatches(qint32 limit);
  QCoro::Task<games::QuickH2HResponse> quickH2H(games::H2HTeam team, std::stop_token stop = {});
  QCoro::Task<bool> cancelQuickH2H();
  // An absent or empty user id asks for the player's own statistics.
  QCoro::Task<games::H2HUserStats> getH2HStats(std::optional<QString> userID);
  // At least 1 and at most 100 are asked for.
  QCoro::Task<games::ListH2HLeaderboardResponse> listH2HLeaderboard(qint32 limit);

  // An error that is no call's failure comes back unchanged; one whose message means an expired
  // session, while a game session is held, also posts "AuthSessionDidInvalidate".
  AppError mapError(const AppError& error);
  static AppError makeUnavailableError(std::optional<QString> cause = std::nullopt);

private:
  template <class Reply, class Request>
  using Operation = QCoro::Task<Reply> (GamesServiceClient::*)(const Request&,
                                                               std::stop_token) const;

  // One call through the typed client: failures mapped, or passed on unchanged.
  template <class Reply, class Request>
  QCoro::Task<Reply> send(Operation<Reply, Request> operation, Request request,
                          std::stop_token stop = {});
  template <class Reply, class Request>
  QCoro::Task<Reply> sendUnmapped(Operation<Reply, Request> operation, Request request,
                                  std::stop_token stop = {});

  // The failure of a call sent under `sentUnder` as an error value; one that means an expired
  // session, while that sign-in is current, also posts "AuthSessionDidInvalidate".
  AppError mapFailure(const GrpcCallFailure& failure, const SignInBinding& sentUnder);
  // The game session token; "Missing game session" when none is held.
  QString requireGameSession() const;
  void postSessionExpired();

  std::shared_ptr<grpc::Channel> channel_;
  std::optional<GamesServiceClient> client_;
  std::optional<AppError> startupError_;
  GRPCLoginService& gameClient_;
  NotificationCenter& notifications_;
  // Last: released first, which cancels the running calls.
  ClientRelease release_;
};

}  // namespace ostrel
