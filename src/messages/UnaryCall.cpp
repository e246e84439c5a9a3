/*
 * Carries one unary call from request bytes to the resumption of its coroutine. prepareCall fills
 * the shared state before the await, await_suspend starts the call, and the completion callback
 * decodes the reply, stores the status and queues the resumption. CallGuard's destructor withdraws
 * from a call still running. The mutex orders callback and destructor, so whichever comes second
 * sees what the first one left.
 */
#include "messages/UnaryCall.h"

#include <grpcpp/support/slice.h>

#include <QMetaObject>
#include <QObject>

namespace ostrel {

std::string methodPath(std::string_view service, std::string_view method) {
  std::string path;
  // The 2 is for the slashes: "game.Auth" and "Login" give 9 + 5 + 2 = 16 characters.
  path.reserve(service.size() + method.size() + 2);
  path.append("/").append(service).append("/").append(method);
  return path;
}

namespace detail {
namespace {

std::string bytesOf(const grpc::ByteBuffer& buffer) {
  std::string bytes;
  std::vector<grpc::Slice> slices;
  // A failed dump yields empty bytes, the same as an empty reply.
  if (!buffer.Dump(&slices).ok()) return bytes;
  bytes.reserve(buffer.Length());
  for (const grpc::Slice& slice : slices) {
    bytes.append(reinterpret_cast<const char*>(slice.begin()), slice.size());
  }
  return bytes;
}

}  // namespace

void prepareCall(CallInFlight& call, std::shared_ptr<grpc::GenericStub> stub, std::string path,
                 std::string_view request, const CallMetadata& metadata,
                 const CallOptions& options) {
  call.stub = std::move(stub);
  call.path = std::move(path);
  // The slice copies the request bytes, so the caller's view need not outlive this function.
  grpc::Slice slice(request.data(), request.size());
  call.request = grpc::ByteBuffer(&slice, 1);
  for (const auto& [key, value] : metadata) call.context.AddMetadata(key, value);
  if (options.deadline) call.context.set_deadline(*options.deadline);
  if (options.waitForReady) call.context.set_wait_for_ready(*options.waitForReady);
}

ReplyMetadata copyMetadata(const std::multimap<grpc::string_ref, grpc::string_ref>& metadata) {
  ReplyMetadata copy;
  for (const auto& [key, value] : metadata) {
    copy.emplace(std::string(key.data(), key.size()), std::string(value.data(), value.size()));
  }
  return copy;
}

void CallAwaiter::await_suspend(std::coroutine_handle<> awaiting) {
  {
    std::lock_guard lock(call_->mutex);
    // Created here so that it belongs to the awaiting thread, whose event loop then runs the
    // queued resumption.
    call_->resumer = new QObject();
    call_->awaiting = awaiting;
  }
  std::shared_ptr<CallInFlight> call = call_;
  call->stub->UnaryCall(
      &call->context, call->path, grpc::StubOptions(), &call->request, &call->replyBytes,
      [call](grpc::Status status) {
        if (status.ok()) {
          // Decoding happens before the lock is taken, so a guard destroyed meanwhile does not
          // wait for it.
          if (std::optional<AppError> error = call->decodeReply(bytesOf(call->replyBytes))) {
            status = grpc::Status(grpc::StatusCode::INTERNAL, error->message().toStdString());
          }
        }
        std::lock_guard lock(call->mutex);
        call->status = std::move(status);
        call->finished = true;
        if (call->resumer == nullptr) return;
        // Always queued, also when the call ends before UnaryCall returns: the coroutine never
        // resumes inside its own await_suspend or on a gRPC thread.
        QMetaObject::invokeMethod(
            call->resumer,
            [call] {
              std::coroutine_handle<> awaiting;
              {
                std::lock_guard lock(call->mutex);
                if (call->abandoned) return;
                awaiting = call->awaiting;
              }
              // Resumed with the mutex released: the coroutine may run to its end here and destroy
              // its CallGuard, which locks the same mutex.
              awaiting.resume();
            },
            Qt::QueuedConnection);
      });
}

CallGuard::~CallGuard() {
  bool cancel = false;
  {
    std::lock_guard lock(call_->mutex);
    call_->abandoned = true;
    // A null resumer means the call was never started, so there is nothing to cancel.
    cancel = !call_->finished && call_->resumer != nullptr;
    // A resumption that is already queued sees `abandoned` and does nothing.
    if (call_->resumer != nullptr) {
      call_->resumer->deleteLater();
      call_->resumer = nullptr;
    }
  }
  // Outside the lock: cancelling may complete the call on this thread.
  if (cancel) call_->context.TryCancel();
}

}  // namespace detail
}  // namespace ostrel
