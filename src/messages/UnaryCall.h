#pragma once

// One unary gRPC call awaited from a coroutine: the call shape that the typed service clients
// share. The request and reply travel as bytes through gRPC's generic stub and are coded with the
// record helpers, so that a malformed reply fails the call (gRPC's callback API would report it as
// a success) and replies keep their unknown fields within the nesting limit. The call and the
// decoding of its reply run on gRPC's threads; the awaiting coroutine resumes on the thread that
// awaited it, which must run a Qt event loop.

#include <grpcpp/client_context.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/support/byte_buffer.h>
#include <grpcpp/support/status.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "messages/RecordModel.h"

class QObject;

namespace ostrel {

// Request headers of one call, sent as given.
using CallMetadata = std::vector<std::pair<std::string, std::string>>;
// Headers or trailers of a reply; a key may occur more than once.
using ReplyMetadata = std::multimap<std::string, std::string>;

// Per-call settings. Unset ones keep the runtime's defaults; the default options set nothing.
struct CallOptions {
  std::optional<std::chrono::system_clock::time_point> deadline;
  std::optional<bool> waitForReady;
};

// The outcome of one call: accepted (status OK, with the reply message) or failed.
template <class Message>
struct CallReply {
  grpc::Status status;
  Message message;
  ReplyMetadata initialMetadata;
  ReplyMetadata trailingMetadata;

  bool accepted() const { return status.ok(); }
};

// A failed call, with the runtime's status code and message unchanged.
class CallError : public std::exception {
public:
  explicit CallError(grpc::Status status, ReplyMetadata trailingMetadata = {})
      : status_(std::move(status)), trailingMetadata_(std::move(trailingMetadata)) {}

  const grpc::Status& status() const { return status_; }
  grpc::StatusCode code() const { return status_.error_code(); }
  std::string message() const { return status_.error_message(); }
  const ReplyMetadata& trailingMetadata() const { return trailingMetadata_; }
  const char* what() const noexcept override { return message_.c_str(); }

private:
  grpc::Status status_;
  std::string message_ = status_.error_message();
  ReplyMetadata trailingMetadata_;
};

// The default reply handler: the message of an accepted reply; a failed reply is thrown as its
// CallError.
template <class Message>
Message messageOrThrow(CallReply<Message> reply) {
  if (!reply.accepted()) {
    throw CallError(std::move(reply.status), std::move(reply.trailingMetadata));
  }
  return std::move(reply.message);
}

// "/" service "/" method, the request path of a gRPC method.
std::string methodPath(std::string_view service, std::string_view method);

namespace detail {

// What a call in flight shares between the awaiting coroutine and gRPC's completion callback. The
// callback keeps it alive, so a call whose awaiting task went away still has its buffers.
struct CallInFlight {
  virtual ~CallInFlight() = default;
  // Decodes the reply bytes into the reply message; runs on a gRPC thread.
  virtual std::optional<AppError> decodeReply(std::string_view bytes) = 0;

  std::shared_ptr<grpc::GenericStub> stub;
  std::string path;
  grpc::ClientContext context;
  grpc::ByteBuffer request;
  grpc::ByteBuffer replyBytes;
  grpc::Status status;

  std::mutex mutex;
  QObject* resumer = nullptr;  // lives on the awaiting thread
  std::coroutine_handle<> awaiting;
  bool finished = false;
  bool abandoned = false;
};

template <class Reply>
struct UnaryCallState final : CallInFlight {
  std::optional<AppError> decodeReply(std::string_view bytes) override {
    return mergeWireBytes(reply.message, bytes);
  }

  CallReply<Reply> reply;
};

void prepareCall(CallInFlight& call, std::shared_ptr<grpc::GenericStub> stub, std::string path,
                 std::string_view request, const CallMetadata& metadata,
                 const CallOptions& options);
ReplyMetadata copyMetadata(const std::multimap<grpc::string_ref, grpc::string_ref>& metadata);

// Starts the call when the coroutine suspends and resumes it on the same thread when the call ends.
// A cheap handle: copies share the call.
class CallAwaiter {
public:
  explicit CallAwaiter(std::shared_ptr<CallInFlight> call) : call_(std::move(call)) {}

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> awaiting);
  void await_resume() const noexcept {}

private:
  std::shared_ptr<CallInFlight> call_;
};

// Lives in the awaiting coroutine's frame: when the frame goes away before the call ended, the call
// is cancelled and its resumption dropped.
class CallGuard {
public:
  explicit CallGuard(std::shared_ptr<CallInFlight> call) : call_(std::move(call)) {}
  CallGuard(const CallGuard&) = delete;
  CallGuard& operator=(const CallGuard&) = delete;
  ~CallGuard();

private:
  std::shared_ptr<CallInFlight> call_;
};

// Hands the reply of a call to a reply handler and returns what the handler makes of it.
template <class Reply, class Handler>
QCoro::Task<std::invoke_result_t<Handler, CallReply<Reply>>> handleReply(
    QCoro::Task<CallReply<Reply>> call, Handler onResponse) {
  CallReply<Reply> reply = co_await std::move(call);
  co_return onResponse(std::move(reply));
}

}  // namespace detail

// Makes one unary call of the method at `path` with the encoded request. Returns the reply,
// accepted or failed; a reply that does not decode fails with INTERNAL.
template <Record Reply>
QCoro::Task<CallReply<Reply>> unaryCall(std::shared_ptr<grpc::GenericStub> stub, std::string path,
                                        std::string request, CallMetadata metadata,
                                        CallOptions options) {
  auto call = std::make_shared<detail::UnaryCallState<Reply>>();
  detail::prepareCall(*call, std::move(stub), std::move(path), request, metadata, options);
  detail::CallGuard guard(call);
  // Named, not a temporary of the co_await expression: GCC 12 destroys such temporaries twice.
  detail::CallAwaiter completion(call);
  co_await completion;

  CallReply<Reply>& reply = call->reply;
  reply.status = call->status;
  if (reply.status.ok()) {
    reply.initialMetadata = detail::copyMetadata(call->context.GetServerInitialMetadata());
  }
  reply.trailingMetadata = detail::copyMetadata(call->context.GetServerTrailingMetadata());
  co_return std::move(reply);
}

}  // namespace ostrel
