/*
 * Replays a finished match tick by tick. A timer tick either fires the next due event or moves the
 * minute forward, and ticks do nothing while a cooldown, the half-time pause or the end of the
 * match holds the clock. Firing an event sets flags and display values, then queues through
 * after() the delayed actions that undo them. A hold on the clock is therefore released by a
 * queued action, so dropping the queue leaves flags set until startPlayback settles them. Closing
 * is final: neither the timer nor a delayed action starts afterwards.
 */
#include "h2h/H2HMatchViewModel.h"

#include <algorithm>
#include <limits>

#include "h2h/MatchScreenStyle.h"
#include "platform/Clock.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kMinorCooldown{1000};
constexpr milliseconds kMajorCooldown{2000};
constexpr milliseconds kHalftimePause{4000};
constexpr milliseconds kCommentaryHold{2500};
constexpr milliseconds kCardHold{2000};
// A slow-motion card lasts 3000 + 600 ms while its cooldown ends after 2000. The clock thus creeps
// for about 1600 ms, some 16 ticks of 0.03, or roughly half a match minute.
constexpr milliseconds kSlowMotionCardHold{3000};
constexpr milliseconds kCardClear{600};
constexpr milliseconds kPulseOff{300};
constexpr milliseconds kFlashOff{400};
constexpr milliseconds kEndCardDelay{1500};

// Match minutes added per tick. With 40 ms ticks, 0.12 runs 3 minutes a second and 0.05 runs 1.25;
// slow motion's 0.03 on 100 ms ticks runs 0.3.
constexpr double kSlowMotionStep = 0.03;
constexpr double kNearStep = 0.05;
constexpr double kNormalStep = 0.12;
constexpr double kNearMinutes = 2.0;

int clampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// The clock stops at 94, so a later event fires there.
double dueMinute(const MatchEvent& event) {
  return std::min(static_cast<double>(event.minute), H2HMatchViewModel::kClockLimit);
}

}  // namespace

// match_ is declared before allEvents_, so the copy reads the stored match and not the moved-from
// parameter. match_.events keeps its given order.
H2HMatchViewModel::H2HMatchViewModel(SimulatedMatch match, Environment environment,
                                     Callbacks callbacks, QObject* parent)
    : QObject(parent),
      match_(std::move(match)),
      clock_(environment.clock ? environment.clock : &Clock::shared()),
      callbacks_(std::move(callbacks)),
      allEvents_(match_.events),
      lastEventFireDate_(QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min() / 2)) {
  // Playback looks at the next index alone, so an unsorted list would hold an early event back
  // behind a later one.
  std::stable_sort(allEvents_.begin(), allEvents_.end(),
                   [](const MatchEvent& a, const MatchEvent& b) { return a.minute < b.minute; });
  for (const MatchEvent& event : allEvents_) {
    if (isMajorEventKind(event.kind)) majorEventRows_.push_back(matchEventRow(event, match_));
  }
  const std::vector<GoalScorerLine> lines = goalScorerLines(match_.events);
  for (const GoalScorerLine& line : lines) {
    // The id is the list's size before the append, which numbers the rows 0, 1, 2.
    goalLineRows_.push_back(QVariantMap{
        {QStringLiteral("id"), goalLineRows_.size()},
        {QStringLiteral("text"), line.text},
        {QStringLiteral("isHomeTeam"), line.isHomeTeam},
    });
  }
}

// The timer loop and the delayed actions capture this, so they are dropped while the members they
// use still exist.
H2HMatchViewModel::~H2HMatchViewModel() {
  closed_ = true;
  cancelTimer();
  pending_.clear();
}

QString H2HMatchViewModel::homeRatingText() const {
  return QStringLiteral("OVR ") + ratingText(match_.homeRating);
}
QString H2HMatchViewModel::awayRatingText() const {
  return QStringLiteral("OVR ") + ratingText(match_.awayRating);
}
// The number is clamped to fit the int property; the text form is made from the unclamped score.
int H2HMatchViewModel::finalHomeScore() const {
  return clampToInt(match_.finalHomeScore);
}
int H2HMatchViewModel::finalAwayScore() const {
  return clampToInt(match_.finalAwayScore);
}
QString H2HMatchViewModel::finalHomeScoreText() const {
  return goalsText(match_.finalHomeScore);
}
QString H2HMatchViewModel::finalAwayScoreText() const {
  return goalsText(match_.finalAwayScore);
}

QString H2HMatchViewModel::displayedHomeScoreText() const {
  return goalsText(displayedHomeScore_);
}
QString H2HMatchViewModel::displayedAwayScoreText() const {
  return goalsText(displayedAwayScore_);
}

QString H2HMatchViewModel::clockText() const {
  return matchClockText(currentMinute_);
}

double H2HMatchViewModel::currentTimelineFraction() const {
  return std::max(0.0, timelineFraction(currentMinute_));
}

QVariant H2HMatchViewModel::showingEventRow() const {
  if (!showingEvent_) return {};
  return matchEventRow(*showingEvent_, match_);
}

