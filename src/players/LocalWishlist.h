#pragma once

#include <QString>
#include <QStringList>

namespace ostrel {

class Settings;

// The settings key of a user's local wishlist: "wishlist_local_" and the per-user part of the
// name, "anonymous" for an empty one.
QString wishlistStorageKey(const QString& username);

// The most ids a merge leaves on the list: the list lives in the settings file, and a swap may
// name any number of cards.
inline constexpr qsizetype kWishlistLimit = 1000;

// Merges `cardIds` into the user's local wishlist, which is written back de-duplicated and sorted
// (also when nothing is new). A stored value that is not a list of texts is copied aside under
// a new name (the key with "::unreadable", numbered after the first) before the new list is
// written. New ids are added, in order, while the list holds fewer than `kWishlistLimit`.
// Returns the ids that were not on the list yet and were added, sorted. Main thread.
QStringList mergeIntoWishlist(Settings& settings, const QString& username,
                              const QStringList& cardIds);

}  // namespace ostrel
