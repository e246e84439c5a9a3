/*
 * Supplies a fixed replay and a driver that winds a match model on to a chosen moment, so a
 * picture can be taken without waiting in real time. The replay is plain data in which each event
 * carries its own running score. The driver keeps references to a clock and a model, moves the
 * clock, then asks the model whether the moment has come. Both must outlive it, the clock must be
 * the one the model runs on, and playback must already be under way, since the driver starts
 * nothing itself.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <memory>

#include "h2h/H2HMatchViewModel.h"
#include "platform/Clock.h"

namespace ostrel::testing {

// A replay for the screen's pictures: every section has something to show.
inline SimulatedMatch fixtureMatch(int extraGoals = 0) {
  SimulatedMatch match;
  match.homeTeamName = QStringLiteral("Harbour FC");
  match.awayTeamName = QStringLiteral("Valley Town Rovers");
  match.homeRating = 84;
  match.awayRating = 81;
  match.finalHomeScore = 1 + extraGoals;
  match.finalAwayScore = 1;
  match.manOfTheMatch = QStringLiteral("Ada Hale");
  int serial = 0;
  auto add = [&](std::int64_t minute, MatchEventKind kind, bool home, const char* player,
                 const char* assist, const char* commentary, std::int64_t homeScore,
                 std::int64_t awayScore) {
    MatchEvent event;
    // The id is derived from the serial number, so the nth event gets the same id in every run and
    // no two events of one match share one.
    event.id = QUuid::createUuidV5(QUuid(), QString::number(++serial));
    event.minute = minute;
    event.kind = kind;
    event.isHomeTeam = home;
    if (player) event.playerName = QString::fromUtf8(player);
    if (assist) event.assistPlayerName = QString::fromUtf8(assist);
    event.commentary = QString::fromUtf8(commentary);
    event.homeScore = homeScore;
    event.awayScore = awayScore;
    match.events.push_back(event);
  };
  add(0, MatchEventKind::kickoff, true, nullptr, nullptr, "Harbour FC get us under way.", 0, 0);
  add(8, MatchEventKind::chance, true, "Ivo Lund", nullptr, "Ivo Lund works a chance!", 0, 0);
  add(12, MatchEventKind::goal, true, "Ada Hale", "Ivo Lund",
      "GOAL! Ada Hale scores for Harbour FC, set up by Ivo Lund. <b>not bold</b>", 1, 0);
  add(30, MatchEventKind::yellowCard, false, "Ona Bey", nullptr, "Ona Bey goes into the book.", 1,
      0);
  add(45, MatchEventKind::halftime, true, nullptr, nullptr, "Half time: 1-0.", 1, 0);
  add(50, MatchEventKind::corner, false, "Ona Bey", nullptr, "Ona Bey swings in a corner.", 1, 0);
  add(67, MatchEventKind::penaltyGoal, false, "Rui Sato", nullptr, "Rui Sato converts.", 1, 1);
  for (int goal = 0; goal < extraGoals; ++goal) {
    // Minutes cycle through 70 to 89: with 40 extra goals the 21st is back at minute 70, so the
    // list is not sorted by minute.
    add(70 + goal % 20, MatchEventKind::goal, goal % 2 == 0, "Ada Hale", nullptr, "Another one.",
        2 + goal, 1);
  }
  add(82, MatchEventKind::redCard, true, "Ivo Lund", nullptr, "Ivo Lund is sent off!", 1, 1);
  add(90, MatchEventKind::finalWhistle, true, nullptr, nullptr, "Full time.", 1, 1);
  return match;
}

// Moves the virtual clock on, one timer tick at a time, until the replay reaches a state the
// picture shows: "kickoff", "keyMoment" (the goal's card), "halfTime" or "fullTime".
class MatchClockDriver : public QObject {
  Q_OBJECT

public:
  MatchClockDriver(VirtualClock& clock, H2HMatchViewModel& model, QString state)
      : clock_(clock), model_(model), state_(std::move(state)) {}

  Q_INVOKABLE bool run() {
    // 10000 ticks are 400 s of virtual time; a state that never comes gives false instead of an
    // endless loop.
    for (int tick = 0; tick < 10000; ++tick) {
      clock_.advance(std::chrono::milliseconds(40));
      if (reached()) return true;
    }
    return false;
  }

private:
  bool reached() const {
    if (state_ == QLatin1String("kickoff")) return model_.currentEventIndex() >= 0;
    if (state_ == QLatin1String("keyMoment")) {
      return model_.showingEvent() && model_.showingEvent()->kind == MatchEventKind::goal;
    }
    if (state_ == QLatin1String("halfTime")) return model_.halftimePaused();
    // Any name not matched above, not just "fullTime", waits for the end card.
    return model_.showEndCard();
  }

  VirtualClock& clock_;
  H2HMatchViewModel& model_;
  QString state_;
};

}  // namespace ostrel::testing
