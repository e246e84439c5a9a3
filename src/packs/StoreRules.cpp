/*
 * Gives the store its rules as free functions without state: which packs are listed, what a
 * selection costs, whether a balance covers it, and how amounts and the column are laid out.
 * StoreViewModel calls them while building rows and loading lists. Money arithmetic goes through
 * overflow-checked multiplication, so a product beyond 64 bits becomes an absent total or a
 * refusal, not a wrapped number.
 */
#include "packs/StoreRules.h"

#include <QByteArray>
#include <algorithm>
#include <exception>
#include <map>
#include <set>

#include "packs/OwnedPackGrouping.h"
#include "ui/NumberFormats.h"
#include "ui/NumberRangeTexts.h"
#include "ui/ShownListLimit.h"

namespace ostrel {
namespace {

QStringList sortedColorKeys(const std::optional<PackFilters>& filters) {
  // The set merges groups: {red, blue} and {red} give blue, red.
  std::set<QString> keys;
  if (filters && filters->anyOf) {
    for (const PackFilterGroup& group : *filters->anyOf) {
      if (!group.colors) continue;
      for (const QString& color : *group.colors) keys.insert(color);
    }
  }
  // std::set<QString> orders by UTF-16 code units, which is code point order for these keys.
  return QStringList(keys.begin(), keys.end());
}

}  // namespace

QString storeTabRawValue(StoreTab tab) {
  switch (tab) {
    case StoreTab::today:
      return QStringLiteral("TODAY'S PACKS");
    case StoreTab::mine:
      return QStringLiteral("MY PACKS");
    case StoreTab::tokens:
      return QStringLiteral("TOKENS");
  }
  return {};
}

std::optional<StoreTab> storeTabFromRawValue(const QString& raw) {
  // Goes through storeTabRawValue so each text is spelled once. The match is exact, and a new tab
  // must be added to this list too or its text will not be recognised.
  for (StoreTab tab : {StoreTab::today, StoreTab::mine, StoreTab::tokens}) {
    if (storeTabRawValue(tab) == raw) return tab;
  }
  return std::nullopt;
}

bool isPlayerPickPack(const PackDefinition& pack) {
  return pack.pickCount.value_or(0) >= 1;
}

bool isPlayerPickPack(const game::OwnedPack& owned) {
  // An owned pack without a snapshot counts as an ordinary pack.
  return owned.has_pack() && owned.pack().pick_count() >= 1;
}

std::vector<OwnedPackGroup> ownedPackGroups(const std::vector<game::OwnedPack>& ownedPacks) {
  std::vector<OwnedPackGroup> groups =
      collectOwnedPackGroups(ownedPacks, kShownListLimit,
                             [](const game::OwnedPack& owned) { return !isPlayerPickPack(owned); });
  std::sort(groups.begin(), groups.end(), [](const OwnedPackGroup& a, const OwnedPackGroup& b) {
    // The id breaks ties, so groups with equal quantities keep the same order from one load to the
    // next.
    if (a.quantity != b.quantity) return a.quantity > b.quantity;
    return a.id > b.id;
  });
  return groups;
}

std::optional<std::int64_t> selectionTotal(std::optional<std::int64_t> price,
                                           std::int64_t quantity) {
  if (!price) return 0;
  // With a price of 300, a quantity of 5 gives 1500 and a quantity of 0 gives 300.
  if (quantity < 1) return *price;
  std::int64_t total = 0;
  if (__builtin_mul_overflow(*price, quantity, &total)) return std::nullopt;
  return total;
}

bool canAffordSelection(std::optional<std::int64_t> price, std::int64_t quantity,
                        std::int64_t coins) {
  const std::int64_t unit = price.value_or(0);
  if (unit < 0) return false;  // no such price: a server fault, never a gift
  // Uses the same floor of one pack as selectionTotal, so the pill and the button judge the same
  // amount.
  const std::int64_t n = quantity > 1 ? quantity : 1;
  std::int64_t total = 0;
  if (__builtin_mul_overflow(unit, n, &total)) return false;
  return balanceCanPay(coins, total);
}

bool canAffordSave(std::int64_t price, std::int64_t coins) {
  if (price < 0) return false;
  std::int64_t doubled = 0;
  // A price of 500 is checked against the balance as 1000.
  if (__builtin_mul_overflow(price, std::int64_t{2}, &doubled)) return false;
  return balanceCanPay(coins, doubled);
}

QStringList packFilterColorKeys(const PackDefinition& pack) {
  return sortedColorKeys(pack.filters);
}

QStringList snapshotFilterColorKeys(const game::PackSnapshot& snapshot) {
  if (snapshot.filters_json().empty()) return {};
  try {
    // Malformed text costs the pack its colour chips only; the exception does not reach the code
    // that builds the rows.
    return sortedColorKeys(decodePackFilters(QByteArray::fromStdString(snapshot.filters_json())));
  } catch (const std::exception&) {
    return {};
  }
}

QString filterChipText(const QString& key) {
  QString text = key;
  return text.replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

QString storePriceText(std::int64_t price) {
  return price == 0 ? QStringLiteral("FREE") : priceText(price);
}

QString storeQuantityText(std::int64_t quantity) {
  if (!countInRange(quantity)) return QString(kNoNumberText);
  return QStringLiteral("x") + QString::number(quantity);
}

QString storeCompactCoinText(std::int64_t coins) {
  // Negative amounts also take this branch. Thousands are cut, not rounded: 12,999 reads "12k" and
  // 999,999 reads "999k", while 2,340,000 reads "2.3m".
  if (coins < 10000) return formatDecimalInteger(coins);
  if (coins < 1000000) return QString::number(coins / 1000) + QStringLiteral("k");
  return QString::asprintf("%.1fm", static_cast<double>(coins) / 1000000.0);
}

StoreLayoutMetrics storeLayoutMetrics(double width, double height, double safeTop,
                                      double safeBottom, bool regularWidth) {
  StoreLayoutMetrics metrics;
  // Set first, since the margin, widths, hero height and spacing below depend on it.
  metrics.wide = regularWidth || width >= 700;
  metrics.sideMargin = metrics.wide ? 36 : 14;
  // A narrow 390 wide space gives 390 - 28 = 362; a wide 1024 gives 952, capped at 760. The inner
  // max keeps a space smaller than its margins at 0.
  metrics.contentWidth =
      std::min(std::max(width - 2 * metrics.sideMargin, 0.0), metrics.wide ? 760.0 : 520.0);
  // A share of the height held between two bounds: wide at 1366 high would be 245.88 and becomes
  // 214.
  metrics.heroHeight = metrics.wide ? std::min(std::max(height * 0.18, 168.0), 214.0)
                                    : std::min(std::max(height * 0.16, 128.0), 168.0);
  metrics.topInset = (metrics.wide ? 8 : 4) + safeTop;
  metrics.columnSpacing = metrics.wide ? 16 : 13;
  metrics.bottomPadding = safeBottom + 28;
  metrics.closeLeadingPadding = metrics.sideMargin + 2;
  return metrics;
}

}  // namespace ostrel
