#pragma once

#include <QString>
#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "messages/RecordModel.h"
#include "net/CallDeadline.h"
#include "net/EventLoopGroupManager.h"
#include "platform/BlockingWork.h"

namespace grpc {
class Channel;
}

namespace ostrel {

// What a reply beyond the channel's receive limit reads as; gRPC's own words become the cause.
inline constexpr QLatin1StringView kReplyTooLargeText{"The server's reply is too large."};

// A gRPC call that ended with a status other than OK.
class GrpcCallFailure : public std::exception {
public:
  GrpcCallFailure(int statusCode, QString statusMessage, std::optional<QString> cause = {});

  int statusCode() const { return statusCode_; }
  const QString& statusMessage() const { return statusMessage_; }
  const std::optional<QString>& cause() const { return cause_; }
  // The reply was beyond the channel's receive limit (the message is then kReplyTooLargeText).
  bool isReplyTooLarge() const { return replyTooLarge_; }
  const char* what() const noexcept override { return what_.c_str(); }

private:
  int statusCode_;
  bool replyTooLarge_ = false;
  QString statusMessage_;
  std::optional<QString> cause_;
  std::string what_;
};

// Metadata entries sent with a call (lower-case keys). Build it as a named local before the
// co_await that uses it (GCC 12 destroys temporaries made inside a co_await expression twice).
using CallMetadata = std::vector<std::pair<std::string, std::string>>;

// How many unary calls have started and not yet ended, across the process. Tests that move a
// virtual clock against servers on real time hold it still meanwhile, so that a timeout on the
// virtual clock cannot end a call the server is still answering.
int unaryCallsInFlight();
// How many server-streaming calls have started and not yet ended: a test waits for the streams it
// cancelled to end before it tears their channel down.
int streamingCallsInFlight();

namespace detail {

// Awaits one operation on the network thread's completion queue: `start` begins the operation
// with this object as its tag; the awaiting coroutine resumes on its own thread (which must run a
// Qt event loop) with whether the operation succeeded. Once the network has ended, nothing
// starts and the operation fails at once.
class Completion final : public CompletionTag {
public:
  explicit Completion(std::function<void(void* tag)> start) : start_(std::move(start)) {}

  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> handle);
  bool await_resume() const noexcept { return ok_; }
  void complete(bool ok) override;

private:
  std::function<void(void* tag)> start_;
  std::coroutine_handle<> handle_;
  ResumeHome home_;
  bool ok_ = false;
};

struct UnaryCallResult {
  int statusCode = 0;
  std::string statusMessage;
  std::string reply;
};

// Ends with DEADLINE_EXCEEDED once `deadline` has passed on `callDeadlineClock()`.
QCoro::Task<UnaryCallResult> unaryCallBytes(std::shared_ptr<grpc::Channel> channel,
                                            std::string method, std::string request,
                                            std::stop_token stop, CallMetadata metadata,
                                            std::string authority,
                                            std::chrono::nanoseconds deadline);

// Returns the final status; `onMessage` gets each message as it arrives, before the next is read,
// and returns false to cancel the call.
QCoro::Task<UnaryCallResult> serverStreamBytes(std::shared_ptr<grpc::Channel> channel,
                                               std::string method, std::string request,
                                               std::function<bool(const std::string&)> onMessage,
                                               std::stop_token stop, std::string authority);

template <class Request>
std::string serialize(const Request& request) {
  std::string bytes;
  if (!request.SerializeToString(&bytes)) {
    throw GrpcCallFailure(13, QStringLiteral("Failed to serialize the request"));
  }
  return bytes;
}

inline void throwIfFailed(const UnaryCallResult& result) {
  if (result.statusCode != 0) {
    throw GrpcCallFailure(result.statusCode, QString::fromStdString(result.statusMessage));
  }
}

// Decodes a reply or stream message with the record rules (nesting limit, quiet library logs); a
// message that does not decode fails the call as INTERNAL.
template <class Message>
void decodeInto(Message& message, const std::string& bytes, const char* what) {
  if (std::optional<AppError> error = mergeWireBytes(message, bytes)) {
    throw GrpcCallFailure(13, QString::fromLatin1(what), error->cause());
  }
}

inline constexpr const char* kUndecodableReplyText = "Failed to parse the reply";

// The reply of a finished call: a failed status throws, a small reply decodes here, a large one
// through `submit` (another thread; a test's stand-in for the pool of `runInBackgroundIfLarge`),
// after which a caller that has stopped meanwhile gets CANCELLED, as when it stops before the
// reply.
template <class Reply>
QCoro::Task<Reply> decodeReply(
    UnaryCallResult result, std::stop_token stop,
    std::function<void(std::function<void()>)> submit = submitToThreadPool) {
  throwIfFailed(result);
  if (result.reply.size() <= kInPlaceWorkBytes) {
    Reply reply;
    decodeInto(reply, result.reply, kUndecodableReplyText);
    co_return reply;
  }
  auto decode = [bytes = std::move(result.reply)] {
    Reply reply;
    decodeInto(reply, bytes, kUndecodableReplyText);
    return reply;
  };
  OffThreadAwaiter<decltype(decode)> decoding(std::move(submit), std::move(decode));
  Reply reply = co_await decoding;
  if (stop.stop_requested()) throw GrpcCallFailure(1, QStringLiteral("Cancelled"));
  co_return reply;
}

}  // namespace detail

