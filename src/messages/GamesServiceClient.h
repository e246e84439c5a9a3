#pragma once

// The typed client of games.GamesService: one awaitable operation per method of the service, in the
// service's order, each sending its request type and decoding its reply type. It adds no state,
// headers, retries or error translation of its own; the games client of the net layer maps its
// CallErrors.

#include <QCoro/QCoroTask>

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "messages/GamesRecords.h"
#include "messages/UnaryCall.h"

namespace grpc {
class ChannelInterface;
}

namespace ostrel {

// Every operation has two forms:
//   operation(request, metadata = {}, options = {}) returns the reply message or throws CallError;
//   operation(request, metadata, options, onResponse) returns what onResponse makes of the
//   CallReply, accepted or failed.
// The awaiting coroutine resumes on its own thread. Copies share one stub and so one channel; the
// channel's owner starts and shuts it down.
class GamesServiceClient {
public:
  static constexpr std::string_view kServiceName = "games.GamesService";

  explicit GamesServiceClient(std::shared_ptr<grpc::ChannelInterface> channel);

#define OSTREL_GAMES_OPERATION(operation, Method, Request, Reply)                                \
  QCoro::Task<games::Reply> operation(const games::Request& request, CallMetadata metadata = {}, \
                                      CallOptions options = {}) {                                \
    return operation(request, std::move(metadata), options, &messageOrThrow<games::Reply>);      \
  }                                                                                              \
  template <class Handler>                                                                       \
  QCoro::Task<std::invoke_result_t<Handler, CallReply<games::Reply>>> operation(                 \
      const games::Request& request, CallMetadata metadata, CallOptions options,                 \
      Handler onResponse) {                                                                      \
    return detail::handleReply<games::Reply>(                                                    \
        unaryCall<games::Reply>(stub_, methodPath(kServiceName, #Method),                        \
                                encodeWireBytes(request), std::move(metadata), options),         \
        std::move(onResponse));                                                                  \
  }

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
  std::shared_ptr<grpc::GenericStub> stub_;
};

}  // namespace ostrel
