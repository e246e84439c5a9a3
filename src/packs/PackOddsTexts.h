/*
 * Holds the fixed English texts of the odds sheet as compile-time Latin-1 views, which
 * PackOddsSheetModel turns into QString or joins with a count.
 */
#pragma once

#include <QLatin1StringView>

namespace ostrel::PackOddsText {

inline constexpr QLatin1StringView title{"Pack Odds"};
inline constexpr QLatin1StringView cards{"Cards"};
inline constexpr QLatin1StringView price{"Price"};
inline constexpr QLatin1StringView free{"FREE"};
inline constexpr QLatin1StringView collectionColors{"COLLECTION COLORS"};
inline constexpr QLatin1StringView rarity{"RARITY"};
inline constexpr QLatin1StringView chances{"SPECIAL FEATURE: CHANCES"};
// The spaces at the inner ends belong to the sentence: a count text of 10 gives "Based on 10 draws
// (assumes independent pulls)."
inline constexpr QLatin1StringView chancesNoteStart{"Based on "};
inline constexpr QLatin1StringView chancesNoteEnd{" draws (assumes independent pulls)."};
inline constexpr QLatin1StringView noOdds{"This pack does not publish odds."};
inline constexpr QLatin1StringView filters{"FILTERS"};
inline constexpr QLatin1StringView noFilters{"No filters."};
inline constexpr QLatin1StringView anyOf{"Any of:"};
inline constexpr QLatin1StringView orGroup{"Or:"};

}  // namespace ostrel::PackOddsText
