#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "platform/CancellableTask.h"

namespace ostrel {

class Clock;

// A toast text that hides itself a fixed time after it was shown; showing a text again (the same
// one too) restarts that time. `changed` runs when a text is shown and when it hides. Main thread
// only.
class TimedToast {
public:
  TimedToast(std::chrono::nanoseconds duration, std::function<void()> changed);
  ~TimedToast();
  TimedToast(const TimedToast&) = delete;
  TimedToast& operator=(const TimedToast&) = delete;

  void show(Clock& clock, const QString& text);

  const std::optional<QString>& message() const { return message_; }
  QString text() const { return message_.value_or(QString()); }

private:
  std::chrono::nanoseconds duration_;
  std::function<void()> changed_;
  std::optional<QString> message_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::optional<CancellableTask> hideTask_;
};

}  // namespace ostrel
