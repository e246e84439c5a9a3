#pragma once

// Texts of the lightning round screen, in one place.

#include <QLatin1StringView>

namespace ostrel::LightningRoundText {

inline constexpr QLatin1StringView loading{"Loading..."};
inline constexpr QLatin1StringView endsInPrefix{"Ends in "};
inline constexpr QLatin1StringView startsInPrefix{"Starts in "};
inline constexpr QLatin1StringView unableToOpen{"Unable to open pack."};
inline constexpr QLatin1StringView savedToMyPacks{"Saved to My Packs."};
inline constexpr QLatin1StringView opening{"OPENING..."};
inline constexpr QLatin1StringView openPrefix{"OPEN "};
inline constexpr QLatin1StringView openFree{"OPEN FREE"};
inline constexpr QLatin1StringView savePrefix{"SAVE "};
inline constexpr QLatin1StringView save{"SAVE"};
inline constexpr QLatin1StringView live{"LIVE"};
inline constexpr QLatin1StringView offline{"OFFLINE"};
inline constexpr QLatin1StringView remainingSuffix{" remaining"};
inline constexpr QLatin1StringView noPacks{"No packs available"};
inline constexpr QLatin1StringView free{"FREE"};

}  // namespace ostrel::LightningRoundText
