/*
 * Turns a JSON requirement document into SbcConstraints and hashes the result. The text is trimmed
 * and parsed, each key is brought to camelCase, and its value goes through a strict converter for
 * the field's type. A converter that meets the wrong type throws Unreadable, which unwinds to
 * decode, so a half-filled result never gets out. The value of a count requirement is the
 * exception: it falls back to a text instead of throwing. The hash functions at the end cover the
 * fields that the defaulted equality compares.
 */
#include "sbc/rules/SbcConstraints.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "players/UnicodeText.h"

namespace ostrel {
namespace {

using Json = nlohmann::ordered_json;

// Thrown inside the decoder only; the document is then unreadable as a whole.
struct Unreadable {};

// The standard snake_case-to-camelCase conversion of a document key.
std::string camelCaseKey(const std::string& key) {
  // Underscores at either end are kept and only the middle is converted: "_min_card_rating"
  // becomes "_minCardRating". A key made of underscores alone is returned as it is.
  const auto first = key.find_first_not_of('_');
  if (first == std::string::npos) return key;
  const auto last = key.find_last_not_of('_');
  const std::string_view middle = std::string_view(key).substr(first, last - first + 1);
  // Without an inner underscore the key is left alone. Going on would lower-case it as a single
  // word and turn "squadSize" into "squadsize", which matches no field.
  if (middle.find('_') == std::string_view::npos) return key;
  std::string joined;
  bool firstWord = true;
  std::size_t start = 0;
  while (start <= middle.size()) {
    std::size_t end = middle.find('_', start);
    if (end == std::string_view::npos) end = middle.size();
    const std::string_view word = middle.substr(start, end - start);
    // Doubled underscores give empty words, which are skipped: "min__card" becomes "minCard".
    if (!word.empty()) {
      if (firstWord) {
        joined += unicode::lowerCased(word);
        firstWord = false;
      } else {
        // The first character (one UTF-8 sequence) upper-cased, the rest lower-cased.
        std::size_t head = 1;
        while (head < word.size() && (static_cast<unsigned char>(word[head]) & 0xC0) == 0x80)
          ++head;
        joined += unicode::upperCased(word.substr(0, head));
        joined += unicode::lowerCased(word.substr(head));
      }
    }
    start = end + 1;
  }
  return key.substr(0, first) + joined + key.substr(last + 1);
}

std::int64_t integerOf(const Json& value) {
  // Unsigned numbers are handled first because is_number_integer is true for them too, and a value
  // above the signed maximum would then wrap to a negative one.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      throw Unreadable{};
    }
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    // A whole number written as a float is accepted, so 84.0 reads as 84 while 84.5 throws. The
    // range is tested before the cast, as converting a double that does not fit is undefined.
    const double number = value.get<double>();
    // 2^63 itself is out of range; -2^63 is in.
    if (std::isfinite(number) && std::trunc(number) == number && number >= -9.2233720368547758e18 &&
        number < 9.2233720368547758e18) {
      return static_cast<std::int64_t>(number);
    }
  }
  throw Unreadable{};
}

std::string textOf(const Json& value) {
  if (!value.is_string()) throw Unreadable{};
  return value.get<std::string>();
}

bool booleanOf(const Json& value) {
  if (!value.is_boolean()) throw Unreadable{};
  return value.get<bool>();
}

// One element of the wrong type, a null included, throws and so voids the whole list and with it
// the document.
template <typename Element>
std::vector<Element> listOf(const Json& value, Element (*element)(const Json&)) {
  if (!value.is_array()) throw Unreadable{};
  std::vector<Element> list;
  list.reserve(value.size());
  for (const Json& entry : value) list.push_back(element(entry));
  return list;
}

