#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

namespace ostrel {

// Whether the screen whose life flag this is has gone: a coroutine of it checks after each await.
inline bool gone(const std::shared_ptr<bool>& life) {
  return !*life;
}

// Starts a coroutine that runs to its end without an owner.
inline void detach(QCoro::Task<void> task) {
  (void)task;
}

}  // namespace ostrel
