/*
 * Checks the replay engine without any screen, to the millisecond. Each test builds a model on the
 * fixture's virtual clock, moves to absolute times after the start and reads the model's state and
 * signals. The timings rest on a 40 ms tick that adds 0.12 minutes at normal speed, and on delayed
 * actions such as fades and cooldowns that run on the same clock. An action due at the same
 * instant as a tick takes effect before it. A test that replays several matches must drop the old
 * model, flush Qt's events and set the start time anew, because the clock itself never goes back.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QCoreApplication>
#include <QSignalSpy>
#include <chrono>
#include <memory>

#include "h2h/H2HMatchViewModel.h"
#include "platform/Clock.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;
using EventKind = MatchEventKind;

MatchEvent event(std::int64_t minute, EventKind kind, bool home = true, std::int64_t homeScore = 0,
                 std::int64_t awayScore = 0) {
  // The counter lives as long as the process, so ids and player names stay unique across tests,
  // but the number in a name depends on what ran before and should not be asserted.
  static int counter = 0;
  MatchEvent e;
  e.id = QUuid::createUuidV5(QUuid(), QString::number(++counter));
  e.minute = minute;
  e.kind = kind;
  e.isHomeTeam = home;
  e.playerName = QStringLiteral("Player %1").arg(counter);
  e.commentary = QStringLiteral("%1 at %2").arg(rawValue(kind)).arg(minute);
  e.homeScore = homeScore;
  e.awayScore = awayScore;
  return e;
}

// The match screen's engine on a virtual clock: the timer's first tick comes 40 ms after
// `start`, so "at t" below is t ms after the replay started.
class H2HMatchEngineTest : public ::testing::Test {
protected:
  // Builds the model without starting it, so a test can attach signal spies first and catch what
  // startPlayback emits. An earlier model in vm_ is replaced.
  void make(std::vector<MatchEvent> events, std::int64_t finalHome = 0,
            std::int64_t finalAway = 0) {
    SimulatedMatch match;
    match.homeTeamName = QStringLiteral("Harbour FC");
    match.awayTeamName = QStringLiteral("Valley Town");
    match.events = std::move(events);
    match.finalHomeScore = finalHome;
    match.finalAwayScore = finalAway;
    vm_ = std::make_unique<H2HMatchViewModel>(std::move(match),
                                              H2HMatchViewModel::Environment{&clock_},
                                              H2HMatchViewModel::Callbacks{[this] { ++closes_; }});
  }
  void start(std::vector<MatchEvent> events) {
    make(std::move(events));
    vm_->startPlayback();
  }
  // Moves the clock to `t` after the start.
  void at(std::chrono::milliseconds t) {
    // `t` counts from startedAt_, not from the last call, so only the difference is advanced:
    // at(39ms) then at(40ms) moves 39 ms and then 1 ms. Times must not decrease between two
    // starts.
    clock_.advance(t - std::chrono::duration_cast<std::chrono::milliseconds>(elapsed()));
    QCoreApplication::processEvents();
  }
  std::chrono::nanoseconds elapsed() const { return clock_.monotonicNow() - startedAt_; }
  // An event adds its row to the timeline when it fires, so the row count is the number fired so
  // far.
  int fired() const { return vm_->timelineEvents()->count(); }

  void TearDown() override {
    // The model goes first, then the event loop runs once so that work it had already posted is
    // finished while the clock still exists. Some tests call this by hand between two matches.
    vm_.reset();
    QCoreApplication::processEvents();
  }

  VirtualClock clock_;
  // Read from clock_, so it has to be declared after it: members are initialised in the order of
  // declaration.
  std::chrono::nanoseconds startedAt_ = clock_.monotonicNow();
  std::unique_ptr<H2HMatchViewModel> vm_;
  int closes_ = 0;
};

TEST_F(H2HMatchEngineTest, MatchWithoutEventsEndsAfter775TicksAndShowsTheCardLater) {
  make({}, 3, 2);
  QSignalSpy clockSpy(vm_.get(), &H2HMatchViewModel::clockChanged);
  QSignalSpy endCardSpy(vm_.get(), &H2HMatchViewModel::showEndCardChanged);
  vm_->startPlayback();
  EXPECT_TRUE(vm_->isPlaying());
  EXPECT_EQ(vm_->timerInterval(), 40ms);
  // At 0.12 minutes a tick, 774 ticks make 92.88 and the 775th reaches 93, which ends a match with
  // no events left. That is 31 s of virtual time.
  at(774 * 40ms);
  EXPECT_FALSE(vm_->matchEnded());
  EXPECT_LT(vm_->currentMinute(), 93.0);
  at(775 * 40ms);
  EXPECT_TRUE(vm_->matchEnded());
  EXPECT_FALSE(vm_->isPlaying());
  EXPECT_FALSE(vm_->isTimerRunning());
  EXPECT_EQ(vm_->clockText(), QStringLiteral("93'"));
  // The running score comes from fired events alone. With none fired it stays 0-0 even though the
  // final score is 3-2.
  EXPECT_EQ(vm_->displayedHomeScore(), 0);
  EXPECT_EQ(vm_->displayedAwayScore(), 0);
  EXPECT_GE(clockSpy.count(), 775);
  // The end card follows 1500 ms after the final tick, on a delay of its own, since the tick timer
  // has already stopped.
  at(775 * 40ms + 1499ms);
  EXPECT_FALSE(vm_->showEndCard());
  at(775 * 40ms + 1500ms);
  EXPECT_TRUE(vm_->showEndCard());
  EXPECT_EQ(endCardSpy.count(), 2);  // cleared at the start, then shown
  EXPECT_EQ(vm_->finalHomeScore(), 3);
}

// The full-time card reads a goal count no match can have, below 0 or beyond 99, as none.
TEST_F(H2HMatchEngineTest, TheFullTimeScoresReadAGoalCountBelowZeroAsNone) {
  // 0 and 99 are the outermost counts still shown as digits; the 32-bit limits check that extreme
  // values take the same path as -1.
  const std::pair<std::int64_t, const char*> scores[] = {
      {0, "0"},   {3, "3"},
      {-1, "-"},  {std::numeric_limits<std::int32_t>::min(), "-"},
      {99, "99"}, {std::numeric_limits<std::int32_t>::max(), "-"}};
  for (const auto& [goals, text] : scores) {
    make({}, goals, 1);
    EXPECT_EQ(vm_->property("finalHomeScoreText").toString(), text) << goals;
    // The away side keeps its digit while the home side shows a dash, so each score is judged by
    // itself.
    EXPECT_EQ(vm_->property("finalAwayScoreText").toString(), "1");
  }
}

TEST_F(H2HMatchEngineTest, EventsFireInMinuteOrderAndSameMinutesOneCooldownApart) {
  const MatchEvent late = event(30, EventKind::corner);
  const MatchEvent a = event(0, EventKind::corner);
  const MatchEvent b = event(0, EventKind::foul);
  const MatchEvent c = event(0, EventKind::save);
  // The latest event is passed in first to show that the model sorts by minute, while the three at
  // minute 0 keep the order they came in: a, b, c.
  start({late, a, b, c});
  ASSERT_EQ(vm_->allEvents().size(), 4U);
  EXPECT_EQ(vm_->allEvents()[0].id, a.id);
  EXPECT_EQ(vm_->allEvents()[3].id, late.id);

  at(39ms);
  EXPECT_EQ(fired(), 0);
  at(40ms);  // the very first tick
  EXPECT_EQ(fired(), 1);
  EXPECT_TRUE(vm_->eventCooldown());
  // Each event holds back the next by its own cooldown. The corner at 40 ms and the foul at 1040
  // ms hold for 1 s each, the save at 2040 ms for 2 s, so the match clock first moves at 4040 ms.
  at(1039ms);
  EXPECT_EQ(fired(), 1);
  at(1040ms);  // the minor cooldown of 1 s ended just before this tick
  EXPECT_EQ(fired(), 2);
  at(2040ms);
  EXPECT_EQ(fired(), 3);
  EXPECT_EQ(vm_->timelineEvents()->row(2).value("id").toString(),
            c.id.toString(QUuid::WithoutBraces));
  at(4039ms);  // a save is major: 2 s
  EXPECT_DOUBLE_EQ(vm_->currentMinute(), 0.0);
  at(4040ms);
  EXPECT_GT(vm_->currentMinute(), 0.0);
  at(60s);
  EXPECT_EQ(fired(), 4);
  EXPECT_EQ(vm_->currentEventIndex(), 3);
}

TEST_F(H2HMatchEngineTest, DisplayedScoreFollowsEveryFiredEvent) {
  // The second event lowers the home score from 1 to 0, and neither it nor the third is a goal.
  // The display copies each event's score as it is and does not count goals.
  start({event(0, EventKind::goal, true, 1, 0), event(1, EventKind::corner, true, 0, 2),
         event(2, EventKind::foul, false, 5, 5)});
  QSignalSpy scoreSpy(vm_.get(), &H2HMatchViewModel::scoreChanged);
  at(40ms);
  EXPECT_EQ(vm_->displayedHomeScore(), 1);
  EXPECT_GE(scoreSpy.count(), 1);
  at(20s);
  EXPECT_EQ(fired(), 3);
  EXPECT_EQ(vm_->displayedHomeScore(), 5);
  EXPECT_EQ(vm_->displayedAwayScore(), 5);
  at(10s + 20s);
  // A restart shows the kick-off state again.
  vm_->stopPlaybackTimer();
  // Starting again clears the score, the timeline, the minute and the cooldown, so nothing of the
  // first run shows in the second.
  vm_->startPlayback();
  EXPECT_EQ(vm_->displayedHomeScore(), 0);
  EXPECT_EQ(fired(), 0);
  EXPECT_DOUBLE_EQ(vm_->currentMinute(), 0.0);
  EXPECT_FALSE(vm_->eventCooldown());
}

// A score or minute no match can have is drawn as the no-number dash, never as its digits.
TEST_F(H2HMatchEngineTest, ScoresAndMinutesOutsideAMatchReadAsNone) {
  constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t least = std::numeric_limits<std::int32_t>::min();
  // The clock can never reach the last event's minute, so that event fires only once the clock has
  // stopped at 94; the 60 s step leaves ample time for it.
  start({event(0, EventKind::goal, true, 2, 1), event(1, EventKind::goal, true, most, least),
         event(most, EventKind::corner, false, 99, 100)});
  QSignalSpy scoreSpy(vm_.get(), &H2HMatchViewModel::scoreChanged);
  const struct {
    std::chrono::milliseconds at;
    const char* home;
    const char* away;
    const char* minute;
  } steps[] = {{40ms, "2", "1", "0'"}, {20s, "-", "-", "1'"}, {60s, "99", "-", "-"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.minute);
    // Each step must emit scoreChanged at least once, because a QML binding reads a property again
    // only when its notify signal comes.
    const int changes = scoreSpy.count();
    at(step.at);
    EXPECT_GT(scoreSpy.count(), changes);
    EXPECT_EQ(vm_->property("displayedHomeScoreText").toString(), step.home);
    EXPECT_EQ(vm_->property("displayedAwayScoreText").toString(), step.away);
    // The row of the event fired last, as rows are added in firing order.
    EXPECT_EQ(vm_->timelineEvents()->row(fired() - 1).value("minuteText").toString(), step.minute);
  }
}

TEST_F(H2HMatchEngineTest, KeyMomentsByKind) {
  struct Case {
    EventKind kind;
    bool home;
    bool card;
    bool slowMotion;
    bool flashHome;
    bool flashAway;
    bool pulse;
    std::chrono::milliseconds cooldown;
    std::chrono::milliseconds cardHold;
  };
  // The flash goes to the side that scored, while a missed penalty or a card flashes neither. The
  // hold is how long the card stays at full opacity, and the corner's 0 goes with having no card.
  const Case cases[] = {
      {EventKind::goal, false, true, true, false, true, true, 2000ms, 3000ms},
      {EventKind::goal, true, true, true, true, false, true, 2000ms, 3000ms},
      {EventKind::penaltyGoal, false, true, true, false, true, true, 2000ms, 3000ms},
      {EventKind::penaltyMiss, true, true, true, false, false, false, 2000ms, 3000ms},
      {EventKind::redCard, true, true, true, false, false, false, 2000ms, 3000ms},
      {EventKind::yellowCard, true, true, false, false, false, false, 2000ms, 2000ms},
      {EventKind::corner, true, false, false, false, false, false, 1000ms, 0ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rawValue(c.kind).toStdString());
    // The event at minute 60 is far enough off that it cannot fire during the checks and disturb
    // the state of the first.
    start({event(0, c.kind, c.home), event(60, EventKind::corner)});
    at(40ms);
    EXPECT_EQ(vm_->showingEvent().has_value(), c.card);
    EXPECT_EQ(vm_->dramaticSlowMo(), c.slowMotion);
    EXPECT_EQ(vm_->timerInterval(), c.slowMotion ? 100ms : 40ms);
    EXPECT_EQ(vm_->scoreFlashHome(), c.flashHome);
    EXPECT_EQ(vm_->scoreFlashAway(), c.flashAway);
    EXPECT_EQ(vm_->pulseGoal(), c.pulse);
    EXPECT_EQ(vm_->commentaryOpacity(), 1.0);
    if (c.card) {
      EXPECT_EQ(vm_->eventCardScale(), 1.0);
      EXPECT_EQ(vm_->showingEventRow().toMap().value("title").toString(), title(c.kind));
    }
    // Effects end one by one, counted from the event at 40 ms: the pulse by 340 and the flashes by
    // 440. A goal's cooldown ends at 2040, its card starts to fade at 3040 and is cleared at 3640.
    at(40ms + 300ms);
    EXPECT_FALSE(vm_->pulseGoal());
    at(40ms + 400ms);
    EXPECT_FALSE(vm_->scoreFlashHome());
    EXPECT_FALSE(vm_->scoreFlashAway());
    at(40ms + c.cooldown - 1ms);
    EXPECT_TRUE(vm_->eventCooldown());
    if (!c.card) {
      at(40ms + c.cooldown);
      EXPECT_FALSE(vm_->eventCooldown());
    } else {
      at(40ms + c.cardHold - 1ms);
      EXPECT_EQ(vm_->eventCardOpacity(), 1.0);
      at(40ms + c.cardHold);
      EXPECT_EQ(vm_->eventCardOpacity(), 0.0);
      EXPECT_DOUBLE_EQ(vm_->eventCardScale(), 0.9);
      // The event stays set for the 600 ms of the fade, so the card still has its content while it
      // disappears; only the clear removes it and brings back normal speed.
      EXPECT_TRUE(vm_->showingEvent().has_value());
      at(40ms + c.cardHold + 600ms);
      EXPECT_FALSE(vm_->showingEvent().has_value());
      EXPECT_DOUBLE_EQ(vm_->eventCardScale(), 0.5);
      EXPECT_FALSE(vm_->dramaticSlowMo());
      EXPECT_EQ(vm_->timerInterval(), 40ms);
      EXPECT_FALSE(vm_->eventCooldown());  // its cooldown never outlasts the card
    }
    vm_.reset();
    QCoreApplication::processEvents();
    // The clock keeps its time from one case to the next. Without a new start point, at(40ms)
    // would ask it to go backwards.
    startedAt_ = clock_.monotonicNow();
  }
}

TEST_F(H2HMatchEngineTest, CommentaryFadesTwoAndAHalfSecondsAfterAnEvent) {
  start({event(0, EventKind::corner), event(80, EventKind::corner)});
  QSignalSpy commentarySpy(vm_.get(), &H2HMatchViewModel::commentaryChanged);
  at(40ms);
  EXPECT_EQ(vm_->commentaryText(), QStringLiteral("corner at 0"));
  EXPECT_EQ(vm_->commentaryOpacity(), 1.0);
  at(2539ms);
  EXPECT_EQ(vm_->commentaryOpacity(), 1.0);
  at(2540ms);
  EXPECT_EQ(vm_->commentaryOpacity(), 0.0);
  EXPECT_EQ(vm_->commentaryText(), QStringLiteral("corner at 0"));  // kept until replaced
  // One signal for the text appearing at 40 ms and one for the fade at 2540 ms; the spy is
  // attached before the first tick, so it sees both.
  EXPECT_EQ(commentarySpy.count(), 2);
}

TEST_F(H2HMatchEngineTest, HalfTimeHoldsTheClockFourSecondsEachTime) {
  start(
      {event(0, EventKind::halftime), event(1, EventKind::halftime), event(80, EventKind::corner)});
  at(40ms);
  EXPECT_TRUE(vm_->halftimePaused());
  EXPECT_TRUE(vm_->showingEvent().has_value());
  at(4039ms);
  EXPECT_DOUBLE_EQ(vm_->currentMinute(), 0.0);
  EXPECT_TRUE(vm_->halftimePaused());
  at(4040ms);
  EXPECT_FALSE(vm_->halftimePaused());
  EXPECT_EQ(vm_->commentaryOpacity(), 0.0);
  EXPECT_GT(vm_->currentMinute(), 0.0);
  // The second half time, a minute later on the slow approach, pauses again.
  bool pausedAgain = false;
  // The exact tick depends on how far the clock slows before an event, so the loop looks for the
  // pause tick by tick, for at most 8 s. The first step repeats 4040 ms and advances nothing.
  for (int step = 0; step < 200 && !pausedAgain; ++step) {
    at(4040ms + step * 40ms);
    pausedAgain = vm_->halftimePaused();
  }
  EXPECT_TRUE(pausedAgain);
  EXPECT_EQ(fired(), 2);
}

TEST_F(H2HMatchEngineTest, PausingDuringSlowMotionLetsTheCardFadeAndSpeedReturn) {
  // Resuming after the card cleared: the normal interval.
  start({event(0, EventKind::goal, true, 1, 0), event(60, EventKind::corner)});
  at(40ms);
  // Pausing stops the match minute but not the timer or the delayed actions, so the goal's card
  // still fades at 3040 ms and clears at 3640 ms.
  vm_->togglePlayPause();
  EXPECT_FALSE(vm_->isPlaying());
  EXPECT_TRUE(vm_->isTimerRunning());
  at(3640ms);
  EXPECT_FALSE(vm_->showingEvent().has_value());
  EXPECT_FALSE(vm_->dramaticSlowMo());
  EXPECT_FALSE(vm_->eventCooldown());
  at(5000ms);
  EXPECT_DOUBLE_EQ(vm_->currentMinute(), 0.0);  // ticks do nothing while paused
  vm_->togglePlayPause();
  EXPECT_EQ(vm_->timerInterval(), 40ms);
  at(5040ms);
  EXPECT_GT(vm_->currentMinute(), 0.0);

  // Resuming before: the slow interval.
  TearDown();
  startedAt_ = clock_.monotonicNow();
  start({event(0, EventKind::goal, true, 1, 0), event(60, EventKind::corner)});
  at(40ms);
  vm_->togglePlayPause();
  at(1000ms);
  // At 1000 ms the goal's card is still up, so playback has to resume at the slow interval; the
  // card's clear restores 40 ms later on.
  vm_->togglePlayPause();
  EXPECT_EQ(vm_->timerInterval(), 100ms);
  EXPECT_TRUE(vm_->dramaticSlowMo());
}

TEST_F(H2HMatchEngineTest, PlayPauseTwiceLeavesOneTimer) {
  start({});
  vm_->togglePlayPause();
  vm_->togglePlayPause();
  EXPECT_TRUE(vm_->isPlaying());
  EXPECT_EQ(vm_->timerInterval(), 40ms);
  QCoreApplication::processEvents();
  // With no events there are no delayed actions, so the one sleeper on the clock is the tick
  // timer. A second would mean that resuming had added a timer beside the old one.
  EXPECT_EQ(clock_.sleeperCount(), 1);
  at(400ms);
  EXPECT_NEAR(vm_->currentMinute(), 1.2, 1e-9);  // ten ticks, not twenty
}

TEST_F(H2HMatchEngineTest, ClockStopsAt94AndLaterEventsStillFire) {
  struct Case {
    std::int64_t minute;
    double firedAtMinute;
  };
  // Past 94 the clock cannot reach the minute: the event fires when the clock stops.
  const Case cases[] = {{94, 94.0}, {120, 94.0}, {-5, 0.0}, {93, 93.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minute);
    start({event(c.minute, EventKind::redCard)});
    QSignalSpy playbackSpy(vm_.get(), &H2HMatchViewModel::playbackChanged);
    double minuteAtFire = -1;
    // Steps one tick at a time to catch the minute at which the event fires, for at most 80 s. The
    // tolerance of 0.13 below is just over one tick's 0.12.
    for (int step = 1; step <= 2000 && fired() == 0; ++step) {
      at(step * 40ms);
      minuteAtFire = vm_->currentMinute();
    }
    ASSERT_EQ(fired(), 1);
    EXPECT_NEAR(minuteAtFire, c.firedAtMinute, 0.13);
    EXPECT_LE(minuteAtFire, 94.0);
    // An event still to come keeps the match from ending at 93, and the match is not yet over at
    // the moment the event fires either.
    EXPECT_FALSE(vm_->matchEnded());
    at(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed()) + 120s);
    EXPECT_TRUE(vm_->matchEnded());
    EXPECT_LE(vm_->currentMinute(), 94.0);
    EXPECT_GT(playbackSpy.count(), 0);
    vm_.reset();
    QCoreApplication::processEvents();
    startedAt_ = clock_.monotonicNow();
  }
}

TEST_F(H2HMatchEngineTest, ClosingDropsPendingActionsAndNeverRestartsTheTimer) {
  start({event(0, EventKind::penaltyGoal, false, 0, 1), event(50, EventKind::corner)});
  at(40ms);
  ASSERT_TRUE(vm_->dramaticSlowMo());
  ASSERT_GT(vm_->pendingActionCount(), 0);
  // A penalty goal leaves the most work outstanding: pulse, flash, cooldown, card and the return
  // to normal speed. Closing must drop all of it at once.
  vm_->closeMatch();
  EXPECT_EQ(closes_, 1);
  EXPECT_FALSE(vm_->isTimerRunning());
  // Attached after the close, so any signal it counts comes from an action that should have been
  // dropped. 20 s is well past the card's clear at 3640 ms.
  QSignalSpy keyMomentSpy(vm_.get(), &H2HMatchViewModel::keyMomentChanged);
  at(20s);
  // The clear that would have remade the timer never ran.
  EXPECT_FALSE(vm_->isTimerRunning());
  EXPECT_EQ(keyMomentSpy.count(), 0);
  EXPECT_EQ(vm_->pendingActionCount(), 0);
  EXPECT_EQ(clock_.sleeperCount(), 0);
  // Closing is final: neither toggling in both directions nor an explicit start brings the timer
  // back, and onClose is not called again.
  vm_->togglePlayPause();
  vm_->togglePlayPause();
  vm_->startPlayback();
  EXPECT_FALSE(vm_->isTimerRunning());
  EXPECT_EQ(closes_, 1);
}

TEST_F(H2HMatchEngineTest, ClosingAfterTheEndBeforeTheCardDropsTheCard) {
  start({});
  at(775 * 40ms);
  ASSERT_TRUE(vm_->matchEnded());
  // Closes within the 1.5 s between the final tick and the end card, when the tick timer has
  // stopped but the card is still pending.
  vm_->closeMatch();
  at(775 * 40ms + 5s);
  EXPECT_FALSE(vm_->showEndCard());
  EXPECT_EQ(closes_, 1);
}

TEST_F(H2HMatchEngineTest, ALaterKeyMomentReplacesTheCardAndTheEarlierFadeStillRuns) {
  // Both events share minute 0, so only the first one's cooldown keeps the second back. A yellow
  // card's hold is also 2 s, which puts its fade and the second event at the same instant.
  start({event(0, EventKind::yellowCard), event(0, EventKind::save)});
  at(40ms);
  at(2040ms);  // the second fires once the first's 2 s cooldown ended
  ASSERT_EQ(fired(), 2);
  EXPECT_EQ(vm_->showingEvent()->kind, EventKind::save);
  // The first card's fade began at 2040 just before the second fired; its clear 0.6 s later takes
  // the second card away early.
  at(2040ms + 600ms);
  EXPECT_FALSE(vm_->showingEvent().has_value());
}

}  // namespace
}  // namespace ostrel::testing
