/*
 * Turns simulated match events into the colours, texts and sizes the match screen draws.
 * `matchEventRow` combines the smaller helpers into one map per event, while `goalScorerLines`
 * walks the whole event list and keeps only the scoring ones. The functions store nothing between
 * calls.
 */
#include "h2h/MatchScreenStyle.h"

#include <cmath>

#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

constexpr double kTimelineMinutes = 93.0;

// Works on its own copy of the colour, so the shared constants below keep their full opacity.
QColor withAlpha(QColor colour, double alpha) {
  colour.setAlphaF(static_cast<float>(alpha));
  return colour;
}

// The system colours of the dark appearance.
const QColor kSystemYellow = QColor::fromRgbF(1.0F, 0.839F, 0.039F);
const QColor kSystemCyan = QColor::fromRgbF(0.392F, 0.824F, 1.0F);
const QColor kSystemGreen = QColor::fromRgbF(0.188F, 0.820F, 0.345F);
const QColor kSystemRed = QColor::fromRgbF(1.0F, 0.271F, 0.227F);
const QColor kSystemOrange = QColor::fromRgbF(1.0F, 0.624F, 0.039F);
const QColor kWhite = QColor::fromRgbF(1.0F, 1.0F, 1.0F);

}  // namespace

// Kinds without a case, such as corner or foul, get half-opaque white, and so would a newly added
// kind.
QColor eventAccentColor(MatchEventKind kind) {
  switch (kind) {
    case MatchEventKind::chance:
      return withAlpha(kSystemYellow, 0.8);
    case MatchEventKind::save:
      return kSystemCyan;
    case MatchEventKind::goal:
    case MatchEventKind::penaltyGoal:
      return kSystemGreen;
    case MatchEventKind::yellowCard:
      return kSystemYellow;
    case MatchEventKind::redCard:
    case MatchEventKind::penaltyMiss:
      return kSystemRed;
    case MatchEventKind::injury:
      return withAlpha(kSystemRed, 0.7);
    case MatchEventKind::halftime:
      return withAlpha(kWhite, 0.6);
    case MatchEventKind::penalty:
      return kSystemOrange;
    case MatchEventKind::finalWhistle:
      return kWhite;
    default:
      return withAlpha(kWhite, 0.5);
  }
}

// Cuts the fraction off instead of rounding, so 44.9 reads 44'. NaN and infinity read 0', because
// converting them to an integer is undefined.
QString matchClockText(double minute) {
  const double whole = std::isfinite(minute) ? std::trunc(minute) : 0.0;
  return QString::number(static_cast<long long>(whole)) + QLatin1Char('\'');
}

QString eventMinuteText(std::int64_t minute) {
  return matchMinuteText(minute);
}

// Minute 46.5 gives 0.5 and minute 94 about 1.011, so a caller that must stay inside the bar has
// to clamp.
double timelineFraction(double minute) {
  return minute / kTimelineMinutes;
}

// Being major is not enough for the larger dot: a yellow card gets 6, a goal 10.
double timelineMarkerDiameter(MatchEventKind kind) {
  return isSlowMotionKind(kind) ? 10.0 : 6.0;
}

std::vector<GoalScorerLine> goalScorerLines(const std::vector<MatchEvent>& events) {
  std::vector<GoalScorerLine> lines;
  for (const MatchEvent& event : events) {
    if (!isScoringKind(event.kind)) continue;
    // Only an absent name becomes "?". An empty string would be kept, which is why `initFromProto`
    // stores empty names as absent.
    const QString name = event.playerName.value_or(QStringLiteral("?"));
    const QString minute = eventMinuteText(event.minute);
    lines.push_back(
        {event.isHomeTeam ? name + QLatin1Char(' ') + minute : minute + QLatin1Char(' ') + name,
         event.isHomeTeam});
  }
  return lines;
}

// The event knows only its side, so the team's name has to come from `match`, which must be the
// match the event belongs to.
QVariantMap matchEventRow(const MatchEvent& event, const SimulatedMatch& match) {
  return {
      {QStringLiteral("id"), event.id.toString(QUuid::WithoutBraces)},
      {QStringLiteral("minute"), static_cast<double>(event.minute)},
      {QStringLiteral("minuteText"), eventMinuteText(event.minute)},
      {QStringLiteral("kind"), rawValue(event.kind)},
      {QStringLiteral("title"), title(event.kind)},
      {QStringLiteral("symbolName"), symbolName(event.kind)},
      {QStringLiteral("isHomeTeam"), event.isHomeTeam},
      {QStringLiteral("teamName"), event.isHomeTeam ? match.homeTeamName : match.awayTeamName},
      {QStringLiteral("playerName"), event.playerName.value_or(QString())},
      {QStringLiteral("assistPlayerName"), event.assistPlayerName.value_or(QString())},
      {QStringLiteral("commentary"), event.commentary},
      {QStringLiteral("accentColor"), eventAccentColor(event.kind)},
      {QStringLiteral("isHighlighted"), isSlowMotionKind(event.kind)},
      {QStringLiteral("markerDiameter"), timelineMarkerDiameter(event.kind)},
      {QStringLiteral("fraction"), timelineFraction(static_cast<double>(event.minute))},
  };
}

}  // namespace ostrel
