/*
 * Scores a squad from the player records behind its slots: chemistry from shared attributes of
 * linked cards, stars from the average rating. Each slot is resolved through the lookup first, and
 * one without a known card adds nothing. A slot gives at most 3 chemistry points, so eleven slots
 * reach at most 33.
 */
#include "teams/SquadMetrics.h"

#include <algorithm>

#include "platform/NumberRanges.h"
#include "players/CardKeys.h"
#include "players/UnicodeText.h"
#include "teams/TeamsKeys.h"

namespace ostrel {

namespace {

// Null stands both for an empty slot and for a card the lookup lacks, so callers treat the two
// alike.
const PlayerRecord* recordOf(const MyTeamSlot& slot, const PlayerLookup& lookup) {
  if (!slot.cardId) return nullptr;
  return lookup.find(normalizeCardKey(slot.cardId->toStdString()));
}

// One point per shared attribute: same club and league but another nation gives 2. Two missing
// values are no match.
int linkPoints(const PlayerRecord& a, const PlayerRecord& b) {
  const auto same = [](const std::optional<std::int64_t>& x, const std::optional<std::int64_t>& y) {
    return x && y && *x == *y ? 1 : 0;
  };
  return same(a.clubId, b.clubId) + same(a.leagueId, b.leagueId) + same(a.nationId, b.nationId);
}

// A rating out of its range is none: that card takes part in no average.
std::optional<std::int64_t> slotRating(const MyTeamSlot& slot, const PlayerLookup& lookup) {
  const PlayerRecord* record = recordOf(slot, lookup);
  return record && record->rating ? ratingInRange(*record->rating) : std::nullopt;
}

}  // namespace

// Links run both ways: row 0 lists 4 and row 4 lists 0. A change must be made in both rows, or the
// pair scores for one card only. The returned reference is to static data and stays valid.
const std::vector<int>& chemistryLinks(std::int64_t slotIndex) {
  static const std::vector<std::vector<int>> links = {
      {1, 2, 3, 4}, {0, 2, 5},          {0, 1, 3, 5, 6},  {0, 2, 4, 6, 7}, {0, 3, 7},
      {1, 2, 6, 8}, {2, 3, 5, 7, 8, 9}, {3, 4, 6, 9, 10}, {5, 6, 9},       {6, 7, 8, 10},
      {7, 9}};
  static const std::vector<int> none;
  if (slotIndex < 0 || slotIndex >= static_cast<std::int64_t>(links.size())) return none;
  return links[static_cast<std::size_t>(slotIndex)];
}

// Matches part of the colour name in any letter case; a missing colour matches neither word.
bool isIconOrHeroColor(const std::optional<std::string>& color) {
  const std::string folded =
      unicode::lowerCased(unicode::trimWhitespaceAndNewlines(color.value_or(std::string())));
  return folded.find("icon") != std::string::npos || folded.find("hero") != std::string::npos;
}

// Stricter than `cardFitsSlot`: an LWB card fits an "LB" slot there but is not in position here.
// An empty position on either side is no match.
bool isInCardPosition(const QString& slotPosition, const std::optional<std::string>& cardPosition) {
  const std::string slot =
      unicode::upperCased(unicode::trimWhitespaceAndNewlines(slotPosition.toStdString()));
  const std::string card =
      unicode::upperCased(unicode::trimWhitespaceAndNewlines(cardPosition.value_or(std::string())));
  return !slot.empty() && !card.empty() && slot == card;
}

int squadChemistry(const std::vector<MyTeamSlot>& slots, const PlayerLookup& lookup) {
  // The link table describes eleven slots. In a squad of another size only icons and heroes in
  // position score.
  const bool linked = slots.size() == 11;
  std::vector<const PlayerRecord*> records;
  records.reserve(slots.size());
  for (const MyTeamSlot& slot : slots) records.push_back(recordOf(slot, lookup));
  int total = 0;
  for (std::size_t index = 0; index < slots.size(); ++index) {
    const PlayerRecord* record = records[index];
    if (!record) continue;
    // An icon or hero in position gets the full 3 without any links; out of position it scores
    // through links like other cards.
    if (isIconOrHeroColor(record->color) &&
        isInCardPosition(slots[index].position, record->position)) {
      total += 3;
      continue;
    }
    if (!linked) continue;
    int points = 0;
    // The slot's id picks the table row, but the linked numbers are places in `slots`, so ids have
    // to equal places for the right neighbours to be compared.
    for (const int other : chemistryLinks(slots[index].id)) {
      if (other < 0 || static_cast<std::size_t>(other) >= slots.size()) continue;
      const PlayerRecord* neighbour = records[static_cast<std::size_t>(other)];
      if (neighbour) points += linkPoints(*record, *neighbour);
    }
    // Capped per card: neighbours giving 2, 2 and 1 points add 3, not 5.
    total += std::min(points, 3);
  }
  return total;
}

int squadAverageRating(const std::vector<MyTeamSlot>& slots, const PlayerLookup& lookup) {
  std::int64_t sum = 0;
  std::int64_t count = 0;
  for (const MyTeamSlot& slot : slots) {
    const std::optional<std::int64_t> rating = slotRating(slot, lookup);
    // A skipped card is left out of the count too, so it does not pull the average down.
    if (!rating) continue;
    sum += *rating;
    ++count;
  }
  // Truncated toward zero.
  return count == 0 ? 0 : static_cast<int>(sum / count);
}

int squadStarRating(const std::vector<MyTeamSlot>& slots, const PlayerLookup& lookup) {
  const bool any = std::any_of(slots.begin(), slots.end(), [&](const MyTeamSlot& slot) {
    return slotRating(slot, lookup).has_value();
  });
  if (!any) return 1;
  const int average = squadAverageRating(slots, lookup);
  // The limits meet the truncated average: eleven ratings with a sum of 989 average 89, which
  // gives 4 stars.
  if (average >= 90) return 5;
  if (average >= 85) return 4;
  if (average >= 80) return 3;
  if (average >= 70) return 2;
  return 1;
}

QString chemistrySummaryText(int chemistry) {
  if (chemistry > 32) return QString(TeamsKeys::maxChemistry);
  return QString::number(std::max(0, 33 - chemistry)) + TeamsKeys::shortOfMaxSuffix;
}

}  // namespace ostrel
