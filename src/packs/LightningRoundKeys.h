#pragma once

// Texts of the lightning round screen that its model makes (its QML holds its fixed labels), and
// the event it reports.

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
inline constexpr QLatin1StringView remainingSuffix{" remaining"};
inline constexpr QLatin1StringView free{"FREE"};
// The games event of an opening.
inline constexpr QLatin1StringView packOpenEvent{"pack_open"};

}  // namespace ostrel::LightningRoundText
