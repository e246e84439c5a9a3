/*
 * Turns one pack's catalogue record into the titles, rows and texts that the odds sheet binds to.
 * Setting the pack stores a copy, rebuilds the derived members and then emits packChanged, so a
 * listener finds them already up to date. The card count, price text and chances note are worked
 * out from the stored record when read. The constructor runs the same rebuild on an empty record,
 * so the getters have consistent values before a pack arrives.
 */
#include "packs/PackOddsSheetModel.h"

#include <algorithm>
#include <cmath>

#include "packs/PackOdds.h"
#include "packs/PackOddsTexts.h"
#include "platform/Clock.h"
#include "ui/NumberFormats.h"
#include "ui/NumberRangeTexts.h"
#include "ui/ShownListLimit.h"

namespace ostrel {
namespace {

QVariantList rowsOf(const std::vector<PackOddsRow>& rows) {
  QVariantList list;
  for (const PackOddsRow& row : rows) {
    // Only the fraction is clamped; the percent text gets the raw value, so p = 1.2 gives a
    // fraction of 1.0 and a text made from 1.2. NaN needs its own test because std::clamp would
    // hand it back unchanged.
    list.append(QVariantMap{{"name", row.name},
                            {"percent", formatOddsPercent(row.p)},
                            {"fraction", std::isnan(row.p) ? 0.0 : std::clamp(row.p, 0.0, 1.0)},
                            {"color", row.color}});
  }
  return list;
}

}  // namespace

PackOddsSheetModel::PackOddsSheetModel(QObject* parent) : QObject(parent) {
  rebuild();
}

void PackOddsSheetModel::setPack(const PackDefinition& pack) {
  pack_ = pack;
  rebuild();
  Q_EMIT packChanged();
}

void PackOddsSheetModel::setPackVariant(const QVariant& value) {
  // A value of another type clears the sheet to an empty pack instead of leaving the previous one
  // on show.
  setPack(value.canConvert<PackDefinition>() ? value.value<PackDefinition>() : PackDefinition{});
}

QVariantMap PackOddsSheetModel::texts() {
  return {
      {"title", QString(PackOddsText::title)},     {"cards", QString(PackOddsText::cards)},
      {"price", QString(PackOddsText::price)},     {"rarity", QString(PackOddsText::rarity)},
      {"chances", QString(PackOddsText::chances)}, {"noOdds", QString(PackOddsText::noOdds)},
      {"filters", QString(PackOddsText::filters)}, {"noFilters", QString(PackOddsText::noFilters)}};
}

QString PackOddsSheetModel::cardsText() const {
  if (!pack_.count) return QString();
  return countText(*pack_.count);
}

QString PackOddsSheetModel::priceText() const {
  // A missing price and a price of 0 both read as FREE. The namespace prefix is needed because
  // this member hides the free function of the same name.
  const std::int64_t price = pack_.price.value_or(0);
  return price == 0 ? QString(PackOddsText::free) : ostrel::priceText(price);
}

QString PackOddsSheetModel::chancesNote() const {
  return PackOddsText::chancesNoteStart + countText(pack_.count.value_or(0)) +
         PackOddsText::chancesNoteEnd;
}

void PackOddsSheetModel::rebuild() {
  title_ = pack_.name && !pack_.name->isEmpty() ? *pack_.name : pack_.id;
  // The clock is looked up on each rebuild, so setClock alone leaves the expiry text as it is
  // until the next setPack.
  const Clock& clock = clock_ ? *clock_ : Clock::shared();
  expiryText_ = ostrel::expiryText(pack_.expiresAt, clock.now());

  std::vector<PackOddsRow> rows;
  if (pack_.colorWeights) rows = colorOddsRows(*pack_.colorWeights);
  // Rarity is the fallback both when colour weights are missing and when they yield no rows.
  if (!rows.empty()) {
    oddsTitle_ = PackOddsText::collectionColors;
  } else {
    oddsTitle_ = PackOddsText::rarity;
    rows = rarityOddsRows(pack_.rarityWeights).value_or(std::vector<PackOddsRow>{});
  }
  oddsRows_ = rowsOf(rows);
  // Chances need a base list and a count of at least 1; otherwise the list is emptied, so rows of
  // an earlier pack do not linger.
  const bool chances = !rows.empty() && pack_.count && *pack_.count >= 1;
  chanceRows_ = chances ? rowsOf(atLeastOneRows(rows, *pack_.count)) : QVariantList{};

  filterGroups_.clear();
  if (pack_.filters && pack_.filters->anyOf) {
    const std::vector<PackFilterGroup>& groups = *pack_.filters->anyOf;
    for (std::size_t i = 0; i < std::min(groups.size(), std::size_t(kShownListLimit)); ++i) {
      // The label depends on the full number of groups: one group gets none, three get "Any of:",
      // "Or:", "Or:".
      const QString label = groups.size() < 2 ? QString()
                            : i == 0          ? QString(PackOddsText::anyOf)
                                              : QString(PackOddsText::orGroup);
      filterGroups_.append(QVariantMap{{"label", label}, {"chips", filterChipTexts(groups[i])}});
    }
  }
}

}  // namespace ostrel
