/*
 * Turns a player record into the value a card is drawn from, in one pass and without shared state.
 * Texts become QString, missing ones get a fallback or stay without a value, and the numbers are
 * copied unchanged. The trimmed card image has to be known before the card id, which prefers it
 * over the record's id.
 */
#include "cards/PlayerFaceItem.h"

#include <string_view>

#include "players/UnicodeText.h"

namespace ostrel {
namespace {

QString text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Trimmed; no value when absent or empty after trimming.
std::optional<QString> trimmedText(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  const std::string_view trimmed = unicode::trimWhitespaceAndNewlines(*value);
  if (trimmed.empty()) return std::nullopt;
  return text(trimmed);
}

}  // namespace

PlayerFaceItem PlayerFaceItem::initFromRecord(const PlayerRecord& record) {
  PlayerFaceItem item;
  item.id = text(record.id);
  // The view points into `record.id` and copies nothing: "id42" gives "42", "42" stays whole, and
  // a bare "id" leaves an empty view.
  const std::string_view strippedId = std::string_view(record.id).starts_with("id")
                                          ? std::string_view(record.id).substr(2)
                                          : std::string_view(record.id);
  item.cardImage = trimmedText(record.cardImage);
  if (item.cardImage) {
    item.cardId = *item.cardImage;
  } else if (!strippedId.empty()) {
    item.cardId = text(strippedId);
  } else {
    // Reached by a bare "id", which is then used whole, so `cardId` is empty only when the
    // record's id is.
    item.cardId = item.id;
  }
  item.baseId = trimmedText(record.baseId);
  item.name =
      text(record.name ? *record.name : record.id).replace(QLatin1Char('_'), QLatin1Char(' '));
  item.color = record.color ? text(*record.color) : QStringLiteral("unknown");
  item.position = record.position ? text(unicode::upperCased(*record.position)) : QString();
  item.rating = record.rating;
  item.pac = record.pac;
  item.sho = record.sho;
  item.pas = record.pas;
  item.dri = record.dri;
  item.def = record.def;
  item.phy = record.phy;
  item.clubId = record.clubId;
  item.leagueId = record.leagueId;
  item.nationId = record.nationId;
  item.isSbc = record.isSbc.value_or(false);
  item.sbcOnly = record.sbcOnly.value_or(false);
  return item;
}

}  // namespace ostrel
