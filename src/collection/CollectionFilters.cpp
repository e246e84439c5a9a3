#include "collection/CollectionFilters.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace ostrel {

std::optional<std::int64_t> parseRatingBound(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  qsizetype start = 0;
  if (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-')) start = 1;
  if (start == text.size()) return std::nullopt;
  for (qsizetype i = start; i < text.size(); ++i) {
    // ASCII digits only: a digit of another script is no number here.
    const char16_t c = text.at(i).unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
  }
  bool ok = false;
  // toLongLong takes the sign and reports an overflow; it would also take spaces, ruled out above.
  const qlonglong value = text.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

bool filtersActive(const CollectionFilters& filters) {
  return filters.selectedColor.has_value() || parseRatingBound(filters.ratingMinText) ||
         parseRatingBound(filters.ratingMaxText);
}

QString foldedCardColor(const QString& color) {
  return color.trimmed().toLower();
}

std::vector<std::size_t> filterAndSortPositions(const std::vector<FilteredCollectionCard>& cards,
                                                const CollectionFilters& filters) {
  const std::optional<QString> color =
      filters.selectedColor ? std::optional<QString>(foldedCardColor(*filters.selectedColor))
                            : std::nullopt;
  const std::int64_t low =
      parseRatingBound(filters.ratingMinText).value_or(std::numeric_limits<std::int64_t>::min());
  const std::int64_t high =
      parseRatingBound(filters.ratingMaxText).value_or(std::numeric_limits<std::int64_t>::max());

  QHash<QString, bool> colorMatches;
  struct Kept {
    std::int64_t rating;
    std::size_t position;
  };
  std::vector<Kept> kept;
  kept.reserve(cards.size());
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const FilteredCollectionCard& card = cards[i];
    const std::int64_t rating = card.rating();
    if (rating < low || rating > high) continue;
    if (color) {
      // An absent item has the empty colour. A player list has few distinct colours, so each is
      // folded once and its answer remembered.
      const QString raw = card.item ? card.item->color : QString();
      auto known = colorMatches.constFind(raw);
      if (known == colorMatches.constEnd()) {
        known = colorMatches.insert(raw, foldedCardColor(raw) == *color);
      }
      if (!*known) continue;
    }
    kept.push_back({rating, i});
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Kept& a, const Kept& b) { return a.rating > b.rating; });
  std::vector<std::size_t> positions;
  positions.reserve(kept.size());
  for (const Kept& k : kept) positions.push_back(k.position);
  return positions;
}

std::vector<FilteredCollectionCard> filterAndSort(const std::vector<FilteredCollectionCard>& cards,
                                                  const CollectionFilters& filters) {
  std::vector<FilteredCollectionCard> result;
  const std::vector<std::size_t> positions = filterAndSortPositions(cards, filters);
  result.reserve(positions.size());
  for (std::size_t position : positions) result.push_back(cards[position]);
  return result;
}

}  // namespace ostrel
