#pragma once

#include <QQmlApplicationEngine>

#include <memory>

#include "app/AppDelegate.h"
#include "platform/ScenePhase.h"
#include "platform/SerialQueue.h"
#include "players/NetworkMonitor.h"
#include "players/NewCardCache.h"

namespace ostrel {

class ContentViewModel;
class EmailVerificationViewModel;
class IdentityProvider;
class LocalTestAdsProvider;
class PersistenceController;
class PlayersUpdateMonitor;
class SignInViewModel;
class UsernameSetupViewModel;
class SettingsSheetViewModel;

// The app: owns the process-wide objects made at launch (the store, the network monitor, the
// delegate, the scene phase and the root view's model), runs the launch callback, and shows the
// one window with the root view.
class OstrelApp {
public:
  OstrelApp();
  ~OstrelApp();

  // Runs the launch reset and loads the window. False when the window could not be made.
  bool launch();
  // The exit, after the main loop and before the application object goes: cancels every call
  // and stream and ends the network thread, then waits 3 s at most in all for the writes the
  // per-user stores queued (squads, histories, the owned-card file, the swaps cache). What is
  // still queued on the shared queues then is dropped when the app goes.
  void finish();

  QQmlApplicationEngine& engine() { return engine_; }

  // The sign-in providers of the app configuration; null when one is not configured.
  IdentityProvider* googleIdentityProvider() const { return googleIdentityProvider_.get(); }
  IdentityProvider* appleIdentityProvider() const { return appleIdentityProvider_.get(); }

private:
  // First: the last to go, after everything that may queue on them.
  SharedSerialQueues sharedQueues_;
  PersistenceController& persistenceController_;
  NetworkMonitor networkMonitor_;
  AppDelegate appDelegate_;
  ApplicationScenePhase scenePhase_;
  std::unique_ptr<IdentityProvider> googleIdentityProvider_;
  std::unique_ptr<IdentityProvider> appleIdentityProvider_;
  NewCardCache ownedCardCache_;  // the signed-in user's owned-card file
  std::unique_ptr<PlayersUpdateMonitor> playersUpdateMonitor_;
  std::unique_ptr<LocalTestAdsProvider> adsProvider_;
  std::unique_ptr<ContentViewModel> contentViewModel_;
  std::unique_ptr<UsernameSetupViewModel> usernameSetupViewModel_;
  std::unique_ptr<SettingsSheetViewModel> settingsSheetViewModel_;
  std::unique_ptr<SignInViewModel> signInViewModel_;
  std::unique_ptr<EmailVerificationViewModel> emailVerificationViewModel_;
  QQmlApplicationEngine engine_;
};

}  // namespace ostrel
