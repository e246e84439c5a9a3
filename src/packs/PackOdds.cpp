/*
 * Turns a pack's weights, expiry and filters into the rows and texts that the odds sheet and the
 * opener show. The row functions first normalise weights to per-card probabilities;
 * atLeastOneRows() then takes such rows and works out the chance over several cards, and
 * formatOddsPercent() prints a probability. packOddsSummary() follows a separate path that filters
 * and sums the weights itself and builds finished lines. Apart from constant tables nothing is
 * kept between calls, so the functions can be called in any order.
 */
#include "packs/PackOdds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include <QHash>

#include "platform/NumberRanges.h"

namespace ostrel {

namespace OddsColor {
// The extern declaration in the header gives these constants external linkage; without it a
// namespace-level const would be private to this file. They are filled in at program start, so
// static initialisers in other files must not read them.
const QColor gray = QColor::fromRgbF(0.557f, 0.557f, 0.576f);
const QColor blue = QColor::fromRgbF(0.039f, 0.518f, 1.0f);
const QColor purple = QColor::fromRgbF(0.749f, 0.353f, 0.949f);
const QColor yellow = QColor::fromRgbF(1.0f, 0.839f, 0.039f);
const QColor green = QColor::fromRgbF(0.188f, 0.820f, 0.345f);
const QColor cyan = QColor::fromRgbF(0.392f, 0.824f, 1.0f);
const QColor orange = QColor::fromRgbF(1.0f, 0.624f, 0.039f);
const QColor red = QColor::fromRgbF(1.0f, 0.271f, 0.227f);
const QColor bronze = QColor::fromRgbF(0.66f, 0.46f, 0.28f);
const QColor silver = QColor::fromRgbF(0.70f, 0.72f, 0.76f);
}  // namespace OddsColor

namespace {

// Counts named rows only; with "Other Colors" a list can reach 13 rows.
constexpr std::size_t kMaxColorRows = 12;
constexpr double kSignificantShare = 0.005;
constexpr double kVisibleRemainder = 0.001;

// Expects a lower-cased key. A known key keeps its row however small its share, even at weight 0.
bool isKnownColorKey(const QString& lowered) {
  static const QStringList known = {"bronze",
                                    "rare_bronze",
                                    "silver",
                                    "rare_silver",
                                    "gold",
                                    "rare_gold",
                                    "totw_gold",
                                    "future_stars",
                                    "hero",
                                    "knockout_royalty",
                                    "knockout_royalty_icon",
                                    "toty"};
  return known.contains(lowered);
}

// One usable catalogue entry: the name as written for display, its lower-case form for comparing,
// and p, which holds the raw weight until colorOddsRows() divides it by the sum.
struct ColorShare {
  QString name;
  QString lowered;
  double p = 0;
};

// std::to_chars ignores the locale, which keeps the decimal point a point. It writes no
// terminating zero, so the length comes from result.ptr.
QString fixed(double value, int decimals) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return QStringLiteral("0");
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

}  // namespace

std::optional<std::vector<PackOddsRow>> rarityOddsRows(
    const std::optional<PackRarityWeights>& weights) {
  if (!weights) return std::nullopt;
  const struct {
    std::optional<double> weight;
    const char* name;
    QColor color;
  } entries[] = {{weights->common, "Common", OddsColor::gray},
                 {weights->rare, "Rare", OddsColor::blue},
                 {weights->epic, "Epic", OddsColor::purple},
                 {weights->legendary, "Legendary", OddsColor::yellow}};
  double sum = 0;
  // Absent and negative weights add 0 here and get no row below. Weights of 3, 1, none and -2 sum
  // to 4 and give Common 0.75 and Rare 0.25.
  for (const auto& entry : entries) sum += std::max(entry.weight.value_or(0), 0.0);
  // Written as a negation so that a sum that is not a number is refused too, before it is used as
  // a divisor.
  if (!(sum > 0)) return std::nullopt;
  std::vector<PackOddsRow> rows;
  for (const auto& entry : entries) {
    const double weight = entry.weight.value_or(0);
    if (weight > 0) rows.push_back({QString::fromLatin1(entry.name), weight / sum, entry.color});
  }
  return rows;
}

// Works in three passes: normalise and sort the shares, choose the keys worth a row, then gather
// what has no row. With gold 99.6, pink 0.3 and teal 0.1, gold gets a row of 0.996, while pink and
// teal fall below the half percent and merge into "Other Colors" at 0.004.
std::vector<PackOddsRow> colorOddsRows(const std::vector<PackColorWeight>& weights) {
  std::vector<ColorShare> shares;
  double sum = 0;
  for (const PackColorWeight& entry : weights) {
    if (!entry.color || entry.color->isEmpty()) continue;
    const double weight = std::max(entry.weight.value_or(0), 0.0);
    shares.push_back({*entry.color, entry.color->toLower(), weight});
    sum += weight;
  }
  if (shares.empty() || !(sum > 0)) return {};
  for (ColorShare& share : shares) share.p /= sum;
  std::stable_sort(shares.begin(), shares.end(),
                   [](const ColorShare& a, const ColorShare& b) { return a.p > b.p; });

  // Selection goes by lower-case key, so once one spelling of a colour qualifies, its other
  // spellings do as well.
  std::set<QString> selectedKeys;
  for (const ColorShare& share : shares) {
    if (isKnownColorKey(share.lowered) || share.p >= kSignificantShare) {
      selectedKeys.insert(share.lowered);
    }
  }
  // Points into shares, which must not be sorted or resized from here on.
  std::vector<const ColorShare*> kept;
  for (const ColorShare& share : shares) {
    // The shares are already sorted, so the limit cuts off the smallest ones, known keys included.
    if (kept.size() == kMaxColorRows) break;
    if (selectedKeys.count(share.lowered)) kept.push_back(&share);
  }
  std::set<QString> keptKeys;
  for (const ColorShare* share : kept) keptKeys.insert(share->lowered);
  double remainder = 0;
  // Collects both the colours too small to be selected and those whose key was cut by the row
  // limit.
  for (const ColorShare& share : shares) {
    if (!keptKeys.count(share.lowered)) remainder += share.p;
  }

  std::vector<PackOddsRow> rows;
  for (const ColorShare* share : kept) {
    rows.push_back({colorKeyLabel(share->name), share->p, colorKeyTint(share->name)});
  }
  // A smaller remainder is dropped without rescaling, so the rows may add up to slightly less than
  // 1.
  if (remainder > kVisibleRemainder) {
    rows.push_back({QStringLiteral("Other Colors"), remainder, OddsColor::gray});
  }
  return rows;
}

QString colorKeyLabel(const QString& key) {
  static const QHash<QString, QString> fixedLabels = {
      {"toty", "TOTY"},
      {"totw_gold", "TOTW Gold"},
      {"rare_gold", "Rare Gold"},
      {"rare_silver", "Rare Silver"},
      {"rare_bronze", "Rare Bronze"},
      {"future_stars", "Future Stars"},
      {"knockout_royalty", "Knockout Royalty"},
      {"knockout_royalty_icon", "Knockout Royalty Icon"},
      {"knockout_royalty_hero", "Knockout Royalty Hero"},
  };
  const auto found = fixedLabels.find(key.toLower());
  if (found != fixedLabels.end()) return *found;
  QStringList words = key.split(QLatin1Char('_'), Qt::SkipEmptyParts);
  // Skipping empty parts guarantees that word[0] exists. Only the first letter changes:
  // "dark__ruby" becomes "Dark Ruby".
  for (QString& word : words) word[0] = word[0].toUpper();
  return words.join(QLatin1Char(' '));
}

// Exact keys are tested before fragments, otherwise "totw_gold" would match "gold" and turn yellow
// instead of green. The order of the fragments matters too: "gold_icon" is purple because "icon"
// is tested before "gold".
QColor colorKeyTint(const QString& key) {
  const QString k = key.toLower();
  const auto is = [&](std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* name) { return k == QLatin1StringView(name); });
  };
  const auto has = [&](const char* part) { return k.contains(QLatin1StringView(part)); };
  if (is({"bronze", "rare_bronze"})) return OddsColor::bronze;
  if (is({"silver", "rare_silver"})) return OddsColor::silver;
  if (is({"gold", "rare_gold"})) return OddsColor::yellow;
  if (is({"totw_gold"})) return OddsColor::green;
  if (is({"future_stars"})) return OddsColor::cyan;
  if (is({"hero", "knockout_royalty_hero"})) return OddsColor::orange;
  if (is({"knockout_royalty"})) return OddsColor::red;
  if (is({"knockout_royalty_icon"})) return OddsColor::purple;
  if (is({"toty"})) return OddsColor::blue;
  if (has("icon")) return OddsColor::purple;
  if (has("hero")) return OddsColor::orange;
  if (has("gold")) return OddsColor::yellow;
  if (has("silver")) return OddsColor::silver;
  if (has("bronze")) return OddsColor::bronze;
  return OddsColor::gray;
}

