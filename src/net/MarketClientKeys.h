#pragma once

// The marketplace client's keys and texts, in one place: the endpoint override settings, the gRPC
// service, error domains and messages, and its console lines.

#include <QLatin1StringView>

namespace ostrel {

// Read once when the client is made; the developer server switch writes them.
namespace MarketSettingsKey {
inline constexpr QLatin1StringView hostOverride{"market_grpc_host_override_device"};
inline constexpr QLatin1StringView authorityOverride{"market_grpc_authority_override_device"};
}  // namespace MarketSettingsKey

inline constexpr QLatin1StringView kMarketServiceName{"market.MarketplaceService"};

namespace MarketMethod {
inline constexpr QLatin1StringView getMarketConfig{"GetMarketConfig"};
inline constexpr QLatin1StringView getSellQuote{"GetSellQuote"};
inline constexpr QLatin1StringView listMarketListings{"ListMarketListings"};
inline constexpr QLatin1StringView subscribeMarketListings{"SubscribeMarketListings"};
inline constexpr QLatin1StringView listMyListings{"ListMyListings"};
inline constexpr QLatin1StringView subscribeMyListings{"SubscribeMyListings"};
inline constexpr QLatin1StringView createListing{"CreateListing"};
inline constexpr QLatin1StringView cancelListing{"CancelListing"};
inline constexpr QLatin1StringView buyListing{"BuyListing"};
}  // namespace MarketMethod

namespace MarketErrorDomain {
inline constexpr QLatin1StringView market{"Market"};
inline constexpr QLatin1StringView unavailable{"MarketGRPCService"};
}  // namespace MarketErrorDomain

namespace MarketErrorCode {
inline constexpr int listingNotCreated = 1;
inline constexpr int listingNotCancelled = 2;
inline constexpr int listingNotBought = 3;
inline constexpr int missingSession = 4;
inline constexpr int unavailable = -1;
}  // namespace MarketErrorCode

namespace MarketText {
inline constexpr QLatin1StringView missingSession{"Missing session"};
inline constexpr QLatin1StringView unavailable{
    "Marketplace is temporarily unavailable. Please try again."};
inline constexpr QLatin1StringView requestFailed{"Market request failed."};
inline constexpr QLatin1StringView createFailed{"Create listing failed."};
inline constexpr QLatin1StringView cancelFailed{"Cancel listing failed."};
inline constexpr QLatin1StringView buyFailed{"Buy listing failed."};
inline constexpr QLatin1StringView sessionExpired{"Your session expired. Please sign in again."};
inline constexpr QLatin1StringView marketWord{"market"};
inline constexpr QLatin1StringView marketPrice{"market price"};
inline constexpr QLatin1StringView priceSuffix{" price"};
}  // namespace MarketText

// The console tag and the transport failure lines of the marketplace client.
namespace MarketConsole {
inline constexpr QLatin1StringView typeName{"MarketGRPCService"};
inline constexpr QLatin1StringView primaryTransportFailed{
    "Warning: primary transport creation failed: "};
inline constexpr QLatin1StringView primaryTransportFailedEnd{
    ". Falling back to default TLS trust."};
inline constexpr QLatin1StringView fallbackTransportFailed{
    "Warning: failed to create fallback transport: "};
inline constexpr QLatin1StringView fallbackTransportFailedEnd{
    ". Using direct fallback may still fail."};
}  // namespace MarketConsole

// Request limits: what the my-listings stream asks for, and the range every limit is held to.
inline constexpr int kMyListingsStreamLimit = 100;
inline constexpr int kListingsLimitMin = 1;
inline constexpr int kListingsLimitMax = 200;

}  // namespace ostrel
