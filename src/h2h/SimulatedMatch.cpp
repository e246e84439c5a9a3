/*
 * Converts between the games server's messages and the app's own match types. `initFromProto`
 * builds the replay model from a result, and `toH2HTeamProto` builds the squad for a request. One
 * table holds the texts and flags of the event kinds: it is indexed by kind for display and
 * searched by raw name when server text is read. Ids that the message does not supply come from
 * the caller's random source.
 */
#include "h2h/SimulatedMatch.h"

#include <algorithm>
#include <limits>

#include "messages/games.pb.h"
#include "platform/Random.h"
#include "teams/MyTeam.h"
#include "ui/ShownListLimit.h"

namespace ostrel {

namespace {

// `raw` is compared with the server's text, so changing it changes how events are parsed, while
// `title` and `symbol` only affect display.
struct KindInfo {
  const char* raw;
  const char* title;
  const char* symbol;
  bool major;
  bool slowMotion;
};

// Indexed by the kind's declaration order.
constexpr std::array<KindInfo, 19> kKinds = {{
    {"kickoff", "Kick Off", "sportscourt", false, false},
    {"possession", "Possession", "arrow.left.arrow.right", false, false},
    {"chance", "Chance!", "flame", false, false},
    {"save", "Great Save!", "hand.raised.fill", true, false},
    {"goal", "GOAL!", "soccerball", true, true},
    {"miss", "Off Target", "xmark.circle", false, false},
    {"foul", "Foul", "exclamationmark.triangle", false, false},
    {"yellowCard", "Yellow Card", "rectangle.portrait.fill", true, false},
    {"redCard", "RED CARD!", "rectangle.portrait.fill", true, true},
    {"injury", "Injury", "cross.case.fill", true, false},
    {"halftime", "Half Time", "clock", true, false},
    {"substitution", "Substitution", "arrow.left.arrow.right.circle", false, false},
    {"penalty", "Penalty!", "circle.dashed", true, true},
    {"penaltyGoal", "PENALTY GOAL!", "soccerball", true, true},
    {"penaltyMiss", "Penalty Missed!", "xmark.circle", true, true},
    {"freeKick", "Free Kick", "wind", false, false},
    {"corner", "Corner", "flag.fill", false, false},
    {"offside", "Offside", "figure.walk", false, false},
    {"finalWhistle", "Full Time", "flag.checkered", true, true},
}};

// The index is not checked, so the kind must be a declared one. Enum and table must keep the same
// order: goal is 4 and penaltyGoal 13 in both.
const KindInfo& info(MatchEventKind kind) {
  return kKinds[static_cast<std::size_t>(kind)];
}

// Years 1 to 9999: the dates every formatter and QML can show.
constexpr std::int64_t kEarliestMilliseconds = -62135596800000;
// One millisecond more would start year 10000 in UTC.
constexpr std::int64_t kLatestMilliseconds = 253402300799999;

// Builds a version 4 UUID: 16 random bytes with six bits overwritten, which leaves 122 random.
// `fromRfc4122` gives a null id for any other length.
QUuid randomUuid(RandomSource& random) {
  QByteArray bytes = random.bytes(16);
  // The high half of byte 6 holds the version: 0xAB becomes 0x4B.
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
  // The top two bits of byte 8 hold the variant, binary 10: 0xFF becomes 0xBF.
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
  return QUuid::fromRfc4122(bytes);
}

// An absent value lets display code choose its own fallback with `value_or`.
std::optional<QString> nonEmpty(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return QString::fromStdString(text);
}

}  // namespace

// A position found in the table is used to index `allMatchEventKinds`, so both arrays must list
// the kinds in the same order.
std::optional<MatchEventKind> matchEventKindFromRawValue(const QString& rawValue) {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    if (rawValue == QLatin1String(kKinds[i].raw)) return allMatchEventKinds[i];
  }
  return std::nullopt;
}

