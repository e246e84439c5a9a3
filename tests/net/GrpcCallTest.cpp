/*
 * Exercises the unary and server streaming call helpers against a scripted TLS server, using
 * StringValue as both request and reply. Tests script the server, run a coroutine to completion
 * and then unpack the resulting variant with valueOf or failureOf. Further tests cover the
 * decoding step on its own, stop tokens and deadlines on a virtual clock. Where the server holds a
 * call without answering, something else has to end it: a helper thread, a stop request or an
 * advance of the clock.
 */
#include <google/protobuf/wrappers.pb.h>
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <QThread>
#include <thread>

#include "NetTestSupport.h"
#include "net/GrpcCall.h"
#include "platform/AppError.h"
#include "platform/Clock.h"

namespace ostrel {
namespace {

using google::protobuf::StringValue;
using testing::ScriptedGrpcServer;

StringValue text(const std::string& value) {
  StringValue message;
  message.set_value(value);
  return message;
}

// Unpacks a call that is expected to succeed. A failed one is recorded as a non-fatal test failure
// and yields T{}, so the caller carries on with an empty value and T must be default
// constructible.
template <class T>
T valueOf(std::variant<T, std::exception_ptr> outcome) {
  if (outcome.index() == 1) {
    try {
      std::rethrow_exception(std::get<1>(outcome));
    } catch (const std::exception& error) {
      ADD_FAILURE() << "the call failed: " << error.what();
    }
    return T{};
  }
  return std::get<0>(std::move(outcome));
}

// Unpacks a call that is expected to fail. Success and an exception of another type both give
// nullopt, so ASSERT_TRUE(failure) at the callers rejects both.
template <class T>
std::optional<GrpcCallFailure> failureOf(const std::variant<T, std::exception_ptr>& outcome) {
  if (outcome.index() == 0) return std::nullopt;
  try {
    std::rethrow_exception(std::get<1>(outcome));
  } catch (const GrpcCallFailure& failure) {
    return failure;
  } catch (...) {
  }
  return std::nullopt;
}

class GrpcCallTest : public ::testing::Test {
protected:
  testing::TlsFixture tls_;
  // Needs tls_ to be built first, as it connects to its target.
  std::shared_ptr<grpc::Channel> channel_ = buildTlsTransport(tls_.target());

