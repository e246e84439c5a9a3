#include "collection/FilteredCollectionCard.h"

#include <QHash>
#include <unordered_map>

#include "net/GRPCLoginService.h"

namespace ostrel {

std::vector<FilteredCollectionCard> makeFilteredCollectionCards(const std::vector<CardCount>& pairs,
                                                                const PlayerLookup& lookup) {
  std::unordered_map<const PlayerRecord*, std::shared_ptr<const PlayerFaceItem>> items;
  QHash<QString, QString> colors;
  std::vector<FilteredCollectionCard> cards;
  cards.reserve(pairs.size());
  for (const CardCount& pair : pairs) {
    FilteredCollectionCard card{pair.cardId, pair.count, nullptr, std::nullopt};
    if (const PlayerRecord* record = lookup.resolve(pair.cardId.toStdString())) {
      std::shared_ptr<const PlayerFaceItem>& item = items[record];
      if (!item) {
        PlayerFaceItem made = PlayerFaceItem::initFromRecord(*record);
        auto shared = colors.constFind(made.color);
        if (shared == colors.constEnd()) shared = colors.insert(made.color, made.color);
        made.color = *shared;
        item = std::make_shared<const PlayerFaceItem>(std::move(made));
      }
      card.item = item;
    }
    cards.push_back(std::move(card));
  }
  return cards;
}

}  // namespace ostrel
