/*
 * Drives GamesServiceClient against a scripted gRPC server over TLS and checks what goes over the
 * wire in both directions. The fixture starts the server side and builds the client on a transport
 * to its target, and each test scripts replies before it makes calls. Calls run to completion one
 * at a time, so the server's log of received calls can be compared by index. A finished call
 * yields a variant whose index 0 is the reply and index 1 the exception, and the tests branch on
 * that.
 */
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <functional>

#include "NetTestSupport.h"
#include "net/GamesServiceClient.h"

namespace ostrel {
namespace {

using testing::ScriptedGrpcServer;

class GamesServiceClientTest : public ::testing::Test {
protected:
  testing::TlsFixture tls_;
  // Declared after tls_ because its initializer asks tls_ for the target. Members are built in
  // declaration order and destroyed in reverse, so the client also goes away before the server it
  // talks to.
  GamesServiceClient client_{buildTlsTransport(tls_.target())};

  // Registers one handler per name in kMethods, all giving the same bytes. The handler holds its
  // own copy of the bytes because it runs after this function has returned.
  void answerEverythingWith(std::string bytes) {
    for (const char* method : kMethods) {
      tls_.server.onUnary(std::string("/games.GamesService/") + method,
                          [bytes](const auto&) { return ScriptedGrpcServer::Reply::ok(bytes); });
    }
  }

