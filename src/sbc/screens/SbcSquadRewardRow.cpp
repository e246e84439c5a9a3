/*
 * Turns a squad's rewards into an ordered row of display chips, and that row into plain maps for
 * QML. An amount below 1 leaves no chip, so a squad without rewards gives an empty list. The QML
 * form is built from the typed list, so the two agree in order and content.
 */
#include "sbc/screens/SbcSquadRewardRow.h"

#include <QVariantMap>
#include <cstdint>

#include "sbc/screens/SbcRewardPacks.h"
#include "sbc/screens/SbcRewardViewRules.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

QString counted(std::int64_t total, const char* noun) {
  // A total of 1 gives "1 Pack" and a total of 3 gives "3 Packs"; the noun must be one that takes
  // a plain "s".
  QString label = countText(total) + QLatin1Char(' ') + QLatin1String(noun);
  if (total != 1) label += QLatin1Char('s');
  return label;
}

const char* kindName(SBCSquadRewardChip::Kind kind) {
  switch (kind) {
    case SBCSquadRewardChip::Kind::coins:
      return "coins";
    case SBCSquadRewardChip::Kind::xp:
      return "xp";
    case SBCSquadRewardChip::Kind::packs:
      return "packs";
    case SBCSquadRewardChip::Kind::players:
      return "players";
  }
  // Reached only by a value outside the enum; it gives that path a return value.
  return "coins";
}

}  // namespace

std::vector<SBCSquadRewardChip> sbcSquadRewardChips(const game::SwapRewards& rewards) {
  std::vector<SBCSquadRewardChip> chips;
  using Kind = SBCSquadRewardChip::Kind;
  if (rewards.coins() >= 1) chips.push_back({Kind::coins, plainTallyText(rewards.coins())});
  if (rewards.xp() >= 1) {
    chips.push_back({Kind::xp, plainTallyText(rewards.xp()) + QStringLiteral(" XP")});
  }
  const std::int64_t packs = sbcRewardPackTotal(rewards);
  if (packs >= 1) {
    // packs(0) needs an entry to exist, so it is read only once the total is known to be 1 or
    // more.
    const SBCRewardPackInfo info =
        sbcRewardPackInfo(QString::fromStdString(rewards.packs(0).pack_id()));
    const std::optional<QString> summary = sbcRewardPackSummary(rewards.packs(), 2);
    chips.push_back(
        {Kind::packs, summary.value_or(counted(packs, "Pack")), info.id, info.name, info.imageURL});
  }
  const std::int64_t players = sbcRewardPlayerTotal(rewards);
  if (players >= 1) chips.push_back({Kind::players, counted(players, "Player")});
  return chips;
}

QVariantList sbcSquadRewardChipsVariant(const game::SwapRewards& rewards) {
  QVariantList list;
  for (const SBCSquadRewardChip& chip : sbcSquadRewardChips(rewards)) {
    // Every map has the same five keys; for coins, XP and players the three pack values are empty
    // strings.
    list.append(QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kindName(chip.kind))},
                            {QStringLiteral("text"), chip.text},
                            {QStringLiteral("packId"), chip.packId},
                            {QStringLiteral("packName"), chip.packName},
                            {QStringLiteral("packImageURL"), chip.packImageURL}});
  }
  return list;
}

}  // namespace ostrel
