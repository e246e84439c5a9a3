// The typed games client against an in-process gRPC server that answers every path with bytes
// chosen by the test, so that the requests and replies are checked on the wire.
#include <gtest/gtest.h>

#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/grpcpp.h>
#include <grpcpp/support/server_callback.h>

#include <QCoro/QCoroTask>

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "WireBytes.h"
#include "messages/GamesServiceClient.h"

namespace ostrel {
namespace {

using testing::bytesFromHex;
using testing::hexOf;

// One request as it reached the server. The body is kept as raw message bytes, so tests can
// compare the exact encoding and not just a decoded message.
struct ReceivedCall {
  std::string path;
  std::string body;
  ReplyMetadata metadata;  // without gRPC's own headers
};

// A default-constructed reply is a success with zero body bytes, which decodes to a message with
// every field at its default. The body is sent only when the status is OK. The fields are named in
// this order by the designated initialisers in the tests, so reordering them breaks those.
struct CannedReply {
  grpc::Status status = grpc::Status::OK;
  std::string body;
  std::vector<std::pair<std::string, std::string>> initialMetadata;
  std::vector<std::pair<std::string, std::string>> trailingMetadata;
};

// Joins the slices in order, because a buffer may hold one message in several pieces. If the dump
// fails the result is empty, just as for a request of zero bytes.
std::string bytesOf(const grpc::ByteBuffer& buffer) {
  std::vector<grpc::Slice> slices;
  std::string bytes;
  if (!buffer.Dump(&slices).ok()) return bytes;
  for (const grpc::Slice& slice : slices) {
    bytes.append(reinterpret_cast<const char*>(slice.begin()), slice.size());
  }
  return bytes;
}

// Answers every method of every service with one canned reply per call.
class FakeServer : public grpc::CallbackGenericService {
public:
  using Responder = std::function<CannedReply(const ReceivedCall&)>;

  explicit FakeServer(Responder responder) : responder_(std::move(responder)) {
    grpc::ServerBuilder builder;
    // The generic service is the only one registered, so calls to every path land in
    // CreateReactor. The builder gets no listening port: the server is reached only through the
    // in-process channel.
    builder.RegisterCallbackGenericService(this);
    server_ = builder.BuildAndStart();
  }
  // Shutdown waits for running handlers, and it has to happen here in the body. Members are
  // destroyed in reverse order, so mutex_ and received_ go before server_, and a handler still
  // running then would use them after their end. A responder that blocks forever also blocks this
  // destructor.
  ~FakeServer() override { server_->Shutdown(); }

  std::shared_ptr<grpc::Channel> channel() { return server_->InProcessChannel({}); }

  // Returns a copy made under the lock, because handlers append on gRPC's threads while the test
  // thread reads.
  std::vector<ReceivedCall> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

private:
  // Handles one call and then deletes itself. The constructor starts the read, OnReadDone answers
  // with either Finish or StartWriteAndFinish, and OnDone ends the object.
  class OneReply : public grpc::ServerGenericBidiReactor {
  public:
    OneReply(grpc::GenericCallbackServerContext* context, FakeServer* server)
        : context_(context), server_(server) {
      StartRead(&request_);
    }

    void OnReadDone(bool ok) override {
      // The read fails when the stream ends or is cancelled before a message arrives. The call
      // must still be finished, or OnDone would not run and the reactor would stay alive.
      if (!ok) {
        Finish(grpc::Status(grpc::StatusCode::INVALID_ARGUMENT, "no request"));
        return;
      }
      ReceivedCall call{context_->method(), bytesOf(request_), {}};
      for (const auto& [key, value] : context_->client_metadata()) {
        std::string name(key.data(), key.size());
        // The library adds these headers itself. Dropping them lets a test compare the metadata
        // for equality with just what it passed in.
        if (name == "user-agent" || name.starts_with("grpc-")) continue;
        call.metadata.emplace(std::move(name), std::string(value.data(), value.size()));
      }
      // The call is recorded before anything is sent, so once a client has its reply, received()
      // already contains that call. The responder may block here, which holds up this call's
      // reply.
      const CannedReply canned = server_->record(call);
      for (const auto& [key, value] : canned.initialMetadata) {
        context_->AddInitialMetadata(key, value);
      }
      // Both kinds of metadata must be in the context before the call is finished. The trailing
      // ones are added ahead of the status check so that a failed call carries them too.
      for (const auto& [key, value] : canned.trailingMetadata) {
        context_->AddTrailingMetadata(key, value);
      }
      if (!canned.status.ok()) {
        Finish(canned.status);
        return;
      }
      grpc::Slice slice(canned.body);
      // The buffer is a member because the write goes on after this method returns and reads from
      // it until it completes. The local slice may go, since the buffer holds its own reference to
      // the data.
      reply_ = grpc::ByteBuffer(&slice, 1);
      StartWriteAndFinish(&reply_, grpc::WriteOptions(), grpc::Status::OK);
    }

