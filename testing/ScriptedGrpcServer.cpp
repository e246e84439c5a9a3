/*
 * Runs a TLS gRPC server inside the test process and lets handlers registered by method name
 * decide each answer. The generic service makes one Reactor per call; it reads the single request
 * and hands it to dispatch, which starts a stream, answers at once, or parks the reactor in held_
 * for a later release. A stream's reactor and its handles meet in a shared State with its own
 * mutex. Where both locks are needed, the server's mutex is taken before the stream's. Reactors
 * are answered with the server's mutex released, because a call that ends takes it again in
 * forget.
 */
#include "testing/ScriptedGrpcServer.h"

#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/grpcpp.h>
#include <grpcpp/security/server_credentials.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace ostrel::testing {
namespace {

// A received message may be split over several slices, so they are joined in order. A buffer that
// cannot be dumped gives an empty string, the same as an empty request.
std::string flatten(const grpc::ByteBuffer& buffer) {
  std::vector<grpc::Slice> slices;
  std::string bytes;
  if (!buffer.Dump(&slices).ok()) return bytes;
  for (const grpc::Slice& slice : slices) {
    bytes.append(reinterpret_cast<const char*>(slice.begin()), slice.size());
  }
  return bytes;
}

}  // namespace

// Shared by the reactor, the server's list and every copy of the stream handle, so a handle that a
// test keeps can outlive the reactor; it then finds `reactor` null and its writes are dropped.
struct ScriptedGrpcServer::ServerStream::State {
  // Recursive: the runtime may run a reaction inline while a write holds the lock, and holding it
  // keeps the reactor alive (it is deleted only after OnDone has taken the lock).
  std::recursive_mutex mutex;
  Reactor* reactor = nullptr;  // null once the call is done
  // Messages accepted but not yet handed to gRPC, oldest first.
  std::vector<std::string> queue;
  // True from StartWrite until OnWriteDone: gRPC allows one outstanding write per call.
  bool writing = false;
  // Set by the first finish; messages queued before it still go out ahead of the status.
  bool finishing = false;
  bool cancelled = false;
  grpc::Status finalStatus;
  // Bytes of the write in flight. StartWrite keeps only a pointer, so they must stay put until
  // OnWriteDone.
  grpc::ByteBuffer current;
};

// Serves one call and deletes itself in OnDone. The server holds plain pointers to it, which
// forget removes before the deletion.
class ScriptedGrpcServer::Reactor final : public grpc::ServerGenericBidiReactor {
public:
  Reactor(ScriptedGrpcServer* server, grpc::GenericCallbackServerContext* context)
      : server_(server), context_(context) {
    StartRead(&request_);
  }

  // Runs once per call, as no second read is started. `ok` is false when the client ends the call
  // without sending a message.
  void OnReadDone(bool ok) override {
    if (!ok) {
      Finish(grpc::Status(grpc::StatusCode::INTERNAL, "no request"));
      return;
    }
    ReceivedCall call;
    call.method = context_->method();
    // Kept on the reactor because `call` is moved away, while releaseHeld still has to match held
    // calls by method.
    method = call.method;
    call.request = flatten(request_);
    call.authority = context_->host();
    // Keys and values are views into the context, so they are copied to outlive the call. Repeated
    // keys all survive in the multimap.
    for (const auto& [key, value] : context_->client_metadata()) {
      call.metadata.emplace(std::string(key.data(), key.size()),
                            std::string(value.data(), value.size()));
    }
    server_->dispatch(this, std::move(call));
  }

  // Must run once per unary call. For a held call, whoever takes the reactor out of held_ under
  // the server's mutex is the one to answer it. A failure sends its status alone, without the
  // message.
  void answer(const Reply& reply) {
    if (!reply.status.ok()) {
      Finish(reply.status);
      return;
    }
    grpc::Slice slice(reply.message);
    // A member rather than a local, since the write goes on after this method returns.
    response_ = grpc::ByteBuffer(&slice, 1);
    StartWriteAndFinish(&response_, grpc::WriteOptions(), grpc::Status::OK);
  }