std::vector<PackOddsRow> atLeastOneRows(const std::vector<PackOddsRow>& rows,
                                        std::int64_t cardCount) {
  const double n = static_cast<double>(cardCount);
  std::vector<PackOddsRow> chances;
  chances.reserve(rows.size());
  for (const PackOddsRow& row : rows) {
    // A probability of 0.01 over 9 cards gives 1 - 0.99^9, about 0.086. With 0 cards the power is
    // 1 and the chance 0.
    chances.push_back(
        {QStringLiteral("At least one ") + row.name, 1 - std::pow(1 - row.p, n), row.color});
  }
  return chances;
}

QString formatOddsPercent(double p) {
  if (p > 1) return QStringLiteral("100%");
  // The negated test also catches a value that is not a number, which passes the check above.
  if (!(p >= 0)) return QStringLiteral("0.00%");
  const double v = p * 100;
  // Chosen from the value before rounding, so 0.0999 has 9.99 percent, takes one decimal and
  // prints as "10.0%".
  const int decimals = v >= 10 ? 0 : v >= 1 ? 1 : 2;
  return fixed(v, decimals) + QLatin1Char('%');
}

std::optional<QString> expiryText(std::optional<std::int64_t> expiresAt, const QDateTime& now) {
  if (!expiresAt || *expiresAt < 1) return std::nullopt;
  // Both times are in milliseconds since the epoch. Subtracting as doubles avoids integer overflow
  // with an extreme expiry.
  const double remaining =
      static_cast<double>(*expiresAt) - static_cast<double>(now.toMSecsSinceEpoch());
  if (remaining <= 0) return QStringLiteral("Expired");
  // An expiry further away than any offer runs is none.
  if (remaining > double(kLongestDurationSeconds) * 1000) return std::nullopt;
  // Truncated to whole minutes, so the last minute reads "0m remaining". Hours and days round down
  // as well: 90 minutes show as "1h remaining" and 2879 as "1d remaining".
  const auto minutes = static_cast<std::int64_t>(std::trunc(remaining / 60000));
  if (minutes <= 59) return QString::number(minutes) + QStringLiteral("m remaining");
  if (minutes < 1440) return QString::number(minutes / 60) + QStringLiteral("h remaining");
  return QString::number(minutes / 1440) + QStringLiteral("d remaining");
}

