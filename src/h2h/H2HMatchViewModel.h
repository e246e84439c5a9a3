#pragma once

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <chrono>
#include <functional>
#include <list>
#include <optional>

#include "h2h/MatchEventListModel.h"
#include "h2h/SimulatedMatch.h"
#include "platform/CancellableTask.h"

namespace ostrel {

class Clock;

// The replay of one server-simulated match: the clock runs from minute 0 to 93 (capped at 94),
// each event fires when the clock reaches its minute, major events get the key-moment card,
// slow-motion kinds slow the clock, half time holds it, and the end shows the full-time card.
//
// The playback timer and every delayed action (cooldowns, card holds and fades, flashes, the
// half-time pause, the full-time card) sleep on the one injected Clock, so a virtual clock
// replays a match tick by tick. QML animates the values with its own curves.
//
// Beyond the plain replay rules: an event after minute 94 fires once the clock stops at 94 (so
// every match ends); closing the screen, or its going away, drops every pending delayed action,
// and a closed screen never starts its timer again.
class H2HMatchViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The lobby makes the match screen's model")

  Q_PROPERTY(QString homeTeamName READ homeTeamName CONSTANT)
  Q_PROPERTY(QString awayTeamName READ awayTeamName CONSTANT)
  Q_PROPERTY(QString homeRatingText READ homeRatingText CONSTANT)
  Q_PROPERTY(QString awayRatingText READ awayRatingText CONSTANT)
  Q_PROPERTY(int finalHomeScore READ finalHomeScore CONSTANT)
  Q_PROPERTY(int finalAwayScore READ finalAwayScore CONSTANT)
  // The final scores as the full-time card draws them: "-" below 0.
  Q_PROPERTY(QString finalHomeScoreText READ finalHomeScoreText CONSTANT)
  Q_PROPERTY(QString finalAwayScoreText READ finalAwayScoreText CONSTANT)
  // "" when there is no man of the match.
  Q_PROPERTY(QString manOfTheMatch READ manOfTheMatch CONSTANT)
  // Rows of `matchEventRow` for the major events, sorted by minute.
  Q_PROPERTY(QVariantList majorEvents READ majorEvents CONSTANT)
  // The full-time card's goal list: {id, text, isHomeTeam}.
  Q_PROPERTY(QVariantList goalLines READ goalLines CONSTANT)

  Q_PROPERTY(double currentMinute READ currentMinute NOTIFY clockChanged)
  Q_PROPERTY(QString clockText READ clockText NOTIFY clockChanged)
  Q_PROPERTY(double timelineFraction READ currentTimelineFraction NOTIFY clockChanged)
  Q_PROPERTY(int currentEventIndex READ currentEventIndex NOTIFY playbackChanged)
  Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playbackChanged)
  Q_PROPERTY(bool matchEnded READ matchEnded NOTIFY playbackChanged)
  Q_PROPERTY(bool dramaticSlowMo READ dramaticSlowMo NOTIFY playbackChanged)
  Q_PROPERTY(bool halftimePaused READ halftimePaused NOTIFY playbackChanged)
  Q_PROPERTY(bool eventCooldown READ eventCooldown NOTIFY playbackChanged)
  Q_PROPERTY(bool isTimerRunning READ isTimerRunning NOTIFY playbackChanged)
  Q_PROPERTY(int displayedHomeScore READ displayedHomeScore NOTIFY scoreChanged)
  Q_PROPERTY(int displayedAwayScore READ displayedAwayScore NOTIFY scoreChanged)
  // The two as the scoreboard draws them: "-" for a score no match can have.
  Q_PROPERTY(QString displayedHomeScoreText READ displayedHomeScoreText NOTIFY scoreChanged)
  Q_PROPERTY(QString displayedAwayScoreText READ displayedAwayScoreText NOTIFY scoreChanged)
  Q_PROPERTY(bool scoreFlashHome READ scoreFlashHome NOTIFY scoreChanged)
  Q_PROPERTY(bool scoreFlashAway READ scoreFlashAway NOTIFY scoreChanged)
  // A `matchEventRow` map while a key-moment card is up, else null.
  Q_PROPERTY(QVariant showingEvent READ showingEventRow NOTIFY keyMomentChanged)
  Q_PROPERTY(double eventCardScale READ eventCardScale NOTIFY keyMomentChanged)
  Q_PROPERTY(double eventCardOpacity READ eventCardOpacity NOTIFY keyMomentChanged)
  Q_PROPERTY(QString commentaryText READ commentaryText NOTIFY commentaryChanged)
  Q_PROPERTY(double commentaryOpacity READ commentaryOpacity NOTIFY commentaryChanged)
  Q_PROPERTY(bool pulseGoal READ pulseGoal NOTIFY pulseGoalChanged)
  Q_PROPERTY(bool showEndCard READ showEndCard NOTIFY showEndCardChanged)
  Q_PROPERTY(MatchEventListModel* timelineEvents READ timelineEvents CONSTANT)

