/*
 * Checks the chosen cards against a squad's requirements and gives one row per active rule, with a
 * title, a detail text and whether it passes. The size row comes first, and every other row also
 * needs the squad to be exactly full before it can pass. Small helpers collect ratings and ids
 * from the records, and the rows compare figures made from them with the rule's raw number. Names
 * for nations, leagues and clubs come from a function that the caller supplies. The records are
 * dereferenced without a check, so the list of chosen cards must hold no null.
 */
#include "sbc/rules/SbcEvaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "platform/NumberRanges.h"
#include "sbc/rules/SbcText.h"

namespace ostrel {
namespace {

using sbctext::decimal;

std::string noNumberText() {
  return std::string(kNoNumberText.data(), kNoNumberText.size());
}

// A rating rule's figure: a rating outside its range is none, and the row still checks the real
// value, so no squad meets it.
std::string ratingRuleText(std::int64_t rating) {
  return ratingInRange(rating) ? decimal(rating) : noNumberText();
}

// A rule's count of cards, nations, leagues or clubs: one past the largest squad is none.
std::string squadCountRuleText(std::int64_t count) {
  // Only the text gives way: a rule of 50 is printed and one of 51 is not, but the row still
  // compares with the real 51.
  return count <= kSbcMaxSquadSlots ? decimal(count) : noNumberText();
}

// A chemistry rule over `slots` slots: beyond three for each slot it is none.
std::string chemistryRuleText(std::int64_t chemistry, std::int64_t slots) {
  return chemistryInRange(chemistry, slots) ? decimal(chemistry) : noNumberText();
}

std::string valueText(const SbcConstraintValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return decimal(*number);
  return std::get<std::string>(value);
}

// A decimal integer with an optional sign and nothing else; 0 when it does not read.
std::int64_t parsedInteger(const SbcConstraintValue& value, bool* read = nullptr) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) {
    if (read) *read = true;
    return *number;
  }
  const std::string& text = std::get<std::string>(value);
  // An empty text or a lone sign has no digits and ends as unread at the next test, so text[0] can
  // be read after it.
  std::size_t start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  if (start == text.size()) {
    if (read) *read = false;
    return 0;
  }
  const bool negative = text[0] == '-';
  std::uint64_t magnitude = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    // The bound is checked before the multiplication and leaves room for ten times the magnitude
    // plus a 9, so the unsigned value can't wrap however long the text is.
    if (c < '0' || c > '9' || magnitude > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) {
      if (read) *read = false;
      return 0;
    }
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // The negative side reaches one further: "-9223372036854775808" reads, while the same digits
  // without the sign do not.
  const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
  if (magnitude > limit) {
    if (read) *read = false;
    return 0;
  }
  if (read) *read = true;
  // The subtraction is done unsigned, where wrapping is defined; negating the lowest value as a
  // signed number would overflow.
  return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

// The gate for the numeric rules: an absent, zero or negative number is no requirement and gets no
// row.
bool atLeastOne(const std::optional<std::int64_t>& value) {
  return value && *value >= 1;
}

// Any name other than the first two yields the club, so the caller must have checked the field
// name. The reference points into the record and lasts no longer than it.
const std::optional<std::int64_t>& idOf(const PlayerRecord& record, std::string_view field) {
  if (field == "nationId") return record.nationId;
  if (field == "leagueId") return record.leagueId;
  return record.clubId;
}

// Cards without the id are left out, but duplicates stay, since largestGroupSize counts them.
std::vector<std::int64_t> idsOf(const std::vector<const PlayerRecord*>& chosen,
                                std::optional<std::int64_t> PlayerRecord::*field) {
  std::vector<std::int64_t> ids;
  for (const PlayerRecord* record : chosen) {
    if (record->*field) ids.push_back(*(record->*field));
  }
  return ids;
}

std::int64_t distinctCount(const std::vector<std::int64_t>& ids) {
  return static_cast<std::int64_t>(std::unordered_set<std::int64_t>(ids.begin(), ids.end()).size());
}

std::string countLabel(std::string_view field) {
  if (field == "nationId") return "Nation";
  if (field == "leagueId") return "League";
  if (field == "clubId") return "Club";
  if (field == "position") return "Position";
  if (field == "color") return "Color";
  return std::string(field);
}

}  // namespace

