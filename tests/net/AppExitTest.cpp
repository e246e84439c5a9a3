// The app's exit as main() runs it: the application object first, the exit's steps after its
// loop, then the object gone. A program of its own, with its own main: the exit ends the
// process's one network thread, and a test here destroys the application object.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <coroutine>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "NetTestSupport.h"
#include "net/CallDeadline.h"
#include "net/CallsAtExit.h"
#include "net/EventLoopGroupManager.h"
#include "net/GRPCLoginService.h"
#include "net/KeychainService.h"
#include "net/MarketClientKeys.h"
#include "net/MarketGRPCService.h"
#include "net/SbcSetsCache.h"
#include "platform/AppConfiguration.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/Crypto.h"
#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"

namespace {

int savedArgc = 0;
char** savedArgv = nullptr;

}  // namespace

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// Runs this thread's events until the server's thread sees what the client did. The guard is
// against hangs, not a timing check.
template <class Condition>
bool eventually(Condition condition) {
  const auto guard = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > guard) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// The clients as the app builds them, against one scripted server.
struct Clients {
  TlsFixture& tls;
  VirtualClock clock;
  InMemorySecretStore secrets;
  KeychainService keychain{secrets, QStringLiteral("test.exit.auth")};
  QTemporaryDir dir;
  Settings settings{dir.path() + "/settings.ini"};
  SbcSetsCache cache{clock, dir.path() + "/Caches"};
  NotificationCenter center;
  std::unique_ptr<GRPCLoginService> game;
  std::unique_ptr<MarketGRPCService> market;

  explicit Clients(TlsFixture& fixture) : tls(fixture) {
    QJsonObject config{{"TrustRootsFile", tls.caPath}};
    for (const char* server : {"GameServer", "GamesServer", "MarketServer", "TradingServer"}) {
      config.insert(QString(server) + "Host", "localhost");
      config.insert(QString(server) + "Port", tls.server.port());
    }
    const AppConfiguration configuration =
        AppConfiguration::fromJson(QJsonDocument(config).toJson());
    GRPCLoginService::Environment gameEnvironment;
    gameEnvironment.connection = GRPCLoginService::connectionSpec(configuration);
    gameEnvironment.keychain = &keychain;
    gameEnvironment.settings = &settings;
    gameEnvironment.clock = &clock;
    gameEnvironment.sbcSetsCache = &cache;
    gameEnvironment.notifications = &center;
    game = std::make_unique<GRPCLoginService>(std::move(gameEnvironment));
    MarketGRPCService::Environment marketEnvironment;
    marketEnvironment.connection = MarketGRPCService::connectionSpec(configuration, settings);
    marketEnvironment.gameSession = [] {
      const std::optional<QString> token = QStringLiteral("game-token");
      return HeldSession{token, SignInBinding(std::make_shared<quint64>(0), true)};
    };
    marketEnvironment.notifications = &center;
    market = std::make_unique<MarketGRPCService>(std::move(marketEnvironment));
  }
};

