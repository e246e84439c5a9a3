#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "players/PlayerLookup.h"

namespace ostrel {

class Clock;
class Settings;
struct CardCount;

// What the squad screens use of other folders, as calls: tests hand in their own, the app the
// shared clients and caches (`appTeamsServices`). Each call may throw; the screens drop errors.
struct TeamsServices {
  // `GetOwnedCards` of the game service.
  std::function<QCoro::Task<std::vector<CardCount>>()> getOwnedCards;
  // The owned-card ids file of the signed-in user (empty when unreadable).
  std::function<QCoro::Task<QSet<QString>>()> loadOwnedCardIdsFile;
  // The collection cache's owned cards and its rebuild from the server's list.
  std::function<QCoro::Task<std::vector<CardCount>>()> collectionOwnedCards;
  std::function<QCoro::Task<void>(std::vector<CardCount>, PlayerLookup)> replaceOwnedCards;
  // The players list made a lookup (the process-wide cached one when there is one); throws when
  // the list cannot be loaded.
  std::function<QCoro::Task<PlayerLookup>()> loadPlayerLookup;
  // An image cache entry (memory, then file); nothing when absent.
  std::function<QCoro::Task<std::optional<QByteArray>>(QString key)> cachedImage;
  // The small card image of a card id; throws when none is found.
  std::function<QCoro::Task<QByteArray>(QString cardId)> loadSmallCardImage;
  Clock* clock = nullptr;        // none: the shared clock
  Settings* settings = nullptr;  // none: the standard settings
};

// The app's services: the shared game client, collection cache, player database, image cache
// and card image loader.
TeamsServices appTeamsServices();

}  // namespace ostrel
