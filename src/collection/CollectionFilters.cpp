#include "collection/CollectionFilters.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <unordered_map>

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
  const std::int64_t minimum =
      parseRatingBound(filters.ratingMinText).value_or(std::numeric_limits<std::int64_t>::min());
  const std::int64_t maximum =
      parseRatingBound(filters.ratingMaxText).value_or(std::numeric_limits<std::int64_t>::max());

  QHash<QString, bool> colorMatches;
  std::unordered_map<const QChar*, bool> matchesByAddress;
  struct Kept {
    std::int64_t rating;
    std::size_t position;
  };
  std::vector<Kept> kept;
  kept.reserve(cards.size());
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const FilteredCollectionCard& card = cards[i];
    const std::int64_t rating = card.rating();
    if (rating < minimum || rating > maximum) continue;
    if (color) {
      // An absent item has the empty colour. A player list has few distinct colours, so each is
      // folded once and its answer remembered; cards made by `makeFilteredCollectionCards`
      // share one text per colour, so most cards are answered by the text's address.
      const QString raw = card.item ? card.item->color : QString();
      auto byAddress = matchesByAddress.find(raw.constData());
      if (byAddress == matchesByAddress.end()) {
        auto known = colorMatches.constFind(raw);
        if (known == colorMatches.constEnd()) {
          known = colorMatches.insert(raw, foldedCardColor(raw) == *color);
        }
        byAddress = matchesByAddress.emplace(raw.constData(), *known).first;
      }
      if (!byAddress->second) continue;
    }
    kept.push_back({rating, i});
  }
  std::vector<std::size_t> positions;
  positions.reserve(kept.size());
  if (kept.empty()) return positions;
  const auto [lowest, highest] = std::minmax_element(
      kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.rating < b.rating; });
  // In unsigned arithmetic: the ratings come from the server and may be any 64-bit values.
  const std::uint64_t span =
      static_cast<std::uint64_t>(highest->rating) - static_cast<std::uint64_t>(lowest->rating);
  if (span < 4096) {
    // Ratings span a few hundred values: a counting sort, stable and linear.
    std::vector<std::size_t> starts(static_cast<std::size_t>(span) + 2, 0);
    for (const Kept& k : kept) ++starts[static_cast<std::size_t>(highest->rating - k.rating) + 1];
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    positions.resize(kept.size());
    for (const Kept& k : kept) {
      positions[starts[static_cast<std::size_t>(highest->rating - k.rating)]++] = k.position;
    }
    return positions;
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Kept& a, const Kept& b) { return a.rating > b.rating; });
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