  auto call(const std::string& method, const std::string& value) {
    return testing::runToCompletion(unaryCall<StringValue>(channel_, method, text(value)));
  }
};

TEST_F(GrpcCallTest, ReplyArrivesOnTheCallingThreadWithTheRequestAsSent) {
  tls_.server.onUnary<StringValue, StringValue>(
      "/test.Echo/Say", [](const StringValue& request) { return text("echo " + request.value()); });
  const Qt::HANDLE caller = QThread::currentThreadId();
  // A reply that is decoded in place and one that is decoded on another thread.
  for (const std::string& value : {std::string("hi"), std::string(kInPlaceWorkBytes, 'x')}) {
    std::optional<Qt::HANDLE> resumedOn;
    // The closure is a named variable because a coroutine lambda reads its captures through the
    // closure object, which must stay alive until the task has finished.
    auto task = [&]() -> QCoro::Task<StringValue> {
      StringValue reply = co_await unaryCall<StringValue>(channel_, "/test.Echo/Say", text(value));
      // Taken straight after the co_await, so it records the thread on which the coroutine
      // resumed, not the one that did the decoding.
      resumedOn = QThread::currentThreadId();
      co_return reply;
    };
    EXPECT_EQ(valueOf(testing::runToCompletion(task())).value(), "echo " + value);
    EXPECT_EQ(resumedOn, caller);
  }

  const auto received = tls_.server.received("/test.Echo/Say");
  // One request from each pass of the loop.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].authority, "localhost");
  EXPECT_EQ(received[0].metadata.count("authorization"), 0u);
}

TEST_F(GrpcCallTest, MetadataGoesOutAsGiven) {
  tls_.server.onUnary<StringValue, StringValue>("/test.Echo/Say",
                                                [](const StringValue& request) { return request; });
  const CallMetadata metadata{{"authorization", "Bearer abc"}, {"x-extra", "1"}};
  const auto outcome = testing::runToCompletion(
      unaryCall<StringValue>(channel_, "/test.Echo/Say", text("hi"), {}, metadata));
  ASSERT_EQ(outcome.index(), 0u);
  const auto received = tls_.server.received("/test.Echo/Say");
  ASSERT_EQ(received.size(), 1u);
  const auto authorization = received[0].metadata.equal_range("authorization");
  // Guards the dereference below: an empty range has no element to read.
  ASSERT_NE(authorization.first, authorization.second);
  EXPECT_EQ(authorization.first->second, "Bearer abc");
  EXPECT_EQ(received[0].metadata.count("x-extra"), 1u);
}

TEST_F(GrpcCallTest, FailedStatusBecomesACallFailure) {
  tls_.server.onUnary("/test.Echo/Say", [](const auto&) {
    return ScriptedGrpcServer::Reply::failure(grpc::StatusCode::PERMISSION_DENIED, "no entry");
  });
  const auto failure = failureOf(call("/test.Echo/Say", "hi"));
  ASSERT_TRUE(failure);
  // 7 is PERMISSION_DENIED.
  EXPECT_EQ(failure->statusCode(), 7);
  EXPECT_EQ(failure->statusMessage(), "no entry");
  // A status sent by the server carries no separate cause; compare the receive limit test, where
  // the client's own text replaces gRPC's.
  EXPECT_FALSE(failure->cause());
}

TEST_F(GrpcCallTest, AReplyBeyondTheReceiveLimitFailsWithAClearMessage) {
  // 5 << 20 is 5,242,880 bytes, more than gRPC's default receive limit of 4 MiB (4,194,304 bytes).
  tls_.server.onUnary<StringValue, StringValue>(
      "/test.Echo/Say", [](const StringValue&) { return text(std::string(5 << 20, 'x')); });
  const auto failure = failureOf(call("/test.Echo/Say", "hi"));
  ASSERT_TRUE(failure);
  // 8 is RESOURCE_EXHAUSTED, a code a server can also send itself, hence the separate
  // isReplyTooLarge check below.
  EXPECT_EQ(failure->statusCode(), 8);
  EXPECT_EQ(failure->statusMessage(), kReplyTooLargeText);
  EXPECT_TRUE(failure->isReplyTooLarge());
  EXPECT_EQ(failureText(*failure), kReplyTooLargeText) << "shown as it is, too";
  // The wording gRPC used is kept as the cause, while the status message holds the text meant for
  // display.
  ASSERT_TRUE(failure->cause());
  EXPECT_TRUE(failure->cause()->startsWith(u"Received message larger than max"))
      << failure->cause()->toStdString();
}

TEST_F(GrpcCallTest, UnknownMethodIsUnimplemented) {
  const auto failure = failureOf(call("/test.Echo/Nothing", "hi"));
  ASSERT_TRUE(failure);
  // 12 is UNIMPLEMENTED; no handler was registered for this path.
  EXPECT_EQ(failure->statusCode(), 12);
}

TEST_F(GrpcCallTest, UndecodableReplyFailsAsInternal) {
  // The reply has an OK status, so the failure can come only from decoding: the byte after the tag
  // announces that its number continues, and nothing follows.
  tls_.server.onUnary("/test.Echo/Say", [](const auto&) {
    return ScriptedGrpcServer::Reply::ok(std::string("\x0a\xff", 2));
  });
  const auto failure = failureOf(call("/test.Echo/Say", "hi"));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->statusCode(), 13);
}

// A finished call's reply, with the thread pool replaced by a thread per job that the test sees.
TEST(ReplyDecode, SmallRepliesDecodeInPlaceAndLargeOnesOnAnotherThread) {
  // The value alone is kInPlaceWorkBytes long, and its tag and length come on top, so the encoded
  // reply is certainly larger than that constant.
  const std::string large = text(std::string(kInPlaceWorkBytes, 'x')).SerializeAsString();
  // A tag cut short after a whole record.
  const std::string undecodable = large + '\xff';
  struct Case {
    const char* name;
    std::string bytes;
    // Requests the stop after the job was handed over but before it runs.
    bool stopMeanwhile;
    bool offThread;
    int status;  // 0: the reply decodes to the bytes' value
  };
  const Case cases[] = {
      {"small reply", text("hi").SerializeAsString(), false, false, 0},
      {"small undecodable reply", std::string("\x0a\xff", 2), false, false, 13},
      {"large reply", large, false, true, 0},
      {"large undecodable reply", undecodable, false, true, 13},
      {"large reply, caller stopped meanwhile", large, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::stop_source stop;
    std::optional<std::thread::id> workedOn;
    // Stands in for the thread pool. The join makes the job finish before submit returns, so the
    // references it captures stay valid and workedOn can be read below without a lock.
    auto submit = [&](std::function<void()> job) {
      if (c.stopMeanwhile) stop.request_stop();
      std::thread([&] {
        workedOn = std::this_thread::get_id();
        job();
      }).join();
    };
    // The leading 0 is the OK status of a call that has already finished, so the outcome depends
    // only on the bytes and the stop token.
    const auto outcome = testing::runToCompletion(detail::decodeReply<StringValue>(
        detail::UnaryCallResult{0, {}, c.bytes}, stop.get_token(), submit));
    // workedOn is set only inside submit, so an empty value means the reply was decoded in place.
    EXPECT_EQ(workedOn.has_value(), c.offThread);
    if (workedOn) {
      EXPECT_NE(*workedOn, std::this_thread::get_id());
    }
    if (c.status == 0) {
      StringValue expected;
      ASSERT_TRUE(expected.ParseFromString(c.bytes));
      EXPECT_EQ(valueOf(outcome).value(), expected.value());
      continue;
    }
    const std::optional<GrpcCallFailure> failure = failureOf(outcome);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), c.status);
    // The cancelled case (status 1) has no decoding error to compare.
    if (c.status != 13) continue;
    // The same error as a decode in place of the same bytes.
    StringValue scratch;
    try {
      // Has to throw. If it returns, the next line reports that the case no longer tests
      // undecodable bytes.
      detail::decodeInto(scratch, c.bytes, "Failed to parse the reply");
      ADD_FAILURE() << "the bytes decode";
    } catch (const GrpcCallFailure& inPlace) {
      EXPECT_EQ(failure->statusMessage(), inPlace.statusMessage());
      EXPECT_EQ(failure->cause(), inPlace.cause());
    }
  }
}