int H2HMatchViewModel::pendingActionCount() const {
  // Finished tasks stay in the list until the next after() sweeps them, so its size would
  // overstate the count.
  return static_cast<int>(std::count_if(pending_.begin(), pending_.end(),
                                        [](const CancellableTask& t) { return !t.isFinished(); }));
}

void H2HMatchViewModel::startPlayback() {
  if (closed_) return;
  // Dropped actions can no longer clear their flags. A cooldown left true, for example, would make
  // advancePlayback return on each tick.
  if (droppedActions_) settleDroppedActions();
  currentMinute_ = 0;
  currentEventIndex_ = -1;
  timelineEvents_.clear();
  displayedHomeScore_ = 0;
  displayedAwayScore_ = 0;
  matchEnded_ = false;
  showEndCard_ = false;
  isPlaying_ = true;
  Q_EMIT clockChanged();
  Q_EMIT scoreChanged();
  Q_EMIT showEndCardChanged();
  // startTimer emits nothing itself, so playbackChanged follows it to publish isTimerRunning.
  startTimer();
  Q_EMIT playbackChanged();
}

void H2HMatchViewModel::stopPlaybackTimer() {
  cancelTimer();
  dropPendingActions();
  Q_EMIT playbackChanged();
}

// Pausing leaves the timer running and its ticks idle. Delayed actions go on, so a card or
// cooldown still ends during a pause.
void H2HMatchViewModel::togglePlayPause() {
  isPlaying_ = !isPlaying_;
  if (isPlaying_) startTimer();
  Q_EMIT playbackChanged();
}

void H2HMatchViewModel::closeMatch() {
  cancelTimer();
  dropPendingActions();
  closed_ = true;
  Q_EMIT playbackChanged();
  // Comes last, once everything has stopped; no member is touched after it.
  if (callbacks_.onClose) callbacks_.onClose();
}

// The interval is fixed when the loop starts, so a change of dramaticSlowMo_ takes effect only
// through another call. A slow-motion event makes that call from inside a tick, which replaces the
// loop while that tick is still running.
void H2HMatchViewModel::startTimer() {
  cancelTimer();
  if (closed_) return;
  const milliseconds interval = dramaticSlowMo_ ? kSlowMotionTickInterval : kTickInterval;
  timerInterval_ = interval;
  Clock* clock = clock_;
  timer_ = CancellableTask([this, clock, interval](std::stop_token stop) -> TaskBody {
    while (true) {
      co_await clock->sleep(interval, stop);
      handleTimerTick();
    }
  });
}

void H2HMatchViewModel::cancelTimer() {
  timer_.cancel();
  // An empty interval is also what isTimerRunning reports as stopped.
  timerInterval_.reset();
}

void H2HMatchViewModel::handleTimerTick() {
  if (isPlaying_) advancePlayback();
}

void H2HMatchViewModel::advancePlayback() {
  if (matchEnded_ || halftimePaused_ || eventCooldown_) return;
  const std::size_t next = static_cast<std::size_t>(currentEventIndex_ + 1);
  // A tick that fires an event doesn't move the clock. Two events of the same minute fire on
  // separate ticks, with the first one's cooldown between them.
  if (next < allEvents_.size() && currentMinute_ >= dueMinute(allEvents_[next])) {
    fireEvent(next);
    return;
  }
  // For a first event at minute 10, 67 steps of 0.12 reach 8.04, which is within 2 minutes, then
  // 40 steps of 0.05 reach 10.04 and the next tick fires it.
  const double step = dramaticSlowMo_     ? kSlowMotionStep
                      : nextEventIsNear() ? kNearStep
                                          : kNormalStep;
  currentMinute_ = std::min(currentMinute_ + step, kClockLimit);
  Q_EMIT clockChanged();
  // Both conditions matter: an event at minute 96 keeps the match open past 93 until it fires at
  // 94. The cast keeps the subtraction signed, so an empty list gives -1 and the match ends at 93.
  if (currentEventIndex_ >= static_cast<int>(allEvents_.size()) - 1 &&
      currentMinute_ >= kEndMinute) {
    endMatch();
  }
}

bool H2HMatchViewModel::nextEventIsNear() const {
  const std::size_t next = static_cast<std::size_t>(currentEventIndex_ + 1);
  if (next >= allEvents_.size()) return false;
  return dueMinute(allEvents_[next]) - currentMinute_ < kNearMinutes;
}

void H2HMatchViewModel::fireEvent(std::size_t position) {
  const MatchEvent event = allEvents_[position];
  const bool major = isMajorEventKind(event.kind);
  // Index and cooldown are set before the first signal, so listeners see the event as already
  // fired.
  currentEventIndex_ = static_cast<int>(position);
  lastEventFireDate_ = clock_->now();
  eventCooldown_ = true;
  Q_EMIT playbackChanged();
  after(major ? kMajorCooldown : kMinorCooldown, [this] {
    eventCooldown_ = false;
    Q_EMIT playbackChanged();
  });
  timelineEvents_.append(matchEventRow(event, match_));
  // The event carries both scores, so they are set and never added up.
  displayedHomeScore_ = clampToInt(event.homeScore);
  displayedAwayScore_ = clampToInt(event.awayScore);
  Q_EMIT scoreChanged();
  // The 4000 ms pause outlasts either cooldown, and its end hides the commentary in place of the
  // usual 2500 ms hold.
  if (event.kind == MatchEventKind::halftime) {
    halftimePaused_ = true;
    Q_EMIT playbackChanged();
    presentKeyMoment(event);
    showCommentary(event);
    after(kHalftimePause, [this] { endHalftimePause(); });
    return;
  }
  if (major) presentKeyMoment(event);
  showCommentary(event);
  after(kCommentaryHold, [this] { hideCommentary(); });
}

