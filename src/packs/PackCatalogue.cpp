/*
 * Turns the JSON text of pack documents into plain records and decides which players a pack's
 * filters let through. Each decode function parses the whole text first, then hands the root to
 * small readers that take a value and its path and nest through `ObjectReader` and the list
 * helpers. The path grows at each level, so a failure deep inside names its place, as in
 * "packs[2].filters.any_of[0].rating_min". A failure throws at once, so a half-filled record never
 * reaches the caller. Matching works on the finished records alone and keeps no state.
 */
#include "packs/PackCatalogue.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/AppError.h"
#include "platform/ServerLimits.h"
#include "players/PlayerRecord.h"

namespace ostrel {
namespace {

using Json = nlohmann::json;

// Path and problem join into one sentence, as in "packs[2].id is missing." Being `[[noreturn]]`,
// it lets a reader that returns a value end in a call to it. `problem` is read as Latin-1, so keep
// its literals plain ASCII.
[[noreturn]] void fail(const std::string& path, const char* problem) {
  throw AppError(kPackCatalogueErrorDomain, 1,
                 QStringLiteral("The pack document could not be read: ") +
                     QString::fromStdString(path) + QLatin1Char(' ') +
                     QString::fromLatin1(problem) + QLatin1Char('.'));
}

Json parseDocument(QByteArrayView json) {
  try {
    // The parser also refuses ill-formed UTF-8 inside strings, so `textOf` converts only valid
    // text. Its exceptions are turned into `AppError` here, which leaves callers one error type to
    // handle.
    return Json::parse(json.begin(), json.end());
  } catch (const Json::exception&) {
    fail("the document", "is not JSON");
  }
}

// The member `key` of `object`, or null when it is missing or JSON null.
const Json* member(const Json& object, const char* key) {
  // The result points into the parsed document and is valid only while that document lives.
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

std::string pathOf(const std::string& parent, const char* key) {
  // An empty parent is the root, which gives "packs" and not ".packs".
  return parent.empty() ? std::string(key) : parent + "." + key;
}

QString textOf(const Json& value, const std::string& path) {
  if (!value.is_string()) fail(path, "is not a string");
  const std::string& text = value.get_ref<const std::string&>();
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::int64_t integerOf(const Json& value, const std::string& path) {
  // The parser stores a non-negative integer as unsigned, and `is_number_integer` is true for that
  // kind too, so the unsigned case has to come first. 70 takes this branch, -5 the next one and
  // 70.0 the last. An integer too large even for 64 unsigned bits arrives as a double and fails
  // the range test there.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      fail(path, "does not fit a 64-bit integer");
    }
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // 2^63 is exactly representable; every double below it and at or above -2^63 fits.
    constexpr double kLimit = 9223372036854775808.0;
    // Converting a double outside the target's range is undefined behaviour, so every test
    // precedes the cast. 1e3 passes as 1000; 70.5 fails because truncation changes it.
    if (!std::isfinite(number) || std::trunc(number) != number || number < -kLimit ||
        number >= kLimit) {
      fail(path, "is not a whole number within 64 bits");
    }
    return static_cast<std::int64_t>(number);
  }
  fail(path, "is not a number");
}

double doubleOf(const Json& value, const std::string& path) {
  // Integers count as numbers too, so a weight written 99 reads as 99.0.
  if (!value.is_number()) fail(path, "is not a number");
  return value.get<double>();
}

// `Element` has to be named at the call, because it cannot be deduced from a plain function or
// lambda passed as a `std::function`. Order is kept, and a throw from `read` discards the elements
// read so far.
template <typename Element>
std::vector<Element> listOf(const Json& value, const std::string& path,
                            const std::function<Element(const Json&, const std::string&)>& read) {
  if (!value.is_array()) fail(path, "is not a list");
  std::vector<Element> elements;
  elements.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    elements.push_back(read(value[i], path + "[" + std::to_string(i) + "]"));
  }
  return elements;
}

// A reader of a list of which `read` reads each element.
template <typename Element>
auto listReader(Element (*read)(const Json&, const std::string&)) {
  // The function pointer is captured by value, so the reader can be returned and passed on freely.
  return
      [read](const Json& list, const std::string& at) { return listOf<Element>(list, at, read); };
}

// The counterpart of `listOf` for texts, needed because the records hold a `QStringList` and not a
// vector. An empty list stays present but empty, which `listAllows` takes as no constraint.
QStringList textsOf(const Json& value, const std::string& path) {
  if (!value.is_array()) fail(path, "is not a list");
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(value.size()));
  for (std::size_t i = 0; i < value.size(); ++i) {
    texts.append(textOf(value[i], path + "[" + std::to_string(i) + "]"));
  }
  return texts;
}