    // This is the last callback for a call, so nothing uses the reactor afterwards and it can free
    // itself.
    void OnDone() override { delete this; }

  private:
    grpc::GenericCallbackServerContext* context_;
    FakeServer* server_;
    grpc::ByteBuffer request_;
    grpc::ByteBuffer reply_;
  };

  grpc::ServerGenericBidiReactor* CreateReactor(
      grpc::GenericCallbackServerContext* context) override {
    return new OneReply(context, this);
  }

  // The lock covers only the append. The responder runs without it, so one that waits, as in the
  // tests with held calls, stops neither other calls from being recorded nor received() from
  // returning.
  CannedReply record(const ReceivedCall& call) {
    {
      std::lock_guard lock(mutex_);
      received_.push_back(call);
    }
    return responder_(call);
  }

  Responder responder_;
  std::unique_ptr<grpc::Server> server_;
  std::mutex mutex_;
  std::vector<ReceivedCall> received_;
};

// What a task produced: its value, or what it threw. QCoro::waitFor never returns for a task that
// throws, so tasks are awaited through this.
template <class T>
struct Outcome {
  std::optional<T> value;
  std::exception_ptr error;
};

// Takes the task by value so that this coroutine's frame owns it until it finishes. Every
// exception is stored and none leaves, so afterwards either value or error is set.
template <class T>
QCoro::Task<Outcome<T>> settle(QCoro::Task<T> task) {
  Outcome<T> outcome;
  try {
    outcome.value = co_await std::move(task);
  } catch (...) {
    outcome.error = std::current_exception();
  }
  co_return outcome;
}

template <class T>
Outcome<T> await(QCoro::Task<T> task) {
  return QCoro::waitFor(settle(std::move(task)));
}

// Gives nullopt both for a success and for an exception of another type, so a test that requires a
// value here also checks that the call threw a CallError.
template <class T>
std::optional<CallError> callErrorOf(const Outcome<T>& outcome) {
  if (!outcome.error) return std::nullopt;
  try {
    std::rethrow_exception(outcome.error);
  } catch (const CallError& error) {
    return error;
  } catch (...) {
    return std::nullopt;
  }
}

CannedReply emptyReply(const ReceivedCall&) {
  return {};
}

TEST(GamesServiceClient, EveryOperationCallsItsOwnPathAndDecodesAnEmptyReplyToDefaults) {
  FakeServer server(emptyReply);
  GamesServiceClient client(server.channel());

  // One call per operation, in the service's order; a default request encodes to zero bytes.
  using Call = std::function<bool(GamesServiceClient&)>;
  // The operations return different message types, so the generic lambda hides each behind the
  // same bool signature. True means that a reply arrived and encodes back to zero bytes, that is,
  // with no field set.
  auto call = [](auto operation) -> Call {
    return [operation](GamesServiceClient& c) {
      auto outcome = await(operation(c));
      return outcome.value.has_value() && encodeWireBytes(*outcome.value).empty();
    };
  };
  const std::vector<std::pair<std::string, Call>> operations = {
      {"SubmitEvent", call([](auto& c) { return c.submitEvent({}); })},
      {"GetLeaderboard", call([](auto& c) { return c.getLeaderboard({}); })},
      {"GetMyRank", call([](auto& c) { return c.getMyRank({}); })},
      {"SubmitOverallCollectionPercent",
       call([](auto& c) { return c.submitOverallCollectionPercent({}); })},
      {"GetOverallPercentageLeaderboard",
       call([](auto& c) { return c.getOverallPercentageLeaderboard({}); })},
      {"GetMyOverallPercentageRank",
       call([](auto& c) { return c.getMyOverallPercentageRank({}); })},
      {"GetTradingProfitLeaderboard",
       call([](auto& c) { return c.getTradingProfitLeaderboard({}); })},
      {"GetMyTradingProfitRank", call([](auto& c) { return c.getMyTradingProfitRank({}); })},
      {"GetKeepyUppyLeaderboard", call([](auto& c) { return c.getKeepyUppyLeaderboard({}); })},
      {"GetMyKeepyUppyRank", call([](auto& c) { return c.getMyKeepyUppyRank({}); })},
      {"CreateDuel", call([](auto& c) { return c.createDuel({}); })},
      {"AcceptDuel", call([](auto& c) { return c.acceptDuel({}); })},
      {"StartDuelRound", call([](auto& c) { return c.startDuelRound({}); })},
      {"ReportDuelRound", call([](auto& c) { return c.reportDuelRound({}); })},
      {"ListDuels", call([](auto& c) { return c.listDuels({}); })},
      {"SendH2HInvite", call([](auto& c) { return c.sendH2HInvite({}); })},
      {"ListH2HInvites", call([](auto& c) { return c.listH2HInvites({}); })},
      {"RespondH2HInvite", call([](auto& c) { return c.respondH2HInvite({}); })},
      {"GetH2HMatch", call([](auto& c) { return c.getH2HMatch({}); })},
      {"ListH2HMatches", call([](auto& c) { return c.listH2HMatches({}); })},
      {"QuickH2H", call([](auto& c) { return c.quickH2H({}); })},
      {"CancelQuickH2H", call([](auto& c) { return c.cancelQuickH2H({}); })},
      {"GetH2HStats", call([](auto& c) { return c.getH2HStats({}); })},
      {"ListH2HLeaderboard", call([](auto& c) { return c.listH2HLeaderboard({}); })},
  };
  // Each operation is awaited before the next starts, which is why the recorded calls can be
  // matched to the table by index below.
  for (const auto& [method, operation] : operations) {
    SCOPED_TRACE(method);
    EXPECT_TRUE(operation(client));
  }

  const std::vector<ReceivedCall> received = server.received();
  // Stops the test on a mismatch, because the loop indexes both vectors with the same i.
  ASSERT_EQ(received.size(), operations.size());
  for (std::size_t i = 0; i < operations.size(); ++i) {
    EXPECT_EQ(received[i].path, "/games.GamesService/" + operations[i].first);
    EXPECT_EQ(received[i].body, "");
    EXPECT_TRUE(received[i].metadata.empty());
  }
}

TEST(GamesServiceClient, TheThreeLeaderboardsDifferOnlyInTheirMethodName) {
  FakeServer server([](const ReceivedCall&) {
    Games_GetLeaderboardResponse reply;
    reply.set_day("2024-01-01");
    // Five billion is above the 32-bit limit of 4294967295, so points cut to 32 bits anywhere on
    // the way would not compare equal.
    reply.add_entries()->set_points(5000000000);
    return CannedReply{.body = encodeWireBytes(reply)};
  });
  GamesServiceClient client(server.channel());
  Games_GetLeaderboardRequest request;
  request.set_limit(100);

  const auto daily = await(client.getLeaderboard(request));
  const auto collection = await(client.getOverallPercentageLeaderboard(request));
  const auto trading = await(client.getTradingProfitLeaderboard(request));
  for (const auto* outcome : {&daily, &collection, &trading}) {
    ASSERT_TRUE(outcome->value.has_value());
    EXPECT_EQ(outcome->value->entries(0).points(), 5000000000);
  }

  const std::vector<ReceivedCall> received = server.received();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].path, "/games.GamesService/GetLeaderboard");
  EXPECT_EQ(received[1].path, "/games.GamesService/GetOverallPercentageLeaderboard");
  EXPECT_EQ(received[2].path, "/games.GamesService/GetTradingProfitLeaderboard");
  // 10 is the tag of field 2 as a varint (2 x 8 + 0) and 64 is 100 in hex, the limit set above.
  for (const ReceivedCall& call : received) EXPECT_EQ(hexOf(call.body), "10 64");
}