QString rawValue(MatchEventKind kind) {
  return QString::fromLatin1(info(kind).raw);
}
QString title(MatchEventKind kind) {
  return QString::fromLatin1(info(kind).title);
}
QString symbolName(MatchEventKind kind) {
  return QString::fromLatin1(info(kind).symbol);
}
bool isMajorEventKind(MatchEventKind kind) {
  return info(kind).major;
}
bool isSlowMotionKind(MatchEventKind kind) {
  return info(kind).slowMotion;
}
bool isScoringKind(MatchEventKind kind) {
  return kind == MatchEventKind::goal || kind == MatchEventKind::penaltyGoal;
}

// Parsing one message twice gives its events different ids, so this compares what happened
// instead. A field added to MatchEvent counts only once it is added here.
bool MatchEvent::sameContents(const MatchEvent& other) const {
  return minute == other.minute && kind == other.kind && isHomeTeam == other.isHomeTeam &&
         playerName == other.playerName && assistPlayerName == other.assistPlayerName &&
         commentary == other.commentary && homeScore == other.homeScore &&
         awayScore == other.awayScore;
}

SimulatedMatch SimulatedMatch::initFromProto(const games::H2HMatchResult& message,
                                             RandomSource& random) {
  SimulatedMatch match;
  const int kept = std::min(message.events_size(), kShownListLimit);
  match.events.reserve(static_cast<std::size_t>(kept));
  for (int index = 0; index < kept; ++index) {
    const games::H2HMatchEvent& source = message.events(index);
    MatchEvent event;
    event.id = randomUuid(random);
    event.minute = source.minute();
    event.kind = matchEventKindFromRawValue(QString::fromStdString(source.kind()))
                     .value_or(MatchEventKind::possession);
    event.isHomeTeam = source.is_home_team();
    event.playerName = nonEmpty(source.player_name());
    event.assistPlayerName = nonEmpty(source.assist_player_name());
    event.commentary = QString::fromStdString(source.commentary());
    event.homeScore = source.home_score();
    event.awayScore = source.away_score();
    match.events.push_back(std::move(event));
  }
  // Text that does not parse gives a null UUID, which is then replaced. The event ids are drawn
  // before this one, so reordering would change the ids a repeatable random source produces.
  const QUuid parsed = QUuid::fromString(QString::fromStdString(message.match_id()));
  match.matchId = parsed.isNull() ? randomUuid(random) : parsed;
  match.homeTeamName = QString::fromStdString(message.home_team_name());
  match.awayTeamName = QString::fromStdString(message.away_team_name());
  match.homeRating = message.home_rating();
  match.awayRating = message.away_rating();
  match.homeChemistry = message.home_chemistry();
  match.awayChemistry = message.away_chemistry();
  // The final score is taken from the message, not counted from `events`, which may have been cut
  // at the limit.
  match.finalHomeScore = message.final_home_score();
  match.finalAwayScore = message.final_away_score();
  match.manOfTheMatch = nonEmpty(message.man_of_the_match());
  // Clamping comes before the conversion, so the date is built from a value in range. A
  // `created_at` of 0 stays 0 and gives 1 January 1970 UTC.
  const std::int64_t milliseconds =
      std::clamp<std::int64_t>(message.created_at(), kEarliestMilliseconds, kLatestMilliseconds);
  match.createdAt = QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
  return match;
}

// The message can hold fewer slots than the team, so a slot is known by its index and not by its
// position: cards in slots 0 and 3 give two entries, with indexes 0 and 3.
games::H2HTeam toH2HTeamProto(const MyTeam& team) {
  games::H2HTeam message;
  message.set_team_name(team.name.toStdString());
  message.set_formation(team.formation.toStdString());
  for (const MyTeamSlot& slot : team.slots) {
    if (!slot.cardId) continue;
    // The range is tested before the cast, which would wrap: 4294967296 would become 0 and take
    // another slot's index.
    if (slot.id < std::numeric_limits<std::int32_t>::min() ||
        slot.id > std::numeric_limits<std::int32_t>::max()) {
      continue;
    }
    auto* out = message.add_slots();
    out->set_index(static_cast<std::int32_t>(slot.id));
    out->set_card_id(slot.cardId->toStdString());
    out->set_position(slot.position.toStdString());
  }
  return message;
}

}  // namespace ostrel
