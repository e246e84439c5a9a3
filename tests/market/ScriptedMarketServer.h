#pragma once

// A marketplace server that the tests script over TLS on loopback, with the app's marketplace
// client in front of it: unary replies set per method, and the two subscriptions answered by a
// plan (end at once, fail at once, or stay open for the test to write to).

#include <grpcpp/grpcpp.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "messages/market.pb.h"
#include "net/MarketGRPCService.h"
#include "platform/AppConfiguration.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"

namespace ostrel::testing {

inline std::string marketPath(QLatin1StringView method) {
  return "/market.MarketplaceService/" + std::string(method.data(), method.size());
}

class ScriptedMarketServer {
public:
  enum class StreamStep { end, fail, hold };

  // `stream` is "SubscribeMarketListings" or "SubscribeMyListings".
  explicit ScriptedMarketServer(QLatin1StringView stream) {
    ca_.writeCertificate(caPath_);
    server_.onServerStream(
        marketPath(stream), [this](const auto&, ScriptedGrpcServer::ServerStream s) {
          std::lock_guard lock(mutex_);
          StreamStep step = StreamStep::hold;
          if (!plan_.empty()) {
            step = plan_.front();
            plan_.pop_front();
          }
          ++subscriptions_;
          if (step == StreamStep::end) {
            s.finish();
          } else if (step == StreamStep::fail) {
            s.finish(grpc::Status(grpc::StatusCode::UNAVAILABLE, "UNAVAILABLE: stream broke"));
          } else {
            streams_.push_back(s);
          }
        });
    QJsonObject config{{"MarketServerHost", "localhost"},
                       {"MarketServerPort", server_.port()},
                       {"TrustRootsFile", caPath_}};
    const AppConfiguration configuration =
        AppConfiguration::fromJson(QJsonDocument(config).toJson());
    MarketGRPCService::Environment environment;
    environment.connection = MarketGRPCService::connectionSpec(configuration, settings_);
    environment.gameSession = [this] {
      return HeldSession{token_, SignInBinding(signIns_, token_.has_value())};
    };
    environment.notifications = &center_;
    client_ = std::make_unique<MarketGRPCService>(std::move(environment));
  }

  MarketGRPCService& client() { return *client_; }
  ScriptedGrpcServer& server() { return server_; }
  void setToken(std::optional<QString> token) {
    token_ = std::move(token);
    ++*signIns_;
  }

  void planStreams(std::initializer_list<StreamStep> steps) {
    std::lock_guard lock(mutex_);
    plan_.insert(plan_.end(), steps);
  }
  int subscriptions() const {
    std::lock_guard lock(mutex_);
    return subscriptions_;
  }
  std::size_t heldStreams() const {
    std::lock_guard lock(mutex_);
    return streams_.size();
  }
  // Writes to, or finishes, the newest stream held open.
  void write(const google::protobuf::Message& message) {
    std::lock_guard lock(mutex_);
    streams_.back().write(message.SerializeAsString());
  }
  // Writes to the `index`-th stream held open, in the order they were opened.
  void writeTo(std::size_t index, const google::protobuf::Message& message) {
    std::lock_guard lock(mutex_);
    streams_.at(index).write(message.SerializeAsString());
  }
  void finishHeld(const grpc::Status& status = grpc::Status::OK) {
    std::lock_guard lock(mutex_);
    streams_.back().finish(status);
  }

  void reply(QLatin1StringView method, const google::protobuf::Message& message) {
    const std::string bytes = message.SerializeAsString();
    server_.onUnary(marketPath(method),
                    [bytes](const auto&) { return ScriptedGrpcServer::Reply::ok(bytes); });
  }
  void fail(QLatin1StringView method, grpc::StatusCode code, const std::string& text) {
    server_.onUnary(marketPath(method), [code, text](const auto&) {
      return ScriptedGrpcServer::Reply::failure(code, text);
    });
  }
  // Holds every call of `method` until the test releases it.
  void hold(QLatin1StringView method) {
    server_.onUnary(marketPath(method), [](const auto&) { return std::nullopt; });
  }
  std::size_t calls(QLatin1StringView method) const {
    return server_.received(marketPath(method)).size();
  }

private:
  TestCertificateAuthority ca_;
  QTemporaryDir dir_;
  QString caPath_ = dir_.path() + "/ca.pem";
  Settings settings_{dir_.path() + "/settings.ini"};
  NotificationCenter center_;
  ScriptedGrpcServer server_{ca_.issue({"localhost"}, {"127.0.0.1"})};
  std::optional<QString> token_ = QStringLiteral("game-token");
  std::shared_ptr<quint64> signIns_ = std::make_shared<quint64>(0);
  mutable std::mutex mutex_;
  std::deque<StreamStep> plan_;
  std::vector<ScriptedGrpcServer::ServerStream> streams_;
  int subscriptions_ = 0;
  // Last: released first, while the server still answers.
  std::unique_ptr<MarketGRPCService> client_;
};

}  // namespace ostrel::testing
