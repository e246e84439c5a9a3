#pragma once

#include <exception>

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/AppError.h"

namespace ostrel {

// So that GoogleTest prints errors readably.
inline void PrintTo(const AppError& error, std::ostream* out) {
  *out << "AppError(" << error.domain().toStdString() << ", " << error.code() << ", \""
       << error.message().toStdString() << "\"";
  if (error.cause()) *out << ", cause \"" << error.cause()->toStdString() << "\"";
  *out << ")";
}

}  // namespace ostrel

namespace ostrel::testing {

inline bool onMainThread() {
  return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs the events that are posted on this thread (queued calls, deferred deletes), including
// those that they post in turn, a few rounds deep. Never waits for anything not posted yet.
inline void processPostedEvents() {
  for (int round = 0; round < 16; ++round) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Waits for real work (calls to the loopback servers) until `done`; the limit only guards
// against a hang.
inline bool eventually(const std::function<bool()>& done) {
  const bool reached = QTest::qWaitFor(done, 10000);
  processPostedEvents();
  return reached;
}

// How a coroutine ended: with a value, an AppError, or another exception (its what()). Waiting
// on a task through this never hangs on an exception (QCoro::waitFor does).
template <typename T>
struct TaskOutcome {
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  bool finished = false;
  std::optional<Value> value;
  std::optional<AppError> error;
  std::optional<std::string> otherError;
  std::exception_ptr exception;  // whatever was thrown, for tests of other error types

  bool succeeded() const { return value.has_value(); }
  bool cancelled() const { return error && error->isCancellation(); }
};

// Watches a task from now on: `settle` runs posted events and reports whether it has ended,
// `wait` runs the event loop until it has (for real asynchronous work such as D-Bus calls).
template <typename T>
class TaskWatcher {
public:
  explicit TaskWatcher(QCoro::Task<T> task) : state_(std::make_shared<State>()) {
    watch_ = watch(std::move(task), state_);
  }
  ~TaskWatcher() { state_->loop = nullptr; }
  TaskWatcher(const TaskWatcher&) = delete;
  TaskWatcher& operator=(const TaskWatcher&) = delete;

  const TaskOutcome<T>& outcome() const { return state_->outcome; }
  bool isFinished() const { return state_->outcome.finished; }

  bool settle() {
    processPostedEvents();
    return isFinished();
  }

  // The guard is against hangs, not a timing check: a task that never ends fails the test
  // instead of blocking the whole program.
  const TaskOutcome<T>& wait(std::chrono::seconds guard = std::chrono::seconds(60)) {
    if (!isFinished()) {
      QEventLoop loop;
      state_->loop = &loop;
      QTimer::singleShot(guard, &loop, &QEventLoop::quit);
      loop.exec();
      state_->loop = nullptr;
    }
    processPostedEvents();
    EXPECT_TRUE(isFinished()) << "the task did not finish";
    return outcome();
  }

private:
  struct State {
    TaskOutcome<T> outcome;
    QEventLoop* loop = nullptr;
  };

  static QCoro::Task<void> watch(QCoro::Task<T> task, std::shared_ptr<State> state) {
    TaskOutcome<T>* outcome = &state->outcome;
    try {
      if constexpr (std::is_void_v<T>) {
        co_await task;
        outcome->value.emplace();
      } else {
        outcome->value.emplace(co_await task);
      }
    } catch (const AppError& error) {
      outcome->error = error;
      outcome->exception = std::current_exception();
    } catch (const std::exception& error) {
      outcome->otherError = error.what();
      outcome->exception = std::current_exception();
    } catch (...) {
      outcome->otherError = "unknown exception";
      outcome->exception = std::current_exception();
    }
    outcome->finished = true;
    if (state->loop) state->loop->quit();
  }

  std::shared_ptr<State> state_;
  QCoro::Task<void> watch_;
};

// Runs the event loop until `task` has ended and returns how it ended.
template <typename T>
TaskOutcome<T> awaitTask(QCoro::Task<T> task) {
  TaskWatcher<T> watcher(std::move(task));
  return watcher.wait();
}

// The value of a task that must succeed.
template <class T>
T valueOf(QCoro::Task<T> task) {
  TaskOutcome<T> outcome = awaitTask(std::move(task));
  if (outcome.error) ADD_FAILURE() << "the task failed: " << outcome.error->message().toStdString();
  if (outcome.otherError) ADD_FAILURE() << "the task failed: " << *outcome.otherError;
  if constexpr (!std::is_void_v<T>) {
    if (!outcome.value) return T{};
    return std::move(*outcome.value);
  }
}

// The AppError of a task that must fail with one.
template <class T>
AppError errorOf(QCoro::Task<T> task) {
  TaskOutcome<T> outcome = awaitTask(std::move(task));
  if (outcome.error) return *outcome.error;
  ADD_FAILURE() << (outcome.succeeded() ? "the task succeeded"
                                        : "the task failed with " + *outcome.otherError);
  return AppError("none", 0, "none");
}

}  // namespace ostrel::testing
