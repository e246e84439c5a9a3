#pragma once

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <list>
#include <memory>
#include <utility>

#include "platform/CancellableTask.h"

namespace ostrel {

// Whether the screen whose life flag this is has gone: a coroutine of it checks after each await.
inline bool gone(const std::shared_ptr<bool>& life) {
  return !*life;
}

// Starts a coroutine that runs to its end without an owner.
inline void detach(QCoro::Task<void> task) {
  (void)task;
}

// The life of one model: its flag, which its member coroutines keep across their awaits, and the
// tasks it starts, which end with it. A model holds it as its last member, so that it ends first.
class ScreenLife {
public:
  ScreenLife() = default;
  ScreenLife(const ScreenLife&) = delete;
  ScreenLife& operator=(const ScreenLife&) = delete;
  ~ScreenLife() { end(); }

  // Starts `body` (a TaskBody taking its stop token) as a task that ends with the model.
  template <typename Body>
  void spawn(Body body) {
    tasks_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
    // Made before it joins the list: a body may start another before its first suspension.
    CancellableTask started(std::move(body));
    if (!started.isFinished()) tasks_.push_back(std::move(started));
  }

  // Completes once every task started here so far, and those they started, has ended; at once
  // when the model ends meanwhile.
  QCoro::Task<void> settled() {
    const std::shared_ptr<bool> life = alive_;
    while (*life) {
      auto running = std::find_if(tasks_.begin(), tasks_.end(),
                                  [](const CancellableTask& task) { return !task.isFinished(); });
      if (running == tasks_.end()) co_return;
      co_await running->finished();
    }
  }

  // The flag to keep across awaits: `gone(flag)` once the model has ended.
  const std::shared_ptr<bool>& flag() const { return alive_; }

  // The model has ended: its flag reads gone and each of its tasks stops at its next await.
  // For a destructor that must end them before it tears down anything else.
  void end() {
    *alive_ = false;
    tasks_.clear();
  }

private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::list<CancellableTask> tasks_;
};

}  // namespace ostrel
