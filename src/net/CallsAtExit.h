#pragma once

#include <chrono>

namespace ostrel {

class Clock;
class EventLoopGroupManager;
class GRPCLoginService;
class GamesGRPCService;
class MarketGRPCService;
class TradingGRPCService;

// How long the exit gives the cancelled calls to end. A cancel ends a call at once whatever its
// server does; the bound only keeps a fault from holding the exit.
inline constexpr std::chrono::seconds kCallsExitWait{2};

// The four service clients; a null one is left alone.
struct ServiceClients {
  GRPCLoginService* game = nullptr;
  GamesGRPCService* games = nullptr;
  MarketGRPCService* market = nullptr;
  TradingGRPCService* trading = nullptr;
};

// The network's part of the app's exit, on the main thread after its loop has returned and while
// the application object still lives: releases the clients, which cancels every call and stream
// they run (their deadlines are timers of the stopped loop, so none would end by itself), runs an
// event loop of its own until every call has ended or `limit` has passed on `clock`, and then
// ends the network thread. Whether every call ended in time.
bool endCallsAtExit(const ServiceClients& clients, EventLoopGroupManager& network, Clock& clock,
                    std::chrono::nanoseconds limit);

}  // namespace ostrel