  // Server streaming: sends queued messages one at a time, then the final status.
  void startStream(std::shared_ptr<ServerStream::State> stream) { stream_ = std::move(stream); }

  void OnWriteDone(bool ok) override {
    std::lock_guard lock(stream_->mutex);
    stream_->writing = false;
    // A failed write counts as a cancellation, so pumpLocked ends the call instead of trying the
    // rest of the queue.
    if (!ok) stream_->cancelled = true;
    pumpLocked();
  }

  void OnCancel() override {
    if (!stream_) {
      // A held call must still be finished, or the server's shutdown waits for it forever.
      server_->cancelHeld(this);
      return;
    }
    std::lock_guard lock(stream_->mutex);
    // With a write in flight pumpLocked does nothing yet; OnWriteDone then calls it again and the
    // call is finished there.
    stream_->cancelled = true;
    pumpLocked();
  }

  void OnDone() override {
    // The lock's scope closes before the deletion below, which may drop the last reference to the
    // State that owns the mutex.
    if (stream_) {
      std::lock_guard lock(stream_->mutex);
      stream_->reactor = nullptr;
    }
    server_->forget(this);
    delete this;
  }

  // Takes the stream's next step; the caller holds its mutex. After write(a), write(b), finish():
  // a starts at once, b waits in the queue, a's OnWriteDone starts b, and b's OnWriteDone sends
  // the final status. A cancellation goes before anything still queued.
  void pumpLocked() {
    ServerStream::State& state = *stream_;
    if (state.writing || finished_) return;
    if (state.cancelled) {
      // Set before Finish, because a reaction run inline can enter this method again and a call
      // may be finished only once.
      finished_ = true;
      Finish(grpc::Status(grpc::StatusCode::CANCELLED, "cancelled"));
      return;
    }
    if (!state.queue.empty()) {
      grpc::Slice slice(state.queue.front());
      state.queue.erase(state.queue.begin());
      state.current = grpc::ByteBuffer(&slice, 1);
      // Set before StartWrite for the same reason: an inline OnWriteDone must find it true and
      // clear it, not have it set afterwards.
      state.writing = true;
      StartWrite(&state.current);
      return;
    }
    if (state.finishing) {
      finished_ = true;
      Finish(state.finalStatus);
    }
  }

  // Set by a cancellation before the call was held; guarded by the server's mutex.
  bool cancelledBeforeHeld = false;
  std::string method;  // set once the request is read
  // What the handler answered while answers were kept back; guarded by the server's mutex.
  std::optional<Reply> keptAnswer;

private:
  std::shared_ptr<ServerStream::State> stream_;
  bool finished_ = false;
  ScriptedGrpcServer* server_;
  grpc::GenericCallbackServerContext* context_;
  grpc::ByteBuffer request_;
  grpc::ByteBuffer response_;
};

namespace {

// Being generic, it takes calls to any method without generated service code; the names are
// matched as strings in dispatch.
class ScriptedService final : public grpc::CallbackGenericService {
public:
  explicit ScriptedService(ScriptedGrpcServer* server) : server_(server) {}
  grpc::ServerGenericBidiReactor* CreateReactor(
      grpc::GenericCallbackServerContext* context) override {
    return new ScriptedGrpcServer::Reactor(server_, context);
  }

private:
  ScriptedGrpcServer* server_;
};

}  // namespace

