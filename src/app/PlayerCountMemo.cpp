/*
 * Registers the same memo reset with two sources; only the notification registration is given
 * `context`, so the database observer is not tied to that object's life.
 */
#include "app/PlayerCountMemo.h"

#include "app/ContentViewModel.h"
#include "platform/NotificationCenter.h"
#include "players/PlayerDatabase.h"

namespace ostrel {

void clearPlayerCountMemoOnChanges(PlayerDatabase& database, NotificationCenter& notifications,
                                   const QObject* context) {
  database.addCacheFileRewrittenObserver([] { clearCachedTotalPlayerCount(); });
  notifications.addObserver(QString(NotificationName::tradingRoomDidComplete), context,
                            [](const QVariantMap&) { clearCachedTotalPlayerCount(); });
}

}  // namespace ostrel