// A server that never answers holds a unary call and a stream, and their deadlines lie beyond any
// wait (the deadline clock never moves): only a cancel ends them. The exit cancels both, they end
// in its loop, and the network thread ends; a call asked for later fails at once.
TEST(AppExitTest, TheExitCancelsHeldCallsAndStreamsAndEndsTheNetwork) {
  QCoreApplication application(savedArgc, savedArgv);
  TlsFixture tls;
  const std::string configMethod = "/game.GameService/GetAppConfig";
  const std::string listingsMethod =
      "/market.MarketplaceService/" + std::string(MarketMethod::subscribeMyListings.data(),
                                                  MarketMethod::subscribeMyListings.size());
  tls.server.onUnary(configMethod, [](const auto&) { return std::nullopt; });
  std::mutex streamMutex;
  std::optional<ScriptedGrpcServer::ServerStream> heldStream;
  tls.server.onServerStream(listingsMethod, [&](const auto&, ScriptedGrpcServer::ServerStream s) {
    const std::lock_guard lock(streamMutex);
    heldStream = std::move(s);
  });
  auto streamIs = [&](bool (ScriptedGrpcServer::ServerStream::*state)() const) {
    const std::lock_guard lock(streamMutex);
    return heldStream && ((*heldStream).*state)();
  };
  auto streamOpen = [&] {
    const std::lock_guard lock(streamMutex);
    return heldStream.has_value();
  };
  {
    Clients clients(tls);
    VirtualClock deadlines;
    const ScopedCallDeadlineClock farDeadlines(deadlines);
    TaskWatcher<QByteArray> config(clients.game->getAppConfig());
    TaskWatcher<void> listings(clients.market->subscribeMyListings([](const MyListings&) {}));
    ASSERT_TRUE(tls.server.waitForHeld(1));
    ASSERT_TRUE(eventually(streamOpen));

    // Against a hang: the exit's own bound passes and the server lets go, so that a teardown that
    // does not cancel fails here instead of holding the program.
    VirtualClock exitClock;
    bool heldPastTheExit = false;
    QTimer hangGuard;
    hangGuard.setSingleShot(true);
    QObject::connect(&hangGuard, &QTimer::timeout, [&] {
      heldPastTheExit = true;
      tls.server.releaseHeld(ScriptedGrpcServer::Reply::ok(""));
      const std::lock_guard lock(streamMutex);
      if (heldStream) heldStream->finish();
      exitClock.advance(kCallsExitWait);
    });
    hangGuard.start(30s);
    const bool ended = endCallsAtExit({clients.game.get(), nullptr, clients.market.get(), nullptr},
                                      EventLoopGroupManager::shared(), exitClock, kCallsExitWait);
    hangGuard.stop();

    EXPECT_TRUE(ended);
    EXPECT_FALSE(heldPastTheExit) << "the exit waited for the server";
    EXPECT_TRUE(EventLoopGroupManager::shared().hasEnded());
    ASSERT_TRUE(config.isFinished() && listings.isFinished()) << "both ended inside the exit";
    const AppError gameReleased =
        GRPCLoginService::makeUnavailableError(ClientRelease::releasedCause());
    const AppError marketReleased =
        MarketGRPCService::makeUnavailableError(ClientRelease::releasedCause());
    EXPECT_EQ(config.outcome().error, gameReleased);
    EXPECT_EQ(listings.outcome().error, marketReleased);
    EXPECT_TRUE(tls.server.waitUntilNoneHeld()) << "the server saw the unary call cancelled";
    EXPECT_TRUE(eventually([&] { return streamIs(&ScriptedGrpcServer::ServerStream::cancelled); }))
        << "the server saw the stream cancelled";

    TaskWatcher<QByteArray> late(clients.game->getAppConfig());
    EXPECT_TRUE(late.settle()) << "a call after the exit does not wait for a network";
    EXPECT_EQ(late.outcome().error, gameReleased);
    EXPECT_EQ(tls.server.received(configMethod).size(), 1u);
  }
}

// A coroutine of the test's own, so that one never resumed can still be freed.
struct Suspended {
  struct promise_type {
    Suspended get_return_object() {
      return {std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  std::coroutine_handle<promise_type> handle;
};

Suspended writeOn(SerialQueue& disk, std::shared_future<void> answered, bool& resumed) {
  auto write = [answered] { answered.wait(); };
  co_await detail::OffThreadAwaiter<decltype(write)>(
      [&disk](std::function<void()> job) { disk.async(std::move(job)); }, std::move(write));
  resumed = true;
}

// A write that ends only once the application object is gone hands nothing to the main thread:
// its coroutine is not resumed, and nothing is posted to the freed event loop (the sanitizers
// see any use of it).
TEST(AppExitTest, WorkThatEndsAfterTheApplicationIsGoneResumesNothing) {
  auto application = std::make_unique<QCoreApplication>(savedArgc, savedArgv);
  SerialQueue disk(QStringLiteral("test.late_disk"));
  std::promise<void> answer;
  bool resumed = false;
  const Suspended waiting = writeOn(disk, answer.get_future().share(), resumed);
  application.reset();
  answer.set_value();
  disk.sync([] {});  // the write has run and handed its end over
  EXPECT_FALSE(resumed);
  waiting.handle.destroy();
}

// The shared queues' owner goes at the end of the app's exit, once the wait for queued writes has
// passed: what has not started by then is dropped, not run after the application object.
TEST(AppExitTest, WorkStillQueuedWhenTheOwnerGoesIsDropped) {
  std::optional<SharedSerialQueues> queues(std::in_place);
  SerialQueue& files = SharedSerialQueues::named(QStringLiteral("test.files"));
  std::promise<void> started;
  std::promise<void> answer;
  const std::shared_future<void> answered = answer.get_future().share();
  files.async([&started, answered] {
    started.set_value();
    answered.wait();
  });
  bool ran = false;
  auto dropped = std::make_shared<std::promise<void>>();
  std::future<void> droppedOrRan = dropped->get_future();
  {
    const std::shared_ptr<void> goneWithTheWork(nullptr,
                                                [dropped](void*) { dropped->set_value(); });
    files.async([&ran, goneWithTheWork] { ran = true; });
  }
  started.get_future().wait();
  std::thread owner([&queues] { queues.reset(); });
  // The guard is against a hang: an owner that ran the queued write would wait for the first.
  const bool goneBeforeTheFirstEnded = droppedOrRan.wait_for(10s) == std::future_status::ready;
  answer.set_value();
  owner.join();
  EXPECT_TRUE(goneBeforeTheFirstEnded);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace ostrel::testing

int main(int argc, char* argv[]) {
  ostrel::Crypto::keepUntilProcessEnd();
  savedArgc = argc;
  savedArgv = argv;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