ScriptedGrpcServer::ScriptedGrpcServer(const TestCertificateAuthority::Identity& identity, int port)
    : service_(std::make_unique<ScriptedService>(this)) {
  grpc::SslServerCredentialsOptions tls;
  tls.pem_key_cert_pairs.push_back(
      {identity.privateKeyPem.toStdString(), identity.certificatePem.toStdString()});
  grpc::ServerBuilder builder;
  // A port that another server holds must fail here instead of being shared with it.
  builder.AddChannelArgument(GRPC_ARG_ALLOW_REUSEPORT, 0);
  const std::string address = "127.0.0.1:" + std::to_string(port);
  // gRPC stores the bound port in port_: the chosen one when `port` is 0, or 0 when binding
  // failed, which the check below relies on.
  builder.AddListeningPort(address, grpc::SslServerCredentials(tls), &port_);
  // 64 MiB each way; gRPC's default limit for received messages is 4 MiB.
  builder.SetMaxReceiveMessageSize(64 * 1024 * 1024);
  builder.SetMaxSendMessageSize(64 * 1024 * 1024);
  builder.RegisterCallbackGenericService(service_.get());
  server_ = builder.BuildAndStart();
  if (!server_ || port_ == 0) {
    throw std::runtime_error("cannot listen on " + address + " (is the port in use?)");
  }
}

// The order matters. stopping_ comes first, so that no call is parked after held_ has been
// emptied; then held calls and open streams are ended, because Shutdown waits for unfinished
// calls.
ScriptedGrpcServer::~ScriptedGrpcServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  releaseHeld(Reply::failure(grpc::StatusCode::CANCELLED, "server stopping"));
  std::vector<std::shared_ptr<ServerStream::State>> streams;
  {
    std::lock_guard lock(mutex_);
    // Copied so that finish runs without the server's mutex, which forget locks when a call ends.
    streams = streams_;
  }
  for (const auto& state : streams) {
    ServerStream stream;
    stream.state_ = state;
    stream.finish(grpc::Status(grpc::StatusCode::CANCELLED, "server stopping"));
  }
  // Calls still running after five seconds, such as one blocked in its handler, are cancelled by
  // gRPC.
  server_->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(5));
  server_->Wait();
}

// Registering a method again replaces its handler; a call already dispatched goes on with the copy
// it took.
void ScriptedGrpcServer::onUnary(const std::string& method, UnaryHandler handler) {
  std::lock_guard lock(mutex_);
  handlers_[method] = std::move(handler);
}

ScriptedGrpcServer::UnaryHandler ScriptedGrpcServer::handlerFor(const std::string& method) const {
  std::lock_guard lock(mutex_);
  const auto found = handlers_.find(method);
  return found == handlers_.end() ? UnaryHandler() : found->second;
}

void ScriptedGrpcServer::ServerStream::write(std::string message) {
  // Runs before the lock is taken, so a slow rewrite does not block the stream's reactions. It
  // also runs for messages that are then dropped.
  if (rewrite_) message = (*rewrite_)(std::move(message));
  std::lock_guard lock(state_->mutex);
  if (!state_->reactor || state_->finishing || state_->cancelled) return;
  state_->queue.push_back(std::move(message));
  state_->reactor->pumpLocked();
}

void ScriptedGrpcServer::ServerStream::finish(const grpc::Status& status) {
  std::lock_guard lock(state_->mutex);
  // The first finish wins; a later one cannot change the status.
  if (!state_->reactor || state_->finishing) return;
  state_->finishing = true;
  state_->finalStatus = status;
  state_->reactor->pumpLocked();
}

// Also true once the call has ended normally, since the reactor is gone then too.
bool ScriptedGrpcServer::ServerStream::cancelled() const {
  std::lock_guard lock(state_->mutex);
  return state_->cancelled || !state_->reactor;
}

// The copy shares the State but has its own rewrite, so this handle is unaffected.
// stream.rewritten(f).rewritten(g).write(m) sends g(f(m)).
ScriptedGrpcServer::ServerStream ScriptedGrpcServer::ServerStream::rewritten(
    Rewrite rewrite) const {
  ServerStream stream = *this;
  if (rewrite_) {
    rewrite = [first = rewrite_, then = std::move(rewrite)](std::string message) {
      return then((*first)(std::move(message)));
    };
  }
  stream.rewrite_ = std::make_shared<const Rewrite>(std::move(rewrite));
  return stream;
}

void ScriptedGrpcServer::onServerStream(const std::string& method, StreamHandler handler) {
  std::lock_guard lock(mutex_);
  streamHandlers_[method] = std::move(handler);
}

