#pragma once

#include <QtGlobal>

namespace game {
class GetUserStatsResponse;
}

namespace ostrel {

// The player's progress: coins, experience and where it stands on the level curve. Passing
// level L costs 125 × L + 175 experience points.
struct UserProgressStats {
  qint64 coins = 0;
  qint64 xp = 0;  // the same number as totalXp
  qint64 totalXp = 0;
  qint64 level = 1;
  qint64 levelXp = 0;           // earned inside the current level
  qint64 nextLevelXp = 300;     // what the current level needs in all; 0 at the maximum level
  qint64 levelProgressBps = 0;  // 0 to 10000
  qint64 maxLevel = 100;

  bool operator==(const UserProgressStats&) const = default;

  // Where the player starts and returns to on signing out.
  static const UserProgressStats defaultStats;

  struct LevelProgress {
    qint64 level = 1;
    qint64 levelXp = 0;
    qint64 nextLevelXp = 0;
    qint64 levelProgressBps = 0;

    bool operator==(const LevelProgress&) const = default;
  };

  // The level curve: the level reached with `totalXp` (negative counts as 0), capped at
  // `maxLevel`, where the experience beyond it stays inside the level.
  static LevelProgress levelProgress(qint64 totalXp, qint64 maxLevel);

  // The server's level values when it sends a level of 1 or more, else the curve's.
  static UserProgressStats fromUserStats(const game::GetUserStatsResponse& reply);
};

}  // namespace ostrel
