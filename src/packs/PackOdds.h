#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "packs/PackCatalogue.h"

namespace ostrel {

// The pure rules behind a pack's odds sheet: display rows of its published weights, the chances
// of at least one card of a kind, percent texts, colour key labels and tints, and the texts of
// the expiry and filter chips. No state; any thread.

// The bar colours: the platform's standard colours in the dark appearance, and two metals.
namespace OddsColor {
extern const QColor gray, blue, purple, yellow, green, cyan, orange, red, bronze, silver;
}  // namespace OddsColor

// One row of an odds list: its label, the probability per card (not clamped) and its bar colour.
struct PackOddsRow {
  QString name;
  double p = 0;
  QColor color;

  bool operator==(const PackOddsRow&) const = default;
};

// Common, Rare, Epic, Legendary in that order, one row per positive weight, each normalised by the
// sum of the non-negative weights; none when the weights are absent or sum to 0 or less.
std::optional<std::vector<PackOddsRow>> rarityOddsRows(
    const std::optional<PackRarityWeights>& weights);

// The colour weights normalised, largest share first (ties in catalogue order): every colour of
// a known key or of at least half a percent, at most 12, then "Other Colors" for the rest when it
// is above 0.1 %. Entries without a colour are skipped and negative weights count as 0; empty when
// nothing is left or the weights sum to 0 or less.
std::vector<PackOddsRow> colorOddsRows(const std::vector<PackColorWeight>& weights);

// The display label of a card colour key: a fixed name for a few keys (any letter case), else the
// key's "_"-separated words with their first letters upper-cased.
QString colorKeyLabel(const QString& key);
QColor colorKeyTint(const QString& key);

// "At least one " + label with 1 - (1 - p)^cardCount, for independent draws.
std::vector<PackOddsRow> atLeastOneRows(const std::vector<PackOddsRow>& rows,
                                        std::int64_t cardCount);

// "70%", "4.0%", "0.45%": whole percent from 10 up, one decimal from 1, two below; above 1 is
// "100%", below 0 (or not a number) "0.00%". Always a decimal point.
QString formatOddsPercent(double p);

// How long a pack stays on sale at `now`: none without an end (absent or below 1), "Expired" at
// and after it, else "Nm remaining", "Nh remaining" or "Nd remaining" by whole minutes left.
std::optional<QString> expiryText(std::optional<std::int64_t> expiresAt, const QDateTime& now);

// The chips of one filter group in display order: rating range, colours, positions, nations.
QStringList filterChipTexts(const PackFilterGroup& group);
// "Rating: 75–84", "Rating: 85+", "Rating: ≤80", or none without bounds.
std::optional<QString> ratingRangeText(std::optional<std::int64_t> ratingMin,
                                       std::optional<std::int64_t> ratingMax);
// "Title: a, b, c, d +2" (the first four values and how many more), none for no or empty list.
std::optional<QString> filterListText(const QString& title,
                                      const std::optional<QStringList>& values);

// The opener's one- or two-line summary of a pack's odds: by its colour weights when it has any,
// else by its rarity weights, else none. Either line may be absent.
struct PackOddsSummary {
  enum class Mode { color, rarity };
  Mode mode = Mode::color;
  std::optional<QString> line1;
  std::optional<QString> line2;

  bool operator==(const PackOddsSummary&) const = default;
};
std::optional<PackOddsSummary> packOddsSummary(const PackDefinition& pack);
// "At least one TOTY: 14.3%" over the pack's cards and "GOLD: 70.0% per card".
PackOddsSummary colorOddsLines(const std::vector<PackColorWeight>& weights,
                               std::optional<std::int64_t> cardCount);
// "Chance of highest-value player: 4.9%" and "Epic: 4.0% per card  ·  Legendary: 1.00% per card".
PackOddsSummary rarityOddsLines(const PackRarityWeights& weights,
                                std::optional<std::int64_t> cardCount);

}  // namespace ostrel
