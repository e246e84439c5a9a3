/*
 * Gathers string constants in two groups: keys under which layout settings are stored, and texts
 * shown on the screen. As inline constexpr views of literals they own no memory and can be
 * included from many places.
 */
#pragma once

#include <QLatin1StringView>

// The trade room screen's stored settings and fixed texts.
namespace ostrel::TradeRoomKeys {

// The phone split's layout settings (read only).
inline constexpr QLatin1StringView phoneLayoutPad{"trade_room_phone_layout_pad"};
// The text in quotes is what finds a stored value, including its mixed case in railW and topPad.
// The constant can be renamed freely, but a changed text no longer finds values stored under the
// old one.
inline constexpr QLatin1StringView phoneLayoutSpacing{"trade_room_phone_layout_spacing"};
inline constexpr QLatin1StringView phoneLayoutRailW{"trade_room_phone_layout_railW"};
inline constexpr QLatin1StringView phoneLayoutRatio{"trade_room_phone_layout_ratio"};
inline constexpr QLatin1StringView phoneLayoutTopPad{"trade_room_phone_layout_topPad"};

// Texts of the screen.
inline constexpr QLatin1StringView back{"Back"};
// A Latin-1 view reads one byte as one character, so these texts stay plain ASCII, with three dots
// for the ellipsis.
inline constexpr QLatin1StringView loadingRoom{"Loading room..."};
inline constexpr QLatin1StringView confirmDialogTitle{"Confirm trade offer?"};
inline constexpr QLatin1StringView confirm{"Confirm"};
inline constexpr QLatin1StringView unconfirm{"Unconfirm"};
inline constexpr QLatin1StringView cancel{"Cancel"};
inline constexpr QLatin1StringView userLeftTitle{"User left"};
inline constexpr QLatin1StringView userLeftMessage{"The other user left the room."};
inline constexpr QLatin1StringView ok{"OK"};
inline constexpr QLatin1StringView partnerMessageTitle{"Partner Message"};
inline constexpr QLatin1StringView noMessageYet{"No message yet."};
inline constexpr QLatin1StringView partnerFallbackTitle{"Partner"};
inline constexpr QLatin1StringView confirmTrade{"Confirm Trade"};

}  // namespace ostrel::TradeRoomKeys
