#pragma once

#include <QLatin1StringView>
#include <array>
#include <cstddef>

namespace ostrel::ServerSettingsKeys {

// The developer server switch and the overrides that every launch puts back to production.
inline constexpr QLatin1StringView serverMode{"server_mode"};
inline constexpr QLatin1StringView productionServerMode{"production"};
inline constexpr QLatin1StringView lanServerMode{"lan"};
inline constexpr QLatin1StringView lanServerHost{"lan_server_host"};

// Removed at every launch, in this order: the per-service host and authority overrides (game,
// trading, marketplace, games; simulator and device) and the trade room's debug layout switch.
inline constexpr std::array<QLatin1StringView, 17> launchResetKeys{{
    QLatin1StringView{"grpc_host_override_simulator"},
    QLatin1StringView{"grpc_host_override_device"},
    QLatin1StringView{"grpc_authority_override_simulator"},
    QLatin1StringView{"grpc_authority_override_device"},
    QLatin1StringView{"trading_grpc_host_override_simulator"},
    QLatin1StringView{"trading_grpc_host_override_device"},
    QLatin1StringView{"trading_grpc_authority_override_simulator"},
    QLatin1StringView{"trading_grpc_authority_override_device"},
    QLatin1StringView{"market_grpc_host_override_simulator"},
    QLatin1StringView{"market_grpc_host_override_device"},
    QLatin1StringView{"market_grpc_authority_override_simulator"},
    QLatin1StringView{"market_grpc_authority_override_device"},
    QLatin1StringView{"games_grpc_host_override_simulator"},
    QLatin1StringView{"games_grpc_host_override_device"},
    QLatin1StringView{"games_grpc_authority_override_simulator"},
    QLatin1StringView{"games_grpc_authority_override_device"},
    QLatin1StringView{"trade_room_phone_layout_debug_enabled"},
}};

// The first twelve reset keys (game, trading and marketplace) have working drafts in the root view.
inline constexpr std::size_t draftedOverrideCount = 12;

// The production servers are reached on this port; the LAN server mode's services on these.
inline constexpr int productionPort = 443;
inline constexpr int lanGamePort = 50051;
inline constexpr int lanTradingPort = 50061;
inline constexpr int lanMarketPort = 50071;

}  // namespace ostrel::ServerSettingsKeys
