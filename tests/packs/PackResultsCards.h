#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "packs/PackCardDisplay.h"

namespace ostrel::testing {

// A revealed card without an item: only its id, rating and new flag.
inline PackCardDisplay bareCard(const QString& id, std::int64_t rating, bool isNew = false) {
  PackCardDisplay card;
  card.id = id;
  card.rating = rating;
  card.isNew = isNew;
  return card;
}

// A revealed card whose item is looked up under `cardId` (by default the card's id).
inline PackCardDisplay itemCard(const QString& id, std::int64_t rating, bool isNew = false,
                                const QString& color = QStringLiteral("gold"),
                                std::optional<QString> cardId = std::nullopt,
                                std::optional<QString> baseId = std::nullopt) {
  PackCardDisplay card = bareCard(id, rating, isNew);
  PlayerFaceItem item;
  item.id = id;
  item.cardId = cardId.value_or(id);
  item.baseId = baseId;
  item.name = QStringLiteral("Player ") + id;
  item.color = color;
  item.position = QStringLiteral("ST");
  item.rating = rating;
  item.pac = 80;
  item.sho = 82;
  item.pas = 75;
  item.dri = 84;
  item.def = 40;
  item.phy = 70;
  card.item = item;
  return card;
}

// `count` cards with items, ids `prefix` + "0", "1", ..., rated 60 upwards.
inline std::vector<PackCardDisplay> itemCards(int count,
                                              const QString& prefix = QStringLiteral("f")) {
  std::vector<PackCardDisplay> cards;
  for (int i = 0; i < count; ++i) {
    cards.push_back(itemCard(prefix + QString::number(i), 60 + i % 35, i % 3 == 0));
  }
  return cards;
}

}  // namespace ostrel::testing
