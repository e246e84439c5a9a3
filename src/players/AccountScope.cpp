/*
 * Records the sign-in state at construction and later compares it with the live state: generation
 * and name from the settings, plus the client's session when one was given. The settings are kept
 * by pointer and must outlive the scope.
 */
#include "players/AccountScope.h"

#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/SignedInAccount.h"
#include "platform/Settings.h"

namespace ostrel {

AccountScope::AccountScope(const Settings& settings, const GRPCLoginService* game)
    : settings_(&settings),
      accountGeneration_(SignedInAccount::generation(settings)),
      user_(SignedInAccount::name(settings)),
      displayName_(
          settings.stringValue(QString(GameSettingsKey::tradingDisplayName)).value_or(QString())) {
  if (!game) return;
  session_ = game->currentSignIn();
  sessionToken_ = game->sessionToken();
}

bool AccountScope::isCurrent() const {
  return user_ && isUnchanged();
}

bool AccountScope::isUnchanged() const {
  if (session_ && !session_->isUnchanged()) return false;
  // The name alone would match again after the same user signed out and back in.
  return accountGeneration_ == SignedInAccount::generation(*settings_) &&
         SignedInAccount::name(*settings_) == user_;
}

}  // namespace ostrel