public:
  struct Environment {
    Clock* clock = nullptr;  // none: the shared clock
  };
  struct Callbacks {
    std::function<void()> onClose;
  };

  // Timings of the engine.
  static constexpr std::chrono::milliseconds kTickInterval{40};
  static constexpr std::chrono::milliseconds kSlowMotionTickInterval{100};
  static constexpr double kEndMinute = 93.0;
  static constexpr double kClockLimit = 94.0;

  H2HMatchViewModel(SimulatedMatch match, Environment environment, Callbacks callbacks,
                    QObject* parent = nullptr);
  ~H2HMatchViewModel() override;

  const SimulatedMatch& match() const { return match_; }
  // The match's events sorted by minute (ties in the server's order), and the major ones of them.
  const std::vector<MatchEvent>& allEvents() const { return allEvents_; }

  QString homeTeamName() const { return match_.homeTeamName; }
  QString awayTeamName() const { return match_.awayTeamName; }
  QString homeRatingText() const;
  QString awayRatingText() const;
  int finalHomeScore() const;
  int finalAwayScore() const;
  QString finalHomeScoreText() const;
  QString finalAwayScoreText() const;
  QString manOfTheMatch() const { return match_.manOfTheMatch.value_or(QString()); }
  QVariantList majorEvents() const { return majorEventRows_; }
  QVariantList goalLines() const { return goalLineRows_; }

  double currentMinute() const { return currentMinute_; }
  QString clockText() const;
  double currentTimelineFraction() const;
  int currentEventIndex() const { return currentEventIndex_; }
  bool isPlaying() const { return isPlaying_; }
  bool matchEnded() const { return matchEnded_; }
  bool dramaticSlowMo() const { return dramaticSlowMo_; }
  bool halftimePaused() const { return halftimePaused_; }
  bool eventCooldown() const { return eventCooldown_; }
  bool isTimerRunning() const { return timerInterval_.has_value(); }
  // The interval of the running timer.
  std::optional<std::chrono::milliseconds> timerInterval() const { return timerInterval_; }
  int displayedHomeScore() const { return displayedHomeScore_; }
  int displayedAwayScore() const { return displayedAwayScore_; }
  QString displayedHomeScoreText() const;
  QString displayedAwayScoreText() const;
  bool scoreFlashHome() const { return scoreFlashHome_; }
  bool scoreFlashAway() const { return scoreFlashAway_; }
  const std::optional<MatchEvent>& showingEvent() const { return showingEvent_; }
  QVariant showingEventRow() const;
  double eventCardScale() const { return eventCardScale_; }
  double eventCardOpacity() const { return eventCardOpacity_; }
  QString commentaryText() const { return commentaryText_; }
  double commentaryOpacity() const { return commentaryOpacity_; }
  bool pulseGoal() const { return pulseGoal_; }
  bool showEndCard() const { return showEndCard_; }
  MatchEventListModel* timelineEvents() { return &timelineEvents_; }
  const QDateTime& lastEventFireDate() const { return lastEventFireDate_; }
  int pendingActionCount() const;
  bool isClosed() const { return closed_; }

  // The screen came on screen: the replay starts again from the kick-off.
  Q_INVOKABLE void startPlayback();
  // The screen went away: the timer stops and pending delayed actions are dropped.
  Q_INVOKABLE void stopPlaybackTimer();
  Q_INVOKABLE void togglePlayPause();
  // The close button and "Done": stops everything, then calls onClose.
  Q_INVOKABLE void closeMatch();

Q_SIGNALS:
  void clockChanged();
  void playbackChanged();
  void scoreChanged();
  void keyMomentChanged();
  void commentaryChanged();
  void pulseGoalChanged();
  void showEndCardChanged();

private:
  void startTimer();
  void cancelTimer();
  void handleTimerTick();
  void advancePlayback();
  bool nextEventIsNear() const;
  void fireEvent(std::size_t position);
  void presentKeyMoment(const MatchEvent& event);
  void dismissKeyMoment();
  void clearKeyMoment();
  void showCommentary(const MatchEvent& event);
  void hideCommentary();
  void setGoalPulse(bool on);
  void endHalftimePause();
  void endMatch();
  void revealEndCard();
  // Runs `action` once, `delay` from now on the clock, unless dropped first.
  void after(std::chrono::milliseconds delay, std::function<void()> action);
  void dropPendingActions();
  // Puts what the dropped actions would have ended back at rest.
  void settleDroppedActions();

  SimulatedMatch match_;
  Clock* clock_;
  Callbacks callbacks_;
  std::vector<MatchEvent> allEvents_;
  QVariantList majorEventRows_;
  QVariantList goalLineRows_;

  double currentMinute_ = 0;
  int currentEventIndex_ = -1;
  std::optional<MatchEvent> showingEvent_;
  bool isPlaying_ = true;
  bool matchEnded_ = false;
  int displayedHomeScore_ = 0;
  int displayedAwayScore_ = 0;
  double eventCardScale_ = 0.5;
  double eventCardOpacity_ = 0;
  bool scoreFlashHome_ = false;
  bool scoreFlashAway_ = false;
  MatchEventListModel timelineEvents_;
  bool showEndCard_ = false;
  bool dramaticSlowMo_ = false;
  QString commentaryText_;
  double commentaryOpacity_ = 0;
  bool pulseGoal_ = false;
  bool halftimePaused_ = false;
  QDateTime lastEventFireDate_;
  bool eventCooldown_ = false;
  bool closed_ = false;
  bool droppedActions_ = false;

  std::optional<std::chrono::milliseconds> timerInterval_;
  CancellableTask timer_;
  std::list<CancellableTask> pending_;
};

}  // namespace ostrel
