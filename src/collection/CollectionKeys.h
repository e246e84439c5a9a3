#pragma once

#include <QLatin1StringView>

namespace ostrel::CollectionKeys {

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
