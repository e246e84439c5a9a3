#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "net/GrpcCall.h"
#include "support/AwaitTask.h"

namespace ostrel::testing {

// How one game.GameService call ended: its reply, or the status it failed with.
template <class Reply>
struct GameCallOutcome {
  std::optional<Reply> reply;
  int status = 0;  // 0: OK
  QString statusMessage;
};

// Makes one unary call of game.GameService through the app's call path and waits for it.
template <class Reply, class Request>
GameCallOutcome<Reply> callGame(const std::shared_ptr<grpc::Channel>& channel,
                                const std::string& method, const Request& request) {
  const std::string path = "/game.GameService/" + method;
  auto call = [&]() -> QCoro::Task<GameCallOutcome<Reply>> {
    GameCallOutcome<Reply> outcome;
    try {
      outcome.reply = co_await unaryCall<Reply>(channel, path, request);
    } catch (const GrpcCallFailure& failure) {
      outcome.status = failure.statusCode();
      outcome.statusMessage = failure.statusMessage();
    }
    co_return outcome;
  };
  TaskOutcome<GameCallOutcome<Reply>> finished = awaitTask(call());
  if (!finished.value) {
    ADD_FAILURE() << method << " did not finish";
    return {};
  }
  return std::move(*finished.value);
}

// The reply of a call that must succeed (a default reply, and a test failure, when it did not).
template <class Reply, class Request>
Reply replyOf(const std::shared_ptr<grpc::Channel>& channel, const std::string& method,
              const Request& request) {
  GameCallOutcome<Reply> outcome = callGame<Reply>(channel, method, request);
  if (!outcome.reply) {
    ADD_FAILURE() << method << " failed with status " << outcome.status << ": "
                  << outcome.statusMessage.toStdString();
    return Reply{};
  }
  return std::move(*outcome.reply);
}

}  // namespace ostrel::testing
