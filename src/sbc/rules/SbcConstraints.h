#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostrel {

// The value a count requirement counts: a text or an integer. `int` 14 and `string` "14" are
// different values; the checks that compare them with card attributes read both alike.
using SbcConstraintValue = std::variant<std::string, std::int64_t>;

// Among the squad's cards, those whose attribute `field` equals `value` number at least `min`
// and at most `max` (each a requirement only when 1 or more).
struct SbcCountConstraint {
  std::optional<std::string> field;
  std::optional<SbcConstraintValue> value;
  std::optional<std::int64_t> min;
  std::optional<std::int64_t> max;

  bool operator==(const SbcCountConstraint&) const = default;
};

// The most slots a squad gets, whatever size a server asks for: the size row still checks the
// real size, so a larger squad can be shown and built but never passes.
inline constexpr std::int64_t kSbcMaxSquadSlots = 50;

// What one SBC squad must satisfy, decoded from the squad's requirement document. Every field is
// optional; an absent one is no requirement. A plain value; any thread.
struct SbcConstraints {
  std::optional<std::int64_t> squadSize;
  std::optional<std::int64_t> minAvgRating;
  std::optional<std::int64_t> minCardRating;
  std::optional<std::int64_t> minTotalChemistry;
  std::optional<std::int64_t> minPlayerChemistry;
  std::optional<std::vector<std::string>> allowedColors;
  std::optional<std::vector<std::int64_t>> allowedNationIds;
  std::optional<std::vector<std::int64_t>> allowedLeagueIds;
  std::optional<std::int64_t> minUniqueNations;
  std::optional<std::int64_t> minUniqueLeagues;
  std::optional<std::int64_t> minUniqueClubs;
  std::optional<std::int64_t> maxUniqueNations;
  std::optional<std::int64_t> maxUniqueLeagues;
  std::optional<std::int64_t> maxUniqueClubs;
  std::optional<std::int64_t> maxPerNation;
  std::optional<std::int64_t> maxPerLeague;
  std::optional<std::int64_t> maxPerClub;
  std::optional<std::vector<SbcCountConstraint>> counts;
  std::optional<bool> allowConsumeLastCopy;
  std::optional<std::vector<std::string>> requirementsText;

  bool operator==(const SbcConstraints&) const = default;

  // The requirements of a document. All or nothing: an empty document, or one with any field of
  // the wrong type, gives the empty requirements. Never throws.
  static SbcConstraints decode(std::string_view document);

  // 11 when `squadSize` is absent, 1 when it is below 2, else `squadSize`.
  std::int64_t effectiveSquadSize() const;
  // The number of slots to lay out and fill: the effective size, at most kSbcMaxSquadSlots.
  int slotCount() const;
};

// A count requirement's `value` read from one JSON text: an integer, else a text, else the
// empty text; absent for null. Exposed for the tests and the fuzz target.
std::optional<SbcConstraintValue> decodeSbcConstraintValue(std::string_view json);

// A hash over every field, so that requirements can key a set or a map.
std::size_t hashValue(const SbcCountConstraint& count);
std::size_t hashValue(const SbcConstraints& requirements);

}  // namespace ostrel

template <>
struct std::hash<ostrel::SbcCountConstraint> {
  std::size_t operator()(const ostrel::SbcCountConstraint& count) const {
    return ostrel::hashValue(count);
  }
};

template <>
struct std::hash<ostrel::SbcConstraints> {
  std::size_t operator()(const ostrel::SbcConstraints& requirements) const {
    return ostrel::hashValue(requirements);
  }
};