// Readers of one member: absent when missing or null, else the value or a failure.
struct ObjectReader {
  // A reference into the parsed document: use a reader only while the value it was made from is
  // alive.
  const Json& object;
  std::string path;

  static ObjectReader of(const Json& value, const std::string& path) {
    if (!value.is_object())
      fail(path.empty() ? std::string("the document") : path, "is not an object");
    return {value, path};
  }

  // The result type follows the reader: with `integerOf` it is an optional 64-bit integer. Only
  // missing and null become absent; "count": "5" still throws, since `read` runs on any other
  // value.
  template <typename Read>
  auto optional(const char* key, Read read) const
      -> std::optional<std::invoke_result_t<Read, const Json&, const std::string&>> {
    const Json* value = member(object, key);
    if (!value) return std::nullopt;
    return read(*value, pathOf(path, key));
  }

  template <typename Read>
  auto required(const char* key, Read read) const
      -> std::invoke_result_t<Read, const Json&, const std::string&> {
    const Json* value = member(object, key);
    if (!value) fail(pathOf(path, key), "is missing");
    return read(*value, pathOf(path, key));
  }
};

std::vector<std::int64_t> integersOf(const Json& value, const std::string& path) {
  return listOf<std::int64_t>(value, path, integerOf);
}

PackRarityWeights rarityWeightsOf(const Json& value, const std::string& path) {
  const ObjectReader reader = ObjectReader::of(value, path);
  // Values are matched to fields by position, and all four have the same type, so a changed order
  // here or in the struct would compile and silently swap weights.
  return {reader.optional("common", doubleOf), reader.optional("rare", doubleOf),
          reader.optional("epic", doubleOf), reader.optional("legendary", doubleOf)};
}

PackColorWeight colorWeightOf(const Json& value, const std::string& path) {
  const ObjectReader reader = ObjectReader::of(value, path);
  return {reader.optional("color", textOf), reader.optional("weight", doubleOf)};
}

PackFilterGroup filterGroupOf(const Json& value, const std::string& path) {
  const ObjectReader reader = ObjectReader::of(value, path);
  // Position decides here as well: the two rating bounds share a type, and so do colours and
  // positions.
  return {reader.optional("rating_min", integerOf), reader.optional("rating_max", integerOf),
          reader.optional("colors", textsOf), reader.optional("positions", textsOf),
          reader.optional("nations", integersOf)};
}

PackFilters filtersOf(const Json& value, const std::string& path) {
  const ObjectReader reader = ObjectReader::of(value, path);
  return {reader.optional("any_of", listReader(filterGroupOf))};
}

// Only `id` is required. Members are read in the order below, so when several are bad the error
// names the first in this order, wherever they stand in the text.
PackDefinition packOf(const Json& value, const std::string& path) {
  const ObjectReader reader = ObjectReader::of(value, path);
  PackDefinition pack;
  pack.id = reader.required("id", textOf);
  pack.name = reader.optional("name", textOf);
  pack.description = reader.optional("description", textOf);
  pack.imageUrl = reader.optional("image_url", textOf);
  pack.count = reader.optional("count", integerOf);
  pack.price = reader.optional("price", integerOf);
  pack.rarityWeights = reader.optional("rarity_weights", rarityWeightsOf);
  pack.filters = reader.optional("filters", filtersOf);
  pack.expiresAt = reader.optional("expires_at", integerOf);
  pack.colorWeights = reader.optional("color_weights", listReader(colorWeightOf));
  pack.pickCount = reader.optional("pick_count", integerOf);
  pack.displayColor = reader.optional("display_color", textOf);
  return pack;
}

