#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "cards/PackImageLoader.h"
#include "messages/game.pb.h"

namespace ostrel {

class CacheSealingKey;
class Clock;
class GRPCLoginService;
class GamesGRPCService;
class PlayerDatabase;
class PlayerLookup;
class Settings;

// The services the coin store and the pack opener are both given. Null pointers and empty
// functions take the shared instances and the game client's calls.
struct PackFlowEnvironment {
  using OwnedPacksFetch = std::function<QCoro::Task<std::vector<game::OwnedPack>>()>;
  using FaceLoad = std::function<QCoro::Task<QByteArray>(QString cardId)>;
  using OpenedCardsMerge = std::function<void(QStringList cardIds, const PlayerLookup& lookup)>;
  using OwnedIdsRecord = std::function<QCoro::Task<void>(QSet<QString> ownedCardIds)>;

  GRPCLoginService* gameClient = nullptr;
  GamesGRPCService* gamesClient = nullptr;
  PlayerDatabase* players = nullptr;
  Settings* settings = nullptr;
  // With `settings`, the owned-card file's key; else the app's own.
  CacheSealingKey* sealingKey = nullptr;
  Clock* clock = nullptr;
  PackCatalogueFetch getPacks;
  OwnedPacksFetch getOwnedPacks;
  FaceLoad loadFace;
  // The collection's cache of owned cards; empty: nothing to update.
  OpenedCardsMerge addOpenedCards;
  // The collection image prefetcher's owned ids, given every id owned after an opening; empty:
  // nothing to record.
  OwnedIdsRecord recordCollectionImageIds;
};

// What a pack screen calls back; each may be empty.
struct PackFlowCallbacks {
  std::function<void()> onClose;
  std::function<void()> onCollectionNeedsRefresh;
  std::function<void()> onStatsNeedsRefresh;
};

}  // namespace ostrel
