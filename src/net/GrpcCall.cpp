/*
 * Runs unary and server-streaming gRPC calls as coroutines that take and return raw bytes. Each
 * asynchronous step wraps its gRPC operation in a Completion, which suspends the coroutine, serves
 * as the queue's tag and later posts the resumption back to where the coroutine was waiting. The
 * outcome of a call, failed or not, is returned as a status code, message and bytes;
 * GrpcCallFailure is the exception form of such a status. Once the network has ended, no step is
 * started any more.
 */
#include "net/GrpcCall.h"

#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>

#include <atomic>

#include "platform/Clock.h"

namespace ostrel {

GrpcCallFailure::GrpcCallFailure(int statusCode, QString statusMessage,
                                 std::optional<QString> cause)
    : statusCode_(statusCode), statusMessage_(std::move(statusMessage)), cause_(std::move(cause)) {
  // RESOURCE_EXHAUSTED with gRPC's receive-limit text: a clear message, the details kept.
  if (statusCode_ == 8 && statusMessage_.startsWith(u"Received message larger than max")) {
    // The original text must be saved before the next line overwrites it. A cause passed in by the
    // caller wins, and gRPC's text is then not kept. Status 8 with any other message skips this
    // block, so "quota" would read "gRPC status 8: quota".
    if (!cause_) cause_ = statusMessage_;
    statusMessage_ = QString(kReplyTooLargeText);
    replyTooLarge_ = true;
  }
  // A screen that shows the failure as it is reads the same text as through a client's mapping.
  what_ = replyTooLarge_
              ? statusMessage_.toStdString()
              : "gRPC status " + std::to_string(statusCode_) + ": " + statusMessage_.toStdString();
}

namespace {

// Relaxed ordering is enough for both counters: each is a number on its own, and no other data is
// published through it.
std::atomic<int> unaryCallCount{0};
std::atomic<int> streamingCallCount{0};

}  // namespace

int unaryCallsInFlight() {
  return unaryCallCount.load(std::memory_order_relaxed);
}

int streamingCallsInFlight() {
  return streamingCallCount.load(std::memory_order_relaxed);
}

namespace detail {
namespace {

// Counts one call while it lives.
class CallCounted {
public:
  explicit CallCounted(std::atomic<int>& count) : count_(count) {
    count_.fetch_add(1, std::memory_order_relaxed);
  }
  ~CallCounted() { count_.fetch_sub(1, std::memory_order_relaxed); }
  CallCounted(const CallCounted&) = delete;
  CallCounted& operator=(const CallCounted&) = delete;

private:
  std::atomic<int>& count_;
};

std::string flatten(const grpc::ByteBuffer& buffer) {
  std::vector<grpc::Slice> slices;
  std::string bytes;
  // A message may be spread over several slices, which are joined in order. A failed dump gives an
  // empty string, the same as an empty message.
  if (!buffer.Dump(&slices).ok()) return bytes;
  bytes.reserve(buffer.Length());
  for (const grpc::Slice& slice : slices) {
    bytes.append(reinterpret_cast<const char*>(slice.begin()), slice.size());
  }
  return bytes;
}

grpc::ByteBuffer toBuffer(const std::string& bytes) {
  grpc::Slice slice(bytes);
  return grpc::ByteBuffer(&slice, 1);
}

UnaryCallResult resultOf(const grpc::Status& status, std::string reply = {}) {
  return UnaryCallResult{static_cast<int>(status.error_code()), status.error_message(),
                         std::move(reply)};
}

grpc::CompletionQueue* queue() {
  return &EventLoopGroupManager::shared().completionQueue();
}

// A call asked for after the app's exit ended the network: it never reaches the queue.
bool networkEnded() {
  return EventLoopGroupManager::shared().hasEnded();
}

const grpc::Status& networkEndedStatus() {
  static const grpc::Status status(grpc::StatusCode::CANCELLED, "The network has ended");
  return status;
}

// Cancels the call when its deadline passes on the deadline clock before the call ends; the
// call awaits it once it has ended and stopped it. Both run on the calling thread.
QCoro::Task<void> cancelAtDeadline(Clock& clock, std::chrono::nanoseconds after,
                                   grpc::ClientContext& context, std::stop_token callEnded,
                                   bool& passed) {
  // The sleep throws when callEnded is stopped, which leaves passed false. The context and passed
  // references point into the frame of unaryCallBytes, which awaits this task before it reads the
  // flag.
  try {
    co_await clock.sleep(after, callEnded);
  } catch (...) {
    co_return;  // the call ended first
  }
  passed = true;
  context.TryCancel();
}

}  // namespace

bool Completion::await_suspend(std::coroutine_handle<> handle) {
  // Returning false resumes the coroutine at once without running start_, so what the operation
  // would have filled in keeps its initial value.
  if (networkEnded()) return false;
  // The handle and home are stored before start_, because the completion may arrive on another
  // thread before start_ has even returned. For the same reason no member is touched after it.
  handle_ = handle;
  home_ = ResumeHome::current();
  start_(this);
  return true;
}

void Completion::complete(bool ok) {
  // Stored before the post, since the resumed coroutine reads it. The lambda copies the handle
  // because resuming can destroy this object.
  ok_ = ok;
  // The coroutine frame that holds this object lives until it is resumed.
  home_.post([handle = handle_] { handle.resume(); });
}

QCoro::Task<UnaryCallResult> unaryCallBytes(std::shared_ptr<grpc::Channel> channel,
                                            std::string method, std::string request,
                                            std::stop_token stop, CallMetadata metadata,
                                            std::string authority,
                                            std::chrono::nanoseconds deadline) {
  if (networkEnded()) co_return resultOf(networkEndedStatus());
  const CallCounted counted(unaryCallCount);
  grpc::ClientContext context;
  if (!authority.empty()) context.set_authority(authority);
  for (const auto& [key, value] : metadata) context.AddMetadata(key, value);
  std::stop_source callEnded;
  bool deadlinePassed = false;
  QCoro::Task<void> watching = cancelAtDeadline(callDeadlineClock(), deadline, context,
                                                callEnded.get_token(), deadlinePassed);
  // Declared after the context, so it is unregistered before the context is destroyed. With a
  // token that is already stopped the callback runs right here, before the call starts.
  std::stop_callback cancel(stop, [&context] { context.TryCancel(); });
  grpc::GenericStub stub(channel);
  const grpc::ByteBuffer requestBuffer = toBuffer(request);
  std::unique_ptr<grpc::GenericClientAsyncResponseReader> reader =
      stub.PrepareUnaryCall(&context, method, requestBuffer, queue());
  reader->StartCall();
  // gRPC writes into reply and status until the Finish tag comes back, so both live in the
  // coroutine frame across the suspension.
  grpc::ByteBuffer reply;
  grpc::Status status;
  co_await Completion([&](void* tag) { reader->Finish(&reply, &status, tag); });
  // Wakes the watcher before it is awaited. Without it, a call answered after 1 second under a
  // 30-second deadline would return only after 30.
  callEnded.request_stop();
  co_await std::move(watching);
  // Cancelled by its deadline, not by the caller: the status gRPC gives a call out of time.
  if (deadlinePassed && status.error_code() == grpc::StatusCode::CANCELLED &&
      !stop.stop_requested()) {
    status = grpc::Status(grpc::StatusCode::DEADLINE_EXCEEDED, kDeadlineExceededText);
  }
  co_return resultOf(status, status.ok() ? flatten(reply) : std::string());
}

QCoro::Task<UnaryCallResult> serverStreamBytes(std::shared_ptr<grpc::Channel> channel,
                                               std::string method, std::string request,
                                               std::function<bool(const std::string&)> onMessage,
                                               std::stop_token stop, std::string authority) {
  if (networkEnded()) co_return resultOf(networkEndedStatus());
  const CallCounted counted(streamingCallCount);
  grpc::ClientContext context;
  if (!authority.empty()) context.set_authority(authority);
  std::stop_callback cancel(stop, [&context] { context.TryCancel(); });
  grpc::GenericStub stub(channel);
  std::unique_ptr<grpc::GenericClientAsyncReaderWriter> call =
      stub.PrepareCall(&context, method, queue());
  const grpc::ByteBuffer requestBuffer = toBuffer(request);

  // The steps run strictly one after another, each only if the one before it succeeded. A failed
  // step skips the rest and goes to Finish, which supplies the reason.
  bool ok = co_await Completion([&](void* tag) { call->StartCall(tag); });
  if (ok) ok = co_await Completion([&](void* tag) { call->Write(requestBuffer, tag); });
  if (ok) ok = co_await Completion([&](void* tag) { call->WritesDone(tag); });
  while (ok) {
    grpc::ByteBuffer message;
    // A false result means there are no more messages, either at the normal end or after a
    // failure; the status from Finish tells which.
    ok = co_await Completion([&](void* tag) { call->Read(&message, tag); });
    // A false from onMessage ends the stream early. The call is cancelled, and the result carries
    // whatever status Finish then reports.
    if (ok && !onMessage(flatten(message))) {
      context.TryCancel();
      ok = false;
    }
  }
  grpc::Status status;
  const bool finished = co_await Completion([&](void* tag) { call->Finish(&status, tag); });
  // If the network ended in the meantime, Finish never ran and status still holds its default OK,
  // which would pass for a complete stream.
  if (!finished && status.ok()) status = networkEndedStatus();
  co_return resultOf(status);
}

}  // namespace detail
}  // namespace ostrel
