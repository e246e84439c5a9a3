/*
 * Derives the backdrop's palette position from the wall clock and publishes it to QML. The free
 * function does the arithmetic without any state; the object stores its latest result in `phase_`.
 * Both a coroutine started by the constructor and a change of palette count refresh that result
 * through `update()`.
 */
#include "ui/SharedAnimatedBackgroundPhase.h"

#include <QPointer>
#include <QTimeZone>
#include <cmath>

#include "platform/AppError.h"
#include "platform/Clock.h"

namespace ostrel {

namespace {

const QDateTime& referenceDate() {
  static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
  return date;
}

}  // namespace

AnimatedBackgroundPhase animatedBackgroundPhase(const QDateTime& date, int paletteCount) {
  if (paletteCount <= 0) return {};
  const double seconds = double(referenceDate().msecsTo(date)) / 1000.0;
  const double t = seconds / kBackgroundPaletteSeconds;
  // Floor, not truncation, so that a date before the reference still counts forwards.
  const double whole = std::floor(t);
  const auto count = static_cast<long long>(paletteCount);
  // The remainder of a negative number is negative in C++, so the count is added and the remainder
  // taken again. With 3 palettes, 4 s before the reference gives t = -0.25 and whole = -1, hence
  // index 2, next 0 and fraction 0.75.
  const long long index = ((static_cast<long long>(whole) % count) + count) % count;
  AnimatedBackgroundPhase phase;
  phase.index = static_cast<int>(index);
  phase.next = static_cast<int>((index + 1) % count);
  phase.fraction = t - whole;
  return phase;
}

QList<QList<QColor>> standardBackgroundPalettes() {
  return {
      {QColor::fromRgbF(0.15f, 0.70f, 0.48f), QColor::fromRgbF(0.10f, 0.55f, 0.78f)},
      {QColor::fromRgbF(0.08f, 0.45f, 0.32f), QColor::fromRgbF(0.05f, 0.30f, 0.58f)},
      {QColor::fromRgbF(0.18f, 0.64f, 0.62f), QColor::fromRgbF(0.16f, 0.50f, 0.82f)},
  };
}

SharedAnimatedBackgroundPhase::SharedAnimatedBackgroundPhase(QObject* parent)
    : QObject(parent), clock_(Clock::shared()) {
  ticks_ = CancellableTask([this](std::stop_token stop) -> TaskBody { co_await tick(stop); });
}

void SharedAnimatedBackgroundPhase::setPaletteCount(int count) {
  if (paletteCount_ == count) return;
  paletteCount_ = count;
  // Recomputed before the signal, so that listeners never read an index that belongs to the old
  // count.
  update();
  Q_EMIT phaseChanged();
}

QVariantList SharedAnimatedBackgroundPhase::standardPalettes() const {
  QVariantList palettes;
  for (const QList<QColor>& palette : standardBackgroundPalettes()) {
    QVariantList colors;
    for (const QColor& color : palette) colors.append(color);
    // Wrapped in a `QVariant` to stay one nested entry; appending the bare list would add its
    // colours one by one.
    palettes.append(QVariant(colors));
  }
  return palettes;
}

void SharedAnimatedBackgroundPhase::update() {
  phase_ = animatedBackgroundPhase(clock_.now(), paletteCount_);
}

TaskBody SharedAnimatedBackgroundPhase::tick(std::stop_token stop) {
  // The object may be destroyed while the coroutine sleeps. This pointer then turns null, and it
  // is tested before the loop touches a member again.
  QPointer<SharedAnimatedBackgroundPhase> self(this);
  while (true) {
    const AnimatedBackgroundPhase before = phase_;
    update();
    if (!(phase_ == before)) Q_EMIT phaseChanged();
    try {
      co_await clock_.sleep(kBackgroundTickInterval, stop);
    } catch (const AppError&) {
      // An `AppError` out of the sleep ends the ticking for good; nothing here restarts it.
      co_return;
    }
    if (!self) co_return;
  }
}

}  // namespace ostrel