  // The order matters: the first test pairs entry i with the i-th call it makes and the i-th
  // request the server logs. A new method needs an entry here and a call at the same position
  // there.
  static constexpr const char* kMethods[] = {"SubmitEvent",
                                             "GetLeaderboard",
                                             "GetMyRank",
                                             "SubmitOverallCollectionPercent",
                                             "GetOverallPercentageLeaderboard",
                                             "GetMyOverallPercentageRank",
                                             "GetTradingProfitLeaderboard",
                                             "GetMyTradingProfitRank",
                                             "GetKeepyUppyLeaderboard",
                                             "GetMyKeepyUppyRank",
                                             "CreateDuel",
                                             "AcceptDuel",
                                             "StartDuelRound",
                                             "ReportDuelRound",
                                             "ListDuels",
                                             "SendH2HInvite",
                                             "ListH2HInvites",
                                             "RespondH2HInvite",
                                             "GetH2HMatch",
                                             "ListH2HMatches",
                                             "QuickH2H",
                                             "CancelQuickH2H",
                                             "GetH2HStats",
                                             "ListH2HLeaderboard"};
};

// Turns a task of whatever reply type into a bool, so calls with different replies fit in one
// list. The exception of a failed call is dropped; the caller names the method instead.
template <class Task>
bool succeeds(Task task) {
  return testing::runToCompletion(std::move(task)).index() == 0;
}

TEST_F(GamesServiceClientTest, EveryOperationCallsItsOwnMethodInServiceOrder) {
  // Zero bytes are a valid encoding of a proto3 message with all fields at their defaults, so this
  // one reply suits every response type.
  answerEverythingWith("");
  const GamesServiceClient& c = client_;
  const std::vector<std::function<bool()>> calls = {
      [&] { return succeeds(c.submitEvent({})); },
      [&] { return succeeds(c.getLeaderboard({})); },
      [&] { return succeeds(c.getMyRank({})); },
      [&] { return succeeds(c.submitOverallCollectionPercent({})); },
      [&] { return succeeds(c.getOverallPercentageLeaderboard({})); },
      [&] { return succeeds(c.getMyOverallPercentageRank({})); },
      [&] { return succeeds(c.getTradingProfitLeaderboard({})); },
      [&] { return succeeds(c.getMyTradingProfitRank({})); },
      [&] { return succeeds(c.getKeepyUppyLeaderboard({})); },
      [&] { return succeeds(c.getMyKeepyUppyRank({})); },
      [&] { return succeeds(c.createDuel({})); },
      [&] { return succeeds(c.acceptDuel({})); },
      [&] { return succeeds(c.startDuelRound({})); },
      [&] { return succeeds(c.reportDuelRound({})); },
      [&] { return succeeds(c.listDuels({})); },
      [&] { return succeeds(c.sendH2HInvite({})); },
      [&] { return succeeds(c.listH2HInvites({})); },
      [&] { return succeeds(c.respondH2HInvite({})); },
      [&] { return succeeds(c.getH2HMatch({})); },
      [&] { return succeeds(c.listH2HMatches({})); },
      [&] { return succeeds(c.quickH2H({})); },
      [&] { return succeeds(c.cancelQuickH2H({})); },
      [&] { return succeeds(c.getH2HStats({})); },
      [&] { return succeeds(c.listH2HLeaderboard({})); },
  };
  // Each call finishes before the next begins, which is what makes the server's log follow the
  // order of the list.
  for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_TRUE(calls[i]()) << kMethods[i];

  const auto received = tls_.server.received();
  // Fatal on purpose: the loop below indexes kMethods by the position in the log, so a longer log
  // would read past the array.
  ASSERT_EQ(received.size(), std::size(kMethods));
  for (std::size_t i = 0; i < received.size(); ++i) {
    EXPECT_EQ(received[i].method, std::string("/games.GamesService/") + kMethods[i]);
    EXPECT_EQ(received[i].request, "");  // a default request encodes to nothing
  }
}

TEST_F(GamesServiceClientTest, RequestGoesOutAsBuiltAndRepliesKeepUnknownFields) {
  // queued true, a field 9 this client does not know, then match_id "m".
  answerEverythingWith(std::string("\x08\x01\x48\x05\x12\x01m", 7));
  Games_QuickH2HRequest request;
  request.mutable_session()->set_session_token("token");
  const auto outcome = testing::runToCompletion(client_.quickH2H(request));
  ASSERT_EQ(outcome.index(), 0u);
  const Games_QuickH2HResponse& reply = std::get<0>(outcome);
  EXPECT_TRUE(reply.queued());
  EXPECT_EQ(reply.match_id(), "m");
  // Unknown fields are kept but written after the known ones, so field 9 moves from the middle of
  // the message to its end. A plain comparison with the bytes the server sent would fail.
  EXPECT_EQ(encodeWireBytes(reply), std::string("\x08\x01\x12\x01m\x48\x05", 7));
  EXPECT_EQ(tls_.server.received()[0].request, request.SerializeAsString());
}

TEST_F(GamesServiceClientTest, FailedStatusAndMalformedRepliesThrowTheCallFailure) {
  struct Case {
    const char* name;
    ScriptedGrpcServer::Reply reply;
    // The numeric gRPC status code: 16 is UNAUTHENTICATED, 13 is INTERNAL.
    int expectedCode;
  };
  // The first case is a status sent by the server; the other two are OK replies whose bytes the
  // client must reject. The last one announces a string of 5 bytes and supplies only one.
  const Case cases[] = {
      {"status", ScriptedGrpcServer::Reply::failure(grpc::StatusCode::UNAUTHENTICATED, "expired"),
       16},
      {"invalid UTF-8", ScriptedGrpcServer::Reply::ok(std::string("\x12\x02\xc3\x28", 4)), 13},
      {"cut short", ScriptedGrpcServer::Reply::ok(std::string("\x12\x05m", 3)), 13},
  };
  for (const Case& c : cases) {
    // Each pass registers the same path again, so the newest handler has to replace the one before
    // it.
    tls_.server.onUnary("/games.GamesService/QuickH2H",
                        [reply = c.reply](const auto&) { return reply; });
    const auto outcome = testing::runToCompletion(client_.quickH2H({}));
    ASSERT_EQ(outcome.index(), 1u) << c.name;
    try {
      // Only GrpcCallFailure is caught. An exception of another type leaves the test body, and
      // GoogleTest reports it as a failure.
      std::rethrow_exception(std::get<1>(outcome));
    } catch (const GrpcCallFailure& failure) {
      EXPECT_EQ(failure.statusCode(), c.expectedCode) << c.name;
    }
  }
}

}  // namespace
}  // namespace ostrel