ScriptedGrpcServer::StreamHandler ScriptedGrpcServer::streamHandlerFor(
    const std::string& method) const {
  std::lock_guard lock(mutex_);
  const auto found = streamHandlers_.find(method);
  return found == streamHandlers_.end() ? StreamHandler() : found->second;
}

// Counts all calls recorded since the server started, so earlier ones count towards `count`.
// Returns false on timeout.
bool ScriptedGrpcServer::waitForReceived(const std::string& method, std::size_t count,
                                         int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    return std::count_if(received_.begin(), received_.end(), [&](const ReceivedCall& call) {
             return call.method == method;
           }) >= static_cast<std::ptrdiff_t>(count);
  });
}

std::size_t ScriptedGrpcServer::openStreamCount() const {
  std::lock_guard lock(mutex_);
  std::size_t open = 0;
  for (const auto& stream : streams_) {
    std::lock_guard streamLock(stream->mutex);
    if (stream->reactor && !stream->finishing && !stream->cancelled) ++open;
  }
  return open;
}

// Handlers are copied under the lock and run outside it, so they may call the server's own
// methods. When a method has both kinds, the stream handler is used.
void ScriptedGrpcServer::dispatch(Reactor* reactor, ReceivedCall call) {
  UnaryHandler handler;
  StreamHandler streamHandler;
  bool recordedNow = false;
  {
    std::lock_guard lock(mutex_);
    auto it = handlers_.find(call.method);
    if (it != handlers_.end()) handler = it->second;
    auto streamIt = streamHandlers_.find(call.method);
    if (streamIt != streamHandlers_.end()) streamHandler = streamIt->second;
    // A stream is recorded before its handler can write: a test that saw a message sees the call.
    recordedNow = streamHandler || !handler;
    if (recordedNow) received_.push_back(call);
  }
  if (recordedNow) changed_.notify_all();
  if (streamHandler) {
    auto state = std::make_shared<ServerStream::State>();
    state->reactor = reactor;
    // Must come before the handler runs: its first write may already lead to OnWriteDone, which
    // uses the reactor's stream.
    reactor->startStream(state);
    {
      std::lock_guard lock(mutex_);
      // Ended calls are forgotten, so that a long-running server does not keep every stream.
      std::erase_if(streams_, [](const auto& stream) {
        std::lock_guard streamLock(stream->mutex);
        return stream->reactor == nullptr;
      });
      // Listed before the handler runs, so that openStreamCount and the destructor see a stream
      // whose handler is still busy.
      streams_.push_back(state);
    }
    ServerStream stream;
    stream.state_ = state;
    streamHandler(call, stream);
    return;
  }
  if (!handler) {
    reactor->answer(
        Reply::failure(grpc::StatusCode::UNIMPLEMENTED, "no handler for " + call.method));
    return;
  }
  // A unary call is recorded once its handler has run and before it is answered: a test that
  // sees the call sees what the handler did, and one that has the reply sees the call.
  const std::optional<Reply> reply = handler(call);
  bool held = false;
  {
    std::lock_guard lock(mutex_);
    // Kept means the handler did answer but the answer has to wait; an empty reply is held
    // regardless.
    const bool kept = keepsAnswers_ || keptMethods_.count(call.method) > 0;
    received_.push_back(std::move(call));
    // Decided under the same lock that cancelHeld takes. A cancellation that came first has set
    // the flag, and one that comes later finds the reactor in held_, so neither is lost.
    held = (!reply || kept) && !stopping_ && !reactor->cancelledBeforeHeld;
    if (held) {
      // Stays empty when the handler itself held the call, which is how releaseKeptAnswers tells
      // the two apart.
      reactor->keptAnswer = reply;
      held_.push_back(reactor);
    }
  }
  changed_.notify_all();
  // A held reactor is not touched from here on: another thread may already have answered it, and
  // it may have deleted itself.
  if (!held)
    reactor->answer(reply ? *reply : Reply::failure(grpc::StatusCode::CANCELLED, "cancelled"));
}

