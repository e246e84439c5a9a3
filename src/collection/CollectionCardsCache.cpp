/*
 * Keeps the owned cards by group in memory and in a per-user file, and combines server lists with
 * newly opened cards. Each operation fixes the file path, and the writing ones also the time,
 * before it hands its work to the serial queue, where `State` and the file are used. `State::load`
 * fills the memory copy when needed and `State::write` replaces both file and copy. Openings are
 * also counted apart, so that `replaceOwnedCards` can restore copies an older list lacks; `clear`
 * forgets those counts along with the payload.
 */
#include "collection/CollectionCardsCache.h"

#include <QFile>
#include <QHash>
#include <algorithm>

#include "collection/CollectionKeys.h"
#include "net/GRPCLoginService.h"
#include "platform/AtomicFile.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/NumberRanges.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"
#include "players/CardKeys.h"

namespace ostrel {

struct CollectionCardsCache::State {
  std::optional<CollectionCardsCachePayload> memoryPayload;
  QString memoryPath;  // the file the memory copy belongs to
  // Copies an opening added since the last replace, per card id, for the file at `openedPath`: a
  // server list read before that opening was confirmed must not take them back.
  QHash<QString, std::int64_t> openedSinceReplace;
  // Stays set when the counts are emptied; it changes when `recordOpened` gets a different path.
  QString openedPath;

  void recordOpened(const QString& path, const std::vector<CollectionCardEntry>& opened) {
    // Counts are kept for one file at a time, so one user's openings are not added to another's
    // cards.
    if (openedPath != path) {
      openedSinceReplace.clear();
      openedPath = path;
    }
    for (const CollectionCardEntry& card : opened) {
      std::int64_t& copies = openedSinceReplace[card.id];
      copies = addCounts(copies, card.count);
    }
  }

  // The payload of the file at `path`, or null when there is none.
  CollectionCardsCachePayload* load(const QString& path) {
    // The returned pointer refers to the memory copy itself. It is valid until a `write`, a clear
    // or a load for another path, so callers copy what they want to change.
    if (memoryPayload && memoryPath == path) return &*memoryPayload;
    // Another user's copy is never served for this file.
    memoryPayload.reset();
    const std::optional<QByteArray> data = readCollectionCacheFile(path);
    // The memory copy stays empty after a failure, so the next operation tries the file again.
    if (!data) return nullptr;
    std::optional<CollectionCardsCachePayload> decoded = decodeCollectionCardsPayload(*data);
    if (!decoded) return nullptr;
    memoryPayload = std::move(decoded);
    memoryPath = path;
    return &*memoryPayload;
  }

  void write(const QString& path, CollectionCardsCachePayload payload, double timestamp) {
    // Replaces whatever timestamp the payload carries, which is why some callers pass 0.
    payload.timestamp = timestamp;
    try {
      AtomicFile::write(path, encodeCollectionCardsPayload(payload));
    } catch (const AppError& error) {
      consoleLine(QStringLiteral("[CollectionCardsCache] Write failed: ") + error.message());
    }
    // Runs whether or not the file was written, and comes last because the encoding above still
    // needs the payload.
    memoryPayload = std::move(payload);
    memoryPath = path;
  }
};

namespace {

// Builds a payload's groups in the order they first appear.
class GroupedCards {
public:
  // The reference holds until a call adds a new group, since that can move the elements of
  // `groups_`. Fetch it anew for each card.
  std::vector<CollectionCardEntry>& group(const QString& name) {
    const auto found = index_.constFind(name);
    if (found != index_.constEnd()) return groups_[*found].cards;
    index_.insert(name, groups_.size());
    groups_.push_back({name, {}});
    return groups_.back().cards;
  }

