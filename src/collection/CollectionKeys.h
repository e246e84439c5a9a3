#pragma once

#include <QLatin1StringView>

// File names, queue labels, settings keys and user texts of the collection, in one place.
namespace ostrel::CollectionKeys {

// Per-user cache files in Caches: prefix + the per-user part of "current_username" + suffix.
inline constexpr QLatin1StringView cardsFilePrefix{"collection_cards_v2_"};
inline constexpr QLatin1StringView groupsFilePrefix{"collection_groups_v2_"};
inline constexpr QLatin1StringView imageIdsFilePrefix{"collection_image_ids_"};
inline constexpr QLatin1StringView fileSuffix{".json"};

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

// The collection screens: their texts and bundle art.
inline constexpr QLatin1StringView appImagesFolder{"appImages"};
inline constexpr QLatin1StringView cardViewBackground{"cardViewBackground"};
inline constexpr QLatin1StringView homeTitle{"My Collection"};
inline constexpr QLatin1StringView collectedPrefix{"Collected "};
inline constexpr QLatin1StringView showingPrefix{"Showing "};
inline constexpr QLatin1StringView pagePrefix{"Page "};
inline constexpr QLatin1StringView previous{"Previous"};
inline constexpr QLatin1StringView next{"Next"};
inline constexpr QLatin1StringView notOwned{"NOT OWNED"};
inline constexpr QLatin1StringView collectedCaption{"COLLECTED"};
inline constexpr QLatin1StringView allColors{"All"};
inline constexpr QLatin1StringView filterByColor{"Filter by color"};
inline constexpr QLatin1StringView minPlaceholder{"Min"};
inline constexpr QLatin1StringView maxPlaceholder{"Max"};
inline constexpr QLatin1StringView noCardsMatch{"No cards match those filters."};
inline constexpr QLatin1StringView noCardsInCollection{"No cards found in this collection."};
inline constexpr QLatin1StringView failedToLoadPlayerData{"Failed to load player data."};
inline constexpr QLatin1StringView failedToLoadCards{"Failed to load cards: "};
inline constexpr QLatin1StringView playersDataSource{"players_full_data_source"};
inline constexpr QLatin1StringView unknownDataSource{"unknown"};
inline constexpr int detailCardsPerPage = 50;
inline constexpr int filteredCardsPerPage = 50;
// Faces attached by one image pass of the detail screen.
inline constexpr int detailImagePassLimit = 300;

}  // namespace ostrel::CollectionKeys