// Sends `request` as one unary call of `method` ("/package.Service/Method") with the given
// metadata (none by default) and default options, and returns the decoded reply. The request is
// encoded before the call suspends. Throws GrpcCallFailure for a failed call (CANCELLED once
// `stop` is requested, DEADLINE_EXCEEDED once `deadline` has passed); a reply that does not
// decode fails with INTERNAL. A large reply is decoded off this thread (`kInPlaceWorkBytes`); the
// call still resumes here. A non-empty `authority` is the call's ":authority"
// (`ClientConnection::authority`).
template <class Reply, class Request>
QCoro::Task<Reply> unaryCall(std::shared_ptr<grpc::Channel> channel, std::string method,
                             const Request& request, std::stop_token stop = {},
                             CallMetadata metadata = {}, std::string authority = {},
                             std::chrono::nanoseconds deadline = kUnaryCallDeadline) {
  detail::UnaryCallResult result = co_await detail::unaryCallBytes(
      std::move(channel), std::move(method), detail::serialize(request), stop, std::move(metadata),
      std::move(authority), deadline);
  co_return co_await detail::decodeReply<Reply>(std::move(result), std::move(stop));
}

// Opens one server-streaming call and hands every message to `onMessage`, in order, each before
// the next is read. Returns when the server ends the stream normally; throws GrpcCallFailure when
// it cannot be opened, ends with an error status, a message does not decode (INTERNAL), or
// `stop` is requested (CANCELLED). Messages already handed over stay handed over. `authority` as
// for `unaryCall`.
template <class Message, class Request>
QCoro::Task<void> serverStreamingCall(std::shared_ptr<grpc::Channel> channel, std::string method,
                                      const Request& request,
                                      std::function<void(const Message&)> onMessage,
                                      std::stop_token stop = {}, std::string authority = {}) {
  bool undecodable = false;
  const detail::UnaryCallResult result = co_await detail::serverStreamBytes(
      std::move(channel), std::move(method), detail::serialize(request),
      [&](const std::string& bytes) {
        Message message;
        if (mergeWireBytes(message, bytes)) {
          undecodable = true;
          return false;
        }
        onMessage(message);
        return true;
      },
      std::move(stop), std::move(authority));
  if (undecodable) throw GrpcCallFailure(13, QStringLiteral("Failed to parse a stream message"));
  detail::throwIfFailed(result);
}

}  // namespace ostrel
