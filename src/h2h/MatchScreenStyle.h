#pragma once

#include <QColor>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

#include "h2h/SimulatedMatch.h"

namespace ostrel {

// The accent colour of an event kind on the match screen: its key-moment card, timeline marker
// and feed row.
QColor eventAccentColor(MatchEventKind kind);

// The clock pill's minute: the whole minutes of `minute` and an apostrophe ("44'").
QString matchClockText(double minute);
// "<minute>'" for an event's minute.
QString eventMinuteText(std::int64_t minute);

// The timeline bar spans 93 minutes: where `minute` sits as a fraction of its width (not
// clamped: 94 lies past the end).
double timelineFraction(double minute);
// Slow-motion kinds get the larger dot.
double timelineMarkerDiameter(MatchEventKind kind);

// One line of the full-time card's goal list.
struct GoalScorerLine {
  QString text;
  bool isHomeTeam = false;
};
// The goals and penalty goals of `events` in their stored order: a home goal reads
// "<name> <minute>'", an away goal "<minute>' <name>", with "?" for a missing name.
std::vector<GoalScorerLine> goalScorerLines(const std::vector<MatchEvent>& events);

// An event as the screen's QML reads it: {id, minute, minuteText, kind, title, symbolName,
// isHomeTeam, teamName, playerName, assistPlayerName, commentary, accentColor, isHighlighted,
// markerDiameter, fraction}. Missing names read as "".
QVariantMap matchEventRow(const MatchEvent& event, const SimulatedMatch& match);

}  // namespace ostrel
