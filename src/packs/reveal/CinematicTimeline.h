#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <stop_token>

#include "platform/CancellableTask.h"

namespace ostrel {

class Clock;

// A periodic timeline for the reveal's effects: `seconds` since 2001-01-01 00:00:00 UTC on
// `Clock::shared()`, read at once and again every `interval` seconds while it lives, so the
// effects that follow it stand where the clock says (also on a test's virtual clock).
// Main thread only.
class CinematicTimeline : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double interval READ interval WRITE setInterval NOTIFY intervalChanged)
  Q_PROPERTY(double seconds READ seconds NOTIFY secondsChanged)

public:
  explicit CinematicTimeline(QObject* parent = nullptr);

  double interval() const { return interval_; }
  void setInterval(double interval);
  double seconds() const { return seconds_; }

Q_SIGNALS:
  void intervalChanged();
  void secondsChanged();

private:
  TaskBody tick(std::stop_token stop);
  void update();

  Clock& clock_;
  double interval_ = 1.0 / 30.0;
  double seconds_ = 0;
  CancellableTask ticks_;
};

}  // namespace ostrel
