#include "platform/CancellableTask.h"

namespace ostrel {

CancellableTask& CancellableTask::operator=(CancellableTask&& other) noexcept {
  if (this != &other) {
    cancel();
    stop_ = std::move(other.stop_);
    task_ = std::move(other.task_);
  }
  return *this;
}

CancellableTask::~CancellableTask() {
  cancel();
}

QCoro::Task<void> CancellableTask::finished() {
  // A finished (or never started) task has nothing to wait for, and its body's errors are dropped.
  if (!task_.isReady()) co_await task_;
}

}  // namespace ostrel