TEST(GamesServiceClient, SendsTheGivenMetadataUnchanged) {
  FakeServer server(emptyReply);
  GamesServiceClient client(server.channel());
  Games_SubmitEventRequest request;
  request.mutable_session()->set_session_token("token");

  ASSERT_TRUE(await(client.submitEvent(request, {{"x-first", "1"}, {"x-second", "two"}})).value);

  const std::vector<ReceivedCall> received = server.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].metadata, (ReplyMetadata{{"x-first", "1"}, {"x-second", "two"}}));
  // 0A 07 opens field 1, the session, with 7 bytes. Inside it 0A 05 opens the token's field 1 with
  // 5 bytes, the letters of "token": 2 + 5 = 7.
  EXPECT_EQ(hexOf(received[0].body), "0A 07 0A 05 74 6F 6B 65 6E");
}

TEST(GamesServiceClient, AFailedCallThrowsItsStatusUnchanged) {
  FakeServer server([](const ReceivedCall&) {
    return CannedReply{.status = grpc::Status(grpc::StatusCode::UNAUTHENTICATED, "session expired"),
                       .trailingMetadata = {{"x-reason", "expired"}}};
  });
  GamesServiceClient client(server.channel());

  const auto outcome = await(client.getH2HStats({}));
  EXPECT_FALSE(outcome.value.has_value());
  const std::optional<CallError> error = callErrorOf(outcome);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code(), grpc::StatusCode::UNAUTHENTICATED);
  EXPECT_EQ(error->message(), "session expired");
  EXPECT_EQ(error->trailingMetadata().count("x-reason"), 1u);
}

