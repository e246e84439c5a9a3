#pragma once

#include <QImage>

namespace ostrel::art {

enum class TrophyMetal { gold, silver, bronze };

// The leaderboards' rank trophies: a cup on a stem and base in its metal, on a transparent
// square. The same pixels on every run.
QImage leaderboardTrophy(TrophyMetal metal);

}  // namespace ostrel::art