TEST_F(GrpcCallTest, ManyConcurrentCallsEachGetTheirOwnReply) {
  tls_.server.onUnary<StringValue, StringValue>(
      "/test.Echo/Say", [](const StringValue& request) { return text(request.value() + "!"); });
  // Sized up front because the coroutine assigns by index.
  std::vector<std::string> replies(20);
  auto all = [&]() -> QCoro::Task<int> {
    // All 20 calls are created before the first is awaited. A QCoro::Task starts running when it
    // is created, so the calls overlap instead of following one another.
    std::vector<QCoro::Task<StringValue>> calls;
    for (int i = 0; i < 20; ++i) {
      calls.push_back(unaryCall<StringValue>(channel_, "/test.Echo/Say", text(std::to_string(i))));
    }
    for (int i = 0; i < 20; ++i) replies[i] = (co_await std::move(calls[i])).value();
    co_return 0;
  };
  // Used for its side effect: a call that throws ends the coroutine, and valueOf reports the
  // error.
  valueOf(testing::runToCompletion(all()));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(replies[i], std::to_string(i) + "!");
}

TEST_F(GrpcCallTest, HeldCallCompletesWhenTheServerAnswers) {
  // A handler that returns nullopt leaves the call held, without an answer, until releaseHeld.
  tls_.server.onUnary("/test.Echo/Say", [](const auto&) { return std::nullopt; });
  // A separate thread is needed because call() occupies the test's thread until the reply is
  // there.
  std::thread releaser([&] {
    if (tls_.server.waitForHeld(1)) {
      tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(text("late").SerializeAsString()));
    }
  });
  const auto outcome = call("/test.Echo/Say", "x");
  // Joined before the outcome is checked; destroying a std::thread that is still joinable would
  // terminate the program.
  releaser.join();
  EXPECT_EQ(valueOf(outcome).value(), "late");
}

}  // namespace
}  // namespace ostrel

