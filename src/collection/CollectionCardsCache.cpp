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
#include "platform/SaturatingMath.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"
#include "players/CardKeys.h"

namespace ostrel {

struct CollectionCardsCache::State {
  std::optional<CollectionCardsCachePayload> memoryPayload;
  QString memoryPath;  // the file the memory copy belongs to

  // The payload of the file at `path`, or null when there is none.
  CollectionCardsCachePayload* load(const QString& path) {
    if (memoryPayload && memoryPath == path) return &*memoryPayload;
    // Another user's copy is never served for this file.
    memoryPayload.reset();
    const std::optional<QByteArray> data = readCollectionCacheFile(path);
    if (!data) return nullptr;
    std::optional<CollectionCardsCachePayload> decoded = decodeCollectionCardsPayload(*data);
    if (!decoded) return nullptr;
    memoryPayload = std::move(decoded);
    memoryPath = path;
    return &*memoryPayload;
  }

  void write(const QString& path, CollectionCardsCachePayload payload, double timestamp) {
    payload.timestamp = timestamp;
    try {
      AtomicFile::write(path, encodeCollectionCardsPayload(payload));
    } catch (const AppError& error) {
      consoleLine(QStringLiteral("[CollectionCardsCache] Write failed: ") + error.message());
    }
    memoryPayload = std::move(payload);
    memoryPath = path;
  }
};

namespace {

// Builds a payload's groups in the order they first appear.
class GroupedCards {
public:
  std::vector<CollectionCardEntry>& group(const QString& name) {
    const auto found = index_.constFind(name);
    if (found != index_.constEnd()) return groups_[*found].cards;
    index_.insert(name, groups_.size());
    groups_.push_back({name, {}});
    return groups_.back().cards;
  }

  std::vector<CollectionCardsGroup> take() { return std::move(groups_); }

private:
  std::vector<CollectionCardsGroup> groups_;
  QHash<QString, std::size_t> index_;
};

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
  if (!env_.settings) env_.settings = &Settings::standard();
  if (!env_.clock) env_.clock = &Clock::shared();
}

// The queue finishes its work before the state goes.
CollectionCardsCache::~CollectionCardsCache() {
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
    QHash<QString, std::size_t> index;
    for (const CollectionCardsGroup& group : payload->groups) {
      for (const CollectionCardEntry& card : group.cards) {
        const auto found = index.constFind(card.id);
        if (found != index.constEnd()) {
          entries[*found].count = saturatingAdd(entries[*found].count, card.count);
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
    GroupedCards grouped;
    for (const CardCount& card : ownedCards) {
      grouped.group(groupOfCard(card.cardId, lookup))
          .push_back({card.cardId, std::max<std::int64_t>(0, card.count)});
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
    const CollectionCardsCachePayload* loaded = state->load(path);
    if (!loaded) return;
    GroupedCards grouped;
    for (const CollectionCardsGroup& group : loaded->groups)
      grouped.group(group.name) = group.cards;
    std::vector<CollectionCardEntry> opened;
    QHash<QString, std::size_t> index;
    for (const QString& id : openedCardIds) {
      const auto found = index.constFind(id);
      if (found != index.constEnd()) {
        ++opened[*found].count;
      } else {
        index.insert(id, opened.size());
        opened.push_back({id, 1});
      }
    }
    for (const CollectionCardEntry& card : opened) {
      std::vector<CollectionCardEntry>& cards = grouped.group(groupOfCard(card.id, lookup));
      const auto entry = std::find_if(cards.begin(), cards.end(),
                                      [&](const auto& existing) { return existing.id == card.id; });
      if (entry != cards.end()) {
        entry->count = saturatingAdd(entry->count, card.count);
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
    QFile::remove(path);
  };
  co_await queue_->run(std::move(work));
}

}  // namespace ostrel
