#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>
#include <stop_token>

namespace ostrel {

class CardImageLoader;
class GRPCLoginService;
class Clock;
class KeychainService;
class NetworkMonitor;
class NotificationCenter;
class PlayerDatabase;
class ScenePhaseSource;
class Settings;
class TradingGRPCService;

// What the trading screens use of the app: the shared trading client and keychain, the settings,
// the clock, the scene phase and the online flag that their loops read each round, and the
// owned-card upkeep of the hub's appearance. Tests hand in their own.
struct TradingEnvironment {
  TradingGRPCService* tradingClient = nullptr;
  GRPCLoginService* gameClient = nullptr;
  NotificationCenter* notifications = nullptr;
  KeychainService* keychain = nullptr;
  Settings* settings = nullptr;
  Clock* clock = nullptr;                  // none: the shared clock
  ScenePhaseSource* scenePhase = nullptr;  // none: always active
  NetworkMonitor* network = nullptr;       // none: always online
  CardImageLoader* images = nullptr;
  PlayerDatabase* players = nullptr;
  // GetOwnedCards (stopped by the token), then the collection caches rebuilt from it; empty:
  // nothing to do.
  std::function<QCoro::Task<void>(std::stop_token)> refreshOwnedCards;
  QString bannerAdUnitID;  // "" when banners are not configured
  // Forgets the memo of the player list's size after a trade; empty: nothing to forget.
  std::function<void()> forgetTotalPlayerCount;
};

}  // namespace ostrel
