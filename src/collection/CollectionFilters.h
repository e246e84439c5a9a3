#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "collection/FilteredCollectionCard.h"

namespace ostrel {

// The rating texts as typed and the chosen colour of the collection screen's filter bar.
struct CollectionFilters {
  QString ratingMinText;
  QString ratingMaxText;
  std::optional<QString> selectedColor;
};

// A rating text as a bound: an optional "+" or "-" then decimal digits, nothing else (no
// trimming), within 64 bits; anything else is no bound.
std::optional<std::int64_t> parseRatingBound(const QString& text);

// A colour chosen, or either text a bound.
bool filtersActive(const CollectionFilters& filters);

// A card's colour as the colour filter compares it: trimmed and lower-cased.
QString foldedCardColor(const QString& color);

// The positions in `cards` of those that pass the colour and both inclusive rating bounds,
// highest rating first, equal ratings in list order. Each distinct colour is folded once per call.
std::vector<std::size_t> filterAndSortPositions(const std::vector<FilteredCollectionCard>& cards,
                                                const CollectionFilters& filters);

// The cards at those positions, in that order.
std::vector<FilteredCollectionCard> filterAndSort(const std::vector<FilteredCollectionCard>& cards,
                                                  const CollectionFilters& filters);

}  // namespace ostrel
