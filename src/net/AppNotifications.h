#pragma once

// The posters of the two app-wide notifications of the network layer: the game session has
// ended ("AuthSessionDidInvalidate", user info "message"), and a game call granted level-up
// rewards ("LevelRewardEventsDidGrant", user info "grants"). Both return at once; observers get
// the notification later on the main thread (the notification center queues every post).

#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <vector>

#include "messages/GameRecords.h"
#include "platform/NotificationCenter.h"

namespace ostrel {

// The value under "grants": the grants of level above 0, whole and in the reply's order.
using LevelRewardGrants = std::vector<game::LevelRewardGrant>;

void postAuthSessionDidInvalidate(const QString& message,
                                  NotificationCenter& center = NotificationCenter::defaultCenter());

// Keeps the grants whose level is above 0 and posts them, when any remain.
void postLevelRewardGrants(const google::protobuf::RepeatedPtrField<game::LevelRewardGrant>& grants,
                           NotificationCenter& center = NotificationCenter::defaultCenter());

// The grants of a "LevelRewardEventsDidGrant" user info (empty when it holds none).
LevelRewardGrants levelRewardGrantsOf(const QVariantMap& userInfo);

}  // namespace ostrel

Q_DECLARE_METATYPE(ostrel::LevelRewardGrants)
