#pragma once

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "net/GrpcCall.h"
#include "support/AwaitTask.h"

namespace ostrel::testing {

// How one call ended: its reply, or the status it failed with.
template <class Reply>
struct CallOutcome {
  std::optional<Reply> reply;
  int status = 0;  // 0: OK
  QString statusMessage;
};

// Makes one unary call of `path` ("/package.Service/Method") through the app's call path and
// waits for it.
template <class Reply, class Request>
CallOutcome<Reply> callMethod(const std::shared_ptr<grpc::Channel>& channel,
                              const std::string& path, const Request& request,
                              CallMetadata metadata = {}) {
  auto call = [&]() -> QCoro::Task<CallOutcome<Reply>> {
    CallOutcome<Reply> outcome;
    try {
      // Made before the co_await: GCC 12 mishandles temporaries inside it.
      QCoro::Task<Reply> pending =
          unaryCall<Reply>(channel, path, request, std::stop_token{}, metadata);
      outcome.reply = co_await std::move(pending);
    } catch (const GrpcCallFailure& failure) {
      outcome.status = failure.statusCode();
      outcome.statusMessage = failure.statusMessage();
    }
    co_return outcome;
  };
  TaskOutcome<CallOutcome<Reply>> finished = awaitTask(call());
  if (!finished.value) {
    ADD_FAILURE() << path << " did not finish";
    return {};
  }
  return std::move(*finished.value);
}

// The reply of a call that must succeed (a default reply, and a test failure, when it did not).
template <class Reply, class Request>
Reply replyOfMethod(const std::shared_ptr<grpc::Channel>& channel, const std::string& path,
                    const Request& request, CallMetadata metadata = {}) {
  CallOutcome<Reply> outcome = callMethod<Reply>(channel, path, request, std::move(metadata));
  if (!outcome.reply) {
    ADD_FAILURE() << path << " failed with status " << outcome.status << ": "
                  << outcome.statusMessage.toStdString();
    return Reply{};
  }
  return std::move(*outcome.reply);
}

// The reply of a call that had to succeed (a default reply, and a test failure, when it did not).
template <class Reply>
Reply expectReply(const CallOutcome<Reply>& outcome) {
  if (!outcome.reply) {
    ADD_FAILURE() << "the call failed with status " << outcome.status << ": "
                  << outcome.statusMessage.toStdString();
    return Reply{};
  }
  return *outcome.reply;
}

// The same for game.GameService, by method name.
template <class Reply, class Request>
CallOutcome<Reply> callGame(const std::shared_ptr<grpc::Channel>& channel,
                            const std::string& method, const Request& request) {
  return callMethod<Reply>(channel, "/game.GameService/" + method, request);
}

template <class Reply, class Request>
Reply replyOf(const std::shared_ptr<grpc::Channel>& channel, const std::string& method,
              const Request& request) {
  return replyOfMethod<Reply>(channel, "/game.GameService/" + method, request);
}

// One server-streaming call, opened at construction through the app's call path, that keeps
// every message it receives. The waits run the event loop until the awaited message or the end
// arrives; their guard is against a hang, not a timing check.
template <class Message>
class StreamRecorder {
public:
  template <class Request>
  StreamRecorder(std::shared_ptr<grpc::Channel> channel, std::string path, const Request& request)
      : shared_(std::make_shared<Shared>()),
        watcher_(run(std::move(channel), std::move(path), request.SerializeAsString(), shared_,
                     stop_.get_token())) {}
  ~StreamRecorder() {
    if (!watcher_.isFinished()) stop();
  }
  StreamRecorder(const StreamRecorder&) = delete;
  StreamRecorder& operator=(const StreamRecorder&) = delete;

  const std::vector<Message>& messages() const { return shared_->messages; }

  // True once `count` messages have arrived; false when the stream ended with fewer.
  bool waitForMessages(std::size_t count) {
    if (shared_->messages.size() < count && !shared_->ended) {
      QEventLoop loop;
      shared_->loop = &loop;
      shared_->wanted = count;
      QTimer::singleShot(std::chrono::seconds(60), &loop, &QEventLoop::quit);
      loop.exec();
      shared_->loop = nullptr;
    }
    return shared_->messages.size() >= count;
  }

  // Waits for the end; the final status (0: OK).
  int waitForEnd() {
    const TaskOutcome<int>& outcome = watcher_.wait();
    return outcome.value ? *outcome.value : -1;
  }
  const QString& statusMessage() const { return shared_->statusMessage; }

  // Cancels the call as the app does (its stop token) and waits for the end.
  int stop() {
    stop_.request_stop();
    return waitForEnd();
  }

private:
  struct Shared {
    std::vector<Message> messages;
    QEventLoop* loop = nullptr;
    std::size_t wanted = 0;
    bool ended = false;
    QString statusMessage;

    void wake() {
      if (loop) loop->quit();
    }
  };

  // A raw request, so that any request type serves; the app's call path decodes the messages.
  struct Bytes {
    std::string bytes;
    bool SerializeToString(std::string* out) const {
      *out = bytes;
      return true;
    }
  };

  static QCoro::Task<int> run(std::shared_ptr<grpc::Channel> channel, std::string path,
                              std::string request, std::shared_ptr<Shared> shared,
                              std::stop_token stop) {
    int status = 0;
    try {
      QCoro::Task<void> call = serverStreamingCall<Message>(
          std::move(channel), std::move(path), Bytes{std::move(request)},
          [shared](const Message& message) {
            shared->messages.push_back(message);
            if (shared->messages.size() >= shared->wanted) shared->wake();
          },
          std::move(stop));
      co_await std::move(call);
    } catch (const GrpcCallFailure& failure) {
      status = failure.statusCode();
      shared->statusMessage = failure.statusMessage();
    }
    shared->ended = true;
    shared->wake();
    co_return status;
  }

  std::shared_ptr<Shared> shared_;
  std::stop_source stop_;
  TaskWatcher<int> watcher_;
};

}  // namespace ostrel::testing
