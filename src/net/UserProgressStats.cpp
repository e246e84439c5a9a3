/*
 * Turns a stats reply into the player's progress, taking the level values from the reply when it
 * has them and otherwise walking the level curve from the total experience.
 */
#include "net/UserProgressStats.h"

#include <algorithm>

#include "messages/game.pb.h"

namespace ostrel {

const UserProgressStats UserProgressStats::defaultStats{};

// Pays for one level after another until the rest is too small: 800 points pay 300 and 425, which
// leaves 75 of the 550 for level 3, a progress of 1363.
UserProgressStats::LevelProgress UserProgressStats::levelProgress(qint64 totalXp, qint64 maxLevel) {
  qint64 remaining = std::max<qint64>(totalXp, 0);
  // Needed before the loop: its level starts at 1 and is compared after the step to 2, so a lower
  // maximum would never be met.
  if (maxLevel < 2) return {1, remaining, 0, 10000};
  qint64 level = 1;
  for (;;) {
    const qint64 need = 125 * level + 175;
    if (remaining < need) {
      const double bps = static_cast<double>(remaining) / static_cast<double>(need) * 10000.0;
      return {level, remaining, need, std::clamp<qint64>(static_cast<qint64>(bps), 0, 10000)};
    }
    remaining -= need;
    ++level;
    if (level == maxLevel) return {maxLevel, remaining, 0, 10000};
  }
}

UserProgressStats UserProgressStats::fromUserStats(const game::GetUserStatsResponse& reply) {
  // The plain xp field counts only when the total is 0 or negative.
  const qint64 total = std::max<qint64>(reply.total_xp() >= 1 ? reply.total_xp() : reply.xp(), 0);
  const qint64 max = reply.max_level() > 0 ? reply.max_level() : 100;
  UserProgressStats stats;
  if (reply.level() >= 1) {
    stats.level = reply.level();
    stats.levelXp = std::max<qint64>(reply.level_xp(), 0);
    stats.nextLevelXp = std::max<qint64>(reply.next_level_xp(), 0);
    stats.levelProgressBps = std::clamp<qint64>(reply.level_progress_bps(), 0, 10000);
  } else {
    const LevelProgress progress = levelProgress(total, max);
    stats.level = progress.level;
    stats.levelXp = progress.levelXp;
    stats.nextLevelXp = progress.nextLevelXp;
    stats.levelProgressBps = progress.levelProgressBps;
  }
  // The field has 32 bits: a larger balance arrives cut and may read negative, which no balance is.
  stats.coins = std::max<qint64>(reply.coins(), 0);
  stats.xp = total;
  stats.totalXp = total;
  stats.maxLevel = max;
  return stats;
}

}  // namespace ostrel