// An integer is tried first, so 14 and 14.0 both give the integer 14, while "14" stays a text
// because integerOf rejects strings. Everything else, such as true, 2.5 or an array, becomes the
// empty text. Unreadable is caught here, so an odd value does not void the document as an odd
// `min` would.
std::optional<SbcConstraintValue> constraintValueOf(const Json& value) {
  if (value.is_null()) return std::nullopt;
  try {
    return SbcConstraintValue(integerOf(value));
  } catch (const Unreadable&) {
  }
  if (value.is_string()) return SbcConstraintValue(value.get<std::string>());
  return SbcConstraintValue(std::string());
}

SbcCountConstraint countOf(const Json& value) {
  if (!value.is_object()) throw Unreadable{};
  SbcCountConstraint count;
  for (const auto& [rawKey, member] : value.items()) {
    const std::string key = camelCaseKey(rawKey);
    if (key == "value") {
      count.value = constraintValueOf(member);
      continue;
    }
    // Null has to be dealt with before the converters, which would throw on it. Keys other than
    // the four known ones are ignored.
    if (member.is_null()) {
      if (key == "field") count.field.reset();
      if (key == "min") count.min.reset();
      if (key == "max") count.max.reset();
      continue;
    }
    if (key == "field") count.field = textOf(member);
    if (key == "min") count.min = integerOf(member);
    if (key == "max") count.max = integerOf(member);
  }
  return count;
}

SbcConstraints decodeObject(const Json& document) {
  if (!document.is_object()) throw Unreadable{};
  SbcConstraints decoded;
  using Integer = std::optional<std::int64_t> SbcConstraints::*;
  // Maps each document key to the member it fills. A new integer requirement needs an entry here,
  // or its key is silently ignored, and one in hashValue.
  static const std::pair<const char*, Integer> integers[] = {
      {"squadSize", &SbcConstraints::squadSize},
      {"minAvgRating", &SbcConstraints::minAvgRating},
      {"minCardRating", &SbcConstraints::minCardRating},
      {"minTotalChemistry", &SbcConstraints::minTotalChemistry},
      {"minPlayerChemistry", &SbcConstraints::minPlayerChemistry},
      {"minUniqueNations", &SbcConstraints::minUniqueNations},
      {"minUniqueLeagues", &SbcConstraints::minUniqueLeagues},
      {"minUniqueClubs", &SbcConstraints::minUniqueClubs},
      {"maxUniqueNations", &SbcConstraints::maxUniqueNations},
      {"maxUniqueLeagues", &SbcConstraints::maxUniqueLeagues},
      {"maxUniqueClubs", &SbcConstraints::maxUniqueClubs},
      {"maxPerNation", &SbcConstraints::maxPerNation},
      {"maxPerLeague", &SbcConstraints::maxPerLeague},
      {"maxPerClub", &SbcConstraints::maxPerClub},
  };
  // Both "squad_size" and "squadSize" lead to the same field. When a document has both, the later
  // one wins, and a later null clears the earlier number.
  for (const auto& [rawKey, member] : document.items()) {
    const std::string key = camelCaseKey(rawKey);
    const bool absent = member.is_null();
    bool matched = false;
    for (const auto& [name, field] : integers) {
      if (key == name) {
        decoded.*field = absent ? std::nullopt : std::optional(integerOf(member));
        matched = true;
        break;
      }
    }
    if (matched) continue;
    // A key that matches no branch is passed over with its value unread, so extra fields of any
    // type do no harm to the rest.
    if (key == "allowedColors") {
      decoded.allowedColors = absent ? std::nullopt : std::optional(listOf(member, &textOf));
    } else if (key == "allowedNationIds") {
      decoded.allowedNationIds = absent ? std::nullopt : std::optional(listOf(member, &integerOf));
    } else if (key == "allowedLeagueIds") {
      decoded.allowedLeagueIds = absent ? std::nullopt : std::optional(listOf(member, &integerOf));
    } else if (key == "counts") {
      decoded.counts = absent ? std::nullopt : std::optional(listOf(member, &countOf));
    } else if (key == "allowConsumeLastCopy") {
      decoded.allowConsumeLastCopy = absent ? std::nullopt : std::optional(booleanOf(member));
    } else if (key == "requirementsText") {
      decoded.requirementsText = absent ? std::nullopt : std::optional(listOf(member, &textOf));
    }
  }
  return decoded;
}

}  // namespace