// A list of one pack's cards: longer than a pack yields is malformed, refused before its
// entries are read.
template <typename Read>
auto packSized(Read read) {
  return [read](const Json& value, const std::string& path) {
    // A value that is not a list passes through, so that `read` reports the wrong type in its own
    // words.
    if (value.is_array() && value.size() > kMaxCardsPerPack) {
      fail(path, "holds more than a pack's cards");
    }
    return read(value, path);
  };
}

PreloadedPack preloadedPackOf(const Json& value, const std::string& path) {
  const ObjectReader reader = ObjectReader::of(value, path);
  PreloadedPack pack;
  // Both lists must be present, yet either may be empty.
  pack.cards = reader.required("cards", packSized(textsOf));
  pack.ratings = reader.required("ratings", packSized(integersOf));
  pack.issuedAt = reader.optional("issuedAt", integerOf);
  pack.nonce = reader.optional("nonce", textOf);
  pack.signature = reader.optional("signature", textOf);
  return pack;
}

bool listAllows(const std::optional<QStringList>& allowed, const std::optional<std::string>& key) {
  if (!allowed || allowed->isEmpty()) return true;
  // The comparison is exact: a list holding "gold" refuses "Gold". A player without a key passes
  // only if the list itself holds an empty text.
  return allowed->contains(QString::fromStdString(key.value_or(std::string())), Qt::CaseSensitive);
}

}  // namespace

// The explicit colour wins before the pick rules are looked at. Otherwise a pack with `pickCount`
// 3 and the single entry gold at 99.5 gives gold, while two entries at 99 and 1 give nothing,
// because the list must have exactly one.
std::optional<QString> PackDefinition::resolvedDisplayColor() const {
  if (displayColor && !displayColor->isEmpty()) return displayColor;
  if (!pickCount || *pickCount < 1) return std::nullopt;
  if (!colorWeights || colorWeights->size() != 1) return std::nullopt;
  const PackColorWeight& only = colorWeights->front();
  // The negated form also refuses NaN, for which every comparison is false.
  if (!only.weight || !(*only.weight >= 99.0)) return std::nullopt;
  if (!only.color || only.color->isEmpty()) return std::nullopt;
  return only.color;
}

PacksResponse decodePacksResponse(QByteArrayView json) {
  // Kept in a named variable because the readers hold references into it; the returned records own
  // their data and outlive it.
  const Json document = parseDocument(json);
  return {ObjectReader::of(document, {}).required("packs", listReader(packOf))};
}

PreloadedPacksResponse decodePreloadedPacksResponse(QByteArrayView json) {
  const Json document = parseDocument(json);
  return {ObjectReader::of(document, {}).required("packs", listReader(preloadedPackOf))};
}

PackFilters decodePackFilters(QByteArrayView json) {
  // The temporary document lives until the full expression ends, by which time the filters are
  // built. The empty path makes a root of the wrong type read as "the document".
  return filtersOf(parseDocument(json), {});
}

bool packFilterGroupMatches(const PackFilterGroup& group, const PlayerRecord& player) {
  // Reading a missing rating as 0 means such a player fails a group with a minimum of 80 but
  // passes one that has only a maximum of 85.
  const std::int64_t rating = player.rating.value_or(0);
  if (group.ratingMin && rating < *group.ratingMin) return false;
  if (group.ratingMax && rating > *group.ratingMax) return false;
  if (!listAllows(group.colors, player.color)) return false;
  if (!listAllows(group.positions, player.position)) return false;
  if (group.nations && !group.nations->empty()) {
    // With -1 standing in, a player without a nation passes only if the list itself contains -1.
    const std::int64_t nation = player.nationId.value_or(-1);
    if (std::find(group.nations->begin(), group.nations->end(), nation) == group.nations->end()) {
      return false;
    }
  }
  return true;
}

bool packFiltersMatch(const std::optional<PackFilters>& filters, const PlayerRecord& player) {
  if (!filters || !filters->anyOf || filters->anyOf->empty()) return true;
  // Groups are alternatives, so the first match decides. A group without constraints lets
  // everybody in, whatever the other groups say.
  for (const PackFilterGroup& group : *filters->anyOf) {
    if (packFilterGroupMatches(group, player)) return true;
  }
  return false;
}

}  // namespace ostrel
