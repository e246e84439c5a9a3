/*
 * Compile-time constants only: views of string literals, which last as long as the program, and a
 * few integers. Some texts are shown to the user; others are keys that failure texts and listing
 * statuses are compared with. The spaces at the ends of prefixes and suffixes belong to the texts,
 * because code such as `currentToastVariant` joins them to a value without adding its own.
 */
#pragma once

// The marketplace screens' texts, statuses and limits, in one place.

#include <QLatin1StringView>
#include <QStringView>

namespace ostrel {

namespace MarketScreenText {
inline constexpr QLatin1StringView title{"Marketplace"};
inline constexpr QLatin1StringView alertTitle{"Market Error"};
inline constexpr QLatin1StringView unknownError{"Unknown market error"};
inline constexpr QLatin1StringView noActiveListings{"No active listings right now."};
inline constexpr QLatin1StringView noMatches{"No listings match your search."};
inline constexpr QLatin1StringView searchPlaceholder{"Search player name, color, or buy-now price"};
inline constexpr QLatin1StringView resultsSuffix{" results"};
inline constexpr QLatin1StringView pagePrefix{"Page "};
inline constexpr QLatin1StringView pageSeparator{" / "};
inline constexpr QLatin1StringView previous{"Previous"};
inline constexpr QLatin1StringView next{"Next"};
inline constexpr QLatin1StringView unknownColor{"Unknown"};
inline constexpr QLatin1StringView sbcCard{"SBC Card"};
inline constexpr QLatin1StringView ultraRare{"Ultra Rare"};
inline constexpr QLatin1StringView sellerPrefix{"Seller: "};
inline constexpr QLatin1StringView sellerFallback{"Manager"};
inline constexpr QLatin1StringView expiresPrefix{"Expires "};
inline constexpr QLatin1StringView owned{"Owned"};
inline constexpr QLatin1StringView notOwned{"Not owned"};
inline constexpr QLatin1StringView buyNow{"Buy Now"};
inline constexpr QLatin1StringView buying{"Buying..."};
inline constexpr QLatin1StringView purchased{"Purchased"};
inline constexpr QLatin1StringView addedToClub{"Added to your club"};
inline constexpr QLatin1StringView done{"Done"};
// Buy failures.
inline constexpr QLatin1StringView alreadyPurchasedKey{"listing already purchased"};
// Has to stay lowercase: `buyErrorMessage` lowercases the failure text before comparing, so a
// capital letter here would never match.
inline constexpr QLatin1StringView insufficientCoinsKey{"insufficient coins"};
// The prefix below without its last space, which trimming removes when no name follows.
inline constexpr QLatin1StringView insufficientCoinsForKey{"insufficient coins for"};
// `buyErrorMessage` cuts the name out at this length, so the trailing space counts.
inline constexpr QLatin1StringView insufficientCoinsForPrefix{"insufficient coins for "};
// UTF-16, unlike its neighbours, because the em dash is not a Latin-1 character.
inline constexpr QStringView tooLate{u"Too late \u2014 this card was already bought"};
inline constexpr QLatin1StringView notEnoughCoins{"Not enough coins"};
inline constexpr QLatin1StringView notEnoughCoinsFor{"Not enough coins for "};
}  // namespace MarketScreenText

namespace MarketToastText {
inline constexpr QLatin1StringView playerSold{"Player Sold"};
inline constexpr QLatin1StringView playersSoldSuffix{" Players Sold"};
inline constexpr QLatin1StringView netPrefix{"Net "};
inline constexpr QLatin1StringView taxPrefix{"Tax "};
}  // namespace MarketToastText

// Listing statuses as the app classifies them (after trimming and a case change).
namespace MarketStatus {
// Compared without regard to case, so "active" matches as well.
inline constexpr QLatin1StringView active{"ACTIVE"};
inline constexpr QLatin1StringView sold{"sold"};
}  // namespace MarketStatus

// Sizes and limits of the marketplace screen.
inline constexpr int kMarketplacePageSize = 50;
inline constexpr int kMarketplaceListingsLimit = 200;
// Card keys one image load looks at, on both screens.
inline constexpr int kMarketImagePlansPerLoad = 80;

}  // namespace ostrel