QStringList filterChipTexts(const PackFilterGroup& group) {
  QStringList chips;
  if (auto rating = ratingRangeText(group.ratingMin, group.ratingMax)) chips.append(*rating);
  if (auto colors = filterListText(QStringLiteral("Colors"), group.colors)) chips.append(*colors);
  if (auto positions = filterListText(QStringLiteral("Positions"), group.positions)) {
    chips.append(*positions);
  }
  // Nations appear as a count, not as names, and a list that is present but empty still makes a
  // chip.
  if (group.nations) {
    chips.append(QStringLiteral("Nations: ") +
                 QString::number(static_cast<qsizetype>(group.nations->size())));
  }
  return chips;
}

std::optional<QString> ratingRangeText(std::optional<std::int64_t> ratingMin,
                                       std::optional<std::int64_t> ratingMax) {
  // A bound outside the rating range bounds nothing.
  if (ratingMin) ratingMin = ratingInRange(*ratingMin);
  // Bounds are dropped before the text is chosen, so a range with one unusable bound reads as
  // one-sided, such as "Rating: 85+".
  if (ratingMax) ratingMax = ratingInRange(*ratingMax);
  const QString title = QStringLiteral("Rating: ");
  if (ratingMin && ratingMax) {
    return title + QString::number(*ratingMin) + QChar(0x2013) + QString::number(*ratingMax);
  }
  if (ratingMin) return title + QString::number(*ratingMin) + QLatin1Char('+');
  if (ratingMax) return title + QChar(0x2264) + QString::number(*ratingMax);
  return std::nullopt;
}

std::optional<QString> filterListText(const QString& title,
                                      const std::optional<QStringList>& values) {
  if (!values || values->isEmpty()) return std::nullopt;
  QString text = title + QStringLiteral(": ") + values->mid(0, 4).join(QStringLiteral(", "));
  // Seven values show the first four and " +3".
  if (values->size() > 4) text += QStringLiteral(" +") + QString::number(values->size() - 4);
  return text;
}

