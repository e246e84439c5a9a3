/*
 * Turns a reward message into what the SBC views show: a variant map and back, the completion
 * toast, the reward column, the badge row and the summary pills. The functions share no state;
 * each builds a fresh value from its arguments. The badges and pills depend on the pack and player
 * totals rather than on list lengths, so entries whose counts are all below 1 produce neither.
 * Pack names and artwork come from sbcRewardPackInfo and sbcRewardPackSummary.
 */
#include "sbc/screens/SbcRewardViewRules.h"

#include <algorithm>
#include <limits>

#include "platform/NumberRanges.h"
#include "sbc/screens/SbcCompactCounts.h"
#include "sbc/screens/SbcScreenTexts.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

// A value that is missing or does not convert to a whole number gives 0. One beyond 32 bits is
// clamped instead of wrapping round: 3000000000 becomes 2147483647.
std::int32_t int32Of(const QVariant& value) {
  bool ok = false;
  const qlonglong number = value.toLongLong(&ok);
  if (!ok) return 0;
  return static_cast<std::int32_t>(std::clamp<qlonglong>(
      number, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Only a stored QString passes. QVariant would turn a number into its digits, so without the type
// check a numeric packId would pass for a real one.
std::string utf8Of(const QVariant& value) {
  if (value.typeId() != QMetaType::QString) return {};
  return value.toString().toStdString();
}

// Only a real list: QVariant would also turn a text into a list of its characters.
QVariantList listOf(const QVariant& value) {
  if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
    return {};
  return value.toList();
}

// The noun comes in the singular and takes an "s" for every count but 1.
QString plural(std::int64_t count, const char* noun) {
  QString text = countText(count) + QLatin1Char(' ') + QLatin1StringView(noun);
  if (count != 1) text += QLatin1Char('s');
  return text;
}

}  // namespace

// Copies counts as they stand, 0 and negative ones included. The key names must match those read
// by sbcRewardsFromVariant: a key changed on one side only reads back as 0, an empty text or an
// empty list, without an error.
QVariantMap sbcRewardsVariant(const game::SwapRewards& rewards) {
  QVariantList packs;
  for (const game::SwapPackReward& pack : rewards.packs()) {
    packs.append(QVariantMap{{QStringLiteral("packId"), QString::fromStdString(pack.pack_id())},
                             {QStringLiteral("count"), pack.count()}});
  }
  QVariantList players;
  for (const game::SwapPlayerReward& player : rewards.players()) {
    players.append(QVariantMap{{QStringLiteral("cardId"), QString::fromStdString(player.card_id())},
                               {QStringLiteral("count"), player.count()}});
  }
  return {{QStringLiteral("coins"), rewards.coins()},
          {QStringLiteral("xp"), rewards.xp()},
          {QStringLiteral("packs"), packs},
          {QStringLiteral("players"), players}};
}

game::SwapRewards sbcRewardsFromVariant(const QVariant& value) {
  game::SwapRewards rewards;
  // A value that is no map converts to an empty one, so the result is a reward with nothing in it.
  const QVariantMap map = value.toMap();
  rewards.set_coins(int32Of(map.value(QStringLiteral("coins"))));
  rewards.set_xp(int32Of(map.value(QStringLiteral("xp"))));
  for (const QVariant& item : listOf(map.value(QStringLiteral("packs")))) {
    // An entry that is no map still adds a pack, with an empty id and count 0, so the packs keep
    // the positions they have in the list.
    const QVariantMap pack = item.toMap();
    game::SwapPackReward* added = rewards.add_packs();
    added->set_pack_id(utf8Of(pack.value(QStringLiteral("packId"))));
    added->set_count(int32Of(pack.value(QStringLiteral("count"))));
  }
  for (const QVariant& item : listOf(map.value(QStringLiteral("players")))) {
    const QVariantMap player = item.toMap();
    game::SwapPlayerReward* added = rewards.add_players();
    added->set_card_id(utf8Of(player.value(QStringLiteral("cardId"))));
    added->set_count(int32Of(player.value(QStringLiteral("count"))));
  }
  return rewards;
}

// Sums in 64 bits, as several 32-bit counts together can exceed the 32-bit range.
std::int64_t sbcRewardPackTotal(const game::SwapRewards& rewards) {
  std::int64_t total = 0;
  for (const game::SwapPackReward& pack : rewards.packs()) total = addCounts(total, pack.count());
  return total;
}

std::int64_t sbcRewardPlayerTotal(const game::SwapRewards& rewards) {
  std::int64_t total = 0;
  for (const game::SwapPlayerReward& player : rewards.players())
    total = addCounts(total, player.count());
  return total;
}

QString sbcCompletionToastText(std::int64_t coinsDelta, std::int64_t xpDelta, bool setCompleted) {
  // A gain below 1 is none: left out, never read as "+-5".
  QStringList gains;
  if (countInRange(coinsDelta)) {
    gains.append(QLatin1Char('+') + plainTallyText(coinsDelta) + SbcScreenText::completeCoins);
  }
  if (countInRange(xpDelta)) {
    gains.append(QLatin1Char('+') + plainTallyText(xpDelta) + SbcScreenText::completeXp);
  }
  // The closing texts bring their own leading space and the prefix ends without one, so a space is
  // added only before the gains. Without gains the full stop goes too: "SBC complete! Check your
  // packs!".
  QString message = QString(SbcScreenText::completePrefix);
  if (!gains.isEmpty()) message += QLatin1Char(' ') + gains.join(QStringLiteral(", ")) + u'.';
  if (setCompleted) message += SbcScreenText::setCompleted;
  message += SbcScreenText::checkPacks;
  return message;
}

// Fills the column in the order of its precedence: the packs come first because the player tile at
// the end depends on whether one was added.
SBCRewardStackContent sbcRewardStackContent(const game::SwapRewards& rewards, bool compact) {
  SBCRewardStackContent content;
  const int shown = std::min(rewards.packs_size(), compact ? 1 : 2);
  for (int i = 0; i < shown; ++i) {
    const game::SwapPackReward& pack = rewards.packs(i);
    // A pack that is listed counts as at least one, so a count of 0 or below shows as "x1".
    const std::int32_t count = pack.count() < 2 ? 1 : pack.count();
    SBCRewardPackInfo info = sbcRewardPackInfo(QString::fromStdString(pack.pack_id()));
    // Compact, as the coins: a huge count stays inside the card.
    const QString countText = QStringLiteral("x") + compactCountText(count);
    const QString label = info.name + QStringLiteral(" x") + QString::number(count);
    // The label has to be built before this line, since info, and its name with it, is moved from
    // here.
    content.packs.push_back({std::move(info), countText, label});
  }
  // Coins hide the XP: 500 coins with 120 XP shows only the coins. The accessibility label keeps
  // the exact number where the visible text is compacted.
  if (rewards.coins() >= 1) {
    content.coinsText = compactCountText(rewards.coins());
    content.coinsAccessibilityLabel = QString::number(rewards.coins()) + QStringLiteral(" coins");
  } else if (rewards.xp() >= 1) {
    content.xpText = plainTallyText(rewards.xp());
  }
  const std::int64_t players = sbcRewardPlayerTotal(rewards);
  // The tile is a fallback for rewards without coins or packs. XP does not suppress it: 50 XP and
  // two players of count 1 show the XP and "x2".
  if (rewards.coins() <= 0 && content.packs.empty() && players >= 1) {
    // The tile counts every player the reward gives, not one.
    content.playerText = QStringLiteral("x") + compactCountText(players);
    content.playerAccessibilityLabel = QStringLiteral("Player reward x") + QString::number(players);
  }
  return content;
}

// Badges come in the fixed order coins, XP, packs, players, and a kind with nothing to give is
// left out, so an empty reward yields an empty row.
std::vector<SBCRewardBadge> sbcRewardBadges(const game::SwapRewards& rewards) {
  std::vector<SBCRewardBadge> badges;
  if (rewards.coins() > 0) {
    badges.push_back({QStringLiteral("coins"),
                      QStringLiteral("dollarsign.circle.fill"),
                      QStringLiteral("yellow"),
                      compactCoinText(rewards.coins()),
                      {}});
  }
  if (rewards.xp() > 0) {
    badges.push_back({QStringLiteral("xp"),
                      QStringLiteral("bolt.fill"),
                      QStringLiteral("cyan"),
                      plainTallyText(rewards.xp()) + QStringLiteral(" XP"),
                      {}});
  }
  const std::int64_t packs = sbcRewardPackTotal(rewards);
  // A total of at least 1 also proves that the list has a first pack, which packs(0) below relies
  // on.
  if (packs >= 1) {
    // The summary is absent when no pack has an id; the badge then falls back to the bare total,
    // such as "3 Packs".
    const std::optional<QString> summary = sbcRewardPackSummary(rewards.packs(), 2);
    badges.push_back({QStringLiteral("packs"),
                      {},
                      QStringLiteral("orange"),
                      summary.value_or(plural(packs, "Pack")),
                      sbcRewardPackInfo(QString::fromStdString(rewards.packs(0).pack_id()))});
  }
  const std::int64_t players = sbcRewardPlayerTotal(rewards);
  if (players >= 1) {
    badges.push_back({QStringLiteral("players"),
                      QStringLiteral("person.fill"),
                      QStringLiteral("green"),
                      plural(players, "Player"),
                      {}});
  }
  return badges;
}

// Uses the same order and conditions as sbcRewardBadges, but packs and players appear only as
// totals, with no names or nouns.
std::vector<SBCRewardSummaryPill> sbcRewardSummaryPills(const game::SwapRewards& rewards) {
  std::vector<SBCRewardSummaryPill> pills;
  if (rewards.coins() > 0) {
    pills.push_back({QStringLiteral("c.circle.fill"), QStringLiteral("yellow"),
                     plainTallyText(rewards.coins())});
  }
  if (rewards.xp() > 0) {
    pills.push_back(
        {QStringLiteral("bolt.circle.fill"), QStringLiteral("cyan"), plainTallyText(rewards.xp())});
  }
  if (const std::int64_t packs = sbcRewardPackTotal(rewards); packs >= 1) {
    pills.push_back(
        {QStringLiteral("shippingbox.fill"), QStringLiteral("orange"), countText(packs)});
  }
  if (const std::int64_t players = sbcRewardPlayerTotal(rewards); players >= 1) {
    pills.push_back({QStringLiteral("person.fill"), QStringLiteral("green"), countText(players)});
  }
  return pills;
}

// The total must be positive for allMet, so 0 of 0 is not met and reads "0/0". The completed
// number is not clamped.
SBCConditionsLabelContent sbcConditionsLabelContent(int completed, int total) {
  return {total > 0 && completed >= total,
          QString::number(completed) + QLatin1Char('/') + QString::number(std::max(total, 0))};
}

// The wanted slant is capped at 48% of the height and 20% of the width, so small buttons get a
// smaller cut: 100 by 40 with a slant of 24 gives min(19.2, 20, 24) = 19.2.
double sbcSlantCut(double width, double height, double slant) {
  return std::min({height * 0.48, width * 0.20, slant});
}

}  // namespace ostrel