TEST(GamesServiceClient, AReplyHandlerSeesBothOutcomesAndChoosesTheResult) {
  // Read by the responder through a reference, so it is declared before the server and outlives
  // it. It changes only between two awaited calls, when no handler is reading it.
  bool fail = false;
  FakeServer server([&fail](const ReceivedCall&) {
    if (fail) return CannedReply{.status = grpc::Status(grpc::StatusCode::UNAVAILABLE, "down")};
    Games_CancelQuickH2HResponse reply;
    reply.set_ok(true);
    return CannedReply{.body = encodeWireBytes(reply),
                       .initialMetadata = {{"x-initial", "i"}},
                       .trailingMetadata = {{"x-trailing", "t"}}};
  });
  GamesServiceClient client(server.channel());
  auto describe = [](CallReply<Games_CancelQuickH2HResponse> reply) {
    // The status is checked first because the lookups below dereference find() directly, and the
    // failing reply carries neither x-initial nor x-trailing.
    if (!reply.accepted()) return "failed: " + reply.status.error_message();
    return std::string(reply.message.ok() ? "ok" : "not ok") + " " +
           reply.initialMetadata.find("x-initial")->second + " " +
           reply.trailingMetadata.find("x-trailing")->second;
  };

  EXPECT_EQ(await(client.cancelQuickH2H({}, {}, {}, describe)).value, "ok i t");
  fail = true;
  // With a handler the failure is not thrown: the handler's string becomes the task's value, so
  // value is set here too.
  EXPECT_EQ(await(client.cancelQuickH2H({}, {}, {}, describe)).value, "failed: down");
}

TEST(GamesServiceClient, RepliesKeepTheirUnknownFields) {
  FakeServer server([](const ReceivedCall&) {
    // queued true, a field 9 that this client does not know, then match_id "m".
    return CannedReply{.body = bytesFromHex("08 01 48 05 12 01 6D")};
  });
  GamesServiceClient client(server.channel());

  const auto outcome = await(client.quickH2H({}));
  ASSERT_TRUE(outcome.value.has_value());
  EXPECT_TRUE(outcome.value->queued());
  EXPECT_EQ(outcome.value->match_id(), "m");
  // The unknown field survives but moves. It came between the two known ones as 48 05 (tag 9 x 8 +
  // 0, value 5), and encoding writes the known fields first and the unknown ones after them.
  EXPECT_EQ(hexOf(encodeWireBytes(*outcome.value)), "08 01 12 01 6D 48 05");
}