// The simplest naming function: it ignores the kind and prints the bare id, or "?" when there is
// no usable one.
std::string plainReferenceName(std::string_view, std::optional<std::int64_t> id) {
  if (!id || *id < 1) return "?";
  return decimal(*id);
}

std::int64_t sbcSquadRating(const std::vector<std::int64_t>& ratings) {
  if (ratings.empty()) return 0;
  // The ratings may be any 64-bit values here, so an integer sum could overflow.
  long double sum = 0;
  for (const std::int64_t rating : ratings) sum += static_cast<long double>(rating);
  const auto count = static_cast<long double>(ratings.size());
  // Plain doubles for the figures that real ratings reach, as the rounding of halves depends on it.
  const double average = static_cast<double>(sum / count);
  double excess = 0;
  for (const std::int64_t rating : ratings) {
    if (static_cast<double>(rating) > average) excess += static_cast<double>(rating) - average;
  }
  // std::round takes halves away from zero, so a total of 337.5 becomes 338.
  const long double rounded =
      std::round(static_cast<long double>(static_cast<double>(sum) + excess));
  const long double rating = std::floor(rounded / count);
  // The result is clamped before the cast, as converting a value out of range is undefined.
  // Written with a negation, the test would catch a NaN too.
  if (!(rating < 9.2233720368547758e18L)) return std::numeric_limits<std::int64_t>::max();
  if (!(rating >= -9.2233720368547758e18L)) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(rating);
}

std::optional<std::int64_t> sbcCardRating(const PlayerRecord& record) {
  return record.rating ? ratingInRange(*record.rating) : std::nullopt;
}

std::int64_t sbcSquadRatingOf(const std::vector<const PlayerRecord*>& chosen) {
  std::vector<std::int64_t> ratings;
  for (const PlayerRecord* record : chosen) {
    // A card without a usable rating leaves both the sum and the count, so it does not pull the
    // squad down: two cards at 80 and an unrated one give 80.
    if (const std::optional<std::int64_t> rating = sbcCardRating(*record))
      ratings.push_back(*rating);
  }
  return sbcSquadRating(ratings);
}

namespace SbcEvaluation {

// Compares by the kind of field: colours and positions as texts without regard to case, ids as
// integers. An absent value or an unknown field matches no card.
std::int64_t countMatching(const std::vector<const PlayerRecord*>& chosen, std::string_view field,
                           const std::optional<SbcConstraintValue>& value) {
  if (!value) return 0;
  std::int64_t matching = 0;
  if (field == "color") {
    // valueText turns an integer value into its decimal text, so either form can be compared.
    // Neither side is trimmed, so surrounding spaces make a difference.
    const std::string wanted = sbctext::lower(valueText(*value));
    for (const PlayerRecord* record : chosen) {
      if (sbctext::lower(record->color.value_or("")) == wanted) ++matching;
    }
  } else if (field == "position") {
    const std::string wanted = sbctext::upper(valueText(*value));
    for (const PlayerRecord* record : chosen) {
      if (sbctext::upper(record->position.value_or("")) == wanted) ++matching;
    }
  } else if (field == "nationId" || field == "leagueId" || field == "clubId") {
    // The text "14" and the integer 14 both become 14 here and match the same cards.
    const std::int64_t wanted = parsedInteger(*value);
    for (const PlayerRecord* record : chosen) {
      const auto& id = idOf(*record, field);
      if (id && *id == wanted) ++matching;
    }
  }
  return matching;
}

std::string referenceNameList(std::string_view kind, const std::vector<std::int64_t>& ids,
                              const SbcReferenceNames& names) {
  std::string list;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) list += ", ";
    list += names(kind, ids[i]);
  }
  return list;
}

std::int64_t largestGroupSize(const std::vector<std::int64_t>& ids) {
  std::unordered_map<std::int64_t, std::int64_t> groups;
  std::int64_t largest = 0;
  // The increment returns the group's new size, so the maximum is kept in the same pass: 5, 5, 9
  // gives 2, and an empty list gives 0.
  for (const std::int64_t id : ids) largest = std::max(largest, ++groups[id]);
  return largest;
}