void H2HMatchViewModel::presentKeyMoment(const MatchEvent& event) {
  const bool slowMotion = isSlowMotionKind(event.kind);
  if (slowMotion) {
    // Must be set before startTimer, which picks the tick interval from it.
    dramaticSlowMo_ = true;
    startTimer();
    Q_EMIT playbackChanged();
  }
  if (isScoringKind(event.kind)) {
    setGoalPulse(true);
    after(kPulseOff, [this] { setGoalPulse(false); });
    if (event.isHomeTeam) {
      scoreFlashHome_ = true;
      after(kFlashOff, [this] {
        scoreFlashHome_ = false;
        Q_EMIT scoreChanged();
      });
    } else {
      scoreFlashAway_ = true;
      after(kFlashOff, [this] {
        scoreFlashAway_ = false;
        Q_EMIT scoreChanged();
      });
    }
    Q_EMIT scoreChanged();
  }
  showingEvent_ = event;
  eventCardScale_ = 1;
  eventCardOpacity_ = 1;
  Q_EMIT keyMomentChanged();
  after(slowMotion ? kSlowMotionCardHold : kCardHold, [this] { dismissKeyMoment(); });
}

// Fades the card but keeps showingEvent_ for another 600 ms, so the screen still has the event to
// draw meanwhile.
void H2HMatchViewModel::dismissKeyMoment() {
  eventCardScale_ = 0.9;
  eventCardOpacity_ = 0;
  Q_EMIT keyMomentChanged();
  after(kCardClear, [this] { clearKeyMoment(); });
}

void H2HMatchViewModel::clearKeyMoment() {
  showingEvent_.reset();
  // Back to the initial scale, from which the next card grows to 1.
  eventCardScale_ = 0.5;
  Q_EMIT keyMomentChanged();
  if (dramaticSlowMo_) {
    dramaticSlowMo_ = false;
    startTimer();
    Q_EMIT playbackChanged();
  }
}

void H2HMatchViewModel::showCommentary(const MatchEvent& event) {
  commentaryText_ = event.commentary;
  commentaryOpacity_ = 1;
  Q_EMIT commentaryChanged();
}

void H2HMatchViewModel::hideCommentary() {
  // The text stays, so there are still words to show while the opacity falls.
  commentaryOpacity_ = 0;
  Q_EMIT commentaryChanged();
}

void H2HMatchViewModel::setGoalPulse(bool on) {
  pulseGoal_ = on;
  Q_EMIT pulseGoalChanged();
}

void H2HMatchViewModel::endHalftimePause() {
  halftimePaused_ = false;
  Q_EMIT playbackChanged();
  hideCommentary();
}

void H2HMatchViewModel::endMatch() {
  matchEnded_ = true;
  isPlaying_ = false;
  cancelTimer();
  Q_EMIT playbackChanged();
  after(kEndCardDelay, [this] { revealEndCard(); });
}

void H2HMatchViewModel::revealEndCard() {
  showEndCard_ = true;
  Q_EMIT showEndCardChanged();
}

void H2HMatchViewModel::after(milliseconds delay, std::function<void()> action) {
  if (closed_) return;
  // Sweeping here keeps finished tasks from piling up over a match. A std::list leaves the other
  // tasks in place when entries come and go.
  pending_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  Clock* clock = clock_;
  pending_.emplace_back(
      [clock, delay, action = std::move(action)](std::stop_token stop) -> TaskBody {
        co_await clock->sleep(delay, stop);
        action();
      });
}

void H2HMatchViewModel::dropPendingActions() {
  // Counted before the cancelling, so the flag is set only when an unfinished action is really
  // lost.
  if (pendingActionCount() > 0) droppedActions_ = true;
  for (CancellableTask& task : pending_) task.cancel();
}

void H2HMatchViewModel::settleDroppedActions() {
  droppedActions_ = false;
  pending_.clear();
  eventCooldown_ = false;
  halftimePaused_ = false;
  dramaticSlowMo_ = false;
  showingEvent_.reset();
  eventCardScale_ = 0.5;
  eventCardOpacity_ = 0;
  scoreFlashHome_ = false;
  scoreFlashAway_ = false;
  pulseGoal_ = false;
  commentaryOpacity_ = 0;
  // Score and playback signals are left to startPlayback, which emits them after its own resets.
  Q_EMIT keyMomentChanged();
  Q_EMIT commentaryChanged();
  Q_EMIT pulseGoalChanged();
}

}  // namespace ostrel
