/*
 * Runs the real game client against a scripted TLS server on loopback, so tests can check what is
 * sent, stored and posted without an outside service. A test scripts a reply or failure for a
 * method, calls the client, then looks at the requests the server recorded and at the keychain,
 * settings and cache. Time moves only when a test advances the virtual clock. Notifications are
 * queued, so a test has to settle them before it looks at the collected ones.
 */
#pragma once

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <chrono>
#include <memory>

#include "NetTestSupport.h"
#include "messages/GameRecords.h"
#include "net/GRPCLoginService.h"
#include "net/KeychainService.h"
#include "net/SbcSetsCache.h"
#include "platform/AppConfiguration.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"

namespace ostrel::testing {

inline std::string gameMethod(const std::string& name) {
  return "/game.GameService/" + name;
}

// Drops a task's result so that calls with different reply types fit one signature; a failure
// still passes through the await to the caller.
template <class T>
QCoro::Task<void> discard(QCoro::Task<T> task) {
  co_await std::move(task);
}

// A game client over real TLS to a scripted server on loopback, with a virtual clock, a secret
// store in memory, its own settings file, cache folder and notification center, and the two
// notifications it posts collected.
class GameClientFixture : public ::testing::Test {
protected:
  TlsFixture tls_;
  VirtualClock clock_;
  InMemorySecretStore secrets_;
  KeychainService keychain_{secrets_, QStringLiteral("test.game.auth")};
  QTemporaryDir dir_;
  // Uses dir_, as the cache does, so both must stay declared after it.
  Settings settings_{dir_.path() + "/settings.ini"};
  SbcSetsCache cache_{clock_, dir_.path() + "/Caches"};
  NotificationCenter center_;
  QObject observer_;
  QList<QVariantMap> invalidations_;
  QList<QVariantMap> grantPosts_;
  // Declared last because the client holds plain pointers to the members above, which must outlive
  // it.
  std::unique_ptr<GRPCLoginService> service_;

  GameClientFixture() {
    center_.addObserver(QString(NotificationName::authSessionDidInvalidate), &observer_,
                        [this](const QVariantMap& info) { invalidations_.append(info); });
    center_.addObserver(QString(NotificationName::levelRewardEventsDidGrant), &observer_,
                        [this](const QVariantMap& info) { grantPosts_.append(info); });
    service_ = makeService();
  }

  ~GameClientFixture() override {
    // The client goes first, then the events it may have queued are delivered while the observer
    // and the lists they append to still exist.
    service_.reset();
    processPostedEvents();
  }

  // An app configuration whose four servers are the test server.
  AppConfiguration configuration() const {
    // The client trusts the test server through this CA file.
    QJsonObject config{{"TrustRootsFile", tls_.caPath}};
    for (const char* server : {"GameServer", "GamesServer", "MarketServer", "TradingServer"}) {
      config.insert(QString(server) + "Host", "localhost");
      config.insert(QString(server) + "Port", tls_.server.port());
    }
    return AppConfiguration::fromJson(QJsonDocument(config).toJson());
  }

  // The client as the app builds it, from a configuration that names the test server.
  std::unique_ptr<GRPCLoginService> makeService(TransportBuilder builder = {}) {
    GRPCLoginService::Environment environment;
    environment.connection = GRPCLoginService::connectionSpec(configuration());
    // Empty by default; a test can pass a builder that throws to get a client without a transport.
    environment.transportBuilder = std::move(builder);
    environment.keychain = &keychain_;
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.sbcSetsCache = &cache_;
    environment.notifications = &center_;
    return std::make_unique<GRPCLoginService>(std::move(environment));
  }

  GRPCLoginService& service() { return *service_; }

  template <class Request, class Response>
  void onGame(const std::string& name, std::function<Response(const Request&)> handler) {
    tls_.server.onUnary<Request, Response>(gameMethod(name), std::move(handler));
  }

  // Scripting a method again replaces its earlier reply, so a test can change the answer between
  // two calls.
  void replyTo(const std::string& name, const google::protobuf::Message& reply) {
    answer(gameMethod(name), reply);
  }

  void failWith(const std::string& name, grpc::StatusCode code, const std::string& message) {
    fail(gameMethod(name), code, message);
  }

  // The same for any method ("/package.Service/Method").
  void answer(const std::string& method, const google::protobuf::Message& reply) {
    // The bytes are taken now and copied into the handler, so changing the message afterwards has
    // no effect until it is scripted again.
    const std::string bytes = reply.SerializeAsString();
    tls_.server.onUnary(method,
                        [bytes](const auto&) { return ScriptedGrpcServer::Reply::ok(bytes); });
  }

  void fail(const std::string& method, grpc::StatusCode code, const std::string& message) {
    tls_.server.onUnary(method, [code, message](const auto&) {
      return ScriptedGrpcServer::Reply::failure(code, message);
    });
  }

  template <class Request>
  Request lastRequestOf(const std::string& method) const {
    // The newest call counts. With no call the test is marked failed but goes on with a default
    // request, as a fatal assertion cannot be used in a function that returns a value.
    const auto calls = tls_.server.received(method);
    if (calls.empty()) {
      ADD_FAILURE() << method << " was not called";
      return Request{};
    }
    return decodeWireBytes<Request>(calls.back().request);
  }

  std::vector<ScriptedGrpcServer::ReceivedCall> received(const std::string& name) const {
    return tls_.server.received(gameMethod(name));
  }

  template <class Request>
  Request lastRequest(const std::string& name) const {
    return lastRequestOf<Request>(gameMethod(name));
  }

  // Signs in with a plain login whose reply carries `token`: a validated session as of now.
  void signIn(const std::string& token = "tok-1") {
    // Goes through the real login and so replaces whatever was scripted for Login; script a
    // different reply after this call.
    game::LoginResponse reply;
    reply.set_session_token(token);
    replyTo("Login", reply);
    EXPECT_TRUE(valueOf(service().login("player", "secret")));
  }

  std::optional<QString> keychainItem(QLatin1StringView account) {
    return valueOf(keychain_.load(QString(account)));
  }

  void advance(std::chrono::milliseconds by) { clock_.advance(by); }

  // Lets the queued notifications reach their observers.
  void settle() { processPostedEvents(); }
};

}  // namespace ostrel::testing