namespace ostrel {
namespace {

class ServerStreamTest : public GrpcCallTest {
protected:
  // Runs one stream of "/test.Feed/Watch" and returns the messages seen and the outcome.
  std::pair<std::vector<std::string>, std::optional<GrpcCallFailure>> watch(
      std::stop_token stop = {}, std::function<void(const std::string&)> seen = {}) {
    // Lives outside the coroutine, so the messages delivered before a failure are still there to
    // return.
    std::vector<std::string> messages;
    const auto outcome = testing::runToCompletion([&]() -> QCoro::Task<int> {
      co_await serverStreamingCall<StringValue>(
          channel_, "/test.Feed/Watch", text("subscribe"),
          [&](const StringValue& message) {
            // Stored before the callback runs, so a callback that stops the stream still finds its
            // message counted.
            messages.push_back(message.value());
            if (seen) seen(message.value());
          },
          stop);
      co_return 0;
    }());
    return {messages, failureOf(outcome)};
  }
};

TEST_F(ServerStreamTest, MessagesArriveInOrderAndANormalEndReturns) {
  tls_.server.onServerStream("/test.Feed/Watch", [](const auto& call, auto stream) {
    // Untyped handlers see raw bytes, so the request is parsed here. Its value prefixes each
    // message, which shows that the request reached the server.
    StringValue request;
    request.ParseFromString(call.request);
    for (const char* word : {"one", "two", "three"}) {
      stream.write(text(request.value() + ":" + word).SerializeAsString());
    }
    stream.finish();
  });
  const auto [messages, failure] = watch();
  EXPECT_EQ(messages,
            (std::vector<std::string>{"subscribe:one", "subscribe:two", "subscribe:three"}));
  EXPECT_FALSE(failure);
}

TEST_F(ServerStreamTest, FailureMidwayKeepsTheDeliveredMessagesAndThrows) {
  tls_.server.onServerStream("/test.Feed/Watch", [](const auto&, auto stream) {
    stream.write(text("a").SerializeAsString());
    stream.write(text("b").SerializeAsString());
    stream.finish(grpc::Status(grpc::StatusCode::UNAVAILABLE, "backend went away"));
  });
  const auto [messages, failure] = watch();
  EXPECT_EQ(messages, (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(failure);
  // 14 is UNAVAILABLE.
  EXPECT_EQ(failure->statusCode(), 14);
  EXPECT_EQ(failure->statusMessage(), "backend went away");
}

TEST_F(ServerStreamTest, StopEndsAStalledStreamAtOnce) {
  std::optional<ScriptedGrpcServer::ServerStream> kept;
  tls_.server.onServerStream("/test.Feed/Watch", [&](const auto&, auto stream) {
    // Kept before the write: once the client has the message, the test may end and `kept` with it.
    kept = stream;  // stalls: never finished by the server
    stream.write(text("first").SerializeAsString());
  });
  std::stop_source stop;
  // The stop comes from inside the message callback, so the stream is known to be open and to have
  // delivered something when it is cancelled.
  const auto [messages, failure] =
      watch(stop.get_token(), [&](const std::string&) { stop.request_stop(); });
  EXPECT_EQ(messages, std::vector<std::string>{"first"});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->statusCode(), 1);  // CANCELLED
}

TEST_F(ServerStreamTest, UndecodableMessageEndsTheStreamAsInternal) {
  tls_.server.onServerStream("/test.Feed/Watch", [](const auto&, auto stream) {
    stream.write(text("fine").SerializeAsString());
    stream.write(std::string("\x0a\xff", 2));
    stream.write(text("never seen").SerializeAsString());
  });
  const auto [messages, failure] = watch();
  // The undecodable second message ends the stream, so the valid third one is not delivered.
  EXPECT_EQ(messages, std::vector<std::string>{"fine"});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->statusCode(), 13);
}

// A server that goes quiet cannot hold a call: it ends at its deadline on the deadline clock,
// as gRPC ends a call out of time, and the server is told the call is gone.
TEST_F(GrpcCallTest, AHeldUnaryCallEndsAtItsDeadline) {
  tls_.server.onUnary("/test.Echo/Say", [](const auto&) { return std::nullopt; });
  VirtualClock clock;
  // Declared after the clock it refers to, so it is destroyed first.
  const ScopedCallDeadlineClock deadlines(clock);
  struct Case {
    std::chrono::nanoseconds deadline;
  };
  for (const Case& c : {Case{kUnaryCallDeadline}, Case{kLargeDocumentCallDeadline}}) {
    // A watcher is used instead of runToCompletion because the test must move the clock while the
    // call is still pending.
    testing::TaskWatcher<StringValue> watcher(
        unaryCall<StringValue>(channel_, "/test.Echo/Say", text("x"), {}, {}, {}, c.deadline));
    // The clock moves only once the server holds the call, so the deadline ends a call that really
    // is waiting there.
    ASSERT_TRUE(tls_.server.waitForHeld(1));
    // The two advances add up to exactly the deadline: the call must still be pending 1 ms before
    // it and finished at it.
    clock.advance(c.deadline - std::chrono::milliseconds(1));
    EXPECT_FALSE(watcher.settle());
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(testing::eventually([&] { return watcher.isFinished(); }));
    // The watcher exposes a bare exception, so it is wrapped in the variant that failureOf takes.
    const auto failure =
        failureOf(std::variant<StringValue, std::exception_ptr>(watcher.outcome().exception));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), grpc::StatusCode::DEADLINE_EXCEEDED);
    EXPECT_EQ(failure->statusMessage(), kDeadlineExceededText);
    // Also prepares the next pass: a call left over from this one could satisfy its waitForHeld(1)
    // too early.
    EXPECT_TRUE(tls_.server.waitUntilNoneHeld());
  }
  // A call answered in time leaves no deadline behind.
  tls_.server.onUnary<StringValue, StringValue>("/test.Echo/Say",
                                                [](const StringValue&) { return text("in time"); });
  EXPECT_EQ(valueOf(call("/test.Echo/Say", "x")).value(), "in time");
  // A sleeper still on the clock would be the timer of a call that has already ended.
  EXPECT_EQ(clock.sleeperCount(), 0);
}

TEST_F(GrpcCallTest, StopCancelsAHeldUnaryCall) {
  tls_.server.onUnary("/test.Echo/Say", [](const auto&) { return std::nullopt; });
  std::stop_source stop;
  // Waits until the server holds the call, so the stop hits a call in flight and not one that has
  // yet to start.
  std::thread canceller([&] {
    if (tls_.server.waitForHeld(1)) stop.request_stop();
  });
  const auto outcome = testing::runToCompletion(
      unaryCall<StringValue>(channel_, "/test.Echo/Say", text("x"), stop.get_token()));
  canceller.join();
  const auto failure = failureOf(outcome);
  ASSERT_TRUE(failure);
  // 1 is CANCELLED.
  EXPECT_EQ(failure->statusCode(), 1);
  // The server finishes the call its client left, so that its shutdown never waits for it.
  EXPECT_TRUE(tls_.server.waitUntilNoneHeld());
}

}  // namespace
}  // namespace ostrel