void ScriptedGrpcServer::cancelHeld(Reactor* reactor) {
  {
    std::lock_guard lock(mutex_);
    const auto found = std::find(held_.begin(), held_.end(), reactor);
    if (found == held_.end()) {
      // Not held (yet): a handler may still be deciding, or the call was answered.
      reactor->cancelledBeforeHeld = true;
      return;
    }
    // Removing it under the lock makes this thread the only one to answer, even if a release runs
    // at the same moment.
    held_.erase(found);
  }
  changed_.notify_all();
  reactor->answer(Reply::failure(grpc::StatusCode::CANCELLED, "cancelled"));
}

// Usually finds nothing, as answered calls have left held_ already; it ensures that no pointer
// outlasts its reactor.
void ScriptedGrpcServer::forget(Reactor* reactor) {
  std::lock_guard lock(mutex_);
  held_.erase(std::remove(held_.begin(), held_.end(), reactor), held_.end());
}

std::vector<ScriptedGrpcServer::ReceivedCall> ScriptedGrpcServer::received(
    const std::string& method) const {
  std::lock_guard lock(mutex_);
  if (method.empty()) return received_;
  std::vector<ReceivedCall> calls;
  for (const ReceivedCall& call : received_) {
    if (call.method == method) calls.push_back(call);
  }
  return calls;
}

std::size_t ScriptedGrpcServer::heldCount() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

// Looks at the calls held now, not at how many were ever held.
bool ScriptedGrpcServer::waitForHeld(std::size_t count, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return held_.size() >= count; });
}

bool ScriptedGrpcServer::waitUntilNoneHeld(int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return held_.empty(); });
}

// Sends `reply` to every held call, also to those with a kept answer, which is then not used.
void ScriptedGrpcServer::releaseHeld(const Reply& reply) {
  std::vector<Reactor*> held;
  {
    std::lock_guard lock(mutex_);
    held.swap(held_);
  }
  for (Reactor* reactor : held) reactor->answer(reply);
}

void ScriptedGrpcServer::releaseHeld(const std::string& method, const Reply& reply) {
  std::vector<Reactor*> released;
  {
    std::lock_guard lock(mutex_);
    // Moves the matching calls to the front, both groups in order of arrival: with A1, B1, A2
    // held, releasing A answers A1 then A2 and leaves B1.
    const auto others = std::stable_partition(
        held_.begin(), held_.end(), [&](Reactor* reactor) { return reactor->method == method; });
    released.assign(held_.begin(), others);
    held_.erase(held_.begin(), others);
  }
  changed_.notify_all();
  for (Reactor* reactor : released) reactor->answer(reply);
}

// Affects calls decided from now on; turning it off leaves those already held until they are
// released.
void ScriptedGrpcServer::keepAnswersBack(bool keep) {
  std::lock_guard lock(mutex_);
  keepsAnswers_ = keep;
}

void ScriptedGrpcServer::keepAnswersOf(const std::string& method, bool keep) {
  std::lock_guard lock(mutex_);
  if (keep) {
    keptMethods_.insert(method);
  } else {
    keptMethods_.erase(method);
  }
}

// Calls that their handler held without a reply stay held, as there is no answer to send for them.
void ScriptedGrpcServer::releaseKeptAnswers() {
  std::vector<std::pair<Reactor*, Reply>> released;
  {
    std::lock_guard lock(mutex_);
    const auto kept = std::stable_partition(held_.begin(), held_.end(),
                                            [](Reactor* reactor) { return reactor->keptAnswer; });
    for (auto it = held_.begin(); it != kept; ++it) {
      // The reply is moved out of the reactor, since the reactor may be deleted while it is being
      // answered.
      released.emplace_back(*it, *std::exchange((*it)->keptAnswer, std::nullopt));
    }
    held_.erase(held_.begin(), kept);
  }
  changed_.notify_all();
  for (const auto& [reactor, reply] : released) reactor->answer(reply);
}

}  // namespace ostrel::testing
