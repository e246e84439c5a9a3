/*
 * Turns elapsed time into the picture of a completed trade. The free functions are pure: from
 * seconds and the inputs they work out a frame, the next moment something starts and the time by
 * which motion ends. The QObject holds the start time and the inputs, and update() rebuilds the
 * whole frame from the clock, so a late wake-up skips ahead without drifting. The tick() coroutine
 * alternates sleeping and update() until the settled time, and a changed tile count can start it
 * again.
 */
#include "trading/room/TradeCompletionTimeline.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "ui/NumberFormats.h"
#include "ui/SpringMotion.h"
#include "ui/TimingCurves.h"

namespace ostrel {
namespace {

constexpr double kPhaseOneAt = 0.15;
constexpr double kPhaseTwoAt = 0.7;
constexpr double kCoinsAt = 1.0;
constexpr double kPhaseThreeAt = 1.8;
constexpr double kDefaultFadeSeconds = 0.35;
constexpr double kRingSeconds = 1.5;
constexpr double kTileStep = 0.24;  // flag step 0.12 plus tile delay 0.12 per index
constexpr double kRightTileOffset = 0.18;
constexpr double kCoinStepSeconds = 0.05;
constexpr int kCoinSteps = 12;
constexpr SpringCurve kTileSpring{0.45, 0.65};
constexpr SpringCurve kCheckSpring{0.4, 0.5};

double fadeIn(double seconds, double from) {
  return timedProgress(TimingCurve::easeInOut, seconds - from, kDefaultFadeSeconds);
}

// Tests the start itself, so the spring is not asked about negative time. The result is not
// clamped and can pass 1.
double springFrom(const SpringCurve& curve, double seconds, double from) {
  if (seconds < from) return 0;
  return springStepResponse(curve, seconds - from);
}

// At 1.27 s the fifth step (1.25 s) has passed and the sixth (1.30 s) has not, so the result is 5.
// The thresholds use the same expression as tradeCompletionNextStepAfter, so a wake-up exactly at
// a step counts that step.
int coinStepsDone(double seconds) {
  int steps = 0;
  for (int k = 1; k <= kCoinSteps; ++k) {
    if (seconds >= kCoinsAt + kCoinStepSeconds * k) steps = k;
  }
  return steps;
}

QVariantList toVariantList(const QList<double>& values) {
  QVariantList list;
  list.reserve(values.size());
  for (double value : values) list.append(value);
  return list;
}

std::int64_t wholeCoins(double coins) {
  // Amounts beyond what a double holds exactly, or not finite, show as none.
  if (!std::isfinite(coins) || std::fabs(coins) > 9007199254740992.0) return 0;
  // The check has to come first, since casting a double outside the integer's range is undefined.
  // Fractions are cut toward zero: 12.9 gives 12.
  return std::int64_t(coins);
}

}  // namespace

TradeCompletionLayout tradeCompletionLayout(double width) {
  // The values are positional and must follow the struct's field order. A NaN width fails the
  // comparison and gets the wide defaults.
  if (width < 500) return {true, 80, 112, 0.44, 32, 28, 48};
  return {};
}

std::int64_t tradeCompletionCoinTick(std::int64_t coins, int step) {
  return std::int64_t(std::trunc(double(coins) * double(step) / double(kCoinSteps)));
}

TradeCompletionFrame tradeCompletionFrameAt(double seconds, const TradeCompletionInputs& inputs) {
  TradeCompletionFrame frame;
  if (!std::isfinite(seconds)) seconds = 0;
  frame.phase = seconds >= kPhaseThreeAt ? 3
                : seconds >= kPhaseTwoAt ? 2
                : seconds >= kPhaseOneAt ? 1
                                         : 0;
  frame.showCheck = seconds >= kPhaseThreeAt;
  frame.titleOpacity = fadeIn(seconds, kPhaseOneAt);
  const double ringFade =
      1 - timedProgress(TimingCurve::easeOut, seconds - kPhaseThreeAt, kRingSeconds);
  // The entry fade brings the ring to 0.6 by 0.5 s; ringFade then takes it down to 0 between 1.8 s
  // and 3.3 s.
  frame.ringOpacity = fadeIn(seconds, kPhaseOneAt) * 0.6 * ringFade;
  frame.ringDiameterFraction =
      1.8 * timedProgress(TimingCurve::easeOut, seconds - kPhaseTwoAt, kRingSeconds);
  frame.contentOpacity = fadeIn(seconds, kPhaseTwoAt);
  // The spring can overshoot 1, which an opacity must not; the tile reveals below keep their
  // overshoot.
  frame.checkOpacity = std::clamp(springFrom(kCheckSpring, seconds, kPhaseThreeAt), 0.0, 1.0);
  for (int i = 0; i < std::max(0, inputs.leftCount); ++i) {
    frame.leftReveal.append(springFrom(kTileSpring, seconds, kPhaseTwoAt + kTileStep * i));
  }
  for (int i = 0; i < std::max(0, inputs.rightCount); ++i) {
    frame.rightReveal.append(
        springFrom(kTileSpring, seconds, kPhaseTwoAt + kRightTileOffset + kTileStep * i));
  }
  const int steps = coinStepsDone(seconds);
  frame.coinTickLeft = tradeCompletionCoinTick(inputs.leftCoins, steps);
  frame.coinTickRight = tradeCompletionCoinTick(inputs.rightCoins, steps);
  // The field is handed the end value of its repeating animation at once, so the dots stand.
  frame.particlePhase = 1;
  return frame;
}

std::optional<double> tradeCompletionNextStepAfter(double seconds,
                                                   const TradeCompletionInputs& inputs) {
  std::optional<double> next;
  // Strictly later than seconds, so a wake-up landing on a step moves on to the next one. With one
  // tile a side and seconds at 0.95, the tile starts (0.7 and 0.88) are past and the coin step at
  // 1.05 wins.
  const auto consider = [&](double at) {
    if (at > seconds && (!next || at < *next)) next = at;
  };
  consider(kPhaseOneAt);
  consider(kPhaseTwoAt);
  consider(kPhaseThreeAt);
  for (int k = 1; k <= kCoinSteps; ++k) consider(kCoinsAt + kCoinStepSeconds * k);
  for (int i = 0; i < inputs.leftCount; ++i) consider(kPhaseTwoAt + kTileStep * i);
  for (int i = 0; i < inputs.rightCount; ++i) {
    consider(kPhaseTwoAt + kRightTileOffset + kTileStep * i);
  }
  return next;
}

double tradeCompletionSettledSeconds(const TradeCompletionInputs& inputs) {
  const double tileSettle = springSettlingSeconds(kTileSpring);
  // The larger count is paired with the right column's offset, so a longer left column makes the
  // result later than needed, not earlier. Counts of 3 and 1 give index 2 and a last start of 0.7
  // + 0.18 + 0.48 = 1.36 s; no tiles give index 0.
  const int lastTiles = std::max({inputs.leftCount, inputs.rightCount, 1}) - 1;
  const double lastTile = kPhaseTwoAt + kRightTileOffset + kTileStep * lastTiles + tileSettle;
  return std::max({kPhaseThreeAt + kRingSeconds, lastTile,
                   kPhaseThreeAt + springSettlingSeconds(kCheckSpring)});
}

TradeCompletionTimeline::TradeCompletionTimeline(QObject* parent)
    : QObject(parent), clock_(Clock::shared()), start_(clock_.monotonicNow()) {
  update();
  ticks_ = CancellableTask([this](std::stop_token stop) -> TaskBody { co_await tick(stop); });
}

void TradeCompletionTimeline::setLeftCount(int count) {
  if (count == inputs_.leftCount) return;
  inputs_.leftCount = count;
  Q_EMIT inputsChanged();
  // More tiles can push the settled time past the point where the loop ended.
  restartTicksIfSettled();
}

void TradeCompletionTimeline::setRightCount(int count) {
  if (count == inputs_.rightCount) return;
  inputs_.rightCount = count;
  Q_EMIT inputsChanged();
  restartTicksIfSettled();
}

void TradeCompletionTimeline::setLeftCoins(double coins) {
  if (wholeCoins(coins) == inputs_.leftCoins) return;
  inputs_.leftCoins = wholeCoins(coins);
  Q_EMIT inputsChanged();
  // No restart is needed: the coin steps end at 1.6 s and the settled time is at least 3.3 s, so
  // after the loop one new frame shows the full amount.
  update();
}

void TradeCompletionTimeline::setRightCoins(double coins) {
  if (wholeCoins(coins) == inputs_.rightCoins) return;
  inputs_.rightCoins = wholeCoins(coins);
  Q_EMIT inputsChanged();
  update();
}

QString TradeCompletionTimeline::coinTextLeft() const {
  return formatDecimalInteger(frame_.coinTickLeft);
}

QString TradeCompletionTimeline::coinTextRight() const {
  return formatDecimalInteger(frame_.coinTickRight);
}

QVariantList TradeCompletionTimeline::leftReveal() const {
  return toVariantList(frame_.leftReveal);
}

QVariantList TradeCompletionTimeline::rightReveal() const {
  return toVariantList(frame_.rightReveal);
}

QVariantMap TradeCompletionTimeline::layoutFor(double width) const {
  const TradeCompletionLayout layout = tradeCompletionLayout(width);
  return {{QStringLiteral("compact"), layout.compact},
          {QStringLiteral("tileWidth"), layout.tileWidth},
          {QStringLiteral("tileHeight"), layout.tileHeight},
          {QStringLiteral("columnMaxWidthFraction"), layout.columnMaxWidthFraction},
          {QStringLiteral("tradeTitleSize"), layout.tradeTitleSize},
          {QStringLiteral("completeTitleSize"), layout.completeTitleSize},
          {QStringLiteral("checkSize"), layout.checkSize}};
}

void TradeCompletionTimeline::update() {
  seconds_ = std::chrono::duration<double>(clock_.monotonicNow() - start_).count();
  frame_ = tradeCompletionFrameAt(seconds_, inputs_);
  Q_EMIT frameChanged();
}

void TradeCompletionTimeline::restartTicksIfSettled() {
  // Must come first: once the loop has ended seconds_ is stale, and a new loop would compare that
  // old time with the settled time.
  update();
  // A loop still running reads inputs_ on its next pass, so only a finished one is replaced.
  if (ticks_.isFinished()) {
    ticks_ = CancellableTask([this](std::stop_token stop) -> TaskBody { co_await tick(stop); });
  }
}

TaskBody TradeCompletionTimeline::tick(std::stop_token stop) {
  while (!stop.stop_requested() && seconds_ < tradeCompletionSettledSeconds(inputs_)) {
    // A frame, or less when a step falls due before it, so that each step shows on time.
    std::chrono::nanoseconds wait = kAnimationFrameInterval;
    if (const std::optional<double> step = tradeCompletionNextStepAfter(seconds_, inputs_)) {
      // Rounded up so that the sleep is not cut short of the step. From 0.14 s the step at 0.15 s
      // gives a 10 ms wait.
      const auto untilStep = std::chrono::ceil<std::chrono::nanoseconds>(
          std::chrono::duration<double>(*step - seconds_));
      wait = std::min(wait, std::max(untilStep, std::chrono::nanoseconds(1)));
    }
    try {
      co_await clock_.sleep(wait, stop);
    } catch (const AppError&) {
      co_return;
    }
    update();
  }
}

}  // namespace ostrel
