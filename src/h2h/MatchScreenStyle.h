#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

#include "h2h/SimulatedMatch.h"

namespace ostrel {

// The match screen's palette for QML: `MatchStyle.green`, ...
class MatchStyle : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(MatchStyle)
  QML_SINGLETON
  Q_PROPERTY(QColor green READ green CONSTANT)
  Q_PROPERTY(QColor amber READ amber CONSTANT)
  Q_PROPERTY(QColor blue READ blue CONSTANT)
  Q_PROPERTY(QColor secondaryText READ secondaryText CONSTANT)
  Q_PROPERTY(QColor panelLight READ panelLight CONSTANT)
  Q_PROPERTY(QColor panelDark READ panelDark CONSTANT)

public:
  using QObject::QObject;
  static QColor green() { return QColor::fromRgbF(0.28F, 0.68F, 0.42F); }
  static QColor amber() { return QColor::fromRgbF(0.88F, 0.63F, 0.25F); }
  static QColor blue() { return QColor::fromRgbF(0.42F, 0.62F, 0.78F); }
  static QColor secondaryText() { return QColor::fromRgbF(1.0F, 1.0F, 1.0F, 0.66F); }
  static QColor panelLight() { return QColor::fromRgbF(0.09F, 0.11F, 0.105F); }
  static QColor panelDark() { return QColor::fromRgbF(0.035F, 0.05F, 0.048F); }
};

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
