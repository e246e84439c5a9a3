// Hostile text and figures through the collection screen's filters: the rating texts as typed,
// a chosen colour, cards of any rating and colour, the pager at any count and index, and the
// chip picture key of any colour.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "FuzzInput.h"
#include "collection/CollectionChipKey.h"
#include "collection/CollectionFilters.h"
#include "collection/CollectionPaging.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const QStringList parts = QString::fromUtf8(fuzz::bytesOf(data, size)).split(QLatin1Char('\n'));
  CollectionFilters filters;
  filters.ratingMinText = parts.value(0);
  filters.ratingMaxText = parts.value(1);
  if (parts.size() > 2) filters.selectedColor = parts.value(2);
  (void)filtersActive(filters);

  // Cards whose ratings and colours come from the input too, extremes among them.
  std::vector<FilteredCollectionCard> cards;
  for (std::size_t i = 0; i + 8 <= size && cards.size() < 64; i += 8) {
    std::int64_t rating = 0;
    std::memcpy(&rating, data + i, sizeof rating);
    PlayerFaceItem item;
    item.rating = (i / 8) % 5 == 0 ? std::numeric_limits<std::int64_t>::min() : rating;
    item.color = parts.value(static_cast<qsizetype>(i / 8) % (parts.size() + 1));
    cards.push_back({QString::number(i), 1, std::make_shared<const PlayerFaceItem>(item), {}});
  }
  cards.push_back({QStringLiteral("none"), 1, nullptr, {}});
  const std::vector<std::size_t> positions = filterAndSortPositions(cards, filters);
  fuzz::require(positions.size() <= cards.size());
  for (std::size_t k = 1; k < positions.size(); ++k) {
    fuzz::require(cards[positions[k - 1]].rating() >= cards[positions[k]].rating());
  }

  const int index = size > 0 ? static_cast<int>(static_cast<std::int8_t>(data[0])) * 1000 : 0;
  const CollectionPage page = collectionPage(positions.size() * 997, index, size % 3 == 0 ? 0 : 50);
  fuzz::require(page.begin <= page.end && page.end <= positions.size() * 997);
  fuzz::require(page.currentPage >= 0 && page.currentPage < page.totalPages);

  for (const QString& part : parts) {
    for (const QChar c : colorChipKey(part)) {
      const char16_t u = c.unicode();
      fuzz::require((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                    (u >= u'0' && u <= u'9') || u == u'_' || u == u'-');
    }
  }
  return 0;
}
