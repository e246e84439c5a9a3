/*
 * Turns network-layer events into queued notifications, and reads the reward grants back out of
 * their user info.
 */
#include "net/AppNotifications.h"

#include "net/GameClientKeys.h"

namespace ostrel {

void postAuthSessionDidInvalidate(const QString& message, NotificationCenter& center) {
  center.post(QString(NotificationName::authSessionDidInvalidate),
              {{QString(NotificationKey::message), message}});
}

void postLevelRewardGrants(const google::protobuf::RepeatedPtrField<game::LevelRewardGrant>& grants,
                           NotificationCenter& center) {
  LevelRewardGrants kept;
  // Grants are copied because observers run later, when the reply may be gone. Levels 0, 3, 0, 5
  // leave 3 and 5.
  for (const game::LevelRewardGrant& grant : grants) {
    if (grant.level() > 0) kept.push_back(grant);
  }
  if (kept.empty()) return;
  center.post(QString(NotificationName::levelRewardEventsDidGrant),
              {{QString(NotificationKey::grants), QVariant::fromValue(kept)}});
}

LevelRewardGrants levelRewardGrantsOf(const QVariantMap& userInfo) {
  return userInfo.value(QString(NotificationKey::grants)).value<LevelRewardGrants>();
}

}  // namespace ostrel
