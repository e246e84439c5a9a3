#include "packs/PackCardDisplay.h"

#include "players/PlayerLookup.h"

namespace ostrel {

std::vector<PackCardDisplay> buildRevealedCards(const QStringList& cardIds,
                                                const std::vector<std::int32_t>& ratings,
                                                const QSet<QString>& newIds,
                                                const PlayerLookup& lookup,
                                                const QHash<QString, QByteArray>* faceImages) {
  std::vector<PackCardDisplay> cards;
  cards.reserve(static_cast<std::size_t>(cardIds.size()));
  for (qsizetype i = 0; i < cardIds.size(); ++i) {
    const QString& id = cardIds[i];
    PackCardDisplay card;
    card.id = id;
    if (static_cast<std::size_t>(i) < ratings.size()) card.rating = ratings[i];
    if (!lookup.empty()) {
      if (const PlayerRecord* record = lookup.resolve(id.toStdString())) {
        card.item = PlayerFaceItem::initFromRecord(*record);
      }
    }
    if (faceImages) {
      const auto face = faceImages->constFind(id);
      if (face != faceImages->constEnd()) card.imageData = *face;
    }
    card.isNew = newIds.contains(id);
    cards.push_back(std::move(card));
  }
  return cards;
}

}  // namespace ostrel
