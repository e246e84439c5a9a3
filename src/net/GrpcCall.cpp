#include "net/GrpcCall.h"

#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>

#include <QMetaObject>
#include <QObject>

#include "net/EventLoopGroupManager.h"

namespace ostrel {

GrpcCallFailure::GrpcCallFailure(int statusCode, QString statusMessage,
                                 std::optional<QString> cause)
    : statusCode_(statusCode),
      statusMessage_(std::move(statusMessage)),
      cause_(std::move(cause)),
      what_("gRPC status " + std::to_string(statusCode) + ": " + statusMessage_.toStdString()) {}

namespace detail {

struct UnaryCallShared {
  std::mutex mutex;
  std::coroutine_handle<> handle;
  QObject* resumeContext = nullptr;  // per-thread and never deleted
  grpc::ClientContext* liveContext = nullptr;
  bool abandoned = false;
  UnaryCallResult result;
};

namespace {

// A QObject that lives in the calling thread, so that a queued functor runs there.
QObject* threadContext() {
  static thread_local QObject* context = new QObject;
  return context;
}

std::string flatten(const grpc::ByteBuffer& buffer) {
  std::vector<grpc::Slice> slices;
  std::string bytes;
  if (!buffer.Dump(&slices).ok()) return bytes;
  bytes.reserve(buffer.Length());
  for (const grpc::Slice& slice : slices) {
    bytes.append(reinterpret_cast<const char*>(slice.begin()), slice.size());
  }
  return bytes;
}

class UnaryCallTag final : public CompletionTag {
public:
  explicit UnaryCallTag(std::shared_ptr<UnaryCallShared> shared) : shared_(std::move(shared)) {}

  void start(grpc::Channel& channel, const std::string& method, const std::string& request) {
    grpc::Slice slice(request);
    grpc::ByteBuffer buffer(&slice, 1);
    grpc::GenericStub stub(channel.shared_from_this());
    reader_ = stub.PrepareUnaryCall(&context_, method, buffer,
                                    &EventLoopGroupManager::shared().completionQueue());
    {
      std::lock_guard lock(shared_->mutex);
      shared_->liveContext = &context_;
    }
    reader_->StartCall();
    reader_->Finish(&reply_, &status_, this);
  }

  void complete(bool) override {
    const std::shared_ptr<UnaryCallShared> shared = shared_;
    {
      std::lock_guard lock(shared->mutex);
      shared->liveContext = nullptr;
      if (!shared->abandoned) {
        shared->result = UnaryCallResult{static_cast<int>(status_.error_code()),
                                         status_.error_message(), flatten(reply_)};
        QObject* context = shared->resumeContext;
        if (context) {
          QMetaObject::invokeMethod(
              context,
              [shared] {
                std::coroutine_handle<> handle;
                {
                  std::lock_guard resumeLock(shared->mutex);
                  if (shared->abandoned) return;
                  handle = shared->handle;
                }
                handle.resume();
              },
              Qt::QueuedConnection);
        }
      }
    }
    delete this;
  }

private:
  std::shared_ptr<UnaryCallShared> shared_;
  grpc::ClientContext context_;
  grpc::ByteBuffer reply_;
  grpc::Status status_;
  std::unique_ptr<grpc::GenericClientAsyncResponseReader> reader_;
};

}  // namespace

UnaryCall::UnaryCall(std::shared_ptr<grpc::Channel> channel, std::string method,
                     std::string request)
    : channel_(std::move(channel)),
      method_(std::move(method)),
      request_(std::move(request)),
      shared_(std::make_shared<UnaryCallShared>()) {}

UnaryCall::~UnaryCall() {
  if (!shared_) return;  // moved from
  std::lock_guard lock(shared_->mutex);
  shared_->abandoned = true;
  if (shared_->liveContext) shared_->liveContext->TryCancel();
}

void UnaryCall::await_suspend(std::coroutine_handle<> handle) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->handle = handle;
    shared_->resumeContext = threadContext();
  }
  auto* tag = new UnaryCallTag(shared_);
  tag->start(*channel_, method_, request_);
}

UnaryCallResult UnaryCall::await_resume() {
  std::lock_guard lock(shared_->mutex);
  return std::move(shared_->result);
}

}  // namespace detail
}  // namespace ostrel
