#pragma once

#include <qcoro/qcorotask.h>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "players/PerUserNames.h"
#include "players/PlayersKeys.h"

namespace ostrel {

class CacheSealingKey;
class Settings;

// What the check of an opening found: the opened ids that were not owned before, and the owned
// set as saved, with the opened ids added.
struct NewCardMarks {
  QSet<QString> newIds;
  QSet<QString> owned;
};

// The owned-card file's plaintext: the sorted ids as a compact JSON array of texts. Decoding gives
// the empty set for anything else. Pure; any thread.
QByteArray encodeOwnedCardIds(const QSet<QString>& cardIds);
QSet<QString> decodeOwnedCardIds(const QByteArray& plaintext);

// The card ids the signed-in user owns, kept in one sealed file per user in Documents
// ("owned_cards_" + user part + ".json"; the user is the signed-in account). Screens
// mark the cards of a pack opening as new by their absence from this set.
//
// The instance holds nothing but its collaborators: every call works on the file named at the
// time of the call. `load` and `save` run on the main thread (the sealing key comes from the
// secret store) and do their file work off it. No operation reports a failure: an unreadable
// file (missing, truncated, altered, sealed under another key, not a list of texts) loads as
// the empty set, and a failed save leaves the file as it was and says so on the console. A write
// whose account signs out (or in) before it is queued writes nothing.
class NewCardCache {
public:
  NewCardCache();
  NewCardCache(Settings& settings, CacheSealingKey& sealingKey);

  QString fileURL() const;
  // Where the signed-in account, which names the file, is read.
  Settings& settings() const { return settings_; }

  QCoro::Task<QSet<QString>> load() const;
  QCoro::Task<void> save(QSet<QString> cardIds) const;
  // Removes the file named now, after the reads and writes already queued for it, so that none
  // of them brings it back.
  QCoro::Task<void> deleteFile() const;
  // Completes once every read and write queued before has run (the app's exit waits for it).
  static QCoro::Task<void> queuedWorkFinished();

  // After a pack opening: the opened ids missing from the owned set, which is then saved with
  // them added.
  QCoro::Task<NewCardMarks> markNewCards(QStringList openedCardIds) const;
  // Saves the owned list a server sent, keeping the ids the file gained after `readBeforeFetch`
  // was read (an opening confirmed meanwhile), in one turn; returns the set saved.
  QCoro::Task<QSet<QString>> saveFetchedCards(QSet<QString> fetched,
                                              QSet<QString> readBeforeFetch) const;

private:
  Settings& settings_;
  CacheSealingKey& sealingKey_;
};

}  // namespace ostrel
