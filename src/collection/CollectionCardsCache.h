#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "collection/CollectionCacheFiles.h"
#include "players/PlayerLookup.h"

namespace ostrel {

class Clock;
class SerialQueue;
class Settings;
struct CardCount;

// The user's owned cards sorted into collection groups, so that screens show owned counts
// without asking the server: a memory copy and the per-user file "collection_cards_v2_<user>.json"
// in Caches.
//
// Every operation takes its turn on the serial queue "collection_cards.cache", which alone
// touches the memory copy and the file; callers await from the main thread. The memory copy
// belongs to the file it was read from or written to: once "current_username" names another
// file, the next operation reads that user's file instead. No operation reports a failure: a
// missing or unreadable file is no payload (left on disk until the next write), and a failed
// write leaves the file as it was while the memory copy keeps the new payload.
class CollectionCardsCache {
public:
  struct Environment {
    Settings* settings = nullptr;  // none: the app's
    Clock* clock = nullptr;        // none: the shared clock
  };

  CollectionCardsCache();
  explicit CollectionCardsCache(Environment environment);
  ~CollectionCardsCache();
  CollectionCardsCache(const CollectionCardsCache&) = delete;
  CollectionCardsCache& operator=(const CollectionCardsCache&) = delete;

  // The app's cache, made on first use.
  static CollectionCardsCache& shared();

  // The cards of the group of exactly that name; empty when there is none.
  QCoro::Task<std::vector<CollectionCardEntry>> cardsInGroup(QString groupName);
  // One entry per distinct card id, counts summed over all groups, in no particular order.
  QCoro::Task<std::vector<CollectionCardEntry>> ownedCardEntries();
  // Replaces the cards of that group (appended when new; created with the file when none).
  QCoro::Task<void> storeGroup(QString groupName, std::vector<CollectionCardEntry> cards);
  // Rebuilt from the server's owned cards, grouped through the lookup (a card it does not know
  // goes to "unknown"); a negative count counts 0. A card an opening added to since the last
  // replace keeps at least the copies this cache counted for it: the list may have been read
  // before that opening was confirmed.
  QCoro::Task<void> replaceOwnedCards(std::vector<CardCount> ownedCards, PlayerLookup lookup);
  // One entry per card pulled, repeats allowed. With no payload nothing is created: the opened
  // cards arrive with the next `replaceOwnedCards`.
  QCoro::Task<void> addOpenedCards(QStringList openedCardIds, PlayerLookup lookup);
  // Drops the memory copy and deletes the current user's file.
  QCoro::Task<void> clear();

  QString fileURL() const;

private:
  struct State;

  Environment env_;
  std::unique_ptr<SerialQueue> queue_;
  std::unique_ptr<State> state_;  // on the queue only
};

}  // namespace ostrel
