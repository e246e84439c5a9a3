#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace ostrel {

struct PlayerRecord;

// The records of the game server's two pack documents: the catalogue in the GetPacks payload and
// the pre-rolled packs in the GetPreloadedPacks payload. Plain immutable values, only ever
// decoded. "Absent" (an empty optional) is distinct from an empty text, zero or an empty list.
//
// Decoding is strict: keys match exactly, unknown keys are ignored, a missing or null required
// member fails the whole document, a member of the wrong JSON type fails it too (also an optional
// one), and one bad list element fails the list. Integers take whole JSON numbers within the
// signed 64-bit range (70 and 70.0 alike); doubles take any number. Nothing is trimmed or
// clamped: readers apply their own guards.

// Relative odds of each rarity per card; readers normalise by the sum, an absent weight is 0.
struct PackRarityWeights {
  std::optional<double> common;
  std::optional<double> rare;
  std::optional<double> epic;
  std::optional<double> legendary;

  bool operator==(const PackRarityWeights&) const = default;
};

struct PackColorWeight {
  std::optional<QString> color;
  std::optional<double> weight;

  bool operator==(const PackColorWeight&) const = default;
};

// One alternative of a pack's player filter; an absent bound or an absent or empty list is no
// constraint.
struct PackFilterGroup {
  std::optional<std::int64_t> ratingMin;
  std::optional<std::int64_t> ratingMax;
  std::optional<QStringList> colors;
  std::optional<QStringList> positions;
  std::optional<std::vector<std::int64_t>> nations;

  bool operator==(const PackFilterGroup&) const = default;
};

struct PackFilters {
  std::optional<std::vector<PackFilterGroup>> anyOf;

  bool operator==(const PackFilters&) const = default;
};

// One pack on offer; `id` is its identity in lists.
struct PackDefinition {
  QString id;
  std::optional<QString> name;
  std::optional<QString> description;
  // An absolute http(s) address or a path that the game server resolves.
  std::optional<QString> imageUrl;
  std::optional<std::int64_t> count;
  std::optional<std::int64_t> price;
  std::optional<PackRarityWeights> rarityWeights;
  std::optional<PackFilters> filters;
  // End of sale in ms since 1970 UTC; absent, 0 or negative: no end.
  std::optional<std::int64_t> expiresAt;
  std::optional<std::vector<PackColorWeight>> colorWeights;
  // 1 or more: a player-pick pack.
  std::optional<std::int64_t> pickCount;
  std::optional<QString> displayColor;

  bool operator==(const PackDefinition&) const = default;

  // The card colour key the pack is presented under: a non-empty `displayColor` as it is, else
  // the colour of a pick pack whose single colour weight is 99 or more, else absent.
  std::optional<QString> resolvedDisplayColor() const;
};

struct PacksResponse {
  std::vector<PackDefinition> packs;

  bool operator==(const PacksResponse&) const = default;
};

// Contents the server has already drawn and signed; a pack of more cards or ratings than a pack
// yields does not decode.
struct PreloadedPack {
  QStringList cards;
  std::vector<std::int64_t> ratings;
  // Under the camel-case key "issuedAt", unlike every other key.
  std::optional<std::int64_t> issuedAt;
  std::optional<QString> nonce;
  std::optional<QString> signature;
};

struct PreloadedPacksResponse {
  std::vector<PreloadedPack> packs;
};

// Each throws AppError (domain kPackCatalogueErrorDomain) naming the first member that failed.
PacksResponse decodePacksResponse(QByteArrayView json);
PreloadedPacksResponse decodePreloadedPacksResponse(QByteArrayView json);
// One record on its own from a JSON text (a saved pack's filters text).
PackFilters decodePackFilters(QByteArrayView json);

inline constexpr QLatin1StringView kPackCatalogueErrorDomain{"PackCatalogue"};

// Whether `player` may come out of a pack with `filters`: no filters or no groups let everybody
// in; otherwise one group must match, each present constraint holding (rating bounds inclusive
// with a missing rating as 0; colour and position keys exact, a missing one as ""; a missing
// nation as -1).
bool packFiltersMatch(const std::optional<PackFilters>& filters, const PlayerRecord& player);
bool packFilterGroupMatches(const PackFilterGroup& group, const PlayerRecord& player);

}  // namespace ostrel
