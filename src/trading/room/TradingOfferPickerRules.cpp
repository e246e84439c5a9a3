/*
 * Prepares and narrows the list of cards a user can offer. Owned entries are first merged by
 * normalised key, then those with at least two copies are joined with their player record, given
 * search keys and sorted. Filtering and the colour list work on that prepared result, so a new
 * search text or colour needs no further lookup. The functions share no changing state; the
 * prepared vector is what connects them.
 */
#include "trading/room/TradingOfferPickerRules.h"

#include <QHash>
#include <algorithm>

#include "platform/NumberRanges.h"
#include "players/CardKeys.h"
#include "players/TextHelpers.h"

namespace ostrel {

namespace {

QString cardKeyOf(const QString& cardId) {
  return QString::fromStdString(normalizeCardKey(cardId.toStdString()));
}

}  // namespace

QString offerPickerColorKey(const QString& colorKey) {
  static const QHash<QString, QString> folded = {
      {QStringLiteral("icons"), QStringLiteral("icon")},
      {QStringLiteral("sliver"), QStringLiteral("silver")},
      {QStringLiteral("silver"), QStringLiteral("silver")},
      {QStringLiteral("silver_rare"), QStringLiteral("silver")},
      {QStringLiteral("gold"), QStringLiteral("gold")},
      {QStringLiteral("gold_rare"), QStringLiteral("gold")},
      {QStringLiteral("gold_rare_plus"), QStringLiteral("gold")},
      {QStringLiteral("bronze"), QStringLiteral("bronze")},
      {QStringLiteral("bronze_rare"), QStringLiteral("bronze")},
  };
  return folded.value(colorKey, colorKey);
}

QString offerPickerRecordColorKey(const QString& recordColor) {
  QString key = trimmedText(recordColor).toLower();
  // Trimming comes first so that outer spaces do not become underscores: " Gold Rare " turns into
  // "gold_rare", which folds to "gold".
  key.replace(QLatin1Char(' '), QLatin1Char('_'));
  return offerPickerColorKey(key);
}

std::vector<OwnedCardCount> mergeOwnedCards(const std::vector<OwnedCardCount>& ownedCards) {
  std::vector<OwnedCardCount> merged;
  // Positions are kept instead of pointers, because push_back can move the elements of `merged`.
  QHash<QString, std::size_t> indexByKey;
  for (const OwnedCardCount& card : ownedCards) {
    const QString key = cardKeyOf(card.id);
    const auto found = indexByKey.constFind(key);
    if (found != indexByKey.constEnd()) {
      merged[*found].count = addCounts(merged[*found].count, card.count);
      continue;
    }
    indexByKey.insert(key, merged.size());
    merged.push_back(card);
  }
  return merged;
}

std::vector<PreparedOwnedCard> buildPreparedCards(const std::vector<OwnedCardCount>& ownedCards,
                                                  const PlayerLookup& lookup) {
  std::vector<PreparedOwnedCard> cards;
  // Merging has to come before the count test: two entries of one key with one copy each add up to
  // 2 and can be offered.
  for (const OwnedCardCount& entry : mergeOwnedCards(ownedCards)) {
    if (entry.count < 2) continue;
    const PlayerRecord* record =
        lookup.empty() ? nullptr : lookup.find(normalizeCardKey(entry.id.toStdString()));
    PreparedOwnedCard card;
    card.id = entry.id;
    card.count = entry.count;
    const QString recordName =
        record && record->name ? trimmedText(QString::fromStdString(*record->name)) : QString();
    // Without a record, or with a blank name in it, the id serves as the name, and then both
    // search keys come from the same text.
    card.name = recordName.isEmpty() ? entry.id : recordName;
    card.rating = record && record->rating ? *record->rating : 0;
    if (record && record->color)
      card.color = offerPickerRecordColorKey(QString::fromStdString(*record->color));
    card.nameSearchKey = foldSearchKey(card.name);
    card.idSearchKey = foldSearchKey(card.id);
    cards.push_back(std::move(card));
  }
  sortPreparedOwnedCardsByRating(cards);
  return cards;
}

std::vector<const PreparedOwnedCard*> filterPreparedCards(
    const std::vector<PreparedOwnedCard>& cards, const QString& searchText,
    const std::optional<QString>& selectedColor) {
  const QString query = foldSearchKey(searchText);
  std::vector<const PreparedOwnedCard*> shown;
  for (const PreparedOwnedCard& card : cards) {
    // A card without a colour fails every selection, even that of the key "", since an empty
    // optional equals no value.
    if (selectedColor && card.color != selectedColor) continue;
    if (!query.isEmpty() && !card.nameSearchKey.contains(query) &&
        !card.idSearchKey.contains(query))
      continue;
    // The pointers refer to the caller's vector and dangle once it is changed or destroyed.
    shown.push_back(&card);
  }
  return shown;
}

std::vector<QString> preparedCardColors(const std::vector<PreparedOwnedCard>& cards) {
  std::vector<QString> colors;
  for (const PreparedOwnedCard& card : cards) {
    if (card.color && std::find(colors.begin(), colors.end(), *card.color) == colors.end())
      colors.push_back(*card.color);
  }
  std::sort(colors.begin(), colors.end(), tradingTextLess);
  return colors;
}

}  // namespace ostrel