SbcConstraints SbcConstraints::decode(std::string_view document) {
  const std::string_view trimmed = unicode::trimWhitespaceAndNewlines(document);
  if (trimmed.empty()) return {};
  try {
    // The converters signal with Unreadable and the JSON library with its own exceptions; both end
    // in the empty requirements below.
    return decodeObject(Json::parse(trimmed.begin(), trimmed.end()));
  } catch (const Json::exception&) {
  } catch (const Unreadable&) {
  }
  return {};
}

std::int64_t SbcConstraints::effectiveSquadSize() const {
  if (!squadSize) return 11;
  if (*squadSize < 2) return 1;
  return *squadSize;
}

int SbcConstraints::slotCount() const {
  // The cap is applied in 64 bits before the narrowing cast, so a size of 5000000000 gives 50 and
  // not a truncated number.
  return static_cast<int>(std::min(effectiveSquadSize(), kSbcMaxSquadSlots));
}

namespace {

// The running seed is shifted and mixed into each step, which makes the hash depend on the order
// of the values and not just on which ones occur.
void combine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <typename T>
void combineOptional(std::size_t& seed, const std::optional<T>& value) {
  // Presence is mixed in first, so that an absent field and a present 0 or false take different
  // paths.
  combine(seed, value.has_value());
  if (value) combine(seed, std::hash<T>{}(*value));
}

template <typename T>
void combineOptionalList(std::size_t& seed, const std::optional<std::vector<T>>& list) {
  combine(seed, list.has_value());
  if (!list) return;
  // The size marks where a list ends, so elements moving from one list to the next change what is
  // mixed.
  combine(seed, list->size());
  for (const T& element : *list) combine(seed, std::hash<T>{}(element));
}

}  // namespace

std::size_t hashValue(const SbcCountConstraint& count) {
  std::size_t seed = 0;
  combineOptional(seed, count.field);
  combineOptional(seed, count.value);
  combineOptional(seed, count.min);
  combineOptional(seed, count.max);
  return seed;
}

// Requirements that compare equal must hash equal, so only fields that take part in operator== may
// be used. Leaving one out would merely cause more collisions.
std::size_t hashValue(const SbcConstraints& requirements) {
  std::size_t seed = 0;
  for (const auto* field :
       {&requirements.squadSize, &requirements.minAvgRating, &requirements.minCardRating,
        &requirements.minTotalChemistry, &requirements.minPlayerChemistry,
        &requirements.minUniqueNations, &requirements.minUniqueLeagues,
        &requirements.minUniqueClubs, &requirements.maxUniqueNations,
        &requirements.maxUniqueLeagues, &requirements.maxUniqueClubs, &requirements.maxPerNation,
        &requirements.maxPerLeague, &requirements.maxPerClub}) {
    combineOptional(seed, *field);
  }
  combineOptionalList(seed, requirements.allowedColors);
  combineOptionalList(seed, requirements.allowedNationIds);
  combineOptionalList(seed, requirements.allowedLeagueIds);
  combineOptionalList(seed, requirements.counts);
  combineOptional(seed, requirements.allowConsumeLastCopy);
  combineOptionalList(seed, requirements.requirementsText);
  return seed;
}

std::optional<SbcConstraintValue> decodeSbcConstraintValue(std::string_view json) {
  try {
    // constraintValueOf handles Unreadable itself, so only parse errors can arrive here. Malformed
    // or empty input gives the empty text, not an absent value, which is kept for null.
    return constraintValueOf(Json::parse(json.begin(), json.end()));
  } catch (const Json::exception&) {
    return SbcConstraintValue(std::string());
  }
}

}  // namespace ostrel
