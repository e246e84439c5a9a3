#pragma once

#include <QLatin1StringView>
#include <cstdint>

#include "net/GameClientKeys.h"

// Settings keys, file names, queue labels and secret-store names of the player database, the
// owned-card cache and the update monitor, in one place.
namespace ostrel::PlayersKeys {

// Settings
inline constexpr QLatin1StringView cacheEpoch{"players_full_cache_epoch"};
inline constexpr QLatin1StringView configVersion{"players_full_config_version"};
inline constexpr QLatin1StringView dataSource{"players_full_data_source"};
inline constexpr QLatin1StringView cacheTimestamp{"players_full_cache_timestamp"};
inline constexpr QLatin1StringView lastScheduledCheckDay{"players_full_last_scheduled_check_day"};
inline constexpr QLatin1StringView lastToastVersion{"players_full_last_toast_version"};
inline constexpr QLatin1StringView currentUsername = GameSettingsKey::currentUsername;
// Set once the files named the previous way were adopted for the account stored then.
inline constexpr QLatin1StringView legacyNamesAdopted{"per_user_names_adopted"};

// The format epoch of the local copies; any other stored value sends a load to the network.
inline constexpr std::int64_t currentCacheEpoch = 2026061701;

// Words stored under `dataSource`.
inline constexpr QLatin1StringView dataSourceJson{"json"};
inline constexpr QLatin1StringView dataSourceObjectStore{"sqlite"};

// Files
inline constexpr QLatin1StringView cacheFileName{"players_full.json"};
inline constexpr QLatin1StringView objectStoreFileName{"players_full.sqlite"};
inline constexpr QLatin1StringView ownedCardsFilePrefix{"owned_cards_"};
inline constexpr QLatin1StringView ownedCardsFileSuffix{".json"};
inline constexpr QLatin1StringView ownedCardsFileQueue{"NewCardCache.file"};
inline constexpr QLatin1StringView anonymousUser{"anonymous"};
// A user's local wishlist, followed by the per-user part of the signed-in account: a list of card
// ids.
inline constexpr QLatin1StringView localWishlistPrefix{"wishlist_local_"};
// Where a stored value that is not a list of card ids is moved aside (after the list's key).
inline constexpr QLatin1StringView unreadableSuffix{"::unreadable"};
// The player list shipped with the app: the resource players_full.json.
inline constexpr QLatin1StringView shippedDocumentName{"players_full"};
inline constexpr QLatin1StringView shippedDocumentExtension{"json"};

// Queues
inline constexpr QLatin1StringView lookupCacheQueue{"players_full.lookup_cache"};
inline constexpr QLatin1StringView objectStoreWriteQueue{"players_full.object_store.write"};
inline constexpr QLatin1StringView networkMonitorQueue{"NetworkMonitor"};

// Secret store: the key that seals the player-list cache and the owned-card cache.
inline constexpr QLatin1StringView cacheSealingKeyService{"ostrel.caches"};
inline constexpr QLatin1StringView cacheSealingKeyAccount{"cacheSealingKey"};

}  // namespace ostrel::PlayersKeys
