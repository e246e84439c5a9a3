#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <chrono>

#include "platform/CancellableTask.h"

namespace ostrel {

class Clock;

// Where the shared backdrop's cycle stands: palette `index` fading into palette `next`, the
// upper one drawn at opacity `fraction` (0 up to but excluding 1).
struct AnimatedBackgroundPhase {
  int index = 0;
  int next = 0;
  double fraction = 0;

  bool operator==(const AnimatedBackgroundPhase&) const = default;
};

// One palette lasts 16 seconds and the view redraws every half second.
inline constexpr double kBackgroundPaletteSeconds = 16.0;
inline constexpr std::chrono::milliseconds kBackgroundTickInterval{500};

// The phase at wall time `date` for `paletteCount` palettes; it depends on nothing else, so every
// backdrop on screen is in step. Dates before 2001 stay within the list; no palettes give 0, 0, 0.
AnimatedBackgroundPhase animatedBackgroundPhase(const QDateTime& date, int paletteCount);

// The three standard two-colour palettes, in cycle order.
QList<QList<QColor>> standardBackgroundPalettes();

// The clock of one `SharedAnimatedBackground`: recomputes the phase from `Clock::shared()` at
// once and then every half second while it lives. Main thread only.
class SharedAnimatedBackgroundPhase : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int paletteCount READ paletteCount WRITE setPaletteCount NOTIFY phaseChanged)
  Q_PROPERTY(int index READ index NOTIFY phaseChanged)
  Q_PROPERTY(int next READ next NOTIFY phaseChanged)
  Q_PROPERTY(double fraction READ fraction NOTIFY phaseChanged)
  Q_PROPERTY(QVariantList standardPalettes READ standardPalettes CONSTANT)

public:
  explicit SharedAnimatedBackgroundPhase(QObject* parent = nullptr);

  int paletteCount() const { return paletteCount_; }
  void setPaletteCount(int count);
  int index() const { return phase_.index; }
  int next() const { return phase_.next; }
  double fraction() const { return phase_.fraction; }
  QVariantList standardPalettes() const;

Q_SIGNALS:
  void phaseChanged();

private:
  TaskBody tick(std::stop_token stop);
  void update();

  Clock& clock_;
  int paletteCount_ = 0;
  AnimatedBackgroundPhase phase_;
  CancellableTask ticks_;
};

}  // namespace ostrel
