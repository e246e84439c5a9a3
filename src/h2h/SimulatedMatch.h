#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace games {
class H2HMatchResult;
class H2HTeam;
}  // namespace games

namespace ostrel {

class RandomSource;
struct MyTeam;

// What happened at one moment of a server-simulated match. The order is the declaration order
// of the kinds; the raw value of each is its name.
enum class MatchEventKind {
  kickoff,
  possession,
  chance,
  save,
  goal,
  miss,
  foul,
  yellowCard,
  redCard,
  injury,
  halftime,
  substitution,
  penalty,
  penaltyGoal,
  penaltyMiss,
  freeKick,
  corner,
  offside,
  finalWhistle,
};

inline constexpr std::array<MatchEventKind, 19> allMatchEventKinds = {
    MatchEventKind::kickoff,      MatchEventKind::possession,  MatchEventKind::chance,
    MatchEventKind::save,         MatchEventKind::goal,        MatchEventKind::miss,
    MatchEventKind::foul,         MatchEventKind::yellowCard,  MatchEventKind::redCard,
    MatchEventKind::injury,       MatchEventKind::halftime,    MatchEventKind::substitution,
    MatchEventKind::penalty,      MatchEventKind::penaltyGoal, MatchEventKind::penaltyMiss,
    MatchEventKind::freeKick,     MatchEventKind::corner,      MatchEventKind::offside,
    MatchEventKind::finalWhistle,
};

// The kind whose raw value is exactly `rawValue` (case sensitive), or none.
std::optional<MatchEventKind> matchEventKindFromRawValue(const QString& rawValue);
QString rawValue(MatchEventKind kind);
QString title(MatchEventKind kind);
QString symbolName(MatchEventKind kind);
// Major kinds hold the clock 2 s and get the key-moment card.
bool isMajorEventKind(MatchEventKind kind);
// Slow-motion kinds (all major) slow the clock and hold the card 3 s.
bool isSlowMotionKind(MatchEventKind kind);
bool isScoringKind(MatchEventKind kind);  // goal and penalty goal

struct MatchEvent {
  QUuid id;
  std::int64_t minute = 0;
  MatchEventKind kind = MatchEventKind::possession;
  bool isHomeTeam = false;
  std::optional<QString> playerName;
  std::optional<QString> assistPlayerName;
  QString commentary;
  std::int64_t homeScore = 0;
  std::int64_t awayScore = 0;

  // Equal contents, the random id aside.
  bool sameContents(const MatchEvent& other) const;
};

// The replay model of one finished match as the games server simulated it. Built once from the
// server's message and never changed; the events keep the server's order, the first
// `kShownListLimit` of them (goals included): the screen shows no more.
struct SimulatedMatch {
  QUuid matchId;
  QString homeTeamName;
  QString awayTeamName;
  std::int64_t homeRating = 0;
  std::int64_t awayRating = 0;
  std::int64_t homeChemistry = 0;
  std::int64_t awayChemistry = 0;
  std::vector<MatchEvent> events;
  std::int64_t finalHomeScore = 0;
  std::int64_t finalAwayScore = 0;
  std::optional<QString> manOfTheMatch;
  QDateTime createdAt;

  // Never fails: an unknown kind reads as possession, a match id that is not UUID text and every
  // event get fresh ids from `random`, empty texts become absent. A `createdAt` beyond what a
  // date can hold is clamped to the nearest representable one.
  static SimulatedMatch initFromProto(const games::H2HMatchResult& message, RandomSource& random);
};

// The squad as the games server takes it in a match request: its filled slots only, each with
// its own slot index. A slot id outside the 32-bit range is left out (no real slot index is).
games::H2HTeam toH2HTeamProto(const MyTeam& team);

}  // namespace ostrel
