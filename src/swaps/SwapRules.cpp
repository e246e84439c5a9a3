/*
 * Works out how far a user's spare cards cover a swap, whether the swap can be made now, and how
 * its figures and rewards read on screen. Owned counts become extras per card, requirements for
 * one card are merged, and the progress figures built from both feed the ready test, the filter
 * and the texts. Everything is computed from the arguments, with the time passed in, so equal
 * input gives equal results. Card ids are compared raw throughout; only the list of missing cards
 * normalises them, as its last step.
 */
#include "swaps/SwapRules.h"

#include <QSet>
#include <algorithm>
#include <cstdio>

#include "platform/NumberRanges.h"
#include "players/CardKeys.h"
#include "ui/HexColor.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

// The copies every distinct card of the swap needs, in the order of its first requirement.
struct CardNeed {
  QString cardId;
  qint64 needed = 0;
};

// Merges requirements that name one card: A x2, B x1, A x1 becomes A 3, B 1. Without this, the
// same extras would be counted for each mention of A.
std::vector<CardNeed> cardNeeds(const game::SwapDefinition& swap) {
  std::vector<CardNeed> needs;
  // Holds positions rather than pointers, since push_back can move the vector's elements.
  QHash<QString, std::size_t> indexOf;
  for (const game::SwapCardRequirement& requirement : swap.required_cards()) {
    const QString cardId = QString::fromStdString(requirement.card_id());
    auto it = indexOf.find(cardId);
    if (it == indexOf.end()) {
      it = indexOf.insert(cardId, needs.size());
      needs.push_back(CardNeed{cardId, 0});
    }
    qint64& needed = needs[*it].needed;
    needed = addCounts(needed, requirement.count());
  }
  return needs;
}

// "%.1f" of value / unit without a trailing ".0", then the suffix.
QString scaledCount(std::int64_t amount, double unit, char suffix) {
  // The largest 64-bit amount over 1e9 has ten digits before the point, so 64 bytes are ample.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(amount) / unit);
  QString text = QString::fromLatin1(buffer);
  // The test runs on the rounded text, so 1,960,000 becomes "2.0" and then "2M".
  if (text.endsWith(QLatin1String(".0"))) text.chop(2);
  return text + QLatin1Char(suffix);
}

}  // namespace

qint64 swapCardExtras(const SwapOwnedCounts& ownedCounts, const QString& cardId) {
  // A card that is not owned gives 0 - 1, raised to 0; three copies give 2 extras.
  return std::max<qint64>(ownedCounts.value(cardId, 0) - 1, 0);
}

SwapClosure swapClosure(const game::SwapDefinition& swap, qint64 nowMs) {
  // Expiry is tested first, so a swap that is both expired and used up reads Ended. A time or
  // limit below 1 means there is none.
  if (swap.expires_at() >= 1 && swap.expires_at() <= nowMs) return SwapClosure::Ended;
  if (swap.max_completions_per_user() >= 1 &&
      swap.user_completions() >= swap.max_completions_per_user()) {
    return SwapClosure::Completed;
  }
  return SwapClosure::Open;
}

std::vector<qint64> swapRequirementCover(const game::SwapDefinition& swap,
                                         const SwapOwnedCounts& ownedCounts) {
  // What remains of each card's extras while the requirements are walked. With 4 copies owned
  // there are 3 extras, so two requirements of 2 get 2 and 1.
  QHash<QString, qint64> left;
  std::vector<qint64> cover;
  cover.reserve(static_cast<std::size_t>(swap.required_cards_size()));
  for (const game::SwapCardRequirement& requirement : swap.required_cards()) {
    const QString cardId = QString::fromStdString(requirement.card_id());
    auto it = left.find(cardId);
    if (it == left.end()) it = left.insert(cardId, swapCardExtras(ownedCounts, cardId));
    // A negative count is raised to 0, else the subtraction below would add extras back.
    const qint64 taken = std::min(*it, std::max<qint64>(requirement.count(), 0));
    *it -= taken;
    cover.push_back(taken);
  }
  return cover;
}

SwapProgress swapProgress(const game::SwapDefinition& swap, const SwapOwnedCounts& ownedCounts,
                          qint64 nowMs) {
  SwapProgress figures;
  figures.closure = swapClosure(swap, nowMs);
  const std::vector<CardNeed> needs = cardNeeds(swap);
  qint64 neededSum = 0;
  bool covered = true;
  for (const CardNeed& need : needs) {
    const qint64 extras = swapCardExtras(ownedCounts, need.cardId);
    // Capped per card so that a surplus of one cannot hide a lack of another. With 5 extras for A
    // x2 and 1 for B x3, the sum is 2 + 1 = 3 of 5, and B leaves the swap uncovered.
    figures.extras = addCounts(figures.extras, std::min(extras, need.needed));
    neededSum = addCounts(neededSum, need.needed);
    if (extras < need.needed) covered = false;
  }
  // The swap's own figure wins over the sum of the needs. With a figure of 2 and the 3 extras
  // above, progress is 1.5, so a progress bar has to clamp it.
  figures.total = swap.required_count() >= 1 ? swap.required_count() : neededSum;
  figures.progress = figures.total >= 1
                         ? static_cast<double>(figures.extras) / static_cast<double>(figures.total)
                         : 0.0;
  // Readiness rests on each card's cover, not on extras reaching total. The empty test matters
  // because covered starts as true and would stay so without requirements.
  figures.ready = figures.closure == SwapClosure::Open && !needs.empty() && covered;
  return figures;
}