std::vector<SBCConstraintStatus> evaluate(const std::vector<const PlayerRecord*>& chosen,
                                          const SbcConstraints& requirements,
                                          std::int64_t squadSize,
                                          const std::vector<int>& chemistryBySlot,
                                          const SbcReferenceNames& names) {
  std::vector<SBCConstraintStatus> rows;
  const auto n = static_cast<std::int64_t>(chosen.size());
  // The match is exact, so a card too many fails like a card too few. As `full` enters each row
  // below, an unfinished squad passes none of them, not even a maximum it is still under.
  const bool full = n == squadSize;
  rows.push_back({"Squad size", decimal(n) + "/" + decimal(squadSize) + " selected", full});

  if (atLeastOne(requirements.minAvgRating)) {
    // The rating is worked out only for a full squad; until then the row shows 0 and not a figure
    // that would mislead.
    std::int64_t rating = 0;
    if (full) {
      rating = sbcSquadRatingOf(chosen);
    }
    const std::int64_t minimum = *requirements.minAvgRating;
    rows.push_back({"Overall squad rating",
                    "Need " + ratingRuleText(minimum) + ", got " + decimal(rating),
                    full && rating >= minimum});
  }
  if (atLeastOne(requirements.minCardRating)) {
    // Cards without a usable rating are passed over and don't fail the row themselves. When no
    // card has one, the lowest counts as 0, which is below any active minimum.
    std::optional<std::int64_t> lowest;
    for (const PlayerRecord* record : chosen) {
      const std::optional<std::int64_t> cardRating = sbcCardRating(*record);
      if (cardRating && (!lowest || *cardRating < *lowest)) lowest = cardRating;
    }
    const std::int64_t minimum = *requirements.minCardRating;
    rows.push_back({"Min card rating",
                    "Need " + ratingRuleText(minimum) + ", lowest " + decimal(lowest.value_or(0)),
                    full && lowest.value_or(0) >= minimum});
  }
  if (atLeastOne(requirements.minTotalChemistry)) {
    // The sum runs over slots, not cards, and the text limit is that of the largest squad, not of
    // this one's size.
    std::int64_t total = 0;
    for (const int chemistry : chemistryBySlot) total += chemistry;
    const std::int64_t minimum = *requirements.minTotalChemistry;
    rows.push_back(
        {"Min total chemistry",
         "Need " + chemistryRuleText(minimum, kSbcMaxSquadSlots) + ", got " + decimal(total),
         full && total >= minimum});
  }
  if (atLeastOne(requirements.minPlayerChemistry)) {
    // min_element on an empty list returns the end iterator, which must not be dereferenced, so
    // that case gives 0. An empty slot that carries a 0 in the list makes the lowest 0.
    const std::int64_t lowest =
        chemistryBySlot.empty() ? 0
                                : *std::min_element(chemistryBySlot.begin(), chemistryBySlot.end());
    const std::int64_t minimum = *requirements.minPlayerChemistry;
    rows.push_back({"Min player chemistry",
                    "Need " + chemistryRuleText(minimum, 1) + ", lowest " + decimal(lowest),
                    full && lowest >= minimum});
  }
  // An empty list counts as no rule, or else no card could ever pass. The comparison uses
  // lower-cased copies, while the detail keeps the document's spelling and order.
  if (requirements.allowedColors && !requirements.allowedColors->empty()) {
    std::unordered_set<std::string> allowed;
    std::string detail;
    for (std::size_t i = 0; i < requirements.allowedColors->size(); ++i) {
      const std::string& color = (*requirements.allowedColors)[i];
      allowed.insert(sbctext::lower(color));
      if (i > 0) detail += ", ";
      detail += color;
    }
    bool passes = full;
    for (const PlayerRecord* record : chosen) {
      // A card with no colour can't be shown to be allowed, so it fails the row.
      if (!record->color || !allowed.contains(sbctext::lower(*record->color))) passes = false;
    }
    rows.push_back({"Allowed colors", detail, passes});
  }
  // One row builder serves nations and leagues; the member pointer picks the id to test, and
  // `kind` tells the naming function what it names. A card lacking the id fails the row, as a
  // missing colour does.
  const auto allowedIdsRow = [&](const std::optional<std::vector<std::int64_t>>& allowedIds,
                                 std::optional<std::int64_t> PlayerRecord::*field,
                                 const char* title, const char* kind) {
    if (!allowedIds || allowedIds->empty()) return;
    const std::unordered_set<std::int64_t> allowed(allowedIds->begin(), allowedIds->end());
    bool passes = full;
    for (const PlayerRecord* record : chosen) {
      if (!(record->*field) || !allowed.contains(*(record->*field))) passes = false;
    }
    rows.push_back({title, referenceNameList(kind, *allowedIds, names), passes});
  };
  allowedIdsRow(requirements.allowedNationIds, &PlayerRecord::nationId, "Allowed nations",
                "nationId");
  allowedIdsRow(requirements.allowedLeagueIds, &PlayerRecord::leagueId, "Allowed leagues",
                "leagueId");

  // Each distinct count feeds both a minimum and a maximum row. Cards without the id add nothing,
  // so they can't help to reach a minimum.
  const std::int64_t nations = distinctCount(idsOf(chosen, &PlayerRecord::nationId));
  const std::int64_t leagues = distinctCount(idsOf(chosen, &PlayerRecord::leagueId));
  const std::int64_t clubs = distinctCount(idsOf(chosen, &PlayerRecord::clubId));
  const auto minRow = [&](const std::optional<std::int64_t>& minimum, const char* title,
                          std::int64_t got) {
    if (!atLeastOne(minimum)) return;
    rows.push_back({title, "Need " + squadCountRuleText(*minimum) + ", got " + decimal(got),
                    full && got >= *minimum});
  };
  const auto maxRow = [&](const std::optional<std::int64_t>& maximum, const char* title,
                          std::int64_t got) {
    if (!atLeastOne(maximum)) return;
    rows.push_back({title, "Max " + squadCountRuleText(*maximum) + ", got " + decimal(got),
                    full && got <= *maximum});
  };
  minRow(requirements.minUniqueNations, "Min nations", nations);
  minRow(requirements.minUniqueLeagues, "Min leagues", leagues);
  minRow(requirements.minUniqueClubs, "Min clubs", clubs);
  maxRow(requirements.maxUniqueNations, "Max nations", nations);
  maxRow(requirements.maxUniqueLeagues, "Max leagues", leagues);
  maxRow(requirements.maxUniqueClubs, "Max clubs", clubs);

  const auto perGroupRow = [&](const std::optional<std::int64_t>& maximum,
                               std::optional<std::int64_t> PlayerRecord::*field,
                               const char* title) {
    if (!atLeastOne(maximum)) return;
    // Only the largest group matters: with a maximum of 3, groups of 4 and 2 fail because of the
    // 4.
    const std::int64_t largest = largestGroupSize(idsOf(chosen, field));
    rows.push_back({title, "Max " + squadCountRuleText(*maximum), full && largest <= *maximum});
  };
  perGroupRow(requirements.maxPerNation, &PlayerRecord::nationId, "Max nation");
  perGroupRow(requirements.maxPerLeague, &PlayerRecord::leagueId, "Max league");
  perGroupRow(requirements.maxPerClub, &PlayerRecord::clubId, "Max club");

  if (requirements.counts) {
    for (const SbcCountConstraint& count : *requirements.counts) {
      // Without a field there is nothing to count or to name, so no row is made. A missing value
      // is shown as "?" and matches no card, so its minimum fails while its maximum holds in a
      // full squad.
      if (!count.field) continue;
      const std::string& field = *count.field;
      std::string value = "?";
      if (count.value) {
        if (field == "nationId" || field == "leagueId" || field == "clubId") {
          bool read = false;
          // Ids may come as texts, so they are read as numbers before being named. One that does
          // not read is passed on as absent, which plainReferenceName shows as "?", instead of
          // being named as id 0.
          const std::int64_t id = parsedInteger(*count.value, &read);
          value = names(field, read ? std::optional(id) : std::nullopt);
        } else {
          value = valueText(*count.value);
        }
      }
      const std::string label = countLabel(field) + "=" + value;
      const std::int64_t matching = countMatching(chosen, field, count.value);
      // One count can give two rows, as with a minimum of 2 and a maximum of 4: three matching
      // cards in a full squad pass both, five pass only the first.
      if (atLeastOne(count.min)) {
        rows.push_back({"Min " + label,
                        "Need " + squadCountRuleText(*count.min) + ", got " + decimal(matching),
                        full && matching >= *count.min});
      }
      if (atLeastOne(count.max)) {
        rows.push_back({"Max " + label,
                        "Max " + squadCountRuleText(*count.max) + ", got " + decimal(matching),
                        full && matching <= *count.max});
      }
    }
  }
  return rows;
}

}  // namespace SbcEvaluation
}  // namespace ostrel
