#pragma once

#include <Qt>

namespace ostrel {

class Settings;

// The application delegate: locks the interface to portrait and, on every launch, puts the
// developer server switch back to the production servers before any view reads it.
class AppDelegate {
public:
  // The launch callback: runs the launch reset and reports success.
  bool didFinishLaunching(Settings& settings);

  // Portrait only, on phone and tablet alike.
  static Qt::ScreenOrientations supportedInterfaceOrientations();

  // Sets "server_mode" to "production" and removes the host and authority overrides and the
  // trade room debug switch. Every other key keeps its value.
  static void resetServerSettings(Settings& settings);
};

}  // namespace ostrel
