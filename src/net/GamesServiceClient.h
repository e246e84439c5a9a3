/*
 * Maps each method of the games service to a member function that pairs a request type with its
 * reply type and forwards to unaryCall over one shared channel. A macro generates the functions,
 * so they all have the same shape, and GamesGRPCService can take any of them as a member pointer
 * and run it through its common sending code.
 */
#pragma once

#include <memory>
#include <stop_token>
#include <utility>

#include <qcoro/qcorotask.h>

#include "messages/GamesRecords.h"
#include "net/GrpcCall.h"

namespace grpc {
// A forward declaration is enough here, since the channel is only held and passed on through a
// shared_ptr; users of this header are spared the gRPC headers.
class Channel;
}

namespace ostrel {

// The typed client of games.GamesService: one awaitable operation per method, in the service's
// order, each sending its request and decoding its reply. It adds no state, metadata, retries or
// error mapping of its own: a failed call throws its GrpcCallFailure unchanged, and the games
// client maps it. The request is encoded before the call suspends.
class GamesServiceClient {
public:
  explicit GamesServiceClient(std::shared_ptr<grpc::Channel> channel)
      : channel_(std::move(channel)) {}

// The second argument is turned into text and joined to the service path: QuickH2H gives
// "/games.GamesService/QuickH2H", so it must match the service's spelling exactly, while the first
// is only the C++ name. The reply type is spelled out because it cannot be deduced from the
// request. Constness and parameters must stay in step with the Operation alias in
// GamesGRPCService, or its member pointers no longer convert.
#define OSTREL_GAMES_OPERATION(operation, Method, Request, Reply)                               \
  QCoro::Task<games::Reply> operation(const games::Request& request, std::stop_token stop = {}) \
      const {                                                                                   \
    return unaryCall<games::Reply>(channel_, "/games.GamesService/" #Method, request,           \
                                   std::move(stop));                                            \
  }

  // Several entries share their types: three leaderboards take GetLeaderboardRequest and return
  // GetLeaderboardResponse. For those only the method name tells the calls apart, and a mix-up
  // would compile and fetch another board.
  OSTREL_GAMES_OPERATION(submitEvent, SubmitEvent, SubmitEventRequest, SubmitEventResponse)
  OSTREL_GAMES_OPERATION(getLeaderboard, GetLeaderboard, GetLeaderboardRequest,
                         GetLeaderboardResponse)
  OSTREL_GAMES_OPERATION(getMyRank, GetMyRank, GetMyRankRequest, GetMyRankResponse)
  OSTREL_GAMES_OPERATION(submitOverallCollectionPercent, SubmitOverallCollectionPercent,
                         SubmitOverallCollectionPercentRequest,
                         SubmitOverallCollectionPercentResponse)
  OSTREL_GAMES_OPERATION(getOverallPercentageLeaderboard, GetOverallPercentageLeaderboard,
                         GetLeaderboardRequest, GetLeaderboardResponse)
  OSTREL_GAMES_OPERATION(getMyOverallPercentageRank, GetMyOverallPercentageRank, GetMyRankRequest,
                         GetMyRankResponse)
  OSTREL_GAMES_OPERATION(getTradingProfitLeaderboard, GetTradingProfitLeaderboard,
                         GetLeaderboardRequest, GetLeaderboardResponse)
  OSTREL_GAMES_OPERATION(getMyTradingProfitRank, GetMyTradingProfitRank, GetMyRankRequest,
                         GetMyRankResponse)
  OSTREL_GAMES_OPERATION(getKeepyUppyLeaderboard, GetKeepyUppyLeaderboard,
                         GetKeepyUppyLeaderboardRequest, GetKeepyUppyLeaderboardResponse)
  OSTREL_GAMES_OPERATION(getMyKeepyUppyRank, GetMyKeepyUppyRank, GetMyKeepyUppyRankRequest,
                         GetMyKeepyUppyRankResponse)
  OSTREL_GAMES_OPERATION(createDuel, CreateDuel, CreateDuelRequest, CreateDuelResponse)
  OSTREL_GAMES_OPERATION(acceptDuel, AcceptDuel, AcceptDuelRequest, AcceptDuelResponse)
  OSTREL_GAMES_OPERATION(startDuelRound, StartDuelRound, StartDuelRoundRequest,
                         StartDuelRoundResponse)
  OSTREL_GAMES_OPERATION(reportDuelRound, ReportDuelRound, ReportDuelRoundRequest,
                         ReportDuelRoundResponse)
  OSTREL_GAMES_OPERATION(listDuels, ListDuels, ListDuelsRequest, ListDuelsResponse)
  OSTREL_GAMES_OPERATION(sendH2HInvite, SendH2HInvite, SendH2HInviteRequest, SendH2HInviteResponse)
  OSTREL_GAMES_OPERATION(listH2HInvites, ListH2HInvites, ListH2HInvitesRequest,
                         ListH2HInvitesResponse)
  OSTREL_GAMES_OPERATION(respondH2HInvite, RespondH2HInvite, RespondH2HInviteRequest,
                         RespondH2HInviteResponse)
  OSTREL_GAMES_OPERATION(getH2HMatch, GetH2HMatch, GetH2HMatchRequest, GetH2HMatchResponse)
  OSTREL_GAMES_OPERATION(listH2HMatches, ListH2HMatches, ListH2HMatchesRequest,
                         ListH2HMatchesResponse)
  OSTREL_GAMES_OPERATION(quickH2H, QuickH2H, QuickH2HRequest, QuickH2HResponse)
  OSTREL_GAMES_OPERATION(cancelQuickH2H, CancelQuickH2H, CancelQuickH2HRequest,
                         CancelQuickH2HResponse)
  OSTREL_GAMES_OPERATION(getH2HStats, GetH2HStats, GetH2HStatsRequest, GetH2HStatsResponse)
  OSTREL_GAMES_OPERATION(listH2HLeaderboard, ListH2HLeaderboard, ListH2HLeaderboardRequest,
                         ListH2HLeaderboardResponse)

#undef OSTREL_GAMES_OPERATION

private:
  // GamesGRPCService keeps a pointer to the same channel. It is set once, and the const operations
  // only read it.
  std::shared_ptr<grpc::Channel> channel_;
};

}  // namespace ostrel
