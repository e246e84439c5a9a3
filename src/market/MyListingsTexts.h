/*
 * Holds the fixed strings of the listings screen and its duplicate picker as compile-time views,
 * so that none of them needs to be built at start-up. Code that shows or joins one makes a QString
 * from it at that moment, as the view model does for its messages and section titles. Nearly all
 * are Latin-1 views; the labels with arrows are UTF-16 views.
 */
#pragma once

#include <QLatin1StringView>
#include <QStringView>

namespace ostrel {

// File names and queue labels of the seller's listings screen.
namespace MyListingsKeys {
inline constexpr QLatin1StringView soldHistoryFilePrefix{"sold_listings_history_"};
inline constexpr QLatin1StringView soldHistoryFileSuffix{".json"};
inline constexpr QLatin1StringView soldHistoryQueue{"sold_listings_history.file"};
}  // namespace MyListingsKeys

// The texts the seller's listings screen and the duplicate picker show.
namespace MyListingsTexts {
inline constexpr QLatin1StringView title{"My Listings"};
inline constexpr QLatin1StringView tabCreate{"Create Listing"};
inline constexpr QLatin1StringView tabCurrent{"Current Listings"};
inline constexpr QLatin1StringView tabSold{"Sold"};
inline constexpr QLatin1StringView cardIdRequired{"Card ID is required"};
inline constexpr QLatin1StringView quoteChecked{"Quote checked against live market price."};
// Prefix and suffix enclose a formatted price, so the spaces at their inner edges belong to the
// text: "950" between them gives "Guide price: 950 (not applied)."
inline constexpr QLatin1StringView guidePricePrefix{"Guide price: "};
inline constexpr QLatin1StringView guidePriceSuffix{" (not applied)."};
inline constexpr QLatin1StringView listingCreated{"Listing created."};
inline constexpr QLatin1StringView listingCanceled{"Listing canceled."};
inline constexpr QLatin1StringView sectionSold{"Sold"};
inline constexpr QLatin1StringView sectionCanceledExpired{"Canceled / Expired"};
inline constexpr QLatin1StringView sectionOther{"Other"};
inline constexpr QLatin1StringView noActiveListings{"No active listings."};
inline constexpr QLatin1StringView noSoldListings{"No sold listings yet."};
inline constexpr QLatin1StringView noDuplicatesYet{
    "No duplicate cards yet (you need 2+ of the same card)."};
inline constexpr QLatin1StringView duplicateCardsSuffix{" duplicate cards"};
inline constexpr QLatin1StringView noDuplicateCards{"No duplicate cards"};
inline constexpr QLatin1StringView noCardsMatch{"No cards match your search"};
// The arrows lie outside Latin-1, so these labels need UTF-16 literals; a QLatin1StringView would
// read each byte of an encoded arrow as a character of its own.
inline constexpr QStringView sortRatingDesc{u"Rating \u2193"};
inline constexpr QStringView sortRatingAsc{u"Rating \u2191"};
inline constexpr QStringView sortCountDesc{u"Count \u2193"};
inline constexpr QLatin1StringView sortNameAsc{"Name A-Z"};
}  // namespace MyListingsTexts

}  // namespace ostrel
