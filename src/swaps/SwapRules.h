#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "messages/GameRecords.h"

namespace ostrel {

// Owned copies per card id, keyed by the ids exactly as the owned-cards reply gives them.
using SwapOwnedCounts = QHash<QString, qint64>;

enum class SwapsFilter { All, Ready, Missing };

// Whether the server still takes a swap: it has ended when `expiresAt` (ms since the epoch, 1 or
// more) is not after now, and it is used up when `maxCompletionsPerUser` (1 or more) is reached.
enum class SwapClosure { Open, Ended, Completed };
SwapClosure swapClosure(const game::SwapDefinition& swap, qint64 nowMs);

// A swap's progress at some owned counts. Requirements that name one card are taken together:
// the card's extras (owned copies beyond the first) must cover the sum of their counts, and count
// once towards `extras`. A count of 0 or less asks for nothing; sums are held at the largest count.
struct SwapProgress {
  qint64 total = 0;
  qint64 extras = 0;
  double progress = 0;  // extras / total, not clamped; 0 when total is below 1
  SwapClosure closure = SwapClosure::Open;
  bool ready = false;  // open, at least one requirement, and every card covered
};

SwapProgress swapProgress(const game::SwapDefinition& swap, const SwapOwnedCounts& ownedCounts,
                          qint64 nowMs);
// The figures as a row shows them: "3/5", and "3 of 5 extras ready".
QString swapProgressText(const SwapProgress& figures);
QString swapExtrasReadyText(const SwapProgress& figures);
// What a requirement's cell reads under its card: "1/2 extras".
QString swapRequirementCoverText(qint64 covered, qint64 needed);

bool isSwapReady(const game::SwapDefinition& swap, const SwapOwnedCounts& ownedCounts,
                 qint64 nowMs);
bool passesFilter(const game::SwapDefinition& swap, const SwapOwnedCounts& ownedCounts,
                  SwapsFilter filter, qint64 nowMs);
// The owned copies beyond the first of one card id (raw, not normalised).
qint64 swapCardExtras(const SwapOwnedCounts& ownedCounts, const QString& cardId);
// Per requirement, in order, the extras it can count on: each card's extras go to its
// requirements in turn, so a card named twice covers the second only with what the first left.
std::vector<qint64> swapRequirementCover(const game::SwapDefinition& swap,
                                         const SwapOwnedCounts& ownedCounts);
// The card ids (normalised card keys) whose requirements the extras do not cover, each once, in
// the order of their first requirement.
QStringList missingSwapCardKeys(const game::SwapDefinition& swap,
                                const SwapOwnedCounts& ownedCounts);

// A swap's theme colour text as a colour; sRGB (0.6, 0.1, 0.15) when it is not six hex digits.
QColor swapThemeColor(const QString& text);

// A coin amount: "1.3B", "1.5M", "12K" or the plain number (also every negative one).
QString compactRewardCount(std::int64_t amount);

// The pills of a reward summary strip, in order: coins (1 or more, compact), XP (1 or more,
// "250 XP", shortened from a million) and packs (their counts summed, 1 or more: "3 Pack",
// singular whatever the number).
// Player rewards never appear.
struct SwapRewardPill {
  QString kind;  // "coins", "xp" or "packs"
  QString text;
};
std::vector<SwapRewardPill> swapRewardPills(const game::SwapRewards& rewards);
// The sums of the pack and of the player rewards' counts, duplicates included.
qint64 swapPackRewardCount(const game::SwapRewards& rewards);
qint64 swapPlayerRewardCount(const game::SwapRewards& rewards);

enum class SwapRewardTileKind { Coins, Xp, Packs, Players };
// A reward tile's value: compact coins, XP shortened from a million, the pack and player counts;
// "-" for any of them below 1.
QString rewardTileValueText(SwapRewardTileKind kind, std::int64_t amount);

}  // namespace ostrel
