/*
 * Merges card ids into a per-user list in the settings, using sets to drop duplicates and sorting
 * on output because QSet has no stable order.
 */
#include "players/LocalWishlist.h"

#include <QSet>
#include <algorithm>
#include <optional>

#include "platform/Settings.h"
#include "players/NewCardCache.h"
#include "players/PlayersKeys.h"

namespace ostrel {

namespace {

QStringList sortedUnique(const QSet<QString>& ids) {
  QStringList list(ids.begin(), ids.end());
  std::sort(list.begin(), list.end());
  return list;
}

}  // namespace

QString wishlistStorageKey(const QString& username) {
  return QString(PlayersKeys::localWishlistPrefix) +
         perUserNamePart(username.isEmpty() ? std::nullopt : std::optional<QString>(username));
}

QStringList mergeIntoWishlist(Settings& settings, const QString& username,
                              const QStringList& cardIds) {
  const QString key = wishlistStorageKey(username);
  QSet<QString> stored;
  if (settings.contains(key)) {
    if (const std::optional<QStringList> list = settings.stringListValue(key)) {
      stored = QSet<QString>(list->begin(), list->end());
    } else {
      // The user's own list: kept for a look rather than overwritten.
      copyAside(settings, key, PlayersKeys::unreadableSuffix);
    }
  }
  QSet<QString> added;
  for (const QString& id : cardIds) {
    // Checked before each id: with 999 stored and three new ids, one is added. A stored list
    // already over the limit is kept whole and gains nothing.
    if (stored.size() + added.size() >= kWishlistLimit) break;
    // An id repeated in cardIds enters the set once, so it uses up one place only.
    if (!stored.contains(id)) added.insert(id);
  }
  settings.setValue(key, sortedUnique(stored + added));
  return sortedUnique(added);
}

}  // namespace ostrel
