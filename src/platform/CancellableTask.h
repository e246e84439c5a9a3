#pragma once

#include <qcoro/qcorotask.h>
#include <concepts>
#include <coroutine>
#include <exception>
#include <stop_token>
#include <type_traits>
#include <utility>

#include "platform/AppError.h"

namespace ostrel {

class TaskBody;

namespace detail {

// The awaiter of what `operand` is, the way a QCoro task would await it.
template <typename Operand>
decltype(auto) awaiterOf(Operand&& operand) {
  if constexpr (requires { std::forward<Operand>(operand).operator co_await(); }) {
    return std::forward<Operand>(operand).operator co_await();
  } else if constexpr (requires { operator co_await(std::forward<Operand>(operand)); }) {
    return operator co_await(std::forward<Operand>(operand));
  } else if constexpr (requires {
                         typename QCoro::detail::awaiter_type_t<std::remove_cvref_t<Operand>>;
                       }) {
    return QCoro::detail::awaiter_type_t<std::remove_cvref_t<Operand>>{operand};
  } else {
    return std::forward<Operand>(operand);  // already an awaiter; it lives as long as the await
  }
}

// An await of a TaskBody: ends with the cancellation error instead of resuming the body once
// the stop was requested, before or during the wait.
template <typename Inner>
class StopCheckedAwaiter {
public:
  using Held =
      std::conditional_t<std::is_reference_v<Inner>, std::remove_reference_t<Inner>&, Inner>;

  StopCheckedAwaiter(Inner&& inner, const std::stop_token* stop)
      : inner_(take(inner)), stop_(stop) {}

  bool await_ready() { return stop_->stop_requested() || inner_.await_ready(); }

  template <typename Promise>
  auto await_suspend(std::coroutine_handle<Promise> body) {
    return inner_.await_suspend(body);
  }

  decltype(auto) await_resume() {
    if (stop_->stop_requested()) throw AppError::cancellation();
    return inner_.await_resume();
  }

private:
  static Held take(std::remove_reference_t<Inner>& inner) {
    if constexpr (std::is_reference_v<Inner>) {
      return inner;
    } else {
      return std::move(inner);
    }
  }

  Held inner_;
  const std::stop_token* stop_;  // the promise's, which outlives every await of its body
};

}  // namespace detail

// The coroutine type of a CancellableTask's body, and of any coroutine that takes the
// `std::stop_token` it answers to: each co_await in it resumes the body only while no stop was
// requested, and ends it with the cancellation error otherwise. A body that captured its owner
// is resumed after the owner may have gone; this keeps it from running on, in one place.
// Catch handlers in a body run after that error too: one that touches the owner first checks
// the token. It starts at once, like a QCoro task, and runs to its end if its handle goes first.
class [[nodiscard]] TaskBody {
public:
  class promise_type {
  public:
    template <typename... Args>
    explicit promise_type(Args&... args) {
      static_assert((std::is_same_v<std::remove_cvref_t<Args>, std::stop_token> || ...),
                    "a TaskBody takes the std::stop_token that ends it");
      bool found = false;
      auto take = [&](auto& arg) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(arg)>, std::stop_token>) {
          if (!found) stop_ = arg;
          found = true;
        }
      };
      (take(args), ...);
    }

    TaskBody get_return_object() {
      return TaskBody(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    auto final_suspend() const noexcept { return FinalAwaiter{}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error_ = std::current_exception(); }

    template <typename Operand>
    auto await_transform(Operand&& operand) {
      using Inner = decltype(detail::awaiterOf(std::forward<Operand>(operand)));
      return detail::StopCheckedAwaiter<Inner>(detail::awaiterOf(std::forward<Operand>(operand)),
                                               &stop_);
    }

  private:
    friend class TaskBody;

    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
        promise_type& promise = self.promise();
        if (promise.detached_) {
          self.destroy();
          return std::noop_coroutine();
        }
        if (promise.continuation_) return promise.continuation_;
        return std::noop_coroutine();
      }
      void await_resume() const noexcept {}
    };

    std::stop_token stop_;
    std::exception_ptr error_;
    std::coroutine_handle<> continuation_;
    bool detached_ = false;
  };

  TaskBody(TaskBody&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  TaskBody& operator=(TaskBody&& other) noexcept {
    if (this != &other) {
      release();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  TaskBody(const TaskBody&) = delete;
  TaskBody& operator=(const TaskBody&) = delete;
  ~TaskBody() { release(); }

  bool isReady() const { return !handle_ || handle_.done(); }

  // One awaiter at a time; the awaiter holds only the handle, so copies of it are harmless.
  auto operator co_await() const noexcept {
    struct Awaiter {
      std::coroutine_handle<promise_type> body;
      bool await_ready() const noexcept { return !body || body.done(); }
      void await_suspend(std::coroutine_handle<> awaiting) const noexcept {
        body.promise().continuation_ = awaiting;
      }
      void await_resume() const {
        if (body && body.promise().error_) std::rethrow_exception(body.promise().error_);
      }
    };
    return Awaiter{handle_};
  }

private:
  explicit TaskBody(std::coroutine_handle<promise_type> handle) : handle_(handle) {}

  void release() {
    if (!handle_) return;
    if (handle_.done()) {
      handle_.destroy();
    } else {
      handle_.promise().detached_ = true;  // it frees itself when it ends
    }
    handle_ = {};
  }

  std::coroutine_handle<promise_type> handle_;
};

// A long-running coroutine with a handle that can cancel it: the handle owns the coroutine's task
// and a stop source, and hands the body the source's token. Cancellation is cooperative: sleeps
// on a Clock given the token end at once with a cancellation error, and the body checks the token
// where it loops.
//
// The body starts at once and runs until its first suspension before the constructor returns.
// Its callable object (captures included) lives as long as the coroutine, also past the handle.
// An error that escapes the body ends the task and is dropped.
//
// Destroying or reassigning the handle cancels the task. The body is a TaskBody, so it ends at its
// next resumption instead of touching an owner that may be gone.
class CancellableTask {
public:
  CancellableTask() = default;

  template <typename Body>
  requires std::same_as<std::invoke_result_t<Body&, std::stop_token>, TaskBody>
  explicit CancellableTask(Body body) : stop_(), task_(run(stop_.get_token(), std::move(body))) {}

  CancellableTask(CancellableTask&& other) noexcept = default;
  CancellableTask& operator=(CancellableTask&& other) noexcept;
  ~CancellableTask();

  void cancel() { stop_.request_stop(); }
  bool isCancelled() const { return stop_.stop_requested(); }
  bool isFinished() const { return task_.isReady(); }
  std::stop_token stopToken() const { return stop_.get_token(); }

  // Completes when the body has ended (never throws). Keep the handle alive while awaiting.
  QCoro::Task<void> finished();

private:
  template <typename Body>
  static QCoro::Task<void> run(std::stop_token stop, Body body) {
    try {
      co_await body(std::move(stop));
    } catch (...) {
    }
  }

  std::stop_source stop_;
  QCoro::Task<void> task_;
};

// Throws the cancellation error when `stop` has been requested.
inline void checkCancellation(const std::stop_token& stop) {
  if (stop.stop_requested()) throw AppError::cancellation();
}

}  // namespace ostrel