namespace {

// Used for membership only: colorOddsLines() walks the catalogue's entries, so the order in this
// list and in topOddsColors() has no effect.
const QStringList& baseOddsColors() {
  static const QStringList colors{"gold",        "rare_gold", "silver",
                                  "rare_silver", "bronze",    "rare_bronze"};
  return colors;
}

const QStringList& topOddsColors() {
  static const QStringList colors{"toty", "knockout_royalty_icon", "knockout_royalty",
                                  "hero", "future_stars",          "totw_gold"};
  return colors;
}

// Takes a copy because replace() edits the string in place; "rare_gold" becomes "RARE GOLD".
QString summaryLabel(QString color) {
  return color.replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

// 1 - (1 - p)^n for a pack of 2 or more cards, else p.
double atLeastOneChance(double p, std::optional<std::int64_t> cardCount) {
  if (!cardCount || *cardCount < 2) return p;
  return 1 - std::pow(1 - p, static_cast<double>(*cardCount));
}

}  // namespace

PackOddsSummary colorOddsLines(const std::vector<PackColorWeight>& weights,
                               std::optional<std::int64_t> cardCount) {
  PackOddsSummary summary;
  summary.mode = PackOddsSummary::Mode::color;
  std::vector<std::pair<QString, double>> entries;
  double total = 0;
  for (const PackColorWeight& weight : weights) {
    // Entries dropped here do not count towards the total, whereas a positive weight of a colour
    // in neither list does.
    if (!weight.color || !weight.weight || !(*weight.weight > 0)) continue;
    entries.emplace_back(weight.color->toLower(), *weight.weight);
    total += *weight.weight;
  }
  if (entries.empty() || !(total > 0)) return summary;
  // Returns the first match in catalogue order, not the one with the largest weight. The pointer
  // refers into entries, which must not grow afterwards.
  const auto firstIn = [&](const QStringList& list) -> const std::pair<QString, double>* {
    for (const auto& entry : entries) {
      if (list.contains(entry.first)) return &entry;
    }
    return nullptr;
  };
  const auto* base = firstIn(baseOddsColors());
  const auto* top = firstIn(topOddsColors());
  // The early return above ensures a first entry. When that entry is a base colour, both lines can
  // name it.
  if (!top) top = &entries.front();
  // Only this line covers the whole pack; line2 stays per card. With toty 1, gold 99 and 9 cards
  // the lines read "At least one TOTY: 8.6%" and "GOLD: 99.0% per card".
  const double chance = atLeastOneChance(top->second / total, cardCount) * 100;
  summary.line1 = QStringLiteral("At least one ") + summaryLabel(top->first) +
                  QStringLiteral(": ") + QString::asprintf("%.1f", chance) + QStringLiteral("%");
  if (base) {
    summary.line2 = summaryLabel(base->first) + QStringLiteral(": ") +
                    QString::asprintf("%.1f", base->second / total * 100) +
                    QStringLiteral("% per card");
  }
  return summary;
}

PackOddsSummary rarityOddsLines(const PackRarityWeights& weights,
                                std::optional<std::int64_t> cardCount) {
  PackOddsSummary summary;
  summary.mode = PackOddsSummary::Mode::rarity;
  // Absent, negative and not-a-number weights become 0, so the total is a sum of usable weights
  // only.
  const auto share = [](std::optional<double> value) { return value && *value > 0 ? *value : 0.0; };
  const double c = share(weights.common);
  const double r = share(weights.rare);
  const double e = share(weights.epic);
  const double l = share(weights.legendary);
  const double total = c + r + e + l;
  if (!(total > 0)) return summary;
  const double epicPct = e / total * 100;
  const double legPct = l / total * 100;
  // For weights 0.7, 0.25, 0.04 and 0.01 and 9 cards this is 8.6 percent, while line2 gives 4.0
  // and 1.00 per card.
  const double chance = atLeastOneChance(l / total, cardCount) * 100;
  if (legPct > 0) {
    summary.line1 = QStringLiteral("Chance of highest-value player: ") +
                    QString::asprintf("%.1f", chance) + QStringLiteral("%");
  }
  // Depends on the epic share alone: without it the legendary per-card figure is left out too, and
  // with it a legendary share of 0 prints as 0.00%.
  if (epicPct > 0) {
    summary.line2 = QStringLiteral("Epic: ") + QString::asprintf("%.1f", epicPct) +
                    QStringLiteral("% per card  \u00b7  Legendary: ") +
                    QString::asprintf("%.2f", legPct) + QStringLiteral("% per card");
  }
  return summary;
}

std::optional<PackOddsSummary> packOddsSummary(const PackDefinition& pack) {
  // An empty colour list falls through to the rarity weights. A list with entries decides the mode
  // even if no weight is usable, and the summary then has neither line.
  if (pack.colorWeights && !pack.colorWeights->empty()) {
    return colorOddsLines(*pack.colorWeights, pack.count);
  }
  if (pack.rarityWeights) return rarityOddsLines(*pack.rarityWeights, pack.count);
  return std::nullopt;
}

}  // namespace ostrel
