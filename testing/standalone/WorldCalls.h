#pragma once

#include <grpcpp/support/status.h>

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "testing/ScriptedGrpcServer.h"

namespace ostrel {
class Clock;
class RandomSource;
}  // namespace ostrel

namespace ostrel::testing::world {

// A call that a world's rule turns down with a status; the serving wrapper answers with it.
struct Refusal {
  grpc::StatusCode code;
  std::string message;
};

[[noreturn]] inline void refuse(grpc::StatusCode code, std::string message) {
  throw Refusal{code, std::move(message)};
}

// The refusals of a signed-in call without a known session, worded so that the app takes them
// for an expired session.
[[noreturn]] inline void refuseMissingSession() {
  refuse(grpc::StatusCode::UNAUTHENTICATED, "Missing session");
}
[[noreturn]] inline void refuseInvalidSession() {
  refuse(grpc::StatusCode::UNAUTHENTICATED, "Invalid session");
}

// Answers `path` with `rule` of the decoded request; an undecodable request is INVALID_ARGUMENT
// and a Refusal is answered with its status.
template <class Request, class Response>
void serveUnary(
    ScriptedGrpcServer& server, const std::string& path,
    std::function<Response(const ScriptedGrpcServer::ReceivedCall&, const Request&)> rule) {
  using Reply = ScriptedGrpcServer::Reply;
  server.onUnary(
      path,
      [rule =
           std::move(rule)](const ScriptedGrpcServer::ReceivedCall& call) -> std::optional<Reply> {
        Request request;
        if (!request.ParseFromString(call.request)) {
          return Reply::failure(grpc::StatusCode::INVALID_ARGUMENT, "undecodable request");
        }
        try {
          return Reply::ok(rule(call, request).SerializeAsString());
        } catch (const Refusal& refusal) {
          return Reply::failure(refusal.code, refusal.message);
        }
      });
}

// A fresh random (version 4) UUID in lower-case text, for ids that the app parses as UUIDs.
std::string newUuid(RandomSource& random);

// A number from 0 to `bound` - 1, uniformly drawn (`bound` at least 1).
int randomBelow(RandomSource& random, int bound);

// A random hexadecimal session token.
std::string newToken(RandomSource& random);

qint64 nowMs(const Clock& clock);

// The UTC day of `ms` as "YYYY-MM-DD".
QString dayText(qint64 ms);

// A limit as the servers read it: the default when none (0 or less) is given, else at most `max`.
int effectiveLimit(int requested, int defaultLimit, int max);

}  // namespace ostrel::testing::world
