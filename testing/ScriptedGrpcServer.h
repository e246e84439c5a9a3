#pragma once

#include <grpcpp/support/status.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testing/TestCertificateAuthority.h"

namespace grpc {
class Server;
class CallbackGenericService;
}  // namespace grpc

namespace ostrel::testing {

// A gRPC server over TLS on loopback whose unary methods tests script: each call is answered by
// the handler registered for its method, and every call received is recorded (method, request
// bytes, metadata, authority), a unary one once its handler has run. Methods without a handler
// answer UNIMPLEMENTED.
//
// A handler may hold a call (return no reply); the test answers it later with `releaseHeld`.
class ScriptedGrpcServer {
public:
  struct Reply {
    grpc::Status status;
    std::string message;  // the encoded reply when the status is OK

    static Reply ok(std::string message) { return {grpc::Status::OK, std::move(message)}; }
    static Reply failure(grpc::StatusCode code, std::string text) {
      return {grpc::Status(code, std::move(text)), {}};
    }
  };

  struct ReceivedCall {
    std::string method;  // "/game.GameService/Login"
    std::string request;
    std::multimap<std::string, std::string> metadata;
    std::string authority;
  };

  using UnaryHandler = std::function<std::optional<Reply>(const ReceivedCall&)>;

  // The server side of one server-streaming call. Messages are sent in the order written; a
  // test may keep the stream and write or finish later (a stalled stream). Writes after the
  // client cancelled, or after `finish`, are dropped.
  class ServerStream {
  public:
    using Rewrite = std::function<std::string(std::string)>;

    void write(std::string message);
    void finish(const grpc::Status& status = grpc::Status::OK);
    bool cancelled() const;
    // The same stream, each message passed through `rewrite` before it is written (after any
    // rewrite this stream already has); copies keep it.
    ServerStream rewritten(Rewrite rewrite) const;

    struct State;

  private:
    friend class ScriptedGrpcServer;
    std::shared_ptr<State> state_;
    std::shared_ptr<const Rewrite> rewrite_;
  };

  using StreamHandler = std::function<void(const ReceivedCall&, ServerStream)>;

  // Listens on 127.0.0.1 with the given certificate and key, on `port` (0: a free port). Throws
  // std::runtime_error when it cannot listen there.
  explicit ScriptedGrpcServer(const TestCertificateAuthority::Identity& identity, int port = 0);
  ~ScriptedGrpcServer();
  ScriptedGrpcServer(const ScriptedGrpcServer&) = delete;
  ScriptedGrpcServer& operator=(const ScriptedGrpcServer&) = delete;

  int port() const { return port_; }

  void onUnary(const std::string& method, UnaryHandler handler);
  // The handler registered for `method` (empty when none), so that a test can wrap it.
  UnaryHandler handlerFor(const std::string& method) const;

  // Typed form: `handler` gets the decoded request and returns the reply message.
  template <class Request, class Response>
  void onUnary(const std::string& method, std::function<Response(const Request&)> handler) {
    onUnary(method, [handler](const ReceivedCall& call) -> std::optional<Reply> {
      Request request;
      if (!request.ParseFromString(call.request)) {
        return Reply::failure(grpc::StatusCode::INVALID_ARGUMENT, "undecodable request");
      }
      return Reply::ok(handler(request).SerializeAsString());
    });
  }

  // A server-streaming method: `handler` gets the call and its stream.
  void onServerStream(const std::string& method, StreamHandler handler);
  // The stream handler registered for `method` (empty when none), so that it can be wrapped.
  StreamHandler streamHandlerFor(const std::string& method) const;

  std::vector<ReceivedCall> received(const std::string& method = {}) const;
  // Waits (in real time, for another thread's call) until `count` calls of `method` arrived.
  bool waitForReceived(const std::string& method, std::size_t count, int timeoutMs = 10000) const;
  // Streams still open (not finished by the test or ended by the client).
  std::size_t openStreamCount() const;

  // Calls held by their handler, and their answer.
  std::size_t heldCount() const;
  bool waitForHeld(std::size_t count, int timeoutMs = 10000) const;
  // Waits until no call is held (each released, or left by its client).
  bool waitUntilNoneHeld(int timeoutMs = 10000) const;
  void releaseHeld(const Reply& reply);
  // Answers the held calls of one method ("/trading.TradingService/GetRoom") only.
  void releaseHeld(const std::string& method, const Reply& reply);
  // While on, every unary call (or those of `method`) is applied by its handler at once and its
  // answer is held: a server that does what it is asked and answers late. A call its client
  // leaves is answered as cancelled; `releaseKeptAnswers` sends each of the others its own.
  void keepAnswersBack(bool keep);
  void keepAnswersOf(const std::string& method, bool keep);
  void releaseKeptAnswers();

  class Reactor;

private:
  friend class Reactor;
  void dispatch(Reactor* reactor, ReceivedCall call);
  void forget(Reactor* reactor);
  // The client left a call: a held one is finished and no longer counted as held.
  void cancelHeld(Reactor* reactor);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::string, UnaryHandler> handlers_;
  std::map<std::string, StreamHandler> streamHandlers_;
  std::vector<ReceivedCall> received_;
  std::vector<Reactor*> held_;
  bool stopping_ = false;  // calls that come while the server stops are not held
  bool keepsAnswers_ = false;
  std::set<std::string> keptMethods_;
  std::vector<std::shared_ptr<ServerStream::State>> streams_;
  std::unique_ptr<grpc::CallbackGenericService> service_;
  std::unique_ptr<grpc::Server> server_;
  int port_ = 0;
};

}  // namespace ostrel::testing