QString swapProgressText(const SwapProgress& figures) {
  return plainTallyText(figures.extras) + QLatin1Char('/') + plainTallyText(figures.total);
}

QString swapExtrasReadyText(const SwapProgress& figures) {
  return plainTallyText(figures.extras) + QStringLiteral(" of ") + plainTallyText(figures.total) +
         QStringLiteral(" extras ready");
}

QString swapRequirementCoverText(qint64 covered, qint64 needed) {
  return plainTallyText(covered) + QLatin1Char('/') + plainTallyText(needed) +
         QStringLiteral(" extras");
}

bool isSwapReady(const game::SwapDefinition& swap, const SwapOwnedCounts& ownedCounts,
                 qint64 nowMs) {
  return swapProgress(swap, ownedCounts, nowMs).ready;
}

bool passesFilter(const game::SwapDefinition& swap, const SwapOwnedCounts& ownedCounts,
                  SwapsFilter filter, qint64 nowMs) {
  switch (filter) {
    case SwapsFilter::All:
      return true;
    case SwapsFilter::Ready:
      return isSwapReady(swap, ownedCounts, nowMs);
    case SwapsFilter::Missing:
      // The exact opposite of Ready, so ended and used-up swaps pass too, even with every card
      // covered.
      return !isSwapReady(swap, ownedCounts, nowMs);
  }
  return true;
}

QStringList missingSwapCardKeys(const game::SwapDefinition& swap,
                                const SwapOwnedCounts& ownedCounts) {
  QStringList keys;
  QSet<QString> listed;
  for (const CardNeed& need : cardNeeds(swap)) {
    // The raw id has to be used here because the owned counts are keyed by it. Normalising can
    // make two raw ids equal, hence the second check against listed.
    if (swapCardExtras(ownedCounts, need.cardId) >= need.needed) continue;
    const QString key = QString::fromStdString(normalizeCardKey(need.cardId.toStdString()));
    if (!listed.contains(key)) {
      listed.insert(key);
      keys.append(key);
    }
  }
  return keys;
}

QColor swapThemeColor(const QString& text) {
  return colorFromSixHexDigits(text).value_or(QColor::fromRgbF(0.6f, 0.1f, 0.15f));
}

QString compactRewardCount(std::int64_t amount) {
  if (amount >= 1'000'000'000) return scaledCount(amount, 1e9, 'B');
  if (amount >= 1'000'000) return scaledCount(amount, 1e6, 'M');
  // Thousands are cut, not rounded, so 12,999 gives "12K"; the larger units round to one decimal,
  // so 1,540,000 gives "1.5M". Amounts below 1000, negative ones included, fall through to the
  // plain number.
  if (amount >= 1000) return QString::number(amount / 1000) + QLatin1Char('K');
  return QString::number(amount);
}

qint64 swapPackRewardCount(const game::SwapRewards& rewards) {
  qint64 sum = 0;
  // addCounts is used instead of + so that a long list of large counts cannot overflow.
  for (const game::SwapPackReward& pack : rewards.packs()) sum = addCounts(sum, pack.count());
  return sum;
}

qint64 swapPlayerRewardCount(const game::SwapRewards& rewards) {
  qint64 sum = 0;
  for (const game::SwapPlayerReward& player : rewards.players())
    sum = addCounts(sum, player.count());
  return sum;
}

std::vector<SwapRewardPill> swapRewardPills(const game::SwapRewards& rewards) {
  std::vector<SwapRewardPill> pills;
  if (rewards.coins() >= 1) {
    pills.push_back({QStringLiteral("coins"), compactRewardCount(rewards.coins())});
  }
  if (rewards.xp() >= 1) {
    pills.push_back({QStringLiteral("xp"), plainTallyText(rewards.xp()) + QStringLiteral(" XP")});
  }
  const qint64 packs = swapPackRewardCount(rewards);
  if (packs >= 1) {
    pills.push_back({QStringLiteral("packs"), countText(packs) + QStringLiteral(" Pack")});
  }
  return pills;
}

QString rewardTileValueText(SwapRewardTileKind kind, std::int64_t amount) {
  switch (kind) {
    case SwapRewardTileKind::Coins:
      // The check comes first because compactRewardCount would print 0 or a negative amount as a
      // number.
      return amount < 1 ? QString(kNoNumberText) : compactRewardCount(amount);
    case SwapRewardTileKind::Xp:
      return amount < 1 ? QString(kNoNumberText) : plainTallyText(amount);
    case SwapRewardTileKind::Packs:
    case SwapRewardTileKind::Players:
      return countText(amount);
  }
  return countText(amount);
}

}  // namespace ostrel
