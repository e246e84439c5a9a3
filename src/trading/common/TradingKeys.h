#pragma once

#include <QLatin1StringView>
#include <chrono>

#include "players/PlayersKeys.h"

// Settings keys, keychain accounts, notification names, image names and the user-visible texts of
// the trading hub, its entry and its shared pieces, in one place.
namespace ostrel::TradingKeys {

// Settings
// The signed-in account, whose name the trading login and the per-user keys take.
inline constexpr QLatin1StringView signedInAccount = PlayersKeys::currentUsername;
inline constexpr QLatin1StringView displayName{"trading_display_name"};
inline constexpr QLatin1StringView statusMessage{"trading_status_message"};
// The badge under the signed-in account's part: the next account never shows or sends it.
inline constexpr QLatin1StringView badgeEmojiPrefix{"trading_badge_emoji_"};
inline constexpr QLatin1StringView wishlistPrefix{"wishlist_local_"};
inline constexpr QLatin1StringView recentTradesPrefix{"recent_trades_"};
// Beside the recent partners' ids: their display names as the trade room showed them (id -> name).
inline constexpr QLatin1StringView recentTradeNamesPrefix{"recent_trade_names_"};
// The rooms whose trade this device saw end: their invites offer nothing more.
inline constexpr QLatin1StringView finishedTradeRoomsPrefix{"finished_trade_rooms_"};
inline constexpr QLatin1StringView hidePlayerFaces{"hide_player_faces"};
inline constexpr QLatin1StringView reviewPlaceholderMode{"review_placeholder_mode"};
inline constexpr QLatin1StringView anonymousUser{"anonymous"};

// Keychain accounts
inline constexpr QLatin1StringView displayNameAccount{"tradingDisplayName"};
inline constexpr QLatin1StringView sessionTokenAccount{"tradingSessionToken"};

// The notification the trade room posts after a completed trade (no object, no user info).
inline constexpr QLatin1StringView tradingRoomDidComplete{"tradingRoomDidComplete"};

// Images shipped with the app, folder "appImages".
inline constexpr QLatin1StringView imagesFolder{"appImages"};
inline constexpr QLatin1StringView menuBackgroundImage{"tradingmenubackground"};
inline constexpr QLatin1StringView wishlistBackgroundImage{"wishlistbackground"};
inline constexpr QLatin1StringView hubBackdropPadImage{"tradingHubBackdropPad"};
inline constexpr QLatin1StringView hubBackdropPhoneImage{"tradingHubBackdropPhone"};
inline constexpr QLatin1StringView hubHeroDeskImage{"tradingHubHeroDesk"};

// Invite answers and statuses
inline constexpr QLatin1StringView accepted{"accepted"};
inline constexpr QLatin1StringView declined{"declined"};
inline constexpr QLatin1StringView canceled{"canceled"};
inline constexpr QLatin1StringView pending{"pending"};

// Reaction lines that the trade room writes into a status text.
inline constexpr QLatin1StringView reactionLineMarker{":emoji:"};

// Texts
inline constexpr QLatin1StringView emailReplacement{"User"};
inline constexpr QLatin1StringView fallbackTraderName{"User"};
inline constexpr QLatin1StringView heroFallbackName{"Trader"};
inline constexpr QLatin1StringView missingAccountUsername{
    "Missing account username. Log in again before trading."};
inline constexpr QLatin1StringView chooseUsername{"Choose a trading username to continue."};
inline constexpr QLatin1StringView displayNameLocked{"display name locked"};
inline constexpr QLatin1StringView displayNameAlreadyUsed{"display name already used"};
inline constexpr QLatin1StringView profanityRemoved{
    "Message removed. Profanity is not allowed in trading."};
inline constexpr QLatin1StringView inviteDeclined{"Invite declined."};

}  // namespace ostrel::TradingKeys
