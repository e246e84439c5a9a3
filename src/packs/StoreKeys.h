#pragma once

#include <QLatin1StringView>
#include <QStringView>

namespace ostrel::StoreKeys {

// The store's fixed texts, as the player reads them.
inline constexpr QLatin1StringView failedToLoadPacks{"Failed to load packs."};
inline constexpr QLatin1StringView failedToLoadOwnedPacks{"Failed to load owned packs."};
inline constexpr QStringView freePacksCannotBeSaved{
    u"Free packs can\u2019t be saved. Open them directly."};
inline constexpr QLatin1StringView loadingPacks{"Loading packs..."};
inline constexpr QLatin1StringView loadingOwnedPacks{"Loading your packs..."};
inline constexpr QLatin1StringView noPacks{"No packs available yet."};
inline constexpr QLatin1StringView noOwnedPacks{"No packs owned yet."};
// After a pack's card count.
inline constexpr QLatin1StringView oneItemSuffix{" item"};
inline constexpr QLatin1StringView itemsSuffix{" items"};

// Game events of the store.
inline constexpr QLatin1StringView packBuyEvent{"pack_buy"};
inline constexpr QLatin1StringView packSaveEvent{"pack_save"};
inline constexpr QLatin1StringView packOpenEvent{"pack_open"};

// Bundle art of the store (folder "appImages", extension "png").
inline constexpr QLatin1StringView backdropImage{"storeDenseBackdrop"};
inline constexpr QLatin1StringView heroImage{"storeHeroPacks"};

}  // namespace ostrel::StoreKeys
