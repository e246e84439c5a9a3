#pragma once

class QObject;

namespace ostrel {

class NotificationCenter;
class PlayerDatabase;

// Forgets the root view's memo of the stored player list's size (`clearCachedTotalPlayerCount`)
// whenever a downloaded list has replaced the cache file, and after every completed trade (while
// `context` lives).
void clearPlayerCountMemoOnChanges(PlayerDatabase& database, NotificationCenter& notifications,
                                   const QObject* context);

}  // namespace ostrel
