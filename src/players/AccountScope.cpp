#include "players/AccountScope.h"

#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "platform/Settings.h"
#include "players/PlayersKeys.h"

namespace ostrel {

namespace {

std::optional<QString> currentUser(const Settings& settings) {
  return settings.stringValue(QString(PlayersKeys::currentUsername));
}

}  // namespace

AccountScope::AccountScope(const Settings& settings, const GRPCLoginService* game)
    : settings_(&settings),
      user_(currentUser(settings)),
      authUsername_(
          settings.stringValue(QString(GameSettingsKey::authUsername)).value_or(QString())),
      displayName_(
          settings.stringValue(QString(GameSettingsKey::tradingDisplayName)).value_or(QString())) {
  if (!game) return;
  generation_ = game->sessionGeneration();
  generationAtStart_ = *generation_;
  sessionToken_ = game->sessionToken();
}

bool AccountScope::isCurrent() const {
  if (generation_ && *generation_ != generationAtStart_) return false;
  // A sign-in names its user only after its first screens have started their calls: a scope
  // taken before that is bound by the session alone.
  return !user_ || currentUser(*settings_) == user_;
}

}  // namespace ostrel
