#include "net/CallsAtExit.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <stop_token>

#include <qcoro/qcorotask.h>

#include "net/EventLoopGroupManager.h"
#include "net/GRPCLoginService.h"
#include "net/GamesGRPCService.h"
#include "net/GrpcCall.h"
#include "net/MarketGRPCService.h"
#include "net/TradingGRPCService.h"
#include "platform/Clock.h"

namespace ostrel {

namespace {

using namespace std::chrono_literals;

bool noCallInFlight() {
  return unaryCallsInFlight() == 0 && streamingCallsInFlight() == 0;
}

// Ends the exit's loop when `limit` has passed, unless `stop` comes first.
QCoro::Task<void> quitAfter(Clock& clock, std::chrono::nanoseconds limit, std::stop_token stop,
                            std::shared_ptr<QEventLoop*> loop) {
  try {
    co_await clock.sleep(limit, std::move(stop));
  } catch (...) {
    co_return;  // the calls ended first
  }
  if (*loop) (*loop)->quit();
}

// A cancelled call ends through its coroutine, which resumes in this loop and frees the call.
bool waitForCallsToEnd(Clock& clock, std::chrono::nanoseconds limit) {
  if (noCallInFlight()) return true;
  QEventLoop loop;
  bool ended = false;
  QTimer poll;
  poll.setInterval(1ms);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (!noCallInFlight()) return;
    ended = true;
    loop.quit();
  });
  auto running = std::make_shared<QEventLoop*>(&loop);
  std::stop_source stopBound;
  QCoro::Task<void> bound = quitAfter(clock, limit, stopBound.get_token(), running);
  poll.start();
  loop.exec();
  *running = nullptr;
  stopBound.request_stop();
  QCoreApplication::sendPostedEvents();  // the bound's cancel, so that its frame is freed
  return ended;
}

}  // namespace

bool endCallsAtExit(const ServiceClients& clients, EventLoopGroupManager& network, Clock& clock,
                    std::chrono::nanoseconds limit) {
  if (clients.game) clients.game->release();
  if (clients.games) clients.games->release();
  if (clients.market) clients.market->release();
  if (clients.trading) clients.trading->release();
  const bool ended = waitForCallsToEnd(clock, limit);
  // Every operation has completed or been cancelled, so the thread ends at once.
  network.shutDown();
  return ended;
}

}  // namespace ostrel