TEST(GamesServiceClient, AMalformedReplyFailsTheCall) {
  // Both replies start with 12, the tag of match_id (2 x 8 + 2), then a length. In the first, C3
  // opens a two-byte character but 28 cannot continue it. The second announces 5 bytes and has
  // one.
  struct Case {
    const char* name;
    const char* hex;
  } cases[] = {
      {"invalid UTF-8", "12 02 C3 28"},
      {"cut short", "12 05 6D"},
  };
  FakeServer server([&](const ReceivedCall& call) {
    // The request's own metadata carries the reply to send, so one server serves all cases. Each
    // call must pass x-reply, as the lookup is dereferenced unchecked.
    return CannedReply{.body = bytesFromHex(call.metadata.find("x-reply")->second)};
  });
  GamesServiceClient client(server.channel());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = await(client.quickH2H({}, {{"x-reply", c.hex}}));
    const std::optional<CallError> error = callErrorOf(outcome);
    ASSERT_TRUE(error.has_value());
    // The server ends these calls with OK, so the error arises where the client decodes the reply.
    // The exact code is left open.
    EXPECT_NE(error->code(), grpc::StatusCode::OK);
  }
}

TEST(GamesServiceClient, CallsInFlightAtOnceEachGetTheirOwnReply) {
  // The server holds the first call until the second one has arrived.
  std::mutex mutex;
  std::condition_variable arrived;
  int calls = 0;
  FakeServer server([&](const ReceivedCall& call) {
    std::unique_lock lock(mutex);
    ++calls;
    arrived.notify_all();
    // Bounded only so that a server without a second thread fails instead of hanging.
    arrived.wait_for(lock, std::chrono::seconds(30), [&] { return calls == 2; });
    Games_GetH2HMatchResponse reply;
    // Echoes the id from the request, so replies handed to the wrong call would show up as swapped
    // ids.
    reply.mutable_match()->set_match_id(
        decodeWireBytes<Games_GetH2HMatchRequest>(call.body).match_id());
    return CannedReply{.body = encodeWireBytes(reply)};
  });
  GamesServiceClient client(server.channel());
  GamesServiceClient copy = client;

  // The coroutine reaches the clients through the lambda's captures, so the lambda must be a named
  // object that lives until await returns.
  auto both = [&]() -> QCoro::Task<std::pair<std::string, std::string>> {
    Games_GetH2HMatchRequest first;
    first.set_match_id("first");
    Games_GetH2HMatchRequest second;
    second.set_match_id("second");
    // Both calls are made before either is awaited, since the server answers the first only once
    // the second has come. They are awaited in reverse order, and through two client objects, so
    // neither order nor object may decide who gets which reply.
    auto one = client.getH2HMatch(first);
    auto two = copy.getH2HMatch(second);
    const auto secondReply = co_await std::move(two);
    const auto firstReply = co_await std::move(one);
    co_return std::pair{firstReply.match().match_id(), secondReply.match().match_id()};
  };
  const auto outcome = await(both());
  ASSERT_TRUE(outcome.value.has_value());
  EXPECT_EQ(outcome.value->first, "first");
  EXPECT_EQ(outcome.value->second, "second");
}

TEST(GamesServiceClient, ACallOutlivesTheClientAndItsTask) {
  std::mutex mutex;
  std::condition_variable changed;
  bool release = false;
  bool answered = false;
  FakeServer server([&](const ReceivedCall& call) {
    // Answers the follow-up call at once, without the lock or the release flag, so only the
    // dropped call is held.
    if (call.path.ends_with("/GetH2HStats")) return CannedReply{};
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return release; });
    answered = true;
    changed.notify_all();
    return CannedReply{};
  });
  {
    auto client = std::make_unique<GamesServiceClient>(server.channel());
    // The task is never awaited. The client goes first, then the task at the closing brace, both
    // while release is still false, so no reply can have been sent before they are gone.
    auto task = client->cancelQuickH2H({});
    client.reset();
  }
  {
    std::unique_lock lock(mutex);
    release = true;
    changed.notify_all();
    // Waiting gives up the lock, which the handler needs in order to see release and set answered.
    // The predicates make it irrelevant whether the handler arrives before or after release is
    // set.
    changed.wait(lock, [&] { return answered; });
  }
  // The dropped call ends on the server and in this process; a new client works as before.
  GamesServiceClient next(server.channel());
  EXPECT_TRUE(await(next.getH2HStats({})).value.has_value());
}

}  // namespace
}  // namespace ostrel