  // Must be the last call: `index_` still holds positions in the groups that were moved out.
  std::vector<CollectionCardsGroup> take() { return std::move(groups_); }

private:
  std::vector<CollectionCardsGroup> groups_;
  QHash<QString, std::size_t> index_;
};

// An empty lookup or an unknown card leaves `color` unset, and `collectionGroupName` names the
// group for that case. The id is normalized for the search only; stored entries keep it as given.
QString groupOfCard(const QString& cardId, const PlayerLookup& lookup) {
  std::optional<std::string> color;
  if (!lookup.empty()) {
    if (const PlayerRecord* record = lookup.find(normalizeCardKey(cardId.toStdString()))) {
      color = record->color;
    }
  }
  return QString::fromStdString(collectionGroupName(color));
}

double secondsSince1970(const Clock& clock) {
  return static_cast<double>(clock.now().toMSecsSinceEpoch()) / 1000.0;
}

}  // namespace

CollectionCardsCache::CollectionCardsCache() : CollectionCardsCache(Environment{}) {}

CollectionCardsCache::CollectionCardsCache(Environment environment)
    : env_(environment),
      queue_(std::make_unique<SerialQueue>(QString(CollectionKeys::cardsCacheQueue))),
      state_(std::make_unique<State>()) {
  // Both pointers are borrowed, so a settings or clock object passed in must outlive the cache.
  if (!env_.settings) env_.settings = &Settings::standard();
  if (!env_.clock) env_.clock = &Clock::shared();
}

// The queue finishes its work before the state goes.
CollectionCardsCache::~CollectionCardsCache() {
  // `state_` is declared after `queue_` and would otherwise be destroyed first, while queued work
  // still holds a raw pointer to it.
  queue_.reset();
}

CollectionCardsCache& CollectionCardsCache::shared() {
  static CollectionCardsCache* cache = new CollectionCardsCache();
  return *cache;
}

QString CollectionCardsCache::fileURL() const {
  return collectionCacheFilePath(CollectionKeys::cardsFilePrefix, *env_.settings);
}

QCoro::Task<std::vector<CollectionCardEntry>> CollectionCardsCache::cardsInGroup(
    QString groupName) {
  State* state = state_.get();
  // The path is taken now, not when the work runs, so an operation still waiting when the user
  // changes keeps to the file it was called for.
  auto work = [state, path = fileURL(), groupName]() -> std::vector<CollectionCardEntry> {
    const CollectionCardsCachePayload* payload = state->load(path);
    if (!payload) return {};
    for (const CollectionCardsGroup& group : payload->groups) {
      if (group.name == groupName) return group.cards;
    }
    return {};
  };
  co_return co_await queue_->run(std::move(work));
}

QCoro::Task<std::vector<CollectionCardEntry>> CollectionCardsCache::ownedCardEntries() {
  State* state = state_.get();
  auto work = [state, path = fileURL()]() -> std::vector<CollectionCardEntry> {
    const CollectionCardsCachePayload* payload = state->load(path);
    if (!payload) return {};
    std::vector<CollectionCardEntry> entries;
    // Position in `entries` per id. A card with 2 copies in one group and 1 in another gives a
    // single entry of 3.
    QHash<QString, std::size_t> index;
    for (const CollectionCardsGroup& group : payload->groups) {
      for (const CollectionCardEntry& card : group.cards) {
        const auto found = index.constFind(card.id);
        if (found != index.constEnd()) {
          entries[*found].count = addCounts(entries[*found].count, card.count);
        } else {
          index.insert(card.id, entries.size());
          entries.push_back(card);
        }
      }
    }
    return entries;
  };
  co_return co_await queue_->run(std::move(work));
}

QCoro::Task<void> CollectionCardsCache::storeGroup(QString groupName,
                                                   std::vector<CollectionCardEntry> cards) {
  State* state = state_.get();
  auto work = [state, path = fileURL(), timestamp = secondsSince1970(*env_.clock),
               groupName = std::move(groupName), cards = std::move(cards)]() mutable {
    const CollectionCardsCachePayload* loaded = state->load(path);
    // Works on a copy, so the memory copy stays unchanged until `write` replaces it. Without a
    // payload it starts empty, which creates the file.
    CollectionCardsCachePayload payload = loaded ? *loaded : CollectionCardsCachePayload{};
    const auto found = std::find_if(payload.groups.begin(), payload.groups.end(),
                                    [&](const auto& group) { return group.name == groupName; });
    if (found != payload.groups.end()) {
      found->cards = std::move(cards);
    } else {
      payload.groups.push_back({std::move(groupName), std::move(cards)});
    }
    state->write(path, std::move(payload), timestamp);
  };
  co_await queue_->run(std::move(work));
}

QCoro::Task<void> CollectionCardsCache::replaceOwnedCards(std::vector<CardCount> ownedCards,
                                                          PlayerLookup lookup) {
  State* state = state_.get();
  auto work = [state, path = fileURL(), timestamp = secondsSince1970(*env_.clock),
               ownedCards = std::move(ownedCards), lookup = std::move(lookup)] {
    // Holds the least number of copies each opened card must end with. If the cache had 2, an
    // opening added 1 and the list still says 2, the minimum is 3, the list covers 2 and 1 is
    // added back. A list that says 3 or more leaves nothing to add.
    QHash<QString, std::int64_t> kept;  // copies an opening added that the list may lack
    if (state->openedPath == path && !state->openedSinceReplace.isEmpty()) {
      const CollectionCardsCachePayload* loaded = state->load(path);
      kept = state->openedSinceReplace;
      if (loaded) {
        // Summed over all groups, because one id can have entries in several.
        QHash<QString, std::int64_t> held;
        for (const CollectionCardsGroup& group : loaded->groups) {
          for (const CollectionCardEntry& card : group.cards) {
            if (kept.contains(card.id)) held[card.id] = addCounts(held[card.id], card.count);
          }
        }
        for (auto card = held.cbegin(); card != held.cend(); ++card) {
          // The cached total normally includes the opened copies. The larger value matters when it
          // does not, for example when the opening came while there was no payload.
          kept[card.key()] = std::max(kept[card.key()], card.value());
        }
      }
    }
    state->openedSinceReplace.clear();
    GroupedCards grouped;
    QHash<QString, std::pair<QString, std::size_t>> firstEntry;  // group and position per id
    for (const CardCount& card : ownedCards) {
      const std::int64_t count = std::max<std::int64_t>(0, card.count);
      // Each list entry uses up part of the minimum, so repeated ids count together: entries of 1
      // and 1 against 3 leave 1 missing.
      if (const auto found = kept.find(card.cardId); found != kept.end()) {
        *found = std::max<std::int64_t>(0, *found - count);
      }
      const QString groupName = groupOfCard(card.cardId, lookup);
      std::vector<CollectionCardEntry>& cards = grouped.group(groupName);
      // Remembers where the first entry goes, before the push, as a group name and position; a
      // reference could dangle once the vectors grow.
      if (!firstEntry.contains(card.cardId))
        firstEntry.insert(card.cardId, {groupName, cards.size()});
      cards.push_back({card.cardId, count});
    }
    for (auto card = kept.cbegin(); card != kept.cend(); ++card) {
      if (card.value() < 1) continue;
      // The missing copies go onto one existing entry, so they count once; a card the list lacks
      // altogether gets a new entry in its group.
      if (const auto entry = firstEntry.constFind(card.key()); entry != firstEntry.cend()) {
        CollectionCardEntry& first = grouped.group(entry->first)[entry->second];
        first.count = addCounts(first.count, card.value());
      } else {
        grouped.group(groupOfCard(card.key(), lookup)).push_back({card.key(), card.value()});
      }
    }
    state->write(path, CollectionCardsCachePayload{0, grouped.take()}, timestamp);
  };
  co_await queue_->run(std::move(work));
}

QCoro::Task<void> CollectionCardsCache::addOpenedCards(QStringList openedCardIds,
                                                       PlayerLookup lookup) {
  State* state = state_.get();
  auto work = [state, path = fileURL(), timestamp = secondsSince1970(*env_.clock),
               openedCardIds = std::move(openedCardIds), lookup = std::move(lookup)] {
    std::vector<CollectionCardEntry> opened;
    QHash<QString, std::size_t> index;
    // Turns repeats into counts: a, b, a becomes a with 2 and b with 1.
    for (const QString& id : openedCardIds) {
      const auto found = index.constFind(id);
      if (found != index.constEnd()) {
        ++opened[*found].count;
      } else {
        index.insert(id, opened.size());
        opened.push_back({id, 1});
      }
    }
    // Must come before the return below, so that openings made without a payload still count at
    // the next replace.
    state->recordOpened(path, opened);
    const CollectionCardsCachePayload* loaded = state->load(path);
    if (!loaded) return;
    GroupedCards grouped;
    // Copies the groups in their order, which leaves the loaded payload untouched while the new
    // one is built.
    for (const CollectionCardsGroup& group : loaded->groups)
      grouped.group(group.name) = group.cards;
    for (const CollectionCardEntry& card : opened) {
      std::vector<CollectionCardEntry>& cards = grouped.group(groupOfCard(card.id, lookup));
      // Searches only the group the lookup gives now. If the card is stored under another group, a
      // second entry is added here, and `ownedCardEntries` adds the two up.
      const auto entry = std::find_if(cards.begin(), cards.end(),
                                      [&](const auto& existing) { return existing.id == card.id; });
      if (entry != cards.end()) {
        entry->count = addCounts(entry->count, card.count);
      } else {
        cards.push_back(card);
      }
    }
    state->write(path, CollectionCardsCachePayload{0, grouped.take()}, timestamp);
  };
  co_await queue_->run(std::move(work));
}

QCoro::Task<void> CollectionCardsCache::clear() {
  State* state = state_.get();
  auto work = [state, path = fileURL()] {
    state->memoryPayload.reset();
    state->memoryPath.clear();
    // Without this, the next replace for the same file would add back copies opened before the
    // clear.
    state->openedSinceReplace.clear();
    QFile::remove(path);
  };
  co_await queue_->run(std::move(work));
}

}  // namespace ostrel
