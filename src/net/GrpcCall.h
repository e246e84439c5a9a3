#pragma once

#include <QString>
#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>

namespace grpc {
class Channel;
}

namespace ostrel {

// A gRPC call that ended with a status other than OK.
class GrpcCallFailure : public std::exception {
public:
  GrpcCallFailure(int statusCode, QString statusMessage, std::optional<QString> cause = {});

  int statusCode() const { return statusCode_; }
  const QString& statusMessage() const { return statusMessage_; }
  const std::optional<QString>& cause() const { return cause_; }
  const char* what() const noexcept override { return what_.c_str(); }

private:
  int statusCode_;
  QString statusMessage_;
  std::optional<QString> cause_;
  std::string what_;
};

namespace detail {

struct UnaryCallResult {
  int statusCode = 0;
  std::string statusMessage;
  std::string reply;
};

struct UnaryCallShared;

// Awaitable of one unary call over raw bytes. The call starts when awaited; the awaiting
// coroutine resumes on its own thread (which must run a Qt event loop) when the call ends.
// Destroying a call that is still under way cancels it.
class UnaryCall {
public:
  UnaryCall(std::shared_ptr<grpc::Channel> channel, std::string method, std::string request);
  ~UnaryCall();
  UnaryCall(UnaryCall&&) noexcept = default;
  UnaryCall& operator=(UnaryCall&&) = delete;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle);
  UnaryCallResult await_resume();

private:
  std::shared_ptr<grpc::Channel> channel_;
  std::string method_;
  std::string request_;
  std::shared_ptr<UnaryCallShared> shared_;
};

}  // namespace detail

// Sends `request` as one unary call of `method` ("/package.Service/Method") with empty metadata
// and default options, and returns the decoded reply. Throws GrpcCallFailure for a failed call;
// a reply that does not decode fails with INTERNAL.
template <class Reply, class Request>
QCoro::Task<Reply> unaryCall(std::shared_ptr<grpc::Channel> channel, std::string method,
                             const Request& request) {
  std::string bytes;
  if (!request.SerializeToString(&bytes)) {
    throw GrpcCallFailure(13, QStringLiteral("Failed to serialize the request"));
  }
  detail::UnaryCallResult result =
      co_await detail::UnaryCall(std::move(channel), std::move(method), std::move(bytes));
  if (result.statusCode != 0) {
    throw GrpcCallFailure(result.statusCode, QString::fromStdString(result.statusMessage));
  }
  Reply reply;
  if (!reply.ParseFromString(result.reply)) {
    throw GrpcCallFailure(13, QStringLiteral("Failed to parse the reply"));
  }
  co_return reply;
}

}  // namespace ostrel
