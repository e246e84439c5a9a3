/*
 * Scores each squad slot from 0 to 3 by how many cards share its club, nation and league. The
 * overload on card ids resolves them to records and hands over to the overload on records, which
 * makes two passes. The first adds up a weighted count per id over the whole squad, and the second
 * turns those counts into points slot by slot. The passes can't be merged, as a slot's points also
 * depend on cards in later slots. The counts live in local maps, so nothing carries over between
 * calls.
 */
#include "sbc/rules/SBCChemistryCalculator.h"

#include <algorithm>

#include "sbc/rules/SbcText.h"

namespace ostrel::SBCChemistryCalculator {
namespace {

// The length of the separator at `at` (",", ";", "/", "|" or any white space), 0 for none.
std::size_t separatorLength(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  if (c == ',' || c == ';' || c == '/' || c == '|') return 1;
  if (c < 0x80) return (c == ' ' || (c >= '\t' && c <= '\r')) ? 1 : 0;
  std::size_t length = 1;
  // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so the whole character is gathered
  // before it is judged: the bytes C2 A0 are tested as one piece of length 2.
  while (at + length < text.size() &&
         (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
    ++length;
  const std::string_view character = text.substr(at, length);
  // White space is whatever trimming removes entirely, so splitting and trimming agree on it.
  return sbctext::trimmed(character).empty() ? length : 0;
}

std::string_view textOr(const std::optional<std::string>& text) {
  return text ? std::string_view(*text) : std::string_view();
}

}  // namespace

std::unordered_set<std::string> positionSet(std::string_view position,
                                            std::string_view altPositions) {
  std::unordered_set<std::string> positions;
  if (const std::string primary = sbctext::upper(sbctext::trimmed(position)); !primary.empty()) {
    positions.insert(primary);
  }
  std::size_t start = 0;
  std::size_t at = 0;
  while (at <= altPositions.size()) {
    // The end of the text acts as a separator of length 1, which stores the last piece and then
    // ends the loop. In "ST, CF|LW" the comma ends ST, the space ends an empty piece that is
    // dropped, and the end stores LW.
    const std::size_t separator = at < altPositions.size() ? separatorLength(altPositions, at) : 1;
    if (separator == 0) {
      ++at;
      continue;
    }
    const std::string piece =
        sbctext::upper(sbctext::trimmed(altPositions.substr(start, at - start)));
    if (!piece.empty()) positions.insert(piece);
    at += separator;
    start = at;
  }
  return positions;
}

// Case-sensitive and matched anywhere in the text, so callers pass the colour lower-cased, as
// chemistryBySlot does.
bool hasFullChemistryColor(std::string_view color) {
  return color.find("icon") != std::string_view::npos ||
         color.find("hero") != std::string_view::npos;
}

int thresholdsReached(std::int64_t count, std::span<const std::int64_t, 3> thresholds) {
  int points = 0;
  for (const std::int64_t threshold : thresholds) {
    if (count >= threshold) ++points;
  }
  return points;
}

std::int64_t specialChemWeight(std::string_view specialChem, std::string_view prefix) {
  const std::string code = sbctext::lower(sbctext::trimmed(specialChem));
  // The length test comes first: it rejects "nation22" and guarantees that back() has a character
  // to read. Only the code is lower-cased, so the prefix must be given in lower case.
  if (code.size() != prefix.size() + 1 || code.compare(0, prefix.size(), prefix) != 0) return 1;
  const char last = code.back();
  if (last == '2') return 2;
  if (last == '3') return 3;
  return 1;
}

void addToLinkCount(LinkCounts& counts, std::int64_t id, std::int64_t weight) {
  std::int64_t& count = counts[id];
  // A new id starts from the zero that operator[] inserts. The floor of 1 makes each card count at
  // least once.
  count = sbctext::saturatingAdd(count, std::max<std::int64_t>(weight, 1));
}

int linkPoints(std::optional<std::int64_t> id, const LinkCounts& counts,
               const std::int64_t (&thresholds)[3]) {
  if (!id || *id < 1) return 0;
  const auto found = counts.find(*id);
  return thresholdsReached(found == counts.end() ? 0 : found->second, thresholds);
}

std::vector<int> chemistryBySlot(const std::vector<const PlayerRecord*>& slots,
                                 const std::vector<std::optional<std::string>>& slotPositions) {
  if (slots.empty()) return {};
  std::vector<SlotMeta> metas;
  metas.reserve(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const PlayerRecord* record = slots[i];
    if (record == nullptr) continue;
    // The values fill SlotMeta by position, so they must follow its declaration order; the three
    // ids share a type, and swapping them would still compile. The index keeps the link to the
    // slot, as empty slots get no entry.
    metas.push_back(SlotMeta{
        static_cast<int>(i),
        sbctext::upper(sbctext::trimmed(textOr(record->position))),
        std::string(sbctext::trimmed(textOr(record->altPositions))),
        sbctext::lower(sbctext::trimmed(textOr(record->color))),
        sbctext::lower(sbctext::trimmed(textOr(record->specialChem))),
        record->nationId,
        record->leagueId,
        record->clubId,
    });
  }
  LinkCounts nations;
  LinkCounts leagues;
  LinkCounts clubs;
  // Positions are not looked at here, so a card out of position still adds to the links of the
  // others. A card with "club2" counts as 2 for its club but 1 for its nation and league.
  for (const SlotMeta& meta : metas) {
    if (meta.nationId && *meta.nationId >= 1) {
      addToLinkCount(nations, *meta.nationId, specialChemWeight(meta.specialChem, "nation"));
    }
    if (meta.leagueId && *meta.leagueId >= 1) {
      addToLinkCount(leagues, *meta.leagueId, specialChemWeight(meta.specialChem, "league"));
    }
    if (meta.clubId && *meta.clubId >= 1) {
      addToLinkCount(clubs, *meta.clubId, specialChemWeight(meta.specialChem, "club"));
    }
  }
  std::vector<int> chemistry(slots.size(), 0);
  for (const SlotMeta& meta : metas) {
    const auto index = static_cast<std::size_t>(meta.index);
    std::string slotPosition;
    if (index < slotPositions.size() && slotPositions[index]) {
      slotPosition = sbctext::upper(sbctext::trimmed(*slotPositions[index]));
    }
    // This test precedes the colour test, so even an icon out of position stays at 0. A slot that
    // asks for no position accepts every card.
    if (!slotPosition.empty() &&
        !positionSet(meta.position, meta.altPositions).contains(slotPosition)) {
      continue;
    }
    if (hasFullChemistryColor(meta.color)) {
      chemistry[index] = 3;
      continue;
    }
    // A club count of 4, a nation count of 5 and a league count of 3 give 2 + 2 + 1 = 5 points,
    // capped to 3.
    const int points = linkPoints(meta.clubId, clubs, kClubThresholds) +
                       linkPoints(meta.nationId, nations, kNationThresholds) +
                       linkPoints(meta.leagueId, leagues, kLeagueThresholds);
    chemistry[index] = std::min(points, 3);
  }
  return chemistry;
}

std::vector<int> chemistryBySlot(const std::vector<std::string>& cardIds,
                                 const PlayerLookup& lookup,
                                 const std::vector<std::optional<std::string>>& slotPositions) {
  std::vector<const PlayerRecord*> slots;
  slots.reserve(cardIds.size());
  for (const std::string& cardId : cardIds) {
    const std::string_view id = sbctext::trimmed(cardId);
    // One entry is pushed per id, null included, so that the indices stay in step with
    // slotPositions.
    slots.push_back(id.empty() ? nullptr : lookup.resolve(id));
  }
  return chemistryBySlot(slots, slotPositions);
}

}  // namespace ostrel::SBCChemistryCalculator
