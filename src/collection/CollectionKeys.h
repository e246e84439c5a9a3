#pragma once

#include <QLatin1StringView>

// File names, queue labels, settings keys and user texts of the collection, in one place.
namespace ostrel::CollectionKeys {

// Per-user cache files in Caches: prefix + the per-user part of "current_username" + suffix.
inline constexpr QLatin1StringView cardsFilePrefix{"collection_cards_v2_"};
inline constexpr QLatin1StringView groupsFilePrefix{"collection_groups_v2_"};
inline constexpr QLatin1StringView imageIdsFilePrefix{"collection_image_ids_"};
inline constexpr QLatin1StringView fileSuffix{".json"};

// Settings read by the collection.
inline constexpr QLatin1StringView authUsername{"auth_username"};

// Queues: each store's file work takes turns on its own queue.
inline constexpr QLatin1StringView cardsCacheQueue{"collection_cards.cache"};
inline constexpr QLatin1StringView groupsCacheQueue{"collection_groups.cache"};
inline constexpr QLatin1StringView imageIdsQueue{"collection_image_ids.record"};

// Where the groups on screen came from.
inline constexpr QLatin1StringView sourceCache{"cache"};
inline constexpr QLatin1StringView sourceLocal{"local"};
inline constexpr QLatin1StringView sourceServer{"server"};

// Texts
inline constexpr QLatin1StringView failedToLoadCollections{"Failed to load collections: "};

// Rarity art on the image CDN: base URL + folder + key + extension.
inline constexpr QLatin1StringView rarityImagesFolder{"/rarityimages/"};
inline constexpr QLatin1StringView rarityImageExtension{".png"};
inline constexpr QLatin1StringView worldTourRarity{"world_tour"};

}  // namespace ostrel::CollectionKeys
