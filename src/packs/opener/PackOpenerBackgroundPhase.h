#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointF>
#include <chrono>

#include "platform/CancellableTask.h"

namespace ostrel {

class Clock;

// One turn of the results backdrop's drifting glows takes 18 seconds; the phase is redrawn at
// about 30 steps a second.
inline constexpr std::chrono::seconds kPackOpenerBackgroundTurn{18};
inline constexpr std::chrono::milliseconds kPackOpenerBackgroundTick{33};

// The phase in radians (0 up to but excluding 2π) after `elapsed` of animation; negative times
// count as 0.
double packOpenerBackgroundPhase(std::chrono::nanoseconds elapsed);

// The unit centre of glow 0 (accent), 1 (blue) or 2 (gold) at `phase`; at phase 0 the glows rest
// at (0.32, 0.22), (0.82, 0.30) and (0.88, 0.88). Another index gives the middle.
QPointF packOpenerGlowCentre(int glow, double phase);

// The animation clock of one `PackOpenerBackground`: while `animated` is set it recomputes the
// phase from `Clock::shared()`, counted from when it was switched on; cleared, the phase is 0.
// Main thread only.
class PackOpenerBackgroundPhase : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY animatedChanged)
  Q_PROPERTY(double phase READ phase NOTIFY phaseChanged)

public:
  explicit PackOpenerBackgroundPhase(QObject* parent = nullptr);

  bool animated() const { return animated_; }
  void setAnimated(bool animated);
  double phase() const { return phase_; }

  Q_INVOKABLE QPointF glowCentre(int glow, double phase) const {
    return packOpenerGlowCentre(glow, phase);
  }

Q_SIGNALS:
  void animatedChanged();
  void phaseChanged();

private:
  TaskBody tick(std::stop_token stop);
  void setPhase(double phase);

  Clock& clock_;
  bool animated_ = false;
  double phase_ = 0;
  std::chrono::nanoseconds start_{0};
  CancellableTask ticks_;
};

}  // namespace ostrel
