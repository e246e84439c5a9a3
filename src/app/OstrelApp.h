#pragma once

#include <QQmlApplicationEngine>

#include "app/AppDelegate.h"
#include "players/NetworkMonitor.h"

namespace ostrel {

class PersistenceController;

// The app: owns the process-wide objects made at launch (the store, the network monitor and the
// delegate), runs the launch callback, and shows the one window with the root view.
class OstrelApp {
public:
  OstrelApp();

  // Runs the launch reset and loads the window. False when the window could not be made.
  bool launch();

  QQmlApplicationEngine& engine() { return engine_; }

private:
  PersistenceController& persistenceController_;
  NetworkMonitor networkMonitor_;
  AppDelegate appDelegate_;
  QQmlApplicationEngine engine_;
};

}  // namespace ostrel
