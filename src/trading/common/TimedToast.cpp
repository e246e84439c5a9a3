/*
 * Shows a text, tells the owner, then sleeps in a cancellable task before clearing it and telling
 * the owner again.
 */
#include "trading/common/TimedToast.h"

#include <utility>

#include "platform/AppError.h"
#include "platform/Clock.h"

namespace ostrel {

TimedToast::TimedToast(std::chrono::nanoseconds duration, std::function<void()> changed)
    : duration_(duration), changed_(std::move(changed)) {}

TimedToast::~TimedToast() {
  *alive_ = false;
  hideTask_.reset();
}

void TimedToast::show(Clock& clock, const QString& text) {
  hideTask_.reset();
  message_ = text;
  changed_();
  hideTask_.emplace([this, &clock](std::stop_token stop) -> TaskBody {
    // The coroutine keeps its own share of the flag, so a late wake-up can check it before using
    // any member.
    const std::shared_ptr<bool> life = alive_;
    try {
      co_await clock.sleep(duration_, stop);
    } catch (const AppError&) {
      co_return;
    }
    if (!*life || stop.stop_requested()) co_return;
    message_.reset();
    changed_();
  });
}

}  // namespace ostrel
